// The album screens: the album cell's stars, piece bar and self-unlock; the
// album's three pages built a step a frame while shown, their slide-in and
// their redraws on the album events (the Upgrade page keeping exactly the
// albums that can take a star); the item detail's views, costs and star-up,
// its bubbles; the suit, story and rules pop-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/pet_base.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/localization/localization_text.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/tables/live_tables.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/album/ui_collectible_popups.h"
#include "screens/companions/pets/ui_pet_item.h"
#include "data/widgets/ui_equip_item.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;
using screenstest::Grey;
using screenstest::Shown;
using UI::UICollectible::UICollectibleBar;
using UI::UICollectible::UICollectibleItem;
using UI::UICollectible::UICollectibleQuiltyLineBar;

CollectionManager& CM() { return *GameEntry::Collection(); }
GameDataManager& GD() { return *GameEntry::GameData(); }

// Returns a reference into the live table, so a test that edits the album changes what the screens
// read. With no match it records a failure and hands back the first album, which lets the test run
// on with the wrong one; the table must not be empty.
CollectionAlbumData& FirstAlbum(const std::function<bool(const CollectionAlbumData&)>& match) {
  for (CollectionAlbumData& a : Data().GetAllCollectionAlbumData())
    if (match(a)) return a;
  ADD_FAILURE() << "no album matches";
  return Data().GetAllCollectionAlbumData().front();
}
// Two calls with the same quality give the same album, so a test that needs several albums asks
// for different qualities.
CollectionAlbumData& Plain(int rare = 1) {
  return FirstAlbum([rare](const auto& a) { return a.IsSuitItem() && a.Rare == rare; });
}
CollectionAlbumData& Weapon() {
  return FirstAlbum([](const auto& a) { return a.IsWeapon(); });
}
CollectionAlbumData& Pet() {
  return FirstAlbum([](const auto& a) { return a.IsPet(); });
}

// The album unlocked at that many stars.
void Unlocked(CollectionAlbumData& a, int stars) {
  // The values are written straight under their keys, the prefix plus the album ID, and not
  // through DoUnlock. Tests do this before they open a screen, so the screen finds them when it
  // first draws.
  GD().SetBool("CollectionIsUnlock" + a.ID, true);
  GD().SetInt("CollectionStarCount" + a.ID, stars);
}
// Just enough pieces and iron stone for the album's next star.
void Afford(CollectionAlbumData& a) {
  // The need is read from the album as it stands, so call this after Unlocked, and again after a
  // star-up.
  GD().SetInt("CollectionPieceCount" + a.ID, a.CurNeedPiece());
  // Adds the difference, so the balance lands on the exact need. With 50 needed and 80 held the
  // amount is -30.
  Data().AddIronStoneBox(a.CurNeedIronStone() - static_cast<int>(Data().IronStone()));
}

// Tests compare this count before and after a star-up, so they do not depend on where it starts.
int CarnivalStarUps() { return Data().GetCarnivalCardData(CarnivalCardID::藏品升星1次)->NowTaskCount(); }

// Base of the plain tests and of both parameterised fixtures. Its helpers open a panel and carry
// its build or its input far enough for the checks to be made.
class AlbumTest : public testsupport::PanelFixture {
 protected:
  // Taps a widget the way a player does, then runs the frame that delivers it.
  void Tap(engine::Component* c) {
    // In a void helper this assertion leaves only Tap; the calling test goes on.
    ASSERT_NE(c, nullptr);
    // The click is sent to the widget's place on the canvas and not to its handler, so the event
    // system decides what receives it.
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(c->transform()));
    StepFrames(1);
  }
  // Reads the label alone and says nothing about whether the tip is still on screen.
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }

  // ASSERT cannot be used in a function that returns a value, so a panel that fails to open is
  // reported here and null is returned.
  UICollectible* OpenAlbum() {
    auto* album = Open<UICollectible>(UILevel::PopUI);
    EXPECT_NE(album, nullptr);
    return album;
  }
  // Runs the page's build to its end (every album in a cell).
  void FinishOwned(UICollectible* album) {
    // The owned page must be the one shown, since a hidden page does not build. It adds cells over
    // many frames, so the wait is for one cell per album, with 600 as the limit.
    std::size_t all = Data().GetAllCollectionAlbumData().size();
    EXPECT_TRUE(RunUntil([&] { return album->OwnedPanel->_items.size() == all; }, 600));
  }
  // Tests pass either an album or an item. With an item alone the record's album stays null and
  // the detail looks the album up itself.
  UICollectibleItemDetail* OpenDetail(CollectionAlbumData* album, std::shared_ptr<EquipmentData> equipment = nullptr) {
    auto record = std::make_shared<UICollectibleItemDetailData>();
    record->CollectionAlbumData = album;
    record->EquipmentData = std::move(equipment);
    auto* detail = Open<UICollectibleItemDetail>(UILevel::PopUI, record);
    EXPECT_NE(detail, nullptr);
    return detail;
  }
  // Matches by address, which works because cells point into the same table the tests take their
  // albums from. Null means that the page has no cell for the album.
  UICollectibleItem* Cell(const std::vector<UICollectibleItem*>& cells, const CollectionAlbumData& a) {
    for (UICollectibleItem* c : cells)
      if (c->collectionAlbumData == &a) return c;
    return nullptr;
  }
};

