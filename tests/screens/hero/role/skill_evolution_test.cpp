// The evolved-skill pop-up spends skill tickets level by level (a preview
// spends nothing), and the star-line preview marks each skill by the star
// count that unlocks it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_root.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/ui/graphic.h"
#include "screens/hero/role/skill_bar.h"
#include "screens/hero/role/ui_role_skill_evolution.h"
#include "screens/hero/role/ui_role_skill_preview.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Drives the two skill pop-ups through real panels: each test changes the shared hero record,
// opens a panel with a data record, lets time run, and compares widgets with the data. The ticket
// and hero helpers write straight to the game's data, so state has to be set before a panel opens
// or be followed by a redraw. The evolution tests watch level, tickets and lit steps together,
// because an upgrade moves all three. The preview tests run one body over a table of heroes, stars
// and skill lines.
class SkillEvolutionTest : public testsupport::PanelFixture {
 protected:
  static TravelerData* Hero(TravelerID id = TravelerID::阿瑞斯) { return GameEntry::Data()->GetTravelerData(id); }
  static void SetTickets(double n) { GameEntry::Data()->GetRewardData(RewardID::技能升级券)->SetCount(n); }
  static int Tickets() { return GameEntry::Data()->GetRewardCount(RewardID::技能升级券); }
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  // Null counts as not shown, so a false result covers both a missing object and one hidden by
  // itself or by a parent.
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

  // The callback is moved into the record and runs when the panel closes, so whatever it captures
  // by reference must live until then. The returned pointer belongs to the UI and is dead after
  // the close.
  UIRoleSkillEvolution* OpenEvolution(TravelerData* hero, bool preview, std::function<void()> onClose = {}) {
    auto record = std::make_shared<UIRoleSkillEvolutionData>();
    record->travelerData = hero;
    record->IsPreview = preview;
    record->OnClose = std::move(onClose);
    UIRoleSkillEvolution* panel = Open<UIRoleSkillEvolution>(UILevel::PopUI, std::move(record));
    StepSeconds(0.5);
    return panel;
  }

  static int LitSteps(const UIRoleSkillEvolution& p) {
    int lit = 0;
    // A step counts as lit when its jewel shows and its lock does not, so a step showing both, or
    // neither, adds 0.
    for (const UIRoleSkillEvolutionlItem* step : p.Items) lit += Shown(step->JewelIcon) && !Shown(step->LockIcon);
    return lit;
  }
};

TEST_F(SkillEvolutionTest, AtLevelFourTwoTicketsAreShortInRedAndThreeReachTheTop) {
  TravelerData* hero = Hero();
  hero->SetHasGet(true);
  hero->SetNewSkillLevel(4);
  SetTickets(2);
  UIRoleSkillEvolution* p = OpenEvolution(hero, false);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Shown(p->UpgradePanel));
  // The step from level 4 to 5 costs 3 tickets. The number in the colour tag is what the player
  // owns, red while 2 < 3 and green once 3 covers 3.
  EXPECT_EQ(p->CountText->text(), "<color=#ff352e>2</color>/3");
  EXPECT_EQ(LitSteps(*p), 4);

  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleSkillEvolution/Background/UpgradePanel/Normal/UpgradeButton"));
  EXPECT_EQ(Toast(), UtilExtension::AsLocalization("材料不足"));
  EXPECT_EQ(hero->NewSkillLevel(), 4) << "a shortfall changes nothing";
  EXPECT_EQ(Tickets(), 2);

  SetTickets(3);
  // The count was changed directly in the data, so the open panel is told to redraw before its
  // cost text is read.
  p->RefreshUI();
  EXPECT_EQ(p->CountText->text(), "<color=#d6ff4a>3</color>/3");
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleSkillEvolution/Background/UpgradePanel/Normal/UpgradeButton"));
  EXPECT_EQ(hero->NewSkillLevel(), 5);
  EXPECT_EQ(Tickets(), 0);
  EXPECT_TRUE(Shown(p->MaxTips));
  // The upgrade button sits under Normal in the widget path, so hiding this one object takes cost
  // and button away together.
  EXPECT_FALSE(Shown(p->Normal)) << "no cost at the top";
  EXPECT_EQ(LitSteps(*p), 5);
  EXPECT_EQ(p->SkillNameText->text(), hero->NewSkill()->Name() + " " + UtilExtension::AsLocalization("等级") + "5");
}

TEST_F(SkillEvolutionTest, LevelOneLightsTheFirstStepAndGreysTheOthers) {
  TravelerData* hero = Hero();
  hero->SetHasGet(true);
  hero->SetNewSkillLevel(1);
  UIRoleSkillEvolution* p = OpenEvolution(hero, false);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < UIRoleSkillEvolution::kSteps; ++i) {
    // Steps are indexed from 0 while levels start at 1: at level 1 only index 0 is lit, and index
    // i carries the label for level i + 1.
    const UIRoleSkillEvolutionlItem* step = p->Items[static_cast<std::size_t>(i)];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(Shown(step->JewelIcon), i == 0);
    EXPECT_EQ(Shown(step->LockIcon), i > 0);
    EXPECT_EQ(step->LevelText->text(), UtilExtension::AsLocalization("等级") + std::to_string(i + 1));
    EXPECT_EQ(step->DesText->text(), UtilExtension::AsLocalization(hero->NewSkillDes[static_cast<std::size_t>(i)]));
    // This compares material pointers, so the two texts must share one material, not merely
    // similar ones.
    EXPECT_EQ(step->DesText->material(), step->LevelText->material()) << "both texts look alike";
  }
  EXPECT_NE(p->Items[0]->DesText->material(), p->Items[1]->DesText->material()) << "a step not reached is grey";
}

