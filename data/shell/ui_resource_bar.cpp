/*
 * Builds the bar's widget tree, switches it between four layouts and keeps its numbers and two
 * countdowns current. BuildTemplate fills the item and text pointers that the later methods work
 * on. nowLayout is the shared state: it selects the slot's icon, the extra text RefreshBar writes
 * and whether the ticket routine keeps looping, so it has to be set before ChangeToNewLayout runs.
 * Data changes arrive as RefreshDataUI events; OnShow starts the energy countdown and OnHide stops
 * both.
 */
#include "data/shell/ui_resource_bar.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/ui_red_point.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/shell/ui_navigation_bar.h"
#include "engine/assets/sprite_library.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

constexpr engine::Color kResourceBarColor{0.08f, 0.09f, 0.16f, 0.92f};
constexpr engine::Color kPill{0.02f, 0.03f, 0.08f, 0.55f};
constexpr engine::Color kValue{0.96f, 0.95f, 0.9f, 1};
constexpr engine::Color kCountdown{0.75f, 0.85f, 1.0f, 1};
constexpr engine::Color kPlus{0.24f, 0.58f, 0.26f, 1};
constexpr engine::Color kRed{0.9f, 0.2f, 0.18f, 1};
constexpr float kItemWidth = 220;
constexpr float kItemHeight = 84;

// The purchase pop-up for tower tickets at their price in diamonds each.
void OpenTicketPurchase() {
  auto record = std::make_shared<UIBuyRewardData>();
  record->RewardID = RewardID::挑战之塔券;
  record->Price = UIResourceBar::kTicketPrice;
  // The record is moved into the call, so it has to be complete by now. Without a UI manager
  // nothing opens and the record is simply dropped.
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIBuyReward>(UILevel::PopUI, std::move(record));
}
constexpr float kResourceBarHeight = 130;

// The pill every item sits on, with its icon, value, plus and red dot.
void BuildItem(UINode& bar, const char* name, std::string_view icon, bool plus, bool shown, ResourceItem*& field) {
  bar.Child(name, [&](UINode& t) {
    auto* item = t.Add<ResourceItem>();
    // Stores the new item in the caller's field while the child is being built, which is why
    // BuildTemplate can use items[Energy] and items[Slot] right after BuildItem returns.
    t.Bind(field);
    item->addIconEnable = plus;
    t.Size(kItemWidth, kItemHeight)
        .Image()
        .Color(kPill)
        .Child("ResourceIcon",
               [&](UINode& n) {
                 n.Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .At(0, 0)
                     .Size(kItemHeight, kItemHeight)
                     .Image(icon)
                     .Button()
                     .Bind(item->IconImage)
                     .Bind(item->ResourceIcon);
               })
        .Child("ResourceValue",
               [&](UINode& n) {
                 // The text starts at 84 + 4 = 88 and is 220 - 84 - 48 = 88 wide, so it ends at
                 // 176, about where the 40-wide plus begins (220 - 6 - 40 = 174). Longer values
                 // shrink from 40 down to 22 to fit.
                 n.Anchor(0, 0.5f)
                     .Pivot(0, 0.5f)
                     .At(kItemHeight + 4, 0)
                     .Size(kItemWidth - kItemHeight - 48, 60)
                     .Text("", 40)
                     .BestFit(22, 40)
                     .Bold()
                     .TextColor(kValue)
                     .NoRaycast()
                     .Bind(item->ResourceValue);
               })
        .Child(
            "AddIcon",
            [&](UINode& n) {
              n.Anchor(1, 0.5f)
                  .Pivot(1, 0.5f)
                  .At(-6, 0)
                  .Size(40, 40)
                  .Image()
                  .Color(kPlus)
                  .NoRaycast()
                  .Child(
                      "Plus",
                      [](UINode& p) {
                        p.Stretch().Text("+", 30).BestFit(16, 30).Bold().TextColor(engine::Color::White()).NoRaycast();
                      })
                  .Bind(item->AddIcon);
            })
        .Child("RedPoint", [&](UINode& n) {
          n.Anchor(0, 1).At(10, -8).Size(26, 26).Image().Color(kRed).NoRaycast().Bind(item->RedPoint);
          n.Add<UIRedPoint>();
          n.Active(false);
        });
    // Done after the subtree is built and bound. Power and Slot start hidden this way and wait for
    // a layout action to show them.
    t.Active(shown);
  });
}

