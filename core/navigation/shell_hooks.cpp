/*
 * Holds the one shared ShellHooks object: a default is built at first use, and Install replaces
 * it, with a fresh default for null, so Get() has an object to return.
 */
#include "core/navigation/shell_hooks.h"

#include <utility>

namespace Ostrel {

namespace {
std::shared_ptr<ShellHooks>& Installed() {
  static std::shared_ptr<ShellHooks> hooks = std::make_shared<ShellHooks>();
  return hooks;
}
}  // namespace

ShellHooks& ShellHooks::Get() { return *Installed(); }

void ShellHooks::Install(std::shared_ptr<ShellHooks> hooks) {
  Installed() = hooks ? std::move(hooks) : std::make_shared<ShellHooks>();
}

}  // namespace Ostrel
