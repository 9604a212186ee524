/*
 * Runs the paid press of a shop chest and redraws the cards and vault rows around it. A tap goes
 * from the button's listener through the press guard to the payment, and the buy actions run with
 * a draw count that was fixed before anything was spent. Price, icon and affordability are worked
 * out again from the owned keys and diamonds at each refresh, which the buttons get from the
 * RefreshDataUI event or from their card or row. Listeners and the event subscription capture
 * objects here, so the OnDestroy methods drop them.
 */
#include "shop/chests/chest_cards.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/shop_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel::UI::UIShop {

namespace {

using Color = ColorHelper::EColorType;

// Hours come from the whole span, so 25 hours, 1 minute and 1 second reads 25:01:01 and does not
// wrap at a day. A span already past is raised to zero and reads 00:00:00.
std::string Clock(engine::TimeSpan left) {
  if (left < engine::TimeSpan()) left = engine::TimeSpan();
  const auto hours = static_cast<int>(left.Micros() / engine::TimeSpan::kMicrosPerHour);
  return fmt::format("{0:02}:{1:02}:{2:02}", hours, left.Minutes(), left.Seconds());
}

// An empty action is dropped here, because calling an empty std::function at the tap would throw.
void Listen(MyButton* button, std::function<void()> action) {
  if (button && action) button->onClick().AddListener(std::move(action));
}

// Clears every listener on the button, whoever added it, and stops tweens on its transform so none
// keeps running on an object being destroyed.
void Unlisten(MyButton* button) {
  if (!button) return;
  button->onClick().RemoveAllListeners();
  engine::DOKill(button->transform());
}

}  // namespace

// ---- BuyButton

int BuyButton::KeyCount() const {
  const DataManager* data = GameEntry::Data();
  if (!data) return 0;
  double keys = 0;
  switch (iconType) {
    case EIconType::Normal: keys = data->N_BoxKey(); break;
    case EIconType::Scarce: keys = data->S_BoxKey(); break;
    case EIconType::Senior: keys = data->SR_BoxKey(); break;
  }
  // Truncated, not rounded: 2.9 keys count as 2, so a part of a key never pays for a draw.
  return static_cast<int>(std::trunc(keys));
}

// With enableLimit and a denominator of 10, 3 keys give 3 draws, 25 keys give 10, and no keys
// still give 1, which leaves one draw to be paid with diamonds. Without it the count is fixed: 1
// for Scarce whatever the denominator, else the denominator.
int BuyButton::Limit() const {
  if (enableLimit) {
    const int keys = KeyCount();
    return keys <= 0 ? 1 : std::min(denominator, keys);
  }
  return iconType == EIconType::Scarce ? 1 : denominator;
}

// Actions run in the order they were added and stay until the button is destroyed, so adding one
// twice runs it twice per paid press.
void BuyButton::AddBuyEvent(BuyAction action) {
  if (action) buyEvents_.push_back(std::move(action));
}

// Unlike a buy event, this fires on the tap itself, whether or not the press gets paid.
void BuyButton::AddClickEvent(std::function<void()> action) { Listen(Button, std::move(action)); }

void BuyButton::SetRedPointEnable(bool enable) {
  if (RedPoint) RedPoint->SetActive(enable);
}

void BuyButton::SetIconSprite(const engine::gfx::Sprite* sprite) {
  if (Icon && sprite) Icon->set_sprite(sprite);
}

// Copies only what decides the draw count and the price; guard, actions and icon names stay this
// button's own. Nothing is redrawn here, so a started button shows the new price at its next
// refresh.
void BuyButton::CopySettings(const BuyButton& model) {
  enableLimit = model.enableLimit;
  denominator = model.denominator;
  price = model.price;
  iconType = model.iconType;
}

void BuyButton::Start() {
  started_ = true;
  // Straight on the bus, not through the panel: the price stays right while
  // the shop is hidden behind another screen.
  if (!refresh_.valid())
    refresh_ = EventManager::Register(EventID::RefreshDataUI, [this](int, const EventArgs&) { RefreshDataUI(); });
  RefreshDataUI();
  // The stored index keeps this to one listener; a second one would pay twice for a single tap.
  if (Button && clickListener_ < 0) clickListener_ = Button->onClick().AddListener([this] { BeClickedAction(); });
}

