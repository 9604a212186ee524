/*
 * Builds the home screen and keeps its buttons, red points, texts and countdown in step with the
 * player's progress. The template fills two lists, one tying buttons to game systems and one tying
 * dots to checks, and the later refreshes walk these lists. OnInit unfolds the side columns,
 * grants heroes and starts the music; OnShow redraws everything each time the screen comes back,
 * and events redraw parts in between. Taps mostly open other panels, while the start button begins
 * the next chapter and hides this screen.
 */
#include "hub/home/ui_home.h"

#include <cmath>
#include <string>
#include <utility>

#include "battle/hud/ui_player_item.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/localization/loc_key.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/levels/level_data.h"
#include "data/managers/level_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/tables/level_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/core/clock.h"
#include "engine/core/datetime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "hub/gradient/ui_gradient_rewards.h"
#include "hub/home/ui_home_setting.h"
#include "run/scene/bg_move_control.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;
using HubWidgets::kRedPointColor;

constexpr engine::Color kFeature{0.2f, 0.36f, 0.62f, 0.92f};
constexpr float kFeatureSize = 170;
constexpr float kColumnSpacing = 10;
// Under the resource bar, clear of the level line and the pass card between the columns.
constexpr float kColumnTop = -300;
constexpr float kRowButtonWidth = 250;
constexpr float kRowButtonHeight = 130;

std::string Localized(std::string_view key) { return UtilExtension::AsLocalization(key); }

// "第一章 1" with its chapter part in the player's language.
std::string ChapterName(const LevelData& level) {
  std::string name = level.TrulyLevelName();
  // The tail keeps its space, so the parts join as they were. A name without a space is looked up
  // whole.
  const std::size_t space = name.rfind(' ');
  if (space == std::string::npos) return Localized(name);
  return Localized(name.substr(0, space)) + name.substr(space);
}

// For panels whose class is known here; the others are opened by their PanelID through Open.
// Without a UI manager the tap does nothing.
template <class Panel>
void OpenPopup() {
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<Panel>(UILevel::PopUI);
}

void Open(PanelID id) { OpenPanel(id, UILevel::PopUI); }

engine::GameObject* AddRedPoint(UINode& button, float size = 36) {
  engine::GameObject* dot = nullptr;
  button.Child("RedPoint", [&](UINode& n) {
    // Starts hidden, as CheckRedPoint decides what shows, and lets taps through to the button
    // under it. The builder runs inside Child, so the pointer is set by the time it is returned.
    n.Anchor(1, 1).At(-14, -14).Size(size, size).Image().Color(kRedPointColor).NoRaycast().Active(false).Bind(dot);
  });
  return dot;
}

// A feature button of the columns and the bottom: the system's name on a plate.
MyButton* Feature(UINode& parent, std::string name, std::string_view labelKey, engine::Vec2 size,
                  std::function<void()> click, engine::GameObject** dot) {
  MyButton* button = nullptr;
  parent.Child(std::move(name), [&](UINode& b) {
    // Sets the size but no position: in a column the layout places the button, and the bottom
    // buttons are placed by their caller.
    b.Size(size.x, size.y).Button().Color(kFeature).Bind(button).OnClick(std::move(click));
    b.Child("Label", [&](UINode& l) {
      l.Stretch(4, 4, 4, 4);
      l.LocText(labelKey, 34).BestFit(18, 34).Bold().NoRaycast().TextColor(engine::Color::White());
    });
    // A null dot means a button without a red point. Otherwise the caller's variable is
    // overwritten, so it must be stored before the same variable is passed to the next Feature.
    if (dot) *dot = AddRedPoint(b);
  });
  return button;
}

