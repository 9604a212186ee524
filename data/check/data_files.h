#pragma once
// The data files besides the tables and the skill catalogue, read for the
// data check: each is parsed (a fault located by line and column) and its
// content checked where it is read. The localization table and the atlases
// are kept in the data set for the passes.
#include <string>
#include <vector>

#include "data/check/check_pass.h"

namespace Ostrel::DataCheck {

inline constexpr const char* kLocalizationFile = "JsonData/Localization.json";

void ReadLocalization(const std::string& folder, LocalizationTable& table, std::vector<DataProblem>& problems);
void ReportLocalizationIssues(const std::vector<LocalizationIssue>& issues, std::vector<DataProblem>& problems);
void ReadAtlases(const std::string& folder, std::vector<AtlasSprites>& atlases, std::vector<DataProblem>& problems);
// "Configs/<record>.json" for every configuration record.
void CheckConfigs(const std::string& folder, std::vector<DataProblem>& problems);
// Every "Skeletons/*.json".
void CheckSkeletons(const std::string& folder, std::vector<DataProblem>& problems);
// "BehaviourTrees/*.json", when present.
void CheckTrees(const std::string& folder, std::vector<DataProblem>& problems);
// The files of "Templates/" that panels read: the lucky-day table and the
// merchant curves. Key names are checked against the localization table.
void CheckTemplates(const std::string& folder, const LocalizationTable& localization,
                    std::vector<DataProblem>& problems);

}  // namespace Ostrel::DataCheck
