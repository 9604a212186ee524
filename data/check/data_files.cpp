#include "data/check/data_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "core/atlas/atlas_manager.h"
#include "core/config/config_records.h"
#include "engine/anim/skeleton_data.h"
#include "engine/bt/behaviour_tree.h"

namespace Ostrel::DataCheck {

namespace {

namespace fs = std::filesystem;

void Add(std::vector<DataProblem>& problems, std::string file, std::string field, std::string message) {
  problems.push_back({std::move(file), 0, {}, std::move(field), std::move(message)});
}

// The *.json files of folder/sub, sorted; none when the folder is absent.
std::vector<std::string> JsonFiles(const std::string& folder, std::string_view sub) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(folder) / sub, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool FolderExists(const std::string& folder, std::string_view sub) {
  std::error_code ec;
  return fs::is_directory(fs::path(folder) / sub, ec);
}

template <class Record>
void CheckConfig(const std::string& folder, std::vector<DataProblem>& problems) {
  const std::string file = fmt::format("Configs/{}.json", Record::kName);
  auto doc = ReadDataJson(folder, file, problems);
  if (!doc) return;
  if (!doc->is_object()) {
    Add(problems, file, {}, fmt::format("应为 JSON 对象, 实为 {}", doc->type_name()));
    return;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it)
    if (std::find(Record::kMembers.begin(), Record::kMembers.end(), it.key()) == Record::kMembers.end())
      Add(problems, file, it.key(), "未知字段(不是该配置的成员)");
  try {
    Record record = doc->template get<Record>();
    (void)record;
  } catch (const nlohmann::json::exception& e) {
    Add(problems, file, {}, fmt::format("无法读取: {}", e.what()));
  }
}

}  // namespace

void ReportLocalizationIssues(const std::vector<LocalizationIssue>& issues, std::vector<DataProblem>& problems) {
  for (const auto& i : issues) {
    std::string file = i.line > 0 ? fmt::format("{}:{}:{}", kLocalizationFile, i.line, i.column) : kLocalizationFile;
    problems.push_back({std::move(file), i.row, i.key, i.field, i.message});
  }
}

void ReadLocalization(const std::string& folder, LocalizationTable& table, std::vector<DataProblem>& problems) {
  table.clear();
  std::string text;
  if (!ReadDataFile(folder + "/" + kLocalizationFile, text)) {
    Add(problems, kLocalizationFile, {}, "文件不存在或无法读取");
    return;
  }
  std::vector<LocalizationIssue> issues;
  table.Parse(text, issues);
  ReportLocalizationIssues(issues, problems);
}

void ReadAtlases(const std::string& folder, std::vector<AtlasSprites>& atlases, std::vector<DataProblem>& problems) {
  atlases.clear();
  for (AtlasType type : kAtlasTypes) {
    const std::string name(AtlasTypeName(type));
    const std::string file = fmt::format("Atlases/{}.json", name);
    auto doc = ReadDataJson(folder, file, problems);
    if (!doc) continue;
    if (!doc->is_object()) {
      Add(problems, file, {}, fmt::format("应为 JSON 对象, 实为 {}", doc->type_name()));
      continue;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (it.key() != "name" && it.key() != "sprites") Add(problems, file, it.key(), "未知字段");
    if (auto n = doc->find("name"); n == doc->end() || !n->is_string() || n->get_ref<const std::string&>() != name)
      Add(problems, file, "name", fmt::format("应为\"{}\"", name));
    const auto list = doc->find("sprites");
    if (list == doc->end() || !list->is_array()) {
      Add(problems, file, "sprites", "缺少图片名列表");
      continue;
    }
    AtlasSprites atlas{name, {}};
    atlas.sprites.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& v = (*list)[i];
      const std::string field = fmt::format("sprites[{}]", i);
      if (!v.is_string() || v.get_ref<const std::string&>().empty()) Add(problems, file, field, "不是图片名");
      else if (!atlas.sprites.insert(v.get<std::string>()).second)
        Add(problems, file, field, fmt::format("{}重复", v.get_ref<const std::string&>()));
    }
    atlases.push_back(std::move(atlas));
  }
}

void CheckConfigs(const std::string& folder, std::vector<DataProblem>& problems) {
  std::apply([&](const auto&... records) { (CheckConfig<std::decay_t<decltype(records)>>(folder, problems), ...); },
             Config{});
}

void CheckSkeletons(const std::string& folder, std::vector<DataProblem>& problems) {
  if (!FolderExists(folder, "Skeletons")) {
    Add(problems, "Skeletons/", {}, "文件夹不存在");
    return;
  }
  for (const auto& name : JsonFiles(folder, "Skeletons")) {
    const std::string file = fmt::format("Skeletons/{}.json", name);
    std::string text;
    if (!ReadDataFile(folder + "/" + file, text)) {
      Add(problems, file, {}, "文件无法读取");
      continue;
    }
    if (!ParseDataText(text, file, problems)) continue;
    std::string error;
    if (!engine::anim::SkeletonData::Parse(text, name, &error)) Add(problems, file, {}, error);
  }
}

void CheckTrees(const std::string& folder, std::vector<DataProblem>& problems) {
  for (const auto& name : JsonFiles(folder, "BehaviourTrees")) {
    const std::string file = fmt::format("BehaviourTrees/{}.json", name);
    std::string text;
    if (!ReadDataFile(folder + "/" + file, text)) {
      Add(problems, file, {}, "文件无法读取");
      continue;
    }
    if (!ParseDataText(text, file, problems)) continue;
    std::string error;
    if (!engine::bt::TreeAsset::Parse(text, name, &error)) Add(problems, file, {}, error);
  }
}

}  // namespace Ostrel::DataCheck
