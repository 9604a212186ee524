// PetData as the player's pet of its kind: level, deployment, upgrade values,
// cultivation lines, its skill, and its share of the sheet while deployed.
#include <cmath>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/serialization.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

GameDataManager& Store() { return *GameEntry::GameData(); }

template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = it->template get<T>();
}

// Flat stats and lines: what a deployed pet adds.
void Shares(const PetData& pet, AttributeShares& out) {
  out.push_back({AttributeID::攻击力, static_cast<float>(pet.CurAtk())});
  out.push_back({AttributeID::生命, static_cast<float>(pet.CurHp())});
  out.push_back({AttributeID::防御, static_cast<float>(pet.CurDef())});
  for (const CultivationData& line : pet.CultivationDatas()) out.push_back({line.AttributeID, line.ValueUp});
}

const std::vector<int>* UpgradeList(const PetUpgradeData& row, int rare) {
  switch (rare) {
    case 0: return &row.NPet;
    case 1: return &row.RPet;
    case 2: return &row.SPet;
    case 3: return &row.SRPet;
    case 4: return &row.SSRPet;
    case 5: return &row.URPet;
    case 6: return &row.MRPet;
    default: return nullptr;
  }
}

}  // namespace

void to_json(nlohmann::json& j, const CultivationData& t) {
  j = nlohmann::json{{"QualityLv", t.QualityLv}, {"AttributeID", static_cast<int>(t.AttributeID)},
                     {"ValueUp", t.ValueUp},     {"MaxValue", t.MaxValue},
                     {"IsLock", t.IsLock},       {"GUID", t.GUID}};
}

void from_json(const nlohmann::json& j, CultivationData& t) {
  if (!j.is_object()) throw std::invalid_argument("a cultivation line must be an object");
  Take(j, "QualityLv", t.QualityLv);
  int attribute = static_cast<int>(t.AttributeID);
  Take(j, "AttributeID", attribute);
  t.AttributeID = static_cast<AttributeID>(attribute);
  Take(j, "ValueUp", t.ValueUp);
  Take(j, "MaxValue", t.MaxValue);
  Take(j, "IsLock", t.IsLock);
  Take(j, "GUID", t.GUID);
}

int PetData::Level() const { return Store().GetInt("PetLevel" + ID, 0); }
void PetData::SetLevel(int value) const { Store().SetInt("PetLevel" + ID, value); }
bool PetData::IsEquipped() const { return Store().GetBool("PetIsEquipped" + ID, false); }
void PetData::SetIsEquipped(bool value) const { Store().SetBool("PetIsEquipped" + ID, value); }

int PetData::GetValue(int type, int level) const {
  if (level < 0 || level >= 100 || type < 0) return 0;
  const PetUpgradeData* row = GameEntry::Data()->GetPetUpgradeData(static_cast<PetUpgradeID>(level + 1));
  if (!row) return 0;
  const std::vector<int>* list = UpgradeList(*row, Rare);
  if (!list || type >= static_cast<int>(list->size())) return 0;
  const int super = SuperLv();
  const float factor = super >= 2 ? 1.0f + 0.15f * static_cast<float>(super - 1) : 1.0f;
  return static_cast<int>(static_cast<float>((*list)[static_cast<std::size_t>(type)]) * factor);
}

std::vector<CultivationData> PetData::CultivationDatas() const {
  return Store().GetObject<Serialization<CultivationData>>("PetCultivationDatas" + ID).ToList();
}

void PetData::SetCultivationDatas(const std::vector<CultivationData>& lines) const {
  Store().SetObject("PetCultivationDatas" + ID, Serialization<CultivationData>(lines));
}

std::shared_ptr<SkillData> PetData::Skill() const {
  SkillManager* skills = GameEntry::Skill();
  return skills ? skills->GetSkillData(PetSkill) : nullptr;
}

void PetData::DoEquip() const {
  if (IsEquipped()) return;
  SetIsEquipped(true);
  AttributeShares shares;
  Shares(*this, shares);
  GameEntry::PlayerData()->Sheet().ApplyShares(shares, +1);
}

void PetData::DoUnEquip() const {
  if (!IsEquipped()) return;
  AttributeShares shares;
  Shares(*this, shares);
  GameEntry::PlayerData()->Sheet().ApplyShares(shares, -1);
  SetIsEquipped(false);
}

}  // namespace Ostrel
