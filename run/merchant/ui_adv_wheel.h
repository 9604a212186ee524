#pragma once
// The fortune wheel: six sectors, the result drawn by fixed weights when the
// panel opens; the spin only shows it. A stat sector's effect runs after the
// result card and the wheel have both closed; a skill sector leads on to the
// skill roulette. Two tables: the wandering merchant's (which may hurt) and
// the lucky counter's big wheel (all good, spun only with a full counter).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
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
}  // namespace engine

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
struct SkillData;

// The lucky counter's hold on the big wheel: whether it is full, spending
// it (false, and nothing spent, unless full), and its count for the locked
// caption.
class LuckyCounterAccess {
 public:
  virtual ~LuckyCounterAccess() = default;
  virtual bool CanUse() const = 0;
  virtual bool ToUse() = 0;
  virtual int Count() const = 0;
  virtual int MaxCount() const = 0;
};

enum class EUiAdvWheelRewardType {
  GoodLuck = 0,
  BadLuck = 1,
  RandomSKill = 2,
  RandomCommonSkill = 3,
  RandomLegendarySkill = 4
};

struct WheelReward {
  std::shared_ptr<::Ostrel::RewardData> RewardData;
  std::shared_ptr<::Ostrel::SkillData> SkillData;
  bool IsUp = true;
};

struct WheelItemData {
  std::string des;
  std::string_view icon;
  engine::Color fontColor;
  EUiAdvWheelRewardType rewardType = EUiAdvWheelRewardType::GoodLuck;
  std::function<void()> CloseEvent;
};

namespace UI::UIAdvWheel {

// Dots that count up while the wheel turns.
class LoadingText : public engine::Component {
 public:
  float step = 0.3f;
  bool isRun = false;
  int _count = 0;
  MyText* text = nullptr;

  void SetActive(bool on);

 protected:
  void Update() override;

 private:
  float waited_ = 0;
};

// Keeps its object upright on the turning disc.
class LockRotation : public engine::Component {
 protected:
  void LateUpdate() override;
};

class WheelItem : public engine::Component {
 public:
  float highLightDuration = 0.4f;
  const engine::gfx::Sprite* iconSprite = nullptr;
  std::string iconTextStr;
  bool isBeSelect = false;
  engine::Color fontColor = engine::Color::White();
  std::vector<std::function<void()>> _action;
  engine::ui::Image* _selfImage = nullptr;
  engine::ui::Image* EffectIcon = nullptr;
  MyText* EffectTitleText = nullptr;

  void SetIconSprite(const engine::gfx::Sprite* s);
  void SetIconTextStr(std::string s);
  void SetFontColor(engine::Color c);
  void EnableHighLight(bool on);
  void AddSelectEvent(std::function<void()> action);
  void InvokeSelectEvent();
};

class WheelPointer : public engine::Component {
 public:
  engine::RectTransform* wheelCenterRectTransform = nullptr;
  int selectItemIndex = 0;
  int SelectItemIndex() const { return selectItemIndex; }
  // The sector under a pointer at pointerAngle over a disc at discAngle (degrees).
  static int SectorAt(float pointerAngle, float discAngle);

 protected:
  void Update() override;
};

class WheelCenter : public engine::Component {
 public:
  WheelPointer* wheelPointer = nullptr;
  std::array<WheelItem*, 6> wheelItems{};
  engine::AnimationCurve wheelDistributeCurve;
  engine::AnimationCurve wheelAnimationCurve;
  int _prevIndex = -1;
  std::vector<std::function<void()>> _action;
  // The disc's angle, unwrapped (it turns many times).
  float angle = 0;

  // The stop angle for a sector, from a uniform draw u in [0, 1].
  float StopAngle(int index, float u) const;
  void RotateToWheelItemByIndex(int index, int cycle, float duration);
  void PlayRotateAnimation(int index, int cycle, float duration);
  void AddRotateFinishEvent(std::function<void()> action) { _action.push_back(std::move(action)); }

 protected:
  void Update() override;
  void OnDestroy() override;
};

class ButtonBody : public engine::Component {
 public:
  float buttonClickDuration = 0.4f;
  bool _canClick = true;
  MyText* ButtonText = nullptr;
  ::Ostrel::UI::UIAdvWheel::LoadingText* LoadingText = nullptr;
  MyButton* button = nullptr;
  engine::ui::Image* image = nullptr;

  void AddClickEvent(std::function<void()> action);

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace UI::UIAdvWheel

class UIAdvWheelData : public UIPanelData {
 public:
  // Filled with the open run screen's hero (none without one).
  UIAdvWheelData();
  int SelectIndex = -1;
  std::shared_ptr<LuckyCounterAccess> LuckyCounterButton;
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  std::function<void(const WheelReward&)> CallBack;
};

class UIAdvWheel : public UIBaseOf<UIAdvWheelData> {
 public:
  static constexpr std::string_view Name = "UIAdvWheel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr std::array<float, 6> kWeights = {0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.1f};

  int selectIndex = 0;
  std::vector<WheelItemData> itemList;
  std::shared_ptr<WheelReward> _wheelReward = std::make_shared<WheelReward>();

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  UI::UIAdvWheel::WheelCenter* WheelCenter = nullptr;
  engine::GameObject* WheelButton = nullptr;
  UI::UIAdvWheel::ButtonBody* ButtonBody = nullptr;
  MyButton* BackButton = nullptr;
  MyText* UnlockText = nullptr;

  // The six sectors of a table and the result records of their rows.
  static std::vector<WheelItemData> Table(bool bigWheel, ::Ostrel::CharacterBase* hero);
  static std::shared_ptr<RewardData> RowReward(bool bigWheel, int sector);

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

 private:
  void InitWheelItem();
  void InitEvent();
  void DoPanelAnimation();
  void OpenFollowUp(int sector);
};

class UIAdvWheelRewardData : public UIPanelData {
 public:
  const engine::gfx::Sprite* EffectIcon = nullptr;
  EUiAdvWheelRewardType RewardType = EUiAdvWheelRewardType::GoodLuck;
  std::string Des = "ATK+10%";
  std::function<void()> CloseCallBack;
};

class UIAdvWheelReward : public UIBaseOf<UIAdvWheelRewardData> {
 public:
  static constexpr std::string_view Name = "UIAdvWheelReward";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::Color badLuckContentPanelSprite{0.3f, 0.1f, 0.12f, 1};
  engine::Color badLuckTopBarSprite{0.75f, 0.18f, 0.2f, 1};

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::ui::Image* ContentPanel = nullptr;
  engine::ui::Image* TopBar = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* LuckText = nullptr;
  MyText* EffectText = nullptr;
  MyButton* FullScreen = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

  // Closes the card and the wheel, then applies the effect.
  void CloseStep();

 private:
  bool closing_ = false;
};

}  // namespace Ostrel
