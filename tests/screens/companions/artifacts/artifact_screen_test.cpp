// The artifact screen: the upgrade tab buys track levels with hammers and
// shows the tier, stars and bonuses of the level held; the transmog tab
// unlocks, stars up and sets the main artifact; the previews mark what an
// artifact's stars and awakening open; closing dresses the equipment hero.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "battle/hud/ui_player_item.h"
#include "battle/sim/artifact_base.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_text.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/artifact_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "screens/companions/artifacts/artifact_assign.h"
#include "screens/companions/artifacts/artifact_popups.h"
#include "screens/companions/artifacts/artifact_transmog.h"
#include "screens/companions/artifacts/artifact_upgrade.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/role/skill_bar.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using Ostrel::UI::UIArtifact::AssignContainer;
using Ostrel::UI::UIArtifact::PassiveEffectPanelT;
using Ostrel::UI::UIArtifact::TierEffectPanelT;
using Ostrel::UI::UIArtifact::TransmogContainer;
using Ostrel::UI::UIArtifact::UIArtifactArtifactContainer;
using Ostrel::UI::UIArtifact::UIArtifactAtbBar;
using Ostrel::UI::UIArtifact::UIArtifactItemT;
using Ostrel::UI::UIArtifact::UIArtifactLevelPanel;
using Ostrel::UI::UIArtifact::UIArtifactUpgradeContainer;
using Ostrel::UI::UIArtifact::UIArtifactUpgradePanel;
using Ostrel::UI::UIArtifact::UpStarPanelT;
using screenstest::kArtifactRoot;
using screenstest::Loc;
using screenstest::Red;
using screenstest::Shown;
using screenstest::SpriteOf;
using screenstest::Text;
using screenstest::White;

// Both prefixes end in a slash, so a test appends the child's path and passes the whole to Click.
// Renaming a node in the screen's tree breaks these strings at run time, not at compile time.
constexpr std::string_view kUpgrade = "UIRoot/PopUI/UIArtifact/Background/Tabs/UpgradeContainer/";
constexpr std::string_view kTransmog = "UIRoot/PopUI/UIArtifact/Background/Tabs/TransmogContainer/";

// Replaces the first "XX" and, when yy is zero or more, the first "YY". Zero is a real value here,
// as in tier 1 with no star; the default of -1 leaves "YY" alone. A text without the placeholder
// makes replace throw std::out_of_range, because find then returns npos.
std::string Fmt(std::string_view key, int xx, int yy = -1) {
  std::string s = Loc(key);
  s.replace(s.find("XX"), 2, std::to_string(xx));
  if (yy >= 0) s.replace(s.find("YY"), 2, std::to_string(yy));
  return s;
}

// Shared base of the suites below. State is set straight on the managers, the screen is then
// opened on it, and the tests act through taps. Since the screen draws from that state, the
// setters belong before OpenScreen or OpenTab.
class ArtifactScreenTest : public testsupport::PanelFixture {
 protected:
  static ArtifactManager& Track() { return *GameEntry::Artifact(); }
  static DataManager& Data() { return *GameEntry::Data(); }
  static ArtifactData* Artifact(ArtifactID id) { return Data().GetArtifactData(id); }
  static void SetHammers(double n) { Data().SetArtifactHammer(n); }
  // Levels bought, with nothing paid toward the next.
  static void SetLevel(int lv) {
    // The level goes in first, because CurArtifactLvData looks up the row of the level now held.
    // CurCost is what is still owed for the next level, so setting it to the row's full Cost means
    // nothing has been paid.
    Track().SetArtifactLv(lv);
    Track().SetCurCost(Track().CurArtifactLvData()->Cost);
  }
  // Reads the text last put in the tip, whether or not the tip is still on view. A test that
  // expects a given message, or none, has to call ClearToast before the tap.
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  static void ClearToast() { GameEntry::Tips()->_txtMsg->set_text(""); }

  UIArtifact* OpenScreen() {
    UIArtifact* p = Open<UIArtifact>(UILevel::PopUI);
    // Lets the entry animation run out. Several tests read a scale below 1 as "an animation has
    // just started", which holds only if the panels were at rest beforehand.
    StepSeconds(0.6);
    return p;
  }
  // Tab 0 is the one shown on opening, so it needs no tap. Toggle nodes count from 1: tab 1 is
  // reached through Toggle2.
  UIArtifact* OpenTab(int tab) {
    UIArtifact* p = OpenScreen();
    // A null screen is passed back untouched, so the caller's ASSERT_NE reports it instead of a
    // crash here.
    if (p && tab != 0) {
      // EXPECT and not ASSERT, because googletest's fatal assertions can be used only in functions
      // that return void.
      EXPECT_TRUE(Click(std::string(kArtifactRoot) + "BottomToggle/Toggle" + std::to_string(tab + 1) + "/Button"));
      StepSeconds(0.6);
    }
    return p;
  }
  static UIArtifactUpgradeContainer& Upgrade(UIArtifact* p) { return *p->UpgradeContainer; }
  static TransmogContainer& Transmog(UIArtifact* p) { return *p->TransmogContainer; }
  // Shows the artifact on the transmog tab through its strip cell.
  void ShowInTransmog(UIArtifact* p, ArtifactID id) {
    // Select takes a position in this list, not an id, so the id is searched for first. An id that
    // is not in the list selects nothing and leaves the earlier artifact shown.
    const auto list = TransmogContainer::ArtifactDataList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
      if (list[static_cast<std::size_t>(i)]->GetArtifactID() == id) Transmog(p).Select(i);
    StepSeconds(0.6);
  }
  // Searches the strip's current cells and skips those with no artifact bound. Returns null when
  // no cell holds the id. The tests look the cell up again after a change instead of keeping the
  // pointer.
  static UIArtifactItemT* CellOf(UIArtifact* p, ArtifactID id) {
    for (UIArtifactItemT* cell : Transmog(p).ArtifactScrollView->Cells())
      if (cell->artifactData && cell->artifactData->GetArtifactID() == id) return cell;
    return nullptr;
  }
};

