/*
 * Builds the row of tabs and switches the main screens behind them. Arrays for the items, show
 * actions and hide actions share one index, the value of ENavigationBar, and nowSelectIndex holds
 * the chosen one. A tap passes the item's lock check, reaches OnTab, animates both tabs and swaps
 * their screens. Showing the bar re-evaluates the locks, looks and red dots, while a red dot event
 * updates the dots alone.
 */
#include "data/shell/ui_navigation_bar.h"

#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/ui_red_point.h"
#include "data/managers/red_point_manager.h"
#include "data/shell/ui_resource_bar.h"
#include "engine/assets/sprite_library.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

constexpr engine::Color kNavBarColor{0.08f, 0.09f, 0.16f, 0.97f};
constexpr engine::Color kIdleFrame{0.15f, 0.17f, 0.29f, 1};
constexpr engine::Color kSelectedFrame{0.27f, 0.31f, 0.52f, 1};
constexpr float kNavBarHeight = 200;

struct TabLayout {
  const char* object;  // also where the unlock announcements fly to
  std::string_view labelKey;
  const char* icon;
};

// In ENavigationBar order.
// The gated tabs show the icon of the system that opens them.
constexpr TabLayout kTabs[kNavigationTabCount] = {
    {"NavShop", LocKey("商店"), "Icon_system_1"},    {"NavEquip", LocKey("装备"), "Icon_system_2"},
    {"NavHome", LocKey("主页"), "Icon_nav_home"},    {"NavTalent", LocKey("天赋"), "Icon_system_3"},
    {"NavChests", LocKey("宝箱"), "Icon_system_14"},
};

// Guards the arrays that are indexed by tab.
bool ValidTab(int i) { return i >= 0 && i < kNavigationTabCount; }

}  // namespace

PanelID UINavigationBar::ScreenOf(ENavigationBar tab) {
  switch (tab) {
    case ENavigationBar::Shop: return PanelID::UIShop;
    case ENavigationBar::Equipment: return PanelID::UIEquip;
    case ENavigationBar::Home: return PanelID::UIHome;
    case ENavigationBar::Talent: return PanelID::UITalent;
    case ENavigationBar::Chests: return PanelID::UITreasureChests;
  }
  return PanelID::None;
}

bool UINavigationBar::TabRedPoint(ENavigationBar tab) {
  const RedPointManager* red = GameEntry::RedPoint();
  if (!red) return false;
  switch (tab) {
    case ENavigationBar::Shop: return red->IsShowShopRedPoint();
    case ENavigationBar::Equipment: return red->IsShowEquipRedPoint();
    case ENavigationBar::Home: return red->IsShowHomeRedPoint();
    case ENavigationBar::Talent: return red->IsShowTalentRedPoint();
    case ENavigationBar::Chests: return red->IsShowTreasureChestsRedPoint();
  }
  return false;
}

engine::GameObject* UINavigationBar::BuildTemplate(engine::GameObject* parent) {
  // Only the bar at the bottom takes the pointer; the rest shows the screen below.
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UINavigationBar>();
  root.Child("Bar", [&](UINode& bar) {
    bar.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0);
    // The anchors span the parent's width, so a width delta of 0 means the full width; the height
    // is fixed.
    bar.rect()->set_sizeDelta({0, kNavBarHeight});
    // The children keep their own sizes because each item animates its width. Four idle tabs and
    // one selected take 4 x 176 + 304 = 1008.
    bar.Image().Color(kNavBarColor).HLayout(0, engine::ui::TextAnchor::LowerCenter).KeepChildSizes();
    for (int i = 0; i < kNavigationTabCount; ++i) {
      const TabLayout& tab = kTabs[i];
      bar.Child(tab.object, [&](UINode& t) {
        auto* item = t.Add<NavigationBarItem>();
        item->SystemType = static_cast<ENavigationBar>(i);
        const std::string icon(tab.icon);
        // Both looks share one sprite and no frame sprites are set here, so size, icon height,
        // frame colour and name are what tell a selected tab from an idle one.
        item->iconSprites = {engine::SpriteLibrary::Get(icon), engine::SpriteLibrary::Get(icon)};
        item->lockSprite = engine::SpriteLibrary::Get("Icon_nav_lock");
        item->frameColors = {kIdleFrame, kSelectedFrame};
        t.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .Size(NavigationBarItem::kIdleSize.x, NavigationBarItem::kIdleSize.y)
            .Image()
            .Color(kIdleFrame)
            .Button()
            .Bind(item->Frame)
            .Bind(item->Button)
            .Child("Icon",
                   [&](UINode& n) {
                     n.Anchor(0.5f, 0.5f)
                         .At(0, NavigationBarItem::kIdleIconY)
                         .Size(120, 120)
                         .Image(icon)
                         .NoRaycast()
                         .Bind(item->Icon);
                   })
            .Child("ItemName",
                   [&](UINode& n) {
                     n.Anchor(0.5f, 0)
                         .Pivot(0.5f, 0)
                         .At(0, 8)
                         .Size(280, 52)
                         .LocText(tab.labelKey, 40)
                         .BestFit(24, 40)
                         .Bold()
                         .TextColor(Palette::kGold)
                         .NoRaycast()
                         .Alpha(0)
                         .Bind(item->ItemName);
                   })
            .Child("RedPoint", [&](UINode& n) {
              n.Anchor(1, 1)
                  .At(-30, -26)
                  .Size(44, 44)
                  .Image()
                  .Color({0.9f, 0.2f, 0.18f, 1})
                  .NoRaycast()
                  .Bind(item->RedPoint);
              n.Add<UIRedPoint>();
              // Hidden until ApplyRedPoints decides.
              n.Active(false);
            });
        // The slot matches SystemType, which lets the rest of the class go from tab to item by
        // index.
        t.Bind(panel->barItems[i]);
      });
    }
  });
  return root.go();
}

