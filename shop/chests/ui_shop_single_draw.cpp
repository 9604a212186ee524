/*
 * Opens one chest and shows its single result. OnInit settles the outcome at once: it credits the
 * coins, makes the draw and fills in the result before the chest opens; the rest is presentation.
 * The end of the opening animation calls OnChestOpened, which starts the looping pose and lets
 * DoDraw raise the result block, and the end of that rise arms the close mask. A chest that cannot
 * draw skips all this and can be closed right away. The flags opened_ and closeArmed_ keep the
 * reveal and the arming from happening twice.
 */
#include "shop/chests/ui_shop_single_draw.h"

#include <memory>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "shop/chests/draw_look.h"

namespace Ostrel {

namespace {

constexpr std::string_view kOpenAnimation = "open";
constexpr std::string_view kOpenedAnimation = "idle3";

// Made to wait for Play: it neither starts with the object nor loops, so a Play gives one burst of
// the given seconds.
engine::fx::ParticleEffect* OneShot(UINode& n, engine::Color color, float seconds) {
  auto* fx = n.Add<engine::fx::ParticleEffect>();
  fx->set_color(color);
  fx->set_duration(seconds);
  fx->set_loop(false);
  fx->set_playOnAwake(false);
  fx->Stop(true, true);
  return fx;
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

std::string_view UIShopSingleDraw::ChestSkin(int poolType) { return poolType == ShopManager::Silver ? "bx2" : "bx3"; }

engine::GameObject* UIShopSingleDraw::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopSingleDraw>();
  chestdraw::LoadQualitySprites(panel->frameSprites, panel->iconTypeContainerSprites);
  // The badge icons reuse the container set, and SetUiItemByEquipData looks both up by quality.
  panel->iconTypeSprites = panel->iconTypeContainerSprites;
  // A tap anywhere closes it once armed: everything above lets taps through.
  root.Child("CloseMask", [&](UINode& m) {
    m.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.92f}).Button().Bind(panel->CloseMask);
  });
  root.Child("ChestName", [&](UINode& t) {
    t.At(0, 720).Size(900, 110).Text("", 64).BestFit(30, 64).Bold().TextColor(kGold).NoRaycast();
    t.Bind(panel->ChestName);
  });
  root.Child("Chest", [&](UINode& c) {
    c.At(0, -260).Size(0, 0).NoRaycast();
    panel->Chest = BuildFigure(c, kChestSkeleton, FigureKind::Artifact, LocKey("宝箱"), false);
    // Not looped, so that it completes; InitChestAnimation waits for that completion before the
    // result shows.
    panel->Chest->SetStartingAnimation(std::string(kOpenAnimation), false);
    c.Child("TreasureEffect", [&](UINode& e) {
      e.At(0, 180).Size(520, 520).NoRaycast();
      panel->TreasureEffect = OneShot(e, {1, 0.85f, 0.4f, 1}, 0.8f);
    });
  });
  // The result block rises out of the chest: the frame with the name over it.
  root.Child("ItemBlock", [&](UINode& block) {
    block.At(0, kRiseFrom).Size(280, 280).NoRaycast();
    block.Child("Item", [&](UINode& item) {
      item.Stretch().Image("Img_goty_gezi1").NoRaycast().Bind(panel->Item);
      item.Child("Plate", [](UINode& n) { n.Stretch(12, 12, 12, 12).Image().Color(kCellPlate).NoRaycast(); })
          .Child("ItemIcon", [&](UINode& n) { n.Stretch(30, 30, 30, 30).Image().NoRaycast().Bind(panel->ItemIcon); })
          .Child("EquipTypeContainer",
                 [&](UINode& n) {
                   n.Anchor(0, 1).At(36, -36).Size(64, 64).Image().NoRaycast().Bind(panel->EquipTypeContainer);
                   n.Child("EquipTypeIcon",
                           [&](UINode& i) { i.Stretch(8, 8, 8, 8).Image().NoRaycast().Bind(panel->EquipTypeIcon); });
                 })
          .Child("SuperIcon",
                 [&](UINode& s) {
                   s.Anchor(1, 1).At(-40, -30).Size(76, 52).Image().Color({0.85f, 0.2f, 0.3f, 1}).NoRaycast();
                   s.Bind(panel->SuperIcon);
                   s.Child("Label", [](UINode& l) { l.Stretch().Text("S", 40).Bold().NoRaycast(); });
                 })
          .Child("Count", [&](UINode& t) {
            t.Anchor(0.5f, 0).At(0, 34).Size(240, 56).Text("", 40).Bold().TextColor(kText).NoRaycast();
            t.Bind(panel->Count);
          });
    });
    block.Child("ItemName", [&](UINode& t) {
      t.At(0, 220).Size(900, 120).Text("", 60).BestFit(30, 60).Bold().NoRaycast().Bind(panel->ItemName);
    });
    block.Child("ItemEffect", [&](UINode& e) {
      e.Stretch(-120, -120, -120, -120).NoRaycast();
      panel->ItemEffect = OneShot(e, {0.7f, 0.9f, 1, 1}, 0.6f);
    });
    block.Bind(panel->ItemBlock);
  });
  // InitCloseMask finds this node by its name and switches it on, so a renamed node would stay
  // hidden.
  root.Child("Hint", [](UINode& t) {
    t.At(0, -820).Size(900, 80).LocText(LocKey("点击任意处关闭"), 40).TextColor(kMuted).NoRaycast().Active(false);
  });
  return root.go();
}

