#include "core/kernel/day_book.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "engine/app/app.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

struct Book {
  bool loaded = false;
  // The days seen, as kept in the save (this session's included).
  std::vector<int> kept;
  // The day the clock was last seen on, and whether that sighting was the
  // day's first ever.
  int currentDay = 0;
  bool currentIsNew = false;
  // Rewards already logged this session as waiting for the clock.
  std::vector<std::string> waiting;
};

bool Knows(const std::vector<int>& kept, int day) {
  return !kept.empty() && (day < kept.front() || std::binary_search(kept.begin(), kept.end(), day));
}

Book& TheBook() {
  static Book book;
  static const bool hooked = [] {
    engine::App::Get().AddResetHook([] { TheBook() = Book{}; });
    return true;
  }();
  (void)hooked;
  return book;
}

bool IsDay(int day) { return day >= 10000101 && day <= 99991231; }

std::vector<int> Parse(std::string_view text) {
  std::vector<int> days;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    int day = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), day);
    if (ec == std::errc() && end == part.data() + part.size() && IsDay(day)) days.push_back(day);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

Book& Loaded() {
  Book& b = TheBook();
  if (b.loaded) return b;
  b.loaded = true;
  GameDataManager* store = GameEntry::GameData();
  if (!store) return b;
  if (store->HasKey(DayBook::kKey)) {
    b.kept = Parse(store->GetString(DayBook::kKey));
  } else if (const int last = store->GetInt("LoginDate", 0); IsDay(last)) {
    // A save from before the book: the last login day is the latest seen.
    b.kept = {last};
  }
  return b;
}

void Note(int day) {
  Book& b = Loaded();
  if (day == b.currentDay) return;
  b.currentDay = day;
  b.currentIsNew = !Knows(b.kept, day);
  // A day before the remembered ones counts as seen already; kept, it would
  // move that boundary back with the clock.
  if (!b.currentIsNew && (day < b.kept.front() || std::binary_search(b.kept.begin(), b.kept.end(), day))) return;
  b.kept.insert(std::upper_bound(b.kept.begin(), b.kept.end(), day), day);
  if (b.kept.size() > DayBook::kRemembered)
    b.kept.erase(b.kept.begin(), b.kept.end() - static_cast<std::ptrdiff_t>(DayBook::kRemembered));
  GameDataManager* store = GameEntry::GameData();
  if (!store) return;
  std::string text;
  for (int d : b.kept) {
    if (!text.empty()) text += ',';
    text += std::to_string(d);
  }
  store->SetString(DayBook::kKey, text);
}

}  // namespace

int DayBook::DayNumber(engine::DateTime local) { return local.Year() * 10000 + local.Month() * 100 + local.Day(); }

engine::DateTime DayBook::DateOf(int day) { return engine::DateTime(day / 10000, day / 100 % 100, day % 100); }

int DayBook::Today() {
  const int today = DayNumber(engine::Clock::Now());
  Note(today);
  return today;
}

bool DayBook::SeenBefore(int day) {
  Today();
  const Book& b = TheBook();
  if (day == b.currentDay) return !b.currentIsNew;
  return Knows(b.kept, day);
}

int DayBook::EarliestRemembered() {
  const Book& b = Loaded();
  return b.kept.empty() ? 0 : b.kept.front();
}

int DayBook::LatestSeen() {
  Today();
  const Book& b = TheBook();
  return b.kept.empty() ? 0 : b.kept.back();
}

bool DayBook::IsNewDay(int day, int latest) {
  const int today = Today();
  if (day == today) return false;
  if (today > std::max(day, latest)) return true;
  return !SeenBefore(today);
}

int DayBook::BringToToday(std::string_view what, int day) {
  const int today = Today();
  if (day > today) engine::log::Warningf("{}: 记录的日期{}晚于现在({}), 时钟被调回过; 改为今天", what, day, today);
  return today;
}

int DayBook::NextNewDay(int latest) {
  const int today = Today();
  engine::DateTime d = DateOf(today);
  // Past the remembered days every day is new, so this ends within them.
  for (std::size_t i = 0; i <= kRemembered + 1; ++i) {
    d = d.AddDays(1);
    const int n = DayNumber(d);
    if (n > latest || !SeenBefore(n)) return n;
  }
  return DayNumber(d);
}

engine::DateTime DayBook::CountingStart(std::string_view what, engine::DateTime start, engine::DateTime now) {
  Today();  // the day of every moment counted to is a day seen
  if (start <= now) return start;
  if (DayNumber(start) > LatestSeen()) {
    engine::log::Warningf("{}: 记录的开始时间{}晚于游戏见过的任何一天, 改为现在", what, engine::FormatDateTime(start));
    return now;
  }
  Book& b = TheBook();
  if (std::find(b.waiting.begin(), b.waiting.end(), what) == b.waiting.end()) {
    b.waiting.emplace_back(what);
    engine::log::Warningf("{}: 时钟被调回到{}之前, 在时钟回到那里之前不计时", what, engine::FormatDateTime(start));
  }
  return start;
}

}  // namespace Ostrel
