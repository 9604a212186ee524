// The talent tab: a tap buys one training of its stat, the "+1" flies to the
// counter, the counter slides along the milestone track, the milestones
// answer with their pop-ups (coins, the effect, the stage advance), every
// second milestone shifts the track, and a refused payment shows nothing
// of a training.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_data_manager.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/util/util.h"
#include "engine/store/store.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/app/app.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "screens/hero/talents/level_add_item.h"
#include "screens/hero/talents/ui_talent.h"
#include "screens/hero/talents/ui_talent_ascendant.h"
#include "screens/hero/talents/ui_talent_skill.h"
#include "screens/hero/talents/value_bar_items.h"
#include "support/panel_fixture.h"
#include "support/stand_in_panel.h"

namespace {

using namespace Ostrel;
namespace T = Ostrel::UI::UITalent;

// Plays the talent tab from tap to payout. The fixture opens the screen; a tap then spends coins
// through the talent manager, which moves stats, stage and milestone counters, while the screen
// animates towards the manager's new position. Tests read the manager for what is true at once and
// the widgets for what shows after a given time. Two derived fixtures change the start: one seeds
// a save near the end, the other varies the purse. Milestone pop-ups cover the screen, so they are
// closed before further taps.
constexpr const char* kTalentScreen = "UIRoot/Common/UITalent/Background";
// Allowed error as a share of the track's width, since positions are sampled from a running slide.
constexpr float kNear = 0.005f;

// Position on the track in units of its width: 0 is the left end, 1 the right, and values outside
// that range lie off the track.
float FractionOf(T::IValueBarItem* item) {
  return item->RectTransform()->anchoredPosition().x / T::IValueBarItem::MaxWidth;
}

class TalentScreenTest : public testsupport::PanelFixture {
 protected:
  // The base fixture must come first, since it prepares the UI this opens into. The assertion ends
  // a test at once if the screen is missing, because the helpers use it unchecked.
  void SetUp() override {
    PanelFixture::SetUp();
    ASSERT_NE(Open<UITalent>(UILevel::Common), nullptr);
  }
  static TalentManager& TM() { return *GameEntry::Talent(); }
  static UITalent* Screen() { return Panel<UITalent>(); }
  // Looked up anew on each call, and a completed stage moves it on. Tests that cross a stage's end
  // keep their own pointer from before.
  static TalentData* Stage() { return TM().CurTalentData(); }
  static std::string Path(std::string_view rest) { return std::string(kTalentScreen) + "/" + std::string(rest); }
  static std::string Level(int n) { return UtilExtension::AsLocalization("等级") + " " + std::to_string(n); }

  // Buys n trainings the way the buttons do, stat by stat, closing the
  // milestone pop-ups as they come (they would take the taps).
  void Buy(int n) {
    // Pays for n trainings at the current stage's price, with one coin over, so n should stay
    // within that stage.
    GameEntry::Data()->SetCoin(GameEntry::Data()->Coin() + Stage()->UpgradePrice * n + 1);
    for (int k = 0; k < n; ++k) {
      int stat = 0;
      // Takes the first stat that is not full, and stops at defence without asking whether that is
      // full too. One training short of two milestones, health is full and attack lacks one; one
      // short of the whole stage, defence lacks one. So a tap on defence is possible in both
      // cases.
      while (stat < 2 && (stat == 0 ? Stage()->IsMaxHpLv() : stat == 1 ? Stage()->IsMaxAtkLv() : Stage()->IsMaxDefLv()))
        ++stat;
      Screen()->AddButtonClickEvent(stat);
      ClosePopups();
    }
    StepSeconds(1);
  }
  // Closes all three whether or not they are open, so callers need not know which milestone was
  // reached.
  void ClosePopups() {
    UI()->CloseUI<UIReward>();
    UI()->CloseUI<UITalentSkill>();
    UI()->CloseUI<UITalentAscendant>();
    StepFrames(1);
  }
  // Advances to t seconds after the last tap (its frame counted).
  void At(float t) {
    // Runs the gap to t as one tick, so t is counted from the tap and not from the last call:
    // after At(0.2) a call with 0.45 ticks 0.25. Times must rise within a test, as time cannot run
    // back.
    const float step = t - elapsed_;
    if (step > 0) engine::App::Get().Tick(step);
    elapsed_ = t;
  }
  bool TapStat(int i) {
    static constexpr const char* kNames[] = {"HpButton", "AtkButton", "DefButton"};
    // The click itself costs a frame, so the clock starts one frame in rather than at 0.
    elapsed_ = 1.0f / kFps;
    return Click(Path(kNames[i]));
  }
  int Flying() const {
    int n = 0;
    engine::RectTransform* bg = Screen()->Background;
    // A finished item can still exist, so being a child is not enough; it must also be active to
    // count as flying.
    for (int i = 0; i < bg->childCount(); ++i)
      if (auto* item = bg->GetChild(i)->gameObject()->GetComponent<LevelAddItem>(); item && item->IsActive) ++n;
    return n;
  }

