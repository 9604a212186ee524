#pragma once
// The items of the talent screen's milestone track: the counter of trainings
// bought and the three milestones of a stage (its coin payout, its effect,
// the advance to the next stage). Each sits on the track at a fraction of
// its width; the milestones show a tip when tapped.
#include <functional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class LocalizationText;
class UINode;
struct TalentData;

namespace UI::UITalent {

// What the screen asks of every item on the track.
class IValueBarItem {
 public:
  // The width the fractions are of.
  static constexpr float MaxWidth = 1080;

  virtual ~IValueBarItem() = default;
  virtual void SetPosX(float x) = 0;
  void SetPosXByPercentage(float fraction) { SetPosX(fraction * MaxWidth); }
  virtual engine::RectTransform* RectTransform() = 0;
  // Null hides the whole item.
  virtual void SetData(const TalentData* row) = 0;
  // Starts its pulse and returns it.
  virtual engine::Tween DoAnimation() = 0;
  virtual void DoHideTip() = 0;
  virtual void AddClickEvent(std::function<void()> action) = 0;
};

// Base of the track items: the placing and the pulse of one part.
class ValueBarItem : public engine::Component, public IValueBarItem {
 public:
  void SetPosX(float x) override;
  engine::RectTransform* RectTransform() override;

 protected:
  // Drops the tweens cached under the item's type.
  void OnDestroy() override;
  // Scales part to peak in 0.5 s and back to 1 in 0.2 s, eased out-back, as
  // one sequence cached under this item's type.
  engine::Tween Pulse(engine::RectTransform* part, float peak);
};

// The trainings bought so far; no tip, no click.
class CountItem : public ValueBarItem {
 public:
  static constexpr std::string_view Name = "CountItem";
  static CountItem* BuildWidget(UINode& node);

  engine::RectTransform* CountItemBackground = nullptr;
  MyText* CountValueText = nullptr;

  // Shows TalentManager::TotalTalentLv; the row is not read.
  void SetData(const TalentData* row) override;
  void SetCount(int total);
  engine::Tween DoAnimation() override;
  void DoHideTip() override {}
  void AddClickEvent(std::function<void()>) override {}
};

// A milestone: an icon that shows its tip panel when tapped.
class MilestoneItem : public ValueBarItem {
 public:
  engine::GameObject* ClickPanel = nullptr;
  // The part a tap on it shows the tip.
  MyButton* TipButton = nullptr;
  MyText* NeedValueText = nullptr;

  void DoHideTip() override;
  void AddClickEvent(std::function<void()> action) override;
  bool IsTipShown() const;

 protected:
  void Start() override;
  void OnDestroy() override;
  virtual engine::Ease HideEase() const = 0;
  // Called before the tip shows (the coin item refreshes what is owned).
  virtual void BeforeShowTip() {}

 private:
  void ShowTip();
  // Stops the tip's running show or hide.
  void KillTipTweens();
  std::function<void()> clickEvent_;
  bool wired_ = false;
};

// The stage's coin payout.
class GoldAddItem : public MilestoneItem {
 public:
  static constexpr std::string_view Name = "GoldAddItem";
  static GoldAddItem* BuildWidget(UINode& node);

  engine::RectTransform* GoldIcon = nullptr;
  MyText* GoldValueText = nullptr;
  MyText* OwnedText = nullptr;

  void SetData(const TalentData* row) override;
  engine::Tween DoAnimation() override;

 protected:
  engine::Ease HideEase() const override;
  void BeforeShowTip() override;
};

// The stage's special effect.
class GoldBonusItem : public MilestoneItem {
 public:
  static constexpr std::string_view Name = "GoldBonusItem";
  static GoldBonusItem* BuildWidget(UINode& node);

  engine::ui::Image* BonusIcon = nullptr;
  LocalizationText* BonusText = nullptr;
  LocalizationText* BonusTipText = nullptr;
  LocalizationText* DES = nullptr;

  void SetData(const TalentData* row) override;
  engine::Tween DoAnimation() override;

 protected:
  engine::Ease HideEase() const override;
};

// The advance to the next stage.
class StageItem : public MilestoneItem {
 public:
  static constexpr std::string_view Name = "StageItem";
  static StageItem* BuildWidget(UINode& node);

  MyText* StageItemText = nullptr;
  MyText* BonusTipText = nullptr;
  MyText* DES = nullptr;

  void SetData(const TalentData* row) override;
  engine::Tween DoAnimation() override;

 protected:
  engine::Ease HideEase() const override;
};

}  // namespace UI::UITalent
}  // namespace Ostrel