// A column at a side of the screen: a scroll view of feature buttons whose
// toggle hangs under it, so it follows the column's height.
UINode& BuildColumn(UINode& root, const char* name, bool left, UIHome::Column& column,
                    const std::function<void(UINode& content)>& fill, std::function<void()> toggle) {
  root.Child(name, [&](UINode& g) {
    // One set of numbers serves both sides: the left column hangs from the left edge 16 units in,
    // and the right one is its mirror image.
    g.Anchor(left ? 0.f : 1.f, 1)
        .Pivot(left ? 0.f : 1.f, 1)
        .At(left ? 16.f : -16.f, kColumnTop)
        .Size(UIHome::kColumnWidth, UIHome::kColumnFolded);
    // This rectangle, the content, the scroll view, the arrow and the dot are what ToggleColumn
    // and ExpandColumn work on later.
    column.rect = g.rect();
    g.VerticalScroll([&](UINode& c) {
      c.VLayout(kColumnSpacing, TextAnchor::UpperCenter).KeepChildSizes();
      column.content = c.rect();
      // The buttons are added inside the scroll content, so its vertical layout stacks them and
      // they scroll together.
      fill(c);
    });
    column.scroll = g.Get<engine::ui::ScrollRect>();
    // Folded at first: the opening unfolds it, arrow and all.
    column.scroll->set_enabled(false);
    g.Child("btnGroupControl", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 1).At(0, -6).Size(120, 64).Button().Color(Palette::kTabOff).Bind(column.toggle);
      b.OnClick(std::move(toggle));
      b.Child("Arrow", [&](UINode& a) {
        a.Stretch(30, 8, 30, 8).Image("Bt_gozy_sj1").NoRaycast();
        column.arrow = a.Get<engine::ui::Image>();
      });
      // Stands for the dots of the column's buttons while it is folded.
      column.redPoint = AddRedPoint(b, 30);
    });
  });
  return root;
}

void BuildTop(UINode& root, UIHome* panel) {
  // The texts here are built empty and filled by RefreshTexts.
  root.Child("LevelName", [&](UINode& t) {
    t.Anchor(0.5f, 1).At(0, -200).Size(660, 90);
    t.Text("", 60).BestFit(30, 60).Bold().TextColor(Palette::kGold).NoRaycast().Bind(panel->LevelName);
  });
  root.Child("LevelSurviveDay", [&](UINode& t) {
    t.Anchor(0.5f, 1).At(0, -275).Size(660, 56);
    t.Text("", 40).BestFit(20, 40).TextColor(Palette::kText).NoRaycast().Bind(panel->LevelSurviveDay);
  });
  root.Child("btnSetting", [&](UINode& b) {
    b.Anchor(1, 1).Pivot(1, 1).At(-24, -150).Size(120, 120).Button().Color(Palette::kTabOff).Bind(panel->btnSetting);
    b.OnClick([] {
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIHomeSetting>(UILevel::CanvasPanel);
    });
    b.Child("Label",
            [](UINode& l) { l.Stretch(6, 6, 6, 6).Text("\u2699", 72).TextColor(engine::Color::White()).NoRaycast(); });
  });
  // The pass card carries the chapter's progress: its number, the best day of its days and the pass's time left.
  root.Child("BtnTravelPass", [&](UINode& b) {
    // Hangs from its top edge, from 320 to 470 below the top of the screen. RefreshButtons decides
    // whether it shows.
    b.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -320)
        .Size(600, 150)
        .Button()
        .Color(Palette::kCard)
        .Bind(panel->btnTravelPass);
    b.OnClick([panel] { panel->OnTravelPassClick(); });
    b.Child("txtPassLv", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(14, 0).Size(110, 110).Image().Color(Palette::kButton).NoRaycast();
      t.Child("Text", [&](UINode& n) {
        n.Stretch().Text("1", 56).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(panel->txtPassLv);
      });
    });
    b.Child("Title", [](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(140, -8).Size(300, 50);
      t.LocText(LocKey("冒险者通行证"), 36, TextAnchor::MiddleLeft)
          .BestFit(18, 36)
          .Bold()
          .TextColor(Palette::kGold)
          .NoRaycast();
    });
    b.Child("txtTravelPassCd", [&](UINode& t) {
      t.Anchor(1, 1).Pivot(1, 1).At(-40, -8).Size(150, 50);
      t.Text("", 32, TextAnchor::MiddleRight)
          .BestFit(16, 32)
          .TextColor(Palette::kMuted)
          .NoRaycast()
          .Bind(panel->txtTravelPassCd);
    });
    b.Child("Progress", [&](UINode& p) {
      p.Anchor(0, 0).Pivot(0, 0).At(140, 16).Size(440, 56).Image().Color(Palette::kCardInner).NoRaycast();
      p.Child("imgPassProgress", [&](UINode& f) {
        // Filled from 0; RefreshTexts sets the share of days reached.
        f.Stretch(3, 3, 3, 3)
            .Image()
            .Color(Palette::kTabOn)
            .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
            .NoRaycast();
        panel->imgPassProgress = f.Get<engine::ui::Image>();
      });
      p.Child("txtPassProgress", [&](UINode& t) {
        t.Stretch().Text("", 34).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(panel->txtPassProgress);
      });
    });
    // Kept in a member because its entry in the red point list is added at the end of
    // BuildTemplate.
    panel->PassRedPoint = AddRedPoint(b);
  });
}

