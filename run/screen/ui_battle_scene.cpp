/*
 * Plays one level as a chain of days. Opening builds the hero, this run's copy of the level, the
 * icon strip and the first story or free skill pick. From then on a press of the next-day button
 * locks input through m_HandleAble, and DayStep branches on the type of Days[CurDay - 1], or ends
 * the run past the last day. A story card's callback or ShowNextDayButton lets input in again.
 * CurDay moves on inside SaveBattleData(true), so a reader of the current day must know whether
 * that has happened yet. Closing gives pooled objects back and stops what would outlive the
 * screen.
 */
#include "run/screen/ui_battle_scene.h"

#include <algorithm>
#include <utility>

#include "battle/hud/fighter_templates.h"
#include "battle/hud/ui_skill_icon_item.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/kernel/game_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/managers/talent_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/level_tables.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/app/app.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "run/events/adventure_actors.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "battle/sim/fight_setup.h"
#include "run/events/ui_daily_icon_info.h"
#include "run/events/ui_level_event_info.h"
#include "run/menu/ui_skills_learned.h"
#include "run/scene/bg_move_control.h"
#include "run/run_ui_helpers.h"
#include "run/scene/change_speed_item.h"

namespace Ostrel {

namespace {

using run_ui::Localized;
using run_ui::PlaySound;

// One handle for the looping footsteps, shared by the three places that touch it: DoMove stores
// the sound it starts, and DoRun and OnClose stop it. Overwriting it while a loop still plays
// would leave that loop with nobody able to stop it.
engine::SoundHandle& WalkSound() {
  static engine::SoundHandle handle;
  return handle;
}

// None stands both for a day without event data and for an ID text that does not parse, so callers
// need a single test.
AdventureEventID EventIdOf(const DailyData& day) {
  if (!day.AdventureEventData) return AdventureEventID::None;
  return ParseId<AdventureEventID>(day.AdventureEventData->ID).value_or(AdventureEventID::None);
}

}  // namespace

// Static, so it can serve as a settlement's close action without the run screen. It does nothing
// when the home panel is not found or is already up.
void UIBattleScene::RunEnded() {
  // The run hid the home screen as it began; its end comes back there.
  if (UIBase* home = FindPanel(PanelID::UIHome); home && !home->IsShow()) OpenPanel(PanelID::UIHome, UILevel::Common);
}

// ------------------------------------------------------------------ opening

void UIBattleScene::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  _ended = false;
  CurDay = 1;
  _inMoving = false;
  _isReady2GetBox = false;
  _isTalentDay = false;
  _needAddDay = true;
  _skillRare = -1;
  _round = 0;
  _battleClickByAdventure = nullptr;
  TotalRewards.clear();
  // Also puts TopX back to 80, which BuildDayStrip reads as the strip's starting x, so this reset
  // has to come before the strip is built.
  BattleData = {};
  if (SkillManager* skills = GameEntry::Skill()) skills->BattleStart();

  LevelManager* levels = GameEntry::Level();
  const int level = std::max(0, Data()->Level);
  if (SDKManager* sdk = GameEntry::SDK()) {
    sdk->SendEvent(DataPointID::章节开始, {level});
    if (PlayerDataManager* player = GameEntry::PlayerData()) {
      sdk->SendEvent(DataPointID::战斗力, {player->Power()});
      for (const PetData* pet : player->PetDatas())
        if (pet && !pet->ID.empty()) sdk->SendEvent(DataPointID::战斗携带的宠物, {pet->ID, pet->Level()});
      // Worn items in slot order; an empty slot is not in the list.
      for (const auto& item : player->EquipmentDatas())
        if (item) sdk->SendEvent(DataPointID::战斗携带的装备, {item->ID, item->CurLevel(), item->QualityLv()});
    }
  }

  RegisterFighterTemplates();
  // OnClose recycles the hero and nulls the pointer, so a later opening spawns a fresh one; a hero
  // that is already here is kept and only put back at the origin.
  if (!Player) Player = SpawnHero(PlayerPos, kMaxRound);
  if (Player) {
    Player->transform()->set_localPosition(engine::Vec3::Zero());
    // The bar shows when a fight starts.
    if (Player->HpComponent) Player->HpComponent->SetShown(false);
  }

