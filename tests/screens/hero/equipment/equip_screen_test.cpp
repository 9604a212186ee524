// The equipment screen on the screens layer: the list built a cell a frame
// with worn items only in their slots, the three sort chains, the material
// grid and the sizes, the side buttons' gates, the events that refresh it,
// a cell's tap into the detail pop-up (wear and level up there), and the
// cells going back to their pool clean.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/core_tables.h"
#include "data/managers/carnival_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"
#include "support/stand_in_panel.h"

namespace {

using namespace Ostrel;
using screenstest::EM;
using screenstest::Loc;
using screenstest::Own;
using screenstest::Player;

constexpr const char* kEquipScreen = "UIRoot/Common/UIEquip";

// Builds the path Click expects for a child of the open screen, so tests name just the part below
// it.
std::string EquipPath(std::string_view rest) { return std::string(kEquipScreen) + "/" + std::string(rest); }

// Shared steps for the tests below. Screen() looks the panel up again at each call and gives null
// once the screen has been closed, so prefer it over a pointer kept across a close.
class EquipScreenTest : public testsupport::PanelFixture {
 protected:
  UIEquip* Screen() { return Panel<UIEquip>(); }
  // Opens the screen as its tab does and lets the list build.
  UIEquip* OpenTab() {
    // EXPECT does not stop the test, so a failed open still runs into FinishBuild, which then
    // fails on its time limit.
    UIEquip* screen = UI()->OpenUI<UIEquip>(UILevel::Common);
    EXPECT_NE(screen, nullptr);
    FinishBuild();
    return screen;
  }
  void FinishBuild() {
    // Screen() is tested before the list is touched, so a missing panel makes the wait run out
    // instead of dereferencing null. Cells are made over several frames, so reading them before
    // this wait gives a partial list.
    EXPECT_TRUE(RunUntil([this] { return Screen() && !Screen()->List->IsBuilding(); }, 2000));
    StepFrames(15);  // the pop-ins
  }
  // Hides and opens the same screen again. Tests call it after changing what is owned, because the
  // cells and sizes they check next are those of a fresh show.
  void Reshow() {
    UI()->HideUI<UIEquip>();
    StepFrames(1);
    UI()->OpenUI<UIEquip>(UILevel::Common);
    FinishBuild();
  }
  std::vector<UIEquipItem*> Cells() { return Screen()->List->Cells(); }
  // Compares the shared pointers, so two items made from the same table row are told apart. Cells
  // of worn items are inactive but still in the list and are found too. The result is null when no
  // cell holds the item, so callers that dereference it directly rely on the item having been
  // there when the list was built.
  UIEquipItem* CellOf(const std::shared_ptr<EquipmentData>& item) {
    for (UIEquipItem* c : Cells())
      if (c->equipmentData == item) return c;
    return nullptr;
  }
  // Reads the label whatever it last showed, so text from an earlier tip is still there if a step
  // shows none.
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
};

TEST_F(EquipScreenTest, TheListGrowsACellAFrameAndWornItemsShowOnlyInTheirSlots) {
  // Four items are added before the screen opens. With the starter weapon already worn, the player
  // owns five.
  for (const char* row : {"银鳞胸甲", "术法之戒", "寒冰泡泡", "勇士铁剑"}) Own(row);
  const auto weapon = Player().WeaponData();
  ASSERT_NE(weapon, nullptr) << "the starter weapon is worn";
  UIEquip* screen = UI()->OpenUI<UIEquip>(UILevel::Common);
  ASSERT_NE(screen, nullptr);
  std::vector<int> counts;
  // The count is sampled before each step, so the first sample is from the moment of opening.
  // Eight samples leave room for all five cells.
  for (int frame = 0; frame < 8; ++frame) {
    counts.push_back(screen->List->Count());
    StepFrames(1);
  }
  // Neighbouring samples may differ by one at most. A list filled in one go would jump, say from 0
  // to 5, and fail. Equal samples pass, since growth ends after the fifth cell.
  for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1) << "frame " << i;
  EXPECT_EQ(screen->List->Count(), 5) << "one cell per owned item, the worn one included";
  FinishBuild();

