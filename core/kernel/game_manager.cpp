#include "core/kernel/game_manager.h"

#include <algorithm>
#include <cctype>

#include "core/assets/asset_names.h"
#include "core/kernel/day_book.h"
#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "engine/core/clock.h"

namespace Ostrel {

namespace {

constexpr std::string_view kInitDate = "InitDate";
constexpr std::string_view kIdleRewardData = "IdleRewardData";
constexpr std::string_view kLoginDate = "LoginDate";
constexpr std::string_view kLoginDays = "LoginDays";
// The latest login day ever counted; "LoginDate" is brought back to today
// when the clock is behind it, this one never is.
constexpr std::string_view kLoginLatest = "LoginDateLatest";
constexpr std::string_view kBattleSpeed = "BattleSpeed";

int DateNumber(engine::DateTime local) { return local.Year() * 10000 + local.Month() * 100 + local.Day(); }

double NowOADate() { return engine::Clock::Now().ToOADate(); }

}  // namespace

GameManager::GameManager() { NeedRegisterEvent = false; }

double GameManager::InitDate() const { return Store().GetOADate(kInitDate, 0); }
void GameManager::set_InitDate(double value) { Store().SetDouble(kInitDate, value); }

double GameManager::IdleRewardData() const {
  if (!Store().HasKey(kIdleRewardData)) return NowOADate();
  return Store().GetOADate(kIdleRewardData, NowOADate());
}
void GameManager::set_IdleRewardData(double value) { Store().SetDouble(kIdleRewardData, value); }

int GameManager::LoginDays() const { return Store().GetInt(kLoginDays, 0); }
void GameManager::set_LoginDays(int value) { Store().SetInt(kLoginDays, value); }
int GameManager::LoginDate() const { return Store().GetInt(kLoginDate, 0); }
void GameManager::set_LoginDate(int value) { Store().SetInt(kLoginDate, value); }

// Whole local dates are compared, and each day counts once: a day the game
// has already run on counts nothing however the clock got back to it, and
// a date left ahead by a clock that was set forward is brought back rather
// than waited for (see DayBook). Saves from before kept only the day of the
// month (1..31): such a value matching today's day is taken to be today.
void GameManager::CountLoginDay() {
  const engine::DateTime today = engine::Clock::Today();
  const int todayNumber = DateNumber(today);
  const int stored = LoginDate();
  const bool oldDayOfMonth = stored >= 1 && stored <= 31;
  if (oldDayOfMonth) {
    set_LoginDate(todayNumber);
    if (stored != today.Day()) set_LoginDays(LoginDays() + 1);
    return;
  }
  const int latest = std::max(stored, Store().GetInt(kLoginLatest, 0));
  const bool counts = DayBook::IsNewDay(stored, latest);
  set_LoginDate(DayBook::BringToToday("登录日期", stored));
  if (!counts) return;
  Store().SetInt(kLoginLatest, std::max(latest, todayNumber));
  set_LoginDays(LoginDays() + 1);
}

float GameManager::BattleSpeed() const { return Store().GetFloat(kBattleSpeed, 1.0f); }
void GameManager::set_BattleSpeed(float value) { Store().SetFloat(kBattleSpeed, value); }

float GameManager::BattleSpeedLv() const {
  const float speed = BattleSpeed();
  for (std::size_t i = 0; i < std::size(kBattleSpeeds); ++i)
    if (kBattleSpeeds[i] == speed) return static_cast<float>(i + 1);
  return 0;
}

std::string GameManager::GradientAutoKey(GradientPanelID id) { return TodayText() + "Auto" + std::string(IdName(id)); }

std::vector<std::string_view> GameManager::FindAllAssets(std::string_view className) {
  std::string lower(className);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::vector<std::string_view> names;
  for (const AssetNameEntry& e : kAssetNames)
    if (e.className == className && e.assetName != lower) names.push_back(e.assetName);
  return names;
}

}  // namespace Ostrel
