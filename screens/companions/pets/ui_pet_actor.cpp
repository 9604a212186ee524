/*
 * Runs one pet as a small state machine. A routine resumes every frame and compares currentState
 * with prevState: a changed state is entered on that frame and ticked from the next one. Tick, the
 * drag listeners and the landing shake move the pet on merely by writing currentState, so entry
 * work stays in one place. SetData supplies the figure and Run starts the routine; OnRecycle
 * undoes both before the pooled actor is used again.
 */
#include "screens/companions/pets/ui_pet_actor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/pet_base.h"
#include "core/format/color_helper.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/ui_drag_item.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/app/app.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

constexpr float kActorSize = 150;
constexpr float kShakeSeconds = 0.2f;
constexpr float kShakeHeight = 20;
// Landings that idle rather than walk on.
constexpr float kIdleAfterLanding = 0.8f;

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

}  // namespace

// A mirrored actor's corners come right to left: the rectangle is taken from
// its lower left corner, so that a pet facing left still overlaps the yard.
WorldRect WorldRect::Of(const std::array<engine::Vec3, 4>& c) {
  // For example, corners 0 and 2 at x 75 and -75 give x = -75 and width 150, the same as for the
  // unmirrored pet.
  const float x = std::min(c[0].x, c[2].x), y = std::min(c[0].y, c[2].y);
  return {x, y, std::abs(c[2].x - c[0].x), std::abs(c[2].y - c[0].y)};
}

