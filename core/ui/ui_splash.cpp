/*
 * Plays a full-screen transition by scaling an icon down to nothing and up again while black bands
 * fill the space around it. Opening the panel starts the shrink; its end runs the caller's
 * callback behind the covered screen, and the growth that follows ends by closing the panel. The
 * bands take their size from the icon's current scale, so the tweens need to move nothing but the
 * icon.
 */
#include "core/ui/ui_splash.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

// The splash covers the screen outside its icon: four black bands follow the
// icon's scaled size, so a small icon leaves the screen covered and a large
// one uncovers it.
class SplashCover : public engine::Component {
 public:
  engine::RectTransform* icon = nullptr;
  engine::RectTransform* top = nullptr;
  engine::RectTransform* bottom = nullptr;
  engine::RectTransform* left = nullptr;
  engine::RectTransform* right = nullptr;

  // On a 1080 x 1920 area, the 240-unit icon at scale 2 leaves a 480 x 480 hole: top and bottom
  // bands are 720 high, side bands 300 wide. At scale 0 the top and bottom bands are 960 each and
  // meet in the middle. At scale 10 the hole is clamped to the area and the bands vanish.
  void Fit() {
    if (!icon || !top || !bottom || !left || !right) return;
    const engine::Rect area = transform()->rect();
    const engine::Rect shape = icon->rect();
    const engine::Vec3 s = icon->localScale();
    const float holeW = std::clamp(shape.width * std::abs(s.x), 0.0f, area.width);
    const float holeH = std::clamp(shape.height * std::abs(s.y), 0.0f, area.height);
    const float band = (area.height - holeH) / 2;
    const float side = (area.width - holeW) / 2;
    // Width 0 is relative to the anchors, which already span the full width; the side bands have
    // point anchors and need both sizes.
    top->set_sizeDelta({0, band});
    bottom->set_sizeDelta({0, band});
    left->set_sizeDelta({side, holeH});
    right->set_sizeDelta({side, holeH});
  }

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

}  // namespace

engine::GameObject* UISplash::BuildTemplate(engine::GameObject* parent) {
  // The clear root takes the pointer: nothing below is tapped mid-transition.
  auto root = Build(parent, "UISplash").Stretch().Image().Color({0, 0, 0, 0});
  // Both components are added before the children, whose Bind calls write into their fields.
  auto* panel = root.Add<UISplash>();
  auto* cover = root.Add<SplashCover>();
  const engine::Color black{0, 0, 0, 1};
  root.Child("Icon", [&](UINode& n) { n.Size(240, 240).Scale(UISplash::kOpenScale).Bind(panel->Icon); })
      .Child("Top",
             [&](UINode& n) {
               n.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->top);
             })
      .Child("Bottom",
             [&](UINode& n) {
               n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->bottom);
             })
      .Child("Left",
             [&](UINode& n) {
               n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->left);
             })
      .Child("Right", [&](UINode& n) {
        n.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->right);
      });
  // Copied last, because Bind fills panel->Icon while the Icon child is built.
  cover->icon = panel->Icon;
  return root.go();
}

void UISplash::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!Icon) {
    engine::log::Error("UISplash 缺少 Icon");
    // With nothing to animate, the callback still runs and the panel closes at once.
    OnCovered();
    return;
  }
  engine::DOScale(Icon, 0.0f, kCloseSeconds).SetEase(engine::Ease::OutQuad).SetUpdate(true).OnComplete([this] {
    OnCovered();
  });
}

void UISplash::OnCovered() {
  // Taken off the record first, so that it runs once whatever it opens.
  std::function<void()> callback = std::move(Data()->callback);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  Data()->callback = nullptr;
  if (callback) {
    // A failing midpoint action must not leave the screen covered for good.
    try {
      callback();
    } catch (const std::exception& e) {
      engine::log::Errorf("转场回调失败: {}", e.what());
    }
  }
  if (!Icon) {
    GameEntry::UI()->CloseUI(this);
    return;
  }
  // The delay holds the screen covered after the callback. With 0.25 s closing, 0.5 s hold and
  // 0.25 s opening, the transition lasts about one second.
  engine::DOScale(Icon, kOpenScale, kOpenSeconds)
      .SetEase(engine::Ease::InQuad)
      .SetUpdate(true)
      .SetDelay(kHoldSeconds)
      .OnComplete([this] { GameEntry::UI()->CloseUI(this); });
}

void ShowSplash(std::function<void()> callback) {
  GameEntry::UI()->OpenUI<UISplash>(UILevel::PopUI, std::make_shared<UISplashData>(std::move(callback)));
}

}  // namespace Ostrel
