// A writer process is killed with SIGKILL at random moments while it commits
// frame after frame; every reopen must find exactly the state after some
// frame at or past the last one it reported committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/store.h"
#include "support/test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 37;

std::string SlotKey(int j) { return "slot/" + std::to_string(j); }

// One frame's writes: several keys of every kind that must land together.
void WriteFrame(Store& s, int frame) {
  s.SetInt("frame", frame);
  s.SetInt(SlotKey(frame % kSlots), frame);
  s.SetFloat("half", static_cast<float>(frame) * 0.5f);
  s.SetString("text", "第" + std::to_string(frame) + "帧");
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
    if (value < 0)
      EXPECT_FALSE(s.HasKey(SlotKey(j)));
    else
      EXPECT_EQ(s.GetInt(SlotKey(j), -1), value);
  }
}

[[noreturn]] void RunWriter(const std::string& path, int reportFd, int maxFrames) {
  Store& s = Store::Get();
  if (!s.OpenFile(path)) _exit(3);
  const int start = s.GetInt("frame", 0);
  for (int f = start + 1; f <= start + maxFrames; ++f) {
    WriteFrame(s, f);
    App::Get().Tick(1.0f / 60);  // commits in FrameEnd
    if (s.PendingWrites() != 0) _exit(4);
    if (write(reportFd, &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(5);
  }
  _exit(0);
}

TEST(StoreCrashTest, KilledWriterLeavesAnUnbrokenPrefixWithEveryReportedFrame) {
  const testsupport::TempFolder tmp;
  const fs::path dir = tmp.path();
  const std::string path = (dir / "prefs.db").string();
  Store::Get().UseMemory();

  Rng rng(20240611);
  constexpr int kTrials = 20;
  int totalFrames = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int killAfter = rng.Range(1, 250);  // reports to see before the kill
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(path, fds[1], 100000);
    }
    close(fds[1]);

    int lastReported = -1, seen = 0, f = 0;
    while (seen < killAfter && read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f)) {
      lastReported = f;
      ++seen;
    }
    // Land the kill anywhere inside a later frame, not just between frames.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(rng.Range(0, 1500));
    while (std::chrono::steady_clock::now() < spinUntil) {
    }
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    while (read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f)) lastReported = f;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;
    ASSERT_GT(lastReported, 0) << "writer reported nothing";

    log::Capture capture;
    ASSERT_TRUE(Store::Get().OpenFile(path));
    EXPECT_EQ(capture.Count(log::Level::Error), 0);
    EXPECT_EQ(capture.Count(log::Level::Warning), 0);
    const int committed = Store::Get().GetInt("frame", 0);
    // Nothing reported is missing; at most the frame in flight is extra.
    EXPECT_GE(committed, lastReported);
    EXPECT_LE(committed, lastReported + 1);
    ExpectStateAfter(Store::Get(), committed);
    Store::Get().UseMemory();
    totalFrames = committed;
    if (HasFatalFailure() || HasFailure()) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  RecordProperty("frames", totalFrames);
  EXPECT_GT(totalFrames, 1000) << "too few frames for a meaningful test (" << seconds << " s)";
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

}  // namespace
