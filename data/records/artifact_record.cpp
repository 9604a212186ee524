// ArtifactData as the artifact that serves the hero: an assist slot, or the
// main artifact whose skill hooks run on the account; unlocking, stars and
// awakening.
#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/records/record_hooks.h"
#include "data/tables/artifact_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Runs the use or un-use hook of each account affix of the artifact's skill. Without a skill
// manager, a skill id or a matching skill it does nothing and logs nothing, so an artifact without
// a skill can still be put to use.
void RunUseHooks(ArtifactData& artifact, bool use) {
  SkillManager* skills = GameEntry::Skill();
  std::shared_ptr<SkillData> skill;
  if (!skills || artifact.SkillId.empty() || !skills->TryGetSkillData(artifact.SkillId, skill)) return;
  ForEachAccountAffix(*skill, [&artifact, use](SkillAffixEffectData& effect) {
    if (use) effect.OnUseArtifact(artifact);
    else effect.OnUnUseArtifact(artifact);
  });
}

// A refusal is logged as information, not as an error; the caller then returns false before it has
// spent or stored anything.
void Refuse(const ArtifactData& artifact, std::string_view why) {
  engine::log::Infof("<color=green>{}</color>{}", artifact.ID, why);
}

// Puts amount of the artifact's own attribute on the sheet for good, then
// announces the artifact and the power change.
void RaiseAttribute(const ArtifactData& artifact, float amount) {
  PlayerDataManager& player = *GameEntry::PlayerData();
  // Has to be read before the shares are applied, because the event carries the old and the new
  // power.
  const float before = player.Power();
  player.Sheet().ApplyShares({{ParseIdOr<AttributeID>(artifact.AttributeId), amount}}, +1);
  EventManager::Send(EventID::RefreshArtifact);
  EventManager::Send(EventID::ChangePower, MakeEventArgs(before, player.Power()));
}

void SendPoint(DataPointID id, const ArtifactData& artifact) {
  // The star count is read from the store at this moment, so a star-up has to store its new count
  // before it calls this.
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(id, {artifact.ID, artifact.StarCount()});
}

}  // namespace

// Progress lives in the account's store under the artifact's ID, not in the row. That is why the
// setters can be const, and why a new account reads as 0.
int ArtifactData::StarCount() const { return Store().GetInt("ArtifactStarCount" + ID, 0); }
void ArtifactData::SetStarCount(int value) const { Store().SetInt("ArtifactStarCount" + ID, value); }
int ArtifactData::AwakeningLv() const { return Store().GetInt("ArtifactAwakeningLv" + ID, 0); }
void ArtifactData::SetAwakeningLv(int value) const { Store().SetInt("ArtifactAwakeningLv" + ID, value); }

// Derived from the awakening level on each call, so DoAwakening has no skill level to store.
int ArtifactData::SkillLv() const { return ArtifactUIDataHelper::SkillLvAt(AwakeningLv()); }

bool ArtifactData::DoUnlock() {
  if (IsGet()) {
    Refuse(*this, "已解锁,请调用DoStarUp");
    return false;
  }
  if (SelfCount() < 1) {
    Refuse(*this, "本体数量不足,无法解锁");
    return false;
  }
  SetSelfCount(SelfCount() - 1);
  SetIsGet(true);
  // Unlocking grants the whole AttributeUp and each star a fifth of it: with 12, the unlock gives
  // 12 and a star 2.4, so five stars add another 12.
  RaiseAttribute(*this, static_cast<float>(AttributeUp));
  SendPoint(DataPointID::神器升星, *this);
  return true;
}

bool ArtifactData::DoStarUp() {
  if (IsMaxStar()) {
    Refuse(*this, "已满星,无法升星");
    return false;
  }
  // Read once before anything changes, so that the check and the payment use the same number.
  const int need = CurNeedSelf();
  if (SelfCount() < need) {
    Refuse(*this, "本体数量不足,无法升星");
    return false;
  }
  SetSelfCount(SelfCount() - need);
  SetStarCount(StarCount() + 1);
  // The exact fifth: the shown CurAttribute rounds down, the sheet does not.
  RaiseAttribute(*this, static_cast<float>(AttributeUp) / 5.0f);
  SendPoint(DataPointID::神器升星, *this);
  return true;
}

bool ArtifactData::DoAwakening() {
  if (IsMaxAwakening()) {
    Refuse(*this, "已满级,无法觉醒");
    return false;
  }
  const int need = CurNeedPiece();
  if (PieceCount() < need) {
    Refuse(*this, "核心数量不足,无法觉醒");
    return false;
  }
  AddPieceCount(-need);
  SetAwakeningLv(AwakeningLv() + 1);
  // Awakening puts nothing on the sheet, so unlike unlocking and starring it sends no power
  // change.
  EventManager::Send(EventID::RefreshArtifact);
  SendPoint(DataPointID::神器觉醒, *this);
  return true;
}

bool ArtifactData::IsEquipped() const { return Store().GetBool("ArtifactIsEquipped" + ID, false); }
void ArtifactData::SetIsEquipped(bool value) const { Store().SetBool("ArtifactIsEquipped" + ID, value); }
bool ArtifactData::IsUsing() const { return Store().GetBool("IsUsingArtifact" + ID, false); }
void ArtifactData::SetIsUsing(bool value) const { Store().SetBool("IsUsingArtifact" + ID, value); }

void ArtifactData::DoUse() {
  // The stored flag keeps the hooks paired: a second DoUse, or a DoUnUse without a DoUse before
  // it, runs none.
  if (IsUsing()) return;
  // Stored before the hooks run, so a hook that asks IsUsing already gets the new state. DoUnUse
  // keeps the same order.
  SetIsUsing(true);
  RunUseHooks(*this, true);
}

void ArtifactData::DoUnUse() {
  if (!IsUsing()) return;
  SetIsUsing(false);
  RunUseHooks(*this, false);
}

}  // namespace Ostrel
