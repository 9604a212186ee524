#pragma once
// A named set of increments laid on top of the account sheet: each entry
// adds its value to one stat while the set is enabled. A temporary set lives
// in memory; a persistent one keeps its entries under keys of its name and
// whether its increments are inside the sheet's totals, so a set created
// again in a later run never counts them twice.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ids/attribute_ids.h"

namespace Ostrel {

class PlayerBonus {
 public:
  class AttributeView {
   public:
    AttributeView(AttributeID id, bool persistent, std::string bonusName, float value);
    AttributeID ID() const { return id_; }
    float Value() const { return value_; }
    // A persistent entry writes its value key on every assignment.
    void SetValue(float value);
    // Once only: a persistent entry deletes its value key.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

   private:
    AttributeID id_;
    float value_ = 0;
    bool persistent_;
    std::string bonusName_;
    bool destroyed_ = false;
  };

  static std::unique_ptr<PlayerBonus> CreatePlayerBonusByTemporary();
  // Loads the saved entries of bonusName. Increments that a former run left
  // inside the totals stay there (taken off when enable is false); others
  // are applied when enable is true.
  static std::unique_ptr<PlayerBonus> CreatePlayerBonusByPersistence(const std::string& bonusName, bool enable);

  const std::string& BonusName() const { return name_; }
  bool IsPersistent() const { return persistent_; }
  bool IsDestroyed() const { return destroyed_; }

  // std::invalid_argument for a stat the set already holds (nothing applied).
  void AddAttributeBonus(AttributeID id, float value);
  // std::out_of_range ("ID…不存在,请检查或初始化ID") for a stat the set lacks.
  void SetAttributeBonus(AttributeID id, float value);
  bool RemoveAttributeBonus(AttributeID id);
  float GetAttributeBonusIncrement(AttributeID id) const;
  AttributeView& TryGetOrThrowException(AttributeID id) const;
  const std::vector<std::shared_ptr<AttributeView>>& Entries() const { return list_; }

  bool Enable() const { return enabled_; }
  void SetEnable(bool value);

  static void UpdatePlayerDataByIncrement(AttributeID id, float increment);
  void UpdatePlayerDataByIncrementWhenEnable(AttributeID id, float increment) const;

  // Once only: the increments come off and a persistent set saves its list
  // (the values are saved already).
  void Destroy();
  // Takes the increments off and forgets the entries, keeping the flag.
  void Clear();
  void ClearPersistenceData();
  void ClearAllData();

 private:
  PlayerBonus() = default;
  std::string KeyOf(const std::string& tail) const;
  void SaveList() const;
  void SaveApplied() const;

  std::string name_;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  std::map<AttributeID, std::shared_ptr<AttributeView>> map_;
  std::vector<std::shared_ptr<AttributeView>> list_;
};

}  // namespace Ostrel