void BuildScene(UINode& root, UIHome* panel) {
  root.Child("Scene", [&](UINode& scene) {
    scene.Anchors({0, 0.5f}, {1, 0.5f}).At(0, 20);
    // The anchors span the screen's width, so a width of 0 here means exactly as wide as the
    // screen, with a fixed height of 640.
    scene.rect()->set_sizeDelta({0, 640});
    scene.Child("BgMoveControl", [&](UINode& bg) {
      // Cuts the moving layers off at the edges of the strip.
      bg.Stretch().Add<engine::ui::RectMask2D>();
      static constexpr BgLayerLook kLayers[] = {{"Back", 150, 420, 40, {0.55f, 0.7f, 0.85f, 1}},
                                                {"Middle", 0, 360, 20, {0.45f, 0.62f, 0.45f, 1}},
                                                {"Forword", -200, 240, 10, {0.55f, 0.45f, 0.3f, 1}}};
      // Built before the player, who is therefore drawn in front of the layers.
      panel->BgMoveControl = ::Ostrel::BgMoveControl::Build(bg, kLayers);
      // A little right of the middle, so the pets walking behind stay clear of the left column.
      bg.Child("UIPlayerItem", [&](UINode& p) {
        p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(90, 80).Size(320, 360);
        panel->PlayerItem = UIPlayerItem::BuildWidget(p);
      });
    });
  });
}

