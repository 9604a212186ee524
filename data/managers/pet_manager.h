#pragma once
#include <vector>

#include "data/tables/pet_tables.h"
#include "core/singleton.h"

namespace Ostrel {

class PetManager : public Singleton<PetManager> {
 public:
  // ---- Owned pets and draws (defined in data/rewards/pet_holding.cpp)
  // A pet of rarity rare (0..6) drawn uniformly; null when there is none.
  PetData* GetRandomPetDataByRare(int rare);
  // The owned pets in table order, a new list each time.
  std::vector<PetData*> CurPlayerPets();

 protected:
  void OnSingletonInit() override {}
};

}  // namespace Ostrel
