#include "run/run_panels.h"

#include <memory>

#include "run/screen/ui_battle_scene.h"
#include "run/skills/ui_choose_skill.h"

namespace Ostrel {

namespace {

constexpr std::string_view kRun = "run";

UIBase* OpenBattleScene() {
  auto record = std::make_shared<UIBattleSceneData>();
  record->Level = 0;
  return OpenListedPanel<UIBattleScene>(UILevel::PopUI, record);
}

// Settled once the first card has scrolled in and the hero walks.
constexpr PanelEntry kRunPanels[] = {
    {UIBattleScene::Name, &OpenBattleScene, kRun, 1.0f},
    // Once the three cards have popped in and the refresh button is up.
    {UIChooseSkill::Name, [] { return OpenListedPanel<UIChooseSkill>(UILevel::PopUI); }, kRun, 1.5f},
};

}  // namespace

PanelList RunPanels() { return kRunPanels; }

}  // namespace Ostrel