  LevelData* shared = levels ? levels->GetLevelData(level) : nullptr;
  // A level without a row of its own is played with the days of row 0, but Index is still set to
  // the requested level below, so the run keeps the requested number.
  if (!shared && levels) shared = levels->GetLevelData(0);
  // The run plays on its own copy: what its days change stays in this run.
  _levelCopy = shared ? *shared : LevelData{};
  // Points into this object's own _levelCopy and needs no release. It stays null when no row was
  // found at all, which is why the day methods test it before use.
  CurLevelData = shared ? &_levelCopy : nullptr;
  if (CurLevelData) {
    CurLevelData->Index = level;
    // Draws the day types, and the event of each adventure day, in one pass. It must come before
    // the snapshot copy, which would otherwise hold undrawn days, and before BuildDayStrip, which
    // reads the drawn type straight from the field.
    for (DailyData& day : CurLevelData->Days)
      if (day.GetLevelEventType() == LevelEventType::Adventure) day.GetAdventureEventData(CurLevelData->ThemeName());
  }
  // The snapshot keeps the level as drawn; the run is on from here on.
  if (CurLevelData) BattleData.LevelData = *CurLevelData;
  if (levels) levels->SetIsInBattle(true);

  BuildDayStrip();

  TalentManager* talents = GameEntry::Talent();
  // Without a free pick the first record is told as a story at once. With one, that story is put
  // off: _isTalentDay makes the next accepted next-day press call DoStoryEvent instead of playing
  // a day.
  if (!talents || talents->FreeSkillTimes() <= 0) {
    DoStoryEvent();
  } else {
    ShowMsgCard(Localized("冒险家_描述"));
    if (NextDay) NextDay->Hide(0);
    StopTips();
    _skillRare = -1;
    if (GetSkill) GetSkill->Show(0);
    _isTalentDay = true;
  }

  RefreshHud();
  _adventureEvens.clear();
  DoMove(250);
  if (ChangeSpeed) ChangeSpeed->Init(false);
  if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic("YX_bgm1", true);
  DataManager* tables = GameEntry::Data();
  if (BgMoveControl && CurLevelData && tables)
    if (LevelThemeData* theme = tables->GetLevelThemeData(CurLevelData->ThemeID)) BgMoveControl->Init(*theme);
}

void UIBattleScene::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
}

// Each list is recycled first and cleared right after, so no pointer to an object that is back in
// the pool stays behind for the next opening.
void UIBattleScene::OnClose() {
  UIBaseOf::OnClose();
  if (LevelManager* levels = GameEntry::Level()) levels->SetIsInBattle(false);
  for (UIDailyIconInfo* icon : _dailyIconInfos) icon->RecycleSelf();
  _dailyIconInfos.clear();
  _curDailyIconInfo = nullptr;
  for (UIAdventureEventBase* actor : _adventureEvens) actor->RecycleSelf(true);
  _adventureEvens.clear();
  _curAdventureEvent = nullptr;
  for (UILevelEventInfo* card : _infoItems) card->RecycleSelf();
  _infoItems.clear();
  for (UISkillIconItem* icon : _skillItems) icon->RecycleSelf();
  _skillItems.clear();
  if (txtPoint) engine::DOKill(txtPoint);
  // The dots' tween loops without end, so it never finishes by itself and has to be killed here.
  _pointTween.Kill();
  StopTips();
  if (AudioManager* audio = GameEntry::Audio()) audio->StopSound(WalkSound());
  if (Player) Player->RecycleSelf(true);
  Player = nullptr;
  // The time scale is global, so it goes back to 1 here; otherwise the screens after the run would
  // keep the speed chosen in it.
  engine::Time::set_timeScale(1);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
}

// ------------------------------------------------------------------ strip

namespace {
// From one day icon to the next: the icon and its progress bar.
constexpr float kDayIconStep = 240;
}  // namespace