void BuildBottom(UINode& root, UIHome* panel) {
  // Above the navigation bar (200): the start with the bag and the events at its sides, and a row of features.
  root.Child("Start", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 240).Size(440, 180).Button().Color(Palette::kButton).Bind(panel->btnStart);
    b.OnClick([panel] { panel->OnStartClick(); });
    b.Child("Label", [](UINode& l) {
      l.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -12);
      // The width is relative to the button: 440 less 20 leaves 420 for the label.
      l.rect()->set_sizeDelta({-20, 96});
      l.LocText(LocKey("开始"), 68).BestFit(34, 68).Bold().NoRaycast().TextColor(engine::Color::White());
    });
    b.Child("Energy", [&](UINode& e) {
      e.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(300, 60).HLayout(6);
      e.Child("Icon",
              [](UINode& i) { i.Size(48, 60).Text("\u26A1", 44).TextColor(engine::Color::White()).NoRaycast(); });
      e.Child("txtEnergy", [&](UINode& t) {
        // The number is a stand-by until RefreshEnergy writes the cost on the first show.
        t.Size(120, 60).Text("5", 46, TextAnchor::MiddleLeft).Bold().NoRaycast().Bind(panel->txtEnergy);
      });
    });
  });
  engine::GameObject* dot = nullptr;
  panel->btnPack = Feature(
      root, "BtnBag", LocKey("背包"), {200, 180}, [] { Open(PanelID::UIInventory); }, nullptr);
  // Wraps the finished button again to place it, as Feature leaves the position open. Bag and
  // events stand at the same height as the start, 240 above the bottom.
  Node(panel->btnPack->gameObject()).Anchor(0, 0).Pivot(0, 0).At(30, 240);
  panel->btnEvents = Feature(
      root, "BtnEvents", LocKey("活动"), {200, 180}, [panel] { panel->OnEventClick(); }, &dot);
  Node(panel->btnEvents->gameObject()).Anchor(1, 0).Pivot(1, 0).At(-30, 240);
  // The list takes a copy of the pointer, so the variable is free for the next button. The check
  // is stored as a member function and called in CheckRedPoint.
  panel->redPoints.push_back({dot, &RedPointManager::IsShowEventRedPoint});

  // The row over the start; the chapter box is always there.
  const float rowY = 240 + 180 + 30;
  panel->btnTravel = Feature(
      root, "BtnTravel", LocKey("游历"), {kRowButtonWidth, kRowButtonHeight}, [] { Open(PanelID::UITravel); }, &dot);
  // The row stands at 450: the start begins at 240, is 180 high and has 30 units of air above it.
  // The three centres lie at -280, 0 and 280, which leaves 30 between buttons 250 wide.
  Node(panel->btnTravel->gameObject()).Anchor(0.5f, 0).Pivot(0.5f, 0).At(-(kRowButtonWidth + 30), rowY);
  panel->redPoints.push_back({dot, &RedPointManager::IsShowTravelRedPoint});
  panel->btnChapterBox = Feature(
      root, "BtnChapterBox", LocKey("章节宝箱"), {kRowButtonWidth, kRowButtonHeight}, [] { Open(PanelID::UIACTBox); },
      &dot);
  Node(panel->btnChapterBox->gameObject()).Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, rowY);
  panel->redPoints.push_back({dot, &RedPointManager::IsShowChapterBoxRedPoint});
  panel->btnStarChallenge = Feature(
      root, "BtnStarChallenge", LocKey("星级挑战"), {kRowButtonWidth, kRowButtonHeight},
      [] { Open(PanelID::UIStarChallenge); }, &dot);
  Node(panel->btnStarChallenge->gameObject()).Anchor(0.5f, 0).Pivot(0.5f, 0).At(kRowButtonWidth + 30, rowY);
  panel->redPoints.push_back({dot, &RedPointManager::IsShowStarChallengeRedPoint});
}

}  // namespace