void UIShopSingleDraw::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::装备抽取, {1});
  const int type = Data()->DrawType;
  if (ChestName) ChestName->set_text(UtilExtension::AsLocalization(ChestNameKey(type)));

  ShopManager* shop = GameEntry::Shop();
  // Nothing is credited for a chest that cannot draw.
  if (!shop || !shop->CanDraw(type)) {
    // InitAnimationState is not reached on this path, so the name label is not shrunk to 0 and can
    // carry the message. The mask is armed here because no animation will do it.
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("没有可抽取的奖品"));
    if (ItemName) ItemName->set_text(UtilExtension::AsLocalization("没有可抽取的奖品"));
    if (Count) Count->gameObject()->SetActive(false);
    if (SuperIcon) SuperIcon->SetActive(false);
    InitCloseMask();
    return;
  }
  GameEntry::Data()->AddCoin(ShopManager::ChestCoin(type), true);
  // Drawn before the reveal is set up. An empty result leaves the labels as they are, and the
  // chest still opens.
  result_ = shop->SingleDraw(type);
  if (result_) {
    // IsEquip decides which of the two rows is read, and that row must be set, as it is
    // dereferenced here.
    if (result_->IsEquip) SetUiItemByEquipData(*result_->EquipmentData, result_->Quilty);
    else SetUiItemByRewardData(*result_->RewardData);
  }
  // Hide first, then animate: with no chest figure InitChestAnimation starts the reveal inside the
  // call, and hiding afterwards would undo it.
  InitAnimationState(type);
  InitChestAnimation();
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::抽取装备, 1);
}

// Puts the block at the start of its rise, inactive and at scale 0. The name sits inside the block
// but gets its own scale of 0, because it grows only after the rise is over.
void UIShopSingleDraw::InitAnimationState(int poolType) {
  if (ItemBlock) {
    ItemBlock->gameObject()->SetActive(false);
    ItemBlock->set_anchoredPosition({ItemBlock->anchoredPosition().x, kRiseFrom});
    ItemBlock->set_localScale(engine::Vec3{0, 0, 0});
  }
  if (ItemName) ItemName->transform()->set_localScale(engine::Vec3{0, 0, 0});
  if (Chest) {
    Chest->SetSkin(ChestSkin(poolType));
    Chest->SetToSetupPose();
  }
}

void UIShopSingleDraw::InitChestAnimation() {
  // Track 0 may already hold the starting animation set in the template; if it is empty the
  // opening is started here, so that there is an entry to listen to.
  engine::anim::TrackEntryPtr entry = Chest ? Chest->state().GetCurrent(0) : nullptr;
  if (Chest && !entry) entry = Chest->state().SetAnimation(0, kOpenAnimation, false);
  // Without a chest to open the result shows at once.
  if (!entry) return OnChestOpened();
  const int id = entry->Complete += [this](engine::anim::TrackEntry&) { OnChestOpened(); };
  // Held weakly, so the stored action does not keep the entry alive and does nothing once it is
  // gone. OnClose runs it to take the callback, which captures this, off the entry before the
  // panel goes.
  std::weak_ptr<engine::anim::TrackEntry> weak = entry;
  _clearAction = [weak, id] {
    if (auto e = weak.lock()) e->Complete -= id;
  };
}

