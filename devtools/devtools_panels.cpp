#include "devtools/devtools_panels.h"

#include <memory>
#include <utility>

#include "devtools/gm/ui_gm_panel.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/ui_dev_console.h"
#include "flow/flow_panels.h"

namespace Ostrel {

namespace {

constexpr std::string_view kDevtools = "devtools";

UIBase* OpenPetSkillEditorSample() {
  auto data = std::make_shared<UIEquipmentSkillEditorData>();
  data->SkillType = SkillType::Pet;
  return OpenListedPanel<UIEquipmentSkillEditor>(UILevel::PopUI, std::move(data));
}

constexpr PanelEntry kDevtoolsPanels[] = {
    ListedPanel<UIDevConsole, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UIGMPanel, UILevel::CanvasPanel>(kDevtools),
    ListedPanel<UISkillEditor, UILevel::PopUI>(kDevtools),
    ListedPanel<UIEquipmentSkillEditor>(kDevtools, OpenPetSkillEditorSample),
};

}  // namespace

PanelList DevtoolsPanels() { return kDevtoolsPanels; }

void RegisterDevtoolsPanels() {
  RegisterPanels(kDevtoolsPanels);
  AddGamePanelList(DevtoolsPanels());
}

}  // namespace Ostrel
