#pragma once
// The flying knife's pooled widget: two looks, each a small blade with its trail.
#include <string_view>

#include "battle/sim/knife_item_base.h"

namespace Ostrel {

class UIKnifeItem : public KnifeItemBase {
 public:
  static constexpr std::string_view Name = KnifeItemBase::kTemplateName;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
