// The owned side of artifacts that granting needs: copies and cores.
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/rewards/reward_numbers.h"

namespace Ostrel {

namespace {

// Cores are counted on the reward row named by the artifact's CoreID.
RewardData CoreReward(const ArtifactData& a) {
  RewardData core;
  core.ID = a.CoreID;
  return core;
}
}  // namespace

// The first artifact is owned from the start.
bool ArtifactData::IsGet() const {
  return Store().GetBool("IsGetArtifact" + ID, ParseIdOr<ArtifactID>(ID) == static_cast<ArtifactID>(1));
}
void ArtifactData::SetIsGet(bool value) const { Store().SetBool("IsGetArtifact" + ID, value); }
int ArtifactData::SelfCount() const { return Store().GetInt("ArtifactSelfCount" + ID, 0); }
void ArtifactData::SetSelfCount(int value) const { Store().SetInt("ArtifactSelfCount" + ID, value); }

int ArtifactData::PieceCount() const { return ToWholeCount(CoreReward(*this).Count()); }

void ArtifactData::AddPieceCount(int count) const {
  const RewardData core = CoreReward(*this);
  core.SetCount(core.Count() + count);
  EventManager::Send(EventID::RefreshDataUI, MakeEventArgs(core.ID));
}

}  // namespace Ostrel
