// The run screen drawn off-screen in both languages, once while the hero
// walks and once in a fight: the scene's layers, the hero and its monsters
// are on the picture where the screen places them.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/localization/localization_manager.h"
#include "data/managers/level_manager.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_renderer.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/scene/bg_move_control.h"
#include "core/ui/ui_splash.h"
#include "support/png.h"
#include "support/test_support.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class RunScreenRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // Level 1: the story, then a fight of two.
    LevelData& level = GameEntry::Level()->LevelDatas[1];
    level.Days.resize(3);
    for (DailyData& day : level.Days) {
      day.Types = {LevelEventType::Story};
      day.AdventureEventID = AdventureEventID::None;
    }
    level.Days[1].Types = {LevelEventType::Battle};
    level.Days[1].Monster1 = MonsterID::蜥蜴兵;
    level.Days[1].Monster2 = MonsterID::小混混;
    level.Days[1].MonsterRare = 0;
  }

  testsupport::Png Shot(const std::string& what) { return Picture("run_screen_" + what + "_" + GetParam().name); }

  double BodyShare(const testsupport::Png& png, CharacterBase* fighter, FigureKind kind) const {
    engine::GameObject* body = fighter->SpAnim->visual()->Find("Body");
    const engine::Color colour = FigureColor(kind);
    return body ? Share(png, body, [&](Pixel p) { return Near(p, colour, 16); }) : 0;
  }
};

TEST_P(RunScreenRenderTest, TheHeroWalksThroughTheSceneAndFightsTwoMonsters) {
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  StepSeconds(1.5);
  {
    const testsupport::Png png = Shot("walking");
    ASSERT_TRUE(png.ok());
    EXPECT_GT(BodyShare(png, s->Player, FigureKind::Hero), 0.4) << "the hero stands in the scene";
    // The front layer fills the scene's lower band on either side of the hero.
    engine::RectTransform* tile = s->BgMoveControl->moveDatas[0].Bgs[0];
    const engine::Color front = tile->gameObject()->GetComponent<engine::ui::Image>()->color();
    EXPECT_GT(Share(png, s->BgMoveControl->gameObject(), [&](Pixel p) { return Near(p, front, 40); }), 0.1);
  }

  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->NextDay->IsShow(); }, 3 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/NextDay/click"));
  ASSERT_TRUE(RunUntil([&] { return s->m_HandleAble && s->Battle->IsShow(); }, 3 * kFps));
  ASSERT_TRUE(Click("UIRoot/PopUI/UIBattleScene/Bottom/Battle/click"));
  auto* host = dynamic_cast<UIBattleEvent*>(s->_curAdventureEvent);
  ASSERT_NE(host, nullptr);
  // The dash, the banner, and the first blows.
  StepSeconds(BgMoveControl::kDashSeconds + 1.5);
  ASSERT_EQ(host->Monsters.size(), 2u);
  {
    const testsupport::Png png = Shot("fighting");
    ASSERT_TRUE(png.ok());
    for (MonsterBase* m : host->Monsters)
      EXPECT_GT(BodyShare(png, m, FigureKind::Monster), 0.3) << m->gameObject()->name() << " is on the screen";
    EXPECT_GT(BodyShare(png, s->Player, FigureKind::Hero), 0.3);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RunScreenRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
