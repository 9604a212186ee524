#include "data/managers/player_data_manager.h"

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"

namespace Ostrel {

void PlayerDataManager::OnSingletonInit() { LoadingDataOnInit(); }

void PlayerDataManager::LoadingDataOnInit() {
  DataManager* data = GameEntry::Data();
  sheet_.Load(data->GetAllAttributeData());
  using A = AttributeID;
  BasicHpData = sheet_.Find(A::生命);
  BasicDefData = sheet_.Find(A::防御);
  BasicAtkData = sheet_.Find(A::攻击力);
  PCTHpData = sheet_.Find(A::生命值百分比);
  PCTAtkData = sheet_.Find(A::攻击力百分比);
  PCTDefData = sheet_.Find(A::防御百分比);
  GlobalHpData = sheet_.Find(A::全局生命值百分比);
  GlobalAtkData = sheet_.Find(A::全局攻击力百分比);
  GlobalDefData = sheet_.Find(A::全局防御百分比);
  BasicWeaponCritData = sheet_.Find(A::武器暴击率);
  BasicComboData = sheet_.Find(A::连击率);
  BasicCounterData = sheet_.Find(A::反击率);
  BasicSkillDMGData = sheet_.Find(A::技能伤害);
}

}  // namespace Ostrel
