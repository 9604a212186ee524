// The forge on the screens layer, driven by taps: choosing the main and
// feeding it, the general-material cells' live rule, the combine and its
// pop-ups, a main at the top quality, the quick craft, and the list's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/ui/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "screens/hero/forge/ui_equip_synthesis.h"
#include "screens/hero/forge/ui_equip_synthesis_popups.h"
#include "screens/hero/forge/ui_forge_widgets.h"
#include "support/event_log.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::EM;
using screenstest::Own;
using screenstest::Shown;
using Item = std::shared_ptr<EquipmentData>;

// Compares pointers and not contents, so another item of the same row and quality does not count.
// A consumed item stays readable through the test's own shared pointer but is no longer found
// here.
bool Owned(const Item& item) {
  const auto& list = EM().CurPlayerEquipments();
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The helpers go through the event system wherever they can, so masks, scrolling and disabled
// buttons affect a test as they would a player. Place is the usual step; Tap is for tests that
// need the flight still in the air.
class ForgeTest : public testsupport::PanelFixture {
 protected:
  UIEquipSynthesis* Forge() { return Panel<UIEquipSynthesis>(); }

  // Returns only once the list has finished building, because CellOf and the taps need the cells
  // to be there. Items are granted before this call; a test that adds more afterwards closes the
  // forge and opens it again.
  UIEquipSynthesis* OpenForge() {
    UIEquipSynthesis* forge = UI()->OpenUI<UIEquipSynthesis>(UILevel::PopUI);
    EXPECT_NE(forge, nullptr);
    EXPECT_TRUE(RunUntil([this] { return Forge() && !Forge()->List->IsBuilding(); }, 2000));
    StepFrames(15);  // the pop-ins
    return forge;
  }
  // A tap where the player would put a finger, then the frame that delivers it.
  void TapAt(engine::RectTransform* target) {
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(target));
    StepFrames(1);
  }
  // Scrolls the list the way a player would until target sits in the view's middle.
  void Reveal(engine::RectTransform* target) {
    engine::RectTransform* content = Forge()->Content;
    engine::RectTransform* view = Forge()->ScrollView->viewport();
    // Taken in the view's own space, the target's offset from the view's centre is how far the
    // content has to move. With the centre at y -200 and the target at -500 the content rises by
    // 300, and the target lands on -200. The horizontal position is kept.
    const engine::Vec3 at = view->InverseTransformPoint(target->position());
    const engine::Vec2 pos = content->anchoredPosition();
    content->set_anchoredPosition({pos.x, pos.y + view->rect().center().y - at.y});
    StepFrames(1);
  }
  // A cell outside the view cannot be hit by a click at its position, so it is scrolled into sight
  // first. The assertion leaves only this helper, not the calling test.
  void Tap(const Item& item) {
    UIEquipSynthesisItem* cell = Forge()->CellOf(item.get());
    ASSERT_NE(cell, nullptr) << item->Name;
    Reveal(cell->transform());
    TapAt(cell->transform());
  }
  // A tap, and the flight it starts.
  void Place(const Item& item) {
    Tap(item);
    // Long enough for the flight to end, since taps made while it lasts are swallowed.
    StepSeconds(0.3);
  }
  // The id must have a cell in _combineMap, as at() throws for a missing key. The wait at the end
  // covers the unit's flight, as in Place.
  void PlaceMaterial(RewardID id) {
    Reveal(Forge()->_combineMap.at(id)->transform());
    TapAt(Forge()->_combineMap.at(id)->transform());
    StepSeconds(0.3);
  }
  // Reads the ticks from the cells and not selectItems, so it shows what the player sees, in cell
  // order.
  std::vector<Item> ShownPicks() {
    std::vector<Item> out;
    for (UIEquipSynthesisItem* cell : Forge()->Cells())
      if (cell->isSelect) out.push_back(cell->equipmentData);
    return out;
  }
  // A picked cell wears the full mask too, so the mask alone would not tell a blocked cell from a
  // chosen one. The cell must not be null.
  static bool Masked(const UIEquipSynthesisItem* cell) { return Shown(cell->FullMask) && !cell->isSelect; }
  // The text last written to the tip, whether or not the tip is still on screen.
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
};

