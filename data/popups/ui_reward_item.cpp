/*
 * Builds and fills the pooled cell that shows one reward. BuildTemplate loads the sprite tables
 * and lays out parts for three looks: plain item, equipment and album statue. Init stores the
 * reward, sets what the looks share, then shows the parts of one look and hides those of the
 * others, since the cell may have held another kind before. Start adds the tap listener, and
 * OnClick works from the stored reward. The opening animation is cached under the cell, so that
 * OnRecycle and OnDestroyed can clear it.
 */
#include "data/popups/ui_reward_item.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/util/tween_cache_helper.h"
#include "data/data_manager.h"
#include "core/ui/palette.h"
#include "data/popups/reward_icon.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

// Part numbers run from 1 to this. It sets the length of equipTypeSprites, which in turn is the
// range check for part badges in Init.
constexpr int kEquipmentParts = 6;

}  // namespace

engine::GameObject* UIRewardItem::BuildTemplate(engine::GameObject* parent) {
  using engine::SpriteLibrary;
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIRewardItem>();
  for (int i = 0; i < 6; ++i) {
    // The frame names count from 1 and the badge backgrounds from 0, yet both land at index 0..5,
    // so one FrameLevel result picks a matching pair.
    cell->frameSprites[static_cast<std::size_t>(i)] = SpriteLibrary::Get("Img_goty_gezi" + std::to_string(i + 1));
    cell->equipTypeContainerSprites[static_cast<std::size_t>(i)] = SpriteLibrary::Get("Img_goty_bwdi" +
                                                                                      std::to_string(i));
  }
  for (int part = 1; part <= kEquipmentParts; ++part)
    cell->equipTypeSprites.push_back(SpriteLibrary::Get("Img_goty_bw" + std::to_string(part)));
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch()
        .Image("Img_goty_gezi1")
        .Button()
        .Bind(cell->Bg)
        .Bind(cell->button_)
        // The frame's colour shows as a ring around a dark plate under the icon.
        .Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(Palette::kCellPlate).NoRaycast(); })
        .Child("Icon", [&](UINode& n) { n.Size(128, 128).Scale(0.8f).Image().NoRaycast().Bind(cell->Icon); })
        .Child("PetCollectible",
               [&](UINode& n) {
                 n.Stretch(14, 14, 14, 14)
                     .Bind(cell->PetCollectible)
                     .Child("Plinth",
                            [](UINode& p) {
                              p.Anchor(0.5f, 0)
                                  .Pivot(0.5f, 0)
                                  .At(0, 4)
                                  .Size(120, 26)
                                  .Image()
                                  .Color({0.55f, 0.5f, 0.45f, 1})
                                  .NoRaycast();
                            })
                     .Child("PetIcon",
                            [&](UINode& p) { p.At(0, 10).Size(110, 110).Image().NoRaycast().Bind(cell->PetIcon); });
                 // The variant parts start hidden; Init shows the ones its reward needs.
                 n.Active(false);
               })
        .Child("SuperIcon",
               [&](UINode& n) {
                 n.Anchor(0, 1)
                     .Pivot(0, 1)
                     .At(6, -6)
                     .Size(64, 34)
                     .Image()
                     .Color({0.85f, 0.2f, 0.25f, 1})
                     .NoRaycast()
                     .Bind(cell->SuperIcon)
                     .Child("Label", [](UINode& l) {
                       l.Stretch().Text("SSR", 24).Bold().TextColor({1, 0.92f, 0.5f, 1});
                     });
                 n.Active(false);
               })
        .Child("EquipTypeContainer",
               [&](UINode& n) {
                 n.Anchor(1, 1)
                     .Pivot(1, 1)
                     .At(-6, -6)
                     .Size(48, 48)
                     .Image()
                     .NoRaycast()
                     .Bind(cell->EquipTypeContainer)
                     .Child("EquipTypeIcon",
                            [&](UINode& i) { i.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(cell->EquipTypeIcon); });
                 n.Active(false);
               })
        .Child("ValueText", [&](UINode& n) {
          n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 6);
          // Relative to the stretched width: 180 - 16 = 164 wide at full size, with a fixed height
          // of 48.
          n.rect()->set_sizeDelta({-16, 48});
          n.Text("", 36, engine::ui::TextAnchor::LowerRight)
              .BestFit(20, 36)
              .Bold()
              .TextColor(engine::Color::White())
              .Bind(cell->ValueText);
        });
  });
  return root.go();
}

int UIRewardItem::FrameLevel(int quality) {
  // Negative qualities count as 0, so the result stays within 0..5 and can index both sprite
  // arrays without a further check. For example 2 gives 2, 4 gives 3, 9 gives 4 and 12 gives 5.
  if (quality < 3) return quality < 0 ? 0 : quality;
  if (quality <= 5) return 3;
  if (quality <= 9) return 4;
  return 5;
}

void UIRewardItem::SetIcon(const engine::gfx::Sprite* sprite) {
  if (!Icon || !sprite) return;
  Icon->set_sprite(sprite);
  // The template's 128 square gives way to the sprite's own size, then the scale shrinks it: a
  // sprite 160 wide shows at 128. The scale is set again here so that it holds whatever was done
  // to the icon before.
  Icon->SetNativeSize();
  Icon->transform()->set_localScale({0.8f, 0.8f, 0.8f});
}

