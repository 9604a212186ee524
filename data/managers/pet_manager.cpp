/*
 * Draws pets from eggs and rolls cultivation lines, both by weights taken from the table row of
 * the current level. OnSingletonInit must run first, as it fills the row lists that the draws and
 * the rarity cache read. GetPetDatas and TryGetCultivationDatas follow the same path: pick the
 * row, draw with PickWeighted, then add experience and raise the level at most once. Levels and
 * experience are kept in the store and read afresh on each use.
 */
#include "data/managers/pet_manager.h"

#include <cstdlib>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

constexpr const char* kFirstPetKey = "FirstPet";
// Draws tried before an egg falls back to the nearest rarity that has pets.
constexpr int kEggRedraws = 8;

// Level 7 in a table of 5 rows gives the last row, and a negative level gives the first, so levels
// can keep rising past the end of the table.
template <class Row>
const Row* RowAt(const std::vector<Row*>& rows, int level) {
  if (rows.empty()) return nullptr;
  const int i = level < 0 ? 0 : level;
  return i < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(i)] : rows.back();
}

// The first index whose cumulative weight holds a uniform draw from 0 to the
// sum (both ends included); -1 when the weights sum to nothing. Indices
// without weight are never taken.
int PickWeighted(const float* weights, int count) {
  // With weights 50, 0, 30 the sum is 80: a draw of 50 takes index 0 and a draw of 60 takes index
  // 2. The second loop adds the same weights in the same order, so a draw equal to the sum still
  // finds an index.
  float sum = 0;
  for (int i = 0; i < count; ++i) sum += weights[i] > 0 ? weights[i] : 0;
  if (sum <= 0) return -1;
  const float draw = engine::Random::Range(0.0f, sum);
  float cumulative = 0;
  for (int i = 0; i < count; ++i) {
    if (weights[i] <= 0) continue;
    cumulative += weights[i];
    if (cumulative >= draw) return i;
  }
  return -1;
}

// The case numbers must follow the order of the weights array in TryGetCultivationDatas, because
// the index drawn there selects the range here.
const std::vector<float>* QualityRange(const PetCultivationData& row, int quality) {
  switch (quality) {
    case 0: return &row.NUp;
    case 1: return &row.RUp;
    case 2: return &row.SUp;
    case 3: return &row.SRUp;
    case 4: return &row.SSRUp;
    case 5: return &row.URUp;
    case 6: return &row.MRUp;
    case 7: return &row.ZBUp;
    default: return nullptr;
  }
}

// The list points into the vector it is given and owns nothing, so that vector must not grow or be
// replaced while the list is in use.
template <class Row>
std::vector<Row*> Pointers(std::vector<Row>& rows) {
  std::vector<Row*> list;
  list.reserve(rows.size());
  for (Row& row : rows) list.push_back(&row);
  return list;
}

}  // namespace

void PetManager::OnSingletonInit() {
  DataManager& data = *GameEntry::Data();
  EggProbabilityDatas = Pointers(data.GetAllPetEggProbabilityData());
  CultivationProbabilityDatas = Pointers(data.GetAllPetCultivationProbabilityData());
  CultivationDatas = Pointers(data.GetAllPetCultivationData());
  PetDatas = Pointers(data.GetAllPetData());
  if (!Store().GetBool(kFirstPetKey, false)) {
    // The flag is stored before the grant, so the grant is attempted once per save, even if the
    // pet's row is missing.
    Store().SetBool(kFirstPetKey, true);
    if (PetData* first = data.GetPetData(kFirstPet)) first->AddSelfCount(1);
    else engine::log::Errorf("初始宠物{}不存在", IdName(kFirstPet));
  }
}

// These accessors go straight to the store and change no member, which is why the setters can be
// const.
int PetManager::EggLv() const { return Store().GetInt("PetEggLv", 0); }
void PetManager::SetEggLv(int value) const { Store().SetInt("PetEggLv", value); }
int PetManager::EggExp() const { return Store().GetInt("PetEggExp", 0); }
void PetManager::SetEggExp(int value) const { Store().SetInt("PetEggExp", value); }
int PetManager::CultivationLv() const { return Store().GetInt("PetCultivationLv", 0); }
void PetManager::SetCultivationLv(int value) const { Store().SetInt("PetCultivationLv", value); }
int PetManager::CultivationExp() const { return Store().GetInt("PetCultivationExp", 0); }
void PetManager::SetCultivationExp(int value) const { Store().SetInt("PetCultivationExp", value); }
bool PetManager::SkipDrawAnimation() const { return Store().GetBool("PetManager_SkipDrawAnimation", false); }
void PetManager::SetSkipDrawAnimation(bool value) const { Store().SetBool("PetManager_SkipDrawAnimation", value); }

const PetEggProbabilityData* PetManager::CurEggRow() const { return RowAt(EggProbabilityDatas, EggLv()); }
const PetCultivationProbabilityData* PetManager::CurCultivationRow() const {
  return RowAt(CultivationProbabilityDatas, CultivationLv());
}
// An empty table gives 0, which the draw code takes as no level to reach: experience then just
// adds up.
int PetManager::CurNeedEggExp() const { return CurEggRow() ? CurEggRow()->PetEgg : 0; }
int PetManager::CurNeedCultivationExp() const { return CurCultivationRow() ? CurCultivationRow()->PetStone : 0; }
int PetManager::CurCultivationAttributeCount() const {
  return CurCultivationRow() ? CurCultivationRow()->AttributeCount : 0;
}

