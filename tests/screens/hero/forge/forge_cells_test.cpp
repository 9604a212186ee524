// The forge's cells: the selection tick and the full mask of the item cell
// (which calls leave which as they were), a recycled cell coming back clean,
// the material placeholder's two looks, and the quick-craft button's looks.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_root.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/assets/sprite_library.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"
#include "screens/hero/forge/ui_forge_widgets.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Item() and Material() each take one cell from the pool on first use and return that same cell on
// later calls, so a test works with at most one of each kind, and TearDown hands back whatever was
// taken.
class ForgeCellsTest : public testsupport::PanelFixture {
 protected:
  // The cells go back before the base fixture is torn down, because recycling needs the pool that
  // GameEntry hands out. A cell the test never asked for is still null and is skipped.
  void TearDown() override {
    if (item_) GameEntry::Pool()->Recycle(UIEquipSynthesisItem::Name, item_);
    if (material_) GameEntry::Pool()->Recycle(UIEquipSynthesisCombineItem::Name, material_);
    testsupport::PanelFixture::TearDown();
  }
  UIEquipSynthesisItem* Item() {
    if (!item_) item_ = GameEntry::Pool()->CreateObj<UIEquipSynthesisItem>();
    return item_;
  }
  UIEquipSynthesisCombineItem* Material() {
    if (!material_) material_ = GameEntry::Pool()->CreateObj<UIEquipSynthesisCombineItem>();
    return material_;
  }
  // The row must exist in the equipment table, since the result of the lookup is dereferenced
  // without a check.
  static std::shared_ptr<EquipmentData> Own(std::string_view row, int quality) {
    return GameEntry::Equipment()->GetNewEquipment(*GameEntry::Data()->GetEquipmentData(row), quality);
  }
  // A null graphic counts as hidden, so a hidden check also passes for a field that was never set.
  static bool Shown(engine::ui::Graphic* g) { return g && g->gameObject()->activeSelf(); }
  // Presses the cell's button once and returns how many clicks got through. Listeners are cleared
  // first so that the new one is alone, and again afterwards because it captures the local counter
  // by reference and must not outlive this call.
  int Taps(UIEquipSynthesisItem* cell) {
    int taps = 0;
    cell->RemoveClickEvent();
    cell->AddClickEvent([&] { ++taps; });
    cell->SelfBt()->Press();
    cell->RemoveClickEvent();
    return taps;
  }

 private:
  UIEquipSynthesisItem* item_ = nullptr;
  UIEquipSynthesisCombineItem* material_ = nullptr;
};

TEST_F(ForgeCellsTest, TheTickAndTheFullMaskFollowTheirRules) {
  UIEquipSynthesisItem* cell = Item();
  ASSERT_NE(cell, nullptr);
  cell->SetData(Own("银鳞胸甲", 0));
  EXPECT_EQ(cell->ComposCount->text(), "+" + std::to_string(cell->equipmentData->CombineIndex()));
  EXPECT_EQ(cell->EquipLevel->text(), "Lv.1");

  // Selecting raises the tick and the full mask together, which is why a picked cell stops taking
  // taps.
  cell->EnableSelect(true);
  EXPECT_TRUE(cell->isSelect);
  EXPECT_TRUE(Shown(cell->SelectIcon));
  EXPECT_TRUE(Shown(cell->FullMask));
  EXPECT_EQ(Taps(cell), 0) << "a picked cell takes no taps";

  cell->SetData(Own("术法之戒", 1));
  EXPECT_TRUE(cell->isSelect) << "new data keeps the tick";
  EXPECT_TRUE(Shown(cell->SelectIcon));

  // The two setters are not symmetrical: lowering the mask leaves the tick and the flag alone,
  // while raising it further down clears both. Code that selects a cell must therefore not call
  // EnableFullMask(true) afterwards.
  cell->EnableFullMask(false);
  EXPECT_FALSE(Shown(cell->FullMask));
  EXPECT_TRUE(Shown(cell->SelectIcon)) << "the mask down leaves the tick";
  EXPECT_TRUE(cell->isSelect);
  EXPECT_EQ(Taps(cell), 1);

  cell->EnableFullMask(true);
  EXPECT_TRUE(Shown(cell->FullMask));
  EXPECT_FALSE(Shown(cell->SelectIcon)) << "the mask up clears the tick";
  EXPECT_FALSE(cell->isSelect);
  EXPECT_EQ(Taps(cell), 0);
}

