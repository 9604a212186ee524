#pragma once
// Row classes of the configuration tables: artifacts and the artifact level track.
#include <memory>
#include <string>
#include <vector>

#include "ids/artifact_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct ArtifactData : BaseData {
  std::string Name;
  std::string IconFrame;
  std::string CoreIconFrame;
  std::string IconName;
  std::string AssetName;
  int Rare = 0;
  std::string AttributeId;
  int AttributeUp = 0;
  int Atk = 0;
  std::string SkillId;
  std::string UltimateId;
  int CanStarUp = 0;
  std::string CoreID;

  // The player's artifact of this kind (defined in data/rewards/artifact_holding.cpp).
  bool IsGet() const;
  void SetIsGet(bool value) const;
  int SelfCount() const;
  void SetSelfCount(int value) const;
  // Cores: the count of the reward row named CoreID.
  int PieceCount() const;
  // Adds count cores (a negative count spends) and sends RefreshDataUI.
  void AddPieceCount(int count) const;

  // ---- Where the artifact serves (defined in data/records/artifact_record.cpp)
  ArtifactID GetArtifactID() const { return ParseIdOr<ArtifactID>(ID); }
  // In an assist slot ("ArtifactIsEquipped" + ID).
  bool IsEquipped() const;
  void SetIsEquipped(bool value) const;
  // The main artifact ("IsUsingArtifact" + ID).
  bool IsUsing() const;
  void SetIsUsing(bool value) const;
  // Becomes the main artifact, or stops being it: the use hooks of its
  // skill's affixes run on the account. Each does nothing when the artifact
  // already is in that state.
  void DoUse();
  void DoUnUse();

  // ---- Stars and awakening (defined in data/records/artifact_record.cpp)
  static constexpr int kMaxStar = 5;
  static constexpr int kMaxAwakening = 10;
  // "ArtifactStarCount" + ID, 0..5.
  int StarCount() const;
  void SetStarCount(int value) const;
  // "ArtifactAwakeningLv" + ID, 0..10.
  int AwakeningLv() const;
  void SetAwakeningLv(int value) const;
  bool IsMaxStar() const { return StarCount() >= kMaxStar; }
  bool IsMaxAwakening() const { return AwakeningLv() >= kMaxAwakening; }
  // 1..5, rising at the awakening levels of ArtifactUIDataHelper::SkillLevels.
  int SkillLv() const;
  // Copies for the next star and cores for the next awakening.
  int CurNeedSelf() const { return StarCount() < 3 ? 1 : 2; }
  int CurNeedPiece() const { return AwakeningLv() < 6 ? 30 : 60; }
  // Attack in battle now and after one more awakening.
  int CutAtk() const { return Atk + 5 * AwakeningLv(); }
  int NextAtk() const { return CutAtk() + 5; }
  // The attribute as shown, now and after one more star.
  int CurAttribute() const { return AttributeUp + AttributeUp / 5 * StarCount(); }
  int NextAttribute() const { return AttributeUp + AttributeUp / 5 * (StarCount() + 1); }

  // Each refuses (false, logged at info level, nothing spent or changed)
  // when the artifact is already in that state, at its cap, or short of
  // copies or cores. Unlocking spends one copy and puts AttributeUp on the
  // sheet; a star spends CurNeedSelf copies and puts a fifth of it on;
  // awakening spends CurNeedPiece cores and leaves the sheet alone.
  bool DoUnlock();
  bool DoStarUp();
  bool DoAwakening();
};
OSTREL_ROW(ArtifactData, ID, Name, IconFrame, CoreIconFrame, IconName, AssetName, Rare, AttributeId, AttributeUp, Atk,
           SkillId, UltimateId, CanStarUp, CoreID)

struct ArtifactLvData : BaseData {
  std::string AssetName;
  int HpUp = 0;
  int AtkUp = 0;
  int DefUp = 0;
  int Cost = 0;
  std::string AttributeId;
  int AttributeUp = 0;
  std::string Type;
};
OSTREL_ROW(ArtifactLvData, ID, AssetName, HpUp, AtkUp, DefUp, Cost, AttributeId, AttributeUp, Type)

struct ArtifactSkillData : BaseData {
  std::vector<std::string> UltimateDes;
  std::vector<std::string> SkillDes;
};
OSTREL_ROW(ArtifactSkillData, ID, UltimateDes, SkillDes)

}  // namespace Ostrel
