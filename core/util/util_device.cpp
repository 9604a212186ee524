// Vibration, the device tier with its quality settings, the network check.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/util/util.h"
#include "engine/device/device.h"

namespace Ostrel {

namespace {

constexpr const char* kVibrateKey = "Vibrate";
// A device reporting this vendor ID is graded Low before its processor or memory is looked at.
constexpr std::uint32_t kWeakGpuVendor = 32902;  // 0x8086

// One shared set for the whole process. It holds the struct's defaults until SetQualitySettings
// first changes it.
QualitySettings& Quality() {
  static QualitySettings q;
  return q;
}

const char* YesNo(bool v) { return v ? "True" : "False"; }

// A missing file and text that is not a number both give 0, which the callers below treat as
// unknown.
long long ReadNumber(const std::filesystem::path& path) {
  std::ifstream in(path);
  long long v = 0;
  if (in >> v) return v;
  return 0;
}

// Highest rated clock of the first processor, in MHz.
int ProcessorFrequencyMHz() {
  // The kernel reports this value in kHz: 3600000 becomes 3600 MHz. Without a positive value here,
  // the first "cpu MHz" line of /proc/cpuinfo is used instead.
  long long khz = ReadNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  if (khz > 0) return static_cast<int>(khz / 1000);
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cpu MHz", 0) == 0) {
      auto colon = line.find(':');
      if (colon != std::string::npos) {
        try {
          // stod skips the blanks after the colon, and the cast drops the fraction: "cpu MHz :
          // 2400.123" gives 2400. Text without a number throws, and the handler turns that into 0.
          return static_cast<int>(std::stod(line.substr(colon + 1)));
        } catch (const std::exception&) {
          return 0;
        }
      }
    }
  }
  return 0;
}

// Dedicated video memory of the first card whose driver reports it, in MB.
int VideoMemoryMB() {
  std::error_code ec;
  // With the error_code overload, a directory that cannot be opened gives an empty loop instead of
  // an exception, and the result is then 0.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
    const auto file = entry.path() / "device" / "mem_info_vram_total";
    if (!std::filesystem::exists(file, ec)) continue;
    long long bytes = ReadNumber(file);
    // Bytes to MB: 8589934592 / 1048576 = 8192. A zero reading moves on to the next card.
    if (bytes > 0) return static_cast<int>(bytes / (1024 * 1024));
  }
  return 0;
}

}  // namespace

std::string_view DevicePerformanceLevelName(DevicePerformanceLevel level) {
  switch (level) {
    case DevicePerformanceLevel::Low: return "Low";
    case DevicePerformanceLevel::Mid: return "Mid";
    case DevicePerformanceLevel::High: return "High";
  }
  // Reached only by a value outside the enum, for instance one made by a cast.
  return "Low";
}

// Fields not assigned here keep their struct defaults, so the support flags are logged as False
// and the render target count as 1. The grading only logs those fields and does not decide on
// them.
DeviceGradingFacts DeviceGradingFacts::FromDevice() {
  const engine::device::Facts& d = engine::device::DeviceFacts();
  DeviceGradingFacts f;
  f.graphicsDeviceVendorID = d.gpuVendorId;
  f.graphicsDeviceName = d.gpuName;
  f.graphicsDeviceType = "SDL2";
  f.processorCount = d.cpuCount;
  f.processorType = d.cpuName;
  f.systemMemorySize = d.memoryMB;
  f.processorFrequency = ProcessorFrequencyMHz();
  f.graphicsMemorySize = VideoMemoryMB();
  return f;
}

bool Util::IsEnableVibrate() { return GameEntry::GameData()->GetBool(kVibrateKey, true); }

void Util::SetEnableVibrate(bool enabled) { GameEntry::GameData()->SetBool(kVibrateKey, enabled); }

void Util::Vibrate(int vibrateType) {
  // The preference is read on each call, so a change applies to the next vibration.
  if (!IsEnableVibrate()) return;
  engine::device::Vibrate(vibrateType);
}

DevicePerformanceLevel Util::GetDevicePerformanceLevel() {
  return GetDevicePerformanceLevel(DeviceGradingFacts::FromDevice());
}

