#pragma once
// What the game asks of the machine it runs on: folders, language, network,
// the desktop's URL opener, quitting, vibration and a few hardware facts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

inline constexpr const char* kApplicationId = "com.ostrel.game";
inline constexpr const char* kApplicationName = "Ostrel";

// Reads one environment variable; null when unset. Injectable so that the
// resolution rules can be tested without touching the process environment.
using EnvLookup = std::function<const char*(const char*)>;
EnvLookup ProcessEnvironment();

// The read-only data folder (assets/), shared with engine::DataFolder:
// $OSTREL_ASSETS, else "assets" in the working directory, until set.
const std::string& DataFolder();
void SetDataFolder(std::string path);
// Joins a relative path onto the data folder.
std::string DataPath(std::string_view relative);

// Where the save lives: $OSTREL_HOME, else $XDG_DATA_HOME/ostrel (absolute
// values only, as XDG asks), else $HOME/.local/share/ostrel.
std::string ResolveSaveFolder(const EnvLookup& env);
// The resolved folder, created on first use. An override (tests) wins.
const std::string& SaveFolder();
void SetSaveFolder(std::string path);  // empty: resolve from the environment again

// The locale code of the user's language ("zh_CN", "en_US", "fr"), from
// LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG in that order,
// without encoding or modifier; "C" when none names a language.
std::string LanguageFromEnvironment(const EnvLookup& env);
std::string SystemLanguage();

enum class Reachability { NotReachable, ViaCarrier, ViaLocalAreaNetwork };
// Any interface that is up, running and not the loopback counts as LAN.
Reachability NetworkReachability();
void SetNetworkReachabilityOverride(std::optional<Reachability> value);

// Starts a program with the given argument vector, no shell involved.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
void SetLauncher(Launcher launcher);  // null: the real fork/exec launcher
Launcher DefaultLauncher();
// Hands the URL to the desktop's opener (xdg-open) as one argument. Refuses
// empty URLs, URLs with control characters and ones that would read as an
// option. Returns whether the opener was started.
bool OpenURL(std::string_view url);

// Asks the frame loop to end after the current frame.
void Quit();
// There is no vibration motor on the desktop; the request is only logged.
void Vibrate(int milliseconds = 100);

struct Facts {
  int cpuCount = 1;
  std::string cpuName = "unknown";
  int memoryMB = 0;
  std::string gpuName = "unknown";
  std::uint32_t gpuVendorId = 0;
  std::string osName = "Linux";
};
// Gathered once; the renderer may fill in the graphics fields.
const Facts& DeviceFacts();

// The build identifier the linker wrote into the running program, as
// hexadecimal text: it changes with any change to the program. Empty when
// the program carries none.
const std::string& ProgramBuildId();
void SetGpuInfo(std::string name, std::uint32_t vendorId);

}  // namespace engine::device
