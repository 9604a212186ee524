// The daily-task and carnival panels in the booted game: home opens both, a
// task line claims what is ready and jumps where the rest advances (to a
// tab, or to a screen of another layer), and the upgrade buttons of the hero
// tabs count their tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/talent_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/core/clock.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/widgets/ui_equip_item.h"
#include "engine/sdk/analytics.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "flow_fixture.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/carnival/ui_carnival_rule.h"
#include "hub/events/ui_events.h"
#include "hub/tasks/ui_task.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_list.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "screens/hero/talents/ui_talent.h"
#include "support/test_support.h"

namespace flowtest {
namespace {

// Each test starts on the home screen with the pop-ups closed. Panels are then opened either
// through the home buttons or directly with the Open helpers, and the game moves on only when a
// test steps frames or seconds.
class TaskScreensTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // The day's offers and announcements off the home screen; the bars stay.
    UI()->CloseAllPopUI();
    // Gives the closing a frame to run before the test body looks at the open panels.
    StepFrames(1);
  }

  // Clicks the canvas point where the widget sits, so whatever receives input at that point gets
  // the click. The ASSERT leaves only this helper: a null widget is recorded as a failure and the
  // calling test goes on.
  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    StepFrames(2);
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }

  // The half second matters to Tap, which aims at the widget's current position and could miss a
  // row that is still moving.
  UITask* OpenTasks() {
    UITask* panel = UI()->OpenUI<UITask>(UILevel::PopUI);
    StepSeconds(0.5);  // popped in
    return panel;
  }
  // Dereferences the lookup directly, so the id must have a row in the task table.
  static TaskData& Task(TaskID id) { return *GameEntry::Data()->GetTaskData(id); }
  // Throws when the panel is closed or has no row for the task, so a test fails there instead of
  // following a null pointer. The row belongs to the open panel: look it up again after a
  // reopening.
  UITaskItem* Item(TaskID id) const {
    UITask* panel = Panel<UITask>();
    UITaskItem* item = panel ? panel->ItemOf(Task(id)) : nullptr;
    if (!item) throw std::out_of_range("no row");
    return item;
  }
  // Reads only the object's own active flag, so a widget under a hidden parent still counts as
  // shown. Null counts as hidden, which means EXPECT_FALSE(Shown(x)) also passes when x is
  // missing.
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  static bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }
  // The task of each row, top to bottom.
  std::vector<TaskID> RowOrder() const {
    // Reads the order from the children of the list's content, so it is the order on screen and
    // not the one in _taskItems. Inactive children, children without a UITaskItem and rows without
    // a task are skipped. The task panel must be open.
    std::vector<TaskID> order;
    engine::RectTransform* content = Panel<UITask>()->Content;
    for (int i = 0; i < content->childCount(); ++i)
      if (auto* item = content->GetChild(i)->gameObject()->GetComponent<UITaskItem>();
          item && item->gameObject()->activeSelf() && item->_taskData)
        order.push_back(item->_taskData->TaskID());
    return order;
  }
  // Returns the values of the recorded claim events, oldest or newest as the SDK log lists them.
  // The log also holds what was sent earlier, so call SDKBundle::Reset() before the step whose
  // events are counted.
  static std::vector<nlohmann::json> ClaimsSent() {
    std::vector<nlohmann::json> sent;
    for (const auto& r : engine::sdk::SDKBundle::Recent())
      if (r.kind == "custom" && r.name == "event_25") sent.push_back(r.values);
    return sent;
  }
  UICarnival* OpenCarnival() {
    UICarnival* panel = UI()->OpenUI<UICarnival>(UILevel::PopUI);
    StepFrames(2);
    return panel;
  }
};

TEST_F(TaskScreensTest, HomeOpensBothPanels) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::任务)->DoUnlock();
  GameEntry::Data()->GetGameSystemData(GameSystemID::嘉年华)->DoUnlock();
  // One frame for the home screen to take in the unlocked systems before its buttons are clicked.
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/LeftGroup/Viewport/Content/BtnTask"));
  ASSERT_NE(Panel<UITask>(), nullptr);
  UI()->CloseUI<UITask>();
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/LeftGroup/Viewport/Content/BtnCarnival"));
  EXPECT_NE(Panel<UICarnival>(), nullptr);
}

