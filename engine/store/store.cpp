/*
 * Serves typed preferences from an in-memory mirror and writes changes to a backend in batches.
 * Setters update the mirror and mark the key dirty; Flush looks the dirty keys up again and
 * commits them together, and the FrameEnd hook calls it through EndFrame. OpenFile loads a file's
 * rows into the mirror, or leaves an empty memory store behind when it fails. Switching backends
 * discards the mirror and the pending marks, so Flush has to come before it.
 */
#include "engine/store/store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/string_hash.h"
#include "engine/store/store_backend.h"

namespace engine {
namespace {

using Mirror = std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

namespace fs = std::filesystem;

// The files SQLite keeps beside a database in WAL mode.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

std::string AsideName(const std::string& path) {
  const DateTime now = Clock::Now();
  const std::string base = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path, now.Year(), now.Month(),
                                       now.Day(), now.Hour(), now.Minute(), now.Second());
  std::string name = base;
  std::error_code ec;
  // Names made within the same second get -2, then -3 and so on. A leftover "-wal" file also
  // counts as taken, so the moved database is not paired with another one's log.
  for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = fmt::format("{}-{}", base, n);
  return name;
}

// Moves the database and its side files; false (with the reason) when the
// main file could not be moved.
bool MoveAside(const std::string& path, const std::string& aside, std::string& reason) {
  std::error_code ec;
  // The main file goes first: if it cannot be moved, nothing has changed and the caller can leave
  // the save as it was. The side files keep their suffix after the new name, so SQLite still finds
  // them beside the moved database.
  fs::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  for (const char* suffix : kSideSuffixes) {
    const std::string side = path + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, aside + suffix, ec);
    if (ec) {
      // A stale journal would be replayed into the fresh store; drop it.
      fs::remove(side, ec);
    }
  }
  return true;
}

// Why a save cannot live in this folder, when the folder itself is the
// trouble: a dangling link, a file in its place, no write permission.
std::optional<std::string> FolderProblem(const fs::path& folder, const std::error_code& createError) {
  // An empty folder means the path is a bare file name in the working directory.
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  // symlink_status looks at the link itself while exists follows it; a link that is present but
  // leads nowhere shows up as the difference between the two.
  const fs::file_status link = fs::symlink_status(folder, ec);
  if (fs::is_symlink(link) && !fs::exists(folder, ec))
    return fmt::format("the save folder is a link to {}, which does not exist", fs::read_symlink(folder, ec).string());
  if (fs::exists(link) && !fs::is_directory(folder, ec)) return "the save folder is a file, not a folder";
  if (createError) return fmt::format("the save folder cannot be created ({})", createError.message());
  if (!fs::is_directory(folder, ec)) return "the save folder does not exist";
  // Creating a file in a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return fmt::format("the save folder is read-only ({})", std::error_code(errno, std::generic_category()).message());
  return std::nullopt;
}

