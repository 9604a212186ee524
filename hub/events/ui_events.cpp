/*
 * Builds the events hub screen and drives the two challenge cards on it. BuildTemplate lays out
 * the node tree and stores the pointers that the panel and its cards use later. OnInit then sets
 * the mine card's lock, queues the slide-in, fills the dungeon list from the pool and shows the
 * challenge page. Later changes arrive through DoEvent, which either rechecks the tab dots or has
 * the cards redraw from the managers. OnClose stops the animation and hands the pooled cells back.
 */
#include "hub/events/ui_events.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_red_point.h"
#include "data/data_manager.h"
#include "data/managers/dungeon_cell.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/mining_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "engine/assets/templates.h"
#include "engine/core/clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "hub/mining/ui_mining.h"

namespace Ostrel {

namespace UI::UIEvents {

namespace {

// A card body starts 200 units below its resting place at y 0 and takes 0.3 seconds to get there.
constexpr float kSlideFrom = -200;
constexpr float kSlideTime = 0.3f;

// A missing data manager or table row counts as locked, so a failed lookup keeps the mine shut.
bool MiningUnlocked() {
  DataManager* data = GameEntry::Data();
  const GameSystemData* row = data ? data->GetGameSystemData(GameSystemID::哥布林矿工) : nullptr;
  return row && row->IsUnlock();
}

}  // namespace

// Asks for each card type in turn. A new type has to be added here, or the RefreshUIEvents event
// will not reach its RefreshUI.
IuiEventsCatItem* UIEventsItem::SlotContent() const {
  if (auto* mine = GetSlot<UIEventsExcavationCar>()) return mine;
  if (auto* tower = GetSlot<UIEventsTowerCar>()) return tower;
  return nullptr;
}

// The key is applied only when locking with a non-empty one; otherwise the text the card already
// has stays, which from the template is the general locked label. The bar's active flag is also
// the lock state that IsLocked reads.
void UIEventsItem::EnableLock(bool enable, std::string_view lockKey) {
  if (LockBar) LockBar->SetActive(enable);
  if (BlackMask) BlackMask->SetActive(enable);
  if (enable && !lockKey.empty() && LockText) LockText->ChangeKey(lockKey);
}

// Reads the bar's own flag, so the answer holds while the body is hidden for the slide-in or the
// other tab is open.
bool UIEventsItem::IsLocked() const { return LockBar && LockBar->activeSelf(); }

void UIEventsItem::EnableRedPoint(bool enable) {
  if (RedPoint) RedPoint->SetActive(enable);
}

// Only the body is hidden. The frame stays active and keeps its row in the list layout, so the
// cards below do not jump when this one appears.
void UIEventsItem::IniAnimationState() {
  if (!Container) return;
  Container->gameObject()->SetActive(false);
  Container->set_anchoredPosition({Container->anchoredPosition().x, kSlideFrom});
}

void UIEventsItem::DoBackAnimation() {
  if (!Container) return;
  Container->gameObject()->SetActive(true);
  // The tween is filed under this card, the key that OnDestroy clears, so that it does not go on
  // moving a body whose card is gone.
  TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(Container, 0, kSlideTime), this);
}

void UIEventsItem::OnDestroy() { TweenCacheHelper::ClearObjectCache(this); }

void UIEventsExcavationCar::Start() {
  InitPickCount();
  InitLevelCount();
  if (_selfBt) _selfBt->onClick().AddListener([this] { OnClick(); });
  // Comes after the two texts are drawn; it writes the pickaxe count again itself if it credits
  // any.
  InitTryAddPickCount();
}

void UIEventsExcavationCar::OnClick() {
  // The card stays tappable under its lock; the lock itself refuses.
  if (!MiningUnlocked()) return;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<::Ostrel::UIMining>(UILevel::PopUI);
}

void UIEventsExcavationCar::RefreshUI() {
  InitPickCount();
  InitLevelCount();
  InitTryAddPickCount();
}

void UIEventsExcavationCar::InitPickCount() {
  MiningManager* mine = GameEntry::Mining();
  if (PickCountText && mine)
    PickCountText->set_text(fmt::format("{}/{}", UtilExtension::int2String(mine->NowCount()), mine->MaxCount()));
}

void UIEventsExcavationCar::InitLevelCount() {
  MiningManager* mine = GameEntry::Mining();
  if (LevelCountText && mine) LevelCountText->set_text(fmt::format("Lv.{}", mine->Level()));
}

// Credits the recoveries that fell due since the stored next time. With 2.5 spans passed since
// then, the whole part gives 2, plus 1 for the recovery due at the stored time itself, so 3. A
// count of 4 of 10 becomes 7, and 9 of 10 stops at 10.
void UIEventsExcavationCar::InitTryAddPickCount() {
  MiningManager* mine = GameEntry::Mining();
  if (!mine) return;
  const engine::DateTime now = engine::Clock::Now();
  const engine::DateTime next = mine->NextRecoverTime();
  const int count = mine->NowCount();
  const int max = mine->MaxCount();
  // A full store earns nothing, and before the next time nothing is due yet.
  if (count >= max || now < next) return;
  const double periods = (now - next).TotalSeconds() / MiningManager::RecoverSpan.TotalSeconds();
  // The bound is applied while the value is still a double: after a very long absence the number
  // of periods might not fit an int, and such a cast is undefined.
  const int due = static_cast<int>(std::min<double>(periods, max)) + 1;
  mine->SetNowCount(std::min(count + due, max));
  // The next time has to move on once the pickaxes are credited, or the following refresh would
  // find the same periods due and add them again.
  mine->UpDateNextRecoverTime();
  InitPickCount();
}

void UIEventsExcavationCar::OnDestroy() {
  if (_selfBt) {
    // The listener holds this card's pointer, so it must not outlive the card.
    _selfBt->onClick().RemoveAllListeners();
    engine::DOKill(_selfBt->transform());
  }
}

void UIEventsTowerCar::Start() {
  InitUI();
  if (_selfMb) _selfMb->onClick().AddListener([this] { OnClick(); });
}

// There is no lock check as on the mine's card, because InitItems puts a lock on the first card
// alone.
void UIEventsTowerCar::OnClick() { OpenPanel(PanelID::UIChallengeTower, UILevel::PopUI); }

// Serves both the first draw and every refresh; without a data manager the texts keep what they
// show.
void UIEventsTowerCar::InitUI() {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  if (CountText) CountText->set_text(fmt::format("{}", data->ChallengeTowerTicket()));
  if (LevelCountText)
    LevelCountText->set_text(ColorHelper::ToColorText(data->FloorMsg(), ColorHelper::EColorType::TowerFloor));
}

void UIEventsTowerCar::OnDestroy() {
  if (_selfMb) {
    _selfMb->onClick().RemoveAllListeners();
    engine::DOKill(_selfMb->transform());
  }
}

}  // namespace UI::UIEvents

