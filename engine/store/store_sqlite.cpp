#include <sqlite3.h>

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/store_backend.h"

namespace engine {
namespace {

// Written into the file header so that another program's SQLite file is
// never taken for a store ("OSPR").
constexpr int kApplicationId = 0x4F535052;

using Status = SqliteOpenResult::Status;

bool IsCorruptCode(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  int Prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  void Finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  // Runs a statement that returns no rows (or whose rows do not matter).
  int Run() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Folds the write-ahead log into the file on a thread of its own, through
// two connections of its own, so that no frame waits for the disk: a
// checkpoint syncs the log and then the file.
//
// The first write to a log (a new one, or one started over once all of it
// was folded) writes its header and syncs it. So the folder writes to the
// log once as the session opens, and from then on one of its two connections
// always holds a read of the newest folded state: while it does, the log is
// not started over and commits only append to it. Each fold moves that hold
// to a newer state before it folds up to there; a fold that may start the
// log over (it has grown past its limit) lets go.
class LogFolder {
 public:
  enum class Job { StartLog, Fold, FoldMayRestart };

  explicit LogFolder(std::string path) : path_(std::move(path)) {}
  LogFolder(const LogFolder&) = delete;
  LogFolder& operator=(const LogFolder&) = delete;
  ~LogFolder() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Starts a job unless one is under way; false when one is.
  bool Start(Job job) {
    std::lock_guard lock(mutex_);
    if (pending_ || running_) return false;
    pending_ = true;
    job_ = job;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
    return true;
  }
  // Waits for the job under way, if any.
  void Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && !running_; });
  }