// ---- Choosing and feeding

struct MainCase {
  const char* name;
  bool locked;  // else worn
};

class MainChoiceTest : public ForgeTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainChoiceTest, AFirstTapMakesTheMainEvenLockedOrWornButSuchItemsAreNeverFed) {
  const Item main = Own("布质外衣");
  if (GetParam().locked) main->SetIsLocked(true);
  else GameEntry::PlayerData()->SetEquipment(main, false);
  // Guards the worn case: if the item had not really been put on, the test would pass without
  // trying anything special.
  ASSERT_TRUE(GetParam().locked || main->IsEquipped());
  const Item feed = Own("布质外衣");
  const Item lockedFeed = Own("布质外衣");
  lockedFeed->SetIsLocked(true);
  const Item otherRow = Own("隐士斗篷");
  const Item weapon = Own("勇士铁剑");
  UIEquipSynthesis* forge = OpenForge();

  Place(main);
  ASSERT_EQ(forge->Main(), main);
  EXPECT_TRUE(Shown(forge->AddPanel));
  // At quality 0 this row needs two copies beside the main, so two slots are open and a full
  // selection holds three items.
  EXPECT_EQ(forge->NeedCount(), 2);
  EXPECT_TRUE(Shown(forge->NeedItems[0]) && Shown(forge->NeedItems[1]));
  EXPECT_FALSE(Shown(forge->NeedItems[2])) << "two slots for a need of two";
  ASSERT_TRUE(Shown(forge->NewEquipPrew->Item));
  // Kept for the end of the test, where the detail panel must show this very object. Its GUID is
  // the shared preview one, so it cannot be mistaken for an owned item.
  const Item preview = forge->NewEquipPrew->Item->equipmentData;
  EXPECT_EQ(preview->ID, main->ID);
  EXPECT_EQ(preview->GUID, EM().GlobalPreviewGUID());
  EXPECT_EQ(preview->QualityLv(), main->QualityLv() + 1);
  EXPECT_EQ(main->QualityLv(), 0) << "the preview is a copy";

  // Part first, the other parts out of sight, non-candidates masked.
  EXPECT_EQ(forge->filterType, main->PartId);
  EXPECT_FALSE(Shown(forge->FilterButtonList));
  const auto& order = forge->ListItems();
  // Finds the first item of another part and then requires that no item of part 2 follows it.
  // Parts 2, 2, 1, 1 pass, while 2, 1, 2 fails.
  const auto firstOther = std::find_if(order.begin(), order.end(), [&](const Item& e) { return e->PartId != 2; });
  EXPECT_TRUE(std::all_of(firstOther, order.end(), [](const Item& e) { return e->PartId != 2; }));
  // An item of another part keeps its cell but is hidden, whereas an unfit item of the main's part
  // stays in view under the mask.
  EXPECT_FALSE(Shown(forge->CellOf(weapon.get())));
  EXPECT_TRUE(Masked(forge->CellOf(otherRow.get()))) << "another row does not feed this step";
  EXPECT_TRUE(Masked(forge->CellOf(lockedFeed.get())));
  EXPECT_FALSE(Masked(forge->CellOf(feed.get())));

  Place(lockedFeed);
  // The tap above is stopped by the mask, so the handler is called directly as well. It has to
  // refuse the locked item by itself, leaving the main as the only pick.
  forge->ItemClickEvent(*forge->CellOf(lockedFeed.get()));  // even past the mask
  StepSeconds(0.3);
  EXPECT_EQ(forge->selectItems.size(), 1u);
  Place(feed);
  // The main comes first in selectItems and the feeds follow in the order they were placed, so the
  // first feed sits at index 1 there but in slot 0.
  EXPECT_EQ(forge->selectItems, (std::vector<Item>{main, feed}));
  EXPECT_EQ(forge->NeedItems[0]->Item->equipmentData, feed);

