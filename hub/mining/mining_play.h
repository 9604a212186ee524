#pragma once
// The rules of play of the mine, applied to MiningManager's state and saved at
// once: pickaxe and bomb hits, the reach of a blast, the rewards under the
// walls, opening the chest, its four rolls and the stairs. The mining screen
// and its widgets draw the result and pace it.
#include <array>
#include <vector>

#include "data/tables/reward_tables.h"

namespace Ostrel {

class MiningPlay {
 public:
  enum class Hit { Nothing, NoPickaxe, Struck };
  // A pickaxe hit: one pickaxe (counted for the album's miner achievement);
  // wall 4 drops to 2, wall 5 to 3, any other wall breaks. Nothing on a dug
  // cell; NoPickaxe (nothing changes) without pickaxes.
  static Hit Strike(int y, int x);
  // A bomb hit: the same lowering, for free. False on a dug cell.
  static bool BombHit(int y, int x);
  // The cells a blast from (cy, cx) reaches at step (1 on): left, right,
  // down, up in that order, those inside the grid. Empty once every arm has
  // left the grid, which ends the blast.
  static std::vector<std::array<int, 2>> BlastStep(int cy, int cx, int step);
  // The cell's wall is broken and it holds a reward still to take.
  static bool HasRevealedReward(int y, int x);
  static int RevealedRewardCount();
  // What a cell's reward grants: the reward row's RewardID with the cell's
  // amount; an empty ID for an empty cell or a bomb.
  static RewardData RewardOf(int rewardId, int count);
  // The chest is still closed and every stone over it is broken.
  static bool CanOpenChest();
  // Marks the chest received (it is the player's from then on) and returns
  // its starting stage (the chest size); -1 when it cannot be opened.
  static int OpenChest();
  // Takes the stairs once the chest is open and every revealed reward is
  // taken: the next level, saved, with analytics point 8.
  static bool Descend();
};

// The four rolls of an opened chest. The first win keeps the starting stage,
// every later win raises it by one before drawing; each win draws three
// rewards and grants them at once. A fifth tap ends it: when nothing was won,
// three rewards of the stage reached are drawn and granted then.
class MiningChestRolls {
 public:
  static constexpr int kRolls = 4;
  static constexpr int kMaxStage = 5;
  enum class Outcome { Won, Lost, Done };
  struct Tap {
    Outcome outcome = Outcome::Lost;
    // A win after the first roll: the stage went up before the draw.
    bool raised = false;
    // The stage the roll was made at.
    int rolledAt = 0;
    std::array<RewardData, 3> rewards{};
  };

  explicit MiningChestRolls(int startStage);
  Tap Roll();

  int index = 0;
  int stage = 0;
  bool isFirst = true;
  std::vector<RewardData> rewardList;

 private:
  void Grant(const std::array<RewardData, 3>& rewards);
};

}  // namespace Ostrel
