#pragma once
// The lucky counter of the run screen: a big-luck and a small-luck button,
// each counting up to its maximum. A full big-luck counter unlocks the
// big-luck draw; the small-luck one opens the big wheel, which checks and
// spends its counter itself. The holder slides both in and out and raises
// the counts on the bus events that carry them.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "core/kernel/behaviour_ex.h"
#include "run/merchant/ui_adv_wheel.h"

namespace Ostrel {

class MyButton;
class MyText;

namespace UI::UILuckyCounter {

class LuckyCounterButton : public engine::Component, public LuckyCounterAccess {
 public:
  static constexpr int kDefaultMax = 12;

  int maxCount = kDefaultMax;
  int count = 0;
  MyText* CountText = nullptr;
  ::Ostrel::MyButton* MyButton = nullptr;

  int Count() const override { return count; }
  int MaxCount() const override { return maxCount; }
  // Clamped to [0, maximum]; the caption follows.
  void SetCount(int n);
  // Under 2 is stored as 1, so a counter can always fill; the count is clamped again.
  void SetMaxCount(int max);
  bool CanUse() const override { return count >= maxCount; }
  // A full counter empties and says so; otherwise nothing changes.
  bool ToUse() override;
  void AddClickEvent(std::function<void()> action);
  // Corrects values set on the template (the maximum, then the count through SetCount).
  void OnValidate();

  // A handle for the pop-ups this button opens: it reads and spends this
  // counter while it lives and a spent, empty one after it is gone.
  std::shared_ptr<LuckyCounterAccess> Share();

 protected:
  void OnDestroy() override;
};

class LuckyCounterEnter : public BehaviourEx {
 public:
  static constexpr std::string_view Name = "LuckyCounterEnter";
  // The widget alone: both buttons slid in, the counts of the template.
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  float animationTime = 0.2f;
  bool isEnter = true;
  LuckyCounterButton* GreatButton = nullptr;
  LuckyCounterButton* MinorButton = nullptr;

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::AddBigLuckyCount, EventID::AddSmallLuckyCount>;
  }

  int BigLuckyCount() const;
  int SmallLuckyCount() const;
  void AddBigLuckyCount(int n);
  void AddSmallLuckyCount(int n);
  void SetBigLuckyMaxCount(int max);

  // At once: in, both buttons at X 0; out, the big one a width to the left
  // and the small one a width to the right.
  void Enter();
  void Exit();
  // The same moves over animationTime, unscaled.
  void DoEnterAnimation();
  void DoExitAnimation();

 protected:
  void Start() override;
  void DoEvent(int eventID, const EventArgs& args) override;
  void OnDestroyed() override;

 private:
  void Place(bool in, float duration);
  void ClearAnimation();
};

}  // namespace UI::UILuckyCounter
}  // namespace Ostrel
