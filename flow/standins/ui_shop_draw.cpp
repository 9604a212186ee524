#include "flow/standins/ui_shop_draw.h"

#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIShopDraw::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UIShopDraw").Stretch().Image().Color({0, 0, 0, 0.7f});
  root.Add<UIShopDraw>();
  return root.go();
}

}  // namespace Ostrel
