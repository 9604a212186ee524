#pragma once
// Tweens of a RectTransform: moves, anchored moves, size, scale, rotation,
// shakes, punches and jumps. Each has the transform as its target, so
// DOKill(transform) finds it and destroying the object kills it.
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"

namespace engine {

enum class RotateMode {
  Fast,           // shortest way to the end angles (never more than 180° per axis)
  FastBeyond360,  // the angles themselves: -720 turns twice
  WorldAxisAdd,   // end angles added to the current world ones
  LocalAxisAdd,   // end angles added to the current local ones
};

enum class ShakeRandomnessMode {
  Full,      // each swing in a random direction around the opposite one
  Harmonic,  // regular back-and-forth swings with less randomness
};

// World position.
Tween DOMove(RectTransform* t, Vec3 end, float duration, bool snapping = false);
Tween DOMoveX(RectTransform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(RectTransform* t, float end, float duration, bool snapping = false);
Tween DOMoveZ(RectTransform* t, float end, float duration, bool snapping = false);
// Local position.
Tween DOLocalMove(RectTransform* t, Vec3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(RectTransform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(RectTransform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(RectTransform* t, float end, float duration, bool snapping = false);
// Anchored position and size.
Tween DOAnchorPos(RectTransform* t, Vec2 end, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform* t, float end, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform* t, float end, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform* t, Vec2 end, float duration, bool snapping = false);
// Local scale.
Tween DOScale(RectTransform* t, Vec3 end, float duration);
Tween DOScale(RectTransform* t, float end, float duration);
Tween DOScaleX(RectTransform* t, float end, float duration);
Tween DOScaleY(RectTransform* t, float end, float duration);
Tween DOScaleZ(RectTransform* t, float end, float duration);
// Rotation in euler degrees (world or local).
Tween DORotate(RectTransform* t, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(RectTransform* t, Vec3 end, float duration, RotateMode mode = RotateMode::Fast);

// Shakes end where they started. strength: the largest offset per axis;
// vibrato: swings per second; randomness: 0..180 degrees of deviation.
Tween DOShakePosition(RectTransform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween DOShakePosition(RectTransform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween DOShakeAnchorPos(RectTransform* t, float duration, Vec2 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true,
                       ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween DOShakeAnchorPos(RectTransform* t, float duration, float strength = 100, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true,
                       ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
// Local euler angles.
Tween DOShakeRotation(RectTransform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween DOShakeRotation(RectTransform* t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween DOShakeScale(RectTransform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
Tween DOShakeScale(RectTransform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

// Punches swing out by `punch` and back, overshooting the start by up to
// elasticity (0..1) of it, and end where they started.
Tween DOPunchPosition(RectTransform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1,
                      bool snapping = false);
Tween DOPunchAnchorPos(RectTransform* t, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1,
                       bool snapping = false);
Tween DOPunchScale(RectTransform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(RectTransform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Moves to `end` while hopping numJumps times `jumpPower` high (along y).
Tween DOJump(RectTransform* t, Vec3 end, float jumpPower, int numJumps, float duration, bool snapping = false);
Tween DOLocalJump(RectTransform* t, Vec3 end, float jumpPower, int numJumps, float duration, bool snapping = false);
Tween DOJumpAnchorPos(RectTransform* t, Vec2 end, float jumpPower, int numJumps, float duration, bool snapping = false);

}  // namespace engine
