/*
 * Builds the shop's equipment cell and opens the item preview behind it. Build lays out the nodes
 * and binds them to the cell's fields, then SetData fills them from a table row and wires the tap
 * once. A tap hands the current row to OpenEquipmentPreview, which works on a copy so the shared
 * table row stays as it was.
 */
#include "shop/chests/shop_equip_cell.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/equipment_manager.h"
#include "data/open_records.h"
#include "data/tables/equipment_tables.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

// Frame colours by colour index 0..5.
constexpr std::array<engine::Color, 6> kFrames = {{{0.45f, 0.48f, 0.55f, 1},
                                                   {0.25f, 0.62f, 0.32f, 1},
                                                   {0.22f, 0.45f, 0.85f, 1},
                                                   {0.62f, 0.3f, 0.78f, 1},
                                                   {0.9f, 0.62f, 0.15f, 1},
                                                   {0.78f, 0.2f, 0.25f, 1}}};

}  // namespace

void OpenEquipmentPreview(const EquipmentData& row, int quality) {
  auto copy = std::make_shared<EquipmentData>(row);
  if (EquipmentManager* manager = GameEntry::Equipment()) copy->GUID = manager->GlobalPreviewGUID();
  // Set before the colour index is read below, so the preview's colour is that of the requested
  // quality, not the row's own.
  copy->SetQualityLv(quality);
  auto record = std::make_shared<UIEquipmentDetailData>();
  record->EquipmentData = copy;
  record->IsPreview = true;
  record->PreviewQuilty = copy->QuiltyColorIndex();
  OpenPanel(PanelID::UIEquipmentDetail, UILevel::PopUI, record);
}

ShopEquipCell* ShopEquipCell::Build(UINode& node, float width, float height) {
  auto* cell = node.Add<ShopEquipCell>();
  // The frame is a square that leaves 44 units for the name, which is 40 high, so they never
  // overlap: a cell 160 wide and 184 high gets a frame of 140.
  const float side = std::min(width, height - 44);
  node.Child("Frame", [&](UINode& f) {
    f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(side, side).Image().Color(kFrames[0]).Button();
    f.Bind(cell->Frame).Bind(cell->Button);
    f.Child("Icon", [&](UINode& n) { n.Stretch(10, 10, 10, 10).Image().NoRaycast().Bind(cell->Icon); });
    f.Child("SuperIcon", [&](UINode& s) {
      s.Anchor(0, 1).Pivot(0, 1).At(4, -4).Size(40, 34).Image().Color(kFrames[5]).NoRaycast().Bind(cell->SuperIcon);
      s.Child("S", [](UINode& t) { t.Stretch().Text("S", 26).Bold().TextColor(Palette::kGold).NoRaycast(); });
    });
  });
  node.Child("Name", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(width, 40).Text("", 26).BestFit(14, 26);
    t.TextColor(Palette::kText).NoRaycast().Bind(cell->ItemName);
  });
  return cell;
}

void ShopEquipCell::SetData(const EquipmentData& row) {
  // Only the pointer is kept, so the row must outlive the cell or be replaced by another SetData
  // first.
  row_ = &row;
  // Keeps the index inside the six frame colours: 7 uses the last, -1 the first.
  const int colour = std::clamp(row.QuiltyColorIndex(), 0, static_cast<int>(kFrames.size()) - 1);
  if (Frame) Frame->set_color(kFrames[static_cast<std::size_t>(colour)]);
  if (AtlasManager* atlas = GameEntry::Atlas(); atlas && Icon && !row.IconName.empty())
    if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, row.IconName)) Icon->set_sprite(sprite);
  if (SuperIcon) SuperIcon->SetActive(row.IsSSR == 1);
  if (ItemName) ItemName->set_text(UtilExtension::AsLocalization(row.Name));
  // A cell may be given new rows many times but is wired once; a listener per call would open
  // several previews on one tap. The lambda reads row_ when tapped, so it opens the latest row.
  if (!wired_ && Button) {
    Button->onClick().AddListener([this] {
      if (row_) OpenEquipmentPreview(*row_, row_->QualityLv());
    });
    wired_ = true;
  }
}

}  // namespace Ostrel
