/*
 * Turns the skill file's JSON text into shared records that can be found by ID, and collects the
 * faults met on the way. Load reads the file and passes its text to Parse, which refills entries
 * and rows in step and builds the index last. Take moves the records out and leaves the catalogue
 * empty.
 */
#include "data/skills/skill_catalogue.h"

#include <fmt/format.h>

namespace Ostrel {

const SkillData* SkillCatalogue::Find(std::string_view id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : entries[it->second].get();
}

void SkillCatalogue::Parse(std::string_view text, std::vector<DataProblem>& problems, bool reportColumns,
                           std::string_view fileName) {
  loaded = false;
  entries.clear();
  rows.clear();
  index_.clear();
  const std::string file(fileName);
  auto doc = ParseDataText(text, file, problems);
  if (!doc) return;
  if (!doc->is_array()) {
    problems.push_back({file, 0, {}, {}, fmt::format("技能表应为 JSON 数组, 实为 {}", doc->type_name())});
    return;
  }
  loaded = true;
  entries.reserve(doc->size());
  rows.reserve(doc->size());
  for (std::size_t i = 0; i < doc->size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const auto& j = (*doc)[i];
    if (!j.is_object()) {
      problems.push_back({file, row, {}, {}, fmt::format("应为对象, 实为 {}", j.type_name())});
      continue;
    }
    auto skill = std::make_shared<SkillData>();
    RowReader r;
    ReadRow(j, *skill, r);
    const bool readable = r.ok();
    // Without reportColumns only type errors count, so a readable row with missing or unknown
    // columns passes silently.
    if (!reportColumns) {
      r.missing.clear();
      r.unknown.clear();
    }
    if (!readable || !r.missing.empty() || !r.unknown.empty()) ReportRowFaults(r, file, row, skill->ID, problems);
    if (!readable) continue;
    entries.push_back(std::move(skill));
    rows.push_back(row);
  }
  // The index keys point into the entries, which stay put from here on.
  index_.reserve(entries.size());
  // try_emplace keeps the first position of a repeated ID: if entries 0 and 2 share one, Find
  // returns entry 0. The keys are views of the ID strings, so an entry's ID must not change while
  // it is indexed.
  for (std::size_t i = 0; i < entries.size(); ++i) index_.try_emplace(entries[i]->ID, i);
}

void SkillCatalogue::Load(const std::string& folder, std::vector<DataProblem>& problems) {
  std::string text;
  if (!ReadDataFile(folder + "/" + std::string(kFile), text)) {
    loaded = false;
    entries.clear();
    rows.clear();
    index_.clear();
    problems.push_back({std::string(kFile), 0, {}, {}, "文件不存在或无法读取"});
    return;
  }
  Parse(text, problems);
}

std::vector<std::shared_ptr<SkillData>> SkillCatalogue::Take() {
  // The index goes first because its keys view strings inside the records that are about to leave.
  index_.clear();
  rows.clear();
  loaded = false;
  auto taken = std::move(entries);
  entries.clear();
  return taken;
}

}  // namespace Ostrel
