#include "core/kernel/game_manager.h"

#include <algorithm>
#include <cctype>

#include "core/assets/asset_names.h"
#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/core/clock.h"

namespace Ostrel {

namespace {

constexpr std::string_view kInitDate = "InitDate";
constexpr std::string_view kIdleRewardData = "IdleRewardData";
constexpr std::string_view kLoginDate = "LoginDate";
constexpr std::string_view kLoginDays = "LoginDays";
constexpr std::string_view kBattleSpeed = "BattleSpeed";

GameDataManager* Store() { return GameEntry::GameData(); }

int DateNumber(engine::DateTime local) { return local.Year() * 10000 + local.Month() * 100 + local.Day(); }

double NowOADate() { return engine::Clock::Now().ToOADate(); }

}  // namespace

GameManager::GameManager() { NeedRegisterEvent = false; }

double GameManager::InitDate() const { return Store()->GetDouble(kInitDate, 0); }
void GameManager::set_InitDate(double value) { Store()->SetDouble(kInitDate, value); }

double GameManager::IdleRewardData() const {
  if (!Store()->HasKey(kIdleRewardData)) return NowOADate();
  return Store()->GetDouble(kIdleRewardData, NowOADate());
}
void GameManager::set_IdleRewardData(double value) { Store()->SetDouble(kIdleRewardData, value); }

int GameManager::LoginDays() const { return Store()->GetInt(kLoginDays, 0); }
void GameManager::set_LoginDays(int value) { Store()->SetInt(kLoginDays, value); }
int GameManager::LoginDate() const { return Store()->GetInt(kLoginDate, 0); }
void GameManager::set_LoginDate(int value) { Store()->SetInt(kLoginDate, value); }

// Whole local dates are compared, and only a date later than the last one
// counted counts: a clock set back (and then forward again to the same day)
// counts nothing. Saves from before kept only the day of the month (1..31):
// such a value matching today's day is taken to be today.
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
  if (todayNumber <= stored) return;
  set_LoginDate(todayNumber);
  set_LoginDays(LoginDays() + 1);
}

float GameManager::BattleSpeed() const { return Store()->GetFloat(kBattleSpeed, 1.0f); }
void GameManager::set_BattleSpeed(float value) { Store()->SetFloat(kBattleSpeed, value); }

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
