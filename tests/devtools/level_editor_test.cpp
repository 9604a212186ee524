// The level editor on a private copy of the data folder: the name rule and
// the number texts, the new-level dialog and templates, the day count, and
// saving and deleting levels (the list in memory and the file each writes).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/levels/level_list.h"
#include "data/levels/level_list_writer.h"
#include "data/managers/level_manager.h"
#include "devtools/level_editor/adventure_event_select.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "support/game_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

TEST(LevelNameRuleTest, ALetterUnderscoreOrIdeographFirstAndNotAllDigits) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The rows go through the rule one breach at a time: a digit first, digits alone, a hyphen, a
  // space, nothing at all, and punctuation after valid characters. A lone underscore is enough for
  // a valid name.
  for (const Case& c :
       {Case{"关卡1", true}, Case{"_a1", true}, Case{"Level_2b", true}, Case{"_", true}, Case{"1a", false},
        Case{"123", false}, Case{"a-b", false}, Case{"a b", false}, Case{"", false}, Case{"关卡!", false}})
    EXPECT_EQ(UILevelEditor::IsValidString(c.name), c.valid) << '"' << c.name << '"';
}

TEST(LevelNumberTextTest, SixPlacesAtMostAndNoDecimalsWhenWhole) {
  struct Case {
    double value;
    const char* text;
  };
  // The value is rounded at the sixth place and trailing zeros are dropped. The float 1.2f widens
  // to about 1.20000005, which rounds to 1.200000 and shows as 1.2; 2.0000004 rounds to 2.000000
  // and loses its decimals altogether.
  for (const Case& c : {Case{1, "1"}, Case{1.5, "1.5"}, Case{0.1234567, "0.123457"}, Case{1.23456789, "1.234568"},
                        Case{1.2f, "1.2"}, Case{0, "0"}, Case{100, "100"}, Case{-0.25, "-0.25"}, Case{2.0000004, "2"}})
    EXPECT_EQ(UILevelEditor::FormatNumber(c.value), c.text) << c.value;
}

// The tests work on three things that must agree: the editor on screen, the level list in memory
// and the file in the copied folder. The helpers act through the editor's controls, and Levels()
// and File() read the other two.
class LevelEditorTest : public devtest::OnDataCopy<testsupport::GameFixture> {
 protected:
  void SetUp() override {
    // The game has to be up first, since the next lines reach the UI through GameEntry.
    GameFixture::SetUp();
    StepFrames(2);
    editor_ = GameEntry::UI()->OpenUI<UILevelEditor>(UILevel::PopUI);
    StepFrames(2);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use editor_
    // without checking it.
    ASSERT_NE(editor_, nullptr);
  }
  // The live list, which holds its records by value. Appending or erasing may move them, so a
  // reference taken before a save or a deletion has to be fetched again afterwards.
  static std::vector<LevelData>& Levels() { return GameEntry::Level()->LevelDatas; }
  std::string FileText() const { return DataFileText(LevelList::kFile); }
  // The file is read and parsed anew on each call, so a result taken before a save does not show
  // that save.
  nlohmann::json File() const { return nlohmann::json::parse(FileText()); }
  // Opens the level list and picks the level at position.
  void Pick(std::size_t position) {
    // With a named level on screen the pick does not take effect at once: the editor asks first,
    // and the caller has to answer with btnSure or btnCancel.
    Tap(editor_->btnSelect);
    ASSERT_LT(position, editor_->LevelItems.size());
    editor_->LevelItems[position]->OnSelect();
    StepFrames(1);
  }
  // A fresh level through the new-level dialog.
  void CreateLevel(const std::string& name) {
    Tap(editor_->btnNew);
    // The reminder appears when a named level is on screen and would otherwise stand before the
    // dialog. Confirming it lets the helper be used from either state.
    if (Shown(editor_->Worning)) Tap(editor_->btnSure);
    ASSERT_TRUE(Shown(editor_->NewLevel));
    editor_->NewLevelName->set_text(name);
    Tap(editor_->btnCteate);
  }
  // The count is passed as text so that tests can also enter what is no valid number. The rows
  // change on the button tap, not while typing.
  void SetDays(const std::string& count) {
    editor_->Day->set_text(count);
    Tap(editor_->btnDay);
  }
  // The pointer to member selects which text of a row is collected, so one helper serves both the
  // day numbers and the event names, in row order.
  std::vector<std::string> RowTexts(MyText* UIDayInfoItem::*field) const {
    std::vector<std::string> texts;
    for (UIDayInfoItem* row : editor_->DayItems) texts.push_back((row->*field)->text());
    return texts;
  }
  // Gives every day of the level on screen a lucky event.
  void MakeEveryDayLucky() {
    for (UIDayInfoItem* row : editor_->DayItems) {
      // All rows share one dialog, and it edits the day whose row opened it. Each round therefore
      // opens it, sets the toggle and closes it before the next row has its turn.
      row->OnSelectClick();
      editor_->AdventureEventSelect->LuckyItem->tlg->set_isOn(true);
      editor_->CloseAdvantureEventPanel();
    }
  }
  std::vector<std::string> FileNames(const char* member) const {
    std::vector<std::string> names;
    // A member may be null in the file, and reading a JSON null as a string throws, so null is
    // turned into an empty name.
    for (const auto& l : File()) names.push_back(l[member].is_null() ? std::string() : l[member].get<std::string>());
    return names;
  }

