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
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

class BattleStageRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllUI();
    StepFrames(1);
  }
};

TEST_P(BattleStageRenderTest, AHeroAndAMonsterStandWithTheirBars) {
  auto* stage = GameEntry::UI()->OpenUI<UIBattlePreview>(UILevel::PopUI);
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->Hero, nullptr);
  ASSERT_NE(stage->Monster, nullptr);
  // The numbers have played out; the fighters stand in their idle.
  StepSeconds(1.2);
  const testsupport::Png png = Picture(std::string("battle_stage_") + GetParam().name);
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

INSTANTIATE_TEST_SUITE_P(Languages, BattleStageRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