TEST_F(TaskScreensTest, RowsShowEachStateAndClaimedOnesComeLast) {
  // Makes a second row claimable besides the log-in. It is done before the panel opens, so the
  // first build of the list already has two ready rows to put on top.
  Task(TaskID::消耗体力).Check(TaskID::消耗体力, 50);  // spent enough energy today
  OpenTasks();
  ASSERT_EQ(Panel<UITask>()->_taskItems.size(), 12u);
  UITaskItem* login = Item(TaskID::登录游戏);
  EXPECT_TRUE(Shown(login->btnClaim)) << "the start counted the log-in";
  EXPECT_FALSE(Shown(login->btnMove));
  EXPECT_EQ(login->txtActiveValue->text(), "+10");
  UITaskItem* dungeon = Item(TaskID::参与章节);
  EXPECT_TRUE(Shown(dungeon->btnMove));
  EXPECT_FALSE(Shown(dungeon->btnClaim));
  EXPECT_FALSE(Shown(dungeon->objHasGet));
  // XX is the placeholder of the localized text; finding it here would mean that the target number
  // was never filled in.
  EXPECT_EQ(dungeon->txtDes->text().find("XX"), std::string::npos);
  EXPECT_EQ(dungeon->imgProgress->fillAmount(), 0.0f);
  std::vector<TaskID> order = RowOrder();
  ASSERT_EQ(order.size(), 12u);
  EXPECT_EQ(std::vector<TaskID>(order.begin(), order.begin() + 2),
            (std::vector<TaskID>{TaskID::登录游戏, TaskID::消耗体力}))
      << "the ready ones first";

  // The move to the end is checked twice: here in the open panel straight after the claim, and
  // below in a newly opened one, where the sorting at opening has to give the same result.
  Tap(login->btnClaim);
  EXPECT_TRUE(Shown(login->objHasGet));
  EXPECT_FALSE(Shown(login->btnClaim));
  EXPECT_EQ(RowOrder().back(), TaskID::登录游戏) << "a claimed row moves to the end";
  UI()->CloseUI<UITask>();
  StepSeconds(1);
  OpenTasks();
  order = RowOrder();
  EXPECT_EQ(order.front(), TaskID::消耗体力);
  EXPECT_EQ(order.back(), TaskID::登录游戏) << "and opens last";
  EXPECT_TRUE(Shown(Item(TaskID::登录游戏)->objHasGet));
  // Guards the data behind the list: ordering the rows for display must not disturb the table that
  // GetTaskData reads.
  EXPECT_EQ(GameEntry::Data()->GetTaskData(TaskID::参与章节)->TaskID(), TaskID::参与章节)
      << "the table still finds its rows";
}

TEST_F(TaskScreensTest, ClaimFeedsBothTracksAndTheBarsMoveWithTheFirstIcon) {
  // The weekly points are compared with this starting value, while the daily ones are expected to
  // be exactly 10 after one claim and so have to start at 0.
  const int weekly = GameEntry::Task()->WeakActiveValue();
  UITask* panel = OpenTasks();
  // Drops the events of the boot and of the opening, so that ClaimsSent() sees only what the claim
  // below sends.
  engine::sdk::SDKBundle::Reset();
  Tap(Item(TaskID::登录游戏)->btnClaim);
  // The points are in the manager as soon as the claim is handled, while the texts and bars wait
  // for the flying icons. Both halves are checked before the 1.5 seconds pass, because afterwards
  // they agree again.
  EXPECT_EQ(GameEntry::Task()->DailyActiveValue(), 10);
  EXPECT_EQ(GameEntry::Task()->WeakActiveValue(), weekly + 10);
  EXPECT_EQ(panel->txtDaily->text(), "0") << "the icons are still flying";
  EXPECT_EQ(panel->imgDailyProgress->fillAmount(), 0.0f);
  EXPECT_EQ(ClaimsSent(), (std::vector<nlohmann::json>{{"任务ID", "登录游戏"}}));
  StepSeconds(1.5);
  EXPECT_EQ(panel->txtDaily->text(), "10");
  EXPECT_EQ(panel->txtWeak->text(), std::to_string(weekly + 10));
  // The daily bar is full at 100 points and the weekly one at 700: 10 points fill 10 / 100 = 0.1
  // of the first, and from a weekly start of 0 they would fill 10 / 700, about 0.014, of the
  // second.
  EXPECT_FLOAT_EQ(panel->imgDailyProgress->fillAmount(), 0.1f);
  EXPECT_FLOAT_EQ(panel->imgWeakProgress->fillAmount(), (weekly + 10) / 700.0f);

  // Claimed or unfinished, a direct claim is refused and nothing moves.
  for (TaskID id : {TaskID::登录游戏, TaskID::参与章节}) {
    UITaskItem* item = Item(id);
    const bool wasClaimed = Task(id).HasGet();
    // Calls the handler directly because the claim button is hidden in both states. The refusal
    // therefore has to come from the claim itself and not from the missing button.
    item->OnClaimClick();
    StepFrames(2);
    EXPECT_EQ(Task(id).HasGet(), wasClaimed) << IdName(id);
    EXPECT_EQ(Shown(item->objHasGet), wasClaimed) << IdName(id);
  }
  EXPECT_EQ(GameEntry::Task()->DailyActiveValue(), 10);
  EXPECT_EQ(GameEntry::Task()->WeakActiveValue(), weekly + 10);
  // Still the one event of the first claim: a refused claim must not be reported either.
  EXPECT_EQ(ClaimsSent().size(), 1u);
}