engine::GameObject* UIHome::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIHome>();
  // Added first so that everything else is drawn over it.
  root.Child("Background", [&](UINode& b) { b.Stretch().Image().Color(Palette::kScreen).Bind(panel->Background); });
  BuildScene(root, panel);
  BuildTop(root, panel);
  BuildBottom(root, panel);

  constexpr engine::Vec2 kSquare{kFeatureSize, kFeatureSize};
  engine::GameObject* dot = nullptr;
  BuildColumn(
      root, "LeftGroup", true, panel->LeftGroup,
      [&](UINode& c) {
        // The click handlers hold their own copy of the panel pointer, because they run long after
        // this function has returned. The builder around them may capture by reference, as it is
        // run at once.
        panel->btnTask = Feature(
            c, "BtnTask", LocKey("每日任务"), kSquare, [] { Open(PanelID::UITask); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowTaskRedPoint});
        panel->btnCarnival = Feature(
            c, "BtnCarnival", LocKey("七日嘉年华"), kSquare, [panel] { panel->OnCarnivalClick(); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowCarnivalRedPoint});
        panel->btnGradientRewards = Feature(
            c, "BtnGradient", LocKey("特惠好礼"), kSquare, [panel] { panel->OnGradientRewardClick(); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowGradientRedPoint});
        panel->btnGiftPack = Feature(
            c, "BtnGiftPack", LocKey("新手礼包"), kSquare, [] { Open(PanelID::UIGiftPack); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowGiftPackRedPoint});
      },
      [panel] { panel->OnLeftGroupClick(); });
  BuildColumn(
      root, "RightGroup", false, panel->RightGroup,
      [&](UINode& c) {
        panel->btnDaily = Feature(
            c, "BtnDailyReward", LocKey("签到"), kSquare, [] { Open(PanelID::UIDailyReward); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowDailyRewardRedPoint});
        panel->btnCard = Feature(
            c, "BtnVipCard", LocKey("特权卡"), kSquare, [] { Open(PanelID::UIVipCard); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowVipCardRedPoint});
        panel->btnBlackMarket = Feature(
            c, "BtnBlackMarket", LocKey("黑市"), kSquare, [] { Open(PanelID::UIBlackMarket); }, nullptr);
        panel->btnGacha = Feature(
            c, "BtnGacha", LocKey("硬币抽奖"), kSquare, [] { Open(PanelID::UIGacha); }, &dot);
        panel->redPoints.push_back({dot, &RedPointManager::IsShowGachaRedPoint});
      },
      [panel] { panel->OnRightGroupClick(); });
  panel->redPoints.push_back({panel->PassRedPoint, &RedPointManager::IsShowPassTravelRedPoint});

  // Filled once the buttons exist. The chapter box and the gradient offers have no entry, so
  // RefreshButtons leaves them visible; the pass card and the gift pack follow rules of their own
  // there.
  panel->gates = {{panel->btnTravel, GameSystemID::游历},    {panel->btnStarChallenge, GameSystemID::星级挑战},
                  {panel->btnTask, GameSystemID::任务},      {panel->btnDaily, GameSystemID::签到},
                  {panel->btnCard, GameSystemID::特权卡},    {panel->btnBlackMarket, GameSystemID::黑市},
                  {panel->btnPack, GameSystemID::背包},      {panel->btnEvents, GameSystemID::活动},
                  {panel->btnGacha, GameSystemID::硬币抽奖}, {panel->btnCarnival, GameSystemID::嘉年华}};
  return root.go();
}

// ------------------------------------------------------------------ lifecycle

std::span<const EventID> UIHome::HandledEvents() const {
  // Each of these has a case in DoEvent; a new event needs a place in both.
  return EventList<EventID::RefreshDataUI, EventID::RefreshDailyTask, EventID::GetChapterReward,
                   EventID::RefreshDailyReward, EventID::RefreshTotalLevelStarCount, EventID::CheckRedPoint,
                   EventID::UnlockNewSystem, EventID::LanguageChanged>;
}

void UIHome::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshDataUI:
      RefreshEnergy();
      if (btnGiftPack) {
        const IAPManager* iap = GameEntry::IAP();
        // Hidden once the claims reach kGiftPackClaims, and shown when there is no purchase
        // manager. RefreshButtons holds the same rule, and the two must stay alike.
        btnGiftPack->gameObject()->SetActive(!iap || iap->GiftPackTimes() < kGiftPackClaims);
      }
      break;
    // These four can change what a red point shows. They send the general check as an event
    // instead of calling the method, so other listeners hear it too; it returns here through the
    // next case.
    case EventID::RefreshDailyTask:
    case EventID::GetChapterReward:
    case EventID::RefreshDailyReward:
    case EventID::RefreshTotalLevelStarCount: EventManager::Send(EventID::CheckRedPoint); break;
    case EventID::CheckRedPoint: CheckRedPoint(); break;
    // A system unlocked while home is in front gets its button at once, where its announcement looks for it.
    case EventID::UnlockNewSystem:
      RefreshButtons();
      CheckRedPoint();
      break;
    case EventID::LanguageChanged: RefreshTexts(); break;
    default: break;
  }
}

