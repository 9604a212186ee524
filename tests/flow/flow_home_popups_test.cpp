// The energy offer, the coin and diamond advert offers and the settings of
// the home screen in the booted game, driven by taps: what each way grants
// and how often, a new day renewing the counts, the grey looks, the coin
// amount's fraction, the music switch and the hidden developer gesture.
#include <gtest/gtest.h>

#include <string>

#include "core/audio/audio_manager.h"
#include "core/kernel/day_text.h"
#include "core/localization/localization_text.h"
#include "core/sdk/ads_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/core_tables.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "flow_fixture.h"
#include "hub/home/ui_home.h"
#include "hub/home/ui_home_setting.h"
#include "hub/popups/ui_buy_energy.h"
#include "hub/popups/ui_get_coin_by_ads.h"
#include "hub/popups/ui_get_diamond_by_ads.h"

namespace flowtest {
namespace {

// Runs each test in a booted game that stands on home with its pop-ups closed. A test first puts
// coins, diamonds, energy or the day's counts into the state it needs, then opens a panel, taps
// its buttons and reads the same data back. Setting the state before Open matters, because the
// checks that follow right after opening expect the panel's first drawing to show it.
class HomePopupTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  DataManager* Data() const { return GameEntry::Data(); }
  // Opens the panel, runs half a second of frames and then looks it up again, so a tap comes after
  // the pop-in has moved the buttons. The result can be null if the panel is gone by then, which
  // is why some tests assert on it first.
  template <class T>
  T* Open(UILevel level = UILevel::PopUI) {
    UI()->OpenUI<T>(level);
    StepSeconds(0.5);  // the pop-in
    return Panel<T>();
  }
  // Any material other than Normal counts as grey. This is the look alone: a grey button still
  // receives taps, so the tests tap it as well to see that nothing is granted.
  static bool Grey(const MyButton* b) { return b->targetGraphic()->material() != engine::gfx::Material::Normal; }
  // Writes the number of views still left, not the number already used, straight into the stored
  // value that the advert limit is read from. The key is built from the ID in the advert's data
  // row.
  static void SetAdsLeft(AdsID id, int left) {
    GameEntry::GameData()->SetInt(AdsManager::LimitKey(GameEntry::Ads()->GetAdsData(id)->ID), left);
  }
};

// ------------------------------------------------------------------ energy

TEST_F(HomePopupTest, AnAdvertGivesTwentyEnergyUntilNoViewIsLeft) {
  // Starting from 0 makes the check for 20 prove the whole grant.
  Data()->SetCurEnergy(0);
  // With a single view left, the first tap uses it up and the button must turn grey.
  SetAdsLeft(AdsID::体力, 1);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  ASSERT_NE(buy, nullptr);
  EXPECT_FALSE(Grey(buy->btnAds));
  ASSERT_TRUE(Tap(buy->btnAds));
  // The advert's grant needs frames to arrive. Buying with diamonds is checked straight after the
  // tap.
  StepFrames(2);
  EXPECT_EQ(Data()->CurEnergy(), 20);
  ASSERT_NE(Panel<UIReward>(), nullptr) << "the grant is shown";
  EXPECT_EQ(Panel<UIReward>()->Cells()[0]->rewardData.Reward, 20);
  // Closing the first reward here lets the null check at the end speak for the second tap alone.
  CloseRewards();
  EXPECT_TRUE(Grey(buy->btnAds)) << "no view left";
  ASSERT_TRUE(Tap(buy->btnAds)) << "a grey button still takes the tap";
  StepFrames(2);
  EXPECT_EQ(Data()->CurEnergy(), 20);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
}

// Diamonds match the price exactly, so one purchase takes 60 to 0 and the purchases left from 4 to
// 3.
TEST_F(HomePopupTest, SixtyDiamondsBuyTwentyEnergyAndUseUpOnePurchase) {
  Data()->SetCurEnergy(0);
  Data()->SetDiamond(60);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  EXPECT_EQ(UIBuyEnergy::BuyTimes(), 4);
  EXPECT_FALSE(Grey(buy->btnDiamond));
  ASSERT_TRUE(Tap(buy->btnDiamond));
  EXPECT_EQ(Data()->CurEnergy(), 20);
  EXPECT_EQ(Data()->Diamond(), 0);
  EXPECT_EQ(UIBuyEnergy::BuyTimes(), 3);
  EXPECT_NE(buy->txtDiamondTimes->text().find('3'), std::string::npos) << buy->txtDiamondTimes->text();
  CloseRewards();
  // Three purchases remain, so the grey look can only come from the missing diamonds.
  EXPECT_TRUE(Grey(buy->btnDiamond)) << "the diamonds are spent";
}

// One diamond below the price of 60. The tap leads to the diamond advert offer instead, and
// neither the diamonds nor the 4 purchases change.
TEST_F(HomePopupTest, FiftyNineDiamondsOfferDiamondsByAdvertAndBuyNothing) {
  Data()->SetCurEnergy(0);
  Data()->SetDiamond(59);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  EXPECT_TRUE(Grey(buy->btnDiamond));
  ASSERT_TRUE(Tap(buy->btnDiamond));
  EXPECT_NE(Panel<UIGetDiamondByAds>(), nullptr);
  EXPECT_EQ(Data()->CurEnergy(), 0);
  EXPECT_EQ(Data()->Diamond(), 59);
  EXPECT_EQ(UIBuyEnergy::BuyTimes(), 4);
}

// 500 diamonds would cover the price, so the used-up purchases alone block the tap. The diamond
// advert offer must stay shut too, since diamonds are not what is lacking.
TEST_F(HomePopupTest, NoPurchaseLeftBuysNothingEvenWithDiamonds) {
  Data()->SetCurEnergy(0);
  Data()->SetDiamond(500);
  UIBuyEnergy::SetBuyTimes(0);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  EXPECT_TRUE(Grey(buy->btnDiamond));
  ASSERT_TRUE(Tap(buy->btnDiamond));
  EXPECT_EQ(Data()->CurEnergy(), 0);
  EXPECT_EQ(Data()->Diamond(), 500);
  EXPECT_EQ(Panel<UIGetDiamondByAds>(), nullptr);
}

// The claim goes from open to claimed: the label's key changes, the button turns grey and the
// countdown appears, which is hidden before. A second tap must leave the energy at 10.
TEST_F(HomePopupTest, TheFreeTenComeOnceADayAndShowTheCountdown) {
  Data()->SetCurEnergy(0);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  EXPECT_EQ(buy->txtClaimKey->Key, "领取");
  EXPECT_FALSE(buy->txtCd->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(buy->btnClaim));
  EXPECT_EQ(Data()->CurEnergy(), 10);
  CloseRewards();
  EXPECT_EQ(buy->txtClaimKey->Key, "已领取");
  EXPECT_TRUE(Grey(buy->btnClaim));
  ASSERT_TRUE(buy->txtCd->gameObject()->activeSelf());
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with these words, whatever time follows.
  EXPECT_EQ(buy->txtCd->text().rfind("Resets in ", 0), 0u) << buy->txtCd->text();
  ASSERT_TRUE(Tap(buy->btnClaim));
  EXPECT_EQ(Data()->CurEnergy(), 10) << "claimed already";
}

TEST_F(HomePopupTest, ANewDayRenewsEveryCount) {
  // Built from today's date, so the hour at which the test runs does not matter. One minute is
  // left until midnight, hence the countdown of 00:01:00 below.
  const engine::DateTime lateEvening = engine::Clock::Now().Date().AddHours(23).AddMinutes(59);
  engine::Clock::SetFixed(lateEvening);
  // Enough for ten purchases, so the diamond button's look after midnight depends on the renewed
  // count and not on the price.
  Data()->SetDiamond(600);
  SetAdsLeft(AdsID::体力, 0);
  UIBuyEnergy::SetBuyTimes(0);
  // The countdown shows only once the free energy is claimed.
  UIBuyEnergy::SetHasGet(true);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  EXPECT_NE(buy->txtCd->text().find("00:01:00"), std::string::npos) << buy->txtCd->text();
  EXPECT_TRUE(Grey(buy->btnAds));

  // Past midnight with the offer left open.
  engine::Clock::SetFixed(lateEvening.AddMinutes(2));
  // The clock is fixed at 00:01 of the next day and does not move with the frames; they only give
  // the open panel time to redraw.
  StepSeconds(1.5);
  EXPECT_EQ(UIBuyEnergy::BuyTimes(), 4);
  EXPECT_FALSE(UIBuyEnergy::HasGet());
  EXPECT_EQ(GameEntry::Ads()->GetAdsLimit(AdsID::体力), GameEntry::Ads()->GetAdsData(AdsID::体力)->Limit);
  EXPECT_FALSE(Grey(buy->btnAds));
  EXPECT_FALSE(Grey(buy->btnDiamond));
  EXPECT_EQ(buy->txtClaimKey->Key, "领取");
}

// The limit does not clip grants. If it were 30, the energy would go from 37 to 57 by advert, 77
// by diamonds and 87 by the free claim.
TEST_F(HomePopupTest, EnergyAboveItsLimitStillGetsEveryWholeAmount) {
  const int start = Data()->EnergyLimit() + 7;
  Data()->SetCurEnergy(start);
  Data()->SetDiamond(60);
  UIBuyEnergy* buy = Open<UIBuyEnergy>();
  ASSERT_TRUE(Tap(buy->btnAds));
  StepFrames(2);
  CloseRewards();
  ASSERT_TRUE(Tap(buy->btnDiamond));
  CloseRewards();
  ASSERT_TRUE(Tap(buy->btnClaim));
  EXPECT_EQ(Data()->CurEnergy(), start + 20 + 20 + 10);
}

// ------------------------------------------------------------------ coins and diamonds

struct PriceCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores, and no
  // two cases may share one.
  const char* name;
  int stage;          // the talent stage, whose upgrade price sets the amount
  float multiple;     // of the coin row
  const char* shown;  // on the card
  // The shown amount without its fraction: 12.5 on the card pays 12.
  int granted;
};

