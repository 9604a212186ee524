#pragma once
// The account-wide artifact level track, bought with artifact hammers: ten
// levels to a tier, each level holding percentage bonuses to HP, attack and
// defence and one extra attribute on the sheet. Hammers paid short of the
// next level stay recorded toward it. Also forwards the artifact slots to
// the loadout.
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/tables/artifact_tables.h"

namespace Ostrel {

class ArtifactManager : public Singleton<ArtifactManager> {
 public:
  // The rows whose Type is "神器", in table order: row i is level i + 1.
  std::vector<const ArtifactLvData*> _artifactLvDatas;

  // Levels bought ("ArtifactLv").
  int ArtifactLv() const;
  void SetArtifactLv(int value) const;
  // Hammers still owed for the next level ("CurArtifactHammer"); the Cost of
  // CurArtifactLvData while the key is absent.
  int CurCost() const;
  void SetCurCost(int value) const;

  int MaxLv() const { return static_cast<int>(_artifactLvDatas.size()); }
  bool IsMaxLv() const { return ArtifactLv() >= MaxLv(); }
  // The row of the next level; the last row at the top; null for an empty track.
  const ArtifactLvData* CurArtifactLvData() const;
  // The tier (ArtifactLv / 10) and the highest tier.
  int CurState() const { return ArtifactLv() / 10; }
  int MaxState() const { return MaxLv() / 10 - 1; }
  // The bonuses of the level held (0 at level 0) and of the next level (the
  // held ones at the top).
  int CurHpUp() const;
  int CurAtkUp() const;
  int CurDefUp() const;
  int CurAttribute() const;
  int NextHpUp() const;
  int NextAtkUp() const;
  int NextDefUp() const;
  // The extra attribute at the end of the next tier; the held one once the
  // tier after this is the last.
  int NextAttribute() const;

  // Pays count hammers into the track when the wallet holds them: false,
  // with nothing done, when it does not, at the top, or for no hammers.
  bool OnUpgrade(int count);
  // Pays up to count hammers: whole levels while count covers what the next
  // one still owes, the rest toward the level after (nothing more at the
  // top). Refused (false, nothing spent or changed) at the top, for no
  // hammers, or when the wallet cannot cover what would be paid.
  bool Upgrade(int count);
  // Pays every hammer owned.
  void OnClickUpgrade();
  // One level up: the held level's bonuses come off the sheet, the new
  // level's go on, so the sheet carries exactly the row of the level held.
  // Nothing at the top.
  void AddPower();

  // The loadout's slots, by artifact kind; false when the loadout refuses
  // or the table has no such artifact.
  bool SetArtifact(ArtifactID id, int index);
  bool SetMainArtifact(ArtifactID id);

 protected:
  void OnSingletonInit() override;

 private:
  // Row index of level lv (1-based), or null.
  const ArtifactLvData* RowOfLevel(int lv) const;
};

}  // namespace Ostrel
