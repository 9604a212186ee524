// The daily-task and carnival panels in the booted game: home opens both, a
// task line claims what is ready and jumps where the rest advances (to a
// tab, or to a screen of another layer), and the upgrade buttons of the hero
// tabs count their tasks.
#include <gtest/gtest.h>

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
#include "engine/sdk/analytics.h"
#include "engine/ui/event_system.h"
#include "flow_fixture.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/carnival/ui_carnival.h"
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

class TaskScreensTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // The day's offers and announcements off the home screen; the bars stay.
    UI()->CloseAllPopUI();
    StepFrames(1);
  }

  void Tap(engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    StepFrames(2);
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }

  UITask* OpenTasks() {
    UITask* panel = UI()->OpenUI<UITask>(UILevel::PopUI);
    StepFrames(2);
    return panel;
  }
  const UITaskParts::Line& Line(TaskID id) const {
    for (const UITaskParts::Line& line : Panel<UITask>()->lines)
      if (line.task->TaskID() == id) return line;
    throw std::out_of_range("no line");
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
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/LeftGroup/Viewport/Content/BtnTask"));
  ASSERT_NE(Panel<UITask>(), nullptr);
  UI()->CloseUI<UITask>();
  StepFrames(1);
  ASSERT_TRUE(Click("UIRoot/Common/UIHome/LeftGroup/Viewport/Content/BtnCarnival"));
  EXPECT_NE(Panel<UICarnival>(), nullptr);
}

TEST_F(TaskScreensTest, TaskLineClaimsWhenReadyAndJumpsOtherwise) {
  OpenTasks();
  ASSERT_EQ(Panel<UITask>()->lines.size(), 12u);
  EXPECT_EQ(Line(TaskID::登录游戏).txtAct->text(), Loc("领取")) << "the start counted the log-in";
  EXPECT_EQ(Line(TaskID::消耗体力).txtAct->text(), Loc("前往"));
  EXPECT_EQ(Line(TaskID::消耗体力).txtCount->text(), "0/50");
  EXPECT_EQ(Line(TaskID::消耗体力).txtName->text().find("XX"), std::string::npos);

  // Each claim goes out as data point 25 with the task's ID under its one key.
  auto claimsSent = [] {
    std::vector<nlohmann::json> sent;
    for (const auto& r : engine::sdk::SDKBundle::Recent())
      if (r.kind == "custom" && r.name == "event_25") sent.push_back(r.values);
    return sent;
  };
  engine::sdk::SDKBundle::Reset();
  Tap(Line(TaskID::登录游戏).btnAct);
  EXPECT_TRUE(GameEntry::Data()->GetTaskData(TaskID::登录游戏)->HasGet());
  EXPECT_EQ(Line(TaskID::登录游戏).txtAct->text(), Loc("已领取"));
  EXPECT_EQ(Panel<UITask>()->txtDaily->text(), Loc("今日活跃度") + " 10");
  EXPECT_EQ(claimsSent(), (std::vector<nlohmann::json>{{"任务ID", "登录游戏"}}));
  Tap(Line(TaskID::登录游戏).btnAct);
  EXPECT_EQ(GameEntry::Task()->DailyActiveValue(), 10) << "a claimed line does nothing";
  EXPECT_EQ(claimsSent().size(), 1u) << "and sends nothing";

  // The progress made elsewhere shows at once.
  GameEntry::Task()->CompleteTask(TaskID::消耗体力, 7);
  StepFrames(1);
  EXPECT_EQ(Line(TaskID::消耗体力).txtCount->text(), "7/50");

  Tap(Line(TaskID::黑市).btnAct);
  StepFrames(1);
  EXPECT_EQ(Panel<UITask>(), nullptr) << "the jump closes the task panel";
  EXPECT_NE(Panel<UIBlackMarket>(), nullptr);
}

TEST_F(TaskScreensTest, CarnivalCardJumpsThroughItsDailyTwin) {
  GameEntry::Carnival()->NextResetTime();
  engine::Clock::SetFixed(engine::Clock::Now().AddDays(2));
  UICarnival* carnival = OpenCarnival();
  EXPECT_EQ(carnival->selectDay, 2) << "the newest open day";
  // Day 3's second card counts black-market purchases.
  Tap(carnival->cards[1].btnAct);
  StepFrames(1);
  EXPECT_EQ(Panel<UICarnival>(), nullptr);
  EXPECT_NE(Panel<UIBlackMarket>(), nullptr);
}

TEST_F(TaskScreensTest, UpgradeButtonsCountTheirTasks) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::Data()->GetGameSystemData(GameSystemID::装备)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  GameEntry::Data()->SetCoin(100000);
  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavTalent"));
  ASSERT_NE(Panel<UITalent>(), nullptr);
  const int hp = GameEntry::Talent()->CurTalentData()->HpLv();
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/HpButton"));
  EXPECT_EQ(GameEntry::Talent()->CurTalentData()->HpLv(), hp + 1);
  ASSERT_TRUE(Click("UIRoot/Common/UITalent/Background/AtkButton"));
  EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::升级天赋), 2);

  ASSERT_TRUE(Click("UIRoot/CanvasPanel/UINavigationBar/Bar/NavEquip"));
  StepFrames(kFps / 2);  // the slots slide in
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/Hero/WeaponContainer/UIEquipItem"));
  StepFrames(kFps / 2);
  const char* levelUp = "UIRoot/PopUI/UIEquipmentDetail/Background/Bottom/UpgradeButton";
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
  EXPECT_EQ(GameEntry::Data()->GetCarnivalCardData(CarnivalCardID::装备强化10次)->NowTaskCount(), 2);
}

TEST_F(TaskScreensTest, TaskJumpSelectsTheTabWhereTheTaskAdvances) {
  GameEntry::Data()->GetGameSystemData(GameSystemID::天赋)->SetIsUnlock(true);
  GameEntry::NavigationBar()->RefreshNavigationBar();
  OpenTasks();
  Tap(Line(TaskID::升级天赋).btnAct);
  StepFrames(1);
  EXPECT_EQ(Panel<UITask>(), nullptr);
  ASSERT_NE(Panel<UITalent>(), nullptr);
  EXPECT_TRUE(Panel<UITalent>()->IsShow());
}

struct PlaceCase {
  const char* name;
  std::function<void()> jump;
  std::vector<std::string> opened;  // of the events hub, tower, pet, pet list and album screens
};

void TaskJump(TaskID id) { GameEntry::Task()->OnMoveClick(*GameEntry::Data()->GetTaskData(id)); }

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