  UILevelEditor* editor_ = nullptr;
};

TEST_F(LevelEditorTest, OpensWithThemeTogglesAndNothingToSaveOrDelete) {
  EXPECT_EQ(UILevelEditor::Instance, editor_);
  EXPECT_TRUE(Shown(editor_->Mask));
  EXPECT_FALSE(editor_->btnSave->interactable());
  EXPECT_FALSE(editor_->btnDelect->interactable());
  EXPECT_TRUE(editor_->DayItems.empty());
  std::vector<LevelThemeID> themes;
  for (const auto& [toggle, theme] : editor_->Toggles) {
    themes.push_back(theme);
    EXPECT_TRUE(Shown(toggle->gameObject()));
  }
  // Sorting takes the order of the toggles out of the comparison. The expected list must in turn
  // be written in ascending enum order.
  std::sort(themes.begin(), themes.end());
  EXPECT_EQ(themes, (std::vector<LevelThemeID>{LevelThemeID::湖泊, LevelThemeID::雪地, LevelThemeID::沙漠,
                                               LevelThemeID::小镇, LevelThemeID::远古遗迹}));
}

TEST_F(LevelEditorTest, ClosingClearsTheInstance) {
  GameEntry::UI()->CloseUI<UILevelEditor>();
  StepFrames(2);
  EXPECT_EQ(UILevelEditor::Instance, nullptr);
}

TEST_F(LevelEditorTest, CreateRefusesABadNameThenATakenOneAndKeepsTheDialog) {
  Tap(editor_->btnNew);
  ASSERT_TRUE(Shown(editor_->NewLevel));
  struct Step {
    const char* name;
    const char* tip;
  };
  // The first four names break the name rule. The last one passes it and is refused because a
  // level already bears it, so each refusal is seen with its own message.
  for (const Step& s :
       {Step{"1a", "关卡名不符合条件!"}, Step{"123", "关卡名不符合条件!"}, Step{"a b", "关卡名不符合条件!"},
        Step{"", "关卡名不符合条件!"}, Step{"关卡1", "已存在相同名字的关卡"}}) {
    // Several steps expect the same message, so a toast left over from the step before would hide
    // a refusal that said nothing.
    ClearToast();
    editor_->NewLevelName->set_text(s.name);
    Tap(editor_->btnCteate);
    EXPECT_EQ(Toast(), s.tip) << '"' << s.name << '"';
    EXPECT_TRUE(Shown(editor_->NewLevel));
  }
  const std::size_t count = Levels().size();
  editor_->NewLevelName->set_text("_a1");
  Tap(editor_->btnCteate);
  EXPECT_FALSE(Shown(editor_->NewLevel));
  EXPECT_FALSE(Shown(editor_->Mask));
  EXPECT_EQ(editor_->LevelName->text(), "_a1");
  EXPECT_TRUE(editor_->btnSave->interactable());
  EXPECT_EQ(Levels().size(), count) << "not in the list before it is saved";
  EXPECT_FALSE(UILevelEditor::CheckHasLevel("_a1"));
}