  UIEquipItem* worn = CellOf(weapon);
  ASSERT_NE(worn, nullptr);
  EXPECT_FALSE(worn->gameObject()->activeSelf()) << "worn: hidden in the list";
  // Slot 0 holds the weapon, and body armour goes to slot 1 in the later tests. The other slots
  // are empty on a fresh player and must be inactive.
  UIEquipItem* slot = screen->usedEquipItems[0];
  EXPECT_TRUE(slot->gameObject()->activeInHierarchy());
  EXPECT_EQ(slot->equipmentData, weapon);
  EXPECT_EQ(slot->LevelText->text(), "Lv.1");
  for (int i = 1; i < UIEquip::kSlots; ++i)
    EXPECT_FALSE(screen->usedEquipItems[static_cast<std::size_t>(i)]->gameObject()->activeSelf()) << i;
  // The expected text is made from the player's current value with a formatter, so a change in
  // game balance does not break the test. Power goes through the float formatter and attack
  // through the double one.
  EXPECT_EQ(screen->PowerValueText->text(), UtilExtension::float2String(Player().Power()));
  EXPECT_EQ(screen->ATKValue->text(), UtilExtension::double2String(Player().FinalAtkData()));
}

TEST_F(EquipScreenTest, TheSlotsSlideInByParityAndTheButtonRowRisesOnEveryShow) {
  UIEquip* screen = OpenTab();
  // Two rounds, so that an offset left behind by the first show would appear as a wrong start or a
  // wrong rest position in the second.
  for (int show = 0; show < 2; ++show) {
    UI()->HideUI<UIEquip>();
    StepFrames(1);
    UI()->OpenUI<UIEquip>(UILevel::Common);
    StepFrames(1);
    // One frame into the show the slots must still be over 100 units from their rest positions:
    // even indices to the left, odd ones to the right.
    for (int i = 0; i < UIEquip::kSlots; ++i) {
      const float rest = screen->sourceItemPosXList[static_cast<std::size_t>(i)];
      const float x = screen->containers[static_cast<std::size_t>(i)]->transform()->anchoredPosition().x;
      if (i % 2 == 0) {
        EXPECT_LT(x, rest - 100) << "slot " << i << " comes from the left";
      } else {
        EXPECT_GT(x, rest + 100) << "slot " << i << " comes from the right";
      }
    }
    EXPECT_LT(screen->ButtonList->anchoredPosition().y, screen->buttonListPoxY - 50);
    // Half a second has to cover the whole entrance. After it the positions must match the stored
    // rest values within float rounding, and the power text must be fully opaque.
    StepSeconds(0.5);
    for (int i = 0; i < UIEquip::kSlots; ++i)
      EXPECT_FLOAT_EQ(screen->containers[static_cast<std::size_t>(i)]->transform()->anchoredPosition().x,
                      screen->sourceItemPosXList[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(screen->ButtonList->anchoredPosition().y, screen->buttonListPoxY);
    EXPECT_FLOAT_EQ(screen->PowerValueText->color().a, 1);
  }
}

// One comparison of two sort keys. Going by the case names, the braces fill a key in the order
// quality, SSR flag, part, level, name, GUID. sortType picks the chain: 0 starts with quality, 1
// with part, 2 with level.
struct ChainCase {
  const char* name;
  int sortType;
  EquipSortKey first, second;
  int sign;  // of Build(first, second): negative puts first before second
};

// Each chain decides on its first differing step, down to the GUID.
const ChainCase kChains[] = {
    {"QualityFirstHigherQualityLeads", 0, {3, 0, 4, 1, "a", "1"}, {2, 1, 1, 9, "b", "2"}, -1},
    {"QualityTieSsrLeads", 0, {2, 1, 4, 1, "a", "1"}, {2, 0, 1, 9, "b", "2"}, -1},
    {"QualityTieSsrTieLowerPartLeads", 0, {2, 0, 1, 1, "a", "1"}, {2, 0, 3, 9, "b", "2"}, -1},
    {"QualityTiesDownToLevel", 0, {2, 0, 1, 5, "a", "1"}, {2, 0, 1, 4, "b", "2"}, -1},
    {"QualityTiesDownToNameDescending", 0, {2, 0, 1, 5, "b", "1"}, {2, 0, 1, 5, "a", "2"}, -1},
    {"QualityTiesDownToGuidDescending", 0, {2, 0, 1, 5, "a", "1"}, {2, 0, 1, 5, "a", "2"}, 1},
    {"QualityAllEqual", 0, {2, 0, 1, 5, "a", "1"}, {2, 0, 1, 5, "a", "1"}, 0},
    {"PartFirstLowerPartLeads", 1, {0, 0, 1, 1, "a", "1"}, {5, 1, 2, 9, "b", "2"}, -1},
    {"PartTieQualityLeads", 1, {5, 0, 2, 1, "a", "1"}, {4, 1, 2, 9, "b", "2"}, -1},
    {"PartTiesDownToGuid", 1, {5, 0, 2, 1, "a", "9"}, {5, 0, 2, 1, "a", "1"}, -1},
    {"LevelFirstHigherLevelLeads", 2, {0, 0, 4, 9, "a", "1"}, {5, 1, 1, 8, "b", "2"}, -1},
    {"LevelTieQualityLeads", 2, {1, 0, 4, 9, "a", "1"}, {0, 1, 1, 9, "b", "2"}, -1},
    {"LevelTieQualityTieSsrLeads", 2, {1, 0, 1, 9, "a", "1"}, {1, 1, 4, 9, "b", "2"}, 1},
    {"LevelTiesDownToPart", 2, {1, 1, 1, 9, "a", "1"}, {1, 1, 4, 9, "b", "2"}, -1},
};

class SortChainTest : public EquipScreenTest, public ::testing::WithParamInterface<ChainCase> {};

// In many cases the later fields favour the other key, so a chain that looks too far ahead fails.
// In the first case quality 3 beats 2 although the second key has the SSR flag, the lower part and
// the higher level.
TEST_P(SortChainTest, TheFirstDifferingStepDecides) {
  const ChainCase& c = GetParam();
  // The chains are members of the screen, so it has to be open before one can be read.
  UIEquip* screen = OpenTab();
  const auto& chain = screen->filterSortBuilders[static_cast<std::size_t>(c.sortType)];
  // Just the sign of the result matters. The expression below turns a value such as 7 into 1 and
  // -7 into -1, and leaves 0 as it is.
  const int v = chain.Build(c.first, c.second);
  EXPECT_EQ((v > 0) - (v < 0), c.sign);
  // Swapping the keys must flip the sign, and equal keys must give 0 both ways. A comparison that
  // breaks this would give the sort no consistent order.
  const int back = chain.Build(c.second, c.first);
  EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "the order is antisymmetric";
}

// The case name becomes part of the test name, so names in the table must be unique and use
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Chains, SortChainTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipScreenTest, ThreePressesAndAReshowBothReturnToTheQualityOrder) {
  Own("银鳞胸甲", 3);
  Own("术法之戒", 0);
  Own("寒冰泡泡", 1);
  UIEquip* screen = OpenTab();
  // Indexed by the number of presses. There are three orders, so the fourth entry repeats the
  // first: the third press wraps round.
  const std::vector<std::string_view> keys = {"按品质排序", "按部位排序", "按等级排序", "按品质排序"};
  EXPECT_EQ(screen->SortButtonText->text(), Loc(keys[0]));
  // Takes the names in list order, hidden cells included, so the worn weapon has a place in the
  // result as well.
  auto order = [&] {
    std::vector<std::string> names;
    for (UIEquipItem* c : Cells()) names.push_back(c->equipmentData->Name);
    return names;
  };
  const auto quality = order();
  EXPECT_EQ(quality.front(), "银鳞胸甲") << "the highest quality first";
  for (int press = 1; press <= 3; ++press) {
    ASSERT_TRUE(Click(EquipPath("SortButton")));
    EXPECT_EQ(screen->SortButtonText->text(), Loc(keys[static_cast<std::size_t>(press)])) << press;
    // After one press the part order applies. The worn weapon leads it although its cell is
    // inactive, which shows that hidden cells are sorted with the rest.
    if (press == 1) {
      EXPECT_EQ(order().front(), "树杈") << "the weapon, part 1, first";
    }
  }
  EXPECT_EQ(order(), quality);
  // A fourth press leaves the quality order again, so the checks after the reshow can pass only if
  // showing the screen resets the sort.
  ASSERT_TRUE(Click(EquipPath("SortButton")));
  Reshow();
  EXPECT_EQ(screen->sortType, 0);
  EXPECT_EQ(screen->SortButtonText->text(), Loc("按品质排序"));
  EXPECT_EQ(order(), quality);
}

TEST_F(EquipScreenTest, TheMaterialGridShowsWhatIsHeldAndCountsEveryEntryInItsHeight) {
  UIEquip* screen = OpenTab();
  // The item area has a minimum height of 40 percent of the UI camera's pixel height. The starter
  // weapon alone needs less than that.
  const float floor = 0.4f * engine::ui::Camera::ui().pixelHeight();
  EXPECT_FALSE(screen->CombineItemPanel->gameObject()->activeSelf()) << "no material ever gained";
  EXPECT_FLOAT_EQ(screen->Content->sizeDelta().y, floor) << "one item keeps the minimum height";

  // A reward and a demotion's material fill the one stock the grid reads.
  GameEntry::Data()->AddReward(RewardData(RewardID::紫色戒指通用合成材料, 2));
  EM().AddGeneralQuality(RewardData(RewardID::紫色戒指通用合成材料, 1));
  // Gained and then used up: the stock falls to zero while the material keeps its entry, and that
  // entry counts in the height below.
  EM().AddGeneralQuality(RewardData(RewardID::红色武器通用合成材料, 2));
  EM().UseGeneralQuality(RewardID::红色武器通用合成材料, 2);
  Reshow();
  ASSERT_TRUE(screen->CombineItemPanel->gameObject()->activeSelf());
  UIEquipSynthesisCombineItem* ring = screen->combineItemMap.at(RewardID::紫色戒指通用合成材料);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  // Two from the reward and one added directly give 3, so both ways in must reach the same stock.
  EXPECT_EQ(ring->CountText->text(), "x3");
  EXPECT_FALSE(screen->combineItemMap.at(RewardID::红色武器通用合成材料)->gameObject()->activeSelf())
      << "none held: hidden, but its entry stays";
  for (RewardID id : {RewardID::橙色衣服通用合成材料, RewardID::紫色饰品通用合成材料})
    EXPECT_FALSE(screen->combineItemMap.at(id)->gameObject()->activeSelf());

  // Height of one row: the cell pitch plus the vertical spacing of the item grid. The material
  // grid is measured with the same row height but with its own padding.
  const float pitch = UIEquip::kCellPitch + screen->ContentGlg->spacing().y;
  const float pad = static_cast<float>(screen->CicGlg->padding().vertical());
  EXPECT_FLOAT_EQ(screen->CombineItemContent->sizeDelta().y, pitch + pad) << "two entries, one row";
  // Takes the ids at indices 4 to 7, one of each. With the ring material and the used-up weapon
  // material that makes six entries, which no longer fit one row.
  for (int i = 0; i < 4; ++i)
    EM().AddGeneralQuality(RewardData(UIEquip::kMaterialIds[static_cast<std::size_t>(i + 4)], 1));
  Reshow();
  EXPECT_FLOAT_EQ(screen->CombineItemContent->sizeDelta().y, 2 * pitch + pad) << "six entries, two rows";
  const float line = screen->CombineItemPanelLine->rect().height;
  // The whole scroll height is the sum of its parts: the item area, the dividing line and the
  // material grid with its two rows.
  EXPECT_FLOAT_EQ(screen->MainContent->sizeDelta().y, screen->Content->sizeDelta().y + line + 2 * pitch + pad);

  // Enough items to pass the minimum: every owned item counts, worn ones too.
  for (int i = 0; i < 24; ++i) Own("布质外衣");
  Reshow();
  // The 24 coats and the starter weapon make 25 items, which take five rows. The minimum stays in
  // the expected value because a tall camera could make it larger than those rows.
  const float gridPad = static_cast<float>(screen->ContentGlg->padding().vertical());
  EXPECT_FLOAT_EQ(screen->Content->sizeDelta().y, std::max(5 * pitch + gridPad, floor));
}

// One side button at one level of progress. Most cases come in pairs just below and at a limit,
// such as level 9 and 10 for Hero. The Hero button also opens at level 0 when its system flag is
// set.
struct GateCase {
  const char* name;
  int passedLevel;
  bool travelerUnlocked;
  UIEquip::SideButton button;
  bool opens;
  const char* tipKey;  // when it does not
};

const GateCase kGates[] = {
    {"HeroAt9Locked", 9, false, UIEquip::Hero, false, "通过第十章解锁"},
    {"HeroAt10", 10, false, UIEquip::Hero, true, nullptr},
    {"HeroAt0WithTheSystem", 0, true, UIEquip::Hero, true, nullptr},
    {"PetAt1", 1, false, UIEquip::Pet, false, "宠物解锁文本"},
    {"PetAt2", 2, false, UIEquip::Pet, true, nullptr},
    {"AlbumAt2", 2, false, UIEquip::Album, false, "藏品解锁文本"},
    {"AlbumAt3", 3, false, UIEquip::Album, true, nullptr},
    {"ArtifactAt3", 3, false, UIEquip::Artifact, false, "通过第4章解锁"},
    {"ArtifactAt4", 4, false, UIEquip::Artifact, true, nullptr},
    {"BlackMarketAt0", 0, false, UIEquip::BlackMarket, true, nullptr},
};

class SideButtonGateTest : public EquipScreenTest, public ::testing::WithParamInterface<GateCase> {
 protected:
  // As a member it is constructed before the test body runs, so the black market button has a
  // panel to open when it is pressed.
  testsupport::StandIn<PanelID::UIBlackMarket> market_;
};

TEST_P(SideButtonGateTest, OpensGreysAndTipsByItsGate) {
  const GateCase& c = GetParam();
  // Level and unlock flag are set before the screen opens, so the grey state is checked on a
  // screen that was shown with them in place.
  GameEntry::Level()->SetPassedLevel(c.passedLevel);
  GameEntry::Data()->GetGameSystemData(GameSystemID::冒险者)->SetIsUnlock(c.travelerUnlocked);
  UIEquip* screen = OpenTab();
  // Indexed by the SideButton value, so the order must match the enumerators: Hero, Pet, Album,
  // Artifact, BlackMarket. Change both together.
  static constexpr PanelID kOpens[] = {PanelID::UIRole, PanelID::UIPet, PanelID::UICollectible, PanelID::UIArtifact,
                                       PanelID::UIBlackMarket};
  MyButton* button = screen->buttonListButtons[static_cast<std::size_t>(c.button)];
  EXPECT_EQ(button->targetGraphic()->material() != engine::gfx::Material::Normal, !c.opens) << "grey while locked";
  // Overwrites the tip label first, so that text left from an earlier tip cannot pass for the
  // answer to this press.
  GameEntry::Tips()->ShowTips("-");
  ASSERT_TRUE(Click(EquipPath(std::string("ButtonList/") + std::string(UIEquip::kSideButtonNames[c.button]))));
  // No frame is stepped after the click, so an open gate must create its panel within the press
  // itself.
  EXPECT_EQ(FindPanel(kOpens[c.button]) != nullptr, c.opens);
  // tipKey is null in the cases that open, so it may be read in this branch alone.
  if (!c.opens) {
    EXPECT_EQ(Toast(), Loc(c.tipKey));
  }
}

INSTANTIATE_TEST_SUITE_P(Gates, SideButtonGateTest, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipScreenTest, TheLockedPlaceholderSaysComingSoonPastChapterForty) {
  OpenTab();
  for (const auto& [level, tip] : {std::pair{40, Loc("通过第四十章解锁")}, std::pair{41, std::string("Coming soon")}}) {
    // The level changes while the screen stays open, so the tip has to be chosen at the moment of
    // the tap. Level 40 still gives the localized unlock text and 41 gives the fixed one.
    GameEntry::Level()->CurLevel = level;
    ASSERT_TRUE(Click(EquipPath("Hidden")));
    EXPECT_EQ(Toast(), tip) << level;
  }
}

TEST_F(EquipScreenTest, EventsRefreshTheCellsAndSlotsAndAForeignPayloadIsIgnored) {
  const auto cloth = Own("银鳞胸甲");
  const auto ring = Own("术法之戒");
  UIEquip* screen = OpenTab();
  ASSERT_TRUE(CellOf(cloth)->gameObject()->activeSelf());

  // 40: worn, its cell hides and its slot shows it; taken off, back in the list.
  Player().SetEquipment(cloth, false);
  // No frame has passed since SetEquipment, so the cell and the slot must both have changed within
  // that call.
  EXPECT_FALSE(CellOf(cloth)->gameObject()->activeSelf());
  EXPECT_EQ(screen->usedEquipItems[1]->equipmentData, cloth);
  EXPECT_TRUE(screen->usedEquipItems[1]->gameObject()->activeSelf());
  // Another in its slot: the first is back in the list, though only the new one was announced.
  const auto robe = Own("隐士斗篷");
  // The robe was gained while the screen was open. The reshow rebuilds the list so that it has a
  // cell to check.
  Reshow();
  ASSERT_NE(CellOf(robe), nullptr);
  Player().SetEquipment(robe, false);
  EXPECT_EQ(screen->usedEquipItems[1]->equipmentData, robe);
  EXPECT_FALSE(CellOf(robe)->gameObject()->activeSelf());
  EXPECT_TRUE(CellOf(cloth)->gameObject()->activeSelf()) << "the item taken off shows again";

  // 38: the level shows in the item's own cell.
  GameEntry::Data()->AddEquipmentStone(100000);
  ASSERT_TRUE(ring->DoLevelUp());
  EXPECT_EQ(CellOf(ring)->LevelText->text(), "Lv.2");

  // A foreign or empty payload: nothing, the slots included.
  screen->usedEquipItems[1]->gameObject()->SetActive(false);
  // The slot was switched off by hand just before. It holds a worn item, so a refresh of the slots
  // would switch it on again; staying off proves that neither event reached that step.
  EventManager::Send(EventID::ChangeEquip, MakeEventArgs(std::string("not an item")));
  // The type is right here but the pointer is null, the second kind of payload that has to be
  // ignored.
  EventManager::Send(EventID::RefreshEquipmentData, MakeEventArgs(std::shared_ptr<EquipmentData>()));
  EXPECT_FALSE(screen->usedEquipItems[1]->gameObject()->activeSelf()) << "slots not refreshed";

  // 41: the list rebuilt from the owned items, one cell a frame.
  EM().RemoveEquipment(*ring);
  EventManager::Send(EventID::ResetEquipmentLayout);
  // Checked before FinishBuild: the slots are up to date as soon as the event returns, while the
  // list still needs its frames.
  EXPECT_TRUE(screen->usedEquipItems[1]->gameObject()->activeSelf()) << "slots refreshed at once";
  FinishBuild();
  // The starter weapon, the armour and the robe remain. The test's own pointer keeps the removed
  // ring alive, so it can still be searched for.
  EXPECT_EQ(screen->List->Count(), 3);
  EXPECT_EQ(CellOf(ring), nullptr);
}

TEST_F(EquipScreenTest, TheRedPointsFollowTheRedPointServiceOnItsEvent) {
  UIEquip* screen = OpenTab();
  // Compares the three dots with the service's own answers. The order is traveler, pet,
  // collectible. The separate checks on dot 1 are needed because this would also pass if nothing
  // ever changed.
  auto matches = [&] {
    const RedPointManager* red = GameEntry::RedPoint();
    return screen->redPoints[0]->activeSelf() == red->IsShowTravelerRedPoint() &&
           screen->redPoints[1]->activeSelf() == red->IsShowPetRedPoint() &&
           screen->redPoints[2]->activeSelf() == red->IsShowCollectibleRedPoint();
  };
  EXPECT_TRUE(matches());
  EXPECT_FALSE(screen->redPoints[1]->activeSelf()) << "pets locked on a fresh save";
  // Level 2 is where the pet gate opens, so with the eggs added next both conditions for the pet
  // dot are met. The event then makes the open screen read them.
  GameEntry::Level()->SetPassedLevel(2);
  GameEntry::Data()->AddPetEgg(15);
  EventManager::Send(EventID::CheckRedPoint);
  EXPECT_TRUE(screen->redPoints[1]->activeSelf()) << "eggs enough for a draw";
  EXPECT_TRUE(matches());
}

TEST_F(EquipScreenTest, ACellsTapOpensTheDetailAndWearingThereMovesTheItemToItsSlot) {
  const auto cloth = Own("银鳞胸甲");
  OpenTab();
  // Calls the cell's handler directly instead of clicking by path, since list cells are found by
  // their item.
  CellOf(cloth)->OnClick();
  StepFrames(2);
  auto* detail = Panel<UIEquipmentDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Data()->EquipmentData, cloth);
  EXPECT_FALSE(detail->Data()->IsPreview);
  // Lets the pop-up's entrance finish before its button is clicked.
  StepSeconds(0.5);

  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipmentDetail/Background/Bottom/EquipButton"));
  StepFrames(1);
  EXPECT_EQ(Panel<UIEquipmentDetail>(), nullptr) << "wearing closes the pop-up";
  EXPECT_TRUE(cloth->IsEquipped());
  // The equipment screen stayed open under the pop-up, so its list and slots must have followed
  // the change without being shown again.
  EXPECT_FALSE(CellOf(cloth)->gameObject()->activeSelf()) << "gone from the list";
  EXPECT_EQ(Screen()->usedEquipItems[1]->equipmentData, cloth) << "and in its slot";
}