// A countdown line under an item.
void BuildCountdown(UINode& item, const char* name, MyText*& field) {
  item.Child(name, [&](UINode& n) {
    // Anchored to the item's bottom edge with the pivot at its own top, so the line hangs 2 units
    // below the pill instead of covering it.
    n.Anchor(0.5f, 0)
        .Pivot(0.5f, 1)
        .At(20, -2)
        .Size(170, 40)
        .Text("", 30)
        .BestFit(20, 30)
        .TextColor(kCountdown)
        .NoRaycast()
        .Bind(field);
    n.Active(false);
  });
}

// Touches the object only when its state differs, so the countdown routines can call this every
// second without activating it again. A null text is ignored.
void SetShown(MyText* text, bool shown) {
  if (text && text->gameObject()->activeSelf() != shown) text->gameObject()->SetActive(shown);
}

}  // namespace

engine::GameObject* UIResourceBar::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIResourceBar>();
  // Indexed by layout value, so the order must follow EResourceBarLayout. Entry 0 is null because
  // the default layout has no extra item to give an icon.
  panel->newLayoutSprites = {nullptr, engine::SpriteLibrary::Get("Img_goty_atk1"),
                             engine::SpriteLibrary::Get("Icon_reward_38"),
                             engine::SpriteLibrary::Get("Icon_reward_26")};
  root.Child("Topbar", [&](UINode& bar) {
    bar.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0);
    // The anchors already span the parent's width, so a width delta of 0 means full width; only
    // the height is a real size.
    bar.rect()->set_sizeDelta({0, kResourceBarHeight});
    bar.Image()
        .Color(kResourceBarColor)
        .HLayout(kDefaultSpacing, engine::ui::TextAnchor::MiddleCenter)
        .KeepChildSizes()
        .Bind(panel->Topbar)
        .Bind(panel->TopbarLayout);
    auto& items = panel->resourceItems;
    // The horizontal layout places children in creation order. Travel is therefore created between
    // Energy and Diamond, and the row keeps its order when one stands in for the other.
    BuildItem(bar, "Coin", "Img_goty_gold", true, true, items[Coin]);
    BuildItem(bar, "Energy", "Icon_reward_40", true, true, items[Energy]);
    // Wraps the finished energy item so that the countdown becomes its child and disappears with
    // it in layouts that hide energy.
    UINode energy(items[Energy]->gameObject());
    BuildCountdown(energy, "RecoveryCd", panel->txtRecoveryCd);
    // The hero screen's traveler element, in the energy item's place.
    bar.Child("Travel", [&](UINode& t) {
      t.Size(kItemWidth, kItemHeight)
          .Image()
          .Color(kPill)
          .Child("Name",
                 [](UINode& n) {
                   n.Anchor(0, 0.5f)
                       .Pivot(0, 0.5f)
                       .At(16, 0)
                       .Size(kItemWidth - 92, 60)
                       .LocText(LocKey("冒险者"), 38)
                       .BestFit(22, 38)
                       .Bold()
                       .TextColor(kValue)
                       .NoRaycast();
                 })
          .Child("btnTravelInfo",
                 [&](UINode& b) {
                   b.Anchor(1, 0.5f)
                       .Pivot(1, 0.5f)
                       .At(-10, 0)
                       .Size(60, 60)
                       .Button()
                       .Color({0.3f, 0.45f, 0.8f, 1})
                       .Bind(panel->btnTravelInfo)
                       .Child("Label", [](UINode& l) {
                         l.Stretch().Text("i", 40).Bold().TextColor(engine::Color::White()).NoRaycast();
                       });
                 })
          .Bind(panel->Travel);
      t.Active(false);
    });
    BuildItem(bar, "Diamond", "Img_goty_dia", true, true, items[Diamond]);
    BuildItem(bar, "Power", "Img_goty_atk1", false, false, items[Power]);
    BuildItem(bar, "Slot", "Icon_reward_38", false, false, items[Slot]);
    UINode slot(items[Slot]->gameObject());
    BuildCountdown(slot, "RecoveryChallengeCd", panel->txtRecoveryChallengeCd);
  });
  return root.go();
}

// ---------------------------------------------------------------- actions

