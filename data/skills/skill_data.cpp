/*
 * Derives a skill's display name and description keys, copies records, and converts them from and
 * to JSON. Copies and JSON carry only the stored fields, while Name, Des and CurDes are worked out
 * anew on each call. ReadRow collects faults in the reader it is given, and from_json wraps it for
 * callers that expect an exception instead.
 */
#include "data/skills/skill_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <typeinfo>

#include "core/format/util_extension.h"

namespace Ostrel {

std::string SkillData::Name() const {
  std::string name = UtilExtension::AsLocalization(ID);
  if (Level != 1) name += "+";
  return name;
}

// Differs from CurDes in looking at HasGet and CanLevelUp, not at Level. For an owned, upgradable
// skill still at level 1, Des gives the Lv2描述 key and CurDes the Lv1描述 key. In both, a text in
// DesBySelf wins and is returned as it is.
std::string SkillData::Des() const {
  if (!DesBySelf.empty()) return DesBySelf;
  return ID + (HasGet && CanLevelUp ? "Lv2描述" : "Lv1描述");
}

std::string SkillData::CurDes() const {
  if (!DesBySelf.empty()) return DesBySelf;
  return ID + (Level == 2 ? "Lv2描述" : "Lv1描述");
}

bool SkillData::HasType(SkillType type) const { return std::find(Types.begin(), Types.end(), type) != Types.end(); }

namespace {
// Resizing instead of clearing keeps the lifecycles and affix lists already in the target, so a
// repeated copy can reuse their memory.
void CopyStats(const SkillStats& from, SkillStats& to) {
  to.SkillLifecycleDatas.resize(from.SkillLifecycleDatas.size());
  for (std::size_t i = 0; i < from.SkillLifecycleDatas.size(); ++i) {
    const SkillLifecycleData& l = from.SkillLifecycleDatas[i];
    SkillLifecycleData& c = to.SkillLifecycleDatas[i];
    c.ID = l.ID;
    c.StartRound = l.StartRound;
    c.ContinuesRound = l.ContinuesRound;
    c.IntervalRound = l.IntervalRound;
    c.TP = l.TP;
    c.HitCount = l.HitCount;
    c.HP = l.HP;
    c.LightHitCount = l.LightHitCount;
    // Null entries are not copied, so the target is sized by those present: a list of A, null, B
    // becomes A, B.
    const auto present = std::count_if(l.SkillAffixEffectDatas.begin(), l.SkillAffixEffectDatas.end(),
                                       [](const auto& a) { return a != nullptr; });
    c.SkillAffixEffectDatas.resize(static_cast<std::size_t>(present));
    std::size_t at = 0;
    for (const auto& a : l.SkillAffixEffectDatas) {
      if (!a) continue;
      // Only a plain, unbound entry held by nothing else is written over: the
      // list may hold effects a fighter runs.
      auto& e = c.SkillAffixEffectDatas[at++];
      // typeid gives the object's real class, so an effect of a derived class is swapped for a
      // plain entry. Since e refers to the list's own element, the swap changes this list only and
      // other holders keep their object.
      if (!e || e.use_count() > 1 || typeid(*e) != typeid(SkillAffixEffectData) || e->Character || e->LifecycleData)
        e = std::make_shared<SkillAffixEffectData>();
      e->ID = a->ID;
      e->ValueUp = a->ValueUp;
      e->SkillType = a->SkillType;
    }
  }
}
}  // namespace

std::shared_ptr<SkillData> SkillData::Clone() const {
  auto c = std::make_shared<SkillData>();
  CloneInto(*c);
  return c;
}

// Fields are copied by hand, so a new stored field has to be added here as well as in ReadRow,
// to_json and the catalogue writer.
void SkillData::CloneInto(SkillData& c) const {
  c.ID = ID;
  c.IconName = IconName;
  c.IconFrameName = IconFrameName;
  c.CanLevelUp = CanLevelUp;
  c.Level = Level;
  c.Types = Types;
  c.BelongIDs = BelongIDs;
  c.Priority = Priority;
  c.KDB = KDB;
  c.LevelCondition = LevelCondition;
  c.Power = Power;
  c.IsOnly = IsOnly;
  CopyStats(Lv1Stats, c.Lv1Stats);
  CopyStats(Lv2Stats, c.Lv2Stats);
  c.HasGet = HasGet;
  c.DesBySelf = DesBySelf;
}

void ReadRow(const nlohmann::json& j, SkillData& t, RowReader& r) {
  r.Field(j, "ID", t.ID);
  r.Field(j, "IconName", t.IconName);
  r.Field(j, "IconFrameName", t.IconFrameName);
  r.Field(j, "CanLevelUp", t.CanLevelUp);
  r.Field(j, "Level", t.Level);
  std::vector<int> types;
  // The error count before and after tells whether the list itself was readable. If it was not,
  // t.Types stays as it was.
  const std::size_t before = r.errors.size();
  r.Field(j, "Types", types);
  if (r.errors.size() == before) {
    t.Types.clear();
    for (std::size_t i = 0; i < types.size(); ++i) {
      // A bad number drops only itself: 1, 99, 3 yields Legend and Angel plus an error at
      // Types[1], the position in the file.
      if (IsSkillType(types[i])) t.Types.push_back(static_cast<SkillType>(types[i]));
      else r.errors.push_back({fmt::format("Types[{}]", i), fmt::format("{}不是SkillType的值", types[i])});
    }
  }
  r.Field(j, "BelongIDs", t.BelongIDs);
  r.Field(j, "Priority", t.Priority);
  r.Field(j, "KDB", t.KDB);
  r.Field(j, "LevelCondition", t.LevelCondition);
  r.Field(j, "Power", t.Power);
  r.Field(j, "IsOnly", t.IsOnly);
  r.Field(j, "Lv1Stats", t.Lv1Stats);
  r.Field(j, "Lv2Stats", t.Lv2Stats);
  r.Field(j, "HasGet", t.HasGet);
  r.Field(j, "DesBySelf", t.DesBySelf);
  // Name, Des and CurDes are derived from the others; the editors write them
  // and nothing reads them back.
  static constexpr std::string_view kColumns[] = {
      "ID",       "IconName",  "IconFrameName",  "CanLevelUp", "Level",  "Types",    "BelongIDs",
      "Priority", "KDB",       "LevelCondition", "Power",      "IsOnly", "Lv1Stats", "Lv2Stats",
      "HasGet",   "DesBySelf", "Name",           "Des",        "CurDes"};
  // Run state, values kept for the tools that nothing in the game reads, the
  // texts a saved skill may lack (null), and the derived members.
  static constexpr std::string_view kOptional[] = {"Level",         "HasGet",    "KDB",  "Power", "IconName",
                                                   "IconFrameName", "DesBySelf", "Name", "Des",   "CurDes"};
  // The derived members stand in both lists: as columns so that the keys of a saved file are
  // known, as optional so that a record without them is complete too.
  r.Finish(j, kColumns, kOptional);
}

// Unlike the catalogue writer, this leaves out Name, Des and CurDes. ReadRow accepts either form.
void to_json(nlohmann::json& j, const SkillData& t) {
  j = nlohmann::json::object();
  j["ID"] = t.ID;
  j["IconName"] = t.IconName;
  j["IconFrameName"] = t.IconFrameName;
  j["CanLevelUp"] = t.CanLevelUp;
  j["Level"] = t.Level;
  auto& types = j["Types"] = nlohmann::json::array();
  for (SkillType k : t.Types) types.push_back(static_cast<int>(k));
  j["BelongIDs"] = t.BelongIDs;
  j["Priority"] = t.Priority;
  j["KDB"] = t.KDB;
  j["LevelCondition"] = t.LevelCondition;
  j["Power"] = t.Power;
  j["IsOnly"] = t.IsOnly;
  j["Lv1Stats"] = t.Lv1Stats;
  j["Lv2Stats"] = t.Lv2Stats;
  j["HasGet"] = t.HasGet;
  j["DesBySelf"] = t.DesBySelf;
}

void from_json(const nlohmann::json& j, SkillData& t) {
  nlohmann::json copy = j;
  RowReader r;
  ReadRow(copy, t, r);
  // Errors are raised only after the whole record was read, so on a throw t already holds the
  // fields that could be read.
  ThrowRowErrors(r);
}

}  // namespace Ostrel
