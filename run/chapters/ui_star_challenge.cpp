/*
 * Lists the chapters with their three stars and lets the player replay an unlocked one.
 * UIStarChallenge::BuildTemplate lays out the screen; OnOpen calls BuildRows, which has the pooled
 * list create the rows and fills each through UIStarChallengeItem::Init. A row decides by IsLocked
 * whether it shows the lock or the conditions with the start button, and OnStartClick checks the
 * same rule before it starts the level and has the screen closed. The reward button opens the
 * milestone pop-up, and the CheckRedPoint event keeps the dot on that button current.
 */
#include "run/chapters/ui_star_challenge.h"

#include <algorithm>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/pool/pool_manager.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/levels/level_data.h"
#include "data/managers/level_manager.h"
#include "data/managers/red_point_manager.h"
#include "core/ui/palette.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "run/chapters/chapter_levels.h"
#include "run/chapters/ui_star_challenge_reward.h"

namespace Ostrel {

namespace {

constexpr float kRowWidth = 980;
// The top bar hangs 110 below the upper edge and is 200 high, so its lower edge is at 310 and the
// list begins 20 further down.
constexpr float kListTop = 330;
constexpr engine::Color kTopBar{0.2f, 0.24f, 0.42f, 1};
// The unlocked name is white and the locked one nearly black: a dark and a light background.
constexpr engine::Color kUnlocked{0.27f, 0.36f, 0.62f, 1};
constexpr engine::Color kLocked{0.64f, 0.65f, 0.7f, 1};
constexpr engine::Color kStarOff{0.05f, 0.05f, 0.09f, 1};
constexpr engine::Color kStart{0.25f, 0.6f, 0.3f, 1};
constexpr engine::Color kDone{0.45f, 0.9f, 0.45f, 1};
constexpr engine::Color kUndone{0.7f, 0.72f, 0.8f, 1};

// The conditions of the three stars, in star order.
constexpr std::string_view kConditionKeys[] = {"通关章节", "少于13回合通关", "生命80%以上通关"};

// "第一章 1" shown with its chapter part in the player's language.
std::string ChapterName(const LevelData& data) {
  // Only the part before the last space is a localization key; the rest is appended together with
  // its space. "第一章 1" gives the translation of "第一章" followed by " 1", while a name without a
  // space is looked up whole.
  std::string name = data.TrulyLevelName();
  const std::size_t space = name.rfind(' ');
  if (space == std::string::npos) return UtilExtension::AsLocalization(name);
  return UtilExtension::AsLocalization(name.substr(0, space)) + name.substr(space);
}

// A dark star with a gold one as its child. The child is the toggle's graphic, so switching the
// toggle shows or hides the gold over the dark. The toggle only displays the state and takes no
// input.
void Star(UINode& stars, int i, engine::ui::Toggle*& into) {
  stars.Child("Star" + std::to_string(i), [&](UINode& s) {
    s.Size(90, 90).Text("★", 64).NoRaycast().TextColor(kStarOff);
    into = s.Add<engine::ui::Toggle>();
    into->set_interactable(false);
    s.Child("On", [&](UINode& on) {
      on.Stretch().Text("★", 64).NoRaycast().TextColor(Palette::kGold);
      into->set_graphic(on.Get<engine::ui::Graphic>());
    });
  });
}

// Both marks lie in the same place at the left end, and Init activates exactly one of them. The
// label starts at 50 to clear the marks, which are 40 wide.
void Condition(UINode& marks, int i, UIStarChallengeItem* item) {
  marks.Child("Condition" + std::to_string(i), [&](UINode& line) {
    line.Size(420, 46);
    line.Child("objComplete",
               [&](UINode& m) {
                 m.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(40, 40).Text("✔", 36).NoRaycast().TextColor(kDone).Bind(
                     item->objComplete[static_cast<std::size_t>(i)]);
               })
        .Child("objUnComplete",
               [&](UINode& m) {
                 m.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(40, 40).Text("○", 32).NoRaycast().TextColor(kUndone).Bind(
                     item->objUnComplete[static_cast<std::size_t>(i)]);
               })
        .Child("Label", [&](UINode& t) {
          t.Stretch(50, 0, 0, 0)
              .LocText(kConditionKeys[i], 30, engine::ui::TextAnchor::MiddleLeft)
              .BestFit(16, 30)
              .NoRaycast()
              .TextColor(Palette::kText);
        });
  });
}

}  // namespace

// ------------------------------------------------------------------ a chapter row

engine::GameObject* UIStarChallengeItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kRowWidth, kHeight).Image().Color(kUnlocked);
  auto* item = root.Add<UIStarChallengeItem>();
  item->spBg = {kUnlocked, kLocked};
  root.Bind(item->imgBg);
  root.Child("txtName",
             [&](UINode& t) {
               t.Anchor(0, 1)
                   .Pivot(0, 1)
                   .At(30, -14)
                   .Size(520, 80)
                   .Text("", 48, engine::ui::TextAnchor::MiddleLeft)
                   .BestFit(24, 48)
                   .Bold()
                   .NoRaycast()
                   .TextColor(engine::Color::White())
                   .Bind(item->txtName);
             })
      .Child("Stars",
             [&](UINode& stars) {
               stars.Anchor(0, 0).Pivot(0, 0).At(30, 24).Size(300, 100).HLayout(6).KeepChildSizes();
               for (int i = 0; i < 3; ++i) Star(stars, i, item->Stars[static_cast<std::size_t>(i)]);
             })
      .Child("objLock",
             [&](UINode& lock) {
               lock.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-30, 0).Size(300, 130).Image().Color({0.36f, 0.37f, 0.44f, 1});
               lock.NoRaycast().Bind(item->objLock);
               lock.Child("Label", [](UINode& l) {
                 l.Stretch(10, 8, 10, 8)
                     .LocText("未解锁", 44)
                     .BestFit(22, 44)
                     .Bold()
                     .NoRaycast()
                     .TextColor(Palette::kText);
               });
             })
      .Child("objUnlock", [&](UINode& unlock) {
        unlock.Stretch().Bind(item->objUnlock);
        unlock.Child("Conditions", [&](UINode& marks) {
          // The block runs from x = 350 to 770 in a row 980 wide, and the start button begins at
          // 980 - 24 - 180 = 776; a wider block would run into the button.
          marks.Anchor(0, 0.5f).Pivot(0, 0.5f).At(350, -30).Size(420, 150).VLayout(4).KeepChildSizes();
          for (int i = 0; i < 3; ++i) Condition(marks, i, item);
        });
        // Inside the unlocked view, so that a locked row has no start button to tap.
        unlock.Child("btnStart", [&](UINode& b) {
          // The handler is attached once with the template and not in Init, so refilling a pooled
          // row doesn't add a second one. It reads Level when tapped and so starts the chapter of
          // the latest Init.
          b.Anchor(1, 0.5f)
              .Pivot(1, 0.5f)
              .At(-24, 0)
              .Size(180, 120)
              .Button()
              .Color(kStart)
              .Bind(item->btnStart)
              .OnClick([item] { item->OnStartClick(); });
          b.Child("Label", [](UINode& l) {
            l.Stretch(8, 6, 8, 6)
                .LocText("开始", 48)
                .BestFit(22, 48)
                .Bold()
                .NoRaycast()
                .TextColor(engine::Color::White());
          });
        });
      });
  return root.go();
}

