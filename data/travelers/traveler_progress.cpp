// TravelerData's progress: level-ups (one, many, reset), stars and the
// global bonuses of their milestones, the evolved skill, the blessing slots
// and the milestone texts.
#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "data/travelers/traveler_kinds.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Spends currency, pieces and tickets to move a traveler forward, and keeps the attribute sheet
// and the global percentages in step with it. Upgrades pay first, then save the new value; for a
// traveler in use, levels and stars are saved through ChangeSource so that its share follows.
// Milestones go on to ApplyGlobal, which changes percentages common to all travelers. The slot
// methods save the slots and, during use, change skill kinds as well. The text lists at the end
// repeat the same thresholds and must change along with them.
constexpr RewardID kLevelCurrency = RewardID::冒险者流沙;
constexpr RewardID kSkillTicket = RewardID::技能升级券;

PlayerDataManager& PD() { return *GameEntry::PlayerData(); }
DataManager& DM() { return *GameEntry::Data(); }

void SendRefresh(const TravelerData& t) {
  EventManager::Send(EventID::RefreshTravel, MakeEventArgs(const_cast<TravelerData*>(&t)));
}
void SendPower(float before) { EventManager::Send(EventID::ChangePower, MakeEventArgs(before, PD().Power())); }

// Spends amount of a reward item (with the wallet refresh event); nothing to
// spend is a success.
bool Spend(RewardID id, int amount) {
  if (amount <= 0) return true;
  auto row = DM().GetRewardData(id);
  // A missing row counts as a failed payment, so callers stop before they change anything.
  return row && row->UseCount(amount);
}

// A raise of one global bonus (atk or HP) by amount.
struct GlobalChange {
  bool atk;
  int amount;
};

// CurAtk and CurHp read these percentages, so they are written inside the callback of
// RefreshTravelerPower and not ahead of it. Several milestones share one refresh. An empty list
// returns without one, which leaves any power event to the caller.
void ApplyGlobal(const std::vector<GlobalChange>& changes) {
  if (changes.empty()) return;
  PD().RefreshTravelerPower([&changes] {
    for (const GlobalChange& c : changes) {
      if (c.atk) TravelerData::SetGlobalAtkUp(TravelerData::GlobalAtkUp() + c.amount);
      else TravelerData::SetGlobalHpUp(TravelerData::GlobalHpUp() + c.amount);
    }
  });
}

// The global raise that reaching level brings, if any.
bool LevelMilestone(int level, int rare, GlobalChange& out) {
  // The level meant is the one reached, not the one left. With Rare 4, reaching 30 gives 20 points
  // of attack, 60 gives 20 of HP and 90 another 20 of attack.
  if (level == 30 || level == 90) out = {true, rare * 5};
  else if (level == 60) out = {false, rare * 5};
  else return false;
  return true;
}

// The flat share of the traveler while in use.
void UseShares(const TravelerData& t, AttributeShares& out) {
  if (!t.IsUsing()) return;
  out.push_back({AttributeID::生命, t.CurHp()});
  out.push_back({AttributeID::攻击力, t.CurAtk()});
  out.push_back({AttributeID::防御, t.CurDef()});
}

// The catalogue kinds one blessing slot gives while in use, or takes back.
void KindSlot(std::string_view oldId, std::string_view newId, bool inUse) {
  SkillManager* skills = GameEntry::Skill();
  if (!skills) return;
  auto old = oldId.empty() ? nullptr : skills->GetRealSkillData(oldId);
  auto evolved = newId.empty() ? nullptr : skills->GetRealSkillData(newId);
  // During use the old skill gains Awakening and the evolved one trades Awakening for Legend;
  // taking the slot back reverses both.
  if (old) (inUse ? AddKind : RemoveKind)(*old, SkillType::Awakening);
  if (evolved) {
    if (inUse) {
      AddKind(*evolved, SkillType::Legend);
      RemoveKind(*evolved, SkillType::Awakening);
    } else {
      RemoveKind(*evolved, SkillType::Legend);
      AddKind(*evolved, SkillType::Awakening);
    }
  }
  skills->RefreshGroup();
}

bool ValidSlot(int index) {
  if (index >= 0 && index < kTravelerSlotCount) return true;
  engine::log::Errorf("祝福槽位{}不存在(0..{})", index, kTravelerSlotCount - 1);
  return false;
}

std::string Fill(std::string_view key, std::string_view xx, std::string_view yy = {}) {
  std::string text = UtilExtension::AsLocalization(key);
  auto replace = [&text](std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a name that itself holds the marker cannot
    // keep the loop running forever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
  };
  replace("XX", xx);
  if (!yy.empty()) replace("YY", yy);
  return text;
}

}  // namespace