bool WorldRect::Overlaps(const WorldRect& o) const {
  return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

engine::GameObject* UIPetActor::BuildTemplate(engine::GameObject* parent) {
  // The pivot is at the bottom centre, so the walk and throw targets place the pet's feet, not its
  // middle.
  auto root = Build(parent, std::string(Name)).Anchor(0.5f, 0.5f).Pivot(0.5f, 0).Size(kActorSize, kActorSize);
  // A clear plate that takes the pointer for the drag.
  root.Image().Color({1, 1, 1, 0.01f});
  // Added before the children, because their Bind calls write into its fields.
  auto* actor = root.Add<UIPetActor>();
  root.Add<UIDragItem>();
  root.Child("Ring",
             [&](UINode& r) { r.Anchor(0.5f, 0).At(0, 6).Size(140, 40).Image().NoRaycast().Bind(actor->Ring); });
  root.Child("PetContainer", [&](UINode& c) { c.Anchor(0.5f, 0).At(0, 14).Size(0, 0).Bind(actor->PetContainer); });
  return root.go();
}

engine::RectTransform* UIPetActor::Self() const { return transform(); }

UIDragItem* UIPetActor::DragItem() { return gameObject()->GetComponent<UIDragItem>(); }

void UIPetActor::SetData(PetData* data) {
  petData = data;
  // Runs before the null check, so SetData(nullptr) also empties an actor that was in use.
  ReleaseFigure();
  if (!data) return;
  PoolManager* pool = GameEntry::Pool();
  if (pool && PetContainer) {
    RegisterFighterTemplates();
    const std::string& asset = data->SuperLv() >= 1 ? data->SuperAssetName : data->AssetName;
    petBase = pool->CreateObj<PetBase>(asset, PetContainer);
    if (petBase) petBase->Init(nullptr);
  }
  // The clamp keeps the cast inside colours 0 to 7; a Rare of 9 would take colour 7.
  if (Ring) Ring->set_color(ColorHelper::FromColor(static_cast<ColorHelper::EColorType>(std::clamp(data->Rare, 0, 7))));
}

// Stops a routine that is already running first, or two of them would tick the same pet and double
// its speed.
void UIPetActor::Run() {
  _isWorking = true;
  machine_.Stop();
  machine_ = engine::StartRoutine(this, Machine());
}

// Moves by independent fractions along the left and the bottom edge, so a rotated rectangle works
// too. With corners (0,0), (0,100), (200,100), (200,0), r1 = 0.25 and r2 = 0.5 the point is
// (100,25).
engine::Vec2 UIPetActor::GetRandomPointInRectangle(const std::array<engine::Vec3, 4>& c) {
  const float r1 = engine::Random::Range(0.0f, 1.0f);
  const float r2 = engine::Random::Range(0.0f, 1.0f);
  return Flat(c[0] + (c[1] - c[0]) * r1 + (c[3] - c[0]) * r2);
}

engine::Vec2 UIPetActor::GetRandomPoint() const {
  engine::RectTransform* parent = Self()->parent();
  if (!parent) return {};
  const engine::Vec2 world = GetRandomPointInRectangle(parent->GetWorldCorners());
  return Flat(parent->InverseTransformPoint(engine::Vec3(world)));
}

// True only when the pet lies wholly off the yard or has no parent; a pet hanging over the edge
// still counts as inside.
bool UIPetActor::IsOutBounds() const {
  engine::RectTransform* parent = Self()->parent();
  if (!parent) return true;
  return !WorldRect::Of(parent->GetWorldCorners()).Overlaps(WorldRect::Of(Self()->GetWorldCorners()));
}

// The end point is drawn first because the middle and the duration derive from it. From (0,0) to
// (400,0), half is (200,0); a pet that last walked right gets the middle (200,200), one that
// walked left (200,-200). The time is 400 / 900, about 0.44 s, while 90 units would be raised from
// 0.1 to 0.2 s.
void UIPetActor::GenerateThrowPosition() {
  _throwEndPosition = GetRandomPoint();
  engine::RectTransform* parent = Self()->parent();
  _throwBeginPosition = parent ? Flat(parent->InverseTransformPoint(Self()->position())) : Self()->anchoredPosition();
  const engine::Vec2 half = (_throwEndPosition - _throwBeginPosition) * 0.5f;
  // A quarter turn toward the side the pet last walked to, counter-clockwise when positive.
  const bool left = Self()->localPosition().x > _walkEndPosition.x;
  const engine::Vec2 turned = left ? engine::Vec2{half.y, -half.x} : engine::Vec2{-half.y, half.x};
  _throwMiddlePosition = _throwBeginPosition + half + turned;
  throwTime = std::clamp((_throwBeginPosition - _throwEndPosition).Length() / kThrowSpeed, kMinThrow, kMaxThrow);
}

// Quadratic Bezier curve for t from 0 to 1. It passes the middle point at half its height: in the
// example above, t = 0.5 gives (200,100).
engine::Vec2 UIPetActor::ParseThrowPosition(float t) const {
  const float u = 1 - t;
  return _throwBeginPosition * (u * u) + _throwMiddlePosition * (2 * t * u) + _throwEndPosition * (t * t);
}

// Mirrors the whole actor through its x scale; a target straight above or below faces right.
void UIPetActor::Face(engine::Vec2 target) {
  const float x = Self()->localPosition().x > target.x ? -1.0f : 1.0f;
  Self()->set_localScale({x, 1, 1});
}

void UIPetActor::Enter(int state) {
  switch (state) {
    case Idle:
      if (petBase) petBase->PlayAnim("idle", true);
      _idleTime = engine::Random::Range(1.0f, 2.0f);
      break;
    case Walk:
      // A fresh target on every entry, so a pet dropped inside the yard does not resume its former
      // walk.
      _walkEndPosition = GetRandomPoint();
      Face(_walkEndPosition);
      if (petBase) petBase->PlayAnim("walk", true);
      break;
    case Drag:
      if (petBase) petBase->PlayAnim("mention", true);
      break;
    case Throw:
      if (petBase) petBase->PlayAnim("mention", true);
      GenerateThrowPosition();
      _throwTime = 0;
      break;
    case ThrowEnd: {
      engine::Tween shake = engine::DOShakeAnchorPos(Self(), kShakeSeconds, engine::Vec2{0, kShakeHeight}, 2, 0, false,
                                                     true);
      // A pet picked up during the shake is already in Drag, and the check keeps a late completion
      // from overwriting that.
      shake.OnComplete([this] {
        if (currentState == ThrowEnd) currentState = engine::Random::Value01() < kIdleAfterLanding ? Idle : Walk;
      });
      TweenCacheHelper::AsObjectCache(std::move(shake), this);
      break;
    }
    default: break;
  }
}

// Drag and ThrowEnd need no work per frame: the drag listeners and the shake's completion end
// them.
void UIPetActor::Tick(int state) {
  const float dt = engine::Time::deltaTime();
  switch (state) {
    case Idle:
      _idleTime -= dt;
      if (_idleTime <= 0) currentState = Walk;
      break;
    case Walk: {
      const engine::Vec2 at = Self()->anchoredPosition();
      const engine::Vec2 to = _walkEndPosition - at;
      const float distance = to.Length();
      const float step = petSpeed * dt;
      // The last stretch snaps to the target instead of overshooting. At speed 80 and 0.02 s a
      // step is 1.6 units, so 1 unit left ends the walk.
      if (distance > step) {
        const engine::Vec2 dir = distance < 0.00001f ? engine::Vec2{} : to / distance;
        Self()->set_anchoredPosition(at + dir * step);
      } else {
        Self()->set_anchoredPosition(_walkEndPosition);
        currentState = Idle;
      }
      break;
    }
    case Throw:
      _throwTime += dt;
      // This test also keeps the ratio below 1 and its divisor above zero.
      if (throwTime > _throwTime) {
        Self()->set_anchoredPosition(ParseThrowPosition(_throwTime / throwTime));
      } else {
        Self()->set_anchoredPosition(_throwEndPosition);
        currentState = ThrowEnd;
      }
      break;
    default: break;
  }
}

engine::Routine UIPetActor::Machine() {
  // Entered explicitly, since prevState normally equals currentState here and the loop would only
  // tick.
  Enter(currentState);
  prevState = currentState;
  while (_isWorking) {
    if (currentState == prevState) {
      Tick(currentState);
    } else {
      // The exit actions of every state do nothing.
      Enter(currentState);
      prevState = currentState;
    }
    co_await engine::NextFrame();
  }
}

void UIPetActor::Start() {
  PoolObj::Start();
  // Keeps the listeners from being added twice to the same drag item.
  if (dragWired_) return;
  UIDragItem* drag = DragItem();
  if (!drag) return;
  dragWired_ = true;
  drag->AddOnDragBeginListener([this](engine::ui::PointerEventData&) {
    // Ends a landing shake, which would otherwise keep moving the pet against the pointer.
    TweenCacheHelper::ClearObjectCache(this);
    currentState = Drag;
  });
  drag->AddOnDragEndListener([this](engine::ui::PointerEventData&) { currentState = IsOutBounds() ? Throw : Walk; });
}

void UIPetActor::OnEnable() {
  PoolObj::OnEnable();
  Self()->set_localScale(engine::Vec3::One());
  if (currentState == Walk && petBase) Face(_walkEndPosition);
  // Restarting enters the state again; after OnDisable that is Walk, with a new target.
  if (_isWorking) {
    machine_.Stop();
    machine_ = engine::StartRoutine(this, Machine());
  }
}

void UIPetActor::OnDisable() {
  // A pet hidden in the middle of a drag or throw comes back walking.
  currentState = Walk;
  PoolObj::OnDisable();
}

void UIPetActor::ReleaseFigure() {
  if (petBase) {
    if (petBase->SpAnim) petBase->SpAnim->set_scaleX(1);
    // A figure already back in the pool must not be returned twice.
    if (!petBase->IsInPool()) petBase->RecycleSelf();
  }
  petBase = nullptr;
}

void UIPetActor::OnRecycle() {
  // Cleared so that enabling the reused actor does not restart the machine before Run.
  _isWorking = false;
  machine_.Stop();
  engine::StopAllRoutines(this);
  currentState = prevState = Walk;
  TweenCacheHelper::ClearObjectCache(this);
  ReleaseFigure();
  petData = nullptr;
  PoolObj::OnRecycle();
}

void UIPetActor::OnDestroyed() {
  _isWorking = false;
  machine_.Stop();
  TweenCacheHelper::ClearObjectCache(this);
  PoolObj::OnDestroyed();
}

}  // namespace Ostrel
