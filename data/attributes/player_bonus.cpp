/*
 * Keeps a set of stat increments and adds them to the player's totals while the set is enabled.
 * map_ finds an entry by stat and list_ keeps the order; both share the same entry objects and
 * must change together. The rule throughout is that each increment is inside the totals exactly
 * once while enabled_ is true and not at all otherwise. A persistent set mirrors this in its
 * "Applied" key, which is why changes end in SaveApplied. Moving increments needs
 * GameEntry::PlayerData() to exist.
 */
#include "data/attributes/player_bonus.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

constexpr const char* kTemporary = "Temporary";

// Values are keyed by stat and names by list position, so removing an entry shifts the names
// behind it but leaves the other values where they are.
std::string ValueKey(const std::string& bonusName, AttributeID id) {
  return "PlayerBonus_" + bonusName + "_" + std::string(IdName(id));
}
std::string NameKey(const std::string& bonusName, int index) {
  return fmt::format("PlayerBonus_{0}_ListID{1}_Name", bonusName, index);
}

}  // namespace

PlayerBonus::AttributeView::AttributeView(AttributeID id, bool persistent, std::string bonusName, float value)
    : id_(id), persistent_(persistent), bonusName_(std::move(bonusName)) {
  // Goes through SetValue so that a new persistent entry is stored at once; an entry being loaded
  // just writes back the value it was read with.
  SetValue(value);
}

void PlayerBonus::AttributeView::SetValue(float value) {
  value_ = value;
  if (persistent_) Store().SetFloat(ValueKey(bonusName_, id_), value);
}

void PlayerBonus::AttributeView::Destroy() {
  if (destroyed_ || !persistent_) return;
  destroyed_ = true;
  Store().DeleteKey(ValueKey(bonusName_, id_));
}

std::unique_ptr<PlayerBonus> PlayerBonus::CreatePlayerBonusByTemporary() {
  return std::unique_ptr<PlayerBonus>(new PlayerBonus());
}

std::unique_ptr<PlayerBonus> PlayerBonus::CreatePlayerBonusByPersistence(const std::string& bonusName, bool enable) {
  std::unique_ptr<PlayerBonus> bonus(new PlayerBonus());
  bonus->name_ = bonusName;
  bonus->persistent_ = true;
  // Registered without applying: the totals may hold them already.
  bonus->enabled_ = false;
  const int length = Store().GetInt(bonus->KeyOf("ListLength"), 0);
  for (int i = 0; i < length; ++i) {
    const std::string name = Store().GetString(NameKey(bonusName, i));
    const auto id = ParseId<AttributeID>(name);
    if (!id) {
      engine::log::Errorf("加成{}的第{}项“{}”不是属性,跳过", bonusName, i, name);
      continue;
    }
    // A repeated name would read the same value key, so only the first occurrence counts.
    if (bonus->map_.count(*id)) continue;
    const float value = Store().GetFloat(ValueKey(bonusName, *id), 0);
    auto entry = std::make_shared<AttributeView>(*id, true, bonusName, value);
    bonus->map_.emplace(*id, entry);
    bonus->list_.push_back(std::move(entry));
  }
  // What a former run left inside the totals counts as applied.
  bonus->enabled_ = Store().GetBool(bonus->KeyOf("Applied"), false);
  // Acts only when the saved state differs from the wanted one. With an entry of 5 and a total of
  // 105 that holds it, true leaves 105 and false gives 100; if it was not applied, true adds 5 and
  // false changes nothing.
  bonus->SetEnable(enable);
  // Needed because SetEnable returns before saving when the state already matches.
  bonus->SaveApplied();
  return bonus;
}

std::string PlayerBonus::KeyOf(const std::string& tail) const { return "PlayerBonus_" + name_ + "_" + tail; }

void PlayerBonus::SaveList() const {
  if (!persistent_) return;
  // Read before it is overwritten, to know which name keys are left over: going from 3 entries to
  // 2 deletes the name at index 2.
  const int old = Store().GetInt(KeyOf("ListLength"), 0);
  Store().SetInt(KeyOf("ListLength"), static_cast<int>(list_.size()));
  for (std::size_t i = 0; i < list_.size(); ++i)
    Store().SetString(NameKey(name_, static_cast<int>(i)), std::string(IdName(list_[i]->ID())));
  for (int i = static_cast<int>(list_.size()); i < old; ++i) Store().DeleteKey(NameKey(name_, i));
}

