// PetData as the player's pet of its kind: level, deployment, upgrade values,
// passives, level-ups and reset, cultivation lines, its skill, and its share
// of the sheet.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/serialization.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Works out a pet's values, costs, passives and shares from the level, super level and cultivation
// lines stored under its ID. Flat stats and cultivation lines count only while the pet is
// deployed, whereas the percent bonuses from its level count in either case. Changes to level,
// super level or lines go through ChangeSource on the player manager, with one function that lists
// the affected shares and one that makes the change. Rolled lines wait in a temporary list until
// ChangeCultivationData makes them the applied ones.
template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = it->template get<T>();
}

// Flat stats and lines: what a deployed pet adds.
void Shares(const PetData& pet, AttributeShares& out) {
  // Lists just what comes and goes with deployment. The percent bonuses are left out because
  // LevelShares counts them for a pet that is not deployed as well.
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

// Stored levels run from 0, so this is the hundredth. LvPreview and the passive texts count from 1
// instead.
constexpr int kTopLevel = 99;
// PassiveStepText picks a name by step % 4, so this order has to follow the levels at which
// SkillLv, OtherAtk, OtherDef and OtherHp rise.
constexpr const char* kPassiveNames[4] = {"宠物技能等级", "主角攻击", "主角防御", "主角生命"};

void SendRefresh(PetData* pet) { EventManager::Send(EventID::RefreshPet, MakeEventArgs(pet)); }

void CountLevels(int levels) {
  if (CollectionManager* collection = GameEntry::Collection())
    collection->CompleteAchievement(CollectionAchievement::宠物升级, levels);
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
  // Starts from the current value, so a missing or null key leaves the attribute as it was. It is
  // stored as a number, so renumbering AttributeID would change what saved lines mean.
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
void PetData::SetSuperLv(int value) const { Store().SetInt("PetSuperLv" + ID, value); }
bool PetData::IsEquipped() const { return Store().GetBool("PetIsEquipped" + ID, false); }
void PetData::SetIsEquipped(bool value) const { Store().SetBool("PetIsEquipped" + ID, value); }

int PetData::GetValue(int type, int level) const {
  if (level < 0 || level >= 100 || type < 0) return 0;
  // Row ids count from 1: stored level 0 reads row 1 and level 99 reads row 100.
  const PetUpgradeData* row = GameEntry::Data()->GetPetUpgradeData(static_cast<PetUpgradeID>(level + 1));
  if (!row) return 0;
  const std::vector<int>* list = UpgradeList(*row, Rare);
  if (!list || type >= static_cast<int>(list->size())) return 0;
  const int super = SuperLv();
  // Super levels below 2 give no bonus, and each one from 2 on adds 15 percent. A table value of
  // 10 at super level 2 becomes 11.5 and is cut to 11.
  const float factor = super >= 2 ? 1.0f + 0.15f * static_cast<float>(super - 1) : 1.0f;
  return static_cast<int>(static_cast<float>((*list)[static_cast<std::size_t>(type)]) * factor);
}

std::vector<CultivationData> PetData::CultivationDatas() const {
  return Store().GetObject<Serialization<CultivationData>>("PetCultivationDatas" + ID).ToList();
}

void PetData::SetCultivationDatas(const std::vector<CultivationData>& lines) const {
  Store().SetObject("PetCultivationDatas" + ID, Serialization<CultivationData>(lines));
}

std::vector<CultivationData> PetData::TempCultivationDatas() const {
  return Store().GetObject<Serialization<CultivationData>>("TempPetCultivationDatas" + ID).ToList();
}

void PetData::SetTempCultivationDatas(const std::vector<CultivationData>& lines) const {
  Store().SetObject("TempPetCultivationDatas" + ID, Serialization<CultivationData>(lines));
}

int PetData::CurUsedSelfCount() const {
  int sum = 0;
  // Type 0 is the price in copies of the pet, and type 1 the price in cookies. Both ends count: at
  // level 2 the values of levels 0, 1 and 2 are added.
  for (int l = 0, top = Level(); l <= top; ++l) sum += GetValue(0, l);
  return sum;
}

int PetData::CurUsedPetCookieCount() const {
  int sum = 0;
  for (int l = 0, top = Level(); l <= top; ++l) sum += GetValue(1, l);
  return sum;
}

int PetData::LvPreview() const {
  const int level = Level();
  const double copies = SelfCount();
  const double cookies = GameEntry::Data()->PetCookie();
  int reached = 0;
  double needCopies = 0, needCookies = 0;
  for (int t = level + 1; t <= kTopLevel; ++t) {
    needCopies += GetValue(0, t);
    needCookies += GetValue(1, t);
    if (needCopies > copies || needCookies > cookies) break;
    ++reached;
  }
  // Counted from 1: stored level 4 with three affordable steps gives 4 + 1 + 3 = 8, and with none
  // it gives 5, the present level.
  return level + 1 + reached;
}

int PetData::SkillLv() const {
  const int l = Level();
  return l >= 79 ? 4 : l >= 59 ? 3 : l >= 39 ? 2 : l >= 19 ? 1 : 0;
}

int PetData::BasicOtherValue() const {
  static constexpr int kFactor[] = {3, 3, 4, 4, 5, 5, 6};
  return Rare >= 0 && Rare < 7 ? kFactor[Rare] : 0;
}

int PetData::OtherAtk() const {
  const int l = Level();
  // Up to stored level 84 the gains come twenty levels apart, at 4, 24, 44, 64 and 84. Level 50
  // has passed three, so a Rare of 2 gives 4 x 3 = 12 percent. Defence follows five levels after
  // attack, and HP five after defence.
  const int step = l > 98 ? 6 : l > 83 ? 5 : l >= 64 ? 4 : l > 43 ? 3 : l > 23 ? 2 : l > 3 ? 1 : 0;
  return BasicOtherValue() * step;
}

int PetData::OtherDef() const {
  const int l = Level();
  const int step = l > 88 ? 5 : l > 68 ? 4 : l > 48 ? 3 : l > 28 ? 2 : l > 8 ? 1 : 0;
  return BasicOtherValue() * step;
}

int PetData::OtherHp() const {
  const int l = Level();
  const int step = l > 93 ? 5 : l > 73 ? 4 : l > 53 ? 3 : l > 33 ? 2 : l > 13 ? 1 : 0;
  return BasicOtherValue() * step;
}

void PetData::LevelShares(AttributeShares& out) const {
  // Cultivation lines are not listed, because a level change leaves them as they are. The percent
  // values stay outside the check, since they count without deployment.
  if (IsEquipped()) {
    out.push_back({AttributeID::生命, static_cast<float>(CurHp())});
    out.push_back({AttributeID::攻击力, static_cast<float>(CurAtk())});
    out.push_back({AttributeID::防御, static_cast<float>(CurDef())});
  }
  out.push_back({AttributeID::生命值百分比, static_cast<float>(OtherHp())});
  out.push_back({AttributeID::攻击力百分比, static_cast<float>(OtherAtk())});
  out.push_back({AttributeID::防御百分比, static_cast<float>(OtherDef())});
}

void PetData::SetAttribute() {
  AddAtk = CurAtk();
  AddDef = CurDef();
  AddHp = CurHp();
}

void PetData::GetAttribute() {
  engine::log::Infof(
      "攻击力增加<color=green>{0}</color>\n防御力增加<color=green>{1}</color>\n生命值增加<color=green>{2}</color>",
      CurAtk() - AddAtk, CurDef() - AddDef, CurHp() - AddHp);
}

// Steps 2 to 7 of a level change: the sheet around it, the power, the log
// and the refresh.
void PetData::LevelTo(int level) {
  SetAttribute();
  // The shares are handed over as a function because their values depend on the level that the
  // second function sets. A list built here would hold the old numbers.
  GameEntry::PlayerData()->ChangeSource([this](AttributeShares& out) { LevelShares(out); },
                                        [this, level] { SetLevel(level); });
  GetAttribute();
  SendRefresh(this);
}

bool PetData::DoLevelUp() {
  if (Level() >= kTopLevel) {
    engine::log::Errorf("{}已满级,无法继续升级", ID);
    return false;
  }
  DataManager& data = *GameEntry::Data();
  const int copies = CurNeedSelfCount(), cookies = CurNeedPetCookieCount();
  if (SelfCount() < copies || data.PetCookie() < cookies) {
    engine::log::Errorf("材料不足,无法升级宠物{}", ID);
    return false;
  }
  SetSelfCount(SelfCount() - copies);
  if (cookies > 0) data.UsePetCookie(cookies);
  LevelTo(Level() + 1);
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::宠物升级, 1);
  CountLevels(1);
  return true;
}

void PetData::OnClickLevelUp() {
  const int level = Level();
  if (level > 98) {
    engine::log::Errorf("{}已满级,无法继续升级", ID);
    return;
  }
  DataManager& data = *GameEntry::Data();
  const int copies = SelfCount();
  const double cookies = data.PetCookie();
  int n = 0, needCopies = 0, needCookies = 0;
  for (int t = level + 1; t <= kTopLevel; ++t) {
    const int c = GetValue(0, t), k = GetValue(1, t);
    // A step is taken only if both totals still fit. With 10 copies, enough cookies and prices of
    // 3, 4 and 5 copies, two steps fit for 7; the third would need 12.
    if (needCopies + c > copies || needCookies + k > cookies) break;
    needCopies += c;
    needCookies += k;
    ++n;
  }
  if (n == 0) return;
  CountLevels(n);
  SetSelfCount(copies - needCopies);
  if (needCookies > 0) data.UsePetCookie(needCookies);
  LevelTo(level + n);
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::宠物升级, n);
}