// Stage 0 costs 100; stage 20 costs 44100, above the 40800 the amount stops at.
const PriceCase kPrices[] = {
    {"TableMultiple", 0, 2.5f, "250", 250},
    {"FractionShownNotGranted", 0, 0.125f, "12.5", 12},
    {"PriceAboveTheCap", 20, 2.5f, "102000", 102000},
};

// The amount is the upgrade price, capped at 40800, times the multiple: 100 * 2.5 = 250, 100 *
// 0.125 = 12.5, and 40800 * 2.5 = 102000 where the price is 44100. Both multiples are exact in
// binary, so no rounding creeps into the text.
class CoinOfferTest : public HomePopupTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(CoinOfferTest, OneAdvertGrantsTheWholeCoinsOnceAndCloses) {
  const PriceCase& c = GetParam();
  GameEntry::GameData()->SetInt("CurTalentData", c.stage);
  // Changes the loaded row itself, so it must happen before the offer opens and works out its
  // amount.
  Data()->GetCoinData(CoinID::金币广告)->Multiple = c.multiple;
  Data()->SetCoin(0);
  UIGetCoinByAds* offer = Open<UIGetCoinByAds>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->txtAmount->text(), c.shown);
  const int limit = GameEntry::Ads()->GetAdsData(AdsID::激励金币奖励)->Limit;
  // No view is used yet, so the number left equals the limit.
  EXPECT_EQ(offer->txtTimes->text(), std::to_string(limit) + "/" + std::to_string(limit));
  ASSERT_TRUE(Tap(offer->btnClaim));
  StepFrames(2);
  EXPECT_EQ(Data()->Coin(), c.granted);
  EXPECT_EQ(Panel<UIGetCoinByAds>(), nullptr) << "closed after the grant";
  CloseRewards();
  // The coins arrive before the reward panel is closed, and closing it must not pay them again.
  EXPECT_EQ(Data()->Coin(), c.granted) << "granted once";
  EXPECT_EQ(GameEntry::Ads()->GetAdsLimit(AdsID::激励金币奖励), limit - 1);
}

