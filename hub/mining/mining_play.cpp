#include "hub/mining/mining_play.h"

#include <algorithm>
#include <memory>

#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/mining_manager.h"

namespace Ostrel {

namespace {

MiningManager& Mine() { return *GameEntry::Mining(); }

constexpr int kNothing = static_cast<int>(MiningRewardID::空);
constexpr int kBomb = static_cast<int>(MiningRewardID::雷管);
constexpr int kMaxTier = static_cast<int>(MiningManager::EndRewardSuccessOdds.size()) - 1;

int AfterHit(int wall) {
  if (wall == static_cast<int>(MiningWallID::半金石砖)) return static_cast<int>(MiningWallID::半金砖);
  if (wall == static_cast<int>(MiningWallID::金石砖)) return static_cast<int>(MiningWallID::金砖);
  return 0;
}

// Pickaxes spent and levels gone down count toward the album's miner achievements.
void CountDeed(CollectionAchievement kind) {
  if (CollectionManager* collection = GameEntry::Collection()) collection->CompleteAchievement(kind, 1);
}

void GrantAll(const std::vector<RewardData>& rewards) {
  for (const RewardData& r : rewards)
    if (!r.ID.empty()) r.PushItemToPlayer();
}

}  // namespace

MiningPlay::Hit MiningPlay::Strike(int y, int x) {
  MiningManager& mine = Mine();
  if (!MiningManager::InGrid(y, x) || mine.GetWallID(y, x) == 0) return Hit::Nothing;
  if (mine.NowCount() <= 0) return Hit::NoPickaxe;
  mine.SetNowCount(mine.NowCount() - 1);
  mine.SetWall(y, x, AfterHit(mine.GetWallID(y, x)));
  mine.SaveMap();
  CountDeed(CollectionAchievement::消耗镐头);
  return Hit::Struck;
}

void MiningPlay::BlastHit(int y, int x) {
  MiningManager& mine = Mine();
  if (mine.GetWallID(y, x) == 0) {
    // A bomb already uncovered goes off in turn.
    if (mine.GetRewardId(y, x) == kBomb) Detonate(y, x);
    return;
  }
  mine.SetWall(y, x, AfterHit(mine.GetWallID(y, x)));
}

bool MiningPlay::Detonate(int y, int x) {
  MiningManager& mine = Mine();
  if (!MiningManager::InGrid(y, x) || mine.GetWallID(y, x) != 0 || mine.GetRewardId(y, x) != kBomb) return false;
  // Cleared first, so that a blast coming back to this cell stops here.
  mine.UseReward(y, x);
  for (int cx = 0; cx < MiningManager::N; ++cx)
    if (cx != x) BlastHit(y, cx);
  for (int cy = 0; cy < MiningManager::M; ++cy)
    if (cy != y) BlastHit(cy, x);
  mine.SaveMap();
  return true;
}

bool MiningPlay::HasRevealedReward(int y, int x) {
  MiningManager& mine = Mine();
  const int reward = mine.GetRewardId(y, x);
  return mine.GetWallID(y, x) == 0 && reward != 0 && reward != kNothing && reward != kBomb;
}

int MiningPlay::RevealedRewardCount() {
  int n = 0;
  for (int y = 0; y < MiningManager::M; ++y)
    for (int x = 0; x < MiningManager::N; ++x) n += HasRevealedReward(y, x) ? 1 : 0;
  return n;
}

std::vector<RewardData> MiningPlay::CollectRevealed() {
  MiningManager& mine = Mine();
  std::vector<RewardData> granted;
  for (int y = 0; y < MiningManager::M; ++y) {
    for (int x = 0; x < MiningManager::N; ++x) {
      if (!HasRevealedReward(y, x)) continue;
      const MiningRewardData* row = GameEntry::Data()->GetMiningRewardData(
          static_cast<MiningRewardID>(mine.GetRewardId(y, x)));
      const int count = mine.GetCount(y, x);
      mine.UseReward(y, x);
      if (!row) continue;
      std::shared_ptr<RewardData> reward = GameEntry::Data()->GetRewardData(row->RewardID);
      if (!reward) continue;
      reward->Reward = count;
      reward->PushItemToPlayer();
      granted.push_back(std::move(*reward));
    }
  }
  mine.SaveMap();
  return granted;
}

bool MiningPlay::CanOpenChest() {
  MiningManager& mine = Mine();
  if (mine.IsEndRewardReceive()) return false;
  const std::vector<int> area = mine.EndRewardArea();
  return std::all_of(area.begin(), area.end(),
                     [&](int i) { return mine.GetWallID(i / MiningManager::N, i % MiningManager::N) == 0; });
}

std::vector<RewardData> MiningPlay::OpenChest() {
  if (!CanOpenChest()) return {};
  MiningManager& mine = Mine();
  mine.SetIsEndRewardReceive(true);
  int tier = mine.EndRewardType();
  std::vector<RewardData> rewards;
  for (int roll = 0; roll < 4; ++roll) {
    if (!mine.CanGetStageEndReward(tier)) continue;
    if (roll > 0) tier = std::min(tier + 1, kMaxTier);
    for (RewardData& r : mine.GetEndRewards(tier)) rewards.push_back(std::move(r));
  }
  if (rewards.empty())
    for (RewardData& r : mine.GetEndRewards(tier)) rewards.push_back(std::move(r));
  GrantAll(rewards);
  return rewards;
}

bool MiningPlay::Descend() {
  MiningManager& mine = Mine();
  if (!mine.IsEndRewardReceive() || RevealedRewardCount() > 0) return false;
  CountDeed(CollectionAchievement::挖矿层数);
  mine.GenerateMap();
  mine.SaveMap();
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::挖矿层数, {mine.Level()});
  return true;
}

}  // namespace Ostrel
