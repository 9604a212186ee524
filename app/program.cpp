#include "app/program.h"

#include "engine/app/app.h"
#include "engine/core/log.h"

namespace ostrel {
int RunProgram(int, char**) {
  engine::log::Info("ostrel");
  return 0;
}
}  // namespace ostrel
