/*
 * Runs the data check over a folder and words its result. RunOn loads the tables and the skills;
 * CheckLoaded reads what the caller did not supply, checks the files that stand alone, and then
 * runs the passes over one DataSet, so a caller that already holds the loaded data can enter
 * there. Problems are appended to one shared list along the way, NoErrors decides the outcome from
 * it, and Report turns the lines into text.
 */
#include "data/check/data_check.h"

#include <fmt/format.h>

#include <memory>

#include "data/check/check_passes.h"
#include "data/check/data_files.h"
#include "data/check/table_rules.h"
#include "engine/assets/data_folder.h"

namespace Ostrel::DataCheck {

void CheckTables(const DataSet& data, ProblemSink& sink) {
#define OSTREL_RUN_FAMILY_CHECKS(Family) Check##Family##Rules(data, sink);
  // A family X in the list becomes the call CheckXRules(data, sink), so a new family needs a
  // function of that name.
  OSTREL_TABLE_FAMILIES(OSTREL_RUN_FAMILY_CHECKS)
#undef OSTREL_RUN_FAMILY_CHECKS
}

void CheckLoaded(const std::string& folder, const Loaded& loaded, std::vector<DataProblem>& problems) {
  // Declared at function level because data below may refer to it until the last pass ends.
  LocalizationTable ownLocalization;
  const LocalizationTable* localization = loaded.localization;
  if (localization) {
    if (loaded.localizationIssues) ReportLocalizationIssues(*loaded.localizationIssues, problems);
  } else {
    ReadLocalization(folder, ownLocalization, problems);
    localization = &ownLocalization;
  }
  std::vector<AtlasSprites> atlases;
  ReadAtlases(folder, atlases, problems);
  CheckConfigs(folder, problems);
  CheckSkeletons(folder, problems);
  CheckTrees(folder, problems);
  // Needs the localization from above: the text keys of the templates are looked up in it.
  CheckTemplates(folder, *localization, problems);

  LevelList ownLevels;
  const LevelList* levels = loaded.levels;
  if (!levels) {
    ownLevels.Load(folder, problems);
    levels = &ownLevels;
  }

  const DataSet data{folder, loaded.tables, loaded.skills, *localization, atlases, *levels};
  ProblemSink sink(problems);
#define OSTREL_RUN_CHECK_PASS(Name) Check##Name(data, sink);
  OSTREL_CHECK_PASSES(OSTREL_RUN_CHECK_PASS)
#undef OSTREL_RUN_CHECK_PASS
}

// Looks at the whole list, so errors already in it before a RunOn call make that call return
// false; the overload for text lines starts from a fresh list.
bool NoErrors(const std::vector<DataProblem>& problems) {
  return std::none_of(problems.begin(), problems.end(), [](const auto& p) { return !p.warning; });
}

bool RunOn(const std::string& folder, std::vector<DataProblem>& problems) {
  auto tables = std::make_unique<TableSet>();
  tables->LoadAll(folder, problems);
  SkillCatalogue skills;
  skills.Load(folder, problems);
  CheckLoaded(folder, Loaded{*tables, skills}, problems);
  return NoErrors(problems);
}

bool RunOn(const std::string& folder, std::vector<std::string>& problems) {
  std::vector<DataProblem> found;
  const bool ok = RunOn(folder, found);
  for (const auto& p : found) problems.push_back(p.Text());
  return ok;
}

bool Run(std::vector<std::string>& problems) { return RunOn(engine::DataFolder::Root(), problems); }

std::string Report(const std::vector<std::string>& problems) {
  if (problems.empty()) return "数据检查通过";
  // Only the prefix tells a warning from an error here. Three lines, one of them with the prefix,
  // give errors = 2 and the last form of the headline.
  const auto warnings = std::count_if(problems.begin(), problems.end(),
                                      [](const std::string& p) { return p.starts_with("(警告)"); });
  const auto errors = static_cast<long>(problems.size()) - warnings;
  std::string s = errors == 0     ? fmt::format("数据检查通过, 有{}个警告:", warnings)
                  : warnings == 0 ? fmt::format("数据检查发现{}个问题:", errors)
                                  : fmt::format("数据检查发现{}个问题和{}个警告:", errors, warnings);
  for (const auto& p : problems) {
    s += "\n  ";
    s += p;
  }
  return s;
}

}  // namespace Ostrel::DataCheck
