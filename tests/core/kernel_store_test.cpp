/*
 * Checks how GameDataManager reads and writes typed values on top of the engine's key-value store.
 * Many tests write through the manager and look at the raw store, or the other way round, so the
 * stored form is pinned as well as the value that comes back. Objects and the list and map
 * wrappers travel as JSON text in a string slot, and text that does not fit gives the caller's
 * default. Number and day text are also tried under a locale with a decimal comma, because saves
 * must not depend on the player's locale. Where log lines are counted, the Capture has to exist
 * before the read that writes them.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/kernel/day_text.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/serialization.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;
using engine::log::Level;

namespace {

struct Piece {
  std::string Name;
  int Level = 1;
  double Amount = 0;
};
// A field absent from the JSON takes its value from a default-built Piece, while a field of the
// wrong type makes nlohmann throw. The bad-text cases below rely on that difference.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Piece, Name, Level, Amount)
bool operator==(const Piece& a, const Piece& b) {
  return a.Name == b.Name && a.Level == b.Level && a.Amount == b.Amount;
}

// It has no JSON mapping of its own, so nlohmann converts it as its underlying integer: English is
// 2.
enum class Tongue { None, Chinese, English };

class StoreTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  // Looks the manager up at each call, so no test holds a pointer to it.
  GameDataManager& gd() { return *testsupport::Manager<GameDataManager>(); }
};

// A locale whose decimal point is ',' and which groups thousands with '.':
// the real de_DE locale when installed, else one built here.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // This is one character with the value 3, not the digit '3'. The last group size repeats, so
  // 1234567 prints as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};
std::locale CommaLocale() {
  // std::locale throws runtime_error for a name the system lacks, so the empty catch just moves on
  // to the next name.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    try {
      return std::locale(name);
    } catch (const std::runtime_error&) {
    }
  }
  // The new locale takes ownership of the facet, so it must not be deleted here. A locale combined
  // this way has no name and reports "*".
  return std::locale(std::locale::classic(), new CommaPunct);
}

// Switches the C++ global locale (and the C one when it has a name) for the
// life of the object.
class ScopedLocale {
 public:
  // std::locale::global returns the locale it replaces, so one call both installs the new one and
  // saves the old one.
  explicit ScopedLocale(const std::locale& loc) : old_(std::locale::global(loc)) {
    const char* c = std::setlocale(LC_ALL, nullptr);
    oldC_ = c ? c : "C";
    // setlocale cannot take "*", so the built locale changes the C++ side only.
    if (loc.name() != "*") std::setlocale(LC_ALL, loc.name().c_str());
  }
  ~ScopedLocale() {
    std::locale::global(old_);
    std::setlocale(LC_ALL, oldC_.c_str());
  }

 private:
  std::locale old_;
  std::string oldC_;
};

TEST_F(StoreTest, BoolIsTrueOnlyForStoredOneAndAbsentKeysGiveTheDefault) {
  struct Case {
    int stored;
    bool expected;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    engine::Store::Get().SetInt("Flag", c.stored);
    // The default is true on purpose: a false for 0, 2 or -1 can then only come from the stored
    // number.
    EXPECT_EQ(gd().GetBool("Flag", true), c.expected) << c.stored;
  }
  EXPECT_TRUE(gd().GetBool("Absent", true));
  EXPECT_FALSE(gd().GetBool("Absent", false));
  gd().SetBool("Set", true);
  EXPECT_EQ(engine::Store::Get().GetInt("Set"), 1);
  gd().SetBool("Set", false);
  // The default 7 shows that false is written as a real 0 and not by dropping the key.
  EXPECT_EQ(engine::Store::Get().GetInt("Set", 7), 0);
}

TEST_F(StoreTest, GettersReadTheStoreAtTheCallWithNoCacheInBetween) {
  gd().SetInt("Coin", 5);
  // Written past the manager: a copy kept inside it would still answer 5.
  engine::Store::Get().SetInt("Coin", 9);
  EXPECT_EQ(gd().GetInt("Coin", 0), 9);
  EXPECT_EQ(gd().GetInt("Missing", -3), -3);
  gd().SetFloat("Speed", 1.5f);
  EXPECT_EQ(gd().GetFloat("Speed", 0), 1.5f);
  gd().SetString("Name", "旅行者");
  EXPECT_EQ(gd().GetString("Name", "x"), "旅行者");
  EXPECT_EQ(gd().GetString("NoName", "默认"), "默认");
}

TEST_F(StoreTest, DoublesRoundTripAsInvariantTextUnderACommaLocale) {
  // Hard cases for text: 0.1 and 1.0 / 3 have no exact binary form, 5e-324 is the smallest
  // positive double, and -0.0 differs from 0.0 only in its sign.
  const double values[] = {0.0,     0.1,      -2.5, 1234567.891, 1e300, 5e-324, 123456789012345678.0,
                           1.0 / 3, 99999.99, 1e-7, -0.0};
  ScopedLocale comma(CommaLocale());
  // Stops the test if the comma locale is not in force, since the loop would then prove nothing
  // about locales.
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  for (double v : values) {
    gd().SetDouble("Coin", v);
    const std::string text = engine::Store::Get().GetString("Coin");
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    const double back = gd().GetDouble("Coin", -1);
    EXPECT_EQ(back, v) << text;
    // -0.0 == 0.0 is true, so the comparison above would not notice a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
  }
  EXPECT_EQ(gd().GetDouble("NoCoin", 42.25), 42.25);
}

TEST_F(StoreTest, DoubleTextOfTheOldLocaleFormatStillReadsAndGarbageGivesTheDefault) {
  ScopedLocale comma(CommaLocale());
  // An invariant parse alone would stop at the comma and yield 1234, so the whole text has to be
  // taken in the locale's own form.
  engine::Store::Get().SetString("Coin", "1234,5");
  EXPECT_EQ(gd().GetDouble("Coin", 0), 1234.5);
  // In this locale '.' can separate thousands, so trying the locale's form first could turn 1.5
  // into 15.
  engine::Store::Get().SetString("Coin", "1.5");
  EXPECT_EQ(gd().GetDouble("Coin", 0), 1.5) << "invariant text is read first";

  engine::log::Capture logs;
  engine::Store::Get().SetString("Coin", "lots");
  EXPECT_EQ(gd().GetDouble("Coin", 7), 7);
  EXPECT_EQ(logs.Count(Level::Warning, "Coin"), 1);
  // A key that holds an integer can be read as a double too; no text is needed.
  engine::Store::Get().SetInt("Count", 12);
  EXPECT_EQ(gd().GetDouble("Count", 0), 12.0);
}

TEST_F(StoreTest, ObjectsRoundTripAndEmptyOrBadTextGivesTheCallersDefault) {
  // Differs from a default-built Piece in all three fields, so a default Piece returned by mistake
  // would show.
  const Piece fallback{"默认", 9, 1.5};
  gd().SetObject("Piece", Piece{"剑", 3, 2.25});
  EXPECT_EQ(gd().GetObject<Piece>("Piece", fallback), (Piece{"剑", 3, 2.25}));
  EXPECT_EQ(gd().GetObject<Piece>("Absent", fallback), fallback);

  struct Bad {
    const char* text;
    int warnings;
  };
  const Bad cases[] = {
      {"", 0},                          // empty: the default, silently
      {"{\"Name\":\"剑\",", 1},         // cut short
      {"not json", 1},                  //
      {"[1,2,3]", 1},                   // another shape
      {"{\"Name\":5,\"Level\":2}", 1},  // wrong field type
      {"{\"Level\":\"high\"}", 1},      //
      {"null", 1},                      //
  };
  for (const Bad& c : cases) {
    // A fresh capture for each case, so the warning counts do not add up across the loop.
    engine::log::Capture logs;
    gd().SetString("Piece", c.text);
    // The result is the whole fallback, never a mix: for {"Name":5,"Level":2} the level is 9, not
    // 2.
    EXPECT_EQ(gd().GetObject<Piece>("Piece", fallback), fallback) << c.text;
    EXPECT_EQ(logs.Count(Level::Warning), c.warnings) << c.text;
  }
  // A name cut inside a character is kept, mended, instead of losing the save.
  gd().SetObject("Piece", Piece{"剑\xE5", 2, 0});
  // E5 opens a three-byte UTF-8 character that never ends. It comes back as EF BF BD, the
  // replacement character U+FFFD.
  EXPECT_EQ(gd().GetObject<Piece>("Piece", fallback), (Piece{"剑\xEF\xBF\xBD", 2, 0}));
  // Missing fields keep their defaults: old records still load.
  gd().SetString("Piece", "{\"Name\":\"盾\"}");
  // Level 1 and amount 0 come from Piece itself, not from the fallback's 9 and 1.5: the fallback
  // serves only when the record as a whole cannot be read.
  EXPECT_EQ(gd().GetObject<Piece>("Piece", fallback), (Piece{"盾", 1, 0}));
}

TEST_F(StoreTest, EnumerationValuesReadBackTheSameValue) {
  gd().SetObject("Language", Tongue::English);
  EXPECT_EQ(gd().GetObject<Tongue>("Language", Tongue::None), Tongue::English);
}

TEST_F(StoreTest, ListWrapperWritesADataArray) {
  gd().SetObject("Ids", Serialization<int>(std::vector<int>{3, 1, 2}));
  EXPECT_EQ(engine::Store::Get().GetString("Ids"), R"({"Data":[3,1,2]})");
  EXPECT_EQ(gd().GetObject<Serialization<int>>("Ids").ToList(), (std::vector<int>{3, 1, 2}));

  gd().SetObject("Pieces", Serialization<Piece>({Piece{"剑", 2, 0.5}}));
  // Compared as parsed JSON because member order in the text may differ from the order written
  // here.
  EXPECT_EQ(nlohmann::json::parse(engine::Store::Get().GetString("Pieces")),
            nlohmann::json::parse(R"({"Data":[{"Name":"剑","Level":2,"Amount":0.5}]})"));
  EXPECT_EQ(gd().GetObject<Serialization<Piece>>("Pieces").ToList(), (std::vector<Piece>{{"剑", 2, 0.5}}));

  gd().SetObject("Empty", Serialization<int>());
  // An empty list is still written as an array, not as null or empty text.
  EXPECT_EQ(engine::Store::Get().GetString("Empty"), R"({"Data":[]})");

  engine::log::Capture logs;
  gd().SetString("Ids", R"({"Data":"x"})");
  EXPECT_TRUE(gd().GetObject<Serialization<int>>("Ids", Serialization<int>({7})).ToList() == std::vector<int>{7});
  EXPECT_EQ(logs.Count(Level::Warning), 1);
}

TEST_F(StoreTest, MapWrapperWritesParallelListsAndRejectsRepeatedKeys) {
  using Map = Serialization<std::string, int>;
  // std::map iterates in key order, so "b", given first, is stored after "a". The two lists stay
  // aligned by index.
  gd().SetObject("Map", Map(std::map<std::string, int>{{"b", 2}, {"a", 1}}));
  EXPECT_EQ(engine::Store::Get().GetString("Map"), R"({"keys":["a","b"],"values":[1,2]})");
  EXPECT_EQ(gd().GetObject<Map>("Map").ToDictionary(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

  gd().SetString("Map", R"({"keys":["x","y","z"],"values":[1,2]})");
  EXPECT_EQ(gd().GetObject<Map>("Map").ToDictionary(), (std::map<std::string, int>{{"x", 1}, {"y", 2}}))
      << "pairs past the shorter list are dropped";

  engine::log::Capture logs;
  gd().SetString("Map", R"({"keys":["x","x"],"values":[1,2]})");
  // A repeated key spoils the whole record. Neither 1 nor 2 is picked for "x"; the caller's map
  // comes back.
  EXPECT_EQ(gd().GetObject<Map>("Map", Map(std::map<std::string, int>{{"d", 4}})).ToDictionary(),
            (std::map<std::string, int>{{"d", 4}}));
  EXPECT_EQ(logs.Count(Level::Warning), 1);
}

TEST_F(StoreTest, DeletingAnAbsentKeyLogsOnceAndChangesNothing) {
  gd().SetInt("Keep", 1);
  const std::size_t before = engine::Store::Get().Size();
  {
    testsupport::ExpectErrors allow;
    engine::log::Capture logs;
    gd().DeleteKey("Ghost");
    // One entry in total and one match for the text below together prove that nothing else was
    // logged.
    EXPECT_EQ(logs.Entries().size(), 1u);
    EXPECT_EQ(logs.Count(Level::Error, "不存在数据:Ghost,删除失败"), 1);
  }
  EXPECT_EQ(engine::Store::Get().Size(), before);
  EXPECT_EQ(gd().GetInt("Keep", 0), 1);

  gd().DeleteKey("Keep");
  EXPECT_FALSE(gd().HasKey("Keep"));
  gd().SetInt("A", 1);
  gd().SetString("B", "b");
  gd().DeleteAll();
  EXPECT_EQ(engine::Store::Get().Size(), 0u);
}

TEST_F(StoreTest, DayTextIsFixedWhateverTheLocaleAndChangesAtMidnight) {
  // One second before midnight, so the Advance(1) below lands exactly on 2024-03-06 00:00:00.
  engine::Clock::SetFixed(engine::DateTime(2024, 3, 5, 23, 59, 59));
  const std::string today = TodayText();
  EXPECT_EQ(today, "2024-03-05");
  {
    ScopedLocale comma(CommaLocale());
    EXPECT_EQ(TodayText(), today);
  }
  // The day is part of the key, here TaskCompleteCount2024-03-05. A daily count thus starts again
  // without being reset, and the old key simply is no longer asked for.
  gd().SetInt("TaskCompleteCount" + today, 3);
  engine::Clock::Advance(1);
  EXPECT_EQ(TodayText(), "2024-03-06");
  EXPECT_EQ(gd().GetInt("TaskCompleteCount" + TodayText(), 0), 0) << "a new day finds no key";
  EXPECT_EQ(DayText(engine::DateTime(1999, 12, 31, 8)), "1999-12-31");
}

}  // namespace