// ---------------------------------------------------------------- the cell

struct CellCase {
  const char* name;
  bool unlocked;
  // stars is used only for an unlocked case; a locked one never writes it.
  int stars, pieces;
  // Stars expected in each of the two rows. Up to six fill prev; from seven on prev is empty and
  // next holds the count less six, so 7 gives 0 and 1, and 10 gives 0 and 4.
  int prev, next;
  const char* bar;  // nullptr: no bar
};
// Lets gtest name the case in its messages instead of printing the raw bytes of the struct.
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class AlbumCellTest : public AlbumTest, public ::testing::WithParamInterface<CellCase> {};

// Draws one pooled cell without any panel. An unlocked album shows stars, a locked one shows the
// piece bar if it has pieces, and the icon is grey just while the album is locked.
TEST_P(AlbumCellTest, StarsInTwoRowsOrThePieceBar) {
  const CellCase& c = GetParam();
  // Quality 3 needs 10 pieces for its unlock.
  CollectionAlbumData& a = Plain(3);
  ASSERT_EQ(a.CurNeedPiece(), 10);
  if (c.unlocked) Unlocked(a, c.stars);
  GD().SetInt("CollectionPieceCount" + a.ID, c.pieces);
  auto* cell = GameEntry::Pool()->CreateObj<UICollectibleItem>();
  ASSERT_NE(cell, nullptr);
  cell->SetDate(&a);
  EXPECT_EQ(cell->ShownPrevStars(), c.prev);
  EXPECT_EQ(cell->ShownNextStars(), c.next);
  EXPECT_EQ(Shown(cell->ProgressBar), c.bar != nullptr);
  if (c.bar) {
    EXPECT_EQ(cell->ProgressBarText->text(), c.bar);
    // Half is written in because the one case with a bar has 5 of 10 pieces. Another bar case
    // would need its own expected fill.
    EXPECT_FLOAT_EQ(cell->ValueBar->fillAmount(), 0.5f);
  }
  EXPECT_EQ(Grey(cell->CollectibleIcon), !c.unlocked);
  EXPECT_EQ(cell->CollectibleName->text(), a.NameByKeyColor());
  cell->RecycleSelf();
}

