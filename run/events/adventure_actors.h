/*
 * Declares actors of a common shape: text keys, often a skeleton figure, and steps that take a
 * continuation to run when the step has played out. Init comes before the other steps, as it sets
 * the waiting pose and, for the chance picks, clears the count of misses. The chance base owns the
 * roll and leaves the visible reaction to its subclasses through OnHit and OnMiss. Some actors
 * only carry keys and add no behaviour to the base.
 */
#pragma once
// The encounter actors of the adventure days, one class per kind of event.
// The run screen decides what a choice does to the hero; an actor plays its
// figure and calls back.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/particle_effect.h"
#include "ids/level_ids.h"
#include "run/events/ui_adventure_event_base.h"

namespace Ostrel {

struct TravelerData;

class UIAngelEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIAngelEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  KeyList StartKeys, BlessingKeys;
  void Init(UIBattleScene* ui) override;
  void End(std::function<void()> callback);
};

class UIDevilEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIDevilEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  KeyList StartKeys, BlessingKeys;
  void Init(UIBattleScene* ui) override;
  // Call it when the hero arrives: it brings the figure in after the "kong" clip that Init plays.
  void OnReach(std::function<void()> callback);
  // The callback may be left out; the clip and the return to idle play all the same.
  void End(std::function<void()> callback = {});
};

class UIWizardEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIWizardEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  KeyList StartKeys, OnReachKeys, RecoveryKeys, BlessingKeys;
  void Init(UIBattleScene* ui) override;
  // Nothing plays on arrival; the idle loop from Init simply goes on.
  void OnReach() {}
  void End(std::function<void()> callback);
};

class UIDuelEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIDuelEvent";
  engine::anim::SkeletonFigure* LeftAnim = nullptr;
  engine::anim::SkeletonFigure* RightAnim = nullptr;
  KeyList StartKeys, OnReachKeys, OnHelpKeys, OnLeaveKeys;
  std::string LeftSuccessKey, LeftFailKey, RightSuccessKey, RightFailKey;
  // The left fighter wins on rolls 1..7 of 10, the right one on 1..3.
  static constexpr int kLeftWins = 7;
  // The two bounds add up to 10, so the left fighter wins 70% of fights whichever side is picked:
  // 1..7 when left is chosen, 4..10 when right is. Changing one bound alone would make the odds
  // depend on the choice.
  static constexpr int kRightWins = 3;

  void Init(UIBattleScene* ui) override;
  // isWin is true when the picked side won. It arrives when the winner's clip ends, or at once if
  // that figure is missing.
  void ChooseLeft(std::function<void(bool isWin)> callback);
  void ChooseRight(std::function<void(bool isWin)> callback);

 private:
  void Choose(int threshold, bool left, std::function<void(bool)> callback);
  void DoFight(engine::anim::SkeletonFigure* winner, engine::anim::SkeletonFigure* loser,
               std::function<void(bool)> callback, bool isWin);
};

// Adds only its key lists; nothing here plays a clip or calls back.
class UIMerchantEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIMerchantEvent";
  KeyList StartKeys, EndKeys;
};

class UIElfEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIElfEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  KeyList StartKeys, OnReachKeys, BlessingKeys;
  void Init(UIBattleScene* ui) override;
  void End(std::function<void()> callback);
};

class UICampEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UICampEvent";
  KeyList StartKeys, OnReachKeys, BlessingKeys;
  // One decoration per camp kind, in the order of IndexOf. Null entries are allowed and skipped.
  std::array<engine::GameObject*, 4> objChapter{};
  // Chooses the entry that the three key getters return. Until Init(id) has set it, None has no
  // index and they return empty strings.
  AdventureEventID _id = AdventureEventID::None;

  using UIAdventureEventBase::Init;
  // Does not call the base Init, which stays callable through the using declaration above.
  void Init(AdventureEventID id);
  std::string GetStartKey() const { return KeyAt(StartKeys); }
  std::string GetReachKey() const { return KeyAt(OnReachKeys); }
  std::string GetBlessingKey() const { return KeyAt(BlessingKeys); }
  // The decoration and keys of a camp kind (camp, igloo, clam, oasis); -1 for any other id.
  static int IndexOf(AdventureEventID id);

 private:
  std::string KeyAt(const KeyList& keys) const;
};

