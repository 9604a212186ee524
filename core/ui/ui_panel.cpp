/*
 * Gives panels their default hooks, which switch the object on and off, and nulls the bound widget
 * fields on destruction.
 */
#include "core/ui/ui_panel.h"
#include "engine/core/log.h"

#include <cstdint>

#include "engine/scene/game_object.h"

namespace Ostrel {

std::string UIPanel::Describe() const { return gameObject() ? gameObject()->name() : std::string("<gone>"); }

void UIPanel::OnShow() { gameObject()->SetActive(true); }

void UIPanel::OnHide() { gameObject()->SetActive(false); }

void UIPanel::OnInit(const UIPanelDataPtr& data) { openData_ = data; }

void UIPanel::OnOpen(const UIPanelDataPtr&) {}

void UIPanel::OnClose() {}

void UIPanel::OnDestroy() { ClearUIComponents(); }

void UIPanel::ClearUIComponents() {
  for (const BoundField& b : bound_) b.clear(b.field);
}

bool UIPanel::Holds(const void* field) const {
  // The panel object runs from its most derived start for footprint_ bytes.
  const auto begin = reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(this));
  const auto at = reinterpret_cast<std::uintptr_t>(field);
  // The lower bound is tested first because the unsigned subtraction would wrap below it. With
  // begin 1000 and footprint 64, 1063 is inside and 1064 is not.
  return footprint_ != 0 && at >= begin && at - begin < footprint_;
}

// A field bound twice is kept once, with its first clear function.
void UIPanel::RememberBound(void* field, void (*clear)(void*)) {
  for (const BoundField& b : bound_)
    if (b.field == field) return;
  bound_.push_back({field, clear});
}

}  // namespace Ostrel