  float elapsed_ = 0;
};

TEST_F(TalentScreenTest, AFreshProfileSeesTheCounterAndTheFirstMilestones) {
  UITalent* s = Screen();
  // The counter rests at 0.1, not 0, and milestones stand 0.4 apart from 0.4 on. The third, at
  // 1.2, waits beyond the right end until the track shifts.
  EXPECT_NEAR(FractionOf(s->CountItem), 0.1f, kNear);
  EXPECT_NEAR(s->ValueBar->fillAmount(), 0.1f, kNear);
  EXPECT_EQ(s->CountItem->CountValueText->text(), "0");
  EXPECT_NEAR(FractionOf(s->GoldAddItem), 0.4f, kNear);
  EXPECT_NEAR(FractionOf(s->GoldBonusItem), 0.8f, kNear);
  EXPECT_NEAR(FractionOf(s->StageItem), 1.2f, kNear);
  ASSERT_EQ(s->InteractionItems().size(), 3u);
  // The list holds interface pointers in order from left to right, so the item is converted to the
  // same type before comparing.
  EXPECT_EQ(s->InteractionItems()[0], static_cast<T::IValueBarItem*>(s->GoldAddItem));
  EXPECT_EQ(s->GoldAddItem->NeedValueText->text(), std::to_string(Stage()->Step()));
  EXPECT_EQ(s->GoldBonusItem->NeedValueText->text(), std::to_string(2 * Stage()->Step()));
  EXPECT_EQ(TextOf(Path("StageText")), Stage()->StageName());
  for (const char* b : {"HpButton", "AtkButton", "DefButton"}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(TextOf(Path(std::string(b) + "/LevelText")), Level(0));
    EXPECT_EQ(TextOf(Path(std::string(b) + "/ValueStrip/AddValue")), "+0");
  }
}

TEST_F(TalentScreenTest, ATapBuysOneTrainingAndTheCounterChangesWhenThePlusOneArrives) {
  GameEntry::Data()->SetCoin(1000);
  // Counted from a baseline, so the check does not depend on what the task record held before.
  const int tasks = GameEntry::Task()->GetCompleteCount(TaskID::升级天赋);
  ASSERT_TRUE(TapStat(0));
  EXPECT_EQ(Stage()->HpLv(), 1);
  EXPECT_EQ(GameEntry::Data()->Coin(), 1000 - Stage()->UpgradePrice);
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::升级天赋), tasks + 1);
  EXPECT_EQ(TextOf(Path("HpButton/LevelText")), Level(1));
  EXPECT_EQ(TextOf(Path("HpButton/ValueStrip/AddValue")), "+" + std::to_string(static_cast<int>(Stage()->BasicHpAdd)));
  EXPECT_EQ(Flying(), 1);
  EXPECT_TRUE(Screen()->addButtons[0]->UpgradeEffect->IsPlaying());
  // The counter slides at once, its number waits for the "+1".
  EXPECT_NEAR(Screen()->Position(), TM().ItemPosition(), 1e-6);
  EXPECT_EQ(Screen()->CountItem->CountValueText->text(), "0");
  At(0.2f);
  EXPECT_NEAR(FractionOf(Screen()->CountItem), TM().ItemPosition(), kNear) << "slid in 0.15 s";
  At(0.45f);
  // The label changes between 0.45 and 0.55 s, when the flying item lands; the two readings
  // enclose that moment.
  EXPECT_EQ(Screen()->CountItem->CountValueText->text(), "0");
  At(0.55f);
  EXPECT_EQ(Screen()->CountItem->CountValueText->text(), "1");
  EXPECT_EQ(Flying(), 0) << "back in its pool";
}