namespace {

using UI::UIEvents::UIEventsExcavationCar;
using UI::UIEvents::UIEventsItem;
using UI::UIEvents::UIEventsTowerCar;

constexpr float kCardWidth = 900;
constexpr float kCardHeight = 300;

// A dot in the corner of a tab or a card.
void Dot(UINode& node, engine::GameObject*& field) {
  node.Child("RedPoint", [&](UINode& d) {
    d.Anchor(1, 1).At(-14, -14).Size(34, 34).Image().Color({0.9f, 0.15f, 0.15f, 1}).NoRaycast();
    d.Add<UIRedPoint>();
    // Stays hidden until RefreshRedPoint lights a tab's dot or EnableRedPoint a card's.
    d.Bind(field).Active(false);
  });
}

// A line of a card: a label and the value beside it.
void CardLine(UINode& body, const char* name, float y, std::string_view key, MyText*& value) {
  // The art ends at x 274, the label runs from 300 to 560 and the value starts at 570, so the
  // three do not overlap.
  body.Child(std::string(name) + "Label", [&](UINode& l) {
    l.Anchor(0, 1).Pivot(0, 1).At(300, y).Size(260, 60).LocText(key, 36, engine::ui::TextAnchor::MiddleLeft);
    l.BestFit(18, 36).TextColor(Palette::kMuted).NoRaycast();
  });
  // Left empty here; the card's Start writes the first value.
  body.Child(name, [&](UINode& t) {
    t.Anchor(0, 1).Pivot(0, 1).At(570, y).Size(300, 60).Text("", 40, engine::ui::TextAnchor::MiddleLeft);
    t.BestFit(18, 40).Bold().TextColor(Palette::kGold).NoRaycast().Bind(value);
  });
}

// One challenge card: the frame, its body with the art and the title, and
// the content built by fill under Slot.
void BuildCard(UINode& list, const char* name, std::string_view titleKey, engine::Color art,
               const std::function<void(UINode& slot)>& fill) {
  list.Child(name, [&](UINode& frame) {
    frame.Size(kCardWidth, kCardHeight);
    auto* item = frame.Add<UIEventsItem>();
    frame.Child("Container", [&](UINode& body) {
      body.Stretch().Image().Color(Palette::kCellPlate).NoRaycast();
      item->Container = body.rect();
      body.Child("Art", [&](UINode& a) {
        a.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(250, 250).Image().Color(art).NoRaycast();
      });
      body.Child("Title", [&](UINode& t) {
        t.Anchor(0, 1).Pivot(0, 1).At(300, -24).Size(570, 80).LocText(titleKey, 54, engine::ui::TextAnchor::MiddleLeft);
        t.BestFit(26, 54).Bold().TextColor(Palette::kGold).NoRaycast();
      });
      body.Child("Slot", [&](UINode& slot) {
        slot.Stretch();
        item->Slot = slot.rect();
        // fill must put the content component on the first child of Slot, since GetSlot looks at
        // no other.
        fill(slot);
      });
      // Added after Slot so that it lies over the content. It takes no raycasts, so a tap on a
      // locked card still reaches the button below, whose handler decides what to do.
      body.Child("BlackMask", [&](UINode& m) {
        m.Stretch().Image().Color({0, 0, 0, 0.6f}).NoRaycast();
        item->BlackMask = m.go();
        m.Active(false);
      });
      body.Child("LockBar", [&](UINode& bar) {
        // The anchors span the body's width and the delta of -40 takes 20 off each side: on a 900
        // wide card the bar is 860 wide and 80 high, 20 above the bottom edge.
        bar.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 20).Do([](UINode& n) { n.rect()->set_sizeDelta({-40, 80}); });
        bar.Image().Color({0.1f, 0.1f, 0.14f, 0.9f}).NoRaycast();
        item->LockBar = bar.go();
        bar.Child("LockText", [&](UINode& t) {
          t.Stretch(10, 4, 10, 4).LocText(LocKey("未解锁"), 38).BestFit(18, 38).TextColor(Palette::kText).NoRaycast();
          item->LockText = t.Get<LocalizationText>();
        });
        bar.Active(false);
      });
      Dot(body, item->RedPoint);
    });
  });
}

}  // namespace