std::vector<RewardData> PetData::ResetPet() {
  SetAttribute();
  // The refund is worked out before the level falls to 0, because the sums run up to the stored
  // level.
  std::vector<RewardData> refund = {RewardData(GetPetId(), CurUsedSelfCount()),
                                    RewardData(RewardID::宠物饼干, CurUsedPetCookieCount())};
  const int copies = CurUsedSelfCount(), cookies = CurUsedPetCookieCount();
  if (copies > 0) SetSelfCount(SelfCount() + copies);
  if (cookies > 0) GameEntry::Data()->AddPetCookie(cookies);
  GameEntry::PlayerData()->ChangeSource([this](AttributeShares& out) { LevelShares(out); }, [this] { SetLevel(0); },
                                        IsEquipped() ? PowerNotice::Always : PowerNotice::Never);
  GetAttribute();
  SendRefresh(this);
  return refund;
}

void PetData::DoSuperLevelUp() {
  const bool deployed = IsEquipped();
  GameEntry::PlayerData()->ChangeSource(
      [this](AttributeShares& out) {
        // The percent bonuses follow level and Rare, not the super level, so only the flat stats
        // are listed, and nothing for a pet that is not deployed.
        if (!IsEquipped()) return;
        out.push_back({AttributeID::生命, static_cast<float>(CurHp())});
        out.push_back({AttributeID::攻击力, static_cast<float>(CurAtk())});
        out.push_back({AttributeID::防御, static_cast<float>(CurDef())});
      },
      [this] { SetSuperLv(SuperLv() + 1); }, deployed ? PowerNotice::Always : PowerNotice::Never);
  SendRefresh(this);
}

