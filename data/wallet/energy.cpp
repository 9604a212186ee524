// Energy: a store-backed count with a limit from the attribute sheet and a
// refill that is caught up lazily whenever the countdown is read.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>

#include "core/kernel/day_book.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/task_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

constexpr const char* kEnergyKey = "PlayerEnergy";
constexpr const char* kEnergyRecoveryKey = "EnergyRecoveryDate";

// The attribute's current value, truncated; 0 when the sheet lacks it.
int SheetInt(AttributeID id) {
  const AttributeData* row = GameEntry::PlayerData()->Sheet().Find(id);
  if (!row) return 0;
  const float v = row->RealData();
  return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0;
}

// Whole seconds from `from` to `to`, the fraction dropped (towards zero).
std::int64_t WholeSeconds(engine::DateTime from, engine::DateTime to) {
  return static_cast<std::int64_t>((to - from).TotalSeconds());
}

}  // namespace

int DataManager::EnergyLimit() const { return SheetInt(AttributeID::基础体力值); }
int DataManager::EnergyRecoveryInterval() const { return SheetInt(AttributeID::基础体力恢复速度); }

int DataManager::CurEnergy() const { return Store().GetInt(kEnergyKey, EnergyLimit()); }
void DataManager::SetCurEnergy(int value) { Store().SetInt(kEnergyKey, value); }

double DataManager::EnergyRecoveryDate() const {
  return Store().GetOADate(kEnergyRecoveryKey, engine::Clock::Now().ToOADate());
}
void DataManager::SetEnergyRecoveryDate(double value) { Store().SetDouble(kEnergyRecoveryKey, value); }

bool DataManager::IsFullEnergy() const { return CurEnergy() >= EnergyLimit(); }

int DataManager::NextEnergyRecoverySecond() {
  const int interval = EnergyRecoveryInterval();
  if (interval < 1) {
    // Talents or data can push the interval to zero; that means no refill
    // rather than a catch-up that never ends.
    if (!energyIntervalReported_) {
      energyIntervalReported_ = true;
      engine::log::Errorf("体力恢复间隔无效({}秒),体力不再自动恢复", interval);
    }
    return 0;
  }
  energyIntervalReported_ = false;

  const engine::DateTime now = engine::Clock::Now();
  const engine::DateTime kept = engine::DateTime::FromOADate(EnergyRecoveryDate());
  const engine::DateTime stored = DayBook::CountingStart("体力恢复", kept, now);
  if (stored != kept) SetEnergyRecoveryDate(stored.ToOADate());
  std::int64_t elapsed = WholeSeconds(stored, now);
  // The clock is behind the interval under way: nothing refills until it
  // has passed that moment again.
  if (elapsed < 0) return static_cast<int>(std::min<std::int64_t>(interval - elapsed, INT32_MAX));

  // All whole intervals at once: the same result as stepping one interval
  // at a time (the clock moves on even while the bar is full, and no point
  // is added past the limit), without a loop as long as the absence.
  const std::int64_t steps = elapsed / interval;
  if (steps > 0) {
    SetEnergyRecoveryDate(stored.AddSeconds(static_cast<double>(steps * interval)).ToOADate());
    const int cur = CurEnergy();
    const int limit = EnergyLimit();
    if (cur < limit) {
      const std::int64_t added = std::min<std::int64_t>(steps, limit - cur);
      SetCurEnergy(cur + static_cast<int>(added));
      EventManager::Send(EventID::RefreshDataUI);
    }
    elapsed -= steps * interval;
  }
  return static_cast<int>(interval - elapsed);
}

bool DataManager::UseEnergy(int energy) {
  if (energy <= 0) {
    engine::log::Warningf("体力消耗数量无效:{}", energy);
    return false;
  }
  const int cur = CurEnergy();
  if (cur < energy) {
    OpenShortfallPopup(Shortfall::Energy);
    return false;
  }
  const int limit = EnergyLimit();
  const engine::DateTime now = engine::Clock::Now();
  // Never earlier than a moment already counted to (see NextEnergyRecoverySecond).
  const engine::DateTime stored = DayBook::CountingStart("体力恢复", engine::DateTime::FromOADate(EnergyRecoveryDate()),
                                                         now);
  // The refill clock starts with the first point spent from a full bar.
  const engine::DateTime start = cur >= limit ? std::max(now, stored) : stored;
  const int left = cur - energy;
  SetCurEnergy(left);
  if (left < limit) {
    const std::int64_t whole = WholeSeconds(start, now);
    SetEnergyRecoveryDate((whole < 0 ? start : now.AddSeconds(-static_cast<double>(whole))).ToOADate());
  } else if (cur >= limit) {
    SetEnergyRecoveryDate(start.ToOADate());
  }
  EventManager::Send(EventID::RefreshDataUI);
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::消耗体力, energy);
  return true;
}

void DataManager::AddEnergy(int energy) {
  const std::int64_t sum = static_cast<std::int64_t>(CurEnergy()) + energy;
  SetCurEnergy(static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
  EventManager::Send(EventID::RefreshDataUI);
}

}  // namespace Ostrel
