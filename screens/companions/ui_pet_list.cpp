/*
 * Builds a full-size panel with a 70% black backdrop and the UIPetList component on it.
 */
#include "screens/companions/ui_pet_list.h"

#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIPetList::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0, 0, 0, 0.7f});
  root.Add<UIPetList>();
  return root.go();
}

}  // namespace Ostrel
