#pragma once
// The sprite part of the data check: every sprite a table row names is in
// the atlas the game looks it up in (a name missing there shows nothing).
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/skills/skill_data.h"
#include "data/table_set.h"

namespace Ostrel::DataCheck {

// One sprite named by a table, with the atlas it is looked up in.
struct SpriteUse {
  std::string sprite;
  std::string_view atlas;  // an AtlasType name
  std::string file;
  int row = 0;
  std::string id;
  std::string field;
};

// Atlas name -> its sprite names.
using AtlasSprites = std::unordered_map<std::string, std::unordered_set<std::string>>;

// Every sprite the tables and the skill catalogue name, in table order.
std::vector<SpriteUse> TableSprites(const TableSet& tables, const std::vector<SkillData>& skills);

// Reports each use of a sprite its atlas lacks, at the table, row and field.
void CheckSprites(const std::vector<SpriteUse>& uses, const AtlasSprites& atlases, std::vector<DataProblem>& problems);

// Reads folder/Atlases/<atlas>.json of the four atlases; an atlas that cannot
// be read is reported and left out (its uses are then not reported again).
void ReadAtlases(const std::string& folder, AtlasSprites& atlases, std::vector<DataProblem>& problems);

}  // namespace Ostrel::DataCheck