// The value as a person would read it in the log; long texts are cut.
std::string DescribeValue(const StoreValue& v) {
  switch (v.kind) {
    case Store::Kind::Int: return fmt::format("the integer {}", v.i);
    case Store::Kind::Float: return fmt::format("the number {}", v.f);
    case Store::Kind::String: {
      constexpr size_t kShown = 80;
      if (v.s.size() <= kShown) return fmt::format("the text \"{}\"", v.s);
      // Steps back while the first byte left out is a UTF-8 continuation byte. If a two-byte
      // character starts at byte 79, byte 80 is its second half and the cut moves to 79, dropping
      // the character whole.
      size_t cut = kShown;
      while (cut > 0 && (static_cast<unsigned char>(v.s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
      return fmt::format("the text \"{}...\" ({} bytes)", std::string_view(v.s).substr(0, cut), v.s.size());
    }
    case Store::Kind::None: break;
  }
  return "nothing";
}

}  // namespace

// The mirror holds the current values, and dirty only names the keys to write. A dirty key with no
// mirror entry is a deletion.
struct Store::Impl {
  Mirror mirror;
  KeySet dirty;
  bool clearAll = false;
  bool failing = false;  // the last commit failed; reported once until one succeeds
  std::unique_ptr<StoreBackend> backend = MakeMemoryStoreBackend();
  std::string path;
  std::vector<StoreBackend::Change> changes;
  int idleFrames = 0;
  std::optional<SaveProblem> problem;
  std::optional<SetAsideSave> setAside;
  std::function<void()> problemListener;
  // Keys whose unreadable value has been logged; a write forgets the key.
  mutable KeySet reported;

  // The pointer stays good while other keys are added, since map nodes do not move, but not once
  // its own entry is erased or the mirror replaced.
  const StoreValue* Find(std::string_view key) const {
    auto it = mirror.find(key);
    return it == mirror.end() ? nullptr : &it->second;
  }

  // The entry to overwrite, created when absent.
  StoreValue& Slot(std::string_view key, bool& created) {
    auto it = mirror.find(key);
    created = it == mirror.end();
    if (created) it = mirror.emplace(std::string(key), StoreValue{}).first;
    return it->second;
  }

  // A key written several times between two commits is held once, so only its last value is
  // written.
  void MarkDirty(std::string_view key) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    if (!reported.empty()) {
      if (auto it = reported.find(key); it != reported.end()) reported.erase(it);
    }
  }

  // Drops pending writes without committing them. problemListener is kept, so a listener set
  // before OpenFile still hears about its failure.
  void Reset(std::unique_ptr<StoreBackend> b, std::string p) {
    mirror.clear();
    dirty.clear();
    reported.clear();
    clearAll = false;
    failing = false;
    idleFrames = 0;
    problem.reset();
    setAside.reset();
    backend = std::move(b);
    path = std::move(p);
  }

  void BeginProblem(std::string file, std::string reason, bool newerVersion = false) {
    // Stored before the call, so the listener can read the details through Problem().
    problem = SaveProblem{std::move(file), std::move(reason), newerVersion};
    if (problemListener) problemListener();
  }
};

Store& Store::Get() {
  static Store store;
  return store;
}

Store::Store() : impl_(std::make_unique<Impl>()) {
  // Make sure the log outlives the store, whose destructor may still report.
  { log::Capture touch; }
  App& app = App::Get();
  app.AddHook(Phase::FrameEnd, [] { Store::Get().EndFrame(); });
  app.AddResetHook([] { Store::Get().UseMemory(); });
}

Store::~Store() { Flush(); }

bool Store::OpenFile(const std::string& path) {
  Flush();
  // From here on each failure return leaves a working, empty memory store.
  impl_->Reset(MakeMemoryStoreBackend(), {});

  std::error_code createError;
  const fs::path parent = fs::path(path).parent_path();
  // An error here does not stop the open; it is kept to explain a failure further down.
  if (!parent.empty()) fs::create_directories(parent, createError);

  // Rows are gathered apart from the mirror and moved in only once the open has succeeded.
  Mirror loaded;
  auto onRow = [&loaded](std::string_view key, StoreValue v) {
    loaded.insert_or_assign(std::string(key), std::move(v));
  };
  SqliteOpenResult r = OpenSqliteStore(path, onRow);
  // Handled before the Invalid case, so a newer save is never moved aside.
  if (r.status == SqliteOpenResult::Status::Newer) {
    log::Errorf("preference store {} was written by a newer version of the game ({}); it is left untouched and this "
                "session keeps its preferences in memory only",
                path, r.reason);
    impl_->BeginProblem(path, r.reason, true);
    return false;
  }
  std::optional<SetAsideSave> setAside;
  if (r.status == SqliteOpenResult::Status::Invalid) {
    const std::string aside = AsideName(path);
    std::string why;
    if (!MoveAside(path, aside, why)) {
      log::Errorf("preference store {} is not a valid store ({}) and cannot be moved aside ({}); it is left untouched "
                  "and this session keeps its preferences in memory only",
                  path, r.reason, why);
      impl_->BeginProblem(path, fmt::format("{}; cannot move it aside: {}", r.reason, why));
      return false;
    }
    log::Errorf("preference store {} is not a valid store ({}); it was moved to {} and a fresh store was started", path,
                r.reason, aside);
    setAside = SetAsideSave{path, aside, r.reason};
    // Any rows delivered before the file was rejected must not end up in the fresh store.
    loaded.clear();
    r = OpenSqliteStore(path, onRow);
  }
  if (r.status != SqliteOpenResult::Status::Ok) {
    if (auto why = FolderProblem(parent, createError)) r.reason = std::move(*why);
    log::Errorf("cannot open preference store {} ({}); this session keeps its preferences in memory only", path,
                r.reason);
    impl_->BeginProblem(path, r.reason);
    return false;
  }
  // Reset clears the mirror and setAside, so both are filled in after it. The rows go in without
  // being marked dirty and are not written back to the file they came from.
  impl_->Reset(std::move(r.backend), path);
  impl_->mirror = std::move(loaded);
  impl_->setAside = std::move(setAside);
  log::Infof("preference store {} opened ({} keys)", path, impl_->mirror.size());
  return true;
}

void Store::UseMemory() {
  Flush();
  impl_->Reset(MakeMemoryStoreBackend(), {});
}


bool Store::IsFile() const { return impl_->backend->IsFile(); }
const std::string& Store::Path() const { return impl_->path; }

const std::optional<Store::SaveProblem>& Store::Problem() const { return impl_->problem; }
const std::optional<Store::SetAsideSave>& Store::SetAside() const { return impl_->setAside; }
void Store::SetProblemListener(std::function<void()> listener) { impl_->problemListener = std::move(listener); }

bool Store::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

Store::Kind Store::KindOf(std::string_view key) const {
  const StoreValue* v = impl_->Find(key);
  return v ? v->kind : Kind::None;
}

std::int64_t Store::GetInt(std::string_view key, std::int64_t defaultValue) const {
  const StoreValue* v = impl_->Find(key);
  // Kinds are not converted: after SetInt with 3, GetFloat with a default of 1.5 returns 1.5 and
  // logs a warning. An absent key gives the default silently.
  if (v && v->kind == Kind::Int) return v->i;
  if (v) ReportUnreadable(key, "an integer", fmt::format("{}", defaultValue));
  return defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
  const StoreValue* v = impl_->Find(key);
  if (v && v->kind == Kind::Float) return v->f;
  if (v) ReportUnreadable(key, "a number", fmt::format("{}", defaultValue));
  return defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
  const StoreValue* v = impl_->Find(key);
  if (v && v->kind == Kind::String) return v->s;
  if (v) ReportUnreadable(key, "a text", fmt::format("\"{}\"", defaultValue));
  return std::string(defaultValue);
}

const std::string* Store::FindString(std::string_view key) const {
  const StoreValue* v = impl_->Find(key);
  if (v && v->kind == Kind::String) return &v->s;
  if (v) ReportUnreadable(key, "a text", "nothing");
  return nullptr;
}

void Store::ReportUnreadable(std::string_view key, std::string_view wanted, std::string_view fallback) const {
  KeySet& reported = impl_->reported;
  if (reported.find(key) != reported.end()) return;
  reported.emplace(key);
  // Outside callers may name a key that is not stored, so the value can be missing here.
  const StoreValue* v = impl_->Find(key);
  log::Warningf("preference {} holds {}, which cannot be read as {}; {} is used instead", key,
                v ? DescribeValue(*v) : std::string("nothing"), wanted, fallback);
}

void Store::SetInt(std::string_view key, std::int64_t value) {
  bool created;
  StoreValue& v = impl_->Slot(key, created);
  // Writing an equal value costs no commit and lets the frame count as idle. The created test
  // makes sure that a new key is recorded whatever its value.
  if (!created && v.kind == Kind::Int && v.i == value) return;
  v.kind = Kind::Int;
  v.i = value;
  v.s.clear();
  impl_->MarkDirty(key);
}

void Store::SetFloat(std::string_view key, float value) {
  bool created;
  StoreValue& v = impl_->Slot(key, created);
  // Bitwise, so that -0 replaces 0 and a NaN write is not skipped forever.
  if (!created && v.kind == Kind::Float && std::bit_cast<std::uint32_t>(v.f) == std::bit_cast<std::uint32_t>(value))
    return;
  v.kind = Kind::Float;
  v.f = value;
  v.s.clear();
  impl_->MarkDirty(key);
}

void Store::SetString(std::string_view key, std::string_view value) {
  bool created;
  StoreValue& v = impl_->Slot(key, created);
  if (!created && v.kind == Kind::String && v.s == value) return;
  // The numeric fields may keep old contents; kind decides which field is read.
  v.kind = Kind::String;
  v.s.assign(value);
  impl_->MarkDirty(key);
}

void Store::DeleteKey(std::string_view key) {
  auto it = impl_->mirror.find(key);
  if (it == impl_->mirror.end()) return;
  // Marked before the erase, since key could be a view into the entry about to be destroyed.
  impl_->MarkDirty(key);
  impl_->mirror.erase(it);
}

void Store::DeleteAll() {
  impl_->mirror.clear();
  // Earlier single changes are covered by the clear. Keys written after this are marked again and
  // go into the same commit as the clear.
  impl_->dirty.clear();
  impl_->reported.clear();
  impl_->clearAll = true;
}

void Store::Flush() {
  Impl& m = *impl_;
  if (m.dirty.empty() && !m.clearAll) return;
  m.changes.clear();
  m.changes.reserve(m.dirty.size());
  // Find gives null for a deleted key. Values are looked up only now, so a retry after a failed
  // commit carries the newest ones.
  for (const std::string& key : m.dirty) m.changes.push_back({key, m.Find(key)});
  std::string error;
  if (m.backend->Commit(m.clearAll, m.changes, error)) {
    m.dirty.clear();
    m.clearAll = false;
    // The problem is lifted only if a commit had failed. One left by OpenFile therefore survives
    // the successful commits of the memory store that replaced the file.
    if (m.failing) {
      log::Infof("preference store {}: commits succeed again", m.path);
      m.problem.reset();
    }
    m.failing = false;
  } else if (!m.failing) {
    // Kept pending and retried at the next flush.
    m.failing = true;
    log::Errorf("preference store {}: cannot commit {} changes ({}); retrying each frame", m.path, m.changes.size(),
                error);
    m.BeginProblem(m.path, error);
  }
  m.changes.clear();
}

void Store::EndFrame() {
  Impl& m = *impl_;
  // Read before Flush, which empties both on success. While commits keep failing the changes stay
  // pending, so such frames do not count as idle.
  const bool wrote = m.clearAll || !m.dirty.empty();
  Flush();
  const int pages = m.backend->LogPages();
  if (pages == 0) return;
  if (wrote) {
    m.idleFrames = 0;
    if (pages >= kLogPageLimit) m.backend->StartCheckpoint();
    return;
  }
  // With log pages waiting and the last write in frame 100, frames 101 to 130 are idle and the
  // checkpoint starts in frame 130. If pages remain, the count begins again from zero.
  if (++m.idleFrames >= kIdleFrames) {
    m.idleFrames = 0;
    m.backend->StartCheckpoint();
  }
}

void Store::Checkpoint() {
  // Puts the pending writes into the log first, so that this checkpoint covers them too.
  Flush();
  Impl& m = *impl_;
  m.idleFrames = 0;
  std::string error;
  if (!m.backend->Checkpoint(error)) log::Warningf("preference store {}: checkpoint failed ({})", m.path, error);
}

int Store::LogPages() const { return impl_->backend->LogPages(); }

std::string Store::Pragma(std::string_view name) const {
  // Accepts ASCII letters, digits and underscores only, so a name cannot carry a value or a second
  // statement: "user_version = 5" is turned down for its spaces and equals sign.
  const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
  return word ? impl_->backend->Pragma(name) : std::string();
}

// A pending clear counts as one write: DeleteAll followed by setting two different keys gives 3.
size_t Store::PendingWrites() const { return impl_->dirty.size() + (impl_->clearAll ? 1 : 0); }
size_t Store::Size() const { return impl_->mirror.size(); }

std::vector<std::string> Store::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(impl_->mirror.size());
  for (const auto& [k, v] : impl_->mirror) keys.push_back(k);
  // The map has no fixed order; sorting gives the same list for the same keys.
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace engine
