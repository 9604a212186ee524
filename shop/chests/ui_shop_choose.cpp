/*
 * Lets the player pick one featured item and exchange a full meter for it. OnInit matches the
 * period's items to the prebuilt rows by index, and that index ties everything together: a row's
 * tap passes it to Choose, Chosen reads it back from the toggles, and GetItem uses it to look up
 * items_. The toggles themselves are the only record of the choice. A successful exchange tells
 * the other screens, redraws the meter and opens the reward pop-up over this panel, which stays
 * open until the reward's close event runs.
 */
#include "shop/chests/ui_shop_choose.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/shop_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "shop/chests/shop_equip_cell.h"

namespace Ostrel {

using UI::UIShopChoose::ChooseItem;

namespace {

constexpr engine::Color kRow{0.2f, 0.24f, 0.4f, 1};

}  // namespace

// Changes this row alone; Choose is what keeps a single row on. Checkmark follows on_, so code
// should not switch it directly.
void ChooseItem::SetToggle(bool on) {
  on_ = on;
  if (Checkmark) Checkmark->SetActive(on);
}

engine::GameObject* UIShopChoose::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopChoose>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(900, 1180).Card("Background").CloseName("CloseButton").Title(LocKey("兑换")).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  UINode& card = frame.card;
  card.Child("MeterText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(760, 70).Text("", 40).TextColor(Palette::kText);
    t.NoRaycast().Bind(panel->MeterText);
  });
  card.Child("ChooseList", [&](UINode& list) {
    // Three cells of 240 with two gaps of 30 fill the width of 780 exactly, so the six rows form
    // two lines, 340 + 30 + 340 = 710 high within 720.
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -240).Size(780, 720).Grid({240, 340}, {30, 30});
    list.Bind(panel->ChooseList);
    for (int i = 0; i < kRows; ++i) {
      list.Child("ChooseItem" + std::to_string(i), [&](UINode& row) {
        auto* item = row.Add<ChooseItem>();
        row.Image().Color(kRow);
        row.Child("Toggle", [&](UINode& t) {
          t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(210, 60).Image().Color(Palette::kToggleOff).Button();
          t.Bind(item->_selfToggle).Child("Checkmark", [&](UINode& c) {
            c.Stretch(4, 4, 4, 4).Image().Color({0.72f, 0.43f, 0.11f, 1}).NoRaycast().Bind(item->Checkmark);
          });
          t.Child("Label", [](UINode& l) {
            l.Stretch().LocText(LocKey("选择"), 30).Bold().TextColor(engine::Color::White()).NoRaycast();
          });
        });
        row.Child("Cell", [&](UINode& c) {
          c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -12).Size(200, 244);
          item->UIEquipSynthesisItem = ShopEquipCell::Build(c, 200, 244);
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

// Collected afresh from the children on each call, in child order. Hidden rows are included too,
// which keeps position k in step with items_[k].
std::vector<ChooseItem*> UIShopChoose::Rows() const {
  std::vector<ChooseItem*> rows;
  if (!ChooseList) return rows;
  for (engine::GameObject* child : ChooseList->gameObject()->children())
    if (auto* row = child->GetComponent<ChooseItem>()) rows.push_back(row);
  return rows;
}

void UIShopChoose::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (ConfirmButton)
    ConfirmButton->onClick().AddListener([this] {
      ShopManager* shop = GameEntry::Shop();
      if (shop && shop->CanExchangeLimited()) GetItem();
    });
  ShopManager* shop = GameEntry::Shop();
  // Holds pointers to equipment rows, not copies, so the pointed-to data must outlive the panel.
  items_ = shop ? shop->GetCurrentPeriodEquipments() : std::vector<const EquipmentData*>{};
  const std::vector<ChooseItem*> rows = Rows();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ChooseItem* row = rows[k];
    // With four items, rows 0 to 3 show and rows 4 and 5 are hidden. Items beyond the sixth would
    // get no row and could not be chosen.
    const bool shown = k < items_.size();
    row->gameObject()->SetActive(shown);
    if (!shown) continue;
    if (row->UIEquipSynthesisItem) row->UIEquipSynthesisItem->SetData(*items_[k]);
    // k is captured by value, so each button keeps its own row number after the loop ends.
    if (row->_selfToggle) row->_selfToggle->onClick().AddListener([this, k] { Choose(static_cast<int>(k)); });
  }
  // The first row starts chosen.
  Choose(0);
  PopupFrame::PopIn(this, Mask, Background);
}

void UIShopChoose::OnClose() {
  // Tweens go first, while the widgets they move are still there.
  TweenCacheHelper::ClearTypeCache<UIShopChoose>();
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  if (CloseButton) engine::DOKill(CloseButton->transform());
  if (ConfirmButton) {
    engine::DOKill(ConfirmButton->transform());
    ConfirmButton->onClick().RemoveAllListeners();
  }
  UIBaseOf::OnClose();
}

void UIShopChoose::Choose(int index) {
  const std::vector<ChooseItem*> rows = Rows();
  // The size check keeps a row without an item off. With an empty list the opening Choose(0)
  // therefore turns nothing on, and Chosen answers -1.
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k]->SetToggle(static_cast<int>(k) == index && k < items_.size());
  Refresh();
}

int UIShopChoose::Chosen() const {
  const std::vector<ChooseItem*> rows = Rows();
  // Bounded by both the rows and the items, so any index other than -1 is valid for items_.
  for (std::size_t k = 0; k < rows.size() && k < items_.size(); ++k)
    if (rows[k]->gameObject()->activeSelf() && rows[k]->SelfToggle()) return static_cast<int>(k);
  return -1;
}

bool UIShopChoose::GetItem() {
  ShopManager* shop = GameEntry::Shop();
  const int chosen = Chosen();
  // Checked again although the confirm listener already asks, since GetItem is public and can be
  // called without it.
  if (!shop || !shop->CanExchangeLimited() || chosen < 0) return false;
  const EquipmentData& row = *items_[static_cast<std::size_t>(chosen)];
  const auto item = shop->ExchangeLimited(row);
  // An empty result ends here, before any event, redraw or reward pop-up.
  if (!item) return false;
  // Sent after the exchange so that listeners redraw from the new meter value; the shop screen
  // handles this event.
  EventManager::Send(EventID::RefreshDataUI);
  Refresh();
  auto record = std::make_shared<UIRewardData>();
  record->RewardList = std::make_shared<std::vector<RewardData>>();
  // The reward is built from the item the exchange returned, not from the chosen row, so it shows
  // the quality actually given.
  record->RewardList->emplace_back(item->GetEquipmentID(), 1, item->QualityLv());
  // Closes by panel type and captures nothing, so it holds no pointer to this panel.
  record->CloseEvent = [] { GameEntry::UI()->CloseUI<UIShopChoose>(); };
  GameEntry::UI()->OpenUI<UIReward>(UILevel::PopUI, record);
  return true;
}

void UIShopChoose::Refresh() {
  ShopManager* shop = GameEntry::Shop();
  if (!shop) return;
  // Only the first number is coloured: anything below the cost takes the danger colour, and a
  // value equal to the cost already counts as full. The value is not capped here.
  const int value = shop->LimitedChestLinesValue();
  const int full = ShopManager::LimitedExchangeCost;
  if (MeterText)
    MeterText->set_text(
        fmt::format("{0}/{1}",
                    ColorHelper::ToColorText(value, value < full ? ColorHelper::EColorType::DangerousText
                                                                 : ColorHelper::EColorType::ItemFine),
                    full));
}

}  // namespace Ostrel
