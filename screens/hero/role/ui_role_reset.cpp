/*
 * Lays out and drives the pop-up that resets a hero and shows what comes back. BuildTemplate
 * creates the nodes and stores their components in the panel's fields; OnInit starts the opening
 * animation and hands over to Init, which fills those fields from Data() and attaches the click
 * listeners. Refund only works out the amount on display, while the reset itself goes through the
 * hero record in OnRestClick. Both buttons ask the UI manager to close the panel, and OnClose
 * takes down the tweens and listeners.
 */
#include "screens/hero/role/ui_role_reset.h"

#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "screens/hero/role/hero_sprites.h"

namespace Ostrel {

engine::GameObject* UIRoleReset::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleReset>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(860, 900)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .OwnCloseAction()
                                           .Title(LocKey("重置英雄"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  card.Child("HeroFrame", [&](UINode& f) {
    f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -140).Size(200, 200).Image().Color(engine::Color::White()).NoRaycast();
    f.Bind(panel->HeroFrame);
    f.Child("HeroIcon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(panel->HeroIcon); });
  });
  card.Child("LevelText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -350).Size(400, 60).Text("", 40).BestFit(20, 40).Bold().NoRaycast();
    t.TextColor(kText).Bind(panel->LevelText);
  });
  card.Child("Des", [](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -420)
        .Size(760, 100)
        .LocText(LocKey("重置后英雄回到1级，返还全部冒险者流沙"), 32)
        .BestFit(16, 32)
        .NoRaycast()
        .TextColor(kMuted);
  });
  // Placed from the bottom edge instead: the button below covers 50 to 170, so the cell, starting
  // at 200, clears it by 30.
  card.Child("Reward", [&](UINode& r) {
    r.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 200).Size(UIRewardItem::kSize, UIRewardItem::kSize);
    engine::GameObject* cell = UIRewardItem::BuildTemplate(r.go());
    panel->RewardItem = cell->GetComponent<UIRewardItem>();
  });
  card.Child("ResetButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(320, 120).Button("Bt_goty_yellow4").Bind(panel->ResetButton);
    b.Child("Label",
            [](UINode& l) { l.Stretch(8, 4, 8, 4).LocText(LocKey("重置"), 44).BestFit(20, 44).Bold().NoRaycast(); });
  });
  return root.go();
}

// Adds up the steps already taken. Entry 0 pays for going from level 1 to 2, so level 4 sums
// entries 0, 1 and 2, and level 1 gives 0. A cost table shorter than that ends the sum early
// instead of being read past its end.
int UIRoleReset::Refund(const TravelerData& hero) {
  int refund = 0;
  const int level = hero.Level();
  for (int i = 0; i <= level - 2 && i < static_cast<int>(hero.UpgradeCost.size()); ++i)
    refund += hero.UpgradeCost[static_cast<std::size_t>(i)];
  return refund;
}

void UIRoleReset::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Cached under Mask, the same key that OnClose clears.
  TweenCacheHelper::AsObjectCache(PopupFrame::PopIn(this, Mask, Background), Mask);
  Init();
}

void UIRoleReset::Init() {
  const TravelerData* hero = Data()->TravelerData;
  if (hero) {
    HeroSprites::Set(HeroFrame, hero->IconFrame);
    HeroSprites::Set(HeroIcon, hero->IconName);
    if (LevelText) LevelText->set_text(UtilExtension::AsLocalization("等级") + std::to_string(hero->Level()));
  }
  DataManager* data = GameEntry::Data();
  if (auto row = data ? data->GetRewardData(RewardID::冒险者流沙) : nullptr) {
    // This is a copy, so writing the refund into Reward leaves the table row as it was.
    rewardData = *row;
    rewardData.Reward = hero ? Refund(*hero) : 0;
    if (RewardItem) {
      RewardItem->gameObject()->SetActive(true);
      RewardItem->Init(rewardData, 0.8f);
    }
  }
  // A zero handle means no listener yet, so running Init again before a close adds no second one.
  if (CloseButton && !closeListener_)
    closeListener_ = CloseButton->onClick().AddListener([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  if (ResetButton && !resetListener_) resetListener_ = ResetButton->onClick().AddListener([this] { OnRestClick(); });
}

void UIRoleReset::OnRestClick() {
  // The record grants the refund and shows it.
  if (const TravelerData* hero = Data()->TravelerData) hero->DoResetLv();
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIRoleReset::OnClose() {
  TweenCacheHelper::ClearObjectCache(Mask);
  if (auto& onClose = Data()->OnClose) {
    // Moved out and emptied before the call, so a close triggered from inside the callback can't
    // run it twice. The explicit nullptr is needed because a moved-from std::function is left in
    // an unspecified state.
    auto action = std::move(onClose);
    onClose = nullptr;
    action();
  }
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) {
    if (closeListener_) CloseButton->onClick().RemoveListener(closeListener_);
    engine::DOKill(CloseButton->transform());
  }
  if (ResetButton) {
    if (resetListener_) ResetButton->onClick().RemoveListener(resetListener_);
    engine::DOKill(ResetButton->transform());
  }
  // Zeroed so that the next Init attaches its listeners again.
  closeListener_ = resetListener_ = 0;
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
