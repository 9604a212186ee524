/*
 * Shows the draw-count milestones as a row of pooled items and runs their claim cycle. On its
 * first SetData the strip creates one item per row of the DataManager's milestone table; later
 * calls and count events redraw those same items by index. A tap on an item either previews its
 * reward or claims it, then redraws the item. When that leaves no row unclaimed, the item has
 * GachaManager reset the limits and sends GachaReflushLimit, which leads back to the strip's
 * SetData. Items keep pointers into the table instead of copies, so its rows must stay in place
 * while they are shown.
 */
#include "shop/gacha/limit_container.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_naughty_ghost.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/managers/reward_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "shop/gacha/ui_gacha_exchange.h"
#include "shop/shop_icons.h"

namespace Ostrel::UI::UIGacha {

namespace {

// Rewards of this kind show their own pop-up when granted (the random boxes).
constexpr int kBoxRewardType = 7;
// Six items with gaps of 2 take 6 x 140 + 5 x 2 = 850, which fits the 852 wide ItemScrollView; a
// wider item would overrun it.
constexpr float kItemWidth = 140;

using ShopIcons::SetSprite;

// Hands out the DataManager's own vector by reference. A copy here would leave the items pointing
// at rows that die with it.
std::vector<GachaCountRewardData>& Milestones() { return GameEntry::Data()->GetAllGachaCountRewardData(); }

}  // namespace

// ---- One milestone

engine::GameObject* UIGachaLimitItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kItemWidth, 190);
  // Added before the children, because their Bind calls write straight into this item's fields.
  auto* item = root.Add<UIGachaLimitItem>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(124, 124).Button().Color(Palette::kCellPlate).Bind(item->Bg);
    // Starts still; SetData switches the wobble on once the milestone can be claimed.
    bg.Add<UINaughtyGhost>()->set_enabled(false);
    bg.Child("Icon", [&](UINode& n) { n.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(item->Icon); });
    bg.Child("CountBg", [](UINode& p) {
      // With the anchors spread over the parent's width, sizeDelta is a difference in x and a
      // height in y: 0 keeps the full 124, and the text below uses -8 to get 116.
      p.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Do([](UINode& x) { x.rect()->set_sizeDelta({0, 44}); });
      p.Image().Color({0, 0, 0, 0.7f}).NoRaycast();
    });
    bg.Child("RewardCountText", [&](UINode& t) {
      t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 2).Do([](UINode& x) { x.rect()->set_sizeDelta({-8, 40}); });
      t.Text("", 30, engine::ui::TextAnchor::MiddleRight).BestFit(16, 30).Bold().TextColor(Palette::kText).NoRaycast();
      t.Bind(item->RewardCountText);
    });
  });
  root.Child("NeedCountText", [&](UINode& t) {
    t.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 0)
        .Size(kItemWidth, 56)
        .Text("", 34)
        .BestFit(16, 34)
        .TextColor(Palette::kText);
    t.NoRaycast().Bind(item->NeedCountText);
  });
  return root.go();
}

// Looked up on first use and kept. While Bg is unset the result is null and the next call tries
// again; ghost() works the same way.
engine::ui::Image* UIGachaLimitItem::frame() {
  if (!_frame && Bg) _frame = Bg->gameObject()->GetComponent<engine::ui::Image>();
  return _frame;
}

UINaughtyGhost* UIGachaLimitItem::ghost() {
  if (!_ghost && Bg) _ghost = Bg->gameObject()->GetComponent<UINaughtyGhost>();
  return _ghost;
}

void UIGachaLimitItem::Start() {
  if (Bg) Bg->onClick().AddListener([this] { OnBgClick(); });
}

// Keeps the address of the row for later taps, so a temporary must not be passed. Safe to repeat
// on the same item: each visible part is set again from the row and the current draw count.
void UIGachaLimitItem::SetData(const GachaCountRewardData& row) {
  gachaPrizePoolData = &row;
  const GachaManager* gacha = GameEntry::Gacha();
  const int d = gacha ? gacha->DrawCount() : 0;
  using C = ColorHelper::EColorType;
  // The shown count stops at the target: with a NeedCount of 50, 70 draws read 50/50 and 20 draws
  // read 20/50. The clamp needs NeedCount to be zero or more.
  if (NeedCountText)
    NeedCountText->set_text(fmt::format(
        "{}/{}", ColorHelper::ToColorText(std::clamp(d, 0, row.NeedCount), d == 0 ? C::DangerousText : C::GainsText),
        row.NeedCount));
  rewardData = &row.GetRewardData();
  SetSprite(Icon, rewardData->IconName);
  SetSprite(frame(), rewardData->IconFrame);
  if (RewardCountText) RewardCountText->set_text(fmt::format("x{}", UtilExtension::int2String(rewardData->Reward)));
  const bool claimed = row.HasGet();
  // Both branches are needed because an item outlives a claim cycle: the grey of a claimed row has
  // to be undone when the row opens again.
  if (Bg) {
    if (claimed) UtilExtension::SetGray(Bg, true, true);
    else UtilExtension::Reset(Bg, true);
  }
  if (UINaughtyGhost* wobble = ghost()) wobble->set_enabled(!claimed && d >= row.NeedCount);
}

