// The artifact screen's assign tab: the three assist slots open with the
// chapters, take the artifact picked in the awakening panel's list through
// the deploy button, show their artifact's figure and ultimate card; the
// awakening panel slides in at the first slot tap and awakens the artifact
// picked with its cores.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/artifact_base.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/artifact_tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "screens/companions/artifacts/artifact_assign.h"
#include "screens/companions/artifacts/artifact_popups.h"
#include "screens/companions/artifacts/artifact_transmog.h"
#include "screens/companions/artifacts/artifact_upgrade.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using Ostrel::UI::UIArtifact::ArtifactContainerA;
using Ostrel::UI::UIArtifact::ArtifactSlotItem;
using Ostrel::UI::UIArtifact::ArtifactUltiamte;
using Ostrel::UI::UIArtifact::AssignContainer;
using Ostrel::UI::UIArtifact::AwakeningPanel;
using Ostrel::UI::UIArtifact::TransmogContainer;
using Ostrel::UI::UIArtifact::UIArtifactEquipCard;
using Ostrel::UI::UIArtifact::UIArtifactItemT;
using Ostrel::UI::UIArtifact::UIArtifactLockCard;
using Ostrel::UI::UIArtifact::UIArtifactNoEquipCard;
using Ostrel::UI::UIArtifact::UIArtifactStatsPanelA;
using screenstest::kArtifactRoot;
using screenstest::Loc;
using screenstest::Red;
using screenstest::Shown;
using screenstest::Text;
using screenstest::White;

// Ends in a slash, so InAssign can append a child path as it is. It repeats the path of the tab's
// container from the UI root, so a node renamed in the layout has to be renamed here too.
constexpr std::string_view kAssign = "UIRoot/PopUI/UIArtifact/Background/Tabs/AssignContainer/";

std::string Join(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}
std::string InRoot(std::string_view rest) { return Join(kArtifactRoot, rest); }
std::string InAssign(std::string_view rest) { return Join(kAssign, rest); }
// The key's text with "XX" replaced.
std::string XX(std::string_view key, int value) {
  // Only the first "XX" is replaced: with the value 3, "觉醒XX级" becomes its text with 3 in that
  // place. A text without "XX" makes find return npos and replace throw std::out_of_range, which
  // fails the test instead of comparing a wrong string.
  std::string s = Loc(key);
  s.replace(s.find("XX"), 2, std::to_string(value));
  return s;
}

// What a card under the ultimate panel is.
std::string KindOf(engine::RectTransform* card) {
  // The kind is read from the component on the card's own object. "?" stands for a card with none
  // of the three, so a comparison of lists fails with a readable value.
  engine::GameObject* go = card->gameObject();
  if (go->GetComponent<UIArtifactEquipCard>()) return "equip";
  if (go->GetComponent<UIArtifactLockCard>()) return "lock";
  if (go->GetComponent<UIArtifactNoEquipCard>()) return "empty";
  return "?";
}

// Drives the tab through clicks on UI paths and reads the result back from the widgets and the
// player's data. The static helpers dereference the panel without a check, so a test asserts that
// OpenAssign gave a panel before it uses them.
class AssignTabTest : public testsupport::PanelFixture {
 protected:
  static DataManager& Data() { return *GameEntry::Data(); }
  static PlayerDataManager& Player() { return *GameEntry::PlayerData(); }
  static ArtifactData* Artifact(ArtifactID id) { return Data().GetArtifactData(id); }
  // The index is that of the highest open slot, counted from 0: 0 opens the first slot alone, 2
  // opens all three.
  static void SetOpenSlots(int lockIndex) { ArtifactUIDataHelper::SetLockIndex(*GameEntry::Artifact(), lockIndex); }
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  static void ClearToast() { GameEntry::Tips()->_txtMsg->set_text(""); }
  // AddPieceCount takes a difference, so the wanted total is turned into one: with 12 cores held
  // and n = 30 it adds 18, with 50 held it adds -20.
  static void SetCores(ArtifactData* a, int n) { a->AddPieceCount(n - a->PieceCount()); }
  static ArtifactData* Owned(ArtifactID id) {
    ArtifactData* a = Artifact(id);
    a->SetIsGet(true);
    return a;
  }