engine::GameObject* UIEvents::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEvents>();
  root.Child("Background", [&](UINode& bg) {
    bg.Stretch().Image().Color(Palette::kScreen).Bind(panel->Background);
    bg.Child("Title", [](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -190).Size(700, 100).LocText("活动", 70).BestFit(36, 70).Bold();
      t.TextColor(Palette::kGold).NoRaycast();
    });
    for (int i = 0; i < 2; ++i)
      bg.Child(i == kChallengePage ? "BtnChallengePage" : "BtnDungeonPage", [&](UINode& b) {
        // The index picks the side as well as the slot in PageButtons. The tabs are 400 wide and
        // centred at -220 and 220, which leaves a gap of 40 between them.
        b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(i == kChallengePage ? -220.0f : 220.0f, -310).Size(400, 110).Button();
        // The tabs are plain buttons with no off state, so they pass true; the handlers ignore
        // false.
        b.Color(Palette::kTabOff).Bind(panel->PageButtons[static_cast<std::size_t>(i)]).OnClick([panel, i] {
          i == kChallengePage ? panel->OnChallengeClick(true) : panel->OnDungeonClick(true);
        });
        b.Child("Label", [&](UINode& l) {
          l.Stretch(8, 4, 8, 4).LocText(i == kChallengePage ? "挑战" : "副本", 46).BestFit(20, 46).Bold();
          l.TextColor(engine::Color::White()).NoRaycast();
        });
        Dot(b, i == kChallengePage ? panel->ChallengeRedPoint : panel->DungeonRedPoint);
      });
    bg.Child("Challenge", [&](UINode& list) {
      list.Stretch(60, 240, 60, 450).Bind(panel->Challenge).VerticalScroll([&](UINode& content) {
        content.VLayout(30).KeepChildSizes().Bind(panel->ChallengeContent);
        // The mine's card comes first: the lock of system 18 is put on it.
        BuildCard(content, "ExcavationCard", "挖矿", {0.55f, 0.42f, 0.25f, 1}, [](UINode& slot) {
          slot.Child("UIEventsExcavationCar", [](UINode& c) {
            // The clear image spans the whole slot and gives the button its tap area without
            // hiding the card's art and title.
            c.Stretch().Image().Color({0, 0, 0, 0}).Button();
            auto* car = c.Add<UIEventsExcavationCar>();
            car->_selfBt = c.Get<MyButton>();
            CardLine(c, "PickCountText", -120, "矿镐", car->PickCountText);
            CardLine(c, "LevelCountText", -190, "关卡", car->LevelCountText);
          });
        });
        BuildCard(content, "TowerCard", "挑战之塔", {0.35f, 0.4f, 0.7f, 1}, [](UINode& slot) {
          slot.Child("BtnChallengeTower", [](UINode& c) {
            c.Stretch().Image().Color({0, 0, 0, 0}).Button();
            auto* car = c.Add<UIEventsTowerCar>();
            car->_selfMb = c.Get<MyButton>();
            CardLine(c, "CountText", -120, "挑战之塔券", car->CountText);
            CardLine(c, "LevelCountText", -190, "层数", car->LevelCountText);
          });
        });
      });
    });
    bg.Child("Dungeon", [&](UINode& d) {
      d.Stretch(60, 240, 60, 450).Bind(panel->Dungeon).Active(false);
      d.Child("Dungeons", [&](UINode& g) {
        // Two cells of 400 with a gap of 30 make the width of 830, and two of 260 with the same
        // gap the height of 550, so the four dungeons fill a two by two grid.
        g.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(830, 550).Grid({400, 260}, {30, 30}).Bind(panel->DungeonContent);
      });
    });
    bg.Child("BackButton", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(380, 120).Button().Color({0.2f, 0.55f, 0.9f, 1});
      b.Bind(panel->BackButton);
      b.Child("Label", [](UINode& l) {
        l.Stretch(8, 8, 8, 8).LocText("返回", 48).BestFit(24, 48).Bold().TextColor(engine::Color::White()).NoRaycast();
      });
    });
  });
  return root.go();
}

