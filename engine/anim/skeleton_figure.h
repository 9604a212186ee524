#pragma once
// The animated figure of the skeletal-animation stand-in. Tracks play
// animations of the figure's skeleton data; completions and named events
// ("hit", "fire", "buff", ...) arrive as callbacks at the times the data
// gives, scaled by the figure's own time scale on top of the frame's scaled
// time. The figure draws as a placeholder that moves with its animation:
// pose() is the per-frame offset, scale and rotation, applied to a visual
// child when one is set.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/signal.h"
#include "engine/anim/skeleton_data.h"
#include "engine/gfx/draw_list.h"
#include "engine/scene/game_object.h"

namespace engine::anim {

class AnimationState;

class TrackEntry {
 public:
  const AnimationData& animation() const { return *anim_; }
  const std::string& animationName() const { return anim_->name; }
  int trackIndex() const { return track_; }
  bool loop() const { return loop_; }
  void set_loop(bool l) { loop_ = l; }
  float timeScale() const { return timeScale_; }
  void set_timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float duration() const { return anim_->duration; }
  // Seconds played in all (scaled), and within the current loop.
  float trackTime() const { return trackTime_; }
  float animationTime() const { return cycleTime_; }
  // Seconds still to wait before it starts (AddAnimation's delay).
  float delay() const { return delay_; }
  int completedLoops() const { return loops_; }
  bool IsComplete() const { return loops_ > 0; }
  // Replaced or cleared: it fires nothing any more.
  bool IsDisposed() const { return disposed_; }

  Signal<TrackEntry&> Start;
  Signal<TrackEntry&> Complete;
  Signal<TrackEntry&, const EventData&> Event;

 private:
  friend class AnimationState;
  void Dispose();

  const AnimationData* anim_ = nullptr;
  std::shared_ptr<const SkeletonData> data_;  // keeps anim_ alive
  int track_ = 0;
  bool loop_ = false;
  float timeScale_ = 1;
  float delay_ = 0;
  float trackTime_ = 0;
  float cycleTime_ = 0;
  int loops_ = 0;
  bool started_ = false;
  bool disposed_ = false;
};
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class SkeletonFigure;

class AnimationState {
 public:
  // Replaces the track's animation and its queue; the old entries are
  // dropped with every callback they still had.
  TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  // Queues an animation: it starts `delay` seconds after the one before it
  // completes (at once after `delay` on an empty track).
  TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntryPtr GetCurrent(int track) const;
  // The name of the track's current animation; empty when there is none.
  std::string_view CurrentName(int track = 0) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // For every entry, after the entry's own handlers.
  Signal<TrackEntry&> Start;
  Signal<TrackEntry&> Complete;
  Signal<TrackEntry&, const EventData&> Event;

  // Advances every track by dt seconds (already scaled).
  void Update(float dt);

 private:
  friend class SkeletonFigure;
  struct Track {
    TrackEntryPtr current;
    std::vector<TrackEntryPtr> queue;
  };
  TrackEntryPtr Make(int track, std::string_view name, bool loop);
  Track& TrackAt(int track);
  void UpdateTrack(int index, float dt);
  // Fires the events of [from, to) (to inclusive when closed); false when
  // a handler disposed the entry.
  bool FireEvents(const TrackEntryPtr& e, float from, float to, bool closed);

  SkeletonFigure* owner_ = nullptr;
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
};

class SkeletonFigure : public Component {
 public:
  SkeletonFigure();

  // Skeleton data by name (SkeletonLibrary) or as an object. Either swaps the
  // data at run time: tracks are cleared, the skin and pose reset and the
  // starting animation, if any, begins.
  void SetSkeletonData(std::string_view name);
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData& skeletonData() const { return *data_; }
  const std::string& skeletonName() const { return data_->name(); }
  // Clears the tracks, sets the initial skin and the setup pose and starts
  // the starting animation again.
  void Initialize();

  AnimationState& state() { return state_; }
  const AnimationState& state() const { return state_; }
  // The animation the figure starts with (set on creation by a template).
  void SetStartingAnimation(std::string name, bool loop = true);
  const std::string& startingAnimation() const { return startName_; }
  // Track 0's current animation name.
  std::string_view CurAnimName() const { return state_.CurrentName(0); }

  // Time scale of the figure's own, on top of the frame's scaled time.
  float timeScale() const { return timeScale_; }
  void set_timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Advance on real time (screens shown while the game is paused).
  bool unscaledTime() const { return unscaled_; }
  void set_unscaledTime(bool u) { unscaled_ = u; }
  // Advances by dt seconds of the figure's clock, outside the frame loop.
  void Advance(float dt);

  // Skins. An unknown skin is kept (the placeholder shows its name) and reported once.
  void SetSkin(std::string_view skin);
  const std::string& skin() const { return skin_; }
  void set_initialSkin(std::string skin) { initialSkin_ = std::move(skin); }
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  // Slot attachments (weapons): set by name; an empty name clears.
  void SetAttachment(std::string_view slot, std::string_view attachment);
  void ClearAttachment(std::string_view slot) { SetAttachment(slot, {}); }
  std::string_view GetAttachment(std::string_view slot) const;
  const std::map<std::string, std::string, std::less<>>& attachments() const { return attachments_; }

  // Look: tint and alpha, material (the all-white flash), flips.
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void set_alpha(float a) { color_.a = a; }
  gfx::Material material() const { return material_; }
  void set_material(gfx::Material m) { material_ = m; }
  float scaleX() const { return scaleX_; }
  void set_scaleX(float s) { scaleX_ = s; }
  float scaleY() const { return scaleY_; }
  void set_scaleY(float s) { scaleY_ = s; }

  // Where the placeholder is drawn this frame, relative to the figure.
  struct Pose {
    Vec2 offset;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees
  };
  const Pose& pose() const { return pose_; }
  // A child that shows the figure; the pose moves it every frame.
  // Its UI graphic, if it has one, also takes the figure's tint and material.
  void set_visual(GameObject* visual);
  GameObject* visual() const { return visual_.Get(); }
  // Makes the placeholder visual: a child "Visual" with an image of the
  // skeleton's size (the sprite placeholder of "Skeleton_<name>"), standing
  // on the figure's pivot.
  GameObject* CreatePlaceholderVisual();

  // Bone anchors: a follower object is moved to its bone every frame.
  // Descendants named like a bone ("vfxbone_top", "bone_wuqi", ...) follow
  // on their own; others can be added.
  Vec2 BoneLocalPosition(std::string_view bone) const;  // figure-local, pose applied
  Vec3 BoneWorldPosition(std::string_view bone) const;
  void AddBoneFollower(GameObject* follower, std::string bone);
  void RemoveBoneFollower(GameObject* follower);
  void RefreshBoneFollowers();  // finds the named descendants again and places them

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ComputePose();
  void ApplyPose();

  std::shared_ptr<const SkeletonData> data_;
  AnimationState state_;
  std::string startName_;
  bool startLoop_ = true;
  float timeScale_ = 1;
  bool unscaled_ = false;
  std::string skin_, initialSkin_;
  std::map<std::string, std::string, std::less<>> attachments_;
  Color color_ = Color::White();
  gfx::Material material_ = gfx::Material::Normal;
  float scaleX_ = 1, scaleY_ = 1;
  Pose pose_;
  Weak<GameObject> visual_;
  struct Follower {
    Weak<GameObject> object;
    std::string bone;
    bool automatic = false;
  };
  std::vector<Follower> followers_;
  std::vector<std::string> reportedSkins_;
};

}  // namespace engine::anim
