/*
 * Holds the table of the run's panels and hands the same table out as a list and to the
 * registration call. Some entries name their layer as a template argument and come without an
 * opener. The others point at one of the small functions above the table; nearly all of those fill
 * a record with fixed sample values and then call OpenListedPanel at the PopUI layer. Control
 * therefore runs from the table entry to its opener, and from there to the panel with its record.
 */
#include "run/run_panels.h"

#include <memory>

#include "data/managers/skill_manager.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/chapters/ui_act_box.h"
#include "run/chapters/ui_star_challenge.h"
#include "run/chapters/ui_star_challenge_reward.h"
#include "run/lucky/ui_big_lucky_count.h"
#include "run/menu/ui_skills_learned.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/minigames/ui_adv_lucky_treasure.h"
#include "run/minigames/ui_adv_treasure_dig.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/ui_battle_tips.h"
#include "run/settlement/ui_revive.h"
#include "run/settlement/ui_settlement.h"
#include "run/skills/ui_choose_skill.h"

namespace Ostrel {

namespace {

// Passed to each entry of the table, so the run's panels all carry the same group name.
constexpr std::string_view kRun = "run";

// The opener is the one place where this entry gets its record and layer, which is why the table
// line below names only the panel and the function.
UIBase* OpenBattleScene() {
  auto record = std::make_shared<UIBattleSceneData>();
  record->Level = 0;
  return OpenListedPanel<UIBattleScene>(UILevel::PopUI, record);
}

// TreasureType is set before opening, since the record goes to OpenListedPanel together with the
// panel's layer.
UIBase* OpenAdvTreasure() {
  auto record = std::make_shared<UIAdvTreasureData>();
  record->TreasureType = 2;
  return OpenListedPanel<UIAdvTreasure>(UILevel::PopUI, record);
}

// The two skills-learned panels need separate openers: this one passes a record with the setting
// layout switched on, the tips one passes no record at all.
UIBase* OpenSkillsLearned() {
  auto record = std::make_shared<UISkillsLearnedData>();
  record->IsSettingLayout = true;
  return OpenListedPanel<UISkillsLearned>(UILevel::PopUI, record);
}

UIBase* OpenSkillsLearnedTips() { return OpenListedPanel<UISkillsLearnedTips>(UILevel::PopUI); }

// A run won on its last day, with a few rewards to show.
UIBase* OpenSettlementWon() {
  // Both day fields hold 30, so the run shown ends on a day equal to the recorded maximum.
  auto record = std::make_shared<UISettlementData>();
  record->IsWin = true;
  record->Level = 1;
  record->AdventureDay = 30;
  record->HistoryMaxAdventure = 30;
  // 1200 gold, 2 bronze chests and 30 diamonds: three different reward kinds with different
  // amounts.
  record->Rewards = {std::make_shared<RewardData>(RewardID::金币, 1200),
                     std::make_shared<RewardData>(RewardID::青铜宝箱, 2),
                     std::make_shared<RewardData>(RewardID::钻石, 30)};
  return OpenListedPanel<UISettlement>(UILevel::PopUI, record);
}

// A won skill's prize card, on a Legend skill of the catalogue.
template <class Panel, class Record>
UIBase* OpenSkillPrize() {
  // Works for any record type that has a SkillData member. Without a skill manager that member
  // keeps its default and the panel is still opened.
  auto record = std::make_shared<Record>();
  if (SkillManager* skills = GameEntry::Skill()) record->SkillData = skills->GetSkillData(std::string_view("大攻击"));
  return OpenListedPanel<Panel>(UILevel::PopUI, record);
}

// The kind of luck and the text are set separately. "-15%" is a literal that nothing here
// computes, so a change of RewardType needs a matching change of Des.
UIBase* OpenWheelReward() {
  auto record = std::make_shared<UIAdvWheelRewardData>();
  record->RewardType = EUiAdvWheelRewardType::BadLuck;
  record->Des = "-15%";
  return OpenListedPanel<UIAdvWheelReward>(UILevel::PopUI, record);
}

// The big-luck draw on a full counter: the reel with its spin button.
class FullLuckyCounter : public LuckyCounterAccess {
 public:
  // These answers are constants: the count stays at 12 of 12 after ToUse, so the counter still
  // reads as full however often it is used.
  bool CanUse() const override { return true; }
  bool ToUse() override { return true; }
  int Count() const override { return 12; }
  int MaxCount() const override { return 12; }
};

// Makes a new FullLuckyCounter on each call, so the panel opened here does not depend on the
// progress of a real run.
UIBase* OpenBigLuckyCount() {
  auto record = std::make_shared<UIBigLuckyCountData>();
  record->LuckyCounterButton = std::make_shared<FullLuckyCounter>();
  return OpenListedPanel<UIBigLuckyCount>(UILevel::PopUI, record);
}

// Settled once the first card has scrolled in and the hero walks; the
// settlement once its entrance has played.
constexpr PanelEntry kRunPanels[] = {
    ListedPanel<UIBattleScene>(kRun, &OpenBattleScene, 1.0f),
    ListedPanel<UISettlement>(kRun, &OpenSettlementWon, 4.0f),
    ListedPanel<UIRevive, UILevel::PopUI>(kRun),
    ListedPanel<UIBattleTips, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvLuckyTreasure, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvTreasureDig, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvAngel, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvDemon, UILevel::PopUI>(kRun, 1.5f),
    // Once the three cards have popped in and the refresh button is up.
    ListedPanel<UIChooseSkill, UILevel::PopUI>(kRun, 1.5f),
    ListedPanel<UIAdvTreasure>(kRun, &OpenAdvTreasure, 1.0f),
    ListedPanel<UISkillsLearned>(kRun, &OpenSkillsLearned, 1.0f),
    ListedPanel<UISkillsLearnedTips>(kRun, &OpenSkillsLearnedTips, 1.0f),
    ListedPanel<UISlotMachine, UILevel::PopUI>(kRun, 2.0f),
    ListedPanel<UISlotMachineAttributesReward, UILevel::PopUI>(kRun),
    ListedPanel<UISlotMachineSkillReward>(kRun,
                                          &OpenSkillPrize<UISlotMachineSkillReward, UISlotMachineSkillRewardData>),
    ListedPanel<UIAdvWheel, UILevel::PopUI>(kRun),
    ListedPanel<UIAdvWheelReward>(kRun, &OpenWheelReward),
    ListedPanel<UIAdvWheelRoulette, UILevel::PopUI>(kRun, 2.5f),
    ListedPanel<UIAdvWheelRouletteReward>(kRun,
                                          &OpenSkillPrize<UIAdvWheelRouletteReward, UIAdvWheelRouletteRewardData>),
    ListedPanel<UIMixedChooseSkill, UILevel::PopUI>(kRun, 1.5f),
    ListedPanel<UIBigLuckyCount>(kRun, &OpenBigLuckyCount),
    // The chapter screens, once their rows are built one a frame.
    ListedPanel<UIACTBox, UILevel::PopUI>(kRun),
    ListedPanel<UIStarChallenge, UILevel::PopUI>(kRun, 1.0f),
    ListedPanel<UIStarChallengeReward, UILevel::PopUI>(kRun, 1.5f),
};

}  // namespace

// kRunPanels has static storage, so its entries stay valid for the life of the program.
PanelList RunPanels() { return kRunPanels; }

// Uses the same array as RunPanels, so a panel added to the table reaches both the list and
// OpenPanel.
void RegisterRunPanels() { RegisterPanels(kRunPanels); }

}  // namespace Ostrel
