/*
 * Plays named animations on numbered tracks and turns the one on track 0 into a simple computed
 * pose. Each frame Update advances the tracks, which raises Start, Event and Complete, and then
 * computes the pose; LateUpdate writes it to the visual and to the objects that follow bones.
 * Handlers run in the middle of a track's update and may replace or clear its animation, so an
 * entry is marked disposed and that mark is tested after handlers have run. The figure and its
 * AnimationState must refer to the same skeleton data, and SetSkeletonData changes both together.
 */
#include "engine/anim/skeleton_figure.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/assets/sprite_library.h"
#include "engine/ui/graphic.h"
#include "engine/core/log.h"

namespace engine::anim {
namespace {

// A figure never loops more often than this in one update (a tiny length
// with a huge step would otherwise spin).
constexpr int kMaxLoopsPerUpdate = 64;

// One unnamed skeleton shared by figures that have no data, so data_ is never null and can be used
// without a test.
std::shared_ptr<const SkeletonData> EmptyData() {
  static const auto data = std::make_shared<const SkeletonData>("");
  return data;
}

}  // namespace

// Also called while one of these signals is running: Signal then only blanks its handlers and
// removes them once the call has ended. The flag tells the update loop to stop working on this
// entry.
void TrackEntry::Dispose() {
  disposed_ = true;
  Start.Clear();
  Complete.Clear();
  Event.Clear();
}

// Growing may move the tracks, so a reference from here must not be kept across a handler call,
// which could add a track.
AnimationState::Track& AnimationState::TrackAt(int track) {
  if (track < 0) track = 0;
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
  return tracks_[track];
}

// The entry shares ownership of the skeleton data because anim_ points into it. It therefore stays
// valid when the figure changes skeleton while someone still holds the entry.
TrackEntryPtr AnimationState::Make(int track, std::string_view name, bool loop) {
  auto e = std::make_shared<TrackEntry>();
  e->data_ = data_ ? data_ : EmptyData();
  e->anim_ = e->data_->FindAnimation(name);
  e->track_ = std::max(track, 0);
  e->loop_ = loop;
  return e;
}

// Drops the queue as well as the current entry. Start is not raised here but in the next update
// that reaches the entry, which leaves the caller time to attach handlers to the returned entry.
TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  Track& t = TrackAt(track);
  if (t.current) t.current->Dispose();
  for (auto& q : t.queue) q->Dispose();
  t.queue.clear();
  t.current = Make(track, name, loop);
  return t.current;
}

// On an empty track the entry becomes current at once; otherwise it waits its turn. The delay
// starts to count when the entry becomes current, not when it is queued, and a negative one counts
// as 0.
TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  Track& t = TrackAt(track);
  auto e = Make(track, name, loop);
  e->delay_ = std::max(delay, 0.0f);
  if (!t.current) t.current = e;
  else t.queue.push_back(e);
  return e;
}

void AnimationState::ClearTrack(int track) {
  // An unknown track is ignored here, whereas TrackAt would create it or turn a negative index
  // into 0.
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  Track& t = tracks_[track];
  if (t.current) t.current->Dispose();
  for (auto& q : t.queue) q->Dispose();
  t.current.reset();
  t.queue.clear();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track].current;
}

std::string_view AnimationState::CurrentName(int track) const {
  auto e = GetCurrent(track);
  return e ? std::string_view(e->animationName()) : std::string_view();
}

// The track count is read again on each turn, so a higher track added by a handler is updated in
// the same call.
void AnimationState::Update(float dt) {
  if (dt < 0) dt = 0;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) UpdateTrack(i, dt);
}

// Covers from up to but not including to, or including it when closed. With steps 0.2 to 0.3 and
// 0.3 to 0.4, an event at 0.3 fires in the second step only; the closed form lets an event at the
// very end of a cycle fire. Returns false once a handler has disposed the entry, and the caller
// must then stop.
bool AnimationState::FireEvents(const TrackEntryPtr& e, float from, float to, bool closed) {
  const auto& events = e->anim_->events;
  for (const EventData& ev : events) {
    if (ev.time < from) continue;
    if (closed ? ev.time > to : ev.time >= to) break;
    // The state's listeners hear this occurrence even when the entry's own
    // handler replaced the animation; later ones are dropped.
    e->Event(*e, ev);
    Event(*e, ev);
    if (e->disposed_) return false;
  }
  return true;
}

