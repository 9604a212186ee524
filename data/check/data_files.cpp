/*
 * Reads the data files that are not tables and reports what is wrong with them: localization,
 * atlases, configuration records, skeletons, behaviour trees and templates. The entry points share
 * no state and append to the caller's problem list. ReadLocalization and ReadAtlases also fill a
 * result for the later passes, and CheckTemplates needs the localization table filled first. The
 * work narrows in steps, from the file to its JSON, its shape and its values; a failed step skips
 * those that depend on it, while the remaining files are still checked.
 */
#include "data/check/data_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <tuple>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/config/config_records.h"
#include "data/shell/guide_manager.h"
#include "data/shell/guide_tasks.h"
#include "data/shell/ui_guide_panels.h"
#include "engine/anim/skeleton_data.h"
#include "engine/bt/behaviour_tree.h"

namespace Ostrel::DataCheck {

namespace {

namespace fs = std::filesystem;

// Row 0 and an empty ID mark a problem of the file as a whole rather than of one row.
void Add(std::vector<DataProblem>& problems, std::string file, std::string field, std::string message) {
  problems.push_back({std::move(file), 0, {}, std::move(field), std::move(message)});
}

// The *.json files of folder/sub, sorted; none when the folder is absent.
std::vector<std::string> JsonFiles(const std::string& folder, std::string_view sub) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, an absent folder yields the end iterator at once instead of throwing. The
  // names come back without their extension, so callers put .json on again.
  for (const auto& e : fs::directory_iterator(fs::path(folder) / sub, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool FolderExists(const std::string& folder, std::string_view sub) {
  std::error_code ec;
  return fs::is_directory(fs::path(folder) / sub, ec);
}

// A JSON value's kind, as a person would name it.
std::string KindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::boolean: return "布尔值";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return fmt::format("数字{}", v.dump());
    case nlohmann::json::value_t::string: return fmt::format("文本{}", v.dump());
    case nlohmann::json::value_t::array: return "列表";
    case nlohmann::json::value_t::object: return "对象";
    case nlohmann::json::value_t::null: return "null";
    default: return v.type_name();
  }
}

// The member `key` of Record reads from `value` alone.
template <class Record>
bool Reads(const std::string& key, const nlohmann::json& value) {
  try {
    // Wraps the value in an object with this one member and reads a whole Record from it. The
    // result says something about the member only if the reader of Record accepts the other
    // members being absent; if it did not, every member would seem wrong.
    Record record = nlohmann::json::object({{key, value}}).template get<Record>();
    (void)record;
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// The kind the member `key` of Record reads, found by trying one of each.
template <class Record>
std::string ExpectedKind(const std::string& key) {
  // The two list probes hold one element because an empty list would read as a list of either
  // kind, and texts could not be told from numbers.
  const std::pair<nlohmann::json, const char*> kinds[] = {{false, "布尔值(true 或 false)"},
                                                          {0, "数字"},
                                                          {"", "文本"},
                                                          {nlohmann::json::array({""}), "文本列表"},
                                                          {nlohmann::json::array({0}), "数字列表"},
                                                          {nlohmann::json::object(), "对象"}};
  for (const auto& [probe, name] : kinds)
    if (Reads<Record>(key, probe)) return name;
  return "该成员的类型";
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
  bool fits = true;
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (std::find(Record::kMembers.begin(), Record::kMembers.end(), it.key()) == Record::kMembers.end()) {
      Add(problems, file, it.key(), "未知字段(不是该配置的成员)");
      continue;
    }
    if (Reads<Record>(it.key(), it.value())) continue;
    fits = false;
    Add(problems, file, it.key(), fmt::format("应为{}, 实为{}", ExpectedKind<Record>(it.key()), KindName(it.value())));
  }
  // A member of the wrong kind would make the whole read fail as well and be reported twice. Once
  // the members fit one by one, the read below finds what shows only in the record as a whole.
  // Unknown fields do not stop it.
  if (!fits) return;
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
  // Cleared before the read, so after a missing file the table has size 0; CheckTexts and
  // CheckLuckyTable test for that to avoid reporting every key.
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
    // An atlas skipped here is not added to the list, so the sprite pass finds none under its name
    // and leaves its uses alone: one broken file does not give a problem per sprite.
    if (!doc) continue;
    if (!doc->is_object()) {
      Add(problems, file, {}, fmt::format("应为 JSON 对象, 实为 {}", doc->type_name()));
      continue;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (it.key() != "name" && it.key() != "sprites") Add(problems, file, it.key(), "未知字段");
    // A wrong name is reported but does not stop the read: the atlas is kept under the name of its
    // type, not the one in the file.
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
      // Bad and repeated entries are reported one by one and the rest still counts, so the sprite
      // pass can look up the valid names. The second member of insert's result is false for a name
      // already there.
      if (!v.is_string() || v.get_ref<const std::string&>().empty()) Add(problems, file, field, "不是图片名");
      else if (!atlas.sprites.insert(v.get<std::string>()).second)
        Add(problems, file, field, fmt::format("{}重复", v.get_ref<const std::string&>()));
    }
    atlases.push_back(std::move(atlas));
  }
}

void CheckConfigs(const std::string& folder, std::vector<DataProblem>& problems) {
  // A default-made Config is unpacked just for the types of its elements, and the comma fold runs
  // CheckConfig for them from first to last; a record type added to Config is checked with no
  // change here.
  std::apply([&](const auto&... records) { (CheckConfig<std::decay_t<decltype(records)>>(folder, problems), ...); },
             Config{});
}

void CheckSkeletons(const std::string& folder, std::vector<DataProblem>& problems) {
  // JsonFiles returns nothing for an absent folder, and the loop below would then report nothing;
  // so absence is tested first.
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

// Tries the values 0 to kGuideCount - 1, so the GuideID enumerators have to be consecutive from 0
// for every guide to be found.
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
    // The walk has to come first: it sets completes_, which the next line reads.
    Node(root, "root");
    if (!completes_) Add(problems_, file_, "root", "引导没有CompleteGuide或JustCompleteGuide任务");
  }

