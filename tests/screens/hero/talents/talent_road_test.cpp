// The talent road: every stage's three milestones in one list, opened at the
// player's row, drawn by a fixed set of row widgets that move one row at a
// time as the list scrolls, with buttons that bring the current row back.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/color_helper.h"
#include "core/format/util_format.h"
#include "core/kernel/game_data_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/talent_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "screens/hero/talents/ui_talent_preview.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Checks the talent road as data and as a scrolling panel. The static list and GetLevel are tested
// without a panel; the other tests store a training total, open the panel and look up its pooled
// bars by the row they show at that moment. Scrolling is imitated by moving the content's anchored
// position and stepping frames, since the bars follow gradually. Colours are compared channel by
// channel within 0.01, alpha left out.
bool SameColor(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

class TalentRoadTest : public testsupport::PanelFixture {
 protected:
  // The total is stored before the panel opens, because the opening picks the current row from it.
  // Storing it afterwards would leave the panel placed for the old total.
  UITalentPreview* OpenRoad(int trainings) {
    GameEntry::GameData()->SetInt("TotalTalentLv", trainings);
    UITalentPreview* road = Open<UITalentPreview>(UILevel::PopUI);
    // Held on the current row until the pop-in ends.
    StepSeconds(1.5);
    EXPECT_TRUE(road->HasInit());
    return road;
  }
  // Finds the bar by the level it shows now, and gives null when no pooled bar shows that level. A
  // bar takes on other levels as the list scrolls, so look it up again after any movement. Levels
  // below 0 are the fillers.
  static TalentPreviewItemBar* Row(UITalentPreview* road, int level) {
    for (TalentPreviewItemBar* bar : road->itemBars)
      if (bar->level == level) return bar;
    return nullptr;
  }
  static std::vector<int> Levels(UITalentPreview* road) {
    std::vector<int> out;
    for (TalentPreviewItemBar* bar : road->itemBars) out.push_back(bar->level);
    return out;
  }
  // The pool is one run of rows, lowest first.
  static bool Contiguous(const std::vector<int>& levels) {
    // Order, gaps and repeats are all checked at once: 4, 5, 6 passes, while 4, 6 or 4, 4 fails. A
    // list of one or none passes.
    for (std::size_t i = 1; i < levels.size(); ++i)
      if (levels[i] != levels[i - 1] + 1) return false;
    return true;
  }
};

TEST_F(TalentRoadTest, TheRoadHasThreeRowsAStageTenTrainingsApartAtFirst) {
  const auto& road = UITalentPreview::List();
  TalentManager& tm = *GameEntry::Talent();
  ASSERT_EQ(road.size(), tm.TalentDatas().size() * 3);
  const TalentData& first = *tm.TalentDatas().front();
  // The first stage's rows come in a fixed order: its name at 0 trainings, its coins at 10, its
  // effect at 20. Index 3 therefore belongs to the second stage.
  EXPECT_EQ(road[0].Value, 0);
  EXPECT_TRUE(road[0].HasState);
  EXPECT_TRUE(road[0].IsNewState);
  EXPECT_EQ(road[0].StateText, first.StageName());
  EXPECT_EQ(road[1].Value, 10);
  EXPECT_EQ(road[1].TipDesText, UtilFormat::Num2String(first.CoinReward));
  EXPECT_EQ(road[2].Value, 20);
  EXPECT_EQ(road[2].TipIcon, first.EffectData()->IconName);
  EXPECT_FALSE(road[3].IsNewState) << "the second stage keeps the first one's name";
  // Every row of the road is where GetLevel puts its value.
  for (const auto& row : road) EXPECT_EQ(UITalentPreview::GetLevel(row.Value), row.Level) << row.Value;
}

TEST_F(TalentRoadTest, AFreshProfileStandsOnTheFirstRowWithFillersBelow) {
  UITalentPreview* road = OpenRoad(0);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->selectIndex, 0);
  TalentPreviewItemBar* current = Row(road, 0);
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(SameColor(current->StageValueText->color(), UITalentPreview::kCurrentColor));
  EXPECT_EQ(current->StageValueText->text(), "0");
  EXPECT_TRUE(current->StageIcon->gameObject()->activeSelf());
  // Three filler rows lie under row 0, so the list has something to draw below its start. They
  // carry no number or bubble, but their line is full, so the track seems to come from further
  // down.
  for (int level = -3; level < 0; ++level) {
    TalentPreviewItemBar* filler = Row(road, level);
    ASSERT_NE(filler, nullptr) << level;
    EXPECT_EQ(filler->StageValueText->text(), "");
    EXPECT_FALSE(filler->TipBubble->activeSelf());
    EXPECT_FLOAT_EQ(filler->BackgroundLine->fillAmount(), 1);
  }
}

