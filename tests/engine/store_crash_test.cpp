// A writer process is killed with SIGKILL at random moments while it commits
// frame after frame, while it folds the log into the file (a checkpoint, on
// the store's own thread), or while it opens the store; every reopen must find exactly the state
// after some frame at or past the last one it reported committed. The seed
// is new on every run (OSTREL_CRASH_SEED repeats one).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/store.h"
#include "support/test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 37;
constexpr int kBlobs = 23;

std::string SlotKey(int j) { return "slot/" + std::to_string(j); }
std::string BlobKey(int j) { return "blob/" + std::to_string(j); }
// Long enough that the log grows by pages each frame and a checkpoint has work.
std::string Payload(int frame) {
  return std::string(1200 + frame % 300, static_cast<char>('a' + frame % 26)) + std::to_string(frame);
}

// What the writer tells the parent besides the frames it has committed.
enum Marker : int { kCheckpointBegin = -1, kCheckpointEnd = -2, kOpening = -3, kOpened = -4 };

// One frame's writes: several keys of every kind that must land together.
void WriteFrame(Store& s, int frame) {
  s.SetInt("frame", frame);
  s.SetInt(SlotKey(frame % kSlots), frame);
  s.SetFloat("half", static_cast<float>(frame) * 0.5f);
  s.SetString("text", "第" + std::to_string(frame) + "帧");
  s.SetString(BlobKey(frame % kBlobs), Payload(frame));
  if (frame % 5 == 0) s.DeleteKey(SlotKey((frame + 1) % kSlots));
}

// The state after frames 1..last, checked key by key.
void ExpectStateAfter(const Store& s, int last) {
  ASSERT_EQ(s.GetInt("frame", 0), last);
  if (last == 0) return;
  EXPECT_EQ(s.GetFloat("half"), static_cast<float>(last) * 0.5f);
  EXPECT_EQ(s.GetString("text"), "第" + std::to_string(last) + "帧");
  for (int j = 0; j < kSlots; ++j) {
    // The latest frame that touched slot j decides it: a set or a delete.
    int value = -1;
    for (int f = last; f >= 1 && f > last - 2 * kSlots * 5; --f) {
      if (f % kSlots == j) {
        value = f;
        break;
      }
      if (f % 5 == 0 && (f + 1) % kSlots == j) break;  // deleted by frame f
    }
    SCOPED_TRACE(SlotKey(j));
    if (value < 0) EXPECT_FALSE(s.HasKey(SlotKey(j)));
    else EXPECT_EQ(s.GetInt(SlotKey(j), -1), value);
  }
  for (int j = 0; j < kBlobs; ++j) {
    const int f = last - ((last - j) % kBlobs + kBlobs) % kBlobs;  // the latest frame that wrote blob j
    SCOPED_TRACE(BlobKey(j));
    if (f < 1) EXPECT_FALSE(s.HasKey(BlobKey(j)));
    else EXPECT_TRUE(s.GetString(BlobKey(j)) == Payload(f)) << "not the text of frame " << f;
  }
}

enum class Moment { Commits, Checkpoints, Open };

void Report(int fd, int value) {
  if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(5);
}

// Checkpoints: after every burst of frames, frames that write nothing until
// the store folds its log (as a game does when the player stops to read).
[[noreturn]] void RunWriter(const std::string& path, int reportFd, int maxFrames, Moment moment) {
  Store& s = Store::Get();
  Report(reportFd, kOpening);
  if (!s.OpenFile(path)) _exit(3);
  Report(reportFd, kOpened);
  const int start = static_cast<int>(s.GetInt("frame", 0));
  for (int f = start + 1; f <= start + maxFrames; ++f) {
    WriteFrame(s, f);
    App::Get().Tick(1.0f / 60);  // commits in FrameEnd
    if (s.PendingWrites() != 0) _exit(4);
    Report(reportFd, f);
    if (moment == Moment::Checkpoints && f % 12 == 0) {
      Report(reportFd, kCheckpointBegin);
      // The idle frames start the checkpoint; it runs off the game's thread
      // while the frames go on.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      for (int idle = 0; s.LogPages() > 0; ++idle) {
        if (std::chrono::steady_clock::now() > deadline) _exit(6);
        App::Get().Tick(1.0f / 60);
        if (idle >= Store::kIdleFrames) std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      Report(reportFd, kCheckpointEnd);
    }
  }
  _exit(0);
}

std::uint64_t CrashSeed() {
  if (const char* env = std::getenv("OSTREL_CRASH_SEED"); env && *env) return std::strtoull(env, nullptr, 10);
  return std::random_device{}();
}