// Each closure keeps its own copy of the tab but reads resourceBar when it runs, so it uses the
// bar as it is then. Home is the one tab that also changes the resource bar's layout, both on
// showing and on hiding.
void UINavigationBar::BuildActions() {
  for (int i = 0; i < kNavigationTabCount; ++i) {
    const auto tab = static_cast<ENavigationBar>(i);
    ShowActions[i] = [this, tab] {
      OpenPanel(ScreenOf(tab), UILevel::Common);
      if (tab == ENavigationBar::Home && resourceBar) resourceBar->ChangeToHomeLayout();
    };
    HideActions[i] = [this, tab] {
      HidePanel(ScreenOf(tab));
      if (tab == ENavigationBar::Home && resourceBar) resourceBar->ChangeToDefaultLayout();
    };
  }
}

void UINavigationBar::OpenResourceBar() { resourceBar = GameEntry::UI()->OpenUI<UIResourceBar>(UILevel::CanvasPanel); }

// The order matters: the actions must exist before one is run, and the resource bar must be open
// before Home's action sets its layout.
void UINavigationBar::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  BuildActions();
  // An index outside 0 to 4 falls back to Home, so both -1 and 7 give 2.
  const int init = ValidTab(Data()->InitOpen) ? Data()->InitOpen : static_cast<int>(ENavigationBar::Home);
  if (NavigationBarItem* item = barItems[init]) item->IsSelectState(true);
  OpenResourceBar();
  // Run directly rather than through OnTab, which would first hide the screen of a previously
  // chosen tab.
  ShowActions[init]();
  nowSelectIndex = init;
  for (int i = 0; i < kNavigationTabCount; ++i)
    if (barItems[i]) barItems[i]->AddClickEvent([this, i] { OnTab(i); });
}

void UINavigationBar::OnShow() {
  UIBaseOf::OnShow();
  // The resource bar can be hidden or gone by the time this bar is shown again, so it is opened
  // anew when needed.
  if (!resourceBar || !resourceBar->gameObject()->activeSelf()) OpenResourceBar();
  RefreshBarState();
}

// A tap on the tab already chosen does nothing. Going from Home (2) to Shop (0) shrinks item 2,
// hides UIHome and sets the default resource layout, then stores 0, grows item 0 and opens UIShop.
void UINavigationBar::OnTab(int index) {
  if (!ValidTab(index) || index == nowSelectIndex) return;
  if (NavigationBarItem* now = barItems[nowSelectIndex]) now->DoNotSelected();
  HideActions[nowSelectIndex]();
  // Stored before the new screen opens, so a refresh from here on treats the new tab as the chosen
  // one.
  nowSelectIndex = index;
  if (NavigationBarItem* next = barItems[index]) next->DoSelected();
  ShowActions[index]();
}

void UINavigationBar::RefreshBarState() {
  for (int i = 0; i < kNavigationTabCount; ++i) {
    NavigationBarItem* item = barItems[i];
    if (!item) continue;
    item->OnValidate();
    // The chosen tab bounces again. It is found by the index rather than by
    // its settled flag, so that a refresh in the middle of a switch neither
    // loses the chosen tab's look nor gives it to the tab being left.
    if (i == nowSelectIndex) {
      // OnValidate has just left an unlocked tab idle, so the selection is played again. A locked
      // one keeps its lock icon.
      if (!item->IsLock()) item->DoSelected();
    } else {
      // Only the flag needs clearing, as OnValidate has already dealt with the look.
      item->isSelectState = false;
    }
  }
  // OnValidate put back the stored dot flags; this replaces them with the current answers of the
  // red point manager.
  ApplyRedPoints();
}

void UINavigationBar::ApplyRedPoints() {
  for (int i = 0; i < kNavigationTabCount; ++i) SetRedPointEnable(i, TabRedPoint(static_cast<ENavigationBar>(i)));
}

void UINavigationBar::SetRedPointEnable(int tab, bool value) {
  if (ValidTab(tab) && barItems[tab]) barItems[tab]->RedPointEnable(value);
}

// Holds until the next RefreshBarState, where OnValidate applies the lock rule again. A tab
// outside the range is ignored.
void UINavigationBar::SetLockEnable(int tab, bool value) {
  if (ValidTab(tab) && barItems[tab]) barItems[tab]->IsLock(value);
}

void UINavigationBar::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // Updates the dots without a full refresh, which would also restart the chosen tab's bounce.
  if (eventID == static_cast<int>(EventID::CheckRedPoint)) ApplyRedPoints();
}

}  // namespace Ostrel
