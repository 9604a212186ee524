#include "run/run_panels.h"

#include <memory>

#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/screen/ui_battle_scene.h"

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
    ListedPanel<UIAdvLuckyTreasure, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvTreasureDig, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvAngel, UILevel::PopUI>(kRun),
    {UIAdvDemon::Name, [] { return OpenListedPanel<UIAdvDemon>(UILevel::PopUI); }, kRun, 1.5f},
};

}  // namespace

PanelList RunPanels() { return kRunPanels; }

}  // namespace Ostrel
