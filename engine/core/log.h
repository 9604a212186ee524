#pragma once
// The one levelled log of the program: info, warning, error. Goes to stderr
// and, once a save folder is known, to a file there. Tests can capture it.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);
inline void Info(std::string_view m) { Write(Level::Info, m); }
inline void Warning(std::string_view m) { Write(Level::Warning, m); }
inline void Error(std::string_view m) { Write(Level::Error, m); }

template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
  Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
  Write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
  Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

// Adds a file sink (the save folder's log). Safe to call again with another path.
void OpenFile(const std::string& path);
// Quiets stderr below the given level (tests keep only errors on the console).
void SetConsoleLevel(Level level);

struct Entry {
  Level level;
  std::string message;
};

// Every entry written while a Capture lives is also kept in it. Captures nest;
// each sees the entries written during its own life.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  // Number of entries of that level whose text contains the fragment.
  int Count(Level level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  friend void Write(Level, std::string_view);
  std::vector<Entry> entries_;
};

// Observer called for every entry (the test runner uses it to fail a test
// on an unexpected error).
using Listener = std::function<void(Level, std::string_view)>;
void SetListener(Listener listener);

}  // namespace engine::log