void PetData::ChangeTempCultivationData(std::vector<CultivationData> datas) {
  const std::vector<CultivationData> applied = CultivationDatas();
  // A short roll grows so that every locked line keeps its place.
  if (datas.size() < applied.size()) datas.resize(applied.size());
  for (std::size_t i = 0; i < applied.size(); ++i)
    if (applied[i].IsLock) datas[i] = applied[i];
  SetTempCultivationDatas(datas);
}

void PetData::ChangeCultivationData() {
  std::vector<CultivationData> pending = TempCultivationDatas();
  if (pending.empty()) return;
  // Each line, kept or new, gets a fresh GUID, so a copy held from before no longer matches in
  // LockCultivationData or UnlockCultivationData.
  for (CultivationData& line : pending) line.GUID = engine::Guid::NewText();
  auto lines = [this](AttributeShares& out) {
    if (!IsEquipped()) return;
    for (const CultivationData& line : CultivationDatas()) out.push_back({line.AttributeID, line.ValueUp});
  };
  // The change captures pending by reference, so it has to run before this function returns.
  GameEntry::PlayerData()->ChangeSource(
      lines, [this, &pending] { SetCultivationDatas(pending); },
      IsEquipped() ? PowerNotice::Always : PowerNotice::Never);
  SetTempCultivationDatas({});
}

bool PetData::LockCultivationData(const CultivationData& data) {
  std::vector<CultivationData> lines = CultivationDatas();
  const auto locked = std::count_if(lines.begin(), lines.end(), [](const CultivationData& l) { return l.IsLock; });
  // At least one line must stay unlocked: of three lines a second may be locked, but not the
  // third. A pet with one line or none is refused.
  if (locked + 1 >= static_cast<std::ptrdiff_t>(lines.size())) return false;
  // An empty GUID matches nothing; without that test it would match every line that has none.
  for (CultivationData& line : lines)
    if (!data.GUID.empty() && line.GUID == data.GUID) line.IsLock = true;
  SetCultivationDatas(lines);
  return true;
}

void PetData::UnlockCultivationData(const CultivationData& data) {
  std::vector<CultivationData> lines = CultivationDatas();
  for (CultivationData& line : lines)
    if (!data.GUID.empty() && line.GUID == data.GUID) line.IsLock = false;
  SetCultivationDatas(lines);
}

std::string PetData::PassiveStepText(int step) const {
  // Step 9 gives 9 % 4 = 1, an attack bonus, which reads +4% for a Rare of 2. Remainder 0 is the
  // skill step, which adds a level instead of a percentage.
  const int index = step % 4;
  const std::string name = UtilExtension::AsLocalization(kPassiveNames[index]);
  if (index == 0) return name + "+1";
  return name + "+" + std::to_string(BasicOtherValue()) + "%";
}

std::vector<std::string> PetData::GetAllPassive() const {
  std::vector<std::string> texts;
  texts.reserve(20);
  for (int step = 1; step <= 20; ++step) texts.push_back(PassiveStepText(step));
  return texts;
}

std::string PetData::GetPassiveByLevel(int level) const {
  if (level <= 0 || level >= 100) return {};
  // The level counts from 1 here: 45 is step 9, an attack step, and matches the third gain of
  // OtherAtk at stored level 44.
  return PassiveStepText(level / 5);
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
  // The stats and lines must match what the sheet holds for this pet. A direct SetLevel or
  // SetCultivationDatas while deployed would make this subtract other numbers than were added.
  AttributeShares shares;
  Shares(*this, shares);
  GameEntry::PlayerData()->Sheet().ApplyShares(shares, -1);
  SetIsEquipped(false);
}

}  // namespace Ostrel
