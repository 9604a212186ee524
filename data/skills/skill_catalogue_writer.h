#pragma once
// The skill catalogue file as the skill editors save it: the whole list in
// its order, one compact line of UTF-8, every member of every record in a
// fixed order, the derived name and descriptions included (computed in the
// current language and run state). Read back, it gives the same records.
#include <memory>
#include <string>
#include <vector>

#include "data/skills/skill_data.h"
#include "engine/assets/data_folder.h"

namespace Ostrel {

// The file's text for skills, in their order.
std::string SkillCatalogueText(const std::vector<std::shared_ptr<SkillData>>& skills);

// Replaces the catalogue file of the data folder in use with the text of
// skills. Nothing else: the catalogue in memory is neither reloaded nor
// regrouped. A failure keeps the old file and hands back its reason.
engine::DataFolder::WriteResult WriteSkillCatalogue(const std::vector<std::shared_ptr<SkillData>>& skills);

}  // namespace Ostrel