void UIHome::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // A new template is folded, so the two toggles unfold the columns and turn their arrows. The
  // ExpandColumn calls after them make sure of the open size and the hidden summary dot whatever
  // state the toggles found.
  OnLeftGroupClick();
  OnRightGroupClick();
  ExpandColumn(LeftGroup);
  ExpandColumn(RightGroup);
  GrantTravelers();
  if (AudioManager* audio = GameEntry::Audio()) audio->PlayMusic(kMusic, true);
}

void UIHome::GrantTravelers() {
  const LevelManager* levels = GameEntry::Level();
  DataManager* data = GameEntry::Data();
  if (!levels || !data) return;
  const int passed = levels->PassedLevel();
  // Tests for at least this chapter, so a player already past it gets the hero as well. The HasGet
  // test makes repeated calls harmless: the hero is granted and the system's unlock asked for just
  // once.
  if (passed >= kFirstHeroChapter)
    if (const TravelerData* steve = data->GetTravelerData(TravelerID::史蒂夫); steve && !steve->HasGet()) {
      steve->SetHasGet(true);
      if (GameManager* gm = GameEntry::GM()) gm->UnlockSystemWhenBackHome(GameSystemID::冒险者);
    }
  if (passed >= kSecondHeroChapter)
    if (const TravelerData* ares = data->GetTravelerData(TravelerID::阿瑞斯); ares && !ares->HasGet())
      ares->SetHasGet(true);
}

void UIHome::OnShow() {
  UIBaseOf::OnShow();
  IsShow = true;
  // A run hides this screen and plays its own music; coming back shows the
  // kept screen without its init, so its music is brought back here.
  if (AudioManager* audio = GameEntry::Audio(); audio && engine::Audio::Get().CurrentMusic() != kMusic)
    audio->PlayMusic(kMusic, true);
  if (PlayerItem) PlayerItem->Init(true);
  LevelManager* levels = GameEntry::Level();
  DataManager* data = GameEntry::Data();
  const LevelData* level = levels ? levels->DefaultLevelData() : nullptr;
  if (BgMoveControl && level && data) {
    // A missing theme row skips Init alone; the walk still starts.
    if (const LevelThemeData* theme = data->GetLevelThemeData(level->ThemeID)) BgMoveControl->Init(*theme);
    BgMoveControl->DoWalk();
  }
  RefreshTexts();
  CheckRedPoint();
  RefreshEnergy();
  // Must run before the countdown is considered below, because it decides whether the pass card is
  // active.
  RefreshButtons();
  // Stops a countdown left from an earlier show, so that two never run side by side.
  engine::StopRoutine(this, "RefreshCd");
  if (btnTravelPass && btnTravelPass->gameObject()->activeSelf()) engine::StartRoutine(this, "RefreshCd", RefreshCd());
}

void UIHome::OnHide() {
  UIBaseOf::OnHide();
  IsShow = false;
}

void UIHome::OnClose() {
  IsShow = false;
  // Clears the tweens cached for the whole type, not for one object.
  TweenCacheHelper::ClearTypeCache<UIHome>();
  UIBaseOf::OnClose();
}

// ------------------------------------------------------------------ drawing

void UIHome::RefreshButtons() {
  DataManager* data = GameEntry::Data();
  auto unlocked = [data](GameSystemID id) {
    // Missing data or a missing row counts as locked, so the button stays hidden.
    const GameSystemData* row = data ? data->GetGameSystemData(id) : nullptr;
    return row && row->IsUnlock();
  };
  for (const Gate& g : gates)
    if (g.button) g.button->gameObject()->SetActive(unlocked(g.system));
  const LevelManager* levels = GameEntry::Level();
  // The pass needs at least one passed chapter and time left on it.
  if (btnTravelPass)
    btnTravelPass->gameObject()->SetActive(levels && levels->PassedLevel() > 0 && TravelPassSeconds() > 0);
  if (btnGiftPack) {
    const IAPManager* iap = GameEntry::IAP();
    btnGiftPack->gameObject()->SetActive(!iap || iap->GiftPackTimes() < kGiftPackClaims);
  }
  // Hides the column with its toggle when none of its four buttons is unlocked. A button added to
  // the column must join this test. The left column needs none, as its gradient button has no
  // gate.
  if (RightGroup.rect)
    RightGroup.rect->gameObject()->SetActive(unlocked(GameSystemID::签到) || unlocked(GameSystemID::特权卡) ||
                                             unlocked(GameSystemID::黑市) || unlocked(GameSystemID::硬币抽奖));
}

