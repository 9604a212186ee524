#pragma once
// One answer per red dot of the interface: is there something the player can
// claim, afford or use here? Each is computed afresh from the managers and
// the store at every read; nothing is cached and nothing is sent. Callers
// read them when they refresh (on CheckRedPoint), not every frame.
#include "core/singleton.h"

namespace Ostrel {

class RedPointManager : public Singleton<RedPointManager> {
 public:
  // ---- Home screen
  bool IsShowTaskRedPoint() const;
  bool IsShowGachaRedPoint() const;
  bool IsShowGachaEnhanceRedPoint() const;
  bool IsShowGachaBlessingRedPoint() const;
  bool IsShowCarnivalRedPoint() const;
  bool IsShowGradientRedPoint() const;
  bool IsShowDailyRewardRedPoint() const;
  bool IsShowChapterBoxRedPoint() const;
  bool IsShowTravelRedPoint() const;
  bool IsShowStarChallengeRedPoint() const;
  bool IsShowVipCardRedPoint() const;
  bool IsShowGiftPackRedPoint() const;
  bool IsShowEventRedPoint() const;
  bool IsShowChallengeEventRedPoint() const;
  bool IsShowDungeonRedPoint() const;
  bool IsShowPassTravelRedPoint() const;
  bool IsShowHomeLeftGroupRedPoint() const;
  bool IsShowHomeRightGroupRedPoint() const;

  // ---- The navigation bar's tabs
  bool IsShowHomeRedPoint() const;
  bool IsShowTalentRedPoint() const;
  bool IsShowShopRedPoint() const;
  bool IsShowEquipRedPoint() const;
  bool IsShowTreasureChestsRedPoint() const;

  // ---- Equipment, hero and shop screens
  bool IsShowCollectibleRedPoint() const;
  bool IsShowPetRedPoint() const;
  bool IsShopSuperKeyRedPoint() const;
  bool IsShopSingleSuperKeyRedPoint() const;
  bool IsShopSingleGoldKeyRedPoint() const;
  bool IsShowSingleSilverKeyRedPoint() const;
  bool IsShowTreasureIconRedPoint() const;
  bool IsShowTravelerRedPoint() const;
  bool IsShowTravelerLvUpRedPoint() const;
  bool IsShowTravelerStarUpRedPoint() const;
  bool IsShowTravelerNewSkillUpRedPoint() const;

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
