#include "devtools/testing/ui_testing_button.h"

#include <utility>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/ui_drag_item.h"
#include "devtools/testing/ui_testing_tip_bubble.h"

namespace Ostrel {

UITestingButton* UITestingButton::Create(engine::GameObject* parent, std::unique_ptr<IuiTestingButtonInstance> menu) {
  auto node = Build(parent, "UITestingButton");
  // Low on the right edge, clear of the screens' main buttons. Anchored at
  // the screen's centre, where a drag places what it moves.
  constexpr engine::Vec2 kSize{100, 84};
  engine::RectTransform* area = parent ? parent->transform() : nullptr;
  const engine::Vec2 screen = area ? area->rect().size() : engine::Vec2{0, 0};
  node.Anchor(0.5f, 0.5f)
      .At(screen.x * 0.5f - kRightMargin - kSize.x * 0.5f, kTop - kSize.y * 0.5f - screen.y * 0.5f)
      .Size(kSize.x, kSize.y)
      .Image()
      .Color({0.75f, 0.2f, 0.25f, 0.9f})
      .Button();
  node.Child("Text", [](UINode& t) { t.Stretch().Text("测试", 32).Bold().Color(Palette::kText).NoRaycast(); });
  // The bubble's tail points here; with no room above, the bubble goes
  // below, mirrored about the button's centre.
  engine::RectTransform* corner = nullptr;
  node.Child("Corner", [&](UINode& c) {
    c.Anchor(1, 1).Pivot(1, 1).Size(0, 0);
    corner = c.rect();
  });
  node.Add<UIDragItem>();
  auto* self = node.Add<UITestingButton>();
  self->menu_ = std::move(menu);
  self->corner_ = corner;
  self->button_ = node.Get<MyButton>();
  if (MyButton* b = self->button_.Get()) self->click_ = b->onClick().AddListener([self] { self->Show(); });
  return self;
}

void UITestingButton::Start() {
  if (!_isEditor) gameObject()->SetActive(false);
}

void UITestingButton::Show() {
  if (!menu_) return;
  UITestingTipBubbleData data;
  data.EuiTestingButtonEnum = menu_->Id();
  data.TypeList = menu_->Parse();
  UITestingTipBubble::ToShow(corner_ ? corner_ : transform(), std::move(data), transform());
}

void UITestingButton::OnDestroy() {
  if (MyButton* b = button_.Get(); b && click_) b->onClick().RemoveListener(click_);
  click_ = 0;
}

}  // namespace Ostrel
