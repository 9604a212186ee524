/*
 * Builds and fills two pooled cells: one draws an owned item, the other a material amount or the
 * placeholder of a forge slot. BuildTemplate lays out the nodes and binds them to the component's
 * fields; the setters then swap sprites, texts and visibility on those bound fields. Both cells
 * pick their art by colour index and part from arrays filled while the template is built. Click
 * listeners are added per use and dropped on recycle, so a cell taken from the pool again has to
 * be wired again.
 */
#include "screens/hero/forge/ui_equip_synthesis_item.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/tables/equipment_tables.h"
#include "data/widgets/equip_cell_parts.h"
#include "engine/tween/tween.h"

namespace Ostrel {

namespace {

using equipcell::Entry;
using equipcell::SetSprite;
using equipcell::Show;

// An icon-atlas picture; a name the atlas lacks leaves the old one.
bool SetIcon(engine::ui::Image* image, std::string_view name, bool nativeSize) {
  // With no atlas or an empty name the sprite stays null, so both cases end in the same early
  // return as a missing picture.
  AtlasManager* atlas = GameEntry::Atlas();
  const engine::gfx::Sprite* sprite = atlas && !name.empty() ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
  if (!image || !sprite) return false;
  image->set_sprite(sprite);
  // Has to follow set_sprite, because the size is taken from the sprite the image now holds.
  if (nativeSize) image->SetNativeSize();
  return true;
}

constexpr equipcell::BadgeNames kBadges{"SupperIcon", "TypeIcon", "ComposCountContainer", "ComposCount"};

// Adds a stretched, tinted child that starts hidden and hands its image back through field.
void Mask(UINode& body, const char* name, engine::Color colour, engine::ui::Image*& field) {
  // Raycast on: it covers the cell, so a masked cell takes no taps.
  body.Child(name, [&](UINode& n) {
    n.Stretch().Image().Color(colour).Bind(field);
    n.Active(false);
  });
}

}  // namespace

// ---- UIEquipSynthesisItem

engine::GameObject* UIEquipSynthesisItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIEquipSynthesisItem>();
  equipcell::LoadColourSprites(cell->bgSprites, cell->composCountContainerSprites, cell->equipTypeContainerSprites,
                               cell->typeIconSprites);
  // The root's image is fully transparent: it gives the button a surface for taps, while the art
  // sits in Container and can be scaled without changing the root's own rect.
  root.Image().Color(engine::Color::Clear()).Button().Bind(cell->button_);
  root.Child("Container", [&](UINode& body) {
    body.Stretch().Bind(cell->Container);
    equipcell::Plate(body, {"Bg", "Frame"}, cell->Bg, cell->EquipIcon, cell->Frame);
    equipcell::Badges(body, kBadges, cell->EquipTypeContainer, cell->TypeIcon, cell->ComposCountContainer,
                      cell->ComposCount, cell->SupperIcon);
    equipcell::LevelAndLock(body, "EquipLevel", cell->EquipLevel, cell->LockIcon);
    body.Child("SelectMask", [&](UINode& n) {
      // Unlike FullMask, the worn mask takes no raycasts, so a worn item's cell still reports its
      // tap.
      n.Stretch().Image().Color({0, 0, 0, 0.45f}).NoRaycast().Bind(cell->SelectMask);
      n.Child("SelectText", [&](UINode& t) {
        t.Stretch()
            .LocText("已穿戴", 32)
            .BestFit(16, 32)
            .Bold()
            .TextColor(engine::Color::White())
            .Bind(cell->SelectText);
      });
      n.Active(false);
    });
    Mask(body, "FullMask", {0, 0, 0, 0.6f}, cell->FullMask);
    // Added after FullMask so that the tick is drawn above the dimming when EnableSelect shows
    // both.
    body.Child("SelectIcon", [&](UINode& n) {
      n.Size(80, 80).Image().Color({0.3f, 0.9f, 0.35f, 1}).NoRaycast().Bind(cell->SelectIcon);
      n.Active(false);
    });
  });
  return root.go();
}

engine::RectTransform* UIEquipSynthesisItem::SelfRT() const { return transform(); }

