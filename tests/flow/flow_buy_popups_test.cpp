// The buy popup and the new-hero popup in the booted game, driven by clicks:
// counting up and down, the cost in the danger colour while the diamonds are
// short, buying again with the popup left open; the new hero owned at once
// and the hero system unlocked once the player is back home.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/format/color_helper.h"
#include "core/kernel/event_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/popups/ui_buy_reward.h"
#include "data/popups/ui_new_traveler.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/traveler_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/event_system.h"
#include "hub/home/ui_home.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

using Color = ColorHelper::EColorType;

// The pop-ups are opened straight over an emptied UI, and the taps then go through the event
// system. Each test sets its own purse, against a price of 20 for one ticket.
class BuyPopupTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
  DataManager* Data() const { return GameEntry::Data(); }
  // Clicks at the component's place on the canvas instead of calling its handler. A failed ASSERT
  // leaves only this helper, so the calling test is marked failed but runs on.
  void Tap(engine::Component* c) {
    ASSERT_NE(c, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(c->transform()));
    StepFrames(1);
  }
  UIBuyReward* OpenTicket(double diamonds) {
    // The purse is set before the pop-up opens, so the first text a test reads is the cost as
    // drawn for that purse.
    Data()->SetDiamond(diamonds);
    auto record = std::make_shared<UIBuyRewardData>();
    record->RewardID = RewardID::挑战之塔券;
    record->Price = 20;
    UI()->OpenUI<UIBuyReward>(UILevel::PopUI, record);
    StepSeconds(0.5);  // the pop-in
    return Panel<UIBuyReward>();
  }
  // Builds the whole coloured text with the game's own helper, so one comparison checks both the
  // number and its colour.
  static std::string Red(int cost) { return ColorHelper::ToColorText(cost, Color::DangerousText); }
  // Whatever material is not the normal one counts as grey; the tests do not depend on which one
  // the button uses.
  static bool Grey(const MyButton* b) { return b->targetGraphic()->material() != engine::gfx::Material::Normal; }
};

TEST_F(BuyPopupTest, ShortPurseShowsTheCostInRedFromTheStart) {
  UIBuyReward* buy = OpenTicket(10);
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->txtDiamond->text(), Red(20));
  EXPECT_EQ(buy->txtBuyCount->text(), "1");
  EXPECT_EQ(buy->txtCount->text(), "x1");
  EXPECT_TRUE(Grey(buy->btnReduce));
}

TEST_F(BuyPopupTest, CountingPastThePurseTurnsRedAndBuysNothing) {
  // With 50 diamonds two tickets cost 40 and still fit, while three cost 60 and do not, so the
  // colour has to change on the second tap.
  UIBuyReward* buy = OpenTicket(50);
  Tap(buy->btnAdd);
  EXPECT_EQ(buy->txtDiamond->text(), "40");
  EXPECT_FALSE(Grey(buy->btnReduce));
  Tap(buy->btnAdd);
  EXPECT_EQ(buy->txtDiamond->text(), Red(60));
  EXPECT_EQ(buy->txtCount->text(), "x3");
  // Read just before the tap, so the check does not rest on how many tickets the save begins with.
  const int tickets = Data()->ChallengeTowerTicket();
  Tap(buy->btnDiamond);
  EXPECT_EQ(Data()->ChallengeTowerTicket(), tickets);
  EXPECT_EQ(Data()->Diamond(), 50);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
}

TEST_F(BuyPopupTest, BuyingSpendsGrantsShowsAndStaysOpenForMore) {
  // Three tickets cost 60 of the 100 diamonds and leave 40.
  UIBuyReward* buy = OpenTicket(100);
  Tap(buy->btnAdd);
  Tap(buy->btnAdd);
  const int tickets = Data()->ChallengeTowerTicket();
  Tap(buy->btnDiamond);
  EXPECT_EQ(Data()->Diamond(), 40);
  EXPECT_EQ(Data()->ChallengeTowerTicket(), tickets + 3);
  UIReward* shown = Panel<UIReward>();
  ASSERT_NE(shown, nullptr);
  const auto cells = shown->Cells();
  // The three tickets arrive as one cell with an amount of 3, not as three cells.
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->rewardData.ID, "挑战之塔券");
  EXPECT_EQ(cells[0]->rewardData.Reward, 3);
  // The same pop-up object stays open with its count of 3. That count still costs 60 but only 40
  // diamonds are left, so the cost must be redrawn in red without a tap on plus or minus.
  EXPECT_EQ(Panel<UIBuyReward>(), buy);
  EXPECT_EQ(buy->Count, 3);
  EXPECT_EQ(buy->txtDiamond->text(), Red(60));
}

