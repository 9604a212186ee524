// The GM tools: the developer-mode gate, the GM button, the panel's
// handlers, the frame-rate readout, the play-time count and the data wipe.
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/talent_manager.h"
#include "data/shell/guide_manager.h"
#include "devtools/devtools.h"
#include "devtools/ui_dev_console.h"
#include "devtools_fixture.h"
#include "engine/sdk/analytics.h"
#include "engine/store/store.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "hub/home/ui_home_setting.h"
#include "run/settlement/ui_settlement.h"
#include "support/test_support.h"

namespace devtest {
namespace {

constexpr const char* kButton = "UIGM/btnGM";

// The three switches are all bools, so the compiler accepts them in a wrong order: the sequence is
// button, frame rate, console. The other fields of TestConfig keep their defaults.
TestConfig AskingFor(bool button, bool fps, bool console) {
  TestConfig c;
  c.ShowTestButton = button;
  c.ShowFPS = fps;
  c.ShowConsole = console;
  return c;
}

// Fifteen taps on the settings title, as the hidden gesture wants.
void TapSettingsGesture(UIManager* ui, int taps) {
  // A fatal assertion in a helper returns from the helper alone, and the calling test carries on.
  // A failed opening therefore shows up again in the caller's own expectations.
  UIHomeSetting* settings = ui->OpenUI<UIHomeSetting>(UILevel::PopUI);
  ASSERT_NE(settings, nullptr);
  for (int i = 0; i < taps; ++i) settings->OnGMClick();
}

// ---- outside developer mode

class GMWithoutDevMode : public DevtoolsFixture {
 protected:
  // Replaces the fixture's answer, so that the tests on this class run with developer mode off.
  bool DevOn() const override { return false; }
};

TEST_F(GMWithoutDevMode, NothingOpensWhateverTheConfigurationAsks) {
  ASSERT_NE(Tools(), nullptr) << "the play time counts in every session";
  // The same configuration shows the button, the readout and the log tool in the "All" row of
  // GMConfig. With everything asked for, their absence here must come from the developer-mode gate
  // and not from a switch left off.
  Tools()->ApplyConfig(AskingFor(true, true, true));
  StepFrames(2);
  EXPECT_FALSE(Tools()->IsGMButtonShown());
  EXPECT_FALSE(FindWidget("UIGM/FPS")->activeSelf());
  EXPECT_FALSE(FindWidget("UIGM/LogTool")->activeSelf());

  TapSettingsGesture(UI(), UIHomeSetting::kGMTaps);
  StepFrames(1);
  EXPECT_FALSE(Tools()->IsGMButtonShown()) << "the settings gesture does nothing";

  OnDevConsoleKey();
  StepFrames(1);
  EXPECT_EQ(Panel<UIDevConsole>(), nullptr) << "F12 opens no console";

  // A tap where the button would be, and the panel asked for directly.
  engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(FindWidget(kButton)->transform()));
  StepFrames(1);
  // Calling the handler directly goes past the button, so the gate has to hold inside ShowGMPanel
  // as well. The single check below covers both this call and the tap before it.
  Tools()->ShowGMPanel();
  StepFrames(1);
  EXPECT_EQ(Panel<UIGMPanel>(), nullptr);
}

// ---- in developer mode

struct ConfigCase {
  const char* name;
  TestConfig config;
  // What should be visible, kept apart from what the configuration asks for, because the two
  // differ when the test button is off.
  bool button, fps, log;
};

// DevtoolsFixture already brings gtest's Test base, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class GMConfig : public DevtoolsFixture, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(GMConfig, TheSwitchesActOnlyWithTheTestButton) {
  const ConfigCase& c = GetParam();
  Tools()->ApplyConfig(c.config);
  StepFrames(2);
  EXPECT_EQ(Tools()->IsGMButtonShown(), c.button);
  EXPECT_EQ(FindWidget("UIGM/FPS")->activeSelf(), c.fps);
  EXPECT_EQ(FindWidget("UIGM/LogTool")->activeSelf(), c.log);
}

