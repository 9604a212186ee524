// Adventure days and the pause menu drawn off-screen in both languages: the
// witch's, the tarot's and the camp's choice panels slide in where a thumb
// reaches them, and the pause menu covers the run with its buttons.
#include <algorithm>
#include <string>
#include <utility>

#include "core/widgets/my_button.h"
#include "data/managers/level_manager.h"
#include "core/ui/ui_splash.h"
#include "core/ui/palette.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/event_button.h"
#include "core/widgets/my_text.h"
#include "run/events/ui_level_event_info.h"
#include "run/skills/skill_item.h"
#include "run/menu/ui_skills_learned.h"
#include "support/png.h"
#include "support/test_support.h"
#include "battle/sim/player_in_battle.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/ui/graphic.h"
#include "run/events/ui_adventure_event_base.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

const engine::Color kPanelColour{0.12f, 0.1f, 0.08f, 0.86f};

// Each test runs once per language. SetUp leaves level 1 rewritten but not started, so a test can
// still change its days before it calls StartLevel.
class RunAdventureRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // Level 1: the story, then the witch, the tarot and the camp.
    LevelData& level = GameEntry::Level()->LevelDatas[1];
    // Must not exceed the four entries of events below, which is indexed by day.
    level.Days.resize(4);
    const AdventureEventID events[] = {AdventureEventID::None, AdventureEventID::女巫, AdventureEventID::占卜塔罗牌,
                                       AdventureEventID::营地};
    for (std::size_t i = 0; i < level.Days.size(); ++i) {
      DailyData& day = level.Days[i];
      // Day 0 alone is a story, with no encounter; days 1 to 3 are adventures, so day 1 pairs with
      // 女巫 and day 3 with 营地.
      day.Types = {i == 0 ? LevelEventType::Story : LevelEventType::Adventure};
      day.AdventureEventID = events[i];
    }
  }

  // The language name ends the file name, as in run_adventure_witch_ plus the name, so the two
  // languages' pictures don't overwrite each other.
  testsupport::Png Shot(const std::string& what) { return Picture("run_adventure_" + what + "_" + GetParam().name); }

  // Plays the next day up to its choice panel and pictures it.
  void MeetAndPicture(UIBattleScene& s, engine::GameObject* panel, const std::string& what) {
    // Needs a started run. A failed ASSERT in here leaves only this helper; the calling test
    // carries on with its next step.
    ASSERT_TRUE(RunUntil([&] { return s.m_HandleAble && s.NextDay->IsShow(); }, 5 * kFps));
    ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
    ASSERT_TRUE(RunUntil([&] { return s.m_HandleAble && panel->activeSelf(); }, 8 * kFps)) << what;
    // The panel is active before it has finished sliding in, so the picture waits half a second
    // more.
    StepSeconds(0.5);
    const testsupport::Png png = Shot(what);
    ASSERT_TRUE(png.ok());
    EXPECT_GT(Share(png, panel, [](Pixel p) { return Near(p, kPanelColour, 30); }), 0.3) << what << " panel shows";
  }
};

TEST_P(RunAdventureRenderTest, ThreeEncountersOfferTheirChoicesAndThePauseMenuCoversTheRun) {
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  // The scene can exist while the splash is still up, so both conditions are waited for.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  StepSeconds(1.5);

  // The order follows the days laid out in SetUp. Taking the left choice ends each encounter and
  // brings back the next-day button that the following call waits for.
  MeetAndPicture(*s, s->Wizard, "witch");
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/Wizard/Left"));
  MeetAndPicture(*s, s->TarotCard, "tarot");
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/TarotCard/Left"));
  // No choice is taken here: the pause menu opens with the camp's panel still up.
  MeetAndPicture(*s, s->Camp, "camp");

  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Day/btnPause"));
  auto* menu = Panel<UISkillsLearned>();
  ASSERT_NE(menu, nullptr);
  StepSeconds(1.5);
  const testsupport::Png png = Shot("pause");
  ASSERT_TRUE(png.ok());
  EXPECT_GT(Share(png, menu->ButtonBody->gameObject(), [](Pixel p) { return Near(p, Palette::kButton, 30); }), 0.3)
      << "the resume button shows";
  ASSERT_TRUE(Click("UIRoot/PopUI/UISkillsLearned/Background/ResumeButton/ButtonBody"));
  // The menu may take some frames to close, so its absence is waited for, up to two seconds.
  ASSERT_TRUE(RunUntil([this] { return !Panel<UISkillsLearned>(); }, 2 * kFps));
}

