// The run screen's fights: a battle day from its announcement to the win,
// the elite's box, the boss's victory and the defeat, and the settlement
// that ends a run.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/talent_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/level_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/app/app.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "run/adventures/ui_adv_treasure.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/run_ui_helpers.h"
#include "run/scene/change_speed_item.h"
#include "run/screen/battle_scene_shared.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/ui_settlement.h"

namespace Ostrel {

namespace {

using battle_scene::kDayBarFightY;
// Where the day bar sits between fights.
constexpr float kDayBarRestY = -80;
// A boss fight ended before this round earns its round star.
constexpr int kStarRound = 13;
// Compared with >=, so ending the boss fight on exactly 80 of 100 health still earns the health
// star.
constexpr float kStarHp = 0.8f;
constexpr float kFirstLevelEasedHardness = 0.9f;
constexpr int kExpIcons = 8;

using battle_scene::MonsterRow;
using run_ui::Localized;
using run_ui::PlaySound;

void PlayMusic(std::string_view name) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic(name, true);
}

}  // namespace

// ------------------------------------------------------------------ hardness

std::pair<float, float> UIBattleScene::Hardness(FightKind kind, float d, float n, float H, float A, float h, float a) {
  // FightHardness passes the current day as d, the level's day count as n, the level's multipliers
  // as H and A, and the day's own additions as h and a. A level without days returns the plain
  // multipliers and avoids the division.
  if (n <= 0) return {H, A};
  switch (kind) {
    // Growth is linear in d / n, and attack grows at half the pace of health. On day 5 of 10 with
    // H = A = 2 and h = a = 0.1, health is 2 + 0.5 + 0.1 = 2.6 and attack is 2 + 0.25 + 0.1 =
    // 2.35.
    case FightKind::BattleDay: return {H + H * (d / n) * 0.5f + h, A + (d / (2 * n)) * A * 0.5f + a};
    // The day's own addition counts twice here.
    case FightKind::Ambush: return {h + (h + H * (d / n) * 0.5f), a + (a + A * (d / (2 * n)) * 0.5f)};
    // The same growth without the day's additions: day 5 of 10 with H = A = 2 gives 2.5 and 2.25.
    case FightKind::Roaming: return {H + H * (d / n * 0.5f), A + A * (d / (2 * n) * 0.5f)};
  }
  return {H, A};
}

std::pair<float, float> UIBattleScene::FightHardness(FightKind kind) const {
  // With no level or no days the multipliers are neutral, so the monsters keep their table
  // strength.
  if (!CurLevelData || CurLevelData->Days.empty()) return {1, 1};
  const int days = static_cast<int>(CurLevelData->Days.size());
  // The record the fight belongs to: this day on a battle day, the day
  // already counted for a fight of an adventure day.
  const int index = std::clamp(_needAddDay ? CurDay - 1 : CurDay - 2, 0, days - 1);
  // Days count from 1 and records from 0. On day 4 a battle day reads record 3, and a fight on a
  // day already counted reads record 2. The clamp keeps day 1 and days past the end inside the
  // list, while the growth below still uses the unclamped CurDay.
  const DailyData& day = CurLevelData->Days[static_cast<std::size_t>(index)];
  return Hardness(kind, static_cast<float>(CurDay), static_cast<float>(days), CurLevelData->HpHardness,
                  CurLevelData->AtkHardness, day.HpHardness, day.AtkHardness);
}

std::pair<float, float> UIBattleScene::BattleHardness() const { return FightHardness(FightKind::BattleDay); }


// ------------------------------------------------------------------ battle day

void UIBattleScene::DoBattleEvent() {
  if (NextDay)
    NextDay->Hide(0.3f, [this] {
      // Input opens only when the battle button is fully shown, after the next-day button has
      // gone, so the two cannot be pressed in one go.
      if (Battle) Battle->Show(0, [this] { m_HandleAble = true; });
    });
  StopTips();
  if (txtBattle) txtBattle->set_text(Localized("战斗"));
  if (txtPoint) txtPoint->gameObject()->SetActive(false);
  const DailyData* day = CurDaiylData();
  const MonsterData* row = day ? MonsterRow(day->Monster1) : nullptr;
  // A day without a monster row still gets its card, with an empty message.
  ShowMsgCard(row ? GetMsg(row->EventKeys) : std::string());
}