// A locked album with no pieces hides the bar instead of showing "(0/10)". The names become part
// of the gtest names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stars, AlbumCellTest,
                         ::testing::Values(CellCase{"six_stars", true, 6, 0, 6, 0, nullptr},
                                           CellCase{"seven_stars", true, 7, 0, 0, 1, nullptr},
                                           CellCase{"ten_stars", true, 10, 0, 0, 4, nullptr},
                                           CellCase{"locked_half", false, 0, 5, 0, 0, "(5/10)"},
                                           CellCase{"locked_no_pieces", false, 0, 0, 0, 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// One cell is drawn as a pet and then as a weapon, so the weapon layout also has to undo the
// raised pet icon: y goes from about 32.5 to 0.
TEST_F(AlbumTest, CellLayoutsByKindAndTheEquipmentVariantOpensTheDetailOnTheItem) {
  auto* cell = GameEntry::Pool()->CreateObj<UICollectibleItem>();
  cell->SetDate(&Pet());
  EXPECT_TRUE(Shown(cell->ShowContainer));
  EXPECT_FLOAT_EQ(cell->CollectibleIcon->transform()->anchoredPosition().y, 32.50002f);
  cell->SetDate(&Weapon());
  EXPECT_FALSE(Shown(cell->ShowContainer));
  EXPECT_TRUE(cell->Glass->enabled());
  EXPECT_FLOAT_EQ(cell->CollectibleIcon->transform()->localScale().x, 0.83f);
  EXPECT_FLOAT_EQ(cell->CollectibleIcon->transform()->anchoredPosition().y, 0);

  const EquipmentData* row = Weapon().GetEquipmentData();
  ASSERT_NE(row, nullptr);
  // A copy with its own address, so the later pointer comparison proves that the detail was opened
  // on this very item and not on the table row.
  auto item = std::make_shared<EquipmentData>(*row);
  cell->SetData(item);
  EXPECT_EQ(cell->collectionAlbumData, &Weapon());
  // Calls the handler directly, so the cell needs no place on a canvas.
  cell->IconButton->onClick().Invoke();
  StepFrames(1);
  auto* detail = Panel<UICollectibleItemDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->Data()->EquipmentData, item);
  EXPECT_EQ(detail->Data()->CollectionAlbumData, nullptr);
  // The detail's own cell does not react.
  EXPECT_FALSE(detail->UICollectibleItem->IconButton->interactable());
  cell->RecycleSelf();
}

// ---------------------------------------------------------------- the album

TEST_F(AlbumTest, OwnedPageGroupsByQualityInRowsOfFourAndSkipsAnEmptyQuality) {
  // Quality 2 emptied into 1; quality 5 cut to nine.
  int moved = 0;
  // The split by quality is asked for again on each turn and indexed by quality less one, so [4]
  // is quality 5. moved++ < 1 holds once, so at most one album leaves quality 5; the table must
  // start with nine or ten there, or the assertion below stops the test.
  for (CollectionAlbumData& a : Data().GetAllCollectionAlbumData()) {
    if (a.Rare == 2) a.Rare = 1;
    if (a.Rare == 5 && CM().GetAllCollectionAlbumDataWithSplitByRare()[4].size() > 9 && moved++ < 1) a.Rare = 4;
  }
  const auto lists = CM().GetAllCollectionAlbumDataWithSplitByRare();
  ASSERT_EQ(lists[4].size(), 9u);
  ASSERT_TRUE(lists[1].empty());
  UICollectible* album = OpenAlbum();
  FinishOwned(album);
  const auto& sections = album->OwnedPanel->sections;
  // Qualities 5, 4, 3 and 1 remain. quilty on the header counts from zero, so they read 4, 3, 2
  // and 0, and the missing 1 is the emptied quality 2.
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].header->quilty, 4);
  std::vector<int> perRow;
  // Nine albums in rows of four give 4, 4 and 1; the last row is not padded.
  for (UICollectibleBar* row : sections[0].rows) perRow.push_back(row->Bg->childCount());
  EXPECT_EQ(perRow, (std::vector<int>{4, 4, 1}));
  std::vector<int> qualities;
  for (const auto& s : sections) qualities.push_back(s.header->quilty);
  EXPECT_EQ(qualities, (std::vector<int>{4, 3, 2, 0}));
  // The last section is quality 1, which now also counts the albums moved down from quality 2.
  // None is unlocked, hence the 0.
  EXPECT_EQ(sections[3].header->Counter->text(), "0/" + std::to_string(lists[0].size()));
}

TEST_F(AlbumTest, AnAlbumWhosePiecesReachedTheNeedUnlocksWhenShownAndItsHeaderCountsIt) {
  CollectionAlbumData& a = FirstAlbum([](const auto& x) { return x.Rare == 5; });
  // Only the pieces are stored. The unlock itself is left to the page, as the assertion on the
  // next line makes sure.
  GD().SetInt("CollectionPieceCount" + a.ID, a.CurNeedPiece());
  ASSERT_FALSE(a.IsUnlock());
  UICollectible* album = OpenAlbum();
  FinishOwned(album);
  EXPECT_TRUE(a.IsUnlock());
  // 60 is the need that was stored above, read before the unlock. The unlock checks the pieces but
  // does not spend them.
  EXPECT_EQ(a.PieceCount(), 60) << "pieces are kept";
  UICollectibleQuiltyLineBar* header = album->OwnedPanel->sections.front().header;
  EXPECT_EQ(header->Counter->text(), fmt::format("1/{}", header->list.size()));
  EXPECT_EQ(header->QuiltyText->text(),
            ColorHelper::ToColorText(UtilExtension::AsLocalization("至宝"), ColorHelper::EColorType::ItemDivine));
  // Another quality-5 album unlocked elsewhere: the header counts it at once.
  CollectionAlbumData& b = FirstAlbum([&](const auto& x) { return x.Rare == 5 && &x != &a; });
  // Goes through the album itself, unlike Unlocked, so the open page hears of it. No frame is run
  // before the checks, so header and cell must be redrawn within this call.
  b.DoUnlock();
  EXPECT_EQ(header->Counter->text(), fmt::format("2/{}", header->list.size()));
  EXPECT_EQ(Cell(album->OwnedPanel->_items, b)->ShownPrevStars(), 0);
  EXPECT_FALSE(Grey(Cell(album->OwnedPanel->_items, b)->CollectibleIcon));
}

