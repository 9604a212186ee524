/*
 * Lets the player trade coins for rewards from a scrolling list of offers, with the owned coins
 * shown above it. Opening draws the coin total and fills pooled cells straight from the table, in
 * table order. A purchase goes through the gacha manager, which grants the reward, and the cell
 * then shows it and sends an event. On that event the panel redraws the cells in place, while a
 * separate data event redraws the total. Tapping an offer's frame opens a bubble about the reward
 * instead.
 */
#include "shop/gacha/ui_gacha_exchange.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "shop/gacha/gacha_cells.h"

namespace Ostrel {

namespace {

using GachaCells::CountBand;
using GachaCells::SetSprite;

constexpr float kExchangePopupWidth = 940;
// The card's width less the scroll view's 40 inset on each side: 940 - 80 = 860.
constexpr float kExchangeRowWidth = 860;
constexpr float kExchangeRowHeight = 170;

// Rounds down, so a count of 12.7 shows as 12 and the player is not shown a coin they do not fully
// have. Without the data manager or the coin's entry the result is 0.
int OwnedPoints() {
  DataManager* data = GameEntry::Data();
  auto coins = data ? data->GetRewardData(RewardID::宝藏金币) : nullptr;
  return coins ? static_cast<int>(std::floor(coins->Count())) : 0;
}

// Returns the table's own list by reference. The cells keep pointers to its rows, so a copy here
// would leave them dangling.
std::vector<GachaExchangeData>& Offers() { return GameEntry::Data()->GetAllGachaExchangeData(); }

// Shared by the price on each offer and the total at the top; bind chooses whose field receives
// the image.
void CoinIcon(UINode& parent, float size, engine::ui::Image*& bind) {
  parent.Child("CoinIcon", [&](UINode& i) { i.Size(size, size).Image().NoRaycast().Bind(bind); });
}

// Leaves the image as it is when the coin's entry cannot be found.
void SetCoinSprite(engine::ui::Image* image) {
  DataManager* data = GameEntry::Data();
  if (auto coins = data ? data->GetRewardData(RewardID::宝藏金币) : nullptr) SetSprite(image, coins->IconName);
}

}  // namespace

namespace UI::UIGacha {

// ---- One offer

engine::GameObject* UIGachaExchangeItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kExchangeRowWidth, kExchangeRowHeight);
  auto* item = root.Add<UIGachaExchangeItem>();
  root.Child("Bg", [&](UINode& bg) { bg.Stretch().Image().Color(Palette::kCardInner).NoRaycast().Bind(item->Bg); });
  root.Child("Frame", [&](UINode& f) {
    // The frame is a button in its own right, for the reward bubble. The icon over it ignores
    // raycasts, so a tap on the picture still reaches the frame.
    f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(136, 136).Button().Color(Palette::kCellPlate).Bind(item->Frame);
    f.Child("Icon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(item->Icon); });
  });
  root.Child("NameText", [&](UINode& t) {
    t.Anchor(0, 1).Pivot(0, 1).At(180, -22).Size(380, 60).Text("", 38, engine::ui::TextAnchor::MiddleLeft);
    t.BestFit(18, 38).Bold().NoRaycast().TextColor(Palette::kGold).Bind(item->NameText);
  });
  root.Child("LimitText", [&](UINode& t) {
    t.Anchor(0, 0).Pivot(0, 0).At(180, 26).Size(380, 48).Text("", 30, engine::ui::TextAnchor::MiddleLeft);
    t.BestFit(14, 30).NoRaycast().TextColor(Palette::kMuted).Bind(item->LimitText);
  });
  root.Child("Button", [&](UINode& b) {
    b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(240, 96).Button().Color(Palette::kButton).Bind(item->Button);
    b.Child("Need", [&](UINode& n) {
      // The button's 240 less 10 at each side leaves 220; icon, gap and text take 56 + 8 + 130 =
      // 194.
      n.Stretch(10, 6, 10, 6).HLayout(8).KeepChildSizes();
      CoinIcon(n, 56, item->CoinImage);
      n.Child("NeedText", [&](UINode& t) {
        t.Size(130, 70).Text("", 38).BestFit(16, 38).Bold().NoRaycast().TextColor(Palette::kText).Bind(item->NeedText);
      });
    });
  });
  return root.go();
}

// Frame is bound as a button, but the reward's border is a sprite on the image beside it. The
// lookup is kept after the first success.
engine::ui::Image* UIGachaExchangeItem::frameImage() {
  if (!_frameImg && Frame) _frameImg = Frame->gameObject()->GetComponent<engine::ui::Image>();
  return _frameImg;
}

// Both listeners are added once per cell object, since SetData runs again on each refresh and
// would otherwise add duplicates.
void UIGachaExchangeItem::Start() {
  PoolObj::Start();
  if (Button) Button->onClick().AddListener([this] { OnButtonClick(); });
  if (Frame) Frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UIGachaExchangeItem::SetData(const GachaExchangeData& row) {
  gachaExchangeData = &row;
  // The reward may be null here. The sprites are then not touched, and both click handlers check
  // the pointer before using it.
  rewardData = row.GetRewardData();
  if (rewardData) {
    SetSprite(Icon, rewardData->IconName);
    SetSprite(frameImage(), rewardData->IconFrame);
  }
  if (NameText) NameText->set_text(UtilExtension::AsLocalization(row.RewardId));
  // Shows exchanges left, not made: Limit 5 with 2 made gives 3/5, and 6 made gives 0/5. The inner
  // max keeps the clamp's bounds in order for a negative Limit.
  if (LimitText)
    LimitText->set_text(fmt::format("{} {}/{}", UtilExtension::AsLocalization(LocKey("限制")),
                                    std::clamp(row.Limit - row.NowCount(), 0, std::max(row.Limit, 0)), row.Limit));
  if (NeedText) NeedText->set_text(fmt::format("x{}", row.NeedCount));
  SetCoinSprite(CoinImage);
  if (Button) {
    // Each call sets one look or the other, so a cell that was grey recovers when its offer can be
    // bought again. The purchase is still decided by Exchange, not by this state.
    if (row.CanBuy()) UtilExtension::Reset(Button, true);
    else UtilExtension::SetGray(Button, true, true);
  }
}

void UIGachaExchangeItem::OnButtonClick() {
  GachaManager* gacha = GameEntry::Gacha();
  // The order of these tests matters. Exchange spends the coins as part of the condition, so it
  // comes last and runs only when there is a row, a reward to show and a manager.
  if (!gachaExchangeData || !rewardData || !gacha || !gacha->Exchange(*gachaExchangeData)) {
    // Coins short and the period's limit reached read the same.
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(LocKey("次数不足")));
    return;
  }
  // The exchange has granted the reward; the pop-up only shows it.
  UIReward::ToShow(*rewardData);
  // Sent so that all offers are redrawn, not just this one: spending coins here can put other
  // offers out of reach.
  EventManager::Send(EventID::GachaReflushExchange);
}

void UIGachaExchangeItem::OnFrameClick() {
  if (!rewardData || !Frame) return;
  engine::RectTransform* rt = Frame->transform();
  // Measured from the frame's pivot, at its vertical middle. With a height of 136 the point lies
  // 54.4 up, 13.6 below the top edge. Converting to world space takes in the scroll position at
  // the moment of the tap.
  const engine::Vec3 at = rt->TransformPoint({0, 0.4f * rt->rect().height, 0});
  UIOwnedTipBubble::ToShowByWorldPoint(at.x, at.y, *rewardData, rt);
}

// Both listeners capture this, so both buttons are cleared; one that was not bound is skipped.
void UIGachaExchangeItem::OnDestroyed() {
  for (MyButton* b : {Button, Frame}) {
    if (!b) continue;
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
  PoolObj::OnDestroyed();
}

}  // namespace UI::UIGacha

// ---- The panel

engine::GameObject* UIGachaExchange::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGachaExchange>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kExchangePopupWidth, 1300)
                                           .Card("Backgournd")
                                           .CloseName("CloseButton")
                                           .TitleName("TitleName")
                                           .Title(LocKey("扭蛋兑换"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Backgournd);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Child("Points", [&](UINode& p) {
    p.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -120).Size(400, 70).HLayout(10).KeepChildSizes();
    CoinIcon(p, 64, panel->CoinImage);
    p.Child("DrawValue", [&](UINode& t) {
      // The 0 is a placeholder until OnInit calls SetValueCount.
      t.Size(300, 64).Text("0", 40, engine::ui::TextAnchor::MiddleLeft).BestFit(18, 40).Bold().NoRaycast();
      t.TextColor(Palette::kText).Bind(panel->DrawValue);
    });
  });
  frame.card.Child("ScrollView", [&](UINode& view) {
    // The inset of 210 keeps the list below Points, which starts 120 under the card's top and is
    // 70 tall, ending at 190.
    view.Stretch(40, 40, 40, 210).VerticalScroll([&](UINode& content) {
      content.VLayout(16, engine::ui::TextAnchor::UpperCenter).KeepChildSizes();
      auto* list = content.Add<PooledList<UI::UIGacha::UIGachaExchangeItem>>();
      list->stepSeconds = 0.08f;
      panel->items = list;
    });
  });
  return root.go();
}

