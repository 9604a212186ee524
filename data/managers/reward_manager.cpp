/*
 * Draws, sizes and grants the reward for a monster kill, and opens the view that explains a tapped
 * reward. Initialisation filters the reward table into a pool of row pointers and sums their
 * weights; a kill draws a number against that sum, walks the pool to a row and copies it, then
 * coins are resized and the copy is granted. The pool points into the table's own vector, so it
 * must be rebuilt if that vector ever changes.
 */
#include "data/managers/reward_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/talent_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward_box.h"
#include "data/tables/level_tables.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

void RewardManager::OnSingletonInit() {
  _rewards = &GameEntry::Data()->GetAllRewardData();
  _rewardsByKillMonster.clear();
  _totalWeights = 0;
  for (const RewardData& row : *_rewards) {
    // A row of no weight could never be drawn; leaving it out keeps the walk short.
    if (row.RewardType != 1 || row.Weights <= 0) continue;
    _rewardsByKillMonster.push_back(&row);
    _totalWeights += row.Weights;
  }
}

// Walks the pool taking each weight off r until r falls inside a row. With weights 5, 3 and 2, r =
// 6 passes the first row, becomes 1 and lands in the second, index 1; r = 10 runs off the end and
// gives -1.
int RewardManager::PickIndexAt(int r) const {
  if (r < 0) return -1;
  for (std::size_t i = 0; i < _rewardsByKillMonster.size(); ++i) {
    const int w = _rewardsByKillMonster[i]->Weights;
    if (r < w) return static_cast<int>(i);
    r -= w;
  }
  return -1;
}

RewardData RewardManager::CoinReward() const {
  if (auto row = GameEntry::Data()->GetRewardData(RewardID::金币)) return *row;
  return RewardData(RewardID::金币, 0);
}

RewardData RewardManager::GetReward() {
  if (GameEntry::Level()->PassedLevel() < 2) return CoinReward();
  // With an empty pool the walk finds no row whatever number comes, so the error branch below
  // covers it.
  const int index = PickIndexAt(engine::Random::Range(0, _totalWeights));
  if (index < 0) {
    engine::log::Error("无法获取杀敌奖励,请检查代码");
    return CoinReward();
  }
  return *_rewardsByKillMonster[static_cast<std::size_t>(index)];
}

// A price of 50000 is capped to 40800; with gold 0.5 and a bonus of 50 percent the kill is worth
// 40800 * 0.5 * 1.5 = 30600 coins. The cast drops any fraction.
int RewardManager::KillCoins(float upgradePrice, float gold, float coinBonusPercent) {
  // Single precision, as the coins have always been sized.
  const float coins = std::min(upgradePrice, kMaxKillCoinBase) * gold * (1.0f + coinBonusPercent / 100.0f);
  return static_cast<int>(coins);
}

RewardData RewardManager::GetRewardByKillMonster(const MonsterData& monster) {
  RewardData reward = GetReward();
  if (reward.ID == IdName(RewardID::金币)) {
    const TalentManager* talent = GameEntry::Talent();
    const TalentData* stage = talent ? talent->CurTalentData() : nullptr;
    // Replaces the amount from the table. Without a current talent stage the price counts as 0,
    // and so do the coins.
    reward.Reward = KillCoins(stage ? stage->UpgradePrice : 0.0f, monster.Gold, talent ? talent->BattleCoinUp() : 0.0f);
  }
  // Granted only after sizing, so the amount added equals the amount returned.
  GameEntry::Data()->AddReward(reward);
  return reward;
}

void RewardManager::ShowRewardInfo(const RewardData& data, engine::RectTransform* rect) {
  // Tested before the type, so an album item never reaches the switch whatever its RewardType.
  if (data.isCollection) {
    // An ID that names no album item opens nothing.
    auto record = std::make_shared<UICollectibleItemDetailData>();
    record->CollectionAlbumData = GameEntry::Data()->GetCollectionAlbumData(data.ID);
    if (record->CollectionAlbumData) OpenPanel(PanelID::UICollectibleItemDetail, UILevel::PopUI, std::move(record));
    return;
  }
  switch (data.RewardType) {
    case 4:
    case 5:
    case 6: {
      auto record = std::make_shared<UIRewardBoxData>();
      record->RewardData = data;
      GameEntry::UI()->OpenUI<UIRewardBox>(UILevel::PopUI, record);
      return;
    }
    case 0:
    case 1:
    case 7: {
      if (!rect) return;
      // 0.4 of the rectangle's height above its pivot, along its own up.
      const engine::Vec3 world = rect->TransformPoint({0, 0.4f * rect->rect().height, 0});
      UIOwnedTipBubble::ToShowByWorldPoint(world.x, world.y, data, rect);
      return;
    }
    default: return;
  }
}

}  // namespace Ostrel
