#pragma once
// A sheet of attribute rows: the list in table order, a lookup by
// identifier, and the calculator bound to it. The account sheet (owned by
// PlayerDataManager) is the table store's own list of attribute rows, so a
// row reached through either is the same object; it also carries the one
// rule by which every permanent source of power changes it: ChangeSource.
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/attributes/attribute.h"
#include "data/formulas/dmg_calculator.h"

namespace Ostrel {

// What a source adds to one stat.
struct AttributeShare {
  AttributeID id = AttributeID::None;
  float value = 0;
};
using AttributeShares = std::vector<AttributeShare>;

// Whether ChangeSource announces the change with ChangePower.
enum class PowerNotice {
  Always,
  // Only when the source counted before or after the change (it had shares).
  IfCounted,
  Never,
};

// An identifier that the sheet does not hold.
class AttributeKeyNotFound : public std::out_of_range {
 public:
  explicit AttributeKeyNotFound(AttributeID id);
  AttributeID id() const { return id_; }

 private:
  AttributeID id_;
};

class AttributeSheet {
 public:
  AttributeSheet() = default;
  AttributeSheet(const AttributeSheet&) = delete;
  AttributeSheet& operator=(const AttributeSheet&) = delete;

  // Takes the table's rows as the sheet (the same list object, which must
  // then neither grow nor be replaced), makes them account rows (persisted)
  // and binds the calculator. A row whose ID names no attribute, or repeats
  // one, is a data error: it is logged and left out of the lookup and of the
  // account (a detached row), the first row of an ID wins.
  void Load(std::vector<AttributeData>& tableRows);

  // The bound list in table order (empty before Load).
  std::vector<AttributeData>& Rows() { return rows_ ? *rows_ : empty_; }
  // The row of id, or null.
  AttributeData* Find(AttributeID id) const {
    const int i = static_cast<int>(id);
    return i > 0 && i < static_cast<int>(index_.size()) ? index_[i] : nullptr;
  }
  // The row of id; AttributeKeyNotFound ("ID{0}不存在,请检查或初始化ID") when
  // the sheet has none.
  AttributeData& Get(AttributeID id) const;

  // The rows (table order) shown under one attribute-type group.
  std::vector<AttributeData*> RowsOfType(std::string_view typeId);

  DMGCalculator& Calculator() { return calculator_; }
  const DMGCalculator& Calculator() const { return calculator_; }
  float Power() const { return calculator_.Power(); }

  // A fight's deep copy: detached rows whose battle value is their real value.
  std::vector<AttributeData> CopyForFight() const;

  // RealData += sign x value for each share, in order (a stat named twice
  // changes twice). A share of an identifier the sheet lacks is logged and
  // skipped; nothing else changes.
  void ApplyShares(const AttributeShares& shares, int sign);

  // The rule for a permanent source of power, in this order: read the power
  // P0; take the source's current shares off; run change (the source's own
  // state: level, stars, slot, selection...); put the shares of its new state
  // on; send ChangePower with P0 and the new power (as notice says).
  // shares is asked twice, before and after change, and must answer from the
  // source's state alone (nothing when the source does not count), so what
  // comes off is exactly what went on. Returns the new power.
  float ChangeSource(const std::function<void(AttributeShares&)>& shares, const std::function<void()>& change,
                     PowerNotice notice = PowerNotice::Always);

 private:
  std::vector<AttributeData>* rows_ = nullptr;
  std::vector<AttributeData> empty_;
  std::array<AttributeData*, IdCount<AttributeID>() + 1> index_{};
  DMGCalculator calculator_;
};

}  // namespace Ostrel