// The tarot and the adventure door: a pick that hits with a chance that
// grows with each miss.
class UIChanceEventBase : public UIAdventureEventBase {
 public:
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  std::string StartKey, OnReachKey, SuccessKey, FailKey, OverKey, OnLeaveKey;
  // Misses so far, and so the index of the next pick's chance. The subclasses set it to 0 in Init;
  // a hit leaves it as it is.
  int SelectTimes = 0;
  // Hit chance in percent for each pick in turn. Its length is the greatest number of misses
  // possible, since any later pick always hits.
  std::vector<int> Probability;
  // True on a hit (times unchanged); a miss counts in SelectTimes and times.
  virtual bool Select(int& times);

 protected:
  // Called from within Select, before it returns true.
  virtual void OnHit() = 0;
  virtual void OnMiss() {}
};

class UITarotCardsEvent : public UIChanceEventBase {
 public:
  static constexpr std::string_view Name = "UITarotCardsEvent";
  std::vector<engine::fx::ParticleEffect*> VfxFire;
  std::vector<std::string> SlotName;
  // All three picks miss with a chance of 0.75 x 0.65 x 0.5, so about 24% of runs reach the
  // certain fourth pick.
  UITarotCardsEvent() { Probability = {25, 35, 50}; }
  void Init(UIBattleScene* ui) override;

 protected:
  void OnHit() override;
  void OnMiss() override;
};

class UIAdventureEvent : public UIChanceEventBase {
 public:
  static constexpr std::string_view Name = "UIAdventureEvent";
  // Here the chances climb faster: 0.75 x 0.5 x 0.25 leaves about 9% of runs to the certain fourth
  // pick.
  UIAdventureEvent() { Probability = {25, 50, 75}; }
  void Init(UIBattleScene* ui) override;
  bool Select(int& times) override;

 protected:
  // Stays in "idle2" after a hit, while the tarot plays its clip once and goes back to "idle".
  void OnHit() override { Loop(SkeletonAnim, "idle2"); }
};

class UIExcaliburEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIExcaliburEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  std::string StartKey, OnReachKey, LeftKey, RightKey;
  void Init(UIBattleScene* ui) override;
  void OnLeftClick(std::function<void()> callback = {});
  void OnRightClick();
};

class UIOldManEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIOldManEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  std::string StartKey, OnReachKey, LeftKey, RightKey;
  void Init(UIBattleScene* ui) override;
  // The base's DoEvent is made protected below, so callers outside reach only this overload.
  void DoEvent(std::function<void()> callback);

 protected:
  using UIAdventureEventBase::DoEvent;
};

class UIRedBirdEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIRedBirdEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  std::string StartKey, OnReachKey, LuckKey, UnlockKey, OnLeaveKey;
};

class UIGreenDevilEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIGreenDevilEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  std::string StartKey, OnReachKey, BattleKey, SelectLeftKey, SelectRightKey, OnLeaveKey;
  void DoEvent(std::function<void()> callback);

 protected:
  using UIAdventureEventBase::DoEvent;
};

class UIMultipleSkillEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UIMultipleSkillEvent";
  std::string StartKey, OnReachKey;
};

class UISaveTravelerEvent : public UIAdventureEventBase {
 public:
  static constexpr std::string_view Name = "UISaveTravelerEvent";
  engine::anim::SkeletonFigure* SkeletonAnim = nullptr;
  // A bare pointer that is not freed here. It is read when the "laorun" clip ends, so it must
  // still be valid then.
  TravelerData* Data = nullptr;
  KeyList StartKeys;
  // Must come before OnSave, which passes Data on to the popup. Data is stored even if there is no
  // figure to dress.
  void SetData(std::string_view skin, TravelerData* data);
  void OnSave(std::function<void()> callback);
};

}  // namespace Ostrel