TEST_F(TalentScreenTest, ClosingTheScreenMidFlightGivesThePlusOneBack) {
  GameEntry::Data()->SetCoin(1000);
  ASSERT_TRUE(TapStat(0));
  LevelAddItem* flying = nullptr;
  engine::RectTransform* bg = Screen()->Background;
  for (int i = 0; i < bg->childCount() && !flying; ++i)
    flying = bg->GetChild(i)->gameObject()->GetComponent<LevelAddItem>();
  ASSERT_NE(flying, nullptr);
  // The screen's closing could destroy the item, and a plain pointer would then dangle; the weak
  // one turns null and can be tested.
  engine::Weak<LevelAddItem> item(flying);
  UI()->CloseUI<UITalent>();
  StepSeconds(1);
  ASSERT_NE(item.Get(), nullptr) << "kept by its pool";
  EXPECT_TRUE(item.Get()->IsInPool());
  // The scale must be back at 1, or the next flight would start from the size this one was cut off
  // at.
  EXPECT_FLOAT_EQ(item.Get()->transform()->localScale().x, 1);
}

TEST_F(TalentScreenTest, TheFirstMilestonePaysItsCoinsOnceAndTheCounterStandsOnIt) {
  const int step = Stage()->Step();
  // Exactly enough for one step of trainings, so the purse is empty when the milestone pays and
  // what remains is the reward alone.
  GameEntry::Data()->SetCoin(Stage()->UpgradePrice * step);
  // Spreading the taps over three stats still reaches the milestone, because it counts trainings
  // of the stage and not of one stat.
  for (int i = 0; i < step; ++i) Screen()->AddButtonClickEvent(i % 3);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIReward>()->PendingCount(), 0u) << "one payout";
  EXPECT_EQ(GameEntry::Data()->Coin(), static_cast<double>(static_cast<int>(Stage()->CoinReward)));
  StepSeconds(1);
  EXPECT_NEAR(FractionOf(Screen()->CountItem), 0.4f, kNear);
  EXPECT_EQ(Screen()->CountItem->CountValueText->text(), std::to_string(step));
}

TEST_F(TalentScreenTest, TheSecondMilestoneOpensTheEffectAndShiftsTheTrack) {
  UITalent* s = Screen();
  TalentData* stage = Stage();
  const int step = stage->Step();
  Buy(2 * step - 1);
  ASSERT_EQ(TM().StateType(), 0);
  ASSERT_TRUE(TapStat(2));
  ASSERT_NE(Panel<UITalentSkill>(), nullptr);
  EXPECT_EQ(Panel<UITalentSkill>()->Data()->Data, stage->EffectData());
  EXPECT_EQ(TM().StateType(), 1);
  // Held by pointer from before the tap, since the shift reorders the list and an index would then
  // mean another item.
  T::IValueBarItem* gold = s->GoldAddItem;
  T::IValueBarItem* bonus = s->GoldBonusItem;
  T::IValueBarItem* next = s->StageItem;
  // The track moves 0.4 of its width to the left in each 0.15 s, so after 0.225 s it has gone 0.6:
  // the bonus from 0.8 to 0.2, the stage from 1.2 to 0.6. The coin item would be at 0.4 - 0.6 =
  // -0.2 and is put 1.2 further right, at 1.0. Each sample is taken just after the round time.
  At(0.226f);
  EXPECT_NEAR(FractionOf(bonus), 0.2f, kNear);
  EXPECT_NEAR(FractionOf(next), 0.6f, kNear);
  EXPECT_NEAR(FractionOf(gold), 1.0f, kNear) << "the left item jumped to the right";
  EXPECT_NEAR(FractionOf(s->CountItem), 0.1f, kNear) << "the counter slid back in 0.15 s";
  At(0.301f);
  EXPECT_NEAR(FractionOf(gold), 0.8f, kNear);
  EXPECT_NEAR(FractionOf(bonus), 0.0f, kNear);
  EXPECT_NEAR(FractionOf(next), 0.4f, kNear);
  // The bonus keeps going left after the other two have reached their places, and becomes the last
  // in the list.
  At(0.451f);
  EXPECT_NEAR(FractionOf(bonus), -0.4f, kNear);
  ASSERT_EQ(s->InteractionItems().size(), 3u);
  EXPECT_EQ(s->InteractionItems()[0], next);
  EXPECT_EQ(s->InteractionItems()[1], gold);
  EXPECT_EQ(s->InteractionItems()[2], bonus);
  // Layout 1 with the stage two thirds done: the milestones of the next stage.
  TalentData* after = TM().NextTalentData();
  EXPECT_EQ(s->GoldAddItem->GoldValueText->text(), "x" + UtilFormat::Num2String(after->CoinReward));
  EXPECT_EQ(s->StageItem->StageItemText->text(), after->StageName());
  EXPECT_NEAR(s->Position(), 0.1f, 1e-6);
}