int TravelerData::SkillSlotCount() const {
  const int level = Level();
  return level >= 100 ? 3 : level < 50 ? 1 : 2;
}

// The price of going from a level to the next sits at index level - 1, so level 1 reads the first
// entry.
int TravelerData::CurCost() const {
  const int level = Level();
  if (level >= kMaxLevel || level < 1 || level > static_cast<int>(UpgradeCost.size())) return 0;
  return UpgradeCost[static_cast<std::size_t>(level - 1)];
}

// The unlock itself takes 60 pieces. After that the index is the number of stars already held: 30
// for the first star, 360 for the tenth, 0 from ten stars on.
int TravelerData::CurNeedPieceCount() const {
  if (!HasGet()) return 60;
  static constexpr int kNeed[] = {30, 60, 90, 120, 150, 180, 210, 240, 300, 360};
  const int stars = StarCount();
  return stars >= 0 && stars <= 9 ? kNeed[stars] : 0;
}

int TravelerData::PieceCount() const {
  const RewardID id = ParseIdOr<RewardID>(PieceId);
  return id == RewardID::None ? 0 : DM().GetRewardCount(id);
}

void TravelerData::AddPiece(int count) const {
  auto row = DM().GetRewardData(std::string_view(PieceId));
  if (!row) return;
  row->AddCount(count);
  SendRefresh(*this);
}

std::shared_ptr<SkillData> TravelerData::OldSkill() const {
  return GameEntry::Skill() ? GameEntry::Skill()->GetRealSkillData(OldSkillId) : nullptr;
}
std::shared_ptr<SkillData> TravelerData::NewSkill() const {
  return GameEntry::Skill() ? GameEntry::Skill()->GetRealSkillData(NewSkillId) : nullptr;
}

int TravelerData::NewSkillLevel() const { return Store().GetInt("TravelerSkill" + ID, 1); }
void TravelerData::SetNewSkillLevel(int value) const { Store().SetInt("TravelerSkill" + ID, value); }

// Price of the next step: 1 ticket at levels 1 and 2, 2 at level 3 and 3 at level 4, so 1 + 1 + 2
// + 3 = 7 from level 1 to the top level 5.
int TravelerData::CurNeedSkillTicket() const {
  const int level = NewSkillLevel();
  return level == 4 ? 3 : level == 3 ? 2 : 1;
}

bool TravelerData::CanNewSkillLevelUp() const {
  return HasGet() && NewSkillLevel() <= 4 && DM().GetRewardCount(kSkillTicket) >= CurNeedSkillTicket();
}

std::string TravelerData::CurNewSkillDes() const {
  const int i = NewSkillLevel() - 1;
  if (i < 0 || i >= static_cast<int>(NewSkillPreviewDes.size())) return {};
  return UtilExtension::AsLocalization(NewSkillPreviewDes[static_cast<std::size_t>(i)]);
}

// Consecutive levels from the current one that the owned currency pays,
// up to the top level: their count, total cost and milestone raises.
namespace {
struct LevelWalk {
  int times = 0;
  int cost = 0;
  std::vector<GlobalChange> changes;
};
// With 35 owned and prices of 10, 20 and 30 from level 1 on, the walk counts two levels for 30 and
// stops, since the 5 left are less than 30. Nothing is spent or saved here.
LevelWalk WalkLevels(const TravelerData& t) {
  LevelWalk walk;
  const int owned = DM().GetRewardCount(kLevelCurrency);
  const int size = static_cast<int>(t.UpgradeCost.size());
  for (int lv = t.Level(); lv >= 1 && lv < TravelerData::kMaxLevel && lv <= size; ++lv) {
    const int cost = t.UpgradeCost[static_cast<std::size_t>(lv - 1)];
    if (owned - walk.cost < cost) break;
    walk.cost += cost;
    ++walk.times;
    GlobalChange change{};
    if (LevelMilestone(lv + 1, t.Rare, change)) walk.changes.push_back(change);
  }
  return walk;
}
}  // namespace

int TravelerData::OnClickLevelUpTimes() const { return WalkLevels(*this).times; }

bool TravelerData::DoLevelUp() const {
  if (IsMaxLevel()) {
    engine::log::Warningf("冒险者{}已满级", ID);
    return false;
  }
  const int cost = CurCost();
  if (cost > DM().GetRewardCount(kLevelCurrency) || !Spend(kLevelCurrency, cost)) return false;
  const int level = Level() + 1;
  GlobalChange change{};
  const bool milestone = LevelMilestone(level, Rare, change);
  // At a milestone the refresh below announces the power, global part included.
  PD().ChangeSource([this](AttributeShares& out) { UseShares(*this, out); }, [this, level] { SetLevel(level); },
                    IsUsing() && !milestone ? PowerNotice::Always : PowerNotice::Never);
  SendRefresh(*this);
  if (milestone) ApplyGlobal({change});
  return true;
}

