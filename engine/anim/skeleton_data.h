#pragma once
// Skeleton data of the animation stand-in: per animation its length and the
// times of its named events, plus bones, slots and skins. One small JSON per
// skeleton under the data folder's Skeletons/ (see assets/Skeletons/hero.json).
// Animations the file does not name get defaults from their name, so a figure
// never stalls, and CheckSkeleton reports every one the game relies on.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine::anim {

// How the placeholder figure moves while the animation plays.
enum class Motion { None, Idle, Walk, Attack, Hit, Die, Skill, Appear };
Motion MotionFromName(std::string_view text);  // "idle", "walk", ...; None when unknown

struct EventData {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct AnimationData {
  std::string name;
  float duration = 1;
  bool hasDuration = false;  // the file gave the length (false: defaulted)
  bool defaulted = false;    // the file does not name this animation at all
  Motion motion = Motion::None;
  std::vector<EventData> events;  // by time; equal times keep file order
  bool HasEvent(std::string_view event) const;
};

struct BoneData {
  std::string name;
  Vec2 offset;  // from the figure's pivot, figure units
};

class SkeletonData {
 public:
  // The data of a skeleton that has no file: every animation by default.
  explicit SkeletonData(std::string name);
  // Reads the JSON text; on a fault returns null and says where in *error.
  static std::shared_ptr<SkeletonData> Parse(std::string_view text, std::string name, std::string* error);

  const std::string& name() const { return name_; }
  Vec2 size() const { return size_; }
  bool fromFile() const { return fromFile_; }

  // The animation of that name; one missing from the file is made from its
  // name's defaults (idle 1 s, attack 0.6 s with "hit" at 0.3, ...) and kept,
  // so the pointer stays valid for the data's life.
  const AnimationData* FindAnimation(std::string_view name) const;
  // Only what the file names.
  const AnimationData* FindAuthoredAnimation(std::string_view name) const;
  const std::map<std::string, AnimationData, std::less<>>& animations() const { return animations_; }

  // Bone offset; the standard anchors (root, vfxbone_bottom/middle/top,
  // bone_wuqi) exist on every skeleton, placed from its size when not authored.
  std::optional<Vec2> BoneOffset(std::string_view bone) const;
  const std::vector<BoneData>& bones() const { return bones_; }

  // Slot name -> attachment shown in the setup pose (empty: none).
  const std::map<std::string, std::string, std::less<>>& slots() const { return slots_; }
  bool HasSlot(std::string_view slot) const { return slots_.count(slot) != 0; }
  // Skin name -> (slot -> attachment) overrides.
  bool HasSkin(std::string_view skin) const { return skins_.count(skin) != 0; }
  const std::map<std::string, std::string, std::less<>>* SkinAttachments(std::string_view skin) const;
  const std::string& defaultSkin() const { return defaultSkin_; }
  bool hasSkins() const { return !skins_.empty(); }

  static AnimationData DefaultAnimation(std::string_view name);

 private:
  void AddStandardBones();

  std::string name_;
  Vec2 size_{200, 300};
  bool fromFile_ = false;
  std::map<std::string, AnimationData, std::less<>> animations_;
  mutable std::map<std::string, AnimationData, std::less<>> defaulted_;
  std::vector<BoneData> bones_;
  std::map<std::string, std::string, std::less<>> slots_;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> skins_;
  std::string defaultSkin_ = "default";
};

// What the game waits on in one animation: its length, and these events.
struct AnimationNeed {
  std::string animation;
  std::vector<std::string> events;
};
// One line per fault: a needed animation missing from the file, without an
// authored length, with a length of zero or less, lacking a needed event, or
// any event of the skeleton placed after its animation's end (it would never fire).
std::vector<std::string> CheckSkeleton(const SkeletonData& data, const std::vector<AnimationNeed>& needs);

// Skeleton data by name, read once from <data folder>/Skeletons/<name>.json.
// A missing file gives default data (reported once as a warning); a malformed
// one is reported as an error and also falls back to the defaults.
class SkeletonLibrary {
 public:
  static std::shared_ptr<const SkeletonData> Load(std::string_view name);
  // Puts data under a name (tests, generated skeletons).
  static void Register(std::string name, std::shared_ptr<const SkeletonData> data);
  static void Clear();
  static std::string PathOf(std::string_view name);

 private:
  static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& Cache();
};

}  // namespace engine::anim