void UIResourceBar::BuildActions() {
  // OnInit and both accessors call this, so the tables are filled once and later calls return
  // here. The first entry stands for both arrays, as they are assigned together.
  if (_changeActions[0]) return;
  _changeActions = {[this] { ChangeToDefaultLayout(); }, [this] { ChangeToHomeLayout(); },
                    [this] {
                      // Set before the call because ChangeToNewLayout reads nowLayout to choose
                      // the icon, the text and the click action; the other way round the slot
                      // would be dressed for the previous layout.
                      nowLayout = EResourceBarLayout::ShowTower;
                      ChangeToNewLayout();
                      if (ResourceItem* slot = resourceItems[Slot]) slot->AddIconEnable(true);
                    },
                    [this] {
                      nowLayout = EResourceBarLayout::ShowPet;
                      ChangeToNewLayout();
                      // Pet eggs share the slot with tower tickets, so the plus, the countdown
                      // line and the routine that a tower layout may have left behind are all
                      // cleared here.
                      if (ResourceItem* slot = resourceItems[Slot]) slot->AddIconEnable(false);
                      SetShown(txtRecoveryChallengeCd, false);
                      ticketCountdown_.Stop();
                    }};
  // The default layout gets a do-nothing function, not an empty one: RefreshBar calls the entry
  // untested, and calling an empty std::function throws.
  _reflushUIActions = {[] {}, [this] { WritePower(); }, [this] { WriteTickets(); }, [this] { WritePetEggs(); }};
}

// Fills the tables on demand, so a caller may pick a layout even before OnInit has run.
const std::array<std::function<void()>, kResourceBarLayoutCount>& UIResourceBar::ChangeActions() {
  BuildActions();
  return _changeActions;
}

const std::array<std::function<void()>, kResourceBarLayoutCount>& UIResourceBar::ReflushUIActions() {
  BuildActions();
  return _reflushUIActions;
}

// ---------------------------------------------------------------- texts

void UIResourceBar::WriteEnergy() {
  DataManager* data = GameEntry::Data();
  if (ResourceItem* energy = resourceItems[Energy]; energy && data)
    energy->SetValue(std::to_string(data->CurEnergy()) + "/" + std::to_string(data->EnergyLimit()));
}

// Missing player data is written as a power of 0, whereas the other writers leave the old text
// standing when their data is missing.
void UIResourceBar::WritePower() {
  const PlayerDataManager* player = GameEntry::PlayerData();
  if (ResourceItem* power = resourceItems[Power])
    power->SetValue(UtilExtension::float2String(player ? player->Power() : 0));
}

void UIResourceBar::WriteTickets() {
  DataManager* data = GameEntry::Data();
  if (ResourceItem* slot = resourceItems[Slot]; slot && data)
    slot->SetValue(std::to_string(data->ChallengeTowerTicket()));
}

void UIResourceBar::WritePetEggs() {
  DataManager* data = GameEntry::Data();
  if (ResourceItem* slot = resourceItems[Slot]; slot && data) slot->SetValue(fmt::format("{}", data->PetEgg()));
}

void UIResourceBar::RefreshBar() {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  if (ResourceItem* coin = resourceItems[Coin]) coin->SetValue(UtilExtension::double2String(data->Coin()));
  // Hidden energy is skipped, so a method that shows the item again has to call WriteEnergy
  // itself, as both ChangeToDefaultLayout and ExitTraveler do.
  if (ItemShown(Energy)) WriteEnergy();
  if (ResourceItem* diamond = resourceItems[Diamond]) diamond->SetValue(UtilExtension::double2String(data->Diamond()));
  ReflushUIActions()[static_cast<int>(nowLayout)]();
}

// ---------------------------------------------------------------- layouts

void UIResourceBar::SetLayoutSpacing(float spacing, int topInset) {
  if (!TopbarLayout) return;
  TopbarLayout->set_spacing(spacing);
  // Reads the padding, changes the top and writes it back, so the other three sides keep their
  // values.
  engine::ui::RectOffset padding = TopbarLayout->padding();
  padding.top = topInset;
  TopbarLayout->set_padding(padding);
}

void UIResourceBar::SetItemShown(Item i, bool shown) {
  if (ResourceItem* item = resourceItems[i]) item->gameObject()->SetActive(shown);
}

bool UIResourceBar::ItemShown(Item i) const {
  const ResourceItem* item = resourceItems[i];
  // Asks for the item's own flag, so an item the layout shows still counts as shown while the
  // whole bar is hidden.
  return item && item->gameObject()->activeSelf();
}

