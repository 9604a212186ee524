/*
 * Builds the gacha screen in code and drives it while it is open. OnInit brings the period's data
 * up to date, starts a loop that checks once a second for the period's end, and fills the ticket
 * count, the ring and the milestones through InitPanel, which runs again after a refresh. The draw
 * buttons do not call the draw machine: they send an event, and the screen's DoEvent passes it on.
 * Mask events switch ClickMask, which covers the screen and also holds back the back button.
 * OnClose undoes the opening: it stops the loop, reopens home, leaves the navigation level and
 * returns the milestone items to their pool.
 */
#include "shop/gacha/ui_gacha.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_obj.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_naughty_ghost.h"
#include "core/widgets/ui_re_build_layout.h"
#include "core/widgets/ui_red_point.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shop/gacha/draw_machine.h"
#include "shop/gacha/ui_gacha_bundle.h"
#include "shop/gacha/ui_gacha_event.h"
#include "shop/gacha/ui_gacha_rule.h"
#include "shop/gacha/limit_container.h"
#include "shop/shop_icons.h"

namespace Ostrel {

namespace {

using UI::UIGacha::DrawMachine;
using UI::UIGacha::UIGachaRewardItem;

// Side of a prize slot. With kRingX at 430 a slot reaches at most 430 + 68 = 498 from the centre,
// inside half of the machine's 1000 width.
constexpr float kSlot = 136;
// The ring: fifteen slots on an ellipse, the fifteenth at the top and the
// light walking clockwise from the one right of it.
constexpr float kRingX = 430, kRingY = 390;
constexpr engine::Color kGrandPlate{0.85f, 0.62f, 0.16f, 1};
constexpr engine::Color kLight{1, 0.9f, 0.45f, 0.85f};
constexpr engine::Color kBadge{0.72f, 0.16f, 0.2f, 1};
constexpr engine::Color kRedPoint{0.9f, 0.15f, 0.15f, 1};

// Gives 0 when the data manager or the coin's row is absent, so callers treat that as owning no
// tickets. The count may have a fraction; DrawButton::OnClick cuts it off before comparing.
double Tickets() {
  DataManager* data = GameEntry::Data();
  const auto row = data ? data->GetRewardData(RewardID::宝藏银币) : nullptr;
  return row ? row->Count() : 0;
}

using ShopIcons::SetSprite;

// Shared teardown for the buttons below: drops the listeners, some of which capture their widget,
// and ends tweens still running on the transform. A null button is accepted.
void RemoveListeners(MyButton* button) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  engine::DOKill(button->transform());
}

// Hangs a hidden dot on the button's top right corner and returns it for the caller to switch.
// Child runs its callback before returning, so dot is set by then; NoRaycast lets taps on the dot
// reach the button.
engine::GameObject* AddRedPoint(UINode& button) {
  engine::GameObject* dot = nullptr;
  button.Child("RedPoint", [&](UINode& n) {
    n.Anchor(1, 1).At(-16, -16).Size(40, 40).Image().Color(kRedPoint).NoRaycast().Bind(dot);
    n.Add<UIRedPoint>();
    n.Active(false);
  });
  return dot;
}

void BuildSlot(UINode& ring, int i, bool grand) {
  // Starts at the top (90 degrees) and goes back 360 / 15 = 24 degrees per slot, hence clockwise.
  // Slot 0 sits at 66 degrees, about (175, 356); slot 14 has gone full circle and sits at the top,
  // (0, 390).
  const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * (i + 1) / GachaManager::kRingSize;
  ring.Child("Item" + std::to_string(i), [&](UINode& n) {
    n.At(static_cast<float>(kRingX * std::cos(angle)), static_cast<float>(kRingY * std::sin(angle))).Size(kSlot, kSlot);
    auto* item = n.Add<UIGachaRewardItem>();
    n.Child("Light", [&](UINode& l) {
      // Negative insets push the light 12 beyond the slot on all sides, 160 across. It is built
      // before Bg and so lies under it, showing as a rim around the plate.
      l.Stretch(-12, -12, -12, -12).Image().Color(kLight).NoRaycast().Bind(item->Light);
      l.Child("ParticleSystem", [&](UINode& p) {
        p.Stretch().NoRaycast();
        auto* fx = p.Add<engine::fx::ParticleEffect>();
        // Playing has to be started explicitly; showing the light does not do it by itself.
        fx->set_playOnAwake(false);
        fx->set_loop(true);
        fx->set_color(Palette::kGold);
        item->ParticleSystem = fx;
      });
      l.Active(false);
    });
    n.Child("Bg", [&](UINode& bg) {
      bg.Stretch().Button().Color(grand ? kGrandPlate : Palette::kCellPlate).Bind(item->Bg);
      bg.Child("Icon", [&](UINode& ic) { ic.Stretch(18, 18, 18, 18).Image().NoRaycast().Bind(item->Icon); });
      // A dark strip under the amount, so it reads on any icon.
      bg.Child("CountBg", [](UINode& p) {
        p.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Do([](UINode& x) { x.rect()->set_sizeDelta({0, 46}); });
        p.Image().Color({0, 0, 0, 0.7f}).NoRaycast();
      });
      bg.Child("CountText", [&](UINode& t) {
        t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 2).Do([](UINode& x) { x.rect()->set_sizeDelta({-10, 42}); });
        t.Text("", 32, engine::ui::TextAnchor::MiddleRight)
            .BestFit(16, 32)
            .Bold()
            .TextColor(Palette::kText)
            .NoRaycast();
        t.Bind(item->CountText);
      });
      bg.Child("LimitContainer", [&](UINode& badge) {
        // The top pivot at y = 8 lets the badge stick out 8 above the slot, and -20 makes it 116
        // wide on the 136 slot.
        badge.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 8).Do([](UINode& x) { x.rect()->set_sizeDelta({-20, 40}); });
        badge.Image().Color(kBadge).NoRaycast().Bind(item->LimitContainer);
        badge.Child("LimitCountText", [&](UINode& t) {
          t.Stretch(4, 0, 4, 0).Text("", 28).BestFit(14, 28).TextColor(engine::Color::White()).NoRaycast();
          t.Bind(item->LimitCountText);
        });
      });
    });
  });
}