// ------------------------------------------------------------ upgrade tab

struct TrackCase {
  // One level of the track and what the upgrade tab should show there. The tier and attribute
  // texts are short specs that Expand turns into localized text, so the table does not depend on
  // the wording.
  const char* name;
  int level;
  const char* prevTier;  // the tier panel, now and next
  const char* nextTier;
  const char* atbPrev;  // the attribute panel's line, now and next
  const char* atbNext;
  // The level's remainder by ten, except at the top: level 155 has 5 stars, while 160 shows tier
  // 15 with 10 stars and not tier 16 with none.
  int filledStars;
  // True where no next level exists, so the three bars show the "full" text in place of a
  // percentage.
  bool barsNextAtTop;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name on
// failure instead of its raw bytes.
void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the shared fixture, which itself stays unparameterized so that the TEST_F
// tests can use it too.
class UpgradeTabValuesTest : public ArtifactScreenTest, public ::testing::WithParamInterface<TrackCase> {};

std::string Expand(const char* spec) {
  // "T:a" is "XX阶" with a, "N:a" "XX阶一星解锁", "S:a,b" "XX阶YY级", "M" "满级".
  const std::string s = spec;
  // Handled before the arguments are cut out: "M" is one character long, and substr(2) on it would
  // throw.
  if (s == "M") return Loc("满级");
  // Skips the letter and the colon: "S:1,0" leaves "1,0".
  const std::string args = s.substr(2);
  if (s[0] == 'T') return Fmt("XX阶", std::stoi(args));
  if (s[0] == 'N') return Fmt("XX阶一星解锁", std::stoi(args));
  // Whatever is neither "M", "T" nor "N" ends up here and must carry a comma. "S:15,5" splits into
  // 15 and 5, giving tier 15, level 5.
  const std::size_t comma = args.find(',');
  return Fmt("XX阶YY级", std::stoi(args.substr(0, comma)), std::stoi(args.substr(comma + 1)));
}

TEST_P(UpgradeTabValuesTest, ShowsTheTierStarsAndBonusesOfTheLevelHeld) {
  const TrackCase& c = GetParam();
  SetLevel(c.level);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  const UIArtifactUpgradeContainer& tab = Upgrade(p);
  EXPECT_EQ(Text(tab.TierEffectPanel->PrevTierText), Expand(c.prevTier));
  EXPECT_EQ(Text(tab.TierEffectPanel->NextTierText), Expand(c.nextTier));
  EXPECT_EQ(Text(tab.AtbPanel->AtbPrevTierText), Expand(c.atbPrev));
  EXPECT_EQ(Text(tab.AtbPanel->AtbNextTierText), Expand(c.atbNext));
  // Compared with the panel's text, already checked above, so this line tests that the two agree.
  EXPECT_EQ(Text(tab.ArtifactContainer->TierText), Text(tab.TierEffectPanel->PrevTierText)) << "the card's tier";

  const ArtifactManager& track = Track();
  // The expected numbers come from the manager, in the order of the bars: health, attack, defence.
  // This checks that the bars show the manager's values in the right places, not that the values
  // themselves are right.
  const int now[3] = {track.CurHpUp(), track.CurAtkUp(), track.CurDefUp()};
  const int next[3] = {track.NextHpUp(), track.NextAtkUp(), track.NextDefUp()};
  for (int i = 0; i < 3; ++i) {
    const UIArtifactAtbBar* bar = tab.AtbPanel->bars[static_cast<std::size_t>(i)];
    SCOPED_TRACE("bar " + std::to_string(i));
    EXPECT_EQ(Text(bar->PrevValueText), std::to_string(now[i]) + "%");
    EXPECT_EQ(Text(bar->NextValueText), c.barsNextAtTop ? Loc("满级") : std::to_string(next[i]) + "%");
  }
  // Level 0 has no row of its own to give bonuses, so here the values are tied to the table
  // directly: 0% now, and the first row's health bonus next.
  if (c.level == 0) {
    EXPECT_EQ(Text(tab.AtbPanel->bars[0]->PrevValueText), "0%") << "nothing held at level 0";
    EXPECT_EQ(Text(tab.AtbPanel->bars[0]->NextValueText),
              std::to_string(Data().GetAllArtifactLvData().front().HpUp) + "%");
  }
  // Each comparison yields true or false and adds 1 or 0, so the sum is the number of stars
  // wearing the yellow sprite. The count does not check which stars are lit.
  int filled = 0;
  for (int i = 0; i < tab.LevelPanel->LevelStarPanel->childCount(); ++i)
    filled += SpriteOf(tab.LevelPanel->LevelStarPanel->GetChild(i)->gameObject()->GetComponent<engine::ui::Image>()) ==
              ArtifactUIDataHelper::StarYellowIconName;
  EXPECT_EQ(filled, c.filledStars);
}

// 160 levels: tiers 0..15, the last tier's tenth star is the top.
INSTANTIATE_TEST_SUITE_P(Track, UpgradeTabValuesTest,
                         ::testing::Values(TrackCase{"LevelZero", 0, "T:0", "N:1", "S:0,0", "S:0,1", 0, false},
                                           TrackCase{"NinthStar", 9, "T:0", "N:1", "S:0,9", "S:0,10", 9, false},
                                           TrackCase{"FirstOfTierOne", 10, "T:1", "N:2", "S:1,0", "S:1,1", 0, false},
                                           TrackCase{"LastTier", 155, "T:15", "M", "S:15,5", "S:15,6", 5, false},
                                           TrackCase{"Top", 160, "T:15", "M", "S:15,10", "M", 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 9 is tier 0 with nine stars; one more level makes ten, which is drawn as tier 1 with no
// star. This covers the purchase that moves both the star row and the tier panel.
TEST_F(ArtifactScreenTest, BuyingTheNinthStarRedrawsFirstThenAnimatesTheNextTier) {
  SetLevel(9);
  // Read after SetLevel, since the price depends on the level held. The same number then serves as
  // the hammers owned and the amount typed, so the purchase leaves exactly zero.
  const int cost = Track().CurArtifactLvData()->Cost;
  SetHammers(cost);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  UIArtifactUpgradePanel* panel = Upgrade(p).UpgradePanel;
  // Enters the amount as a player would: focus the field, type, leave it. The ASSERT below makes
  // sure the panel took the number before the button is tapped.
  panel->UpgradeInputField->ActivateInputField();
  panel->UpgradeInputField->set_text(std::to_string(cost));
  panel->UpgradeInputField->DeactivateInputField();
  ASSERT_EQ(panel->_drawCount, cost);

  ASSERT_TRUE(Click(std::string(kUpgrade) + "UpgradePanel/UpgradeButton"));
  // These checks come before the test steps any time. The scales below must be caught while the
  // animation is still near its start, together with values that are already new.
  EXPECT_EQ(Track().ArtifactLv(), 10);
  EXPECT_EQ(Data().ArtifactHammer(), 0);
  EXPECT_EQ(Text(Upgrade(p).AtbPanel->AtbPrevTierText), Fmt("XX阶YY级", 1, 0)) << "tier 1, no star";
  EXPECT_EQ(Text(Upgrade(p).TierEffectPanel->PrevTierText), Fmt("XX阶", 1));
  // The typed amount stays in force after the purchase, so the button now reads none owned out of
  // the same cost, in red.
  EXPECT_EQ(Text(panel->UpgradeButton->CountText), Red("0/" + std::to_string(cost))) << "the counts redrawn";
  // The level animation starts from nothing once the values are in.
  EXPECT_LT(Upgrade(p).LevelPanel->LevelStarPanel->GetChild(0)->localScale().x, 1.f);
  EXPECT_LT(Upgrade(p).TierEffectPanel->transform()->localScale().x, 1.f);
  StepSeconds(1);
  // Child 9 is the tenth star. It is back at full size once the second has passed, though the new
  // tier has none of its stars filled.
  EXPECT_FLOAT_EQ(Upgrade(p).LevelPanel->LevelStarPanel->GetChild(9)->localScale().x, 1.f);
}

// Text that is not a positive whole number, with a name for the test's title.
struct BadAmount {
  const char* name;
  const char* typed;
};
void PrintTo(const BadAmount& c, std::ostream* os) { *os << c.name; }
class BadAmountTest : public ArtifactScreenTest, public ::testing::WithParamInterface<BadAmount> {};

TEST_P(BadAmountTest, FallsBackToOneWithATip) {
  // Five hammers separate the two amounts by colour: 7 is more than is owned and shows red, while
  // the fall-back of 1 is affordable and shows white.
  SetHammers(5);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  UIArtifactUpgradePanel* panel = Upgrade(p).UpgradePanel;
  // A good amount first, so that the fall-back shows.
  panel->UpgradeInputField->ActivateInputField();
  panel->UpgradeInputField->set_text("7");
  panel->UpgradeInputField->DeactivateInputField();
  ASSERT_EQ(Text(panel->UpgradeButton->CountText), Red("5/7"));
  // Drops whatever the first, valid entry may have left in the tip, so the message checked below
  // belongs to the bad amount.
  ClearToast();

  ASSERT_TRUE(Click(std::string(kUpgrade) + "UpgradePanel/EditorButton"));
  EXPECT_TRUE(panel->UpgradeInputField->isFocused()) << "the edit button opens the field for typing";
  panel->UpgradeInputField->set_text(GetParam().typed);
  panel->UpgradeInputField->DeactivateInputField();
  // The whole text must be a number: "4x" is refused and not read as 4. Empty text gets the same
  // tip, and the field, the stored count and the button all return to 1.
  EXPECT_EQ(Toast(), Loc("请输入正整数"));
  EXPECT_EQ(panel->UpgradeInputField->text(), "1");
  EXPECT_EQ(panel->_drawCount, 1);
  EXPECT_EQ(Text(panel->UpgradeButton->CountText), White("5/1"));
}

INSTANTIATE_TEST_SUITE_P(Amounts, BadAmountTest,
                         ::testing::Values(BadAmount{"Zero", "0"}, BadAmount{"Negative", "-3"},
                                           BadAmount{"Letters", "abc"}, BadAmount{"Empty", ""},
                                           BadAmount{"NumberThenLetters", "4x"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtifactScreenTest, WithoutHammersBothButtonsRefuseAndSpendNothing) {
  SetHammers(0);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  // With nothing paid in yet, the quick button asks for the full price of the level.
  const int owed = Track().CurArtifactLvData()->Cost;
  EXPECT_EQ(Text(Upgrade(p).UpgradePanel->QuickUpgradeButton->CountText), Red("0/" + std::to_string(owed)));
  for (const char* button : {"UpgradeButton", "QuickUpgradeButton"}) {
    SCOPED_TRACE(button);
    // Without this, the second button would pass on the tip the first one left behind.
    ClearToast();
    ASSERT_TRUE(Click(std::string(kUpgrade) + "UpgradePanel/" + button));
    EXPECT_EQ(Toast(), Loc("材料不足"));
    EXPECT_EQ(Track().ArtifactLv(), 0);
    // The level alone would not reveal a part payment, so the amount paid toward the next level is
    // checked as well.
    EXPECT_EQ(ArtifactUIDataHelper::NowExp(Track()), 0);
  }
}

// The quick button spends what is there even when it falls short. The hammers count as progress
// toward the level and the rest remains owed.
TEST_F(ArtifactScreenTest, QuickUpgradeShortOfALevelPaysTheHammersInAndGainsNoLevel) {
  const int cost = Track().CurArtifactLvData()->Cost;
  // Guards the premise: were a level to cost 3 or less, the three hammers would buy it and the
  // checks below would describe another case.
  ASSERT_GT(cost, 3);
  SetHammers(3);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(std::string(kUpgrade) + "UpgradePanel/QuickUpgradeButton"));
  EXPECT_EQ(Track().ArtifactLv(), 0);
  EXPECT_EQ(Data().ArtifactHammer(), 0);
  const UIArtifactLevelPanel* level = Upgrade(p).LevelPanel;
  EXPECT_EQ(Text(level->LevelCountText), "3/" + std::to_string(cost));
  EXPECT_LT(level->LevelStarPanel->GetChild(0)->localScale().x, 1.f) << "the level animation plays";
  // The bar takes time to reach its new value, so the fill is read only after a wait. Both the
  // stored value and the image's fill are checked, within a small tolerance.
  StepSeconds(0.5);
  EXPECT_NEAR(level->_value, 3.f / static_cast<float>(cost), 1e-4);
  EXPECT_NEAR(level->ValueBar->fillAmount(), 3.f / static_cast<float>(cost), 1e-4);
  // The button asks for the remainder: with a cost of 10, for example, it would read 0/7 after
  // these three hammers.
  EXPECT_EQ(Text(Upgrade(p).UpgradePanel->QuickUpgradeButton->CountText), Red("0/" + std::to_string(cost - 3)));
}

TEST_F(ArtifactScreenTest, AtTheTopBothButtonsSayFullAndNothingIsSpentOrPlayed) {
  SetLevel(Track().MaxLv());
  // Plenty of hammers, so a refusal can come only from the track being full and not from a
  // shortage.
  SetHammers(500);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  for (const char* button : {"UpgradeButton", "QuickUpgradeButton"}) {
    SCOPED_TRACE(button);
    ClearToast();
    ASSERT_TRUE(Click(std::string(kUpgrade) + "UpgradePanel/" + button));
    EXPECT_EQ(Toast(), Loc("满级"));
    EXPECT_EQ(Data().ArtifactHammer(), 500);
    EXPECT_EQ(Track().ArtifactLv(), Track().MaxLv());
    // OpenScreen has already waited out the entry animation, so a scale of exactly 1 right after
    // the tap means no new one began.
    EXPECT_FLOAT_EQ(Upgrade(p).LevelPanel->LevelStarPanel->GetChild(0)->localScale().x, 1.f) << "no level animation";
    EXPECT_FLOAT_EQ(Upgrade(p).TierEffectPanel->transform()->localScale().x, 1.f);
  }
  EXPECT_EQ(Text(Upgrade(p).LevelPanel->LevelCountText), Loc("满级"));
}

TEST_F(ArtifactScreenTest, TheCardsArrowsBrowseTheTiersInItsLabelOnly) {
  // Level 12 is tier 1 with two stars, so the card starts one step above the lowest tier and a
  // single tap to the left reaches it.
  SetLevel(12);
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  UIArtifactArtifactContainer* card = Upgrade(p).ArtifactContainer;
  EXPECT_EQ(Text(card->ArtifactName), Loc(ArtifactUIDataHelper::NoCanUpData()->Name));
  const std::string left = std::string(kUpgrade) + "ArtifactContainer/LeftArrow";
  const std::string right = std::string(kUpgrade) + "ArtifactContainer/RightArrow";
  ASSERT_TRUE(Click(left));
  EXPECT_EQ(card->stageCount, 0);
  EXPECT_FALSE(Shown(card->LeftArrow)) << "no tier below 0";
  EXPECT_EQ(Text(card->TierText), Fmt("XX阶", 0));
  EXPECT_EQ(Text(Upgrade(p).TierEffectPanel->PrevTierText), Fmt("XX阶", 1)) << "the other panels keep tier 1";
  // Starts from tier 0, so MaxState taps land exactly on the last tier. The ASSERT stops the walk
  // at the tier where the arrow first fails to respond.
  for (int i = 0; i < Track().MaxState(); ++i) {
    StepSeconds(0.3);
    ASSERT_TRUE(Click(right)) << "at tier " << card->stageCount;
  }
  EXPECT_EQ(card->stageCount, Track().MaxState());
  EXPECT_FALSE(Shown(card->RightArrow)) << "no tier past the last";
}

// ------------------------------------------------------------------ tabs

TEST_F(ArtifactScreenTest, ATabShowsItsPageTitleAndToggleAndReplaysItsEntry) {
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Shown(p->PanelObjs[0]));
  EXPECT_FALSE(Shown(p->PanelObjs[1]));
  EXPECT_EQ(p->TitleName->Key, "神器升级");
  // The last step taps the tab that is already shown, which must replay the entry too. Going
  // through tabs 1 and 2 first covers the change of page, title and toggle.
  for (int tab : {1, 2, 0, 0}) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    ASSERT_TRUE(Click(std::string(kArtifactRoot) + "BottomToggle/Toggle" + std::to_string(tab + 1) + "/Button"));
    EXPECT_EQ(p->selectIndex, tab);
    EXPECT_EQ(p->TitleName->Key, UIArtifact::TitleNames[static_cast<std::size_t>(tab)]);
    for (int k = 0; k < UIArtifact::kTabs; ++k) {
      // Checks all pages and toggles on each step, so a page left open behind the chosen one is
      // caught.
      EXPECT_EQ(Shown(p->PanelObjs[static_cast<std::size_t>(k)]), k == tab);
      EXPECT_EQ(p->BottomToggles[static_cast<std::size_t>(k)]->isOn(), k == tab);
    }
    if (tab == 0) {
      // Read before the wait below, while the tier panel is still growing. Only the upgrade tab's
      // entry is checked this way.
      EXPECT_LT(Upgrade(p).TierEffectPanel->transform()->localScale().x, 1.f) << "its entry plays";
    }
    StepSeconds(0.6);
  }
}

TEST_F(ArtifactScreenTest, APickedArtifactReachesTheAssignTabFromAnyTab) {
  UIArtifact* p = OpenScreen();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->AssignContainer->artifactData, nullptr) << "the first artifact to begin with";
  // Compares addresses: the container points at the data manager's own record, not at a copy.
  EXPECT_EQ(p->AssignContainer->artifactData, &Data().GetAllArtifactData().front());
  ArtifactData* picked = Artifact(ArtifactID::巨神之握);
  // Sent while the upgrade tab is showing, so the assign container has to take the event even
  // though its page is hidden.
  EventManager::Send(EventID::RefreshArtifact, MakeEventArgs(picked));
  EXPECT_EQ(p->AssignContainer->artifactData, picked);
  EventManager::Send(EventID::RefreshArtifact);
  EXPECT_EQ(p->AssignContainer->artifactData, picked) << "an empty payload keeps it";
}

TEST_F(ArtifactScreenTest, ClosingDressesTheEquipmentHeroWithTheMainArtifact) {
  // The hero must start without an artifact, or the null checks before closing would fail for
  // reasons unrelated to the screen.
  GameEntry::PlayerData()->UnloadMainArtifact();
  // Opened on the Common level and left open beneath the artifact screen, because it is this
  // panel's hero that must change on closing.
  UIEquip* equip = Open<UIEquip>(UILevel::Common);
  ASSERT_NE(equip, nullptr);
  ASSERT_NE(equip->PlayerItem, nullptr);
  ArtifactData* grip = Artifact(ArtifactID::巨神之握);
  // Ownership is what makes the button that sets the main artifact appear; unowned, it stays
  // hidden and the tap below could not land.
  grip->SetIsGet(true);
  EXPECT_EQ(equip->PlayerItem->MainArtifact, nullptr);

  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::巨神之握);
  ASSERT_TRUE(Click(std::string(kTransmog) + "TierEffectPanelT/ButtonList/SkillButton"));
  ASSERT_EQ(GameEntry::PlayerData()->MainArtifactId(), grip->ID);
  EXPECT_EQ(equip->PlayerItem->MainArtifact, nullptr) << "the hero is dressed when the screen closes";
  ASSERT_TRUE(Click(std::string(kArtifactRoot) + "CloseButton"));
  // Gives the close time to take effect before the panel is looked up and the hero is read.
  StepFrames(2);
  EXPECT_EQ(Panel<UIArtifact>(), nullptr);
  ASSERT_NE(equip->PlayerItem->MainArtifact, nullptr);
  EXPECT_EQ(equip->PlayerItem->MainArtifact->ID, ArtifactID::巨神之握);
}

// -------------------------------------------------------------- transmog

struct StarCase {
  // One starting state of an artifact, what the star button shows for it, and the state after a
  // single tap.
  const char* name;
  bool owned;
  int stars;
  int copies;
  const char* buttonKey;
  // Copies held over copies needed, as plain text. The test adds the colour itself, according to
  // short_.
  std::string_view count;  // "copies/need"
  // True when the copies do not cover the need; it selects red text and the grey button. The
  // underscore is there because "short" is a C++ keyword.
  bool short_;
  const char* toast;  // after a tap; null: none
  bool ownedAfter;
  int starsAfter;
  int copiesAfter;
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
class StarUpTest : public ArtifactScreenTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarUpTest, TheButtonShowsTheCopiesAndUnlocksOrStarsUp) {
  const StarCase& c = GetParam();
  ArtifactData* a = Artifact(ArtifactID::破晓之剑);
  // All three values are written in each case, so none depends on what the data held before.
  a->SetIsGet(c.owned);
  a->SetStarCount(c.stars);
  a->SetSelfCount(c.copies);
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::破晓之剑);
  const UpStarPanelT* up = Transmog(p).PassiveEffectPanel->UpStarPanel;
  EXPECT_EQ(Text(up->InteractionText), Loc(c.buttonKey));
  EXPECT_EQ(Text(up->CountText), c.short_ ? Red(c.count) : White(c.count));
  EXPECT_EQ(SpriteOf(up->InteractionImage),
            c.short_ ? ArtifactUIDataHelper::MidGreyButtonName : ArtifactUIDataHelper::MidYelloButtonName);
  EXPECT_FALSE(Shown(up->CannotUpgradeText));