// Passes three gates in turn: GPU vendor, core count, then memory. The processor's frequency and
// name are logged but carry no weight.
DevicePerformanceLevel Util::GetDevicePerformanceLevel(const DeviceGradingFacts& f) {
  using engine::log::Infof;
  Infof("显卡ID:{}", f.graphicsDeviceVendorID);
  Infof("显卡名称:{}", f.graphicsDeviceName);
  Infof("显卡类型:{}", f.graphicsDeviceType);
  Infof("支持渲染多少目标纹理:{}", f.supportedRenderTargetCount);
  Infof("是否支持2D数组纹理:{}", YesNo(f.supports2DArrayTextures));
  Infof("是否支持3D（体积）纹理:{}", YesNo(f.supports3DTextures));
  Infof("是否支持计算着色器:{}", YesNo(f.supportsComputeShaders));
  Infof("是否支持阴影深度:{}", YesNo(f.supportsRawShadowDepthSampling));
  Infof("是否支持实例化GPU的Draw Call:{}", YesNo(f.supportsInstancing));
  Infof("是否支持内置阴影:{}", YesNo(f.supportsShadows));
  Infof("是否支持稀疏纹理:{}", YesNo(f.supportsSparseTextures));
  if (f.graphicsDeviceVendorID == kWeakGpuVendor) return DevicePerformanceLevel::Low;

  Infof("CPU核心数:{}", f.processorCount);
  Infof("CPU主频:{}", f.processorFrequency);
  Infof("CPU名称:{}", f.processorType);
  // Four cores are still Low; five are the least that reach the memory test.
  if (f.processorCount <= 4) return DevicePerformanceLevel::Low;

  Infof("显存:{}", f.graphicsMemorySize);
  Infof("内存:{}", f.systemMemorySize);
  // Both limits must hold. With 4096 MB of video memory and 6144 MB of system memory, High fails
  // on the second figure and Mid applies. Unknown video memory counts as 0 and ends in Low,
  // however much system memory there is.
  if (f.graphicsMemorySize >= 4096 && f.systemMemorySize >= 8192) return DevicePerformanceLevel::High;
  if (f.graphicsMemorySize >= 2048 && f.systemMemorySize >= 4096) return DevicePerformanceLevel::Mid;
  return DevicePerformanceLevel::Low;
}

void Util::ModifySettingsBasedOnPerformance() {
  const DevicePerformanceLevel level = GetDevicePerformanceLevel();
  Instance()->Level = level;
  engine::log::Infof("最终设备评级:{}", DevicePerformanceLevelName(level));
  // The cast goes by number, so both enums must keep the same values: Low 0, Mid 1, High 2.
  SetQualitySettings(static_cast<QualityLevel>(static_cast<int>(level)));
}

// Each case writes just the fields it names and leaves the rest as they were. High does not touch
// vSyncCount, and Low does not touch shadowResolution.
void Util::SetQualitySettings(QualityLevel level) {
  QualitySettings& q = Quality();
  switch (level) {
    case QualityLevel::High:
      q.pixelLightCount = 4;
      q.antiAliasing = 8;
      q.shadows = ShadowQuality::All;
      q.shadowResolution = ShadowResolution::VeryHigh;
      break;
    case QualityLevel::Mid:
      q.pixelLightCount = 2;
      q.antiAliasing = 2;
      q.shadows = ShadowQuality::HardOnly;
      q.shadowResolution = ShadowResolution::Medium;
      q.vSyncCount = 0;
      break;
    case QualityLevel::Low:
      q.pixelLightCount = 2;
      q.antiAliasing = 0;
      q.shadows = ShadowQuality::Disable;
      q.vSyncCount = 0;
      break;
  }
}

const QualitySettings& Util::CurrentQualitySettings() { return Quality(); }

bool Util::IsNetworkReachability() {
  switch (engine::device::NetworkReachability()) {
    case engine::device::Reachability::ViaCarrier: engine::log::Info("当前网络环境:移动数据"); return true;
    case engine::device::Reachability::ViaLocalAreaNetwork: engine::log::Info("当前网络环境:WIFI"); return true;
    // Leaves the switch to share the offline answer below with any value the cases do not name.
    case engine::device::Reachability::NotReachable: break;
  }
  engine::log::Info("当前网络环境:无网络");
  return false;
}

}  // namespace Ostrel