void BuildMachine(UINode& root, UIGacha* panel) {
  root.Child("DrawMachine", [&](UINode& m) {
    m.At(0, -40).Size(1000, 900);
    // Added first, so that the child builders can bind their parts into its fields.
    auto* machine = m.Add<DrawMachine>();
    m.Bind(panel->DrawMachine);
    m.Child("ItemContainer", [&](UINode& ring) {
      ring.Stretch().Bind(machine->ItemContainer);
      // The slot number is also the prize index: the one equal to kGrandPrize gets the gold plate.
      for (int i = 0; i < GachaManager::kRingSize; ++i) BuildSlot(ring, i, i == GachaManager::kGrandPrize);
    });
    m.Child("MovePosition", [&](UINode& p) { p.Size(10, 10).Bind(machine->MovePosition); });
    m.Child("Des2Text", [&](UINode& t) {
      t.At(0, 150).Size(600, 64).Text("", 42).BestFit(20, 42).Bold().TextColor(Palette::kGold).Bind(machine->Des2Text);
    });
    m.Child("Des3Text", [&](UINode& t) {
      t.At(0, 80).Size(600, 56).Text("", 36).BestFit(18, 36).TextColor(Palette::kText).Bind(machine->Des3Text);
    });
    m.Child("RareContainer", [&](UINode& b) {
      b.At(0, -40).Size(260, 90).Button().Color(Palette::kTabOn).Bind(machine->RareContainer);
      ButtonCaption(b, LocKey("扭蛋概率"), 38);
    });
    m.Child("SkipAnimationTogle", [&](UINode& s) {
      // Almost invisible, but an image is needed for the toggle to receive taps over the whole 400
      // x 80 area, label included.
      s.At(0, -160).Size(400, 80).Image().Color({0, 0, 0, 0.01f});
      auto* toggle = s.Add<engine::ui::Toggle>();
      machine->SkipAnimationTogle = toggle;
      s.Child("Box", [&](UINode& box) {
        box.Anchor(0, 0.5f).Pivot(0, 0.5f).At(10, 0).Size(60, 60).Image().Color(Palette::kToggleOff).NoRaycast();
        box.Child("Checkmark", [&](UINode& c) {
          c.Stretch(10, 10, 10, 10).Image().Color(Palette::kGold).NoRaycast();
          // As the toggle's graphic, the checkmark is shown and hidden with the on state; no other
          // code here has to switch it.
          toggle->set_graphic(c.Get<engine::ui::Image>());
        });
      });
      s.Child("Label", [](UINode& l) {
        l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(86, 0).Size(300, 70);
        l.LocText(LocKey("跳过动画"), 36, engine::ui::TextAnchor::MiddleLeft).BestFit(18, 36).TextColor(Palette::kText);
        l.NoRaycast();
      });
    });
  });
}