// The last row is the one with a dependency in it: frame rate and console are asked for without
// the button, and all three stay hidden. The last macro argument generates the test names, which
// gtest needs unique within the suite.
INSTANTIATE_TEST_SUITE_P(Configs, GMConfig,
                         ::testing::Values(ConfigCase{"ButtonOnly", AskingFor(true, false, false), true, false, false},
                                           ConfigCase{"All", AskingFor(true, true, true), true, true, true},
                                           ConfigCase{"SwitchesWithoutButton", AskingFor(false, true, true), false,
                                                      false, false}),
                         testsupport::NameField());

TEST_F(DevtoolsFixture, TheFifteenthTapShowsTheInvisibleButtonWhichOpensThePanel) {
  Tools()->ApplyConfig(AskingFor(false, false, false));
  EXPECT_FALSE(Tools()->IsGMButtonShown());
  // One tap short of the threshold, then a single tap more, pins the count exactly. A lower
  // threshold would fail the check after this line and a higher one the check after the last tap.
  TapSettingsGesture(UI(), UIHomeSetting::kGMTaps - 1);
  EXPECT_FALSE(Tools()->IsGMButtonShown());
  // The last tap goes to the settings panel that is already open. The helper would call OpenUI
  // again and might not continue the same run of taps.
  Panel<UIHomeSetting>()->OnGMClick();
  EXPECT_TRUE(Tools()->IsGMButtonShown());
  UI()->CloseAllUI();
  StepFrames(1);
  ASSERT_TRUE(Click(kButton)) << "present, though nothing of it shows";
  ASSERT_NE(Panel<UIGMPanel>(), nullptr);
  int opened = 0;
  // The event is counted rather than just found, so a panel that reported its opening twice would
  // fail. The name has to match in full.
  for (const auto& r : engine::sdk::SDKBundle::Recent())
    if (r.name == "打开GM界面") {
      ++opened;
      EXPECT_TRUE(r.values.empty()) << r.values.dump();
    }
  EXPECT_EQ(opened, 1) << "the panel's data point, without keys";
  // The values the fields hold when the panel opens, before anything is typed: quality 1 and no
  // pet copies.
  EXPECT_EQ(Panel<UIGMPanel>()->Quality->text(), "1");
  EXPECT_EQ(Panel<UIGMPanel>()->PetCount->text(), "0");
}

TEST_F(DevtoolsFixture, SetsReplaceTheWalletAndTheCounters) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  DataManager* data = GameEntry::Data();
  // The check for a missing cap means something only while the limit lies under the 500 set below.
  // If the limit ever reaches 500, raise the number in this test too.
  ASSERT_LT(data->EnergyLimit(), 500);
  // Filling the field without its change notification leaves the click handler as the one thing
  // that can move the energy.
  p->Energy->SetTextWithoutNotify("500");
  Tools()->OnSetEnergyClick();
  EXPECT_EQ(data->CurEnergy(), 500) << "no cap";
  EXPECT_EQ(Tips(), "体力设置成功:500");
  // One pass could not tell setting from adding on an empty wallet. On the second pass a handler
  // that added would give at least 2000, while one that replaces leaves 1000.
  for (int i = 0; i < 2; ++i) {
    p->Coin->SetTextWithoutNotify("1000");
    Tools()->OnSetCoinClick();
    EXPECT_DOUBLE_EQ(data->Coin(), 1000) << "set " << i + 1;
  }
  p->Diamond->SetTextWithoutNotify("250");
  Tools()->OnSetDiamondClick();
  EXPECT_DOUBLE_EQ(data->Diamond(), 250);
  EXPECT_EQ(Tips(), "钻石设置成功:250");
  p->AdsCount->SetTextWithoutNotify("7");
  Tools()->OnSetAdsCountClick();
  // The advert count is kept by the SDK manager, not by the DataManager that holds energy, coins
  // and diamonds.
  EXPECT_EQ(GameEntry::SDK()->TotalRewardAdsCount(), 7);
  EXPECT_EQ(Tips(), "广告次数设置成功:7");
}

