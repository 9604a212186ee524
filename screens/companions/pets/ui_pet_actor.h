#pragma once
// One owned pet roaming the pet yard: its figure on a ring of its rarity,
// idling, walking to random points of the yard, picked up and dragged with
// the pointer, and thrown back along a curve when dropped outside the yard,
// landing with a small shake. It changes no game data.
#include <array>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class PetBase;
class UIDragItem;
struct PetData;

class UIPetActor : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIPetActor";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr int Idle = 0, Walk = 1, Drag = 2, Throw = 3, ThrowEnd = 4;
  // Throw lengths in yard units per second, and its shortest and longest time.
  static constexpr float kThrowSpeed = 900, kMinThrow = 0.2f, kMaxThrow = 1.5f;

  PetData* petData = nullptr;
  PetBase* petBase = nullptr;
  float petSpeed = 80;
  float throwTime = 0.5f;
  int currentState = Walk;
  int prevState = Walk;

  engine::ui::Image* Ring = nullptr;
  engine::RectTransform* PetContainer = nullptr;

  void SetData(PetData* data);
  void Run();

  // corners: bottom-left, top-left, top-right, bottom-right (world).
  static engine::Vec2 GetRandomPointInRectangle(const std::array<engine::Vec3, 4>& corners);
  // A random point of the parent's rectangle in the parent's space.
  engine::Vec2 GetRandomPoint() const;
  bool IsOutBounds() const;
  void GenerateThrowPosition();
  engine::Vec2 ParseThrowPosition(float t) const;

  bool IsWorking() const { return _isWorking; }
  float IdleTime() const { return _idleTime; }
  engine::Vec2 WalkEndPosition() const { return _walkEndPosition; }
  engine::Vec2 ThrowBeginPosition() const { return _throwBeginPosition; }
  engine::Vec2 ThrowMiddlePosition() const { return _throwMiddlePosition; }
  engine::Vec2 ThrowEndPosition() const { return _throwEndPosition; }
  UIDragItem* DragItem();

  void OnRecycle() override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

 private:
  engine::Routine Machine();
  void Enter(int state);
  void Tick(int state);
  void Face(engine::Vec2 target);
  void ReleaseFigure();
  engine::RectTransform* Self() const;

  bool _isWorking = false;
  bool dragWired_ = false;
  float _idleTime = 0;
  float _throwTime = 0;
  engine::Vec2 _walkEndPosition;
  engine::Vec2 _throwBeginPosition, _throwMiddlePosition, _throwEndPosition;
  engine::RoutineHandle machine_;
};

// The world rectangle from corner 0 to corner 2, and whether two such overlap
// (touching edges do not).
struct WorldRect {
  float x = 0, y = 0, width = 0, height = 0;
  static WorldRect Of(const std::array<engine::Vec3, 4>& corners);
  bool Overlaps(const WorldRect& o) const;
};

}  // namespace Ostrel
