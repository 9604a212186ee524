/*
 * Turns event ids into their names and back through one table generated from the id list, so both
 * directions follow that list.
 */
#include "core/kernel/event_id.h"

#include <array>

namespace Ostrel {

namespace {
constexpr std::array<std::string_view, kEventIDCount> kNames = {
#define OSTREL_EVENT_NAME(name) #name,
    OSTREL_EVENT_IDS(OSTREL_EVENT_NAME)
#undef OSTREL_EVENT_NAME
};
}  // namespace

std::string_view EventIDName(EventID id) {
  int v = static_cast<int>(id);
  return IsValidEventID(v) ? kNames[static_cast<std::size_t>(v)] : std::string_view{};
}

// Exact, case-sensitive match; an unknown name gives nullopt.
std::optional<EventID> ParseEventID(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<EventID>(i);
  return std::nullopt;
}

}  // namespace Ostrel
