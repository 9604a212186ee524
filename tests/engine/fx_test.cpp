/*
 * Drives particle and trail effects through the application clock with fixed steps and checks when
 * they emit, fade and end. Each test resets the application before and after, so objects and time
 * scale do not carry over. Effects share one set-up of one second of emission and half a second of
 * particle life, from which the expected times follow.
 */
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/scene.h"

using namespace engine;
using namespace engine::fx;

namespace {

class FxTest : public ::testing::Test {
 protected:
  void SetUp() override { App::Get().Reset(); }
  void TearDown() override { App::Get().Reset(); }
  ParticleEffect* Make(GameObject* parent = nullptr, bool loop = false) {
    auto* p = GameObject::Create("VFXHit", parent)->AddComponent<ParticleEffect>();
    p->set_playOnAwake(false);
    p->set_loop(loop);
    p->set_duration(1.0f);
    p->set_lifetime(0.5f);
    // Discards whatever adding the component may have started, for this effect alone, so a test
    // begins with nothing playing until it calls Play.
    p->Stop(false, true);
    return p;
  }
};

TEST_F(FxTest, OneShotLivesForDurationPlusLifetime) {
  ParticleEffect* p = Make();
  p->Play();
  App::Get().StepSeconds(0.5, 0.01f);
  EXPECT_TRUE(p->IsEmitting());
  EXPECT_GT(p->particleCount(), 0);
  // Now at 1.2 s: emission ended at 1.0, but particles born just before that live until about 1.5.
  // The next step reaches 1.6, when all are gone.
  App::Get().StepSeconds(0.7, 0.01f);  // emission over, particles fading
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsPlaying());
  App::Get().StepSeconds(0.4, 0.01f);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FALSE(p->IsAlive());
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(FxTest, LoopKeepsPlayingUntilStopAndClearEndsAtOnce) {
  ParticleEffect* p = Make(nullptr, true);
  p->Play();
  App::Get().StepSeconds(5, 0.05f);
  EXPECT_TRUE(p->IsEmitting());
  // Ends emission alone; the second flag in the later call is what removes live particles.
  p->Stop();
  EXPECT_TRUE(p->IsAlive());  // live particles fade out
  p->Stop(true, true);
  EXPECT_FALSE(p->IsAlive());
  p->Play();  // the restart of "stop and clear, then play"
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_FLOAT_EQ(p->time(), 0);
}

TEST_F(FxTest, SimulateAdvancesWhileTimeIsStopped) {
  ParticleEffect* p = Make();
  p->Play();
  Time::set_timeScale(0);
  App::Get().StepSeconds(1, 0.1f);
  EXPECT_FLOAT_EQ(p->time(), 0);
  // Simulate moves the effect by the step it is given, so five steps of 0.1 reach 0.5 although the
  // scaled clock stands still.
  for (int i = 0; i < 5; ++i) p->Simulate(0.1f, true, false);
  EXPECT_NEAR(p->time(), 0.5f, 1e-5);
  p->Simulate(0.1f, true, true);  // restart rewinds first
  EXPECT_NEAR(p->time(), 0.1f, 1e-5);
}

TEST_F(FxTest, PlayAndStopReachChildrenAndActivationPlays) {
  GameObject* root = GameObject::Create("Effect");
  ParticleEffect* parent = Make(root);
  ParticleEffect* child = Make(parent->gameObject());
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  parent->Stop(true, true);
  EXPECT_FALSE(child->IsPlaying());
  // With false the call stays on the parent and leaves the child stopped.
  parent->Play(false);
  EXPECT_FALSE(child->IsPlaying());
  parent->Stop(true, true);
  child->set_playOnAwake(true);
  root->SetActive(false);
  root->SetActive(true);  // showing the parent starts the effect
  EXPECT_TRUE(child->IsPlaying());
}

TEST_F(FxTest, TrailKeepsRecentPositionsAndClears) {
  auto* trail = GameObject::Create("Trail")->AddComponent<TrailEffect>();
  trail->set_time(0.1f);
  for (int i = 0; i < 20; ++i) {
    trail->transform()->set_position({i * 10.0f, 0, 0});
    App::Get().Tick(0.01f);
  }
  // A 0.1 s window at 0.01 s per tick holds about ten points; the range allows for either
  // treatment of the window's edges.
  EXPECT_GE(trail->positionCount(), 9);
  EXPECT_LE(trail->positionCount(), 12);
  EXPECT_FLOAT_EQ(trail->points().back().position.x, 190);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