  TapAt(forge->NewEquipPrew->Item->transform());
  StepFrames(2);
  auto* detail = Panel<UIEquipmentDetail>();
  ASSERT_NE(detail, nullptr) << "the preview opens the detail";
  EXPECT_EQ(detail->Data()->EquipmentData, preview);
  EXPECT_TRUE(detail->Data()->IsPreview);
  EXPECT_EQ(detail->Data()->PreviewQuilty, preview->QuiltyColorIndex());
}

// The name field becomes the test's suffix, so it may hold only letters, digits and underscores,
// and must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Mains, MainChoiceTest, ::testing::Values(MainCase{"Locked", true}, MainCase{"Worn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForgeTest, TapsDuringAFlightAreSwallowed) {
  const Item main = Own("布质外衣");
  const Item feed = Own("布质外衣");
  UIEquipSynthesis* forge = OpenForge();
  // Tap and not Place, so the flight is still going when the next two taps arrive.
  Tap(main);
  ASSERT_TRUE(forge->IsFlying());
  // Scrolling moves the content directly and works during a flight; only the click that follows
  // meets the mask.
  Tap(feed);
  TapAt(forge->BackButton->transform());
  StepSeconds(0.3);
  EXPECT_FALSE(forge->IsFlying());
  EXPECT_EQ(forge->selectItems, std::vector<Item>{main}) << "the second tap landed on the mask";
  EXPECT_EQ(Forge(), forge) << "the back button was under the mask too";
}

TEST_F(ForgeTest, TheCombineButtonShowsExactlyWhenFullAndHidesOnATakeOut) {
  const Item main = Own("布质外衣");
  const Item a = Own("布质外衣");
  const Item b = Own("布质外衣");
  // A third possible feed for a need of two. Its mask shows whether the forge still accepts items:
  // off with one slot free, on when full, off again after the take-out.
  const Item spare = Own("布质外衣");
  UIEquipSynthesis* forge = OpenForge();
  Place(main);
  Place(a);
  EXPECT_FALSE(Shown(forge->CombineButton));
  EXPECT_FALSE(Masked(forge->CellOf(spare.get())));
  Place(b);
  EXPECT_TRUE(Shown(forge->CombineButton));
  EXPECT_TRUE(Masked(forge->CellOf(spare.get()))) << "full: the rest is masked";
  EXPECT_EQ(ShownPicks().size(), 3u);

  // Tapping a filled slot takes its item out. The other feed stays in slot 1 while selectItems
  // closes up to the main and b, so after a take-out the position in selectItems no longer matches
  // the slot number.
  TapAt(forge->NeedItems[0]->Item->transform());
  EXPECT_FALSE(Shown(forge->CombineButton));
  EXPECT_FALSE(Shown(forge->NeedItems[0]->Item));
  EXPECT_EQ(forge->selectItems, (std::vector<Item>{main, b}));
  UIEquipSynthesisItem* back = forge->CellOf(a.get());
  EXPECT_FALSE(back->isSelect);
  EXPECT_FALSE(Masked(back)) << "back in the list, tappable";
  EXPECT_FALSE(Masked(forge->CellOf(spare.get())));
  // The refill goes to slot 0, the one just emptied, and completes the need of two again.
  Place(spare);
  EXPECT_EQ(forge->NeedItems[0]->Item->equipmentData, spare) << "the freed slot is filled first";
  EXPECT_TRUE(Shown(forge->CombineButton));
}