  ClearToast();
  ASSERT_TRUE(Click(std::string(kTransmog) + "PassiveEffectPanelT/UpStarPanelT/InteractionButton"));
  // With the tip cleared just above, an empty text here proves that a successful tap shows no
  // message.
  EXPECT_EQ(Toast(), c.toast ? Loc(c.toast) : std::string());
  EXPECT_EQ(a->IsGet(), c.ownedAfter);
  EXPECT_EQ(a->StarCount(), c.starsAfter);
  EXPECT_EQ(a->SelfCount(), c.copiesAfter);
  // The strip needs a few frames to redraw. The cell is looked up after them, so the checks see
  // what is shown now.
  StepFrames(6);
  const UIArtifactItemT* cell = CellOf(p, ArtifactID::破晓之剑);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Shown(cell->LockMask), !c.ownedAfter) << "the strip redrew";
  EXPECT_EQ(Shown(cell->StarContainer), c.ownedAfter);
}

// The need is 1 for the unlock and at two stars, and 2 at three: three stars with two copies
// become four with none, while one copy is refused and kept. Unlocking leaves the artifact at no
// stars. At five stars the copies suffice (4/2), so the button looks ready, yet the tap says
// "full" and spends nothing.
INSTANTIATE_TEST_SUITE_P(
    Copies, StarUpTest,
    ::testing::Values(StarCase{"UnownedWithACopyUnlocks", false, 0, 1, "解锁", "1/1", false, nullptr, true, 0, 0},
                      StarCase{"UnownedWithoutCopies", false, 0, 0, "解锁", "0/1", true, "材料不足", false, 0, 0},
                      StarCase{"TwoStarsTakeOneCopy", true, 2, 1, "升级", "1/1", false, nullptr, true, 3, 0},
                      StarCase{"FromThreeStarsOneIsShort", true, 3, 1, "升级", "1/2", true, "材料不足", true, 3, 1},
                      StarCase{"FromThreeStarsTwoCopies", true, 3, 2, "升级", "2/2", false, nullptr, true, 4, 0},
                      StarCase{"FiveStarsAreFull", true, 5, 4, "满级", "4/2", false, "满级", true, 5, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtifactScreenTest, AtFiveStarsTheNextValueIsFullAndTheSkillUsesItsFiveStarWording) {
  ArtifactData* a = Artifact(ArtifactID::破魔刀);
  a->SetIsGet(true);
  a->SetStarCount(ArtifactData::kMaxStar);
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::破魔刀);
  const PassiveEffectPanelT* passive = Transmog(p).PassiveEffectPanel;
  EXPECT_EQ(Text(passive->EffectBar->NextValue), Loc("满级"));
  // The current bonus stays a percentage at five stars; just the next value turns into the "full"
  // text.
  EXPECT_EQ(Text(passive->EffectBar->PrevValue), std::to_string(a->CurAttribute()) + "%");
  const ArtifactSkillData* skill = ArtifactUIDataHelper::GetSkillData(*a);
  ASSERT_NE(skill, nullptr);
  // The key of the five-star wording is the skill's first description key with "1" added. The star
  // preview test below relies on the same rule.
  EXPECT_EQ(Text(Transmog(p).TierEffectPanel->DesText), Loc(skill->SkillDes.front() + "1"));
}

TEST_F(ArtifactScreenTest, TheMainArtifactIsSetAndWithdrawnWithItsMark) {
  ArtifactData* a = Artifact(ArtifactID::巨神之握);
  // Owned but not yet in use is the state in which the set button shows and the withdraw button
  // does not.
  a->SetIsGet(true);
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::巨神之握);
  const TierEffectPanelT* skill = Transmog(p).TierEffectPanel;
  const std::string buttons = std::string(kTransmog) + "TierEffectPanelT/ButtonList/";
  EXPECT_TRUE(Shown(skill->SkillButton));
  EXPECT_FALSE(Shown(skill->CancelButton));
  EXPECT_FALSE(Shown(CellOf(p, ArtifactID::巨神之握)->IsEquipIcon));

  ASSERT_TRUE(Click(buttons + "SkillButton"));
  StepFrames(3);
  EXPECT_EQ(GameEntry::PlayerData()->MainArtifactId(), a->ID);
  // The choice is visible in two places, the player's main artifact id and the artifact's own
  // IsUsing. Both must change together, here and on withdrawal.
  EXPECT_TRUE(a->IsUsing());
  EXPECT_TRUE(Shown(skill->CancelButton));
  EXPECT_FALSE(Shown(skill->SkillButton));
  EXPECT_TRUE(Shown(CellOf(p, ArtifactID::巨神之握)->IsEquipIcon));

  ASSERT_TRUE(Click(buttons + "CancelButton"));
  StepFrames(3);
  EXPECT_EQ(GameEntry::PlayerData()->MainArtifactId(), "");
  EXPECT_FALSE(a->IsUsing());
  EXPECT_TRUE(Shown(skill->SkillButton));
  EXPECT_FALSE(Shown(CellOf(p, ArtifactID::巨神之握)->IsEquipIcon));
}

