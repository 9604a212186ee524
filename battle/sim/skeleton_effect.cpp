#include "battle/sim/skeleton_effect.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

engine::anim::TrackEntryPtr SkeletonEffect::Play(engine::Vec3 pos, std::string_view vfxName, bool isLoop,
                                                 RecycleAction onRecycle) {
  if (LogsPlay()) engine::log::Infof("播放技能特效:{}", vfxName);
  _onRecycle = std::move(onRecycle);
  _vfxName.assign(vfxName);
  if (_trackEntry) {
    _trackEntry->Complete.Clear();
    _trackEntry->Event.Clear();
  }
  if (!Skeleton) return nullptr;
  Skeleton->gameObject()->SetActive(true);
  Skeleton->transform()->set_position(pos);
  _trackEntry = Skeleton->state().SetAnimation(0, vfxName, isLoop);
  if (!isLoop) {
    _trackEntry->Complete += [self = engine::Weak<SkeletonEffect>(this)](engine::anim::TrackEntry& done) {
      SkeletonEffect* v = self.Get();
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
  if (RecycleAction action = std::exchange(_onRecycle, nullptr)) action(_vfxName, this);
}

}  // namespace Ostrel