TEST_F(DevtoolsFixture, TextThatIsNoNumberChangesNothing) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  DataManager* data = GameEntry::Data();
  // Snapshots taken before the first bad text. Each text in the loop is held against these same
  // values, so a small change that built up over several texts would show as well.
  const int energy = data->CurEnergy();
  const double coins = data->Coin(), diamonds = data->Diamond();
  const int talents = GameEntry::Talent()->TotalTalentLv();
  const int passed = GameEntry::Level()->PassedLevel();
  const std::size_t items = GameEntry::Equipment()->CurPlayerEquipments().size();
  // Each text fails in its own way: nothing to parse, no digits at all, digits followed by a
  // letter (a parser that stops early would read 12), and a well-formed number too large for a
  // double.
  for (const char* text : {"", "abc", "12x", "1e999"}) {
    SCOPED_TRACE(text);
    for (engine::ui::InputField* f : {p->Energy, p->Coin, p->Diamond, p->AdsCount, p->TalentLevel, p->Lv, p->Quality})
      f->SetTextWithoutNotify(text);
    Tools()->OnSetEnergyClick();
    Tools()->OnSetCoinClick();
    Tools()->OnSetDiamondClick();
    Tools()->OnSetTalentLevelClick();
    Tools()->OnAddEquipmentClick();
    Tools()->OnChangeLvClick();
    EXPECT_EQ(data->CurEnergy(), energy);
    EXPECT_DOUBLE_EQ(data->Coin(), coins) << "the wallet is not emptied first";
    EXPECT_DOUBLE_EQ(data->Diamond(), diamonds);
    EXPECT_EQ(GameEntry::Talent()->TotalTalentLv(), talents);
    EXPECT_EQ(GameEntry::Level()->PassedLevel(), passed);
    EXPECT_EQ(GameEntry::Equipment()->CurPlayerEquipments().size(), items);
    // The handlers stay silent on such text. A number outside the permitted range is different:
    // there the equipment handler answers with a tip.
    EXPECT_EQ(Tips(), "");
    // A level change that goes through closes this panel, so finding it still open shows that no
    // level was started.
    EXPECT_NE(Panel<UIGMPanel>(), nullptr);
  }
}

TEST_F(DevtoolsFixture, PetCopiesAreSetNotAddedAndRewardsGrantTheirCount) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  const std::string petId = UIGMPanel::Caption(p->Pet);
  PetData* pet = GameEntry::Data()->GetPetData(petId);
  ASSERT_NE(pet, nullptr);
  // The first copy makes the pet owned and is not counted as a spare: adding 11 leaves a SelfCount
  // of 10.
  pet->AddSelfCount(11);  // owned, with ten spare copies
  ASSERT_EQ(pet->SelfCount(), 10);
  p->PetCount->SetTextWithoutNotify("3");
  Tools()->OnAddPetClick();
  // The typed 3 replaces the 10 spares. Had the handler added, the count would be 13.
  EXPECT_EQ(pet->SelfCount(), 3);
  EXPECT_TRUE(pet->IsGet());
  EXPECT_EQ(Tips(), "成功添加3只宠物" + petId);

  // The reward picker must stand on coins, since the wallet is what the next steps measure.
  ASSERT_EQ(UIGMPanel::Caption(p->Reward), "金币");
  const double coins = GameEntry::Data()->Coin();
  p->RewardCount->SetTextWithoutNotify("5");
  Tools()->OnAddRewardClick();
  // Rewards add to what is there, unlike the pet count above, which is overwritten.
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), coins + 5);
  EXPECT_EQ(Tips(), "成功添加5个金币");
}