  struct Outcome {
    Job job = Job::Fold;
    bool complete = false;  // a fold: every page of the log is in the file
    std::string error;
  };
  // The outcome of a job that has ended since the last call.
  std::optional<Outcome> Take() {
    if (!ended_.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(mutex_);
    ended_.store(false, std::memory_order_relaxed);
    return std::move(outcome_);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || pending_; });
      if (stop_) break;
      pending_ = false;
      running_ = true;
      const Job job = job_;
      lock.unlock();
      Outcome outcome = Do(job);
      outcome.job = job;
      lock.lock();
      running_ = false;
      outcome_ = std::move(outcome);
      ended_.store(true, std::memory_order_release);
      done_.notify_all();
    }
    lock.unlock();
    for (int i = 0; i < 2; ++i) {
      if (i == holder_) EndRead(i);
      sqlite3_close_v2(conns_[i]);
      conns_[i] = nullptr;
    }
    holder_ = -1;
  }

  // Runs on the folder's thread.
  Outcome Do(Job job) {
    Outcome out;
    for (int i = 0; i < 2; ++i)
      if (!conns_[i] && !Open(i, out.error)) return out;
    switch (job) {
      case Job::StartLog: StartLog(out.error); return out;
      case Job::FoldMayRestart:
        if (holder_ >= 0) EndRead(holder_);
        holder_ = -1;
        return Checkpoint(0);
      case Job::Fold: break;
    }
    if (holder_ >= 0) {
      // Up to the state held already: nothing to do when nothing came after it.
      Outcome held = Checkpoint(1 - holder_);
      if (!held.error.empty() || held.complete) return held;
    }
    const int next = holder_ == 0 ? 1 : 0;
    if (!BeginRead(next, out.error)) return out;
    if (holder_ >= 0) EndRead(holder_);
    holder_ = next;
    return Checkpoint(1 - next);
  }

  bool Open(int i, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 2000);
    // The sync at a checkpoint follows the folding connection's setting, as
    // the game's own; a first read puts the connection on the log.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      error = fmt::format("cannot open a connection to fold the log: {}", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
      sqlite3_close_v2(db);
      return false;
    }
    conns_[i] = db;
    return true;
  }

  // Writes the format version the file holds, which changes nothing else.
  void StartLog(std::string& error) {
    sqlite3* db = conns_[0];
    long long version = 0;
    Statement st;
    if (st.Prepare(db, "PRAGMA user_version") == SQLITE_OK && sqlite3_step(st.get()) == SQLITE_ROW)
      version = sqlite3_column_int64(st.get(), 0);
    st.Finalize();
    const std::string sql = fmt::format("BEGIN IMMEDIATE; PRAGMA user_version={}; COMMIT", version);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return;
    error = fmt::format("cannot start the log: {}", sqlite3_errmsg(db));
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  bool BeginRead(int i, std::string& error) {
    if (sqlite3_exec(conns_[i], "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
      return true;
    error = sqlite3_errmsg(conns_[i]);
    if (!sqlite3_get_autocommit(conns_[i])) sqlite3_exec(conns_[i], "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  void EndRead(int i) { sqlite3_exec(conns_[i], "COMMIT", nullptr, nullptr, nullptr); }

  Outcome Checkpoint(int i) {
    Outcome out;
    int logged = 0, copied = 0;
    // Passive: it never waits on the game's connection, and a later fold
    // finishes what this one could not.
    if (sqlite3_wal_checkpoint_v2(conns_[i], "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK)
      out.error = sqlite3_errmsg(conns_[i]);
    else out.complete = logged == copied;
    return out;
  }

  const std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool pending_ = false, running_ = false, stop_ = false;
  Job job_ = Job::Fold;
  std::atomic<bool> ended_{false};
  std::optional<Outcome> outcome_;
  std::thread thread_;
  // Used on the folder's thread only.
  sqlite3* conns_[2] = {nullptr, nullptr};
  int holder_ = -1;  // the connection holding a read of the newest folded state
};

class SqliteBackend final : public StoreBackend {
 public:
  SqliteBackend(sqlite3* db, const std::string& path) : db_(db), folder_(std::make_unique<LogFolder>(path)) {
    // Replaces SQLite's checkpoint-on-commit: commits only count the log.
    sqlite3_wal_hook(db_, &SqliteBackend::OnWalCommit, this);
  }
  ~SqliteBackend() override {
    // The folder's connections close first, so that the game's is the last
    // one and its close folds the log and removes it.
    folder_.reset();
    // Statements go before the connection closes (members would die after it).
    for (Statement* st : {&put_, &del_, &delAll_, &begin_, &commit_, &rollback_}) st->Finalize();
    sqlite3_close_v2(db_);
  }

  int PrepareAll() {
    int rc;
    if ((rc = put_.Prepare(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)")) ||
        (rc = del_.Prepare(db_, "DELETE FROM prefs WHERE key = ?1")) ||
        (rc = delAll_.Prepare(db_, "DELETE FROM prefs")) || (rc = begin_.Prepare(db_, "BEGIN IMMEDIATE")) ||
        (rc = commit_.Prepare(db_, "COMMIT")) || (rc = rollback_.Prepare(db_, "ROLLBACK")))
      return rc;
    return SQLITE_OK;
  }

  bool Commit(bool clearAll, const std::vector<Change>& changes, std::string& error) override {
    // Only the very first commits of a session can find the log still being
    // started (the game boots in between); they wait for it.
    if (startingLog_) {
      folder_->Wait();
      TakeFold();
    }
    int rc = begin_.Run();
    if (rc == SQLITE_OK && clearAll) rc = delAll_.Run();
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
      const Change& c = changes[i];
      if (c.value) {
        sqlite3_stmt* s = put_.get();
        sqlite3_bind_text(s, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(c.value->kind));
        switch (c.value->kind) {
          case Store::Kind::Int: sqlite3_bind_int64(s, 3, c.value->i); break;
          case Store::Kind::Float: sqlite3_bind_double(s, 3, static_cast<double>(c.value->f)); break;
          case Store::Kind::String:
            sqlite3_bind_text(s, 3, c.value->s.data(), static_cast<int>(c.value->s.size()), SQLITE_STATIC);
            break;
          case Store::Kind::None: sqlite3_bind_null(s, 3); break;
        }
        rc = put_.Run();
        sqlite3_clear_bindings(s);
      } else {
        sqlite3_bind_text(del_.get(), 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        rc = del_.Run();
        sqlite3_clear_bindings(del_.get());
      }
    }
    if (rc == SQLITE_OK) rc = commit_.Run();
    if (rc != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      if (!sqlite3_get_autocommit(db_)) rollback_.Run();
      return false;
    }
    ++commits_;
    return true;
  }

  bool IsFile() const override { return true; }

  void StartCheckpoint() override {
    TakeFold();
    if (folded_ == commits_) return;
    // Past its limit the log may start over (the commit that does so syncs
    // its header); below it, commits keep appending.
    const auto job = logPages_ >= Store::kLogPageLimit ? LogFolder::Job::FoldMayRestart : LogFolder::Job::Fold;
    if (folder_->Start(job)) foldingUpTo_ = commits_;
  }

  bool Checkpoint(std::string& error) override {
    folder_->Wait();
    TakeFold();
    if (folded_ != commits_ && folder_->Start(LogFolder::Job::Fold)) {
      foldingUpTo_ = commits_;
      folder_->Wait();
    }
    return TakeFold(&error);
  }

  int LogPages() const override {
    TakeFold();
    return folded_ == commits_ ? 0 : std::max(logPages_, 1);
  }

  bool FoldLeftoverLog(std::string& error) {
    int logged = 0, copied = 0;
    const bool folded = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) ==
                        SQLITE_OK;
    if (!folded) error = sqlite3_errmsg(db_);
    // The log's header is written, and synced, on the folder's thread while
    // the game boots: no frame's commit writes it.
    startingLog_ = folder_->Start(LogFolder::Job::StartLog);
    return folded;
  }

  std::string Pragma(std::string_view name) const override {
    const std::string sql = fmt::format("PRAGMA {}", name);
    Statement st;
    if (st.Prepare(db_, sql.c_str()) != SQLITE_OK || sqlite3_step(st.get()) != SQLITE_ROW) return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return t ? t : "";
  }

 private:
  static int OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<SqliteBackend*>(self)->logPages_ = pages;
    return SQLITE_OK;
  }

  // Takes in the outcome of a fold that has ended; false (and error, when
  // asked for) when it failed. A failure is logged when nobody asks.
  bool TakeFold(std::string* error = nullptr) const {
    std::optional<LogFolder::Outcome> outcome = folder_->Take();
    if (!outcome) return true;
    if (outcome->job == LogFolder::Job::StartLog) startingLog_ = false;
    if (outcome->error.empty()) {
      if (outcome->complete && outcome->job != LogFolder::Job::StartLog) folded_ = foldingUpTo_;
      return true;
    }
    if (error) *error = outcome->error;
    else if (outcome->job == LogFolder::Job::StartLog) log::Warningf("preference store: {}", outcome->error);
    else log::Warningf("preference store: checkpoint failed ({})", outcome->error);
    return false;
  }

  sqlite3* db_;
  int logPages_ = 0;  // frames in the log, from its start
  std::uint64_t commits_ = 0;
  // Commits up to this count are in the file; the fold in flight covers those up to foldingUpTo_.
  mutable std::uint64_t folded_ = 0;
  std::uint64_t foldingUpTo_ = 0;
  mutable bool startingLog_ = false;  // the folder writes the log's header
  std::unique_ptr<LogFolder> folder_;
  Statement put_, del_, delAll_, begin_, commit_, rollback_;
};

// One-shot query helpers for opening.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
  Statement st;
  int rc = st.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    out = sqlite3_column_int64(st.get(), 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement st;
  int rc = st.Prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.get(), 0);
    out = t ? reinterpret_cast<const char*>(t) : "";
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteOpenResult Fail(sqlite3* db, int rc, const std::string& what) {
  SqliteOpenResult r;
  r.status = IsCorruptCode(rc) ? Status::Invalid : Status::Failed;
  r.reason = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  if (db) sqlite3_close_v2(db);
  return r;
}

SqliteOpenResult Newer(sqlite3* db, long long version) {
  SqliteOpenResult r;
  r.status = Status::Newer;
  r.reason = fmt::format("format version {} is newer than this game's {}", version, kStoreFormatVersion);
  if (db) sqlite3_close_v2(db);
  return r;
}

// The format version a file's SQLite header gives, when the header is one
// of our stores; read from the bytes so that nothing is opened or created.
std::optional<long long> OurHeaderVersion(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 100> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
  static constexpr char kMagic[] = "SQLite format 3";
  for (std::size_t i = 0; i < sizeof kMagic; ++i)
    if (h[i] != static_cast<unsigned char>(kMagic[i])) return std::nullopt;
  auto word = [&h](std::size_t at) {
    return static_cast<std::uint32_t>(h[at]) << 24 | static_cast<std::uint32_t>(h[at + 1]) << 16 |
           static_cast<std::uint32_t>(h[at + 2]) << 8 | static_cast<std::uint32_t>(h[at + 3]);
  };
  if (static_cast<int>(word(68)) != kApplicationId) return std::nullopt;
  return static_cast<std::int32_t>(word(60));
}

SqliteOpenResult Invalid(sqlite3* db, std::string reason) {
  SqliteOpenResult r;
  r.status = Status::Invalid;
  r.reason = std::move(reason);
  sqlite3_close_v2(db);
  return r;
}

// One row's value by its kind column. A value whose storage does not fit
// its kind (a save edited by hand: text under an integer) is kept as text,
// so that the typed read reports it instead of reading a made-up number.
bool ReadValue(sqlite3_stmt* s, StoreValue& v) {
  const int type = sqlite3_column_type(s, 2);
  auto asText = [&] {
    v.kind = Store::Kind::String;
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    v.s.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
  };
  switch (sqlite3_column_int64(s, 1)) {
    case static_cast<int>(Store::Kind::Int):
      if (type != SQLITE_INTEGER) break;
      v.kind = Store::Kind::Int;
      v.i = sqlite3_column_int64(s, 2);
      return true;
    case static_cast<int>(Store::Kind::Float):
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) break;
      v.kind = Store::Kind::Float;
      v.f = static_cast<float>(sqlite3_column_double(s, 2));
      return true;
    case static_cast<int>(Store::Kind::String):
      if (type == SQLITE_NULL) break;
      asText();
      return true;
    default: return false;
  }
  if (type == SQLITE_NULL) return false;
  asText();
  return true;
}

bool HasStoreTable(sqlite3* db) {
  Statement st;
  if (st.Prepare(db, "PRAGMA table_info(prefs)") != SQLITE_OK) return false;
  int found = 0;
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
    const std::string_view n = name ? name : "";
    if (n == "key" || n == "kind" || n == "value") ++found;
  }
  return found == 3;
}

}  // namespace

SqliteOpenResult OpenSqliteStore(const std::string& path,
                                 const std::function<void(std::string_view, StoreValue)>& onRow) {
  if (auto version = OurHeaderVersion(path); version && *version > kStoreFormatVersion) return Newer(nullptr, *version);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // Until the file is known to be ours, closing must not fold a log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close_v2(db);
    SqliteOpenResult r;
    r.reason = "the file is read-only";
    return r;
  }

  // Nothing below writes until the file has been found to be ours (or empty).
  long long version = 0, appId = 0, objects = 0;
  if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK) return Fail(db, rc, "cannot read header");
  if ((rc = QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK) return Fail(db, rc, "cannot read header");
  // A newer version's log can carry the header the file itself does not show yet.
  if (version > kStoreFormatVersion && appId == kApplicationId) return Newer(db, version);
  std::string check;
  if ((rc = QueryText(db, "PRAGMA quick_check", check)) != SQLITE_OK) return Fail(db, rc, "integrity check failed");
  if (check != "ok") return Invalid(db, fmt::format("integrity check failed: {}", check));
  if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
    return Fail(db, rc, "cannot read schema");

  const bool fresh = version == 0 && appId == 0 && objects == 0;
  if (!fresh) {
    if (appId != kApplicationId) return Invalid(db, "not a preference store (foreign database)");
    if (version < 1 || !HasStoreTable(db)) return Invalid(db, "not a preference store (missing table)");
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::string mode;
  if ((rc = QueryText(db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(db, rc, "cannot set WAL");
  if (mode != "wal") log::Warningf("preference store {}: journal mode is {}, not wal", path, mode);
  // In WAL mode NORMAL syncs only at checkpoints: a kill or crash of the
  // game loses nothing committed, a power cut only the last commits, and
  // the file is never corrupted.
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return Fail(db, rc, "cannot set synchronous");
  if ((rc = sqlite3_wal_autocheckpoint(db, 0)) != SQLITE_OK) return Fail(db, rc, "cannot set checkpoints");

  if (fresh) {
    const std::string sql = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version={};"
        "PRAGMA application_id={};"
        "COMMIT;",
        kStoreFormatVersion, kApplicationId);
    if ((rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return Fail(db, rc, "cannot create the table");
    }
  }

  {
    Statement st;
    if ((rc = st.Prepare(db, "SELECT key, kind, value FROM prefs")) != SQLITE_OK) return Fail(db, rc, "cannot read");
    int skipped = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = st.get();
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const std::string_view key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      StoreValue v;
      if (!ReadValue(s, v)) {
        ++skipped;
        continue;
      }
      onRow(key, std::move(v));
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "cannot read");
    if (skipped)
      log::Warningf("preference store {}: skipped {} rows of unknown kind or without a value", path, skipped);
  }

  auto backend = std::make_unique<SqliteBackend>(db, path);
  if ((rc = backend->PrepareAll()) != SQLITE_OK) {
    SqliteOpenResult r;
    r.status = Status::Failed;
    r.reason = fmt::format("cannot prepare statements: {}", sqlite3_errmsg(db));
    return r;  // the backend closes the connection
  }
  // A log left by a session that was killed is folded in while the game
  // loads rather than on some later frame.
  std::string error;
  if (!backend->FoldLeftoverLog(error))
    log::Warningf("preference store {}: cannot fold the log left by the last session ({})", path, error);
  SqliteOpenResult r;
  r.status = Status::Ok;
  r.backend = std::move(backend);
  return r;
}

}  // namespace engine
