#include <sqlite3.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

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

class SqliteBackend final : public StoreBackend {
 public:
  explicit SqliteBackend(sqlite3* db) : db_(db) {
    // Replaces SQLite's checkpoint-on-commit: commits only count the log.
    sqlite3_wal_hook(db_, &SqliteBackend::OnWalCommit, this);
  }
  ~SqliteBackend() override {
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
    return true;
  }

  bool IsFile() const override { return true; }

  bool Checkpoint(std::string& error) override {
    if (logPages_ == 0) return true;
    int logged = 0, copied = 0;
    // Passive: it never waits on another connection, and a later call
    // finishes what this one could not.
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    // Once every page is in the file the next commit starts the log over.
    logPages_ = logged == copied ? 0 : logged;
    return true;
  }

  int LogPages() const override { return logPages_; }

  bool FoldLeftoverLog(std::string& error) {
    logPages_ = 1;  // unknown until the checkpoint says
    return Checkpoint(error);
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

  sqlite3* db_;
  int logPages_ = 0;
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

  auto backend = std::make_unique<SqliteBackend>(db);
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
