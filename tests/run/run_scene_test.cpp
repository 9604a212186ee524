// The scrolling background: the endless walk with its tile recycling, the
// dash, and the freeze and resume of BgMove.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/ui/ui_builder.h"
#include "run/scene/bg_move_control.h"
#include "run_fixture.h"
#include "support/test_support.h"

namespace runtest {
namespace {

// Builds a small scrolling background and checks where its layers stand after the clock has been
// stepped. SetUp makes three layers of two tiles each, and a test starts or stops them through
// DoWalk, DoRun, the BgMove event or the object's active state. Positions are read back through X
// and Covered, so time has to be stepped between a command and its check.
class RunBackgroundTest : public RunFixture {
 protected:
  static constexpr float kView = 1080;
  BgMoveControl* bg = nullptr;

  void SetUp() override {
    RunFixture::SetUp();
    auto root = Build(static_cast<engine::GameObject*>(nullptr), "Background").Size(kView, 800);
    bg = root.Add<BgMoveControl>();
    // The speed is the time in seconds a layer takes to move by one tile, so 10 is the fastest
    // layer and 40 the slowest.
    for (float speed : {10.0f, 20.0f, 40.0f}) {
      UINode layer = root.Child("Layer");
      layer.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(0, 0);
      BgMoveData data;
      data.Target = layer.rect();
      data.MoveSpeed = speed;
      for (int i = 0; i < 2; ++i) {
        UINode tile = layer.Child("Tile");
        tile.Anchor(0, 0.5f)
            .Pivot(0, 0.5f)
            .At(static_cast<float>(i) * BgMoveControl::kTileWidth, 0)
            .Size(BgMoveControl::kTileWidth, 100)
            .Image();
        data.Bgs.push_back(tile.rect());
      }
      bg->moveDatas.push_back(std::move(data));
    }
  }

  float X(std::size_t layer) const { return bg->moveDatas[layer].Target->anchoredPosition().x; }

  // The layer's tiles, side by side, cover the view.
  ::testing::AssertionResult Covered(std::size_t layer) const {
    // A tile's place in the view is its layer's offset plus its own, since the layer scrolls while
    // its tiles sit inside it. Sorting is needed because recycling changes which tile is leftmost.
    std::vector<float> lefts;
    for (engine::RectTransform* t : bg->moveDatas[layer].Bgs) lefts.push_back(X(layer) + t->anchoredPosition().x);
    std::sort(lefts.begin(), lefts.end());
    for (std::size_t i = 1; i < lefts.size(); ++i)
      if (std::abs(lefts[i] - lefts[i - 1] - BgMoveControl::kTileWidth) > 1)
        return ::testing::AssertionFailure() << "tiles apart at " << lefts[i - 1] << " and " << lefts[i];
    // The first tile must start at or left of 0 and the last must end at or past kView. front and
    // back need a layer with at least one tile.
    if (lefts.front() > 0 || lefts.back() + BgMoveControl::kTileWidth < kView)
      return ::testing::AssertionFailure() << "a gap in the view: tiles from " << lefts.front();
    return ::testing::AssertionSuccess();
  }
};

TEST_F(RunBackgroundTest, WalkingScrollsEachLayerAtItsSpeedAndRecyclesTilesWithoutAGap) {
  bg->DoWalk();
  for (int frame = 0; frame < 60 * 25; ++frame) {
    StepFixedFrames(1);
    for (std::size_t layer = 0; layer < 3; ++layer)
      ASSERT_TRUE(Covered(layer)) << "layer " << layer << " frame " << frame;
  }
  // 25 s: the front layer moves a tile every 10 s, the back one every 40 s.
  EXPECT_NEAR(X(0), -2.5f * BgMoveControl::kTileWidth, 10);
  EXPECT_NEAR(X(2), -25.0f / 40 * BgMoveControl::kTileWidth, 10);
  EXPECT_GE(bg->moveDatas[0].Round, 5) << "the front layer recycled twice";
  EXPECT_EQ(bg->moveDatas[2].Round, 1) << "the back layer has not needed a tile yet";
}

TEST_F(RunBackgroundTest, ADashMovesTheLayersInProportionOnceAndThenTheyStand) {
  bg->DoWalk();
  StepFixedSeconds(1);
  const float from[] = {X(0), X(1), X(2)};
  engine::Tween dash = bg->DoRun();
  ASSERT_TRUE(dash.IsActive());
  StepFixedSeconds(BgMoveControl::kDashSeconds + 0.1);
  EXPECT_FALSE(dash.IsActive());
  // The dash distance shrinks as the speed value grows: 1500 for 10, half of that for 20 and a
  // quarter for 40.
  EXPECT_NEAR(X(0), from[0] - 1500, 1);
  EXPECT_NEAR(X(1), from[1] - 750, 1);
  EXPECT_NEAR(X(2), from[2] - 375, 1);
  const float stood = X(0);
  StepFixedSeconds(2);
  EXPECT_FLOAT_EQ(X(0), stood) << "no walk until the next DoWalk";
  for (std::size_t layer = 0; layer < 3; ++layer) EXPECT_TRUE(Covered(layer));
}

TEST_F(RunBackgroundTest, BgMoveFreezesEveryLayerAndResumesWhereItStopped) {
  bg->DoWalk();
  StepFixedSeconds(1);
  EventManager::Send(EventID::BgMove, MakeEventArgs(0));
  const float frozen[] = {X(0), X(1), X(2)};
  StepFixedSeconds(2);
  for (std::size_t layer = 0; layer < 3; ++layer) EXPECT_FLOAT_EQ(X(layer), frozen[layer]);
  EventManager::Send(EventID::BgMove, MakeEventArgs(1));
  StepFixedSeconds(1);
  // One second at 10 seconds a tile is a tenth of a tile, so the two frozen seconds are not caught
  // up.
  EXPECT_NEAR(X(0), frozen[0] - BgMoveControl::kTileWidth / 10, 2);
}

// A resume with nothing to resume must not start a walk by itself, nor block a later DoWalk.
TEST_F(RunBackgroundTest, BgMoveBeforeAnyMovementChangesNothing) {
  EventManager::Send(EventID::BgMove, MakeEventArgs(0));
  EventManager::Send(EventID::BgMove, MakeEventArgs(1));
  StepFixedSeconds(0.5);
  EXPECT_FLOAT_EQ(X(0), 0);
  bg->DoWalk();
  StepFixedSeconds(1);
  EXPECT_LT(X(0), 0) << "the walk still starts";
}

TEST_F(RunBackgroundTest, DisablingTheBackgroundStopsItsLayers) {
  bg->DoWalk();
  StepFixedSeconds(0.5);
  bg->gameObject()->SetActive(false);
  // Read after the disabling, so the check also proves that enabling the object again does not
  // restart the walk.
  const float at = X(0);
  bg->gameObject()->SetActive(true);
  StepFixedSeconds(1);
  EXPECT_FLOAT_EQ(X(0), at);
}

}  // namespace
}  // namespace runtest