void AnimationState::UpdateTrack(int index, float dt) {
  // Each pass handles one entry; a queued one takes over the rest of the step.
  for (int pass = 0; pass < 8; ++pass) {
    // This copy keeps the entry alive while its handlers run, even if one of them replaces it on
    // the track.
    TrackEntryPtr e = tracks_[index].current;
    if (!e) return;
    // From here d is in the entry's own time, while dt stays in the time of the whole state.
    float d = dt * e->timeScale_;
    if (e->delay_ > 0) {
      // A delay of 0.5 with a step of 0.2 leaves 0.3 to wait. A step as long as the delay starts
      // the entry now, with 0 s to play.
      if (d < e->delay_) {
        e->delay_ -= d;
        return;
      }
      d -= e->delay_;
      e->delay_ = 0;
    }
    if (!e->started_) {
      e->started_ = true;
      e->Start(*e);
      Start(*e);
      // The next pass gives a replacement chosen by a Start handler the whole of dt. A replacement
      // made in an Event or Complete handler waits for the next update instead.
      if (e->disposed_) continue;
    }
    e->trackTime_ += d;
    const float dur = e->anim_->duration;
    float leftover = -1;  // time left after the end of a one-shot, for the next entry
    // Nothing is raised again after the end. The whole step is offered to the queue, so an entry
    // added long after the finish begins in the next update.
    if (e->loops_ > 0 && !e->loop_) {
      leftover = d;  // a finished one-shot holds its last pose
    } else {
      float from = e->cycleTime_, remaining = d;
      for (int n = 0; n < kMaxLoopsPerUpdate; ++n) {
        float to = from + remaining;
        if (dur > 0 && to < dur) {
          if (!FireEvents(e, from, to, false)) return;
          e->cycleTime_ = to;
          break;
        }
        // The end of this loop falls in the step (at once for a zero length).
        if (!FireEvents(e, from, std::max(dur, 0.0f), true)) return;
        // The count and the end time are set before Complete, so its handlers see a finished
        // cycle.
        ++e->loops_;
        e->cycleTime_ = std::max(dur, 0.0f);
        e->Complete(*e);
        Complete(*e);
        if (e->disposed_) return;
        // With a length of 0.6, a cycle at 0.5 and a step of 0.25, to is 0.75: events up to 0.6
        // fire and about 0.15 remains. That goes to the next loop or the next queued entry.
        remaining = dur > 0 ? to - dur : 0;
        if (!e->loop_) {
          leftover = remaining;
          break;
        }
        // A loop gives way to a waiting entry at the end of its cycle. The queue is read after
        // Complete, so an entry added by that handler takes over at once.
        if (!tracks_[index].queue.empty()) {
          leftover = remaining;
          break;
        }
        if (dur <= 0) break;  // a looping zero-length animation completes once per update
        from = 0;
        e->cycleTime_ = 0;
        // A step that ends exactly on the cycle's end stops here at time 0, and events at time 0
        // fire in the next step.
        if (remaining <= 0) break;
      }
    }
    // Looked up again because handlers may have changed the tracks. A negative leftover means the
    // entry is still playing.
    Track& t = tracks_[index];
    if (leftover < 0 || t.queue.empty() || t.current != e) return;
    // The next queued entry takes over at the completion.
    TrackEntryPtr next = t.queue.front();
    t.queue.erase(t.queue.begin());
    e->Dispose();
    t.current = next;
    // Converts the rest back from the old entry's time, since the next one applies its own scale:
    // 0.15 left at a scale of 1.5 is 0.1. A scale of 0 would divide by zero, so nothing is passed
    // on.
    dt = e->timeScale_ > 0 ? leftover / e->timeScale_ : 0;
  }
}

SkeletonFigure::SkeletonFigure() : data_(EmptyData()) {
  state_.owner_ = this;
  state_.data_ = data_;
}

void SkeletonFigure::Awake() { RefreshBoneFollowers(); }

void SkeletonFigure::SetSkeletonData(std::string_view name) { SetSkeletonData(SkeletonLibrary::Load(name)); }

// The state must have the new data before Initialize, which may create the starting animation from
// it. Clearing the reported skins lets the new skeleton warn about its own.
void SkeletonFigure::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = data ? std::move(data) : EmptyData();
  state_.data_ = data_;
  reportedSkins_.clear();
  Initialize();
  RefreshBoneFollowers();
}

