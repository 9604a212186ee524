/*
 * Drives the Audio singleton against a recording backend, then checks the calls that backend
 * received or tells it that clips have ended. Audio and App are process-wide, so the fixture
 * resets App and swaps the backend around each test. End actions and finished sounds are checked
 * only after frames have been stepped. The clip lookup test works on real files in a temporary
 * folder and has to put the global data root back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "support/test_support.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::Get().Reset();
    auto rec = std::make_unique<RecordingAudioBackend>();
    // The pointer is taken before the move empties rec. From then on rec_ only borrows the backend
    // and must not be used after TearDown replaces it.
    rec_ = rec.get();
    Audio::Get().SetBackend(std::move(rec));
    // Drops anything recorded while the backend was installed, so index 0 is the first call the
    // test itself causes.
    rec_->calls.clear();
  }
  void TearDown() override {
    Audio::Get().SetBackend(nullptr);
    App::Get().Reset();
  }
  RecordingAudioBackend* rec_ = nullptr;
};

TEST_F(AudioTest, BackendSeesMusicSoundsAndEffectiveVolumes) {
  Audio& a = Audio::Get();
  a.PlayMusic("YX_bgm1", true);
  a.PlayMusic("YX_FightBGM", false);
  a.PauseMusic();
  a.PauseMusic();  // already paused: no second call
  a.ResumeMusic();
  SoundHandle click = a.PlaySound("YX_button");
  a.set_soundVolume(0.5f);
  a.set_soundMuted(true);
  a.set_musicVolume(2.0f);  // clamped
  a.StopSound(click);
  a.StopMusic();
  std::vector<std::string> ops;
  // Gives "op:clip", or plain "op" without a clip; comparing the whole list also catches extra
  // calls, such as a second PauseMusic.
  for (const auto& c : rec_->calls) ops.push_back(c.op + (c.clip.empty() ? "" : ":" + c.clip));
  EXPECT_EQ(ops, (std::vector<std::string>{"PlayMusic:YX_bgm1", "PlayMusic:YX_FightBGM", "PauseMusic", "ResumeMusic",
                                           "PlaySound:YX_button", "SoundVolume", "SoundVolume", "MusicVolume",
                                           "StopSound", "StopMusic"}));
  // Indexes follow the list above: 5 and 6 are the two SoundVolume entries, 7 is the music volume
  // 2.0 cut to 1.0.
  EXPECT_FLOAT_EQ(rec_->calls[5].volume, 0.5f);
  EXPECT_FLOAT_EQ(rec_->calls[6].volume, 0.0f);  // muted: the backend hears 0
  EXPECT_FLOAT_EQ(rec_->calls[7].volume, 1.0f);
  EXPECT_FALSE(rec_->calls[1].loop);
  EXPECT_EQ(rec_->calls[8].id, click.id);
  EXPECT_FLOAT_EQ(a.soundVolume(), 0.5f);  // mute keeps the volume
}

TEST_F(AudioTest, EndActionsRunOnlyForClipsThatPlayedOut) {
  Audio& a = Audio::Get();
  int began = 0, musicEnds = 0, firstEnds = 0, soundEnds = 0, stoppedEnds = 0;
  a.PlayMusic(
      "A", false, [&] { ++began; }, [&] { ++firstEnds; });
  a.PlayMusic("B", false, nullptr, [&] { ++musicEnds; });  // replaces A: A's end is dropped
  SoundHandle once = a.PlaySound("hit", false, [&] { ++soundEnds; });
  SoundHandle loop = a.PlaySound("walk", true, [&] { ++stoppedEnds; });
  EXPECT_TRUE(a.IsPlaying(loop));
  a.StopSound(loop);
  // B is the current music by now, so this ends B; A's counter has to stay 0.
  rec_->FinishMusic();
  rec_->FinishSound(once.id);
  rec_->FinishSound(loop.id);  // a late report of a stopped sound
  App::Get().StepFrames(1);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(firstEnds, 0);
  EXPECT_EQ(musicEnds, 1);
  EXPECT_EQ(soundEnds, 1);
  EXPECT_EQ(stoppedEnds, 0);
  EXPECT_FALSE(a.IsPlaying(once));
  EXPECT_EQ(a.CurrentMusic(), "");
}

TEST_F(AudioTest, LoopingSoundPlaysUntilStopAll) {
  Audio& a = Audio::Get();
  rec_->autoFinish = true;
  SoundHandle loop = a.PlaySound("AudioWalk", true);
  SoundHandle once = a.PlaySound("YX_button");
  App::Get().StepFrames(3);
  EXPECT_TRUE(a.IsPlaying(loop));
  EXPECT_FALSE(a.IsPlaying(once));
  a.StopAllSounds();
  EXPECT_FALSE(a.IsPlaying(loop));
  EXPECT_EQ(rec_->Count("StopAllSounds"), 1);
}

TEST_F(AudioTest, ClipsResolveFromTheAudioTree) {
  namespace fs = std::filesystem;
  const testsupport::TempFolder tmp;
  const std::string dir = tmp.str();
  fs::create_directories(dir + "/Audio/Music");
  fs::create_directories(dir + "/Audio/Sound");
  // Empty files are enough, since only names are looked up. The upper-case .WAV must be found and
  // the .txt must not count as a clip.
  for (const char* f : {"/Audio/Music/YX_bgm1.ogg", "/Audio/Sound/YX_button.WAV", "/Audio/Sound/notes.txt"}) {
    std::FILE* out = std::fopen((dir + f).c_str(), "wb");
    std::fclose(out);
  }
  // The root is global: without restoring it and rescanning, later tests would look for clips in
  // this temporary folder.
  std::string old = DataFolder::Root();
  DataFolder::SetRoot(dir);
  Audio& a = Audio::Get();
  a.RescanClips();
  EXPECT_EQ(a.ResolveClip("YX_bgm1"), dir + "/Audio/Music/YX_bgm1.ogg");
  EXPECT_EQ(a.ResolveClip("Music/YX_bgm1"), dir + "/Audio/Music/YX_bgm1.ogg");
  EXPECT_EQ(a.ResolveClip("YX_button"), dir + "/Audio/Sound/YX_button.WAV");
  EXPECT_EQ(a.ResolveClip("notes"), "");
  EXPECT_EQ(a.ResolveClip("../secret"), "");
  DataFolder::SetRoot(old);
  a.RescanClips();
}

}  // namespace
