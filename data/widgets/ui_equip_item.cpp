/*
 * Builds the equipment cell and fills it from an item. BuildTemplate creates the nodes and stores
 * the sprite tables in the cell; Init then picks sprites from those tables by the item's colour
 * and part, sets the texts and marks, and installs the default tap through ResetEvent. OnRecycle
 * drops the item and the listeners, so a pooled cell needs Init again before it shows another
 * item.
 */
#include "data/widgets/ui_equip_item.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/open_records.h"
#include "data/tables/equipment_tables.h"
#include "data/widgets/equip_cell_parts.h"

namespace Ostrel {

namespace {

using equipcell::Entry;
using equipcell::SetSprite;
using equipcell::Show;

// The record shares ownership of the item, so the pop-up's data stays alive even if the cell is
// recycled meanwhile.
void OpenDetail(const std::shared_ptr<EquipmentData>& data) {
  auto record = std::make_shared<UIEquipmentDetailData>();
  record->EquipmentData = data;
  OpenPanel(PanelID::UIEquipmentDetail, UILevel::PopUI, std::move(record));
}

}  // namespace

engine::GameObject* UIEquipItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIEquipItem>();
  equipcell::LoadColourSprites(cell->frameSprites, cell->forgeCountContainerSprites, cell->equipTypeContainerSprites,
                               cell->equipTypeSprites);
  // The clear image gives the button an area over the whole cell; the pictures above it are
  // NoRaycast, so they do not take the tap.
  root.Image().Color(engine::Color::Clear()).Button().Bind(cell->button_);
  root.Child("Container", [&](UINode& body) {
    body.Stretch().Bind(cell->Container);
    equipcell::Plate(body, {"EquipContainer", "EquipFrame"}, cell->EquipContainer, cell->EquipIcon, cell->EquipFrame);
    equipcell::Badges(body, {"SuperIcon", "EquipTypeIcon", "ForgeCountContainer", "ForgeCountText"},
                      cell->EquipTypeContainer, cell->EquipTypeIcon, cell->ForgeCountContainer, cell->ForgeCountText,
                      cell->SuperIcon);
    equipcell::LevelAndLock(body, "LevelText", cell->LevelText, cell->LockIcon);
    body.Child("CanUpgradeIcon", [&](UINode& n) {
      n.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(8, 0)
          .Size(34, 42)
          .Image()
          .Color({0.3f, 0.9f, 0.35f, 1})
          .NoRaycast()
          .Bind(cell->CanUpgradeIcon);
      n.Active(false);
    });
    body.Child("CanEquipIcon", [&](UINode& n) {
      n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(8, 0).Size(34, 42).Image().NoRaycast().Bind(cell->CanEquipIcon);
      n.Active(false);
    });
  });
  return root.go();
}

engine::RectTransform* UIEquipItem::SelfRectTransform() const { return transform(); }

// A null item is stored, but the pictures, texts and tap stay as they were.
void UIEquipItem::Init(std::shared_ptr<EquipmentData> data) {
  equipmentData = std::move(data);
  const EquipmentData* e = equipmentData.get();
  if (!e) return;
  const int colour = e->QuiltyColorIndex();
  Show(SuperIcon, e->IsSSR == 1);
  if (AtlasManager* atlas = GameEntry::Atlas(); atlas && !e->IconName.empty())
    SetSprite(EquipIcon, atlas->LoadSprite(AtlasType::IconAtlas, e->IconName));
  // Each item starts out unselected, whatever the cell showed before.
  Show(EquipFrame, false);
  SetSprite(EquipContainer, Entry(frameSprites, colour));
  SetSprite(EquipTypeContainer, Entry(equipTypeContainerSprites, colour));
  SetSprite(ForgeCountContainer, Entry(forgeCountContainerSprites, colour));
  // Parts count from 1 and the table from 0: part 4 reads entry 3. Part 0 would ask for entry -1,
  // for which Entry gives null and the badge keeps its picture.
  SetSprite(EquipTypeIcon, Entry(equipTypeSprites, e->PartId - 1));
  const int step = e->CombineIndex();
  // Step 0 hides the badge, so the "+0" written below is not seen.
  Show(ForgeCountContainer, step != 0);
  if (ForgeCountText) ForgeCountText->set_text("+" + std::to_string(step));
  if (LevelText) LevelText->set_text("Lv." + std::to_string(e->CurLevel()));
  // Tested here, although Show also accepts null, so that CanUp is not worked out for a cell
  // without the mark.
  if (CanUpgradeIcon) Show(CanUpgradeIcon, e->CanUp());
  Show(LockIcon, e->IsLocked());
  // The listener reads equipmentData when tapped, not now, so it opens the item the cell holds at
  // that moment.
  ResetEvent([this] { OpenDetail(equipmentData); });
}

// Clearing first keeps taps from piling up over repeated Init calls. An empty action leaves the
// button with no listener.
void UIEquipItem::ResetEvent(std::function<void()> action) {
  ClearEvent();
  if (button_ && action) button_->onClick().AddListener(std::move(action));
}

void UIEquipItem::ClearEvent() {
  if (button_) button_->onClick().RemoveAllListeners();
}

void UIEquipItem::OnClick() {
  if (button_) button_->onClick().Invoke();
}

void UIEquipItem::OnRecycle() {
  PoolObj::OnRecycle();
  TweenCacheHelper::ClearObjectCache(this);
  // The body and the root can be scaled separately, so both go back to full size for the next
  // user.
  if (Container) Container->set_localScale(engine::Vec3::One());
  transform()->set_localScale(engine::Vec3::One());
  if (button_) button_->set_interactable(false);
  // The next user gives its own tap and record.
  ClearEvent();
  equipmentData.reset();
}

// The default listener holds a plain pointer to this cell, so it must not outlive it.
void UIEquipItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  ClearEvent();
}

}  // namespace Ostrel
