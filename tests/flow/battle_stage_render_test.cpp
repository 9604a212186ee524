// A hero and a monster standing with their HUD, drawn off-screen in both
// languages: each figure is a body in its kind's colour with its name inked
// on it, and each HP bar fills as far as its HP.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/hud/ui_battle_preview.h"
#include "battle/hud/ui_hp_component.h"
#include "battle/sim/character_base.h"
#include "core/localization/localization_manager.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "support/png.h"
#include "support/test_support.h"
#include "support/temp_folder.h"
#include "tests/flow/flow_fixture.h"

namespace flowtest {
namespace {

using testsupport::Pixel;

bool Near(Pixel p, engine::Color c, int tol = 14) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tol && std::abs(p.g - static_cast<int>(c.g * 255)) <= tol &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tol;
}

struct LanguageCase {
  const char* name;
  SystemLanguage language;
};

class BattleStageRenderTest : public FlowFixture, public ::testing::WithParamInterface<LanguageCase> {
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
    UI()->CloseAllUI();
    StepFrames(1);
  }
  void TearDown() override {
    platform_.Close();
    FlowFixture::TearDown();
  }

  // The share of a widget's drawn rectangle (of its lowest `band` of it) whose pixels pass.
  double Share(const testsupport::Png& png, engine::GameObject* go, const std::function<bool(Pixel)>& pred,
               float band = 1) const {
    const auto corners = go->transform()->GetWorldCorners();
    const float canvasH = engine::ui::Canvas::Primary()->canvasSize().y;
    // A mirrored figure has its corners the other way round.
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    const float top = y0 + (y1 - y0) * band;
    return png.Share(testsupport::CanvasRect(viewport_, x0, canvasH - top, x1 - x0, top - y0), pred);
  }

  engine::render::Platform platform_;
  engine::render::Viewport viewport_;
};

TEST_P(BattleStageRenderTest, AHeroAndAMonsterStandWithTheirBars) {
  auto* stage = GameEntry::UI()->OpenUI<UIBattlePreview>(UILevel::PopUI);
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->Hero, nullptr);
  ASSERT_NE(stage->Monster, nullptr);
  // The numbers have played out; the fighters stand in their idle.
  StepSeconds(1.2);
  platform_.Present(engine::ui::UIRenderer::Get().Build());
  const std::string path = (testsupport::PictureFolder(SaveFolderForTests()) /
                            (std::string("battle_stage_") + GetParam().name + ".png"))
                               .string();
  ASSERT_TRUE(platform_.SaveScreenshot(path));
  const testsupport::Png png(path);
  ASSERT_TRUE(png.ok());

  struct Expect {
    CharacterBase* fighter;
    FigureKind kind;
    engine::Color fill;
  };
  for (const Expect& e : {Expect{stage->Hero, FigureKind::Hero, {0.36f, 0.84f, 0.31f, 1}},
                          Expect{stage->Monster, FigureKind::Monster, {0.9f, 0.25f, 0.22f, 1}}}) {
    SCOPED_TRACE(e.fighter->gameObject()->name());
    engine::GameObject* visual = e.fighter->SpAnim->visual();
    ASSERT_NE(visual, nullptr);
    engine::GameObject* body = visual->Find("Body");
    engine::GameObject* name = visual->Find("Name");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(name, nullptr);
    const engine::Color colour = FigureColor(e.kind);
    EXPECT_GT(Share(png, body, [&](Pixel p) { return Near(p, colour); }), 0.5) << "the body in its kind's colour";
    const std::string& label = name->GetComponent<engine::ui::Text>()->text();
    EXPECT_FALSE(label.empty());
    EXPECT_GT(Share(png, name, [](Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; }), 0.03)
        << "the name \"" << label << "\" is inked";
    auto* bar = dynamic_cast<UIHpComponent*>(e.fighter->HpComponent);
    ASSERT_NE(bar, nullptr);
    // Under the HP text, along the bar's lower edge.
    const double filled = Share(
        png, bar->imgHp->gameObject(), [&](Pixel p) { return Near(p, e.fill); }, 0.2f);
    EXPECT_NEAR(filled, bar->CurHp / bar->MaxHp, 0.08) << "the bar fills as far as its HP";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleStageRenderTest,
                         ::testing::Values(LanguageCase{"zh", SystemLanguage::Chinese},
                                           LanguageCase{"en", SystemLanguage::English}),
                         testsupport::NameField{});

}  // namespace
}  // namespace flowtest