// Collected afresh from the children at each call, skipping any without the component, so nothing
// has to be kept in step when the list changes.
std::vector<UIEvents::UIEventsItem*> UIEvents::Cards() const {
  std::vector<UIEventsItem*> cards;
  if (!ChallengeContent) return cards;
  for (int i = 0; i < ChallengeContent->childCount(); ++i)
    if (auto* card = ChallengeContent->GetChild(i)->gameObject()->GetComponent<UIEventsItem>()) cards.push_back(card);
  return cards;
}

void UIEvents::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  InitItems();
  InitToPlayAnimation();
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  RefreshRedPoint();
  InitDungeons();
  // Opening starts on the challenge list, so a caller that wants the dungeons has to choose that
  // page after this has run.
  ShowPage(kChallengePage);
}

// Relies on the mine's card being the first child; moving another card ahead of it would put the
// mine's lock on that one.
void UIEvents::InitItems() {
  if (!ChallengeContent || ChallengeContent->childCount() == 0) return;
  auto* first = ChallengeContent->GetChild(0)->gameObject()->GetComponent<UIEventsItem>();
  if (!first) return;
  DataManager* data = GameEntry::Data();
  const GameSystemData* row = data ? data->GetGameSystemData(GameSystemID::哥布林矿工) : nullptr;
  first->EnableLock(!(row && row->IsUnlock()), LocKey("哥布林矿工_解锁描述"));
}

