#include "core/core_panels.h"

#include "core/format/util_extension.h"
#include <memory>

#include "core/kernel/game_entry.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_splash.h"
#include "core/util/util.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

namespace {

constexpr std::string_view kCore = "core";

// A description bubble over the middle of the screen, as an attribute bar shows it.
UIBase* OpenDesTipBubble() {
  UIDesTipBubbleData data;
  data.Name = UtilExtension::AsLocalization("攻击力");
  data.Des = UtilExtension::AsLocalization("攻击力_描述");
  const engine::Vec3 world = Util::ScreenPointToWorldPoint(engine::ui::Canvas::ScreenSize() * 0.5f, 0);
  return UIDesTipBubble::ToShowByWorldPosition(world.x, world.y, nullptr, std::move(data));
}

// The splash closing over the home screen and under the shell's bars, as a
// run starts from there; without a midpoint action it only plays.
UIBase* OpenSplash() {
  OpenPanel(PanelID::UINavigationBar, UILevel::CanvasPanel);
  return OpenListedPanel<UISplash>(UILevel::PopUI, std::make_shared<UISplashData>());
}

constexpr PanelEntry kCorePanels[] = {
    ListedPanel<UIDesTipBubble>(kCore, &OpenDesTipBubble),
    // The splash plays its short fade and closes by itself.
    ListedPanel<UISplash>(kCore, &OpenSplash, 0.2f),
};

}  // namespace

PanelList CorePanels() { return kCorePanels; }

void RegisterCorePanels() { RegisterPanels(kCorePanels); }

}  // namespace Ostrel
