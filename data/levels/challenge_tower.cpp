// The player's place on the challenge tower: floor, clear flag and the
// auto-advance switch, all kept in the save.
#include <algorithm>
#include <string>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include <fmt/format.h>

namespace Ostrel {

namespace {
constexpr const char* kFloorKey = "ChallengeTowerFloor";
constexpr const char* kClearKey = "ChallengeTowerIsClearFloor";
constexpr const char* kAutoNextKey = "IsAutoNextFloor";
}  // namespace

int DataManager::FloorIndex() const {
  const int stored = GameEntry::GameData()->GetInt(kFloorKey, 1);
  const int floors = static_cast<int>(_ChallengeTowerDatas.size());
  // An older save may hold a floor past the last one: it reads as the last.
  return floors > 0 ? std::clamp(stored, 1, floors) : std::max(stored, 1);
}

void DataManager::SetFloorIndex(int value) {
  const int floors = static_cast<int>(_ChallengeTowerDatas.size());
  GameEntry::GameData()->SetInt(kFloorKey, floors > 0 ? std::clamp(value, 1, floors) : std::max(value, 1));
}

bool DataManager::IsClearFloor() const {
  // A floor stored past the last one was reached by clearing the last one.
  const int floors = static_cast<int>(_ChallengeTowerDatas.size());
  if (floors > 0 && GameEntry::GameData()->GetInt(kFloorKey, 1) > floors) return true;
  return GameEntry::GameData()->GetBool(kClearKey, false);
}
void DataManager::SetIsClearFloor(bool value) { GameEntry::GameData()->SetBool(kClearKey, value); }

bool DataManager::IsAutoNextFloor() const { return GameEntry::GameData()->GetBool(kAutoNextKey, false); }
void DataManager::SetIsAutoNextFloor(bool value) { GameEntry::GameData()->SetBool(kAutoNextKey, value); }

ChallengeTowerData* DataManager::CurChallengeTowerData() {
  if (_ChallengeTowerDatas.empty()) return nullptr;
  return &_ChallengeTowerDatas[static_cast<std::size_t>(FloorIndex() - 1)];
}

bool DataManager::IsCompleteAll() const {
  const int floors = static_cast<int>(_ChallengeTowerDatas.size());
  return FloorIndex() >= floors && IsClearFloor();
}

bool DataManager::ToNextFloor() {
  if (!IsClearFloor() || FloorIndex() >= static_cast<int>(_ChallengeTowerDatas.size())) return false;
  SetFloorIndex(FloorIndex() + 1);
  SetIsClearFloor(false);
  return true;
}

std::string DataManager::FloorMsgOf(int floor) {
  const int block = (floor + 9) / 10;
  const int position = floor <= 10 ? floor : (floor - 1) % 10 + 1;
  return fmt::format("{}-{}", block, position);
}

}  // namespace Ostrel
