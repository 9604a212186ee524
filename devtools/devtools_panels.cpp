/*
 * Lists the panels of the developer tools and registers them. Each table entry ties a panel type
 * to the devtools group, and those that need data to show anything name a function that opens them
 * with a sample. RegisterDevtoolsPanels passes the same table to RegisterPanels and to the game's
 * panel list, so the two agree.
 */
#include "devtools/devtools_panels.h"

#include <memory>
#include <utility>

#include "devtools/gm/ui_gm_panel.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/testing/testing_menus.h"
#include "devtools/testing/ui_testing_button.h"
#include "devtools/testing/ui_testing_tip_bubble.h"
#include "devtools/ui_dev_console.h"
#include "engine/ui/canvas.h"
#include "flow/flow_panels.h"

namespace Ostrel {

namespace {

constexpr std::string_view kDevtools = "devtools";

// Opens the equipment skill editor with a pet skill as its sample.
UIBase* OpenPetSkillEditorSample() {
  auto data = std::make_shared<UIEquipmentSkillEditorData>();
  data->SkillType = SkillType::Pet;
  return OpenListedPanel<UIEquipmentSkillEditor>(UILevel::PopUI, std::move(data));
}

// The bubble as a testing button shows it, with the chest menu.
UIBase* OpenTestingBubble() {
  UITreasureChestsTesting menu;
  UITestingTipBubbleData data;
  data.EuiTestingButtonEnum = menu.Id();
  data.TypeList = menu.Parse();
  // At the corner where a screen's testing button first sits.
  UITestingTipBubble* bubble = UITestingTipBubble::InShowPrevDo(data);
  // With no bubble there is nothing to place, and the null goes back to the caller.
  if (bubble) {
    const engine::Vec2 canvas = engine::ui::Canvas::Primary()->canvasSize();
    // The x is measured back from the right edge: with a margin of 100, a canvas 1080 wide would
    // give 980.
    bubble->SetPositionByWorldPoint(canvas.x - UITestingButton::kRightMargin, UITestingButton::kTop);
  }
  return bubble;
}

constexpr PanelEntry kDevtoolsPanels[] = {
    ListedPanel<UIDevConsole, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UIGMPanel, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UISkillEditor, UILevel::PopUI>(kDevtools),
    ListedPanel<UIEquipmentSkillEditor>(kDevtools, OpenPetSkillEditorSample),
    ListedPanel<UITestingTipBubble>(kDevtools, &OpenTestingBubble),
    ListedPanel<UILevelEditor, UILevel::PopUI>(kDevtools),
};

}  // namespace

PanelList DevtoolsPanels() { return kDevtoolsPanels; }

void RegisterDevtoolsPanels() {
  RegisterPanels(kDevtoolsPanels);
  AddGamePanelList(DevtoolsPanels());
}

}  // namespace Ostrel