TEST_F(EquipScreenTest, HidingReturnsEveryCellAndARecycledCellComesBackClean) {
  for (int i = 0; i < 6; ++i) Own("布质外衣");
  UIEquip* screen = OpenTab();
  // Six coats and the starter weapon.
  ASSERT_EQ(screen->List->Count(), 7);
  // Dirty one: its own tap, a half-scaled body.
  UIEquipItem* cell = Cells().back();
  int taps = 0;
  cell->ResetEvent([&] { ++taps; });
  cell->Container->set_localScale({0.5f, 0.5f, 1});

  PoolManager* pool = GameEntry::Pool();
  // The pool may already hold idle cells, so the count is taken before hiding and the seven
  // returned ones are measured against it.
  const std::size_t idle = pool->IdleCount(UIEquipItem::Name);
  UI()->HideUI<UIEquip>();
  StepFrames(1);
  EXPECT_EQ(screen->List->Count(), 0);
  EXPECT_EQ(pool->IdleCount(UIEquipItem::Name), idle + 7) << "every cell back in the pool";

  auto* again = pool->CreateObj<UIEquipItem>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Container->localScale().x, 1);
  EXPECT_EQ(again->transform()->localScale().x, 1);
  EXPECT_FALSE(again->SelfMyButton()->interactable()) << "off until a user sets it";
  EXPECT_EQ(again->equipmentData, nullptr);
  // The cell has neither an item nor a handler now, so this tap must do nothing at all.
  again->OnClick();
  EXPECT_EQ(taps, 0) << "the last user's tap is gone";
  // The cell was taken from the pool by the test itself, so the test has to give it back.
  pool->Recycle(UIEquipItem::Name, again);
}

TEST_F(EquipScreenTest, AClosedScreenStopsItsBuild) {
  // With the starter weapon this makes 21 items, far more than three frames can build at one cell
  // a frame.
  for (int i = 0; i < 20; ++i) Own("布质外衣");
  PoolManager* pool = GameEntry::Pool();
  const std::size_t idle = pool->IdleCount(UIEquipItem::Name);
  UIEquip* screen = UI()->OpenUI<UIEquip>(UILevel::Common);
  StepFrames(3);
  ASSERT_TRUE(screen->List->IsBuilding());
  // Saved now because the screen is closed below and its pointer must not be used after that.
  const int built = screen->List->Count();
  ASSERT_GT(built, 0);
  ASSERT_LT(built, 21);
  UI()->CloseUI<UIEquip>();
  // More frames than the 21 cells would need, so a build that went on after the close would have
  // had time to show in the pool count.
  StepFrames(30);
  EXPECT_EQ(Panel<UIEquip>(), nullptr);
  EXPECT_EQ(pool->IdleCount(UIEquipItem::Name), idle + static_cast<std::size_t>(built))
      << "the cells built so far went back, and no more were made";
}

}  // namespace
