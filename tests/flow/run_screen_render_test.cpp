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
#include "flow/start/ui_splash.h"
#include "support/png.h"
#include "support/test_support.h"
#include "tests/flow/flow_fixture.h"

namespace flowtest {
namespace {

using testsupport::Pixel;

bool Near(Pixel p, engine::Color c, int tol = 16) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tol && std::abs(p.g - static_cast<int>(c.g * 255)) <= tol &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tol;
}

struct LanguageCase {
  const char* name;
  SystemLanguage language;
};

class RunScreenRenderTest : public FlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  bool BootOnSetUp() const override { return false; }
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    engine::render::PlatformOptions opt;
    opt.offscreen = true;
    ASSERT_TRUE(platform_.Open(opt));
    viewport_ = engine::render::LetterBox({1080, 1920}, platform_.OutputWidth(), platform_.OutputHeight());
    engine::ui::Canvas::SetScreenSize({1080 * viewport_.scale, 1920 * viewport_.scale});
    Boot();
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
  void TearDown() override {
    platform_.Close();
    FlowFixture::TearDown();
  }

  testsupport::Png Picture(const std::string& what) {
    platform_.Present(engine::ui::UIRenderer::Get().Build());
    const std::string path = (testsupport::PictureFolder(SaveFolderForTests()) /
                              ("run_screen_" + what + "_" + GetParam().name + ".png"))
                                 .string();
    EXPECT_TRUE(platform_.SaveScreenshot(path));
    return testsupport::Png(path);
  }

  // The share of a widget's drawn rectangle whose pixels pass.
  double Share(const testsupport::Png& png, engine::GameObject* go, const std::function<bool(Pixel)>& pred) const {
    const auto corners = go->transform()->GetWorldCorners();
    const float canvasH = engine::ui::Canvas::Primary()->canvasSize().y;
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    return png.Share(testsupport::CanvasRect(viewport_, x0, canvasH - y1, x1 - x0, y1 - y0), pred);
  }
  double BodyShare(const testsupport::Png& png, CharacterBase* fighter, FigureKind kind) const {
    engine::GameObject* body = fighter->SpAnim->visual()->Find("Body");
    const engine::Color colour = FigureColor(kind);
    return body ? Share(png, body, [&](Pixel p) { return Near(p, colour); }) : 0;
  }

  engine::render::Platform platform_;
  engine::render::Viewport viewport_;
};

TEST_P(RunScreenRenderTest, TheHeroWalksThroughTheSceneAndFightsTwoMonsters) {
  ASSERT_TRUE(GameEntry::Level()->StartLevel(1));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIBattleScene>() && !Panel<UISplash>(); }, 3 * kFps));
  UIBattleScene* s = Panel<UIBattleScene>();
  StepSeconds(1.5);
  {
    const testsupport::Png png = Picture("walking");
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
    const testsupport::Png png = Picture("fighting");
    ASSERT_TRUE(png.ok());
    for (MonsterBase* m : host->Monsters)
      EXPECT_GT(BodyShare(png, m, FigureKind::Monster), 0.3) << m->gameObject()->name() << " is on the screen";
    EXPECT_GT(BodyShare(png, s->Player, FigureKind::Hero), 0.3);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, RunScreenRenderTest,
                         ::testing::Values(LanguageCase{"zh", SystemLanguage::Chinese},
                                           LanguageCase{"en", SystemLanguage::English}),
                         testsupport::NameField{});

}  // namespace
}  // namespace flowtest