// Disposes of everything playing, and drops attachments set by hand. The skin is chosen before the
// setup pose because rebuilding the slots reads skin_.
void SkeletonFigure::Initialize() {
  state_.ClearTracks();
  skin_.clear();
  SetSkin(initialSkin_.empty() ? data_->defaultSkin() : initialSkin_);
  SetToSetupPose();
  if (!startName_.empty()) state_.SetAnimation(0, startName_, startLoop_);
  ComputePose();
}

void SkeletonFigure::SetStartingAnimation(std::string name, bool loop) {
  startName_ = std::move(name);
  startLoop_ = loop;
  // Something already playing on track 0 is left alone; the stored name is then used at the next
  // Initialize.
  if (!startName_.empty() && !state_.GetCurrent(0)) state_.SetAnimation(0, startName_, startLoop_);
}

void SkeletonFigure::Advance(float dt) {
  state_.Update(dt);
  ComputePose();
}

void SkeletonFigure::Update() {
  float dt = unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt * timeScale_);
}

void SkeletonFigure::LateUpdate() { ApplyPose(); }

// Lays the skin's attachments over the present ones, so slots it does not mention keep what they
// show; SetSlotsToSetupPose gives a clean rebuild. The name is stored even when the skin is
// unknown.
void SkeletonFigure::SetSkin(std::string_view skin) {
  skin_ = std::string(skin);
  const auto* map = data_->SkinAttachments(skin);
  if (!map) {
    bool known = skin.empty() || skin == "default" || !data_->hasSkins();
    if (!known && std::find(reportedSkins_.begin(), reportedSkins_.end(), skin) == reportedSkins_.end()) {
      reportedSkins_.emplace_back(skin);
      log::Warningf("Skeleton {}: no skin \"{}\"", data_->name(), skin);
    }
    return;
  }
  for (const auto& [slot, att] : *map) attachments_[slot] = att;
}

void SkeletonFigure::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void SkeletonFigure::SetBonesToSetupPose() { pose_ = Pose{}; }

// Skin entries go in last so that they override the slots' own attachments.
void SkeletonFigure::SetSlotsToSetupPose() {
  attachments_.clear();
  for (const auto& [slot, att] : data_->slots()) attachments_[slot] = att;
  if (const auto* map = data_->SkinAttachments(skin_))
    for (const auto& [slot, att] : *map) attachments_[slot] = att;
}

void SkeletonFigure::SetAttachment(std::string_view slot, std::string_view attachment) {
  auto it = attachments_.find(slot);
  if (it == attachments_.end()) attachments_.emplace(std::string(slot), std::string(attachment));
  else it->second = std::string(attachment);
}

// An unknown slot and an empty one both give an empty view. The view points into attachments_, so
// it must not be kept past a change to that slot.
std::string_view SkeletonFigure::GetAttachment(std::string_view slot) const {
  auto it = attachments_.find(slot);
  return it == attachments_.end() ? std::string_view() : std::string_view(it->second);
}

// Only track 0 shapes the figure. With nothing on it, or while its entry is still delayed, the
// result is the rest pose. An animation without length counts as finished.
void SkeletonFigure::ComputePose() {
  Pose p;
  auto e = state_.GetCurrent(0);
  if (e && e->delay() <= 0) {
    const AnimationData& a = e->animation();
    const float w = data_->size().x, h = data_->size().y;
    float t = a.duration > 0 ? std::clamp(e->animationTime() / a.duration, 0.0f, 1.0f) : 1.0f;
    // The wave runs through a full cycle and the arc rises and falls once. For a 200 by 300
    // figure, Idle at a quarter of its length is 9 units up, and Attack at half is 50 units
    // forward, or -50 when scaleX_ is negative.
    const float wave = std::sin(2 * kPi * t), arc = std::sin(kPi * t);
    const float facing = scaleX_ < 0 ? -1.0f : 1.0f;
    switch (a.motion) {
      case Motion::Idle:
        p.offset.y = 0.03f * h * wave;
        p.scale.y = 1 + 0.02f * wave;
        break;
      case Motion::Walk:
        p.offset.y = 0.04f * h * std::fabs(wave);
        p.rotation = 3 * wave;
        break;
      case Motion::Attack:
        p.offset.x = 0.25f * w * arc * facing;  // lunge, furthest at mid-swing
        break;
      // Three shakes that fade to nothing by the end, the first one against the facing direction.
      case Motion::Hit: p.offset.x = -0.06f * w * std::sin(6 * kPi * t) * (1 - t) * facing; break;
      case Motion::Die:
        // The fall reaches 90 degrees at 80% of the length and then holds, while the sinking goes
        // on to the end.
        p.rotation = 90 * std::min(1.0f, t * 1.25f) * facing;
        p.offset.y = -0.1f * h * t;
        break;
      case Motion::Skill:
        p.scale = {1 + 0.12f * arc, 1 + 0.12f * arc};
        p.offset.y = 0.05f * h * arc;
        break;
      case Motion::Appear: p.scale = Vec2::One() * (0.6f + 0.4f * std::min(1.0f, t * 2)); break;
      case Motion::None: break;
    }
  }
  pose_ = p;
}

