/*
 * Spawns the monsters of a fight, points them and the hero at each other, and keeps the account of
 * the kills. Init or DoBattle clears the last fight's state and spawns; each death comes back
 * through OnDead, which adds experience and rewards and counts the monster off. When the count
 * reaches zero, the totals go to the run screen in one report. Monsters and rows_ run in parallel,
 * so they are filled and cleared together.
 */
#include "run/events/battle_actors.h"

#include <utility>

#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/levels/level_data.h"
#include "data/managers/reward_manager.h"
#include "data/tables/level_tables.h"
#include "data/tables/core_tables.h"
#include "battle/sim/fight_setup.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

// ---- shared

void UIMonsterHostBase::OnRecycle() {
  // Only monsters that are still active go back; those already inactive are just dropped from the
  // list.
  for (MonsterBase* monster : Monsters)
    if (monster && monster->IsActive) monster->RecycleSelf(true);
  Monsters.clear();
  rows_.clear();
  UIAdventureEventBase::OnRecycle();
}

// Returns null and leaves both lists untouched if no monster could be made. The row is kept by
// address, so it must outlive the fight.
MonsterBase* UIMonsterHostBase::Spawn(const MonsterData& row, engine::RectTransform* parent, PlayerInBattle* player,
                                      float hphardness, float atkhardness, bool hasRage) {
  MonsterHardness hardness;
  hardness.hp = hphardness;
  hardness.atk = atkhardness;
  hardness.hasRage = hasRage;
  // The death callback holds the host weakly, so a monster that outlives its host reports to no
  // one.
  engine::Weak<UIMonsterHostBase> self(this);
  MonsterBase* monster = SpawnMonster(parent ? parent : transform(), row.ID, player, hardness, [self](MonsterBase* m) {
    if (UIMonsterHostBase* host = self.Get()) host->OnDead(m);
  });
  if (!monster) return nullptr;
  monster->transform()->set_localPosition(engine::Vec3::Zero());
  monster->Next = player;
  monster->Target = player;
  monster->Other = nullptr;
  Monsters.push_back(monster);
  // Keeps rows_ the same length as Monsters, so that RowOf finds a row at its monster's index.
  rows_.resize(Monsters.size());
  rows_.back() = &row;
  return monster;
}

const MonsterData* UIMonsterHostBase::RowOf(const MonsterBase* monster) const {
  for (std::size_t i = 0; i < Monsters.size() && i < rows_.size(); ++i)
    if (Monsters[i] == monster) return rows_[i];
  return nullptr;
}

// Sums rewards with the same ID into the entry already held: 20 and then 30 become a single entry
// of 50. A new ID is added as its own entry.
void UIMonsterHostBase::Merge(std::shared_ptr<RewardData> reward) {
  if (!reward) return;
  for (auto& held : _rewards)
    if (held->ID == reward->ID) {
      held->Reward += reward->Reward;
      return;
    }
  _rewards.push_back(std::move(reward));
}

// Run once the monsters are in the list: the hero aims at the first and gets them all as
// CurTargets. With no hero or no monsters it does nothing.
void UIMonsterHostBase::Start(PlayerInBattle* player) {
  if (!player || Monsters.empty()) return;
  player->Target = Monsters.front();
  player->Next = Monsters.front();
  player->CurTargets.assign(Monsters.begin(), Monsters.end());
}

// ---- battle day

void UIBattleEvent::Init(UIBattleScene* ui, DailyData* data, PlayerInBattle* player, float hphardness,
                         float atkhardness) {
  UIAdventureEventBase::Init(ui);
  // The actor may have served an earlier fight, whose experience and rewards would otherwise show
  // up in this win.
  Monsters.clear();
  rows_.clear();
  _exp = 0;
  _monsterCount = 0;
  _rewards.clear();
  if (!data) return;
  // The hero is passed weakly because the routine may wait between the two monsters.
  engine::StartRoutine(this, Spawning(data, engine::Weak<PlayerInBattle>(player), hphardness, atkhardness));
}

