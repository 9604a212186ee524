/*
 * Collects the localization keys named by table rows and skill records, with the place of each,
 * and reports those whose text is missing. TableKeys walks the tables and then the skills; for a
 * row, a RowKeys collector turns fields into KeyUse entries, adding a suffix where one key is
 * derived from another. CheckTexts feeds that list to CheckKeyUses with a lookup into the loaded
 * table, so collecting needs no localization data and checking needs no tables.
 */
#include "data/check/check_texts.h"

#include <fmt/format.h>


namespace Ostrel::DataCheck {

namespace {

// The uses of one row: each call names a field that holds a key (or a list
// of keys), with the suffix the code appends before the lookup.
class RowKeys {
 public:
  RowKeys(std::vector<KeyUse>& out, const std::string& file, int row, const std::string& id)
      : out_(out), file_(file), row_(row), id_(id) {}

  void operator()(std::string_view field, const std::string& key, std::string_view suffix = {}) const {
    // Tested before the suffix goes on: otherwise an unset field with suffix "1" would be looked
    // up as the key "1".
    if (key.empty()) return;
    std::string full = key;
    full += suffix;
    out_.push_back({std::move(full), file_, row_, id_, std::string(field)});
  }
  void operator()(std::string_view field, const std::vector<std::string>& keys, std::string_view suffix = {}) const {
    // The suffix goes on each entry and the index into the field: keys {"A", "B"} with suffix "1"
    // give A1 at field[0] and B1 at field[1].
    for (std::size_t i = 0; i < keys.size(); ++i) (*this)(fmt::format("{}[{}]", field, i), keys[i], suffix);
  }

 private:
  std::vector<KeyUse>& out_;
  const std::string& file_;
  int row_;
  const std::string& id_;
};

// Every row gets a fresh collector that refers to the local file name, so it is valid only during
// the keysOf call.
template <class Row, class F>
void Each(std::vector<KeyUse>& out, std::string_view table, const std::vector<Row>& rows, F&& keysOf) {
  const std::string file = fmt::format("JsonData/{}.json", table);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) keysOf(RowKeys(out, file, i + 1, rows[i].ID), rows[i]);
}

}  // namespace

