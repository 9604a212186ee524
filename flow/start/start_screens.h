#pragma once
// The panels that frame the start of the game.
#include "flow/start/ui_comic.h"
#include "flow/start/ui_five_star.h"
#include "flow/start/ui_loading.h"
#include "flow/start/ui_opening.h"
#include "flow/start/ui_splash.h"

namespace Ostrel {

// Registers the templates of the start screens.
void RegisterStartScreens();

}  // namespace Ostrel