TEST_F(AlbumTest, AHiddenPageKeepsItsBuildWaitingAndShowingItAgainResumesAndSlidesTheRowsIn) {
  UICollectible* album = OpenAlbum();
  // Three frames are enough to begin the build but not to end it, which leaves something to pause.
  StepFrames(3);
  album->ShowPage(1);
  // Counts taken just after the page was hidden. The thirty frames that follow must not change
  // them, though in the same frames the Sets page does build.
  const std::size_t sections = album->OwnedPanel->sections.size(), cells = album->OwnedPanel->_items.size();
  StepFrames(30);
  EXPECT_EQ(album->OwnedPanel->sections.size(), sections);
  EXPECT_EQ(album->OwnedPanel->_items.size(), cells);
  EXPECT_GT(album->SetsPanel->sections.size(), 0u) << "the Sets page builds while shown";
  album->ShowPage(0);
  FinishOwned(album);
  // Gives the slide-ins of the first showing time to end, so the offsets checked later come from
  // the second one.
  StepSeconds(3);

  // Scrolled down, away and back: at the top, every row slid off and coming in 0.08 s apart.
  album->OwnedPanel->Content->set_anchoredPosition({0, 500});
  album->ShowPage(2);
  album->ShowPage(0);
  // No frame has run since ShowPage(0), so the scroll reset and the move off to the left both
  // happen inside that call.
  EXPECT_FLOAT_EQ(album->OwnedPanel->Content->anchoredPosition().y, 0);
  const auto& first = album->OwnedPanel->sections.front();
  EXPECT_LT(first.header->Bg->anchoredPosition().x, -500);
  EXPECT_LT(first.rows.front()->Bg->anchoredPosition().x, -500);
  // After 0.3 s the header is within 1 of its place, while the first row, started 0.08 s later, is
  // still further out than that.
  StepSeconds(0.3);
  EXPECT_NEAR(first.header->Bg->anchoredPosition().x, 0, 1);
  EXPECT_LT(first.rows.front()->Bg->anchoredPosition().x, -1) << "the first row starts after its header";
  // Long enough for the delays to add up: the fiftieth bar starts 49 × 0.08 = 3.92 s in and then
  // still has to slide.
  StepSeconds(10);
  for (const auto& s : album->OwnedPanel->sections)
    for (UICollectibleBar* row : s.rows) EXPECT_NEAR(row->Bg->anchoredPosition().x, 0, 0.01);
}

TEST_F(AlbumTest, ACompleteSuitLightsItsLinesUpToItsLevel) {
  CollectionSuitData& suit = Data().GetAllCollectionSuitData().front();
  const auto& members = suit.GetAllCollectionAlbumData();
  // One member is left at 5 stars while the others have 9, and the suit must come out at level 1.
  for (std::size_t i = 0; i < members.size(); ++i) Unlocked(*members[i], i == 0 ? 5 : 9);
  // Unlocked wrote the stored values only, so the suit is worked out here, before the page reads
  // its level.
  CM().CheckSuit();
  ASSERT_EQ(suit.CurLevel(), 1);
  UICollectible* album = OpenAlbum();
  album->ShowPage(1);
  // Waits for the first effect panel and not for the whole page; the first suit is the one under
  // test.
  ASSERT_TRUE(RunUntil([&] { return !album->SetsPanel->_effectPanels.empty(); }, 60));
  const auto lines = suit.Unpacking().second;
  ASSERT_EQ(lines.size(), 4u);
  const auto lit = [](const std::string& l) { return ColorHelper::ToColorText(l, ColorHelper::EColorType::GainsText); };
  EXPECT_EQ(album->SetsPanel->_effectPanels.front()->SetEffects->text(),
            lit(lines[0]) + "\n" + lit(lines[1]) + "\n" + lines[2] + "\n" + lines[3]);
}