TEST_F(TaskScreensTest, BarsStayUntouchedWhenThePanelClosesBeforeTheIconsArrive) {
  UITask* panel = OpenTasks();
  // A weak handle, because closing the panel may destroy the image while the icons are still on
  // their way. Get() then gives null and the check below is skipped; if the image survives, its
  // fill must still be 0.
  engine::Weak<engine::ui::Image> bar = panel->imgDailyProgress;
  Tap(Item(TaskID::登录游戏)->btnClaim);
  UI()->CloseUI<UITask>();
  StepSeconds(1.5);
  if (engine::ui::Image* fill = bar.Get()) {
    EXPECT_EQ(fill->fillAmount(), 0.0f);
  }
  panel = OpenTasks();
  EXPECT_EQ(panel->txtDaily->text(), "10") << "the next opening shows the points";
}

TEST_F(TaskScreensTest, ChestButtonOpensEveryReachedChestOnce) {
  UITask* panel = OpenTasks();
  EXPECT_TRUE(Shown(panel->btnClaimDaily));
  // The button stays visible when no chest is reached, so its state shows only in the material of
  // its graphic, not in the active flag.
  EXPECT_EQ(panel->btnClaimDaily->gameObject()->GetComponent<engine::ui::Graphic>()->material(),
            engine::gfx::Material::Grey)
      << "none reached: grey";
  EXPECT_FALSE(Shown(panel->RedPoint));
  Tap(panel->btnClaimDaily);
  EXPECT_EQ(Panel<UIReward>(), nullptr) << "a grey tap grants nothing";
  UI()->CloseUI<UITask>();
  StepFrames(2);

  // 40 points reach the first two chests: the pop-up lists 2 rewards, item 1 is marked as taken
  // and item 2 is not.
  GameEntry::Task()->SetDailyActiveValue(40);
  panel = OpenTasks();
  EXPECT_TRUE(Shown(panel->RedPoint));
  EXPECT_EQ(panel->btnClaimDaily->gameObject()->GetComponent<engine::ui::Graphic>()->material(),
            engine::gfx::Material::Normal);
  Tap(panel->btnClaimDaily);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIReward>()->Data()->RewardList->size(), 2u) << "both reached chests in one pop-up";
  EXPECT_TRUE(Shown(panel->_dailyRewardItems[1]->objHasGet));
  EXPECT_FALSE(Shown(panel->_dailyRewardItems[2]->objHasGet));
  EXPECT_FALSE(Shown(panel->RedPoint));
  // Closed before the next Tap, which goes by position and could otherwise land on the pop-up.
  UI()->CloseUI<UIReward>();
  StepFrames(2);

  // The points rise while the panel stays open, and the next tap must take them into account
  // without a reopening. Two of the five chests are already taken, so this pop-up lists 5 - 2 = 3
  // rewards and nothing is left for the button.
  GameEntry::Task()->SetDailyActiveValue(100);
  Tap(panel->btnClaimDaily);
  EXPECT_EQ(Panel<UIReward>()->Data()->RewardList->size(), 3u);
  EXPECT_FALSE(Shown(panel->btnClaimDaily)) << "all five claimed";
}

