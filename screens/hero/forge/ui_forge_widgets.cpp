#include "screens/hero/forge/ui_forge_widgets.h"

#include "core/widgets/my_button.h"
#include "engine/ui/graphic.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"

namespace Ostrel {

bool NeedItem::IsFree() const {
  const bool itemHidden = !Item || !Item->gameObject()->activeSelf();
  return itemHidden && CombineItem && CombineItem->IsEnableFullMask();
}

void QuickCraftButton::EnableButton(bool enable) {
  if (Image) {
    if (const engine::gfx::Sprite* look = imgBgs[enable ? 1 : 0]) Image->set_sprite(look);
  }
  if (Button) Button->set_interactable(enable);
}

void QuickCraftButton::AddClickEvent(std::function<void()> action) {
  if (Button && action) Button->onClick().AddListener(std::move(action));
}

void QuickCraftButton::OnDestroy() {
  if (Button) Button->onClick().RemoveAllListeners();
}

}  // namespace Ostrel