// Null is stored too, but nothing is redrawn then, so the previous picture stays. For a real item
// the badges are switched both on and off, because a reused cell still carries the state of the
// item before.
void UIEquipSynthesisItem::SetData(std::shared_ptr<EquipmentData> data) {
  equipmentData = std::move(data);
  const EquipmentData* e = equipmentData.get();
  if (!e) return;
  const int colour = e->QuiltyColorIndex();
  Show(Frame, false);
  Show(SupperIcon, e->IsSSR == 1);
  Show(SelectMask, e->IsEquipped());
  Show(LockIcon, e->IsLocked());
  SetSprite(Bg, Entry(bgSprites, colour));
  SetSprite(ComposCountContainer, Entry(composCountContainerSprites, colour));
  SetSprite(EquipTypeContainer, Entry(equipTypeContainerSprites, colour));
  // PartId starts at 1 and the array at 0: part 3 reads entry 2.
  SetSprite(TypeIcon, Entry(typeIconSprites, e->PartId - 1));
  // Step 0 hides the badge, although its text is still written as "+0"; step 2 shows "+2".
  Show(ComposCountContainer, e->CombineIndex() != 0);
  if (ComposCount) ComposCount->set_text("+" + std::to_string(e->CombineIndex()));
  SetIcon(EquipIcon, e->IconName, false);
  if (EquipLevel) EquipLevel->set_text("Lv." + std::to_string(e->CurLevel()));
}

// Listeners add up: a second call without RemoveClickEvent in between makes one tap run both
// actions. An empty action is ignored.
void UIEquipSynthesisItem::AddClickEvent(std::function<void()> action) {
  if (button_ && action) button_->onClick().AddListener(std::move(action));
}

void UIEquipSynthesisItem::RemoveClickEvent() {
  if (button_) button_->onClick().RemoveAllListeners();
}

// Moves the flag, the button, the mask and the tick together. Passing false also lowers a mask
// raised by EnableFullMask and gives taps back, so a caller that wants the cell masked raises the
// mask after this call.
void UIEquipSynthesisItem::EnableSelect(bool select) {
  isSelect = select;
  if (button_) button_->set_interactable(!select);
  Show(FullMask, select);
  Show(SelectIcon, select);
}

// Raising the mask also ends a selection. Lowering it leaves isSelect alone, so a picked cell is
// released with EnableSelect(false), not from here.
void UIEquipSynthesisItem::EnableFullMask(bool enable) {
  Show(FullMask, enable);
  if (button_) button_->set_interactable(!enable);
  if (!enable) return;
  Show(SelectIcon, false);
  isSelect = false;
}

void UIEquipSynthesisItem::OnRecycle() {
  PoolObj::OnRecycle();
  TweenCacheHelper::ClearObjectCache(this);
  // The scales are reset after the cached tweens are cleared, so that a scale left halfway by one
  // of them does not reach the next use. equipmentData is not cleared here; the next SetData
  // replaces it.
  transform()->set_localScale(engine::Vec3::One());
  if (Container) Container->set_localScale(engine::Vec3::One());
  RemoveClickEvent();
  EnableSelect(false);
}

void UIEquipSynthesisItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  RemoveClickEvent();
  // The button sits on the root, so this ends tweens that target the cell's own transform without
  // being in the object cache.
  if (button_) engine::DOKill(button_->transform());
}

// ---- UIEquipSynthesisCombineItem

