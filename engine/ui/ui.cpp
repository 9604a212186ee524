/*
 * Hooks the UI's input, layout and drawing into the app's phases, with a static flag so that a
 * repeated call cannot add the hooks twice and run each step twice a frame.
 */
#include "engine/ui/ui.h"

#include "engine/app/app.h"

namespace engine::ui {

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  App& app = App::Get();
  app.AddHook(Phase::Input, [] { EventSystem::Get().Process(); });
  app.AddHook(Phase::LateUpdate, [] { LayoutSystem::Get().Update(); });
  app.AddHook(Phase::Render, [] { UIRenderer::Get().RenderFrame(); });
  app.AddResetHook([] {
    EventSystem::Get().Reset();
    LayoutSystem::Get().Reset();
    Camera::ResetAll();
  });
}

}  // namespace engine::ui
