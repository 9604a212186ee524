// The toast's timing, the purchase overlay, and the positioned bubbles:
// placement that keeps the body on screen and flips it under the point near
// the top, the description bubble's width rule, and invisibility while
// placing.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "core/tips/tips_manager.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "engine/ui/canvas.h"
#include "support/registry_fixture.h"
#include "support/managers.h"

using namespace Ostrel;

namespace {

// Holds the two managers the tests drive, looked up after the base fixture is up and the canvas
// size is fixed, since bubble placement is checked against the 1080 x 1920 edges.
class TipsTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    ui = testsupport::Manager<UIManager>();
    tips = testsupport::Manager<TipsManager>();
  }
  UIManager* ui = nullptr;
  TipsManager* tips = nullptr;
};

// Samples fall at 0.75, 1.2 and 1.3 s. The last one lies past the 1.25 s end, so the check doesn't
// depend on the exact frame in which the fade finishes.
TEST_F(TipsTest, ToastIsGoneOneAndAQuarterSecondsAfterTheCall) {
  EXPECT_EQ(tips->_canvasGroup->alpha(), 0) << "nothing on show at creation";
  EXPECT_FALSE(tips->objPuchasing->activeSelf());
  tips->ShowTips("first");
  EXPECT_EQ(tips->_txtMsg->text(), "first");
  EXPECT_EQ(tips->_canvasGroup->alpha(), 1);
  StepSeconds(0.75);
  EXPECT_NEAR(tips->_canvasGroup->alpha(), 1, 0.05f) << "held for 0.75 s";
  EXPECT_NEAR(tips->_transBg->localScale().x, 1, 1e-3f);
  StepSeconds(0.45);
  EXPECT_GT(tips->_canvasGroup->alpha(), 0) << "still fading at 1.2 s";
  StepSeconds(0.1);
  EXPECT_EQ(tips->_canvasGroup->alpha(), 0) << "gone at 1.25 s";
  EXPECT_NEAR(tips->_transBg->localPosition().y, 100, 0.01f);
}

// If the first toast's motion were left running, it would have brought the alpha to 0 by 1.3 s,
// which is just 0.8 s into the second toast.
TEST_F(TipsTest, ASecondToastReplacesTheFirstAndStartsItsTimeAgain) {
  tips->ShowTips("first");
  StepSeconds(0.5);
  tips->ShowTips("second");
  EXPECT_EQ(tips->_txtMsg->text(), "second");
  EXPECT_EQ(tips->_transBg->localPosition().y, 0);
  StepSeconds(0.8);  // 1.3 s after the first call
  EXPECT_GT(tips->_canvasGroup->alpha(), 0.5f) << "the second one keeps its own time";
  StepSeconds(0.5);  // 1.3 s after the second
  EXPECT_EQ(tips->_canvasGroup->alpha(), 0);
}

TEST_F(TipsTest, PurchaseOverlayShowsAndHides) {
  tips->ShowOrHidePuchasing(true);
  // Asks for the whole parent chain to be active, not just the overlay's own flag.
  EXPECT_TRUE(tips->objPuchasing->activeInHierarchy());
  tips->ShowOrHidePuchasing(false);
  EXPECT_FALSE(tips->objPuchasing->activeInHierarchy());
}

// Adds the two steps the placement tests share: Show requests a bubble and returns while it is
// still placing, and Place waits for the placement and the pop-in to end.
class BubbleTest : public TipsTest {
 protected:
  UIDesTipBubble* Show(engine::Vec2 point, engine::RectTransform* item = nullptr,
                       std::string des = "提高造成的伤害。") {
    UIDesTipBubbleData data;
    data.Name = "攻击力";
    data.Des = std::move(des);
    UIDesTipBubble* b = UIDesTipBubble::ToShowByWorldPosition(point.x, point.y, item, std::move(data));
    return b;
  }
  void Place(UIDesTipBubble* b) {
    ASSERT_TRUE(b->IsPlacing());
    ASSERT_TRUE(RunUntil([b] { return !b->IsPlacing(); }, 20)) << "placement never ended";
    // World corners include scale, so positions and sizes are read once the pop-in is over.
    StepSeconds(1.0);  // its pop-in
  }
  // Reads the alpha that the canvas groups give the description, since hiding during placement
  // leaves the text's own colour alone.
  static float Alpha(UIDesTipBubble* b) { return engine::ui::GroupStateOf(b->DesText->gameObject()).alpha; }
};

