#pragma once
// The rules of play of the mine, applied to MiningManager's state and saved at
// once: hits, bombs, collecting revealed rewards, opening the chest and taking
// the stairs. The mining screen draws the result.
#include <vector>

#include "data/tables/reward_tables.h"

namespace Ostrel {

class MiningPlay {
 public:
  enum class Hit { Nothing, NoPickaxe, Struck };
  // A pickaxe hit: one pickaxe; wall 4 drops to 2, wall 5 to 3, any other
  // wall breaks. Nothing on a dug cell.
  static Hit Strike(int y, int x);
  // A bomb revealed at (y, x) goes off: every other cell of its row and
  // column is hit for free, and revealed bombs the blast reaches go off too.
  // False when there is no revealed bomb there.
  static bool Detonate(int y, int x);
  // The cell's wall is broken and it holds a reward still to take.
  static bool HasRevealedReward(int y, int x);
  static int RevealedRewardCount();
  // Grants every revealed reward and clears them; returns what was granted.
  static std::vector<RewardData> CollectRevealed();
  // The chest is still closed and every stone over it is broken.
  static bool CanOpenChest();
  // Opens the chest: four rolls from its tier, every success after the
  // first roll one tier higher, three rewards per success (three of the
  // starting tier when every roll fails). Everything is granted; empty when
  // the chest cannot be opened.
  static std::vector<RewardData> OpenChest();
  // Takes the stairs once the chest is open and every revealed reward is
  // taken: the next level, saved, with analytics point 8.
  static bool Descend();

 private:
  static void BlastHit(int y, int x);
};

}  // namespace Ostrel
