// The owned side of pets that granting needs: ownership, spare copies, the
// owned list and the draw by rarity.
#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

bool PetData::IsGet() const { return Store().GetBool("PetIsGet" + ID, false); }
int PetData::SelfCount() const { return Store().GetInt("PetCount" + ID, 0); }
void PetData::SetSelfCount(int value) const { Store().SetInt("PetCount" + ID, value); }
int PetData::SuperLv() const { return Store().GetInt("PetSuperLv" + ID, 0); }

// The first copy becomes the ownership flag and the rest are counted as spares. For a pet not yet
// owned, a count of 3 sets the flag and adds 2 spares; for an owned pet it adds 3. The refresh
// event goes out even when no spare was added.
void PetData::AddSelfCount(int count) {
  if (count <= 0) {
    engine::log::Warningf("宠物{}增加数量无效:{}", ID, count);
    return;
  }
  int spare = count;
  if (!IsGet()) {
    // The first copy is the pet itself.
    Store().SetBool("PetIsGet" + ID, true);
    --spare;
  }
  SetSelfCount(SelfCount() + spare);
  EventManager::Send(EventID::RefreshPet, MakeEventArgs(this));
}

PetData* PetManager::GetRandomPetDataByRare(int rare) {
  // A rarity outside 0 to 6 is logged as an error, while a valid rarity with no pets returns null
  // silently, so callers must handle null in both cases.
  if (rare < 0 || rare > 6) {
    engine::log::Errorf("不存在稀有度为{}的宠物", rare);
    return nullptr;
  }
  const std::vector<PetData*>& candidates = GetPetListByRare(rare);
  if (candidates.empty()) return nullptr;
  // Range gets the size as its upper bound, so this relies on that bound being excluded.
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

std::vector<PetData*> PetManager::CurPlayerPets() {
  std::vector<PetData*> owned;
  for (PetData& pet : GameEntry::Data()->GetAllPetData())
    if (pet.IsGet()) owned.push_back(&pet);
  return owned;
}

}  // namespace Ostrel
