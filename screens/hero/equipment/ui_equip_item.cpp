/*
 * Builds the equipment cell and carries it through its life in a pool. BuildTemplate creates the
 * layers and loads the sprite tables, Init fills them from an item and gives the cell a tap that
 * opens the detail, and OnRecycle strips item, tap and scale for the next user. A screen that
 * wants another tap must call ResetEvent after Init, because Init replaces whatever was set
 * before.
 */
#include "screens/hero/equipment/ui_equip_item.h"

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
#include "engine/assets/sprite_library.h"

namespace Ostrel {

namespace {

// Returns null for an index outside the table, which SetSprite then ignores. A part of 0, for
// example, gives index -1, and the image keeps the sprite it had.
template <class Table>
const engine::gfx::Sprite* Entry(const Table& table, int index) {
  return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : nullptr;
}

// A null sprite leaves the image unchanged; it does not clear it.
void SetSprite(engine::ui::Image* image, const engine::gfx::Sprite* sprite) {
  if (image && sprite) image->set_sprite(sprite);
}

void Show(engine::ui::Image* image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

// The record shares ownership of the item, so the detail works on the same object as the cell and
// keeps it alive if the cell is recycled meanwhile.
void OpenDetail(const std::shared_ptr<EquipmentData>& data) {
  auto record = std::make_shared<UIEquipmentDetailData>();
  record->EquipmentData = data;
  OpenPanel(PanelID::UIEquipmentDetail, UILevel::PopUI, std::move(record));
}

}  // namespace

engine::GameObject* UIEquipItem::BuildTemplate(engine::GameObject* parent) {
  using engine::SpriteLibrary;
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIEquipItem>();
  for (int i = 0; i < 6; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Frame names count from 1 and badge names from 0, so colour index 0 pairs "Img_goty_gezi1"
    // with "Img_goty_bwdi0".
    cell->frameSprites[at] = SpriteLibrary::Get("Img_goty_gezi" + std::to_string(i + 1));
    cell->equipTypeContainerSprites[at] = SpriteLibrary::Get("Img_goty_bwdi" + std::to_string(i));
    cell->forgeCountContainerSprites[at] = SpriteLibrary::Get("Img_goty_bwdi" + std::to_string(i));
  }
  for (int part = 1; part <= 4; ++part)
    cell->equipTypeSprites[static_cast<std::size_t>(part - 1)] = SpriteLibrary::Get("Img_goty_bw" +
                                                                                    std::to_string(part));
  // The clear image gives the button a surface over the whole cell. The images inside Container
  // opt out of raycasts so that they do not take the tap.
  root.Image().Color(engine::Color::Clear()).Button().Bind(cell->button_);
  root.Child("Container", [&](UINode& body) {
    body.Stretch().Bind(cell->Container);
    body.Child("EquipContainer", [&](UINode& bg) {
      bg.Stretch()
          .Image("Img_goty_gezi1")
          .NoRaycast()
          .Bind(cell->EquipContainer)
          .Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(Palette::kCellPlate).NoRaycast(); })
          .Child("EquipIcon", [&](UINode& n) { n.Stretch(22, 22, 22, 22).Image().NoRaycast().Bind(cell->EquipIcon); })
          .Child("EquipFrame", [&](UINode& n) {
            n.Stretch().Image().Color({1, 0.9f, 0.4f, 0.5f}).NoRaycast().Bind(cell->EquipFrame);
            n.Active(false);
          });
    });
    body.Child("SuperIcon", [&](UINode& n) {
      n.Anchor(0, 1)
          .Pivot(0, 1)
          .At(6, -6)
          .Size(64, 34)
          .Image()
          .Color({0.85f, 0.2f, 0.25f, 1})
          .NoRaycast()
          .Bind(cell->SuperIcon)
          .Child("Label", [](UINode& l) {
            l.Stretch().Text("SSR", 24).Bold().TextColor({1, 0.92f, 0.5f, 1});
          });
      n.Active(false);
    });
    body.Child("EquipTypeContainer", [&](UINode& n) {
      n.Anchor(1, 1)
          .Pivot(1, 1)
          .At(-6, -6)
          .Size(48, 48)
          .Image()
          .NoRaycast()
          .Bind(cell->EquipTypeContainer)
          .Child("EquipTypeIcon",
                 [&](UINode& i) { i.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(cell->EquipTypeIcon); });
    });
    body.Child("ForgeCountContainer", [&](UINode& n) {
      n.Anchor(1, 0.5f)
          .Pivot(1, 0.5f)
          .At(-6, 6)
          .Size(60, 40)
          .Image()
          .NoRaycast()
          .Bind(cell->ForgeCountContainer)
          .Child("ForgeCountText", [&](UINode& t) {
            t.Stretch()
                .Text("", 26)
                .BestFit(16, 26)
                .Bold()
                .TextColor(engine::Color::White())
                .Bind(cell->ForgeCountText);
          });
      n.Active(false);
    });
    body.Child("LevelText", [&](UINode& n) {
      // Anchored across the full width, so -20 is a margin: on a body 180 wide the text gets 160,
      // with 10 free on each side.
      n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 8);
      n.rect()->set_sizeDelta({-20, 40});
      n.Text("", 30, engine::ui::TextAnchor::LowerLeft)
          .BestFit(16, 30)
          .Bold()
          .TextColor(engine::Color::White())
          .Bind(cell->LevelText);
    });
    body.Child("LockIcon", [&](UINode& n) {
      n.Anchor(1, 0)
          .Pivot(1, 0)
          .At(-8, 8)
          .Size(36, 36)
          .Image()
          .Color({0.75f, 0.78f, 0.85f, 1})
          .NoRaycast()
          .Bind(cell->LockIcon);
      n.Active(false);
    });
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
    // Has the same place and size as CanUpgradeIcon, so the two cover each other if both are
    // shown. Init does not touch this one; its visibility is up to the cell's user.
    body.Child("CanEquipIcon", [&](UINode& n) {
      n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(8, 0).Size(34, 42).Image().NoRaycast().Bind(cell->CanEquipIcon);
      n.Active(false);
    });
  });
  return root.go();
}

