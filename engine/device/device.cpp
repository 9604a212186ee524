/*
 * Answers the game's questions about its machine and starts the desktop's URL opener. The save
 * folder, hardware facts and build id are worked out on first request and kept, while language and
 * network state are read afresh on each call. One static DeviceState holds the cached values
 * together with the overrides placed by the setters. It has no lock, so calls that touch it must
 * not run at the same time on several threads.
 */
#include "engine/device/device.h"

#include <elf.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <link.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/assets/data_folder.h"
#include "engine/core/log.h"

namespace engine::device {
namespace {

struct DeviceState {
  std::string saveFolder;
  // Separate from an empty saveFolder, because a path given by SetSaveFolder still has to be
  // created on first use.
  bool saveResolved = false;
  std::optional<Reachability> reachOverride;
  Launcher launcher;
  std::optional<Facts> facts;
  std::string gpuName;
  std::uint32_t gpuVendor = 0;
  bool gpuSet = false;
};

DeviceState& TheDeviceState() {
  static DeviceState s;
  return s;
}

// Treats a variable that is set but empty like one that is unset.
bool NonEmpty(const char* v) { return v && *v; }

}  // namespace

EnvLookup ProcessEnvironment() {
  // The pointer belongs to the environment and may go stale when that is changed, so callers copy
  // the text at once.
  return [](const char* name) -> const char* { return std::getenv(name); };
}

// The asset loader owns the data folder; this is the device-facing view of it.
const std::string& DataFolder() { return engine::DataFolder::Root(); }
void SetDataFolder(std::string path) { engine::DataFolder::SetRoot(std::move(path)); }
std::string DataPath(std::string_view relative) { return engine::DataFolder::PathOf(relative); }

std::string ResolveSaveFolder(const EnvLookup& env) {
  // Used exactly as given: no subfolder is appended, and a relative path is accepted.
  if (const char* home = env("OSTREL_HOME"); NonEmpty(home)) return home;
  if (const char* xdg = env("XDG_DATA_HOME"); NonEmpty(xdg) && xdg[0] == '/') return std::string(xdg) + "/ostrel";
  if (const char* home = env("HOME"); NonEmpty(home)) return std::string(home) + "/.local/share/ostrel";
  // No home at all (a bare service account): stay next to the working directory.
  return ".ostrel";
}

const std::string& SaveFolder() {
  DeviceState& s = TheDeviceState();
  if (!s.saveResolved) {
    if (s.saveFolder.empty()) s.saveFolder = ResolveSaveFolder(ProcessEnvironment());
    // Set before the folder is created, so a failure is logged once and the path is still
    // returned, rather than retried on every call.
    s.saveResolved = true;
    std::error_code ec;
    std::filesystem::create_directories(s.saveFolder, ec);
    if (ec) log::Errorf("Cannot create the save folder {}: {}", s.saveFolder, ec.message());
  }
  return s.saveFolder;
}

// References handed out by SaveFolder point at this same string and so change with it.
void SetSaveFolder(std::string path) {
  DeviceState& s = TheDeviceState();
  s.saveFolder = std::move(path);
  s.saveResolved = false;
}

std::string LanguageFromEnvironment(const EnvLookup& env) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* raw = env(name);
    if (!NonEmpty(raw)) continue;
    std::string v = raw;
    if (std::string_view(name) == "LANGUAGE") v = v.substr(0, v.find(':'));  // a priority list
    // "en_US.UTF-8" becomes "en_US". "C.UTF-8" becomes "C", which the next line skips so that a
    // later variable can still name a language.
    v = v.substr(0, v.find_first_of(".@"));
    if (v.empty() || v == "C" || v == "POSIX") continue;
    return v;
  }
  return "C";
}

std::string SystemLanguage() { return LanguageFromEnvironment(ProcessEnvironment()); }

// The scan can only tell LAN from nothing; ViaCarrier comes solely from the override.
Reachability NetworkReachability() {
  DeviceState& s = TheDeviceState();
  if (s.reachOverride) return *s.reachOverride;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  Reachability result = Reachability::NotReachable;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // getifaddrs also lists interfaces that have no address.
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
      result = Reachability::ViaLocalAreaNetwork;
      // Leaves the loop rather than returning, so that the list is still freed below.
      break;
    }
  }
  freeifaddrs(list);
  return result;
}

void SetNetworkReachabilityOverride(std::optional<Reachability> value) { TheDeviceState().reachOverride = value; }