// Scales, then rotates, then shifts, to match how ApplyPose sets the visual, so a bone stays on
// the picture. A point at (0, 300) turned by 90 degrees comes to (-300, 0) before the shift.
Vec2 SkeletonFigure::BoneLocalPosition(std::string_view bone) const {
  Vec2 off = data_->BoneOffset(bone).value_or(Vec2{});
  off = {off.x * scaleX_ * pose_.scale.x, off.y * scaleY_ * pose_.scale.y};
  float r = pose_.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return Vec2{off.x * c - off.y * s, off.x * s + off.y * c} + pose_.offset;
}

Vec3 SkeletonFigure::BoneWorldPosition(std::string_view bone) const {
  Vec2 local = BoneLocalPosition(bone);
  return transform() ? transform()->TransformPoint(Vec3(local)) : Vec3(local);
}

void SkeletonFigure::set_visual(GameObject* visual) {
  visual_ = visual;
  // The visual gets the pose directly; as a follower too, it would then be moved to a bone.
  std::erase_if(followers_, [&](const Follower& f) { return f.object.Get() == visual; });
}

GameObject* SkeletonFigure::CreatePlaceholderVisual() {
  GameObject* go = GameObject::Create("Visual", gameObject());
  go->transform()->Place({0.5f, 0.5f}, {0, 0}, data_->size(), {0.5f, 0});
  auto* image = go->AddComponent<ui::Image>();
  image->set_sprite(SpriteLibrary::Get("Skeleton_" + data_->name()));
  image->set_raycastTarget(false);
  set_visual(go);
  ApplyPose();
  return go;
}

void SkeletonFigure::AddBoneFollower(GameObject* follower, std::string bone) {
  if (!follower) return;
  // Keeps one entry per object, so adding it again moves it to the other bone.
  RemoveBoneFollower(follower);
  followers_.push_back({follower, std::move(bone), false});
}

void SkeletonFigure::RemoveBoneFollower(GameObject* follower) {
  std::erase_if(followers_, [&](const Follower& f) { return f.object.Get() == follower; });
}

// Drops automatic followers, which may name bones of the previous skeleton, and destroyed objects,
// then matches children, inactive ones included, by name. Followers added by hand are kept and
// take precedence over a name match.
void SkeletonFigure::RefreshBoneFollowers() {
  std::erase_if(followers_, [](const Follower& f) { return f.automatic || !f.object; });
  if (!gameObject()) return;
  for (RectTransform* t : gameObject()->GetComponentsInChildren<RectTransform>(true)) {
    GameObject* go = t->gameObject();
    if (go == gameObject() || go == visual_.Get()) continue;
    if (!data_->BoneOffset(go->name())) continue;
    if (std::any_of(followers_.begin(), followers_.end(), [&](const Follower& f) { return f.object.Get() == go; }))
      continue;
    followers_.push_back({go, go->name(), true});
  }
  // Placed at once, so that an effect shown before the next frame finds its bone.
  ApplyPose();
}

void SkeletonFigure::ApplyPose() {
  if (GameObject* v = visual_.Get()) {
    RectTransform* t = v->transform();
    t->set_localPosition(Vec3(pose_.offset));
    t->set_localScale({pose_.scale.x * scaleX_, pose_.scale.y * scaleY_, 1});
    t->set_localEulerAngles({0, 0, pose_.rotation});
    if (auto* g = v->GetComponent<ui::Graphic>()) {
      g->set_color(color_);
      g->set_material(material_);
    }
  }
  RectTransform* self = transform();
  for (const auto& f : followers_) {
    GameObject* go = f.object.Get();
    if (!go) continue;
    Vec2 local = BoneLocalPosition(f.bone);
    RectTransform* t = go->transform();
    // A direct child shares the bone's coordinate space. Any other object has a different parent,
    // so the point must go through world space.
    if (t->parent() == self) t->set_localPosition(Vec3(local));
    else t->set_position(self->TransformPoint(Vec3(local)));
  }
}

}  // namespace engine::anim
