#pragma once
// The actors that field a fight's monsters on the run screen: a battle day
// (one or two monsters of the day's row) and the roaming monster of an
// adventure day. They account the kills (experience, rewards merged by
// reward ID) and report the win to the run screen.
#include <memory>
#include <string_view>
#include <vector>

#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"
#include "ids/level_ids.h"
#include "run/events/ui_adventure_event_base.h"

namespace Ostrel {

class MonsterBase;
class PlayerInBattle;
struct DailyData;
struct MonsterData;

// Fields shared by both kinds of monster actor.
class UIMonsterHostBase : public UIAdventureEventBase {
 public:
  KeyList StartKeys, OnLeaveKeys;
  engine::RectTransform* Pos = nullptr;
  std::vector<engine::RectTransform*> DoublePos;
  std::vector<MonsterBase*> Monsters;
  int _exp = 0;
  int _monsterCount = 0;
  std::vector<std::shared_ptr<RewardData>> _rewards;

  void OnRecycle() override;
  // The death report of a spawned monster, handed to the kill accounting.
  virtual void OnDead(MonsterBase* monster) = 0;

 protected:
  // One monster of the row under parent, set up against the hero and linked to it.
  MonsterBase* Spawn(const MonsterData& row, engine::RectTransform* parent, PlayerInBattle* player, float hphardness,
                     float atkhardness, bool hasRage);
  void Merge(std::shared_ptr<RewardData> reward);
  // The row a spawned monster was made from; null for a monster of another host.
  const MonsterData* RowOf(const MonsterBase* monster) const;
  void Start(PlayerInBattle* player);

  std::vector<const MonsterData*> rows_;
};

class UIBattleEvent : public UIMonsterHostBase {
 public:
  static constexpr std::string_view Name = "UIBattleEvent";
  // The wait before a second monster joins the first.
  static constexpr float kSecondMonsterDelay = 0.1f;

  using UIAdventureEventBase::Init;
  void Init(UIBattleScene* ui, DailyData* data, PlayerInBattle* player, float hphardness, float atkhardness);
  void OnMonsterDead(MonsterBase* monster);
  void OnDead(MonsterBase* monster) override { OnMonsterDead(monster); }

 private:
  engine::Routine Spawning(DailyData* data, engine::Weak<PlayerInBattle> player, float hphardness, float atkhardness);
  // The 1-based number of the day whose box the fight may give.
  int FightDay() const;
};

class UIMonsterEvent : public UIMonsterHostBase {
 public:
  static constexpr std::string_view Name = "UIMonsterEvent";
  void DoBattle(UIBattleScene* ui, PlayerInBattle* player, LevelThemeID themeID, float hphardness, float atkhardness);
  void OnMonsterDead(MonsterBase* monster);
  void OnDead(MonsterBase* monster) override { OnMonsterDead(monster); }
};

}  // namespace Ostrel
