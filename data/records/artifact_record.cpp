// ArtifactData as the artifact that serves the hero: an assist slot, or the
// main artifact whose skill hooks run on the account.
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/managers/skill_manager.h"
#include "data/records/record_hooks.h"
#include "data/tables/artifact_tables.h"

namespace Ostrel {

namespace {

GameDataManager& Store() { return *GameEntry::GameData(); }

void RunUseHooks(ArtifactData& artifact, bool use) {
  SkillManager* skills = GameEntry::Skill();
  std::shared_ptr<SkillData> skill;
  if (!skills || artifact.SkillId.empty() || !skills->TryGetSkillData(artifact.SkillId, skill)) return;
  ForEachAccountAffix(*skill, [&artifact, use](SkillAffixEffectData& effect) {
    if (use) effect.OnUseArtifact(artifact);
    else effect.OnUnUseArtifact(artifact);
  });
}

}  // namespace

bool ArtifactData::IsEquipped() const { return Store().GetBool("ArtifactIsEquipped" + ID, false); }
void ArtifactData::SetIsEquipped(bool value) const { Store().SetBool("ArtifactIsEquipped" + ID, value); }
bool ArtifactData::IsUsing() const { return Store().GetBool("IsUsingArtifact" + ID, false); }
void ArtifactData::SetIsUsing(bool value) const { Store().SetBool("IsUsingArtifact" + ID, value); }

void ArtifactData::DoUse() {
  if (IsUsing()) return;
  SetIsUsing(true);
  RunUseHooks(*this, true);
}

void ArtifactData::DoUnUse() {
  if (!IsUsing()) return;
  SetIsUsing(false);
  RunUseHooks(*this, false);
}

}  // namespace Ostrel
