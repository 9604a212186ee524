/*
 * Builds the whole level list as one JSON text and replaces the list file with it. The functions
 * nest as the data does, list, level, day and event, and share one writer that appends to a single
 * string. Each value must directly follow its key and each Open needs its Close, so a new member
 * is added as a pair of calls.
 */
#include "data/levels/level_list_writer.h"

#include "data/levels/level_list.h"
#include "engine/assets/json_text_writer.h"

namespace Ostrel {
namespace {

using Writer = engine::JsonTextWriter;

void TextList(Writer& w, const std::vector<std::string>& texts) {
  w.Open('[');
  for (const std::string& t : texts) w.Text(t);
  w.Close(']');
}

void WriteEvent(Writer& w, const AdventureEventData& e) {
  w.Open('{');
  w.Key("Keys");
  TextList(w, e.Keys);
  w.Key("ThemeIDs");
  TextList(w, e.ThemeIDs);
  w.Key("Des");
  TextList(w, e.Des);
  w.Key("ID");
  w.TextOrNull(e.ID);
  w.Close('}');
}

void WriteDay(Writer& w, const DailyData& d) {
  w.Open('{');
  w.Key("Types");
  w.Open('[');
  // Written as numbers because ReadRow takes the types as a list of integers.
  for (const LevelEventType t : d.Types) w.Int(static_cast<int>(t));
  w.Close(']');
  w.Key("StoryKey");
  w.TextOrNull(d.StoryKey);
  w.Key("AdventureEventID");
  w.Int(static_cast<int>(d.AdventureEventID));
  w.Key("MonsterRare");
  w.Int(d.MonsterRare);
  w.Key("Monster1");
  w.Int(static_cast<int>(d.Monster1));
  w.Key("Monster1RageCanUse");
  w.Bool(d.Monster1RageCanUse);
  w.Key("Monster2");
  w.Int(static_cast<int>(d.Monster2));
  w.Key("Monster2RageCanUse");
  w.Bool(d.Monster2RageCanUse);
  w.Key("BoxRare");
  w.Int(d.BoxRare);
  w.Key("HpHardness");
  w.Decimal(d.HpHardness);
  w.Key("AtkHardness");
  w.Decimal(d.AtkHardness);
  w.Key("RewardBoxID");
  w.Int(static_cast<int>(d.RewardBoxID));
  w.Key("IsTempBattle");
  w.Bool(d.IsTempBattle);
  w.Key("DicInfoMsg");
  w.Open('{');
  for (const auto& [type, line] : d.DicInfoMsg) {
    const std::string_view name = LevelEventTypeName(type);
    // Tested before the key is written, so an unnamed type leaves neither key nor text.
    if (name.empty()) continue;
    w.Key(name);
    w.Text(line);
  }
  w.Close('}');
  w.Key("CurLevelEventType");
  w.Int(static_cast<int>(d.CurLevelEventType));
  w.Key("AdventureEventData");
  if (d.AdventureEventData) WriteEvent(w, *d.AdventureEventData);
  else w.Null();
  w.Close('}');
}

// The position is the place in the list being written, which may differ from the Index a run has
// stored in the record.
void WriteLevel(Writer& w, const LevelData& l, int position) {
  w.Open('{');
  w.Key("Index");
  w.Int(l.Index);
  w.Key("HpHardness");
  w.Decimal(l.HpHardness);
  w.Key("AtkHardness");
  w.Decimal(l.AtkHardness);
  w.Key("IsEnableLuckyWheel");
  w.Bool(l.IsEnableLuckyWheel);
  w.Key("ThemeID");
  w.Int(static_cast<int>(l.ThemeID));
  w.Key("LevelName");
  w.TextOrNull(l.LevelName);
  w.Key("RefreshSkillTimes");
  w.Int(l.RefreshSkillTimes);
  w.Key("RefreshSkillTimesByAds");
  w.Int(l.RefreshSkillTimesByAds);
  w.Key("Days");
  w.Open('[');
  for (const DailyData& d : l.Days) WriteDay(w, d);
  w.Close(']');
  w.Key("TrulyLevelName");
  // With five names, position 5 gives "第一章 2".
  w.Text(LevelData::TrulyLevelNameAt(position));
  w.Close('}');
}

}  // namespace

std::string LevelListText(const std::vector<LevelData>& levels) {
  std::string out;
  // Room for 8192 bytes a level, 81920 for ten, to spare regrowth; a longer text still fits, as
  // the string grows.
  out.reserve(levels.size() * 8192);
  Writer w(out);
  w.Open('[');
  for (std::size_t i = 0; i < levels.size(); ++i) WriteLevel(w, levels[i], static_cast<int>(i));
  w.Close(']');
  return out;
}

engine::DataFolder::WriteResult WriteLevelList(const std::vector<LevelData>& levels) {
  return engine::DataFolder::WriteText(LevelList::kFile, LevelListText(levels));
}

}  // namespace Ostrel
