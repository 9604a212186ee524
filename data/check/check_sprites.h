#pragma once
// The sprite pass of the data check: every sprite a table row or the skill
// catalogue names is in the atlas the game looks it up in (a name missing
// there shows nothing).
#include <string>
#include <string_view>
#include <vector>

#include "data/check/check_pass.h"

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

// Every sprite the tables and the skill catalogue name, in table order.
std::vector<SpriteUse> TableSprites(const TableSet& tables, const SkillCatalogue& skills);

// Reports each use of a sprite its atlas lacks, at the table, row and field;
// an atlas that did not read is skipped (its reader reported it).
void CheckSpriteUses(const std::vector<SpriteUse>& uses, const DataSet& data, ProblemSink& sink);

}  // namespace Ostrel::DataCheck