void UIEvents::InitToPlayAnimation() {
  engine::Sequence seq = engine::Tweens::Sequence();
  for (UIEventsItem* card : Cards()) {
    card->IniAnimationState();
    // The callback runs later, when the card may already be destroyed; the weak reference then
    // yields null and the step is skipped.
    engine::Weak<UIEventsItem> weak(card);
    seq.AppendInterval(kCardStep).AppendCallback([weak] {
      if (UIEventsItem* c = weak.Get()) c->DoBackAnimation();
    });
  }
  // Filed under the panel's type, the key OnClose clears, so a panel closed early does not leave
  // the sequence running.
  TweenCacheHelper::AsTypeCache<UIEvents>(seq);
}

void UIEvents::InitDungeons() {
  // The cells are the dungeon screens'; without them (a hub on its own) the list stays empty.
  PoolManager* pool = GameEntry::Pool();
  DungeonManager* dungeons = GameEntry::Dungeon();
  if (!pool || !dungeons || !DungeonContent || !engine::Templates::Has(DungeonCellBase::kTemplateName)) return;
  // Read with the index that runs over UIDungeonItems, so the two arrays must keep the same length
  // and order.
  DungeonInfo* infos[] = {dungeons->Dungeon1Info, dungeons->Dungeon2Info, dungeons->Dungeon3Info,
                          dungeons->Dungeon4Info};
  for (std::size_t i = 0; i < UIDungeonItems.size(); ++i) {
    UIDungeonItems[i] = pool->CreateObj<DungeonCellBase>(DungeonCellBase::kTemplateName, DungeonContent);
    if (UIDungeonItems[i]) UIDungeonItems[i]->Init(infos[i]);
  }
}

// The navigation bar entry made here is matched by the ExitUI in OnHide, so the two must stay
// paired.
void UIEvents::OnShow() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::Default);
  ClosePanel(PanelID::UIHome);
  UIBaseOf::OnShow();
}

void UIEvents::OnHide() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  OpenPanel(PanelID::UIHome, UILevel::Common);
  UIBaseOf::OnHide();
}

void UIEvents::OnClose() {
  // Home came back with the hide that every close runs first, and is shown.
  TweenCacheHelper::ClearTypeCache<UIEvents>();
  // The back button's listener captures this panel, so it is dropped before the panel goes away.
  if (BackButton) {
    BackButton->onClick().RemoveAllListeners();
    engine::DOKill(BackButton->transform());
  }
  UIBaseOf::OnClose();
  // Taken by reference so that the slot itself is emptied: a cell given back to the pool must not
  // be recycled a second time or used from here.
  for (DungeonCellBase*& cell : UIDungeonItems) {
    if (cell) cell->RecycleSelf();
    cell = nullptr;
  }
}

void UIEvents::OnChallengeClick(bool isOn) {
  if (isOn) ShowPage(kChallengePage);
}

void UIEvents::OnDungeonClick(bool isOn) {
  if (isOn) ShowPage(kDungeonPage);
}

// An index other than kDungeonPage falls back to the challenge list, so page holds one of the two
// known values and exactly one list is shown.
void UIEvents::ShowPage(int index) {
  page = index == kDungeonPage ? kDungeonPage : kChallengePage;
  if (Challenge) Challenge->SetActive(page == kChallengePage);
  if (Dungeon) Dungeon->SetActive(page == kDungeonPage);
  for (std::size_t i = 0; i < PageButtons.size(); ++i)
    if (PageButtons[i] && PageButtons[i]->targetGraphic())
      PageButtons[i]->targetGraphic()->set_color(static_cast<int>(i) == page ? Palette::kTabOn : Palette::kTabOff);
}

// Without a red point manager both dots are turned off rather than left as they were.
void UIEvents::RefreshRedPoint() {
  const RedPointManager* red = GameEntry::RedPoint();
  if (ChallengeRedPoint) ChallengeRedPoint->SetActive(red && red->IsShowChallengeEventRedPoint());
  if (DungeonRedPoint) DungeonRedPoint->SetActive(red && red->IsShowDungeonRedPoint());
}

void UIEvents::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::CheckRedPoint)) RefreshRedPoint();
  // Refreshing the mine's card can also credit pickaxes, since its RefreshUI ends with the
  // recovery step.
  if (eventID == static_cast<int>(EventID::RefreshUIEvents))
    for (UIEventsItem* card : Cards())
      if (UI::UIEvents::IuiEventsCatItem* content = card->SlotContent()) content->RefreshUI();
}

}  // namespace Ostrel
