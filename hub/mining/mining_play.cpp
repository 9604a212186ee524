/*
 * Applies the mine's rules to the one MiningManager that GameEntry holds; MiningPlay keeps no
 * state of its own. A level runs in order: walls break until CanOpenChest holds, OpenChest gives
 * the starting stage for a MiningChestRolls, and Descend then needs the chest open and no
 * uncovered reward left. MiningChestRolls carries its stage and roll count from tap to tap and
 * pays out through Grant as it goes.
 */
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

int AfterHit(int wall) {
  if (wall == static_cast<int>(MiningWallID::半金石砖)) return static_cast<int>(MiningWallID::半金砖);
  if (wall == static_cast<int>(MiningWallID::金石砖)) return static_cast<int>(MiningWallID::金砖);
  return 0;
}

// Pickaxes spent and levels gone down count toward the album's miner achievements.
void CountDeed(CollectionAchievement kind) {
  if (CollectionManager* collection = GameEntry::Collection()) collection->CompleteAchievement(kind, 1);
}

}  // namespace

// The dug-cell test comes before the pickaxe test, so a tap on an open cell with no pickaxes left
// gives Nothing, not NoPickaxe.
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

bool MiningPlay::BombHit(int y, int x) {
  MiningManager& mine = Mine();
  if (!MiningManager::InGrid(y, x) || mine.GetWallID(y, x) == 0) return false;
  mine.SetWall(y, x, AfterHit(mine.GetWallID(y, x)));
  mine.SaveMap();
  return true;
}

// From the corner (0, 0), step 1 drops the two arms that would reach row or column -1.
std::vector<std::array<int, 2>> MiningPlay::BlastStep(int cy, int cx, int step) {
  const std::array<std::array<int, 2>, 4> arms = {{{cy, cx - step}, {cy, cx + step}, {cy + step, cx}, {cy - step, cx}}};
  std::vector<std::array<int, 2>> cells;
  for (const auto& cell : arms)
    if (MiningManager::InGrid(cell[0], cell[1])) cells.push_back(cell);
  return cells;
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

RewardData MiningPlay::RewardOf(int rewardId, int count) {
  if (rewardId == 0 || rewardId == kNothing || rewardId == kBomb) return {};
  DataManager* data = GameEntry::Data();
  const MiningRewardData* row = data ? data->GetMiningRewardData(static_cast<MiningRewardID>(rewardId)) : nullptr;
  std::shared_ptr<RewardData> reward = row ? data->GetRewardData(row->RewardID) : nullptr;
  if (!reward) return {};
  reward->Reward = count;
  return *reward;
}

// Area entries number the cells row by row, so i = N is row 1, column 0. An empty area passes,
// since all_of holds for no elements.
bool MiningPlay::CanOpenChest() {
  MiningManager& mine = Mine();
  if (mine.IsEndRewardReceive()) return false;
  const std::vector<int> area = mine.EndRewardArea();
  return std::all_of(area.begin(), area.end(),
                     [&](int i) { return mine.GetWallID(i / MiningManager::N, i % MiningManager::N) == 0; });
}

int MiningPlay::OpenChest() {
  if (!CanOpenChest()) return -1;
  MiningManager& mine = Mine();
  mine.SetIsEndRewardReceive(true);
  return std::clamp(mine.EndRewardType(), 0, MiningManager::ChestSizes - 1);
}

// Rewards still under a wall do not hold the player back. Level() is read after GenerateMap, so
// the event carries the value that call leaves.
bool MiningPlay::Descend() {
  MiningManager& mine = Mine();
  if (!mine.IsEndRewardReceive() || RevealedRewardCount() > 0) return false;
  CountDeed(CollectionAchievement::挖矿层数);
  mine.GenerateMap();
  mine.SaveMap();
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::挖矿层数, {mine.Level()});
  return true;
}

MiningChestRolls::MiningChestRolls(int startStage) : stage(std::clamp(startStage, 0, kMaxStage)) {}

// An empty ID is a draw without a reward. Skipping it also keeps it out of rewardList, which Roll
// reads to tell whether anything was won.
void MiningChestRolls::Grant(const std::array<RewardData, 3>& rewards) {
  for (const RewardData& r : rewards) {
    if (r.ID.empty()) continue;
    r.PushItemToPlayer();
    rewardList.push_back(r);
  }
}

// The chance is tested at the stage before a raise, the rewards are drawn at the stage after it.
// The first roll clears isFirst whether won or lost, so from stage 2 the results win, loss, win,
// win leave the stage at 2, 2, 3, 4. At kMaxStage a later win still sets raised, but the stage
// stays at 5.
MiningChestRolls::Tap MiningChestRolls::Roll() {
  Tap tap;
  tap.rolledAt = stage;
  MiningManager& mine = Mine();
  if (index >= kRolls) {
    tap.outcome = Outcome::Done;
    // Nothing won in four rolls: three rewards of the stage, granted now.
    if (rewardList.empty()) {
      tap.rewards = mine.GetEndRewards(stage);
      Grant(tap.rewards);
    }
    return tap;
  }
  ++index;
  if (!mine.CanGetStageEndReward(stage)) {
    isFirst = false;
    tap.outcome = Outcome::Lost;
    return tap;
  }
  tap.outcome = Outcome::Won;
  tap.raised = !isFirst;
  if (tap.raised) stage = std::min(stage + 1, kMaxStage);
  isFirst = false;
  // Granted at the roll; the bar's flip only shows them.
  tap.rewards = mine.GetEndRewards(stage);
  Grant(tap.rewards);
  return tap;
}

}  // namespace Ostrel
