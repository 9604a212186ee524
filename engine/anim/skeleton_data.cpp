/*
 * Turns a skeleton's JSON text into bones, slots, skins and timed animation events, and fills in
 * values where the text says nothing. SkeletonLibrary::Load tries the shared cache, then reads the
 * file and hands it to Parse; when either step yields no data it caches a default skeleton
 * instead. Lookups on the result go from authored animations to ones made up from the name, which
 * are kept so that pointers to them stay good. CheckSkeleton looks at authored animations alone,
 * so a made-up one cannot hide an omission.
 */
#include "engine/anim/skeleton_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <cctype>
#include <unordered_set>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/json_cache.h"

namespace engine::anim {
namespace {

using nlohmann::json;

// Works byte by byte. The parameter is unsigned char because std::tolower is undefined for
// negative values, which a plain char outside ASCII may have.
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Thrown by the readers below and by Parse, and caught at the end of Parse, which joins both parts
// into the error line. The first part is a path such as "bones[2].x".
struct ParseFault {
  std::string where;
  std::string what;
};

// Integers and fractions both pass; a quoted number or a boolean is a fault and is not converted.
float Number(const json& j, const std::string& where) {
  if (!j.is_number()) throw ParseFault{where, "must be a number"};
  return j.get<float>();
}
std::string Text(const json& j, const std::string& where) {
  if (!j.is_string()) throw ParseFault{where, "must be a string"};
  return j.get<std::string>();
}
// The size is tested before the elements are read, so a shorter array ends as a fault and not as
// an index out of range.
Vec2 Pair(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw ParseFault{where, "must be [x, y]"};
  return {j[0].get<float>(), j[1].get<float>()};
}
// AnimationState::FireEvents stops at the first event beyond its time window, so an event left out
// of order could be passed over.
void SortEvents(AnimationData& a) {
  std::stable_sort(a.events.begin(), a.events.end(),
                   [](const EventData& x, const EventData& y) { return x.time < y.time; });
}

}  // namespace

// The match is exact and case-sensitive. None comes back both for "none" and for an unknown word,
// so a caller that must tell them apart has to look at the text too, as Parse does.
Motion MotionFromName(std::string_view text) {
  static const std::pair<const char*, Motion> kNames[] = {
      {"none", Motion::None}, {"idle", Motion::Idle}, {"walk", Motion::Walk},   {"attack", Motion::Attack},
      {"hit", Motion::Hit},   {"die", Motion::Die},   {"skill", Motion::Skill}, {"appear", Motion::Appear}};
  for (const auto& [n, m] : kNames)
    if (text == n) return m;
  return Motion::None;
}

bool AnimationData::HasEvent(std::string_view event) const {
  return std::any_of(events.begin(), events.end(), [&](const EventData& e) { return e.name == event; });
}

// Chooses by words found in the lower-cased name, and the first branch that matches wins, so their
// order matters. "Hero_Attacked" also contains "attack"; because the hurt branch comes first it
// gets 0.3 s of Hit and no event. "hit" and "get" must be the whole name: "hit_fx" falls through
// to the last branch.
AnimationData SkeletonData::DefaultAnimation(std::string_view name) {
  AnimationData a;
  a.name = std::string(name);
  a.defaulted = true;
  const std::string n = Lower(name);
  auto event = [&a](const char* ev, float t) {
    EventData e;
    e.name = ev;
    e.time = t;
    a.events.push_back(std::move(e));
  };
  if (Has(n, "die") || Has(n, "death") || Has(n, "dead")) {
    a.duration = 0.8f;
    a.motion = Motion::Die;
  } else if (Has(n, "attacked") || Has(n, "hurt") || n == "hit") {
    a.duration = 0.3f;
    a.motion = Motion::Hit;
  } else if (Has(n, "idle") || Has(n, "mention")) {
    a.duration = 1.0f;
    a.motion = Motion::Idle;
  } else if (Has(n, "walk") || Has(n, "run") || Has(n, "move")) {
    a.duration = 0.8f;
    a.motion = Motion::Walk;
  } else if (Has(n, "attack") || Has(n, "atk")) {
    a.duration = 0.6f;
    a.motion = Motion::Attack;
    // Halfway through the 0.6 s swing, so code waiting on "hit" continues even without an authored
    // animation.
    event("hit", 0.3f);
  } else if (Has(n, "skill")) {
    a.duration = 1.0f;
    a.motion = Motion::Skill;
    event("fire", 0.5f);
  } else if (Has(n, "buff")) {
    a.duration = 0.8f;
    a.motion = Motion::Skill;
    event("buff", 0.4f);
  } else if (Has(n, "appear") || Has(n, "opening") || Has(n, "resurrection") || n == "get") {
    a.duration = 1.0f;
    a.motion = Motion::Appear;
  } else {
    // Effects mostly land with "hit1"; an unknown clip raises it so no routine waits forever.
    a.duration = 1.0f;
    event("hit1", 0.5f);
  }
  return a;
}

// The anchors are placed from the initial 200 by 300 size: vfxbone_middle at (0, 150), vfxbone_top
// at (0, 300) and bone_wuqi at (60, 135).
SkeletonData::SkeletonData(std::string name) : name_(std::move(name)) { AddStandardBones(); }

// Reads size_ as it is at the time of the call, so the size must be set first. A name already in
// bones_ is skipped, which lets authored bones override the anchors.
void SkeletonData::AddStandardBones() {
  const std::pair<const char*, Vec2> standard[] = {{"root", {0, 0}},
                                                   {"vfxbone_bottom", {0, 0}},
                                                   {"vfxbone_middle", {0, size_.y * 0.5f}},
                                                   {"vfxbone_top", {0, size_.y}},
                                                   {"bone_wuqi", {size_.x * 0.3f, size_.y * 0.45f}}};
  for (const auto& bone : standard) {
    const char* n = bone.first;
    if (std::none_of(bones_.begin(), bones_.end(), [n](const BoneData& b) { return b.name == n; }))
      bones_.push_back({n, bone.second});
  }
}

// Faults come in two forms: broken JSON is reported with line and column, well-formed JSON of the
// wrong shape with the path of the value. In both cases the half-filled object is dropped, so a
// caller gets a complete skeleton or null. The error pointer may be null.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string name, std::string* error) {
  JsonDocument doc;
  try {
    doc = ParseJsonDocument(name, text);
  } catch (const json::parse_error& e) {
    // The JSON library counts bytes from 1 while the offset counts from 0. The test keeps a
    // position of 0 from wrapping round to a huge unsigned value.
    TextPosition at = PositionOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    if (error) *error = fmt::format("{}:{}:{}: not valid JSON", name, at.line, at.column);
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>(name);
  // Makes FindAnimation warn about names the text lacks. Data built by the constructor alone
  // leaves it false, so a skeleton without a file does not warn again for each animation.
  data->fromFile_ = true;
  const json& root = *doc;
  try {
    if (!root.is_object()) throw ParseFault{"(top)", "must be an object"};
    // An unlisted top-level key is a fault, so a slip such as "animation" is reported and not
    // silently ignored. Keys inside bones, slots and animations get no such check. "name" is
    // allowed but not read; the skeleton's name is the parameter.
    static constexpr std::string_view kKeys[] = {"name",  "size",        "bones",     "slots",
                                                 "skins", "defaultSkin", "animations"};
    for (const auto& [key, value] : root.items())
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        throw ParseFault{key, "is not a key of a skeleton (name, size, bones, slots, skins, defaultSkin, animations)"};
    if (root.contains("size")) data->size_ = Pair(root["size"], "size");
    // The constructor has already added anchors for the initial size. Left in place, they would
    // make an authored "root" count as a repeat and would keep positions that belong to the wrong
    // size.
    data->bones_.clear();
    if (root.contains("bones")) {
      const json& bones = root["bones"];
      if (!bones.is_array()) throw ParseFault{"bones", "must be an array"};
      for (size_t i = 0; i < bones.size(); ++i) {
        std::string w = fmt::format("bones[{}]", i);
        const json& b = bones[i];
        if (!b.is_object() || !b.contains("name")) throw ParseFault{w, "must be an object with a name"};
        BoneData bone{Text(b["name"], w + ".name"), {}};
        // Lookups by name would find the first and ignore the other.
        for (size_t j = 0; j < data->bones_.size(); ++j)
          if (data->bones_[j].name == bone.name)
            throw ParseFault{w + ".name", fmt::format("repeats the name \"{}\" of bones[{}]", bone.name, j)};
        if (b.contains("x")) bone.offset.x = Number(b["x"], w + ".x");
        if (b.contains("y")) bone.offset.y = Number(b["y"], w + ".y");
        data->bones_.push_back(std::move(bone));
      }
    }
    // Must follow both the size and the authored bones. With a size of [100, 200], an unlisted
    // vfxbone_middle lands at (0, 100) and bone_wuqi at (30, 90).
    data->AddStandardBones();
    if (root.contains("slots")) {
      const json& slots = root["slots"];
      if (!slots.is_array()) throw ParseFault{"slots", "must be an array"};
      for (size_t i = 0; i < slots.size(); ++i) {
        std::string w = fmt::format("slots[{}]", i);
        const json& s = slots[i];
        // A bare string is the short form of a slot that shows nothing in the setup pose. If a
        // slot is listed twice, the later entry replaces the earlier one.
        if (s.is_string()) {
          data->slots_[s.get<std::string>()] = "";
          continue;
        }
        if (!s.is_object() || !s.contains("name")) throw ParseFault{w, "must be a name or an object with a name"};
        data->slots_[Text(s["name"], w + ".name")] = s.contains("attachment") ? Text(s["attachment"], w + ".attachment")
                                                                              : std::string();
      }
    }
    if (root.contains("skins")) {
      const json& skins = root["skins"];
      if (!skins.is_object()) throw ParseFault{"skins", "must be an object of skin name to slot attachments"};
      for (const auto& [skin, map] : skins.items()) {
        std::string w = "skins." + skin;
        if (!map.is_object()) throw ParseFault{w, "must be an object of slot to attachment"};
        // Creating the entry before the loop records a skin with no attachments as well, so
        // HasSkin is true for it.
        auto& out = data->skins_[skin];
        for (const auto& [slot, att] : map.items()) out[slot] = Text(att, w + "." + slot);
      }
    }
    if (root.contains("defaultSkin")) data->defaultSkin_ = Text(root["defaultSkin"], "defaultSkin");
    if (root.contains("animations")) {
      const json& anims = root["animations"];
      if (!anims.is_object()) throw ParseFault{"animations", "must be an object of animation name to data"};
      for (const auto& [an, aj] : anims.items()) {
        std::string w = "animations." + an;
        if (!aj.is_object()) throw ParseFault{w, "must be an object"};
        // Starting from the name's defaults gives an animation without a duration or motion usable
        // values. The events are then cleared: an "attack" listed as {} lasts 0.6 s and lunges but
        // raises no "hit", and hasDuration stays false so that CheckSkeleton can report it.
        AnimationData a = DefaultAnimation(an);
        a.defaulted = false;
        a.events.clear();
        if (aj.contains("duration")) {
          a.duration = Number(aj["duration"], w + ".duration");
          a.hasDuration = true;
        }
        if (aj.contains("motion")) {
          std::string m = Text(aj["motion"], w + ".motion");
          a.motion = MotionFromName(m);
          // None is a fault here unless the text really says "none".
          if (a.motion == Motion::None && m != "none")
            throw ParseFault{w + ".motion", "must be one of none, idle, walk, attack, hit, die, skill, appear"};
        }
        if (aj.contains("events")) {
          const json& evs = aj["events"];
          if (!evs.is_array()) throw ParseFault{w + ".events", "must be an array"};
          for (size_t i = 0; i < evs.size(); ++i) {
            std::string ew = fmt::format("{}.events[{}]", w, i);
            const json& e = evs[i];
            if (!e.is_object() || !e.contains("name") || !e.contains("time"))
              throw ParseFault{ew, "must be an object with a name and a time"};
            EventData ev;
            ev.name = Text(e["name"], ew + ".name");
            ev.time = Number(e["time"], ew + ".time");
            // An event later than the duration is accepted here; CheckSkeleton is what reports it.
            if (ev.time < 0) throw ParseFault{ew + ".time", "must not be negative"};
            // Any number is accepted and its fraction cut off, so 2.9 becomes 2.
            if (e.contains("int")) ev.intValue = static_cast<int>(Number(e["int"], ew + ".int"));
            if (e.contains("float")) ev.floatValue = Number(e["float"], ew + ".float");
            if (e.contains("string")) ev.stringValue = Text(e["string"], ew + ".string");
            a.events.push_back(std::move(ev));
          }
        }
        SortEvents(a);
        data->animations_.emplace(an, std::move(a));
      }
    }
  } catch (const ParseFault& f) {
    if (error) *error = fmt::format("{}: {} {}", name, f.where, f.what);
    return nullptr;
  }
  return data;
}

const AnimationData* SkeletonData::FindAuthoredAnimation(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

// Never returns null. The warning comes once per name, because the made-up animation is then found
// in defaulted_. Although const, the call can write to that map, so data shared between figures
// must not be queried from several threads at once.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  if (const AnimationData* a = FindAuthoredAnimation(name)) return a;
  auto it = defaulted_.find(name);
  if (it != defaulted_.end()) return &it->second;
  if (fromFile_) log::Warningf("Skeleton {}: no animation \"{}\"; using defaults", name_, name);
  return &defaulted_.emplace(std::string(name), DefaultAnimation(name)).first->second;
}

// An empty result means the skeleton has no such bone; SkeletonFigure uses that to decide which
// child objects follow one.
std::optional<Vec2> SkeletonData::BoneOffset(std::string_view bone) const {
  for (const auto& b : bones_)
    if (b.name == bone) return b.offset;
  return std::nullopt;
}

// Null means the skin is unknown, while a known skin without attachments gives an empty map. The
// pointer is into this object and lives as long as it does.
const std::map<std::string, std::string, std::less<>>* SkeletonData::SkinAttachments(std::string_view skin) const {
  auto it = skins_.find(skin);
  return it == skins_.end() ? nullptr : &it->second;
}

// The first loop checks what the caller needs; a missing animation gives one line and its other
// checks are skipped. The second covers every authored animation, needed or not. With a length of
// 0.6 s an event at 0.7 is reported, but one at exactly 0.6 is not, since playback includes the
// end of the cycle.
std::vector<std::string> CheckSkeleton(const SkeletonData& data, const std::vector<AnimationNeed>& needs) {
  std::vector<std::string> out;
  for (const auto& need : needs) {
    const AnimationData* a = data.FindAuthoredAnimation(need.animation);
    if (!a) {
      out.push_back(fmt::format("{}: animation \"{}\" is missing", data.name(), need.animation));
      continue;
    }
    if (!a->hasDuration)
      out.push_back(fmt::format("{}: animation \"{}\" has no duration", data.name(), need.animation));
    else if (a->duration <= 0)
      out.push_back(
          fmt::format("{}: animation \"{}\" has a duration of {} s", data.name(), need.animation, a->duration));
    for (const auto& ev : need.events)
      if (!a->HasEvent(ev))
        out.push_back(fmt::format("{}: animation \"{}\" lacks the event \"{}\"", data.name(), need.animation, ev));
  }
  for (const auto& [name, a] : data.animations())
    for (const auto& ev : a.events)
      if (a.hasDuration && ev.time > a.duration)
        out.push_back(fmt::format("{}: event \"{}\" of \"{}\" at {} s lies after the end ({} s)", data.name(), ev.name,
                                  name, ev.time, a.duration));
  return out;
}

// The first call also registers a reset hook, once, that empties the cache. Emptying it does not
// destroy skeletons still held by figures, as they share ownership.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& SkeletonLibrary::Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache;
  static const bool hooked = [] {
    App::Get().AddResetHook([] { cache.clear(); });
    return true;
  }();
  (void)hooked;
  return cache;
}