 private:
  // A node may carry a task, a single child and a list of children at once; all are followed. The
  // path grows on the way down: the child of root's second list entry is "root.children[1].child".
  // Members of another type are passed over.
  void Node(const nlohmann::json& node, const std::string& path) {
    if (!node.is_object()) return;
    if (auto task = node.find("task"); task != node.end() && task->is_string()) Task(node, *task, path);
    if (auto child = node.find("child"); child != node.end()) Node(*child, path + ".child");
    if (auto children = node.find("children"); children != node.end() && children->is_array())
      for (std::size_t i = 0; i < children->size(); ++i) Node((*children)[i], fmt::format("{}.children[{}]", path, i));
  }

  void Task(const nlohmann::json& node, const std::string& task, const std::string& path) {
    // The parameters of an unknown task have no rules to be held against, so its check ends here;
    // Node still walks its children.
    if (!IsGuideTask(task)) {
      Add(problems_, file_, path, fmt::format("\"{}\"不是引导任务", task));
      return;
    }
    static const nlohmann::json kNone = nlohmann::json::object();
    auto it = node.find("params");
    // Missing or malformed params become an empty object, so the rules below report the needed
    // parameters as missing and no separate case is needed.
    const nlohmann::json& params = it != node.end() && it->is_object() ? *it : kNone;
    auto text = [&](const char* name) {
      auto p = params.find(name);
      return p != params.end() && p->is_string() ? p->get<std::string>() : std::string();
    };
    if (task == "GuideStart" || task == "CompleteGuide" || task == "JustCompleteGuide") {
      if (!IsGuideName(text("GuideID")))
        Add(problems_, file_, path + ".params.GuideID", fmt::format("\"{}\"不是引导", text("GuideID")));
      // Counts by the task's name alone, so a wrong GuideID gives its own problem and not a second
      // one about a guide that nothing completes.
      if (task != "GuideStart") completes_ = true;
    } else if (task == "ShowUIFinger") {
      if (text("targetName").empty()) Add(problems_, file_, path + ".params.targetName", "没有目标物体的名字");
      if (!FindGuideAction(text("className"), text("apiName")))
        Add(problems_, file_, path + ".params",
            fmt::format("{}.{}不是引导可以调用的接口", text("className"), text("apiName")));
      // maskType may be left out. A given one must be an integer within the enum's range; 1.0 is
      // refused because the JSON library keeps it as a float.
      if (auto mask = params.find("maskType"); mask != params.end()) {
        const bool known = mask->is_number_integer() && mask->get<int>() >= static_cast<int>(UIFingerType::None) &&
                           mask->get<int>() <= static_cast<int>(UIFingerType::UIItem);
        if (!known)
          Add(problems_, file_, path + ".params.maskType",
              fmt::format("{}不是遮罩类型(0 无遮罩, 1 遮罩, 2 抬起目标)", mask->dump()));
      }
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
  // Starts from the guides, not the files, so a missing tree is noticed; an absent folder gives
  // one problem per guide.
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

namespace {

constexpr const char* kLuckyFile = "Templates/UILevelEventInfo.json";
constexpr const char* kCurvesFile = "Templates/MerchantCurves.json";
constexpr std::string_view kLuckyTypes[] = {"Normal", "BadLuck", "MinorWin", "BigWin"};
constexpr std::string_view kLuckyKeyLists[] = {"ExpKeys", "AtkKeys",        "HpKeys",
                                               "DefKeys", "RecoveryHpKeys", "GetSkillKeys"};
// The curves the merchant panels and the big-luck reel ask for by name.
constexpr std::string_view kCurves[] = {"SlotMachineSpin", "WheelDistribute", "WheelSpin", "RouletteSpeed",
                                        "LuckyDrawSpeed"};

template <std::size_t N>
bool OneOf(const std::string_view (&list)[N], std::string_view v) {
  return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

void RowProblem(std::vector<DataProblem>& problems, const char* file, int row, std::string field, std::string message) {
  problems.push_back({file, row, {}, std::move(field), std::move(message)});
}

// The lucky-day table: a threshold per outcome, rolled 1..100 against them
// in order, with the texts each outcome may show.
void CheckLuckyTable(const std::string& folder, const LocalizationTable& texts, std::vector<DataProblem>& problems) {
  auto doc = ReadDataJson(folder, kLuckyFile, problems);
  if (!doc) return;
  if (!doc->is_array() || doc->empty()) {
    Add(problems, kLuckyFile, {}, "应为幸运事件的非空列表");
    return;
  }
  std::vector<std::string> seen;
  // Lies below the lowest allowed threshold of 1, so the first valid one passes the comparison.
  double last = -1;
  for (std::size_t i = 0; i < doc->size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const nlohmann::json& r = (*doc)[i];
    if (!r.is_object()) {
      RowProblem(problems, kLuckyFile, row, {}, "应为对象");
      continue;
    }
    for (auto it = r.begin(); it != r.end(); ++it)
      if (it.key() != "Type" && it.key() != "Probability" && !OneOf(kLuckyKeyLists, it.key()))
        RowProblem(problems, kLuckyFile, row, it.key(), "未知字段");
    const auto type = r.find("Type");
    if (type == r.end() || !type->is_string() || !OneOf(kLuckyTypes, type->get<std::string>()))
      RowProblem(problems, kLuckyFile, row, "Type",
                 fmt::format("{}不是幸运事件类型(Normal, BadLuck, MinorWin, BigWin)",
                             type == r.end() ? std::string("缺少") : type->dump()));
    else if (std::find(seen.begin(), seen.end(), type->get<std::string>()) != seen.end())
      RowProblem(problems, kLuckyFile, row, "Type", fmt::format("{}重复", type->get<std::string>()));
    else seen.push_back(type->get<std::string>());
    const auto p = r.find("Probability");
    // Thresholds have to rise strictly, and a refused one does not move last: with 20, 15, 30 the
    // second is reported and 30 is compared with 20. An equal threshold would leave the later row
    // no roll of its own.
    if (p == r.end() || !p->is_number() || p->get<double>() < 1 || p->get<double>() > 100)
      RowProblem(problems, kLuckyFile, row, "Probability",
                 fmt::format("{}不是1到100之间的门槛", p == r.end() ? std::string("缺少") : p->dump()));
    else if (p->get<double>() <= last)
      RowProblem(problems, kLuckyFile, row, "Probability", fmt::format("{}应大于上一行的{}", p->dump(), last));
    else last = p->get<double>();
    for (std::string_view list : kLuckyKeyLists) {
      const auto keys = r.find(std::string(list));
      if (keys == r.end()) continue;
      if (!keys->is_array()) {
        RowProblem(problems, kLuckyFile, row, std::string(list), "应为文本键的列表");
        continue;
      }
      for (std::size_t k = 0; k < keys->size(); ++k) {
        const nlohmann::json& key = (*keys)[k];
        const std::string field = fmt::format("{}[{}]", list, k);
        // With an empty localization table every key would look missing, so the lookup is left out
        // and only the type is checked.
        if (!key.is_string()) RowProblem(problems, kLuckyFile, row, field, "不是文本键");
        else if (texts.size() > 0 && !texts.Contains(key.get<std::string>()))
          RowProblem(problems, kLuckyFile, row, field, fmt::format("本地化表中没有键\"{}\"", key.get<std::string>()));
      }
    }
  }
  // With 95 as the last threshold, rolls 96 to 100 would reach no row. When last is still -1 no
  // threshold was valid, and the rows have reported that already.
  if (last >= 0 && last < 100)
    Add(problems, kLuckyFile, {}, fmt::format("最后的门槛{}小于100, 有的掷点没有结果", last));
}

// The curves: each named one an array of [time, value, inTangent, outTangent]
// keys in time order; "_doc" may describe them.
void CheckCurves(const std::string& folder, std::vector<DataProblem>& problems) {
  auto doc = ReadDataJson(folder, kCurvesFile, problems);
  if (!doc) return;
  if (!doc->is_object()) {
    Add(problems, kCurvesFile, {}, fmt::format("应为 JSON 对象, 实为 {}", doc->type_name()));
    return;
  }
  // Missing curves are looked for by name, unknown ones by walking the file, so a misspelt name is
  // reported from both sides.
  for (std::string_view name : kCurves)
    if (!doc->contains(std::string(name))) Add(problems, kCurvesFile, std::string(name), "缺少曲线");
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (it.key() == "_doc") continue;
    if (!OneOf(kCurves, it.key())) {
      Add(problems, kCurvesFile, it.key(), "未知曲线");
      continue;
    }
    const nlohmann::json& keys = it.value();
    if (!keys.is_array() || keys.empty()) {
      Add(problems, kCurvesFile, it.key(), "应为关键帧的非空列表");
      continue;
    }
    double last = -1e300;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const nlohmann::json& key = keys[k];
      const std::string field = fmt::format("{}[{}]", it.key(), k);
      const bool four = key.is_array() && key.size() == 4 &&
                        std::all_of(key.begin(), key.end(), [](const nlohmann::json& v) { return v.is_number(); });
      // Only a well-formed key with a later time moves last, so one bad key does not spoil the
      // comparison for the next: times 0, 0.5, 0.5, 1 give one problem, at index 2.
      if (!four) Add(problems, kCurvesFile, field, "关键帧应是四个数字[时间, 值, 入切线, 出切线]");
      else if (key[0].get<double>() <= last) Add(problems, kCurvesFile, field, "关键帧的时间应递增");
      else last = key[0].get<double>();
    }
  }
}

}  // namespace

void CheckTemplates(const std::string& folder, const LocalizationTable& localization,
                    std::vector<DataProblem>& problems) {
  CheckLuckyTable(folder, localization, problems);
  CheckCurves(folder, problems);
}

}  // namespace Ostrel::DataCheck
