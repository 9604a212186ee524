// The run screen's snapshot and its developer shortcuts: a strip step, a
// fight against chosen monsters and an end of the run on a chosen day.
#include <memory>
#include <utility>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/tables/level_tables.h"
#include "engine/core/log.h"
#include "engine/tween/tween_transform.h"
#include "run/events/battle_actors.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/screen/battle_scene_shared.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/ui_settlement.h"

namespace Ostrel {

namespace {

using battle_scene::kDayBarFightY;
using battle_scene::MonsterRow;

}  // namespace

// Copies the live run into BattleData and stores the record under kBattleDataKey. The day is
// advanced first, so the record names the day to go on with: with true, day 7 is saved as 8.
// Without a Player the hero's fields keep their previous values, and without an HpComponent just
// the two health values do. If there is no store, the record is updated in memory only.
void UIBattleScene::SaveBattleData(bool needAddDay) {
  if (needAddDay) CurDay += 1;
  BattleData.Day = CurDay;
  if (Player) {
    BattleData.CurLv = Player->Level;
    BattleData.CurExp = Player->Exp;
    if (const HpBarBase* hp = Player->HpComponent) {
      BattleData.MaxHp = hp->MaxHp;
      BattleData.CurHp = hp->CurHp;
    }
    BattleData.CurAtk = Player->CurAtk();
    BattleData.CurDef = Player->CurDef();
    BattleData.SetCurSkills(Player->CurSkills());
  }
  BattleData.SetTotalRewards(TotalRewards);
  if (GameDataManager* store = GameEntry::GameData()) store->SetObject(kBattleDataKey, BattleData);
}

// Steps the strip of day icons and refreshes its icons through the callback. CurDay is not changed
// here, and nothing happens while there is no strip.
void UIBattleScene::TopTest() {
  if (_curDailyIconInfo)
    _curDailyIconInfo->Add([this](UIDailyIconInfo& icon, bool reached) { RefreshDailyIconInfo(icon, reached); });
}

void UIBattleScene::OnBattleTest(float hpHardness, float atkHardness, MonsterID monster1, MonsterID monster2) {
  // Input stays locked until the fight's win shows the next-day button: no
  // day (and no second fight, whose record this one reads) starts meanwhile.
  if (!m_HandleAble || _ended || !Player) return;
  // A fight without its monster would never end and leave the screen locked.
  const MonsterData* first = MonsterRow(monster1);
  const MonsterData* second = monster2 != MonsterID::None ? MonsterRow(monster2) : nullptr;
  if (!first || (monster2 != MonsterID::None && !second)) {
    engine::log::Errorf("测试战斗的怪物{}/{}没有数据, 不开始", IdText(monster1), IdText(monster2));
    return;
  }
  // The actor receives the address of _testDay, so the record has to be a member that outlives
  // this call. It is cleared first, so that a second monster from an earlier test does not come
  // back.
  _testDay = DailyData{};
  _testDay.Monster1 = monster1;
  // Rage follows the monster's own row: a Rare of 0 forbids it, 1 or more allows it.
  _testDay.Monster1RageCanUse = first->Rare > 0;
  if (second) {
    _testDay.Monster2 = monster2;
    _testDay.Monster2RageCanUse = second->Rare > 0;
  }
  PoolManager* pool = GameEntry::Pool();
  auto* actor = pool ? pool->CreateObj<UIBattleEvent>(UIBattleEvent::Name, BgForwordMove) : nullptr;
  if (!actor) return;
  // Locked only after the actor exists, so the early returns above leave the screen usable.
  m_HandleAble = false;
  actor->transform()->set_localPosition(EncounterPosition());
  actor->Init(this, &_testDay, Player, hpHardness, atkHardness);
  SetCurEvent(actor);
  engine::Weak<UIBattleEvent> weak(actor);
  const int rare = _testDay.MonsterRare;
  engine::Tween dash = DoRun(Player->idleAnimName);
  // Runs when the hero's dash ends. By then the actor may be gone or the run over, so both are
  // checked before the fight starts.
  auto arrive = [this, weak, rare] {
    UIBattleEvent* host = weak.Get();
    if (!host || !Player || _ended) return;
    // The monsters move under the hero's parent, so both sides share one parent during the fight.
    // The true argument keeps their place on the screen.
    for (MonsterBase* m : host->Monsters) m->transform()->SetParent(Player->transform()->parent(), true);
    if (Day) engine::DOAnchorPosY(Day, kDayBarFightY, 0.25f).SetEase(engine::Ease::InBack);
    if (txtBattle) txtBattle->set_text(UtilExtension::AsLocalization("战斗中"));
    FightStart(rare, host->Monsters);
  };
  // An inactive tween would not report completion, so in that case the fight starts at once.
  if (dash.IsActive()) dash.OnComplete(arrive);
  else arrive();
}

// Ends the run once; later calls return at the _ended check. The run is won when the given day
// reaches the number of days in the level: with 60 days, day 60 wins and day 59 loses.
void UIBattleScene::CompleteLevel(int day) {
  if (_ended) return;
  LevelManager* levels = GameEntry::Level();
  const int level = levels ? levels->CurLevel : 0;
  const int days = CurLevelData ? static_cast<int>(CurLevelData->Days.size()) : 0;
  const bool isWin = day >= days;
  if (levels) {
    // Stored before the settlement record is filled, so that HistoryMaxAdventure below already
    // includes this run.
    levels->SetLevelMaxDay(level, day);
    if (isWin) RecordChapterWin(*levels, level);
  }
  _ended = true;
  m_HandleAble = false;
  StopTips();
  auto record = std::make_shared<UISettlementData>();
  record->AdventureDay = CurDay;
  record->CharacterBase = Player;
  // CurLevel counts from 0 while the settlement counts from 1, so a CurLevel of 0 is shown and
  // unlocked as level 1.
  record->Level = level + 1;
  record->IsWin = isWin;
  record->HistoryMaxAdventure = levels ? levels->GetLevelMaxDay(level) : day;
  record->Rewards = TotalRewards;
  record->OnClose = &UIBattleScene::RunEnded;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UISettlement>(UILevel::PopUI, record);
}

}  // namespace Ostrel
