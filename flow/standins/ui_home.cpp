/*
 * Builds the home screen and keeps its entry buttons and red dots in step with the game's state.
 * BuildTemplate makes a button for each row of kEntries and records the dots with their tests;
 * showing the screen, or an event it handles, then switches them on or off. The buttons are
 * matched to kEntries by index, so both must keep the same order. Start hands the next level to
 * the level manager and hides this screen from the callback.
 */
#include "flow/standins/ui_home.h"

#include <iterator>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/managers/red_point_manager.h"
#include "flow/standins/standin_widgets.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/tasks/ui_task.h"
#include "run/chapters/ui_act_box.h"
#include "run/chapters/ui_star_challenge.h"
#include "screens/hero/pass/ui_travel_pass.h"
#include "screens/hero/travel/ui_travel.h"

namespace Ostrel {

namespace {
// Three entries a row under Start, clear of the navigation bar on the shortest screen
// (room for four rows), with the middle of the screen left to the home screen itself.
constexpr engine::Vec2 kEntrySize{320, 120};
// RefreshEntries centres a row by subtracting 1 from the column, which fits three columns only;
// change both together.
constexpr int kEntriesPerRow = 3;
// Entries are 320 wide, so a step of 350 leaves 30 between neighbours.
constexpr float kEntryStepX = 350;
// Entries are 120 high, which leaves 13 between rows; four rows have their centres at -300, -433,
// -566 and -699.
constexpr float kEntryStepY = 133;
constexpr float kFirstEntryY = -300;

// Each instantiation is a plain function without arguments, so its address fits Entry::open in the
// constexpr table. Without a UI manager the tap does nothing.
template <class Panel>
void OpenPopup() {
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<Panel>(UILevel::PopUI);
}

// Wraps the call by panel ID in the argument-free form that Entry::open takes.
void OpenEvents() { OpenPanel(PanelID::UIEvents, UILevel::PopUI); }

// The systems the navigation bar does not open. The pet list has no row of its
// own; it goes with the pets. The pets and the album open from the equipment
// screen, whose buttons carry their TargetNames.
constexpr UIHome::Entry kEntries[] = {
    {GameSystemID::任务, "BtnTask", false, LocKey("每日任务"), &OpenPopup<UITask>},
    {GameSystemID::嘉年华, "BtnCarnival", false, LocKey("七日嘉年华"), &OpenPopup<UICarnival>},
    {GameSystemID::黑市, "BtnBlackMarket", false, LocKey("黑市"), &OpenPopup<UIBlackMarket>},
    // The events hub holds the tower, the mine and the dungeons.
    {GameSystemID::活动, "BtnEvents", false, LocKey("活动"), &OpenEvents},
    // Its row has no TargetName: the unlock is silent.
    {GameSystemID::星级挑战, "BtnStarChallenge", true, LocKey("星级挑战"), &OpenPopup<UIStarChallenge>},
    {GameSystemID::游历, "BtnTravel", false, LocKey("游历"), &OpenPopup<UITravel>},
};

// The entries with a red dot of their own, by system. The events hub's dot is
// its challenges' (the mine and the dungeons); the black market has no dot.
struct EntryRedPoint {
  GameSystemID system;
  // A const member function, because RefreshRedPoints calls it through a const pointer to the
  // manager.
  bool (RedPointManager::*shown)() const;
};
constexpr EntryRedPoint kEntryRedPoints[] = {
    {GameSystemID::任务, &RedPointManager::IsShowTaskRedPoint},
    {GameSystemID::嘉年华, &RedPointManager::IsShowCarnivalRedPoint},
    {GameSystemID::活动, &RedPointManager::IsShowEventRedPoint},
    {GameSystemID::星级挑战, &RedPointManager::IsShowStarChallengeRedPoint},
    {GameSystemID::游历, &RedPointManager::IsShowTravelRedPoint},
};

// Puts a dot in the button's upper right corner and returns it. This relies on Child running its
// callback before it returns, so that dot is bound by then. The dot ignores the pointer, which
// leaves the tap to the button.
engine::GameObject* AddRedPoint(UINode& button) {
  engine::GameObject* dot = nullptr;
  button.Child("RedPoint", [&](UINode& n) {
    n.Anchor(1, 1).At(-14, -14).Size(36, 36).Image().Color({0.9f, 0.15f, 0.15f, 1}).NoRaycast().Bind(dot);
  });
  return dot;
}
}  // namespace

// The span views a static table, so it stays valid for the whole run of the program.
std::span<const UIHome::Entry> UIHome::Entries() { return kEntries; }

engine::GameObject* UIHome::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, "UIHome").Stretch().Image().Color({0.25f, 0.42f, 0.62f, 1});
  auto* panel = root.Add<UIHome>();
  root.Child("Title",
             [](UINode& t) {
               t.Anchor(0.5f, 0.5f).At(0, 600).Size(900, 160).LocText("主页", 96).TextColor(engine::Color::White());
             })
      .Child("Level",
             [&](UINode& t) {
               t.Anchor(0.5f, 0.5f)
                   .At(0, 450)
                   .Size(900, 120)
                   .Text("", 64)
                   .TextColor(engine::Color::White())
                   .Bind(panel->txtLevel);
             })
      .Child("Start",
             [&](UINode& b) {
               b.Anchor(0.5f, 0.5f)
                   .At(0, 300)
                   .Size(420, 150)
                   .Button()
                   .Color(StandInWidgets::kButtonBlue)
                   .Bind(panel->btnStart)
                   .OnClick([panel] { panel->OnStartClick(); })
                   .Child("Label", [](UINode& l) {
                     l.Stretch().LocText("开始", 60).NoRaycast().TextColor(engine::Color::White());
                   });
             })
      // The chapter box has no system of its own: it is there from the first start on.
      .Child("BtnChapterBox",
             [&](UINode& b) {
               // 280 wide around -375, the button ends at -235, 25 short of Start's left edge at
               // -210. The travel pass button mirrors it on the right.
               b.Anchor(0.5f, 0.5f)
                   .At(-375, 300)
                   .Size(kEntrySize.x - 40, 150)
                   .Button()
                   .Color(StandInWidgets::kButtonBlue)
                   .Bind(panel->btnChapterBox)
                   .OnClick(&OpenPopup<UIACTBox>)
                   .Child("Label", [](UINode& l) {
                     l.Stretch(8, 4, 8, 4)
                         .LocText(LocKey("章节宝箱"), 48)
                         .BestFit(24, 48)
                         .NoRaycast()
                         .TextColor(engine::Color::White());
                   });
               panel->redPoints.push_back({AddRedPoint(b), &RedPointManager::IsShowChapterBoxRedPoint});
             })
      .Child("BtnTravelPass", [&](UINode& b) {
        b.Anchor(0.5f, 0.5f)
            .At(375, 300)
            .Size(kEntrySize.x - 40, 150)
            .Button()
            .Color(StandInWidgets::kButtonBlue)
            .Bind(panel->btnTravelPass)
            .OnClick([] { OpenPanel(PanelID::UITravelPass, UILevel::PopUI); })
            .Child("Label", [](UINode& l) {
              l.Stretch(8, 4, 8, 4)
                  .LocText(LocKey("冒险者通行证"), 48)
                  .BestFit(24, 48)
                  .NoRaycast()
                  .TextColor(engine::Color::White());
            });
        panel->redPoints.push_back({AddRedPoint(b), &RedPointManager::IsShowPassTravelRedPoint});
      });
  // Without the data manager the buttons are still built, under their plain names.
  DataManager* data = GameEntry::Data();
  for (const Entry& e : Entries()) {
    const GameSystemData* row = data ? data->GetGameSystemData(e.system) : nullptr;
    // A row's TargetName wins unless it is empty or the entry insists on its own name: the star
    // challenge is always BtnStarChallenge, while BtnTask is used only when the task row gives no
    // name.
    std::string name(row && !e.ownName && !row->TargetName.empty() ? std::string_view(row->TargetName) : e.plainName);
    root.Child(std::move(name), [&](UINode& b) {
      b.Anchor(0.5f, 0.5f)
          .Size(kEntrySize.x, kEntrySize.y)
          .Button()
          .Color(StandInWidgets::kButtonBlue)
          .OnClick(e.open)
          .Child("Label", [&](UINode& l) {
            l.Stretch(8, 4, 8, 4).LocText(e.labelKey, 48).BestFit(24, 48).NoRaycast().TextColor(engine::Color::White());
          });
      // Every entry adds its button, locked or not, so that entryButtons[i] belongs to
      // kEntries[i]. RefreshEntries depends on this.
      panel->entryButtons.push_back(b.Get<MyButton>());
      for (const EntryRedPoint& red : kEntryRedPoints)
        if (red.system == e.system) panel->redPoints.push_back({AddRedPoint(b), red.shown});
    });
  }
  return root.go();
}

