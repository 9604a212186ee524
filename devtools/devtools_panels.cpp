#include "devtools/devtools_panels.h"

#include "devtools/gm/ui_gm_panel.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/ui_dev_console.h"
#include "flow/flow_panels.h"

namespace Ostrel {

namespace {

constexpr std::string_view kDevtools = "devtools";

constexpr PanelEntry kDevtoolsPanels[] = {
    ListedPanel<UIDevConsole, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UIGMPanel, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UISkillEditor, UILevel::PopUI>(kDevtools),
    ListedPanel<UILevelEditor, UILevel::PopUI>(kDevtools),
};

}  // namespace

PanelList DevtoolsPanels() { return kDevtoolsPanels; }

void RegisterDevtoolsPanels() {
  RegisterPanels(kDevtoolsPanels);
  AddGamePanelList(DevtoolsPanels());
}

}  // namespace Ostrel
