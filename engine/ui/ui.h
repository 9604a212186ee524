#pragma once
// The whole UI toolkit, and the one call that hooks it into the frame loop.
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"

namespace engine::ui {

// Adds the UI to the frame loop (once; later calls do nothing):
//   Input: queued pointer and keyboard input reaches the widgets;
//   LateUpdate (after the components' own): dirty layouts are rebuilt;
//   Render: layouts again if needed, then the draw list goes to the backend
//   set with UIRenderer::SetRenderer (headless: nothing is built).
// App::Reset also clears the event system's pointer and selection.
void Install();

}  // namespace engine::ui
