#pragma once
// One buff icon under a fighter's HP bar: the buff's icon and its stacks.
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Ostrel {

struct BuffData;

class UIBuffInfo : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIBuffInfo";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* imgIcon = nullptr;
  engine::ui::Text* txtCount = nullptr;
  BuffData* Data = nullptr;

  // Shows the record: its icon, and its stacks when it has any (decided
  // here, once per icon).
  void Init(BuffData* data);
  // A new stack of the same record: only the count text changes.
  void RefreshCount();
};

}  // namespace Ostrel