TEST_F(AlbumTest, UpgradePageKeepsExactlyTheAlbumsThatCanTakeAStarHighestQualityFirst) {
  // Three albums that can each take a star, and iron stone for only one of the dearer two.
  CollectionAlbumData& low = Plain(1);
  CollectionAlbumData& mid = Plain(2);
  CollectionAlbumData& high = Plain(3);
  for (CollectionAlbumData* a : {&low, &mid, &high}) {
    Unlocked(*a, 1);
    GD().SetInt("CollectionPieceCount" + a->ID, a->CurNeedPiece());
  }
  // Iron stone for the dearer of the two, so the star-up of high always leaves less than mid
  // needs. With needs of 30 and 50 the balance is 50, and buying high at 50 leaves 0.
  Data().AddIronStoneBox(std::max(mid.CurNeedIronStone(), high.CurNeedIronStone()) -
                         static_cast<int>(Data().IronStone()));
  // If mid cost nothing it could still take its star after the spending, and the step below would
  // prove nothing.
  ASSERT_GT(mid.CurNeedIronStone(), 0);
  UICollectible* album = OpenAlbum();
  album->ShowPage(2);
  // Waits for cells as well as for the end of the build, since a page with no cells could also
  // report that it is not building.
  ASSERT_TRUE(
      RunUntil([&] { return album->UpgradePanel->IsNotBuildItems() && !album->UpgradePanel->_items.empty(); }, 120));
  // Reads the cells in page order, so comparing with Candidates() checks the order as well as the
  // set.
  const auto shown = [&] {
    std::vector<CollectionAlbumData*> out;
    for (UICollectibleItem* c : album->UpgradePanel->_items) out.push_back(c->collectionAlbumData);
    return out;
  };
  EXPECT_EQ(shown(), UI::UICollectible::UpgradePanel::Candidates());
  EXPECT_EQ(shown().front(), &high);

  // The star-up of the high album spends the iron stone the middle one needed.
  ASSERT_TRUE(high.DoStarUp());
  // The page redraws after the star-up, so it gets two frames before it is read.
  StepFrames(2);
  EXPECT_EQ(shown(), UI::UICollectible::UpgradePanel::Candidates());
  // Holds when mid has no cell, or when it has one and can in fact take a star. Cell returns null
  // for an album that has left the page.
  EXPECT_FALSE(Cell(album->UpgradePanel->_items, mid) && !mid.CanUpStar());

  // Iron stone again: the albums that can take a star come back, in order.
  Data().AddIronStoneBox(100000);
  // The star-up used up the pieces of high and moved it to its next star, so the need is read
  // afresh.
  GD().SetInt("CollectionPieceCount" + high.ID, high.CurNeedPiece());
  // Adds no piece, but it goes through the album, unlike the SetInt above, and so gives the page a
  // change to react to.
  high.AddPiece(0);
  StepFrames(2);
  const auto now = shown();
  EXPECT_EQ(now, UI::UICollectible::UpgradePanel::Candidates());
  // The comparison is strict, so albums of equal quality may stand side by side in either order.
  EXPECT_TRUE(std::is_sorted(now.begin(), now.end(), [](auto* a, auto* b) { return a->Rare > b->Rare; }));
  EXPECT_NE(std::find(now.begin(), now.end(), &mid), now.end());
}

TEST_F(AlbumTest, ClosingTheAlbumReturnsEveryPooledPartAndStopsItsBuilds) {
  UICollectible* album = OpenAlbum();
  StepFrames(20);
  // A copy, because the panel's own list must not be read once the panel is closed. The cells
  // themselves live on in the pool, so the pointers can still be asked.
  const auto cells = album->OwnedPanel->_items;
  ASSERT_FALSE(cells.empty());
  UI()->CloseUI(album);
  StepFrames(2);
  for (UICollectibleItem* c : cells) EXPECT_TRUE(c->IsInPool());
  EXPECT_EQ(Panel<UICollectible>(), nullptr);
}

// ---------------------------------------------------------------- the detail

TEST_F(AlbumTest, DetailOfAPlainAlbumShowsItsSuitCountCostsAndStarBar) {
  CollectionAlbumData& a = Plain(1);
  Unlocked(a, 3);
  Afford(a);
  auto* detail = OpenDetail(&a);
  EXPECT_EQ(detail->ItemName->text(), a.NameByKeyColor());
  EXPECT_EQ(detail->QuiltyText->text(), a.RareTextByKeyColor());
  CollectionSuitData* suit = CM().GetSuitDataByAlbum(a);
  ASSERT_NE(suit, nullptr);
  EXPECT_TRUE(Shown(detail->SetButton));
  // Only this album is unlocked, so the suit counts one member whatever its size.
  EXPECT_EQ(detail->SetCountText->text(), fmt::format("1/{}", suit->GetAllCollectionAlbumData().size()));
  EXPECT_EQ(detail->Starbar->PrevCountText->text(), "x3");
  EXPECT_EQ(detail->Starbar->NextCountText->text(), "x4");
  EXPECT_TRUE(Shown(detail->UpgradePanel));
  const auto green = [](int n) {
    return ColorHelper::ToColorText(UtilExtension::int2String(n), ColorHelper::EColorType::GainsText);
  };
  // The text is the number held, a slash and the number needed. Afford made the two equal, which
  // is why one need gives both halves and the held half is green.
  EXPECT_EQ(detail->IconItem->NeedCount->text(), green(a.CurNeedPiece()) + "/" + std::to_string(a.CurNeedPiece()));
  EXPECT_EQ(detail->MaterialItem->NeedCount->text(),
            green(a.CurNeedIronStone()) + "/" + std::to_string(a.CurNeedIronStone()));
  // A suit album uses PassiveEffect; weapons and pets use PassiveEffectForItem, and the two are
  // not shown together.
  EXPECT_TRUE(Shown(detail->PassiveEffect));
  EXPECT_FALSE(Shown(detail->PassiveEffectForItem));
}

