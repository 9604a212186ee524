// The SDL_mixer backend, on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/audio_sdl/sdl_audio.h"
#include "engine/core/log.h"
#include "support/test_support.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { App::Get().Reset(); }
  void TearDown() override {
    // Audio is a singleton, so a backend left installed would carry over into the next test.
    Audio::Get().SetBackend(nullptr);
    App::Get().Reset();
  }
};

TEST_F(AudioTest, SdlBackendPlaysMissingClipsSilentlyAndSaysSoOnce) {
  // This has to come before the backend is created, so that SDL finds the driver name when it
  // opens audio. The last argument, 0, leaves a driver already set in the environment in force.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Audio& a = Audio::Get();
  a.SetClipResolver([](std::string_view) { return std::string(); });
  log::Capture cap;
  a.SetBackend(CreateSdlAudioBackend());
  int ends = 0;
  a.PlaySound("NoSuchClip", false, [&] { ++ends; });
  a.PlaySound("NoSuchClip", false, [&] { ++ends; });
  a.PlayMusic("NoSuchMusic", false, nullptr, [&] { ++ends; });
  App::Get().StepFrames(2);
  EXPECT_EQ(ends, 3);  // a silent clip has no length, so nothing waits on it
  EXPECT_EQ(cap.Count(log::Level::Warning, "NoSuchClip"), 1);
  EXPECT_EQ(cap.Count(log::Level::Error), 0);
  // A looping sound has no end even when it is silent, so the two frames that finished the
  // one-shots must leave it playing.
  SoundHandle loop = a.PlaySound("NoSuchClip", true);
  App::Get().StepFrames(2);
  EXPECT_TRUE(a.IsPlaying(loop));
  a.SetBackend(nullptr);
}

}  // namespace
