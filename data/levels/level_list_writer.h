#pragma once
// The level list file as the level editor saves it: the whole list in its
// order, one compact line of UTF-8, every member of every record in a fixed
// order, run state included as it stands in memory and the display name of
// each level by its position. Read back, it gives the same levels.
#include <string>
#include <vector>

#include "data/levels/level_data.h"
#include "engine/assets/data_folder.h"

namespace Ostrel {

// The file's text for levels, in their order.
std::string LevelListText(const std::vector<LevelData>& levels);

// Replaces the level list file of the data folder in use with the text of
// levels. A failure keeps the old file and hands back its reason.
engine::DataFolder::WriteResult WriteLevelList(const std::vector<LevelData>& levels);

}  // namespace Ostrel