TEST_F(ForgeTest, CancelLeavesNoTickTheDefaultOrderAndFreeSlotsForTheNextMain) {
  const Item sword = Own("开天斧", 3);
  EM().AddGeneralQuality(RewardData(RewardID::紫色武器通用合成材料, 2));
  const Item cloth = Own("布质外衣");
  const Item feed = Own("布质外衣");
  Own("隐士斗篷", 1);
  UIEquipSynthesis* forge = OpenForge();
  // Recorded before anything is picked, because choosing a main reorders the list and cancelling
  // must bring back exactly this order.
  const std::vector<Item> before = forge->ListItems();

  Place(sword);
  PlaceMaterial(RewardID::紫色武器通用合成材料);
  EXPECT_EQ(forge->usedCombineCount, 1);
  EXPECT_TRUE(Shown(forge->CombineButton)) << "a need of one, met by one unit";
  // Tapping the main in its own slot cancels the whole selection, including the material unit
  // already placed.
  TapAt(forge->SelectEquip->Item->transform());
  StepFrames(2);
  EXPECT_EQ(forge->Main(), nullptr);
  EXPECT_EQ(forge->usedCombineCount, 0);
  EXPECT_FALSE(Shown(forge->CombineButton));
  EXPECT_TRUE(Shown(forge->ChooseText));
  EXPECT_TRUE(Shown(forge->FilterButtonList));
  EXPECT_EQ(forge->filterType, 0);
  EXPECT_EQ(forge->ListItems(), before);
  // Every cell is checked and not just the sword's, since choosing the main also masked cells that
  // were never picked.
  for (UIEquipSynthesisItem* cell : forge->Cells()) {
    EXPECT_FALSE(cell->isSelect || Shown(cell->SelectIcon) || Shown(cell->FullMask)) << cell->equipmentData->Name;
    EXPECT_TRUE(cell->SelfBt()->interactable());
  }
  EXPECT_EQ(forge->_combineMap.at(RewardID::紫色武器通用合成材料)->Count(), 2) << "the unit is back";

  // A second main after the cancel shows whether the slots were really freed. This one needs two
  // feeds, so a slot still held from the sword's turn would be caught as not free or still showing
  // an item.
  Place(cloth);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(forge->NeedItems[static_cast<std::size_t>(i)]->IsFree()) << i;
    EXPECT_FALSE(Shown(forge->NeedItems[static_cast<std::size_t>(i)]->Item)) << i;
  }
  Place(feed);
  EXPECT_EQ(forge->NeedItems[0]->Item->equipmentData, feed);
}

// ---- The general materials' live rule

struct LiveCase {
  const char* name;
  std::optional<int> mainQuality;  // a weapon main of that quality; none: no main
  int filter;                      // the filter chosen when there is no main
  // The materials whose cells must take taps; the cell of any other material, if shown, must be
  // masked.
  std::set<RewardID> live;
};

const LiveCase kLive[] = {
    {"PurpleWeaponMainTakesOnlyThePurpleWeaponMaterial", 3, 0, {RewardID::紫色武器通用合成材料}},
    {"MainBelowPurpleTakesNone", 1, 0, {}},
    // Purple +2 goes to orange: the step asks for copies, which no material replaces.
    {"AStepThatChangesColourTakesNone", 5, 0, {}},
    {"NoMainAndTheWeaponFilterLeavesBothWeaponMaterialsLive",
     std::nullopt,
     1,
     {RewardID::紫色武器通用合成材料, RewardID::橙色武器通用合成材料}},
    {"NoMainAndTheRingFilterLeavesTheRingMaterialLive", std::nullopt, 3, {RewardID::紫色戒指通用合成材料}},
    {"NoMainAndNoFilterLeavesNoneLive", std::nullopt, 0, {}},
};