std::string SkeletonLibrary::PathOf(std::string_view name) {
  return DataFolder::PathOf("Skeletons/" + std::string(name) + ".json");
}

// Fallback data is cached like parsed data, so a problem is logged once, and a file added or
// corrected later is not seen until the cache is cleared.
std::shared_ptr<const SkeletonData> SkeletonLibrary::Load(std::string_view name) {
  auto& cache = Cache();
  std::string key(name);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const SkeletonData> data;
  const std::string relative = "Skeletons/" + key + ".json";
  if (!DataFolder::Exists(relative)) {
    log::Warningf("Skeleton {}: no file {}; every animation uses defaults", name, PathOf(name));
  } else if (auto text = DataFolder::ReadText(relative)) {
    std::string error;
    data = SkeletonData::Parse(*text, key, &error);
    if (!data) log::Errorf("Skeleton data {}: {}; every animation uses defaults", PathOf(name), error);
  }
  if (!data) data = std::make_shared<SkeletonData>(key);
  cache.emplace(key, data);
  return data;
}

// Replaces an earlier entry of that name. Figures that already took the old data keep it until
// they are given new data.
void SkeletonLibrary::Register(std::string name, std::shared_ptr<const SkeletonData> data) {
  Cache()[std::move(name)] = std::move(data);
}

void SkeletonLibrary::Clear() { Cache().clear(); }

}  // namespace engine::anim