// A chapter is open once PassedLevel has reached its index: with PassedLevel 2 the chapters 0 to 2
// are unlocked and 3 is locked. Without a LevelManager a row counts as locked.
bool UIStarChallengeItem::IsLocked() const {
  const LevelManager* levels = GameEntry::Level();
  return !levels || levels->PassedLevel() < Level;
}

// Sets each part for both outcomes, since a pooled row may still show the chapter it had before.
// Level is stored first because IsLocked reads it. data may be null, which leaves the name as the
// bare number and dot.
void UIStarChallengeItem::Init(int level, const LevelData* data, const LevelCondition& condition) {
  Level = level;
  if (txtName) txtName->set_text(std::to_string(level + 1) + "." + (data ? ChapterName(*data) : std::string()));
  const bool locked = IsLocked();
  // Same order as kConditionKeys: star i, mark i and text i have to describe the same condition.
  const bool stars[3] = {condition.IsComplete, condition.Round, condition.HP_PCT};
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    // A locked row shows no star, whatever its condition record says.
    const bool on = !locked && stars[i];
    if (Stars[i]) Stars[i]->SetIsOnWithoutNotify(on);
    if (objComplete[i]) objComplete[i]->SetActive(on);
    if (objUnComplete[i]) objUnComplete[i]->SetActive(!on);
  }
  if (imgBg) imgBg->set_color(spBg[locked ? 1 : 0]);
  if (txtName) txtName->set_color(locked ? kLockedName : engine::Color::White());
  if (objLock) objLock->SetActive(locked);
  if (objUnlock) objUnlock->SetActive(!locked);
}

void UIStarChallengeItem::OnStartClick() {
  LevelManager* levels = GameEntry::Level();
  // The button hides with the lock, but a locked chapter must not start by any other way either.
  if (!levels || IsLocked()) return;
  // The callback captures nothing and looks up the UIManager when it runs, so it doesn't depend on
  // this row, which may be back in its pool by then.
  levels->StartLevel(Level, [] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIStarChallenge>();
  });
}

// ------------------------------------------------------------------ the screen