engine::Routine UIBattleEvent::Spawning(DailyData* data, engine::Weak<PlayerInBattle> player, float hphardness,
                                        float atkhardness) {
  DataManager* tables = GameEntry::Data();
  MonsterData* first = tables ? tables->GetMonsterData(data->Monster1) : nullptr;
  if (!first) co_return;
  MonsterBase* one = Spawn(*first, Pos, player.Get(), hphardness, atkhardness, data->Monster1RageCanUse);
  if (!one) co_return;
  _monsterCount = 1;
  // tables needs no check here, as the first row came from it.
  MonsterData* second = data->Monster2 != MonsterID::None ? tables->GetMonsterData(data->Monster2) : nullptr;
  if (second) {
    co_await engine::WaitSeconds(kSecondMonsterDelay);
    // With two places set, the first monster moves to the left over one and the second takes the
    // other; otherwise both stand at Pos.
    if (DoublePos.size() >= 2) one->transform()->SetParent(DoublePos[0], false);
    one->transform()->set_localPosition(engine::Vec3::Zero());
    MonsterBase* two = Spawn(*second, DoublePos.size() >= 2 ? DoublePos[1] : Pos, player.Get(), hphardness, atkhardness,
                             data->Monster2RageCanUse);
    if (two) {
      // Next now forms a ring: hero to first, first to second, and second back to the hero, as
      // Spawn set it.
      one->Next = two;
      one->Other = two;
      two->Other = one;
      // Counted only once the second monster exists, so a failed spawn cannot hold up the win.
      _monsterCount = 2;
    }
  }
  Start(player.Get());
}

int UIBattleEvent::FightDay() const {
  if (!_ui) return 0;
  // With CurDay at 5 this is day 5 while _needAddDay is set, and day 4 otherwise.
  return _ui->_needAddDay ? _ui->CurDay : _ui->CurDay - 1;
}

void UIBattleEvent::OnMonsterDead(MonsterBase* monster) {
  if (!monster) return;
  DataManager* tables = GameEntry::Data();
  const MonsterData* row = RowOf(monster);
  if (row) _exp += row->Exp;
  _monsterCount -= 1;
  const DailyData* day = _ui ? _ui->CurDaiylData() : nullptr;
  std::string boxKey;
  if (_ui && _ui->CurLevelData)
    boxKey = "DailyRewardBox" + _ui->CurLevelData->TrulyLevelName() + "Day_" + std::to_string(FightDay());
  GameDataManager* store = GameEntry::GameData();
  const bool boxTaken = !boxKey.empty() && store && store->GetBool(boxKey);
  // On a day with two monsters and a box, the first kill takes the box and sets its key, so the
  // second kill finds it taken and gives its ordinary kill reward.
  if (boxTaken || !day || day->RewardBoxID == RewardID::None) {
    if (row && GameEntry::Reward())
      Merge(std::make_shared<RewardData>(GameEntry::Reward()->GetRewardByKillMonster(*row)));
  } else if (tables) {
    // The day's box is granted here, once: its key closes the day to later kills.
    if (auto box = tables->GetRewardData(day->RewardBoxID)) {
      // The box is granted before Merge takes it over; ordinary kill rewards are only collected
      // for the win report.
      tables->AddReward(*box);
      if (store) store->SetBool(boxKey, true);
      Merge(std::move(box));
    }
  }
  GameSystemData* coins = tables ? tables->GetGameSystemData(GameSystemID::硬币抽奖) : nullptr;
  if (coins && coins->IsUnlock() && monster->Rare > 0 && tables)
    if (auto silver = tables->GetRewardData(RewardID::宝藏银币)) {
      // Rare 1 gives 1 silver coin and anything higher gives 3; Rare 0 gives none.
      silver->Reward = monster->Rare == 1 ? 1 : 3;
      tables->AddReward(*silver);
      _rewards.push_back(std::move(silver));
    }
  // Comes last, so the report includes what this final kill earned.
  if (_monsterCount == 0 && _ui) _ui->ShowBattleWinEvent(_exp, _rewards);
}

// ---- roaming monster

void UIMonsterEvent::DoBattle(UIBattleScene* ui, PlayerInBattle* player, LevelThemeID themeID, float hphardness,
                              float atkhardness) {
  // Sets _ui directly, since this path does not go through Init; the win report needs it.
  _ui = ui;
  _exp = 0;
  _rewards.clear();
  Monsters.clear();
  rows_.clear();
  DataManager* tables = GameEntry::Data();
  MonsterData* row = tables ? tables->GetMonsterDataByRare(0, IdName(themeID)) : nullptr;
  if (!row) return;
  MonsterBase* monster = Spawn(*row, Pos, player, hphardness, atkhardness, false);
  if (!monster) return;
  _monsterCount = 1;
  Start(player);
}

// Pays only experience and the kill reward, with no day box or silver. A monster without a row
// pays nothing but is still counted off, so the fight can end.
void UIMonsterEvent::OnMonsterDead(MonsterBase* monster) {
  if (!monster) return;
  const MonsterData* row = RowOf(monster);
  if (row) {
    _exp += row->Exp;
    if (GameEntry::Reward()) Merge(std::make_shared<RewardData>(GameEntry::Reward()->GetRewardByKillMonster(*row)));
  }
  _monsterCount -= 1;
  if (_monsterCount == 0 && _ui) _ui->ShowBattleWinEvent(_exp, _rewards);
}

}  // namespace Ostrel