// day is an index into Days, counted from 0, and the caller keeps it in range. The icon's Index is
// the list size before it is added, so Index equals its place in the list, which
// RefreshDailyIconInfo relies on to find the next one. Icons stand at x 60, 300, 540 and so on.
void UIBattleScene::CreateDailyIcon(int day) {
  PoolManager* pool = GameEntry::Pool();
  auto* icon = pool ? pool->CreateObj<UIDailyIconInfo>(DailyInfos) : nullptr;
  if (!icon || !CurLevelData) return;
  icon->Init(static_cast<int>(_dailyIconInfos.size()), day, CurLevelData->GetNextEventDay(day),
             &CurLevelData->Days[static_cast<std::size_t>(day)]);
  icon->transform()->set_anchoredPosition({static_cast<float>(_dailyIconInfos.size()) * kDayIconStep + 60, 0});
  _dailyIconInfos.push_back(icon);
}

// The strip opens with an icon for the first record whatever its type, then takes fights and
// adventures. Lucky and story days get none, nor do the two adventure events excluded below.
void UIBattleScene::BuildDayStrip() {
  _dailyIconInfos.clear();
  if (!CurLevelData || CurLevelData->Days.empty()) return;
  for (int i = 0; i < static_cast<int>(CurLevelData->Days.size()); ++i) {
    if (i == 0) CreateDailyIcon(0);
    const DailyData& day = CurLevelData->Days[static_cast<std::size_t>(i)];
    const bool battle = day.CurLevelEventType == LevelEventType::Battle;
    const AdventureEventID event = EventIdOf(day);
    const bool adventure = day.CurLevelEventType == LevelEventType::Adventure && event != AdventureEventID::天使 &&
                           event != AdventureEventID::契约签订;
    if (battle || adventure) CreateDailyIcon(i);
  }
  if (DailyInfos) DailyInfos->set_anchoredPosition({BattleData.TopX, DailyInfos->anchoredPosition().y});
  // Picks the last icon whose day has been reached. CurDay counts from 1 and an icon's Day from 0,
  // hence the minus one: with icons at 0, 4 and 9 and CurDay 8, the limit is 7 and the second icon
  // is current.
  int current = 0;
  for (std::size_t i = 0; i < _dailyIconInfos.size(); ++i)
    if (_dailyIconInfos[i]->Day <= CurDay - 1) current = static_cast<int>(i);
  for (UIDailyIconInfo* icon : _dailyIconInfos) icon->DoFade(current);
  if (!_dailyIconInfos.empty()) {
    _curDailyIconInfo = _dailyIconInfos[static_cast<std::size_t>(current)];
    _curDailyIconInfo->Begin(CurDayTips);
    _curDailyIconInfo->SetProgress(CurDay - 1);
  }
  for (UIDailyIconInfo* icon : _dailyIconInfos) icon->Check(current);
  int rare = 0;
  _nextStatDay = CurLevelData->GetNextStateDay(CurDay - 1, rare);
  AtlasManager* atlas = GameEntry::Atlas();
  // The icon changes only for rare 1 or 2; with another value the sprite stays as it was, while
  // the day number below is still written.
  if (StateIcon && atlas && (rare == 1 || rare == 2))
    if (const auto* sprite = atlas->LoadSprite(AtlasType::BattleAtlas,
                                               rare == 1 ? "Img_gobattle_jingying" : "Img_gobattle_boss"))
      StateIcon->set_sprite(sprite);
  if (txtStateDay) txtStateDay->set_text(std::to_string(_nextStatDay));
}

