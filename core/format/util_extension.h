#pragma once
// Small extensions screens use everywhere: short number text, the
// localization call on a key, enum parsing and component access.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <functional>

#include "core/format/util_format.h"
#include "core/singleton.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "ids/id_enum.h"

namespace engine::ui {
class Graphic;
class Button;
}  // namespace engine::ui

namespace Ostrel {

// An identifier enumeration of ids/ (OSTREL_DEFINE_ID): its names are the table IDs.
template <class T>
concept IdEnumeration = requires {
  IdTraits<T>::kNames;
};

// How string2Enum reads the names of an enumeration: every identifier
// enumeration by its names; any other enumeration specializes this with a
// static `std::optional<T> Parse(std::string_view)` (OSTREL_ENUM_PARSER does
// it for an existing parse function; use it at global scope).
template <class T>
struct EnumParser {
  static_assert(IdEnumeration<T>, "string2Enum: give this enumeration an EnumParser (OSTREL_ENUM_PARSER)");
  static std::optional<T> Parse(std::string_view name) { return ParseId<T>(name); }
};

#define OSTREL_ENUM_PARSER(EnumType, ParseFunction)                                             \
  namespace Ostrel {                                                                            \
  template <>                                                                                   \
  struct EnumParser<EnumType> {                                                                 \
    static std::optional<EnumType> Parse(std::string_view name) { return ParseFunction(name); } \
  };                                                                                            \
  }

class UtilExtension {
 public:
  static std::string int2String(int value) { return UtilFormat::Num2String(value); }
  static std::string float2String(float value) { return UtilFormat::Num2String(value); }
  static std::string double2String(double value) { return UtilFormat::Num2String(value); }

  // The key's text in the current language; callers replace "XX", "YY",
  // "ZZ" or "{0}" themselves.
  static std::string AsLocalization(std::string_view key);

  // Runs the callback once after delay seconds of scaled game time (a paused
  // game holds it). Killing the returned tween first cancels it. When an
  // owner is given, the call dies with the owner, so the callback never runs
  // on behalf of a destroyed object.
  static engine::Tween Delay2Do(const engine::Object* owner, float delay, std::function<void()> callback);

  // The grey material: "Mat_UIGrayOnly" when needAll, else "Mat_UIGray".
  static void SetGray(engine::ui::Graphic* graphic, bool needAll = false);
  // Back to the graphic's default material.
  static void Reset(engine::ui::Graphic* graphic);
  // The button's target graphic only, or with includeChilds every active
  // graphic under the button (its own included).
  static void SetGray(engine::ui::Button* button, bool includeChilds, bool needAll = false);
  static void Reset(engine::ui::Button* button, bool includeChilds);

  template <class T>
  static T* GetOrAddComponent(engine::GameObject* object) {
    if (object == nullptr) throw std::invalid_argument("GetOrAddComponent on a null object");
    return object->GetOrAddComponent<T>();
  }
  template <class T>
  static T* GetOrAddComponent(engine::Component* component) {
    if (component == nullptr) throw std::invalid_argument("GetOrAddComponent on a null component");
    return GetOrAddComponent<T>(component->gameObject());
  }

  // Exact, case-sensitive; std::invalid_argument for a name that is not a value.
  template <class T>
  static T string2Enum(std::string_view name) {
    static_assert(std::is_enum_v<T>, "string2Enum needs an enumeration");
    if (std::optional<T> value = EnumParser<T>::Parse(name)) return *value;
    std::string type;
    if constexpr (IdEnumeration<T>) type = IdTraits<T>::kTypeName;
    else type = detail::SingletonObjectName(typeid(T).name());
    throw std::invalid_argument("\"" + std::string(name) + "\" is not a value of " + type);
  }
};

}  // namespace Ostrel

#include "ids/event_id.h"
OSTREL_ENUM_PARSER(Ostrel::EventID, Ostrel::ParseEventID)