TEST_F(DevtoolsFixture, ThePickersStepThroughTheirRowsBothWays) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  // The picker has one row for each entry of PetIds. The checks below rely on the two having the
  // same order, since they compare captions with the ends of the list.
  ASSERT_EQ(p->Pet->options().size(), Tools()->PetIds.size());
  StepSeconds(0.5);  // the pop-in done, so that taps land where the buttons stay
  // The picker starts on its first row, so one step back has to wrap to the last, and the step
  // forward after it wraps to the first again. Both ends are covered with two taps.
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIGMPanel/Bg/Connect/PetRow/PetPrev"));
  EXPECT_EQ(UIGMPanel::Caption(p->Pet), Tools()->PetIds.back()) << "before the first comes the last";
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UIGMPanel/Bg/Connect/PetRow/PetNext"));
  EXPECT_EQ(UIGMPanel::Caption(p->Pet), Tools()->PetIds.front());
}

struct QualityCase {
  const char* name;
  // Kept as text because it goes into the input field just as a tester would type it, minus sign
  // included.
  const char* quality;
  bool granted;
};

class GMQuality : public DevtoolsFixture, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(GMQuality, OnlyQualitiesZeroToFourteenAreGranted) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  // A reference to the live list, so its size can be read again after the click. The count before
  // the click is a copy.
  auto& owned = GameEntry::Equipment()->CurPlayerEquipments();
  const std::size_t before = owned.size();
  p->Quality->SetTextWithoutNotify(GetParam().quality);
  Tools()->OnAddEquipmentClick();
  if (GetParam().granted) {
    // This has to be fatal: the lines below read the last element, which is the new item only if
    // the list has grown by one.
    ASSERT_EQ(owned.size(), before + 1);
    EXPECT_EQ(owned.back()->ID, UIGMPanel::Caption(p->Equipment));
    EXPECT_EQ(owned.back()->QualityLv(), std::stoi(GetParam().quality));
    EXPECT_EQ(Tips(), "成功添加装备:" + UIGMPanel::Caption(p->Equipment));
  } else {
    EXPECT_EQ(owned.size(), before);
    EXPECT_EQ(Tips(), "添加失败,品质等级只能在0～14之间");
  }
}

// The rows sit on both sides of each end of the range: -1 and 0, then 14 and 15. Both ends are
// themselves granted.
INSTANTIATE_TEST_SUITE_P(Qualities, GMQuality,
                         ::testing::Values(QualityCase{"MinusOne", "-1", false}, QualityCase{"Zero", "0", true},
                                           QualityCase{"Fourteen", "14", true}, QualityCase{"Fifteen", "15", false}),
                         testsupport::NameField());

TEST_F(DevtoolsFixture, ALevelJumpPastTheCountKeepsPassedLevelAndStartsIt) {
  LevelManager* levels = GameEntry::Level();
  const int passed = levels->PassedLevel();
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  p->Lv->SetTextWithoutNotify("-1");
  Tools()->OnChangeLvClick();
  StepFrames(1);
  EXPECT_NE(Panel<UIGMPanel>(), nullptr) << "a negative level changes nothing";
  // A number past the last level is not refused as a negative one is. The stored progress stays,
  // and the level started is the one PassedLevel gives.
  p->Lv->SetTextWithoutNotify("9999");
  Tools()->OnChangeLvClick();
  EXPECT_EQ(levels->PassedLevel(), passed);
  // The battle scene takes a while to appear, so the test runs until it is there, with about three
  // seconds' worth of frames as the limit.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() != nullptr; }, 3 * kFps));
  EXPECT_EQ(levels->CurLevel, passed);
  EXPECT_EQ(Panel<UIGMPanel>(), nullptr);
}

