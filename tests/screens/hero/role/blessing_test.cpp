// Blessings: the three slots of a hero open at levels 0, 50 and 100; the
// setup pop-up lists the slot's blessing first and every owned evolved skill
// not yet on the hero, equips or unequips through the hero's records (kept
// over a restart); the blessing tab's rows lead to the skill evolution, or
// to the card of a hero not owned.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_root.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/ui/selectable.h"
#include "screens/hero/role/ui_role_blessing.h"
#include "screens/hero/role/ui_role_blessing_setup.h"
#include "screens/hero/role/ui_role_skill_evolution.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Checks blessings on three levels: the slot items of a hero, the setup pop-up they open, and the
// tab that lists all heroes. A test first writes ownership, level and filled slots straight into
// the hero records, then builds the slot items or the tab on a stand of its own and taps them. A
// choice made in the pop-up goes into those records, and the slot items redraw from them once it
// closes. Tests on saving call Restart and look the hero up again before they compare the slots.
class BlessingTest : public testsupport::PanelFixture {
 protected:
  static TravelerData* Hero(TravelerID id) { return GameEntry::Data()->GetTravelerData(id); }
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  // Every hero is taken away before the listed ones are given, so a test does not depend on who is
  // owned at the start. An empty list leaves no hero owned.
  static void OwnOnly(std::initializer_list<TravelerID> owned) {
    for (TravelerData& t : GameEntry::Data()->GetAllTravelerData()) t.SetHasGet(false);
    for (TravelerID id : owned) Hero(id)->SetHasGet(true);
  }
  static std::vector<std::string> SlotIds(const TravelerData& hero) {
    std::vector<std::string> ids;
    // An empty slot gives an empty string, so the position in the list stays the slot number: only
    // slot 1 filled gives "", its ID, "".
    for (const auto& s : hero.SlotSkillDatas()) ids.push_back(s ? s->ID : "");
    return ids;
  }
  // Writes the record directly, past the level and ownership checks of the screen. Both skills of
  // the owner are dereferenced, so the hero named here must have an old and an evolved one.
  static void Place(TravelerData* on, TravelerID from, int slot) {
    const TravelerData* owner = Hero(from);
    on->SetSlotSkill(*owner->OldSkill(), *owner->NewSkill(), slot);
  }

  // The three slot items of the hero screen, on a stand of their own.
  std::vector<UIRoleBlessingItem*> Slots(TravelerData* hero) {
    // The stand is on the Common layer while the setup pop-up opens on the PopUI layer, so the
    // same items can be read again after the pop-up has closed.
    auto root = Build(UI()->GetUIRoot()->Container(UILevel::Common), "Slots").Stretch();
    root.HLayout(20).KeepChildSizes();
    std::vector<UIRoleBlessingItem*> slots;
    for (int i = 0; i < 3; ++i) {
      slots.push_back(UIRoleBlessingItem::Make(root, "Slot" + std::to_string(i)));
      slots.back()->Init(hero, i);
    }
    StepFrames(1);
    return slots;
  }
  // Gives the pop-up half a second to open and returns null if none came, so callers assert on the
  // result.
  UIRoleBlessingSetup* OpenedSetup() {
    StepSeconds(0.5);
    return Panel<UIRoleBlessingSetup>();
  }
  static std::vector<BlessingSetupBar*> Bars(const UIRoleBlessingSetup& p) { return p.Bars->Cells(); }
};

struct BlessingSlotCase {
  const char* name;
  int level;
  // The expected state by slot number: true where the slot is open at this level.
  bool open[3];
};

// The test library finds this function by the argument type and prints the case name instead of
// the raw bytes.
void PrintTo(const BlessingSlotCase& c, std::ostream* os) { *os << c.name; }

class BlessingSlotTest : public BlessingTest, public ::testing::WithParamInterface<BlessingSlotCase> {};