engine::GameObject* UIStarChallenge::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UIStarChallenge>();
  root.Child("TopBar", [&](UINode& bar) {
    bar.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -110).Image().Color(kTopBar).NoRaycast();
    // The anchors stretch the bar across its parent, so a width of 0 here means no difference from
    // the parent's width; 200 is the height.
    bar.rect()->set_sizeDelta({0, 200});
    bar.Child("Title", [](UINode& t) {
      t.Size(520, 100).LocText("星级挑战", 64).BestFit(30, 64).Bold().NoRaycast().TextColor(kGold);
    });
    bar.Child("btnBack", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, 0).Size(200, 120).Button().Color(kClose).Bind(panel->btnBack);
      b.Child("Label", [](UINode& l) {
        l.Stretch(8, 6, 8, 6).LocText("返回", 48).BestFit(22, 48).Bold().NoRaycast().TextColor(engine::Color::White());
      });
    });
    bar.Child("TotalStar", [&](UINode& total) {
      total.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-30, 0).Size(220, 100);
      total.Child("Icon", [](UINode& s) {
        s.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(90, 90).Text("★", 64).NoRaycast().TextColor(kGold);
      });
      total.Child("txtTotalStar", [&](UINode& t) {
        t.Stretch(96, 0, 0, 0)
            .Text("", 56, engine::ui::TextAnchor::MiddleLeft)
            .BestFit(24, 56)
            .Bold()
            .NoRaycast()
            .TextColor(kText)
            .Bind(panel->txtTotalStar);
      });
    });
  });
  root.Child("btnReward", [&](UINode& b) {
    b.Anchor(1, 0).Pivot(1, 0).At(-40, 230).Size(300, 130).Button().Color(kButton).Bind(panel->btnReward);
    b.Child("Label", [](UINode& l) {
      l.Stretch(10, 8, 10, 8)
          .LocText("星级奖励", 48)
          .BestFit(22, 48)
          .Bold()
          .NoRaycast()
          .TextColor(engine::Color::White());
    });
    b.Child("RedPoint", [&](UINode& dot) {
      dot.Anchor(1, 1)
          .At(-12, -12)
          .Size(40, 40)
          .Image()
          .Color({0.9f, 0.15f, 0.15f, 1})
          .NoRaycast()
          .Bind(panel->RedPoint);
    });
  });
  root.Child("ChallengeView", [&](UINode& sv) {
    // The lower inset of 400 keeps the rows clear of the reward button, whose upper edge is at 230
    // + 130 = 360.
    sv.Stretch(40, 400, 40, kListTop);
    sv.VerticalScroll([&](UINode& c) {
        c.VLayout(20, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
        c.Get<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 10, 10});
        // The chapters come without a pop-in of their own.
        c.Add<PooledList<UIStarChallengeItem>>()->popInSeconds = 0;
        c.Bind(panel->_items);
      }).Bind(panel->ChallengeView);
  });
  return root.go();
}

// Names the event that DoEvent reacts to. UIStarChallengeRewardItem sends CheckRedPoint after a
// claim, so a claim in the pop-up updates the dot here.
std::span<const EventID> UIStarChallenge::HandledEvents() const { return EventList<EventID::CheckRedPoint>; }

void UIStarChallenge::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  RefreshTotalStar();
  if (btnBack)
    backListener_ = btnBack->onClick().AddListener([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  if (btnReward) rewardListener_ = btnReward->onClick().AddListener([this] { OnRewardClick(); });
}

// Rows and dot are brought up to date at every opening, while the star total is read in OnInit.
// The navigation bar call is matched by ExitUI in OnClose.
void UIStarChallenge::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  BuildRows();
  RefreshRedPoint();
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
}

void UIStarChallenge::RefreshTotalStar() {
  const LevelManager* levels = GameEntry::Level();
  if (txtTotalStar) txtTotalStar->set_text("x" + std::to_string(levels ? levels->CurStarCount() : 0));
}

void UIStarChallenge::RefreshRedPoint() {
  const RedPointManager* red = GameEntry::RedPoint();
  if (RedPoint) RedPoint->SetActive(red && red->IsShowStarChallengeRedPoint());
}

void UIStarChallenge::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::CheckRedPoint)) RefreshRedPoint();
}

void UIStarChallenge::OnRewardClick() {
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIStarChallengeReward>(UILevel::PopUI);
}

void UIStarChallenge::BuildRows() {
  const LevelManager* levels = GameEntry::Level();
  if (!levels || !_items) return;
  // The next chapter first (locked), then every unlocked one down to the first.
  const int top = std::min(levels->PassedLevel() + 1, ChapterLevels::Count() - 1);
  // Row 0 is the highest chapter. With PassedLevel 2 and 10 chapters top is 3, so four rows hold
  // chapters 3, 2, 1 and 0; with PassedLevel 9 the count caps top at 9 and no locked row appears.
  // An empty level list gives top -1 and no rows.
  _items->Build(top + 1, [this, top](UIStarChallengeItem& item, int row) {
    const int level = top - row;
    // The rows arrive over several frames, so the manager is fetched anew for each instead of
    // being captured; top stays as it was when the build began.
    const LevelManager* levels = GameEntry::Level();
    item.Init(level, ChapterLevels::At(level), levels ? levels->GetLevelCondition(level) : LevelCondition{});
    // Each new row scrolls the list to its bottom end.
    if (Content) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Content);
    // The rebuild has to come first: the position is a share of the scrollable height, which the
    // new row has just changed. 0 is the bottom, where the first chapter ends up.
    if (ChallengeView) ChallengeView->set_verticalNormalizedPosition(0);
  });
}

void UIStarChallenge::OnClose() {
  if (btnBack && backListener_) btnBack->onClick().RemoveListener(backListener_);
  if (btnReward && rewardListener_) btnReward->onClick().RemoveListener(rewardListener_);
  backListener_ = rewardListener_ = 0;
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
