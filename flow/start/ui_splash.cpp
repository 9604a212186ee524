/*
 * Runs an action while a transition covers the screen. Icon shrinks to scale 0, OnCovered runs the
 * callback, and Icon then grows again before the panel closes itself.
 */
#include "flow/start/ui_splash.h"

#include <exception>
#include <memory>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

void UISplash::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!Icon) {
    engine::log::Error("UISplash 缺少 Icon");
    // Without Icon there is no tween to wait for, so the action runs at once rather than being
    // lost.
    OnCovered();
    return;
  }
  engine::DOScale(Icon, 0.0f, kCloseSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(true)
      .OnComplete([this] { OnCovered(); });
}

void UISplash::OnCovered() {
  // Taken off the record first, so that it runs once whatever it opens.
  std::function<void()> callback = std::move(Data()->callback);
  Data()->callback = nullptr;
  if (callback) {
    // A failing midpoint action must not leave the screen covered for good.
    try {
      callback();
    } catch (const std::exception& e) {
      engine::log::Errorf("转场回调失败: {}", e.what());
    }
  }
  // The missing-Icon path from OnInit ends here, as no opening tween could close the panel.
  if (!Icon) {
    GameEntry::UI()->CloseUI(this);
    return;
  }
  engine::DOScale(Icon, kOpenScale, kOpenSeconds)
      .SetEase(engine::Ease::InQuad)
      .SetUpdate(true)
      .SetDelay(kHoldSeconds)
      .OnComplete([this] { GameEntry::UI()->CloseUI(this); });
}

void UISplash::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  Icon = nullptr;
}

void ShowSplash(std::function<void()> callback) {
  // The record owns the callback until OnCovered takes it.
  GameEntry::UI()->OpenUI<UISplash>(UILevel::PopUI, std::make_shared<UISplashData>(std::move(callback)));
}

}  // namespace Ostrel
