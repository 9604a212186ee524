#pragma once
#include <functional>
#include <vector>

#include "core/singleton.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

struct MonsterData;

class RewardManager : public Singleton<RewardManager> {
 public:
  // Coins of a kill never grow with the talent stage's price past this.
  static constexpr float kMaxKillCoinBase = 40800.0f;

  // One kill reward, a copy the caller may change. Before the second level is
  // passed every kill gives coins; later a row of the kill pool is drawn, each
  // with exactly its weight's share. An empty pool is a data fault: logged,
  // and coins are given instead.
  RewardData GetReward();
  // Draws a kill reward, sizes coins by the monster, the talent stage and the
  // battle-coin bonus, grants it and returns what was granted.
  RewardData GetRewardByKillMonster(const MonsterData& monster);
  // The coins a kill of a monster with this coin factor is worth now.
  static int KillCoins(float upgradePrice, float gold, float coinBonusPercent);

  // The pool's pick for a draw r in [0, total weight): the first row whose
  // cumulative weight is above r; -1 when r is outside.
  int PickIndexAt(int r) const;
  const std::vector<const RewardData*>& RewardsByKillMonster() const { return _rewardsByKillMonster; }
  int TotalWeights() const { return _totalWeights; }

  // Explains a reward the player tapped: an album item in its detail panel
  // (of the album screens), a box by the list of what it can give,
  // a plain item by the owned-amount bubble above the tapped rectangle.
  // Equipment and pets, and plain items without a rectangle: nothing.
  void ShowRewardInfo(const RewardData& data, engine::RectTransform* rect = nullptr);

 protected:
  void OnSingletonInit() override;

 private:
  RewardData CoinReward() const;

  // The shared rows of the table (never reloaded while the game runs).
  std::vector<RewardData>* _rewards = nullptr;
  std::vector<const RewardData*> _rewardsByKillMonster;
  int _totalWeights = 0;
};

}  // namespace Ostrel