TEST_F(AlbumTest, StarUpWithExactCostsSucceedsOnceAndOnePieceShortSpendsNothing) {
  CollectionAlbumData& a = Plain(2);
  Unlocked(a, 2);
  Afford(a);
  // Comes after Afford and takes one piece away, so iron stone is sufficient and the missing piece
  // alone stops the star-up.
  GD().SetInt("CollectionPieceCount" + a.ID, a.CurNeedPiece() - 1);
  auto* detail = OpenDetail(&a);
  EXPECT_NE(detail->IconItem->NeedCount->text().find(ColorHelper::ToColorText(
                UtilExtension::int2String(a.CurNeedPiece() - 1), ColorHelper::EColorType::DangerousText)),
            std::string::npos);
  // Read before the tap, so the check after it shows that a refused star-up takes no iron stone.
  const double iron = Data().IronStone();
  Tap(detail->UpgradeButton);
  EXPECT_EQ(Toast(), UtilExtension::AsLocalization("材料不足"));
  EXPECT_EQ(a.StarCount(), 2);
  EXPECT_DOUBLE_EQ(Data().IronStone(), iron);

  // Brings the pieces back up by one. The refused tap spent nothing, so the iron stone difference
  // is zero.
  Afford(a);
  const int starUps = CarnivalStarUps();
  Tap(detail->UpgradeButton);
  EXPECT_EQ(a.StarCount(), 3);
  EXPECT_EQ(a.PieceCount(), 0);
  EXPECT_EQ(CarnivalStarUps(), starUps + 1) << "counted once";
  EXPECT_EQ(detail->Starbar->played, 1);
  const auto& bars = detail->PassiveEffect->bars;
  ASSERT_FALSE(bars.empty());
  // Effects are counted per bar: the star bar and each line after the first play once for one
  // star-up, and the first line stays at 0.
  EXPECT_EQ(bars.front()->played, 0) << "the first line never flashes";
  for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_EQ(bars[i]->played, 1);
  EXPECT_EQ(detail->Starbar->PrevCountText->text(), "x3") << "redrawn from the change event";
}

// Ten stars is the top, so there is no next star to preview and nothing to pay for.
TEST_F(AlbumTest, AtTenStarsTheNextStarAndTheStarUpPanelAreHidden) {
  CollectionAlbumData& a = Plain(1);
  Unlocked(a, 10);
  auto* detail = OpenDetail(&a);
  EXPECT_FALSE(Shown(detail->Starbar->NextCountText));
  EXPECT_FALSE(Shown(detail->Starbar->Arrow));
  EXPECT_FALSE(Shown(detail->Starbar->NextBonus));
  EXPECT_FALSE(Shown(detail->UpgradePanel));
}

TEST_F(AlbumTest, WeaponAlbumShowsAQualitySixPreviewGreyWhileLockedAndTheHeldItemInColour) {
  CollectionAlbumData& w = Weapon();
  // The grey preview belongs to a locked album, so this state has to hold before the detail opens.
  ASSERT_FALSE(w.IsUnlock());
  auto* detail = OpenDetail(&w);
  UIEquipItem* equip = detail->PassiveEffectForItem->EquipItem;
  ASSERT_TRUE(Shown(equip));
  EXPECT_FALSE(Shown(detail->SetButton));
  EXPECT_FALSE(Shown(detail->UpgradePanel));
  ASSERT_NE(equip->equipmentData, nullptr);
  EXPECT_EQ(equip->equipmentData->QualityLv(), 6);
  // The shared preview GUID marks the shown item as a stand-alone preview, not one the player
  // holds.
  EXPECT_EQ(equip->equipmentData->GUID, GameEntry::Equipment()->GlobalPreviewGUID());
  EXPECT_TRUE(Grey(equip->EquipIcon));
  UI()->CloseUI(detail);
  StepFrames(2);

  // Opened on an item the player holds: that item, in colour, and nothing to buy.
  auto held = std::make_shared<EquipmentData>(*w.GetEquipmentData());
  detail = OpenDetail(nullptr, held);
  equip = detail->PassiveEffectForItem->EquipItem;
  EXPECT_EQ(equip->equipmentData, held);
  EXPECT_FALSE(Grey(equip->EquipIcon));
  EXPECT_FALSE(Shown(detail->UpgradePanel));
  // The record gave only the item, so the detail has found the weapon album from it.
  EXPECT_EQ(detail->collectionAlbumData, &w);

  // The bubble on the item lists the bonus of every star.
  StepSeconds(0.5);
  // The tap goes by canvas position, so the panel was given half a second to settle first.
  Tap(equip);
  EXPECT_TRUE(Shown(detail->TipBubble));
  EXPECT_TRUE(Shown(detail->ClickMask));
  EXPECT_FALSE(detail->TipBubble->bars.front()->LockIcon->activeSelf());
  EXPECT_TRUE(detail->TipBubble->bars[1]->LockIcon->activeSelf());
  // The mask that appears with the bubble closes it. The second tap on the item then checks that
  // closing left the bubble able to open again.
  detail->ClickMask->Click();
  EXPECT_FALSE(Shown(detail->TipBubble));
  Tap(equip);
  EXPECT_TRUE(Shown(detail->TipBubble)) << "the bubble opens again";
}