class LiveRuleTest : public ForgeTest, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveRuleTest, OnlyTheRightMaterialCellsTakeTaps) {
  const LiveCase& c = GetParam();
  // Three units of each are in stock, so a masked cell is masked by the rule and not for lack of
  // units.
  for (RewardID id : {RewardID::紫色武器通用合成材料, RewardID::橙色武器通用合成材料, RewardID::紫色戒指通用合成材料})
    EM().AddGeneralQuality(RewardData(id, 3));
  // Tests whether a quality is given, not its value, so a main of quality 0 would count as a main
  // too.
  const Item main = c.mainQuality ? Own("开天斧", *c.mainQuality) : nullptr;
  UIEquipSynthesis* forge = OpenForge();
  if (main) Place(main);
  else TapAt(forge->FilterToggles[static_cast<std::size_t>(c.filter)]->transform());
  for (const auto& [id, cell] : forge->_combineMap) {
    if (!Shown(cell)) continue;
    // Checks both directions at once: a listed material must be unmasked and an unlisted one
    // masked. Cells that are not shown were skipped above.
    EXPECT_EQ(!cell->IsEnableFullMask(), c.live.count(id) == 1) << IdName(id);
  }
  // A tap on each live cell of a main places one unit; masked ones take none.
  if (main) {
    // Both weapon materials are tapped whatever their mask. The purple main ends with one unit
    // placed, matching its single live entry, and the other two mains end with none.
    for (RewardID id : {RewardID::橙色武器通用合成材料, RewardID::紫色武器通用合成材料}) PlaceMaterial(id);
    EXPECT_EQ(forge->usedCombineCount, static_cast<int>(c.live.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, LiveRuleTest, ::testing::ValuesIn(kLive),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The combine and its pop-ups

TEST_F(ForgeTest, ACombineFeedsRefundsRaisesThenTheBlacksmithThenTheSuccessPopUp) {
  const Item main = Own("布质外衣");
  const Item levelled = Own("布质外衣");
  const Item plain = Own("布质外衣");
  // A feed above the starting level has used upgrade resources, which the combine must give back.
  // The assertion below makes sure the amount is above zero, or the stone check would prove
  // nothing.
  levelled->SetStateLevel(6);
  const int refund = levelled->UsedUpgradeRes();
  ASSERT_GT(refund, 0);
  DataManager& data = *GameEntry::Data();
  const int stones = data.EquipmentStone();
  UIEquipSynthesis* forge = OpenForge();
  Place(main);
  Place(levelled);
  Place(plain);
  ASSERT_TRUE(Shown(forge->CombineButton));
  // Counted while the main is still at quality 0, because the combine raises it and the
  // description would then be that of the next step.
  const std::size_t lines = UIEquipSynthesis::DescriptionOf(*main).size();

  // Set up after all the preparation, right before the tap, so that what it records comes from the
  // combine.
  testsupport::EventLog refunds(EventID::AddReward);
  TapAt(forge->CombineButton->transform());
  // The combine takes effect with the tap's own frame. Quality, consumed items and refund are all
  // settled while the blacksmith pop-up is still up, and nothing waits for the success pop-up.
  EXPECT_EQ(main->QualityLv(), 1);
  EXPECT_FALSE(Owned(levelled) || Owned(plain));
  EXPECT_EQ(data.EquipmentStone(), stones + refund);
  ASSERT_FALSE(refunds.events.empty()) << "the refund is announced";
  ASSERT_NE(Panel<UIEquipSynthesisFarrier>(), nullptr);
  EXPECT_EQ(Panel<UIEquipSynthesisSuccess>(), nullptr);

  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquipSynthesisSuccess>() != nullptr; }, 300));
  EXPECT_EQ(Panel<UIEquipSynthesisFarrier>(), nullptr);
  StepFrames(1);
  // The forge behind is already choosing again, the raised item in its place.
  EXPECT_EQ(forge->Main(), nullptr);
  EXPECT_TRUE(Shown(forge->ChooseText));
  EXPECT_FALSE(Shown(forge->CombineButton));
  EXPECT_TRUE(RunUntil([&] { return !forge->List->IsBuilding(); }, 300));
  EXPECT_EQ(forge->List->Count(), static_cast<int>(EM().CurPlayerEquipments().size()));
  // The cell is looked up by the original pointer: the combine raises the main itself and does not
  // replace it with a new item.
  EXPECT_NE(forge->CellOf(main.get()), nullptr);

  UIEquipSynthesisSuccess* success = Panel<UIEquipSynthesisSuccess>();
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->Item->equipmentData, main);
  const float entrance = success->EntranceSeconds();
  // A base of 0.2 s plus 0.12 s for each line, with at least three lines counted: up to three
  // lines take 0.56 s and six take 0.92 s.
  EXPECT_FLOAT_EQ(entrance, 0.2f + 0.12f * static_cast<float>(std::max<std::size_t>(lines, 3)));
  TapAt(success->ClickToCloseMask->transform());
  EXPECT_NE(Panel<UIEquipSynthesisSuccess>(), nullptr) << "a tap during the entrance does nothing";
  // The same tap is repeated once the entrance has run out, and only then does it close the
  // pop-up.
  StepSeconds(entrance);
  TapAt(success->ClickToCloseMask->transform());
  StepFrames(1);
  EXPECT_EQ(Panel<UIEquipSynthesisSuccess>(), nullptr);
}

