// The skill choice drawn off-screen in both languages, reached the way a
// run reaches it: experience fills the bar, the level-up card opens the
// choice. The three cards stand on the picture in their rarity's colours,
// and a player who has closed a settlement sees the refresh button.
#include <algorithm>
#include <string>

#include "battle/sim/player_in_battle.h"
#include "core/kernel/event_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/localization/localization_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/level_manager.h"
#include "engine/ui/graphic.h"
#include "core/ui/ui_splash.h"
#include "run/events/ui_level_event_info.h"
#include "run/screen/ui_battle_scene.h"
#include "run/skills/skill_item.h"
#include "run/skills/ui_choose_skill.h"
#include "support/png.h"
#include "support/test_support.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

using UI::UIChooseSkill::SkillItem;

// Each test body runs once per language case: GetParam() gives the language to switch to and the
// name that ends the picture's file name.
class SkillChoiceRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  // The base SetUp and ReachHome come first, because the localization and level managers used
  // after them belong to the booted game. Level 1 is rewritten here, before a test body calls
  // StartLevel(1).
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    LevelData& level = GameEntry::Level()->LevelDatas[1];
    // resize leaves exactly three days, whether the level had more or fewer before.
    level.Days.resize(3);
    for (DailyData& day : level.Days) {
      // The assignment replaces the day's whole list of types, so Story is the only kind of event
      // left and a run does not depend on the level's own table.
      day.Types = {LevelEventType::Story};
      day.AdventureEventID = AdventureEventID::None;
    }
  }
  // Both languages take the same pictures, so the case's name in the file name keeps one language
  // from overwriting the other's.
  testsupport::Png Shot(const std::string& what) { return Picture("skill_choice_" + what + "_" + GetParam().name); }
};

// Goes from the experience event to the drawn cards, then changes the open panel by hand to reach
// its advert form without a second level-up.
TEST_P(SkillChoiceRenderTest, ALevelUpOpensTheChoiceWithItsThreeCards) {
  GameEntry::GameData()->SetBool("UISettlementFirstClose", true);
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  // The wait ends only when the battle scene is up and the splash is gone, as a splash still on
  // top would cover the picture. The limit is counted in frames, so 3 * kFps is three seconds.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  // Written after StartLevel, since it belongs to the level now running, and before the choice
  // opens, since the button's label shows it.
  GameEntry::Level()->CurLevelData()->RefreshSkillTimes = 1;
  StepSeconds(1);
  EventManager::Send(EventID::AddBattleExp, MakeEventArgs(90));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChooseSkill>() != nullptr; }, 3 * kFps));
  UIChooseSkill* choice = Panel<UIChooseSkill>();
  // What the level-up did not use stays on the bar: 90 sent and 10 left means 80 were spent,
  // counting from an empty bar.
  EXPECT_EQ(choice->Data()->Exp, 10);
  StepSeconds(1.5);
  const testsupport::Png png = Shot("level_up");
  ASSERT_TRUE(png.ok());
  for (SkillItem* card : choice->skillItems) {
    // The card's rarity is used directly as an index, so skillItemSprites needs an entry for each
    // rarity a card can hold.
    const engine::Color bg = card->skillItemSprites[static_cast<std::size_t>(card->_chooseQuilty)];
    // Text and icon cover part of the card, so a fifth of its area within 20 of the rarity's
    // colour is enough.
    EXPECT_GT(Share(png, card->Bg->gameObject(), [&](Pixel p) { return Near(p, bg, 20); }), 0.2)
        << card->gameObject()->name() << " is drawn in its rarity's colour";
  }
  EXPECT_TRUE(choice->RefreshButton->gameObject()->activeInHierarchy());
  EXPECT_EQ(choice->RefreshText->text(), UtilExtension::AsLocalization("刷新") + " (1)");
  const engine::Color button = choice->RefreshButton->gameObject()->GetComponent<engine::ui::Image>()->color();
  EXPECT_GT(Share(png, choice->RefreshButton->gameObject(), [&](Pixel p) { return Near(p, button, 20); }), 0.2);

  // The free re-roll spent, the advert form; a myth offer for the picture.
  GameEntry::Level()->CurLevelData()->RefreshSkillTimes = 0;
  // The type has to be set before ChooseSkill, which draws the new offer; the animation then shows
  // that offer.
  choice->Data()->ChooseType = 2;
  choice->ChooseSkill();
  choice->DoChooseSkillAnimation();
  // The counter was written straight into the level data, so the button is asked to redraw itself
  // before the picture.
  choice->UpdateRefreshButtonUI();
  StepSeconds(1.5);
  ASSERT_TRUE(Shot("advert").ok());
  EXPECT_TRUE(choice->AdImg->activeInHierarchy());
  EXPECT_TRUE(choice->SkillHightMythic->activeInHierarchy());
}