void UIHome::RefreshTexts() {
  LevelManager* levels = GameEntry::Level();
  if (!levels) return;
  const int passed = levels->PassedLevel();
  const LevelData* level = levels->DefaultLevelData();
  // Chapters count from 0 and are shown from 1: with 3 passed, the line starts with "4." and the
  // current chapter's name follows.
  if (LevelName) LevelName->set_text(std::to_string(passed + 1) + "." + (level ? ChapterName(*level) : std::string()));
  const int best = levels->GetLevelMaxDay(passed);
  if (LevelSurviveDay) {
    std::string line = Localized("最高生存天数X天");
    // Searches the localized text for "XX" and puts the best day there; a text without it is shown
    // unchanged.
    if (const auto at = line.find("XX"); at != std::string::npos) line.replace(at, 2, std::to_string(best));
    LevelSurviveDay->set_text(line);
  }
  const LevelData* days = levels->GetLevelData(passed);
  const int dayCount = days ? static_cast<int>(days->Days.size()) : 0;
  if (txtPassLv) txtPassLv->set_text(std::to_string(passed + 1));
  // A best day of 15 out of 60 fills a quarter of the bar. A chapter without days gives 0 rather
  // than a division by zero.
  if (imgPassProgress)
    imgPassProgress->set_fillAmount(dayCount > 0 ? static_cast<float>(best) / static_cast<float>(dayCount) : 0.f);
  if (txtPassProgress)
    txtPassProgress->set_text(std::to_string(best) + "/" + std::to_string(dayCount) + " " + Localized("天"));
  if (txtTravelPassCd) {
    // Written here too, not just by the countdown, so a change of language shows at once.
    const long long left = TravelPassSeconds();
    txtTravelPassCd->set_text(left > 0 ? UtilFormat::Second2DH(static_cast<int>(left), Localized("天"), Localized("时"))
                                       : std::string());
  }
}

void UIHome::RefreshEnergy() {
  if (!txtEnergy) return;
  const DataManager* data = GameEntry::Data();
  const std::string cost = std::to_string(kRunEnergy);
  // What is shown is the cost of a run, not the player's energy. It turns to the warning colour
  // when the energy is below the cost; an equal amount is enough.
  if (data && data->CurEnergy() < kRunEnergy)
    txtEnergy->set_text(ColorHelper::ToColorText(cost, ColorHelper::EColorType::DangerousText));
  else txtEnergy->set_text(cost);
}

void UIHome::CheckRedPoint() {
  const RedPointManager* red = GameEntry::RedPoint();
  // Without a manager the dots go dark, since each one needs a check that says yes.
  for (const RedPoint& r : redPoints)
    if (r.dot) r.dot->SetActive(red && (red->*r.shown)());
}

long long UIHome::TravelPassSeconds() {
  const GameManager* gm = GameEntry::GM();
  const double initDate = gm ? gm->InitDate() : 0;
  // The start is stored as an OLE Automation date, a count of days, and the pass ends
  // kTravelPassDays later.
  const engine::DateTime end = engine::DateTime::FromOADate(initDate).AddDays(kTravelPassDays);
  const double left = (end - engine::Clock::Now()).TotalSeconds();
  // Rounds down and stops at 0: 59.9 seconds give 59, and the last half second already counts as
  // over.
  return left > 0 ? static_cast<long long>(std::floor(left)) : 0;
}

