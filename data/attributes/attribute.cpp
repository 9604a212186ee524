/*
 * Caches a row's real total and, for account rows only, mirrors it to the store. SetRealData,
 * AddRealData and copy assignment end in Commit, which does nothing on a detached row, so account_
 * alone decides whether a write is saved and announced.
 */
#include "data/attributes/attribute.h"

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"

namespace Ostrel {

AttributeData AttributeData::FreeStanding(AttributeID id, float battleValue) {
  AttributeData a;
  if (id != AttributeID::None) a.ID = std::string(IdName(id));
  a.SetBattleData(battleValue);
  return a;
}

AttributeData::AttributeData(const AttributeData& other) : AttributeColumns(other) {
  // Loaded while the source still knows its key; the detached copy would otherwise read
  // PlayerDefaultValue instead of the saved total.
  if (!other.realRead_ && other.account_) other.LoadReal();
  real_ = other.real_;
  battle_ = other.battle_;
  realRead_ = other.realRead_;
  battleRead_ = other.battleRead_;
  account_ = false;
}

// The target keeps what it is: assigning into an account row writes the new
// total through like any other assignment of the real value.
AttributeData& AttributeData::operator=(const AttributeData& other) {
  if (this == &other) return *this;
  if (!other.realRead_ && other.account_) other.LoadReal();
  static_cast<AttributeColumns&>(*this) = other;
  real_ = other.real_;
  battle_ = other.battle_;
  realRead_ = other.realRead_;
  battleRead_ = other.battleRead_;
  if (account_ && realRead_) Commit();
  return *this;
}

void AttributeData::LoadReal() const {
  real_ = account_ ? Store().GetFloat(StoreKey(), PlayerDefaultValue) : PlayerDefaultValue;
  realRead_ = true;
}

void AttributeData::SetRealData(float value) {
  real_ = value;
  realRead_ = true;
  Commit();
}

void AttributeData::AddRealData(double delta) {
  // Without this the delta would be added to the initial 0 and overwrite the saved total.
  if (!realRead_) LoadReal();
  real_ += delta;
  Commit();
}

void AttributeData::Commit() {
  if (!account_) return;
  Store().SetFloat(StoreKey(), static_cast<float>(real_));
  // Sent after the store write, so a listener finds the new total in the row and under its key.
  EventManager::Send(EventID::ChangeRealAttribute, MakeEventArgs(this));
}

}  // namespace Ostrel