TEST_F(BuyPopupTest, MinusStopsAtOneAndWritesThePlainCost) {
  UIBuyReward* buy = OpenTicket(10);
  // The count goes to 2 and back to 1. Minus writes the cost without comparing it to the purse, so
  // 20 is plain here even with 10 diamonds, unlike on opening.
  Tap(buy->btnAdd);
  Tap(buy->btnReduce);
  EXPECT_EQ(buy->Count, 1);
  EXPECT_EQ(buy->txtDiamond->text(), "20") << "plain, whatever the diamonds";
  // The tap that reaches one leaves the button lit; it turns grey on the next tap, which finds the
  // count already at one.
  EXPECT_FALSE(Grey(buy->btnReduce));
  Tap(buy->btnReduce);
  EXPECT_EQ(buy->Count, 1);
  EXPECT_TRUE(Grey(buy->btnReduce));
}

TEST_F(BuyPopupTest, ADiamondPurchaseElsewhereTurnsTheRedCostPlain) {
  UIBuyReward* buy = OpenTicket(10);
  ASSERT_EQ(buy->txtDiamond->text(), Red(20));
  // The pop-up is not tapped after this: the change of diamonds, from 10 to 110, has to make it
  // redraw its cost.
  Data()->AddDiamond(100, true);
  StepFrames(1);
  EXPECT_EQ(buy->txtDiamond->text(), "20");
}

TEST_F(BuyPopupTest, NewHeroIsOwnedAtOnceAndUnlocksTheHeroSystemBackHome) {
  TravelerData& hero = *Data()->GetTravelerData(TravelerID::大宗师);
  ASSERT_EQ(hero.Rare, 3);
  // The hero must be unowned and the system locked at the start, or the checks below would hold
  // without the pop-up doing anything.
  ASSERT_FALSE(hero.HasGet());
  GameSystemData& system = *Data()->GetGameSystemData(GameSystemID::冒险者);
  ASSERT_FALSE(system.IsUnlock());
  // A counter and not a flag, so that a callback run twice would fail the test too.
  int closed = 0;
  auto record = std::make_shared<UINewTravelerData>();
  record->TravelerData = &hero;
  record->OnClose = [&closed] { ++closed; };
  // The unlock waits for the home screen, so home is hidden first; otherwise the check after
  // closing could not tell the two moments apart.
  UI()->HideUI<UIHome>();
  UI()->OpenUI<UINewTraveler>(UILevel::PopUI, record);
  UINewTraveler* popup = Panel<UINewTraveler>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(hero.HasGet());
  ASSERT_NE(popup->Light->sprite(), nullptr);
  EXPECT_EQ(popup->Light->sprite()->name, "Img_goty_light3");
  // The icon list counts from zero, so the second icon shows entry 1.
  EXPECT_EQ(popup->SkillIcon2->sprite()->name, hero.SkillIcon[1]);
  EXPECT_EQ(popup->Figure->skeletonName(), hero.AssetName) << "the hero's own figure";
  ASSERT_NE(popup->Figure->visual(), nullptr);
  EXPECT_EQ(popup->Figure->visual()->GetComponent<engine::ui::Image>()->sprite()->name, "Skeleton_" + hero.AssetName);
  StepSeconds(0.5);
  Tap(popup->btnClose);
  StepFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Panel<UINewTraveler>(), nullptr);
  EXPECT_FALSE(system.IsUnlock()) << "not before the home screen is back";
  UI()->OpenUI<UIHome>(UILevel::Common);
  // The unlock need not come in the same call that opens home, so it is awaited up to a limit.
  EXPECT_TRUE(RunUntil([&system] { return system.IsUnlock(); }, 120));
}

}  // namespace
}  // namespace flowtest
