/*
 * Holds the developer mode switch, off until Set turns it on.
 */
#include "devtools/dev_mode.h"

namespace Ostrel::DevMode {

namespace {
bool on = false;
}

bool On() { return on; }
void Set(bool value) { on = value; }

}  // namespace Ostrel::DevMode