// Runs from the button press to the start of the fight: the encounter is created and initialised
// with this day's hardness, the hero dashes to it, and on arrival FightStart takes over with the
// encounter's monsters.
void UIBattleScene::OnBattleClick() {
  if (!m_HandleAble || _ended || !CurLevelData) return;
  DailyData* day = CurDaiylData();
  if (!day || !Battle) return;
  // Locked before the click so a second press cannot start another fight; a refused click opens
  // the input again.
  m_HandleAble = false;
  if (!Battle->Click()) {
    m_HandleAble = true;
    return;
  }
  PoolManager* pool = GameEntry::Pool();
  auto* actor = pool ? pool->CreateObj<UIBattleEvent>(UIBattleEvent::Name, BgForwordMove) : nullptr;
  if (!actor) return;
  actor->transform()->set_localPosition(EncounterPosition());
  const auto [hp, atk] = FightHardness(FightKind::BattleDay);
  actor->Init(this, day, Player, hp, atk);
  SetCurEvent(actor);
  ShowMovingLabel();
  // The encounter could be destroyed during the dash, so the arrival looks it up through a weak
  // handle and does nothing if it is gone.
  engine::Weak<UIBattleEvent> weak(actor);
  const int rare = day->MonsterRare;
  engine::Tween dash = DoRun(Player && Player->SpAnim ? "idle_zhandou" : "idle");
  auto arrive = [this, weak, rare] {
    UIBattleEvent* host = weak.Get();
    if (!host || !Player || _ended) return;
    // The monsters move under the hero's own parent, so both sides of the fight hang from the same
    // node.
    for (MonsterBase* m : host->Monsters) m->transform()->SetParent(Player->transform()->parent(), true);
    if (Day) engine::DOAnchorPosY(Day, kDayBarFightY, 0.25f).SetEase(engine::Ease::InBack);
    if (txtBattle) txtBattle->set_text(Localized("战斗中"));
    FightStart(rare, host->Monsters);
  };
  // An inactive tween would not report completion, so without a running dash the arrival is played
  // at once.
  if (dash.IsActive()) dash.OnComplete(arrive);
  else arrive();
}