engine::GameObject* UIEquipSynthesisCombineItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIEquipSynthesisCombineItem>();
  equipcell::LoadColourSprites(cell->frameSprites, cell->composCountContainerSprites, cell->equipTypeContainerSprites,
                               cell->equipTypeIconSprites);
  root.Child("Bg", [&](UINode& bg) {
    // Bg and button_ are bound to the same node: here the visible background is itself the tap
    // surface.
    bg.Stretch().Image("Img_goty_gezi4").Button().Bind(cell->Bg).Bind(cell->button_);
    bg.Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(Palette::kCellPlate).NoRaycast(); });
    bg.Child("CombineIcon", [&](UINode& n) { n.Size(136, 136).Image().NoRaycast().Bind(cell->CombineIcon); });
    equipcell::Badges(bg, kBadges, cell->EquipTypeContainer, cell->TypeIcon, cell->ComposCountContainer,
                      cell->ComposCount, cell->SupperIcon);
    bg.Child("CountText", [&](UINode& n) {
      n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 6);
      // The anchors span the parent's width, so -16 means 16 less than that width: 180 - 16 = 164
      // wide, and 48 high.
      n.rect()->set_sizeDelta({-16, 48});
      n.Text("x0", 36, engine::ui::TextAnchor::LowerRight)
          .BestFit(20, 36)
          .Bold()
          .TextColor(engine::Color::White())
          .Bind(cell->CountText);
    });
    Mask(bg, "FullMask", {0, 0, 0, 0.6f}, cell->FullMask);
  });
  return root.go();
}

void UIEquipSynthesisCombineItem::SetIsEnableFullMask(bool value) {
  fullMask_ = value;
  Show(FullMask, value);
}

// Stores the amount and prints it; SetCountText alone changes the print and leaves Count() as it
// was.
void UIEquipSynthesisCombineItem::SetCount(int value) {
  count_ = value;
  SetCountText(value);
}

void UIEquipSynthesisCombineItem::SetCountText(int count) {
  if (CountText) CountText->set_text("x" + std::to_string(count));
}

void UIEquipSynthesisCombineItem::SetDate(const EquipmentData& data) {
  const int colour = data.QuiltyColorIndex();
  // A placeholder has no amount. SetCount and SetCountText do not show the text again once it is
  // hidden here.
  Show(CountText, false);
  SetSprite(Bg, Entry(frameSprites, colour));
  const int step = data.CombineIndex();
  Show(ComposCount, true);
  if (ComposCount) ComposCount->set_text("+" + std::to_string(step));
  SetSprite(ComposCountContainer, Entry(composCountContainerSprites, colour));
  Show(ComposCountContainer, step > 0);
  // Shown explicitly, because SetCombineByEquipData may have hidden it on this same cell.
  Show(EquipTypeContainer, true);
  SetSprite(EquipTypeContainer, Entry(equipTypeContainerSprites, colour));
  Show(SupperIcon, data.IsSSR == 1);
  SetSprite(TypeIcon, Entry(equipTypeIconSprites, data.PartId - 1));
  SetIcon(CombineIcon, data.IconName, true);
}

void UIEquipSynthesisCombineItem::SetCombineByEquipData(const EquipmentData& data) {
  Show(CountText, false);
  Show(SupperIcon, false);
  const int colour = data.QuiltyColorIndex();
  // Below colour index 3 the method stops after hiding the amount and the SSR mark; frame, badges
  // and icon keep what was set before.
  if (colour < 3) return;
  SetSprite(Bg, Entry(frameSprites, colour));
  Show(EquipTypeContainer, false);
  Show(ComposCountContainer, false);
  static constexpr std::string_view kParts[] = {"wq", "yf", "jz", "xl"};
  if (data.PartId < 1 || data.PartId > 4) return;
  // The name is the prefix, the part's code and colour - 2: part 1 at colour 3 gives Img_goty_wq1,
  // part 4 at colour 5 gives Img_goty_xl3.
  SetIcon(CombineIcon,
          "Img_goty_" + std::string(kParts[static_cast<std::size_t>(data.PartId - 1)]) + std::to_string(colour - 2),
          true);
}

void UIEquipSynthesisCombineItem::AddClickEvent(std::function<void()> action) {
  if (button_ && action) button_->onClick().AddListener(std::move(action));
}

// fullMask_ and count_ are not reset here, so the next user of the cell sets both.
void UIEquipSynthesisCombineItem::OnRecycle() {
  PoolObj::OnRecycle();
  if (button_) {
    button_->onClick().RemoveAllListeners();
    engine::DOKill(button_->transform());
  }
}

void UIEquipSynthesisCombineItem::OnDestroyed() {
  if (button_) {
    button_->onClick().RemoveAllListeners();
    engine::DOKill(button_->transform());
  }
}

}  // namespace Ostrel
