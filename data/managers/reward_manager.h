#pragma once
#include <functional>
#include <memory>

#include "core/singleton.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

struct MonsterData;
struct RewardData;

class RewardManager : public Singleton<RewardManager> {
 public:
  // Explains a reward the player tapped: an album item in its detail panel
  // (the album screens install that), a box by the list of what it can give,
  // a plain item by the owned-amount bubble above the tapped rectangle.
  // Equipment and pets, and plain items without a rectangle: nothing.
  void ShowRewardInfo(const RewardData& data, engine::RectTransform* rect = nullptr);

  // One kill reward drawn by the weights of the kill-reward rows (coins
  // while the passed level is below 2); null when there are none.
  std::shared_ptr<RewardData> GetReward();
  // A kill reward for the monster, coins sized by its row and the coin
  // bonus, granted at once and returned.
  std::shared_ptr<RewardData> GetRewardByKillMonster(const MonsterData& monster);

  using AlbumDetail = std::function<void(const RewardData& album)>;
  static void SetAlbumDetailHook(AlbumDetail hook);

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