TEST_F(TalentScreenTest, ACompletedStageOpensTheAdvanceWithTheSummedTotals) {
  // Both stages are fetched before the tap, because completing the stage makes the second one
  // current.
  TalentData* first = Stage();
  TalentData* second = TM().NextTalentData();
  const int step = first->Step();
  Buy(3 * step - 1);
  ASSERT_TRUE(TapStat(2));
  UITalentAscendant* up = Panel<UITalentAscendant>();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->Data()->Cur, first);
  EXPECT_EQ(up->Data()->Next, second);
  EXPECT_EQ(Stage(), second);
  EXPECT_EQ(up->PrevRank->text(), first->StageName());
  EXPECT_EQ(up->NextRank->text(), second->StageName());
  // Attack: the stage's trainings and its bonus, before and after the bonus.
  const double atk = first->BasicAtkAdd * step + first->StateAtkAdd;
  EXPECT_EQ(up->valueBars[0]->NextValue->text(), UtilFormat::Num2String(atk));
  EXPECT_EQ(up->valueBars[0]->PrevValue->text(), UtilFormat::Num2String(atk - first->StateAtkAdd));
  EXPECT_EQ(up->valueBars[2]->AddValue->text(), "+" + std::to_string(static_cast<int>(first->StateHpAdd)));
  EXPECT_EQ(TextOf(Path("StageText")), second->StageName());
}

TEST_F(TalentScreenTest, TheLastStageAdvancesToMaxLevel) {
  const auto& rows = TM().TalentDatas();
  const TalentData* last = rows.back();
  auto record = std::make_shared<UITalentAscendantData>();
  // Next stays unset, which the panel reads as the end of the road and labels with the maximum
  // level.
  record->Cur = last;
  UITalentAscendant* up = Open<UITalentAscendant>(UILevel::PopUI, record);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->NextRank->text(), UtilExtension::AsLocalization("满级"));
  double hp = 0;
  // Totals add up over all stages: a third of each stage's trainings times its basic gain, plus
  // its bonus.
  for (const TalentData* r : rows) hp += r->BasicHpAdd * (r->UpgradeCount / 3) + r->StateHpAdd;
  EXPECT_EQ(up->valueBars[2]->NextValue->text(), UtilFormat::Num2String(hp));
}

// A save one training short of the last stage's end.
class TalentLastStageTest : public TalentScreenTest {
 protected:
  // The save has to be in the store before the game starts and its managers read it. They cannot
  // be asked for the rows yet, so the table is loaded here.
  void BeforeBoot() override {
    const std::vector<TalentData>& rows = LoadedRows();
    const TalentData& last = rows.back();
    const int step = last.UpgradeCount / 3;
    int total = 0;
    for (const TalentData& r : rows) total += r.UpgradeCount;
    engine::Store& store = engine::Store::Get();
    store.SetInt("CurTalentData", static_cast<int>(rows.size()) - 1);
    store.SetInt("TalentHpLv" + last.ID, step);
    store.SetInt("TalentAtkLv" + last.ID, step);
    store.SetInt("TalentDefLv" + last.ID, step - 1);
    store.SetInt("TotalStateLv" + last.ID, 3 * step - 1);
    // This total spans all stages, unlike the per-stage keys above that end in the stage's ID. All
    // of them must agree on being one training short.
    store.SetInt("TotalTalentLv", total - 1);
    // Every earlier stage's three milestones and this one's two: 2 per bar turn.
    const int milestones = 3 * (static_cast<int>(rows.size()) - 1) + 2;
    store.SetInt("TalentManager_AddCount", step - 1);
    // Two milestones make one turn of the bar: the remainder says where in the turn it stands, the
    // quotient how many turns are done. With 2 stages there are 3 + 2 = 5 milestones, giving 1 and
    // 2.
    store.SetInt("TalentManager_LockCount", milestones % 2);
    store.SetInt("TalentManager_TypeCount", milestones / 2);
  }
  static const std::vector<TalentData>& LoadedRows() {
    // Read once and kept until the program ends, so the returned reference stays valid.
    static const std::vector<TalentData> rows = Util::ReadJsonDataFromStreamAssets<TalentData>("Talent");
    return rows;
  }
};

