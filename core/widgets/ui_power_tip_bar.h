#pragma once
// The combat-power toast: a bar that rises in, counts the power from the old
// value to the new one with the change beside it (green and an up arrow for
// a rise, red and a down arrow for a fall), pulses the total, shrinks away
// and goes back to its pool. Callers take one from the pool under a parent
// of their own and call PlayAnimation at once.
#include <array>
#include <string_view>

#include "core/pool/pool_obj.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyText;

class UIPowerTipBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPowerTipBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr std::string_view kSoundUp = "YX_ZhanLiHigh";
  static constexpr std::string_view kSoundDown = "YX_ZhanLiLow";

  engine::ui::Image* arrowImage = nullptr;
  // [0] up, [1] down.
  std::array<const engine::gfx::Sprite*, 2> arrowSprite{};
  MyText* totalText = nullptr;
  MyText* changeText = nullptr;
  engine::RectTransform* totalTextRectTransform = nullptr;
  engine::RectTransform* selfRectTransform = nullptr;

  void PlayAnimation(double nowPower, double targetPower);

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  void Finish();
  void ClearTweens();
};

}  // namespace Ostrel
