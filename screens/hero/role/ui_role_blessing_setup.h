#pragma once
// The blessing setup pop-up of one slot: the slot's blessing first (with
// "unequip"), then every evolved skill of an owned hero not yet placed on
// this hero, one selected at a time; the button equips the selected one or
// takes the slot's blessing off, and the pop-up closes.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;
struct SkillData;
struct TravelerData;

class BlessingSetupBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIRoleBlessingSetupBar";
  static constexpr float kWidth = 880;
  static constexpr float kHeight = 220;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::shared_ptr<Ostrel::SkillData> SkillData;
  std::function<void(const std::shared_ptr<Ostrel::SkillData>&)> OnSelect;
  engine::ui::Toggle* Bg = nullptr;
  engine::ui::Image* Frame = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* SkillName = nullptr;
  engine::ui::Image* RoleContaner = nullptr;
  engine::ui::Image* RoleIcon = nullptr;
  engine::GameObject* IsSelectContainer = nullptr;
  MyText* DesText = nullptr;

  void SetData(std::shared_ptr<Ostrel::SkillData> skill, int lv, bool isSelect,
               std::function<void(const std::shared_ptr<Ostrel::SkillData>&)> onSelect, engine::ui::ToggleGroup* group);
  void OnSelectClick(bool isOn);
  void OnRecycle() override;
};

class UIRoleBlessingSetupData : public UIPanelData {
 public:
  Ostrel::TravelerData* TravelerData = nullptr;
  // The blessing in the slot; null for an empty slot.
  std::shared_ptr<Ostrel::SkillData> SlotSkillData;
  int Index = 0;
  std::function<void()> OnClose;
};

class UIRoleBlessingSetup : public UIBaseOf<UIRoleBlessingSetupData> {
 public:
  static constexpr std::string_view Name = "UIRoleBlessingSetup";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PooledList<BlessingSetupBar>* Bars = nullptr;
  std::shared_ptr<SkillData> CurSkillData;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  // Off until the opening animation ends; its toggle group holds the bars'.
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::ui::ToggleGroup* Group = nullptr;
  MyButton* InteractButton = nullptr;
  MyText* InteractText = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void OnSkillChange(const std::shared_ptr<SkillData>& skill);
  void OnInteractClick();

 private:
  void Init();
  UIFullScreenPanel* catcher_ = nullptr;
  int closeListener_ = 0;
  int interactListener_ = 0;
};

}  // namespace Ostrel
