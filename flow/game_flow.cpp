/*
 * Runs the launch and the game-wide prompts, using routines that wait for a fitting moment before
 * they open a pop-up. The launch shows the loading screen, fills the pool and raises IsReady.
 * Newly unlocked systems queue in _systemDatas, and one routine announces them in turn, restarting
 * itself until the queue is empty and letting a guide finish before it moves on. The rate prompt
 * and the tiered offers keep their already-shown flags in the game data store. Idle time and
 * battle speed are answered on the spot from the clock, the player's attributes and the owned
 * rewards.
 */
#include "flow/game_flow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "core/assets/asset_names.h"
#include "core/format/util_extension.h"
#include "data/shell/guide_manager.h"
#include "core/kernel/day_book.h"
#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/app/app.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "hub/gradient/ui_gradient_rewards.h"
#include "hub/home/ui_home.h"
#include "flow/ui_new_system.h"
#include "shop/chests/ui_shop_draw.h"
#include "shop/chests/ui_shop_single_draw.h"
#include "flow/start/ui_five_star.h"
#include "flow/start/ui_loading.h"
#include "core/ui/ui_splash.h"

namespace Ostrel {

namespace {

constexpr std::string_view kInitDate = "InitDate";
constexpr std::string_view kHasShowReview = "HasShowReview";
constexpr std::string_view kHasRate = "HasRate";

GameDataManager* Store() { return GameEntry::GameData(); }

bool InGuide() {
  GuideManager* guide = GameEntry::Guide();
  return guide && guide->IsInGuide;
}

// A hidden panel still counts as existing. Without a UI manager no panel does, so a wait for one
// to go away ends at once.
template <class T>
bool PanelExists() {
  UIManager* ui = GameEntry::UI();
  return ui && ui->GetUI<T>() != nullptr;
}

UIHome* Home() {
  UIManager* ui = GameEntry::UI();
  return ui ? ui->GetUI<UIHome>() : nullptr;
}

double NowOADate() { return engine::Clock::Now().ToOADate(); }

// Waits for the home screen to exist (and, with mustBeShown, to be shown).
// A home screen that is missing for kHomeWaitLimit seconds of real time in a
// row is given up on, so that the flow never hangs on a shell that was never
// opened; a home screen that exists but is hidden (the player is in a run)
// is waited for as long as it takes.
engine::Routine WaitForHome(bool mustBeShown) {
  double missingFor = 0;
  for (;;) {
    // Looked up again on every pass, because the panel can be closed or replaced between frames.
    UIHome* home = Home();
    if (home) {
      if (!mustBeShown || home->IsShow) co_return;
      missingFor = 0;
    } else if (missingFor >= GameManager::kHomeWaitLimit) {
      engine::log::Warning("主界面不存在，不再等待");
      co_return;
    }
    co_await engine::NextFrame();
    // After the wait the pointer is only compared with null, never followed, as the panel may be
    // gone. Unscaled time keeps the limit independent of battle speed: at a time scale of 2,
    // scaled time would use it up in half the real seconds.
    if (!home) missingFor += engine::Time::unscaledDeltaTime();
  }
}

// Reward items that each open one more battle speed.
bool Owns(RewardID id) {
  DataManager* data = GameEntry::Data();
  return data && data->GetRewardCount(id) >= 1;
}

}  // namespace

bool NoSplashOrDrawScreen() {
  return !PanelExists<UISplash>() && !PanelExists<UIShopDraw>() && !PanelExists<UIShopSingleDraw>();
}

bool HomeShown() {
  UIHome* home = Home();
  return home && home->IsShow;
}

void GameFlow::OnSingletonInit() {
  EventLength = kEventIDCount;
  if (Util::LoadAsset<ShaderAsset>(QAssetBundle::Onlywhite_shader_shader::ONLYWHITE_SHADER))
    Mat_OnlyWhite = engine::gfx::Material::AllWhite;
  else engine::log::Warning("找不到着色器 OnlyWhite_shader，纯白材质不可用");
  CountLoginDay();
}

// ------------------------------------------------------------------ launch

void GameFlow::Launcher() {
  ++launchCount_;
  engine::StartRoutine(this, LaunchTask(), "Launcher");
}

// IsReady is false from the start of a launch until the pool has filled. An exception from the
// pool's Init is logged here and leaves it false; one thrown by a later step leaves it true.
engine::Task<void> GameFlow::LaunchTask() {
  try {
    engine::log::Info("游戏开始");
    IsReady = false;
    GameEntry::UI()->OpenUI<UILoading>(UILevel::PopUI);
    co_await GameEntry::Pool()->Init();
    IsReady = true;
    if (GameEntry::Equipment()) GameEntry::Equipment()->Init();
    // Written only when the key is absent, so later launches keep the date of the first.
    if (!Store()->HasKey(kInitDate)) set_InitDate(NowOADate());
    engine::log::Info("<color=green>所有资源缓存完毕</color>");
  } catch (const std::exception& e) {
    engine::log::Errorf("启动失败: {}", e.what());
  }
}

// ------------------------------------------------------------ dates and idle

AttributeData* GameFlow::IdleTime() {
  // Only a successful lookup is cached. After a missing manager or an exception the next call
  // tries again.
  if (_idleTime) return _idleTime;
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player) return nullptr;
  try {
    _idleTime = &player->GetAttributeData(AttributeID::挂机时间);
  } catch (const std::exception& e) {
    engine::log::Errorf("没有挂机时间属性: {}", e.what());
  }
  return _idleTime;
}

