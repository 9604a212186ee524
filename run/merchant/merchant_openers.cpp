#include "run/merchant/merchant_openers.h"

#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"

namespace Ostrel::Merchant {

void OpenSlotMachine(std::function<void()> then) {
  auto record = std::make_shared<UISlotMachineData>();
  record->CallBack = std::move(then);
  GameEntry::UI()->OpenUI<UISlotMachine>(UILevel::PopUI, record);
}

void OpenMerchantWheel(std::function<void(const WheelReward&)> then) {
  auto record = std::make_shared<UIAdvWheelData>();
  record->CallBack = std::move(then);
  GameEntry::UI()->OpenUI<UIAdvWheel>(UILevel::PopUI, record);
}

void OpenTreeHouseChoice(std::function<void()> then) {
  auto record = std::make_shared<UIMixedChooseSkillData>();
  record->ChooseCount = 5;
  record->ChooseType = -1;
  record->IsAllUpdate = false;
  record->Action = std::move(then);
  GameEntry::UI()->OpenUI<UIMixedChooseSkill>(UILevel::PopUI, record);
}

}  // namespace Ostrel::Merchant
