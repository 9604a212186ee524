// The day-event dialog of the level editor, driven through its controls on
// a day of a level: the order of the types, the info lines each kind keeps,
// what the day row shows, and the battle day that cannot be closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/level_manager.h"
#include "devtools/level_editor/adventure_event_select.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "support/game_fixture.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using T = LevelEventType;

// Drives the level editor's day dialog the way a user would and checks what ends up in the day's
// data and on its row. SetUp builds a one-day level and keeps pointers to the row, the dialog and
// its battle item. The tests set controls, whose handlers write into the DailyData behind the row,
// and read it back through Day() and Line(). The row's own texts change only when the dialog
// closes through the editor, so checks on them come after that call.
class DayEventEditorTest : public devtest::OnDataCopy<testsupport::GameFixture> {
 protected:
  // A failed ASSERT here leaves SetUp early, and gtest then skips the test body, so no test works
  // with half-filled pointers.
  void SetUp() override {
    GameFixture::SetUp();
    StepFrames(2);
    editor_ = GameEntry::UI()->OpenUI<UILevelEditor>(UILevel::PopUI);
    StepFrames(2);
    ASSERT_NE(editor_, nullptr);
    // A new level of one empty day, its dialog open on that day.
    editor_->OnNewClick();
    editor_->NewLevelName->set_text("事件");
    editor_->OnCreateClick();
    // The number of days is typed text that OnChangeDayClick applies; "1" gives one row, so
    // DayItems[0] is the day under test.
    editor_->Day->set_text("1");
    editor_->OnChangeDayClick();
    ASSERT_EQ(editor_->DayItems.size(), 1u);
    row_ = editor_->DayItems[0];
    row_->OnSelectClick();
    select_ = editor_->AdventureEventSelect;
    ASSERT_TRUE(select_->gameObject()->activeInHierarchy());
    battle_ = select_->BattleItem;
  }
  // Data is looked up on each call and returned as a mutable reference, so a test can replace the
  // whole day in place.
  DailyData& Day() const { return *row_->Data; }
  // Only the four types with an item in the dialog have a toggle; another value would give
  // nullptr, which Switch dereferences.
  engine::ui::Toggle* TypeToggle(T type) const {
    switch (type) {
      case T::Lucky: return select_->LuckyItem->tlg;
      case T::Story: return select_->StoryItem->tlg;
      case T::Battle: return battle_->tlg;
      case T::Adventure: return select_->AdventureItem->tlg;
    }
    return nullptr;
  }
  // Goes through the toggle rather than the day, so the dialog's own handler updates Types and the
  // info line.
  void Switch(T type, bool on) { TypeToggle(type)->set_isOn(on); }
  // "<no line>" tells a missing entry apart from an empty line, which is what a switched-off kind
  // has.
  std::string Line(T type) const {
    for (const auto& [t, line] : Day().DicInfoMsg)
      if (t == type) return line;
    return "<no line>";
  }
  bool Closed() const { return !select_->gameObject()->activeInHierarchy(); }

  // Borrowed pointers into the open panel, filled by SetUp; the fixture deletes none of them.
  UILevelEditor* editor_ = nullptr;
  UIDayInfoItem* row_ = nullptr;
  AdventureEventSelect* select_ = nullptr;
  BattleEventEditorItem* battle_ = nullptr;
};

TEST_F(DayEventEditorTest, BattleThenLuckyShowInThatOrderWithTwoLines) {
  // Monster one is set first because a battle day without it refuses to close.
  battle_->Monster1->set_value(static_cast<int>(MonsterID::小混混));
  Switch(T::Battle, true);
  Switch(T::Lucky, true);
  EXPECT_EQ(Day().Types, (std::vector<T>{T::Battle, T::Lucky}));
  editor_->CloseAdvantureEventPanel();
  ASSERT_TRUE(Closed());
  EXPECT_EQ(row_->txtEventName->text(), "(Battle)(Lucky)");
  // Each kind's line ends with a newline on the row, the last one included, in the order of Types.
  EXPECT_EQ(row_->txtInfo->text(), Line(T::Battle) + "\n<color=red>幸运事件</color>\n");
  // rfind with position 0 is a starts-with test; only the opening of the line is pinned here.
  EXPECT_EQ(Line(T::Battle).rfind("<color=black>普通</color>战斗事件:<color=red>小混混</color>", 0), 0u)
      << Line(T::Battle);
}

