/*
 * Indexes the table's rows by identifier and moves the shares of power sources in and out of their
 * totals. Load must come first, since index_ and rows_ point into the caller's vector.
 * ChangeSource brackets a change with two ApplyShares passes of opposite sign, and each share
 * reaches its row through AddRealData, which saves and announces it.
 */
#include "data/attributes/attribute_sheet.h"

#include <fmt/format.h>

#include "core/kernel/event_manager.h"
#include "engine/core/log.h"

namespace Ostrel {

AttributeKeyNotFound::AttributeKeyNotFound(AttributeID id)
    : std::out_of_range(fmt::format("ID{}不存在,请检查或初始化ID", IdText(id))), id_(id) {}

void AttributeSheet::Load(std::vector<AttributeData>& tableRows) {
  index_.fill(nullptr);
  // Rows of a previously bound list lose their account status, so two lists never write the same
  // keys; that list must still be alive here.
  if (rows_ && rows_ != &tableRows)
    for (AttributeData& row : *rows_) row.account_ = false;
  rows_ = &tableRows;
  for (AttributeData& row : tableRows) {
    // Cleared before the checks, so a row skipped below stays detached even if an earlier Load had
    // bound it.
    row.account_ = false;
    const AttributeID id = ParseIdOr<AttributeID>(row.ID);
    if (id == AttributeID::None) {
      engine::log::Errorf("属性表的行ID\"{}\"不是属性ID,已跳过", row.ID);
      continue;
    }
    if (index_[static_cast<int>(id)]) {
      engine::log::Errorf("属性表的行ID\"{}\"重复,只用第一行", row.ID);
      continue;
    }
    row.account_ = true;
    index_[static_cast<int>(id)] = &row;
  }
  calculator_.Init(tableRows);
}

AttributeData& AttributeSheet::Get(AttributeID id) const {
  if (AttributeData* row = Find(id)) return *row;
  throw AttributeKeyNotFound(id);
}

std::vector<AttributeData*> AttributeSheet::RowsOfType(std::string_view typeId) {
  std::vector<AttributeData*> out;
  for (AttributeData& row : Rows())
    if (row.Type == typeId) out.push_back(&row);
  return out;
}

std::vector<AttributeData> AttributeSheet::CopyForFight() const {
  std::vector<AttributeData> copy;
  if (rows_) copy.assign(rows_->begin(), rows_->end());
  // Replaces a battle value that the sheet's row had cached and the copy brought along.
  for (AttributeData& row : copy) row.SetBattleData(row.RealData());
  return copy;
}

void AttributeSheet::ApplyShares(const AttributeShares& shares, int sign) {
  for (const AttributeShare& s : shares) {
    AttributeData* row = Find(s.id);
    if (!row) {
      engine::log::Errorf("属性ID{}不在属性表中,加成{}被忽略", IdText(s.id), s.value);
      continue;
    }
    row->AddRealData(static_cast<double>(sign) * static_cast<double>(s.value));
  }
}

float AttributeSheet::ChangeSource(const std::function<void(AttributeShares&)>& shares,
                                   const std::function<void()>& change, PowerNotice notice) {
  // Read while the old shares are still in. With a total of 100 and a share going from 10 to 15,
  // the row passes through 90 and ends at 105.
  const float before = Power();
  AttributeShares current;
  if (shares) shares(current);
  const bool countedBefore = !current.empty();
  ApplyShares(current, -1);
  if (change) change();
  current.clear();
  if (shares) shares(current);
  const bool countedAfter = !current.empty();
  ApplyShares(current, +1);
  const float after = Power();
  if (notice == PowerNotice::Always || (notice == PowerNotice::IfCounted && (countedBefore || countedAfter)))
    EventManager::Send(EventID::ChangePower, MakeEventArgs(before, after));
  return after;
}

}  // namespace Ostrel
