// The equipment detail pop-up: the attribute selection and its flow light,
// the buttons through a stage (upgrade, quick upgrade, tier-up, the top
// level), the quality name and the skill bars of a preview, the rage text,
// the lock as the list and the forge see it, wearing, the task count of
// each press, and the road to the demotion.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <memory>
#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "core/localization/localization_text.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "data/managers/collection_manager.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/hero/equipment/equip_detail_widgets.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/equipment/ui_equip_demote.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;
using screenstest::EM;
using screenstest::Loc;
using screenstest::Own;

// Start of the click paths into the pop-up. It ends with a slash, so the rest is appended
// directly.
constexpr const char* kCard = "UIRoot/PopUI/UIEquipmentDetail/Background/";

// Opens the pop-up on an item and gives short ways to its bottom row. The tests change the item or
// the wallet first, open the pop-up, press, and then read both the item and the widgets.
class EquipmentDetailTest : public testsupport::PanelFixture {
 protected:
  // The item and the display options travel in a record made anew for each opening. For a preview
  // the colour stands in for the quality of an owned item; otherwise the default of 0 is passed
  // along.
  UIEquipmentDetail* OpenDetail(std::shared_ptr<EquipmentData> item, bool preview = false, int colour = 0) {
    auto record = std::make_shared<UIEquipmentDetailData>();
    record->EquipmentData = std::move(item);
    record->IsPreview = preview;
    record->PreviewQuilty = colour;
    UIEquipmentDetail* detail = Open<UIEquipmentDetail>(UILevel::PopUI, record);
    StepSeconds(0.5);  // the pop-in
    return detail;
  }
  // The result does not tell whether the button acted: a press on a disabled one succeeds here
  // too. Tests therefore check the level, the stage or the task count afterwards.
  bool Press(std::string_view button) { return Click(std::string(kCard) + "Bottom/" + std::string(button)); }
  // Index 0 wears or takes off, 1 upgrades or tiers up, 2 is the quick upgrade. The pop-up is
  // looked up at each call and must be open, since a null panel would be dereferenced.
  UIEquipDetailBottomButton* Button(int i) {
    return Panel<UIEquipmentDetail>()->Bottom->buttons[static_cast<std::size_t>(i)];
  }
  static int TaskCount() { return GameEntry::Task()->GetCompleteCount(TaskID::装备强化); }
};

// Basic values of a table row and the two attributes the pop-up should pick. The same index twice
// means that one attribute fills both places, and -1 twice means none was large enough. Both of
// these count as oneLine.
struct SelectCase {
  const char* name;
  float atk, def, hp, crit, skill;
  std::array<int, 2> expected;
  bool oneLine;
};

// Attack 0, defence 1, health 2, critical rate 5, skill damage 6.
const SelectCase kSelections[] = {
    {"AttackOnly", 10, 0, 0, 0, 0, {0, 0}, true},
    {"AttackAndCritical", 10, 0, 0, 5, 0, {0, 5}, false},
    {"SkillDamageTakesCriticalsPlace", 10, 0, 0, 5, 8, {0, 6}, false},
    {"ThreeBaseValuesKeepTheFirstTwo", 10, 4, 30, 0, 0, {0, 1}, false},
    {"TwoBaseValuesAndCriticalStayInTwoPlaces", 0, 4, 30, 5, 0, {1, 5}, false},
    {"CriticalAlone", 0, 0, 0, 5, 0, {5, 5}, true},
    {"BelowTheThreshold", 0.04f, 0, 0, 0, 0, {-1, -1}, true},
};