TEST_F(DevtoolsFixture, CompletingTheLevelIsRefusedOutsideARunAndOpensTheSettlementInOne) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  Tools()->CompleteLv();
  EXPECT_EQ(Tips(), "请在关卡战斗时使用");
  // A settlement could open a little later than the call, so two frames pass before its absence is
  // checked.
  StepFrames(2);
  EXPECT_EQ(Panel<UISettlement>(), nullptr);

  ASSERT_TRUE(GameEntry::Level()->StartLevel(GameEntry::Level()->PassedLevel()));
  // The battle scene can exist while the splash is still over it. Waiting for both conditions
  // keeps the panel from being opened during the transition.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  ASSERT_NE(OpenGM(), nullptr);
  Tools()->CompleteLv();
  // The panel closes within the call itself, as no frame is stepped in between. The settlement
  // comes later and is waited for.
  EXPECT_EQ(Panel<UIGMPanel>(), nullptr);
  EXPECT_TRUE(RunUntil([this] { return Panel<UISettlement>() != nullptr; }, 5 * kFps));
}

TEST_F(DevtoolsFixture, ATalentTargetReportsTheTotalReachedAndLeavesTheWalletAsItWas) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  TalentManager* talents = GameEntry::Talent();
  const double coins = GameEntry::Data()->Coin();
  p->TalentLevel->SetTextWithoutNotify("5");
  Tools()->OnSetTalentLevelClick();
  EXPECT_EQ(talents->TotalTalentLv(), 5);
  EXPECT_EQ(Tips(), "天赋已升到5");
  // The same target again is no longer above the total of 5, so it is refused with a tip and no
  // upgrade takes place.
  Tools()->OnSetTalentLevelClick();
  EXPECT_EQ(Tips(), "已满级或小于当前等级");

  // A target beyond reach is not refused: the upgrades run until every talent is at its maximum.
  // The tip then has to name the total reached, which is less than 100000.
  p->TalentLevel->SetTextWithoutNotify("100000");
  Tools()->OnSetTalentLevelClick();
  EXPECT_TRUE(talents->IsMaxLv());
  EXPECT_LT(talents->TotalTalentLv(), 100000);
  EXPECT_EQ(Tips(), "天赋已升到" + std::to_string(talents->TotalTalentLv())) << "the total reached, not the target";
  // Checked after both successful runs, so the upgrades of either one would show here if they had
  // cost or left coins.
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), coins);
  Tools()->OnSetTalentLevelClick();
  EXPECT_EQ(Tips(), "已满级或小于当前等级");
}

TEST_F(DevtoolsFixture, AllTalentsToTheTopLeavesTheWalletAsItWas) {
  ASSERT_NE(OpenGM(), nullptr);
  const double coins = GameEntry::Data()->Coin();
  Tools()->OnTalentUpgradesClick();
  EXPECT_TRUE(GameEntry::Talent()->IsMaxLv());
  EXPECT_DOUBLE_EQ(GameEntry::Data()->Coin(), coins);
  EXPECT_EQ(Tips(), "天赋成功升级至满级");
}

TEST_F(DevtoolsFixture, UnlockingEverySystemOpensEachGateAndClearsEachGuide) {
  ASSERT_NE(OpenGM(), nullptr);
  Tools()->OnUnlockAllSystemClick();
  for (const GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) EXPECT_TRUE(row.IsUnlock()) << row.ID;
  // The cast walks every guide from 0 to kGuideCount - 1, which relies on the GuideID values being
  // consecutive from zero.
  for (int i = 0; i < kGuideCount; ++i)
    EXPECT_TRUE(GameEntry::Guide()->IsGuideClear(static_cast<GuideID>(i))) << GuideName(static_cast<GuideID>(i));
  EXPECT_EQ(Tips(), "所有系统已解锁,请重启游戏");
}

struct FPSCase {
  const char* name;
  float fps;
  engine::Color color;
};

// The colour is worked out by a static function from the rate alone, so these cases need no
// running game and use a plain parameter base.
class FPSColour : public ::testing::TestWithParam<FPSCase> {};

TEST_P(FPSColour, RedBelowThirtyYellowBelowFortyFiveElseGreen) {
  const engine::Color c = UIGM::FPSColorOf(GetParam().fps);
  const engine::Color want = GetParam().color;
  EXPECT_FLOAT_EQ(c.r, want.r);
  EXPECT_FLOAT_EQ(c.g, want.g);
  EXPECT_FLOAT_EQ(c.b, want.b);
}