// Called back by the icon's Add from DayStep. Nothing happens until the icon reports its stretch
// as complete; then the following icon becomes current. On the last icon there is no following
// one, so it stays current.
void UIBattleScene::RefreshDailyIconInfo(UIDailyIconInfo& icon, bool reached) {
  if (!reached || !CurLevelData) return;
  const std::size_t next = static_cast<std::size_t>(icon.Index + 1);
  if (next >= _dailyIconInfos.size()) return;
  _curDailyIconInfo = _dailyIconInfos[next];
  const int n = static_cast<int>(_dailyIconInfos.size());
  const int k = _curDailyIconInfo->Index;
  if (k != n - 1) _curDailyIconInfo->Begin(CurDayTips);
  const int days = static_cast<int>(CurLevelData->Days.size());
  // The announced day moves on once the new icon's Day + 2 has caught up with it, as long as that
  // is still inside the level. With _nextStatDay 10 and 40 days, an icon at Day 8 gives 10 >= 10
  // and 10 < 40, so the search goes on from 10.
  if (_curDailyIconInfo->Day + 2 >= _nextStatDay && _curDailyIconInfo->Day + 2 < days) {
    int rare = 0;
    _nextStatDay = CurLevelData->GetNextStateDay(_nextStatDay, rare);
    AtlasManager* atlas = GameEntry::Atlas();
    if (StateIcon && atlas && (rare == 1 || rare == 2))
      if (const auto* sprite = atlas->LoadSprite(AtlasType::BattleAtlas,
                                                 rare == 1 ? "Img_gobattle_jingying" : "Img_gobattle_boss"))
        StateIcon->set_sprite(sprite);
    if (txtStateDay) txtStateDay->set_text(std::to_string(_nextStatDay));
  }
  // Slides happen on even icons only. With nine icons, k = 2 and k = 4 move the strip by 480 each;
  // k = 6 gives 6 + 3 == 9, so it slides once more but marks icon 5; k = 8 no longer slides. TopX
  // thus goes 80, -400, -880, -1360. With an even number of icons the equal case never occurs.
  if (k == 0 || k % 2 == 1) return;
  auto slide = [this](float by, int index) {
    if (!DailyInfos) return;
    // From the last target, not from where a slide still under way has got to.
    const float x = BattleData.TopX - by;
    // The target is stored and written before the tween starts, so the snapshot holds where the
    // strip will come to rest. Passing false keeps this write from ending the day.
    BattleData.TopX = x;
    SaveBattleData(false);
    engine::DOAnchorPosX(DailyInfos, x, 1).SetEase(engine::Ease::Linear);
    for (UIDailyIconInfo* each : _dailyIconInfos) {
      each->Check(index);
      each->DoFade(index);
    }
  };
  // Every second icon the strip moves on by two icons, so that the current
  // one and the next two stay in view up to the last.
  if (k + 3 < n) slide(2 * kDayIconStep, k);
  else if (k + 3 == n) slide(2 * kDayIconStep, k - 1);
  if (k + 3 >= n && n >= 2) {
    UIDailyIconInfo* last = _dailyIconInfos[static_cast<std::size_t>(n - 2)];
    if (last->txtPoint) last->txtPoint->SetActive(false);
    if (last->Progress && last->Progress->parent()) last->Progress->parent()->gameObject()->SetActive(true);
  }
}

// ------------------------------------------------------------------ cards and actors

UILevelEventInfo* UIBattleScene::CreateEventInfo(std::function<void()> callback) {
  // The card starts at zero scale and is returned at once, so the caller can fill it before the
  // list scrolls to it 0.1 seconds later. The callback runs when that scroll ends, and not at all
  // when no card could be made.
  PoolManager* pool = GameEntry::Pool();
  auto* card = pool ? pool->CreateObj<UILevelEventInfo>(InfoContent) : nullptr;
  if (!card) return nullptr;
  card->transform()->set_localScale(engine::Vec3(0, 0, 1));
  card->transform()->SetAsLastSibling();
  card->_player = Player;
  // Held weakly because about a quarter of a second passes before the card is listed, and it may
  // be gone by then.
  engine::Weak<UILevelEventInfo> weakCard(card);
  UtilExtension::Delay2Do(this, 0.1f, [this, weakCard, f = std::move(callback)] {
    if (!InfoContent || !Infos) return;
    // The height read next must already include the new card, so the layout is rebuilt now. With a
    // content height of 900 and a viewport of 600 the list scrolls to 310.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(InfoContent);
    // The newest card comes to the bottom of the viewport (a short list sits at its foot).
    const float y = InfoContent->rect().height - Infos->rect().height + 10;
    engine::DOAnchorPosY(InfoContent, y, 0.15f).SetEase(engine::Ease::Linear).OnComplete([this, weakCard, f] {
      if (f) f();
      // The card joins the list only now and only if still active; a recycled one in the list
      // would be recycled a second time later.
      if (UILevelEventInfo* c = weakCard.Get(); c && c->IsActive) AddInfoItem(c);
      if (!InfoContent || !Infos) return;
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(InfoContent);
      // The oldest card may have gone since the target was taken: the
      // newest stays at the foot of the viewport.
      InfoContent->set_anchoredPosition(
          {InfoContent->anchoredPosition().x, InfoContent->rect().height - Infos->rect().height + 10});
    });
  });
  return card;
}

