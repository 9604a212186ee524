#pragma once
// The entry cell of one dungeon, as the events hub places it: the dungeon
// screens build the cell (template "UIDungeonItem"), the hub takes one from
// the pool by that name for each dungeon and hands it its DungeonInfo.
#include <string_view>

#include "core/pool/pool_obj.h"

namespace Ostrel {

class DungeonInfo;

class DungeonCellBase : public PoolObj {
 public:
  static constexpr std::string_view kTemplateName = "UIDungeonItem";
  virtual void Init(DungeonInfo* info) = 0;
};

}  // namespace Ostrel
