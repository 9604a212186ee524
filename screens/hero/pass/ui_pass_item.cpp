/*
 * Builds a store key from a reward's position, pass level and lane, and reads or sets the claim
 * mark under it.
 */
#include "screens/hero/pass/ui_pass_item.h"

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/rewards/claim_keys.h"

namespace Ostrel {

std::string UIPassItem::ClaimKey(int position, int passLevel, bool paid) {
  return PassClaimKey(position, passLevel, paid);
}

bool UIPassItem::IsClaimed(int position, int passLevel, bool paid) {
  // A key with no stored value reads as unclaimed.
  return GameEntry::GameData()->GetBool(ClaimKey(position, passLevel, paid), false);
}

void UIPassItem::MarkClaimed(int position, int passLevel, bool paid) {
  GameEntry::GameData()->SetBool(ClaimKey(position, passLevel, paid), true);
}

}  // namespace Ostrel
