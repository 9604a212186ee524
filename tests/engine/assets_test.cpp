/*
 * Tests for the asset layer: reading and writing files below a data root, parsing JSON with exact
 * error positions, building objects from named templates, and finding sprites by name.
 * DataRootTest points the process-wide data root at a temporary folder, fills it with Write and
 * puts the old root back afterwards. Sprite tests use the same fixture, because the sprite library
 * scans below that root and has to be told to rescan once files were added. Templates and loaders
 * share a global registry and cache, so their tests clear the registry and compare counts with a
 * starting value. Failures are checked through captured log entries.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/data_folder.h"
#include "engine/assets/json_cache.h"
#include "engine/assets/sprite_library.h"
#include "engine/assets/templates.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A data folder of its own for each test; the previous root comes back after.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be read before SetRoot replaces it, as TearDown restores from this copy.
    oldRoot_ = DataFolder::Root();
    root_ = tmp_.path();
    DataFolder::SetRoot(root_.string());
  }
  void TearDown() override { DataFolder::SetRoot(oldRoot_); }
  // Writes below root_, not below the current data root, so the files stay in the temporary folder
  // even after a test has moved the root.
  void Write(const std::string& rel, const std::string& bytes) {
    const fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read right after the call.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The first bytes of a PNG: signature and the IHDR chunk with the size.
  static std::string Png(std::uint32_t w, std::uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // PNG stores numbers with the highest byte first, so 300 (0x12C) becomes 00 00 01 2C.
    auto be = [&](std::uint32_t v) {
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    // The length of the IHDR data: 4 bytes of width, 4 of height and the 5 bytes below.
    be(13);
    b += "IHDR";
    be(w);
    be(h);
    // The length is given because the literal contains zero bytes. Without it the string would end
    // after the first two.
    b += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);  // CRC, not checked
    return b;
  }
  testsupport::TempFolder tmp_;
  std::string oldRoot_;
  fs::path root_;
};

// ---- data folder and JSON --------------------------------------------------

TEST_F(DataRootTest, ReadsTextUnderTheRoot) {
  Write("Configs/Test.json", "{\"名字\": \"值\"}");
  EXPECT_EQ(DataFolder::PathOf("Configs/Test.json"), (root_ / "Configs/Test.json").string());
  EXPECT_TRUE(DataFolder::Exists("Configs/Test.json"));
  // A folder does not count as an existing file.
  EXPECT_FALSE(DataFolder::Exists("Configs"));
  EXPECT_EQ(DataFolder::ReadText("Configs/Test.json"), "{\"名字\": \"值\"}");
  Write("empty.txt", "");
  EXPECT_EQ(DataFolder::ReadText("empty.txt"), "");
  const auto j = DataFolder::ReadJson("Configs/Test.json");
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ((*j)["名字"], "值");
}

TEST_F(DataRootTest, MissingFileOrFolderIsOneErrorNamingIt) {
  fs::create_directories(root_ / "JsonData");
  // The second path is the folder itself, which exists but cannot be read as a file.
  for (const char* rel : {"JsonData/Nope.json", "JsonData"}) {
    testsupport::ExpectErrors allow;
    log::Capture capture;
    EXPECT_FALSE(DataFolder::ReadText(rel).has_value());
    EXPECT_FALSE(DataFolder::ReadJson(rel).has_value());
    // One error from ReadText and one from ReadJson, so neither call stays silent or reports the
    // same fault twice.
    EXPECT_EQ(capture.Count(log::Level::Error), 2) << rel;
    EXPECT_EQ(capture.Count(log::Level::Error, DataFolder::PathOf(rel)), 2) << rel;
  }
}

struct JsonFault {
  const char* text;
  // Both count from 1, and columns count characters, not bytes.
  int line, column;
};

TEST_F(DataRootTest, MalformedJsonNamesFileLineAndColumnOnce) {
  const JsonFault faults[] = {
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7},
      {"[1, 2,, 3]", 1, 7},
      {"{\"名字\": tru}", 1, 11},  // where the literal turns out wrong
      {"[\n  {\"ID\": 1},\n  {\"ID\": 2}\n", 4, 1},
      {"", 1, 1},
      {"{} {}", 1, 4},
      {"\xEF\xBB\xBF{\"a\": }", 1, 7},
  };
  for (const JsonFault& f : faults) {
    SCOPED_TRACE(f.text);
    Write("JsonData/Bad.json", f.text);
    testsupport::ExpectErrors allow;
    log::Capture capture;
    EXPECT_FALSE(DataFolder::ReadJson("JsonData/Bad.json").has_value());
    // Exactly one entry of any level. It is an ASSERT because the next lines read the first entry.
    ASSERT_EQ(capture.Entries().size(), 1u);
    const std::string& m = capture.Entries()[0].message;
    EXPECT_EQ(capture.Entries()[0].level, log::Level::Error);
    const std::string where = DataFolder::PathOf("JsonData/Bad.json") + ":" + std::to_string(f.line) + ":" +
                              std::to_string(f.column) + ":";
    // rfind with position 0 matches only at the start, so the message has to begin with file, line
    // and column.
    EXPECT_EQ(m.rfind(where, 0), 0u) << m;
    // The JSON library begins its own messages with this tag. It must not leak into the log.
    EXPECT_EQ(m.find("json.exception"), std::string::npos) << m;
  }
}

TEST(JsonReaderTest, ParseJsonReportsUnderTheGivenName) {
  EXPECT_EQ(ParseJson("[1,2]", "inline"), nlohmann::json::array({1, 2}));
  testsupport::ExpectErrors allow;
  log::Capture capture;
  // The name is only a label for the report and need not be a path. On the third line the literal
  // goes wrong at the brace, after three spaces and three letters, hence 3:7.
  EXPECT_FALSE(ParseJson("{\"x\":\n\n   nul}", "save:Records").has_value());
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].message.rfind("save:Records:3:7:", 0), 0u) << capture.Entries()[0].message;
}

// The test programs keep parsed documents (their main turns it on); each
// case here sets the mode it needs and puts the programs' back.
class JsonCacheTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Turning it off drops the kept documents, and turning it on again leaves the next case with
    // an empty cache in the programs' usual mode.
    KeepParsedJson(false);
    KeepParsedJson(true);
  }
};

TEST_F(JsonCacheTest, KeptDocumentsAreSharedOnlyForTheSameNameAndText) {
  KeepParsedJson(true);
  const JsonDocument a = ParseJsonDocument("JsonData/A.json", "[1,2]");
  // Comparing the handles asks for the very same document. Contents are compared through *, as
  // further down.
  EXPECT_EQ(ParseJsonDocument("JsonData/A.json", "[1,2]"), a);
  // The same text under another name, and another text under the same name, are parsed anew.
  const JsonDocument other = ParseJsonDocument("JsonData/B.json", "[1,2]");
  EXPECT_NE(other, a);
  EXPECT_EQ(*other, *a);
  const JsonDocument changed = ParseJsonDocument("JsonData/A.json", "[1,2,3]");
  EXPECT_EQ(*changed, nlohmann::json::array({1, 2, 3}));
  // After a change of text the newer document is the one kept for the name.
  EXPECT_EQ(ParseJsonDocument("JsonData/A.json", "[1,2,3]"), changed);
  // A reader holding the old document keeps it whole.
  EXPECT_EQ(*a, nlohmann::json::array({1, 2}));
}

TEST_F(JsonCacheTest, ABadTextThrowsAndKeepsWhatWasKept) {
  KeepParsedJson(true);
  const JsonDocument good = ParseJsonDocument("Localization", "{\"k\":1}");
  // Unlike ParseJson, which logs and returns nothing, this function lets the parser's exception
  // through.
  EXPECT_THROW(ParseJsonDocument("Localization", "{\"k\":"), nlohmann::json::parse_error);
  EXPECT_EQ(ParseJsonDocument("Localization", "{\"k\":1}"), good);
}

TEST_F(JsonCacheTest, WithoutKeepingEveryParseIsItsOwn) {
  KeepParsedJson(true);
  const JsonDocument kept = ParseJsonDocument("x", "[true]");
  KeepParsedJson(false);
  const JsonDocument first = ParseJsonDocument("x", "[true]");
  // The earlier handles are still held here, so a new document cannot happen to land at the
  // address of an old one and make the comparison meaningless.
  EXPECT_NE(first, kept);
  EXPECT_NE(ParseJsonDocument("x", "[true]"), first);
  // Turned on again, nothing of before comes back.
  KeepParsedJson(true);
  EXPECT_NE(ParseJsonDocument("x", "[true]"), kept);
}

TEST(JsonReaderTest, PositionsCountLinesAndCharacters) {
  struct Case {
    const char* text;
    size_t offset;
    int line, column;
  };
  // Offsets count bytes from 0. In the Chinese text x sits at byte 6, after two characters of
  // three bytes, and so in column 3. An offset beyond the end, such as 99, is cut back to just
  // after the last character. The literal with the byte order mark is split because a and b are
  // hex digits and would otherwise join the escape before them.
  for (const Case& c : {Case{"abc", 0, 1, 1}, Case{"abc", 2, 1, 3}, Case{"a\nb", 2, 2, 1}, Case{"a\n\nb", 3, 3, 1},
                        Case{"中文x", 6, 1, 3}, Case{"ab", 99, 1, 3}, Case{"a\r\nb", 3, 2, 1},
                        Case{"\xEF\xBB\xBF"
                             "ab",
                             4, 1, 2}}) {
    const TextPosition p = PositionOfOffset(c.text, c.offset);
    EXPECT_EQ(p.line, c.line) << c.text << " @" << c.offset;
    EXPECT_EQ(p.column, c.column) << c.text << " @" << c.offset;
  }
}

TEST_F(DataRootTest, WriteTextReplacesTheWholeFile) {
  // WriteText does not create folders, so a missing one would make it fail.
  fs::create_directories(root_ / "JsonData");
  ASSERT_TRUE(DataFolder::WriteText("JsonData/SkillData.json", "[1,2,3]"));
  // The second text is shorter on purpose. Writing over the old bytes in place would leave a tail,
  // giving "[],2,3]".
  ASSERT_TRUE(DataFolder::WriteText("JsonData/SkillData.json", "[]"));
  EXPECT_EQ(DataFolder::ReadText("JsonData/SkillData.json"), "[]");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root_ / "JsonData")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SkillData.json"});  // no temporary left behind
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted to make comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DataRootTest, WriteTextRefusesPathsThatLeaveTheRoot) {
  const fs::path inside = root_ / "inside";
  fs::create_directories(inside / "JsonData");
  // The root is moved one level down so that a write that escapes it still lands in the temporary
  // folder, where the checks at the end would see it.
  DataFolder::SetRoot(inside.string());
  const std::string absolute = (root_ / "outside.json").string();
  // The first three lead out of the root, directly or after the dots are resolved. The last ones
  // name no file, only a folder or nothing.
  for (const std::string& rel : {absolute, std::string("../outside.json"), std::string("JsonData/../../outside.json"),
                                 std::string(""), std::string("JsonData/"), std::string("JsonData/.")}) {
    testsupport::ExpectErrors allow;
    // A fresh capture for each path, so each refusal has to log its own error.
    log::Capture capture;
    const auto result = DataFolder::WriteText(rel, "[]");
    EXPECT_FALSE(result) << rel;
    EXPECT_FALSE(result.reason.empty()) << rel;
    EXPECT_EQ(capture.Count(log::Level::Error), 1) << rel;
  }
  // Looks at the tree on disk as well as at the results: no file outside, and no temporary left
  // inside.
  EXPECT_EQ(NamesIn(root_), std::vector<std::string>{"inside"});
  EXPECT_EQ(NamesIn(inside), std::vector<std::string>{"JsonData"});
  EXPECT_TRUE(NamesIn(inside / "JsonData").empty());
}

TEST_F(DataRootTest, WriteTextIntoAFolderThatIsNotThereCreatesNothing) {
  testsupport::ExpectErrors allow;
  const auto result = DataFolder::WriteText("JsonData/SkillData.json", "[]");
  EXPECT_FALSE(result);
  EXPECT_FALSE(fs::exists(root_ / "JsonData"));
}

// A write the file system refuses: the old file stays, the reason is handed
// back and logged, no temporary file is left.
TEST_F(DataRootTest, AWriteIntoAReadOnlyFolderKeepsTheOldFile) {
  Write("JsonData/SkillData.json", "[\"old\"]");
  {
    testsupport::ReadOnlyFolder readOnly(root_ / "JsonData");
    if (!readOnly.Holds()) GTEST_SKIP() << "this process can write to a read-only folder here";
    testsupport::ExpectErrors allow;
    log::Capture capture;
    const auto result = DataFolder::WriteText("JsonData/SkillData.json", "[]");
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason, "");
    // The logged error contains the same reason that the caller gets.
    EXPECT_EQ(capture.Count(log::Level::Error, result.reason), 1);
  }
  EXPECT_EQ(DataFolder::ReadText("JsonData/SkillData.json"), "[\"old\"]");
  EXPECT_EQ(NamesIn(root_ / "JsonData"), std::vector<std::string>{"SkillData.json"});
}

TEST_F(DataRootTest, AWriteFailingHalfWayKeepsTheOldFile) {
  Write("JsonData/SkillData.json", "[\"old\"]");
  // 64 KiB, with the limit below set to 32 KiB, so the write starts well and fails part of the way
  // through.
  const std::string text(64 * 1024, 'x');
  // The disk "fills" half-way: no file of this process may grow past half the text.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Copies the old limits and lowers only the soft one. The hard limit stays as it was, which is
  // what allows the soft one to be raised again.
  struct rlimit half = old;
  half.rlim_cur = text.size() / 2;
  // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
  // the write fails with an error that WriteText can report.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  // Declared outside the block so that it can be checked after the limit is lifted.
  DataFolder::WriteResult result;
  {
    testsupport::ExpectErrors allow;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &half), 0);
    result = DataFolder::WriteText("JsonData/SkillData.json", text);
    // The limit holds for the whole process, so it is lifted straight after the write, before a
    // failed check could print to an output file that is subject to it too.
    setrlimit(RLIMIT_FSIZE, &old);
  }
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(result);
  EXPECT_NE(result.reason, "");
  EXPECT_EQ(DataFolder::ReadText("JsonData/SkillData.json"), "[\"old\"]");
  // The failed attempt must also remove whatever it had written so far.
  EXPECT_EQ(NamesIn(root_ / "JsonData"), std::vector<std::string>{"SkillData.json"});
}

// ---- templates and loaders -------------------------------------------------

class TemplateRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App::Get().Reset();
    // The registry outlives a test, and builders may capture a test's locals by reference, so none
    // may be carried into the next case.
    Templates::Clear();
  }
  void TearDown() override {
    Templates::Clear();
    App::Get().Reset();
  }
};

TEST_F(TemplateRegistryTest, InstantiateBuildsUnderTheParent) {
  int built = 0;
  Templates::Register("UIRewardItem", [&built](GameObject* parent) {
    ++built;
    GameObject* root = GameObject::Create("UIRewardItem", parent);
    GameObject::Create("Icon", root);
    return root;
  });
  GameObject* panel = GameObject::Create("Panel");
  GameObject* a = Templates::Instantiate("UIRewardItem", panel);
  GameObject* b = Templates::Instantiate("UIRewardItem", panel);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // The builder runs once for each instance, so nothing is cloned from the first one.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(a->parent(), panel);
  EXPECT_NE(a->Find("Icon"), nullptr);
  EXPECT_EQ(panel->childCount(), 2);
  EXPECT_TRUE(Templates::Has("UIRewardItem"));
  // Template names are case-sensitive.
  EXPECT_FALSE(Templates::Has("uirewarditem"));
}

TEST_F(TemplateRegistryTest, BuilderThatIgnoresTheParentIsMovedUnderIt) {
  // Returns an object with no parent, as a builder may do by mistake. Instantiate then has to
  // attach it.
  Templates::Register("Loose", [](GameObject*) { return GameObject::Create("Loose"); });
  GameObject* parent = GameObject::Create("P");
  GameObject* go = Templates::Instantiate("Loose", parent);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->parent(), parent);
}

TEST_F(TemplateRegistryTest, MissingEmptyOrThrowingTemplatesGiveNullAndOneError) {
  // The return type has to be written out here: from nullptr alone the lambda would return
  // std::nullptr_t, and the throwing one below would return void.
  Templates::Register("Empty", [](GameObject*) -> GameObject* { return nullptr; });
  Templates::Register("Throws", [](GameObject*) -> GameObject* { throw std::runtime_error("no icon"); });
  struct Case {
    const char* name;
    const char* fragment;
  };
  for (const Case& c :
       {Case{"Nope", "no template named 'Nope'"}, Case{"Empty", "'Empty' built nothing"}, Case{"Throws", "no icon"}}) {
    testsupport::ExpectErrors allow;
    log::Capture capture;
    // An exception from a builder stops inside Instantiate. The caller sees null, as with an
    // unknown name, and the exception's text goes to the log.
    EXPECT_EQ(Templates::Instantiate(c.name), nullptr) << c.name;
    EXPECT_EQ(capture.Count(log::Level::Error), 1) << c.name;
    EXPECT_TRUE(capture.Contains(c.fragment)) << c.name;
  }
}

TEST_F(TemplateRegistryTest, BuildersMayNestAndRegisteringAgainReplaces) {
  Templates::Register("Cell", [](GameObject* p) { return GameObject::Create("Cell", p); });
  Templates::Register("List", [](GameObject* p) {
    GameObject* list = GameObject::Create("List", p);
    for (int i = 0; i < 3; ++i) Templates::Instantiate("Cell", list);
    // Registering from inside a builder must not disturb the running build.
    Templates::Register("Late", [](GameObject* q) { return GameObject::Create("Late", q); });
    return list;
  });
  GameObject* list = Templates::Instantiate("List");
  ASSERT_NE(list, nullptr);
  // The three cells were built by Instantiate calls made while the outer one was still running.
  EXPECT_EQ(list->childCount(), 3);
  Templates::Register("Cell", [](GameObject* p) { return GameObject::Create("Cell2", p); });
  EXPECT_EQ(Templates::Instantiate("Cell")->name(), "Cell2");
  // Names come back sorted, and the replaced "Cell" appears once. "Late" is there because the
  // list's builder has run.
  EXPECT_EQ(Templates::Names(), (std::vector<std::string>{"Cell", "Late", "List"}));
  EXPECT_TRUE(Templates::Unregister("Late"));
  // The result tells whether something was removed, so a second call returns false.
  EXPECT_FALSE(Templates::Unregister("Late"));
}

TEST_F(TemplateRegistryTest, LoadersRecordWhatTheyLoadAndReturnToTheCache) {
  Templates::Register("Cell", [](GameObject* p) { return GameObject::Create("Cell", p); });
  // Counts are compared with a starting value because loaders made elsewhere in the process may
  // still be alive.
  const size_t live = AssetLoader::LiveCount();
  AssetLoader* a = AssetLoader::Allocate();
  AssetLoader* b = AssetLoader::Allocate();
  EXPECT_NE(a, b);
  EXPECT_EQ(AssetLoader::LiveCount(), live + 2);
  ASSERT_NE(a->Instantiate("Cell"), nullptr);
  EXPECT_NE(a->LoadSprite("icon_coin"), nullptr);
  EXPECT_TRUE(a->HasTemplate("Cell"));
  EXPECT_TRUE(a->HasLoaded("Cell"));
  EXPECT_TRUE(a->HasLoaded("icon_coin"));
  // Each loader keeps its own record, so what a loaded is unknown to b.
  EXPECT_FALSE(b->HasLoaded("Cell"));
  {
    testsupport::ExpectErrors allow;
    EXPECT_EQ(a->Instantiate("Missing"), nullptr);
  }
  // The template and the sprite. The failed "Missing" is not recorded.
  EXPECT_EQ(a->LoadedCount(), 2u);

  const size_t cached = AssetLoader::CachedCount();
  AssetLoader::Release(a);
  // Null is accepted and does nothing, as the cache count below rises by one only.
  AssetLoader::Release(nullptr);
  // A released loader is kept for reuse rather than deleted, so the pointer may still be asked
  // about its state, with its record already emptied.
  EXPECT_TRUE(a->IsReleased());
  EXPECT_EQ(a->LoadedCount(), 0u);
  EXPECT_EQ(AssetLoader::CachedCount(), cached + 1);
  {
    testsupport::ExpectErrors allow;
    log::Capture capture;
    AssetLoader::Release(a);  // twice: reported, not cached twice
    EXPECT_EQ(capture.Count(log::Level::Error, "released twice"), 1);
  }
  // A second entry for the same loader would let two later Allocate calls hand out one object to
  // two owners.
  EXPECT_EQ(AssetLoader::CachedCount(), cached + 1);

  AssetLoader* again = AssetLoader::Allocate();
  EXPECT_EQ(again, a);  // reused from the cache, fresh
  EXPECT_FALSE(again->IsReleased());
  EXPECT_FALSE(again->HasLoaded("Cell"));
  AssetLoader* other = AssetLoader::Allocate();
  EXPECT_NE(other, again);
  // Releases each loader still in use, b included, so that the live count returns to its starting
  // value.
  for (AssetLoader* l : {again, other, b}) AssetLoader::Release(l);
  EXPECT_EQ(AssetLoader::LiveCount(), live);
}

// ---- sprites ---------------------------------------------------------------

TEST_F(DataRootTest, SpritesComeFromPngHeadersOrArePlaceholders) {
  Write("Sprites/Icons/icon_coin.png", Png(64, 32));
  Write("Sprites/UI/Panels/panel_bg.png", Png(300, 200));
  Write("Sprites/UI/Panels/panel_bg.json", R"({"border": [10, 12, 14, 16], "pixelsPerUnit": 2})");
  Write("Sprites/readme.txt", "not a sprite");
  // The files were written after the root was set, so the library is told to look again.
  SpriteLibrary::Rescan();

  const gfx::Sprite* coin = SpriteLibrary::Get("icon_coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name, "icon_coin");
  EXPECT_EQ(coin->width, 64);
  EXPECT_EQ(coin->height, 32);
  EXPECT_TRUE(fs::path(coin->file).is_absolute());
  // Compares the files themselves, not the spelling of their paths, which can differ when the
  // temporary folder is reached through a link.
  EXPECT_TRUE(fs::equivalent(coin->file, root_ / "Sprites/Icons/icon_coin.png"));
  EXPECT_EQ(SpriteLibrary::Get("icon_coin"), coin);
  // The folder is not part of a sprite's name, and a .png ending is accepted and ignored.
  EXPECT_EQ(SpriteLibrary::Get("icon_coin.png"), coin);

  const gfx::Sprite* panel = SpriteLibrary::Get("panel_bg");
  EXPECT_EQ(panel->width, 300);
  EXPECT_TRUE(panel->HasBorder());
  EXPECT_EQ(panel->borderLeft, 10);
  // The JSON beside the image lists the border with left first and top last, so 10 and 16 are the
  // values to find.
  EXPECT_EQ(panel->borderTop, 16);
  EXPECT_EQ(panel->pixelsPerUnit, 2);

  // An unknown name gives a placeholder instead of null, and asking again gives the same object,
  // so callers can keep the pointer.
  const gfx::Sprite* missing = SpriteLibrary::Get("icon_nothing");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->file.empty());
  EXPECT_EQ(missing->width, SpriteLibrary::kPlaceholderSize);
  EXPECT_EQ(missing->height, SpriteLibrary::kPlaceholderSize);
  EXPECT_FALSE(missing->HasBorder());
  EXPECT_EQ(SpriteLibrary::Get("icon_nothing"), missing);
  EXPECT_NE(SpriteLibrary::Get("readme"), nullptr);
  EXPECT_TRUE(SpriteLibrary::Get("readme")->file.empty());

  EXPECT_TRUE(SpriteLibrary::HasFile("icon_coin"));
  EXPECT_FALSE(SpriteLibrary::HasFile("icon_nothing"));
  // Counts the two images only. The text file, the JSON beside the panel and the placeholders made
  // above are left out.
  EXPECT_EQ(SpriteLibrary::FileCount(), 2u);
  std::vector<std::uint32_t> ids = {coin->id, panel->id, missing->id};
  // unique only removes equal neighbours, so the ids are sorted first. It returns the end when no
  // two are alike.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_NE(coin->id, 0u);
}

TEST_F(DataRootTest, BadPngsAndDuplicatesAreReportedAsWarnings) {
  Write("Sprites/a/twin.png", Png(10, 10));
  Write("Sprites/b/twin.png", Png(20, 20));
  // Long enough to hold a header, so it is the wrong signature that gets it rejected. The two
  // below fail on a width of zero and on being cut off after four bytes.
  Write("Sprites/broken.png", "GIF89a not a png at all, just long enough");
  Write("Sprites/zero.png", Png(0, 5));
  Write("Sprites/short.png", "\x89PNG");
  // Starts before the scan so that warnings given during it are caught as well.
  log::Capture capture;
  SpriteLibrary::Rescan();
  EXPECT_EQ(capture.Count(log::Level::Warning, "twin"), 1);
  EXPECT_EQ(SpriteLibrary::Get("twin")->width, 10);  // the first in path order wins
  for (const char* name : {"broken", "zero", "short"}) {
    const gfx::Sprite* s = SpriteLibrary::Get(name);
    EXPECT_TRUE(s->file.empty()) << name;
    EXPECT_EQ(s->width, SpriteLibrary::kPlaceholderSize) << name;
    // One warning for each bad file, even though both the scan and the Get above deal with it.
    EXPECT_EQ(capture.Count(log::Level::Warning, name), 1) << name;
  }
  // A bad image costs only its own sprite and must not be raised as an error.
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
}

TEST_F(DataRootTest, ChangingTheRootUpdatesSpritesInPlace) {
  Write("Sprites/hero.png", Png(50, 70));
  SpriteLibrary::Rescan();
  const gfx::Sprite* hero = SpriteLibrary::Get("hero");
  const std::uint32_t id = hero->id;
  ASSERT_EQ(hero->width, 50);

  const fs::path other = root_ / "other";
  fs::create_directories(other / "Sprites");
  // No Rescan follows: changing the root is enough for the library to look in the new folder.
  DataFolder::SetRoot(other.string());
  // Same object, same id, now a placeholder: holders of the pointer see it.
  EXPECT_EQ(SpriteLibrary::Get("hero"), hero);
  EXPECT_EQ(hero->id, id);
  EXPECT_TRUE(hero->file.empty());
  EXPECT_EQ(hero->width, SpriteLibrary::kPlaceholderSize);

  DataFolder::SetRoot(root_.string());
  // Going back to the first root turns the placeholder into the real sprite again.
  EXPECT_EQ(SpriteLibrary::Get("hero")->width, 50);
}

}  // namespace