TEST_F(LevelEditorTest, PickingALevelShowsItsOwnRecordAndDays) {
  Pick(2);
  LevelData& level = Levels()[2];
  // The editor holds the address of the list's own record, not a copy. Whatever is written through
  // it changes the list directly.
  EXPECT_EQ(editor_->LevelData, &level);
  EXPECT_FALSE(Shown(editor_->LevelSelect));
  EXPECT_EQ(editor_->LevelName->text(), level.LevelName);
  EXPECT_EQ(editor_->Day->text(), std::to_string(level.Days.size()));
  EXPECT_EQ(editor_->HpHardness->text(), UILevelEditor::FormatNumber(level.HpHardness));
  ASSERT_EQ(editor_->DayItems.size(), level.Days.size());
  // The rows likewise point at the level's own days, each at the one with its index, while the
  // label shown counts from one.
  for (std::size_t i = 0; i < level.Days.size(); ++i) EXPECT_EQ(editor_->DayItems[i]->Data, &level.Days[i]);
  EXPECT_EQ(editor_->DayItems[0]->txtDay->text(), "第1天");
  // Each toggle is on exactly when its theme is the level's, which also catches a toggle left on
  // from an earlier level.
  for (const auto& [toggle, theme] : editor_->Toggles) EXPECT_EQ(toggle->isOn(), theme == level.ThemeID);

  // Another pick asks first, as the level on screen has a name.
  Pick(3);
  ASSERT_TRUE(Shown(editor_->Worning));
  EXPECT_EQ(editor_->txtWorningTitle->text(), "是否已经保存当前关卡数据？");
  // Declining leaves the level and its record in place. The second attempt below confirms instead
  // and moves on to the other record.
  Tap(editor_->btnCancel);
  EXPECT_EQ(editor_->LevelData, &level);
  Pick(3);
  Tap(editor_->btnSure);
  EXPECT_FALSE(Shown(editor_->Worning));
  EXPECT_EQ(editor_->LevelData, &Levels()[3]);
}

TEST_F(LevelEditorTest, TheDayCountAddsAndRemovesRowsAndTheDaysFollowOnSave) {
  CreateLevel("三天");
  SetDays("3");
  MakeEveryDayLucky();
  EXPECT_EQ(RowTexts(&UIDayInfoItem::txtEventName), (std::vector<std::string>(3, "(Lucky)")));
  SetDays("5");
  EXPECT_EQ(RowTexts(&UIDayInfoItem::txtDay), (std::vector<std::string>{"第1天", "第2天", "第3天", "第4天", "第5天"}));
  // Growing from three rows to five appends rows without an event, which show the prompt to choose
  // one.
  EXPECT_EQ(editor_->DayItems[3]->txtEventName->text(), "选择事件");
  EXPECT_EQ(editor_->DayItems[4]->txtEventName->text(), "选择事件");
  // Shrinking takes rows off the end, so the days that remain keep their numbers 1 and 2.
  SetDays("2");
  EXPECT_EQ(RowTexts(&UIDayInfoItem::txtDay), (std::vector<std::string>{"第1天", "第2天"}));
  EXPECT_TRUE(editor_->LevelData->Days.empty()) << "the level's days change only on save";

  // Refused counts leave the rows; a text that is no number changes nothing.
  struct Case {
    const char* text;
    bool tip;
  };
  // Negative and too large numbers are refused with a tip, while text that is no number is passed
  // over silently. The rows must be untouched either way.
  for (const Case& c : {Case{"-1", true}, Case{"100000", true}, Case{"1000", true}, Case{"两", false}}) {
    ClearToast();
    SetDays(c.text);
    EXPECT_EQ(editor_->DayItems.size(), 2u) << c.text;
    EXPECT_EQ(Toast().empty(), !c.tip) << c.text << ": " << Toast();
  }
  // The largest count accepted, next to the 1000 refused above. Zero is valid too and empties the
  // list.
  SetDays("999");
  EXPECT_EQ(editor_->DayItems.size(), 999u);
  SetDays("0");
  EXPECT_TRUE(editor_->DayItems.empty());
  SetDays("2");
  // The rows were all removed by the zero above, so the two new ones have no event yet, and a day
  // without an event would stop the save.
  MakeEveryDayLucky();
  Tap(editor_->btnSave);
  EXPECT_EQ(Toast(), "数据保存成功");
  EXPECT_EQ(Levels().back().Days.size(), 2u);
}