TEST_P(RunAdventureRenderTest, TheOpenedSkillChestShowsItsThreeCardsOnTheScreen) {
  auto record = std::make_shared<UIAdvTreasureData>();
  record->TreasureType = 2;
  // The chest is opened straight over home with its own record; no run is started.
  auto* chest = GameEntry::UI()->OpenUI<UIAdvTreasure>(UILevel::PopUI, record);
  ASSERT_NE(chest, nullptr);
  StepSeconds(1);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAdvTreasure/OpenButton"));
  StepSeconds(3);
  const testsupport::Png png = Shot("chest_open");
  ASSERT_TRUE(png.ok());
  for (auto* card : chest->skillItems) {
    ASSERT_NE(card, nullptr);
    // A pixel counts as drawn when its channels sum to more than 60: 20, 20, 20 is still dark, 21,
    // 20, 20 is not.
    EXPECT_GT(Share(png, card->gameObject(), [](Pixel p) { return p.r + p.g + p.b > 60; }), 0.5) << "a card shows";
  }
}

// The fairy's card names the trade taken where its text has the value's mark.
TEST_P(RunAdventureRenderTest, TheFairysBlessingCardNamesTheTradeTaken) {
  LevelData& level = GameEntry::Level()->LevelDatas[1];
  level.Days.resize(2);
  // Only the encounter changes; SetUp has already made day 1 an adventure.
  level.Days[1].AdventureEventID = AdventureEventID::小仙灵;
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  StepSeconds(1.5);
  MeetAndPicture(*s, s->Elf, "fairy");
  // Read while the fairy's panel is up, before the click, to be looked for in the card's text
  // afterwards.
  const std::string trade = s->txtReduceMaxHp_Elf->text();
  ASSERT_FALSE(trade.empty());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/Elf/Left"));
  ASSERT_TRUE(RunUntil([&] { return s->GetSkill->IsShow(); }, 5 * kFps));
  StepSeconds(0.5);
  const testsupport::Png png = Shot("fairy_blessing");
  ASSERT_TRUE(png.ok());
  ASSERT_FALSE(s->_infoItems.empty());
  // The last card in the list is taken as the one the choice added.
  const UILevelEventInfo* card = s->_infoItems.back();
  ASSERT_NE(card->txtMsg, nullptr);
  EXPECT_TRUE(card->txtMsg->gameObject()->activeInHierarchy());
  // XX is the mark the value replaces, so none may be left in the text.
  EXPECT_EQ(card->txtMsg->text().find("XX"), std::string::npos) << card->txtMsg->text();
  EXPECT_NE(card->txtMsg->text().find(trade), std::string::npos) << card->txtMsg->text();
}

// Each encounter's figures stand ahead of the hero, clear of it, on the
// picture of its arrival.
TEST_P(RunAdventureRenderTest, EncounterFiguresStandClearOfTheHero) {
  const std::pair<AdventureEventID, const char*> events[] = {{AdventureEventID::契约签订, "demon"},
                                                             {AdventureEventID::天使, "angel"},
                                                             {AdventureEventID::石中剑, "sword"},
                                                             {AdventureEventID::史蒂夫, "rescue"}};
  LevelData& level = GameEntry::Level()->LevelDatas[1];
  for (const auto& [id, what] : events) {
    SCOPED_TRACE(what);
    // The same level is reused on each pass, so day 1 is rewritten before StartLevel.
    level.Days.resize(2);
    level.Days[1].Types = {LevelEventType::Adventure};
    level.Days[1].AdventureEventID = id;
    ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
    ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
    UIBattleScene* s = Panel<UIBattleScene>();
    ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 5 * kFps));
    ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
    StepSeconds(6);
    ASSERT_NE(s->_curAdventureEvent, nullptr);
    const testsupport::Png png = Shot(std::string("arrival_") + what);
    ASSERT_TRUE(png.ok());
    engine::GameObject* body = s->Player->SpAnim->visual()->Find("Body");
    ASSERT_NE(body, nullptr);
    const gallery::Box hero = gallery::WorldBox(body->transform());
    for (engine::ui::Graphic* g :
         s->_curAdventureEvent->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(false)) {
      // Labels may lie over the hero; only visible graphics that are not text are checked.
      if (!gallery::Visible(g) || dynamic_cast<engine::ui::Text*>(g)) continue;
      const gallery::Box b = gallery::WorldBox(g->transform());
      // Overlap along x, negative when the boxes are apart: a hero at 100..200 and a figure at
      // 190..260 give 200 - 190 = 10.
      const float w = std::min(b.maxX, hero.maxX) - std::max(b.minX, hero.minX);
      const float h = std::min(b.maxY, hero.maxY) - std::max(b.minY, hero.minY);
      // Both overlaps must pass 2 units to fail, so boxes that merely touch, or overlap by 10 by
      // 1, are accepted.
      EXPECT_FALSE(w > 2 && h > 2) << gallery::Describe(g->gameObject(), nullptr) << " over the hero";
    }
    // Without this the next pass would find the old scene at once and its wait for a new one would
    // mean nothing.
    GameEntry::UI()->CloseUI<UIBattleScene>();
    StepSeconds(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RunAdventureRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