  // Waits for the panel to open before it clicks the third toggle, then waits again for the tab. A
  // failed open is returned as null for the caller to assert, since gtest's ASSERT macros cannot
  // be used in a function that returns a value.
  UIArtifact* OpenAssign() {
    UIArtifact* p = Open<UIArtifact>(UILevel::PopUI);
    StepSeconds(0.6);
    if (p) {
      EXPECT_TRUE(Click(InRoot("BottomToggle/Toggle3/Button")));
      StepSeconds(0.6);
    }
    return p;
  }
  static AssignContainer& Tab(UIArtifact* p) { return *p->AssignContainer; }
  static ArtifactSlotItem& Slot(UIArtifact* p, int i) {
    return *Tab(p).ArtifactContainerA->slotItems[static_cast<std::size_t>(i)];
  }
  // Slots count from 0 here but from 1 in the object names, so TapSlot(0) clicks
  // ArtifactSlotItem1. The wait outlasts the awakening panel's slide; a test that looks at the
  // middle of the slide has to click the slot itself.
  bool TapSlot(int i) {
    const bool ok = Click(InAssign("ArtifactContainerA/SlotList/ArtifactSlotItem" + std::to_string(i + 1)));
    StepSeconds(0.6);
    return ok;
  }
  // One button both equips and unequips; which of the two happens depends on what the chosen slot
  // holds at that moment. The result is whether the click landed, not whether a slot changed.
  bool Deploy() {
    const bool ok = Click(InAssign("ArtifactContainerA/InteractionButton"));
    StepFrames(2);
    return ok;
  }
  // Picks the artifact in the awakening panel's list, as a tap on its cell.
  void Pick(UIArtifact* p, ArtifactID id) {
    // Gives the list time to fill before its cells are searched; a cell not yet set would not
    // match the id.
    StepSeconds(0.5);
    bool tapped = false;
    for (UIArtifactItemT* cell : Tab(p).AwakeningPanel->items->Cells())
      if (cell->artifactData && cell->artifactData->GetArtifactID() == id) {
        // A fatal failure here leaves Pick but not the calling test, which runs on and may report
        // further failures after this one.
        ASSERT_TRUE(cell->gameObject()->activeInHierarchy());
        engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(cell->transform()));
        tapped = true;
        break;
      }
    ASSERT_TRUE(tapped) << "no cell for the artifact";
    // The lists are set again one cell a frame.
    StepSeconds(0.3);
  }
  // Lists the cards in the order of the content's children, passing over inactive ones. It asks
  // activeSelf and not activeInHierarchy, so the cards still count while the panel that holds them
  // is hidden behind the awakening panel.
  static std::vector<std::string> Cards(UIArtifact* p) {
    std::vector<std::string> out;
    engine::RectTransform* content = Tab(p).ArtifactUltiamte->Content;
    for (int i = 0; i < content->childCount(); ++i)
      if (content->GetChild(i)->gameObject()->activeSelf()) out.push_back(KindOf(content->GetChild(i)));
    return out;
  }
  // Takes the card from the panel's own list by slot index, while Cards goes through the children
  // of the content.
  static engine::GameObject* Card(UIArtifact* p, int i) {
    return Tab(p).ArtifactUltiamte->_items[static_cast<std::size_t>(i)].Get()->gameObject();
  }
  // The figure under the slots; none is "".
  static std::string Figure(UIArtifact* p) {
    // The host holds one figure at most; a second child means the figure shown before was not
    // given back. The figure's id is looked up in the artifact data to get the row's string ID,
    // and "?" marks a child without an ArtifactBase or an id without a row.
    engine::RectTransform* host = Tab(p).ArtifactContainerA->ArtifactContainer;
    if (host->childCount() == 0) return "";
    EXPECT_EQ(host->childCount(), 1) << "the last figure went back to its pool";
    auto* figure = host->GetChild(0)->gameObject()->GetComponent<ArtifactBase>();
    const ArtifactData* row = figure ? Data().GetArtifactData(figure->ID) : nullptr;
    return row ? row->ID : "?";
  }
  // An empty slot is a null entry and becomes "", so the position in the list stays the slot
  // number.
  static std::vector<std::string> SlotIds() {
    std::vector<std::string> out;
    for (ArtifactData* a : Player().ArtifactDatas()) out.push_back(a ? a->ID : "");
    return out;
  }
};