// A column counts as text only when it is named here, so a new text column needs its own line.
// Keys are not merged: two rows naming the same key give two uses, and a missing text is reported
// at both places.
std::vector<KeyUse> TableKeys(const TableSet& t, const SkillCatalogue& skills) {
  std::vector<KeyUse> out;
  out.reserve(4096);
  Each(out, "AdventureEvent", t._AdventureEventDatas, [](const RowKeys& k, const auto& r) { k("Des", r.Des); });
  Each(out, "Artifact", t._ArtifactDatas, [](const RowKeys& k, const auto& r) { k("Name", r.Name); });
  Each(out, "ArtifactSkill", t._ArtifactSkillDatas, [](const RowKeys& k, const auto& r) {
    // Entry 0 is the skill text; with "1" appended, its five-star wording (of the ultimates too).
    k("SkillDes", r.SkillDes);
    // The list must have an entry before [0] is read. With SkillDes {"A", "B"} the uses are A, B
    // and A1; B1 is not asked for, unlike UltimateDes, where the suffix goes on every entry.
    if (!r.SkillDes.empty()) k("SkillDes[0]", r.SkillDes[0], "1");
    k("UltimateDes", r.UltimateDes);
    k("UltimateDes", r.UltimateDes, "1");
  });
  Each(out, "Attribute", t._AttributeDatas, [](const RowKeys& k, const auto& r) {
    k("Name", r.Name);
    k("Des", r.Des);
  });
  Each(out, "AttributeType", t._AttributeTypeDatas, [](const RowKeys& k, const auto& r) { k("Name", r.Name); });
  Each(out, "CarnivalTask", t._CarnivalTaskDatas, [](const RowKeys& k, const auto& r) { k("KeyText", r.KeyText); });
  Each(out, "ChallengeTower", t._ChallengeTowerDatas, [](const RowKeys& k, const auto& r) { k("Name", r.Name); });
  Each(out, "CollectionAchievement", t._CollectionAchievementDatas,
       [](const RowKeys& k, const auto& r) { k("Des", r.Des); });
  Each(out, "CollectionAlbum", t._CollectionAlbumDatas, [](const RowKeys& k, const auto& r) {
    k("Name", r.Name);
    k("Des", r.Des);
  });
  Each(out, "CollectionSuit", t._CollectionSuitDatas, [](const RowKeys& k, const auto& r) { k("Name", r.Name); });
  Each(out, "Dungeon", t._DungeonDatas,
       [](const RowKeys& k, const auto& r) { k("LocalizationKey", r.LocalizationKey); });
  Each(out, "Equipment", t._EquipmentDatas, [](const RowKeys& k, const auto& r) { k("Name", r.Name); });
  Each(out, "EquipmentRageSkill", t._EquipmentRageSkillDatas, [](const RowKeys& k, const auto& r) {
    k("Name", r.Name);
    k("Des", r.Des);
  });
  Each(out, "GachaEventTask", t._GachaEventTaskDatas, [](const RowKeys& k, const auto& r) { k("TaskKey", r.TaskKey); });
  Each(out, "GameSystem", t._GameSystemDatas, [](const RowKeys& k, const auto& r) { k("Des", r.Des); });
  Each(out, "GradientPanel", t._GradientPanelDatas, [](const RowKeys& k, const auto& r) { k("Name", r.Name); });
  Each(out, "Monster", t._MonsterDatas, [](const RowKeys& k, const auto& r) {
    k("EventKeys", r.EventKeys);
    k("EventEndKeys", r.EventEndKeys);
  });
  Each(out, "Pet", t._PetDatas, [](const RowKeys& k, const auto& r) {
    k("Name", r.Name);
    k("SkillKey", r.SkillKey);
    k("DescribeKey", r.DescribeKey);
  });
  Each(out, "PetSkill", t._PetSkillDatas, [](const RowKeys& k, const auto& r) {
    k("Des", r.Des);
    k("SuperDes", r.SuperDes);
  });
  Each(out, "Reward", t._RewardDatas, [](const RowKeys& k, const auto& r) {
    k("ID", r.ID);  // the item's name
    k("LocalizationKey", r.LocalizationKey);
  });
  Each(out, "TalentEffect", t._TalentEffectDatas, [](const RowKeys& k, const auto& r) {
    k("Name", r.Name);
    // The name is also the stem of a second key: "X" asks for "X" and "X_描述", both reported at
    // Name.
    k("Name", r.Name, "_描述");
    k("Des", r.Des);
  });
  Each(out, "Task", t._TaskDatas, [](const RowKeys& k, const auto& r) { k("Des", r.Des); });
  Each(out, "Traveler", t._TravelerDatas, [](const RowKeys& k, const auto& r) {
    k("Name", r.Name);
    k("SkillDes", r.SkillDes);
    k("SkillName", r.SkillName);
    k("NewSkillDes", r.NewSkillDes);
    k("NewSkillPreviewDes", r.NewSkillPreviewDes);
  });
  const std::string catalogue(SkillCatalogue::kFile);
  for (std::size_t i = 0; i < skills.entries.size(); ++i) {
    const SkillData& s = *skills.entries[i];
    // Takes the file row from rows, because entries leaves out records that did not read; the
    // index plus one stands in when rows is shorter.
    const RowKeys k(out, catalogue, i < skills.rows.size() ? skills.rows[i] : static_cast<int>(i) + 1, s.ID);
    k("ID", s.ID);  // its name; the descriptions follow from it unless it names its own
    if (!s.DesBySelf.empty()) {
      k("DesBySelf", s.DesBySelf);
    } else {
      k("ID", s.ID, "Lv1描述");
      // For an ID "A" that can level up, the uses are A, ALv1描述 and ALv2描述; otherwise the last is
      // not asked for.
      if (s.CanLevelUp) k("ID", s.ID, "Lv2描述");
    }
  }
  return out;
}

void CheckKeyUses(const std::vector<KeyUse>& uses, const TextLookup& texts, ProblemSink& sink) {
  for (const KeyUse& u : uses) {
    const LocalizationData* row = texts(u.key);
    std::string message;
    // The tests stop at the first that applies, so a use gives at most one problem: a row with
    // neither text is reported for its Chinese only.
    if (row == nullptr) message = fmt::format("本地化表中没有键\"{}\"", u.key);
    else if (row->Chinese.empty()) message = fmt::format("键\"{}\"缺少中文", u.key);
    else if (row->English.empty()) message = fmt::format("键\"{}\"缺少英文", u.key);
    else continue;
    sink.Error(u.file, u.row, u.id, u.field, std::move(message));
  }
}

void CheckTexts(const DataSet& data, ProblemSink& sink) {
  // Without this return, one unread file would have every key reported as missing.
  if (data.localization.size() == 0) return;  // the file did not read: reported by its reader
  const LocalizationTable& table = data.localization;
  CheckKeyUses(
      TableKeys(data.tables, data.skills), [&table](std::string_view key) { return table.Find(key); }, sink);
}

}  // namespace Ostrel::DataCheck