TEST_F(ArtifactScreenTest, AnArtifactNotOwnedOffersNeitherMainButton) {
  // The test sets no ownership, so it relies on the fixture's data starting this artifact as
  // unowned.
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::破晓之剑);
  EXPECT_FALSE(Shown(Transmog(p).TierEffectPanel->SkillButton));
  EXPECT_FALSE(Shown(Transmog(p).TierEffectPanel->CancelButton));
  // The preview needs no ownership: a player can look at the stars of an artifact before unlocking
  // it.
  EXPECT_TRUE(Shown(Transmog(p).TierEffectPanel->PreviewButton));
}

TEST_F(ArtifactScreenTest, AnArtifactThatCannotBeStarredOffersNoStarUp) {
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::雷霆裁决);
  // Guards the premise in the table: should this artifact become starrable, the test stops here
  // instead of failing on each widget.
  ASSERT_EQ(Artifact(ArtifactID::雷霆裁决)->CanStarUp, 0);
  const UpStarPanelT* up = Transmog(p).PassiveEffectPanel->UpStarPanel;
  EXPECT_TRUE(Shown(up->CannotUpgradeText));
  EXPECT_FALSE(Shown(up->InteractionButton));
  EXPECT_FALSE(Shown(up->ArtifactItem));
  EXPECT_FALSE(Shown(Transmog(p).ArtifactContainerT->StarContainer));
  // Where stars cannot be raised there is nothing to preview, so this button goes as well, unlike
  // for an unowned artifact that can be starred.
  EXPECT_FALSE(Shown(Transmog(p).TierEffectPanel->PreviewButton));
}

