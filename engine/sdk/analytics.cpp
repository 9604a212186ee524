/*
 * Turns each event into a numbered, timestamped JSON line, appends it to the log file and keeps a
 * copy in memory. Both event calls build a Record and pass it to Append, which does all the work
 * on one shared state; Reset puts that state back to its start.
 */
#include "engine/sdk/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace engine::sdk {
namespace {

struct AnalyticsState {
  std::string path;
  std::vector<SDKBundle::Record> recent;
  long long seq = 0;
  bool reportedFailure = false;
};
AnalyticsState& TheAnalyticsState() {
  static AnalyticsState s;
  return s;
}

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

void SDKBundle::SetLogPath(std::string path) { TheAnalyticsState().path = std::move(path); }

// The default is worked out on each call and not stored, so clearing the path brings it back.
std::string SDKBundle::LogPath() {
  const std::string& p = TheAnalyticsState().path;
  return p.empty() ? device::SaveFolder() + "/analytics.jsonl" : p;
}

const std::vector<SDKBundle::Record>& SDKBundle::Recent() { return TheAnalyticsState().recent; }

void SDKBundle::Reset() {
  AnalyticsState& s = TheAnalyticsState();
  s.path.clear();
  s.recent.clear();
  s.seq = 0;
  s.reportedFailure = false;
}

void SDKBundle::LevelTotalEvent() { Append({"level_total", "", nlohmann::json::array()}); }

void SDKBundle::TrackCustomEvent(std::string_view name, const std::vector<nlohmann::json>& values) {
  Append({"custom", std::string(name), nlohmann::json(values)});
}

void SDKBundle::Append(Record record) {
  AnalyticsState& s = TheAnalyticsState();
  // Numbering starts at 1 and advances even when the write fails, so a gap in the file shows lost
  // events.
  nlohmann::json line = {{"seq", ++s.seq},       {"time", UtcNow()},    {"frame", Time::frameCount()},
                         {"event", record.kind}, {"name", record.name}, {"values", record.values}};
  // Invalid UTF-8 in a name is replaced rather than thrown on.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  const std::string path = LogPath();
  // Opened per event: events are rare and a crash keeps every finished line.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may only be written out on closing, so a failed close counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  // Warns once, until Reset, instead of on every event.
  if (!ok && !s.reportedFailure) {
    s.reportedFailure = true;
    log::Warningf("Analytics: cannot append to {}; events are kept in memory only", path);
  }
  s.recent.push_back(std::move(record));
  // The 257th event pushes out the oldest.
  if (s.recent.size() > 256) s.recent.erase(s.recent.begin());
}

}  // namespace engine::sdk