// Plays the opening for the monster's grade and holds the fighters until the banner ends. Grades
// 0, 1 and 2 have their own sound and banner; another grade has neither and goes straight to the
// fight.
void UIBattleScene::FightStart(int rare, std::vector<MonsterBase*> monsters) {
  if (AudioManager* audio = GameEntry::Audio()) audio->StopMusic();
  const char* sound = rare == 0 ? "YX_Fight" : rare == 1 ? "YX_Elite" : rare == 2 ? "YX_Boss" : "";
  const char* banner = rare == 0 ? "animation5" : rare == 1 ? "animation3" : rare == 2 ? "animation4" : "";
  if (*sound) PlaySound(sound);
  if (SkillContect) engine::DOFade(SkillContect, 1.0f, 0.15f);
  if (ChangeSpeed) engine::DOScale(ChangeSpeed->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  // The chosen battle speed applies from the banner onward, not just from the first blow.
  // ShowBattleWinEvent sets the scale back to 1.
  if (GameManager* gm = GameEntry::GM()) engine::Time::set_timeScale(gm->BattleSpeed());
  // The fight starts only after the banner, and a monster may be destroyed in the meantime. Weak
  // handles let the start skip it.
  std::vector<engine::Weak<MonsterBase>> fighters(monsters.begin(), monsters.end());
  auto go = [this, fighters] {
    if (!Player || _ended) return;
    if (txtRound) txtRound->gameObject()->SetActive(true);
    if (txtCombo && txtCombo->transform()->parent()) txtCombo->transform()->parent()->gameObject()->SetActive(true);
    // The hero enters the fight before the monsters, and the flag tells the two calls apart.
    Player->DoFight(true);
    for (const auto& m : fighters)
      if (MonsterBase* monster = m.Get()) monster->DoFight(false);
    PlayMusic("YX_FightBGM");
  };
  engine::anim::TrackEntryPtr entry = BattleTips && *banner ? BattleTips->state().SetAnimation(0, banner, false)
                                                            : engine::anim::TrackEntryPtr();
  if (!entry) {
    go();
    return;
  }
  if (BattleTipsRoot) BattleTipsRoot->SetActive(true);
  engine::Weak<engine::GameObject> tips(BattleTipsRoot);
  // The banner's own completion starts the fight. The banner object is hidden first and held
  // weakly, so its loss does not stop the fighters from starting.
  entry->Complete += [go, tips](engine::anim::TrackEntry&) {
    if (engine::GameObject* t = tips.Get()) t->SetActive(false);
    go();
  };
}

// Keeps one entry per reward ID in the run's totals. 100 held and 50 won of the same ID become a
// single entry of 150; a new ID is appended, and a null reward is ignored.
void UIBattleScene::AddReward(std::shared_ptr<RewardData> reward) {
  if (!reward) return;
  for (auto& held : TotalRewards)
    if (held->ID == reward->ID) {
      held->Reward += reward->Reward;
      return;
    }
  // A copy: the fight's own list (shown by its result card) must not grow
  // with later merges into the totals.
  TotalRewards.push_back(std::make_shared<RewardData>(*reward));
}

// ------------------------------------------------------------------ the win

void UIBattleScene::ShowBattleWinEvent(int exp, const std::vector<std::shared_ptr<RewardData>>& rewards) {
  // After the settlement has opened, a late win must not pay out rewards or open further cards.
  if (_ended) return;
  PlaySound("YX_Fightwin");
  PlayMusic("YX_bgm1");
  // Skills that act at the end of a fight run before the boss branch, so health they change is
  // already counted when RecordChapterWin judges the health star.
  if (Player) Player->DoExecute(SkillLifecycleID::战斗结束时);
  for (const auto& reward : rewards) AddReward(reward);
  if (SkillContect) engine::DOFade(SkillContect, 0.0f, 0.15f);
  if (ChangeSpeed)
    engine::DOScale(ChangeSpeed->transform(), 0.0f, 0.25f).SetEase(engine::Ease::InBack).OnComplete([] {
      // Normal time returns when the speed button has shrunk away. Without the button it is
      // restored directly, or the walk after the fight would keep the battle speed.
      engine::Time::set_timeScale(1);
    });
  else engine::Time::set_timeScale(1);
  const DailyData* day = CurDaiylData();
  const int rare = day ? day->MonsterRare : 0;

  // A boss win ends the run: the chapter result is stored and the settlement opens, with no
  // experience, result card or next-day button. The day counts as completed, so CurDay is passed
  // whole.
  if (rare == 2) {
    LevelManager* levels = GameEntry::Level();
    const int level = levels ? levels->CurLevel : 0;
    if (levels) {
      RecordChapterWin(*levels, level);
      levels->SetLevelMaxDay(level, CurDay);
    }
    OpenSettlement(true, CurDay);
    if (SDKManager* sdk = GameEntry::SDK()) sdk->SendOnceEvent(DataPointID::章节胜利, {level});
    return;
  }

  // The experience goes out as it was won: its bonus is added once, where it arrives.
  std::vector<std::shared_ptr<RewardData>> shown(rewards.begin(), rewards.end());
  // Runs when the flying icons arrive, or directly if there is no icon or target. It holds its own
  // list of rewards, because the caller's reference may no longer be valid by then.
  auto arrived = [this, exp, rare, shown] {
    if (_ended) return;
    // Sent as a single entry, which DoFightEvent reads as experience still owed its bonus. The
    // card below shows BattleExpGain of the same amount.
    EventManager::Send(EventID::AddBattleExp, MakeEventArgs(exp));
    if (Battle) Battle->Hide(0);
    _pointTween.Kill();
    if (txtPoint) engine::DOKill(txtPoint);
    if (txtRound) txtRound->gameObject()->SetActive(false);
    if (txtCombo && txtCombo->transform()->parent()) txtCombo->transform()->parent()->gameObject()->SetActive(false);
    if (Day) engine::DOAnchorPosY(Day, kDayBarRestY, 0.25f).SetEase(engine::Ease::OutQuad);
    UILevelEventInfo* card = CreateEventInfo([this, rare] {
      // A fight of any grade but 0 leaves a box to collect, and the flag is set before the
      // next-day button is asked for.
      if (rare != 0) _isReady2GetBox = true;
      ShowNextDayButton();
    });
    if (card) card->ShowBattleResultRewad(this, BattleExpGain(exp), shown, 1);
  };
  DataManager* tables = GameEntry::Data();
  std::shared_ptr<RewardData> icon = tables ? tables->GetRewardData(RewardID::经验) : nullptr;
  if (icon && ExpPos) Util::DoRewardAnim(*icon, ExpPos, arrived, kExpIcons);
  else arrived();
  // An ordinary fight's day is over at once; an elite's when its box is opened.
  if (rare == 0) {
    if (_needAddDay) SaveBattleData(true);
    DoMove(250);
  }
}

// ------------------------------------------------------------------ the elite's box

void UIBattleScene::DropSkillBox() {
  if (imgNextDayProgress) imgNextDayProgress->set_fillAmount(0);
  const DailyData* day = CurDaiylData();
  // Three box figures, as there are three chest grades.
  const int grade = std::clamp(day ? day->BoxRare : 0, 0, 2);
  auto fall = [this, grade] {
    if (_ended) return;
    if (NextDay) NextDay->Hide(0.3f);
    StopTips();
    // Without a box figure there is nothing to drop, so the open button appears straight away and
    // the reward stays reachable.
    if (!SkillBox) {
      if (GetBox) GetBox->Show(0.3f, [this] { m_HandleAble = true; });
      return;
    }
    // The figure sits on the box's own node; its parent is the whole scene.
    engine::RectTransform* node = SkillBox->transform();
    if (node) {
      node->gameObject()->SetActive(true);
      node->set_anchoredPosition({node->anchoredPosition().x, 500});
    }
    // OnSkillBoxResult fades the figure out and switches its node off, so a later box needs both
    // undone before it can be seen.
    engine::Color c = SkillBox->color();
    c.a = 1;
    SkillBox->set_color(c);
    // Skins are numbered from 1: grade 0 wears bx1 and grade 2 wears bx3.
    SkillBox->SetSkin("bx" + std::to_string(grade + 1));
    SkillBox->SetToSetupPose();
    SkillBox->state().SetAnimation(0, "idle", true);
    PlaySound("YX_boxdown");
    if (!node) return;
    // The open button waits for the landing, so the box cannot be opened in mid-air.
    engine::DOAnchorPosY(node, kGroundY, 0.5f).SetEase(engine::Ease::OutQuad).OnComplete([this] {
      if (GetBox) GetBox->Show(0.3f, [this] { m_HandleAble = true; });
    });
  };
  // The drop is the card's callback. It is handed over before the message is chosen, so the early
  // return below does not cancel it.
  UILevelEventInfo* card = CreateEventInfo(fall);
  const MonsterData* row = day ? MonsterRow(day->Monster1) : nullptr;
  // A monster without end words leaves the card blank; the box still falls.
  if (!card || !row || row->EventEndKeys.empty()) return;
  const std::string msg = GetMsg(row->EventEndKeys);
  // A temporary battle shows only the monster's words; another fight adds a health recovery reward
  // to the card.
  if (day->IsTempBattle) card->JustShowMsgInfo(msg);
  else card->ShowChangeAttributeInfo(msg, {UILevelEventInfo::RecoveryHpReward(20)});
}

// Opens the chest panel from the box button. The panel's answer reaches OnSkillBoxResult, with
// null when nothing was taken or no panel could be opened.
void UIBattleScene::DoOpenSkillBox() {
  if (!m_HandleAble || _ended || !GetBox) return;
  m_HandleAble = false;
  const bool pressed = GetBox->Click([this] {
    if (GetBox) GetBox->Hide(0);
    const DailyData* day = CurDaiylData();
    // The chest offers skills of grades 0 to 2 only.
    const int grade = std::clamp(day ? day->BoxRare : 0, 0, 2);
    engine::Weak<engine::anim::SkeletonFigure> box(SkillBox);
    auto onClick = [box] {
      if (engine::anim::SkeletonFigure* figure = box.Get()) {
        // The opening plays once and the second animation is queued behind it. The panel triggers
        // this later, so the figure is held weakly.
        figure->state().SetAnimation(0, "idle2", false);
        figure->state().AddAnimation(0, "idle3", false);
      }
    };
    engine::Weak<UIBattleScene> self(this);
    auto record = std::make_shared<UIAdvTreasureData>();
    record->CharacterBase = Player;
    record->TreasureType = grade;
    record->OnClick = std::move(onClick);
    record->CallBack = [self](std::shared_ptr<SkillData> skill) {
      // The raw pointer is valid only while the callback's shared record lives. OnSkillBoxResult
      // uses it within the call and must not store it.
      if (UIBattleScene* scene = self.Get()) scene->OnSkillBoxResult(skill.get());
    };
    // Without a chest to open, the box opens empty.
    UIManager* ui = GameEntry::UI();
    if (!ui || !ui->OpenUI<UIAdvTreasure>(UILevel::PopUI, record)) OnSkillBoxResult(nullptr);
  });
  if (!pressed) m_HandleAble = true;
}

void UIBattleScene::OnSkillBoxResult(SkillData* skill) {
  if (_ended) return;
  // The elite's day is closed here rather than at the win, and only if it has not been counted
  // yet.
  if (_needAddDay) SaveBattleData(true);
  if (SkillBox)
    engine::DOFade(SkillBox, 0.0f, 0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([box = engine::Weak<engine::anim::SkeletonFigure>(SkillBox)] {
          // The fade reaches the figure's root only: the opened box goes with its parts.
          if (engine::anim::SkeletonFigure* b = box.Get()) b->gameObject()->SetActive(false);
        });
  auto walkOn = [this] {
    if (!NextDay) return;
    NextDay->Show(0.3f, [this] {
      m_HandleAble = true;
      DoMove(250);
    });
  };
  if (!skill) {
    if (UILevelEventInfo* card = CreateEventInfo(walkOn)) card->JustShowMsgInfo(Localized("你打开了宝箱"));
    return;
  }
  // Two cards appear, but only the second carries walkOn. Giving it to both would show the button
  // and start the walk twice.
  if (UILevelEventInfo* card = CreateEventInfo()) card->JustShowMsgInfo(Localized("你打开了宝箱"));
  if (UILevelEventInfo* card = CreateEventInfo(walkOn)) card->ShowGetSkillInfo(*skill);
}

// Scrolls the card list down when its newest card gets taller. Cards elsewhere, or ones that are
// no longer last, leave the scroll position alone.
void UIBattleScene::OnCardGrew(UILevelEventInfo& card) {
  if (!InfoContent || !Infos || card.transform()->parent() != InfoContent) return;
  if (InfoContent->childCount() == 0 || InfoContent->GetChild(InfoContent->childCount() - 1) != card.transform())
    return;
  // The layout is rebuilt first, because the content's height would otherwise still be the one
  // from before the card grew.
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(InfoContent);
  // The offset is the part of the list that does not fit, plus a margin of 10: content 900 high in
  // a window of 600 gives 310. The list moves only if that lies further down than the present
  // offset, never back up.
  const float y = InfoContent->rect().height - Infos->rect().height + 10;
  if (y > InfoContent->anchoredPosition().y) engine::DOAnchorPosY(InfoContent, y, 0.15f).SetEase(engine::Ease::Linear);
}

// ------------------------------------------------------------------ defeat and the end of a run

void UIBattleScene::RecordChapterWin(LevelManager& levels, int level) {
  LevelCondition condition;
  condition.IsComplete = true;
  // Strictly less than: a win in round 12 earns the star, one in round 13 does not.
  condition.Round = _round < kStarRound;
  const HpBarBase* hp = Player ? Player->HpComponent : nullptr;
  condition.HP_PCT = hp && hp->MaxHp > 0 && hp->CurHp / hp->MaxHp >= kStarHp;
  levels.SetCondition(level, condition);
  // Only a win on the level that PassedLevel points at moves progress on by one. Replaying an
  // earlier level updates its conditions but unlocks nothing.
  if (level == levels.PassedLevel()) levels.SetPassedLevel(levels.PassedLevel() + 1);
}

void UIBattleScene::OnGameOver() {
  if (_ended) return;
  LevelManager* levels = GameEntry::Level();
  const int level = levels ? levels->CurLevel : 0;
  // A defeat on the first level makes that level easier for the rest of the
  // process: the shared row is changed on purpose, this run's copy is not.
  if (levels && !levels->LevelDatas.empty() && CurLevelData && CurLevelData->Index == 0) {
    levels->LevelDatas.front().HpHardness = kFirstLevelEasedHardness;
    levels->LevelDatas.front().AtkHardness = kFirstLevelEasedHardness;
  }
  // The day of the defeat is not completed, so falling on day 5 is settled as 4 days.
  OpenSettlement(false, CurDay - 1);
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::章节失败, {level, CurDay - 1});
}

// The single exit of a run. The first call sets _ended, which turns later calls away and stops the
// pending callbacks that check it.
void UIBattleScene::OpenSettlement(bool isWin, int adventureDay, std::function<void()> onClose) {
  if (_ended) return;
  _ended = true;
  m_HandleAble = false;
  StopTips();
  LevelManager* levels = GameEntry::Level();
  const int level = levels ? levels->CurLevel : 0;
  if (levels) levels->SetLevelMaxDay(level, adventureDay);
  auto record = std::make_shared<UISettlementData>();
  record->IsWin = isWin;
  // CurLevel counts from 0 while the settlement's level counts from 1.
  record->Level = level + 1;
  record->AdventureDay = adventureDay;
  // Read after SetLevelMaxDay above, so the run just finished is already taken into account in the
  // record shown.
  record->HistoryMaxAdventure = levels ? levels->GetLevelMaxDay(level) : adventureDay;
  record->Rewards = TotalRewards;
  record->CharacterBase = Player;
  // A caller's own onClose replaces the usual RunEnded; an empty one falls back to it.
  record->OnClose = onClose ? std::move(onClose) : std::function<void()>(&UIBattleScene::RunEnded);
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UISettlement>(UILevel::PopUI, record);
}

void UIBattleScene::EndRun() {
  // Past the last day without a boss win, or given up.
  OpenSettlement(false, CurDay - 1);
}

}  // namespace Ostrel