TEST_F(LevelEditorTest, ADayWithoutTypeStopsTheSaveBeforeAnythingChanges) {
  Pick(0);
  LevelData& level = Levels()[0];
  const std::string before = FileText();
  const std::size_t days = level.Days.size();
  // The reset affects what the row shows and will save. The record in the list keeps its third day
  // until a save goes through.
  editor_->DayItems[2]->OnResetClick();
  EXPECT_EQ(editor_->DayItems[2]->txtEventName->text(), "选择事件");
  EXPECT_FALSE(level.Days[2].Types.empty()) << "the level keeps the old day until a save";
  // A valid change made alongside the missing event. If the save wrote the factors before it
  // checked the days, the 3 would turn up in the record.
  editor_->HpHardness->set_text("3");
  Tap(editor_->btnSave);
  // The message counts days from one, so the row at index 2 is reported as day 3.
  EXPECT_EQ(Toast(), "第3天的事件还未选择");
  EXPECT_EQ(FileText(), before);
  EXPECT_NE(level.HpHardness, 3.0f);
  EXPECT_EQ(level.Days.size(), days);

  // A factor that is no number stops it too.
  editor_->DayItems[2]->OnSelectClick();
  // Giving the day an event again removes the first obstacle, which leaves the factor that is no
  // number as the reason for the second refusal.
  editor_->AdventureEventSelect->LuckyItem->tlg->set_isOn(true);
  editor_->CloseAdvantureEventPanel();
  editor_->HpHardness->set_text("x");
  ClearToast();
  Tap(editor_->btnSave);
  // Any message but the success one will do here. What counts is the next line, that the file has
  // not changed.
  EXPECT_NE(Toast(), "数据保存成功");
  EXPECT_EQ(FileText(), before);
}

TEST_F(LevelEditorTest, SavingAListedLevelWritesItInPlaceOnce) {
  Pick(1);
  const std::size_t count = Levels().size();
  editor_->HpHardness->set_text("1.5");
  editor_->AtkHardness->set_text("0.1234567");
  editor_->TlgEnableLucky->set_isOn(true);
  for (const auto& [toggle, theme] : editor_->Toggles)
    if (theme == LevelThemeID::沙漠) toggle->set_isOn(true);
  // A save of a listed level must overwrite its record. Saving twice would show a version that
  // appended, as the list would then be longer than count.
  for (int save = 0; save < 2; ++save) {
    ClearToast();
    Tap(editor_->btnSave);
    EXPECT_EQ(Toast(), "数据保存成功");
  }
  ASSERT_EQ(Levels().size(), count);
  const LevelData& level = Levels()[1];
  EXPECT_EQ(level.HpHardness, 1.5f);
  // The value typed is kept at float precision, not at the six places FormatNumber would show
  // (0.123457). As this follows the second save, the first save cannot have replaced the typed
  // text with the rounded one.
  EXPECT_EQ(level.AtkHardness, 0.1234567f);
  EXPECT_TRUE(level.IsEnableLuckyWheel);
  EXPECT_EQ(level.ThemeID, LevelThemeID::沙漠);
  const auto file = File();
  ASSERT_EQ(file.size(), count);
  EXPECT_EQ(file[1]["ThemeID"], static_cast<int>(LevelThemeID::沙漠));
  // The display name in the file follows from the level's position in the list, here index 1, and
  // not from anything typed.
  EXPECT_EQ(file[1]["TrulyLevelName"], LevelData::TrulyLevelNameAt(1));
  // The file must hold exactly what the writer produces from the list in memory, so the two cannot
  // drift apart after a save.
  EXPECT_EQ(FileText(), LevelListText(Levels()));
}