// The events that should reach DoEvent; a new case there needs its ID in this list too.
std::span<const EventID> UIHome::HandledEvents() const {
  return EventList<EventID::UnlockNewSystem, EventID::CheckRedPoint, EventID::GetChapterReward,
                   EventID::RefreshDailyTask>;
}

// Only an unlock can change which entries show here, but each handled event may change a dot, so
// the dots are always tested again.
void UIHome::DoEvent(int eventID, const EventArgs& args) {
  UIBase::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::UnlockNewSystem)) RefreshEntries();
  RefreshRedPoints();
}

// Without the red-point service every dot is switched off.
void UIHome::RefreshRedPoints() {
  const RedPointManager* red = GameEntry::RedPoint();
  for (const RedPoint& r : redPoints)
    if (r.dot) r.dot->SetActive(red && (red->*r.shown)());
}

void UIHome::RefreshEntries() {
  // The travel pass follows its own offer test instead of a system's unlock, and keeps its fixed
  // place beside Start.
  if (btnTravelPass) btnTravelPass->gameObject()->SetActive(UITravelPass::IsOnOffer());
  DataManager* data = GameEntry::Data();
  int shown = 0;
  // Both bounds are checked because i indexes the buttons and the table alike.
  for (std::size_t i = 0; i < entryButtons.size() && i < std::size(kEntries); ++i) {
    MyButton* button = entryButtons[i];
    if (!button) continue;
    const GameSystemData* row = data ? data->GetGameSystemData(kEntries[i].system) : nullptr;
    // A system without a data row counts as locked, so its button is hidden.
    const bool unlocked = row && row->IsUnlock();
    button->gameObject()->SetActive(unlocked);
    // Locked entries leave before shown is raised, so they leave no gap in the rows.
    if (!unlocked) continue;
    const int column = shown % kEntriesPerRow;
    const int line = shown / kEntriesPerRow;
    button->transform()->set_anchoredPosition(
        {(static_cast<float>(column) - 1) * kEntryStepX, kFirstEntryY - static_cast<float>(line) * kEntryStepY});
    ++shown;
  }
}

// Unlocks, dots and the level may have changed while the screen was hidden, so all are read anew
// here.
void UIHome::OnShow() {
  UIBase::OnShow();
  IsShow = true;
  RefreshEntries();
  RefreshRedPoints();
  if (LevelManager* levels = GameEntry::Level(); levels && txtLevel)
    txtLevel->set_text(UtilExtension::AsLocalization("关卡") + " " + std::to_string(levels->PassedLevel() + 1));
}
void UIHome::OnHide() {
  UIBase::OnHide();
  IsShow = false;
}
// Clears the flag as OnHide does, so that a closed screen does not count as on show even if it was
// never hidden first.
void UIHome::OnClose() {
  UIBase::OnClose();
  IsShow = false;
}

// PassedLevel is passed on as the zero-based level index, and OnShow prints it plus one: with 3
// passed, the label says 4 and index 3 starts. The callback asks for the UI manager again when it
// runs.
void UIHome::OnStartClick() {
  LevelManager* levels = GameEntry::Level();
  if (!levels) return;
  levels->StartLevel(levels->PassedLevel(), [] {
    if (UIManager* ui = GameEntry::UI()) ui->HideUI<UIHome>();
  });
}

}  // namespace Ostrel