TEST_F(TalentLastStageTest, TheLastTrainingOpensTheAdvanceAtMaxLevelAndThenEveryTapIsRefused) {
  TalentData* last = Stage();
  ASSERT_EQ(last, TM().TalentDatas().back());
  EXPECT_EQ(TM().NextTalentData(), nullptr);
  EXPECT_FALSE(Screen()->StageItem->gameObject()->activeSelf()) << "no stage after the last";
  // Money for two trainings, so the refusals later come from the full level and not from an empty
  // purse.
  GameEntry::Data()->SetCoin(last->UpgradePrice * 2);
  ASSERT_TRUE(TapStat(2));
  UITalentAscendant* up = Panel<UITalentAscendant>();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->Data()->Cur, last);
  EXPECT_EQ(up->NextRank->text(), UtilExtension::AsLocalization("满级"));
  EXPECT_TRUE(TM().IsMaxLv());
  EXPECT_EQ(Stage(), last) << "the last stage stays";
  // Closed first, as it would otherwise take the taps meant for the buttons.
  UI()->CloseUI<UITalentAscendant>();
  StepSeconds(1);
  const double coins = GameEntry::Data()->Coin();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Screen()->addButtons[static_cast<std::size_t>(i)]->LevelText->text(),
              UtilExtension::AsLocalization("满级"));
    ASSERT_TRUE(TapStat(i));
    EXPECT_EQ(GameEntry::Data()->Coin(), coins);
    EXPECT_EQ(Flying(), 0);
  }
}

// The screen refuses exactly when the payment would.
struct PurseCase {
  const char* name;
  double coins;
  bool buys;
};
void PrintTo(const PurseCase& c, std::ostream* os) { *os << c.name; }

class TalentPurseTest : public TalentScreenTest, public ::testing::WithParamInterface<PurseCase> {};