INSTANTIATE_TEST_SUITE_P(Prices, CoinOfferTest, ::testing::ValuesIn(kPrices),
                         [](const auto& info) { return std::string(info.param.name); });

// The claim with 0 views left neither pays nor closes the offer; the other button is what closes
// it. The amount still reads 250.
TEST_F(HomePopupTest, NoViewsLeftGreysTheClaimWhichThenGrantsNothing) {
  SetAdsLeft(AdsID::激励钻石奖励, 0);
  Data()->SetDiamond(0);
  UIGetDiamondByAds* offer = Open<UIGetDiamondByAds>();
  EXPECT_EQ(offer->txtAmount->text(), "250");
  EXPECT_EQ(offer->txtTimes->text(), "0/" + std::to_string(GameEntry::Ads()->GetAdsData(AdsID::激励钻石奖励)->Limit));
  EXPECT_TRUE(Grey(offer->btnClaim));
  ASSERT_TRUE(Tap(offer->btnClaim));
  StepFrames(2);
  EXPECT_EQ(Data()->Diamond(), 0);
  EXPECT_EQ(Panel<UIGetDiamondByAds>(), offer) << "stays open";
  ASSERT_TRUE(Tap(offer->btnNo));
  StepFrames(1);
  EXPECT_EQ(Panel<UIGetDiamondByAds>(), nullptr);
}

// Starting from 5 tells adding from overwriting: 5 + 250 = 255.
TEST_F(HomePopupTest, ADiamondAdvertGrantsTwoHundredFifty) {
  Data()->SetDiamond(5);
  UIGetDiamondByAds* offer = Open<UIGetDiamondByAds>();
  ASSERT_TRUE(Tap(offer->btnClaim));
  StepFrames(2);
  EXPECT_EQ(Data()->Diamond(), 255);
  EXPECT_EQ(Panel<UIGetDiamondByAds>(), nullptr);
}

