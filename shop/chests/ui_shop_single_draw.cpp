#include "shop/chests/ui_shop_single_draw.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/ui/palette.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"

namespace Ostrel {

namespace {

using Color = ColorHelper::EColorType;
constexpr std::array<Color, 6> kColorTypes = {Color::ItemCommon, Color::ItemFine,      Color::ItemRare,
                                              Color::ItemEpic,   Color::ItemLegendary, Color::ItemMythic};

std::string QualityText(std::string_view text, int quality) {
  const auto q = static_cast<std::size_t>(std::clamp(quality, 0, static_cast<int>(kColorTypes.size()) - 1));
  return ColorHelper::ToColorText(text, kColorTypes[q]);
}

}  // namespace

std::string_view UIShopSingleDraw::ChestNameKey(int poolType) {
  switch (poolType) {
    case ShopManager::Limited: return LocKey("限定宝库");
    case ShopManager::Rare: return LocKey("传说宝库");
    case ShopManager::Gold: return LocKey("英雄补给箱");
    default: return LocKey("冒险者补给箱");
  }
}

engine::GameObject* UIShopSingleDraw::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopSingleDraw>();
  // A tap anywhere closes it: the card lets taps through to the mask.
  auto frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(820, 760).MaskName("CloseMask").Card("Item").NoInset().NoTitle().NoClose());
  frame.mask.Button().Bind(panel->CloseMask);
  frame.card.NoRaycast()
      .Child("ChestName",
             [&](UINode& t) {
               t.At(0, 290).Size(760, 100).Text("", 52).BestFit(28, 52).Bold().TextColor(Palette::kGold);
               t.NoRaycast().Bind(panel->ChestName);
             })
      .Child("SuperIcon",
             [&](UINode& s) {
               s.At(-300, 170).Size(120, 70).Image().Color({0.85f, 0.2f, 0.3f, 1}).NoRaycast().Bind(panel->SuperIcon);
               s.Child("Label", [](UINode& l) { l.Stretch().Text("S", 48).Bold().NoRaycast(); });
             })
      .Child("ItemName",
             [&](UINode& t) {
               t.At(0, 40).Size(760, 140).Text("", 60).BestFit(30, 60).Bold().NoRaycast().Bind(panel->ItemName);
             })
      .Child("Count",
             [&](UINode& t) {
               t.At(0, -90).Size(500, 100).Text("", 54).TextColor(Palette::kText).NoRaycast().Bind(panel->Count);
             })
      .Child("Hint", [](UINode& t) {
        t.At(0, -290).Size(760, 80).LocText(LocKey("点击任意处关闭"), 38).TextColor(Palette::kMuted).NoRaycast();
      });
  return root.go();
}

void UIShopSingleDraw::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (CloseMask) CloseMask->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  const int type = Data()->DrawType;
  if (ChestName) ChestName->set_text(UtilExtension::AsLocalization(ChestNameKey(type)));
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::装备抽取, {1});

  ShopManager* shop = GameEntry::Shop();
  // Nothing is credited for a chest that cannot draw.
  if (!shop || !shop->CanDraw(type)) {
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("没有可抽取的奖品"));
    if (ItemName) ItemName->set_text(UtilExtension::AsLocalization("没有可抽取的奖品"));
    if (Count) Count->gameObject()->SetActive(false);
    if (SuperIcon) SuperIcon->SetActive(false);
    return;
  }
  GameEntry::Data()->AddCoin(ShopManager::ChestCoin(type), true);
  result_ = shop->SingleDraw(type);
  if (result_) {
    if (result_->IsEquip) SetUiItemByEquipData(*result_->EquipmentData, result_->Quilty);
    else SetUiItemByRewardData(*result_->RewardData);
  }
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::抽取装备, 1);
}

void UIShopSingleDraw::SetUiItemByEquipData(const EquipmentData& row, int quality) {
  if (SuperIcon) SuperIcon->SetActive(row.IsSSR == 1);
  if (ItemName) ItemName->set_text(QualityText(UtilExtension::AsLocalization(row.Name), quality));
  if (Count) Count->gameObject()->SetActive(false);
}

void UIShopSingleDraw::SetUiItemByRewardData(const RewardData& reward) {
  const int quality = reward.GetRewardID() == RewardID::装备强化石 ? 1 : 2;
  if (SuperIcon) SuperIcon->SetActive(false);
  if (ItemName) ItemName->set_text(QualityText(UtilExtension::AsLocalization(reward.ID), quality));
  if (Count) {
    Count->gameObject()->SetActive(true);
    Count->set_text("x" + std::to_string(reward.Reward));
  }
}

}  // namespace Ostrel
