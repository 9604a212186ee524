#pragma once
// The player's loadout and the front of the account's attribute sheet. The
// sheet's rows are the persistent running totals of the hero's stats; every
// permanent source changes them through ChangeSource (see AttributeSheet).
#include <functional>
#include <vector>

#include "core/singleton.h"
#include "data/attributes/attribute_sheet.h"

namespace Ostrel {

class PlayerDataManager : public Singleton<PlayerDataManager> {
 public:
  // Builds the sheet from the table store's attribute rows (table order)
  // and fills the shortcuts. Runs from the init hook.
  void LoadingDataOnInit();

  // The row of id; AttributeKeyNotFound when the sheet has none (nothing is
  // written then).
  AttributeData& GetAttributeData(AttributeID id) { return TryGetOrThrowException(id); }
  float GetAttributeDataRealData(AttributeID id) { return TryGetOrThrowException(id).RealData(); }
  void SetAttributeDataRealData(AttributeID id, float value) { TryGetOrThrowException(id).SetRealData(value); }
  AttributeData& TryGetOrThrowException(AttributeID id) { return sheet_.Get(id); }

  // The account rows in table order (what a fight copies).
  std::vector<AttributeData>& AttributeDatas() { return sheet_.Rows(); }
  AttributeSheet& Sheet() { return sheet_; }
  DMGCalculator& Calculator() { return sheet_.Calculator(); }

  // The source-change rule on the account sheet (AttributeSheet::ChangeSource).
  float ChangeSource(const std::function<void(AttributeShares&)>& shares, const std::function<void()>& change,
                     PowerNotice notice = PowerNotice::Always) {
    return sheet_.ChangeSource(shares, change, notice);
  }

  // Combat power, recomputed from the current totals on every read.
  float Power() const { return sheet_.Power(); }
  double FinalHpData() const { return sheet_.Calculator().FinalHp(); }
  double FinalAtkData() const { return sheet_.Calculator().FinalAtk(); }
  double FinalDefData() const { return sheet_.Calculator().FinalDef(); }

  // Shortcuts to rows of the sheet (null when the table lacks the row).
  AttributeData* BasicHpData = nullptr;          // 1
  AttributeData* BasicDefData = nullptr;         // 2
  AttributeData* BasicAtkData = nullptr;         // 3
  AttributeData* PCTHpData = nullptr;            // 7
  AttributeData* PCTAtkData = nullptr;           // 8
  AttributeData* PCTDefData = nullptr;           // 9
  AttributeData* GlobalHpData = nullptr;         // 10
  AttributeData* GlobalAtkData = nullptr;        // 11
  AttributeData* GlobalDefData = nullptr;        // 12
  AttributeData* BasicWeaponCritData = nullptr;  // 14
  AttributeData* BasicComboData = nullptr;       // 24
  AttributeData* BasicCounterData = nullptr;     // 28
  AttributeData* BasicSkillDMGData = nullptr;    // 40

 protected:
  void OnSingletonInit() override;

 private:
  AttributeSheet sheet_;
};

}  // namespace Ostrel
