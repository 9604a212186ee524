// The battle's pooled skeletal effect: the launch preload makes the real
// widget, a one-shot gives itself back when its animation ends, a looping one
// waits for its owner, and each use tells only its own owner.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/hud/ui_skeleton_vfx.h"
#include "core/pool/pool_manager.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "support/managers.h"
#include "support/registry_fixture.h"

using namespace Ostrel;

namespace {

// What the recycle actions were told, in order.
struct Recycled {
  // The owner is the label bound by Owner(), so an entry shows whose action ran; the name beside
  // it is what the effect passed.
  std::string owner, vfxName;
  SkeletonEffect* vfx;
};

class SkeletonVfxTest : public testsupport::RegistryFixture {
 protected:
  // Skips the fixture's boot; the test that needs the preload starts the pool's Init itself.
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    pool = testsupport::Manager<PoolManager>();
    holder = engine::GameObject::Create("Holder");
  }
  // Builds an action that logs under the given name. The name is moved into the closure, so two
  // owners stay apart, while recycled is reached through this and the action must not outlive the
  // fixture.
  UISkeletonVFX::RecycleAction Owner(std::string name) {
    return [this, name = std::move(name)](const std::string& vfxName, SkeletonEffect* vfx) {
      recycled.push_back({name, vfxName, vfx});
    };
  }
  // A gtest ASSERT can't be used in a function that returns a value, so a failed take is reported
  // here and the caller still has to stop on null.
  UISkeletonVFX* Take() {
    UISkeletonVFX* vfx = pool->CreateObj<UISkeletonVFX>(holder->transform());
    EXPECT_NE(vfx, nullptr);
    return vfx;
  }
  PoolManager* pool = nullptr;
  engine::GameObject* holder = nullptr;
  std::vector<Recycled> recycled;
};

TEST_F(SkeletonVfxTest, PreloadMakesTheEffectWidgetItself) {
  engine::RoutineHandle h = engine::StartRoutine(pool, pool->Init());
  ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }, 20));
  EXPECT_FALSE(IsPoolStandIn(UISkeletonVFX::Name));
  // Ten idle objects are the baseline: if the created count is still ten after two takes, both
  // came out of this stock.
  ASSERT_EQ(pool->IdleCount(UISkeletonVFX::Name), 10u);

  // Both forms reach the preloaded objects: nothing new is made.
  UISkeletonVFX* typed = pool->CreateObj<UISkeletonVFX>(holder->transform());
  // Asking by name yields the base type, so the cast below is what shows that the real widget was
  // preloaded.
  PoolObj* byName = pool->CreateObj<PoolObj>(UISkeletonVFX::Name, holder->transform());
  ASSERT_NE(typed, nullptr);
  EXPECT_NE(dynamic_cast<UISkeletonVFX*>(byName), nullptr);
  EXPECT_EQ(pool->CreatedCount(UISkeletonVFX::Name), 10u);
  ASSERT_NE(typed->Skeleton, nullptr);
  EXPECT_FALSE(typed->Skeleton->gameObject()->activeSelf()) << "hidden until it plays";
}

struct PlayCase {
  const char* name;
  bool isLoop;
};

