#pragma once
// The end of a run, won or lost (and the result of a trip): the chapter, the
// day reached and the best day, the rewards of the run, an advert that
// grants them once more, and, when a run's settlement is left, the game
// systems that the chapter unlocks. Its motions run in unscaled time, so a
// paused or sped-up battle does not change them.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"
#include "engine/tween/tween.h"
#include "ids/core_ids.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace engine::ui
namespace engine::gfx {
struct Sprite;
}

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
class UIRewardItem;

class UISettlementData : public UIPanelData {
 public:
  // Takes the open run screen's hero, none without one.
  UISettlementData();

  bool IsWin = false;
  // The chapter number shown (level index + 1).
  int Level = 1;
  int AdventureDay = 0;
  int HistoryMaxAdventure = 0;
  // Extra gold; its integer part is shown as a further gold line when not 0.
  double Gold = 0;
  // The run's rewards (the run's own totals: the advert doubles the shown amounts).
  std::vector<std::shared_ptr<RewardData>> Rewards;
  std::function<void()> OnClose;
  bool IsTravel = false;
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
};

// The chapter, day and best-day block of the settlement (one for a win, one for a defeat).
class SettlementInfoPanel : public BehaviourEx {
 public:
  engine::RectTransform* InfoPanel = nullptr;
  engine::RectTransform* Icon = nullptr;
  engine::RectTransform* Cobwebs = nullptr;
  MyText* LevelText = nullptr;
  engine::RectTransform* TopBar = nullptr;
  engine::RectTransform* ArtText = nullptr;
  engine::RectTransform* AdventureDays = nullptr;
  engine::RectTransform* DaysCountBar = nullptr;
  MyText* DayCount = nullptr;
  MyText* MaxDaysCount = nullptr;

  void SetData(int level, int dayCount, int maxDayCount);
  void InitAnimation();
  engine::Tween DoAnimation();

 protected:
  void OnDestroyed() override;
};

class UISettlement : public UIBaseOf<UISettlementData> {
 public:
  static constexpr std::string_view Name = "UISettlement";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The systems a run's settlement unlocks, in order, for a chapter number,
  // the best day and the outcome; review is set when it asks for a rating.
  static std::vector<GameSystemID> UnlocksFor(int level, int historyMaxAdventure, bool isWin, bool* review = nullptr);

  const engine::gfx::Sprite* failSprite = nullptr;
  engine::RectTransform* RewardBar = nullptr;
  engine::RectTransform* Rewards = nullptr;
  SettlementInfoPanel* WinInfoPanel = nullptr;
  SettlementInfoPanel* LoseInfoPanel = nullptr;
  engine::RectTransform* HomeButton = nullptr;
  MyButton* ButtonBody = nullptr;
  MyText* HomeText = nullptr;
  engine::ui::Graphic* BlackMask = nullptr;
  engine::RectTransform* Win = nullptr;
  MyButton* btnClaim = nullptr;
  MyButton* btnClaimByAds = nullptr;
  MyButton* SkillButton = nullptr;

  void SetAnimationOfStart();
  void PlayAnimationOfStart();
  void DoAnimation();
  // Shows the rewards; nothing is granted (the run granted them as they came).
  void OnClaimClick();
  // The advert grants every reward once more and shows the doubled amounts.
  void OnClaimByAdsClick();
  // Leaves: a trip's result only closes; a run's unlocks its chapter's
  // systems behind the splash and closes the run screen too.
  void DoClickEvent();
  // The home button's leave motion, then DoClickEvent.
  void OnHomeClick();
  // The reward cells on show.
  const std::vector<UIRewardItem*>& Cells() const { return cells_; }
  bool ClaimedByAds() const { return claimedByAds_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool ClosesOnBack() const override { return false; }

 private:
  void Unlock();

  std::vector<UIRewardItem*> cells_;
  int skillListener_ = 0, homeListener_ = 0, claimListener_ = 0, adsListener_ = 0;
  bool claimedByAds_ = false;
  bool leaving_ = false;
};

}  // namespace Ostrel