TEST_F(AlbumTest, PetBubbleFigureAttacksThenIdlesAndGoesBackToItsPoolOnClose) {
  CollectionAlbumData& p = Pet();
  auto* detail = OpenDetail(&p);
  UIPetItem* cell = detail->PassiveEffectForItem->PetItem;
  ASSERT_TRUE(Shown(cell));
  Tap(cell->Bg);
  // The pointer is used after the detail has closed. That works because the figure goes back to
  // its pool and is not destroyed.
  PetBase* figure = detail->TipBubble->petBase;
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->SpAnim->CurAnimName(), "attack");
  // The attack plays first and idle follows by itself, so the test waits for the change of name
  // and not for a fixed time.
  ASSERT_TRUE(RunUntil([&] { return figure->SpAnim->CurAnimName() == "idle"; }, 600));
  UI()->CloseUI(detail);
  StepFrames(2);
  EXPECT_TRUE(figure->IsInPool());
}

TEST_F(AlbumTest, AnItemWithNoPassiveLineShowsToUnlockAndNoAlbumMeansNoAlbumPart) {
  CollectionAlbumData& p = Pet();
  // No pet has this ID, so the album has no passive text, which the next line confirms. The edit
  // is made in the live table, where the detail reads it.
  p.PetId = "无此宠物";
  ASSERT_TRUE(p.PassiveDes().empty());
  auto* detail = OpenDetail(&p);
  const auto texts = detail->PassiveEffectForItem->Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(Shown(texts.front()));
  EXPECT_EQ(texts.front()->text(), UtilExtension::AsLocalization("待解锁"));
  UI()->CloseUI(detail);
  StepFrames(2);

  // An equipment that no album names.
  auto plainItem = std::make_shared<EquipmentData>(Data().GetAllEquipmentData().front());
  // The album of an item is looked up by name, so a name that no album carries leaves the detail
  // without one.
  plainItem->Name = "攻击力";
  detail = OpenDetail(nullptr, plainItem);
  EXPECT_EQ(detail->collectionAlbumData, nullptr);
  EXPECT_FALSE(Shown(detail->SetButton));
  EXPECT_FALSE(Shown(detail->UpgradePanel));
  EXPECT_FALSE(Shown(detail->PassiveEffectForItem));
  UI()->CloseUI(detail);
  StepFrames(2);

  // A plain album that no suit lists: no suit button; its suit pop-up says so.
  CollectionAlbumData& lone = Plain(1);
  // std::erase does nothing on a list without the ID, so every suit can be run through without
  // searching for the right one first.
  for (CollectionSuitData& s : Data().GetAllCollectionSuitData()) std::erase(s.CollectionID, lone.ID);
  ASSERT_EQ(CM().GetSuitDataByAlbum(lone), nullptr);
  detail = OpenDetail(&lone);
  EXPECT_FALSE(Shown(detail->SetButton));
  auto record = std::make_shared<UICollectibleSetsDetailData>();
  record->CollectionAlbumData = &lone;
  auto* sets = Open<UICollectibleSetsDetail>(UILevel::PopUI, record);
  EXPECT_TRUE(Shown(sets->EmptyState));
  EXPECT_FALSE(Shown(sets->SetEffect));
  // The pop-up has its item widgets from the start, so with no suit they must all be hidden and
  // the empty state shown instead.
  for (auto* item : sets->Items()) EXPECT_FALSE(Shown(item));
}

// ---------------------------------------------------------------- pop-ups

