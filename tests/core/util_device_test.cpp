/*
 * Checks how Util grades a device, applies quality presets, honours the vibration preference and
 * reports the network. Grading is fed made-up facts, so the tier table gives the same answer on
 * any machine; one further test grades the real machine and compares the settings with the tier it
 * got. Captured logs serve as evidence of which facts were looked at. The current quality settings
 * persist from one preset to the next, so the order of the presets in the rows test matters.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/util/util.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/store/store.h"
#include "support/managers.h"
#include "support/test_support.h"

using namespace Ostrel;
using engine::log::Capture;
using engine::log::Level;

namespace {

// Only the four numbers vary between cases; the names are fixed text, there to fill the record.
// The last two arguments are both memory sizes, video first and system second, and are easily
// swapped.
DeviceGradingFacts Facts(std::uint32_t vendor, int cpus, int vram, int ram) {
  DeviceGradingFacts f;
  f.graphicsDeviceVendorID = vendor;
  f.graphicsDeviceName = "Test GPU";
  f.processorCount = cpus;
  f.processorType = "Test CPU";
  f.graphicsMemorySize = vram;
  f.systemMemorySize = ram;
  return f;
}

struct TierCase {
  std::uint32_t vendor;
  int cpus, vram, ram;
  DevicePerformanceLevel tier;
};
// Several rows sit on the edges. With 8 processors, 4096 and 8192 make High, while 4096 with 6144
// makes Mid. 2048 with 4096 is still Mid, and 2047 or 4095 in either place drops the device to Low
// however large the other figure is.
const TierCase kTiers[] = {
    {32902, 16, 16384, 32768, DevicePerformanceLevel::Low},  // that vendor is always Low
    {4318, 4, 16384, 32768, DevicePerformanceLevel::Low},    // 4 processors or fewer
    {4318, 1, 16384, 32768, DevicePerformanceLevel::Low},   {4318, 8, 4096, 8192, DevicePerformanceLevel::High},
    {4318, 8, 4096, 6144, DevicePerformanceLevel::Mid},     {4318, 8, 2048, 4096, DevicePerformanceLevel::Mid},
    {4318, 8, 2047, 16384, DevicePerformanceLevel::Low},    {4318, 8, 8192, 4095, DevicePerformanceLevel::Low},
    {4098, 5, 0, 65536, DevicePerformanceLevel::Low},  // unknown video memory
};

class DeviceTier : public ::testing::TestWithParam<TierCase> {};

// Checks the tier and also the path to it, since the grading stops at a vendor or processor count
// that settles the matter.
TEST_P(DeviceTier, FollowsTheTable) {
  const TierCase& c = GetParam();
  Capture log;
  EXPECT_EQ(Util::GetDevicePerformanceLevel(Facts(c.vendor, c.cpus, c.vram, c.ram)), c.tier);
  EXPECT_TRUE(log.Contains("显卡ID:" + std::to_string(c.vendor)));
  // Facts after the deciding one are not looked at, so not logged.
  const bool vendorDecided = c.vendor == 32902;
  // Follows the order of the grading. A row with 4 processors logs the processor count and no
  // memory, and a row settled by its vendor logs neither.
  const bool cpuDecided = !vendorDecided && c.cpus <= 4;
  EXPECT_EQ(log.Contains("CPU核心数:"), !vendorDecided);
  EXPECT_EQ(log.Contains("显存:"), !vendorDecided && !cpuDecided);
  // Video memory does not cut the grading short: the row with 2047 and 16384 is Low, yet its
  // system memory is logged too.
  if (!vendorDecided && !cpuDecided) {
    EXPECT_TRUE(log.Contains("内存:" + std::to_string(c.ram)));
  }
}

// Test names must be unique, so two rows may not share all four numbers. A row reads like
// Vendor4318_Cpus8_Vram2047_Ram16384.
INSTANTIATE_TEST_SUITE_P(Util, DeviceTier, ::testing::ValuesIn(kTiers), [](const auto& info) {
  const TierCase& c = info.param;
  return fmt::format("Vendor{}_Cpus{}_Vram{}_Ram{}", c.vendor, c.cpus, c.vram, c.ram);
});

TEST(UtilDevice, QualityRowsAndTheUnchangedColumns) {
  Util::SetQualitySettings(QualityLevel::High);
  QualitySettings q = Util::CurrentQualitySettings();
  EXPECT_EQ(q.pixelLightCount, 4);
  EXPECT_EQ(q.antiAliasing, 8);
  EXPECT_EQ(q.shadows, ShadowQuality::All);
  EXPECT_EQ(q.shadowResolution, ShadowResolution::VeryHigh);

  // Comes straight after High on purpose: the VeryHigh resolution seen below can then only be left
  // over from that preset.
  Util::SetQualitySettings(QualityLevel::Low);
  q = Util::CurrentQualitySettings();
  EXPECT_EQ(q.pixelLightCount, 2);
  EXPECT_EQ(q.antiAliasing, 0);
  EXPECT_EQ(q.shadows, ShadowQuality::Disable);
  EXPECT_EQ(q.shadowResolution, ShadowResolution::VeryHigh) << "Low leaves the resolution";
  EXPECT_EQ(q.vSyncCount, 0);

  Util::SetQualitySettings(QualityLevel::Mid);
  q = Util::CurrentQualitySettings();
  EXPECT_EQ(q.antiAliasing, 2);
  EXPECT_EQ(q.shadows, ShadowQuality::HardOnly);
  EXPECT_EQ(q.shadowResolution, ShadowResolution::Medium);
  // Applied while the vertical sync is 0, so a non-zero value written by High would show.
  Util::SetQualitySettings(QualityLevel::High);
  EXPECT_EQ(Util::CurrentQualitySettings().vSyncCount, 0) << "High leaves the vertical sync as it was";
}

TEST(UtilDevice, ThisMachineIsGradedAndTheSettingsFollowTheTier) {
  engine::App::Get().Reset();
  const DeviceGradingFacts f = DeviceGradingFacts::FromDevice();
  EXPECT_GE(f.processorCount, 1);
  Capture log;
  Util::ModifySettingsBasedOnPerformance();
  const DevicePerformanceLevel level = Util::Instance()->Level;
  EXPECT_TRUE(log.Contains(std::string("最终设备评级:") + std::string(DevicePerformanceLevelName(level))));
  // The tier depends on the machine running the test, so the expected value is worked out from the
  // graded level: 8 for High, 2 for Mid, 0 otherwise.
  EXPECT_EQ(Util::CurrentQualitySettings().antiAliasing, level == DevicePerformanceLevel::High  ? 8
                                                         : level == DevicePerformanceLevel::Mid ? 2
                                                                                                : 0);
  engine::App::Get().Reset();
}

TEST(UtilDevice, VibrationFollowsThePreference) {
  engine::App::Get().Reset();
  engine::Store::Get().UseMemory();
  testsupport::Manager<GameDataManager>();
  EXPECT_TRUE(Util::IsEnableVibrate()) << "on by default";
  {
    Capture log;
    Util::Vibrate(40);
    EXPECT_TRUE(log.Contains("Vibrate 40 ms"));
  }
  Util::SetEnableVibrate(false);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(testsupport::Manager<GameDataManager>()->GetInt("Vibrate", -1), 0);
  {
    Capture log;
    Util::Vibrate(40);
    EXPECT_FALSE(log.Contains("Vibrate"));
  }
  Util::SetEnableVibrate(true);
  EXPECT_TRUE(Util::IsEnableVibrate());
  engine::App::Get().Reset();
}

TEST(UtilDevice, NetworkCheckNamesTheConnection) {
  using engine::device::Reachability;
  struct Case {
    Reachability r;
    bool reachable;
    const char* log;
  };
  const Case cases[] = {{Reachability::ViaCarrier, true, "当前网络环境:移动数据"},
                        {Reachability::ViaLocalAreaNetwork, true, "当前网络环境:WIFI"},
                        {Reachability::NotReachable, false, "当前网络环境:无网络"}};
  for (const Case& c : cases) {
    engine::device::SetNetworkReachabilityOverride(c.r);
    Capture log;
    EXPECT_EQ(Util::IsNetworkReachability(), c.reachable);
    EXPECT_EQ(log.Count(Level::Info, c.log), 1);
  }
  // The override is shared by the whole program, so it is cleared for the tests that follow.
  engine::device::SetNetworkReachabilityOverride(std::nullopt);
}

}  // namespace