// Gives the whole seconds of idle time owed, capped by the idle attribute, which is in minutes.
// With 120 minutes the cap is 7200: 5000 seconds elapsed return 5000, while 8000 return 7200 and
// set IsFullIdleReward. Without the attribute the cap is 0, so the result is 0 and the flag is
// set.
int GameFlow::IdleSeconds() {
  const engine::DateTime now = engine::Clock::Now();
  const engine::DateTime kept = engine::DateTime::FromOADate(IdleRewardData());
  // A clock set back before the period began owes nothing, and the period
  // keeps its start: the time between is not paid again on the way forward.
  const engine::DateTime start = DayBook::CountingStart("挂机收益", kept, now);
  if (start != kept) set_IdleRewardData(start.ToOADate());
  // Part seconds are dropped, so 59.9 counts as 59, and a negative span counts as 0.
  const auto elapsed = static_cast<long long>(std::max(0.0, std::trunc((now - start).TotalSeconds())));
  const AttributeData* idle = IdleTime();
  const float minutes = idle ? idle->RealData() : 0.0f;
  if (minutes * 60.0f <= static_cast<float>(elapsed)) {
    IsFullIdleReward = true;
    return static_cast<int>(minutes) * 60;
  }
  IsFullIdleReward = false;
  return static_cast<int>(elapsed);
}

// ------------------------------------------------------------- battle speed

int GameFlow::ChangeBattleSpeed() {
  GameSystemData* gate = GameEntry::Data() ? GameEntry::Data()->GetGameSystemData(GameSystemID::倍速战斗) : nullptr;
  if (!gate || !gate->IsUnlock()) {
    if (GameEntry::Tips()) GameEntry::Tips()->ShowTips(UtilExtension::AsLocalization("通关第2章解锁"));
    return 1;
  }
  // The number of leading entries of kBattleSpeeds the player may use: two by default, more with
  // the reward for the third or fourth.
  const int usable = Owns(RewardID::四倍速) ? 4 : Owns(RewardID::三倍速) ? 3 : 2;
  const int p = static_cast<int>(BattleSpeedLv());
  if (p == 0) return 1;
  // BattleSpeedLv is used as a position counted from 1, so p is already the index of the following
  // entry. With three usable speeds, p = 1 gives index 1, p = 2 gives 2, and p = 3 wraps to 0.
  const int next = p >= usable ? 0 : p;
  set_BattleSpeed(kBattleSpeeds[next]);
  engine::Time::set_timeScale(kBattleSpeeds[next]);
  return next;
}

// ------------------------------------------------------- unlock announcements

void GameFlow::UnlockSystem(GameSystemID id) {
  DataManager* data = GameEntry::Data();
  GameSystemData* row = data ? data->GetGameSystemData(id) : nullptr;
  // A system that is already unlocked stops here, so repeated calls cannot queue its announcement
  // twice.
  if (!row || row->IsUnlock()) return;
  row->DoUnlock();
  if (GameEntry::NavigationBar()) GameEntry::NavigationBar()->RefreshNavigationBar();
  // A system without a target is unlocked and shown in the bar, but gets no announcement.
  if (row->TargetName.empty()) return;
  _systemDatas.push_back(row);
  // A running routine picks up the new entry by itself when it restarts; starting a second one
  // would put two announcements on screen together.
  if (!_unlockRoutine.IsRunning()) StartAnnouncements();
}

void GameFlow::StartAnnouncements() { _unlockRoutine = engine::StartRoutine(this, DoUnlockNewSystem()); }

