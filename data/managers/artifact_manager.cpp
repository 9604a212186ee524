/*
 * Runs the artifact level track: hammers are paid towards the next level, and the held level gives
 * attribute shares to the player. The level and the unpaid rest of the next one are stored, so a
 * level can be paid in parts. OnUpgrade and OnClickUpgrade both lead to Upgrade, which spends the
 * hammers and calls AddPower once per level bought. OnSingletonInit has to run first, as it
 * gathers the rows that the level lookups index.
 */
#include "data/managers/artifact_manager.h"

#include <cmath>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

constexpr const char* kLvKey = "ArtifactLv";
constexpr const char* kCostKey = "CurArtifactHammer";
constexpr std::string_view kTrackType = "神器";

}  // namespace

void ArtifactManager::OnSingletonInit() {
  _artifactLvDatas.clear();
  // Pointers to the table's rows are kept, so the rows must stay in place. Their order matters
  // too: the first matching row is taken as level 1.
  for (const ArtifactLvData& row : GameEntry::Data()->GetAllArtifactLvData())
    if (row.Type == kTrackType) _artifactLvDatas.push_back(&row);
}

int ArtifactManager::ArtifactLv() const { return Store().GetInt(kLvKey, 0); }
void ArtifactManager::SetArtifactLv(int value) const { Store().SetInt(kLvKey, value); }

int ArtifactManager::CurCost() const {
  const ArtifactLvData* row = CurArtifactLvData();
  const int cost = row ? row->Cost : 0;
  // A payment never takes the debt to zero without buying the level, so a
  // stored value of zero or less is not a debt: the level's full cost is.
  const int stored = Store().GetInt(kCostKey, cost);
  return stored > 0 ? stored : cost;
}
void ArtifactManager::SetCurCost(int value) const { Store().SetInt(kCostKey, value); }

const ArtifactLvData* ArtifactManager::RowOfLevel(int lv) const {
  // Level 1 is row 0. Level 0 and levels past the last have no row, which the Cur getters turn
  // into a bonus of 0.
  return lv >= 1 && lv <= MaxLv() ? _artifactLvDatas[static_cast<std::size_t>(lv - 1)] : nullptr;
}

const ArtifactLvData* ArtifactManager::CurArtifactLvData() const {
  if (_artifactLvDatas.empty()) return nullptr;
  const int lv = ArtifactLv();
  // This is the row being paid for, not the held one: at level 3 it is the row of level 4. At the
  // top it stays on the last row.
  return lv < 0 ? _artifactLvDatas.front() : lv < MaxLv() ? RowOfLevel(lv + 1) : _artifactLvDatas.back();
}

int ArtifactManager::CurHpUp() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv());
  return row ? row->HpUp : 0;
}
int ArtifactManager::CurAtkUp() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv());
  return row ? row->AtkUp : 0;
}
int ArtifactManager::CurDefUp() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv());
  return row ? row->DefUp : 0;
}
int ArtifactManager::CurAttribute() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv());
  return row ? row->AttributeUp : 0;
}
int ArtifactManager::NextHpUp() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv() + 1);
  // At the top level there is no next row, so the preview repeats the current value.
  return row ? row->HpUp : CurHpUp();
}
int ArtifactManager::NextAtkUp() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv() + 1);
  return row ? row->AtkUp : CurAtkUp();
}
int ArtifactManager::NextDefUp() const {
  const ArtifactLvData* row = RowOfLevel(ArtifactLv() + 1);
  return row ? row->DefUp : CurDefUp();
}
int ArtifactManager::NextAttribute() const {
  if (CurState() + 1 >= MaxState()) return CurAttribute();
  // Looks ten levels ahead instead of one: level 12 reads the row of level 22.
  const ArtifactLvData* row = RowOfLevel(ArtifactLv() + 10);
  return row ? row->AttributeUp : CurAttribute();
}

bool ArtifactManager::OnUpgrade(int count) {
  // Stricter than Upgrade, which near the top accepts a count above the hammers owned if the rest
  // of the track costs less.
  if (GameEntry::Data()->ArtifactHammer() < count) return false;
  return Upgrade(count);
}

