#pragma once
// Identifier enumerations of the configuration tables. Each is an X-macro
// list of (C++ identifier, exact text); value 0 is None and the values count
// up from there. The text is the row ID in the table files and part of saved
// keys, so it must never change.
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Ostrel {

template <class E>
struct IdTraits;  // specialised by OSTREL_DEFINE_ID

#define OSTREL_ID_ENUM_ENTRY(ident, text) ident,
#define OSTREL_ID_TEXT_ENTRY(ident, text) std::string_view(text),

#define OSTREL_DEFINE_ID(Enum, LIST)                                                   \
  enum class Enum : int { None = 0, LIST(OSTREL_ID_ENUM_ENTRY) };                      \
  template <>                                                                          \
  struct IdTraits<Enum> {                                                              \
    static constexpr std::string_view kTypeName = #Enum;                               \
    static constexpr std::string_view kNames[] = {"None", LIST(OSTREL_ID_TEXT_ENTRY)}; \
  };

// Number of values besides None.
template <class E>
constexpr int IdCount() {
  return static_cast<int>(std::size(IdTraits<E>::kNames)) - 1;
}

template <class E>
constexpr bool IsDefinedId(E value) {
  const int v = static_cast<int>(value);
  return v >= 0 && v <= IdCount<E>();
}

// The value's name; empty for a number outside the enumeration.
template <class E>
constexpr std::string_view IdName(E value) {
  return IsDefinedId(value) ? IdTraits<E>::kNames[static_cast<int>(value)] : std::string_view();
}

// The name, or the decimal text of a number that has none (what a lookup by
// such a value searches for).
template <class E>
std::string IdText(E value) {
  if (IsDefinedId(value)) return std::string(IdName(value));
  return std::to_string(static_cast<int>(value));
}

namespace detail {
// One index type for every enumeration, so that each adds no code of its own.
using IdIndexMap = std::unordered_map<std::string_view, int>;
inline IdIndexMap BuildIdIndex(const std::string_view* names, std::size_t count) {
  IdIndexMap m;
  m.reserve(count);
  for (std::size_t i = 0; i < count; ++i) m.emplace(names[i], static_cast<int>(i));
  return m;
}
template <class E>
const IdIndexMap& IdIndex() {
  static const IdIndexMap index = BuildIdIndex(IdTraits<E>::kNames, std::size(IdTraits<E>::kNames));
  return index;
}
}  // namespace detail

// The value named text ("None" included); no value for any other text.
template <class E>
std::optional<E> ParseId(std::string_view text) {
  const auto& index = detail::IdIndex<E>();
  auto it = index.find(text);
  if (it == index.end()) return std::nullopt;
  return static_cast<E>(it->second);
}

template <class E>
E ParseIdOr(std::string_view text, E fallback = E::None) {
  auto v = ParseId<E>(text);
  return v ? *v : fallback;
}

}  // namespace Ostrel