struct PlaceCase {
  const char* name;
  int trainings;
  int row;
  // How much of the line from the row below up to the current row is filled, from 0 to 1.
  float lineBelow;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class TalentRoadPlaceTest : public TalentRoadTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(TalentRoadPlaceTest, TheCurrentRowItsNeighboursAndTheLineBelow) {
  const PlaceCase& c = GetParam();
  // The current row is the first whose value is not below the total. With rows at 10 and 20, a
  // total of 10 stands on row 1 and 13 already on row 2. GetLevel is checked before the panel, so
  // a failure here points to the arithmetic and not the drawing.
  EXPECT_EQ(UITalentPreview::GetLevel(c.trainings), c.row);
  UITalentPreview* road = OpenRoad(c.trainings);
  ASSERT_EQ(road->selectIndex, c.row);
  TalentPreviewItemBar* below = Row(road, c.row - 1);
  TalentPreviewItemBar* current = Row(road, c.row);
  TalentPreviewItemBar* above = Row(road, c.row + 1);
  ASSERT_TRUE(below && current && above);
  EXPECT_TRUE(SameColor(below->StageValueText->color(), UITalentPreview::kPassedColor));
  EXPECT_TRUE(SameColor(current->StageValueText->color(), UITalentPreview::kCurrentColor));
  EXPECT_TRUE(SameColor(above->StageValueText->color(), UITalentPreview::kAheadColor));
  // The share is the progress between two rows: at 13 trainings (13 - 10) / (20 - 10) = 0.3. From
  // 990 the rows are 15 apart, so 991 gives (991 - 990) / 15 = 1/15, and 1005 fills the line.
  EXPECT_NEAR(below->BackgroundLine->fillAmount(), c.lineBelow, 1e-4);
  // A bar's line leads up to the next row, and nothing beyond the current row has been earned yet.
  EXPECT_FLOAT_EQ(current->BackgroundLine->fillAmount(), 0);
  // The pool need not hold this row, so a missing bar is accepted. For row 1 it is a filler, which
  // has a full line as well.
  if (TalentPreviewItemBar* further = Row(road, c.row - 2)) {
    EXPECT_FLOAT_EQ(further->BackgroundLine->fillAmount(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Road, TalentRoadPlaceTest,
                         ::testing::Values(PlaceCase{"At990", 990, 99, 1}, PlaceCase{"At991", 991, 100, 1.0f / 15},
                                           PlaceCase{"At1005", 1005, 100, 1}, PlaceCase{"At1006", 1006, 101, 1.0f / 15},
                                           PlaceCase{"At10", 10, 1, 1}, PlaceCase{"At13", 13, 2, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalentRoadTest, AReachedMilestoneShowsItsMark) {
  UITalentPreview* road = OpenRoad(12);
  TalentPreviewItemBar* coin = Row(road, 1);
  TalentPreviewItemBar* effect = Row(road, 2);
  ASSERT_TRUE(coin && effect);
  // With 12 trainings row 2 is the current one, yet its milestone is at 20. The mark follows the
  // value reached (12 >= 10), not the current row.
  EXPECT_TRUE(coin->IsSelected->activeSelf());
  EXPECT_FALSE(effect->IsSelected->activeSelf());
}

TEST_F(TalentRoadTest, ThePoolMovesAtMostOneRowEachWayPerScroll) {
  UITalentPreview* road = OpenRoad(300);
  const std::vector<int> before = Levels(road);
  ASSERT_TRUE(Contiguous(before));
  // Far down the road in one jump: one row a call follows.
  engine::RectTransform* content = road->Content;
  content->set_anchoredPosition(
      {content->anchoredPosition().x, content->anchoredPosition().y + 20 * UITalentPreview::kRowHeight});
  // Called directly with no frame stepped in between, so the comparison below measures a single
  // pass over the pool.
  road->ResetItemBarPosition();
  const std::vector<int> after = Levels(road);
  ASSERT_TRUE(Contiguous(after));
  EXPECT_LE(std::abs(after.front() - before.front()), 1);
  // At one row a frame, 40 frames leave ample time for a jump of 20 rows.
  StepFrames(40);
  const std::vector<int> settled = Levels(road);
  EXPECT_TRUE(Contiguous(settled));
  EXPECT_LT(settled.front(), before.front() - 10) << "the rows followed, frame by frame";
}

TEST_F(TalentRoadTest, TheJumpBackButtonsAppearFarAwayAndBringTheCurrentRowBack) {
  UITalentPreview* road = OpenRoad(300);
  engine::RectTransform* content = road->Content;
  // Where the opening placed the content; both buttons must return to this same height.
  const float home = content->anchoredPosition().y;
  EXPECT_FALSE(road->TopNav->gameObject()->activeSelf());
  EXPECT_FALSE(road->BottomNav->gameObject()->activeSelf());
  // Down the list (towards row 0): the current row is above, TopNav leads back.
  content->set_anchoredPosition({content->anchoredPosition().x, home + 25 * UITalentPreview::kRowHeight});
  StepFrames(40);
  ASSERT_TRUE(road->TopNav->gameObject()->activeSelf());
  EXPECT_FALSE(road->BottomNav->gameObject()->activeSelf());
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UITalentPreview/Background/ScrollView/TopNav"));
  // The way back takes time, so the position is read after it has had two seconds to finish.
  StepSeconds(2);
  EXPECT_NEAR(content->anchoredPosition().y, home, 1);
  EXPECT_FALSE(road->TopNav->gameObject()->activeSelf());
  // Up the list: BottomNav.
  content->set_anchoredPosition({content->anchoredPosition().x, home - 25 * UITalentPreview::kRowHeight});
  StepFrames(40);
  ASSERT_TRUE(road->BottomNav->gameObject()->activeSelf());
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UITalentPreview/Background/ScrollView/BottomNav"));
  StepSeconds(2);
  EXPECT_NEAR(content->anchoredPosition().y, home, 1);
  EXPECT_FALSE(road->BottomNav->gameObject()->activeSelf());
}

TEST_F(TalentRoadTest, TheLegendMarksTheStagesPassedCurrentAndAhead) {
  UITalentPreview* road = OpenRoad(0);
  engine::RectTransform* legend = road->LevelPanel;
  // The child at index 0 is not a stage entry, so stage k, counted from 1, is child k.
  ASSERT_EQ(legend->childCount(), 1 + static_cast<int>(TalentManager::StageNames.size()));
  auto colorOf = [&](int k) {
    return legend->GetChild(k)->gameObject()->GetComponentInChildren<MyText>(true)->color();
  };
  // With 0 trainings the first stage is the current one and takes the coin colour; the second lies
  // ahead and has the unselected colour.
  EXPECT_TRUE(SameColor(colorOf(1), ColorHelper::FromColor(ColorHelper::EColorType::CoinText)));
  EXPECT_TRUE(SameColor(colorOf(2), ColorHelper::FromColor(ColorHelper::EColorType::NoSelect)));
}

}  // namespace
