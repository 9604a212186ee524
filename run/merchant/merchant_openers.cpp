/*
 * Opens the three merchant panels by filling a data record for each and handing it to the UI
 * manager at the pop-up level. The continuation travels inside the record. With no UI manager the
 * record is simply dropped, and the continuation never runs.
 */
#include "run/merchant/merchant_openers.h"

#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"

namespace Ostrel::Merchant {

bool OpenSlotMachine(CharacterBase* hero, std::function<void()> then) {
  auto record = std::make_shared<UISlotMachineData>();
  record->CharacterBase = hero;
  record->CallBack = std::move(then);
  UIManager* ui = GameEntry::UI();
  return ui && ui->OpenUI<UISlotMachine>(UILevel::PopUI, record);
}

bool OpenMerchantWheel(CharacterBase* hero, std::function<void(const WheelReward&)> then) {
  auto record = std::make_shared<UIAdvWheelData>();
  // Replaces the default that the record's constructor took from SceneHero, so a null hero stays
  // null and the wheel skips its effects on the hero.
  record->CharacterBase = hero;
  record->CallBack = std::move(then);
  UIManager* ui = GameEntry::UI();
  return ui && ui->OpenUI<UIAdvWheel>(UILevel::PopUI, record);
}

bool OpenTreeHouseChoice(CharacterBase* hero, std::function<void()> then) {
  auto record = std::make_shared<UIMixedChooseSkillData>();
  record->CharacterBase = hero;
  record->ChooseCount = 5;
  record->ChooseType = -1;
  record->IsAllUpdate = false;
  record->Action = std::move(then);
  UIManager* ui = GameEntry::UI();
  return ui && ui->OpenUI<UIMixedChooseSkill>(UILevel::PopUI, record);
}

}  // namespace Ostrel::Merchant
