// TravelerData: ownership, level and stars, the share of the traveler in
// use, its blessing slots and its active skills.
#include <algorithm>
#include <array>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/serialization.h"
#include "core/sdk/iap_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/traveler_tables.h"
#include "data/travelers/traveler_kinds.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Keeps a traveler's saved state and moves its effect on and off the player. Level, stars,
// blessing slots and the in-use mark are read from the store under keys that end in the traveler's
// ID, while the two global percentages have one key each for all travelers. CurAtk, CurHp and
// CurDef turn that state into numbers, which DoUseTraveler adds to the attribute sheet.
// DoUnUseTraveler works them out anew to subtract them, so any change to level, stars or global
// raises in between must move the share on the sheet too.
constexpr const char* kGlobalAtkUp = "GlobalTravelAtkUp";
constexpr const char* kGlobalHpUp = "GlobalTravelHpUp";

std::string HasGetKey(const std::string& id) { return "TravelerHasGet" + id; }

// The flat share of a traveler in use.
void FlatShares(const TravelerData& t, AttributeShares& out) {
  out.push_back({AttributeID::生命, t.CurHp()});
  out.push_back({AttributeID::攻击力, t.CurAtk()});
  out.push_back({AttributeID::防御, t.CurDef()});
}

// Lists hold level 1 at index 0, and levels above 100 read the entry for 100. A level below 1, or
// one past the end of a shorter list, gives 0 rather than the nearest entry.
float LevelValue(const std::vector<float>& list, int level) {
  const int i = std::min(level, 100) - 1;
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0.0f;
}

// The arguments go str, con, end, though the table below lists 体质 first. A row missing from the
// sheet is logged and the others are still set.
void SetMultipliers(float str, float con, float end) {
  PlayerDataManager& pd = *GameEntry::PlayerData();
  const std::pair<AttributeID, float> values[] = {
      {AttributeID::体质, con}, {AttributeID::力量, str}, {AttributeID::耐力, end}};
  for (auto [id, value] : values) {
    if (auto* row = pd.Sheet().Find(id)) row->SetRealData(value);
    else engine::log::Errorf("属性表中没有{},冒险者倍率未设置", IdName(id));
  }
}

}  // namespace

// The saved flag answers first. While it is unset, a purchase counts only for travelers with
// unlock type kUnlockByPurchase, and it is asked about again at each call because nothing is
// written back here.
bool TravelerData::HasGet() const {
  if (GameEntry::GameData()->GetBool(HasGetKey(ID), false)) return true;
  // A purchase completed before ownership was kept with it still owns the hero.
  IAPManager* iap = GameEntry::IAP();
  return UnlockType == kUnlockByPurchase && iap && iap->IsPurchased(kStoreProduct);
}

void TravelerData::SetHasGet(bool value) const { GameEntry::GameData()->SetBool(HasGetKey(ID), value); }

bool TravelerData::IsUsing() const { return Store().GetBool("TravelerIsUsing" + ID, false); }
void TravelerData::SetIsUsing(bool value) const { Store().SetBool("TravelerIsUsing" + ID, value); }
int TravelerData::Level() const { return Store().GetInt("TravelerLevel" + ID, 1); }
void TravelerData::SetLevel(int value) const { Store().SetInt("TravelerLevel" + ID, value); }
int TravelerData::StarCount() const { return Store().GetInt("StarCount" + ID, 0); }
void TravelerData::SetStarCount(int value) const { Store().SetInt("StarCount" + ID, value); }
int TravelerData::GlobalAtkUp() { return Store().GetInt(kGlobalAtkUp, 0); }
void TravelerData::SetGlobalAtkUp(int value) { Store().SetInt(kGlobalAtkUp, value); }
int TravelerData::GlobalHpUp() { return Store().GetInt(kGlobalHpUp, 0); }
void TravelerData::SetGlobalHpUp(int value) { Store().SetInt(kGlobalHpUp, value); }

// Percent raise of this traveler's own attack. With Rare 3, level 70 and one star it is 15 + 15 +
// 20 = 50. Levels 30 and 90 are absent because LevelMilestone turns them into a global raise.
int TravelerData::AtkUp() const {
  const int level = Level(), stars = StarCount();
  const int lv = Rare * 5, star = Rare * 5 + 5;
  return (level >= 10 ? lv : 0) + (level >= 70 ? lv : 0) + (stars >= 1 ? star : 0) + (stars >= 6 ? star : 0);
}

// Works as AtkUp does: Rare 3, level 40 and three stars give 15 + 15 + 20 = 50. Level 60 belongs
// to the global raise.
int TravelerData::HpUp() const {
  const int level = Level(), stars = StarCount();
  const int lv = Rare * 5, star = Rare * 5 + 5;
  return (level >= 20 ? lv : 0) + (level >= 40 ? lv : 0) + (level >= 80 ? lv : 0) + (stars >= 3 ? star : 0) +
         (stars >= 9 ? star : 0);
}

