#pragma once
// The endless three-layer background behind a walking hero: each layer is a
// container of tiles that slides left and moves the tile that has left the
// view round to the far right. A dash slides every layer a fixed distance
// once; BgMove 0/1 freezes and resumes the layers (the hero's skill pose).
#include <span>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "engine/core/math.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"

namespace Ostrel {

struct LevelThemeData;
class UINode;

// Where one layer sits in its scene and how its placeholder tiles look.
struct BgLayerLook {
  const char* name;
  float y;
  float height;
  float speed;
  engine::Color tint;
};

// One layer; its values come from the template.
struct BgMoveData {
  engine::RectTransform* Target = nullptr;
  std::vector<engine::RectTransform*> Bgs;
  engine::Tween MoveTweener;
  // Seconds the walk takes to move the layer by one tile; larger is slower.
  float MoveSpeed = 10;
  int Round = 1;
  int BgIndex = 0;
};

class BgMoveControl : public BehaviourEx {
 public:
  // The width of one tile; a layer holds two of them side by side.
  static constexpr float kTileWidth = 3240;
  static constexpr float kDashDistance = 1500;
  static constexpr float kDashSeconds = 2.5f;

  // Front (0), middle (1), back (2).
  std::vector<BgMoveData> moveDatas;

  // Builds the layers under bg, drawn in the order given (back to front),
  // and adds the control that walks them; returns it with the front layer.
  static BgMoveControl* Build(UINode& bg, std::span<const BgLayerLook, 3> backToFront,
                              engine::RectTransform** front = nullptr);

  // Dresses the front, middle and back tiles with the theme's sprites.
  void Init(const LevelThemeData& data);
  // The endless walk; returns the front layer's movement.
  engine::Tween DoWalk();
  // A dash of kDashDistance for the front layer (the others in proportion to
  // their speed); returns the front layer's movement.
  engine::Tween DoRun();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::BgMove>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
  void OnDisable() override { StopAll(); }
  void OnDestroyed() override { StopAll(); }

 private:
  static void Recycle(BgMoveData& layer);
  void StopAll();
};

}  // namespace Ostrel