void UIResourceBar::ChangeToDefaultLayout() {
  SetLayoutSpacing(kDefaultSpacing, 0);
  SetItemShown(Energy, true);
  SetItemShown(Power, false);
  SetItemShown(Slot, false);
  SetBackEnable(true);
  // This also ends a running ticket countdown: its routine tests nowLayout after each one-second
  // wait and leaves its loop once the value is no longer ShowTower.
  nowLayout = EResourceBarLayout::Default;
  // The energy text was not kept up while another layout hid it.
  WriteEnergy();
}

void UIResourceBar::ChangeToHomeLayout() {
  // Four items show here, so the row is 4 x 220 + 3 x 42 = 1006 wide; at the default spacing of 66
  // it would take 1078.
  SetLayoutSpacing(kHomeSpacing, kHomeTopInset);
  SetItemShown(Energy, true);
  SetItemShown(Power, true);
  SetItemShown(Slot, false);
  SetBackEnable(false);
  WritePower();
  if (ResourceItem* power = resourceItems[Power]) power->SetIcon(newLayoutSprites[1]);
  nowLayout = EResourceBarLayout::ShowPower;
  WriteEnergy();
}

// Shared by the tower and pet layouts, which differ only by the nowLayout value their actions set
// beforehand. Energy and power give way to the one slot item.
void UIResourceBar::ChangeToNewLayout() {
  SetLayoutSpacing(kDefaultSpacing, 0);
  SetItemShown(Energy, false);
  SetItemShown(Power, false);
  SetItemShown(Slot, true);
  SetBackEnable(true);
  const int layout = static_cast<int>(nowLayout);
  ResourceItem* slot = resourceItems[Slot];
  // Layout 0 is left out because its sprite entry is null; the slot would lose its icon.
  if (slot && layout > 0 && layout < kResourceBarLayoutCount) slot->SetIcon(newLayoutSprites[layout]);
  if (layout >= 0 && layout < kResourceBarLayoutCount) ReflushUIActions()[layout]();
  if (!slot) return;
  // The slot outlives layout changes. Without this, each return to the tower layout would add
  // another handler and one tap would open several pop-ups, and a tap on the pet eggs would still
  // offer tickets.
  slot->RemoveAllClickEvents();
  if (nowLayout == EResourceBarLayout::ShowTower) {
    slot->AddClickEvent(&OpenTicketPurchase);
    StartTicketCountdown();
  }
}

// Swaps energy for the traveler element and leaves nowLayout alone. ExitTraveler shows energy
// again whatever the layout, so a layout action that hides energy has to come after it.
void UIResourceBar::EnterTraveler() {
  if (Travel) Travel->SetActive(true);
  SetItemShown(Energy, false);
}

void UIResourceBar::ExitTraveler() {
  if (Travel) Travel->SetActive(false);
  SetItemShown(Energy, true);
  WriteEnergy();
}

void UIResourceBar::SetBackEnable(bool enable) {
  if (!Topbar) return;
  // Disables the background image, not its object, so the items on the bar stay visible. Tweens on
  // the image are killed when it goes off, so none keeps driving it.
  Topbar->set_enabled(enable);
  if (!enable) engine::DOKill(Topbar);
}

// ---------------------------------------------------------------- shortcuts

void UIResourceBar::OnTravelerInfoClick() { OpenPanel(PanelID::UIRoleRule, UILevel::PopUI); }

void UIResourceBar::OnEnergyClick() { OpenPanel(PanelID::UIBuyEnergy, UILevel::PopUI); }

void UIResourceBar::OnCoinClick() {
  DataManager* data = GameEntry::Data();
  // Missing data ends up as a null market and is treated like a locked one: the tap shows the tip
  // and opens nothing.
  const GameSystemData* market = data ? data->GetGameSystemData(GameSystemID::黑市) : nullptr;
  if (!market || !market->IsUnlock()) {
    if (GameEntry::Tips()) GameEntry::Tips()->ShowTips(UtilExtension::AsLocalization("黑市未解锁"));
    return;
  }
  UIBase* open = FindPanel(PanelID::UIBlackMarket);
  // A market already on screen is left as it is; one that is found but inactive goes on to be
  // opened again.
  if (open && open->gameObject()->activeInHierarchy()) return;
  OpenPanel(PanelID::UIBlackMarket, UILevel::PopUI);
}

