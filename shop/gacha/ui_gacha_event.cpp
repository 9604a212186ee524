/*
 * Shows the gacha's daily tasks as a sorted list of pooled cells. Opening refreshes the day's
 * data, Sort fills order_ with pointers to the table's rows, and Bind hands those to the cells by
 * index. Tapping a cell either claims its task or moves the player to where the task is advanced.
 * After a claim the reward pop-up's callback sends an event, on which the panel sorts again and
 * refills its cells. The order is thus held by the panel alone, and a cell may show a different
 * row after each sort.
 */
#include "shop/gacha/ui_gacha_event.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/task_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "shop/gacha/gacha_cells.h"
#include "ids/live_ids.h"
#include "shop/gacha/ui_gacha_bundle.h"

namespace Ostrel {

namespace {

using GachaCells::CountBand;
using GachaCells::SetSprite;

constexpr float kEventPopupWidth = 960;
// The card's width less the scroll view's 40 inset on each side: 960 - 80 = 880.
constexpr float kEventRowWidth = 880;
constexpr float kEventRowHeight = 170;
// The bar starts at 170 and so ends at 550. The button, 210 wide and 20 from the right edge,
// starts at 650, which leaves a gap of 100.
constexpr float kBarWidth = 380;
// kGo and kClaim are two states of one button: kGo while the task is open, kClaim once it can be
// claimed. The template starts with kGo and SetData picks between them.
constexpr engine::Color kGo{0.12f, 0.36f, 0.68f, 1};
constexpr engine::Color kClaim{0.25f, 0.58f, 0.29f, 1};
constexpr engine::Color kBarBack{0.05f, 0.06f, 0.12f, 1};
// Dark enough that the white count still reads over a full bar.
constexpr engine::Color kBarFill{0.80f, 0.45f, 0.10f, 1};

void Show(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

namespace UI::UIGachaEvent {

engine::GameObject* UIGachaEventItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kEventRowWidth, kEventRowHeight);
  auto* item = root.Add<UIGachaEventItem>();
  root.Image().Color(Palette::kCardInner).NoRaycast();
  root.Child("RewadFrame", [&](UINode& f) {
    f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(130, 130).Image().Color(Palette::kCellPlate).NoRaycast();
    f.Bind(item->RewadFrame);
    f.Child("RewadIcon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(item->RewadIcon); });
    CountBand(f);
    f.Child("RewadCountText", [&](UINode& t) {
      t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 2).Do([](UINode& x) { x.rect()->set_sizeDelta({-10, 40}); });
      t.Text("", 30, engine::ui::TextAnchor::MiddleRight).BestFit(14, 30).Bold().NoRaycast().TextColor(Palette::kText);
      t.Bind(item->RewadCountText);
    });
  });
  root.Child("DesText", [&](UINode& t) {
    t.Anchor(0, 1).Pivot(0, 1).At(170, -22).Size(450, 60).Text("", 34, engine::ui::TextAnchor::MiddleLeft);
    t.BestFit(16, 34).NoRaycast().TextColor(Palette::kText).Bind(item->DesText);
  });
  root.Child("Progress", [&](UINode& p) {
    p.Anchor(0, 0).Pivot(0, 0).At(170, 30).Size(kBarWidth, 40).Image().Color(kBarBack).NoRaycast();
    p.Child("ValueBar", [&](UINode& f) {
      // Starts empty; SetData moves the bar through the fill amount and leaves its size alone. The
      // inset of 3 leaves the dark back visible as a border.
      f.Stretch(3, 3, 3, 3).Image().Color(kBarFill).Filled(engine::ui::Image::FillMethod::Horizontal, 0).NoRaycast();
      f.Bind(item->ValueBar);
    });
    p.Child("ValueBarText", [&](UINode& t) {
      t.Stretch().Text("", 28).BestFit(12, 28).Bold().NoRaycast().TextColor(Palette::kText).Bind(item->ValueBarText);
    });
  });
  root.Child("Button", [&](UINode& b) {
    b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(210, 90).Button().Color(kGo).Bind(item->Button);
    b.Child("ButtonText", [&](UINode& t) {
      t.Stretch(6, 4, 6, 4)
          .Text("", 36)
          .BestFit(16, 36)
          .Bold()
          .NoRaycast()
          .TextColor(Palette::kText)
          .Bind(item->ButtonText);
    });
  });
  // Occupies exactly the button's rectangle, so SetData must show one and hide the other. If one
  // is moved or resized, the other has to follow.
  root.Child("HasGetIcon", [&](UINode& m) {
    m.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(210, 90).NoRaycast().Bind(item->HasGetIcon);
    m.Child("Label", [](UINode& l) {
      l.Stretch().LocText(LocKey("已领取"), 36).BestFit(16, 36).Bold().NoRaycast().TextColor(Palette::kMuted);
    });
  });
  return root.go();
}

engine::ui::Image* UIGachaEventItem::btImg() {
  if (!_btImg && Button) _btImg = Button->gameObject()->GetComponent<engine::ui::Image>();
  return _btImg;
}

// The listener is added here and not in SetData, which runs many times on one cell and would stack
// up a listener on each call, making one tap act repeatedly.
void UIGachaEventItem::Start() {
  PoolObj::Start();
  if (Button) Button->onClick().AddListener([this] { OnButtonClick(); });
}

// Replaces both pointers on each call, so a tap acts on the row now shown, even after a sort has
// given the cell another task.
void UIGachaEventItem::SetData(const GachaEventData& row) {
  gachaEventData = &row;
  rewardData = &row.GetRewardData();
  SetSprite(RewadFrame, rewardData->IconFrame);
  SetSprite(RewadIcon, rewardData->IconName);
  if (RewadCountText) RewadCountText->set_text(fmt::format("x{}", rewardData->Reward));
  const int now = row.NowCount();
  const int need = row.NeedCount;
  // For a need of 5, 3 done fills 0.6 of the bar and 7 done stops at 1. A need of 0 or less counts
  // as full, which also avoids dividing by zero.
  if (ValueBar)
    ValueBar->set_fillAmount(need > 0 ? std::clamp(static_cast<float>(now) / static_cast<float>(need), 0.0f, 1.0f)
                                      : 1.0f);
  // The count shown stops at the target, so 7 of 5 reads 5/5. Raising a negative need to 0 keeps
  // the clamp's bounds in order.
  if (ValueBarText) ValueBarText->set_text(fmt::format("{}/{}", std::clamp(now, 0, std::max(need, 0)), need));
  const bool claimed = row.HasGet();
  Show(HasGetIcon, claimed);
  if (Button) Button->gameObject()->SetActive(!claimed);
  if (DesText) {
    // A task kind without table data gives an empty description, which also clears whatever text
    // the cell held before.
    const GachaEventTaskData* kind = row.GachaEventTaskData();
    DesText->set_text(kind ? kind->KeyString(need) : std::string());
  }
  // The button is hidden for a claimed row, so its colour and label are not needed. They cannot
  // reappear stale, because a later unclaimed row sets both below.
  if (claimed) return;
  const bool claimable = row.CanGet();
  if (engine::ui::Image* image = btImg()) image->set_color(claimable ? kClaim : kGo);
  if (ButtonText) ButtonText->set_text(UtilExtension::AsLocalization(claimable ? LocKey("领取") : LocKey("前往")));
}

void UIGachaEventItem::OnButtonClick() {
  if (!gachaEventData) return;
  const GachaEventData& row = *gachaEventData;
  if (!row.CanGet()) {
    if (row.HasGet()) return;
    // A kind the game does not know has nowhere to go.
    auto kind = ParseId<GachaEventTaskID>(row.GachaEventTaskId);
    // The named last member is the upper bound for jumps. A kind added after it would do nothing
    // when tapped until this bound is moved as well.
    if (!kind || static_cast<int>(*kind) < 0 ||
        static_cast<int>(*kind) > static_cast<int>(GachaEventTaskID::通过英雄圣殿))
      return;
    TaskAdapter::GachaToTaskMove(*kind);
    return;
  }
  // The claim itself happens here; if it is refused, no reward pop-up opens and no event is sent.
  if (!row.ToGet()) return;
  // The callback captures nothing, so it stays valid even if this cell has been returned or
  // rebound by the time the pop-up closes.
  UIReward::ToShowWithGetAllReward(row.GetRewardData(), {}, [] {
    EventManager::Send(EventID::GachaReflushEventPanel);
    EventManager::Send(EventID::RefreshDataUI);
  });
}

void UIGachaEventItem::OnDestroyed() {
  if (Button) {
    Button->onClick().RemoveAllListeners();
    engine::DOKill(Button->transform());
  }
  PoolObj::OnDestroyed();
}

}  // namespace UI::UIGachaEvent

// ---- The panel

engine::GameObject* UIGachaEvent::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGachaEvent>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kEventPopupWidth, 1500)
                                           .Card("Backgournd")
                                           .CloseName("CloseButton")
                                           .Title(LocKey("扭蛋活动"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Backgournd);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Child("ScrollView", [&](UINode& view) {
    // The insets leave 1500 - 40 - 130 = 1330 of height. Seven rows of 170 with gaps of 14 take
    // 1274, so an eighth has to be scrolled to.
    view.Stretch(40, 40, 40, 130).VerticalScroll([&](UINode& content) {
      content.VLayout(14, engine::ui::TextAnchor::UpperCenter).KeepChildSizes();
      auto* list = content.Add<PooledList<UI::UIGachaEvent::UIGachaEventItem>>();
      list->stepSeconds = 0.08f;
      panel->items = list;
    });
  });
  return root.go();
}