// Lays out the strip 1020 wide: the scroll view ends at 16 + 852 = 868 and the exchange box starts
// at 1020 - 14 - 130 = 876, leaving 8 between them. Widening either one uses up that gap.
void BuildLimits(UINode& root, UIGacha* panel) {
  root.Child("LimitContainer", [&](UINode& c) {
    c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -270).Size(1020, 230).Image().Color(Palette::kCard);
    auto* strip = c.Add<UI::UIGacha::LimitContainer>();
    c.Bind(panel->LimitContainer);
    c.Child("ItemScrollView", [&](UINode& sv) {
      sv.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(852, 200).Bind(strip->ItemScrollView);
      sv.Child("Content", [&](UINode& content) {
        // Left empty here: LimitContainer::SetData later creates the pooled items under Content.
        // KeepChildSizes leaves them at their own width.
        content.Stretch().HLayout(2, engine::ui::TextAnchor::MiddleLeft).KeepChildSizes().Bind(strip->Content);
      });
    });
    c.Child("RewardBox", [&](UINode& b) {
      b.Anchor(1, 0.5f)
          .Pivot(1, 0.5f)
          .At(-14, 0)
          .Size(130, 180)
          .Button()
          .Color(Palette::kButton)
          .Bind(strip->RewardBox);
      // Off until LimitContainer::SetBox finds an exchange that can be paid.
      b.Add<UINaughtyGhost>()->set_enabled(false);
      ButtonCaption(b, LocKey("扭蛋兑换"), 34);
    });
  });
}

UI::UIGacha::DrawButton* BuildDrawButton(UINode& root, const char* name, float x, bool ten) {
  UI::UIGacha::DrawButton* button = nullptr;
  root.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 290).Size(400, 150);
    button = b.Add<UI::UIGacha::DrawButton>();
    // Has to be set before Start, which writes the 1 or 10 into the caption; Cost and OnClick read
    // it at the tap.
    button->isTen = ten;
    b.Child("Bg", [&](UINode& bg) {
      bg.Stretch().Button().Color(Palette::kButton).Bind(button->Bg);
      bg.Child("DrawCountText", [&](UINode& t) {
        t.Stretch(10, 10, 10, 40).Text("", 48).BestFit(22, 48).Bold().TextColor(engine::Color::White()).NoRaycast();
        t.Bind(button->DrawCountText);
      });
    });
    b.Child("TopContainer", [&](UINode& top) {
      // The centred pivot on the top edge makes the small tag straddle the button's border.
      top.Anchor(0.5f, 1).Pivot(0.5f, 0.5f).At(0, -4).Size(170, 50).Image().Color(Palette::kCardInner).NoRaycast();
      top.Bind(button->TopContainer);
      top.Child("TopDrawCountText", [&](UINode& t) {
        t.Stretch(6, 0, 6, 0).Text(ten ? "x10" : "x1", 32).BestFit(16, 32).TextColor(Palette::kGold).NoRaycast();
        t.Bind(button->TopDrawCountText);
      });
    });
  });
  return button;
}

void BuildBottomBar(UINode& root, UIGacha* panel) {
  root.Child("BottomBar", [&](UINode& bar) {
    // Three buttons of 300 with two gaps of 30 take 960 of the 1000.
    bar.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(1000, 140).HLayout(30).KeepChildSizes();
    auto* bottom = bar.Add<UI::UIGacha::UIGachaBottomBar>();
    panel->BottomBar = bottom;
    // Builds one button, stores it through the reference in field, and returns its red point, or
    // null for the back button, which has none.
    const auto button = [&](const char* name, std::string_view key, engine::Color color, MyButton*& field) {
      engine::GameObject* dot = nullptr;
      bar.Child(name, [&](UINode& b) {
        b.Size(300, 130).Button().Color(color).Bind(field);
        ButtonCaption(b, key, 42);
        // Wrapping one side in a string_view compares the text; two plain char pointers would
        // compare addresses.
        if (name != std::string_view("BackButton")) dot = AddRedPoint(b);
      });
      return dot;
    };
    button("BackButton", LocKey("返回"), Palette::kTabOn, bottom->BackButton);
    // The fields do not follow the button names: the event button's dot goes to EnhanceRedPoint
    // and the bundle button's to BlessingRedPoint. SetRedPoints relies on this pairing.
    bottom->EnhanceRedPoint = button("EventButton", LocKey("扭蛋活动"), Palette::kTabOff, bottom->EventButton);
    bottom->BlessingRedPoint = button("BundleButton", LocKey("扭蛋礼包"), Palette::kTabOff, bottom->BundleButton);
  });
}

}  // namespace