TEST_F(TaskScreensTest, CountdownRunsToLocalMidnight) {
  // Pins the clock at 23:59:30, which leaves 30 seconds to midnight. The frames stepped by
  // OpenTasks don't move a fixed clock, so the label still reads 00:00:30 after the half second of
  // opening.
  engine::Clock::SetFixed(engine::Clock::Today().AddHours(23).AddMinutes(59).AddSeconds(30));
  UITask* panel = OpenTasks();
  std::string expected = Loc("XX后重置");
  // replace() throws if XX is not found, so a localized text without the placeholder ends the test
  // here.
  expected.replace(expected.find("XX"), 2, "00:00:30");
  EXPECT_EQ(panel->txtResetCd->text(), expected);
  // Advance moves the clock to 23:59:40, and the 1.1 seconds of frames that follow give the label
  // time to refresh: 30 - 10 = 20 seconds are left.
  engine::Clock::Advance(10);
  StepSeconds(1.1);
  expected = Loc("XX后重置");
  expected.replace(expected.find("XX"), 2, "00:00:20");
  EXPECT_EQ(panel->txtResetCd->text(), expected);
}

struct TaskGoCase {
  const char* name;
  TaskID task;
  const char* opened;  // the screen the jump opens; null when it only closes
};

// The first four jumps open no panel of their own: the test expects the task panel to go and
// nothing new to appear. Only the last one adds a screen.
const TaskGoCase kGoes[] = {
    {"log in", TaskID::登录游戏, nullptr},           {"spend energy", TaskID::消耗体力, nullptr},
    {"play a chapter", TaskID::参与章节, nullptr},   {"spend diamonds", TaskID::消耗钻石, nullptr},
    {"black market", TaskID::黑市, "UIBlackMarket"},
};

class TaskGoTest : public TaskScreensTest, public ::testing::WithParamInterface<TaskGoCase> {};

TEST_P(TaskGoTest, GoButtonClosesTheTasksAndOpensWhereTheTaskAdvances) {
  OpenTasks();
  // Taken with the task panel already open, so the comparison below leaves only panels that the
  // jump itself added. The home screen and the bars need no mention in the cases.
  const std::vector<UIBase*> before = UI()->OpenPanels();
  // Most rows lie below the list's fold: the row's own action, as its button runs it.
  Item(GetParam().task)->OnMoveClick();
  StepFrames(2);
  EXPECT_EQ(Panel<UITask>(), nullptr);
  std::vector<std::string> added;
  for (UIBase* panel : UI()->OpenPanels())
    if (std::find(before.begin(), before.end(), panel) == before.end()) added.emplace_back(panel->gameObject()->name());
  EXPECT_EQ(added, GetParam().opened ? std::vector<std::string>{GetParam().opened} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tasks, TaskGoTest, ::testing::ValuesIn(kGoes), testsupport::NameField{});

struct CarnivalGoCase {
  const char* name;
  CarnivalCardID card;
  const char* opened;  // the screen the card's go button opens
};

const CarnivalGoCase kCarnivalGoes[] = {
    {"black market through its daily twin", CarnivalCardID::黑市购买3次, "UIBlackMarket"},
    {"dungeons", CarnivalCardID::挑战5次副本, "UIEvents"},
    {"album star-ups", CarnivalCardID::藏品升星1次, "UICollectible"},
};

class CarnivalGoTest : public TaskScreensTest, public ::testing::WithParamInterface<CarnivalGoCase> {};

TEST_P(CarnivalGoTest, GoButtonClosesTheCarnivalAndOpensWhereTheTaskAdvances) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::嘉年华)->DoUnlock();
  // Called while the clock still shows the starting day, and its result is not used. Keep it ahead
  // of the clock change in the next line.
  GameEntry::Carnival()->NextResetTime();
  // Six days on, so that the tabs of later days can be selected as well as the first.
  engine::Clock::SetFixed(engine::Clock::Now().AddDays(6));
  UICarnival* carnival = OpenCarnival();
  const CarnivalCardData* row = GameEntry::Data()->GetCarnivalCardData(GetParam().card);
  // Find the card's day, select it and tap the card's button.
  for (UICarnival::DayItem* tab : carnival->dayItems) {
    const auto& rows = tab->carnivalDayData->CardDataList();
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) continue;
    Tap(tab->NoSelectBg);
    break;
  }
  StepSeconds(1.5);
  UICarnival::Card* card = nullptr;
  // Searched only after the tab was tapped and the wait is over, since the cards on screen belong
  // to the selected day.
  for (UICarnival::Card* c : carnival->cards)
    if (c->carnivalCardData == row) card = c;
  ASSERT_NE(card, nullptr);
  // Runs the button's listener directly, so the card need not be scrolled into view.
  card->_bt->onClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(Panel<UICarnival>(), nullptr);
  std::vector<std::string> open;
  for (UIBase* panel : UI()->OpenPanels()) open.emplace_back(panel->gameObject()->name());
  // Looser than the check in TaskGoTest: the expected screen must be among the open panels, and
  // other new ones are not reported.
  EXPECT_NE(std::find(open.begin(), open.end(), GetParam().opened), open.end()) << GetParam().opened;
  // The events hub has several pages, so for the dungeon case the name alone is not enough; the
  // jump must also have chosen the dungeon page.
  if (UIEvents* events = Panel<UIEvents>()) {
    EXPECT_EQ(events->page, UIEvents::kDungeonPage);
  }
}