TEST_F(SkillEvolutionTest, APreviewHidesTheUpgradeAndSpendsNothing) {
  TravelerData* hero = Hero();
  hero->SetHasGet(true);
  hero->SetNewSkillLevel(2);
  SetTickets(10);
  bool closed = false;
  UIRoleSkillEvolution* p = OpenEvolution(hero, true, [&] { closed = true; });
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(Shown(p->UpgradePanel));
  // The button is hidden in a preview, so the handler is called directly. That shows the handler
  // itself refuses, whatever the layout hides.
  p->OnUpgradeClick();
  EXPECT_EQ(hero->NewSkillLevel(), 2);
  EXPECT_EQ(Tickets(), 10);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleSkillEvolution/Background/CloseButton"));
  EXPECT_TRUE(closed) << "the opener hears of the close";
  EXPECT_EQ(Panel<UIRoleSkillEvolution>(), nullptr);
}

// ------------------------------------------------------------ the line preview

struct PreviewCase {
  // Also used as the test's name suffix, where the test library accepts just letters, digits and
  // underscores.
  const char* name;
  TravelerID hero;
  bool owned;
  int stars;
  // Zero-based index into the hero's SkillName list, passed on as SkillIndex.
  int line;
  // Per row: -1 hidden, 0 locked, 1 open.
  int rows[UIRoleSkillPreview::kRows];
  // The star count each row unlocks at.
  int stars_of_rows[UIRoleSkillPreview::kRows];
};

// The test library finds this by argument lookup and prints the case name instead of the struct's
// raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class SkillPreviewTest : public SkillEvolutionTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(SkillPreviewTest, RowsUnlockByTheStarsOfTheirLine) {
  const PreviewCase& c = GetParam();
  TravelerData* hero = Hero(c.hero);
  hero->SetHasGet(c.owned);
  hero->SetStarCount(c.stars);
  auto record = std::make_shared<UIRoleSkillPreviewData>();
  record->TravelerData = hero;
  record->SkillIndex = c.line;
  UIRoleSkillPreview* p = Open<UIRoleSkillPreview>(UILevel::PopUI, record);
  ASSERT_NE(p, nullptr);
  // The pop-in runs its course.
  StepSeconds(1.5);
  const std::string line = UtilExtension::AsLocalization(hero->SkillName[static_cast<std::size_t>(c.line)]);
  EXPECT_EQ(p->TitleText->text(), line);
  for (int i = 0; i < UIRoleSkillPreview::kRows; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const SkillBar* bar = p->skillBars[static_cast<std::size_t>(i)];
    // Asserted rather than expected, because the checks below read the bar's texts and mean
    // nothing on a row whose visibility is already wrong.
    ASSERT_EQ(Shown(bar), c.rows[i] >= 0);
    if (c.rows[i] < 0) continue;
    EXPECT_EQ(bar->LevelValue->text(), line + " " + UtilExtension::AsLocalization("等级") + std::to_string(i + 1));
    EXPECT_EQ(Shown(bar->LockText), c.rows[i] == 0);
    EXPECT_EQ(Shown(bar->LockIcon), c.rows[i] == 0);
    if (c.rows[i] == 0) {
      std::string lock = UtilExtension::AsLocalization("冒险者达到XX星");
      // The localised sentence must contain XX: if find fails, replace throws. With a row
      // unlocking at 7 stars, XX becomes 7. The expected star count is read just for locked rows,
      // so its value for open or hidden rows is not checked.
      lock.replace(lock.find("XX"), 2, std::to_string(c.stars_of_rows[i]));
      EXPECT_EQ(bar->LockText->text(), lock);
    }
  }
  EXPECT_TRUE(p->ScrollView->enabled()) << "scrolling comes on after the opening";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SkillPreviewTest,
    ::testing::Values(
        PreviewCase{"Line1_at_7_stars_both_open", TravelerID::阿瑞斯, true, 7, 1, {1, 1, -1}, {4, 7, 0}},
        PreviewCase{"Line1_at_4_stars_second_locked", TravelerID::阿瑞斯, true, 4, 1, {1, 0, -1}, {4, 7, 0}},
        PreviewCase{"Line1_at_6_stars_second_locked", TravelerID::阿瑞斯, true, 6, 1, {1, 0, -1}, {4, 7, 0}},
        PreviewCase{"Line0_not_owned_first_open", TravelerID::黑武士, false, 0, 0, {1, 0, 0}, {0, 2, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pet form of a row: its own level text and lock text, in the palette's locked colours.
TEST_F(SkillEvolutionTest, APetSkillRowNamesItsLevelAndGreysWhileLocked) {
  auto root = Build(UI()->GetUIRoot()->Container(UILevel::PopUI), "Rows").Stretch();
  SkillBar* bar = SkillBar::Make(root, "Row");
  // Read before SetData, which recolours the text for a locked row; taken later it would no longer
  // be the template's colour.
  const engine::Color templateColour = bar->DesText->color();
  bar->SetData(10, "des", false);
  EXPECT_EQ(bar->LevelValue->text(), UtilExtension::AsLocalization("等级") + " 10");
  std::string lock = UtilExtension::AsLocalization("宠物技能解锁");
  lock.replace(lock.find("XX"), 2, "10");
  EXPECT_EQ(bar->LockText->text(), lock);
  EXPECT_TRUE(Shown(bar->LockText));
  EXPECT_NE(bar->DesText->color(), templateColour);
  // The same bar goes from locked to open, so SetData has to restore the colour and hide the lock
  // text, not just leave them alone.
  bar->SetData(10, "des", true);
  EXPECT_FALSE(Shown(bar->LockText));
  EXPECT_EQ(bar->DesText->color(), templateColour) << "an open row keeps the template's look";
}

}  // namespace
