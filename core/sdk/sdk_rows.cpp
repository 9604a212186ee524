/*
 * Holds the single installed set of table sources and resolves them into rows on demand. The
 * source function runs again on every access, so a list it swaps in later is picked up without
 * another Install.
 */
#include "core/sdk/sdk_rows.h"

namespace Ostrel {

namespace {

SdkTables& Installed() {
  // Built on first use, so it exists however early Install is called.
  static SdkTables tables;
  return tables;
}

template <class Row>
std::vector<Row>& RowsOf(const std::function<std::vector<Row>*()>& source) {
  // Shared and never written: the managers only read rows.
  static std::vector<Row> none;
  std::vector<Row>* rows = source ? source() : nullptr;
  return rows ? *rows : none;
}

}  // namespace

void SdkTables::Install(SdkTables tables) { Installed() = std::move(tables); }

const SdkTables& SdkTables::Get() { return Installed(); }

std::vector<DataPointData>& SdkTables::DataPointRows() { return RowsOf(Installed().DataPoints); }
std::vector<AdsData>& SdkTables::AdsRows() { return RowsOf(Installed().Ads); }
std::vector<MyIAPData>& SdkTables::ProductRows() { return RowsOf(Installed().Products); }

}  // namespace Ostrel