void UIResourceBar::OnDiamondClick() {
  UIManager* ui = GameEntry::UI();
  // Every pop-up goes first, the top one first.
  if (engine::RectTransform* pops = ui->GetUIRoot()->Container(UILevel::PopUI)) {
    // Closing a panel can change the child list or destroy other panels, so the loop runs over a
    // copy of weak references. With children A, B, C it closes C, B, A and skips one that has gone
    // in the meantime.
    std::vector<engine::Weak<UIBase>> panels;
    for (engine::GameObject* child : pops->gameObject()->children())
      if (auto* panel = child->GetComponent<UIBase>()) panels.emplace_back(panel);
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
      if (UIBase* panel = it->Get()) ui->CloseUI(panel);
  }
  NavigationBarManager* nav = GameEntry::NavigationBar();
  if (!nav) return;
  nav->ChangeLayout(ENavigationBar::Shop);
  // A locked shop tab answered with its own tip and stays unchosen.
  UINavigationBar* bar = nav->NavigationBar();
  if (bar && bar->nowSelectIndex == NavigationBarManager::ShopLayout) ShowPanelPage(PanelID::UIShop, 1);
}

// ---------------------------------------------------------------- countdowns

void UIResourceBar::StartTicketCountdown() {
  // Stopping first keeps it to one routine when the tower layout is chosen twice in a row. On an
  // inactive bar nothing starts, and OnShow makes up for it.
  ticketCountdown_.Stop();
  if (gameObject()->activeInHierarchy())
    ticketCountdown_ = engine::StartRoutine(this, UpdateRecoveryChallengeTowerTicketCd());
}

engine::Routine UIResourceBar::UpdateRecoveryEnergyCd() {
  while (true) {
    // Waits before the first write, so the line is updated one second after the bar is shown. The
    // loop has no exit of its own and relies on OnHide stopping it.
    co_await engine::WaitSeconds(1);
    DataManager* data = GameEntry::Data();
    if (!data || data->IsFullEnergy()) {
      SetShown(txtRecoveryCd, false);
    } else if (txtRecoveryCd) {
      SetShown(txtRecoveryCd, true);
      txtRecoveryCd->set_text(UtilFormat::Second2MS(data->NextEnergyRecoverySecond()));
    }
  }
}

engine::Routine UIResourceBar::UpdateRecoveryChallengeTowerTicketCd() {
  while (nowLayout == EResourceBarLayout::ShowTower) {
    DataManager* data = GameEntry::Data();
    // With 9 tickets the line shows the time to the next one; with 10 it is hidden. The loop
    // carries on at 10, so spending a ticket brings the line back within a second. Unlike the
    // energy routine it writes before waiting, so a new tower layout has its countdown at once.
    if (data && data->ChallengeTowerTicket() < kFullTickets) {
      SetShown(txtRecoveryChallengeCd, true);
      if (txtRecoveryChallengeCd)
        txtRecoveryChallengeCd->set_text(UtilFormat::Second2MS(data->NextChallengeTowerTicketRecoverySecond()));
    } else {
      SetShown(txtRecoveryChallengeCd, false);
    }
    co_await engine::WaitSeconds(1);
  }
}

// ---------------------------------------------------------------- panel hooks

void UIResourceBar::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  BuildActions();
  for (ResourceItem* item : resourceItems)
    if (item) item->ApplyFlags();
  // These three handlers are added once per OnInit. The slot's handler changes with the layout in
  // ChangeToNewLayout, and power is given none.
  if (ResourceItem* energy = resourceItems[Energy]) energy->AddClickEvent([this] { OnEnergyClick(); });
  if (ResourceItem* coin = resourceItems[Coin]) coin->AddClickEvent([this] { OnCoinClick(); });
  if (ResourceItem* diamond = resourceItems[Diamond]) diamond->AddClickEvent([this] { OnDiamondClick(); });
  if (btnTravelInfo) btnTravelInfo->onClick().AddListener([this] { OnTravelerInfoClick(); });
}

void UIResourceBar::OnShow() {
  UIBaseOf::OnShow();
  RefreshBar();
  // Stopped first so that a repeated OnShow without an OnHide between does not leave two loops
  // writing the same text.
  energyCountdown_.Stop();
  energyCountdown_ = engine::StartRoutine(this, UpdateRecoveryEnergyCd());
  // A tower layout set while the bar was hidden gets its countdown now.
  if (nowLayout == EResourceBarLayout::ShowTower && !ticketCountdown_.IsRunning()) StartTicketCountdown();
}

void UIResourceBar::OnHide() {
  energyCountdown_.Stop();
  ticketCountdown_.Stop();
  UIBaseOf::OnHide();
}

void UIResourceBar::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // One event covers all the values, so the whole bar is rewritten; the base class sees every
  // event first.
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) RefreshBar();
}

}  // namespace Ostrel
