// The collection album drawn off-screen in both languages, reached from the
// Equipment tab: the Owned page, the Sets page, the Upgrade page, an item's
// detail with its bubble, and the suit pop-up; each reads.
#include <string>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "core/localization/localization_manager.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/level_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/core_tables.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/album/ui_collectible_popups.h"
#include "screens/hero/equipment/ui_equip.h"
#include "support/png.h"
#include "tests/flow/gallery_checks.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// The language case is the test parameter; it selects the language in SetUp and gives the pictures
// their name suffix.
class AlbumRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the steps below would run on a game that failed to boot.
    if (HasFatalFailure()) return;
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    // Pop-ups left open at home could cover the buttons that the test clicks.
    UI()->CloseAllPopUI();
    GameEntry::Level()->SetPassedLevel(10);
    for (GameSystemData& row : GameEntry::Data()->GetAllGameSystemData()) row.SetIsUnlock(true);
    // The unlock flags were set directly on the data rows, so the bar has to be refreshed before
    // it is clicked.
    GameEntry::NavigationBar()->RefreshNavigationBar();
    StepFrames(1);
  }

  // The ASSERT ends this helper alone: if the picture fails, the text checks are skipped but the
  // calling test goes on to its next page.
  void ExpectReads(const std::string& name, engine::GameObject* panel) {
    const testsupport::Png png = Picture(name + "_" + GetParam().name);
    ASSERT_TRUE(png.ok());
    std::vector<std::string> faint = gallery::FaintTexts(panel, png, viewport_);
    // Texts below a Visual node are excused from the faintness check alone; crossing and broken
    // text there still fails.
    std::erase_if(faint, [](const std::string& f) { return f.find("/Visual/") != std::string::npos; });
    // Comparing with an empty list, instead of asking for empty(), makes a failure print the
    // offending texts.
    EXPECT_EQ(faint, std::vector<std::string>{});
    EXPECT_EQ(gallery::CrossingTexts(panel), std::vector<std::string>{});
    EXPECT_EQ(gallery::BrokenWords(panel), std::vector<std::string>{});
  }
};

TEST_P(AlbumRenderTest, ThePagesTheDetailAndTheSuitRead) {
  // A few albums in every state: starred, half collected, upgradable.
  GameDataManager& store = *GameEntry::GameData();
  const auto lists = GameEntry::Collection()->GetAllCollectionAlbumDataWithSplitByRare();
  // The first three albums of a list at most are visited. The first is unlocked with 2 + 2 * q
  // stars, so 2, 4, 6 for q = 0, 1, 2, and has 500 pieces. The second gets 5 pieces without being
  // unlocked, and the third is left as it was.
  for (std::size_t q = 0; q < lists.size(); ++q)
    for (std::size_t i = 0; i < lists[q].size() && i < 3; ++i) {
      CollectionAlbumData* a = lists[q][i];
      if (i == 0) {
        // The state is written straight into the store under keys made of a prefix and the album's
        // ID, before the album screen is opened.
        store.SetBool("CollectionIsUnlock" + a->ID, true);
        store.SetInt("CollectionStarCount" + a->ID, static_cast<int>(2 + 2 * q));
        store.SetInt("CollectionPieceCount" + a->ID, 500);
      } else if (i == 1) {
        store.SetInt("CollectionPieceCount" + a->ID, 5);
      }
    }
  GameEntry::Data()->AddIronStoneBox(50000);

  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  // The click only starts the opening. The existence test comes first in the condition, so IsShow
  // is not called on a null panel.
  ASSERT_TRUE(RunUntil([this] { return Panel<UIEquip>() && Panel<UIEquip>()->IsShow(); }, kFps));
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/ButtonList/NavCollection"));
  ASSERT_TRUE(RunUntil([this] { return Panel<UICollectible>() != nullptr; }, kFps));
  UICollectible* screen = Panel<UICollectible>();
  StepSeconds(3);
  ExpectReads("album_owned", screen->gameObject());

  ASSERT_TRUE(Click("UIRoot/PopUI/UICollectible/Tabs/SetsButton"));
  StepSeconds(3);
  ExpectReads("album_sets", screen->gameObject());
  ASSERT_TRUE(Click("UIRoot/PopUI/UICollectible/Tabs/UpgradeButton"));
  StepSeconds(2);
  ExpectReads("album_upgrade", screen->gameObject());

  // Back to the Owned page, whose cells are used next.
  ASSERT_TRUE(Click("UIRoot/PopUI/UICollectible/Tabs/OwnedButton"));
  StepSeconds(2);
  ASSERT_FALSE(screen->OwnedPanel->_items.empty());
  // The first cell is a treasure weapon; its detail with the bubble of its item.
  UI::UICollectible::UICollectibleItem* cell = screen->OwnedPanel->_items.front();
  // Invoke runs the button's listeners directly, with no pointer position involved, so this step
  // does not test whether the icon can be hit.
  cell->IconButton->onClick().Invoke();
  StepSeconds(1);
  auto* detail = Panel<UICollectibleItemDetail>();
  ASSERT_NE(detail, nullptr);
  ExpectReads("album_detail", detail->gameObject());

  // A plain album's detail and its suit.
  UI()->CloseUI(detail);
  // The closed detail gets two frames to go before the same panel type is opened again with
  // another record.
  StepFrames(2);
  auto record = std::make_shared<UICollectibleItemDetailData>();
  // The last album of the first list is the fallback. The loop has no break, so the last unlocked
  // suit item in that list wins if there is one.
  record->CollectionAlbumData = lists[0].back();
  for (CollectionAlbumData* a : lists[0])
    if (a->IsSuitItem() && a->IsUnlock()) record->CollectionAlbumData = a;
  // The pointer is replaced because the earlier one belonged to the closed panel.
  detail = UI()->OpenUI<UICollectibleItemDetail>(UILevel::PopUI, record);
  StepSeconds(1);
  ExpectReads("album_detail_plain", detail->gameObject());
  ASSERT_TRUE(Click("UIRoot/PopUI/UICollectibleItemDetail/Background/SetButton"));
  StepSeconds(1);
  ASSERT_NE(Panel<UICollectibleSetsDetail>(), nullptr);
  ExpectReads("album_suit", Panel<UICollectibleSetsDetail>()->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Languages, AlbumRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
