#pragma once
// The pooled flying icon of the reward fly-in (Util::DoRewardAnim): the fly-in
// takes these from the pool "UIRewardIconItem" under the UI root and gives
// them back when they land.
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class UIRewardIconItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIRewardIconItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Icon = nullptr;

  void Init(const engine::gfx::Sprite* sprite);

  // Points the fly-in at this pool and at the UI root. The hooks look the
  // pool and the root up on each flight, so installing once is enough.
  static void InstallFlyInHooks();
};

}  // namespace Ostrel
