#include "battle/sim/affixes/equipment_passive_affixes.h"

#include "core/kernel/game_entry.h"
#include "data/managers/player_data_manager.h"

namespace Ostrel {

void EquipmentPassiveAffix::OnSetEquipment() {
  SkillAffixEffectData::OnSetEquipment();
  Move(+1);
}

void EquipmentPassiveAffix::OnUnloadEquipment() {
  SkillAffixEffectData::OnUnloadEquipment();
  Move(-1);
}

// The amount goes through the sheet's running total, so taking it off
// restores the row bit for bit; a row the sheet lacks is logged there.
void EquipmentPassiveAffix::Move(int sign) const {
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player) return;
  player->Sheet().ApplyShares({{attribute_, fixed_ ? amount_ : ValueUp}}, sign);
}

}  // namespace Ostrel