TEST_F(ForgeTest, AManualCombineOfTheOnlyGroupTurnsTheQuickCraftOffAsTheSuccessPopUpEnters) {
  // Exactly one group of three and nothing spare, so quick craft is on at first and has nothing
  // left once the manual combine has used it.
  std::vector<Item> cloth;
  for (int i = 0; i < 3; ++i) cloth.push_back(Own("布质外衣"));
  UIEquipSynthesis* forge = OpenForge();
  MyButton* quick = forge->QuickCraftBtn->Button;
  ASSERT_TRUE(quick->interactable());
  // The first item placed becomes the main and the next two become its feeds.
  for (const Item& item : cloth) Place(item);
  TapAt(forge->CombineButton->transform());
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquipSynthesisSuccess>() != nullptr; }, 300));
  StepFrames(1);
  EXPECT_FALSE(quick->interactable());
}

TEST_F(ForgeTest, AGeneralMaterialGrantedAsARewardFeedsACombine) {
  const Item sword = Own("开天斧", 4);
  // Granted through the general reward route and not straight into the equipment manager, yet it
  // must reach the stock that the forge spends from.
  GameEntry::Data()->AddReward(RewardData(RewardID::紫色武器通用合成材料, 1));
  UIEquipSynthesis* forge = OpenForge();
  Place(sword);
  PlaceMaterial(RewardID::紫色武器通用合成材料);
  ASSERT_TRUE(Shown(forge->CombineButton));
  TapAt(forge->CombineButton->transform());
  // The sword goes from 4 to 5 without changing colour, so a material is accepted here, and the
  // single unit is used up.
  EXPECT_EQ(sword->QualityLv(), 5);
  EXPECT_EQ(EM().GeneralQualityCount(RewardID::紫色武器通用合成材料), 0);
}

TEST_F(ForgeTest, AMainAtTheTopQualityIsRefusedWithATipAndNothingChanges) {
  const Item top = Own("开天斧", 14);
  // A second copy at the same quality is owned, so the refusal cannot be put down to a missing
  // feed.
  const Item other = Own("开天斧", 14);
  const int stones = GameEntry::Data()->EquipmentStone();
  UIEquipSynthesis* forge = OpenForge();
  Place(top);
  EXPECT_EQ(Toast(), Loc(UIEquipSynthesis::kTopQuality));
  EXPECT_EQ(forge->Main(), nullptr);
  EXPECT_FALSE(Shown(forge->SelectEquip->Item));
  EXPECT_FALSE(Shown(forge->AddPanel));
  EXPECT_TRUE(Shown(forge->ChooseText));
  EXPECT_TRUE(Owned(top) && Owned(other));
  EXPECT_EQ(top->QualityLv(), 14);
  EXPECT_EQ(GameEntry::Data()->EquipmentStone(), stones);
  EXPECT_EQ(Panel<UIEquipSynthesisFarrier>(), nullptr);
}

