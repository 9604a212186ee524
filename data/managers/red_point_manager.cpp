/*
 * Answers, one question per method, whether a button or tab should show its red dot because
 * something can be claimed, used or upgraded. Each answer is worked out afresh from the managers
 * and the store, and no result is kept here. Small checks are joined with OR into group and tab
 * checks, so a new source has to be added to each check that should cover it. Manager pointers
 * from GameEntry are tested before use, and several checks also need a feature unlocked or enough
 * levels passed.
 */
#include "data/managers/red_point_manager.h"

#include <algorithm>
#include <cmath>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/gradient_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/shop_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/rewards/claim_keys.h"
#include "data/shell/guide_manager.h"
#include "data/shell/navigation_bar_item.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"

namespace Ostrel {

namespace {

// A system without a table row counts as locked, so a check that asks for it stays dark.
bool Unlocked(GameSystemID id) {
  DataManager* data = GameEntry::Data();
  const GameSystemData* row = data ? data->GetGameSystemData(id) : nullptr;
  return row && row->IsUnlock();
}

// With no level manager the count is 0, which fails the tests below that need more than a given
// number of passed levels.
int PassedLevel() {
  const LevelManager* levels = GameEntry::Level();
  return levels ? levels->PassedLevel() : 0;
}

// A missing key or store reads as false. The claim checks negate this value, so a reward with no
// saved flag counts as unclaimed.
bool GetBool(const std::string& key) {
  const GameDataManager* store = GameEntry::GameData();
  return store && store->GetBool(key, false);
}

bool HasAdsLeft(AdsID id) {
  const AdsManager* ads = GameEntry::Ads();
  return ads && ads->GetAdsLimit(id) > 0;
}

}  // namespace

// ---------------------------------------------------------------- home screen

bool RedPointManager::IsShowTaskRedPoint() const {
  TaskManager* tasks = GameEntry::Task();
  return tasks && tasks->CheckHasCanGetItem();
}

bool RedPointManager::IsShowGachaRedPoint() const {
  // Either sub-check is enough by itself; the draw-count rewards are read only when both say no.
  if (IsShowGachaEnhanceRedPoint() || IsShowGachaBlessingRedPoint()) return true;
  DataManager* data = GameEntry::Data();
  const GachaManager* gacha = GameEntry::Gacha();
  if (!data || !gacha) return false;
  // A reward counts from the draw that reaches NeedCount: with a need of 30, 30 draws qualify and
  // 29 do not. One already taken is passed over.
  for (const GachaCountRewardData& row : data->GetAllGachaCountRewardData())
    if (gacha->DrawCount() >= row.NeedCount && !row.HasGet()) return true;
  return false;
}

bool RedPointManager::IsShowGachaEnhanceRedPoint() const {
  DataManager* data = GameEntry::Data();
  if (!data) return false;
  for (const GachaEventData& row : data->GetAllGachaEventData())
    if (row.CanGet()) return true;
  return false;
}

bool RedPointManager::IsShowGachaBlessingRedPoint() const {
  DataManager* data = GameEntry::Data();
  if (!data) return false;
  // Rows of another Type are ignored, and the limit is strict: a count of 2 with a limit of 3
  // lights the dot, 3 does not.
  for (const GachaBundleData& row : data->GetAllGachaBundleData())
    if (row.Type == 0 && row.NowCount() < row.Limit) return true;
  return false;
}

bool RedPointManager::IsShowCarnivalRedPoint() const {
  DataManager* data = GameEntry::Data();
  CarnivalManager* carnival = GameEntry::Carnival();
  if (!data || !carnival) return false;
  const auto& days = data->GetAllCarnivalDayData();
  // Caps the unlocked days at the number of rows, so the subscript below stays in range: 9
  // unlocked days with 7 rows read 7. Zero unlocked days skip the loop.
  const int open = std::min(carnival->UnLockDays(), static_cast<int>(days.size()));
  for (int d = 0; d < open; ++d)
    for (const CarnivalCardData* card : days[static_cast<std::size_t>(d)].CardDataList())
      if (card && card->State() == 2) return true;
  return false;
}

bool RedPointManager::IsShowChallengeEventRedPoint() const {
  const MiningManager* mining = GameEntry::Mining();
  return Unlocked(GameSystemID::哥布林矿工) && mining && mining->NowCount() > 0;
}

bool RedPointManager::IsShowDungeonRedPoint() const {
  const DungeonManager* dungeons = GameEntry::Dungeon();
  if (!dungeons) return false;
  // The null test makes an index without a dungeon count as having no tickets.
  auto hasTickets = [dungeons](int index) {
    const DungeonInfo* info = dungeons->GetDungeonInfo(index);
    return info && info->Tickets() > 0;
  };
  const int passed = PassedLevel();
  // Dungeons 1 and 2 count from the start, 3 from the fourth passed level and 4 from the tenth.
  // With 4 levels passed, tickets for dungeon 4 alone do not light the dot.
  return hasTickets(1) || hasTickets(2) || (passed > 3 && hasTickets(3)) || (passed > 9 && hasTickets(4));
}

bool RedPointManager::IsShowGradientRedPoint() const {
  GradientManager* gradient = GameEntry::Gradient();
  if (!gradient) return false;
  const auto panels = gradient->CurrentPeriodicalPanelList();
  for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
    // The scan starts at the panel's own index and runs to the end: index 2 in a panel of 6 tests
    // cards 2 to 5. An index below zero or past the last card leaves the panel out.
    const auto& cards = panels[static_cast<std::size_t>(i)]->CardDataList();
    // Purchase cards are passed over: the first free or advert card after the next one counts.
    for (int j = gradient->GradientPanelIndex[i]; j >= 0 && j < static_cast<int>(cards.size()); ++j) {
      const GradientCardData* card = cards[static_cast<std::size_t>(j)];
      if (card && (card->IsAds() || card->IsFree())) return true;
    }
  }
  return false;
}