TEST_F(ArtifactScreenTest, TheStripAndArrowsChooseTheArtifactShown) {
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  TransmogContainer& tab = Transmog(p);
  const auto list = TransmogContainer::ArtifactDataList();
  // Cells and list share their indexes, so this is both the last artifact and the last cell.
  const int last = static_cast<int>(list.size()) - 1;
  ASSERT_EQ(tab.ArtifactScrollView->Count(), last + 1) << "every artifact has a cell";
  EXPECT_FALSE(Shown(tab.ArtifactContainerT->LeftArrow));
  EXPECT_TRUE(Shown(tab.ArtifactScrollView->At(0)->Frame));

  // A tap on the cell shown plays nothing.
  engine::ui::EventSystem::Get().Click(
      engine::ui::EventSystem::CanvasPositionOf(tab.ArtifactScrollView->At(0)->transform()));
  // One frame is enough for an animation to start but not to finish, so a scale of exactly 1 shows
  // that none began.
  StepFrames(1);
  EXPECT_FLOAT_EQ(tab.TierEffectPanel->transform()->localScale().x, 1.f);

  engine::ui::EventSystem::Get().Click(
      engine::ui::EventSystem::CanvasPositionOf(tab.ArtifactScrollView->At(last)->transform()));
  StepFrames(1);
  // The selection, arrows and name change at once, within the same frame as the tap. The cell
  // frames are checked only after the wait.
  EXPECT_EQ(tab.selectIndex, last);
  EXPECT_LT(tab.TierEffectPanel->transform()->localScale().x, 1.f) << "another cell animates";
  EXPECT_FALSE(Shown(tab.ArtifactContainerT->RightArrow));
  EXPECT_EQ(Text(tab.ArtifactContainerT->ArtifactName), Loc(list.back()->Name));
  StepSeconds(0.6);
  EXPECT_TRUE(Shown(tab.ArtifactScrollView->At(last)->Frame));
  EXPECT_FALSE(Shown(tab.ArtifactScrollView->At(0)->Frame));

  ASSERT_TRUE(Click(std::string(kTransmog) + "ArtifactContainerT/LeftArrow"));
  // One step back from the end, so the right arrow must return.
  EXPECT_EQ(tab.selectIndex, last - 1);
  EXPECT_TRUE(Shown(tab.ArtifactContainerT->RightArrow));
  EXPECT_LT(tab.TierEffectPanel->transform()->localScale().x, 1.f) << "an arrow always animates";
}