engine::RectTransform* UIEquipItem::SelfRectTransform() const { return transform(); }

// Takes a share of the item and redraws the whole cell from it. With null it only drops the old
// item and returns, leaving the earlier look and tap in place.
void UIEquipItem::Init(std::shared_ptr<EquipmentData> data) {
  equipmentData = std::move(data);
  const EquipmentData* e = equipmentData.get();
  if (!e) return;
  const int colour = e->QuiltyColorIndex();
  Show(SuperIcon, e->IsSSR == 1);
  if (AtlasManager* atlas = GameEntry::Atlas(); atlas && !e->IconName.empty())
    SetSprite(EquipIcon, atlas->LoadSprite(AtlasType::IconAtlas, e->IconName));
  // Each Init hides the highlight, so a user that wants it must show it afterwards.
  Show(EquipFrame, false);
  SetSprite(EquipContainer, Entry(frameSprites, colour));
  SetSprite(EquipTypeContainer, Entry(equipTypeContainerSprites, colour));
  SetSprite(ForgeCountContainer, Entry(forgeCountContainerSprites, colour));
  SetSprite(EquipTypeIcon, Entry(equipTypeSprites, e->PartId - 1));
  const int step = e->CombineIndex();
  // The badge shows only from step 1 on: step 0 hides it, step 2 reads "+2".
  Show(ForgeCountContainer, step != 0);
  if (ForgeCountText) ForgeCountText->set_text("+" + std::to_string(step));
  if (LevelText) LevelText->set_text("Lv." + std::to_string(e->CurLevel()));
  if (CanUpgradeIcon) Show(CanUpgradeIcon, e->CanUp());
  Show(LockIcon, e->IsLocked());
  // The action reads equipmentData when the tap comes, not now, so it opens the item the cell
  // holds at that moment.
  ResetEvent([this] { OpenDetail(equipmentData); });
}

// Removes the old listeners first, so a cell that is filled repeatedly still reacts once per tap.
// An empty action leaves it with no tap at all.
void UIEquipItem::ResetEvent(std::function<void()> action) {
  ClearEvent();
  if (button_ && action) button_->onClick().AddListener(std::move(action));
}

void UIEquipItem::ClearEvent() {
  if (button_) button_->onClick().RemoveAllListeners();
}

// Runs the button's listeners from code, exactly as ResetEvent left them, without testing here
// whether the button is interactable.
void UIEquipItem::OnClick() {
  if (button_) button_->onClick().Invoke();
}

// Returns the cell to a neutral state for the pool. Tweens are cleared before the scales are
// reset, since one still running could overwrite them; both root and Container are reset because
// either may have been scaled.
void UIEquipItem::OnRecycle() {
  PoolObj::OnRecycle();
  TweenCacheHelper::ClearObjectCache(this);
  if (Container) Container->set_localScale(engine::Vec3::One());
  transform()->set_localScale(engine::Vec3::One());
  if (button_) button_->set_interactable(false);
  // The next user gives its own tap and record.
  ClearEvent();
  equipmentData.reset();
}

// The default tap captures this cell, so the listeners are dropped together with the tweens before
// the object goes.
void UIEquipItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  ClearEvent();
}

}  // namespace Ostrel