// Lists the event that DoEvent acts on; keep the two in step.
std::span<const EventID> UIGachaEvent::HandledEvents() const { return EventList<EventID::GachaReflushEventPanel>; }

// Being claimable decides first, then being unclaimed. Two rows of the same group give false both
// ways round, which the sort requires of its comparison.
bool UIGachaEvent::ComesFirst(const GachaEventData& a, const GachaEventData& b) {
  const bool aGet = a.CanGet(), bGet = b.CanGet();
  if (aGet != bGet) return aGet;
  return !a.HasGet() && b.HasGet();
}

void UIGachaEvent::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Backgournd);
  // Must run before InitPanel: the order and the cells both depend on progress and claims, which a
  // new day changes.
  UIGachaBundle::InitGachaDayData();
  InitPanel();
}

// Rebuilt from scratch each time, so no pointer from an earlier sort is left over. The stable sort
// keeps table order within a group: claimed A, open B, claimable C, open D become C, B, D, A.
void UIGachaEvent::Sort() {
  order_.clear();
  for (const GachaEventData& row : GameEntry::Data()->GetAllGachaEventData()) order_.push_back(&row);
  std::stable_sort(order_.begin(), order_.end(),
                   [](const GachaEventData* a, const GachaEventData* b) { return ComesFirst(*a, *b); });
}