// A six-line weapon step: attack, four rates and the skill line, each on a line.
TEST_F(ForgeTest, EveryLineOfALongStepIsShownInTheForgeAndTheSuccessPopUp) {
  const Item sword = Own("开天斧", 2);
  const DesList des = UIEquipSynthesis::DescriptionOf(*sword);
  ASSERT_EQ(des.size(), 6u);
  UIEquipSynthesis* forge = OpenForge();
  Place(sword);
  std::vector<std::string> shown;
  // Hidden bars are left out and the order is kept, so the shown texts can be compared one by one
  // with the description. The sizes are asserted equal first, which keeps the indexing in range.
  for (EquipDesBar* bar : forge->EquipDesBars)
    if (Shown(bar)) shown.push_back(bar->LeftText->text());
  ASSERT_EQ(shown.size(), des.size());
  for (std::size_t i = 0; i < des.size(); ++i) EXPECT_EQ(shown[i], des[i].first) << i;

  // The pop-up is opened directly with a hand-made record, without a combine, so its lines are
  // exactly those compared in the forge above.
  auto record = std::make_shared<UIEquipSynthesisSuccessData>();
  record->EquipmentData = sword;
  record->DesList = des;
  UIEquipSynthesisSuccess* success = Open<UIEquipSynthesisSuccess>(UILevel::PopUI, record);
  ASSERT_NE(success, nullptr);
  int bars = 0;
  for (EquipDesBar* bar : success->bars) bars += Shown(bar) ? 1 : 0;
  EXPECT_EQ(bars, 6);
  EXPECT_EQ(success->bars[5]->LeftText->text(), des[5].first);
  // Six lines are above the minimum of three, so each one counts and the entrance lasts 0.92 s.
  EXPECT_FLOAT_EQ(success->EntranceSeconds(), 0.2f + 0.12f * 6);
}

// ---- Quick craft

struct QuickCase {
  const char* name;
  int plain;    // level-1 items of one row at quality 1, unlocked and unworn
  bool extras;  // plus a locked, a worn and a level-2 item of that row and quality
  bool mixed;   // instead: rows and qualities mixed, no three of a kind
  int raised;   // items raised to quality 2
  int removed;
};

// In the third case seven items share the row and quality, enough for two groups if all counted.
// Leaving out the locked, worn and level-2 ones leaves four, so one is raised, two are used and
// one stays.
const QuickCase kQuick[] = {
    {"FiveRaiseOneAndUseTwo", 5, false, false, 1, 2},
    {"SixRaiseTwoAndUseFour", 6, false, false, 2, 4},
    {"LockedWornAndLevelledItemsAreLeftOut", 4, true, false, 1, 2},
    {"RowsAndQualitiesAreNeverMixed", 0, false, true, 0, 0},
};