// Own and global percentages are added before they multiply: 50 and 30 turn a base of 200 into 200
// * 1.8 = 360, not 200 * 1.5 * 1.3.
float TravelerData::CurAtk() const {
  return LevelValue(ATK, Level()) * (1.0f + static_cast<float>(AtkUp() + GlobalAtkUp()) / 100.0f);
}
float TravelerData::CurHp() const {
  return LevelValue(HP, Level()) * (1.0f + static_cast<float>(HpUp() + GlobalHpUp()) / 100.0f);
}
float TravelerData::CurDef() const { return LevelValue(DEF, Level()); }

std::vector<SlotSkillData> TravelerData::SlotSkillIds() const {
  auto slots = Store()
                   .GetObject<Serialization<SlotSkillData>>(
                       "TravelerSlotSkills" + ID,
                       Serialization<SlotSkillData>(std::vector<SlotSkillData>(kTravelerSlotCount)))
                   .ToList();
  // Saved data may hold another number of slots, and callers index up to kTravelerSlotCount - 1
  // without a further size check.
  slots.resize(kTravelerSlotCount);
  return slots;
}

void TravelerData::SetSlotSkillIds(const std::vector<SlotSkillData>& slots) const {
  Store().SetObject("TravelerSlotSkills" + ID, Serialization<SlotSkillData>(slots));
}

void TravelerData::ApplySlotSkills(bool inUse) const {
  SkillManager* skills = GameEntry::Skill();
  if (!skills) return;
  for (const SlotSkillData& slot : SlotSkillIds()) {
    if (slot.IsFree()) continue;
    auto old = skills->GetRealSkillData(slot.OldSkillId);
    auto evolved = skills->GetRealSkillData(slot.NewSkillId);
    if (inUse) {
      // The old skill is no longer offered; its evolved form joins the legends.
      if (old) AddKind(*old, SkillType::Awakening);
      if (evolved) {
        AddKind(*evolved, SkillType::Legend);
        RemoveKind(*evolved, SkillType::Awakening);
      }
    } else {
      if (old) RemoveKind(*old, SkillType::Awakening);
      if (evolved) {
        RemoveKind(*evolved, SkillType::Legend);
        AddKind(*evolved, SkillType::Awakening);
      }
    }
  }
}

const std::vector<std::shared_ptr<SkillData>>& TravelerData::TravelerSkillDatas() const {
  // Built at the first call and kept. CurTravelerSkills and the star groups pick from this list by
  // position, so the order of Skills matters.
  if (!skillCache_) {
    skillCache_ = std::make_shared<std::vector<std::shared_ptr<SkillData>>>();
    if (SkillManager* skills = GameEntry::Skill()) {
      for (const std::string& id : Skills) {
        std::shared_ptr<SkillData> skill;
        if (skills->TryGetSkillData(id, skill)) skillCache_->push_back(std::move(skill));
      }
    }
  }
  return *skillCache_;
}

// Stars replace skills as well as add them: at 4 stars indices 1 and 2 are active, at 5 index 3
// takes the place of 1, and at 10 index 6 that of 5.
std::vector<std::shared_ptr<SkillData>> TravelerData::CurTravelerSkills() const {
  const int stars = StarCount();
  std::vector<int> active;
  if (stars <= 1) active = {0};
  else if (stars <= 3) active = {1};
  else if (stars == 4) active = {1, 2};
  else if (stars <= 6) active = {3, 2};
  else if (stars == 7) active = {3, 4};
  else if (stars <= 9) active = {3, 4, 5};
  else active = {3, 4, 6};
  const auto& all = TravelerSkillDatas();
  std::vector<std::shared_ptr<SkillData>> list;
  for (int k : active) {
    if (k < static_cast<int>(all.size())) list.push_back(all[static_cast<std::size_t>(k)]);
    else engine::log::Errorf("冒险者{}缺少第{}个技能", ID, k + 1);
  }
  return list;
}

// Take a previous traveler off first: its DoUnUseTraveler sets the multipliers to 1 and would wipe
// the ones set here. The early return keeps the share from being added twice.
void TravelerData::DoUseTraveler(bool needSendEvent) const {
  if (IsUsing()) return;
  PlayerDataManager& pd = *GameEntry::PlayerData();
  SetIsUsing(true);
  const float before = pd.Power();
  SetMultipliers(STR, CON, END);
  AttributeShares shares;
  FlatShares(*this, shares);
  pd.Sheet().ApplyShares(shares, +1);
  ApplySlotSkills(true);
  if (SkillManager* skills = GameEntry::Skill()) skills->RefreshGroup();
  if (needSendEvent) EventManager::Send(EventID::ChangePower, MakeEventArgs(before, pd.Power()));
}

// The early return keeps a share that is not on the sheet from being subtracted.
void TravelerData::DoUnUseTraveler(bool needSendEvent) const {
  if (!IsUsing()) return;
  PlayerDataManager& pd = *GameEntry::PlayerData();
  const float before = pd.Power();
  SetMultipliers(1, 1, 1);
  // The same values from the same state as when it went on.
  AttributeShares shares;
  FlatShares(*this, shares);
  pd.Sheet().ApplyShares(shares, -1);
  SetIsUsing(false);
  ApplySlotSkills(false);
  if (SkillManager* skills = GameEntry::Skill()) skills->RefreshGroup();
  if (needSendEvent) EventManager::Send(EventID::ChangePower, MakeEventArgs(before, pd.Power()));
}

}  // namespace Ostrel