bool ArtifactManager::Upgrade(int count) {
  if (IsMaxLv() || count <= 0) return false;
  DataManager& data = *GameEntry::Data();
  // What this call would pay: up to the whole rest of the track.
  long long payable = CurCost();
  // CurCost already covers level + 1, so the sum goes on from level + 2. With 30 left to pay, then
  // costs of 100 and 120, a count of 200 sums to 250 and pays 200; a count of 500 pays 250 if the
  // track ends there.
  for (int lv = ArtifactLv() + 2; lv <= MaxLv() && payable < count; ++lv) payable += RowOfLevel(lv)->Cost;
  const double pay = static_cast<double>(payable < count ? payable : count);
  if (data.ArtifactHammer() < pay) {
    engine::log::Infof("神器锤子不足,需要{},拥有{}", pay, data.ArtifactHammer());
    return false;
  }
  PlayerDataManager& player = *GameEntry::PlayerData();
  // Taken before any level is bought: AddPower gives no power notice, so one ChangePower event
  // covers all levels.
  const float before = player.Power();
  bool bought = false;
  int cost = CurCost();
  // Count 200 with costs 30, 100 and 120 buys two levels and leaves 70 towards the third.
  while (!IsMaxLv() && count >= cost) {
    if (cost > 0 && !data.UseArtifactHammer(cost)) break;
    AddPower();
    bought = true;
    count -= cost;
    cost = CurArtifactLvData()->Cost;
    // The level has just risen, so the stored rest must be replaced by the new level's full cost.
    SetCurCost(cost);
  }
  // A part payment: 70 towards 120 stores 50. The loop ends with count below cost, so the stored
  // rest stays above zero, as CurCost expects.
  if (!IsMaxLv() && count > 0 && data.UseArtifactHammer(count)) SetCurCost(cost - count);
  EventManager::Send(EventID::RefreshArtifact);
  if (bought) {
    if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::神器等级, {ArtifactLv()});
    EventManager::Send(EventID::ChangePower, MakeEventArgs(before, player.Power()));
  }
  return true;
}

void ArtifactManager::OnClickUpgrade() {
  const double owned = GameEntry::Data()->ArtifactHammer();
  // Fractions are dropped, and the cap keeps the cast within the range of int.
  Upgrade(static_cast<int>(std::trunc(owned < 2147483647.0 ? owned : 2147483647.0)));
}

void ArtifactManager::AddPower() {
  if (IsMaxLv()) return;
  // Reads the row it is given, and level 0 has none, so nothing comes off when the first level is
  // bought.
  const auto shares = [](const ArtifactLvData* row, AttributeShares& out) {
    if (!row) return;
    out.push_back({AttributeID::生命值百分比, static_cast<float>(row->HpUp)});
    out.push_back({AttributeID::攻击力百分比, static_cast<float>(row->AtkUp)});
    out.push_back({AttributeID::防御百分比, static_cast<float>(row->DefUp)});
    out.push_back({ParseIdOr<AttributeID>(row->AttributeId), static_cast<float>(row->AttributeUp)});
  };
  // The held level's shares come off and the new level's go on in one source change.
  GameEntry::PlayerData()->ChangeSource(
      [this, &shares](AttributeShares& out) { shares(RowOfLevel(ArtifactLv()), out); },
      [this] { SetArtifactLv(ArtifactLv() + 1); }, PowerNotice::Never);
}

bool ArtifactManager::SetArtifact(ArtifactID id, int index) {
  ArtifactData* row = GameEntry::Data()->GetArtifactData(id);
  return row && GameEntry::PlayerData()->SetArtifact(row, index);
}

bool ArtifactManager::SetMainArtifact(ArtifactID id) {
  ArtifactData* row = GameEntry::Data()->GetArtifactData(id);
  return row && GameEntry::PlayerData()->SetMainArtifact(row);
}

}  // namespace Ostrel
