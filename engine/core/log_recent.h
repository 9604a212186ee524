#pragma once
// The last entries of the log, kept in memory: what an on-screen log shows.
#include <cstddef>
#include <vector>

#include "engine/core/log.h"

namespace engine::log {

inline constexpr std::size_t kRecentEntries = 64;
// The last n entries written (at most kRecentEntries), oldest first.
std::vector<Entry> Recent(std::size_t n);

}  // namespace engine::log
