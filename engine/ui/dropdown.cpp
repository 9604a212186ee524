/*
 * Keeps a chosen index into a list of options, mirrors that option in the caption, and builds the
 * pop-up list afresh each time it opens. The blocker and the list are created under the root
 * canvas, not under the drop-down, each with its own overriding sorting order. Choosing a row
 * closes the list and then sets the value, while a tap on the blocker just closes it. Changes to
 * the options refresh the caption without firing the change event.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {
constexpr int kListSortingOrder = 30000;
}

void Dropdown::set_options(std::vector<OptionData> o) {
  options_ = std::move(o);
  // Pulls value_ into the new range without an event: value 4 with three new options becomes 2.
  Set(value_, false);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& opts) {
  options_.insert(options_.end(), opts.begin(), opts.end());
  RefreshShownValue();
}

void Dropdown::set_captionText(Text* t) {
  caption_ = t;
  RefreshShownValue();
}

void Dropdown::set_captionImage(Image* i) {
  captionImage_ = i;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options_.size());
  // With no options std::clamp would get an upper bound of -1, below its lower one, which is
  // undefined. A value set before the options are added therefore ends up as 0.
  v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  if (v == value_) {
    // The option behind an unchanged index may have new text or a new image, so the caption is
    // refreshed, but no event fires.
    RefreshShownValue();
    return;
  }
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  const OptionData* o = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (Text* t = caption_.Get()) t->set_text(o ? o->text : std::string());
  if (Image* i = captionImage_.Get()) {
    i->set_sprite(o ? o->image : nullptr);
    i->set_enabled(o && o->image);
  }
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
  Canvas* own = gameObject()->GetComponentInParent<Canvas>();
  if (!own) return;
  GameObject* root = own->rootCanvas()->gameObject();

  GameObject* blocker = GameObject::Create("Dropdown Blocker", root);
  blocker->transform()->Stretch();
  auto* bc = blocker->AddComponent<Canvas>();
  bc->set_overrideSorting(true);
  bc->set_sortingOrder(kListSortingOrder - 1);
  blocker->AddComponent<Image>()->set_color(Color::Clear());
  auto* bb = blocker->AddComponent<Button>();
  bb->set_transition(Selectable::Transition::None);
  // The listeners sit on objects outside the drop-down's subtree, so they hold it weakly and do
  // nothing once it is gone.
  Weak<Dropdown> self(this);
  bb->onClick().AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  blocker_ = blocker;

  // The list hangs under the drop-down, or above it when the screen ends first.
  RectTransform* t = transform();
  auto corners = t->GetWorldCorners();
  RectTransform* rt = root->transform();
  Vec3 bottomLeft = rt->InverseTransformPoint(corners[0]);
  Vec3 topLeft = rt->InverseTransformPoint(corners[1]);
  Vec3 bottomRight = rt->InverseTransformPoint(corners[3]);
  float width = (bottomRight - bottomLeft).Length();
  float row = itemHeight_ > 0 ? itemHeight_ : (topLeft - bottomLeft).Length();
  float height = row * static_cast<float>(std::max<size_t>(1, options_.size()));
  // rect().y is the root's lower edge, here 0. With the drop-down's bottom at 500 and rows of 100,
  // four rows end at 100 and fit below; six would end at -100, so the list goes above.
  bool below = bottomLeft.y - height >= rt->rect().y;

  GameObject* list = GameObject::Create("Dropdown List", root);
  RectTransform* lt = list->transform();
  lt->Place({0, 0}, below ? Vec2{bottomLeft.x, bottomLeft.y} : Vec2{topLeft.x, topLeft.y}, {width, height},
            below ? Vec2{0, 1} : Vec2{0, 0});
  auto* lc = list->AddComponent<Canvas>();
  lc->set_overrideSorting(true);
  lc->set_sortingOrder(kListSortingOrder);
  list->AddComponent<Image>()->set_color({0.97f, 0.97f, 0.97f, 1});
  list_ = list;

  float fontSize = 30;
  Color textColor = Color::Black();
  if (Text* c = caption_.Get()) {
    fontSize = c->fontSize();
    textColor = c->color();
  }
  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i), list);
    // Row i hangs i row heights below the list's top: at 100 each, row 2 starts at -200.
    item->transform()->Place({0, 1}, {0, -row * static_cast<float>(i)}, {width, row}, {0, 1});
    auto* img = item->AddComponent<Image>();
    img->set_color(static_cast<int>(i) == value_ ? Color{0.85f, 0.9f, 1, 1} : Color{1, 1, 1, 1});
    auto* button = item->AddComponent<Button>();
    int index = static_cast<int>(i);
    button->onClick().AddListener([self, index] {
      if (Dropdown* d = self.Get()) {
        // Closing first means onValueChanged listeners find IsExpanded() false and can call Show()
        // afresh.
        d->Hide();
        d->set_value(index);
      }
    });
    GameObject* label = GameObject::Create("Label", item);
    label->transform()->Stretch(16, 0, 16, 0);
    auto* text = label->AddComponent<Text>();
    text->set_fontSize(fontSize);
    text->set_color(textColor);
    text->set_alignment(TextAnchor::MiddleLeft);
    text->set_raycastTarget(false);
    text->set_text(options_[i].text);
  }
}

void Dropdown::Hide() {
  if (GameObject* l = list_.Get()) Scene::Destroy(l);
  if (GameObject* b = blocker_.Get()) Scene::Destroy(b);
  // Cleared here so that IsExpanded() turns false at once, whenever the destruction itself
  // completes.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnDisable() {
  // The list is not a child of the drop-down, so without this it would stay on screen after the
  // drop-down is disabled.
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine::ui
