#include "core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Ostrel::detail {

void RegisterSingletonReset(void (*forget)()) {
  engine::App::Get().AddResetHook(forget);
}

std::string SingletonObjectName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && d) ? d.get() : mangled;
  if (auto p = name.rfind("::"); p != std::string::npos) name = name.substr(p + 2);
  return name;
}

}  // namespace Ostrel::detail