// The template's copy shares nothing with it, gets the name typed and,
// saved, goes last with the next display name; the editor then edits the
// appended record (the list holds its records by value).
TEST_F(LevelEditorTest, ATemplateCopyIsSavedLastWithTheNextName) {
  const std::size_t count = Levels().size();
  const LevelData& source = Levels()[4];
  // The template is kept as text, because the reference to it may no longer be valid once the save
  // has appended a record.
  const std::string templateText = LevelListText({source});
  Tap(editor_->btnNew);
  ASSERT_TRUE(Shown(editor_->NewLevel));
  EXPECT_EQ(editor_->txtModelName->text(), "选择模板");
  Press(editor_->btnModel);
  ASSERT_EQ(editor_->LevelItems.size(), count);
  // With the list opened from the new-level dialog, a pick chooses a template and returns to that
  // dialog. It does not put the picked level itself on screen.
  editor_->LevelItems[4]->OnSelect();
  EXPECT_FALSE(Shown(editor_->LevelSelect));
  EXPECT_TRUE(Shown(editor_->NewLevel));
  EXPECT_EQ(editor_->txtModelName->text(), source.LevelName);
  EXPECT_NE(editor_->LevelData, &source);
  // The copy starts without a name, since the template's own would be refused as taken.
  EXPECT_TRUE(editor_->LevelData->LevelName.empty());
  editor_->NewLevelName->set_text("副本");
  Tap(editor_->btnCteate);
  ASSERT_EQ(editor_->DayItems.size(), source.Days.size());
  EXPECT_NE(editor_->DayItems[0]->Data, &source.Days[0]) << "days of its own";

  Tap(editor_->btnSave);
  EXPECT_EQ(Toast(), "数据保存成功");
  ASSERT_EQ(Levels().size(), count + 1);
  LevelData& saved = Levels().back();
  EXPECT_EQ(saved.LevelName, "副本");
  // After the append the editor must have moved from its working copy to the record in the list.
  // Otherwise later edits would go to an object the list does not know.
  EXPECT_EQ(editor_->LevelData, &saved);
  EXPECT_EQ(LevelListText({Levels()[4]}), templateText) << "the template is unchanged";
  // The name is the one intended difference, so it is set back on a copy and the whole texts are
  // compared. Both are written as lists of one, which gives both records the same position.
  LevelData renamed = saved;
  renamed.LevelName = Levels()[4].LevelName;
  EXPECT_EQ(LevelListText({renamed}), templateText) << "every day and factor of the template";
  const auto file = File();
  ASSERT_EQ(file.size(), count + 1);
  EXPECT_EQ(file.back()["LevelName"], "副本");
  // Positions count from zero, so the last of count + 1 levels is at index count.
  EXPECT_EQ(file.back()["TrulyLevelName"], LevelData::TrulyLevelNameAt(static_cast<int>(count)));

  // The rows now edit the appended record's days.
  for (std::size_t i = 0; i < saved.Days.size(); ++i) ASSERT_EQ(editor_->DayItems[i]->Data, &saved.Days[i]);
  editor_->DayItems[0]->OnSelectClick();
  // The story key goes straight into the day's record as it is set, without a save. That makes it
  // a direct proof that the dialog works on the appended level.
  editor_->AdventureEventSelect->StoryItem->txtKey->set_text("改过的故事");
  EXPECT_EQ(Levels().back().Days[0].StoryKey, "改过的故事");
}