// Switching off takes a type out of Types and switching on appends it: Story, Adventure, Lucky
// with Story repeated becomes Adventure, Lucky, Story.
TEST_F(DayEventEditorTest, SwitchingATypeOffAndOnMovesItLast) {
  struct Case {
    const char* name;
    std::vector<T> on;
    T again;
    std::vector<T> types;
  };
  const Case cases[] = {
      {"lucky story, lucky again", {T::Lucky, T::Story}, T::Lucky, {T::Story, T::Lucky}},
      {"story adventure lucky, story again",
       {T::Story, T::Adventure, T::Lucky},
       T::Story,
       {T::Adventure, T::Lucky, T::Story}},
      {"the last one again", {T::Story, T::Lucky}, T::Lucky, {T::Story, T::Lucky}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The toggles still stand as the previous case left them, so after blanking the day Init must
    // show it again.
    Day() = DailyData{};
    select_->Init(&Day());
    for (T t : c.on) Switch(t, true);
    Switch(c.again, false);
    EXPECT_EQ(Line(c.again), "") << "a kind switched off keeps an empty line";
    Switch(c.again, true);
    EXPECT_EQ(Day().Types, c.types);
  }
}

TEST_F(DayEventEditorTest, TheAdventureLineNamesTheEventOrRandom) {
  Switch(T::Adventure, true);
  EXPECT_EQ(Line(T::Adventure), "奇遇事件:<color=red>随机</color>");
  // One option more than there are IDs, because option 0 is "None"; an option's index is therefore
  // the ID's number, and index 3 below stores ID 3.
  ASSERT_EQ(select_->AdventureItem->Events->options().size(),
            static_cast<std::size_t>(IdCount<AdventureEventID>() + 1));
  EXPECT_EQ(select_->AdventureItem->Events->options()[0].text, "None");
  select_->AdventureItem->Events->set_value(3);
  EXPECT_EQ(Day().AdventureEventID, static_cast<AdventureEventID>(3));
  EXPECT_EQ(Line(T::Adventure),
            "奇遇事件:<color=red>" + std::string(IdName(static_cast<AdventureEventID>(3))) + "</color>");
  Switch(T::Adventure, false);
  EXPECT_EQ(Line(T::Adventure), "");
  EXPECT_TRUE(Day().Types.empty());
}

TEST_F(DayEventEditorTest, ABossFightOfTwoMonstersWithBothChestsReadsWhole) {
  battle_->Monster1->set_value(static_cast<int>(MonsterID::小混混));
  battle_->Monster2->set_value(static_cast<int>(MonsterID::冒险家));
  // The controls are set while battle is still off; the values reach the day, and the line is put
  // together when the toggle goes on.
  battle_->Boss->set_isOn(true);
  battle_->BossBox->set_isOn(true);
  battle_->RewardBox->set_value(5);
  battle_->txtHpHardness->set_text("0.5");
  battle_->txtHpHardness->onEndEdit().Invoke("0.5");
  // The attack field's text is not set, only its end-edit event is raised, so the stored 1.25
  // comes from the event's argument.
  battle_->txtAtkHardness->onEndEdit().Invoke("1.25");
  Switch(T::Battle, true);
  EXPECT_EQ(Day().MonsterRare, 2);
  EXPECT_EQ(Day().BoxRare, 2);
  EXPECT_EQ(Day().RewardBoxID, RewardID::钻石宝箱);
  // 0.5 and 1.25 have exact binary forms, so comparing floats with EXPECT_EQ is sound.
  EXPECT_EQ(Day().HpHardness, 0.5f);
  EXPECT_EQ(Day().AtkHardness, 1.25f);
  // The parts come in a fixed order: rarity, monsters, health and attack factors, skill chest,
  // first-kill chest.
  EXPECT_EQ(Line(T::Battle), "<color=red>首领</color>战斗事件:<color=red>小混混</color><color=red>,冒险家</color>"
                             ",额外生命系数<color=green>0.5</color>,额外攻击系数<color=green>1.25</color>"
                             ",胜利后获得<color=red>首领技能宝箱</color>,首次击杀掉落<color=red>钻石宝箱</color>");
  EXPECT_EQ(battle_->txtMsg->text(), Line(T::Battle));
}

TEST_F(DayEventEditorTest, TheBattleLineFollowsRarityChestAndFirstKill) {
  battle_->Monster1->set_value(static_cast<int>(MonsterID::小混混));
  Switch(T::Battle, true);
  struct Case {
    // The first two numbers index the toggle arrays below, and reward is the drop-down's value.
    int rarity, box, reward;
    const char* starts;
    const char* ends;
  };
  const Case cases[] = {
      {0, 0, 0, "<color=black>普通</color>", ",首次击杀<color=red>无宝箱</color>掉落"},
      {1, 1, 1, "<color=blue>精英</color>",
       ",胜利后获得<color=blue>精英技能宝箱</color>,首次击杀掉落<color=red>青铜宝箱</color>"},
      {0, 0, 4, "<color=black>普通</color>", ",首次击杀掉落<color=red>宠物宝箱</color>"},
  };
  // Both arrays are ordered by the number the day stores, for example Boss at index 2 for
  // MonsterRare 2.
  engine::ui::Toggle* const rarity[] = {battle_->Normal, battle_->Elite, battle_->Boss};
  engine::ui::Toggle* const boxes[] = {battle_->NoBox, battle_->EliteBox, battle_->BossBox};
  for (const Case& c : cases) {
    // Battle stays on, so the line follows these controls without another switch. The third case
    // returns to rarity 0 only by setting Normal on.
    rarity[c.rarity]->set_isOn(true);
    boxes[c.box]->set_isOn(true);
    battle_->RewardBox->set_value(c.reward);
    const std::string line = Line(T::Battle);
    EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
    // Without this check a line shorter than the ending would make the subtraction wrap around and
    // substr throw.
    ASSERT_GE(line.size(), std::string(c.ends).size());
    EXPECT_EQ(line.substr(line.size() - std::string(c.ends).size()), c.ends) << line;
  }
}

TEST_F(DayEventEditorTest, WithTheBattleToggleOffAMonsterChangesTheDayButNoLine) {
  battle_->Monster1->set_value(static_cast<int>(MonsterID::冒险家));
  EXPECT_EQ(Day().Monster1, MonsterID::冒险家);
  // The line is empty, not missing, even though battle was not switched on in this test.
  EXPECT_EQ(Line(T::Battle), "");
  EXPECT_TRUE(Day().Types.empty());
}

TEST_F(DayEventEditorTest, ANewStoryKeyReachesTheDayButNotTheLineUntilTheToggleSwitches) {
  select_->StoryItem->txtKey->set_text("旧键");
  Switch(T::Story, true);
  // The key is stored as soon as the text changes, but the story line is built when the toggle
  // switches, so it still shows the old key.
  select_->StoryItem->txtKey->set_text("新键");
  EXPECT_EQ(Day().StoryKey, "新键");
  EXPECT_EQ(Line(T::Story), "剧情事件:<color=red>旧键</color>");
  Switch(T::Story, false);
  Switch(T::Story, true);
  EXPECT_EQ(Line(T::Story), "剧情事件:<color=red>新键</color>");
}

TEST_F(DayEventEditorTest, ABattleDayWithoutMonsterOneCannotBeClosed) {
  Switch(T::Battle, true);
  // The refused close leaves the dialog open and the row's placeholder text in place; after a
  // monster is chosen the same call succeeds.
  editor_->CloseAdvantureEventPanel();
  EXPECT_EQ(Toast(), "战斗事件1号位必须设置怪物ID");
  EXPECT_FALSE(Closed());
  EXPECT_EQ(row_->txtEventName->text(), "选择事件") << "the row is refreshed only on a close";
  battle_->Monster1->set_value(static_cast<int>(MonsterID::蜥蜴兵));
  editor_->CloseAdvantureEventPanel();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(row_->txtEventName->text(), "(Battle)");
}

// Opening the dialog on a day shows the day's values and changes nothing of it.
TEST_F(DayEventEditorTest, ReopeningADayShowsItsValues) {
  battle_->Monster1->set_value(static_cast<int>(MonsterID::弓箭手));
  // Only monster two gets the flag, so a mix-up of the two rage toggles would show when the day is
  // reopened.
  battle_->Monster2CanUseRage->set_isOn(true);
  battle_->Elite->set_isOn(true);
  battle_->RewardBox->set_value(3);
  Switch(T::Battle, true);
  select_->AdventureItem->Events->set_value(2);
  Switch(T::Adventure, true);
  editor_->CloseAdvantureEventPanel();
  // A copy, not a reference: Day() refers to the live data, which would otherwise be compared with
  // itself.
  const DailyData before = Day();
  row_->OnSelectClick();
  EXPECT_TRUE(battle_->tlg->isOn());
  EXPECT_EQ(battle_->Monster1->value(), static_cast<int>(MonsterID::弓箭手));
  EXPECT_EQ(battle_->Monster1->captionText()->text(), "弓箭手");
  EXPECT_TRUE(battle_->Monster2CanUseRage->isOn());
  EXPECT_FALSE(battle_->Monster1CanUseRage->isOn());
  EXPECT_TRUE(battle_->Elite->isOn());
  EXPECT_FALSE(battle_->Normal->isOn());
  EXPECT_TRUE(battle_->NoBox->isOn());
  EXPECT_EQ(battle_->RewardBox->value(), 3);
  EXPECT_EQ(select_->AdventureItem->Events->value(), 2);
  EXPECT_FALSE(select_->LuckyItem->tlg->isOn());
  EXPECT_FALSE(select_->StoryItem->tlg->isOn());
  // Filling the controls from the day must not act like a user's switching, which could reorder
  // Types or rewrite the lines.
  EXPECT_EQ(Day().Types, before.Types);
  EXPECT_EQ(Day().DicInfoMsg, before.DicInfoMsg);

  // A day without battle shows the drop-downs at None.
  editor_->CloseAdvantureEventPanel();
  // The reset happens while the dialog is closed, so the next opening has to clear what the
  // controls showed before.
  row_->OnResetClick();
  row_->OnSelectClick();
  EXPECT_FALSE(battle_->tlg->isOn());
  EXPECT_EQ(battle_->Monster1->value(), 0);
  EXPECT_EQ(select_->AdventureItem->Events->value(), 0);
}

}  // namespace