TEST_P(BlessingSlotTest, SlotsOpenAtTheirHeroLevels) {
  const BlessingSlotCase& c = GetParam();
  TravelerData* hero = Hero(TravelerID::史蒂夫);
  hero->SetHasGet(true);
  hero->SetLevel(c.level);
  std::vector<UIRoleBlessingItem*> slots = Slots(hero);
  // The levels are written out here and not taken from the screen's code, so a changed level there
  // makes the test fail.
  const int targets[3] = {0, 50, 100};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    UIRoleBlessingItem* slot = slots[static_cast<std::size_t>(i)];
    // These slots are all empty, so lock and add mark are opposites: exactly one of them is shown.
    EXPECT_EQ(Shown(slot->objLock), !c.open[i]);
    EXPECT_EQ(Shown(slot->objAdd), c.open[i]) << "an open empty slot shows its add mark";
    // What follows is about locked slots only. At level 100 no slot gets past this line.
    if (c.open[i]) continue;
    EXPECT_EQ(slot->LevelText->text(), UtilExtension::AsLocalization("等级") + std::to_string(targets[i]));
    slot->OnClick();
    StepFrames(1);
    std::string tip = UtilExtension::AsLocalization("冒险者XX级解锁");
    // For slot 1 the mark XX becomes 50. A text without the mark would make the replacement throw,
    // which fails the test as well.
    tip.replace(tip.find("XX"), 2, std::to_string(targets[i]));
    EXPECT_EQ(Toast(), tip);
    EXPECT_EQ(Panel<UIRoleBlessingSetup>(), nullptr) << "a locked slot opens nothing";
  }
}

