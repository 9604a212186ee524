// The run's mini-game panels drawn off-screen over a run in both languages
// and played with taps as a player would: a lucky day's banner, the lucky
// treasure over the run, the angel's heal card and the demon's contract.
#include <memory>
#include <string>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/localization/localization_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/ui/graphic.h"
#include "core/ui/ui_splash.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "support/png.h"
#include "support/test_support.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class MiniGameRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // Level 1: the story, a lucky day, the story again.
    LevelData& level = GameEntry::Level()->LevelDatas[1];
    level.Days.resize(3);
    for (DailyData& day : level.Days) {
      day.Types = {LevelEventType::Story};
      day.AdventureEventID = AdventureEventID::None;
    }
    level.Days[1].Types = {LevelEventType::Lucky};
  }
  void TearDown() override {
    UIBattleScene::SetLuckyRoll(nullptr);
    OffscreenFlowFixture::TearDown();
  }

  UIBattleScene* StartRun() {
    if (!GameEntry::Level()->StartLevel(1)) return nullptr;
    if (!RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps)) return nullptr;
    UIBattleScene* s = Panel<UIBattleScene>();
    StepSeconds(1.5);
    return RunUntil([s] { return s->m_HandleAble && s->NextDay->IsShow(); }, 3 * kFps) ? s : nullptr;
  }

  testsupport::Png Shot(const std::string& what) { return Picture("minigame_" + what + "_" + GetParam().name); }

  // The share of the widget's rectangle in its own image colour.
  double Painted(const testsupport::Png& png, engine::GameObject* go) const {
    const engine::Color c = go->GetComponent<engine::ui::Graphic>()->color();
    return Share(png, go, [&](Pixel p) { return Near(p, c, 40); });
  }
};

TEST_P(MiniGameRenderTest, ABigWinBannerRisesAndTheLuckyTreasureOpensOverTheRun) {
  UIBattleScene::SetLuckyRoll([](UILevelEventInfo& card, int day, int, int, UIBattleScene::BigWinAction bigWin) {
    card.ShowMsgInfo(day, "", 1);
    auto record = std::make_shared<UIAdvLuckyTreasureData>();
    record->CallBack = [bigWin](std::shared_ptr<RewardData> reward) { bigWin(std::move(reward), 1); };
    GameEntry::UI()->OpenUI<UIAdvLuckyTreasure>(UILevel::PopUI, record);
    return 3;
  });
  UIBattleScene* s = StartRun();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  ASSERT_TRUE(RunUntil([] { return GameEntry::UI()->GetUI<UIAdvLuckyTreasure>() != nullptr; }, 2 * kFps));
  UIAdvLuckyTreasure* machine = Panel<UIAdvLuckyTreasure>();
  StepSeconds(0.9);
  const testsupport::Png png = Shot("lucky_treasure");
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Painted(png, machine->TreasureMachine->gameObject()), 0.3) << "the machine stands over the run";
  // The player spins it by hand.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAdvLuckyTreasure/TreasureMachine/SpinButton/ButtonBody"));
  EXPECT_TRUE(machine->Spun());
}

TEST_P(MiniGameRenderTest, TheAngelHealsTheHeroWithATapOnItsCard) {
  UIBattleScene* s = StartRun();
  ASSERT_NE(s, nullptr);
  HpBarBase* hp = s->Player->HpComponent;
  hp->SetHp(hp->MaxHp, hp->MaxHp / 2);
  const float before = hp->CurHp;
  int chosen = -1;
  UIAdvAngel::Open(s->Player, [&chosen](int index, std::string) { chosen = index; });
  UIAdvAngel* angel = Panel<UIAdvAngel>();
  ASSERT_NE(angel, nullptr);
  StepSeconds(1);
  const testsupport::Png png = Shot("angel");
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Painted(png, angel->AttributeBar->gameObject()), 0.3) << "the heal card is up";
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAdvAngel/AttributeBar"));
  EXPECT_EQ(chosen, 1);
  EXPECT_GT(hp->CurHp, before);
}

TEST_P(MiniGameRenderTest, TheDemonsContractIsSignedWithATap) {
  UIBattleScene* s = StartRun();
  ASSERT_NE(s, nullptr);
  HpBarBase* hp = s->Player->HpComponent;
  const float maxHp = hp->MaxHp;
  int chosen = -1;
  UIAdvDemon::Open(s->Player, [&chosen](int index, std::string) { chosen = index; });
  UIAdvDemon* demon = Panel<UIAdvDemon>();
  ASSERT_NE(demon, nullptr);
  // An offer whose own effect leaves HP alone, so that only the price shows.
  demon->_skillData = GameEntry::Skill()->GetSkillData(std::string_view("怒火契约"));
  // Before its part of the opening has played the button cannot be hit.
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAdvDemon/SkillPanel/AcceptButton"));
  EXPECT_EQ(chosen, -1);
  StepSeconds(1.5);
  const testsupport::Png png = Shot("demon");
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Painted(png, demon->SkillPanel->LoseMaxHpBar->gameObject()), 0.3) << "the price is shown";
  ASSERT_NE(demon->_skillData, nullptr);
  const std::string offered = demon->_skillData->ID;
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAdvDemon/SkillPanel/AcceptButton"));
  EXPECT_EQ(chosen, 1);
  // The price alone: this offer's own effect leaves HP as it is.
  EXPECT_NEAR(hp->MaxHp, maxHp * 0.75f, 1e-2);
  bool held = false;
  for (const auto& skill : s->Player->CurSkills()) held = held || skill->ID == offered;
  EXPECT_TRUE(held) << "the contract's skill is the hero's";
}

INSTANTIATE_TEST_SUITE_P(Languages, MiniGameRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