// ---- Widgets

namespace UI::UIGacha {

MyButton* UIGachaDrawContainer::bt() {
  if (!_bt) _bt = gameObject()->GetComponent<MyButton>();
  return _bt;
}

std::span<const EventID> UIGachaDrawContainer::HandledEvents() const { return EventList<EventID::RefreshDataUI>; }

// Reads the ticket count afresh and stores nothing, so it can be called at any time. InitPanel
// calls it at opening, and RefreshDataUI repeats it whenever the data changes.
void UIGachaDrawContainer::SetData() {
  if (DrawValue) DrawValue->set_text(engine::FormatDouble(Tickets()));
}

void UIGachaDrawContainer::DoEvent(int eventID, const EventArgs& args) {
  BehaviourEx::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) SetData();
}

void UIGachaDrawContainer::OnDestroyed() { RemoveListeners(bt()); }

void DrawButton::Start() {
  if (DrawCountText) {
    std::string text = UtilExtension::AsLocalization("抽取XX次");
    // Swaps the first XX of the localized text for the number, so the ten-draw reads 抽取10次 when
    // the text is the key itself. A translation without XX is shown unchanged.
    if (const std::size_t at = text.find("XX"); at != std::string::npos) text.replace(at, 2, isTen ? "10" : "1");
    DrawCountText->set_text(text);
  }
  if (Bg) Bg->onClick().AddListener([this] { OnClick(); });
}

// Checks the price without spending anything. With 9.8 tickets the ten-draw sees 9, which is under
// 10, and opens the bundles; the one-draw sees 9 against 1 and goes ahead.
void DrawButton::OnClick() {
  // Only whole tickets count; the draw machine spends them.
  if (static_cast<long long>(std::trunc(Tickets())) < Cost()) {
    GameEntry::UI()->OpenUI<::Ostrel::UIGachaBundle>(UILevel::PopUI);
    return;
  }
  // Sent as an event so that the button needs no pointer to the machine; UIGacha::DoEvent turns it
  // into DoTenDraw or DoOneDraw.
  EventManager::Send(isTen ? EventID::GachaDoTenDraw : EventID::GachaDoOneDraw);
}

void DrawButton::OnDestroy() { RemoveListeners(Bg); }

std::span<const EventID> UIGachaBottomBar::HandledEvents() const { return EventList<EventID::CheckRedPoint>; }

// Without a red point manager both dots are hidden.
void UIGachaBottomBar::SetRedPoints() {
  const RedPointManager* dots = GameEntry::RedPoint();
  if (EnhanceRedPoint) EnhanceRedPoint->SetActive(dots && dots->IsShowGachaEnhanceRedPoint());
  if (BlessingRedPoint) BlessingRedPoint->SetActive(dots && dots->IsShowGachaBlessingRedPoint());
}

void UIGachaBottomBar::Start() {
  // Sets the dots once by hand, because CheckRedPoint reports later changes and may not come while
  // the bar opens.
  SetRedPoints();
  if (BackButton)
    BackButton->onClick().AddListener([] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI<::Ostrel::UIGacha>();
    });
  if (EventButton)
    EventButton->onClick().AddListener([] { GameEntry::UI()->OpenUI<::Ostrel::UIGachaEvent>(UILevel::PopUI); });
  if (BundleButton)
    BundleButton->onClick().AddListener([] { GameEntry::UI()->OpenUI<::Ostrel::UIGachaBundle>(UILevel::PopUI); });
}

void UIGachaBottomBar::DoEvent(int eventID, const EventArgs& args) {
  BehaviourEx::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::CheckRedPoint)) SetRedPoints();
}

void UIGachaBottomBar::OnDestroyed() {
  RemoveListeners(BackButton);
  RemoveListeners(EventButton);
  RemoveListeners(BundleButton);
}

UIReBuildLayout* UIGachaTimeContainer::rbl() {
  if (!_rbl) _rbl = gameObject()->GetComponent<UIReBuildLayout>();
  return _rbl;
}