// Reads the cached pointer directly, as a const method cannot call ghost(); before the first
// SetData has looked it up the answer is false.
bool UIGachaLimitItem::Wobbling() const { return _ghost && _ghost->enabled(); }

void UIGachaLimitItem::OnBgClick() {
  if (!gachaPrizePoolData || !rewardData) return;
  const GachaCountRewardData& row = *gachaPrizePoolData;
  // ToGet decides the tap: on false nothing is granted and the reward's info is shown at the
  // button instead.
  if (!row.ToGet()) {
    if (RewardManager* rewards = GameEntry::Reward())
      rewards->ShowRewardInfo(*rewardData, Bg ? Bg->transform() : nullptr);
    return;
  }
  if (rewardData->RewardType == kBoxRewardType) GameEntry::Data()->AddReward(*rewardData);
  else UIReward::ToShowWithGetAllReward(*rewardData);
  // Redraws from the same row so that the claimed look and the stopped wobble appear at once,
  // whether or not the reset below follows.
  SetData(row);
  const std::vector<GachaCountRewardData>& all = Milestones();
  if (std::all_of(all.begin(), all.end(), [](const GachaCountRewardData& m) { return m.HasGet(); })) {
    // The reset goes before the event, since the strip answers the event by reading the rows
    // again.
    if (GachaManager* gacha = GameEntry::Gacha()) gacha->ReflushLimit();
    EventManager::Send(EventID::GachaReflushLimit);
  }
}

// The click listener captures this, so it has to go before the item does.
void UIGachaLimitItem::OnDestroyed() {
  if (Bg) {
    Bg->onClick().RemoveAllListeners();
    engine::DOKill(Bg->transform());
  }
  PoolObj::OnDestroyed();
}

// ---- The strip

std::span<const EventID> LimitContainer::HandledEvents() const {
  return EventList<EventID::GachaReflushCountBar, EventID::GachaReflushLimit, EventID::GachaCheckBox>;
}

UINaughtyGhost* LimitContainer::ghost() {
  if (!_ghost && RewardBox) _ghost = RewardBox->gameObject()->GetComponent<UINaughtyGhost>();
  return _ghost;
}

void LimitContainer::Start() {
  if (RewardBox)
    RewardBox->onClick().AddListener([] { GameEntry::UI()->OpenUI<::Ostrel::UIGachaExchange>(UILevel::PopUI); });
}

// The first call builds the items and later ones only refresh them. An empty items list is the
// sign to build, which is why UIGacha::OnClose clears it.
void LimitContainer::SetData() {
  SetBox();
  std::vector<GachaCountRewardData>& rows = Milestones();
  if (items.empty()) {
    PoolManager* pool = GameEntry::Pool();
    engine::Tween cascade = engine::Tweens::Sequence();
    for (const GachaCountRewardData& row : rows) {
      UIGachaLimitItem* item = pool ? pool->CreateObj<UIGachaLimitItem>(Content) : nullptr;
      if (!item) continue;
      items.push_back(item);
      item->SetData(row);
      // Hidden at scale zero until its turn in the cascade. Steps are appended end to end, so an
      // item takes 0.04 + 0.2 = 0.24 s and six are done after 1.44 s.
      item->transform()->set_localScale(engine::Vec3{0, 0, 0});
      cascade.AppendInterval(0.04f).Append(engine::DOScale(item->transform(), 1, 0.2f));
    }
    // Filed under this type so that OnDestroyed can clear the cascade, which still refers to the
    // items' transforms.
    TweenCacheHelper::AsTypeCache<LimitContainer>(std::move(cascade));
    return;
  }
  for (std::size_t i = 0; i < items.size() && i < rows.size(); ++i) items[i]->SetData(rows[i]);
}

// One affordable offer is enough to start the wobble; an empty offer list stops it.
void LimitContainer::SetBox() {
  const std::vector<GachaExchangeData>& offers = GameEntry::Data()->GetAllGachaExchangeData();
  const bool affordable = std::any_of(offers.begin(), offers.end(),
                                      [](const GachaExchangeData& row) { return row.CanBuy(); });
  if (UINaughtyGhost* wobble = ghost()) wobble->set_enabled(affordable);
}

bool LimitContainer::BoxWobbling() {
  UINaughtyGhost* wobble = ghost();
  return wobble && wobble->enabled();
}

void LimitContainer::DoEvent(int eventID, const EventArgs& args) {
  BehaviourEx::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    // A changed draw count touches the existing items alone: the exchange box is left as it is and
    // no items are created.
    case EventID::GachaReflushCountBar: {
      std::vector<GachaCountRewardData>& rows = Milestones();
      for (std::size_t i = 0; i < items.size() && i < rows.size(); ++i) items[i]->SetData(rows[i]);
      break;
    }
    case EventID::GachaReflushLimit: SetData(); break;
    case EventID::GachaCheckBox: SetBox(); break;
    default: break;
  }
}

void LimitContainer::OnDestroyed() {
  TweenCacheHelper::ClearTypeCache<LimitContainer>();
  if (RewardBox) {
    RewardBox->onClick().RemoveAllListeners();
    engine::DOKill(RewardBox->transform());
  }
}

}  // namespace Ostrel::UI::UIGacha
