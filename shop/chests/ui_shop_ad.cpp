/*
 * Builds and runs the pop-up that lets the player back out, run an action handed over by the
 * opener, or move on to the card panel. BuildTemplate lays out the tree once and stores widget
 * pointers on the panel; OnInit hooks listeners to those pointers and fills in the price, and
 * OnClose takes the listeners off again. The claim action travels in the panel's data and is
 * looked up at the tap, not at opening.
 */
#include "shop/chests/ui_shop_ad.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

// field is a reference to the panel's own pointer, so OnInit can reach the button later. x is
// measured from the card's bottom centre: 240-wide buttons at -270, 0 and 270 leave gaps of 30 and
// span 780 of the card's 880.
void LabelledButton(UINode& b, float x, engine::Color color, std::string_view key, MyButton*& field) {
  b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 60).Size(240, 120).Image().Color(color).Button().Bind(field);
  b.Child("Label", [&](UINode& l) {
    l.Stretch(8, 8, 8, 8).LocText(key, 40).BestFit(20, 40).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

}  // namespace

engine::GameObject* UIShopAd::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopAd>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(880, 760).Card("Background").CloseName("CloseButton").Title(LocKey("免广告卡")).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  UINode& card = frame.card;
  card.Child("Des", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(760, 260);
    t.LocText(LocKey("免广告卡描述"), 38).BestFit(20, 38).TextColor(Palette::kText).NoRaycast();
  });
  // Left empty here; OnInit writes the store price, and without an IAP manager the line stays
  // blank.
  card.Child("Price", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -420).Size(760, 70).Text("", 44).Bold().TextColor(Palette::kGold);
    t.NoRaycast().Bind(panel->Price);
  });
  card.Child("CancleButton",
             [&](UINode& b) { LabelledButton(b, -270, Palette::kToggleOff, LocKey("取消"), panel->CancleButton); });
  card.Child("ClaimButton", [&](UINode& b) {
    LabelledButton(b, 0, {0.75f, 0.5f, 0.15f, 1}, LocKey("观看广告"), panel->ClaimButton);
  });
  card.Child("BuyButton", [&](UINode& b) {
    LabelledButton(b, 270, {0.25f, 0.6f, 0.3f, 1}, LocKey("购买"), panel->BuyButton);
  });
  return root.go();
}

void UIShopAd::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  auto close = [this] { GameEntry::UI()->CloseUI(this); };
  if (CancleButton) CancleButton->onClick().AddListener(close);
  if (BuyButton)
    BuyButton->onClick().AddListener([this] {
      OpenPanel(PanelID::UIVipCard, UILevel::PopUI);
      GameEntry::UI()->CloseUI(this);
    });
  // The pop-up stays: the advert's answer decides whether it closes.
  if (ClaimButton)
    ClaimButton->onClick().AddListener([this] {
      // The test is needed because calling an empty std::function throws.
      if (Data()->WatchTvAction) Data()->WatchTvAction();
    });
  if (IAPManager* iap = GameEntry::IAP(); iap && Price) Price->set_text(iap->GetPrice(MyIAPID::免广告卡));
  PopupFrame::PopIn(this, Mask, Background);
}

void UIShopAd::OnClose() {
  // Drops the listeners, whose captures point at this panel, and kills tweens still running on the
  // button transforms.
  for (MyButton* b : {CloseButton, BuyButton, CancleButton, ClaimButton}) {
    if (!b) continue;
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
  TweenCacheHelper::ClearTypeCache<UIShopAd>();
  if (Mask) engine::DOKill(Mask);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
