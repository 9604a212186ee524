#pragma once
// The lucky-wheel slot machine: a ring of twelve slots (four stat boosts and
// eight skills drawn at opening) lit in turn until the light stops on a slot
// not won yet. The first spin is free, a second one costs an advert, and
// there is no third. Each win is handed out at once and shown in a pop-up.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
namespace fx {
class ParticleEffect;
}
}  // namespace engine

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
struct SkillData;

namespace UI::UISlotMachine {

class SlotMachineItem : public engine::Component {
 public:
  // Frame by quality: 0 stat slot, 1 Normal, 2 Legend, 3 Myth skill.
  std::array<engine::Color, 4> qualitySpriteArray{};
  std::vector<std::function<void()>> _onSelectCompleteAction;
  engine::ui::Image* image = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* HighLight = nullptr;
  engine::fx::ParticleEffect* ParticleEffect = nullptr;
  engine::GameObject* Exposure = nullptr;
  engine::GameObject* IsSelect = nullptr;

  void SetQuality(int quality);
  void SetIcon(const engine::gfx::Sprite* sprite);
  void StartLight();
  void StopLight();
  // Flash, two pulses, the won marker, then the select-complete actions.
  void PlayWin();

 protected:
  void OnDestroy() override;
};

class ItemsContainer : public engine::Component {
 public:
  static constexpr int kCount = 12;
  std::array<SlotMachineItem*, kCount> items{};
  engine::AnimationCurve curve;
  // Ring position -> slot: slots 0..5, then 11 down to 6.
  static constexpr std::array<int, kCount> _intMap = {0, 1, 2, 3, 4, 5, 11, 10, 9, 8, 7, 6};
  std::vector<int> _canSelectList;
  int _nowIndex = 0;
  // Ring positions the light has entered, in order (the lap count shows in it).
  int _steps = 0;

  void PlayAnimationOfSelect(int target, int laps, float duration);

 protected:
  void OnDestroy() override;

 private:
  void MoveLight(int v);
};

class HpBar : public engine::Component {
 public:
  float duration = 0.4f;
  float nowValue = 0;
  float maxValue = 1;
  engine::RectTransform* HpValueBarMask = nullptr;
  MyText* HpValue = nullptr;
  MyText* HpRatio = nullptr;
  float maskWidth = 0;

  void SetData(float now, float max);
  void PlayValueChangeAnimation(float target);

 protected:
  void OnDestroy() override;

 private:
  void Show(float value);
};

class SpinButton : public engine::Component {
 public:
  enum class SpinButtonType { Spin = 0, SpinSpend = 1, Spinning = 2, Back = 3 };
  std::array<engine::Color, 2> buttonSprites{};  // 0 normal face, 1 back face
  float duration = 0.4f;
  bool canClick = true;
  std::vector<std::function<void()>> _action;
  MyButton* ButtonBody = nullptr;
  engine::GameObject* DefaultPanel = nullptr;
  MyText* DefaultText = nullptr;
  MyText* LoadingText = nullptr;
  engine::GameObject* SpendPanel = nullptr;
  MyText* SpendSpinText = nullptr;
  MyText* ButtonDes = nullptr;
  engine::ui::Image* ButtonBodyMask = nullptr;

  void ChangeButtonState(SpinButtonType type);
  void AddClickEvent(std::function<void()> action);
  void AddButtonDownEndEvent(std::function<void()> action);
  void SetCostHpValue(float value);
  // The press animation; wired after the panel's own tap action.
  void Press();

 protected:
  void OnDestroy() override;
};

class BackButton : public engine::Component {
 public:
  // Anchored X on screen and past the left edge.
  static constexpr float kInX = 160;
  static constexpr float kOutX = -220;
  bool _canClick = false;
  MyButton* button = nullptr;

  void PlayEnterAnimation();
  void PlayExitAnimation();
  void AddClickEvent(std::function<void()> action);

 protected:
  void OnDestroy() override;
};

}  // namespace UI::UISlotMachine

class UISlotMachineData : public UIPanelData {
 public:
  // Filled with the open run screen's hero (none without one).
  UISlotMachineData();
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  std::function<void()> CallBack;
};

class UISlotMachine : public UIBaseOf<UISlotMachineData> {
 public:
  using SpinButtonType = UI::UISlotMachine::SpinButton::SpinButtonType;
  static constexpr std::string_view Name = "UISlotMachine";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr std::array<int, 4> kStatSlots = {2, 6, 10, 11};
  static bool IsStatSlot(int slot);

  std::array<std::shared_ptr<SkillData>, UI::UISlotMachine::ItemsContainer::kCount> skillDataArray{};
  SpinButtonType _nowState = SpinButtonType::Spin;
  SpinButtonType _nextState = SpinButtonType::Spin;
  bool _canClick = false;
  // Slots won in this visit, in order.
  std::vector<int> _won;

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  UI::UISlotMachine::ItemsContainer* ItemsContainer = nullptr;
  MyText* DesText = nullptr;
  UI::UISlotMachine::HpBar* HpBar = nullptr;
  UI::UISlotMachine::SpinButton* SpinButton = nullptr;
  UI::UISlotMachine::BackButton* BackButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

  void OnSpinClick();
  void OnPressEnd();
  void OnSlotWon(int slot);

 private:
  void Init();
  void FillSkills();
  void StartSpin();
  void ShowAdvertOffer();
  ::Ostrel::CharacterBase* Hero() { return Data()->CharacterBase; }
};

class UISlotMachineAttributesRewardData : public UIPanelData {
 public:
  const engine::gfx::Sprite* Icon = nullptr;
  std::string Des;
};

class UISlotMachineAttributesReward : public UIBaseOf<UISlotMachineAttributesRewardData> {
 public:
  static constexpr std::string_view Name = "UISlotMachineAttributesReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::ui::Image* AttributesIcon = nullptr;
  MyText* DesText = nullptr;
  MyButton* ContinueButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

class UISlotMachineSkillRewardData : public UIPanelData {
 public:
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  std::shared_ptr<::Ostrel::SkillData> SkillData;
};

class UISlotMachineSkillReward : public UIBaseOf<UISlotMachineSkillRewardData> {
 public:
  static constexpr std::string_view Name = "UISlotMachineSkillReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<engine::Color, 3> barContainerArray{};
  std::array<engine::Color, 3> skillContainerArray{};
  static constexpr std::array<std::string_view, 3> _quiltyStrArray = {"普通", "传说", "神话"};

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* TopBar = nullptr;
  engine::ui::Image* SkillItem = nullptr;
  MyText* SkillName = nullptr;
  MyText* SkillDes = nullptr;
  engine::ui::Image* IconContainer = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::ui::Image* QualityBar = nullptr;
  MyText* QualityText = nullptr;
  MyButton* ContinueButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
};

}  // namespace Ostrel