TEST_F(LevelEditorTest, AFreshLevelSavedGoesLastAndASecondSaveKeepsItOnce) {
  const std::size_t count = Levels().size();
  CreateLevel("新关卡");
  SetDays("2");
  MakeEveryDayLucky();
  // The first save appends the level and the second must find it already listed. Appending again
  // would give count + 2 levels and the name twice in the file.
  for (int save = 0; save < 2; ++save) Tap(editor_->btnSave);
  ASSERT_EQ(Levels().size(), count + 1);
  const LevelData& saved = Levels().back();
  EXPECT_EQ(saved.Days.size(), 2u);
  // This and the next line check the values a fresh level starts with, as nothing was typed into
  // those fields.
  EXPECT_EQ(saved.HpHardness, 1.0f);
  EXPECT_EQ(saved.RefreshSkillTimesByAds, 3);
  EXPECT_EQ(saved.Days[1].Types, std::vector<LevelEventType>{LevelEventType::Lucky});
  const auto names = FileNames("LevelName");
  EXPECT_EQ(std::count(names.begin(), names.end(), "新关卡"), 1);
  EXPECT_EQ(names.back(), "新关卡");
  EXPECT_TRUE(editor_->btnDelect->interactable());
}

TEST_F(LevelEditorTest, DeletingTheFirstLevelShiftsTheNamesOfTheRest) {
  const std::size_t count = Levels().size();
  // Copied as a string, since the deletion moves the records and a reference to the second would
  // then read another level.
  const std::string second = Levels()[1].LevelName;
  Pick(0);
  Tap(editor_->btnDelect);
  ASSERT_TRUE(Shown(editor_->Worning));
  EXPECT_EQ(editor_->txtWorningTitle->text(), "此操作无法撤销！\n确定删除此关卡数据吗？");
  Tap(editor_->btnCancel);
  EXPECT_EQ(Levels().size(), count);

  Tap(editor_->btnDelect);
  Tap(editor_->btnSure);
  EXPECT_EQ(Toast(), "数据删除成功");
  ASSERT_EQ(Levels().size(), count - 1);
  EXPECT_EQ(Levels()[0].LevelName, second);
  // The display name is worked out from the position, so the former second level takes over the
  // first one's name without any edit to its record.
  EXPECT_EQ(Levels()[0].TrulyLevelName(), LevelData::TrulyLevelNameAt(0));
  const auto truly = FileNames("TrulyLevelName");
  ASSERT_EQ(truly.size(), count - 1);
  // Every entry in the file is checked, not just the first, because removing the head of the list
  // moves all the others by one.
  for (std::size_t i = 0; i < truly.size(); ++i) EXPECT_EQ(truly[i], LevelData::TrulyLevelNameAt(static_cast<int>(i)));
  EXPECT_EQ(FileNames("LevelName").front(), second);
  EXPECT_TRUE(Shown(editor_->Mask));
  EXPECT_TRUE(editor_->DayItems.empty());
  EXPECT_FALSE(editor_->btnSave->interactable());
  EXPECT_FALSE(editor_->btnDelect->interactable());
  EXPECT_EQ(editor_->LevelData->LevelName, "关卡1") << "the deleted record stays on screen behind the mask";

  // A level that was never saved is not deleted, and nothing is asked.
  CreateLevel("未保存");
  // The level on screen has a name but is not in the list yet, so there is nothing to remove and
  // the warning must stay away.
  Tap(editor_->btnDelect);
  EXPECT_FALSE(Shown(editor_->Worning));
}

TEST_F(LevelEditorTest, NewAsksWhileANamedLevelIsOnScreen) {
  Pick(0);
  Tap(editor_->btnNew);
  ASSERT_TRUE(Shown(editor_->Worning));
  // After a refusal neither the dialog nor the level changes, so the same tap can be repeated
  // below and confirmed this time.
  Tap(editor_->btnCancel);
  EXPECT_FALSE(Shown(editor_->NewLevel));
  EXPECT_EQ(editor_->LevelData, &Levels()[0]);
  Tap(editor_->btnNew);
  Tap(editor_->btnSure);
  EXPECT_TRUE(Shown(editor_->NewLevel));
  // Once confirmed, the editor goes back to its empty state behind the dialog: masked, nothing to
  // save, and a blank record in place of the picked one.
  EXPECT_TRUE(Shown(editor_->Mask));
  EXPECT_FALSE(editor_->btnSave->interactable());
  EXPECT_TRUE(editor_->LevelData->LevelName.empty());
  EXPECT_EQ(Levels()[0].LevelName, "关卡1") << "the reminder saves nothing and changes nothing";
}

}  // namespace