bool RedPointManager::IsShowDailyRewardRedPoint() const {
  const GameManager* gm = GameEntry::GM();
  // ClaimKey is given the current login day count, so the flag tested is the one for that count
  // and not a single shared flag.
  return Unlocked(GameSystemID::签到) && gm && !GetBool(DailyLogin::ClaimKey(gm->LoginDays()));
}

bool RedPointManager::IsShowChapterBoxRedPoint() const {
  const LevelManager* levels = GameEntry::Level();
  const GameDataManager* store = GameEntry::GameData();
  if (!levels || !store) return false;
  const int chapter = store->GetInt("ChapterIndex", 0);
  // A chapter index below the passed count needs no day test: index 2 with 3 levels passed returns
  // true, while index 2 with 2 passed goes on to the thresholds.
  if (chapter < levels->PassedLevel()) return true;
  const LevelData* level = levels->FindLevelData(chapter);
  if (!level) return false;
  const int days = static_cast<int>(level->Days.size());
  int threshold = 0;
  // ChapterProgress picks the threshold. For a level of 10 days the three are 3, 6 and 10, as
  // fractions are rounded down, and reaching that day is enough. A progress value outside 0 to 2
  // gives no dot.
  switch (store->GetInt("ChapterProgress", 0)) {
    case 0: threshold = days / 3; break;
    // The factor lies just above two thirds, so whole results survive the floor: 30 days give
    // 20.000001 and so 20, where 0.6666666 would give 19.
    case 1: threshold = static_cast<int>(std::floor(days * 0.6666667)); break;
    case 2: threshold = days; break;
    default: return false;
  }
  return levels->GetLevelMaxDay(chapter) >= threshold;
}

bool RedPointManager::IsShowTravelRedPoint() const {
  GameManager* gm = GameEntry::GM();
  if (!gm) return false;
  gm->IdleSeconds();  // updates IsFullIdleReward
  return gm->IsFullIdleReward;
}

bool RedPointManager::IsShowStarChallengeRedPoint() const {
  const LevelManager* levels = GameEntry::Level();
  if (!levels || !Unlocked(GameSystemID::星级挑战)) return false;
  const int stars = levels->CurStarCount();
  const int rows = static_cast<int>(levels->LevelDatas.size());
  // Steps are three stars apart, at most one per level row, and the loop stops at the first one
  // not reached: 7 stars test the keys ending in 3 and 6. One unclaimed step is enough, even if a
  // later one is claimed.
  for (int n = 1; n <= rows && stars >= 3 * n; ++n)
    if (!GetBool("HasGetStarChallengeReward" + std::to_string(3 * n))) return true;
  return false;
}

bool RedPointManager::IsShowVipCardRedPoint() const {
  // One unclaimed reward of the three is enough, so the dot goes out only when all three are
  // taken.
  const IAPManager* iap = GameEntry::IAP();
  return Unlocked(GameSystemID::特权卡) && iap &&
         (!iap->HasGetFreeDiamond() || !iap->HasGetAdsFreeReward() || !iap->HasGetMiningReward());
}

bool RedPointManager::IsShowGiftPackRedPoint() const {
  const IAPManager* iap = GameEntry::IAP();
  // Needs the reward unclaimed and fewer than 3 times counted, so a count of 3 puts the dot out by
  // itself.
  return Unlocked(GameSystemID::新手礼包) && iap && !iap->HasGetGiftPackReward() && iap->GiftPackTimes() < 3;
}