// GoogleTest finds this through the type's namespace and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class AttributeSelectionTest : public EquipmentDetailTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(AttributeSelectionTest, PicksTwoPlacesShowsTheLinesAndLightsThem) {
  const SelectCase& c = GetParam();
  // The table row itself is rewritten, and this has to happen before the item is made from it.
  auto row = Data().GetEquipmentData("银鳞胸甲");
  row->BasicATK = c.atk;
  row->BasicDef = c.def;
  row->BasicHp = c.hp;
  row->BasicWeaponCrit = c.crit;
  row->BasicSkillDMG = c.skill;
  // The three base attributes get the same flat growth, so the cases differ in their basic values
  // alone.
  row->AtkUp = row->DefUp = row->HpUp = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const auto item = EM().GetNewEquipment(*row, 0);
  // Attack 10, critical 5 and skill damage 8 give {0, 6}: skill damage displaces critical. Defence
  // 4, health 30 and critical 5 give {1, 5}: critical displaces the second base value. Attack 0.04
  // is too small to count and gives {-1, -1}.
  EXPECT_EQ(UIEquipmentDetail::GetSelectAttribute(*item), c.expected);
  // Exactly the price of the next level, so that the upgrade press further down can be paid for.
  Data().AddEquipmentStone(item->CurUpgradeRes());

  UIEquipmentDetail* detail = OpenDetail(item);
  ASSERT_NE(detail, nullptr);
  UIEquipDetailBasicAttributesBar* bar = detail->TopContainer;
  // The first line is hidden when nothing was picked. The second shows for two different
  // attributes only, so {0, 0} leaves it off.
  EXPECT_EQ(bar->line1->gameObject()->activeSelf(), c.expected[0] >= 0);
  EXPECT_EQ(bar->line2->gameObject()->activeSelf(), !c.oneLine);
  // Critical rate is written as a percentage, so 5 must appear as +5%, next to its localized name.
  if (c.expected[0] == 5) {
    EXPECT_NE(bar->line1->text().find(Loc("暴击率")), std::string::npos);
    EXPECT_NE(bar->line1->text().find("+5%"), std::string::npos) << bar->line1->text();
  }
  ASSERT_TRUE(Press("UpgradeButton"));
  EXPECT_EQ(item->CurLevel(), 2);
  // The upgrade plays a light whose animation depends on the layout: lg1 across two lines, lg3 for
  // one or none. The light in the right container is lg2 in both layouts.
  EXPECT_EQ(bar->flowLight->CurAnimName(), c.oneLine ? "lg3" : "lg1");
  EXPECT_EQ(detail->RightContainer->shine->CurAnimName(), "lg2");
}

INSTANTIATE_TEST_SUITE_P(Rows, AttributeSelectionTest, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.name); });

// A stage, a level within it and what the wallet holds, followed by the expected state of buttons
// 1 and 2. button2Enabled is not checked when button 2 is hidden.
struct StageCase {
  const char* name;
  int state, stateLevel;
  bool stonesForTheStage, stonesForOneLevel, drawings;
  const char* button1;
  bool button1Enabled, button2Shown, button2Enabled;
};

