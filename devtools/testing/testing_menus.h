#pragma once
// The developer test menus of the live features. Their actions call the
// managers and records directly and check nothing a player could afford.
#include <optional>
#include <string_view>

#include "devtools/testing/testing_rows.h"

namespace Ostrel {

class UITreasureChests;

// The whole text as a whole number, or none.
std::optional<int> ParseTestingInt(std::string_view text);
std::optional<double> ParseTestingDecimal(std::string_view text);

class UICarnivalTesting : public IuiTestingButtonInstance {
 public:
  EuiTestingButtonEnum Id() const override { return EuiTestingButtonEnum::UICarnivalTesting; }
  TestingTypeList Parse() override;

 private:
  [[maybe_unused]] int _count = 0;
};

class UIArtifactTesting : public IuiTestingButtonInstance {
 public:
  EuiTestingButtonEnum Id() const override { return EuiTestingButtonEnum::UIArtifactTesting; }
  TestingTypeList Parse() override;
};

class UIGachaTesting : public IuiTestingButtonInstance {
 public:
  EuiTestingButtonEnum Id() const override { return EuiTestingButtonEnum::UIGachaTesting; }
  TestingTypeList Parse() override;
};

class UITreasureChestsTesting : public IuiTestingButtonInstance {
 public:
  EuiTestingButtonEnum Id() const override { return EuiTestingButtonEnum::UITreasureChestsTesting; }
  TestingTypeList Parse() override;
  // The chest screen as it is now (hidden tab included), looked up at each
  // use: a closed screen is never touched.
  static UITreasureChests* Ui();
};

}  // namespace Ostrel