// Channels run from 0 to 1, so yellow's green channel is 235 / 255, about 0.92. The float literals
// matter: with integers the division would give 0.
constexpr engine::Color kRed{1, 0, 0, 1}, kYellow{1, 235.0f / 255, 4.0f / 255, 1}, kGreen{0, 1, 0, 1};
// A limit belongs to the band above it: 29 is red and 30 yellow, 44.9 is yellow and 45 green.
INSTANTIATE_TEST_SUITE_P(Rates, FPSColour,
                         ::testing::Values(FPSCase{"TwentyNine", 29, kRed}, FPSCase{"Thirty", 30, kYellow},
                                           FPSCase{"FortyFour", 44.9f, kYellow}, FPSCase{"FortyFive", 45, kGreen}),
                         testsupport::NameField());

TEST_F(DevtoolsFixture, TheReadoutShowsTheMeasuredRate) {
  Tools()->ApplyConfig(AskingFor(true, true, false));
  // The rate is measured over time, so the readout gets two and a half seconds before it is read.
  StepSeconds(2.5);
  EXPECT_NEAR(Tools()->FPS, static_cast<float>(kFps), 1.0f);
  // Adding a half before cutting off the decimals rounds to the nearest whole number: 59.6 becomes
  // 60.1 and is shown as 60.
  EXPECT_EQ(TextOf("UIGM/FPS"), "FPS: " + std::to_string(static_cast<int>(Tools()->FPS + 0.5f)));
}

struct ScaleCase {
  const char* name;
  float scale;
  int perSecond;
};

class PlayTime : public DevtoolsFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PlayTime, GrowsWithTheTimeScaleAndIsKept) {
  const int before = Tools()->GamePlayTimes();
  engine::Time::set_timeScale(GetParam().scale);
  StepSeconds(4);
  // The time scale is engine-wide, not part of this fixture's tools, so it is put back before the
  // expectations are checked.
  engine::Time::set_timeScale(1);
  // Over four seconds the double scale should count 8 and the stopped one 0. One count of
  // tolerance allows for a second that is cut at either end of the measurement.
  EXPECT_NEAR(Tools()->GamePlayTimes() - before, 4 * GetParam().perSecond, 1);
  // The stored number is compared with the live one, so a count that was kept in memory and not
  // written would fail.
  EXPECT_EQ(GameEntry::GameData()->GetInt(UIGM::kGamePlayTimes, 0), Tools()->GamePlayTimes());
}

INSTANTIATE_TEST_SUITE_P(Scales, PlayTime,
                         ::testing::Values(ScaleCase{"Normal", 1, 1}, ScaleCase{"Double", 2, 2},
                                           ScaleCase{"Stopped", 0, 0}),
                         testsupport::NameField());

TEST_F(DevtoolsFixture, TheSliderSetsTheTimeScale) {
  UIGMPanel* p = OpenGM();
  ASSERT_NE(p, nullptr);
  // Unlike the text fields elsewhere, the slider is set with its notification, because the change
  // callback is what is under test.
  p->speed->set_value(3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3);
  EXPECT_EQ(p->txtSpeed->text(), "游戏速度:<color=green>3</color>");
}

TEST_F(DevtoolsFixture, ClearDataEmptiesTheStoreAndAsksToQuit) {
  ASSERT_NE(OpenGM(), nullptr);
  // Without something stored beforehand, an empty store after the wipe would prove nothing.
  ASSERT_FALSE(engine::Store::Get().Keys().empty());
  Tools()->ClearData();
  EXPECT_TRUE(engine::Store::Get().Keys().empty());
  // Quitting is a request that the application records, so the test can still run on and read it.
  EXPECT_TRUE(engine::App::Get().QuitRequested());
}

}  // namespace
}  // namespace devtest
