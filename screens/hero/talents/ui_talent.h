#pragma once
// The talent tab screen: the current stage's name, the milestone track with
// the counter of trainings bought, one add button per stat (HP, attack,
// defence) that buys a training with coins, the hero figure, and the buttons
// to the new-world note and the talent road. The stage's state and its
// events belong to TalentManager; the screen buys, shows and animates, and
// answers the milestones with their pop-ups.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace fx {
class ParticleEffect;
}
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;
class UIPlayerItem;
struct TalentData;

namespace UI::UITalent {

class IValueBarItem;
class CountItem;
class GoldAddItem;
class GoldBonusItem;
class StageItem;

// One stat's button: its level, what it has added, the price of the next training.
class AddButton : public engine::Component {
 public:
  static constexpr engine::Color kMaxAddValueColor{0.839f, 1, 0.290f, 1};   // #D6FF4A
  static constexpr engine::Color kNameColor{0.490f, 0.349f, 0.310f, 1};     // #7D594F
  static constexpr engine::Color kMaxNameColor{0.396f, 0.118f, 0.643f, 1};  // #651EA4

  MyButton* Button = nullptr;
  MyText* LevelText = nullptr;
  // Where the flying "+1" starts.
  engine::RectTransform* Icon = nullptr;
  MyText* AddValue = nullptr;
  MyText* NameText = nullptr;
  engine::GameObject* IsSelectIcon = nullptr;
  engine::GameObject* SpendPanel = nullptr;
  MyText* SpendValueText = nullptr;
  engine::GameObject* TleetingEffect = nullptr;
  engine::fx::ParticleEffect* UpgradeEffect = nullptr;
  engine::fx::ParticleEffect* MaxLevelEffect = nullptr;
  // The button's plate, normal and maxed (a null sprite keeps a plain plate
  // in the colour beside it).
  std::array<const engine::gfx::Sprite*, 2> frameSprites{};
  std::array<engine::Color, 2> frameColors{};

  // Maxed: no price, the full mark, "满级" as its level.
  void ChangeState(bool isMax);
  void SetLevelValue(int level);
  void SetAddValue(double value);
  void SetSpendValue(double value, bool isRed);
  void ResetSpendTextLayout();
  void AddClickEvent(std::function<void()> action);
  // Raises the click as if tapped.
  void OnClick();
  void PlayEffect(bool isMaxLevel);

 protected:
  void Start() override { ResetSpendTextLayout(); }
};

}  // namespace UI::UITalent

class UITalentData : public UIPanelData {};

class UITalent : public UIBaseOf<UITalentData> {
 public:
  static constexpr std::string_view Name = "UITalent";
  static constexpr std::string_view kUpgradeSound = "YX_GetLevel";
  static constexpr float kSlideSeconds = 0.15f;
  // The track shift: the slide out, the slide in, the middle item leaving.
  static constexpr float kShiftOut = 0.225f;
  static constexpr float kShiftIn = 0.075f;
  static constexpr float kShiftLeave = 0.15f;
  static constexpr float kPulseGap = 0.2f;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // HP, attack, defence.
  std::array<UI::UITalent::AddButton*, 3> addButtons{};
  engine::RectTransform* Background = nullptr;
  MyButton* NewWorldButton = nullptr;
  MyText* StageText = nullptr;
  MyButton* PreviewButton = nullptr;
  ::Ostrel::UIPlayerItem* UIPlayerItem = nullptr;
  engine::fx::ParticleEffect* RuleNextStateEffect = nullptr;
  engine::fx::ParticleEffect* RuleUpgradeEffect = nullptr;
  engine::ui::Image* ValueBar = nullptr;
  UI::UITalent::CountItem* CountItem = nullptr;
  UI::UITalent::GoldAddItem* GoldAddItem = nullptr;
  UI::UITalent::StageItem* StageItem = nullptr;
  UI::UITalent::GoldBonusItem* GoldBonusItem = nullptr;
  UIFullScreenPanel* ClickMask = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnClose() override;

  // A tap on add button index: buys one training of that stat.
  void AddButtonClickEvent(int index);
  void ReflushAddButtons();
  void RefreshStageName();
  // The counter and the bar where the current stage stands, at once.
  void ResetPosition();
  // The same, sliding there.
  void DoPosition();
  void DoValueItemsAnimation();
  void DoBarAnimation();

  float Position() const { return _position; }
  // The milestones in track order (left, middle, right).
  const std::vector<UI::UITalent::IValueBarItem*>& InteractionItems() const { return _interactionItemList; }

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshDataUI, EventID::RefreshTalent, EventID::TalentStateUp,
                     EventID::TalentRefreshUIBar, EventID::TalentShowUI>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  using RowAction = std::function<void(const TalentData* trained, const TalentData* next)>;
  struct Actions {
    std::array<std::function<double()>, 3> add;
    std::array<std::function<int()>, 3> level;
    std::array<std::function<bool()>, 3> isMax;
    std::array<std::function<bool()>, 3> update;
    std::array<std::function<void()>, 3> valueBarData;
    std::array<RowAction, 3> ui;
  };
  const Actions& GetActions();

  void InitValueItemBar();
  void InitValueItemList();
  void ReSortInteractionItemList();
  void InitClickEvent();
  void InitAddButtonEffect();
  void SetPosition(float fraction);
  void SetValueItemData(UI::UITalent::IValueBarItem* item);
  void OnMilestone(const TalentData* trained, const TalentData* next);
  // Places one item at a fraction of the track with its row.
  void Place(UI::UITalent::IValueBarItem* item, float fraction, const TalentData* row);

  std::unique_ptr<Actions> actions_;
  std::vector<UI::UITalent::IValueBarItem*> _valueItemList;
  std::vector<UI::UITalent::IValueBarItem*> _interactionItemList;
  float _position = 0;
};

}  // namespace Ostrel
