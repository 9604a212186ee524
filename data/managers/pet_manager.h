#pragma once
// The pets' two random systems and the lists around them: egg draws, whose
// rarity odds rise with an egg level gained by opening eggs, and cultivation
// rolls, whose line count and quality odds rise with a cultivation level
// gained by spending pet stones. Also grants the first pet once.
#include <array>
#include <vector>

#include "core/singleton.h"
#include "data/tables/pet_tables.h"

namespace Ostrel {

class PetManager : public Singleton<PetManager> {
 public:
  // Pet stones per cultivation roll.
  static constexpr int PetRaisingNeed = 200;
  // The pet every new player starts with.
  static constexpr PetID kFirstPet = PetID::熊猫达达;

  std::vector<PetEggProbabilityData*> EggProbabilityDatas;
  std::vector<PetCultivationProbabilityData*> CultivationProbabilityDatas;
  std::vector<PetCultivationData*> CultivationDatas;
  std::vector<PetData*> PetDatas;

  int EggLv() const;
  void SetEggLv(int value) const;
  int EggExp() const;
  void SetEggExp(int value) const;
  int CultivationLv() const;
  void SetCultivationLv(int value) const;
  int CultivationExp() const;
  void SetCultivationExp(int value) const;
  bool SkipDrawAnimation() const;
  void SetSkipDrawAnimation(bool value) const;

  // Rows at the current levels; beyond a table its last row (null only for
  // an empty table).
  const PetEggProbabilityData* CurEggRow() const;
  const PetCultivationProbabilityData* CurCultivationRow() const;
  int CurNeedEggExp() const;
  int CurNeedCultivationExp() const;
  int CurCultivationAttributeCount() const;

  // Draws eggcount pets (shared rows) and raises the egg level by at most
  // one. The caller has paid and grants them. Every entry is a pet: a draw
  // that lands on no pet is drawn again, and after a few misses falls back
  // to the nearest rarity that has pets.
  std::vector<PetData*> GetPetDatas(int eggcount);
  // One cultivation roll for PetRaisingNeed stones: false with an empty list
  // and nothing spent when the stones are short.
  bool TryGetCultivationDatas(std::vector<CultivationData>& datas);

  // A pet of rarity rare (0..6) drawn uniformly; null when there is none.
  PetData* GetRandomPetDataByRare(int rare);
  // Pets of a rarity (0..9) in table order, cached on first request.
  const std::vector<PetData*>& GetPetListByRare(int rare);
  // The owned pets in table order, a new list each time.
  std::vector<PetData*> CurPlayerPets();

  // Developer grants through AddSelfCount.
  void AddPetTest(PetID id, int count);
  void AddAllPetTest(int count);

 protected:
  void OnSingletonInit() override;

 private:
  std::array<std::vector<PetData*>, 10> _petRareList;
  std::array<bool, 10> rareListFilled_{};
};

}  // namespace Ostrel
