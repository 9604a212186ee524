#pragma once
// One tab of the tiered-offer panel (pooled): a toggle of the panel's group
// under a button that reports the tab as chosen even when it already is.
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
class RectTransform;
namespace ui {
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;

class UIGradientRewardsSelectIItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGradientRewardsSelectIItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  UIGradientRewardsSelectIItem() { NeedRegisterEvent = false; }

  engine::ui::Toggle* Toggle = nullptr;
  engine::RectTransform* groupRT = nullptr;
  MyButton* Button = nullptr;
  LocalizationText* Label = nullptr;

  // Joins the group (and remembers the group's rectangle).
  void SetData(engine::ui::ToggleGroup* group);
  // This tab's toggle on, every other toggle of the group off.
  void ToSelect();
  void AddClickEvent(std::function<void(bool)> listener);
  // Pops in from nothing.
  void DoAnimation();
  void OnRecycle() override;

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  int buttonListener_ = 0;
};

}  // namespace Ostrel
