#include "shop/chests/ui_shop_choose.h"

#include <fmt/format.h>

#include <string>

#include "core/ui/palette.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/managers/shop_manager.h"

namespace Ostrel {

namespace {

constexpr engine::Color kRow{0.2f, 0.24f, 0.4f, 1};
constexpr engine::Color kChosen{0.72f, 0.43f, 0.11f, 1};

}  // namespace

engine::GameObject* UIShopChoose::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopChoose>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(900, 1100).Card("Background").Title(LocKey("兑换"))).card;
  card.Child("MeterText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(760, 70).Text("", 40).TextColor(Palette::kText);
    t.NoRaycast().Bind(panel->MeterText);
  });
  card.Child("ChooseList", [&](UINode& list) {
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -240).Size(760, 660).VLayout(12).KeepChildSizes();
    for (int i = 0; i < kRows; ++i) {
      const auto row = static_cast<std::size_t>(i);
      list.Child("ChooseItem" + std::to_string(i), [&](UINode& b) {
        b.Size(760, 96).Image().Color(kRow).Button().Bind(panel->ChooseList[row]).Child("Name", [&](UINode& t) {
          t.Stretch(12, 6, 12, 6)
              .Text("", 40)
              .BestFit(20, 40)
              .TextColor(Palette::kText)
              .NoRaycast()
              .Bind(panel->ChooseNames[row]);
        });
      });
    }
  });
  card.Child("ConfirmButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(400, 120).Image().Color({0.25f, 0.6f, 0.3f, 1}).Button();
    b.Bind(panel->ConfirmButton).Child("Label", [](UINode& l) {
      l.Stretch(8, 8, 8, 8).LocText(LocKey("兑换"), 48).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
  return root.go();
}

void UIShopChoose::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  ShopManager* shop = GameEntry::Shop();
  items_ = shop ? shop->GetCurrentPeriodEquipments() : std::vector<const EquipmentData*>{};
  chosen = items_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < ChooseList.size(); ++i) {
    if (!ChooseList[i]) continue;
    const bool shown = i < items_.size();
    ChooseList[i]->gameObject()->SetActive(shown);
    if (shown && ChooseNames[i]) ChooseNames[i]->set_text(UtilExtension::AsLocalization(items_[i]->Name));
    ChooseList[i]->onClick().AddListener([this, i] { Choose(static_cast<int>(i)); });
  }
  if (ConfirmButton)
    ConfirmButton->onClick().AddListener([this] {
      if (GetItem()) GameEntry::UI()->CloseUI(this);
    });
  Refresh();
}

void UIShopChoose::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  chosen = index;
  Refresh();
}

bool UIShopChoose::GetItem() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop || !shop->CanExchangeLimited() || chosen < 0 || chosen >= static_cast<int>(items_.size())) return false;
  const auto item = shop->ExchangeLimited(*items_[static_cast<std::size_t>(chosen)]);
  if (!item) return false;
  EventManager::Send(EventID::RefreshDataUI);
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(item->Name));
  return true;
}

void UIShopChoose::Refresh() {
  for (std::size_t i = 0; i < ChooseList.size(); ++i)
    if (ChooseList[i] && ChooseList[i]->targetGraphic())
      ChooseList[i]->targetGraphic()->set_color(static_cast<int>(i) == chosen ? kChosen : kRow);
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return;
  if (MeterText)
    MeterText->set_text(fmt::format("{0}/{1}", shop->LimitedChestLinesValue(), ShopManager::LimitedExchangeCost));
  if (ConfirmButton) ConfirmButton->set_interactable(shop->CanExchangeLimited() && chosen >= 0);
}

}  // namespace Ostrel