TEST_F(ArtifactScreenTest, TheCardShowsTheArtifactsFigureInItsShowcaseIdle) {
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::巨神之握);
  engine::RectTransform* host = Transmog(p).ArtifactContainerT->ArtifactContainer;
  // Opening the tab already showed the first artifact's figure in this host, so a count of one
  // means it was removed before the new one was added.
  ASSERT_EQ(host->childCount(), 1) << "one figure: the last one went back to its pool";
  auto* figure = host->GetChild(0)->gameObject()->GetComponent<ArtifactBase>();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->ID, ArtifactID::巨神之握);
  ASSERT_NE(figure->SpAnim, nullptr);
  // Track 0 holds the animation being played. It must loop, because the card stays open for as
  // long as the player likes.
  const auto track = figure->SpAnim->state().GetCurrent(0);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->animationName(), "ui_idle");
  EXPECT_TRUE(track->loop());
}

// -------------------------------------------------------------- previews

struct UpPreviewCase {
  // One state of the artifact and how many of the preview's rows it opens. Rows open in order, so
  // a single count describes them all.
  const char* name;
  bool owned;
  int awakening;
  int open;  // rows open, from the first
};
void PrintTo(const UpPreviewCase& c, std::ostream* os) { *os << c.name; }
class UpPreviewTest : public ArtifactScreenTest, public ::testing::WithParamInterface<UpPreviewCase> {};