void UIShopSingleDraw::OnChestOpened() {
  // Once: the opening does not loop, but a replay must not reveal twice.
  if (opened_) return;
  opened_ = true;
  if (Chest) Chest->state().SetAnimation(0, kOpenedAnimation, true);
  if (TreasureEffect) TreasureEffect->Play();
  DoDraw();
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_GetPet");
}

// Scale and rise run side by side for kRiseSeconds. The end of the rise starts the name's growth
// and the effect and arms the close mask, so a tap during the rise does nothing. Without a block
// there is no rise to wait for, and the mask is armed at once.
void UIShopSingleDraw::DoDraw() {
  if (!ItemBlock) return InitCloseMask();
  ItemBlock->gameObject()->SetActive(true);
  engine::RectTransform* block = ItemBlock;
  TweenCacheHelper::AsTypeCache<UIShopSingleDraw>(
      engine::DOScale(block, 1, kRiseSeconds).SetEase(engine::Ease::OutQuad));
  engine::Tween rise = engine::DOAnchorPosY(block, kRiseTo, kRiseSeconds).SetEase(engine::Ease::OutQuad);
  rise.OnComplete([this] {
    if (ItemName)
      TweenCacheHelper::AsTypeCache<UIShopSingleDraw>(
          engine::DOScale(ItemName->transform(), 1, kRiseSeconds).SetEase(engine::Ease::OutQuad));
    InitCloseMask();
    if (ItemEffect) ItemEffect->Play();
  });
  TweenCacheHelper::AsTypeCache<UIShopSingleDraw>(std::move(rise));
}

void UIShopSingleDraw::InitCloseMask() {
  // A second listener would ask to close the same panel twice on one tap.
  if (closeArmed_) return;
  closeArmed_ = true;
  if (engine::GameObject* hint = gameObject()->Find("Hint")) hint->SetActive(true);
  if (CloseMask) CloseMask->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
}

void UIShopSingleDraw::OnClose() {
  // The tweens go first: the callback of an unfinished rise would otherwise arm the mask and start
  // another tween on a closing panel.
  TweenCacheHelper::ClearTypeCache<UIShopSingleDraw>();
  if (_clearAction) _clearAction();
  _clearAction = nullptr;
  if (CloseMask) CloseMask->onClick().RemoveAllListeners();
  UIBaseOf::OnClose();
}

// Equipment switches the type badge on and the count off, a material does the reverse, so neither
// depends on what the template shows.
void UIShopSingleDraw::SetUiItemByEquipData(const EquipmentData& row, int quality) {
  if (SuperIcon) SuperIcon->SetActive(row.IsSSR == 1);
  chestdraw::SetIcon(ItemIcon, row.IconName);
  if (ItemName) ItemName->set_text(chestdraw::QualityText(UtilExtension::AsLocalization(row.Name), quality));
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(true);
  chestdraw::SetSprite(EquipTypeContainer, chestdraw::Entry(iconTypeContainerSprites, quality));
  // The badge icon goes by quality here, not by the part.
  chestdraw::SetSprite(EquipTypeIcon, chestdraw::Entry(iconTypeSprites, quality));
  chestdraw::SetSprite(Item, chestdraw::Entry(frameSprites, quality));
  if (Count) Count->gameObject()->SetActive(false);
}

void UIShopSingleDraw::SetUiItemByRewardData(const RewardData& reward) {
  const int quality = chestdraw::MaterialQuality(reward);
  // A negative quality marks a material without a known look. It is logged and the block left as
  // it was, since a negative number cannot index the sprites.
  if (quality < 0) {
    engine::log::Errorf("宝箱抽出了未知的道具:{}", reward.ID);
    return;
  }
  chestdraw::SetSprite(Item, chestdraw::Entry(frameSprites, quality));
  if (ItemName) ItemName->set_text(chestdraw::QualityText(UtilExtension::AsLocalization(reward.ID), quality));
  if (SuperIcon) SuperIcon->SetActive(false);
  chestdraw::SetIcon(ItemIcon, reward.IconName);
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(false);
  if (Count) {
    Count->gameObject()->SetActive(true);
    Count->set_text("x" + std::to_string(reward.Reward));
  }
}

}  // namespace Ostrel
