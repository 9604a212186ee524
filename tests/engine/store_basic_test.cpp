/*
 * Writes typed values to the preference store and checks them in memory, after a reopen, and
 * through a second SQLite connection that looks at the file directly. The tests share the one
 * Store singleton, which the fixture puts in memory mode before and after each of them. Opening
 * the same path again is the recurring step: it commits what is pending and reloads from the file,
 * so checks after it are about the disk. The parameterised part builds damaged or foreign files,
 * several of them from a valid template, and expects each to be moved aside and replaced. A file
 * in a newer format must instead stay exactly as it was.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "support/test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_.path())) out.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the list is sorted to let two listings be
    // compared with ==, as the newer-format test does.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  testsupport::TempFolder folder_;
};

// A file that is missing or can't be opened reads as an empty string, so a caller that needs
// content has to check for that itself.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The folder must already exist, because ofstream doesn't create it.
// The stream closes on return, so the bytes are in place before SQLite opens the file.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Rows as committed on disk, read through a separate connection.
long long CountRowsOnDisk(const std::string& path) {
  sqlite3* db = nullptr;
  // Stays -1 when the file can't be opened or has no prefs table, which keeps a failure apart from
  // a table with 0 rows.
  long long n = -1;
  // Opening read-only fails on a missing file instead of creating one, so the check can't bring
  // about what it looks for.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    // Both finalize and close accept null, and a handle from a failed open must be closed too, so
    // one exit serves every path.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

// Changes a database behind the store's back, on a connection that is opened and closed within the
// call. A missing file is created, which the ForeignDatabase case relies on. The ASSERT leaves
// only this function, so after a failed open the caller still carries on.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  // The message is allocated by SQLite and must be released with its own free function, which
  // ignores null when there was no error.
  sqlite3_free(err);
  sqlite3_close(db);
}

// The switch to memory before a test drops whatever the singleton still held. The one afterwards
// closes the test's file before dir_ is destroyed along with the fixture.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Store::Get().UseMemory(); }
  void TearDown() override { Store::Get().UseMemory(); }
  Store& store() { return Store::Get(); }
  TempDir dir_;
};

using Value = std::variant<int, float, std::string>;

// One key and the value stored under it. The alternative held by the variant decides which setter
// and which expected kind apply.
struct Case {
  const char* key;
  Value value;
};

// Values at the edges of each kind: the int limits, negative zero, the smallest denormal, text
// with a NUL inside (hence the explicit length 3), a non-ASCII key, an empty key, and two keys
// that differ only in case. Keys must be distinct, because the tests compare the store's size with
// the length of this list.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"int.zero", 0},
      {"int.neg", -1},
      {"int.max", INT_MAX},
      {"int.min", INT_MIN},
      {"float.half", 1.5f},
      {"float.negzero", -0.0f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.tiny", std::numeric_limits<float>::denorm_min()},
      {"float.third", 1.0f / 3.0f},
      {"str.empty", std::string()},
      {"str.ascii", std::string("hello world")},
      {"str.chinese", std::string("金币：一千二百")},
      {"str.json", std::string(R"({"Data":[{"ID":1,"name":"剑"}]})")},
      {"str.nul", std::string("a\0b", 3)},
      {"键.中文", 42},
      {"", std::string("empty key")},
      {"Case", 1},
      {"case", 2},
  };
  return cases;
}

void Put(Store& s, const Case& c) {
  // The lambda is instantiated once per alternative, and if constexpr keeps only the matching
  // setter in each, so a string is never compiled against SetInt.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) s.SetInt(c.key, v);
        else if constexpr (std::is_same_v<T, float>) s.SetFloat(c.key, v);
        else s.SetString(c.key, v);
      },
      c.value);
}

// Checks the kind, the value, and that the getters of the other two kinds fall back to their
// default. A failed ASSERT ends the check of this key only; the caller's loop goes on to the next.
void ExpectHolds(const Store& s, const Case& c) {
  // Adds the key to every failure message, since the callers run this in a loop.
  SCOPED_TRACE(c.key);
  ASSERT_TRUE(s.HasKey(c.key));
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          EXPECT_EQ(s.KindOf(c.key), Store::Kind::Int);
          // None of the defaults used here (7, 7.5 and "dflt") occurs among the cases, so a getter
          // that wrongly falls back can't pass for a right answer.
          EXPECT_EQ(s.GetInt(c.key, 7), v);
          EXPECT_EQ(s.GetFloat(c.key, 7.5f), 7.5f);  // another kind reads as the default
          EXPECT_EQ(s.GetString(c.key, "dflt"), "dflt");
        } else if constexpr (std::is_same_v<T, float>) {
          EXPECT_EQ(s.KindOf(c.key), Store::Kind::Float);
          const float got = s.GetFloat(c.key, 7.5f);
          // Compares bits, because 0.0f == -0.0f holds and a lost sign would go unnoticed with
          // EXPECT_EQ.
          EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << got << " vs " << v;
          EXPECT_EQ(s.GetInt(c.key, 7), 7);
          EXPECT_EQ(s.GetString(c.key, "dflt"), "dflt");
        } else {
          EXPECT_EQ(s.KindOf(c.key), Store::Kind::String);
          EXPECT_EQ(s.GetString(c.key, "dflt"), v);
          ASSERT_NE(s.FindString(c.key), nullptr);
          EXPECT_EQ(*s.FindString(c.key), v);
          EXPECT_EQ(s.GetInt(c.key, 7), 7);
          EXPECT_EQ(s.GetFloat(c.key, 7.5f), 7.5f);
        }
      },
      c.value);
}

TEST_F(StoreTest, EveryEncodingReadsBackInMemoryAndAfterReopen) {
  const std::string path = dir_.File("prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  for (const Case& c : Cases()) Put(store(), c);
  for (const Case& c : Cases()) ExpectHolds(store(), c);  // before any commit: from the mirror
  EXPECT_EQ(store().Size(), Cases().size());
  store().Flush();
  EXPECT_EQ(store().PendingWrites(), 0u);

  // From here the values come from the file and no longer from the writes above. The equal size
  // also shows that no key was lost or merged, "Case" and "case" included.
  ASSERT_TRUE(store().OpenFile(path));
  EXPECT_EQ(store().Size(), Cases().size());
  for (const Case& c : Cases()) ExpectHolds(store(), c);
}

TEST_F(StoreTest, AbsentKeyReadsDefaultAndKindNone) {
  EXPECT_FALSE(store().HasKey("nope"));
  EXPECT_EQ(store().KindOf("nope"), Store::Kind::None);
  EXPECT_EQ(store().GetInt("nope", -3), -3);
  EXPECT_EQ(store().GetFloat("nope", 2.25f), 2.25f);
  EXPECT_EQ(store().GetString("nope", "默认"), "默认");
  // The null pointer tells an absent key from a stored one, which GetString can't do when the
  // stored text equals the default.
  EXPECT_EQ(store().FindString("nope"), nullptr);
}

TEST_F(StoreTest, WritingAnotherKindReplacesTheKindAndSurvivesReopen) {
  const std::string path = dir_.File("prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  store().SetInt("k", 5);
  // Commits the int first, so that the string has to replace a row already on disk instead of just
  // overtaking a pending write.
  store().Flush();
  store().SetString("k", "five");
  ASSERT_TRUE(store().OpenFile(path));  // opening flushes the pending write first
  EXPECT_EQ(store().KindOf("k"), Store::Kind::String);
  EXPECT_EQ(store().GetString("k"), "five");
  EXPECT_EQ(store().GetInt("k", -1), -1);
}

TEST_F(StoreTest, DeleteKeyAndDeleteAllPersist) {
  const std::string path = dir_.File("prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  store().SetInt("a", 1);
  store().SetInt("b", 2);
  store().SetString("c", "3");
  store().Flush();

  store().DeleteKey("a");
  store().DeleteKey("missing");  // nothing to do, nothing pending
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_EQ(store().GetInt("a", 9), 9);
  // Two deletes were asked for but only "a" existed, so one is pending.
  EXPECT_EQ(store().PendingWrites(), 1u);
  ASSERT_TRUE(store().OpenFile(path));
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_EQ(store().GetInt("b"), 2);

  // Delete everything and write anew in the same frame: only the new key stays.
  store().DeleteAll();
  // The mirror is emptied at once, before anything is committed.
  EXPECT_EQ(store().Size(), 0u);
  store().SetInt("fresh", 10);
  ASSERT_TRUE(store().OpenFile(path));
  // Comparing the whole key list also shows that "b" and "c", still on disk when DeleteAll was
  // called, don't come back with the reload.
  EXPECT_EQ(store().Keys(), std::vector<std::string>{"fresh"});
  EXPECT_EQ(store().GetInt("fresh"), 10);
}

TEST_F(StoreTest, SetThenDeleteInOneFrameLeavesNothingOnDisk) {
  const std::string path = dir_.File("prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  store().SetInt("ghost", 1);
  store().DeleteKey("ghost");
  store().Flush();
  // A result of 0, and not -1, means that the table is there and readable but has no row for the
  // key.
  EXPECT_EQ(CountRowsOnDisk(path), 0);
}

TEST_F(StoreTest, WritesReachTheDiskOnlyAtTheEndOfTheFrame) {
  const std::string path = dir_.File("prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  App::Get().Reset();  // a clean frame loop; the reset hook puts the store in memory
  EXPECT_FALSE(store().IsFile());
  // The reset above took the store off the file, so it is opened again for the writes below to
  // have somewhere to go.
  ASSERT_TRUE(store().OpenFile(path));

  store().SetInt("reward", 100);
  store().SetInt("counter", 1);
  store().SetInt("reward", 200);  // same key twice: one pending write
  EXPECT_EQ(store().PendingWrites(), 2u);
  // The count comes from another connection, which sees committed rows only. The two pending
  // writes are therefore still invisible to it.
  EXPECT_EQ(CountRowsOnDisk(path), 0);
  App::Get().Tick(1.0f / 60);
  EXPECT_EQ(store().PendingWrites(), 0u);
  EXPECT_EQ(CountRowsOnDisk(path), 2);

  // An unchanged value is not written again; a changed float is.
  store().SetInt("reward", 200);
  EXPECT_EQ(store().PendingWrites(), 0u);
  store().SetFloat("f", 0.0f);
  App::Get().Tick(1.0f / 60);
  // The two zeros are equal under ==, so the one pending write below shows that a change is judged
  // by more than float equality.
  store().SetFloat("f", -0.0f);
  EXPECT_EQ(store().PendingWrites(), 1u);
}

TEST_F(StoreTest, AppResetLeavesAnEmptyMemoryStoreAndKeepsTheFile) {
  const std::string path = dir_.File("prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  store().SetInt("kept", 1);  // pending: committed before the file is dropped
  App::Get().Reset();
  EXPECT_FALSE(store().IsFile());
  EXPECT_TRUE(store().Path().empty());
  EXPECT_EQ(store().Size(), 0u);
  // Read after the store has let go of the file: the 1 is the write that was still pending when
  // Reset was called.
  EXPECT_EQ(CountRowsOnDisk(path), 1);
}

TEST_F(StoreTest, OpenCreatesMissingFoldersAndUsesWal) {
  // Neither a nor b exists in the new temporary folder, so opening has to create both levels.
  const std::string path = dir_.File("a/b/prefs.db");
  ASSERT_TRUE(store().OpenFile(path));
  EXPECT_TRUE(store().IsFile());
  EXPECT_EQ(store().Path(), path);
  store().SetInt("x", 1);
  store().Flush();
  // Looked for while the store is still open, since SQLite normally deletes the -wal file when the
  // last connection closes.
  EXPECT_TRUE(fs::exists(path + "-wal"));
}

TEST_F(StoreTest, UnopenablePathKeepsAWorkingMemoryStore) {
  // The path is a folder: nothing can be opened and nothing may be moved.
  const std::string path = dir_.File("folder.db");
  fs::create_directories(path);
  testsupport::ExpectErrors allow;
  log::Capture capture;
  EXPECT_FALSE(store().OpenFile(path));
  EXPECT_EQ(capture.Count(log::Level::Error, path), 1);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_FALSE(store().IsFile());
  // After the failed open the store must still take a write, and Flush must cope with having no
  // file behind it.
  store().SetInt("still", 3);
  store().Flush();
  EXPECT_EQ(store().GetInt("still"), 3);
}

// ---- files that are not a valid store --------------------------------------

std::string MakeValidStoreBytes(const TempDir& dir, int keys) {
  const std::string path = dir.File("template.db");
  Store& s = Store::Get();
  EXPECT_TRUE(s.OpenFile(path));
  // Each value is 200 characters long, so 200 keys give at least 40,000 bytes of text. That
  // spreads the file over many pages and leaves room for damage well behind the header.
  for (int i = 0; i < keys; ++i)
    s.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  s.UseMemory();  // flushes and closes, folding the WAL back into the file
  // Reading has to wait for the close above, or rows still in the -wal file would be missing from
  // the copy.
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

// One way for a file to be unusable. The name becomes part of the test's name, so it must be
// unique and made of letters and digits. The make function writes the file at the given path and
// may use the folder for a template.
struct BadFile {
  const char* name;
  std::function<void(const TempDir&, const std::string& path)> make;
  const char* reason;  // fragment of the message
};

class StoreBadFileTest : public StoreTest, public ::testing::WithParamInterface<BadFile> {};

// Goes through two rounds with the same kind of bad file: the first checks the message, the copy
// set aside and the fresh store, the second that another copy doesn't overwrite the first.
TEST_P(StoreBadFileTest, IsMovedAsideReportedAndAFreshStoreStarts) {
  const std::string path = dir_.File("prefs.db");
  GetParam().make(dir_, path);
  const std::string original = ReadBytes(path);
  // An empty file would prove nothing here, because it is accepted as a fresh store, and ReadBytes
  // also gives an empty string when it can't read.
  ASSERT_FALSE(original.empty());

  std::string message;
  {
    // The scope ends right after this open, so the reopen further down runs without the allowance
    // for errors.
    testsupport::ExpectErrors allow;
    log::Capture capture;
    ASSERT_TRUE(store().OpenFile(path));
    ASSERT_EQ(capture.Count(log::Level::Error), 1);
    for (const auto& e : capture.Entries())
      if (e.level == log::Level::Error) message = e.message;
  }
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;

  // The old file is kept byte for byte under the name the message gives.
  std::string aside;
  // rfind with position 0 is a starts-with test. Names containing -wal or -shm are left out so
  // that only the main database file is picked.
  for (const std::string& n : dir_.Names())
    if (n.rfind("prefs.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
        n.find("-shm") == std::string::npos)
      aside = dir_.File(n);
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(message.find(aside), std::string::npos) << message;
  EXPECT_EQ(ReadBytes(aside), original);

  // The fresh store is empty, works and reopens without complaint.
  EXPECT_TRUE(store().IsFile());
  EXPECT_EQ(store().Size(), 0u);
  store().SetString("after", "ok");
  ASSERT_TRUE(store().OpenFile(path));
  EXPECT_EQ(store().GetString("after"), "ok");

  // A second bad file of the same second gets its own name.
  store().UseMemory();
  // The empty suffix stands for the database itself. The side files must go too, since a leftover
  // -wal belongs to the old database and would lie beside the new file. Removing a file that isn't
  // there is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
  GetParam().make(dir_, path);
  {
    testsupport::ExpectErrors allow;
    ASSERT_TRUE(store().OpenFile(path));
  }
  int asides = 0;
  for (const std::string& n : dir_.Names())
    if (n.rfind("prefs.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
        n.find("-shm") == std::string::npos)
      ++asides;
  // One copy from each round. Had the second taken the first one's name, only 1 would be left.
  EXPECT_EQ(asides, 2);
}

INSTANTIATE_TEST_SUITE_P(Files, StoreBadFileTest,
                         ::testing::
                             ValuesIn(std::vector<BadFile>{BadFile{"Garbage",
                                                                   [](const TempDir&, const std::string& p) {
                                                                     std::string junk;
                                                                     // A fixed formula and not a random source, so every
                                                                     // run gets the same bytes: 13 for i = 0, (7919 + 13)
                                                                     // & 0xFF = 252 for i = 1, and so on.
                                                                     for (int i = 0; i < 5000; ++i)
                                                                       junk.push_back(
                                                                           static_cast<char>((i * 7919 + 13) & 0xFF));
                                                                     WriteBytes(p, junk);
                                                                   },
                                                                   "not a valid store"},
                                                           BadFile{"ShortGarbage",
                                                                   [](const TempDir&, const std::string& p) {
                                                                     // Five bytes, far short of the 100 that an SQLite
                                                                     // header takes.
                                                                     WriteBytes(p, "hello");
                                                                   },
                                                                   "not a valid store"},
                                                           BadFile{"TextFile",
                                                                   [](const TempDir&, const std::string& p) {
                                                                     WriteBytes(p, "{\"Coin\": 100}\n");
                                                                   },
                                                                   "not a valid store"},
                                                           BadFile{
                                                               "TruncatedStore",
                                                               [](const TempDir& d, const std::string& p) {
                                                                 // Half of a 200-key store still has its whole
                                                                 // header, but the later pages that the database
                                                                 // refers to are gone.
                                                                 const std::string bytes = MakeValidStoreBytes(d, 200);
                                                                 WriteBytes(p, bytes.substr(0, bytes.size() / 2));
                                                               },
                                                               "not a valid store"},
                                                           BadFile{"GarbledPages",
                                                                   [](const TempDir& d, const std::string& p) {
                                                                     std::string bytes = MakeValidStoreBytes(d, 200);
                                                                     // Overwrites the middle third only. In a file of
                                                                     // 45,000 bytes that is 15,000 up to 30,000, so the
                                                                     // header stays intact and the damage lies further
                                                                     // in.
                                                                     for (size_t i = bytes.size() / 3;
                                                                          i < bytes.size() * 2 / 3; ++i)
                                                                       bytes[i] = static_cast<char>((i * 131 + 7) &
                                                                                                    0xFF);
                                                                     WriteBytes(p, bytes);
                                                                   },
                                                                   "not a valid store"},
                                                           BadFile{"HeaderOnly",
                                                                   [](const TempDir& d, const std::string& p) {
                                                                     // Cuts inside the 100-byte header, so the file
                                                                     // starts like a database but can't be one.
                                                                     WriteBytes(
                                                                         p, MakeValidStoreBytes(d, 3).substr(0, 60));
                                                                   },
                                                                   "not a valid store"},
                                                           BadFile{"NoApplicationId",
                                                                   [](const TempDir& d, const std::string& p) {
                                                                     WriteBytes(p, MakeValidStoreBytes(d, 3));
                                                                     // Table and rows stay valid and only the id changes,
                                                                     // to the 0 that SQLite gives a database which never
                                                                     // set one. This isolates the id check, hence the
                                                                     // different reason.
                                                                     Exec(p, "PRAGMA application_id=0");
                                                                   },
                                                                   "not a preference store"},
                                                           BadFile{"OurTableWithOtherColumns",
                                                                   [](const TempDir& d, const std::string& p) {
                                                                     WriteBytes(p, MakeValidStoreBytes(d, 3));
                                                                     // The id is kept and the table has the right name,
                                                                     // so only its columns give it away. It is reported
                                                                     // the same way as a table that isn't there.
                                                                     Exec(p, "DROP TABLE prefs; CREATE TABLE "
                                                                             "prefs(name TEXT, amount INTEGER);");
                                                                   },
                                                                   "missing table"},
                                                           BadFile{
                                                               "ForeignDatabase",
                                                               [](const TempDir&, const std::string& p) {
                                                                 // No file exists at this path yet, so Exec creates
                                                                 // it: a sound SQLite database that simply never set
                                                                 // an application id.
                                                                 Exec(p,
                                                                      "CREATE TABLE scores(name TEXT, points INTEGER); "
                                                                      "INSERT INTO scores VALUES('a', 1);");
                                                               },
                                                               "not a preference store"},
                                                           BadFile{"StoreWithoutItsTable",
                                                                   [](const TempDir& d, const std::string& p) {
                                                                     WriteBytes(p, MakeValidStoreBytes(d, 3));
                                                                     // The id still matches, so the file gets past that
                                                                     // check and is turned down for the absent prefs
                                                                     // table.
                                                                     Exec(p,
                                                                          "DROP TABLE prefs; CREATE TABLE other(x);");
                                                                   },
                                                                   "missing table"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save written by a newer version of the game is that version's to read:
// it is neither moved nor opened for writing, and the session runs in memory.
TEST_F(StoreTest, NewerFormatIsLeftUntouchedAndTheSessionKeepsToMemory) {
  const std::string path = dir_.File("prefs.db");
  WriteBytes(path, MakeValidStoreBytes(dir_, 3));
  Exec(path, "PRAGMA user_version=99");
  // Both snapshots are taken after Exec has closed its connection, so its own edit and any side
  // files it needed don't count as changes made by the store.
  const std::string original = ReadBytes(path);
  const auto names = dir_.Names();
  {
    testsupport::ExpectErrors allow;
    log::Capture capture;
    EXPECT_FALSE(store().OpenFile(path));
    EXPECT_EQ(capture.Count(log::Level::Error, "newer version"), 1);
  }
  ASSERT_TRUE(store().Problem().has_value());
  EXPECT_TRUE(store().Problem()->newerVersion);
  // The reason must name the version found in the file, here the 99 set above.
  EXPECT_NE(store().Problem()->reason.find("99"), std::string::npos) << store().Problem()->reason;
  EXPECT_FALSE(store().SetAside().has_value());
  EXPECT_FALSE(store().IsFile());
  // A write, a flush and a checkpoint are the calls that could reach the file, so all are tried
  // before its bytes are compared with the snapshot.
  store().SetInt("Coin", 1);
  store().Flush();
  store().Checkpoint();
  EXPECT_EQ(store().GetInt("Coin"), 1);
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(dir_.Names(), names) << "no journal or moved copy beside it";
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreWithoutComplaint) {
  const std::string path = dir_.File("prefs.db");
  // SQLite treats a file of zero bytes as a new, empty database, so there is nothing to report or
  // move.
  WriteBytes(path, "");
  ASSERT_TRUE(store().OpenFile(path));
  store().SetInt("x", 1);
  ASSERT_TRUE(store().OpenFile(path));
  EXPECT_EQ(store().GetInt("x"), 1);
  // Counted while the store is open, when the two side files exist next to the database.
  EXPECT_EQ(dir_.Names().size(), 3u);  // prefs.db, -wal, -shm: nothing moved aside
}

}  // namespace
