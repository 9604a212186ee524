#pragma once
// Where the store's committed state lives: a SQLite file or memory. The Store
// keeps the mirror and the pending changes; a backend only loads rows and
// applies one frame's changes as one transaction.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.h"

namespace engine {

struct StoreValue {
  Store::Kind kind = Store::Kind::None;
  std::int64_t i = 0;
  float f = 0;
  std::string s;
};

class StoreBackend {
 public:
  struct Change {
    std::string_view key;
    const StoreValue* value;  // null: delete the key
  };

  virtual ~StoreBackend() = default;
  // Applies everything or nothing; on failure fills error.
  virtual bool Commit(bool clearAll, const std::vector<Change>& changes, std::string& error) = 0;
  virtual bool IsFile() const = 0;
  // Folds the write-ahead log into the file and waits for it; false (and
  // error) on failure.
  virtual bool Checkpoint(std::string& error) = 0;
  // Starts folding the log off the game's thread and returns at once (a
  // failure is logged when it is known).
  virtual void StartCheckpoint() = 0;
  // Pages of the write-ahead log not yet folded into the file; 0 once every
  // commit is in the file.
  virtual int LogPages() const = 0;
  // One pragma's value on this connection as text; empty when none.
  virtual std::string Pragma(std::string_view name) const = 0;
};

std::unique_ptr<StoreBackend> MakeMemoryStoreBackend();

struct SqliteOpenResult {
  enum class Status {
    Ok,
    Invalid,  // the file is not a valid store of ours: to be moved aside
    Newer,    // a store of ours in a newer format: to be left alone
    Failed,   // could not open for another reason (permissions, lock, I/O): leave the file alone
  };
  Status status = Status::Failed;
  std::string reason;
  std::unique_ptr<StoreBackend> backend;
};

// Opens or creates the store file and hands every row to onRow. A file
// whose header names a newer format of ours is recognised before SQLite
// opens it, so that not even a journal is created beside it.
SqliteOpenResult OpenSqliteStore(const std::string& path,
                                 const std::function<void(std::string_view key, StoreValue value)>& onRow);

// Format version kept in the file's user_version.
constexpr int kStoreFormatVersion = 1;

}  // namespace engine
