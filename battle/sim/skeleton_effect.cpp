/*
 * Plays a pooled skeletal effect at a position, tints it by its name and gives it back when a
 * one-shot ends. Play stores the recycle action, starts the track and, for a one-shot, hooks its
 * completion to RecycleSelf; OnRecycle then stops the graphic and runs the action. The current
 * track entry links these steps, as it tells a live completion from a stale one.
 */
#include "battle/sim/skeleton_effect.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

// Only name is lowered, so word must be given in lower case.
bool HasWord(std::string_view name, std::string_view word) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::search(name.begin(), name.end(), word.begin(), word.end(),
                     [&](char a, char b) { return lower(a) == b; }) != name.end();
}

}  // namespace

engine::Color EffectColor(std::string_view vfxName) {
  struct Word {
    std::string_view word;
    engine::Color color;
  };
  static constexpr Word kWords[] = {
      {"flame", {1, 0.5f, 0.15f, 1}},    {"fire", {1, 0.5f, 0.15f, 1}},
      {"freeze", {0.45f, 0.9f, 1, 1}},   {"ice", {0.45f, 0.9f, 1, 1}},
      {"poison", {0.75f, 0.4f, 1, 1}},   {"blood", {0.4f, 0.95f, 0.45f, 1}},
      {"heal", {0.4f, 0.95f, 0.45f, 1}}, {"resurrection", {0.4f, 0.95f, 0.45f, 1}},
      {"shield", {0.45f, 0.65f, 1, 1}},  {"dun", {0.45f, 0.65f, 1, 1}},
      {"light", {1, 0.85f, 0.3f, 1}},    {"thunder", {1, 0.9f, 0.3f, 1}},
      {"sword", {0.85f, 0.9f, 1, 1}},    {"dizz", {1, 0.9f, 0.4f, 1}},
  };
  // The first match in table order wins, anywhere in the name: "FireShield" is orange, because
  // "fire" stands before "shield".
  for (const Word& w : kWords)
    if (HasWord(vfxName, w.word)) return w.color;
  return {1, 0.92f, 0.6f, 1};
}

engine::anim::TrackEntryPtr SkeletonEffect::Play(engine::Vec3 pos, std::string_view vfxName, bool isLoop,
                                                 RecycleAction onRecycle) {
  if (LogsPlay()) engine::log::Infof("播放技能特效:{}", vfxName);
  _onRecycle = std::move(onRecycle);
  _vfxName.assign(vfxName);
  if (_trackEntry) {
    _trackEntry->Complete.Clear();
    _trackEntry->Event.Clear();
  }
  // The action and name are already stored, so the owner is still told on recycling even without a
  // graphic.
  if (!Skeleton) return nullptr;
  Skeleton->gameObject()->SetActive(true);
  if (Tint) Tint(EffectColor(vfxName));
  Skeleton->transform()->set_position(pos);
  _trackEntry = Skeleton->state().SetAnimation(0, vfxName, isLoop);
  if (!isLoop) {
    _trackEntry->Complete += [self = engine::Weak<SkeletonEffect>(this)](engine::anim::TrackEntry& done) {
      SkeletonEffect* v = self.Get();
      // Only the entry still current may recycle the effect; a destroyed, pooled or replayed one
      // is left alone.
      if (v && !v->IsInPool() && v->_trackEntry.get() == &done) v->RecycleSelf();
    };
  }
  return _trackEntry;
}

engine::anim::TrackEntryPtr SkeletonEffect::Play(std::string_view asset, engine::Vec3 pos, std::string_view vfxName,
                                                 RecycleAction onRecycle) {
  if (Skeleton && Skeleton->skeletonName() != asset) Skeleton->SetSkeletonData(asset);
  if (Skeleton) Skeleton->Initialize();
  return Play(pos, vfxName, false, std::move(onRecycle));
}

void SkeletonEffect::OnRecycle() {
  PoolObj::OnRecycle();
  if (Skeleton) {
    Skeleton->state().ClearTracks();
    Skeleton->gameObject()->SetActive(false);
  }
  _trackEntry.reset();
  // The member is emptied before the call, so an action set during it is not wiped afterwards.
  if (RecycleAction action = std::exchange(_onRecycle, nullptr)) action(_vfxName, this);
}

}  // namespace Ostrel