// 49 and 50 stand on both sides of the second slot's level and show that the level itself already
// opens it; 100 does the same for the last slot.
INSTANTIATE_TEST_SUITE_P(Levels, BlessingSlotTest,
                         ::testing::Values(BlessingSlotCase{"Level_49", 49, {true, false, false}},
                                           BlessingSlotCase{"Level_50", 50, {true, true, false}},
                                           BlessingSlotCase{"Level_100", 100, {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlessingTest, AFilledSlotListsItsBlessingFirstAndEquippingReplacesItOverARestart) {
  // Four owned heroes cover each case of the list: the hero itself, the owner of slot 0, the owner
  // of slot 1 and one whose skill is on no slot.
  OwnOnly({TravelerID::史蒂夫, TravelerID::阿瑞斯, TravelerID::大宗师, TravelerID::斯巴达});
  TravelerData* hero = Hero(TravelerID::史蒂夫);
  hero->SetLevel(100);
  Place(hero, TravelerID::阿瑞斯, 0);
  Place(hero, TravelerID::大宗师, 1);
  std::vector<UIRoleBlessingItem*> slots = Slots(hero);
  slots[0]->OnClick();
  UIRoleBlessingSetup* p = OpenedSetup();
  ASSERT_NE(p, nullptr);
  std::vector<BlessingSetupBar*> bars = Bars(*p);
  // The slot's own, then the owned heroes' skills not on the hero: its own and the Spartan's.
  std::vector<std::string> listed;
  for (BlessingSetupBar* b : bars) listed.push_back(b->SkillData->ID);
  EXPECT_EQ(listed, (std::vector<std::string>{Hero(TravelerID::阿瑞斯)->NewSkillId, hero->NewSkillId,
                                              Hero(TravelerID::斯巴达)->NewSkillId}))
      << "the blessing of slot 1 is not offered again";
  ASSERT_FALSE(bars.empty());
  EXPECT_TRUE(Shown(bars[0]->IsSelectContainer));
  EXPECT_TRUE(bars[0]->Bg->isOn());
  // The button follows the choice: it reads unequip while the slot's own blessing is chosen and
  // equip once another row is.
  EXPECT_EQ(p->InteractText->text(), UtilExtension::AsLocalization("卸下"));

  // Switching this row on has to switch the first one off, since the button acts on a single
  // choice.
  bars[2]->Bg->set_isOn(true);
  EXPECT_FALSE(bars[0]->Bg->isOn()) << "one choice at a time";
  EXPECT_EQ(p->InteractText->text(), UtilExtension::AsLocalization("装备"));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleBlessingSetup/Background/InteractButton"));
  StepFrames(1);
  EXPECT_EQ(Panel<UIRoleBlessingSetup>(), nullptr);
  EXPECT_EQ(slots[0]->imgIcon->gameObject()->activeSelf(), true) << "the slot redraws as the pop-up goes";

  Restart();
  // The hero is looked up again so that the values below come from the loaded data and not through
  // a pointer taken before the restart.
  hero = Hero(TravelerID::史蒂夫);
  // Only slot 0 has changed. Slot 1 keeps its blessing and slot 2 stays empty, so replacing one
  // slot must not move the others.
  EXPECT_EQ(SlotIds(*hero),
            (std::vector<std::string>{Hero(TravelerID::斯巴达)->NewSkillId, Hero(TravelerID::大宗师)->NewSkillId, ""}));
  EXPECT_EQ(hero->SlotSkillIds()[0].OldSkillId, Hero(TravelerID::斯巴达)->OldSkillId)
      << "the slot keeps the owner's old skill with the evolved one";
}

TEST_F(BlessingTest, UnequippingFreesTheSlotOverARestart) {
  OwnOnly({TravelerID::史蒂夫, TravelerID::阿瑞斯});
  TravelerData* hero = Hero(TravelerID::史蒂夫);
  // Slot 0 opens at level 0, so this test needs no hero level.
  Place(hero, TravelerID::阿瑞斯, 0);
  std::vector<UIRoleBlessingItem*> slots = Slots(hero);
  slots[0]->OnClick();
  ASSERT_NE(OpenedSetup(), nullptr);
  // No row is chosen first: the slot's own blessing is already selected when the pop-up opens, so
  // the button unequips it.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleBlessingSetup/Background/InteractButton"));
  StepFrames(1);
  // The slot item is checked before the restart and the record after it: the first proves the
  // redraw, the second the saving.
  EXPECT_TRUE(Shown(slots[0]->objAdd));
  Restart();
  EXPECT_EQ(SlotIds(*Hero(TravelerID::史蒂夫)), (std::vector<std::string>{"", "", ""}));
}

TEST_F(BlessingTest, WithNoCandidateTheListIsEmptyAndHasNoButton) {
  // Not even the hero itself is owned, so its own evolved skill is no candidate either. Slot 0 is
  // open and empty, which is why the tap still opens the pop-up.
  OwnOnly({});
  std::vector<UIRoleBlessingItem*> slots = Slots(Hero(TravelerID::史蒂夫));
  slots[0]->OnClick();
  UIRoleBlessingSetup* p = OpenedSetup();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Bars->Count(), 0);
  EXPECT_FALSE(Shown(p->InteractButton));
  // A tap on the dim round the card closes.
  p->Mask->gameObject()->GetComponent<UIFullScreenPanel>()->Click();
  StepFrames(1);
  EXPECT_EQ(Panel<UIRoleBlessingSetup>(), nullptr);
}

TEST_F(BlessingTest, TabRowsLeadToTheEvolutionOrToTheCardOfAHeroNotOwned) {
  OwnOnly({TravelerID::史蒂夫});
  TravelerData* owned = Hero(TravelerID::史蒂夫);
  owned->SetNewSkillLevel(1);
  // Five tickets are enough for the step from level 1 to 2. They light the red point and pay for
  // the upgrade below.
  GameEntry::Data()->GetRewardData(RewardID::技能升级券)->SetCount(5);
  auto root = Build(UI()->GetUIRoot()->Container(UILevel::Common), "HeroScreen").Stretch();
  BlessingPanel* tab = BlessingPanel::Make(root, "BlessingPanel");
  TravelerData* asked = nullptr;
  tab->DoEnterAnimation();
  // The callback writes to a local variable by reference, so the tab may call it only while this
  // test runs.
  tab->Fill([&](TravelerData* t) { asked = t; });
  StepSeconds(0.5);
  std::vector<BlessingBar*> rows = tab->Bars->Cells();
  ASSERT_EQ(rows.size(), GameEntry::Data()->GetAllTravelerData().size());
  BlessingBar* mine = rows[0];
  BlessingBar* other = rows[1];
  EXPECT_EQ(other->InteractionButtonText->text(), UtilExtension::AsLocalization("获取"));
  EXPECT_FALSE(Shown(other->objRedPoint));
  other->OnClick();
  // The row of a hero not owned hands its record to the callback, and the hero screen does the
  // rest.
  EXPECT_EQ(asked, other->Data) << "the hero screen goes to that card";
  EXPECT_EQ(mine->InteractionButtonText->text(), UtilExtension::AsLocalization("升级"));
  EXPECT_TRUE(Shown(mine->objRedPoint)) << "tickets enough for the next level";

  mine->OnClick();
  StepSeconds(0.5);
  UIRoleSkillEvolution* evolution = Panel<UIRoleSkillEvolution>();
  ASSERT_NE(evolution, nullptr);
  EXPECT_TRUE(evolution->UpgradePanel->activeSelf()) << "opened with the upgrade";
  evolution->OnUpgradeClick();
  UI()->CloseUI(evolution);
  StepFrames(1);
  // The row is read after the evolution screen has closed and shows level 2, so it redraws without
  // the tab being filled again.
  EXPECT_EQ(mine->SkillNameText->text(), owned->NewSkill()->Name() + " " + UtilExtension::AsLocalization("等级") + "2");
  EXPECT_EQ(mine->SkillDesText->text(), owned->CurNewSkillDes());

  tab->DoExitAnimation();
  StepSeconds(0.5);
  // The tab ends inactive, not just moved or faded out, so the check waits for the exit animation
  // to end.
  EXPECT_FALSE(tab->gameObject()->activeSelf());
}

}  // namespace
