/*
 * Writes the skill list as one JSON array in a fixed member order. SkillCatalogueText walks from
 * skill to level stats to lifecycle to affix, appending everything to a single string through one
 * writer, and WriteSkillCatalogue stores that text under the path the catalogue loads from. Null
 * skills and null affixes are left out.
 */
#include "data/skills/skill_catalogue_writer.h"

#include <string_view>

#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/skills/skill_catalogue.h"
#include "engine/assets/json_text_writer.h"

namespace Ostrel {
namespace {

using Writer = engine::JsonTextWriter;

// Only the saved fields are written, whatever the object's class; the fighter and lifecycle a live
// effect is bound to are not.
void WriteAffix(Writer& w, const SkillAffixEffectData& a) {
  w.Open('{');
  w.Key("ValueUp");
  w.Decimal(a.ValueUp);
  w.Key("SkillType");
  w.Int(a.SkillType);
  w.Key("ID");
  w.Text(a.ID);
  w.Close('}');
}

void WriteLifecycle(Writer& w, const SkillLifecycleData& l) {
  w.Open('{');
  w.Key("SkillAffixEffectDatas");
  w.Open('[');
  for (const auto& a : l.SkillAffixEffectDatas)
    if (a) WriteAffix(w, *a);
  w.Close(']');
  // The order of this table is the order of the keys in the file.
  const std::pair<const char*, int> numbers[] = {
      {"StartRound", l.StartRound},       {"ContinuesRound", l.ContinuesRound},
      {"IntervalRound", l.IntervalRound}, {"TP", l.TP},
      {"HitCount", l.HitCount},           {"HP", l.HP},
      {"LightHitCount", l.LightHitCount}};
  for (const auto& [key, value] : numbers) {
    w.Key(key);
    w.Int(value);
  }
  w.Key("ID");
  w.Text(l.ID);
  w.Close('}');
}

void WriteStats(Writer& w, const SkillStats& s) {
  w.Open('{');
  w.Key("SkillLifecycleDatas");
  w.Open('[');
  for (const auto& l : s.SkillLifecycleDatas) WriteLifecycle(w, l);
  w.Close(']');
  w.Close('}');
}

// SkillData::Name, without the error a missing text logs: a skill just made
// in an editor has no text yet (the data check reports it), and its save
// should not log one each time.
std::string WrittenName(const SkillData& s) {
  const LocalizationManager* loc = GameEntry::Localization();
  // Name() is used when the text exists, and also when there is no localization manager to ask.
  if (!loc || loc->FindRow(s.ID)) return s.Name();
  std::string name = LocalizationManager::ExpandColorShorthands(s.ID);
  // Follows the rule of SkillData::Name, so a level 2 skill without a text still gets its "+".
  if (s.Level != 1) name += "+";
  return name;
}

void WriteSkill(Writer& w, const SkillData& s) {
  w.Open('{');
  w.Key("ID");
  w.Text(s.ID);
  w.Key("IconName");
  w.TextOrNull(s.IconName);
  w.Key("IconFrameName");
  w.TextOrNull(s.IconFrameName);
  w.Key("CanLevelUp");
  w.Bool(s.CanLevelUp);
  w.Key("Level");
  w.Int(s.Level);
  w.Key("Types");
  w.Open('[');
  // Kinds are stored as their numbers and ReadRow casts them back, so renumbering SkillType would
  // change the meaning of saved files.
  for (const SkillType t : s.Types) w.Int(static_cast<int>(t));
  w.Close(']');
  w.Key("BelongIDs");
  w.Open('[');
  for (const auto& id : s.BelongIDs) w.Text(id);
  w.Close(']');
  w.Key("Priority");
  w.Decimal(s.Priority);
  w.Key("KDB");
  w.Decimal(s.KDB);
  w.Key("LevelCondition");
  w.Int(s.LevelCondition);
  w.Key("Power");
  w.Decimal(s.Power);
  w.Key("IsOnly");
  w.Bool(s.IsOnly);
  // Both levels are written whichever one is current; Level itself says which is in force.
  w.Key("Lv1Stats");
  WriteStats(w, s.Lv1Stats);
  w.Key("Lv2Stats");
  WriteStats(w, s.Lv2Stats);
  w.Key("HasGet");
  w.Bool(s.HasGet);
  w.Key("DesBySelf");
  w.TextOrNull(s.DesBySelf);
  w.Key("Name");
  w.Text(WrittenName(s));
  w.Key("Des");
  w.Text(s.Des());
  w.Key("CurDes");
  w.Text(s.CurDes());
  w.Close('}');
}

}  // namespace

std::string SkillCatalogueText(const std::vector<std::shared_ptr<SkillData>>& skills) {
  std::string out;
  // A starting size of 1024 bytes a skill to spare regrowth, not a limit: the string grows past it
  // when needed.
  out.reserve(skills.size() * 1024);
  Writer w(out);
  w.Open('[');
  for (const auto& s : skills)
    if (s) WriteSkill(w, *s);
  w.Close(']');
  return out;
}

engine::DataFolder::WriteResult WriteSkillCatalogue(const std::vector<std::shared_ptr<SkillData>>& skills) {
  return engine::DataFolder::WriteText(SkillCatalogue::kFile, SkillCatalogueText(skills));
}

}  // namespace Ostrel