TEST_F(ForgeCellsTest, ARecycledItemCellComesBackClean) {
  UIEquipSynthesisItem* cell = Item();
  cell->SetData(Own("银鳞胸甲", 0));
  cell->EnableSelect(true);
  // Two separate transforms are shrunk, the container inside and the cell itself, because both
  // have to return to a scale of 1 on reuse.
  cell->Container->set_localScale({0.3f, 0.3f, 1});
  cell->transform()->set_localScale({0.5f, 0.5f, 1});
  int stale = 0;
  // This listener is still attached when the cell is recycled, so if it survived, the press
  // further down would raise stale to 1.
  cell->AddClickEvent([&] { ++stale; });
  GameEntry::Pool()->Recycle(UIEquipSynthesisItem::Name, cell);

  // The recycle above left item_ pointing at this cell, so taking the same one out again leaves
  // TearDown exactly one item cell to return.
  auto* again = GameEntry::Pool()->CreateObj<UIEquipSynthesisItem>();
  ASSERT_EQ(again, cell) << "the pool hands the same cell out";
  EXPECT_EQ(again->transform()->localScale().x, 1);
  EXPECT_EQ(again->Container->localScale().x, 1);
  EXPECT_FALSE(again->isSelect);
  EXPECT_FALSE(Shown(again->SelectIcon));
  EXPECT_FALSE(Shown(again->FullMask));
  EXPECT_TRUE(again->SelfBt()->interactable());
  again->SelfBt()->Press();
  EXPECT_EQ(stale, 0) << "no listener of its last use";
}

TEST_F(ForgeCellsTest, AMissingIconKeepsTheCellsPicture) {
  UIEquipSynthesisItem* cell = Item();
  cell->SetData(Own("银鳞胸甲", 0));
  const auto* before = cell->EquipIcon->sprite();
  // A copy that differs from the shown item only in its icon name, so a changed sprite could only
  // come from the failed lookup.
  auto odd = std::make_shared<EquipmentData>(*cell->equipmentData);
  odd->IconName = "no such icon";
  cell->SetData(odd);
  EXPECT_EQ(cell->EquipIcon->sprite(), before);
}

TEST_F(ForgeCellsTest, ThePlaceholderBelowPurpleHidesOnlyItsCountAndSsrMark) {
  UIEquipSynthesisCombineItem* cell = Material();
  ASSERT_NE(cell, nullptr);
  const auto low = Own("时空怀表", 1);  // an SSR row, below purple
  ASSERT_LT(low->QuiltyColorIndex(), 3);
  cell->SetDate(*low);
  // The frame, icon and badge are recorded after SetDate and compared after SetCombineByEquipData,
  // which below purple must touch nothing but the count and the SSR mark.
  const auto* frame = cell->Bg->sprite();
  const auto* icon = cell->CombineIcon->sprite();
  const bool badge = Shown(cell->EquipTypeContainer);
  cell->SetCombineByEquipData(*low);
  EXPECT_FALSE(Shown(cell->CountText));
  EXPECT_FALSE(Shown(cell->SupperIcon));
  EXPECT_EQ(cell->Bg->sprite(), frame);
  EXPECT_EQ(cell->CombineIcon->sprite(), icon);
  EXPECT_EQ(Shown(cell->EquipTypeContainer), badge);

  // From colour index 3 up the other look applies: the type badge and the count container are
  // hidden, and the frame is the entry of frameSprites at the item's colour index.
  const auto purple = Own("银鳞胸甲", 3);
  ASSERT_GE(purple->QuiltyColorIndex(), 3);
  cell->SetCombineByEquipData(*purple);
  EXPECT_FALSE(Shown(cell->EquipTypeContainer));
  EXPECT_FALSE(Shown(cell->ComposCountContainer));
  EXPECT_EQ(cell->Bg->sprite(), cell->frameSprites[static_cast<std::size_t>(purple->QuiltyColorIndex())]);

  cell->SetIsEnableFullMask(true);
  EXPECT_TRUE(cell->IsEnableFullMask());
  EXPECT_TRUE(Shown(cell->FullMask));
  cell->SetCount(4);
  EXPECT_EQ(cell->CountText->text(), "x4");
}

TEST_F(ForgeCellsTest, QuickCraftOffShowsTheOffLookAndIgnoresTaps) {
  // The button is put together by hand, so its image, its MyButton and both backgrounds must be
  // assigned before EnableButton is called. Entry 0 of imgBgs is the off look and entry 1 the on
  // look.
  auto root = Build(UI()->GetUIRoot()->Container(UILevel::PopUI), "Quick").Size(300, 100).Image().Button();
  auto* quick = root.Add<QuickCraftButton>();
  quick->Image = root.Get<engine::ui::Image>();
  quick->Button = root.Get<MyButton>();
  quick->imgBgs = {engine::SpriteLibrary::Get("Bt_goty_grey4"), engine::SpriteLibrary::Get("Bt_goty_yellow4")};
  int taps = 0;
  // The listener is added once, before either switch, so the single tap counted at the end also
  // shows that turning the button off and on does not lose it.
  quick->AddClickEvent([&] { ++taps; });
  quick->EnableButton(false);
  EXPECT_EQ(quick->Image->sprite(), quick->imgBgs[0]);
  quick->Button->Press();
  EXPECT_EQ(taps, 0);
  quick->EnableButton(true);
  EXPECT_EQ(quick->Image->sprite(), quick->imgBgs[1]);
  quick->Button->Press();
  EXPECT_EQ(taps, 1);
  // This object did not come from the pool and TearDown knows nothing of it, so the test destroys
  // it itself.
  engine::Scene::Destroy(root.go());
}

}  // namespace