void UIBattleScene::AddInfoItem(UILevelEventInfo* card) {
  if (!card) return;
  _infoItems.push_back(card);
  // The test is >=, so the limit itself is never kept: with _maxItemCount 10, adding the tenth
  // card recycles the first and nine remain.
  if (static_cast<int>(_infoItems.size()) >= _maxItemCount) {
    _infoItems.front()->RecycleSelf();
    _infoItems.erase(_infoItems.begin());
  }
}

// Null only clears the current actor and leaves the earlier ones standing. Here the test is >,
// unlike the card list: with kMaxActors 2 two actors stay, and a third sends the oldest back to
// the pool.
void UIBattleScene::SetCurEvent(UIAdventureEventBase* actor) {
  _curAdventureEvent = actor;
  if (!actor) return;
  _adventureEvens.push_back(actor);
  if (static_cast<int>(_adventureEvens.size()) > kMaxActors) {
    _adventureEvens.front()->RecycleSelf(true);
    _adventureEvens.erase(_adventureEvens.begin());
  }
}

std::string UIBattleScene::GetMsg(const std::vector<std::string>& keys) {
  // Leaves before the draw, which would have no valid index to return for an empty list.
  if (keys.empty()) return {};
  return Localized(keys[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))]);
}

void UIBattleScene::ShowMsgCard(const std::string& msg, std::function<void()> callback) {
  if (UILevelEventInfo* card = CreateEventInfo(std::move(callback))) card->ShowMsgInfo(CurDay, msg, 1);
}

void UIBattleScene::ShowMovingLabel() {
  if (txtBattle) txtBattle->set_text(Localized("移动中"));
  if (!txtPoint) return;
  txtPoint->gameObject()->SetActive(true);
  txtPoint->set_text("");
  // The previous loop has to end before its handle is overwritten, or two endless tweens would
  // write into the same text.
  _pointTween.Kill();
  _pointTween = engine::DOText(txtPoint, ". . .", 1).SetEase(engine::Ease::Linear).SetLoops(-1);
}

engine::Vec3 UIBattleScene::EncounterPosition() const {
  // The forward layer carries the encounters: an actor placed this far
  // ahead of the hero reaches it with the dash.
  if (!BgMoveControl || BgMoveControl->moveDatas.empty() || !BgMoveControl->moveDatas.front().Target)
    return {kEncounterAhead, 0, 0};
  // Subtracting the layer's own offset cancels how far it has scrolled. With the layer at x -700
  // the actor gets the local x 2200, which shows at 2200 - 700 = 1500, the same distance ahead at
  // any point of the run.
  const engine::Vec2 layer = BgMoveControl->moveDatas.front().Target->anchoredPosition();
  return {kEncounterAhead - layer.x, 0, 0};
}

// ------------------------------------------------------------------ HUD

void UIBattleScene::RefreshHud() {
  // Level, experience and the percentage are written as fixed starting values, so this suits only
  // the opening of a run; called in the middle of one it would show level 1 and full health.
  if (txtLv) txtLv->set_text("Lv.1");
  if (imgExp) imgExp->set_fillAmount(0);
  HpBarBase* hp = Player ? Player->HpComponent : nullptr;
  if (hp) {
    if (txtCurHp)
      txtCurHp->set_text(UtilExtension::float2String(hp->CurHp) + "/" + UtilExtension::float2String(hp->MaxHp));
    // The bar reads empty when MaxHp is zero, which avoids a division by zero.
    if (imgHp) imgHp->set_fillAmount(hp->MaxHp > 0 ? hp->CurHp / hp->MaxHp : 0);
  }
  if (txtCurHp_PCT) txtCurHp_PCT->set_text("100%");
  if (TalentManager* talents = GameEntry::Talent(); talents && txtReduceMaxHp_Camp)
    txtReduceMaxHp_Camp->set_text("HP+" + std::to_string(talents->RecoveryHpByCamp()) + "%");
  if (Player && txtAtk) txtAtk->set_text(UtilExtension::float2String(Player->CurAtk()));
  if (Player && txtDef) txtDef->set_text(UtilExtension::float2String(Player->CurDef()));
}