// ------------------------------------------------------------------ locks

struct LockCase {
  const char* name;
  int chapter;
  // The open index set before the screen opens, to be compared with the one found after it.
  int lockIndexBefore;
  int open;  // the highest open slot
};
// gtest calls this to print a parameter; without it a failure would show the struct as raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
class SlotLockTest : public AssignTabTest, public ::testing::WithParamInterface<LockCase> {};

// Runs with no artifact deployed, so an open slot shows an empty card and a locked one a lock
// card. With open = 1 the expected cards are empty, empty, lock.
TEST_P(SlotLockTest, SlotsAboveTheOpenIndexAreLockedAndToastTheirUnlock) {
  const LockCase& c = GetParam();
  // Chapter and index are set before the screen opens, because the check that follows expects
  // opening it to bring the index up to date: chapter 30 with index 0 ends at 1.
  GameEntry::Level()->CurLevel = c.chapter;
  SetOpenSlots(c.lockIndexBefore);
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ArtifactUIDataHelper::LockIndex(*GameEntry::Artifact()), c.open);

  std::vector<std::string> cards;
  for (int i = 0; i < 3; ++i) cards.push_back(i > c.open ? "lock" : "empty");
  EXPECT_EQ(Cards(p), cards);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    const bool locked = i > c.open;
    EXPECT_EQ(Shown(Slot(p, i).LockIcon), locked);
    EXPECT_EQ(Shown(Slot(p, i).AddIcon), !locked);
    if (locked) {
      const std::string unlock = Loc("神器栏位解锁" + std::to_string(i));
      // Guards the comparisons that follow: if Loc gave back the bare key, the card and the toast
      // could match it without any real text.
      EXPECT_NE(unlock, "神器栏位解锁" + std::to_string(i)) << "the key has a text";
      EXPECT_EQ(Text(Card(p, i)->GetComponent<UIArtifactLockCard>()->UnLockText), unlock);
      // Clears the text left by an earlier slot, so the toast compared below must come from this
      // tap.
      ClearToast();
      ASSERT_TRUE(TapSlot(i));
      EXPECT_EQ(Toast(), unlock);
      EXPECT_FALSE(Shown(Tab(p).AwakeningPanel)) << "a locked slot cannot be chosen";
      EXPECT_FALSE(Slot(p, i).isSelected);
    }
  }
}

