#pragma once
#include <functional>

#include "core/singleton.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

struct RewardData;

class RewardManager : public Singleton<RewardManager> {
 public:
  // Explains a reward the player tapped: an album item in its detail panel
  // (the album screens install that), a box by the list of what it can give,
  // a plain item by the owned-amount bubble above the tapped rectangle.
  // Equipment and pets, and plain items without a rectangle: nothing.
  void ShowRewardInfo(const RewardData& data, engine::RectTransform* rect = nullptr);

  using AlbumDetail = std::function<void(const RewardData& album)>;
  static void SetAlbumDetailHook(AlbumDetail hook);

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