// ------------------------------------------------------------------ walking

void UIBattleScene::DoMove(int delayMs) {
  // Does nothing while already walking, not even restarting the hint. The delay is in
  // milliseconds: 250 becomes 0.25 seconds.
  if (_inMoving) return;
  RestartTips();
  UtilExtension::Delay2Do(this, static_cast<float>(delayMs) / 1000.0f, [this] {
    // Checked again because another call may have started the walk during the delay; without this
    // two calls close together would start two footstep loops and lose the handle of the first.
    if (_inMoving || !Player) return;
    engine::anim::SkeletonFigure* figure = Player->SpAnim;
    // DoRun clears _inMoving, so the flag alone would let a pending walk cut into the dash; the
    // animation's name is what holds it off.
    if (figure && figure->CurAnimName() == "run") return;
    if (AudioManager* audio = GameEntry::Audio()) WalkSound() = audio->PlaySound(Player->AudioWalk, true);
    _inMoving = true;
    if (figure) figure->state().SetAnimation(0, "walk", true);
    if (BgMoveControl) BgMoveControl->DoWalk();
  });
}

// Ends the walk, plays the run animation once and then loops animClip. The returned tween is the
// scene's dash, for the caller to chain on; it is an empty tween when there is no scene control.
engine::Tween UIBattleScene::DoRun(std::string animClip) {
  if (AudioManager* audio = GameEntry::Audio()) audio->StopSound(WalkSound());
  _inMoving = false;
  PlaySound("YX_Run1");
  if (Player && Player->SpAnim) {
    engine::anim::SkeletonFigure* figure = Player->SpAnim;
    if (auto entry = figure->state().SetAnimation(0, "run", false)) {
      // The figure may be gone before its animation completes, so the handler must not keep a
      // plain pointer.
      engine::Weak<engine::anim::SkeletonFigure> weak(figure);
      entry->Complete += [weak, clip = std::move(animClip)](engine::anim::TrackEntry&) {
        if (auto* f = weak.Get()) f->state().SetAnimation(0, clip, true);
      };
    }
  }
  return BgMoveControl ? BgMoveControl->DoRun() : engine::Tween();
}

// ------------------------------------------------------------------ hint

engine::Routine UIBattleScene::ShowNextDayTips() {
  LevelManager* levels = GameEntry::Level();
  // The hint belongs to level 0; on other levels the routine ends at once without showing
  // anything.
  if (!levels || levels->CurLevel != 0) co_return;
  co_await engine::WaitSeconds(kHintSeconds);
  if (NextDayTips) NextDayTips->SetActive(true);
}

void UIBattleScene::StopTips() {
  // Stopping the wait and hiding the hint go together: hiding alone would let a pending wait bring
  // it up again.
  _tipsRoutine.Stop();
  if (NextDayTips) NextDayTips->SetActive(false);
}

void UIBattleScene::RestartTips() {
  StopTips();
  if (isActiveAndEnabled()) _tipsRoutine = engine::StartRoutine(this, ShowNextDayTips());
}

void UIBattleScene::Update() {
  UIBaseOf::Update();
  // A press during the wait starts the three seconds over. Once the routine has finished, a press
  // here leaves the visible hint alone.
  if (engine::ui::EventSystem::Get().PointerPressedThisFrame() && _tipsRoutine.IsRunning()) RestartTips();
}

// ------------------------------------------------------------------ days

DailyData* UIBattleScene::CurDaiylData() {
  if (!CurLevelData) return nullptr;
  // Finds the same record before and after the day is counted. Day 5 is Days[4]: before counting
  // CurDay is 5 and 5 - 1 = 4; an adventure day is already counted, so CurDay is 6 and 6 - 2 = 4.
  const int index = _needAddDay ? CurDay - 1 : CurDay - 2;
  if (index < 0 || index >= static_cast<int>(CurLevelData->Days.size())) return nullptr;
  return &CurLevelData->Days[static_cast<std::size_t>(index)];
}

