#include "data/managers/reward_manager.h"

#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward_box.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

RewardManager::AlbumDetail& AlbumHook() {
  static RewardManager::AlbumDetail hook;
  return hook;
}

}  // namespace

void RewardManager::SetAlbumDetailHook(AlbumDetail hook) { AlbumHook() = std::move(hook); }

void RewardManager::ShowRewardInfo(const RewardData& data, engine::RectTransform* rect) {
  if (data.isCollection) {
    if (AlbumHook()) AlbumHook()(data);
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
