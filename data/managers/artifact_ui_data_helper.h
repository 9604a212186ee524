#pragma once
// What the artifact screens compute and name: the open assist slots, the
// progress toward the next track level, skill levels and texts, and the
// sprite names of their icons and buttons.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/artifact_tables.h"

namespace Ostrel {

class ArtifactManager;

class ArtifactUIDataHelper {
 public:
  // The highest open assist-slot index, 0..2.
  static constexpr std::string_view kLockIndexKey = "ArtifactManager_LockIndex";
  // The awakening levels at which the skill level becomes 1..5.
  static constexpr std::array<int, 5> SkillLevels{0, 2, 4, 7, 10};

  static constexpr std::string_view AtbHpIconName = "Img_goty_hp";
  static constexpr std::string_view AtbAtkIconName = "Img_goty_atk2";
  static constexpr std::string_view AtbDefIconName = "Img_goty_def1";
  static constexpr std::string_view StarNoneIconName = "Img_goty_star2";
  static constexpr std::string_view StarPurpleIconName = "Img_goty_star4";
  static constexpr std::string_view StarYellowIconName = "Img_goty_star5";
  static constexpr std::string_view MidGreyButtonName = "Bt_goty_grey4";
  static constexpr std::string_view MidYelloButtonName = "Bt_goty_yellow4";
  static constexpr std::string_view MidRedButtonName = "Bt_goty_red4";
  static constexpr std::string_view BigGreyButtonName = "Bt_goty_grey8";
  static constexpr std::string_view BigYellowButtonName = "Bt_goty_yellow8";

  // The skill level (1..5) at an awakening level.
  static int SkillLvAt(int awakeningLv);

  // Opens assist slots by the chapter played: index 1 from chapter 30,
  // 2 from chapter 50. The index only ever rises.
  static void CheckLock();
  // Writes 0 when the key is absent.
  static int LockIndex(const ArtifactManager& manager);
  static void SetLockIndex(const ArtifactManager& manager, int value);

  // Progress on the track: the star within the tier, the hammers paid toward
  // the next level and what that level costs.
  static int CurStarLv(const ArtifactManager& manager);
  static int NowExp(const ArtifactManager& manager);
  static int NeedExp(const ArtifactManager& manager);
  // The tier to show: CurState, at most MaxState (the top level is the last
  // tier's tenth star, not a tier of its own).
  static int ShownState(const ArtifactManager& manager);
  // The first artifact that cannot be starred up; null when every one can.
  static const ArtifactData* NoCanUpData();

  // The skill row named by the artifact's SkillId; null when there is none.
  static const ArtifactSkillData* GetSkillData(const ArtifactData& artifactData);
  // The first skill text: at full stars an artifact that can be starred up
  // shows the localized text of the key with "1" appended, otherwise the key.
  static std::string GetArtifactSkillDes(const ArtifactData& artifactData);
  static std::vector<std::string> GetArtifactAwakeningSkillDesList(const ArtifactData& artifactData);
};

}  // namespace Ostrel
