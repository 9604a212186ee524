#pragma once
// The talent tab screen: the current stage's name, a bar with the trainings
// bought so far, and one add button per stat (HP, attack, defence) that
// buys a training with coins. The stage's state and its events belong to
// TalentManager; the screen buys, shows, and pays out the stage's coin
// milestone when it is reached.
#include <array>
#include <span>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct TalentData;

namespace UI::UITalent {

// One stat's button: its level, what it has added, the price of the next training.
class AddButton : public engine::Component {
 public:
  MyButton* Button = nullptr;
  MyText* LevelText = nullptr;
  MyText* AddValue = nullptr;
  MyText* NameText = nullptr;
  engine::GameObject* IsSelectIcon = nullptr;
  engine::GameObject* SpendPanel = nullptr;
  MyText* SpendValueText = nullptr;

  // Maxed: no price, the full mark, "满级" as its level.
  void ChangeState(bool isMax);
  void SetLevelValue(int level);
  void SetAddValue(double value);
  void SetSpendValue(double value, bool isRed);
};

}  // namespace UI::UITalent

class UITalentData : public UIPanelData {};

class UITalent : public UIBaseOf<UITalentData> {
 public:
  static constexpr std::string_view Name = "UITalent";
  static constexpr std::string_view kUpgradeSound = "YX_GetLevel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // HP, attack, defence.
  std::array<UI::UITalent::AddButton*, 3> addButtons{};
  MyText* StageText = nullptr;
  engine::ui::Image* ValueBar = nullptr;
  engine::RectTransform* CountItem = nullptr;
  MyText* CountValueText = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;

  // A tap on add button index: buys one training of that stat.
  void AddButtonClickEvent(int index);
  void ReflushAddButtons();
  void RefreshStageName();
  // The bar and the counter where the current stage stands.
  void ResetPosition();

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshDataUI, EventID::RefreshTalent, EventID::TalentStateUp, EventID::TalentShowUI>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void OnMilestone(const TalentData& stage);
};

}  // namespace Ostrel