void UIGachaTimeContainer::Start() {
  if (TipIcon) TipIcon->onClick().AddListener([] { GameEntry::UI()->OpenUI<UIGachaRule>(UILevel::PopUI); });
  // The handle is kept so that OnDestroy can stop the routine before the texts it writes to are
  // gone.
  loop_ = engine::StartRoutine(this, LoopTask());
  if (UIReBuildLayout* layout = rbl()) layout->ReBuildLayout();
}

// Days are split off and the rest is shown as a clock: 51 hours, 4 minutes and 5 seconds left give
// 2 days and 03:04:05.
void UIGachaTimeContainer::SetTime() {
  const GachaManager* gacha = GameEntry::Gacha();
  if (!gacha || !TimeText) return;
  engine::TimeSpan left = gacha->NextReflushTime() - engine::Clock::Now();
  // Past the period's end the screen's loop starts the next one within a second.
  if (left.TotalSeconds() < 0) left = engine::TimeSpan::FromSeconds(0);
  TimeText->set_text(fmt::format("{}{} {:02}:{:02}:{:02}", left.Days(), UtilExtension::AsLocalization("天"),
                                 left.Hours(), left.Minutes(), left.Seconds()));
}

// Runs once a second while the object is active. A check that finds it inactive ends the routine,
// and Start is the one place that begins it.
engine::Routine UIGachaTimeContainer::LoopTask() {
  while (gameObject()->activeInHierarchy()) {
    SetTime();
    // Follows SetTime because the new text can have another width, which the layout must measure.
    if (UIReBuildLayout* layout = rbl()) layout->ReBuildLayout();
    co_await engine::WaitSeconds(1);
  }
}

// The loop is stopped first, so it cannot resume on a widget that is being destroyed.
void UIGachaTimeContainer::OnDestroy() {
  loop_.Stop();
  RemoveListeners(TipIcon);
}

}  // namespace UI::UIGacha

// ---- The screen

engine::GameObject* UIGacha::BuildTemplate(engine::GameObject* parent) {
  // Children are drawn in the order they are added, so a new part belongs before ClickMask or it
  // would stay tappable during a draw. The panel's fields are filled along the way, and OnInit
  // depends on them.
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
  auto* panel = root.Add<UIGacha>();
  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -60).Size(800, 100);
    t.LocText(LocKey("硬币抽奖"), 72).BestFit(36, 72).Bold().TextColor(Palette::kGold);
  });
  root.Child("DrawContainer", [&](UINode& c) {
    c.Anchor(0, 1).Pivot(0, 1).At(40, -170).Size(330, 84).Button().Color(Palette::kCard);
    auto* tickets = c.Add<UI::UIGacha::UIGachaDrawContainer>();
    panel->DrawContainer = tickets;
    c.Child("Icon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(10, 0).Size(68, 68).Image().NoRaycast();
      // The coin's icon is set once, at build time; without the data manager or the coin's row the
      // image keeps no sprite.
      if (DataManager* data = GameEntry::Data())
        if (const auto coin = data->GetRewardData(RewardID::宝藏银币))
          SetSprite(i.Get<engine::ui::Image>(), coin->IconName);
    });
    c.Child("DrawValue", [&](UINode& t) {
      // The left inset of 90 clears the icon, which ends at 10 + 68 = 78. The time text leaves 96
      // on its right for the tip icon in the same way, which needs 80.
      t.Stretch(90, 0, 14, 0).Text("", 44, engine::ui::TextAnchor::MiddleLeft).BestFit(20, 44).Bold();
      t.TextColor(Palette::kText).NoRaycast().Bind(tickets->DrawValue);
    });
  });
  root.Child("TimeContainer", [&](UINode& c) {
    c.Anchor(1, 1).Pivot(1, 1).At(-40, -170).Size(500, 84).Image().Color(Palette::kCard);
    auto* time = c.Add<UI::UIGacha::UIGachaTimeContainer>();
    c.Add<UIReBuildLayout>();
    panel->TimeContainer = time;
    c.Child("TimeText", [&](UINode& t) {
      t.Stretch(14, 0, 96, 0)
          .Text("", 40, engine::ui::TextAnchor::MiddleRight)
          .BestFit(20, 40)
          .TextColor(Palette::kText);
      t.NoRaycast().Bind(time->TimeText);
    });
    c.Child("TipIcon", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-10, 0).Size(70, 70).Button().Color(Palette::kTabOn).Bind(time->TipIcon);
      b.Child("Label",
              [](UINode& l) { l.Stretch().Text("?", 48).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
  });
  BuildLimits(root, panel);
  BuildMachine(root, panel);
  panel->DrawButton = BuildDrawButton(root, "DrawButton", -230, false);
  panel->DrawButton10 = BuildDrawButton(root, "DrawButton10", 230, true);
  BuildBottomBar(root, panel);
  // Over everything while a draw runs.
  root.Child("ClickMask", [&](UINode& m) {
    // The faint image catches the taps while active. It starts inactive and follows
    // EnableGachaMask and DisableGachaMask.
    m.Stretch().Image().Color({0, 0, 0, 0.01f}).Bind(panel->ClickMask).Active(false);
  });
  return root.go();
}

std::span<const EventID> UIGacha::HandledEvents() const {
  return EventList<EventID::EnableGachaMask, EventID::DisableGachaMask, EventID::GachaDoOneDraw,
                   EventID::GachaDoTenDraw, EventID::GachaReflush>;
}

// The order matters: the period's data is renewed before InitPanel, so the widgets are not first
// filled from a period that has ended.
void UIGacha::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  InitGachaData();
  loop_ = engine::StartRoutine(this, LoopDo());
  InitNavigationBar();
  InitPanel();
}

