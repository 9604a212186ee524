/*
 * Builds a full-size panel with a 70% black backdrop and the UIPet component.
 */
#include "screens/companions/ui_pet.h"

#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIPet::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0, 0, 0, 0.7f});
  root.Add<UIPet>();
  return root.go();
}

}  // namespace Ostrel