void UIRewardItem::SetIcon(std::string_view iconName) {
  const engine::gfx::Sprite* sprite = IconSprite(iconName);
  // A missing icon is logged by name and the image is left alone; a missing frame in SetFrameIcon
  // is passed over without a log.
  if (!sprite) {
    engine::log::Errorf("缺少图集图片:{}", iconName);
    return;
  }
  SetIcon(sprite);
}

void UIRewardItem::SetFrameIcon(const engine::gfx::Sprite* sprite) {
  if (Bg && sprite) Bg->set_sprite(sprite);
}

void UIRewardItem::SetFrameIcon(std::string_view frameName) { SetFrameIcon(IconSprite(frameName)); }

void UIRewardItem::SetValue(std::string_view text) {
  if (ValueText) ValueText->set_text(text);
}

void UIRewardItem::Init(const RewardData& reward, float bgSize) {
  rewardData = reward;
  // Only the frame and its children are scaled. The root keeps its own scale, which
  // DoStartAnimation and OnRecycle use.
  if (Bg) Bg->transform()->set_localScale({bgSize, bgSize, 1});
  SetValue("x" + UtilExtension::double2String(reward.Reward));
  SetIcon(std::string_view(reward.IconName));
  // The frame named by the row comes first; for equipment the frame by quality replaces it further
  // down.
  SetFrameIcon(std::string_view(reward.IconFrame));

  // An album item shows its statue in place of the icon and has no equipment marks, so this branch
  // hides them itself before it returns early.
  if (reward.isCollection) {
    if (SuperIcon) SuperIcon->SetActive(false);
    if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(false);
    if (Icon) Icon->gameObject()->SetActive(false);
    if (PetCollectible) PetCollectible->SetActive(true);
    if (PetIcon)
      if (const engine::gfx::Sprite* s = IconSprite(reward.IconName)) PetIcon->set_sprite(s);
    return;
  }
  if (Icon) Icon->gameObject()->SetActive(true);
  if (PetCollectible) PetCollectible->SetActive(false);
  // Both marks start as off and are applied once at the end, so a cell that last showed SSR
  // equipment loses them for a plain item or when no equipment row is found.
  bool ssr = false, badge = false;
  if (reward.IsEquipment) {
    const auto level = static_cast<std::size_t>(FrameLevel(reward.QualityLv));
    SetFrameIcon(frameSprites[level]);
    DataManager* data = GameEntry::Data();
    if (auto row = data ? data->GetEquipmentData(reward.ID) : nullptr) {
      ssr = row->IsSSR == 1;
      // Part numbers start at 1 and the list at 0: part 3 takes entry 2. A part of 0 or 7 falls
      // outside the list and gets no badge, while the SSR mark still applies.
      const int part = row->PartId - 1;
      if (part >= 0 && part < static_cast<int>(equipTypeSprites.size())) {
        badge = true;
        if (EquipTypeContainer) EquipTypeContainer->set_sprite(equipTypeContainerSprites[level]);
        if (EquipTypeIcon) EquipTypeIcon->set_sprite(equipTypeSprites[static_cast<std::size_t>(part)]);
      }
    }
  }
  if (SuperIcon) SuperIcon->SetActive(ssr);
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(badge);
}

void UIRewardItem::DoStartAnimation() {
  gameObject()->SetActive(true);
  // SetUpdate(true) runs the tween on unscaled time, so it also plays while the game's time scale
  // is 0. Caching it under this cell lets OnRecycle stop it halfway.
  TweenCacheHelper::AsObjectCache(
      engine::DOScale(transform(), 1.0f, 0.2f).SetEase(engine::Ease::OutQuad).SetUpdate(true), this);
}

void UIRewardItem::Start() {
  if (button_) clickListener_ = button_->onClick().AddListener([this] { OnClick(); });
}

void UIRewardItem::OnClick() {
  if (rewardData.IsEquipment || rewardData.IsPet || rewardData.isCollection) return;
  const float height = transform()->rect().height;
  // The bubble's point lies 40% of the cell's height above its pivot: 72 for a height of 180.
  // TransformPoint turns it into world space, so the cell's own scale and place count.
  const engine::Vec3 world = transform()->TransformPoint({0, 0.4f * height, 0});
  UIOwnedTipBubble::ToShowByWorldPoint(world.x, world.y, rewardData, Bg ? Bg->transform() : nullptr);
}

void UIRewardItem::OnRecycle() {
  // The tween is cleared before the scale is reset, or it could write its own value over it. The
  // reset matters when a cell is returned in the middle of its animation: the next user gets it at
  // full size.
  TweenCacheHelper::ClearObjectCache(this);
  transform()->set_localScale(engine::Vec3::One());
  PoolObj::OnRecycle();
  engine::DOKill(transform());
}

void UIRewardItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  if (MyButton* button = button_.Get()) button->onClick().RemoveListener(clickListener_);
}

}  // namespace Ostrel