void BuyButton::OnDestroy() {
  // The subscription's lambda holds this button, so it has to go before the button does, or the
  // next event would call into a destroyed object.
  if (refresh_.valid()) EventManager::UnRegister(refresh_);
  refresh_ = {};
  if (Button) {
    engine::DOKill(Button->transform());
    Button->onClick().RemoveAllListeners();
  }
  buyEvents_.clear();
}

void BuyButton::DoRefreshDataUI() {
  // A call skipped before Start loses nothing, since Start does its own refresh.
  if (started_) RefreshDataUI();
}

void BuyButton::RefreshDataUI() {
  const int keys = KeyCount();
  const int need = Limit();
  // The same test decides the icon and the text. With a price of 300 and 10 keys needed, 9 keys
  // show 300 and 10 keys show 10/10; with a price of 0, 9 keys show 9/10 in the danger colour.
  const bool payByDiamond = price > 0 && keys < need;
  if (AtlasManager* atlas = GameEntry::Atlas()) {
    // Key icons are numbered from 1 while the enum starts at 0, so Scarce loads Img_goty_kay2.
    const std::string name = payByDiamond ? jewelIconName : iconName + std::to_string(static_cast<int>(iconType) + 1);
    SetIconSprite(atlas->LoadSprite(AtlasType::IconAtlas, name));
  }
  if (NeedCountText) {
    if (payByDiamond) {
      NeedCountText->set_text(std::to_string(price));
    } else {
      const std::string owned = ColorHelper::ToColorText(UtilExtension::int2String(keys),
                                                         keys < need ? Color::DangerousText : Color::GainsText);
      NeedCountText->set_text(fmt::format("{0}/{1}", owned, need));
    }
  }
  // A button with no diamond price is paid with keys or not at all.
  const DataManager* data = GameEntry::Data();
  _canBuy = keys >= need || (price > 0 && data && data->Diamond() >= price);
  // Comes last, because the icon and text set above decide what the layout has to fit.
  if (Bottom) Bottom->ReBuildLayout();
}

bool BuyButton::UseKey(int n) {
  // Passing this check also proves the data manager exists: without one KeyCount gives 0, which is
  // below any positive n. The dereference that follows relies on it.
  if (n <= 0 || KeyCount() < n) return false;
  DataManager& data = *GameEntry::Data();
  switch (iconType) {
    case EIconType::Senior: engine::log::Infof("消耗{0}个高级宝箱的钥匙", n); return data.UseSR_BoxKey(n);
    case EIconType::Scarce: engine::log::Infof("消耗{0}个稀有宝箱的钥匙", n); return data.UseS_BoxKey(n);
    case EIconType::Normal: engine::log::Infof("消耗{0}个普通宝箱的钥匙", n); return data.UseN_BoxKey(n);
  }
  return false;
}

bool BuyButton::Pay(int n) {
  if (KeyCount() >= n) return UseKey(n);
  // Short of diamonds, the wallet opens the diamonds-by-advert pop-up.
  DataManager* data = GameEntry::Data();
  // The price covers the whole press and is not multiplied by n: ten draws at a price of 300 cost
  // 300.
  return price > 0 && data && data->UseDiamond(price);
}

void BuyButton::BeClickedAction() {
  // The count is read before the spend: with enableLimit the keys paid are
  // the draws made.
  const int n = Limit();
  // Runs after the count is read but before Pay, so a refusal costs nothing and sends no refresh.
  if (guard_ && !guard_()) return;
  if (Pay(n)) {
    // A copy: an action may close the screen this button sits on.
    const std::vector<BuyAction> actions = buyEvents_;
    for (const BuyAction& action : actions) action(n);
  }
  // Sent after a refused payment too. It uses no member of this button, which matters when an
  // action has just closed its screen.
  EventManager::Send(EventID::RefreshDataUI);
}

// ---- Pity text