TEST_F(AlbumTest, SuitPopupFindsTheSuitAndShrinksLongStarRows) {
  CollectionSuitData& suit = Data().GetAllCollectionSuitData().front();
  const auto& members = suit.GetAllCollectionAlbumData();
  ASSERT_GE(members.size(), 4u);
  // The members cover the different rows: 4 stars shrink, 3 keep full size, 8 go over to the
  // second row, and a locked one shows its pieces.
  Unlocked(*members[0], 4);
  Unlocked(*members[1], 3);
  Unlocked(*members[2], 8);
  GD().SetInt("CollectionPieceCount" + members[3]->ID, 5);
  // Opened from a member, so the pop-up is given just the album and has to find the suit.
  auto detail = OpenDetail(members[0]);
  Tap(detail->SetButton);
  auto* sets = Panel<UICollectibleSetsDetail>();
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->Data()->CollectionSuitData, &suit) << "the found suit is written into the record";
  EXPECT_EQ(sets->SetNameText->text(), UtilExtension::AsLocalization(suit.Name));
  const auto items = sets->Items();
  // The pop-up may have more item widgets than the suit has members, so the shown ones are
  // counted.
  std::size_t shown = 0;
  for (auto* item : items) shown += Shown(item) ? 1 : 0;
  EXPECT_EQ(shown, members.size());
  const auto scale = [](const auto* item) { return item->prevLevels[0]->transform()->localScale().x; };
  // Each star beyond three takes 0.4 / 3 off the scale: four stars give 1 - 0.1333 = 0.8667.
  EXPECT_NEAR(scale(items[0]), 0.8667f, 1e-4);
  EXPECT_FLOAT_EQ(scale(items[1]), 1);
  EXPECT_FLOAT_EQ(scale(items[2]), 1);
  // Eight stars are shown as 8 - 6 = 2 in the second row, too few to shrink.
  EXPECT_EQ(std::count_if(items[2]->nextLevels.begin(), items[2]->nextLevels.end(), [](auto* s) { return Shown(s); }),
            2);
  EXPECT_TRUE(Shown(items[3]->ProcessBar));
  EXPECT_EQ(items[3]->ValueText->text(), fmt::format("(5/{})", members[3]->CurNeedPiece()));
  EXPECT_TRUE(Grey(items[3]->ItemIcon));
  const auto bars = sets->Bars();
  const auto lines = suit.Unpacking().second;
  // Walks the lines and not the bars, so the pop-up needs at least as many bars as the suit has
  // lines.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(bars[i]->ItemBarText->text(), lines[i]);
}

struct ScaleCase {
  const char* name;
  int stars;
  float scale;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
class SuitStarScaleTest : public AlbumTest, public ::testing::WithParamInterface<ScaleCase> {};

// Covers the lengths of the first row that shrink, with this album as the only one unlocked.
TEST_P(SuitStarScaleTest, StarsShrinkFromFourOn) {
  CollectionAlbumData& a = Plain(1);
  Unlocked(a, GetParam().stars);
  auto record = std::make_shared<UICollectibleSetsDetailData>();
  record->CollectionAlbumData = &a;
  auto* sets = Open<UICollectibleSetsDetail>(UILevel::PopUI, record);
  const auto items = sets->Items();
  // The item is found by the album's address, so the test does not depend on the order of the
  // suit's members.
  const auto it = std::find_if(items.begin(), items.end(), [&](auto* i) { return i->collectionAlbumData == &a; });
  // Must be an assertion that stops the test, since the next line dereferences the result.
  ASSERT_NE(it, items.end());
  EXPECT_NEAR((*it)->prevLevels[0]->transform()->localScale().x, GetParam().scale, 1e-4);
}

// From four to six stars the scale falls by equal steps to 0.6. The expected values are rounded to
// four places, hence the tolerance of 1e-4.
INSTANTIATE_TEST_SUITE_P(Rows, SuitStarScaleTest,
                         ::testing::Values(ScaleCase{"four", 4, 0.8667f}, ScaleCase{"five", 5, 0.7333f},
                                           ScaleCase{"six", 6, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlbumTest, StoryShowsTheItemsTextAndLiftsAPetIcon) {
  // Opens the story, reads the icon height while the panel is alive, and closes it again, so the
  // two calls do not meet.
  const auto open = [&](CollectionAlbumData& a) {
    auto record = std::make_shared<UICollectibleStoryData>();
    record->CollectionAlbumData = &a;
    auto* story = Open<UICollectibleStory>(UILevel::PopUI, record);
    const float y = story->ItemIcon->transform()->anchoredPosition().y;
    EXPECT_EQ(story->StoryText->text(), UtilExtension::AsLocalization(a.Des));
    UI()->CloseUI(story);
    StepFrames(2);
    return y;
  };
  // C++ does not fix which of the two calls runs first; as each closes its own pop-up, either
  // order gives the same difference. The lift of 20 is measured against a plain album and not as a
  // fixed height.
  EXPECT_FLOAT_EQ(open(Pet()) - open(Plain(1)), 20);
}

TEST_F(AlbumTest, RulesIconOpensTheRulesAndBackLeavesTheAlbum) {
  UICollectible* album = OpenAlbum();
  Tap(album->TipIcon);
  auto* rules = Panel<UICollectibleRule>();
  ASSERT_NE(rules, nullptr);
  EXPECT_FALSE(rules->ContentText->text().empty());
  Tap(rules->CloseButton);
  StepFrames(1);
  EXPECT_EQ(Panel<UICollectibleRule>(), nullptr);
  // Closing the rules must leave the album open beneath, or there would be no back button to tap
  // here.
  Tap(album->BackButton);
  StepFrames(1);
  EXPECT_EQ(Panel<UICollectible>(), nullptr);
}

}  // namespace