class SkeletonVfxPlayTest : public SkeletonVfxTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SkeletonVfxPlayTest, OnlyAOneShotGivesItselfBackWhenItsAnimationEnds) {
  const bool isLoop = GetParam().isLoop;
  UISkeletonVFX* vfx = Take();
  ASSERT_NE(vfx, nullptr);
  engine::log::Capture logs;
  const engine::Vec3 pos{120, -340, 0};
  // The entry is kept in its own pointer because the widget drops its current entry on recycling,
  // and the test still has to ask the old one whether it was disposed.
  engine::anim::TrackEntryPtr entry = vfx->Play(pos, "fx_burst", isLoop, Owner("fighter"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(logs.Count(engine::log::Level::Info, "播放技能特效:fx_burst"), 1);
  EXPECT_EQ(entry, vfx->CurrentEntry());
  EXPECT_EQ(entry->animationName(), "fx_burst");
  EXPECT_EQ(entry->loop(), isLoop);
  EXPECT_TRUE(vfx->Skeleton->gameObject()->activeInHierarchy());
  const engine::Vec3 placed = vfx->Skeleton->transform()->position();
  EXPECT_FLOAT_EQ(placed.x, pos.x);
  EXPECT_FLOAT_EQ(placed.y, pos.y);

  // The defaulted effect lasts 1 s.
  StepSeconds(0.6);
  // At 0.6 s of a 1 s clip neither kind may have gone back; the next step brings the time to 1.2
  // s, past the end of the one-shot.
  EXPECT_FALSE(vfx->IsInPool());
  StepSeconds(0.6);
  if (isLoop) {
    StepSeconds(2);
    EXPECT_FALSE(vfx->IsInPool()) << "a looping effect is its owner's to give back";
    // 0.6 + 0.6 + 2 = 3.2 s of a 1 s clip makes at least three full rounds, none of which may
    // trigger the recycle.
    EXPECT_GE(entry->completedLoops(), 3);
    EXPECT_TRUE(recycled.empty());
    // The owner's part is played by hand here, after which both cases meet the same checks.
    vfx->RecycleSelf();
  }
  ASSERT_TRUE(vfx->IsInPool());
  // Exactly one call, whether the end of the clip or the owner caused the recycle.
  ASSERT_EQ(recycled.size(), 1u);
  EXPECT_EQ(recycled[0].owner, "fighter");
  EXPECT_EQ(recycled[0].vfxName, "fx_burst");
  EXPECT_EQ(recycled[0].vfx, vfx);
  EXPECT_EQ(vfx->CurrentEntry(), nullptr);
  EXPECT_TRUE(entry->IsDisposed()) << "the graphic stops";
  EXPECT_FALSE(vfx->Skeleton->gameObject()->activeSelf());
  EXPECT_EQ(pool->CreateObj<UISkeletonVFX>(holder->transform()), vfx) << "back in its own pool";
}

// The case name becomes part of the test's name, where gtest takes no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonVfxPlayTest,
                         ::testing::Values(PlayCase{"OneShot", false}, PlayCase{"Looping", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonVfxTest, PlayingAgainDropsTheFirstAnimationsEnd) {
  UISkeletonVFX* vfx = Take();
  ASSERT_NE(vfx, nullptr);
  engine::anim::TrackEntryPtr first = vfx->Play({}, "fx_first", false, Owner("first"));
  StepSeconds(0.5);
  // Replaced half-way by a lasting status: the first clip's end recycles nothing.
  vfx->Play({}, "fx_status", true, Owner("status"));
  EXPECT_TRUE(first->IsDisposed());
  // The time is now 2 s, past the first clip's end at 1 s and past one full round of the status,
  // so either end would have shown.
  StepSeconds(1.5);
  EXPECT_FALSE(vfx->IsInPool());
  EXPECT_TRUE(recycled.empty());
  vfx->RecycleSelf();
  // A single entry also shows that the replaced use was dropped without telling its owner.
  ASSERT_EQ(recycled.size(), 1u);
  EXPECT_EQ(recycled[0].owner, "status");
  EXPECT_EQ(recycled[0].vfxName, "fx_status");
}

TEST_F(SkeletonVfxTest, ARecycleActionServesOneUseOnly) {
  UISkeletonVFX* vfx = Take();
  ASSERT_NE(vfx, nullptr);
  vfx->Play({}, "fx_once", false, Owner("first"));
  StepSeconds(1.2);
  ASSERT_EQ(recycled.size(), 1u);

  // The next user brings no action of its own: the first owner hears nothing.
  ASSERT_EQ(Take(), vfx);
  vfx->Play({}, "fx_again", false);
  StepSeconds(1.2);
  EXPECT_TRUE(vfx->IsInPool());
  // Still the one entry from the first use, although the effect has gone back a second time.
  EXPECT_EQ(recycled.size(), 1u);
}

}  // namespace