std::vector<PetData*> PetManager::GetPetDatas(int eggcount) {
  std::vector<PetData*> pets;
  if (eggcount <= 0) return pets;
  if (GameManager* gm = GameEntry::GM()) gm->ShowGradientUI(GradientPanelID::宠物好礼);
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::开启宠物蛋, eggcount);
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::宠物抽取次数, {eggcount});
  // The row is chosen before any experience is added, so the whole batch is drawn with the odds of
  // the level held at the start.
  const PetEggProbabilityData* row = CurEggRow();
  if (!row) {
    engine::log::Error("宠物蛋概率表为空,无法抽取宠物");
    return pets;
  }
  const std::vector<float> weights = row->ToArray();
  pets.reserve(static_cast<std::size_t>(eggcount));
  for (int egg = 0; egg < eggcount; ++egg) {
    PetData* pet = nullptr;
    int rare = -1;
    for (int tries = 0; !pet && tries < kEggRedraws; ++tries) {
      // If the weights sum to nothing, rare stays -1 and the fallback search below works upwards
      // from rarity 0.
      rare = PickWeighted(weights.data(), static_cast<int>(weights.size()));
      if (rare >= 0 && !GetPetListByRare(rare).empty()) pet = GetRandomPetDataByRare(rare);
    }
    // A paid egg always gives a pet: the nearest rarity that has one.
    for (int d = 0; !pet && d < 7; ++d)
      for (int r : {rare - d, rare + d})
        if (!pet && r >= 0 && r <= 6 && !GetPetListByRare(r).empty()) pet = GetRandomPetDataByRare(r);
    if (pet) pets.push_back(pet);
    else engine::log::Error("宠物表中没有可抽取的宠物");
  }
  // The need is that of the level before the rise, and what is left over is kept. With need 30 and
  // 25 stored, 10 eggs make 35: one level up, 5 left. A remainder that already covers the next
  // level waits for the next call.
  const int need = CurNeedEggExp();
  int exp = EggExp() + eggcount;
  if (need > 0 && exp >= need) {
    exp -= need;
    SetEggLv(EggLv() + 1);
    if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::宠物抽取等级, {EggLv()});
  }
  SetEggExp(exp);
  return pets;
}

bool PetManager::TryGetCultivationDatas(std::vector<CultivationData>& datas) {
  datas.clear();
  DataManager& data = *GameEntry::Data();
  // The checks come before any stones are spent, so a false return costs nothing; 199 stones fail
  // and 200 pass.
  if (data.PetStone() < PetRaisingNeed) return false;
  const PetCultivationProbabilityData* row = CurCultivationRow();
  if (!row || CultivationDatas.empty()) {
    engine::log::Error("宠物培育表为空,无法培育");
    return false;
  }
  const float weights[] = {row->NP, row->RP, row->SP, row->SRP, row->SSRP, row->URP, row->MRP, row->ZBP};
  // Each line draws its attribute uniformly and independently, so one roll can hold the same
  // attribute twice.
  for (int i = 0; i < row->AttributeCount; ++i) {
    const PetCultivationData& kind = *CultivationDatas[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(CultivationDatas.size())))];
    CultivationData line;
    line.AttributeID = ParseIdOr<AttributeID>(kind.AttributeId);
    const int quality = PickWeighted(weights, 8);
    const std::vector<float>* range = quality >= 0 ? QualityRange(kind, quality) : nullptr;
    // Without a drawn quality or a range of two values, the line is still added, with its quality
    // and values left at their defaults.
    if (range && range->size() >= 2) {
      line.QualityLv = quality;
      line.ValueUp = engine::Random::Range((*range)[0], (*range)[1]);
      line.MaxValue = (*range)[1];
    }
    datas.push_back(std::move(line));
  }
  data.UsePetStone(PetRaisingNeed);
  const int need = CurNeedCultivationExp();
  // Experience grows by the stones spent. With need 1000 and 900 stored, a roll makes 1100: the
  // level rises by one and 100 remain.
  int exp = CultivationExp() + PetRaisingNeed;
  if (need > 0 && exp >= need) {
    exp -= need;
    SetCultivationLv(CultivationLv() + 1);
    if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::宠物培育等级, {CultivationLv()});
  }
  SetCultivationExp(exp);
  return true;
}

// The separate flag records that a rarity was scanned, so one without pets is not scanned again at
// each call. PetDatas has to be filled before the first request, since later changes to it don't
// reach a cached list. Rarities outside 0 to 9 share one empty list.
const std::vector<PetData*>& PetManager::GetPetListByRare(int rare) {
  static const std::vector<PetData*> kNone;
  if (rare < 0 || rare >= static_cast<int>(_petRareList.size())) return kNone;
  const auto i = static_cast<std::size_t>(rare);
  if (!rareListFilled_[i]) {
    for (PetData* pet : PetDatas)
      if (pet->Rare == rare) _petRareList[i].push_back(pet);
    rareListFilled_[i] = true;
  }
  return _petRareList[i];
}

// An id without a table row is ignored.
void PetManager::AddPetTest(PetID id, int count) {
  if (PetData* pet = GameEntry::Data()->GetPetData(id)) pet->AddSelfCount(count);
}

void PetManager::AddAllPetTest(int count) {
  for (PetData* pet : PetDatas) pet->AddSelfCount(count);
}

}  // namespace Ostrel