// "Take all": each offer's card joins the run's card list, the newest at
// the foot of the list, drawn, and none of them blank.
TEST_P(SkillChoiceRenderTest, AfterTakeAllTheCardListShowsTheNewCards) {
  GameEntry::GameData()->SetBool("UISettlementFirstClose", true);
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  LevelData* level = GameEntry::Level()->CurLevelData();
  // No free re-roll and one by advert: this is the state in which pressing the button takes all
  // three cards instead of drawing new ones.
  level->RefreshSkillTimes = 0;
  level->RefreshSkillTimesByAds = 1;
  StepSeconds(1);
  // A list already full: the new cards push the oldest out.
  for (int i = 0; i < 12; ++i) {
    // CreateEventInfo may return null, and that turn then adds no card. The texts run from "1" to
    // "12".
    if (UILevelEventInfo* card = s->CreateEventInfo()) card->JustShowMsgInfo(std::to_string(i + 1));
    StepSeconds(0.3);
  }
  // Taken after the loop and not assumed to be 12, because the list has a limit of its own.
  const std::size_t before = s->_infoItems.size();
  EventManager::Send(EventID::AddBattleExp, MakeEventArgs(90));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChooseSkill>() != nullptr; }, 3 * kFps));
  StepSeconds(1.5);
  Panel<UIChooseSkill>()->UseRefreshButton();
  ASSERT_TRUE(RunUntil([this] { return Panel<UIChooseSkill>() == nullptr; }, 3 * kFps)) << "all three taken";
  StepSeconds(2);
  const testsupport::Png png = Shot("take_all");
  ASSERT_TRUE(png.ok());
  // A full list cannot grow by three, so the limit bounds the expectation. With a limit of 20, a
  // list of 5 must reach 8, while a list of 20 need only hold 19.
  ASSERT_GE(s->_infoItems.size(), std::min<std::size_t>(before + 3, s->_maxItemCount - 1));
  const auto box = [](engine::GameObject* go) { return gallery::WorldBox(go->transform()); };
  const gallery::Box view = box(s->Infos->gameObject());
  UILevelEventInfo* newest = s->_infoItems.back();
  const gallery::Box card = box(newest->gameObject());
  // y grows upwards, so minY is the lower edge. With the view's foot at 100, the card's foot may
  // lie from 98 to 140.
  EXPECT_GE(card.minY, view.minY - 2);
  EXPECT_LE(card.minY, view.minY + 40) << "the newest card at the foot of the list";
  // The index is unsigned and would wrap with fewer than three cards; the size check above rules
  // that out for a limit of four or more.
  for (std::size_t i = s->_infoItems.size() - 3; i < s->_infoItems.size(); ++i) {
    UILevelEventInfo* c = s->_infoItems[i];
    EXPECT_FALSE(c->txtMsg->text().empty()) << i;
    const gallery::Box b = box(c->gameObject());
    if (b.maxY < view.minY || b.minY > view.maxY) continue;  // scrolled out above
    // The three channels are added up, so a dark backdrop such as 30, 30, 30 (90) does not count
    // while 50, 50, 50 (150) does.
    EXPECT_GT(Share(png, c->gameObject(), [](Pixel p) { return p.r + p.g + p.b > 120; }), 0.05) << i << " drawn";
  }
}

// The TEST_P bodies run only through this line, once for each language case.
INSTANTIATE_TEST_SUITE_P(Languages, SkillChoiceRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