// Plays one announcement per run, then starts a fresh run for the next. The first frame's wait
// lets systems unlocked together all join the queue.
engine::Routine GameFlow::DoUnlockNewSystem() {
  co_await engine::NextFrame();
  co_await engine::WaitUntil([] { return NoSplashOrDrawScreen() && !InGuide(); });
  if (_systemDatas.empty()) {
    // Clearing the handle ends IsAnnouncing and lets the next UnlockSystem start the routine
    // again.
    _unlockRoutine.Reset();
    co_return;
  }
  GameSystemData* row = _systemDatas.front();
  // The row leaves the queue before its announcement opens, so PendingSystems no longer lists the
  // one being played.
  _systemDatas.pop_front();
  const GameSystemID id = row->GameSystemID();
  switch (id) {
    case GameSystemID::商店:
    case GameSystemID::特惠好礼: co_await WaitForHome(true); break;
    case GameSystemID::嘉年华:
    case GameSystemID::宠物: co_await WaitForHome(false); break;
    default: break;
  }

  engine::log::Info("引导点击:" + row->TargetName);
  auto record = std::make_shared<UINewSystemData>();
  record->GameSystemData = row;
  // Without the target the icon has nowhere to fly; the announcement still plays and ends.
  if (engine::GameObject* target = engine::Scene::Get().FindActive(row->TargetName))
    record->TargetPos = target->transform();
  else engine::log::Warningf("找不到新系统的目标物体 {}", row->TargetName);
  record->OnClose = [this, id] { OnAnnouncementClosed(id); };
  // Lowered before the panel opens; done afterwards, it could wipe out a close action that had
  // already run.
  _announcementComplete = false;
  GameEntry::UI()->OpenUI<UINewSystem>(UILevel::PopUI, record);

  // A pop-up closed from outside never runs its close action; its going away
  // ends the announcement just the same.
  co_await engine::WaitUntil([this] {
    if (!_announcementComplete && !PanelExists<UINewSystem>()) _announcementComplete = true;
    // The close action may have started a guide, and the next announcement is held back until that
    // guide ends.
    return _announcementComplete && !InGuide();
  });
  StartAnnouncements();
}

// Runs as the pop-up's close action: it releases the waiting routine, then starts whatever follows
// for the system, usually its guide.
void GameFlow::OnAnnouncementClosed(GameSystemID id) {
  _announcementComplete = true;
  GuideManager* guide = GameEntry::Guide();
  auto doGuide = [guide](GuideID g) {
    if (guide) guide->DoGuide(g);
  };
  switch (id) {
    case GameSystemID::商店:
      // The shop tab opens at once, ready to be chosen.
      if (NavigationBarManager* nav = GameEntry::NavigationBar())
        if (UINavigationBar* bar = nav->NavigationBar())
          if (NavigationBarItem* shop = bar->Item(ENavigationBar::Shop)) {
            shop->IsLock(false);
            shop->ReadyToSelected();
          }
      doGuide(GuideID::ShopSystem);
      break;
    case GameSystemID::装备: doGuide(GuideID::EquipmentSystem); break;
    case GameSystemID::天赋: doGuide(GuideID::TalentSystem); break;
    case GameSystemID::宠物: doGuide(GuideID::PetSystem); break;
    case GameSystemID::藏品宝箱: doGuide(GuideID::ChestSystem); break;
    // The idle period starts here, so time before this system was announced earns nothing.
    case GameSystemID::游历: set_IdleRewardData(NowOADate()); break;
    case GameSystemID::活动: doGuide(GuideID::ChallengeTowerSystem); break;
    case GameSystemID::特惠好礼: doGuide(GuideID::GradientRewardSystem); break;
    case GameSystemID::神器: doGuide(GuideID::ArtifactSystem); break;
    case GameSystemID::冒险者: doGuide(GuideID::TravelerSystem); break;
    default: break;
  }
}

void GameFlow::UnlockSystemWhenBackHome(GameSystemID id) { engine::StartRoutine(this, WaitHomeThenUnlock(id)); }

// The unlock itself is put off, not just its announcement: until the home screen is back and the
// splash is gone, the system stays locked.
engine::Routine GameFlow::WaitHomeThenUnlock(GameSystemID id) {
  co_await WaitForHome(true);
  co_await engine::WaitUntil([] { return !PanelExists<UISplash>(); });
  UnlockSystem(id);
}

// -------------------------------------------------------------- rate prompt

void GameFlow::ShowReview(int type) {
  const std::string key = std::string(kHasShowReview) + std::to_string(type);
  if (Store()->GetBool(key)) return;
  // Stored before the wait, so a second call during it starts no second routine. The key is per
  // type: type 2 uses HasShowReview2 and leaves the other types free to ask.
  Store()->SetBool(key, true);
  engine::StartRoutine(this, Delay2ShowReview());
}

engine::Routine GameFlow::Delay2ShowReview() {
  co_await engine::WaitUntil([] { return NoSplashOrDrawScreen(); });
  // Checked after the wait, because the player may have rated in the meantime through a prompt of
  // another type.
  if (!Store()->GetBool(kHasRate)) GameEntry::UI()->OpenUI<UIFiveStar>(UILevel::PopUI);
}

// ------------------------------------------------------ daily tiered offers

void GameFlow::ShowGradientUI(GradientPanelID id) {
  if (Store()->HasKey(GradientAutoKey(id))) return;
  engine::StartRoutine(this, OpenGradientWhenHome(id));
}

engine::Routine GameFlow::OpenGradientWhenHome(GradientPanelID id) {
  co_await WaitForHome(true);
  // The day may have turned, or another call opened it, while this one waited.
  const std::string key = GradientAutoKey(id);
  if (Store()->HasKey(key)) co_return;
  auto record = std::make_shared<UIGradientRewardsData>();
  record->GradientPanelID = id;
  GameEntry::UI()->OpenUI<UIGradientRewards>(UILevel::PopUI, record);
  // Marked only once the offer has been opened, so quitting during the wait leaves it to be shown
  // later.
  Store()->SetBool(key, true);
}

}  // namespace Ostrel