class QuickCraftTest : public ForgeTest, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickCraftTest, RaisesTheFirstOfEveryFullRunAndThenTurnsOff) {
  const QuickCase& c = GetParam();
  std::vector<Item> plain;
  for (int i = 0; i < c.plain; ++i) plain.push_back(Own("银鳞胸甲", 1));
  std::vector<Item> untouched;
  if (c.extras) {
    untouched.push_back(Own("银鳞胸甲", 1));
    untouched.back()->SetIsLocked(true);
    untouched.push_back(Own("银鳞胸甲", 1));
    GameEntry::PlayerData()->SetEquipment(untouched.back(), false);
    untouched.push_back(Own("银鳞胸甲", 1));
    untouched.back()->SetStateLevel(2);
  }
  // No row and quality appears more than twice here: the first row has two at quality 1 and one at
  // 0, and the second row has one each at 1 and 2. Ignoring either row or quality would wrongly
  // form a group.
  if (c.mixed)
    for (auto [row, q] : {std::pair{"银鳞胸甲", 1}, {"银鳞胸甲", 1}, {"银鳞胸甲", 0}, {"隐士斗篷", 1}, {"隐士斗篷", 2}})
      untouched.push_back(Own(row, q));
  const std::size_t owned = EM().CurPlayerEquipments().size();
  UIEquipSynthesis* forge = OpenForge();
  MyButton* button = forge->QuickCraftBtn->Button;
  // The button is on exactly when at least one full group exists, so the mixed case ends after
  // showing that a tap does nothing.
  EXPECT_EQ(button->interactable(), c.raised > 0);
  TapAt(button->transform());
  if (c.raised == 0) {
    EXPECT_EQ(Panel<UIEquipSynthesisFarrier>(), nullptr) << "off: the tap is ignored";
    EXPECT_EQ(EM().CurPlayerEquipments().size(), owned);
    return;
  }
  EXPECT_EQ(EM().CurPlayerEquipments().size(), owned - static_cast<std::size_t>(c.removed));
  int raised = 0;
  // Runs of three in owned-list order; a short run at the end stays as it is.
  const std::size_t full = plain.size() / 3 * 3;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const bool inRun = i < full;
    // With five items, index 0 is raised and kept, 1 and 2 are used up, and 3 and 4 stay at
    // quality 1. The used ones can still be read because the test holds them, and they too remain
    // at quality 1.
    EXPECT_EQ(plain[i]->QualityLv(), inRun && i % 3 == 0 ? 2 : 1) << i;
    EXPECT_EQ(Owned(plain[i]), !inRun || i % 3 == 0) << i;
    raised += plain[i]->QualityLv() == 2 ? 1 : 0;
  }
  EXPECT_EQ(raised, c.raised);
  for (const Item& item : untouched) {
    EXPECT_TRUE(Owned(item));
    EXPECT_EQ(item->QualityLv(), 1);
  }
  ASSERT_NE(Panel<UIEquipSynthesisFarrier>(), nullptr);
  EXPECT_EQ(Panel<UIEquipSynthesisSuccess>(), nullptr);
  // After the blacksmith a quick craft ends in the reward pop-up, where a manual combine would
  // show the success one.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIReward>() != nullptr; }, 300));
  EXPECT_EQ(Panel<UIEquipSynthesisSuccess>(), nullptr) << "never the success pop-up";
  StepSeconds(1);
  UI()->CloseUI<UIReward>();
  StepFrames(2);
  // Read after the reward pop-up is closed. What is left cannot form a group: one or two raised
  // items, and at most two plain ones.
  EXPECT_FALSE(button->interactable()) << "the last group is used";
  EXPECT_EQ(forge->Main(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Groups, QuickCraftTest, ::testing::ValuesIn(kQuick),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForgeTest, AQuickCraftDropsAManualSelection) {
  const Item sword = Own("开天斧", 3);
  EM().AddGeneralQuality(RewardData(RewardID::紫色武器通用合成材料, 1));
  // A group of another row, needed for the quick craft button to be on at all while the sword is
  // selected.
  for (int i = 0; i < 3; ++i) Own("银鳞胸甲", 0);
  UIEquipSynthesis* forge = OpenForge();
  Place(sword);
  PlaceMaterial(RewardID::紫色武器通用合成材料);
  TapAt(forge->QuickCraftBtn->Button->transform());
  EXPECT_EQ(forge->Main(), nullptr);
  EXPECT_EQ(forge->usedCombineCount, 0);
  // Placing a unit only reserves it on the forge; the stock goes down when a manual combine runs.
  // Dropping the selection therefore has nothing to pay back.
  EXPECT_EQ(EM().GeneralQualityCount(RewardID::紫色武器通用合成材料), 1) << "the placed unit was never spent";
  EXPECT_EQ(sword->QualityLv(), 3);
}

// ---- Sizes

TEST_F(ForgeTest, TheListGridIsNeverLowerThanItsShareOfTheScreen) {
  // The lower bound follows the height of the UI camera, so it is computed here and not written as
  // a number.
  const float floor = UIEquipSynthesis::kScreenShare * engine::ui::Camera::ui().pixelHeight();
  UIEquipSynthesis* forge = OpenForge();
  EXPECT_GE(forge->EquipItemContent->sizeDelta().y, floor - 0.01f) << "one item";
  // Forty more beside the one item already owned make 41. The forge is then closed and opened
  // again so that the list is built with them.
  for (int i = 0; i < 40; ++i) Own("布质外衣");
  UI()->CloseUI<UIEquipSynthesis>();
  StepFrames(2);
  forge = OpenForge();
  // Five cells to a row: 41 / 5 is 8.2, which rounds up to 9 rows, so the grid must be at least
  // nine cell pitches high.
  const float rows = 41.0f / 5;
  const float grid = forge->EquipItemContent->sizeDelta().y;
  EXPECT_GE(grid, floor);
  EXPECT_GE(grid, std::ceil(rows) * UIEquipSynthesis::kCellPitch);
  // The scrolled content must be taller than the grid itself, since the grid is only a part of it.
  EXPECT_GT(forge->Content->sizeDelta().y, grid);
}

}  // namespace
