// Shared main of every test executable: registers the managers of the layer
// under test, and fails a test that logs an error it does not expect
// (ExpectErrors).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#if defined(OSTREL_SANITIZED)
#include <dlfcn.h>
#endif

#include "engine/assets/json_cache.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace {
int g_allowErrors = 0;

// SDL unloads the GL driver when a window closes; what the driver never freed
// is then reported from "<unknown module>", which no suppression can name.
// Pinned here (never unloaded), its leaks keep their library's name.
void PinGraphicsDrivers() {
#if defined(OSTREL_SANITIZED)
  void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NODELETE);
  for (const char* lib :
       {"libEGL_mesa.so.0", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libgbm.so.1", "libglapi.so.0"})
    dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
  // The software driver sits in dri/ beside the EGL library.
  Dl_info info{};
  void* symbol = egl ? dlsym(egl, "eglGetProcAddress") : nullptr;
  if (symbol && dladdr(symbol, &info) && info.dli_fname) {
    std::string dir = info.dli_fname;
    dir.resize(dir.rfind('/') + 1);
    dlopen((dir + "dri/swrast_dri.so").c_str(), RTLD_LAZY | RTLD_NODELETE);
  }
#endif
}
}  // namespace

namespace testsupport {

ExpectErrors::ExpectErrors() { ++g_allowErrors; }
ExpectErrors::~ExpectErrors() { --g_allowErrors; }

std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) {
      gap = !name.empty();
      continue;
    }
    if (gap) name.push_back('_');
    gap = false;
    name.push_back(c);
  }
  return name.empty() ? "_" : name;
}

}  // namespace testsupport

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  PinGraphicsDrivers();
  // Whatever resolves the save folder from the environment lands here, not in
  // the user's own; removed when the run ends.
  testsupport::TempFolder home;
  setenv("OSTREL_HOME", home.str().c_str(), 1);
  testsupport::RemoveTestFoldersAtTestEnd();
  testsupport::RegisterManagersOfTheLayer();
  // Every case boots over the same data files: parse each once per process.
  engine::KeepParsedJson(true);
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  engine::log::SetListener([](engine::log::Level level, std::string_view message) {
    if (level == engine::log::Level::Error && g_allowErrors == 0)
      ADD_FAILURE() << "unexpected error logged: " << message;
  });
  const int result = RUN_ALL_TESTS();
  engine::log::SetListener(nullptr);
  return result;
}
