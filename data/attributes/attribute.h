#pragma once
// One stat: a row of the attribute table together with its two cached
// values. The table store's rows are the account's sheet (PlayerDataManager
// binds them), so both routes to a row reach the same object: its real value
// is the persistent running total, kept under "Attribute_" + ID; the battle
// value is the working value of a fight and lives in memory only.
//
// Only rows bound to the account sheet touch the preference store. Every
// copy of a row (a fight's deep copy, say) is detached: its real value lives
// in memory and writing it never reaches the account's key, so nothing a
// fight does to its copies can leak back into the save.
#include <string>

#include "data/tables/row.h"
#include "ids/attribute_ids.h"

namespace Ostrel {

class AttributeSheet;

// The columns of the attribute table (the file's part of a row).
struct AttributeColumns : BaseData {
  std::string Name;
  std::string Des;
  std::string Type;
  float PlayerDefaultValue = 0;
  float Power = 0;
  int Percent = 0;
};

struct AttributeData : AttributeColumns {
  // A free-standing row: no ID, memory only; both values read 0.
  AttributeData() = default;
  // A free-standing fight row holding only an identifier and a battle value.
  static AttributeData FreeStanding(AttributeID id, float battleValue);

  // A copy is detached (see above); the cached values come along, the
  // account's stored value being loaded first if it was never read.
  // Assignment copies the values but not the kind of row: an account row
  // assigned to stays one and writes its new total through.
  AttributeData(const AttributeData& other);
  AttributeData& operator=(const AttributeData& other);
  AttributeData(AttributeData&& other) noexcept = default;
  AttributeData& operator=(AttributeData&& other) noexcept = default;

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
  // ChangeRealAttribute with [this row] (an AttributeData*).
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
  // The account sheet makes the table's rows its own.
  friend class AttributeSheet;

  void LoadReal() const;
  void Commit();

  mutable double real_ = 0;
  mutable float battle_ = 0;
  mutable bool realRead_ = false;
  mutable bool battleRead_ = false;
  bool account_ = false;
};
OSTREL_ROW(AttributeData, ID, Name, Des, Type, PlayerDefaultValue, Power, Percent)

}  // namespace Ostrel