// Starts the program through two forks and reports whether exec succeeded, without waiting for the
// program to finish.
Launcher DefaultLauncher() {
  return [](const std::vector<std::string>& args) -> bool {
    if (args.empty()) return false;
    // Everything exec needs is built before fork: the child may only make
    // async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers refer into args, which outlives the fork; execvp wants non-const pointers but
    // does not write through them.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The pipe closes on a successful exec; a failed one writes its errno.
    int fds[2];
    // O_CLOEXEC is what closes the grandchild's write end on exec and so signals success to the
    // reader.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (child == 0) {
      // A second fork detaches the opener so that nobody has to reap it.
      pid_t grandchild = fork();
      if (grandchild == 0) {
        close(fds[0]);
        execvp(argv[0], argv.data());
        int err = errno;
        ssize_t ignored = write(fds[1], &err, sizeof err);
        (void)ignored;
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or flush twice.
        _exit(127);
      }
      _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    // Blocks until exec succeeds or fails: 0 bytes means it succeeded, and a full int means it
    // failed and sent its errno.
    while ((got = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
  };
}

void SetLauncher(Launcher launcher) { TheDeviceState().launcher = std::move(launcher); }

bool OpenURL(std::string_view url) {
  if (url.empty()) {
    log::Warning("OpenURL: empty URL ignored");
    return false;
  }
  // Read as unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below
  // 0x20.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) {
      log::Warning("OpenURL: URL with control characters refused");
      return false;
    }
  if (url.front() == '-') {
    log::Warningf("OpenURL: refused {} (it would read as an option)", url);
    return false;
  }
  log::Infof("OpenURL: {}", url);
  DeviceState& s = TheDeviceState();
  Launcher launcher = s.launcher ? s.launcher : DefaultLauncher();
  bool ok = launcher({"xdg-open", std::string(url)});
  if (!ok) log::Warningf("OpenURL: the desktop opener could not be started for {}", url);
  return ok;
}

void Quit() {
  log::Info("Quit requested");
  App::Get().RequestQuit();
}

void Vibrate(int milliseconds) { log::Infof("Vibrate {} ms (no vibration on this device)", milliseconds); }

const Facts& DeviceFacts() {
  DeviceState& s = TheDeviceState();
  if (!s.facts) {
    Facts f;
    unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    f.cpuCount = hw ? static_cast<int>(hw) : 1;
    std::ifstream cpu("/proc/cpuinfo");
    for (std::string line; std::getline(cpu, line);)
      if (line.rfind("model name", 0) == 0) {
        auto colon = line.find(':');
        if (colon != std::string::npos) {
          f.cpuName = line.substr(line.find_first_not_of(' ', colon + 1));
          break;
        }
      }
    // sysconf returns -1 for a value it cannot tell; memoryMB then stays 0.
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
      f.memoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    utsname u{};
    if (uname(&u) == 0) f.osName = std::string(u.sysname) + " " + u.release;
    s.facts = f;
  }
  // Applied on every call, outside the cached part, because SetGpuInfo may come after the facts
  // were gathered.
  if (s.gpuSet) {
    s.facts->gpuName = s.gpuName;
    s.facts->gpuVendorId = s.gpuVendor;
  }
  return *s.facts;
}

void SetGpuInfo(std::string name, std::uint32_t vendorId) {
  DeviceState& s = TheDeviceState();
  s.gpuName = name.empty() ? "unknown" : std::move(name);
  s.gpuVendor = vendorId;
  s.gpuSet = true;
}

namespace {

// The GNU build-id note among the program's notes, as hexadecimal text.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
  // The first object listed is the program itself.
  auto& id = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    // p_vaddr is relative to the load address, which is not zero for a position-independent
    // program.
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = p + ph.p_memsz;
    // Name and descriptor are each padded to 4 bytes: a length of 5 takes up 8, while 4 stays 4.
    auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* name = p + sizeof(ElfW(Nhdr));
      const char* desc = name + align(note->n_namesz);
      if (desc + note->n_descsz > end) break;
      // The name size of 4 counts the closing zero byte, hence the comparison of three letters.
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::string_view(name, 3) == "GNU") {
        for (size_t b = 0; b < note->n_descsz; ++b) id += fmt::format("{:02x}", static_cast<unsigned char>(desc[b]));
        return 1;
      }
      p = desc + align(note->n_descsz);
    }
  }
  // A non-zero result ends dl_iterate_phdr after the first object, so a library's id is never
  // taken for the program's.
  return 1;
}

}  // namespace

const std::string& ProgramBuildId() {
  static const std::string id = [] {
    std::string found;
    dl_iterate_phdr(&FindBuildId, &found);
    return found;
  }();
  return id;
}

}  // namespace engine::device
