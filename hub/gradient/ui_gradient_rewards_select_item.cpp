/*
 * Builds one tab, reports taps on it and marks it as chosen within its group. The button on top
 * raises the toggle's value event by hand; the listener given to AddClickEvent hears it, and
 * ToSelect sets the toggles without raising the event again. SetData must come before ToSelect,
 * which needs the group's rectangle.
 */
#include "hub/gradient/ui_gradient_rewards_select_item.h"

#include <string>
#include <utility>

#include "core/localization/localization_text.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

engine::GameObject* UIGradientRewardsSelectIItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(260, 96);
  auto* item = root.Add<UIGradientRewardsSelectIItem>();
  root.Image().Color({0.72f, 0.55f, 0.38f, 1});
  item->Toggle = root.Add<engine::ui::Toggle>();
  root.Child("Checkmark",
             [&](UINode& n) {
               n.Stretch(6, 6, 6, 6).Image().Color({1, 0.78f, 0.3f, 1}).NoRaycast();
               item->Toggle->set_graphic(n.Get<engine::ui::Image>());
             })
      .Child("Button", [&](UINode& n) {
        // Stretched over the whole tab and built last, so taps reach this button rather than the
        // toggle under it.
        n.Stretch().Button().Bind(item->Button).Child("Label", [&](UINode& l) {
          l.Stretch(12, 6, 12, 6)
              .LocText("", 40)
              .BestFit(20, 40)
              .Bold()
              .TextColor({0.18f, 0.1f, 0.05f, 1})
              .Bind(item->Label);
        });
      });
  return root.go();
}

void UIGradientRewardsSelectIItem::Start() {
  // A tap on the tab reports it as chosen, even when it already is, so that
  // tapping the tab on show draws it again.
  if (Button && Toggle)
    buttonListener_ = Button->onClick().AddListener([this] {
      // Runs the listeners but leaves the toggle's own state alone; ToSelect is what changes that.
      if (Toggle) Toggle->onValueChanged().Invoke(true);
    });
}

void UIGradientRewardsSelectIItem::SetData(engine::ui::ToggleGroup* group) {
  if (!Toggle) return;
  Toggle->set_group(group);
  groupRT = group ? group->transform() : nullptr;
}

void UIGradientRewardsSelectIItem::ToSelect() {
  if (!groupRT) return;
  // Looks at the group's direct children, so the tabs must sit right under it. Setting them
  // without notice keeps the listeners from being called again.
  for (int i = 0; i < groupRT->childCount(); ++i) {
    auto* toggle = groupRT->GetChild(i)->gameObject()->GetComponent<engine::ui::Toggle>();
    if (toggle) toggle->SetIsOnWithoutNotify(toggle == Toggle);
  }
}

void UIGradientRewardsSelectIItem::AddClickEvent(std::function<void(bool)> listener) {
  if (Toggle) Toggle->onValueChanged().AddListener(std::move(listener));
}

void UIGradientRewardsSelectIItem::DoAnimation() {
  transform()->set_localScale(engine::Vec3::Zero());
  TweenCacheHelper::AsObjectCache(engine::DOScale(transform(), 1, 0.2f), this);
}

void UIGradientRewardsSelectIItem::OnRecycle() {
  // The tween is cleared before the scale is reset, or it could shrink the tab again.
  TweenCacheHelper::ClearObjectCache(this);
  transform()->set_localScale(engine::Vec3::One());
  if (Toggle) {
    // The next user adds its own listener, and an old one would answer too. The button's listener
    // stays, since Start adds it once for the object's life.
    Toggle->onValueChanged().RemoveAllListeners();
    Toggle->set_group(nullptr);
  }
  groupRT = nullptr;
  PoolObj::OnRecycle();
}

void UIGradientRewardsSelectIItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  if (Button) Button->onClick().RemoveListener(buttonListener_);
}

}  // namespace Ostrel