TEST_P(UpPreviewTest, RowsOpenWithTheAwakeningLevel) {
  const UpPreviewCase& c = GetParam();
  ArtifactData* a = Artifact(ArtifactID::破魔刀);
  a->SetIsGet(c.owned);
  a->SetAwakeningLv(c.awakening);
  auto record = std::make_shared<UIArtifactUpPreviewData>();
  // The record carries a pointer to the manager's artifact, so the test's changes to it above are
  // what the popup draws.
  record->ArtifactData = a;
  auto* p = Open<UIArtifactUpPreview>(UILevel::PopUI, std::move(record));
  ASSERT_NE(p, nullptr);
  StepSeconds(0.6);
  const ArtifactSkillData* skill = ArtifactUIDataHelper::GetSkillData(*a);
  for (int i = 0; i < UIArtifactUpPreview::kRows; ++i) {
    const SkillBar* bar = p->skillBars[static_cast<std::size_t>(i)];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const bool open = i < c.open;
    EXPECT_EQ(Shown(bar->LockIcon), !open);
    EXPECT_EQ(Text(bar->LevelValue), Loc(a->Name) + " " + Loc("等级") + std::to_string(i + 1));
    // The descriptions are expected on locked rows too; a lock adds its condition and hides no
    // text.
    EXPECT_EQ(Text(bar->DesText), Loc(skill->UltimateDes[static_cast<std::size_t>(i)]));
    if (open) continue;
    // Only the first row has a text of its own for an unowned artifact. The other locked rows name
    // the awakening level they need, even when the artifact is not owned either.
    const std::string lock = i == 0 && !c.owned
                                 ? Loc("暂未获取神器")
                                 : Fmt("觉醒XX级", ArtifactUIDataHelper::SkillLevels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Text(bar->LockText), lock);
  }
}

