/*
 * Drives one resource display: its flags, icon, text and tap actions. Listener ids are collected
 * as actions are added, so that the item can take back exactly its own listeners when it is
 * destroyed.
 */
#include "data/shell/resource_item.h"

#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

void ResourceItem::AddIconEnable(bool value) {
  addIconEnable = value;
  if (AddIcon) AddIcon->SetActive(value);
}

void ResourceItem::EnableRedPoint(bool value) {
  enableRedPoint = value;
  if (RedPoint) RedPoint->SetActive(value);
}

void ResourceItem::ApplyFlags() {
  AddIconEnable(addIconEnable);
  EnableRedPoint(enableRedPoint);
}

// Several actions may be added and each keeps its own id. An empty action, or an item without an
// icon button, adds nothing.
void ResourceItem::AddClickEvent(std::function<void()> action) {
  if (!ResourceIcon || !action) return;
  listened_ = ResourceIcon;
  listeners_.push_back(ResourceIcon->onClick().AddListener(std::move(action)));
}

void ResourceItem::RemoveAllClickEvents() {
  if (MyButton* icon = listened_.Get())
    for (int id : listeners_) icon->onClick().RemoveListener(id);
  // The ids are dropped even when the button has already gone, since they mean nothing without it.
  listeners_.clear();
}

void ResourceItem::SetIcon(const engine::gfx::Sprite* sprite) {
  if (IconImage && sprite) IconImage->set_sprite(sprite);
}

void ResourceItem::SetIcon(std::string_view iconName) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (atlas) SetIcon(atlas->LoadSprite(AtlasType::IconAtlas, iconName));
}

void ResourceItem::SetValue(const std::string& text) {
  // Unchanged text is not set again.
  if (ResourceValue && ResourceValue->text() != text) ResourceValue->set_text(text);
}

void ResourceItem::OnDestroy() {
  RemoveAllClickEvents();
  if (MyButton* icon = listened_.Get()) engine::DOKill(icon->transform());
  engine::Component::OnDestroy();
}

}  // namespace Ostrel