void UIBattleScene::OnNextDayClick() {
  if (!m_HandleAble || _ended) return;
  if (_isTalentDay) {
    _isTalentDay = false;
    DoStoryEvent();
    return;
  }
  const bool box = _isReady2GetBox;
  // The button may refuse the click. That is settled before input is locked, since a refused press
  // starts nothing that would unlock it.
  if (!NextDay || !NextDay->Click()) return;
  m_HandleAble = false;
  std::function<void()> next;
  // With a box waiting, the press drops the box instead of playing a day, so neither the walk nor
  // DayStep follows and CurDay is left alone here.
  if (box) {
    _isReady2GetBox = false;
    next = [this] { DropSkillBox(); };
  } else {
    DoMove(250);
    if (VFXNormal) VFXNormal->Play();
    next = [this] { DayStep(); };
  }
  PlaySound("YX_nextday");
  // The day's step normally hangs on the end of the fill; without the image it is run directly, so
  // that the locked press still leads on.
  if (!imgNextDayProgress) {
    next();
    return;
  }
  engine::DOFillAmount(imgNextDayProgress, 1.0f, 0.25f).SetEase(engine::Ease::Linear).OnComplete(std::move(next));
}

void UIBattleScene::DayStep() {
  if (_curDailyIconInfo)
    _curDailyIconInfo->Add([this](UIDailyIconInfo& icon, bool reached) { RefreshDailyIconInfo(icon, reached); });
  if (imgNextDayProgress) imgNextDayProgress->set_fillAmount(0);
  // CurDay is already past the last record when the level has been played through: with 40 days,
  // the press at CurDay 41 ends the run.
  if (!CurLevelData || CurDay < 1 || CurDay > static_cast<int>(CurLevelData->Days.size())) {
    EndRun();
    return;
  }
  DailyData& day = CurLevelData->Days[static_cast<std::size_t>(CurDay - 1)];
  switch (day.CurLevelEventType) {
    case LevelEventType::Lucky: DoLuckyEvent(); break;
    case LevelEventType::Story: DoStoryEvent(); break;
    case LevelEventType::Battle:
      _needAddDay = true;
      DoBattleEvent();
      break;
    case LevelEventType::Adventure:
      // Set before the event starts, so that CurDaiylData looks one record back once the day has
      // been counted.
      _needAddDay = false;
      if (CollectionManager* collection = GameEntry::Collection())
        collection->CompleteAchievement(CollectionAchievement::奇遇, 1);
      DoAdventureEvent(CurDay);
      break;
  }
}

void UIBattleScene::DoStoryEvent() {
  const DailyData* day = CurLevelData && CurDay >= 1 && CurDay <= static_cast<int>(CurLevelData->Days.size())
                             ? &CurLevelData->Days[static_cast<std::size_t>(CurDay - 1)]
                             : nullptr;
  // The card takes its day number from CurDay during this call, so it must come before the save
  // below, which moves CurDay on. Input opens later, when the card has scrolled in. A day outside
  // the level gives a card with empty text.
  ShowMsgCard(day ? Localized(day->StoryKey) : std::string(), [this] {
    if (NextDay) NextDay->Reset();
    m_HandleAble = true;
  });
  SaveBattleData(true);
}


// ------------------------------------------------------------------ fights

void UIBattleScene::ShowNextDayButton() {
  if (!NextDay) return;
  // Input and the hint's countdown wait for the button to finish appearing, so a press cannot land
  // on it halfway in.
  NextDay->Show(0.3f, [this] {
    RestartTips();
    m_HandleAble = true;
  });
}

void UIBattleScene::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // The fight handler goes first, and an event it takes stops here, so game over is handled only
  // when it was not taken.
  if (DoFightEvent(eventID, args)) return;
  // The hero fell without a revive: the run is lost.
  if (eventID == static_cast<int>(EventID::GameOver)) OnGameOver();
}

void UIBattleScene::OnPauseClick() {
  UIManager* ui = GameEntry::UI();
  // A second press while the skills panel is open must not stack another one, and an ended run can
  // no longer be paused.
  if (_ended || !ui || ui->GetUI<UISkillsLearned>()) return;
  auto record = std::make_shared<UISkillsLearnedData>();
  record->CharacterBase = Player;
  record->IsSettingLayout = true;
  ui->OpenUI<UISkillsLearned>(UILevel::PopUI, std::move(record));
}

}  // namespace Ostrel