void TravelerData::DoOneClickLevelUp() const {
  const LevelWalk walk = WalkLevels(*this);
  if (walk.times == 0 || !Spend(kLevelCurrency, walk.cost)) return;
  const int level = Level() + walk.times;
  if (IsUsing()) {
    const float before = PD().Power();
    // SetLevel goes in as a callback because UseShares reads the saved level: written earlier, it
    // would hide the old share. The notice is off since SendPower or ApplyGlobal follows with the
    // power change.
    PD().ChangeSource([this](AttributeShares& out) { UseShares(*this, out); }, [this, level] { SetLevel(level); },
                      PowerNotice::Never);
    if (walk.changes.empty()) SendPower(before);
    else ApplyGlobal(walk.changes);
  } else {
    // This traveler has no share on the sheet, so its level can be written directly. The global
    // raises still matter to whichever traveler is in use.
    SetLevel(level);
    ApplyGlobal(walk.changes);
  }
  SendRefresh(*this);
}

void TravelerData::DoResetLv() const {
  const int level = Level();
  if (level < 2) return;
  std::vector<GlobalChange> undo;
  // The tests are separate because the raises add up: from level 95 with Rare 4, this takes back
  // 20 attack, 20 HP and 20 attack again. The thresholds must match LevelMilestone.
  if (level >= 30) undo.push_back({true, -Rare * 5});
  if (level >= 60) undo.push_back({false, -Rare * 5});
  if (level >= 90) undo.push_back({true, -Rare * 5});
  const float before = PD().Power();
  int refund = 0;
  // Sums the prices of the steps up from level 1: at level 4 these are indices 0, 1 and 2. The
  // level read at the start is used, as the saved one becomes 1 below.
  for (int i = 0; i <= level - 2 && i < static_cast<int>(UpgradeCost.size()); ++i)
    refund += UpgradeCost[static_cast<std::size_t>(i)];
  PD().ChangeSource([this](AttributeShares& out) { UseShares(*this, out); }, [this] { SetLevel(1); },
                    PowerNotice::Never);
  SendRefresh(*this);
  if (undo.empty()) SendPower(before);
  else ApplyGlobal(undo);
  if (refund > 0) UIReward::ToShowWithGetAllReward(RewardData(kLevelCurrency, refund));
}

// The same call unlocks a traveler or adds a star: without ownership the pieces pay for the
// unlock, and the star count stays as it is.
bool TravelerData::DoStarUp() const {
  if (HasGet() && IsMaxStar()) {
    engine::log::Warningf("冒险者{}已满星", ID);
    return false;
  }
  const int need = CurNeedPieceCount();
  if (PieceCount() < need) return false;
  const float before = PD().Power();
  auto piece = DM().GetRewardData(std::string_view(PieceId));
  if (need > 0 && (!piece || !piece->UseCount(need))) return false;
  int stars = StarCount();
  if (!HasGet()) {
    SetHasGet(true);
  } else {
    ++stars;
    PD().ChangeSource([this](AttributeShares& out) { UseShares(*this, out); }, [this, stars] { SetStarCount(stars); },
                      PowerNotice::Never);
    const int up = StarAttributeUp();
    // Stars 1 and 6 raise attack for all travelers, 3 and 9 raise HP. AtkUp and HpUp react to the
    // same stars on their own, so such a star counts both ways for this traveler.
    if (stars == 1 || stars == 6) ApplyGlobal({{true, up}});
    else if (stars == 3 || stars == 9) ApplyGlobal({{false, up}});
  }
  SendRefresh(*this);
  // At a milestone ApplyGlobal has already refreshed the power, so the plain notice is left out.
  const bool milestone = stars == 1 || stars == 3 || stars == 6 || stars == 9;
  if (!milestone || !HasGet()) SendPower(before);
  return true;
}

bool TravelerData::DoNewSkillLvUp() const {
  if (!CanNewSkillLevelUp() || !Spend(kSkillTicket, CurNeedSkillTicket())) return false;
  SetNewSkillLevel(NewSkillLevel() + 1);
  EventManager::Send(EventID::CheckRedPoint);
  return true;
}

void TravelerData::SetSlotSkill(const SkillData& oldSkill, const SkillData& newSkill, int index) const {
  if (!ValidSlot(index)) return;
  std::vector<SlotSkillData> slots = SlotSkillIds();
  slots[static_cast<std::size_t>(index)] = SlotSkillData(oldSkill.ID, newSkill.ID);
  SetSlotSkillIds(slots);
  // For a traveler not in use only the saved slots change; ApplySlotSkills sets the kinds when it
  // goes on.
  if (IsUsing()) KindSlot(oldSkill.ID, newSkill.ID, true);
  SendRefresh(*this);
}

