#include "core/ui/ui_root.h"

#include "core/widgets/ui_power_toast.h"
#include "engine/ui/ui.h"

namespace Ostrel {

int UIRoot::IndexOf(UILevel level) {
  switch (level) {
    case UILevel::Bg: return 0;
    case UILevel::Common: return 1;
    case UILevel::PopUI: return 2;
    case UILevel::CanvasPanel: return 3;
  }
  return 2;
}

UIRoot* UIRoot::Create() {
  // Input, layout and drawing of the UI run in the frame loop from here on.
  engine::ui::Install();
  auto* go = engine::GameObject::Create("UIRoot");
  auto* root = go->AddComponent<UIRoot>();
  auto* canvas = go->AddComponent<engine::ui::Canvas>();
  canvas->set_referenceResolution(engine::ui::Canvas::kReferenceResolution);
  root->canvas_ = canvas;
  for (UILevel level : kUILevels) {
    auto* c = engine::GameObject::Create(UILevelName(level), go);
    c->transform()->Stretch();
    root->containers_[IndexOf(level)] = c;
  }
  // Every change of the combat power is told over the panels.
  go->AddComponent<UIPowerToast>();
  return root;
}

engine::RectTransform* UIRoot::Container(UILevel level) const {
  engine::GameObject* c = containers_[IndexOf(level)].Get();
  return c ? c->transform() : nullptr;
}

}  // namespace Ostrel