// A stage has ten levels, so level 10 is its end: button 1 turns from upgrade to tier-up, paid in
// drawings, and button 2 disappears. At the last stage nothing is left to buy, however much is
// held.
const StageCase kStages[] = {
    {"ShortOfStones", 1, 1, false, false, false, "强化", false, true, false},
    {"StonesForOneLevelOnly", 1, 1, false, true, false, "强化", true, true, false},
    {"StonesForTheStage", 1, 3, true, false, false, "强化", true, true, true},
    {"StageEndWithDrawings", 2, 10, false, false, true, "升阶", true, false, false},
    {"StageEndWithoutDrawings", 2, 10, true, true, false, "升阶", false, false, false},
    {"TopLevelWithEverything", 10, 10, true, true, true, "升阶", false, false, false},
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class StageButtonsTest : public EquipmentDetailTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageButtonsTest, TheButtonsFollowTheStageAndTheWallet) {
  const StageCase& c = GetParam();
  const auto item = Own("术法之戒");
  // The stage and level are set directly, without paying, and before the prices below are read,
  // since those depend on them.
  item->SetState(c.state);
  item->SetStateLevel(c.stateLevel);
  if (c.stonesForTheStage) Data().AddEquipmentStone(item->CurOneClickUpgradeRes() + 1000);
  // The price of a single level. At level 1 that enables button 1 but not the quick upgrade, which
  // needs the stones for the rest of the stage.
  if (c.stonesForOneLevel) Data().AddEquipmentStone(item->CurUpgradeRes());
  // The lower bound of 1 keeps the wallet filled even if the top level reports a price of 0, so
  // the button there is not disabled merely for want of drawings.
  if (c.drawings) Data().AddEquipmentDrawing(std::max(item->CurEvolutionRes(), 1) * 100);
  UIEquipmentDetail* detail = OpenDetail(item);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(Button(1)->localizationText->text(), Loc(c.button1));
  // The widget's own state and the clickable state of its inner button have to agree; a difference
  // would give a button that looks enabled but takes no press.
  EXPECT_EQ(Button(1)->Enabled(), c.button1Enabled);
  EXPECT_EQ(Button(1)->selfButton->interactable(), c.button1Enabled);
  EXPECT_EQ(Button(2)->gameObject()->activeSelf(), c.button2Shown);
  if (c.button2Shown) {
    EXPECT_EQ(Button(2)->Enabled(), c.button2Enabled);
  }
  // At the level limit of the current stage the cost bar changes over: the tier-up icon and the
  // drawings held replace the upgrade icon and the stones.
  const bool full = item->CurLevel() == item->CurMaxLevel();
  EXPECT_EQ(detail->BottomContainer->icon->sprite(),
            full ? detail->BottomContainer->tierUpIcon : detail->BottomContainer->upgradeIcon);
  const int held = static_cast<int>(full ? Data().EquipmentDrawing() : Data().EquipmentStone());
  // The amount held is coloured and followed by a slash and the price. Searching for the closing
  // tag and slash after the number checks the amount held and not the price: with no stones the
  // text must contain "0</color>/".
  EXPECT_NE(detail->BottomContainer->value->text().find(UtilExtension::int2String(held) + "</color>/"),
            std::string::npos)
      << detail->BottomContainer->value->text();
  // Hiding button 2 leaves two buttons in the row, which are then set further apart.
  EXPECT_EQ(detail->Bottom->layoutGroup->spacing(),
            c.button2Shown ? UIEquipDetailBottomPanel::kNarrowSpacing : UIEquipDetailBottomPanel::kWideSpacing);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageButtonsTest, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipmentDetailTest, ATierUpBringsBackTheUpgradeLayoutWithTheStonesBar) {
  const auto item = Own("术法之戒");
  // Level 10 of the first stage, with exactly the drawings for one tier-up and no stones.
  item->SetStateLevel(10);
  Data().AddEquipmentDrawing(item->CurEvolutionRes());
  UIEquipmentDetail* detail = OpenDetail(item);
  // The tier-up is pressed on the same object as an upgrade; its name in the path stays
  // UpgradeButton whatever its label says.
  ASSERT_TRUE(Press("UpgradeButton"));
  EXPECT_EQ(item->State(), 2);
  EXPECT_EQ(Button(1)->localizationText->text(), Loc("强化"));
  EXPECT_TRUE(Button(2)->gameObject()->activeSelf());
  EXPECT_FALSE(Button(1)->Enabled()) << "no stones held";
  EXPECT_EQ(detail->BottomContainer->icon->sprite(), detail->BottomContainer->upgradeIcon);
  // A tier-up leaves the level at 10 and raises the limit to 20. The name gains +1 because the
  // suffix is the stage minus one.
  EXPECT_EQ(detail->RightContainer->levelText->text(), "10/20");
  EXPECT_EQ(detail->TopBar->qualityText->text(), Loc("普通") + "+1");
  EXPECT_EQ(TaskCount(), 0) << "a tier-up is no upgrade";
}