void TravelerData::UnloadSlotSkill(int index) const {
  if (!ValidSlot(index)) return;
  std::vector<SlotSkillData> slots = SlotSkillIds();
  SlotSkillData& slot = slots[static_cast<std::size_t>(index)];
  // Must run before the ids are cleared, as KindSlot looks the skills up by them.
  if (IsUsing()) KindSlot(slot.OldSkillId, slot.NewSkillId, false);
  slot.OldSkillId.clear();
  slot.NewSkillId.clear();
  SetSlotSkillIds(slots);
  SendRefresh(*this);
}

std::vector<std::shared_ptr<SkillData>> TravelerData::SlotSkillDatas() const {
  std::vector<std::shared_ptr<SkillData>> list;
  SkillManager* skills = GameEntry::Skill();
  for (const SlotSkillData& slot : SlotSkillIds())
    list.push_back(skills && !slot.NewSkillId.empty() ? skills->GetSkillData(slot.NewSkillId) : nullptr);
  return list;
}

namespace {
// Maps star counts to skills by their position in TravelerSkillDatas. A position past the end is
// logged and left out of the map.
std::map<int, std::shared_ptr<SkillData>> Group(const TravelerData& t, std::initializer_list<std::pair<int, int>> at) {
  std::map<int, std::shared_ptr<SkillData>> group;
  const auto& all = t.TravelerSkillDatas();
  for (auto [stars, k] : at) {
    if (k < static_cast<int>(all.size())) group[stars] = all[static_cast<std::size_t>(k)];
    else engine::log::Errorf("冒险者{}缺少第{}个技能", t.ID, k + 1);
  }
  return group;
}
}  // namespace

// In each of the three groups the highest star count reached gives the active skill. At 5 stars
// group 1 gives index 3 and group 2 index 2, as in CurTravelerSkills.
std::map<int, std::shared_ptr<SkillData>> TravelerData::TravelerSkillDatas_Group1() const {
  return Group(*this, {{0, 0}, {2, 1}, {5, 3}});
}
std::map<int, std::shared_ptr<SkillData>> TravelerData::TravelerSkillDatas_Group2() const {
  return Group(*this, {{4, 2}, {7, 4}});
}
std::map<int, std::shared_ptr<SkillData>> TravelerData::TravelerSkillDatas_Group3() const {
  return Group(*this, {{8, 5}, {10, 6}});
}

// Only active skills count: from 2 stars on, index 1 has replaced index 0, whose id then gives
// false.
bool TravelerData::IsUnlockSkill(std::string_view id) const {
  for (const auto& s : CurTravelerSkills())
    if (s && s->ID == id) return true;
  return false;
}

// One line for every tenth level, 10 to 100. Moving a threshold in AtkUp, HpUp, LevelMilestone or
// SkillSlotCount means moving its line here.
std::vector<std::string> TravelerData::LvDes() const {
  const std::string lv = std::to_string(LvAttributeUp());
  return {Fill("冒险者攻击+XX%", lv),
          Fill("冒险者生命+XX%", lv),
          Fill("冒险者攻击+XX%", lv),
          Fill("冒险者生命+XX%", lv),
          Fill("解锁当前冒险者第XX个连携祝福槽位", "2"),
          Fill("冒险者生命+XX%", lv),
          Fill("冒险者攻击+XX%", lv),
          Fill("冒险者生命+XX%", lv),
          Fill("冒险者攻击+XX%", lv),
          Fill("解锁当前冒险者第XX个连携祝福槽位", "3")};
}

// One line for each star, 1 to 10, in step with AtkUp, HpUp and the three skill groups. SkillName
// is read by group, so index 0 names the skill of group 1.
std::vector<std::string> TravelerData::StarDes() const {
  const std::string star = std::to_string(StarAttributeUp());
  auto line = [this](int k) {
    return k < static_cast<int>(SkillName.size())
               ? UtilExtension::AsLocalization(SkillName[static_cast<std::size_t>(k)])
               : std::string();
  };
  return {Fill("冒险者攻击+XX%", star),           Fill("XX提升到YY级", line(0), "2"),     Fill("冒险者生命+XX%", star),
          Fill("解锁冒险者技能XX等级1", line(1)), Fill("XX提升到YY级", line(0), "3"),     Fill("冒险者攻击+XX%", star),
          Fill("XX提升到YY级", line(1), "2"),     Fill("解锁冒险者技能XX等级1", line(2)), Fill("冒险者生命+XX%", star),
          Fill("XX提升到YY级", line(2), "2")};
}

}  // namespace Ostrel