// Ownership comes before awakening: level 10 opens all five rows when owned and none when not.
// Owned at level 0 already opens the first row, and level 4 opens three.
INSTANTIATE_TEST_SUITE_P(Awakening, UpPreviewTest,
                         ::testing::Values(UpPreviewCase{"NotOwned", false, 0, 0},
                                           UpPreviewCase{"NotOwnedButAwakened", false, 10, 0},
                                           UpPreviewCase{"OwnedAtZero", true, 0, 1},
                                           UpPreviewCase{"OwnedAtFour", true, 4, 3},
                                           UpPreviewCase{"OwnedAtTen", true, 10, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtifactScreenTest, TheStarPreviewShowsTheFiveStarCardOnlyForAnArtifactThatCanBeStarred) {
  // One artifact that can be starred and one that cannot, so both sides of the CanStarUp branch
  // run.
  for (ArtifactID id : {ArtifactID::破魔刀, ArtifactID::雷霆裁决}) {
    ArtifactData* a = Artifact(id);
    SCOPED_TRACE(a->ID);
    auto record = std::make_shared<UIArtifactStarUpPreviewData>();
    record->ArtifactData = a;
    auto* p = Open<UIArtifactStarUpPreview>(UILevel::PopUI, std::move(record));
    ASSERT_NE(p, nullptr);
    StepSeconds(0.6);
    const ArtifactSkillData* skill = ArtifactUIDataHelper::GetSkillData(*a);
    EXPECT_EQ(Text(p->CurrentItemName), Loc(a->Name));
    // The current side shows the plain wording whatever the artifact's stars are; the five-star
    // wording belongs to the card.
    EXPECT_EQ(Text(p->CurrentDesText), Loc(skill->SkillDes.front()));
    EXPECT_EQ(Shown(p->Card), a->CanStarUp == 1);
    if (a->CanStarUp == 1) {
      EXPECT_EQ(Text(p->UnlockDesText), Loc(skill->SkillDes.front() + "1"));
    }
    // Closed before the next pass, so the second artifact's record is given to a freshly opened
    // popup.
    UI()->CloseUI<UIArtifactStarUpPreview>();
    StepFrames(2);
  }
}

TEST_F(ArtifactScreenTest, ThePreviewButtonOpensTheStarPreviewOfTheArtifactShown) {
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ShowInTransmog(p, ArtifactID::巨神之握);
  ASSERT_TRUE(Click(std::string(kTransmog) + "TierEffectPanelT/ButtonList/PreviewButton"));
  StepFrames(2);
  auto* preview = Panel<UIArtifactStarUpPreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Data()->ArtifactData, Artifact(ArtifactID::巨神之握));
}

// Hides the popup's type behind two functions, so one test body can open and look up panels of
// different classes.
struct PopupCase {
  const char* name;
  std::function<UIBase*(ArtifactScreenTest&)> open;
  std::function<bool()> isOpen;
};

// Builds the case for one panel type. The name must equal the panel's node name under PopUI,
// because the test uses it to build the path of the close button.
template <class T>
PopupCase PopupOf(const char* name) {
  return {name,
          [](ArtifactScreenTest&) -> UIBase* {
            UIManager* ui = GameEntry::UI();
            // Decided at compile time: a panel whose data type has an ArtifactData member gets a
            // record with an artifact filled in, and the others open without data. A new popup
            // that needs other data would need a branch here.
            if constexpr (requires(typename T::DataType d) { d.ArtifactData; }) {
              auto record = std::make_shared<typename T::DataType>();
              record->ArtifactData = GameEntry::Data()->GetArtifactData(ArtifactID::破魔刀);
              return ui->OpenUI<T>(UILevel::PopUI, std::move(record));
            } else {
              return ui->OpenUI<T>(UILevel::PopUI);
            }
          },
          [] { return GameEntry::UI()->GetUI<T>() != nullptr; }};
}

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }
class PopupCloseTest : public ArtifactScreenTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupCloseTest, ATapOnTheMaskOrTheCloseButtonClosesIt) {
  const PopupCase& c = GetParam();
  // The panel is opened again for the second way, so the test also shows that it can be reopened
  // after closing.
  for (const char* how : {"mask", "close button"}) {
    SCOPED_TRACE(how);
    ASSERT_NE(c.open(*this), nullptr);
    StepSeconds(0.6);
    ASSERT_TRUE(c.isOpen());
    if (std::string_view(how) == "mask") {
      // The point has to fall outside the panel's background, or the tap would not reach the mask.
      engine::ui::EventSystem::Get().Click({30, 30});
      StepFrames(1);
    } else {
      ASSERT_TRUE(Click("UIRoot/PopUI/" + std::string(c.name) + "/Background/CloseButton"));
    }
    StepFrames(2);
    EXPECT_FALSE(c.isOpen());
  }
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupCloseTest,
                         ::testing::Values(PopupOf<UIArtifactTransmogRule>("UIArtifactTransmogRule"),
                                           PopupOf<UIArtifactAssignRule>("UIArtifactAssignRule"),
                                           PopupOf<UIArtifactStarUpPreview>("UIArtifactStarUpPreview"),
                                           PopupOf<UIArtifactUpPreview>("UIArtifactUpPreview"),
                                           PopupOf<UIArtifact>("UIArtifact")),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtifactScreenTest, TheRuleButtonsOpenTheirRules) {
  UIArtifact* p = OpenTab(1);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(std::string(kTransmog) + "ArtifactContainerT/TipButton"));
  StepFrames(2);
  EXPECT_NE(Panel<UIArtifactTransmogRule>(), nullptr);
  // The first rule is closed before going on, so that it does not cover the toggle tapped next.
  UI()->CloseUI<UIArtifactTransmogRule>();
  StepFrames(2);
  // Toggle3 is tab 2, the assign tab; its rule button can be tapped once that page is shown.
  ASSERT_TRUE(Click(std::string(kArtifactRoot) + "BottomToggle/Toggle3/Button"));
  StepSeconds(0.6);
  ASSERT_TRUE(Click(std::string(kArtifactRoot) + "Tabs/AssignContainer/ArtifactContainerA/TipButton"));
  StepFrames(2);
  EXPECT_NE(Panel<UIArtifactAssignRule>(), nullptr);
}

}  // namespace
