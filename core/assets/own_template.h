#pragma once
// A class that builds its own template: a panel, or a pooled widget that is
// not only a name. It names the template (Name) and makes its object tree
// (BuildTemplate, which returns the root with the class's component on it):
//
//   class UIShop : public UIBaseOf<UIShopData> {
//    public:
//     static constexpr std::string_view Name = "UIShop";
//     static engine::GameObject* BuildTemplate(engine::GameObject* parent);
//   };
//
// UIManager::OpenUI and PoolManager::CreateObj register the builder under
// Name the first time they need it, so the class is all a caller names. The
// name registry (engine::Templates) keeps serving code that instantiates by
// name, and a template registered under that name beforehand wins.
#include <concepts>
#include <string>
#include <string_view>

#include "engine/assets/templates.h"

namespace engine {
class GameObject;
}

namespace Ostrel {

template <class T>
concept HasOwnTemplate = requires(engine::GameObject* parent) {
  { T::Name } -> std::convertible_to<std::string_view>;
  { T::BuildTemplate(parent) } -> std::same_as<engine::GameObject*>;
};

// Registers T's builder under T::Name unless that name has a template already.
template <HasOwnTemplate T>
void EnsureOwnTemplate() {
  if (!engine::Templates::Has(T::Name)) engine::Templates::Register(std::string(T::Name), &T::BuildTemplate);
}

}  // namespace Ostrel
