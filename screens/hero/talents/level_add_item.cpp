/*
 * Flies a "+1" label from one point of the UI to another, shrinks it near the end and returns it
 * to its pool. DoMove runs the flight as a tween over 0 to 1 and places the label on each update;
 * completion calls the caller's callback and then recycles. OnRecycle resets the item for its next
 * use.
 */
#include "screens/hero/talents/level_add_item.h"

#include <algorithm>
#include <memory>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "engine/scene/object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

// Where rect stands, in the local space of parent (through the screen, as
// the two may sit under different canvases).
engine::Vec2 LocalPointOf(const engine::RectTransform* rect, const engine::RectTransform* parent) {
  return Util::ScreenPointToUILocalPoint(parent, Util::UIPointToScreenPoint(rect->position()));
}

}  // namespace

engine::GameObject* LevelAddItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(160, 100);
  auto* item = root.Add<LevelAddItem>();
  root.Text("+1", 64).Bold().TextColor(Palette::kGold).NoRaycast().Bind(item->ValueText);
  return root.go();
}

void LevelAddItem::PlaceAt(engine::Vec2 local) { transform()->set_localPosition({local.x, local.y, 0}); }

void LevelAddItem::DoMove(const engine::RectTransform* generatePoint, const engine::RectTransform* target,
                          std::function<void()> onComplete) {
  engine::RectTransform* parent = transform()->parent();
  // With an end point or the parent missing there is no flight, but the callback still runs, so a
  // caller waiting on it isn't left hanging.
  if (!generatePoint || !target || !parent) {
    if (onComplete) onComplete();
    RecycleSelf();
    return;
  }
  const engine::Vec2 start = LocalPointOf(generatePoint, parent);
  PlaceAt(start);
  engine::Weak<const engine::RectTransform> to(target);
  // Shared ownership, because the tween's closures outlive this call.
  auto value = std::make_shared<float>(0.0f);
  auto shrunk = std::make_shared<bool>(false);
  engine::Tween flight = engine::Tweens::To(
      this, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f, kFlightSeconds);
  flight.OnUpdate([this, to, start, value, shrunk] {
    engine::RectTransform* self = transform();
    if (const engine::RectTransform* t = to.Get()) {
      // The counter may move meanwhile: aim where it is now.
      const engine::Vec2 end = LocalPointOf(t, self->parent());
      const float k = std::clamp(*value, 0.0f, 1.0f);
      // From x = 100 to 300, k = 0.25 gives 150. If the target is gone, the label stays where it
      // was last placed.
      PlaceAt({start.x + k * (end.x - start.x), start.y + k * (end.y - start.y)});
    }
    // Updates keep coming after the threshold, so the flag makes sure the shrink starts only once.
    if (!*shrunk && *value >= kShrinkAt) {
      *shrunk = true;
      TweenCacheHelper::AsObjectCache(engine::DOScale(self, 0, kShrinkSeconds), this);
    }
  });
  flight.OnComplete([this, done = std::move(onComplete)] {
    if (done) done();
    RecycleSelf();
  });
  TweenCacheHelper::AsObjectCache(std::move(flight), this);
}

void LevelAddItem::OnRecycle() {
  // Both tweens are cached under this item, so they are cleared before the position and the
  // shrunken scale are reset.
  TweenCacheHelper::ClearObjectCache(this);
  transform()->set_anchoredPosition({0, 0});
  transform()->set_localScale(engine::Vec3::One());
  PoolObj::OnRecycle();
}

}  // namespace Ostrel
