#include "run/run_panels.h"

#include <memory>

#include "run/adventures/ui_adv_treasure.h"
#include "run/menu/ui_skills_learned.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

constexpr std::string_view kRun = "run";

UIBase* OpenBattleScene() {
  auto record = std::make_shared<UIBattleSceneData>();
  record->Level = 0;
  return OpenListedPanel<UIBattleScene>(UILevel::PopUI, record);
}

UIBase* OpenAdvTreasure() {
  auto record = std::make_shared<UIAdvTreasureData>();
  record->TreasureType = 2;
  return OpenListedPanel<UIAdvTreasure>(UILevel::PopUI, record);
}

UIBase* OpenSkillsLearned() {
  auto record = std::make_shared<UISkillsLearnedData>();
  record->IsSettingLayout = true;
  return OpenListedPanel<UISkillsLearned>(UILevel::PopUI, record);
}

UIBase* OpenSkillsLearnedTips() { return OpenListedPanel<UISkillsLearnedTips>(UILevel::PopUI); }

// Settled once the first card has scrolled in and the hero walks.
constexpr PanelEntry kRunPanels[] = {
    {UIBattleScene::Name, &OpenBattleScene, kRun, 1.0f},
    {UIAdvTreasure::Name, &OpenAdvTreasure, kRun, 1.0f},
    {UISkillsLearned::Name, &OpenSkillsLearned, kRun, 1.0f},
    {UISkillsLearnedTips::Name, &OpenSkillsLearnedTips, kRun, 1.0f},
};

}  // namespace

PanelList RunPanels() { return kRunPanels; }

}  // namespace Ostrel