bool RedPointManager::IsShowEventRedPoint() const { return IsShowChallengeEventRedPoint() || IsShowDungeonRedPoint(); }

bool RedPointManager::IsShowPassTravelRedPoint() const {
  DataManager* data = GameEntry::Data();
  const IAPManager* iap = GameEntry::IAP();
  if (!data) return false;
  // Without the pass, or without the purchase manager, only the free rewards are checked, and
  // unclaimed paid ones do not light the dot.
  const bool ownsPass = iap && iap->IsPurchased(MyIAPID::冒险者通行证);
  const auto& rows = data->GetAllPassData();
  const int passed = PassedLevel();
  // Rows open by position, one per passed level: with 2 levels passed, rows 0 and 1 are checked.
  // Both bounds are needed, as more levels may be passed than there are rows.
  for (int p = 0; p < static_cast<int>(rows.size()) && p < passed; ++p) {
    // The pass screen keys its claims by the row's own level.
    const PassData& row = rows[static_cast<std::size_t>(p)];
    // k, the reward's position in its row, goes into the claim key, so reordering a row's rewards
    // would tie saved claims to different rewards.
    for (int k = 0; k < static_cast<int>(row.FreeRewardId.size()); ++k)
      if (!GetBool(PassClaimKey(k, row.TargetLv, false))) return true;
    if (ownsPass)
      for (int k = 0; k < static_cast<int>(row.IAPRewardId.size()); ++k)
        if (!GetBool(PassClaimKey(k, row.TargetLv, true))) return true;
  }
  return false;
}

bool RedPointManager::IsShowHomeLeftGroupRedPoint() const {
  // A check added to this group or to the right one reaches the home tab only if it is added to
  // IsShowHomeRedPoint as well.
  return IsShowCarnivalRedPoint() || IsShowGradientRedPoint() || IsShowGiftPackRedPoint();
}

bool RedPointManager::IsShowHomeRightGroupRedPoint() const { return IsShowVipCardRedPoint() || IsShowGachaRedPoint(); }

// ------------------------------------------------------------------- the tabs

bool RedPointManager::IsShowHomeRedPoint() const {
  // Names the members of both groups directly instead of calling the group checks; the dungeon and
  // mining checks are not part of it. The chain stops at the first yes, so the travel check, and
  // the idle flag update inside it, may not run.
  return IsShowTaskRedPoint() || IsShowDailyRewardRedPoint() || IsShowChapterBoxRedPoint() || IsShowTravelRedPoint() ||
         IsShowStarChallengeRedPoint() || IsShowVipCardRedPoint() || IsShowGiftPackRedPoint() ||
         IsShowCarnivalRedPoint() || IsShowGachaRedPoint() || IsShowGradientRedPoint() || IsShowPassTravelRedPoint();
}

bool RedPointManager::IsShowTalentRedPoint() const {
  const DataManager* data = GameEntry::Data();
  const TalentManager* talents = GameEntry::Talent();
  // CurTalentData is tested here because the price is read from it on the next line.
  if (!data || !talents || !talents->CurTalentData()) return false;
  // Coins equal to the price are enough, but a talent at its top level or a locked system keeps
  // the dot off.
  return data->Coin() >= talents->CurTalentData()->UpgradePrice && !talents->IsMaxLv() && Unlocked(GameSystemID::天赋);
}

bool RedPointManager::IsShowEquipRedPoint() const {
  bool something = IsShowPetRedPoint() || IsShowCollectibleRedPoint() || IsShowTravelerRedPoint();
  // The worn items are looked at only when the three checks above say no, which saves reading all
  // six slots from the store.
  if (!something)
    if (const PlayerDataManager* player = GameEntry::PlayerData())
      for (const auto& item : player->EquipmentDatas())
        if (item && item->CanUp()) {
          something = true;
          break;
        }
  if (!something) return false;
  NavigationBarManager* nav = GameEntry::NavigationBar();
  UINavigationBar* bar = nav ? nav->NavigationBar() : nullptr;
  const NavigationBarItem* tab = bar ? bar->Item(ENavigationBar::Equipment) : nullptr;
  // The lock has the last word: an upgrade found above stays hidden while the tab is locked, and
  // also when the bar or the tab does not exist.
  return tab && !tab->IsLock();
}

// ------------------------------------------------- equipment, hero and shop

bool RedPointManager::IsShowTreasureIconRedPoint() const {
  const ShopManager* shop = GameEntry::Shop();
  return shop && shop->CanExchangeLimited();
}