std::string PityText(int poolType) {
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return {};
  std::string text;
  // Each call ends its line with a newline; the last one is removed before returning, so two rules
  // give two lines and no blank third.
  auto line = [&text](int count, std::string_view key) {
    text += ColorHelper::ToColorText(count, Color::ItemLegendary) + " " + UtilExtension::AsLocalization(key) + "\n";
  };
  switch (poolType) {
    case ShopManager::Limited:
      line(shop->LimitedChestRequiredNeedDrawForEpic(), "保底规则1");
      line(shop->LimitedChestRequiredNeedDrawForSupperEpic(), "保底规则2");
      break;
    case ShopManager::Rare:
      line(shop->RareChestRequiredNeedDrawForEpic(), "保底规则1");
      line(shop->RareChestRequiredNeedDrawForSupperEpic(), "保底规则2");
      break;
    case ShopManager::Gold: line(shop->GoldChestRequiredNeedDrawForEpic(), "英雄补给箱规则2"); break;
    // Any pool type not named above gets the silver chest's line.
    default: line(shop->SilverChestRequiredNeedDrawForFine(), "冒险者补给箱规则2"); break;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// ---- BoxCard

void BoxCard::AddAdsButtonClickEvent(std::function<void()> action) { Listen(AdsButton, std::move(action)); }

void BoxCard::AddTipButtonClickEvent(std::function<void()> action) { Listen(TipButton, std::move(action)); }

void BoxCard::AddBuyEvent(::Ostrel::UI::UIShop::BuyButton::BuyAction action) {
  if (BuyButton) BuyButton->AddBuyEvent(std::move(action));
}

void BoxCard::AddFreeButtonClickEvent(std::function<void()> action) { Listen(FreeButton, std::move(action)); }

void BoxCard::Refresh() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return;
  if (BoxNeedValueText) BoxNeedValueText->set_text(PityText(PoolType));
  // The shipped daily caps are all 99999, which is no limit: the line says
  // nothing then.
  if (RemainingTodayText) {
    const int max = ShopManager::SilverChestTodayMaxDrawsNumber;
    RemainingTodayText->gameObject()->SetActive(max < 99999);
    RemainingTodayText->set_text(
        fmt::format("{0}{1}/{2}", UtilExtension::AsLocalization("保底规则3"), shop->TodayDrawsLeft(PoolType), max));
  }
  // This flag steers the rest of the card: a free draw hides the buy button, the advert button and
  // the countdown, so only one way to open the box is offered.
  const bool free = FreeButton && PoolType == ShopManager::Silver && shop->SilverChestIsFree();
  if (FreeButton) FreeButton->gameObject()->SetActive(free);
  if (NeedTimeValue) {
    // The parent is switched so that the whole countdown group hides with its text; a text without
    // a parent is switched alone.
    engine::GameObject* group = NeedTimeValue->transform()->parent()
                                    ? NeedTimeValue->transform()->parent()->gameObject()
                                    : NeedTimeValue->gameObject();
    group->SetActive(FreeButton && !free);
    NeedTimeValue->set_text(fmt::format("{0}: {1}", UtilExtension::AsLocalization("免费"),
                                        Clock(shop->NextSilverChestFreeTime() - engine::Clock::Now())));
  }
  if (BuyButton) {
    BuyButton->gameObject()->SetActive(!free);
    BuyButton->DoRefreshDataUI();
  }
  if (AdsButton) {
    const AdsID ad = PoolType == ShopManager::Silver ? AdsID::白银装备宝箱 : AdsID::黄金装备宝箱;
    AdsManager* ads = GameEntry::Ads();
    // Without an advert manager the count is 0, which hides the button and its count.
    const int left = ads ? ads->GetAdsLimit(ad) : 0;
    AdsButton->gameObject()->SetActive(left > 0 && !free);
    if (CanAdsText) {
      CanAdsText->gameObject()->SetActive(left > 0 && !free);
      CanAdsText->set_text(std::to_string(left));
    }
  }
}

// The buy button is left out because it clears its own listeners in its OnDestroy.
void BoxCard::OnDestroy() {
  Unlisten(AdsButton);
  Unlisten(TipButton);
  Unlisten(FreeButton);
}

// ---- VaultBar

void VaultBar::AddTipButtonClickEvent(std::function<void()> action) { Listen(TipIcon, std::move(action)); }

// Also redraws the price of both buy buttons; one that has not started yet is skipped.
void VaultBar::Refresh() {
  if (NeedText) NeedText->set_text(PityText(PoolType));
  for (::Ostrel::UI::UIShop::BuyButton* buy : {BuyOneButton, BuyTenButton})
    if (buy) buy->DoRefreshDataUI();
}

void VaultBar::OnDestroy() { Unlisten(TipIcon); }

}  // namespace Ostrel::UI::UIShop