INSTANTIATE_TEST_SUITE_P(Carnival, CarnivalGoTest, ::testing::ValuesIn(kCarnivalGoes), testsupport::NameField{});

TEST_F(TaskScreensTest, FromHomeAPlayerClaimsACardAndAChestAndReadsTheRules) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::嘉年华)->DoUnlock();
  StepFrames(1);
  // Brings the card to its full count of 100, so that it is claimable and sorted to the front. The
  // activity starts at 25 and the claim adds 10, which gives the 35 expected below.
  GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::消耗体力100)->SetNowTaskCount(100);
  GameEntry::Carnival()->SetActivity(25);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/LeftGroup/Viewport/Content/BtnCarnival"));
  StepSeconds(1.5);
  UICarnival* carnival = Panel<UICarnival>();
  ASSERT_NE(carnival, nullptr);
  ASSERT_FALSE(carnival->cards.empty());
  ASSERT_EQ(carnival->cards.front()->carnivalCardData->ID, "消耗体力100") << "the ready card first";
  Tap(carnival->cards.front()->InteractionButton);
  EXPECT_EQ(GameEntry::Carnival()->Activity(), 35);
  ASSERT_NE(Panel<UIReward>(), nullptr);
  UI()->CloseUI<UIReward>();
  StepFrames(2);

  // Read after the card's claim, so that the 100 diamonds can come only from the chest.
  const double diamonds = GameEntry::Data()->Diamond();
  Tap(carnival->ProgressBar->Items().front()->_selfBt);
  EXPECT_EQ(GameEntry::Data()->Diamond(), diamonds + 100);
  UI()->CloseUI<UIReward>();
  StepFrames(2);

  Tap(carnival->TipButton);
  EXPECT_NE(UI()->GetUI<UICarnivalRule>(), nullptr);
}

TEST_F(TaskScreensTest, TheClaimedEquipmentPrizeOpensItsPreview) {
  GameEntry::Carnival()->SetActivity(150);
  // With prize 5 marked as already taken, a click on the equipment item must show its details
  // instead of granting it again.
  GameEntry::Carnival()->SetActiveHasGet(5, true);
  UICarnival* carnival = OpenCarnival();
  carnival->ProgressBar->EquipItem->OnClick();
  StepFrames(2);
  UIEquipmentDetail* detail = Panel<UIEquipmentDetail>();
  ASSERT_NE(detail, nullptr);
  const UIEquipmentDetailData* record = detail->Data();
  EXPECT_TRUE(record->IsPreview);
  EXPECT_EQ(record->EquipmentData->ID, "复活战袍");
  EXPECT_EQ(record->PreviewQuilty, record->EquipmentData->QuiltyColorIndex());
}