bool RedPointManager::IsShowShopRedPoint() const {
  const ShopManager* shop = GameEntry::Shop();
  // One offer is enough, but the result counts only once the ShopSystem guide is cleared; without
  // a guide manager the dot stays off.
  const bool something = IsShopSuperKeyRedPoint() || IsShowTreasureIconRedPoint() || IsShopSingleGoldKeyRedPoint() ||
                         IsShowSingleSilverKeyRedPoint() || HasAdsLeft(AdsID::白银装备宝箱) ||
                         HasAdsLeft(AdsID::黄金装备宝箱) || (shop && shop->SilverChestIsFree());
  const GuideManager* guides = GameEntry::Guide();
  return something && guides && guides->IsGuideClear(GuideID::ShopSystem);
}

bool RedPointManager::IsShowTreasureChestsRedPoint() const {
  const DataManager* data = GameEntry::Data();
  TreasureChestsManager* chests = GameEntry::TreasureChests();
  // With three or fewer levels passed the dot stays off, however many boxes are held.
  if (!data || PassedLevel() <= 3) return false;
  const bool owned = data->BronzeBox() > 0 || data->DiamondBox() > 0 || data->GoldBox() > 0 || data->PetBox() > 0 ||
                     data->SilverBox() > 0;
  // chests may be null: only the stack part then drops out, and owned boxes still count.
  return owned || (chests && !chests->GetTreasuryStack().empty());
}


bool RedPointManager::IsShowCollectibleRedPoint() const {
  const CollectionManager* album = GameEntry::Collection();
  // Needs at least one album entry that can go up and a third passed level.
  return album && !album->GetAllCanUpCollectionAlbumData().empty() && PassedLevel() > 2;
}

bool RedPointManager::IsShowPetRedPoint() const {
  const DataManager* data = GameEntry::Data();
  // Either 15 eggs or one remaining advert is enough, but both need a second passed level: 20 eggs
  // with one level passed give no dot.
  return data && (data->PetEgg() >= 15 || HasAdsLeft(AdsID::宠物蛋)) && PassedLevel() > 1;
}

bool RedPointManager::IsShopSuperKeyRedPoint() const {
  const DataManager* data = GameEntry::Data();
  // Ten keys are needed here, while IsShopSingleSuperKeyRedPoint is content with one, so 4 keys
  // light only that one. The shop check uses this ten-key version.
  return data && data->SR_BoxKey() >= 10;
}
bool RedPointManager::IsShopSingleSuperKeyRedPoint() const {
  const DataManager* data = GameEntry::Data();
  return data && data->SR_BoxKey() > 0;
}
bool RedPointManager::IsShopSingleGoldKeyRedPoint() const {
  const DataManager* data = GameEntry::Data();
  return data && data->S_BoxKey() > 0;
}
bool RedPointManager::IsShowSingleSilverKeyRedPoint() const {
  const DataManager* data = GameEntry::Data();
  return data && data->N_BoxKey() >= 10;
}

bool RedPointManager::IsShowTravelerRedPoint() const {
  return IsShowTravelerLvUpRedPoint() || IsShowTravelerStarUpRedPoint() || IsShowTravelerNewSkillUpRedPoint();
}

bool RedPointManager::IsShowTravelerLvUpRedPoint() const {
  const PlayerDataManager* player = GameEntry::PlayerData();
  DataManager* data = GameEntry::Data();
  const TravelerData* t = player ? player->CurTraveler() : nullptr;
  // A cost equal to the amount held is enough. With no traveler in use, or one at its top level,
  // there is no dot.
  return t && data && !t->IsMaxLevel() && t->CurCost() <= data->GetRewardCount(RewardID::冒险者流沙);
}

bool RedPointManager::IsShowTravelerStarUpRedPoint() const {
  const PlayerDataManager* player = GameEntry::PlayerData();
  const TravelerData* t = player ? player->CurTraveler() : nullptr;
  // At the top star the dot stays off, even with pieces to spare.
  return t && !t->IsMaxStar() && t->PieceCount() >= t->CurNeedPieceCount();
}

bool RedPointManager::IsShowTravelerNewSkillUpRedPoint() const {
  DataManager* data = GameEntry::Data();
  if (!data) return false;
  // Goes through all traveler rows, while the level and star checks above look only at the
  // traveler in use. The dot can therefore come from a traveler that is not in use.
  for (const TravelerData& t : data->GetAllTravelerData())
    if (t.CanNewSkillLevelUp()) return true;
  return false;
}

}  // namespace Ostrel
