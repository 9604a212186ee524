#pragma once
// The panels that frame the start of the game.
#include "core/start/ui_comic.h"
#include "core/start/ui_five_star.h"
#include "core/start/ui_loading.h"
#include "core/start/ui_opening.h"
#include "core/start/ui_splash.h"

namespace Ostrel {

// Registers the templates of the start screens.
void RegisterStartScreens();

}  // namespace Ostrel
