/*
 * Turns the level list file into records, one per array entry. Load fetches the text for Parse,
 * which reports faults and carries on, and Take moves the records out.
 */
#include "data/levels/level_list.h"

#include <fmt/format.h>

namespace Ostrel {

void LevelList::Parse(std::string_view text, std::vector<DataProblem>& problems, std::string_view fileName) {
  // Reset first, so a text that fails to parse leaves no old records behind.
  loaded = false;
  levels.clear();
  const std::string file(fileName);
  auto doc = ParseDataText(text, file, problems);
  if (!doc) return;
  if (!doc->is_array()) {
    problems.push_back({file, 0, {}, {}, fmt::format("关卡列表应为 JSON 数组, 实为 {}", doc->type_name())});
    return;
  }
  loaded = true;
  // Sized up front: a faulty entry keeps its place and later levels keep their index.
  levels.resize(doc->size());
  for (std::size_t i = 0; i < doc->size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const auto& j = (*doc)[i];
    if (!j.is_object()) {
      problems.push_back({file, row, {}, {}, fmt::format("应为对象, 实为 {}", j.type_name())});
      continue;
    }
    RowReader r;
    ReadRow(j, levels[i], r);
    if (!r.ok() || !r.missing.empty() || !r.unknown.empty()) ReportRowFaults(r, file, row, {}, problems);
  }
}

void LevelList::Load(const std::string& folder, std::vector<DataProblem>& problems) {
  std::string text;
  if (!ReadDataFile(folder + "/" + std::string(kFile), text)) {
    loaded = false;
    levels.clear();
    problems.push_back({std::string(kFile), 0, {}, {}, "文件不存在或无法读取"});
    return;
  }
  Parse(text, problems);
}

std::vector<LevelData> LevelList::Take() {
  loaded = false;
  auto taken = std::move(levels);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  levels.clear();
  return taken;
}

}  // namespace Ostrel
