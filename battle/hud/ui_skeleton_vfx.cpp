#include "battle/hud/ui_skeleton_vfx.h"

#include <memory>
#include <utility>

#include "core/ui/ui_builder.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

// No effect skeleton is authored yet: every effect takes the lengths and the
// "hit1" event that an animation's name gives by default.
std::shared_ptr<const engine::anim::SkeletonData> EffectSkeleton() {
  static const auto data = std::make_shared<const engine::anim::SkeletonData>(std::string(UISkeletonVFX::Name));
  return data;
}

}  // namespace

engine::GameObject* UISkeletonVFX::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(200, 200);
  auto* vfx = root.Add<UISkeletonVFX>();
  root.Child("Skeleton", [&](UINode& n) {
    vfx->Skeleton = n.Add<engine::anim::SkeletonFigure>();
    vfx->Skeleton->SetSkeletonData(EffectSkeleton());
    vfx->Skeleton->CreatePlaceholderVisual();
    n.Active(false);
  });
  return root.go();
}

engine::anim::TrackEntryPtr UISkeletonVFX::Play(engine::Vec3 pos, std::string_view vfxName, bool isLoop,
                                                RecycleAction onRecycle) {
  engine::log::Infof("播放技能特效:{}", vfxName);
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
    _trackEntry->Complete += [self = engine::Weak<UISkeletonVFX>(this)](engine::anim::TrackEntry& done) {
      UISkeletonVFX* v = self.Get();
      if (v && !v->IsInPool() && v->_trackEntry.get() == &done) v->RecycleSelf();
    };
  }
  return _trackEntry;
}

void UISkeletonVFX::OnRecycle() {
  PoolObj::OnRecycle();
  if (Skeleton) {
    Skeleton->state().ClearTracks();
    Skeleton->gameObject()->SetActive(false);
  }
  _trackEntry.reset();
  if (RecycleAction action = std::exchange(_onRecycle, nullptr)) action(_vfxName, this);
}

}  // namespace Ostrel