void UIGachaEvent::Bind() {
  if (!items) return;
  // The binder reads order_ when it is called, not when Build is, so a cell filled after another
  // sort gets the newer order. The index check covers a list that has become shorter by then.
  items->Build(static_cast<int>(order_.size()), [this](UI::UIGachaEvent::UIGachaEventItem& item, int i) {
    if (i < static_cast<int>(order_.size())) item.SetData(*order_[static_cast<std::size_t>(i)]);
  });
}

void UIGachaEvent::InitPanel() {
  Sort();
  Bind();
}

void UIGachaEvent::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (static_cast<EventID>(eventID) != EventID::GachaReflushEventPanel) return;
  Sort();
  // The cells in place show the rows in their new order.
  for (int i = 0; items && i < items->Count(); ++i)
    if (auto* item = items->At(i); item && i < static_cast<int>(order_.size()))
      item->SetData(*order_[static_cast<std::size_t>(i)]);
  // The loop above reaches only cells that already exist; this passes the list the full row count
  // again.
  Bind();
}

// PopIn was given Mask and Backgournd, so the tweens of both are dealt with here, along with the
// button's. The cells are cleared before the base class closes the panel.
void UIGachaEvent::OnClose() {
  TweenCacheHelper::ClearObjectCache(Backgournd);
  TweenCacheHelper::ClearTypeCache<UIGachaEvent>();
  EventManager::Send(EventID::CheckRedPoint);
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  if (items) items->Clear();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
