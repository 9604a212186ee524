#pragma once
// The values of an analytics point: numbers, texts and flags, as the
// analytics service takes them, each with the text the once-only markers
// and the log write for it.
#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ostrel {

class DataPointValue {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool>) DataPointValue(T value) : value_(value) {}  // NOLINT: values are passed as they are
  DataPointValue(bool value) : value_(value) {}                                // NOLINT
  DataPointValue(float value) : value_(value), single_(true) {}                // NOLINT
  DataPointValue(double value) : value_(value) {}                              // NOLINT
  DataPointValue(std::string value) : value_(std::move(value)) {}              // NOLINT
  DataPointValue(std::string_view value) : value_(std::string(value)) {}       // NOLINT
  DataPointValue(const char* value) : value_(std::string(value ? value : "")) {}  // NOLINT

  const nlohmann::json& json() const { return value_; }
  // Invariant text: "3", "0.5", "True"; a text as it is.
  std::string Text() const;

 private:
  nlohmann::json value_;
  bool single_ = false;  // a float, written with the digits a float has
};

using DataPointValues = std::vector<DataPointValue>;
// The parameters of a point by name, in the order of the point's keys.
using DataPointParams = std::vector<std::pair<std::string, DataPointValue>>;

}  // namespace Ostrel