TEST_P(TalentPurseTest, AFractionalPriceIsBoughtOnlyWithTheWholePrice) {
  // Takes the place of the coin offer and counts its openings. It must exist before the tap that
  // may call for it.
  testsupport::StandIn<PanelID::UIGetCoinByAds> offer;
  // A price of 100.5 separates the exact comparison from a rounded one: cut to 100, the purse of
  // 100 would wrongly buy. Binary fractions hold 100.5 exactly, so the equal case is truly equal.
  Stage()->UpgradePrice = 100.5f;
  Screen()->ReflushAddButtons();
  GameEntry::Data()->SetCoin(GetParam().coins);
  const int tasks = GameEntry::Task()->GetCompleteCount(TaskID::升级天赋);
  ASSERT_TRUE(TapStat(1));
  const bool buys = GetParam().buys;
  EXPECT_EQ(Stage()->AtkLv(), buys ? 1 : 0);
  EXPECT_EQ(TM().TotalTalentLv(), buys ? 1 : 0);
  EXPECT_EQ(offer.Openings(), buys ? 0 : 1);
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::升级天赋), tasks + (buys ? 1 : 0));
  EXPECT_EQ(Flying(), buys ? 1 : 0) << "a \"+1\" only for a training bought";
  EXPECT_EQ(Screen()->addButtons[1]->UpgradeEffect->IsPlaying(), buys);
  EXPECT_EQ(Screen()->RuleUpgradeEffect->IsPlaying(), buys);
  // A refusal leaves the target at its resting 0.1; a purchase moves it to the manager's position.
  EXPECT_NEAR(Screen()->Position(), buys ? TM().ItemPosition() : 0.1f, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Purse, TalentPurseTest,
                         ::testing::Values(PurseCase{"CoinsEqualToTheFractionalPrice", 100.5, true},
                                           PurseCase{"CoinsJustBelowIt", 100.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalentScreenTest, AFullStatShowsItAndTakesNoTap) {
  GameEntry::Data()->SetCoin(1e6);
  // Trained behind the screen's back; it redraws on the talent events.
  for (int i = 0; i < Stage()->Step(); ++i) ASSERT_TRUE(TM().UpgradeDef());
  // A full stat is one step of trainings, which also reaches the first milestone, so its reward
  // pop-up is in the way.
  ClosePopups();
  EXPECT_EQ(TextOf(Path("DefButton/LevelText")), UtilExtension::AsLocalization("满级"));
  EXPECT_FALSE(FindWidget(Path("DefButton/SpendPanel"))->activeSelf());
  EXPECT_TRUE(FindWidget(Path("DefButton/IsSelectIcon"))->activeSelf());
  // Read after the trainings and the payout, so any later change can come just from the tap.
  const double coins = GameEntry::Data()->Coin();
  const int total = TM().TotalTalentLv();
  ASSERT_TRUE(TapStat(2));
  EXPECT_EQ(GameEntry::Data()->Coin(), coins);
  EXPECT_EQ(TM().TotalTalentLv(), total);
  EXPECT_EQ(Flying(), 0);
}

TEST_F(TalentScreenTest, ShowingAgainReplaysThePulsesAndPlacesTheCounterAtOnce) {
  GameEntry::Data()->SetCoin(1000);
  // Lets the pulses of the first opening finish, so those seen later belong to the second one.
  StepSeconds(2);
  ASSERT_TRUE(TapStat(0));
  UI()->HideUI<UITalent>();
  StepFrames(1);
  UI()->OpenUI<UITalent>(UILevel::Common);
  // Checked before any frame passes and with a tighter tolerance, so even the start of a slide
  // would fail. The label skips the wait for the flying item too.
  EXPECT_NEAR(FractionOf(Screen()->CountItem), TM().ItemPosition(), 1e-4) << "no slide on show";
  EXPECT_EQ(Screen()->CountItem->CountValueText->text(), "1");
  engine::RectTransform* counter = Screen()->CountItem->CountItemBackground;
  EXPECT_FLOAT_EQ(counter->localScale().x, 1);
  // The pulses are staggered: at 0.25 s the counter's has begun and the coin item's has not;
  // another 0.2 s brings the time to 0.45 and past the start of the second.
  StepSeconds(0.25);
  EXPECT_GT(counter->localScale().x, 1.05f) << "the counter pulses first, from 0.2 s";
  EXPECT_FLOAT_EQ(Screen()->GoldAddItem->GoldIcon->localScale().x, 1) << "the coin item from 0.4 s";
  StepSeconds(0.2);
  EXPECT_GT(Screen()->GoldAddItem->GoldIcon->localScale().x, 1.05f);
}

TEST_F(TalentScreenTest, TheNewWorldButtonTellsOfTheStagesToCome) {
  ASSERT_TRUE(Click(Path("NewWorldButton")));
  EXPECT_EQ(GameEntry::Tips()->_txtMsg->text(), UtilExtension::AsLocalization("新世界描述"));
}

TEST_F(TalentScreenTest, AMilestoneTipOpensWithTheMaskAndTheMaskClosesIt) {
  GameEntry::Data()->SetCoin(1234);
  ASSERT_TRUE(Click(Path("Track/ValueBarBg/ValueBar/GoldAddItem/GoldIcon")));
  StepSeconds(0.3);
  EXPECT_TRUE(Screen()->GoldAddItem->IsTipShown());
  EXPECT_TRUE(Screen()->ClickMask->gameObject()->activeSelf());
  EXPECT_EQ(Screen()->GoldAddItem->OwnedText->text(), UtilExtension::AsLocalization("拥有") + ": 1234");

  // Another milestone takes its own tap; anywhere else the mask takes it.
  ASSERT_TRUE(Click(Path("Track/ValueBarBg/ValueBar/GoldBonusItem/BonusIcon")));
  StepSeconds(0.3);
  EXPECT_TRUE(Screen()->GoldBonusItem->IsTipShown());
  {
    // Corner 0 gives the left edge and corner 2 the right, so the opened tip must fit within the
    // bar's width even for a milestone near its end.
    const auto tip = Screen()->GoldBonusItem->ClickPanel->transform()->GetWorldCorners();
    const auto bar = Screen()->ValueBar->transform()->GetWorldCorners();
    EXPECT_LE(tip[2].x, bar[2].x);
    EXPECT_GE(tip[0].x, bar[0].x);
  }
  // The stage text stands for any spot that is not a milestone; with the mask up, the tap lands on
  // the mask and closes the tips.
  ASSERT_TRUE(Click(Path("StageText")));
  StepSeconds(0.3);
  EXPECT_FALSE(Screen()->GoldAddItem->IsTipShown());
  EXPECT_FALSE(Screen()->GoldBonusItem->IsTipShown());
  EXPECT_FALSE(Screen()->ClickMask->gameObject()->activeSelf());
}

}  // namespace