void UIGacha::InitGachaData() {
  if (GachaManager* gacha = GameEntry::Gacha(); gacha && gacha->NeedReflush()) gacha->ReflushData();
}

void UIGacha::InitNavigationBar() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) {
    nav->EnterNewFullUI();
    // Remembers that the navigation level was entered, so that OnClose leaves it just when there
    // is one to leave.
    entered_ = true;
  }
  ClosePanel(PanelID::UIHome);
}

// Fills the three parts that show period data, and may be repeated: the strip reuses its items
// after the first call. The countdown and the bottom bar keep themselves up to date.
void UIGacha::InitPanel() {
  if (DrawContainer) DrawContainer->SetData();
  if (DrawMachine) DrawMachine->SetData();
  if (LimitContainer) LimitContainer->SetData();
}

// Catches a period that ends while the screen is open. The data is renewed first and the widgets
// after it; once renewed, later passes do nothing until the next end.
engine::Routine UIGacha::LoopDo() {
  while (gameObject()->activeInHierarchy()) {
    if (GachaManager* gacha = GameEntry::Gacha(); gacha && gacha->NeedReflush()) {
      gacha->ReflushData();
      InitPanel();
    }
    co_await engine::WaitSeconds(1);
  }
}

void UIGacha::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    // The mask is switched by events, so whoever runs the draw does not need to know the screen.
    // An enable without a matching disable would leave the screen covered and the back button
    // refused.
    case EventID::EnableGachaMask:
      if (ClickMask) ClickMask->SetActive(true);
      break;
    case EventID::DisableGachaMask:
      if (ClickMask) ClickMask->SetActive(false);
      break;
    case EventID::GachaDoOneDraw:
      if (DrawMachine) DrawMachine->DoOneDraw();
      break;
    case EventID::GachaDoTenDraw:
      if (DrawMachine) DrawMachine->DoTenDraw();
      break;
    case EventID::GachaReflush: InitPanel(); break;
    default: break;
  }
}

// Active mask means a draw is running. A panel without a mask can be closed at any time.
bool UIGacha::ClosesOnBack() const { return !(ClickMask && ClickMask->activeSelf()); }

void UIGacha::OnClose() {
  // Stopped before anything else, so the loop cannot call InitPanel and create milestone items
  // again during closing.
  loop_.Stop();
  if (DrawMachine) DrawMachine->OnScreenClosed();
  EventManager::Send(EventID::CheckRedPoint);
  OpenPanel(PanelID::UIHome, UILevel::Common);
  // ExitUI answers the EnterNewFullUI of InitNavigationBar; clearing entered_ afterwards keeps a
  // second close from leaving another screen's level.
  if (NavigationBarManager* nav = GameEntry::NavigationBar(); nav && entered_) nav->ExitUI();
  entered_ = false;
  if (LimitContainer) {
    for (UI::UIGacha::UIGachaLimitItem* item : LimitContainer->items)
      if (item && !item->IsInPool()) item->RecycleSelf();
    // The pool may give these items to others from now on. Clearing the list drops the stale
    // pointers and makes the next SetData build the row anew.
    LimitContainer->items.clear();
  }
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