TEST_F(TaskScreensTest, UpgradeButtonsCountTheirTasks) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  // Setting the flags is followed by an explicit refresh of the bar, so that the new tabs can be
  // clicked.
  GameEntry::NavigationBar()->RefreshNavigationBar();
  GameEntry::Data()->SetCoin(100000);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  ASSERT_NE(Panel<UITalent>(), nullptr);
  const int hp = GameEntry::Talent()->CurTalentData()->HpLv();
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/HpButton"));
  EXPECT_EQ(GameEntry::Talent()->CurTalentData()->HpLv(), hp + 1);
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/AtkButton"));
  // The health and the attack upgrade count towards the same task, one each.
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::升级天赋), 2);

  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  StepFrames(kFps / 2);  // the slots slide in
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/Hero/WeaponContainer/UIEquipItem"));
  StepFrames(kFps / 2);
  const char* levelUp = "UIRoot/PopUI/UIEquipmentDetail/Background/Bottom/UpgradeButton";
  // The click itself succeeds even without enough stones. Only the upgrade is refused, and the
  // count has to stay at 0.
  ASSERT_TRUE(Click(levelUp));
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::装备强化), 0) << "too few stones: no upgrade, no count";
  GameEntry::Data()->AddEquipmentStone(100000);
  // The detail reads the wallet when it opens and when an item changes.
  GameEntry::UI()->CloseUI<UIEquipmentDetail>();
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/Hero/WeaponContainer/UIEquipItem"));
  StepFrames(kFps / 2);
  ASSERT_TRUE(Click(levelUp));
  ASSERT_TRUE(Click(levelUp));
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::装备强化), 2);
  // The same two upgrades also feed the carnival card; the refused first attempt is counted in
  // neither place.
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::装备强化10次)->NowTaskCount(), 2);
}

TEST_F(TaskScreensTest, TaskJumpSelectsTheTabWhereTheTaskAdvances) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  OpenTasks();
  // Goes through the button's listener and not through OnMoveClick, so the wiring of the button is
  // covered too.
  Item(TaskID::升级天赋)->btnMove->onClick().Invoke();
  StepFrames(1);
  EXPECT_EQ(Panel<UITask>(), nullptr);
  ASSERT_NE(Panel<UITalent>(), nullptr);
  // Finding the panel is not enough for a tab: it must also be the one being shown.
  EXPECT_TRUE(Panel<UITalent>()->IsShow());
}

// The names in opened must stand in the order in which the test below looks for the screens,
// because the two lists are compared element by element.
struct PlaceCase {
  const char* name;
  std::function<void()> jump;
  std::vector<std::string> opened;  // of the events hub, tower, pet, pet list and album screens
};

void TaskJump(TaskID id) { GameEntry::Task()->OnMoveClick(*GameEntry::Data()->GetTaskData(id)); }

// The table is built before any game has booted. The lambdas hold back the calls into GameEntry
// until the test runs jump().
const PlaceCase kPlaces[] = {
    {"tower task", [] { TaskJump(TaskID::参加挑战之塔); }, {"UIEvents", "UIChallengeTower"}},
    {"egg task", [] { TaskJump(TaskID::开启宠物蛋); }, {"UIPet"}},
    {"pet level task", [] { TaskJump(TaskID::宠物升级); }, {"UIPet", "UIPetList"}},
    {"album star card", [] { TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::藏品升星); }, {"UICollectible"}},
    {"gacha egg task through its daily twin",
     [] { TaskAdapter::GachaToTaskMove(GachaEventTaskID::开启宠物蛋); },
     {"UIPet"}},
    {"gacha dungeon task", [] { TaskAdapter::GachaToTaskMove(GachaEventTaskID::通过太阳神庙); }, {"UIEvents"}},
    {"carnival dungeon card", [] { TaskAdapter::CarnivalToTaskMove(CarnivalTaskID::挑战副本); }, {"UIEvents"}},
};

class TaskPlacesTest : public TaskScreensTest, public ::testing::WithParamInterface<PlaceCase> {};

// The jumps are called without any task or carnival panel open. Only the five screens asked for
// here are compared, so a different panel opening as well would go unnoticed.
TEST_P(TaskPlacesTest, AJumpOpensTheScreenWhereTheTaskAdvances) {
  GetParam().jump();
  StepFrames(2);
  std::vector<std::string> opened;
  if (Panel<UIEvents>()) opened.emplace_back("UIEvents");
  if (Panel<UIChallengeTower>()) opened.emplace_back("UIChallengeTower");
  if (Panel<UIPet>()) opened.emplace_back("UIPet");
  if (Panel<UIPetList>()) opened.emplace_back("UIPetList");
  if (Panel<UICollectible>()) opened.emplace_back("UICollectible");
  EXPECT_EQ(opened, GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Jumps, TaskPlacesTest, ::testing::ValuesIn(kPlaces), testsupport::NameField{});

}  // namespace
}  // namespace flowtest