TEST_F(EquipmentDetailTest, EachUpgradePressCountsTheTaskOnceAQuickOneToo) {
  const auto item = Own("术法之戒");
  // Both prices are read at level 1: one level for the first press, and the whole rest of the
  // stage for the quick one, which starts at level 2 and so has enough.
  Data().AddEquipmentStone(item->CurOneClickUpgradeRes() + item->CurUpgradeRes());
  OpenDetail(item);
  ASSERT_TRUE(Press("UpgradeButton"));
  EXPECT_EQ(item->CurLevel(), 2);
  EXPECT_EQ(TaskCount(), 1);
  ASSERT_TRUE(Press("QuickUpgradeButton"));
  // From level 2 to 10 in one press. The task counts presses and not levels, so it rises by one.
  EXPECT_EQ(item->CurLevel(), 10) << "up to the stage end";
  EXPECT_EQ(TaskCount(), 2) << "once for eight levels";
  // A disabled button takes no press.
  ASSERT_TRUE(Press("UpgradeButton"));
  // At level 10 the button offers a tier-up, but no drawings are held, so the press changes
  // neither the stage nor the count.
  EXPECT_EQ(item->State(), 1);
  EXPECT_EQ(TaskCount(), 2);
}

TEST_F(EquipmentDetailTest, TheQualityNameGainsTheStageStepPastTheFirst) {
  const auto item = Own("术法之戒", 4);
  UIEquipmentDetail* detail = OpenDetail(item);
  // The suffix is the stage minus one and is left out at zero: stage 1 shows the plain quality
  // name, stage 3 adds +2.
  for (const auto& [state, expected] : {std::pair{1, Loc("史诗")}, std::pair{3, Loc("史诗") + "+2"}}) {
    item->SetState(state);
    // The stage was set on the item directly, so the open pop-up is told to read it again.
    detail->RefreshData();
    EXPECT_EQ(detail->TopBar->qualityText->text(), expected) << state;
  }
}

TEST_F(EquipmentDetailTest, APreviewOfColourThreeLightsThreeSkillsAndOffersNothing) {
  // A preview takes the table row, not an owned item, so there is no level, lock or wearing to
  // show and all the controls for them are hidden.
  UIEquipmentDetail* detail = OpenDetail(Data().GetEquipmentData("铁甲弓"), true, 3);
  ASSERT_NE(detail, nullptr);
  // Colour 3 unlocks bars 0, 1 and 2 of the five.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(detail->CentreContainer->effectBars[static_cast<std::size_t>(i)]->Unlocked(), i < 3) << "bar " << i;
  EXPECT_EQ(detail->TopBar->qualityText->text(), Loc("史诗"));
  EXPECT_FALSE(detail->RightContainer->lockButton->gameObject()->activeSelf());
  EXPECT_FALSE(detail->RightContainer->demoteButton->gameObject()->activeSelf());
  EXPECT_FALSE(detail->LeftContainer->levelText->gameObject()->activeSelf());
  EXPECT_FALSE(detail->BottomContainer->gameObject()->activeSelf());
  EXPECT_FALSE(detail->Bottom->gameObject()->activeSelf());

  // A weapon without a green skill: bar 0 hidden, the four others filled.
  UI()->CloseUI<UIEquipmentDetail>();
  StepFrames(1);
  // The earlier pointer belonged to the closed pop-up, so it is replaced here. Colour 5 is enough
  // to unlock all the remaining bars.
  detail = OpenDetail(Data().GetEquipmentData("开天斧"), true, 5);
  EXPECT_FALSE(detail->CentreContainer->effectBars[0]->gameObject()->activeSelf());
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(detail->CentreContainer->effectBars[static_cast<std::size_t>(i)]->Unlocked());
}

