/*
 * Gives the single-chest draw screen a template: a full-screen dark, translucent image carrying
 * the panel component.
 */
#include "flow/standins/ui_shop_single_draw.h"

#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIShopSingleDraw::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UIShopSingleDraw").Stretch().Image().Color({0, 0, 0, 0.7f});
  root.Add<UIShopSingleDraw>();
  return root.go();
}

}  // namespace Ostrel