// Rewrites the time left once a second. When it reaches 0 it hides the card and ends by itself; a
// later OnShow starts it again if the card is active.
engine::Routine UIHome::RefreshCd() {
  for (;;) {
    const long long left = TravelPassSeconds();
    if (left <= 0) {
      if (btnTravelPass) btnTravelPass->gameObject()->SetActive(false);
      co_return;
    }
    if (txtTravelPassCd)
      txtTravelPassCd->set_text(UtilFormat::Second2DH(static_cast<int>(left), Localized("天"), Localized("时")));
    // Waits in real time, so a paused or slowed game clock does not hold the countdown back.
    co_await engine::WaitRealSeconds(1);
  }
}

// ------------------------------------------------------------------ columns

void UIHome::ToggleColumn(Column& column, bool (RedPointManager::*summary)() const) {
  if (!column.rect || !column.scroll) return;
  AtlasManager* atlas = GameEntry::Atlas();
  // The scroll view's enabled flag is also the record of whether the column is unfolded; there is
  // no separate one.
  if (column.scroll->enabled()) {
    column.scroll->set_enabled(false);
    // Back to the top before folding. With scrolling off, the player could not bring the first
    // buttons back into view.
    if (column.content) column.content->set_anchoredPosition({0, 0});
    column.rect->set_sizeDelta({kColumnWidth, kColumnFolded});
    if (column.arrow && atlas) column.arrow->set_sprite(atlas->LoadSprite(AtlasType::UIPanelAtlas, "Bt_gozy_sj1"));
    const RedPointManager* red = GameEntry::RedPoint();
    // The summary dot matters while folded, when buttons with dots of their own may be out of
    // sight; ExpandColumn hides it again.
    if (column.redPoint) column.redPoint->SetActive(red && (red->*summary)());
  } else {
    ExpandColumn(column);
    // ExpandColumn leaves the arrow alone, so it is turned here.
    if (column.arrow && atlas) column.arrow->set_sprite(atlas->LoadSprite(AtlasType::UIPanelAtlas, "Bt_gozy_sj2"));
  }
}

void UIHome::ExpandColumn(Column& column) {
  if (!column.rect || !column.scroll) return;
  column.scroll->set_enabled(true);
  // Sets the open state outright instead of switching it, so calling it on an unfolded column
  // changes nothing.
  column.rect->set_sizeDelta({kColumnWidth, kColumnUnfolded});
  if (column.redPoint) column.redPoint->SetActive(false);
}

void UIHome::OnLeftGroupClick() { ToggleColumn(LeftGroup, &RedPointManager::IsShowHomeLeftGroupRedPoint); }
void UIHome::OnRightGroupClick() { ToggleColumn(RightGroup, &RedPointManager::IsShowHomeRightGroupRedPoint); }

// ------------------------------------------------------------------ buttons

void UIHome::OnStartClick() {
  LevelManager* levels = GameEntry::Level();
  if (!levels) return;
  // The count of passed chapters, starting from 0, is also the index of the next one to play. Home
  // is hidden from the callback rather than closed, and the callback captures nothing, so it does
  // not depend on this panel.
  levels->StartLevel(levels->PassedLevel(), [] {
    if (UIManager* ui = GameEntry::UI()) ui->HideUI<UIHome>();
  });
}

// The offers of the day as they stand: the list's own default.
void UIHome::OnGradientRewardClick() { OpenPopup<UIGradientRewards>(); }
void UIHome::OnCarnivalClick() { Open(PanelID::UICarnival); }
void UIHome::OnTravelPassClick() { Open(PanelID::UITravelPass); }

// The hub closes home when it shows: nothing here may touch this panel after the open.
void UIHome::OnEventClick() {
  IsShow = false;
  Open(PanelID::UIEvents);
}

}  // namespace Ostrel
