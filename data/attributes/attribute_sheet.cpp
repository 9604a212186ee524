#include "data/attributes/attribute_sheet.h"

#include <fmt/format.h>

#include "core/kernel/event_manager.h"
#include "engine/core/log.h"

namespace Ostrel {

AttributeKeyNotFound::AttributeKeyNotFound(AttributeID id)
    : std::out_of_range(fmt::format("ID{}不存在,请检查或初始化ID", IdText(id))), id_(id) {}

void AttributeSheet::Load(const std::vector<AttributeData>& tableRows) {
  index_.fill(nullptr);
  rows_.clear();
  rows_.reserve(tableRows.size());
  for (const AttributeData& row : tableRows) {
    const AttributeID id = ParseIdOr<AttributeID>(row.ID);
    if (id == AttributeID::None) {
      engine::log::Errorf("属性表的行ID\"{}\"不是属性ID,已跳过", row.ID);
      continue;
    }
    if (index_[static_cast<int>(id)]) {
      engine::log::Errorf("属性表的行ID\"{}\"重复,只用第一行", row.ID);
      continue;
    }
    // Never reallocates (reserved above), so the address stays good.
    rows_.push_back(Attribute::ForAccount(row));
    index_[static_cast<int>(id)] = &rows_.back();
  }
  calculator_.Init(rows_);
}

Attribute& AttributeSheet::Get(AttributeID id) const {
  if (Attribute* row = Find(id)) return *row;
  throw AttributeKeyNotFound(id);
}

std::vector<Attribute*> AttributeSheet::RowsOfType(std::string_view typeId) {
  std::vector<Attribute*> out;
  for (Attribute& row : rows_)
    if (row.Type == typeId) out.push_back(&row);
  return out;
}

std::vector<Attribute> AttributeSheet::CopyForFight() const {
  std::vector<Attribute> copy(rows_.begin(), rows_.end());
  for (Attribute& row : copy) row.SetBattleData(row.RealData());
  return copy;
}

void AttributeSheet::ApplyShares(const AttributeShares& shares, int sign) {
  for (const AttributeShare& s : shares) {
    Attribute* row = Find(s.id);
    if (!row) {
      engine::log::Errorf("属性ID{}不在属性表中,加成{}被忽略", IdText(s.id), s.value);
      continue;
    }
    row->AddRealData(static_cast<double>(sign) * static_cast<double>(s.value));
  }
}

float AttributeSheet::ChangeSource(const std::function<void(AttributeShares&)>& shares,
                                   const std::function<void()>& change, PowerNotice notice) {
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