// Lists the two events that DoEvent has cases for; a new case needs its event added here too.
std::span<const EventID> UIGachaExchange::HandledEvents() const {
  return EventList<EventID::GachaReflushExchange, EventID::RefreshDataUI>;
}

void UIGachaExchange::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Backgournd);
  SetCoinSprite(CoinImage);
  SetValueCount();
  InitScrollView();
}

void UIGachaExchange::SetValueCount() {
  if (DrawValue) DrawValue->set_text(std::to_string(OwnedPoints()));
}

void UIGachaExchange::InitScrollView() {
  if (!items) return;
  std::vector<GachaExchangeData>& rows = Offers();
  // The capture refers to the table's own list and not to a local, so the binder remains valid
  // after this method returns. It does not check the index, so the table must not shrink while the
  // cells are being filled.
  items->Build(static_cast<int>(rows.size()), [&rows](UI::UIGacha::UIGachaExchangeItem& item, int i) {
    item.SetData(rows[static_cast<std::size_t>(i)]);
  });
}

void UIGachaExchange::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    case EventID::GachaReflushExchange:
      if (items)
        items->ForEach([](UI::UIGacha::UIGachaExchangeItem& item) {
          // Each cell is redrawn from the row it already holds. An exchange does not change the
          // order, so the list need not be rebuilt and the offers stay where the player sees them.
          // Cells without a row are passed over.
          if (item.gachaExchangeData) item.SetData(*item.gachaExchangeData);
        });
      break;
    case EventID::RefreshDataUI: SetValueCount(); break;
    default: break;
  }
}

// Ends the tweens on the two objects given to PopIn, returns the cells and strips the close
// button, all before the base class closes the panel. GachaCheckBox tells listeners to look again,
// as coins may have been spent meanwhile.
void UIGachaExchange::OnClose() {
  if (Mask) engine::DOKill(Mask);
  EventManager::Send(EventID::GachaCheckBox);
  TweenCacheHelper::ClearTypeCache<UIGachaExchange>();
  TweenCacheHelper::ClearObjectCache(Backgournd);
  if (items) items->Clear();
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
