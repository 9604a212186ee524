#pragma once
// The mine: an endless series of levels, each a grid of 6 rows by 5 columns of
// walls hiding rewards, with a block of stones over an end-reward chest and,
// under one of its stones, the stairs to the next level. Pickaxes (RewardID
// 39) are spent on hits and come back over time; the chest opens a draw of
// end rewards by tier.
//
// Cell code: count x 10000 + stairs x 1000 + wall x 100 + reward, where the
// reward is a MiningRewardID (0 once taken), the wall a MiningWallID (0 once
// broken) and the stairs digit 1 on the cell that leads down.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/reward_tables.h"
#include "engine/core/datetime.h"

namespace Ostrel {

class MiningManager : public Singleton<MiningManager, BehaviourEx> {
 public:
  static constexpr int M = 6;
  static constexpr int N = 5;
  static constexpr int CellCount = M * N;
  // The code of an end-reward stone while a level is generated.
  static constexpr int StoneFace = 5;
  static constexpr std::string_view PrevName = "MiningManager_";
  static constexpr engine::TimeSpan RecoverSpan = engine::TimeSpan::FromMicros(10 * engine::TimeSpan::kMicrosPerMinute);
  static constexpr std::array<float, 6> EndRewardSuccessOdds = {1.0f, 0.5f, 0.4f, 0.35f, 0.15f, 0.05f};
  // Chest sizes: 0 small (1 x 1 stones), 1 middle (2 x 2), 2 big (3 rows x 2 columns).
  static constexpr int ChestSizes = 3;
  static constexpr std::array<int, ChestSizes> ChestBag = {6, 3, 1};

  using Grid = std::array<std::array<int, N>, M>;

  // ---- The grid (cached; loaded or generated on first use)
  const Grid& Map();
  // The raw code of a cell; 0 outside the grid.
  int Code(int y, int x);
  void SetCode(int y, int x, int code);
  static bool InGrid(int y, int x) { return y >= 0 && y < M && x >= 0 && x < N; }

  // Cell operations on the cached grid; none writes the save (SaveMap does).
  int GetRewardId(int y, int x);
  int GetWallID(int y, int x);
  bool IsStairs(int y, int x);
  int GetCount(int y, int x);
  void SetWall(int y, int x, int wall);
  void UseReward(int y, int x);
  void SetCount(int y, int x, int count);
  void ToStairs(int y, int x);

  // The next level: Level + 1, a fresh chest and fresh walls; the caller
  // saves it with SaveMap.
  void GenerateMap();
  void SaveMap();

  // ---- Persisted state
  int Level() const;
  void SetLevel(int value);
  int EndRewardType() const;
  void SetEndRewardType(int value);
  struct Point {
    int Y = 0;
    int X = 0;
  };
  Point EndRewardPoint() const;
  void SetEndRewardPoint(Point value);
  bool IsEndRewardReceive() const;
  void SetIsEndRewardReceive(bool value);
  bool IsFirstOpenEndReward() const;
  void SetIsFirstOpenEndReward(bool value);
  // Draws of each chest size left in the bag.
  int EndRewardTypeCount(int type) const;
  void SetEndRewardTypeCount(int type, int value);
  // The cell indices y x 5 + x under the chest's stones, row by row.
  std::vector<int> EndRewardArea() const;

  // ---- Pickaxes
  // Pickaxes held; MaxCount while nothing is stored.
  int NowCount() const;
  // Stores the value as it is (no cap) and sends CheckRedPoint.
  void SetNowCount(int value);
  // 100 with the mining card, else 60.
  int MaxCount() const;
  // The moment the next pickaxe comes back; now + RecoverSpan while nothing is
  // stored (not stored).
  engine::DateTime NextRecoverTime() const;
  void SetNextRecoverTime(engine::DateTime value);
  // RecoverSpan shortened by attribute 96 (pickaxe recovery speed, percent).
  engine::TimeSpan RecoverSpanNow() const;
  void UpDateNextRecoverTime();
  // One tick of the recovery the mining screen runs once a second: at the cap
  // the countdown restarts; otherwise every pickaxe due comes back (never
  // past the cap, never lowering a count above it). Returns the time left to
  // the next pickaxe (zero at the cap).
  engine::TimeSpan RecoverTick();

  // ---- End rewards
  // Draws the size of the next chest from the bag of 6 small, 3 middle and 1
  // big: uniformly among the sizes with draws left, refilling the bag first
  // when every size is used up, so each round of ten honours the bag.
  int GetEndRewardType();
  void UpdateEndRewardTypeCounts();
  // True with the success odds of tier index (clamped to 0..5).
  bool CanGetStageEndReward(int index);
  // One reward of tier rare, uniformly; an empty ID when the tier has none.
  RewardData SelectEndReward(int rare);
  std::array<RewardData, 3> GetEndRewards(int rare);
  // The end rewards grouped by tier (position t holds tier t), built once.
  const std::vector<std::vector<RewardData>>& EndRewardDataList();

 protected:
  void OnSingletonInit() override {}

 private:
  void GenerateEndReward();
  void FillCell(int y, int x);
  void PushReward(int y, int x, int wall);
  static std::string Key(std::string_view suffix);
  static std::string CellKey(int index);

  Grid map_{};
  bool mapLoaded_ = false;
  std::vector<std::vector<RewardData>> endRewards_;
  bool endRewardsBuilt_ = false;
};

}  // namespace Ostrel
