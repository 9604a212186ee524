/*
 * Turns the artifact track's raw state into the numbers and texts a screen shows. The progress
 * helpers take the ArtifactManager and derive star, tier and paid hammers from its level and
 * remaining cost, storing nothing themselves. The assist-slot index is the one value kept here: it
 * lives in the store, and CheckLock raises it from the current chapter. Skill texts are looked up
 * through the artifact's skill row, and a missing row gives an empty result.
 */
#include "data/managers/artifact_ui_data_helper.h"

#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/artifact_manager.h"
#include "data/managers/level_manager.h"

namespace Ostrel {

namespace {

// Chapters from which the second and the third assist slot open.
constexpr int kSecondSlotChapter = 30;
constexpr int kThirdSlotChapter = 50;

}  // namespace

// Counts the thresholds already reached: awakening level 5 passes 0, 2 and 4, so the result is 3.
// A negative level passes none and is lifted to 1.
int ArtifactUIDataHelper::SkillLvAt(int awakeningLv) {
  int level = 0;
  for (int from : SkillLevels)
    if (awakeningLv >= from) ++level;
  return level > 0 ? level : 1;
}

void ArtifactUIDataHelper::CheckLock() {
  ArtifactManager* manager = GameEntry::Artifact();
  LevelManager* levels = GameEntry::Level();
  if (!manager || !levels) return;
  const int chapter = levels->CurLevel;
  // The higher chapter has to be tested first, since chapter 50 also satisfies the test for 30.
  // Chapters 30 to 49 give index 1.
  const int target = chapter >= kThirdSlotChapter ? 2 : chapter >= kSecondSlotChapter ? 1 : 0;
  if (LockIndex(*manager) < target) SetLockIndex(*manager, target);
}

int ArtifactUIDataHelper::LockIndex(const ArtifactManager& manager) {
  (void)manager;
  if (!Store().HasKey(kLockIndexKey)) Store().SetInt(kLockIndexKey, 0);
  return Store().GetInt(kLockIndexKey, 0);
}

void ArtifactUIDataHelper::SetLockIndex(const ArtifactManager& manager, int value) {
  (void)manager;
  Store().SetInt(kLockIndexKey, value);
}

int ArtifactUIDataHelper::CurStarLv(const ArtifactManager& manager) { return manager.ArtifactLv() % 10; }

// CurCost counts down, so the amount paid is the difference: a level costing 50 with 20 still owed
// shows 30.
int ArtifactUIDataHelper::NowExp(const ArtifactManager& manager) { return NeedExp(manager) - manager.CurCost(); }

int ArtifactUIDataHelper::NeedExp(const ArtifactManager& manager) {
  const ArtifactLvData* row = manager.CurArtifactLvData();
  return row ? row->Cost : 0;
}

// With 100 levels all bought, CurState is 10 while MaxState is 9, so 9 is shown.
int ArtifactUIDataHelper::ShownState(const ArtifactManager& manager) {
  const int state = manager.CurState();
  return state < manager.MaxState() ? state : manager.MaxState();
}

const ArtifactData* ArtifactUIDataHelper::NoCanUpData() {
  for (const ArtifactData& row : GameEntry::Data()->GetAllArtifactData())
    if (row.CanStarUp == 0) return &row;
  return nullptr;
}

const ArtifactSkillData* ArtifactUIDataHelper::GetSkillData(const ArtifactData& artifactData) {
  return GameEntry::Data()->GetArtifactSkillData(std::string_view(artifactData.SkillId));
}

std::string ArtifactUIDataHelper::GetArtifactSkillDes(const ArtifactData& artifactData) {
  const ArtifactSkillData* skill = GetSkillData(artifactData);
  if (!skill || skill->SkillDes.empty()) return {};
  const std::string& key = skill->SkillDes.front();
  // Both forms go out localized: the screen shows the text as it is.
  if (artifactData.IsMaxStar() && artifactData.CanStarUp == 1) return UtilExtension::AsLocalization(key + "1");
  return UtilExtension::AsLocalization(key);
}

std::vector<std::string> ArtifactUIDataHelper::GetArtifactAwakeningSkillDesList(const ArtifactData& artifactData) {
  const ArtifactSkillData* skill = GetSkillData(artifactData);
  return skill ? skill->UltimateDes : std::vector<std::string>{};
}

}  // namespace Ostrel
