#pragma once
// One stat of a sheet: a row of the attribute table together with its two
// cached values. On the account sheet the real value is the persistent
// running total, kept under "Attribute_" + ID; the battle value is the
// working value of a fight and lives in memory only.
//
// Only rows made by ForAccount touch the preference store. Every copy of a
// row (a fight's deep copy, say) is detached: its real value lives in memory
// and writing it never reaches the account's key, so nothing a fight does to
// its copies can leak back into the save.
#include <string>

#include "ids/attribute_ids.h"
#include "data/tables/attribute_tables.h"

namespace Ostrel {

class Attribute : public AttributeData {
 public:
  // A free-standing row: no ID, memory only; both values read 0.
  Attribute() = default;
  // A row of the account sheet over a table row.
  static Attribute ForAccount(const AttributeData& row);
  // A free-standing fight row holding only an identifier and a battle value.
  static Attribute FreeStanding(AttributeID id, float battleValue);

  // A copy is detached (see above); the cached values come along, the
  // account's stored value being loaded first if it was never read.
  // Assignment copies the values but not the kind of row: an account row
  // assigned to stays one and writes its new total through.
  Attribute(const Attribute& other);
  Attribute& operator=(const Attribute& other);
  Attribute(Attribute&& other) noexcept = default;
  Attribute& operator=(Attribute&& other) noexcept = default;

  // The ID parsed; None for an empty or unknown ID.
  AttributeID GetAttributeID() const { return ParseIdOr<AttributeID>(ID); }
  bool IsAccountRow() const { return account_; }
  // "Attribute_" + ID.
  std::string StoreKey() const { return "Attribute_" + ID; }

  // The running total. The first read of an account row loads its key with
  // PlayerDefaultValue as the default and keeps it; later reads never touch
  // the store. A detached row that was never given a value reads
  // PlayerDefaultValue (0 for a free-standing row).
  float RealData() const {
    if (!realRead_) LoadReal();
    return static_cast<float>(real_);
  }
  // Keeps the value; on an account row also writes the key and sends
  // ChangeRealAttribute with [this row] (an Attribute*).
  void SetRealData(float value);
  // RealData += delta with the total kept in double precision between
  // writes, so that taking a share off and putting it back on restores the
  // total bit for bit. Writes and announces like SetRealData.
  void AddRealData(double delta);

  // The fight's working value: the real value on the first read, then kept.
  float BattleData() const {
    if (!battleRead_) {
      battle_ = RealData();
      battleRead_ = true;
    }
    return battle_;
  }
  void SetBattleData(float value) {
    battle_ = value;
    battleRead_ = true;
  }

  bool HasReadRealData() const { return realRead_; }
  bool HasReadBattleData() const { return battleRead_; }

 private:
  void LoadReal() const;
  void Commit();

  mutable double real_ = 0;
  mutable float battle_ = 0;
  mutable bool realRead_ = false;
  mutable bool battleRead_ = false;
  bool account_ = false;
};

}  // namespace Ostrel
