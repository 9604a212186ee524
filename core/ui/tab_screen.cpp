/*
 * Switches between pages by tab index, whether the choice comes from a tap or from code, since
 * both go through Select. AddTab only registers and hides, so no page shows until the first
 * Select.
 */
#include "core/ui/tab_screen.h"

#include "core/widgets/my_button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

int TabScreen::AddTab(MyButton* button, engine::GameObject* page) {
  const int index = Count();
  tabs_.push_back({button, page});
  // The button and the page live in the screen's tree, as long as this component.
  if (button) button->onClick().AddListener([this, index] { Select(index); });
  if (page) page->SetActive(false);
  return index;
}

bool TabScreen::Select(int tab) {
  if (tab < 0 || tab >= Count()) return false;
  if (CanSelect && !CanSelect(tab)) return false;
  // Stored before the pages switch, so code that runs from here on reads the new tab from
  // Selected().
  selected_ = tab;
  for (int i = 0; i < Count(); ++i) {
    const Tab& t = tabs_[static_cast<std::size_t>(i)];
    // A page belongs to one tab: if tabs 0 and 1 shared it, choosing 0 would show it and then hide
    // it again at i = 1.
    if (t.page) t.page->SetActive(i == tab);
    if (paintTabs && t.button)
      if (auto* g = t.button->gameObject()->GetComponent<engine::ui::Graphic>())
        g->set_color(i == tab ? onColor : offColor);
  }
  if (OnSelect) OnSelect(tab);
  return true;
}

MyButton* TabScreen::Button(int tab) const {
  return tab >= 0 && tab < Count() ? tabs_[static_cast<std::size_t>(tab)].button : nullptr;
}

engine::GameObject* TabScreen::Page(int tab) const {
  return tab >= 0 && tab < Count() ? tabs_[static_cast<std::size_t>(tab)].page : nullptr;
}

}  // namespace Ostrel
