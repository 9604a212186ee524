/*
 * Scrolls background layers to the left without end by moving whole layer containers and shifting
 * their tiles to the right in turn. Build creates the layers, Init gives their tiles sprites, and
 * DoWalk or DoRun starts a tween per layer whose every update calls Recycle. Both share the
 * layer's MoveTweener, so starting one ends the other. Round and BgIndex carry over between them,
 * which lets a walk follow a dash from wherever the layer stands.
 */
#include "run/scene/bg_move_control.h"

#include <string>
#include <utility>

#include "core/ui/ui_builder.h"
#include "data/tables/level_tables.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

BgMoveControl* BgMoveControl::Build(UINode& bg, std::span<const BgLayerLook, 3> backToFront,
                                    engine::RectTransform** front) {
  // Children are added in the order given, so a later layer is drawn over an earlier one.
  auto* control = bg.Add<BgMoveControl>();
  for (const BgLayerLook& look : backToFront)
    bg.Child(look.name, [&](UINode& layer) {
      // The container has no size of its own; its tiles hang from its left edge at x = 0 and x =
      // 3240.
      layer.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, look.y).Size(0, 0);
      BgMoveData data;
      data.Target = layer.rect();
      data.MoveSpeed = look.speed;
      for (int i = 0; i < 2; ++i)
        layer.Child("Bg" + std::to_string(i), [&](UINode& tile) {
          tile.Anchor(0, 0.5f)
              .Pivot(0, 0.5f)
              .At(static_cast<float>(i) * kTileWidth, 0)
              .Size(kTileWidth, look.height)
              .Image()
              .Color(look.tint)
              .NoRaycast();
          data.Bgs.push_back(tile.rect());
        });
      // Overwritten for each layer, so the caller ends up with the last one, the front.
      if (front) *front = layer.rect();
      control->moveDatas.push_back(std::move(data));
    });
  // moveDatas keeps front, middle, back.
  std::swap(control->moveDatas.front(), control->moveDatas.back());
  return control;
}

void BgMoveControl::Init(const LevelThemeData& data) {
  // Same order as moveDatas after Build's swap. A layer whose sprite can't be loaded keeps its
  // placeholder look.
  const std::string* names[] = {&data.ForwordName, &data.MiddleName, &data.BackName};
  for (std::size_t i = 0; i < moveDatas.size() && i < 3; ++i) {
    const engine::gfx::Sprite* sprite = m_ResLoader ? m_ResLoader->LoadSprite(*names[i]) : nullptr;
    if (!sprite) continue;
    for (engine::RectTransform* tile : moveDatas[i].Bgs)
      if (auto* image = tile ? tile->gameObject()->GetComponent<engine::ui::Image>() : nullptr)
        image->set_sprite(sprite);
  }
}

// Moves the tile at BgIndex once it has wholly left on the left side. At the start tile 0 is at 0
// and Round is 1, so it waits for the layer to pass -3240, then jumps to 6480. Tile 1 at 3240 with
// Round 3 waits for -6480, and tile 0 at 6480 with Round 5 for -9720. At most one tile moves per
// call.
void BgMoveControl::Recycle(BgMoveData& layer) {
  if (layer.Bgs.empty() || !layer.Target) return;
  engine::RectTransform* tile = layer.Bgs[static_cast<std::size_t>(layer.BgIndex)];
  if (layer.Target->anchoredPosition().x >= tile->anchoredPosition().x - static_cast<float>(layer.Round) * kTileWidth)
    return;
  engine::Vec2 at = tile->anchoredPosition();
  // The jump of two widths and the step of 2 in Round both rest on a layer holding exactly two
  // tiles.
  at.x += 2 * kTileWidth;
  tile->set_anchoredPosition(at);
  layer.BgIndex = (layer.BgIndex + 1) % static_cast<int>(layer.Bgs.size());
  layer.Round += 2;
}

// Incremental loops start each pass where the last ended, so x keeps falling; with MoveSpeed 10
// that is 324 units a second.
engine::Tween BgMoveControl::DoWalk() {
  for (BgMoveData& layer : moveDatas) {
    if (layer.MoveTweener.IsActive()) layer.MoveTweener.Kill();
    if (!layer.Target) continue;
    // The callback keeps a pointer into moveDatas, so the vector must not be resized while a tween
    // runs.
    BgMoveData* self = &layer;
    layer.MoveTweener = engine::DOLocalMoveX(layer.Target, layer.Target->localPosition().x - kTileWidth,
                                             layer.MoveSpeed)
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Incremental)
                            .OnUpdate([self] { Recycle(*self); });
  }
  return moveDatas.empty() ? engine::Tween() : moveDatas.front().MoveTweener;
}

// A single eased slide, after which the layers rest until DoWalk is called again.
engine::Tween BgMoveControl::DoRun() {
  const float frontSpeed = moveDatas.empty() ? 1 : moveDatas.front().MoveSpeed;
  for (BgMoveData& layer : moveDatas) {
    if (layer.MoveTweener.IsActive()) layer.MoveTweener.Kill();
    if (!layer.Target || layer.MoveSpeed <= 0) continue;
    BgMoveData* self = &layer;
    // Slower layers cover less ground: with a front speed of 10, a layer of speed 20 moves 750
    // while the front moves 1500. The check above keeps the divisor positive.
    const float distance = kDashDistance * (frontSpeed / layer.MoveSpeed);
    layer.MoveTweener = engine::DOLocalMoveX(layer.Target, layer.Target->localPosition().x - distance, kDashSeconds)
                            .SetEase(engine::Ease::OutSine)
                            .OnUpdate([self] { Recycle(*self); });
  }
  return moveDatas.empty() ? engine::Tween() : moveDatas.front().MoveTweener;
}

// The scale is applied to the tweens running now and is not stored, so one started later does not
// get it.
void BgMoveControl::DoEvent(int eventID, const EventArgs& args) {
  if (eventID != static_cast<int>(EventID::BgMove)) return;
  const int* scale = EventArg<int>(args, 0);
  if (!scale) return;
  // Before the first walk or dash a layer has no movement to scale.
  for (BgMoveData& layer : moveDatas)
    if (layer.MoveTweener.IsActive()) layer.MoveTweener.SetTimeScale(static_cast<float>(*scale));
}

// Also run on disable and destroy, so no update callback outlives the layer data it points to.
// Enabling again does not restart the walk.
void BgMoveControl::StopAll() {
  for (BgMoveData& layer : moveDatas)
    if (layer.MoveTweener.IsActive()) layer.MoveTweener.Kill();
}

}  // namespace Ostrel
