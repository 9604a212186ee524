#pragma once
// A hash for maps keyed by std::string that lets them be searched with a
// string_view (with std::equal_to<>), without building a string per lookup.
#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine
