#include "devtools/devtools_panels.h"

#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "devtools/gm/ui_gm_panel.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/testing/testing_menus.h"
#include "devtools/testing/ui_testing_tip_bubble.h"
#include "devtools/ui_dev_console.h"
#include "flow/flow_panels.h"

namespace Ostrel {

namespace {

constexpr std::string_view kDevtools = "devtools";

// The bubble as a testing button shows it, with the chest menu.
UIBase* OpenTestingBubble() {
  UITreasureChestsTesting menu;
  UITestingTipBubbleData data;
  data.EuiTestingButtonEnum = menu.Id();
  data.TypeList = menu.Parse();
  return UITestingTipBubble::ToShow(GameEntry::UI()->GetUIRoot()->transform(), std::move(data));
}

constexpr PanelEntry kDevtoolsPanels[] = {
    ListedPanel<UIDevConsole, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UIGMPanel, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UISkillEditor, UILevel::PopUI>(kDevtools),
    ListedPanel<UITestingTipBubble>(kDevtools, &OpenTestingBubble),
};

}  // namespace

PanelList DevtoolsPanels() { return kDevtoolsPanels; }

void RegisterDevtoolsPanels() {
  RegisterPanels(kDevtoolsPanels);
  AddGamePanelList(DevtoolsPanels());
}

}  // namespace Ostrel
