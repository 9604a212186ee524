/*
 * The non-template half of Singleton, which the header's CreateInstance calls while it builds a
 * manager. The one state kept here is the observer slot, shared by every manager type; passing
 * null clears it.
 */
#include "core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace Ostrel::detail {

namespace {
SingletonInitObserver g_initObserver = nullptr;
}

void RegisterSingletonReset(void (*forget)()) { engine::App::Get().AddResetHook(forget); }

std::string SingletonObjectName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns malloc'd memory, hence std::free as the deleter. "Ostrel::SDKManager"
  // is then cut to "SDKManager"; if demangling fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && d) ? d.get() : mangled;
  if (auto p = name.rfind("::"); p != std::string::npos) name = name.substr(p + 2);
  return name;
}

void SetSingletonInitObserver(SingletonInitObserver observer) { g_initObserver = observer; }

void NotifySingletonInit(std::string_view className) {
  if (g_initObserver) g_initObserver(className);
}

void ReportSingletonReentry(std::string_view className) { engine::log::Errorf("{} 在创建过程中被再次访问", className); }

}  // namespace Ostrel::detail