TEST_F(BubbleTest, InvisibleWhilePlacingThenShownAtOnce) {
  UIDesTipBubble* b = Show({540, 900});
  StepFrames(1);
  EXPECT_EQ(Alpha(b), 0);
  ASSERT_TRUE(RunUntil([b] { return !b->IsPlacing(); }, 20));
  EXPECT_EQ(Alpha(b), 1);
  StepSeconds(1.0);
  EXPECT_FALSE(b->IsFlipped());
  // Above the point, the tail between.
  EXPECT_GT(b->Bg->GetWorldCorners()[0].y, 900);
}

// A body centred on x = 8 would hang off the left side. The body shifts to 0, while the tail keeps
// at least its own width plus 10 from the edge, with half a unit for rounding.
TEST_F(BubbleTest, AtTheLeftEdgeTheBodyMovesOnScreenAndTheTailStaysClearOfTheEdge) {
  UIDesTipBubble* b = Show({8, 900});
  Place(b);
  const auto corners = b->Bg->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 0.5f) << "left side on the screen's edge";
  const float tailWidth = b->Tail->rect().width;
  EXPECT_GE(b->Tail->position().x, tailWidth + 10 - 0.5f);
}

// The item spans 1800 to 1900 and the point sits on its top edge. Mirroring across the centre at
// 1850 moves the anchor to 2 x 1850 - 1900 = 1800, the bottom edge, so the flipped bubble doesn't
// cover the item.
TEST_F(BubbleTest, NearTheTopItFlipsBelowThePointAndMirrorsTheAnchorAcrossTheItem) {
  auto item = Build(ui->GetUIRoot()->Container(UILevel::Common), "Item").Anchor(0, 0).At(540, 1850).Size(160, 100);
  UIDesTipBubble* b = Show({540, 1900}, item.rect());
  Place(b);
  EXPECT_TRUE(b->IsFlipped());
  EXPECT_EQ(b->Tail->localScale().y, -1);
  EXPECT_NEAR(b->sourceItem->position().y, 2 * 1850 - 1900, 0.5f);
  EXPECT_LT(b->Bg->GetWorldCorners()[2].y, b->sourceItem->position().y) << "body under the anchor";
  EXPECT_LE(b->Bg->GetWorldCorners()[2].y, 1920);
}

// With no item there is no centre to mirror across, so just the body changes sides.
TEST_F(BubbleTest, WithoutAnItemAFlipKeepsTheAnchorAtThePoint) {
  UIDesTipBubble* b = Show({540, 1900});
  Place(b);
  EXPECT_TRUE(b->IsFlipped());
  EXPECT_NEAR(b->sourceItem->position().y, 1900, 0.5f);
}

// One description length in characters, and the body width it must produce.
struct WidthCase {
  const char* name;
  int desLength;
  float body;
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case name instead
// of raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class DesWidthTest : public BubbleTest, public ::testing::WithParamInterface<WidthCase> {};

// The body is the text width plus 60: 8 x 28 = 224 gives 284, and 40 characters are capped at 350,
// giving 410.
TEST_P(DesWidthTest, WidthFollowsTheTextsUpTo350) {
  std::string des;
  // Appends whole characters, so the length counts glyphs and not UTF-8 bytes.
  for (int i = 0; i < GetParam().desLength; ++i) des += "伤";
  UIDesTipBubble* b = Show({540, 900}, nullptr, des);
  Place(b);
  EXPECT_FLOAT_EQ(b->Bg->rect().width, GetParam().body);
  EXPECT_FLOAT_EQ(b->DesText->transform()->rect().width, GetParam().body - 60);
  EXPECT_FLOAT_EQ(b->TopBarContainer->rect().width, GetParam().body - 60);
  EXPECT_TRUE(MyText::AllVisible(b->DesText->UseFitSettings(), b->DesText->transform()->rect().size()))
      << "the body grows to hold the description";
}

// Description font 28: 8 characters are 224 wide; 15 and more are capped by
// the 15-character rule (420) and then by 350.
INSTANTIATE_TEST_SUITE_P(Lengths, DesWidthTest,
                         ::testing::Values(WidthCase{"short", 8, 284}, WidthCase{"forty_characters", 40, 410}),
                         [](const auto& info) { return std::string(info.param.name); });

// Place asserts that placing is under way, so the reused bubble must start its placement again;
// otherwise it would stay at the first point. The count of 1 shows that no second pop-up was
// stacked.
TEST_F(BubbleTest, ASecondRequestReusesTheOpenBubble) {
  UIDesTipBubble* first = Show({540, 900});
  Place(first);
  UIDesTipBubble* second = Show({300, 700});
  EXPECT_EQ(first, second);
  Place(second);
  EXPECT_NEAR(second->sourceItem->position().x, 300, 0.5f);
  EXPECT_EQ(ui->GetAllPopUICount(), 1);
}

}  // namespace
