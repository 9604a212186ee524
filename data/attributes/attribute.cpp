#include "data/attributes/attribute.h"

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"

namespace Ostrel {

namespace {
GameDataManager& Store() {
  GameDataManager* gd = GameEntry::GameData();
  return gd ? *gd : *GameEntry::GameData();
}
}  // namespace

Attribute Attribute::ForAccount(const AttributeData& row) {
  Attribute a;
  static_cast<AttributeData&>(a) = row;
  a.account_ = true;
  return a;
}

Attribute Attribute::FreeStanding(AttributeID id, float battleValue) {
  Attribute a;
  if (id != AttributeID::None) a.ID = std::string(IdName(id));
  a.SetBattleData(battleValue);
  return a;
}

Attribute::Attribute(const Attribute& other) : AttributeData(other) {
  if (!other.realRead_ && other.account_) other.LoadReal();
  real_ = other.real_;
  battle_ = other.battle_;
  realRead_ = other.realRead_;
  battleRead_ = other.battleRead_;
  account_ = false;
}

// The target keeps what it is: assigning into an account row writes the new
// total through like any other assignment of the real value.
Attribute& Attribute::operator=(const Attribute& other) {
  if (this == &other) return *this;
  if (!other.realRead_ && other.account_) other.LoadReal();
  static_cast<AttributeData&>(*this) = other;
  real_ = other.real_;
  battle_ = other.battle_;
  realRead_ = other.realRead_;
  battleRead_ = other.battleRead_;
  if (account_ && realRead_) Commit();
  return *this;
}

void Attribute::LoadReal() const {
  real_ = account_ ? Store().GetFloat(StoreKey(), PlayerDefaultValue) : PlayerDefaultValue;
  realRead_ = true;
}

void Attribute::SetRealData(float value) {
  real_ = value;
  realRead_ = true;
  Commit();
}

void Attribute::AddRealData(double delta) {
  if (!realRead_) LoadReal();
  real_ += delta;
  Commit();
}

void Attribute::Commit() {
  if (!account_) return;
  Store().SetFloat(StoreKey(), static_cast<float>(real_));
  EventManager::Send(EventID::ChangeRealAttribute, MakeEventArgs(this));
}

}  // namespace Ostrel
