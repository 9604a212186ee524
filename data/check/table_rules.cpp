/*
 * Records what the table rules find wrong and holds the row checks that look into other data. A
 * check reports through its row handle, which adds file, row number and ID and passes the fault to
 * the sink's list. Checks report and carry on, so one pass can collect many faults. They resolve
 * names against the loaded tables' text indexes and the skill catalogue, so loading has to come
 * first.
 */
#include "data/check/table_rules.h"

namespace Ostrel::DataCheck {

std::string TableFile(std::string_view table) { return fmt::format("JsonData/{}.json", table); }

void ProblemSink::Error(std::string file, int row, std::string id, std::string field, std::string message) {
  out_.push_back({std::move(file), row, std::move(id), std::move(field), std::move(message)});
}

void ProblemSink::Warning(std::string file, int row, std::string id, std::string field, std::string message) {
  // The trailing true is what sets a warning apart; Error leaves that member at its default.
  out_.push_back({std::move(file), row, std::move(id), std::move(field), std::move(message), true});
}

void ProblemSink::Row::Error(std::string_view field, std::string message) const {
  sink.Error(std::string(file), row, std::string(id), std::string(field), std::move(message));
}

void ProblemSink::Row::Warning(std::string_view field, std::string message) const {
  sink.Warning(std::string(file), row, std::string(id), std::string(field), std::move(message));
}

// Null means there is no atlas of that name, which is different from an atlas whose sprite set is
// empty. The pointer leads into this data set, so it must not outlive it.
const std::unordered_set<std::string>* DataSet::Atlas(std::string_view name) const {
  for (const auto& a : atlases)
    if (a.name == name) return &a.sprites;
  return nullptr;
}

void Whole(ProblemSink& sink, std::string_view table, std::string message) {
  // Row 0 with no ID or field marks a fault of the whole table, as Each numbers real rows from 1.
  sink.Error(TableFile(table), 0, {}, {}, std::move(message));
}

void At::Ref(std::string_view field, const std::string& value, const TableIndex& target, std::string_view table,
             bool optional) const {
  if (value.empty()) {
    if (!optional) Problem(field, "不能为空");
    return;
  }
  // A table that did not load is reported once, not again from every row naming it.
  if (target.byText.empty()) return;
  if (!target.byText.contains(value)) Problem(field, fmt::format("{}表中没有ID为{}的行", table, value));
}

void At::Refs(std::string_view field, const std::vector<std::string>& values, const TableIndex& target,
              std::string_view table) const {
  // Elements are named by position from 0: a bad second value of field X is reported as X[1]. An
  // empty list passes, but an empty element is a fault because optional stays false.
  for (std::size_t i = 0; i < values.size(); ++i) Ref(fmt::format("{}[{}]", field, i), values[i], target, table);
}

void At::Skill(std::string_view field, const std::string& value, bool optional) const {
  if (value.empty()) {
    if (!optional) Problem(field, "不能为空");
    return;
  }
  // Without a loaded catalogue the lookup is skipped, otherwise each skill reference would be
  // reported as unknown.
  if (data_.skills.loaded && !data_.skills.Find(value)) Problem(field, fmt::format("技能表中没有ID为{}的技能", value));
}

void At::Skills(std::string_view field, const std::vector<std::string>& values) const {
  for (std::size_t i = 0; i < values.size(); ++i) Skill(fmt::format("{}[{}]", field, i), values[i]);
}

void At::Attribute(std::string_view field, const std::string& value, bool optional) const {
  Ref(field, value, data_.tables._AttributeIndex, "Attribute", optional);
}

void At::Theme(std::string_view field, const std::vector<std::string>& themes) const {
  if (themes.empty()) Problem(field, "不能为空");
  for (std::size_t i = 0; i < themes.size(); ++i)
    if (themes[i] != "ALL" && !data_.tables._LevelThemeIndex.byText.contains(themes[i]))
      Problem(fmt::format("{}[{}]", field, i), fmt::format("{}既不是关卡主题也不是ALL", themes[i]));
}

void At::Texts(std::string_view field, const std::vector<std::string>& values) const {
  if (values.empty()) Problem(field, "不能为空");
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i].empty()) Problem(fmt::format("{}[{}]", field, i), "不能为空");
}

void At::Rewards(std::string_view idField, const std::vector<std::string>& ids, std::string_view countField,
                 const std::vector<int>& counts) const {
  // The three checks are independent, so one row can fail several. Two known IDs with counts 5, 0,
  // 3 give a size mismatch (2 against 3) and a fault at position 1 of the counts. Two empty lists
  // pass.
  Refs(idField, ids, data_.tables._RewardIndex, "Reward");
  Paired(idField, ids, countField, counts);
  EachPositive(countField, counts);
}

}  // namespace Ostrel::DataCheck
