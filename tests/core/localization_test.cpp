/*
 * Drives LocalizationManager with a small table: lookup by key and language, the fallback to
 * English, colour shorthands, the stored language choice and table loading. It then checks
 * LocalizationText components, which subscribe to the LanguageChanged event when they start and
 * fetch their text again when it fires. Managers, subscribers and the store outlive a single test,
 * so the fixture resets the game and switches the store to memory before and after each one. A
 * manager has to exist before a text component's first frame, or that text never follows the
 * language.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/localization/localization_text.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "support/managers.h"
#include "support/test_support.h"

namespace Ostrel {
namespace {

using L = SystemLanguage;

// Each row serves a case: an empty German and an absent Korean column, a row without English, a
// row with colour marks, and the two words that Second2DH appends to its numbers.
const char* kTable = R"([
  {"Key": "攻击", "English": "Attack", "Chinese": "攻击", "ChineseTraditional": "攻擊", "French": "Attaque",
   "German": "", "Japanese": "攻撃"},
  {"Key": "只有中文", "Chinese": "只有中文"},
  {"Key": "彩色", "English": "#lgBlue## and #lLight##", "Chinese": "#g绿##"},
  {"Key": "天", "English": "d", "Chinese": "天"},
  {"Key": "时", "English": "h", "Chinese": "时"}
])";

// A fresh game; these tests fill the one slot without booting the entry object.
void ResetGame() { GameEntry::ResetForTests(); }

// The order in SetUp matters: the reset drops the old managers, and the store is switched to
// memory before the new manager is fetched, because a fresh manager takes its language from the
// store.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    engine::Store::Get().UseMemory();
    // Valid only until the next ResetGame. Tests that reset midway fetch the manager again instead
    // of using this pointer.
    manager = testsupport::Manager<LocalizationManager>();
    ASSERT_TRUE(manager->LoadTable(nlohmann::json::parse(kTable)));
  }
  void TearDown() override {
    ResetGame();
    engine::Store::Get().UseMemory();
  }
  LocalizationManager* manager = nullptr;
};

TEST_F(LocalizationTest, ColumnsByLanguage) {
  struct Case {
    const char* key;
    L language;
    const char* text;
  };
  // The lookup goes from the language's own column to English and then to empty text. An empty
  // column counts as absent: German "" gives "Attack", while 只有中文 in French ends as "" because
  // there is no English either.
  const Case cases[] = {
      {"攻击", L::English, "Attack"},          {"攻击", L::Chinese, "攻击"},
      {"攻击", L::ChineseSimplified, "攻击"},  // 6 and 40 share a column
      {"攻击", L::ChineseTraditional, "攻擊"}, {"攻击", L::French, "Attaque"},
      {"攻击", L::Japanese, "攻撃"},           {"攻击", L::German, "Attack"},  // empty column: English
      {"攻击", L::Korean, "Attack"},                                           // absent column: English
      {"攻击", L::Arabic, "Attack"},                                           // a language without a column
      {"攻击", static_cast<L>(3), "Attack"},   {"只有中文", L::French, ""},    // no English either: empty
      {"只有中文", L::Chinese, "只有中文"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manager->GetValue(c.key, c.language), c.text) << c.key << " / " << static_cast<int>(c.language);
  }
}

TEST_F(LocalizationTest, UnknownMeansTheCurrentLanguage) {
  manager->ChangeLanguage(L::French);
  EXPECT_EQ(manager->GetValue("攻击", L::Unknown), "Attaque");
  EXPECT_EQ(UtilExtension::AsLocalization("攻击"), "Attaque");
  // Unknown normally stands for the current language, which here is Unknown as well, so the lookup
  // has to end at the English column.
  manager->ChangeLanguage(L::Unknown);  // never loops: shows English
  EXPECT_EQ(manager->GetValue("攻击"), "Attack");
}

TEST_F(LocalizationTest, MissingKeyShowsTheKeyAndLogsEachTime) {
  testsupport::ExpectErrors expected;
  engine::log::Capture capture;
  // The key shown in place of a text goes through the colour shorthands like any table text: #g键##
  // becomes a colour tag.
  EXPECT_EQ(manager->GetValue("没有这个#g键##", L::English), "没有这个<color=#1ca306>键</color>");
  EXPECT_EQ(manager->GetValue("没有这个#g键##", L::English), "没有这个<color=#1ca306>键</color>");
  // The log keeps the key as it was passed, with its marks unexpanded, so it can be searched for
  // in the code. Two lookups give two errors.
  EXPECT_EQ(capture.Count(engine::log::Level::Error, "不存在Key为<color=red>没有这个#g键##</color>的多语言字段"), 2);
  EXPECT_EQ(manager->GetValue("", L::English), "");
  EXPECT_EQ(capture.Count(engine::log::Level::Error), 2);  // an empty key is not an error
}

TEST_F(LocalizationTest, RowWithEmptyKeyCountsAsMissing) {
  // In the object form the member name is what the lookup finds. The load succeeds, but the row's
  // own Key is empty, so the lookup treats it as missing and returns the name asked for.
  ASSERT_TRUE(manager->LoadTable(nlohmann::json::parse(R"({"空": {"Key": "", "English": "Empty"}})")));
  testsupport::ExpectErrors expected;
  EXPECT_EQ(manager->GetValue("空", L::English), "空");
}

TEST_F(LocalizationTest, ShorthandsExpandInOrder) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Longer marks must be replaced before their prefixes. If "#l" went before "#lg", "#lgword##"
  // would turn into the "#l" colour around "gword".
  const Case cases[] = {
      {"#lgword##", "<color=#33ffff>word</color>"},
      {"#lword##", "<color=#4fd9f5>word</color>"},  // no stray g
      {"#dgx## #egy##", "<color=#DCDCDC>x</color> <color=#D6FF4A>y</color>"},
      {"#gA##,#rB##,#oC##,#pD##,#bE##",
       "<color=#1ca306>A</color>,<color=#ff352e>B</color>,<color=#ff6700>C</color>,<color=#d572ff>D</color>,"
       "<color=#8E236B>E</color>"},
      {"#G and #LG stay", "#G and #LG stay"},  // case-sensitive
      {"##g", "#<color=#1ca306>"},             // "#g" goes first, so no "##" is left
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizationManager::ExpandColorShorthands(c.in), c.out) << c.in;
  EXPECT_EQ(manager->GetValue("彩色", L::English), "<color=#33ffff>Blue</color> and <color=#4fd9f5>Light</color>");
  EXPECT_EQ(manager->GetValue("彩色", L::Chinese), "<color=#1ca306>绿</color>");
}

TEST_F(LocalizationTest, ChangeLanguageStoresAndAnnounces) {
  int announced = 0;
  EventManager::Register(EventID::LanguageChanged, EventCallback([&](int, const EventArgs& args) {
                           ++announced;
                           EXPECT_TRUE(args.empty());
                         }));
  manager->ChangeLanguage(L::German);
  // Checked with no frame step in between: subscribers have run by the time ChangeLanguage
  // returns.
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(manager->curLanguage(), L::German);
  // The choice is stored as the enum's number in text form: 15 for German, and 23 for Korean
  // below.
  EXPECT_EQ(engine::Store::Get().GetString("Language"), "15");
  EXPECT_EQ(LocalizationManager::StoredLanguage(), L::German);

  // A fresh start reads the stored choice.
  ResetGame();
  // Written after the reset and before the manager is fetched, since the new manager picks up the
  // stored language when it is made.
  engine::Store::Get().SetString("Language", "23");
  EXPECT_EQ(testsupport::Manager<LocalizationManager>()->curLanguage(), L::Korean);
}

TEST_F(LocalizationTest, UnreadableStoredLanguageFallsBackToTheDevice) {
  // Not valid JSON, so no number can be read from it and the device's language is used.
  engine::Store::Get().SetString("Language", "{garbage");
  EXPECT_EQ(LocalizationManager::StoredLanguage(), DeviceSystemLanguage());
}

TEST_F(LocalizationTest, TableLoadsFromObjectOrArrayAndSkipsBadRows) {
  EXPECT_TRUE(manager->LoadTable(nlohmann::json::parse(R"({"甲": {"Key": "甲", "English": "A"}})")));
  EXPECT_EQ(manager->GetValue("甲", L::English), "A");
  testsupport::ExpectErrors expected;
  engine::log::Capture capture;
  // One unusable row makes the result false, yet the good rows are still loaded. Three rows are
  // refused here: one without Key, one whose English is a number, and a bare 5.
  EXPECT_FALSE(manager->LoadTable(nlohmann::json::parse(
      R"([{"Key": "乙", "English": "B"}, {"English": "no key"}, {"Key": "丙", "English": 3}, 5])")));
  // Only 乙 remains, so a load replaces the earlier table rather than adding to it.
  EXPECT_EQ(manager->RowCount(), 1u);
  EXPECT_EQ(manager->GetValue("乙", L::English), "B");
  EXPECT_EQ(capture.Count(engine::log::Level::Error, "多语言表"), 3);
}

TEST_F(LocalizationTest, DayAndHourWordsStayFromTheirFirstUse) {
  manager->ChangeLanguage(L::English);
  // 90060 seconds are one day, one hour and one minute; the minute is dropped.
  EXPECT_EQ(UtilFormat::Second2DH(86400 + 3600 + 60), "01d 01h");
  manager->ChangeLanguage(L::Chinese);
  // 3599 is one second short of an hour and rounds down to 00. The letters stay d and h although
  // the language is now Chinese, as the words were looked up by the call above.
  EXPECT_EQ(UtilFormat::Second2DH(3599), "00d 00h");
  ResetGame();  // a new game looks them up again
  testsupport::Manager<LocalizationManager>()->LoadTable(nlohmann::json::parse(kTable));
  testsupport::Manager<LocalizationManager>()->ChangeLanguage(L::Chinese);
  EXPECT_EQ(UtilFormat::Second2DH(86400 + 3600), "01天 01时");
}

TEST(LocalizationLanguage, LocaleCodes) {
  struct Case {
    const char* code;
    L language;
  };
  // A script tag outranks the region: zh_HK alone is Traditional, but zh_Hans_HK is Simplified.
  // Case and a suffix such as .UTF-8 do not matter, "in" is the older code for Indonesian, and a
  // language not supported, such as nl, gives English.
  const Case cases[] = {
      {"zh_CN", L::ChineseSimplified},
      {"zh_TW", L::ChineseTraditional},
      {"zh_HK", L::ChineseTraditional},
      {"zh-Hant-SG", L::ChineseTraditional},
      {"zh_Hans_HK", L::ChineseSimplified},
      {"zh", L::ChineseSimplified},
      {"en_US", L::English},
      {"fr_CA", L::French},
      {"de", L::German},
      {"id_ID", L::Indonesian},
      {"in", L::Indonesian},
      {"it_IT", L::Italian},
      {"ja_JP", L::Japanese},
      {"ko_KR", L::Korean},
      {"pt_BR", L::Portuguese},
      {"ru_RU", L::Russian},
      {"es_MX", L::Spanish},
      {"th_TH", L::Thai},
      {"tr_TR", L::Turkish},
      {"vi_VN", L::Vietnamese},
      {"ar_EG", L::Arabic},
      {"nl_NL", L::English},
      {"C", L::English},
      {"POSIX", L::English},
      {"", L::English},
      {"zh_TW.UTF-8", L::ChineseTraditional},
      {"FR_fr", L::French},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromLocaleCode(c.code), c.language) << c.code;
}

class LocalizationTextTest : public LocalizationTest {
 protected:
  // Key is set after AddComponent, so the component cannot know it while it is being added. The
  // tests step one frame before they expect a text or a subscription.
  LocalizationText* MakeText(const char* key, engine::GameObject* parent = nullptr) {
    auto* go = engine::GameObject::Create(key);
    if (parent) go->SetParent(parent);
    auto* t = go->AddComponent<LocalizationText>();
    t->Key = key;
    return t;
  }
};

TEST_F(LocalizationTextTest, LanguageChangeRetextsEveryShownText) {
  manager->ChangeLanguage(L::English);
  std::vector<LocalizationText*> texts{MakeText("攻击"), MakeText("天"), MakeText("彩色")};
  engine::App::Get().StepFrames(1);
  EXPECT_EQ(texts[0]->text(), "Attack");
  EXPECT_EQ(texts[1]->text(), "d");
  EXPECT_EQ(texts[2]->Language, L::English);

  manager->ChangeLanguage(L::Chinese);
  // No frame is stepped after the change: the event handler sets the new text at once, and
  // ChangeKey below does the same.
  EXPECT_EQ(texts[0]->text(), "攻击");
  EXPECT_EQ(texts[1]->text(), "天");
  EXPECT_EQ(texts[2]->text(), "<color=#1ca306>绿</color>");
  EXPECT_EQ(texts[2]->Language, L::Chinese);

  texts[0]->ChangeKey("时");
  EXPECT_EQ(texts[0]->text(), "时");
}

TEST_F(LocalizationTextTest, DestroyedTextUnsubscribes) {
  auto* t = MakeText("攻击");
  engine::App::Get().StepFrames(1);
  // Without a live subscription the count below could not drop by one, so the test stops here if
  // the text never registered.
  ASSERT_TRUE(t->m_isRegister);
  const auto before = EventManager::SubscriberCount(EventID::LanguageChanged);
  engine::Scene::Destroy(t->gameObject());
  // The count is taken only after a frame, which lets the destruction run its course.
  engine::App::Get().StepFrames(1);
  EXPECT_EQ(EventManager::SubscriberCount(EventID::LanguageChanged), before - 1);
  manager->ChangeLanguage(L::French);  // must not touch the destroyed widget
}

TEST_F(LocalizationTextTest, TextStartedBeforeLocalizationKeepsItsText) {
  // Removes the manager that SetUp made, so the component starts with none present. The inherited
  // manager pointer must not be used after this.
  ResetGame();
  auto* go = engine::GameObject::Create("early");
  auto* t = go->AddComponent<LocalizationText>();
  t->Key = "攻击";
  t->set_text("built");
  // The component gets its first frame here, finds no localization and does not subscribe. The
  // later table load and language change therefore pass it by, and "built" stays.
  engine::App::Get().StepFrames(1);
  EXPECT_FALSE(t->m_isRegister);
  testsupport::Manager<LocalizationManager>()->LoadTable(nlohmann::json::parse(kTable));
  testsupport::Manager<LocalizationManager>()->ChangeLanguage(L::French);
  EXPECT_EQ(t->text(), "built");
}

}  // namespace
}  // namespace Ostrel