// Chapters 29 and 30 stand on either side of the second slot's unlock, and at 50 the third is open
// as well. In the last case chapter 1 alone would open one slot, yet the index of 2 set before is
// kept: opening the screen never lowers it here.
INSTANTIATE_TEST_SUITE_P(Chapters, SlotLockTest,
                         ::testing::Values(LockCase{"FirstChapter", 1, 0, 0}, LockCase{"Chapter29", 29, 0, 0},
                                           LockCase{"Chapter30", 30, 0, 1}, LockCase{"Chapter50", 50, 0, 2},
                                           LockCase{"OpenedSlotsStayOpen", 1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- the slide

TEST_F(AssignTabTest, TheFirstSlotTapSlidesTheAwakeningPanelInAndLaterTapsOnlySelect) {
  SetOpenSlots(2);
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  AssignContainer& tab = Tab(p);
  EXPECT_FALSE(Shown(tab.AwakeningPanel));
  EXPECT_TRUE(Shown(tab.ArtifactUltiamte));
  EXPECT_FALSE(Shown(tab.ArtifactContainerA->InteractionButton));

  // Clicks directly and not through TapSlot, whose wait of 0.6 seconds would skip the middle of
  // the slide.
  ASSERT_TRUE(Click(InAssign("ArtifactContainerA/SlotList/ArtifactSlotItem2")));
  StepSeconds(0.25);
  EXPECT_TRUE(tab._isChangePanel);
  EXPECT_TRUE(Shown(tab.AwakeningPanel));
  EXPECT_TRUE(Shown(tab.ArtifactUltiamte)) << "still sliding out";
  // At 0.25 seconds the panel has not yet come down to offsetY, its resting height. Together with
  // the next wait 0.65 seconds pass, after which it must stand there.
  EXPECT_GT(tab.AwakeningPanel->transform()->anchoredPosition().y, tab.offsetY);
  StepSeconds(0.4);
  EXPECT_FALSE(tab._isChangePanel);
  EXPECT_FALSE(Shown(tab.ArtifactUltiamte));
  EXPECT_NEAR(tab.AwakeningPanel->transform()->anchoredPosition().y, tab.offsetY, 0.01);
  EXPECT_EQ(tab.selectedIndex, 1);
  EXPECT_TRUE(Shown(Slot(p, 1).Frame));

  ASSERT_TRUE(Click(InAssign("ArtifactContainerA/SlotList/ArtifactSlotItem3")));
  // Two frames are too short for a slide to finish, so one started by this tap would still show in
  // _isChangePanel.
  StepFrames(2);
  EXPECT_FALSE(tab._isChangePanel) << "no second slide";
  EXPECT_NEAR(tab.AwakeningPanel->transform()->anchoredPosition().y, tab.offsetY, 0.01);
  EXPECT_EQ(tab.selectedIndex, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(Slot(p, i).Frame), i == 2) << "slot " << i;

  // Another tab and back: the cards again, the choice kept.
  ASSERT_TRUE(Click(InRoot("BottomToggle/Toggle1/Button")));
  StepSeconds(0.6);
  ASSERT_TRUE(Click(InRoot("BottomToggle/Toggle3/Button")));
  StepSeconds(0.6);
  EXPECT_FALSE(Shown(tab.AwakeningPanel));
  EXPECT_TRUE(Shown(tab.ArtifactUltiamte));
  EXPECT_FALSE(Shown(tab.ArtifactContainerA->InteractionButton));
  // Leaving the tab resets the panels and hides the deploy button, but the slot index from the
  // last tap survives.
  EXPECT_EQ(tab.selectedIndex, 2);
}

// ------------------------------------------------------------ deploying

TEST_F(AssignTabTest, DeployingMovesAnArtifactBetweenSlotsAndUnequipEmptiesTheChosenSlot) {
  SetOpenSlots(2);
  Owned(ArtifactID::破魔刀);
  Owned(ArtifactID::巨神之握);
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  AssignContainer& tab = Tab(p);
  ASSERT_TRUE(TapSlot(0));
  Pick(p, ArtifactID::破魔刀);
  ASSERT_TRUE(Shown(tab.ArtifactContainerA->InteractionButton));
  EXPECT_EQ(Text(tab.ArtifactContainerA->InteractionText), Loc("装备"));
  EXPECT_EQ(Figure(p), "") << "an empty slot shows no figure";

  ASSERT_TRUE(Deploy());
  EXPECT_EQ(SlotIds(), (std::vector<std::string>{"破魔刀", "", ""}));
  EXPECT_EQ(Text(tab.ArtifactContainerA->InteractionText), Loc("卸下"));
  EXPECT_EQ(Figure(p), "破魔刀");

  // The slide is done: the cards are drawn though hidden.
  ASSERT_TRUE(TapSlot(1));
  EXPECT_EQ(Text(tab.ArtifactContainerA->InteractionText), Loc("装备"));
  ASSERT_TRUE(Deploy());
  // The sword was still in slot 0 when it was deployed to slot 1. An artifact sits in one slot at
  // a time, so the first slot must be emptied by the same call.
  EXPECT_EQ(SlotIds(), (std::vector<std::string>{"", "破魔刀", ""})) << "moved, not copied";
  EXPECT_EQ(Cards(p), (std::vector<std::string>{"empty", "equip", "empty"}));
  EXPECT_TRUE(Shown(Slot(p, 0).AddIcon));

  // The list shows another artifact; the slot still shows its own.
  Pick(p, ArtifactID::巨神之握);
  EXPECT_EQ(Figure(p), "破魔刀");
  ASSERT_TRUE(Shown(tab.ArtifactContainerA->InteractionButton));
  // The label follows the chosen slot and not the pick: slot 1 still holds an artifact, so the
  // button offers to unequip although another one is picked in the list.
  EXPECT_EQ(Text(tab.ArtifactContainerA->InteractionText), Loc("卸下"));
  ASSERT_TRUE(Deploy());
  EXPECT_EQ(SlotIds(), (std::vector<std::string>{"", "", ""})) << "unequip empties the slot, whatever is picked";
  EXPECT_FALSE(Artifact(ArtifactID::破魔刀)->IsEquipped());
  EXPECT_EQ(Text(tab.ArtifactContainerA->InteractionText), Loc("装备"));
  EXPECT_EQ(Figure(p), "");

  // No new pick is needed: the choice made in the list outlives the unequip, so the second press
  // puts that artifact into the slot just emptied.
  ASSERT_TRUE(Deploy());
  EXPECT_EQ(SlotIds(), (std::vector<std::string>{"", "巨神之握", ""}));
  EXPECT_EQ(Figure(p), "巨神之握");
}

TEST_F(AssignTabTest, PickingAnArtifactNotOwnedHidesTheDeployButtonAtOnce) {
  SetOpenSlots(2);
  Owned(ArtifactID::破魔刀);
  ArtifactData* notOwned = Artifact(ArtifactID::雷霆裁决);
  // The test depends on this artifact starting out not owned; if the default data changed, it
  // would stop here and not fail later for an unclear reason.
  ASSERT_FALSE(notOwned->IsGet());
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(TapSlot(0));
  Pick(p, ArtifactID::破魔刀);
  ASSERT_TRUE(Shown(Tab(p).ArtifactContainerA->InteractionButton));

  Pick(p, ArtifactID::雷霆裁决);
  EXPECT_EQ(Tab(p).artifactData, notOwned);
  EXPECT_FALSE(Shown(Tab(p).ArtifactContainerA->InteractionButton)) << "without another slot tap";
  // Calls the data layer directly, past the hidden button: SetArtifact must refuse an artifact
  // that is not owned by itself and leave the slots as they were.
  EXPECT_FALSE(Player().SetArtifact(notOwned, 0));
  EXPECT_EQ(SlotIds(), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(notOwned->IsEquipped());

  Pick(p, ArtifactID::破魔刀);
  EXPECT_TRUE(Shown(Tab(p).ArtifactContainerA->InteractionButton)) << "an owned pick offers it again";
}

TEST_F(AssignTabTest, AListTapOnTheCurrentArtifactStillRedrawsEveryTab) {
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(TapSlot(0));
  // A slot tap alone already leaves the tab with a current artifact. Picking that same one again
  // makes the tap change nothing in the selection, so a redraw cannot come from a change of
  // artifact.
  ArtifactData* current = Tab(p).artifactData;
  ASSERT_NE(current, nullptr);
  // Changed behind the screen's back, without an event.
  current->SetAwakeningLv(3);
  current->SetStarCount(2);
  // This level belongs to the artifact manager and not to the single artifact. The upgrade tab
  // shows it as a tier, and level 10 must read as tier 1 below.
  GameEntry::Artifact()->SetArtifactLv(10);
  Pick(p, current->GetArtifactID());
  EXPECT_EQ(Text(Tab(p).AwakeningPanel->StatsPanelA->PrevAwakeText), XX("觉醒XX级", 3));
  EXPECT_EQ(Text(p->UpgradeContainer->ArtifactContainer->TierText), XX("XX阶", 1)) << "the upgrade tab redrew";
  // Nothing was picked on the transmog tab itself, so this first makes sure it shows the same
  // artifact; otherwise the percentage compared next would belong to another one.
  ASSERT_EQ(p->TransmogContainer->Shown(), current);
  EXPECT_EQ(Text(p->TransmogContainer->PassiveEffectPanel->EffectBar->PrevValue),
            std::to_string(current->CurAttribute()) + "%")
      << "the transmog tab redrew";
}

// --------------------------------------------------------- ultimate cards

struct UltimateCase {
  const char* name;
  int awakening;
  int stars;
  // Localization key of the description the card has to show.
  const char* key;
  int skillLv;
};
void PrintTo(const UltimateCase& c, std::ostream* os) { *os << c.name; }
class UltimateCardTest : public AssignTabTest, public ::testing::WithParamInterface<UltimateCase> {};

// The sword is put into the third slot before the screen opens, so the first drawing of the cards
// is what is checked. Index 2 appears on the card as "3".
TEST_P(UltimateCardTest, TheCardShowsTheUltimateOfTheSlotsSkillLevel) {
  const UltimateCase& c = GetParam();
  SetOpenSlots(2);
  ArtifactData* sword = Owned(ArtifactID::破晓之剑);
  sword->SetAwakeningLv(c.awakening);
  sword->SetStarCount(c.stars);
  ASSERT_TRUE(Player().SetArtifact(sword, 2));
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Cards(p), (std::vector<std::string>{"empty", "empty", "equip"}));
  const auto* card = Card(p, 2)->GetComponent<UIArtifactEquipCard>();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(Loc(c.key), c.key) << "the key has a text";
  EXPECT_EQ(Text(card->ArtifactDesText), Loc(c.key));
  // The level word may or may not end in a dot in the current language, and the card shows exactly
  // one: "Lv" and "Lv." would both give "Lv." before the number.
  const std::string level = Loc("等级").ends_with('.') ? Loc("等级") : Loc("等级") + ".";
  EXPECT_EQ(Text(card->ArtifactNameLevelText), Loc("破晓之剑") + " " + level + std::to_string(c.skillLv));
  EXPECT_EQ(Text(card->LevelText), "3") << "the slot number";
  // At awakening 0 the slot hides its level badge, so there is no "+0" to compare.
  EXPECT_EQ(Shown(Slot(p, 2).LevelContainer), c.awakening > 0);
  if (c.awakening > 0) {
    EXPECT_EQ(Text(Slot(p, 2).LevelText), "+" + std::to_string(c.awakening));
  }
}

// Skill level by awakening: 0 and 1 give 1, 2 gives 2, 4 and 6 give 3, 7 gives 4, 10 gives 5.
// Stars leave the skill level alone, but at five stars the description key gains a trailing "1";
// the case with four stars still uses the plain key.
INSTANTIATE_TEST_SUITE_P(Awakening, UltimateCardTest,
                         ::testing::Values(UltimateCase{"Zero", 0, 0, "破晓之剑奥义1描述", 1},
                                           UltimateCase{"One", 1, 0, "破晓之剑奥义1描述", 1},
                                           UltimateCase{"Two", 2, 0, "破晓之剑奥义2描述", 2},
                                           UltimateCase{"Four", 4, 4, "破晓之剑奥义3描述", 3},
                                           UltimateCase{"Six", 6, 0, "破晓之剑奥义3描述", 3},
                                           UltimateCase{"Seven", 7, 0, "破晓之剑奥义4描述", 4},
                                           UltimateCase{"Ten", 10, 0, "破晓之剑奥义5描述", 5},
                                           UltimateCase{"ZeroAtFiveStars", 0, 5, "破晓之剑奥义1描述1", 1},
                                           UltimateCase{"TenAtFiveStars", 10, 5, "破晓之剑奥义5描述1", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssignTabTest, ClosingReturnsTheCardsAndCellsToTheirPools) {
  SetOpenSlots(0);
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(TapSlot(0));
  StepSeconds(0.5);
  const int cells = Tab(p).AwakeningPanel->items->Count();
  // The list has a cell for each artifact in the data, owned or not.
  EXPECT_EQ(cells, static_cast<int>(Data().GetAllArtifactData().size()));
  PoolManager& pool = *GameEntry::Pool();
  // The idle counts are taken while the panel is still open, so the checks after closing measure
  // what the close gave back, whatever the pools held before.
  const std::size_t locksBefore = pool.IdleCount(UIArtifactLockCard::Name);
  const std::size_t cellsBefore = pool.IdleCount(UIArtifactItemT::Name);
  ASSERT_TRUE(Click(InRoot("CloseButton")));
  StepSeconds(0.6);
  EXPECT_EQ(Panel<UIArtifact>(), nullptr);
  // With the open index at 0, slots 1 and 2 show lock cards, which makes two to return.
  EXPECT_EQ(pool.IdleCount(UIArtifactLockCard::Name), locksBefore + 2);
  // A lower bound, so cells of the same type returned from elsewhere on the screen do not break
  // the check.
  EXPECT_GE(pool.IdleCount(UIArtifactItemT::Name), cellsBefore + static_cast<std::size_t>(cells));
}

// -------------------------------------------------------------- awakening

struct AwakeningCase {
  const char* name;
  bool owned;
  int level;
  int cores;
  const char* count;  // "h/n", red when short; "" where the cost group is hidden
  bool red;
  int levelAfterTap;
  int coresAfterTap;
  const char* toast;  // "" for none
};
void PrintTo(const AwakeningCase& c, std::ostream* os) { *os << c.name; }
class AwakeningTest : public AssignTabTest, public ::testing::WithParamInterface<AwakeningCase> {};

// Taps the awakening button once and checks level, cores, toast and redrawn text together. A
// refused tap must leave level and cores as they were, which the cases state by repeating their
// starting values.
TEST_P(AwakeningTest, TheButtonSpendsTheCoresOfTheNextLevel) {
  const AwakeningCase& c = GetParam();
  ArtifactData* blade = Artifact(ArtifactID::破魔刀);
  blade->SetIsGet(c.owned);
  blade->SetAwakeningLv(c.level);
  SetCores(blade, c.cores);
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(TapSlot(0));
  Pick(p, ArtifactID::破魔刀);
  AwakeningPanel& panel = *Tab(p).AwakeningPanel;
  // At level 10 there is no next level to pay for, so the cost group is hidden and its count is
  // not compared.
  EXPECT_EQ(Shown(panel.AwakePanel), c.level < 10);
  if (c.level < 10) {
    EXPECT_EQ(Text(panel.CountText), c.red ? Red(c.count) : White(c.count));
  }
  EXPECT_EQ(Text(panel.AwakeningText), Loc(c.level < 10 ? "觉醒" : "满级"));
  // Owning the artifact decides about the deploy button alone; awakening works without it, as the
  // last case shows.
  EXPECT_EQ(Shown(Tab(p).ArtifactContainerA->InteractionButton), c.owned);

  // A successful tap shows no toast, and the empty text expected then means something only if
  // older text is cleared first.
  ClearToast();
  ASSERT_TRUE(Click(InAssign("SlidePanels/AwakeningPanel/AwakeingButton")));
  StepFrames(2);
  EXPECT_EQ(blade->AwakeningLv(), c.levelAfterTap);
  EXPECT_EQ(blade->PieceCount(), c.coresAfterTap);
  EXPECT_EQ(Toast(), std::string(c.toast).empty() ? "" : Loc(c.toast));
  const auto* stats = panel.StatsPanelA;
  EXPECT_EQ(Text(stats->PrevAwakeText), XX("觉醒XX级", c.levelAfterTap)) << "redrawn after the tap";
}

// The cost depends on the level before the tap: 30 cores at 0 and 5, 60 at 6 and 9. So 45 cores at
// level 5 give level 6 with 15 left, while 59 at level 6 are one short and nothing is spent. At
// level 10 the 500 cores stay untouched.
INSTANTIATE_TEST_SUITE_P(
    Cores, AwakeningTest,
    ::testing::Values(AwakeningCase{"ShortAtZero", true, 0, 29, "29/30", true, 0, 29, "材料不足"},
                      AwakeningCase{"ExactAtZero", true, 0, 30, "30/30", false, 1, 0, ""},
                      AwakeningCase{"SixthLevelCostsThirty", true, 5, 45, "45/30", false, 6, 15, ""},
                      AwakeningCase{"SeventhLevelCostsSixty", true, 6, 59, "59/60", true, 6, 59, "材料不足"},
                      AwakeningCase{"ExactAtSix", true, 6, 60, "60/60", false, 7, 0, ""},
                      AwakeningCase{"LastLevel", true, 9, 60, "60/60", false, 10, 0, ""},
                      AwakeningCase{"AtTheTop", true, 10, 500, "", false, 10, 500, "满级"},
                      AwakeningCase{"NotOwnedStillAwakens", false, 0, 30, "30/30", false, 1, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct InheritCase {
  const char* name;
  int level;
  int now;   // over the artifact's Atk
  int next;  // -1: "满级"
};
void PrintTo(const InheritCase& c, std::ostream* os) { *os << c.name; }
class InheritanceTest : public AssignTabTest, public ::testing::WithParamInterface<InheritCase> {};

// The bonus is five times the awakening level, added to the artifact's own Atk: level 3 shows Atk
// + 15 now and Atk + 20 next. Atk is read from the data, so the test holds when that base is
// changed.
TEST_P(InheritanceTest, AttackInheritanceRisesFivePointsALevel) {
  const InheritCase& c = GetParam();
  ArtifactData* fist = Artifact(ArtifactID::巨神之握);
  fist->SetAwakeningLv(c.level);
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(TapSlot(0));
  Pick(p, ArtifactID::巨神之握);
  const UIArtifactStatsPanelA& stats = *Tab(p).AwakeningPanel->StatsPanelA;
  EXPECT_EQ(Text(stats.StatsBar->PrevCountText), std::to_string(fist->Atk + c.now) + "%");
  // At the top level a negative next selects the "满级" text in place of a percentage, and the name
  // of the next level gives way to the same text.
  EXPECT_EQ(Text(stats.StatsBar->NextCountText), c.next < 0 ? Loc("满级") : std::to_string(fist->Atk + c.next) + "%");
  EXPECT_EQ(Text(stats.NextAwakeText), c.next < 0 ? Loc("满级") : XX("觉醒XX级", c.level + 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, InheritanceTest,
                         ::testing::Values(InheritCase{"Zero", 0, 0, 5}, InheritCase{"Three", 3, 15, 20},
                                           InheritCase{"Nine", 9, 45, 50}, InheritCase{"Ten", 10, 50, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The preview must take over the artifact last picked in the list, so the pick comes before the
// click. The pointer is compared, which means the preview works on the very record held by the
// data manager and not on a copy.
TEST_F(AssignTabTest, ThePreviewButtonOpensTheAwakeningPreviewOfThePickedArtifact) {
  UIArtifact* p = OpenAssign();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(TapSlot(0));
  Pick(p, ArtifactID::雷霆裁决);
  ASSERT_TRUE(Click(InAssign("SlidePanels/AwakeningPanel/TierEffectPanelA/ButtonList/PreviewButton")));
  StepSeconds(0.6);
  auto* preview = Panel<UIArtifactUpPreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->artifactData, Artifact(ArtifactID::雷霆裁决));
}

}  // namespace
