#pragma once
// The developer's panel opener: opens and closes game panels by an EUiType
// value and keeps a history for Back. The console's OpenUI, CloseUI, Back
// and CloseAllUI commands drive it; nothing in play does.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "devtools/dev_commands.h"
#include "engine/scene/component.h"
#include "ids/panel_ids.h"

namespace Ostrel {

// Each value's name is the class name of the panel it opens.
#define OSTREL_EUI_TYPES(X) \
  X(UIAttributes)           \
  X(UIEquipmentDetail)      \
  X(UIAdvWheel)             \
  X(UIAdvTreasure)          \
  X(UIAdvTreasureDig)       \
  X(UISlotMachine)          \
  X(UIAdvAngel)             \
  X(UIAdvDemon)             \
  X(UISkillsLearned)        \
  X(UIAdvLuckyTreasure)     \
  X(UISettlement)           \
  X(UIChooseSkill)          \
  X(UINavigationBar)        \
  X(UIMining)               \
  X(UIMixedChooseSkill)     \
  X(UIEvents)               \
  X(UIPet)                  \
  X(UIGradientRewards)      \
  X(UIRole)                 \
  X(UICarnival)             \
  X(UIGacha)                \
  X(UIRoleRule)

enum class EUiType : int {
#define OSTREL_EUI_TYPE_ENUM(Name) Name,
  OSTREL_EUI_TYPES(OSTREL_EUI_TYPE_ENUM)
#undef OSTREL_EUI_TYPE_ENUM
};

inline constexpr std::string_view kEUiTypeNames[] = {
#define OSTREL_EUI_TYPE_NAME(Name) #Name,
    OSTREL_EUI_TYPES(OSTREL_EUI_TYPE_NAME)
#undef OSTREL_EUI_TYPE_NAME
};
inline constexpr int kEUiTypeCount = static_cast<int>(std::size(kEUiTypeNames));

constexpr std::string_view EUiTypeName(EUiType t) { return kEUiTypeNames[static_cast<int>(t)]; }
std::optional<EUiType> ParseEUiType(std::string_view name);
// The panel a value opens.
PanelID PanelOf(EUiType t);

template <>
struct DevArg<EUiType> {
  static constexpr std::string_view Kind = "EUiType";
  static std::optional<EUiType> Parse(std::string_view word) { return ParseEUiType(word); }
};

class UIHelper {
 public:
  // Runs the open action of t, then lists it.
  static void OpenUI(EUiType t);
  static void Push(EUiType t);
  // The last listed value, taken off the list; none when it is empty.
  static std::optional<EUiType> Pop();
  // Closes the panel of the last listed value; nothing when none is listed.
  static void Back();
  // Takes the first listing of t off and closes its panel.
  static void CloseUI(EUiType t);
  // Empties the list and closes every panel, those opened elsewhere included.
  static void CloseAllUI();

  static const std::vector<EUiType>& History();
  // A fresh list (tests, and each boot of the game).
  static void ClearHistory();

  // The console's commands for the opener.
  static void AddCommands(DevCommands& commands);
};

// A scene component with no fields or behaviour of its own, kept for the
// scene that carries the opener.
class UIMonoManager : public engine::Component {};

}  // namespace Ostrel