TEST_F(EquipmentDetailTest, AnSsrItemShowsItsAlbumCellAndOneNoAlbumHoldsShowsNone) {
  struct Case {
    const char* row;
    bool right;
  };
  // The first weapon has an album item; the other two have none and must leave the right panel
  // off.
  for (const Case& c : {Case{"铁甲弓", true}, Case{"裁决之刃", false}, Case{"开天斧", false}}) {
    UIEquipmentDetail* detail = OpenDetail(Own(c.row));
    ASSERT_NE(detail, nullptr) << c.row;
    EXPECT_EQ(detail->TopContainer->rightPanel->activeSelf(), c.right) << c.row;
    // With the album cell beside them the attribute lines have less room, so the flow light is
    // scaled to three quarters of its width.
    EXPECT_FLOAT_EQ(detail->TopContainer->flowLight->transform()->localScale().x, c.right ? 0.75f : 1.0f) << c.row;
    if (c.right) {
      // The album cell shows the weapon's album item and opens its detail on the weapon.
      auto* cell = detail->TopContainer->rightIconButton;
      ASSERT_NE(cell, nullptr);
      // The cell must hold the very album record the collection manager finds for this weapon.
      EXPECT_EQ(cell->collectionAlbumData, GameEntry::Collection()->GetAlbumByEquip(*detail->Data()->EquipmentData));
      ASSERT_TRUE(Click(std::string(kCard) + "TopContainer/RightPanel/UICollectibleItem"));
      StepFrames(2);
      auto* album = Panel<UICollectibleItemDetail>();
      ASSERT_NE(album, nullptr);
      // The album pop-up receives the same item as the equipment pop-up, not just its album
      // record.
      EXPECT_EQ(album->Data()->EquipmentData, detail->Data()->EquipmentData);
      UI()->CloseUI<UICollectibleItemDetail>();
    }
    // Closed with a frame in between, so the next weapon gets a fresh pop-up.
    UI()->CloseUI<UIEquipmentDetail>();
    StepFrames(1);
  }
}

TEST_F(EquipmentDetailTest, TheRageSkillShowsForWeaponsWithItsNumbersHighlighted) {
  // Sign, decimals and percent sign go into the tag together with the digits, so -2.5 is one
  // highlighted piece. Text without digits comes back unchanged.
  EXPECT_EQ(UIEquipDetailItemEffectPanel::HighlightNumbers("造成150%伤害,持续-2.5回合"),
            "造成<color=#1ca306>150%</color>伤害,持续<color=#1ca306>-2.5</color>回合");
  EXPECT_EQ(UIEquipDetailItemEffectPanel::HighlightNumbers("无数字"), "无数字");

  const auto weapon = Own("开天斧", 4);
  UIEquipmentDetail* detail = OpenDetail(weapon);
  UIEquipDetailItemEffectPanel* rage = detail->ItemEffectPanel;
  EXPECT_TRUE(rage->gameObject()->activeSelf());
  EXPECT_EQ(rage->line1->text(), Loc("开天斧") + " Lv.4");
  const std::string text = rage->line2->text();
  // XX and YY are placeholders in the localized text. Neither may be left once the weapon's
  // numbers have been filled in.
  EXPECT_EQ(text.find("XX"), std::string::npos) << text;
  EXPECT_EQ(text.find("YY"), std::string::npos) << text;
  EXPECT_NE(text.find("<color=#1ca306>"), std::string::npos) << text;

  UI()->CloseUI<UIEquipmentDetail>();
  StepFrames(1);
  detail = OpenDetail(Own("术法之戒"));
  EXPECT_FALSE(detail->ItemEffectPanel->gameObject()->activeSelf()) << "a ring has no rage skill";
}

