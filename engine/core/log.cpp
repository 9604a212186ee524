/*
 * Sends each message written through Write to the spdlog sinks, the live captures, a bounded
 * recent history and an optional listener, in that order. All of them hang off one state object
 * built on first use. Levels set on the logger or console filter only the spdlog output; captures,
 * history and listener still get the message.
 */
#include "engine/core/log.h"
#include "engine/core/log_recent.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>

namespace engine::log {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
  std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
  // Not owned: each Capture adds itself when constructed and must remove itself before it dies, or
  // Write would follow a dangling pointer.
  std::vector<Capture*> captures;
  Listener listener;
  std::deque<Entry> recent;
};

LogState& TheLogState() {
  static LogState s = [] {
    LogState st;
    st.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    st.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    st.logger = std::make_shared<spdlog::logger>("ostrel", st.console);
    st.logger->set_level(spdlog::level::info);
    st.logger->flush_on(spdlog::level::warn);
    return st;
  }();
  return s;
}

spdlog::level::level_enum ToSpd(Level l) {
  switch (l) {
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Write(Level level, std::string_view message) {
  LogState& s = TheLogState();
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // are.
  s.logger->log(ToSpd(level), "{}", message);
  for (Capture* c : s.captures) c->entries_.push_back({level, std::string(message)});
  // Drops the oldest entry before adding, so the history never exceeds kRecentEntries.
  if (s.recent.size() == kRecentEntries) s.recent.pop_front();
  s.recent.push_back({level, std::string(message)});
  if (s.listener) s.listener(level, message);
}

std::vector<Entry> Recent(std::size_t n) {
  const std::deque<Entry>& recent = TheLogState().recent;
  // Without this cap the start iterator would fall before the beginning. Entries come back oldest
  // first.
  n = std::min(n, recent.size());
  return {recent.end() - static_cast<std::ptrdiff_t>(n), recent.end()};
}

void OpenFile(const std::string& path) {
  LogState& s = TheLogState();
  try {
    // Opened before the old sink is removed, so a failure leaves the current log file in use. The
    // false argument appends instead of truncating.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    if (s.file) {
      auto& sinks = s.logger->sinks();
      sinks.erase(std::remove(sinks.begin(), sinks.end(), s.file), sinks.end());
    }
    s.file = file;
    s.logger->sinks().push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    // Goes straight to the logger, so captures, the recent history and the listener don't receive
    // this warning.
    s.logger->warn("cannot open log file {}: {}", path, e.what());
  }
}

void SetConsoleLevel(Level level) { TheLogState().console->set_level(ToSpd(level)); }

void SetListener(Listener listener) { TheLogState().listener = std::move(listener); }

Capture::Capture() { TheLogState().captures.push_back(this); }
Capture::~Capture() {
  auto& c = TheLogState().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int Capture::Count(Level level, std::string_view fragment) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  }));
}

bool Capture::Contains(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.message.find(fragment) != std::string::npos; });
}

}  // namespace engine::log
