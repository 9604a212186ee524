/*
 * Fills the shop's real-money offers and passes their taps to the store. Both kinds of card turn a
 * table row into a product id, ask the IAP manager for its price text, and send that same id to
 * Buy when tapped. A diamond row is bound through SetData and then listens on the event bus until
 * it is destroyed. A chapter card is pooled, so its Init must cope with whatever the previous use
 * left behind.
 */
#include "shop/chests/top_up_items.h"

#include <fmt/format.h>

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/iap_manager.h"
#include "core/sdk/sdk_rows.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "shop/shop_icons.h"

namespace Ostrel {

namespace {

using ShopIcons::SetSprite;

// With no IAP manager the result is an empty string, so the price label goes blank.
std::string PriceOf(MyIAPID id) {
  IAPManager* iap = GameEntry::IAP();
  return iap ? iap->GetPrice(id) : std::string();
}

// None is refused here, so a card that has not been given a product yet buys nothing.
void Buy(MyIAPID id) {
  if (IAPManager* iap = GameEntry::IAP(); iap && id != MyIAPID::None) iap->Purchase(id);
}

}  // namespace

namespace UI::UiShop {

void TopUpItem::SetData(const MyIAPData& data) {
  // Only the address is kept, so the table row must outlive this item.
  myIAPData = &data;
  id_ = ParseIdOr<MyIAPID>(data.ID);
  if (CostText) CostText->set_text(PriceOf(id_));
  // The packs' descriptions are text keys, so they follow the language.
  if (DesText) DesText->set_text(UtilExtension::AsLocalization(data.desc));
  // A pack without a count shows 0 instead of reading past an empty list.
  const int count = data.Count.empty() ? 0 : data.Count[0];
  if (RewardCountText) RewardCountText->set_text(fmt::format("{0}", count));
  if (FirstText) FirstText->set_text(fmt::format("{0} +{1}", UtilExtension::AsLocalization("首次附赠"), count));
  RefreshFirst();
  // Only the last character picks the icon: an ID ending in 3 loads Img_gosc_zs3, and one without
  // a final digit keeps its current sprite.
  if (!data.ID.empty() && data.ID.back() >= '0' && data.ID.back() <= '9')
    SetSprite(RewardIcon, fmt::format("Img_gosc_zs{0}", data.ID.back()));
  // Straight on the bus: the row follows the results while its page is hidden too.
  if (!listening_) {
    // listening_ guards both registrations, so binding the row again does not make one tap buy
    // twice.
    EventManager::Register(EventID::IAPResultAfter, EventHandler::Of<&TopUpItem::DoEvent>(this));
    if (_selfBt) _selfBt->onClick().AddListener([this] { ButtonClickEvent(); });
    listening_ = true;
  }
}

void TopUpItem::OnDestroy() {
  // The bus holds a handler bound to this object, so it has to go before the row does.
  if (listening_) EventManager::UnRegister(EventID::IAPResultAfter, EventHandler::Of<&TopUpItem::DoEvent>(this));
  listening_ = false;
}

void TopUpItem::ButtonClickEvent() { Buy(id_); }

void TopUpItem::DoEvent(int, const EventArgs&) { RefreshFirst(); }

void TopUpItem::RefreshFirst() {
  const IAPManager* iap = GameEntry::IAP();
  // Without an IAP manager the purchase state is unknown and the badge stays hidden.
  if (FirstContainer) FirstContainer->SetActive(iap && !iap->IsPurchased(id_));
}

}  // namespace UI::UiShop

void UIShopRewardItem::Init(const RewardData& data) {
  gameObject()->SetActive(true);
  SetSprite(imgFrame, data.IconFrame);
  SetSprite(imgIcon, data.IconName);
  if (txtCount) txtCount->set_text("x" + UtilExtension::int2String(data.Reward));
}

engine::GameObject* UIShopChapterPackItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(900, 440).Image().Color(Palette::kCard);
  auto* card = root.Add<UIShopChapterPackItem>();
  root.Child("txtTitle", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -16).Size(820, 70).Text("", 46).BestFit(24, 46).Bold();
    t.TextColor(Palette::kGold).NoRaycast().Bind(card->txtTitle);
  });
  root.Child("Items", [&](UINode& row) {
    row.Anchor(0.5f, 0.5f).At(0, 10).Size(820, 190).HLayout(24).KeepChildSizes();
    // Four slots of 170 with three gaps of 24 take 752 of the row's 820 units; a larger kSlots
    // needs a wider row.
    for (int i = 0; i < kSlots; ++i) {
      row.Child("Item" + std::to_string(i), [&](UINode& slot) {
        auto* item = slot.Add<UIShopRewardItem>();
        card->Items[static_cast<std::size_t>(i)] = item;
        slot.Size(170, 190).Child("imgFrame", [&](UINode& f) {
          f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(140, 140).Image().Color(Palette::kCellPlate).NoRaycast();
          f.Bind(item->imgFrame).Child("imgIcon", [&](UINode& n) {
            n.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(item->imgIcon);
          });
        });
        slot.Child("txtCount", [&](UINode& t) {
          t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(170, 44).Text("", 32).BestFit(16, 32);
          t.TextColor(Palette::kText).NoRaycast().Bind(item->txtCount);
        });
      });
    }
  });
  root.Child("BuyButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 24).Size(320, 100).Image().Color({0.25f, 0.6f, 0.3f, 1}).Button();
    b.Bind(card->BuyButton).Child("txtPrice", [&](UINode& t) {
      t.Stretch(8, 8, 8, 8).Text("", 42).BestFit(20, 42).Bold().TextColor(engine::Color::White()).NoRaycast();
      t.Bind(card->txtPrice);
    });
  });
  return root.go();
}

void UIShopChapterPackItem::Init(int index, const MyIAPData& data) {
  // wired_ outlives recycling, so a reused card keeps its single listener.
  if (!wired_ && BuyButton) {
    BuyButton->onClick().AddListener([this] { OnClick(); });
    wired_ = true;
  }
  _rewards.clear();
  IAPID = ParseIdOr<MyIAPID>(data.ID);
  if (txtTitle) {
    std::string title = UtilExtension::AsLocalization("第几章礼包");
    // For index 5 the "XX" in the translated title becomes "5"; a translation without it is shown
    // as it stands.
    if (const auto at = title.find("XX"); at != std::string::npos) title.replace(at, 2, std::to_string(index));
    txtTitle->set_text(title);
  }
  DataManager* tables = GameEntry::Data();
  // RewardID and Count are parallel lists, read up to the shorter one: three ids with two counts
  // give two rewards.
  for (std::size_t i = 0; i < data.RewardID.size() && i < data.Count.size(); ++i) {
    const auto row = tables ? tables->GetRewardData(std::string_view(data.RewardID[i])) : nullptr;
    if (!row) continue;
    // Works on a copy, so the pack's own amount does not overwrite the shared reward table.
    RewardData reward = *row;
    reward.Reward = data.Count[i];
    _rewards.push_back(std::move(reward));
  }
  // Hides every slot first, as a reused card may have shown more rewards last time.
  for (UIShopRewardItem* slot : Items)
    if (slot) slot->gameObject()->SetActive(false);
  for (std::size_t i = 0; i < _rewards.size() && i < Items.size(); ++i)
    if (Items[i]) Items[i]->Init(_rewards[i]);
  if (txtPrice) txtPrice->set_text(PriceOf(IAPID));
}

void UIShopChapterPackItem::OnClick() { Buy(IAPID); }

}  // namespace Ostrel
