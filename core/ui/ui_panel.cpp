#include "core/ui/ui_panel.h"

#include "engine/scene/game_object.h"

namespace Ostrel {

std::string UIPanel::Describe() const { return gameObject() ? gameObject()->name() : std::string("<gone>"); }

void UIPanel::OnShow() { gameObject()->SetActive(true); }

void UIPanel::OnHide() { gameObject()->SetActive(false); }

void UIPanel::OnInit(const UIPanelDataPtr& data) { openData_ = data; }

void UIPanel::OnOpen(const UIPanelDataPtr&) {}

void UIPanel::OnClose() {}

void UIPanel::OnDestroy() { ClearUIComponents(); }

}  // namespace Ostrel
