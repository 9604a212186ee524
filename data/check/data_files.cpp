#include "data/check/data_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "core/atlas/atlas_manager.h"
#include "core/config/config_records.h"
#include "data/shell/guide_manager.h"
#include "data/shell/guide_tasks.h"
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

namespace {

bool IsGuideName(std::string_view name) {
  for (int i = 0; i < kGuideCount; ++i)
    if (GuideName(static_cast<GuideID>(i)) == name) return true;
  return false;
}

bool IsGuideTask(std::string_view task) {
  const auto names = GuideTaskNames();
  return std::find(names.begin(), names.end(), task) != names.end();
}

// A guide tree's actions, walked with their node paths: every task is a
// guide task, every GuideID a guide, every finger action on the list, and
// something completes the guide (else the unlocks would wait for good).
class GuideTreeCheck {
 public:
  GuideTreeCheck(std::string file, std::vector<DataProblem>& problems) : file_(std::move(file)), problems_(problems) {}

  void Run(const nlohmann::json& root) {
    Node(root, "root");
    if (!completes_) Add(problems_, file_, "root", "引导没有CompleteGuide或JustCompleteGuide任务");
  }

 private:
  void Node(const nlohmann::json& node, const std::string& path) {
    if (!node.is_object()) return;
    if (auto task = node.find("task"); task != node.end() && task->is_string()) Task(node, *task, path);
    if (auto child = node.find("child"); child != node.end()) Node(*child, path + ".child");
    if (auto children = node.find("children"); children != node.end() && children->is_array())
      for (std::size_t i = 0; i < children->size(); ++i) Node((*children)[i], fmt::format("{}.children[{}]", path, i));
  }

  void Task(const nlohmann::json& node, const std::string& task, const std::string& path) {
    if (!IsGuideTask(task)) {
      Add(problems_, file_, path, fmt::format("\"{}\"不是引导任务", task));
      return;
    }
    static const nlohmann::json kNone = nlohmann::json::object();
    auto it = node.find("params");
    const nlohmann::json& params = it != node.end() && it->is_object() ? *it : kNone;
    auto text = [&](const char* name) {
      auto p = params.find(name);
      return p != params.end() && p->is_string() ? p->get<std::string>() : std::string();
    };
    if (task == "GuideStart" || task == "CompleteGuide" || task == "JustCompleteGuide") {
      if (!IsGuideName(text("GuideID")))
        Add(problems_, file_, path + ".params.GuideID", fmt::format("\"{}\"不是引导", text("GuideID")));
      if (task != "GuideStart") completes_ = true;
    } else if (task == "ShowUIFinger") {
      if (text("targetName").empty()) Add(problems_, file_, path + ".params.targetName", "没有目标物体的名字");
      if (!FindGuideAction(text("className"), text("apiName")))
        Add(problems_, file_, path + ".params",
            fmt::format("{}.{}不是引导可以调用的接口", text("className"), text("apiName")));
    } else if (task == "SetTrue" || task == "WaitTrue") {
      if (text("Key").empty()) Add(problems_, file_, path + ".params.Key", "没有键名");
    }
  }

  std::string file_;
  std::vector<DataProblem>& problems_;
  bool completes_ = false;
};

}  // namespace

void CheckTrees(const std::string& folder, std::vector<DataProblem>& problems) {
  const std::vector<std::string> names = JsonFiles(folder, "BehaviourTrees");
  for (int i = 0; i < kGuideCount; ++i) {
    const std::string guide(GuideName(static_cast<GuideID>(i)));
    if (std::find(names.begin(), names.end(), guide) == names.end())
      Add(problems, fmt::format("BehaviourTrees/{}.json", guide), {}, "引导的行为树文件不存在");
  }
  for (const auto& name : names) {
    const std::string file = fmt::format("BehaviourTrees/{}.json", name);
    std::string text;
    if (!ReadDataFile(folder + "/" + file, text)) {
      Add(problems, file, {}, "文件无法读取");
      continue;
    }
    if (!ParseDataText(text, file, problems)) continue;
    std::string error;
    auto asset = engine::bt::TreeAsset::Parse(text, name, &error);
    if (!asset) Add(problems, file, {}, error);
    else if (IsGuideName(name)) GuideTreeCheck(file, problems).Run(asset->root());
  }
}

}  // namespace Ostrel::DataCheck