// A wait from `shortest` to 300 times as long, spread evenly over its
// logarithm, so that short steps are hit as often as long ones.
std::chrono::microseconds KillDelay(Rng& rng, double shortest) {
  const double t = rng.Range(0.0, 1.0);
  return std::chrono::microseconds(static_cast<long>(shortest * std::pow(300.0, t)));
}

class StoreCrashTest : public ::testing::TestWithParam<Moment> {};

TEST_P(StoreCrashTest, KilledWriterLeavesAnUnbrokenPrefixWithEveryReportedFrame) {
  const Moment moment = GetParam();
  const testsupport::TempFolder tmp;
  const fs::path dir = tmp.path();
  const std::string path = (dir / "prefs.db").string();
  Store::Get().UseMemory();

  const std::uint64_t seed = CrashSeed();
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("OSTREL_CRASH_SEED=" + std::to_string(seed));
  Rng rng(seed);
  constexpr int kBallast = 3000;
  if (moment == Moment::Open) {
    // A save of a few megabytes, so that opening it takes a while to land in.
    ASSERT_TRUE(Store::Get().OpenFile(path));
    for (int i = 0; i < kBallast; ++i) Store::Get().SetString("ballast/" + std::to_string(i), std::string(700, 'b'));
    Store::Get().UseMemory();
  }
  constexpr int kTrials = 20;
  int totalFrames = 0, killedInside = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int killAfter = rng.Range(1, 250);  // frames to see before the kill
    const int checkpointsBefore = rng.Range(1, 4);
    // Most opens are killed while they run; the others leave a log for the next.
    const bool killOpen = moment == Moment::Open && trial % 3 != 0;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(path, fds[1], 100000, moment);
    }
    close(fds[1]);

    int lastReported = 0, seen = 0, checkpoints = 0, value = 0;
    bool inside = false;  // the kill is aimed inside the step just begun
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      if (value > 0) {
        lastReported = value;
        ++seen;
      }
      if (moment == Moment::Commits && seen >= killAfter) break;
      if (moment == Moment::Checkpoints && value == kCheckpointBegin && ++checkpoints == checkpointsBefore) break;
      if (moment == Moment::Open && (killOpen ? value == kOpening : seen >= killAfter)) break;
    }
    inside = value < 0;
    const auto spinUntil = std::chrono::steady_clock::now() + (inside ? KillDelay(rng, moment == Moment::Open ? 3 : 20)
                                                                      : std::chrono::microseconds(rng.Range(0, 1500)));
    while (std::chrono::steady_clock::now() < spinUntil) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    bool finished = false;  // the aimed-at step ended before the kill
    while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
      if (value > 0) lastReported = value;
      if (value == kCheckpointEnd || value == kOpened) finished = true;
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;
    if (inside && !finished) ++killedInside;
    if (!inside) {
      ASSERT_GT(lastReported, 0) << "writer reported nothing";
    }

    log::Capture capture;
    ASSERT_TRUE(Store::Get().OpenFile(path));
    EXPECT_EQ(capture.Count(log::Level::Error), 0);
    EXPECT_EQ(capture.Count(log::Level::Warning), 0);
    const int committed = static_cast<int>(Store::Get().GetInt("frame", 0));
    // Nothing reported is missing; at most the frame in flight is extra.
    EXPECT_GE(committed, std::max(lastReported, totalFrames));
    EXPECT_LE(committed, std::max(lastReported, totalFrames) + 1);
    ExpectStateAfter(Store::Get(), committed);
    if (moment == Moment::Open) {
      const auto keys = Store::Get().Keys();
      EXPECT_EQ(
          std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.rfind("ballast/", 0) == 0; }),
          kBallast);
    }
    Store::Get().UseMemory();
    totalFrames = committed;
    if (HasFatalFailure() || HasFailure()) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  RecordProperty("frames", totalFrames);
  RecordProperty("killed_inside", killedInside);
  if (moment == Moment::Commits)
    EXPECT_GT(totalFrames, 1000) << "too few frames for a meaningful test (" << seconds << " s)";
  else EXPECT_GE(killedInside, 3) << "too few kills landed inside the step under test";
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Moments, StoreCrashTest, ::testing::Values(Moment::Commits, Moment::Checkpoints, Moment::Open),
                         [](const auto& info) {
                           switch (info.param) {
                             case Moment::Commits: return std::string("DuringCommits");
                             case Moment::Checkpoints: return std::string("DuringCheckpoints");
                             case Moment::Open: return std::string("DuringOpen");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
