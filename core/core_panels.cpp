#include "core/core_panels.h"

#include "core/format/util_extension.h"
#include "core/guide/ui_guide_panels.h"
#include "core/navigation/ui_navigation_bar.h"
#include "core/navigation/ui_resource_bar.h"
#include "core/tips/ui_des_tip_bubble.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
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

// A finger over the middle of the screen, as a guide points it at a widget.
UIBase* OpenFinger() {
  UIFinger* finger = GameEntry::UI()->OpenUI<UIFinger>(UILevel::CanvasPanel);
  if (finger) finger->PointAt({0, 0, 0}, true);
  return finger;
}

constexpr PanelEntry kCorePanels[] = {
    ListedPanel<UIDesTipBubble>(kCore, &OpenDesTipBubble),
    // The shell as the loading screen opens it: the home tab with its screen and the resource bar.
    ListedPanel<UINavigationBar, UILevel::CanvasPanel>(kCore),
    ListedPanel<UIResourceBar, UILevel::CanvasPanel>(kCore),
    ListedPanel<UIGuideMask, UILevel::CanvasPanel>(kCore),
    ListedPanel<UIFinger>(kCore, &OpenFinger),
};

}  // namespace

PanelList CorePanels() { return kCorePanels; }

void RegisterCorePanels() { RegisterPanels(kCorePanels); }

}  // namespace Ostrel