void PlayerBonus::SaveApplied() const {
  // An empty set is saved as not applied even while enabled, as nothing of it is in the totals;
  // the first entry added turns the key true.
  if (persistent_) Store().SetBool(KeyOf("Applied"), enabled_ && !list_.empty());
}

void PlayerBonus::AddAttributeBonus(AttributeID id, float value) {
  if (map_.count(id)) throw std::invalid_argument(fmt::format("ID{}已存在", IdName(id)));
  auto entry = std::make_shared<AttributeView>(id, persistent_, name_.empty() ? kTemporary : name_, value);
  map_.emplace(id, entry);
  list_.push_back(std::move(entry));
  SaveList();
  UpdatePlayerDataByIncrementWhenEnable(id, value);
  SaveApplied();
}

void PlayerBonus::SetAttributeBonus(AttributeID id, float value) {
  AttributeView& entry = TryGetOrThrowException(id);
  const float old = entry.Value();
  entry.SetValue(value);
  // Only the difference goes in: raising an entry from 10 to 15 takes a total of 110 to 115.
  UpdatePlayerDataByIncrementWhenEnable(id, value - old);
}

bool PlayerBonus::RemoveAttributeBonus(AttributeID id) {
  auto it = map_.find(id);
  if (it == map_.end()) return false;
  // Holds the entry alive past both erasures, since its value and its key are still needed below.
  std::shared_ptr<AttributeView> entry = it->second;
  map_.erase(it);
  list_.erase(std::find(list_.begin(), list_.end(), entry));
  UpdatePlayerDataByIncrementWhenEnable(id, -entry->Value());
  entry->Destroy();
  SaveList();
  SaveApplied();
  return true;
}

float PlayerBonus::GetAttributeBonusIncrement(AttributeID id) const { return TryGetOrThrowException(id).Value(); }

PlayerBonus::AttributeView& PlayerBonus::TryGetOrThrowException(AttributeID id) const {
  auto it = map_.find(id);
  if (it == map_.end()) throw std::out_of_range(fmt::format("ID{}不存在,请检查或初始化ID", IdName(id)));
  return *it->second;
}

void PlayerBonus::SetEnable(bool value) {
  // Keeps a repeated call from applying or removing the increments twice.
  if (enabled_ == value) return;
  enabled_ = value;
  for (const auto& entry : list_) UpdatePlayerDataByIncrement(entry->ID(), value ? entry->Value() : -entry->Value());
  SaveApplied();
}

// Changes the total whatever the state of a set; callers that must respect enabled_ use the
// WhenEnable variant.
void PlayerBonus::UpdatePlayerDataByIncrement(AttributeID id, float increment) {
  PlayerDataManager& player = *GameEntry::PlayerData();
  player.SetAttributeDataRealData(id, player.GetAttributeDataRealData(id) + increment);
}

void PlayerBonus::UpdatePlayerDataByIncrementWhenEnable(AttributeID id, float increment) const {
  if (enabled_) UpdatePlayerDataByIncrement(id, increment);
}

void PlayerBonus::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // The entries and their keys stay, and "Applied" is now false, so a set created later under this
  // name can apply them afresh.
  SetEnable(false);
  SaveList();
}

void PlayerBonus::Clear() {
  const bool was = enabled_;
  SetEnable(false);
  map_.clear();
  list_.clear();
  // Restored directly, as the empty list has nothing to apply; entries added later to a set that
  // was enabled take effect at once.
  enabled_ = was;
  SaveList();
  SaveApplied();
}

void PlayerBonus::ClearPersistenceData() {
  if (!persistent_) return;
  for (const auto& entry : list_) Store().DeleteKey(ValueKey(name_, entry->ID()));
  // Bounds the loop over the name keys, so it is read before its own key is deleted. Only keys are
  // touched here: entries in memory, the flag and the totals stay as they are.
  const int length = Store().GetInt(KeyOf("ListLength"), 0);
  Store().DeleteKey(KeyOf("ListLength"));
  for (int i = 0; i < length; ++i) Store().DeleteKey(NameKey(name_, i));
  Store().DeleteKey(KeyOf("Applied"));
}

void PlayerBonus::ClearAllData() {
  Clear();
  ClearPersistenceData();
}

}  // namespace Ostrel
