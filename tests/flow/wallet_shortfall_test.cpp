// A short purse opens the hub's offer for what is missing: the data layer
// calls the hook that the game installs, also for a tap on another layer's
// screen (the talent tab).
#include <gtest/gtest.h>

#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/talent_manager.h"
#include "flow_fixture.h"
#include "tests/flow/flow_test_helpers.h"
#include "hub/popups/ui_buy_energy.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"
#include "support/game_fixture.h"

namespace {

using namespace Ostrel;

using flowtest::DM;

class WalletTest : public testsupport::GameFixture {};

// The purse holds 1500 coins and 100 diamonds, so the requests miss by half a coin and by one
// diamond. Each refusal must open its own offer and leave the balance untouched.
TEST_F(WalletTest, ShortCoinsAndDiamondsOpenTheirOffer) {
  auto* ui = GameEntry::UI();
  EXPECT_FALSE(DM().UseCoin(1500.5));
  EXPECT_NE(ui->GetUI<UIGetCoinByAds>(), nullptr);
  // Only the currency that ran short may open an offer, so this is checked before the diamonds are
  // tried.
  EXPECT_EQ(ui->GetUI<UIGetDiamondByAds>(), nullptr);
  EXPECT_FALSE(DM().UseDiamond(101));
  EXPECT_NE(ui->GetUI<UIGetDiamondByAds>(), nullptr);
  EXPECT_EQ(DM().Coin(), 1500);
  EXPECT_EQ(DM().Diamond(), 100);
  // A refused amount is not a shortfall: no pop-up.
  ui->CloseAllUI();
  // The closing gets a step to finish, so a coin offer found afterwards could only come from the
  // -1.
  StepFrames();
  EXPECT_FALSE(DM().UseCoin(-1));
  EXPECT_EQ(ui->GetUI<UIGetCoinByAds>(), nullptr);
}

// The energy stands at 30, so 31 is the smallest whole amount that falls short.
TEST_F(WalletTest, ShortEnergyOpensTheEnergyOfferWhichClosesFromItsButton) {
  EXPECT_FALSE(DM().UseEnergy(31));
  auto* popup = GameEntry::UI()->GetUI<UIBuyEnergy>();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->btnClose, nullptr);
  // Calls the button's handlers directly, with no pointer event; the frames after it let the
  // closing finish.
  popup->btnClose->onClick().Invoke();
  StepFrames();
  EXPECT_EQ(GameEntry::UI()->GetUI<UIBuyEnergy>(), nullptr);
  EXPECT_EQ(DM().CurEnergy(), 30);
}

// Uses the booted game, since the tap has to travel from the navigation bar to the talent screen
// and on to the wallet.
class ShortPurseOnAScreenTest : public flowtest::FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
};

// Checks both sides of a refused training: the offer appears, and neither the talent levels nor
// the coins move.
TEST_F(ShortPurseOnAScreenTest, ATalentTapShortOfCoinsOpensTheCoinOfferAndBuysNothing) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  TalentManager& talents = *GameEntry::Talent();
  TalentData* stage = talents.CurTalentData();
  // One coin under the price is the closest miss. The same amount is expected at the end, which
  // shows that nothing was taken.
  DM().SetCoin(stage->UpgradePrice - 1);
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/AtkButton"));
  EXPECT_NE(Panel<UIGetCoinByAds>(), nullptr);
  // The stage's own level and the total over all talents are checked apart, as either could move
  // without the other.
  EXPECT_EQ(stage->AtkLv(), 0);
  EXPECT_EQ(talents.TotalTalentLv(), 0);
  EXPECT_EQ(DM().Coin(), stage->UpgradePrice - 1);
}

}  // namespace
