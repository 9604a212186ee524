// The artifact screen drawn off-screen in both languages, reached from the
// Equipment tab: its upgrade tab, the transmog tab on an owned, starred
// artifact, the star preview over it, and the assign tab's page; each reads.
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/core_tables.h"
#include "screens/companions/artifacts/artifact_popups.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "screens/hero/equipment/ui_equip.h"
#include "support/png.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Runs the same walk through the artifact screen for each language case, with the case's name
// keeping the pictures apart.
class ArtifactRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // A fatal failure in the base SetUp does not stop this function by itself, and ReachHome needs
    // a booted game.
    if (HasFatalFailure()) return;
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllPopUI();
    GameEntry::Level()->SetPassedLevel(10);
    // The rows are taken by reference, so the unlock changes the game's own data and not a copy;
    // the navigation bar is then refreshed to take it up.
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
    GameEntry::NavigationBar()->RefreshNavigationBar();
    StepFrames(1);
  }

  // The picture reads: no faint, crossing or broken text on the panel.
  void ExpectReads(const std::string& name, engine::GameObject* panel) {
    // The picture is taken before the text checks, since the faintness check compares the panel's
    // texts with the drawn pixels.
    const testsupport::Png png = Picture(name + "_" + GetParam().name);
    ASSERT_TRUE(png.ok());
    std::vector<std::string> faint = gallery::FaintTexts(panel, png, viewport_);
    // The stand-in figures write their names in a colour of their own.
    std::erase_if(faint, [](const std::string& f) { return f.find("/Figure/Visual/") != std::string::npos; });
    // The whole list is compared so that a failure names the texts concerned.
    EXPECT_EQ(faint, std::vector<std::string>{});
    EXPECT_EQ(gallery::CrossingTexts(panel), std::vector<std::string>{});
    EXPECT_EQ(gallery::BrokenWords(panel), std::vector<std::string>{});
  }
};

TEST_P(ArtifactRenderTest, EveryTabAndTheStarPreviewRead) {
  ArtifactData* sword = GameEntry::Data()->GetArtifactData(ArtifactID::破晓之剑);
  // Ownership, three stars and one copy are set before the screen opens, so it is built with this
  // state already in place.
  sword->SetIsGet(true);
  sword->SetStarCount(3);
  sword->SetSelfCount(1);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  // Waits for the panel both to exist and to be shown; the order of the two tests keeps IsShow off
  // a null pointer.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/BtnArtifact"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIArtifact>() != nullptr; }, kFps));
  StepSeconds(1);
  // This pointer is used for all three tabs, which are pages of one panel. The star preview is a
  // panel of its own and is looked up separately.
  UIArtifact* screen = Panel<UIArtifact>();
  ExpectReads("artifact_upgrade", screen->gameObject());

  // The tab buttons and the tab contents share this path, so a renamed node above them needs
  // changing here alone.
  const std::string root = "UIRoot/PopUI/UIArtifact/Background/";
  // The upgrade tab was already showing when the screen opened, which is why its picture needed no
  // tab click.
  ASSERT_TRUE(Click(root + "BottomToggle/Toggle2/Button"));
  StepSeconds(0.5);
  // The arrow moves the selection on before the picture, and the preview opened below belongs to
  // the artifact then selected.
  ASSERT_TRUE(Click(root + "Tabs/TransmogContainer/ArtifactContainerT/RightArrow"));
  StepSeconds(1);
  ExpectReads("artifact_transmog", screen->gameObject());

  ASSERT_TRUE(Click(root + "Tabs/TransmogContainer/TierEffectPanelT/ButtonList/PreviewButton"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UIArtifactStarUpPreview>() != nullptr; }, kFps));
  StepSeconds(1);
  ExpectReads("artifact_star_preview", Panel<UIArtifactStarUpPreview>()->gameObject());
  // The preview lies over the artifact screen, so it is closed and given two frames to go before
  // the next tab button is clicked.
  UI()->CloseUI<UIArtifactStarUpPreview>();
  StepFrames(2);

  ASSERT_TRUE(Click(root + "BottomToggle/Toggle3/Button"));
  StepSeconds(1);
  ExpectReads("artifact_assign", screen->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, ArtifactRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
