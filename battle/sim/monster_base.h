#pragma once
// A monster as a fighter, built from its monster row scaled by the hardness
// its spawner gives (or by the values themselves), with the dungeon's
// modifiers when a dungeon spawns it. Its sheet holds only the rows a
// monster needs; it has no defence. Two monsters of one fight are partners:
// when one dies the other takes the hero's attention and the turn order
// closes around it. Each monster reports its death to its spawner once.
// A monster built without a hero is a figure for display that never fights.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/sim/character_base.h"
#include "ids/level_ids.h"

namespace Ostrel {

struct MonsterData;
struct DungeonData;
class PlayerInBattle;

class MonsterBase : public CharacterBase {
 public:
  using DeadAction = std::function<void(MonsterBase*)>;

  static constexpr std::string_view kMonsterVFXName = "UIMonsterVFX";

  MonsterBase() {
    CharacterType = ::Ostrel::CharacterType::Monster;
    idleAnimName = "idle";
    _vfxAngle = 180;
  }

  // Set on the template: the kind, which selects the row.
  MonsterID ID = MonsterID::None;
  const MonsterData* Data = nullptr;
  // The death report to the spawner: at once when a partner fights on,
  // after the hero's walk back when this was the last monster.
  DeadAction _onDead;
  bool _hasRage = true;
  // Parts of the figure shown at Init and hidden when the death fade ends.
  std::vector<engine::GameObject*> Items;
  bool PlayAttackVFX = false;
  bool PlayRageVFX = false;
  // The row's rank (0 ordinary, 1 elite, 2 boss), taken at Init.
  int Rare = 0;
  // The other monster of a fight of two, or null.
  MonsterBase* Other = nullptr;
  std::unordered_map<std::string, std::vector<SkeletonEffect*>> _dicMonsterVfx;

  // Builds the monster for a fight against player (null for display only).
  // hphardness and atkhardness scale the row's base HP and attack, or are
  // the HP and attack themselves when isRealValue; dungeonData (or null)
  // adds a dungeon's modifiers. The sheet, calculator, attack and HP bar
  // stand before the row's skills are granted, so that their get-hooks act
  // on this fight's sheet. The spawner links the turns afterwards.
  void Init(PlayerInBattle* player, float hphardness, float atkhardness, bool hasRage, DeadAction onDead,
            bool isRealValue, const DungeonData* dungeonData);

  // The fight sheet of a row: the 22 battle values, the dungeon's added in.
  static std::vector<AttributeData> BuildSheet(const MonsterData& row, float hp, float atk, const DungeonData* dungeon);

  void AddRage(int value) override;
  void DeadEventBefore() override;
  void DeadEvent() override;
  void RoundEndEvent() override;
  void PlayWeaponVFX(int index) override;
  // Plays one of the monster's own hit effects on its target; the effect
  // gives itself back when it completes.
  SkeletonEffect* PlayMonsterVFX(std::string_view vfxName);
  bool IsBoss() const override { return Rare == 2; }

 protected:
  void OnDestroyed() override;

 private:
  engine::Tween fadeTween_;
};

}  // namespace Ostrel