// ------------------------------------------------------------------ settings

struct VolumeCase {
  const char* name;
  float volume;
  const char* shown;
};

// Only a volume of exactly 1 reads as on. The middle case therefore shows OFF, and its tap raises
// 0.5 to 1 instead of muting it.
const VolumeCase kVolumes[] = {{"Off", 0, "OFF"}, {"Between", 0.5f, "OFF"}, {"On", 1, "ON"}};

class MusicSwitchTest : public HomePopupTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MusicSwitchTest, OneTapFlipsTheMusicAndItsLook) {
  const VolumeCase& c = GetParam();
  AudioManager* audio = GameEntry::Audio();
  audio->set_BGMVolume(c.volume);
  UIHomeSetting* settings = Open<UIHomeSetting>(UILevel::CanvasPanel);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->MusicItem->ButtonText->text(), c.shown);
  const bool wasOn = std::string(c.shown) == "ON";
  ASSERT_TRUE(Tap(settings->MusicItem->_settingBt));
  EXPECT_FLOAT_EQ(audio->BGMVolume(), wasOn ? 0.f : 1.f);
  EXPECT_EQ(settings->MusicItem->ButtonText->text(), wasOn ? "OFF" : "ON");
  // The sound row must keep matching its own volume, whichever way the music went.
  EXPECT_EQ(settings->SoundItem->ButtonText->text(), audio->SoundVolume() == 1 ? "ON" : "OFF") << "untouched";
}

INSTANTIATE_TEST_SUITE_P(Volumes, MusicSwitchTest, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

// The label must change while both volumes stay exactly as they were before the tap.
TEST_F(HomePopupTest, TheVibrationRowOnlyFlipsItsLook) {
  AudioManager* audio = GameEntry::Audio();
  const float music = audio->BGMVolume(), sound = audio->SoundVolume();
  UIHomeSetting* settings = Open<UIHomeSetting>(UILevel::CanvasPanel);
  const std::string before = settings->VibrationItem->ButtonText->text();
  ASSERT_TRUE(Tap(settings->VibrationItem->_settingBt));
  EXPECT_NE(settings->VibrationItem->ButtonText->text(), before);
  EXPECT_EQ(audio->BGMVolume(), music);
  EXPECT_EQ(audio->SoundVolume(), sound);
}

TEST_F(HomePopupTest, TheFifteenthTapOfTheGestureCallsTheHookAndReopeningCountsAgain) {
  int called = 0;
  // The hook is shared by all openings of the panel and refers to a local variable, so it must be
  // cleared before the test returns. The checks here carry on after a failure, so they do not skip
  // that.
  UIHomeSetting::SetGMHook([&called] { ++called; });
  UIHomeSetting* settings = Open<UIHomeSetting>(UILevel::CanvasPanel);
  for (int tap = 0; tap < 14; ++tap) settings->OnGMClick();
  EXPECT_EQ(called, 0);
  settings->OnGMClick();
  EXPECT_EQ(called, 1);
  settings->OnGMClick();
  EXPECT_EQ(called, 2) << "every later tap of the same opening";

  UI()->CloseUI(settings);
  StepFrames(1);
  settings = Open<UIHomeSetting>(UILevel::CanvasPanel);
  // Had the earlier 16 taps still counted, the first of these would already call the hook.
  for (int tap = 0; tap < 14; ++tap) settings->OnGMClick();
  EXPECT_EQ(called, 2) << "a new opening counts from 0";

  // Without a hook the gesture does nothing.
  UIHomeSetting::SetGMHook({});
  // This is the fifteenth tap of the second opening, the one that would have called the hook.
  settings->OnGMClick();
  EXPECT_EQ(called, 2);
}

TEST_F(HomePopupTest, TheSettingsOpenFromHomeAndATapOutsideTheBodyClosesThem) {
  ASSERT_TRUE(Tap(Panel<UIHome>()->btnSetting));
  StepSeconds(0.5);
  UIHomeSetting* settings = Panel<UIHomeSetting>();
  ASSERT_NE(settings, nullptr);
  // The dimmed mask above the body.
  const engine::Vec2 middle = engine::ui::EventSystem::CanvasPositionOf(settings->Background);
  // The point is measured from the body's centre, so it follows the layout. The 700 units must
  // stay larger than half the body's height, or the click would land on the body and close
  // nothing.
  engine::ui::EventSystem::Get().Click({middle.x, middle.y + 700});
  StepFrames(2);
  EXPECT_EQ(Panel<UIHomeSetting>(), nullptr);
}

}  // namespace
}  // namespace flowtest
