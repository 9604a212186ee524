/*
 * Runs AudioManager against a recording backend, so a case can compare what the engine's audio
 * facility reports with the calls that reached the backend. The fixture sets up the registry
 * without booting, installs the recorder and only then fetches the manager. Teardown takes the
 * recorder out before the base fixture closes down. A parameterised suite covers the volume
 * toggles, and single cases cover music replacement, pausing, looping effects and clips with no
 * file.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/audio/audio_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

class AudioTest : public testsupport::RegistryFixture {
 protected:
  // The framework alone, without the launch flow opening its own panels.
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // Taken before the move, since SetBackend becomes the owner. rec is only a view and must not
    // be used once another backend has been set.
    rec = backend.get();
    engine::Audio::Get().SetBackend(std::move(backend));
    audio = testsupport::Manager<AudioManager>();
  }
  void TearDown() override {
    engine::Audio::Get().SetBackend(nullptr);
    RegistryFixture::TearDown();
  }
  engine::RecordingAudioBackend* rec = nullptr;
  AudioManager* audio = nullptr;
};

struct ToggleCase {
  float before, after;
};

class AudioToggleTest : public AudioTest, public ::testing::WithParamInterface<ToggleCase> {};

// Both volumes start equal, so the sound check after the music toggle shows that one toggle leaves
// the other volume alone. A start of 0.5 goes up to 1; only 1 itself goes to 0. The last recorded
// backend call must carry the new sound volume.
TEST_P(AudioToggleTest, OnlyAFullVolumeTogglesToSilence) {
  const ToggleCase& c = GetParam();
  audio->set_BGMVolume(c.before);
  audio->set_SoundVolume(c.before);
  audio->SetBGMVolume();
  EXPECT_FLOAT_EQ(audio->BGMVolume(), c.after);
  EXPECT_FLOAT_EQ(audio->SoundVolume(), c.before);
  audio->SetSoundVolume();
  EXPECT_FLOAT_EQ(audio->SoundVolume(), c.after);
  EXPECT_FLOAT_EQ(rec->calls.back().volume, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioToggleTest,
                         ::testing::Values(ToggleCase{1, 0}, ToggleCase{0, 1}, ToggleCase{0.5f, 1},
                                           ToggleCase{0.999f, 1}),
                         [](const auto& info) {
                           return testsupport::CaseName(fmt::format("From {:g}", info.param.before));
                         });

TEST_F(AudioTest, SecondMusicReplacesTheFirst) {
  int began = 0, firstEnded = 0;
  audio->PlayMusic(
      "YX_bgm1", true, [&] { ++began; }, [&] { ++firstEnded; });
  // Not looped, unlike the first track, so it is one that can come to an end below.
  audio->PlayMusic("YX_FightBGM", false, [&] { ++began; });
  EXPECT_EQ(engine::Audio::Get().CurrentMusic(), "YX_FightBGM");
  EXPECT_EQ(rec->Count("PlayMusic"), 2);
  EXPECT_EQ(began, 2);
  // The first track's end action went with it.
  rec->FinishMusic();
  // Gives the engine a frame to act on the finished track before the checks read its state.
  StepFrames(1);
  EXPECT_EQ(firstEnded, 0);
  EXPECT_TRUE(engine::Audio::Get().CurrentMusic().empty());
}

TEST_F(AudioTest, PauseResumeAndStopReachTheTrack) {
  audio->PlayMusic("YX_mainbgm");
  audio->PauseMusic();
  EXPECT_TRUE(engine::Audio::Get().IsMusicPaused());
  audio->ResumeMusic();
  EXPECT_TRUE(engine::Audio::Get().IsMusicPlaying());
  audio->StopMusic();
  EXPECT_FALSE(engine::Audio::Get().IsMusicPlaying());
  EXPECT_EQ(rec->Count("PauseMusic"), 1);
  EXPECT_EQ(rec->Count("ResumeMusic"), 1);
  EXPECT_EQ(rec->Count("StopMusic"), 1);
}

TEST_F(AudioTest, LoopingEffectPlaysUntilItsPlayerOrAllAreStopped) {
  engine::SoundHandle given;
  // The callback must be handed the same handle that the call returns, which is compared below
  // through given.
  engine::SoundHandle a = audio->PlaySound("YX_manhuaKC", true, [&](engine::SoundHandle p) { given = p; });
  engine::SoundHandle b = audio->PlaySound("YX_NewReach", true);
  engine::SoundHandle c = audio->PlaySound("YX_button");
  EXPECT_EQ(given, a);
  StepFrames(30);
  EXPECT_TRUE(engine::Audio::Get().IsPlaying(a));
  EXPECT_TRUE(engine::Audio::Get().IsPlaying(b));
  audio->StopSound(a);
  EXPECT_FALSE(engine::Audio::Get().IsPlaying(a));
  EXPECT_TRUE(engine::Audio::Get().IsPlaying(b));
  audio->StopAllSound();
  EXPECT_FALSE(engine::Audio::Get().IsPlaying(b));
  // This one never looped, so it may have ended by itself during the thirty frames or been stopped
  // just now; both satisfy the check.
  EXPECT_FALSE(engine::Audio::Get().IsPlaying(c));
  ASSERT_EQ(rec->Count("PlaySound"), 3);
  for (const auto& call : rec->calls)
    if (call.op == "PlaySound") {
      // The expected flag is worked out from the clip name: true for the two looping effects,
      // false for the button.
      EXPECT_EQ(call.loop, call.clip != "YX_button") << call.clip;
    }
}

TEST_F(AudioTest, ClipWithoutAFilePlaysSilentlyWithoutAnError) {
  // The silent facility, as on a machine with no sound files.
  engine::Audio::Get().SetBackend(nullptr);
  engine::log::Capture cap;
  EXPECT_TRUE(engine::Audio::Get().ResolveClip("YX_NoSuchClip").empty());
  engine::SoundHandle h = audio->PlaySound("YX_NoSuchClip");
  audio->PlayMusic("YX_NoSuchMusic");
  StepFrames(2);
  // The caller still gets a handle that tests as true, so silence cannot be told from sound by
  // looking at the handle.
  EXPECT_TRUE(static_cast<bool>(h));
  EXPECT_EQ(cap.Count(engine::log::Level::Error), 0);
}

}  // namespace