TEST_F(EquipmentDetailTest, LockingShowsOnTheListCellAtOnceAndTheForgeRefusesTheItem) {
  const auto main = Own("术法之戒");
  const auto feed = Own("术法之戒");
  // Two rings of the same row give two candidates before anything is locked, the baseline for the
  // check after the lock.
  ASSERT_EQ(EM().GetCombineEquipments(*main).size(), 2u);
  UIEquip* screen = Open<UIEquip>(UILevel::Common);
  ASSERT_TRUE(RunUntil([&] { return !screen->List->IsBuilding(); }, 600));
  UIEquipItem* cell = nullptr;
  // The rings share a row, so the cell is found by the item pointer; a search by name could return
  // the other ring.
  screen->List->ForEach([&](UIEquipItem& c) {
    if (c.equipmentData == feed) cell = &c;
  });
  ASSERT_NE(cell, nullptr);
  UIEquipmentDetail* detail = OpenDetail(feed);
  ASSERT_TRUE(Click(std::string(kCard) + "CentrePanel/RightContainer/LockButton"));
  EXPECT_TRUE(feed->IsLocked());
  EXPECT_TRUE(detail->RightContainer->lockButton->isLock);
  EXPECT_TRUE(detail->LeftContainer->lockIcon->activeSelf());
  // No frame is stepped between the click and these checks, so the cell under the pop-up must
  // change within the press.
  EXPECT_TRUE(cell->LockIcon->gameObject()->activeSelf()) << "the list cell follows at once";
  // Asked for again after the lock, since the earlier result was used for its size alone.
  const auto candidates = EM().GetCombineEquipments(*main);
  EXPECT_EQ(std::count(candidates.begin(), candidates.end(), feed), 0) << "no forge material while locked";
  // The same button unlocks, and the list cell's icon has to go with it.
  ASSERT_TRUE(Click(std::string(kCard) + "CentrePanel/RightContainer/LockButton"));
  EXPECT_FALSE(feed->IsLocked());
  EXPECT_FALSE(cell->LockIcon->gameObject()->activeSelf());
}

TEST_F(EquipmentDetailTest, WearingClosesThePopUpAndTakingOffReadsOnTheButton) {
  const auto ring = Own("术法之戒");
  OpenDetail(ring);
  EXPECT_EQ(Button(0)->localizationText->text(), Loc("装备"));
  ASSERT_TRUE(Press("EquipButton"));
  StepFrames(1);
  EXPECT_TRUE(ring->IsEquipped());
  EXPECT_EQ(Panel<UIEquipmentDetail>(), nullptr);
  // The press closed the pop-up, so it is opened again to read the label for a worn item and to
  // take the ring off.
  OpenDetail(ring);
  EXPECT_EQ(Button(0)->localizationText->text(), Loc("卸下"));
  ASSERT_TRUE(Press("EquipButton"));
  StepFrames(1);
  EXPECT_FALSE(ring->IsEquipped());
  EXPECT_EQ(Panel<UIEquipmentDetail>(), nullptr);
}

TEST_F(EquipmentDetailTest, TheDemoteButtonShowsWhenThereIsSomethingToUndoAndOpensTheDemotion) {
  const auto fresh = Own("术法之戒");
  UIEquipmentDetail* detail = OpenDetail(fresh);
  EXPECT_FALSE(detail->RightContainer->demoteButton->gameObject()->activeSelf()) << "level 1, quality 0";
  // Three levels above the first give the demotion something to undo. The level is set directly,
  // so the pop-up is refreshed by hand.
  fresh->SetStateLevel(4);
  detail->RefreshData();
  ASSERT_TRUE(detail->RightContainer->demoteButton->gameObject()->activeSelf());
  ASSERT_TRUE(Click(std::string(kCard) + "CentrePanel/RightContainer/DemoteButton"));
  StepFrames(1);
  auto* demote = Panel<UIEquipDemote>();
  ASSERT_NE(demote, nullptr);
  // The demotion must open on the very item shown in the pop-up.
  EXPECT_EQ(demote->Data()->EquipmentData, fresh);
}

TEST_F(EquipmentDetailTest, TheMaskAndTheCloseButtonCloseIt) {
  OpenDetail(Own("术法之戒"));
  ASSERT_TRUE(Click(std::string(kCard) + "TopBar/CloseButton"));
  // The close button is given 0.6 seconds to finish closing, while the mask further down is given
  // a single frame.
  StepSeconds(0.6);
  EXPECT_EQ(Panel<UIEquipmentDetail>(), nullptr);
  UIEquipmentDetail* detail = OpenDetail(Own("术法之戒"));
  ASSERT_NE(detail, nullptr);
  // The mask is clicked through its widget, not through a path below the card.
  detail->MaskPanel->Click();
  StepFrames(1);
  EXPECT_EQ(Panel<UIEquipmentDetail>(), nullptr);
}

}  // namespace
