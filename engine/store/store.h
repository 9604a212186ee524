#pragma once
// The key-value preference store: 64-bit integer, float and string values
// under string keys. Reads come from an in-memory mirror; the writes of one
// frame are one transaction, committed at the end of the frame (and at once
// on Flush). Commits never wait for the disk: the file runs in WAL mode with
// synchronous=NORMAL, and the log is folded into the file (a checkpoint,
// which syncs) off the game's thread once frames go by without writes, and
// on pause and quit.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StoreBackend;  // SQLite file or memory (tests)

class Store {
 public:
  enum class Kind { None, Int, Float, String };

  // The process-wide store. Starts in memory; OpenFile moves it onto a file.
  static Store& Get();

  // Opens (or creates) the SQLite store at path. A file that is not a valid
  // store is moved aside, reported with the new name (SetAside), and a fresh
  // store starts. A store written by a newer version of the game is left
  // exactly as it is: nothing opens it for writing, and this session keeps
  // its preferences in memory (Problem says why). Returns false when no
  // store on the file could be opened (the store then stays in memory).
  bool OpenFile(const std::string& path);
  // Drops the file and starts an empty in-memory store (tests). Pending
  // writes are committed to the old backend first.
  void UseMemory();
  bool IsFile() const;
  // The open file; empty in memory.
  const std::string& Path() const;

  // Why this session's progress is not being kept: OpenFile failed (the
  // store runs in memory) or commits are failing. Cleared by a successful
  // open, a commit that succeeds again, or UseMemory.
  struct SaveProblem {
    std::string path;    // the save file that cannot be used
    std::string reason;  // what went wrong, as the system said it
    // The file is a store of a newer format: kept untouched for that version.
    bool newerVersion = false;
  };
  const std::optional<SaveProblem>& Problem() const;

  // The save that the last OpenFile found unreadable and moved aside before
  // starting a fresh one; cleared by the next OpenFile or UseMemory.
  struct SetAsideSave {
    std::string path;    // where the save was
    std::string aside;   // where it is now
    std::string reason;  // why it could not be read
  };
  const std::optional<SetAsideSave>& SetAside() const;
  // Called once each time a problem begins (null: none).
  void SetProblemListener(std::function<void()> listener);

  bool HasKey(std::string_view key) const;
  Kind KindOf(std::string_view key) const;
  // A value stored under another kind reads as the default, and is logged
  // with its key and value (once per key until the key is written again).
  std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The stored string without a copy, or null (absent or not a string, the
  // latter logged as above). Valid until the next write to the store.
  const std::string* FindString(std::string_view key) const;
  // Logs, as the typed reads do, that the value under key cannot be read as
  // `wanted` and that `fallback` is used; once per key until it is written.
  void ReportUnreadable(std::string_view key, std::string_view wanted, std::string_view fallback) const;
  void SetInt(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the pending writes as one transaction (the frame loop calls it
  // at the end of every frame; quit calls it too).
  void Flush();
  // The frame loop's end of frame: Flush, then a checkpoint is started off
  // the game's thread once kIdleFrames frames in a row have written nothing.
  void EndFrame();
  // Folds the write-ahead log into the file now and waits for it (pause and
  // quit call it, so the frame itself never waits for the disk). Pending
  // writes are committed first.
  void Checkpoint();
  static constexpr int kIdleFrames = 30;
  // A log this long is folded after the frame that grew it even without a
  // pause, and may then start over, so a game that writes in every frame
  // stays bounded.
  static constexpr int kLogPageLimit = 16384;
  // Pages in the write-ahead log not yet folded into the file; 0 once every
  // commit is in the file (and always in memory).
  int LogPages() const;
  // The value of a pragma on the store's own connection, as text
  // ("journal_mode" gives "wal", "synchronous" gives "1" for NORMAL); empty
  // in memory or for a name that is not a plain word.
  std::string Pragma(std::string_view name) const;

  size_t PendingWrites() const;
  size_t Size() const;
  // Every key, sorted (developer tools).
  std::vector<std::string> Keys() const;

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

 private:
  Store();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
