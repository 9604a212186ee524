/*
 * Builds the node tree of an album cell, fills it from an album or an equipment, and cleans it up
 * for reuse. Both fills store the album, try the unlock and only then paint, because grey, stars
 * and piece bar depend on the unlock state. Both drop the old tap listener before adding a new
 * one, so a refill does not stack taps. Cells are pooled, so a look has to be switched off as well
 * as on; what a fill skips stays as the last user left it. Recycling and destruction share one
 * helper that stops tweens and listeners pointing at the cell.
 */
#include "screens/companions/album/ui_collectible_item.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/collection_manager.h"
#include "data/open_records.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/screen_helpers.h"

namespace Ostrel::UI::UICollectible {

namespace {

using ScreenHelpers::Show;

constexpr float kIconSize = 170;
constexpr float kStarSize = 30;
// The star of the second row (7 to 10) has a look of its own.
constexpr engine::Color kNextStar{0.95f, 0.35f, 0.85f, 1};
constexpr engine::Color kGlass{1, 1, 1, 0.1f};
constexpr engine::Color kHighLight{1, 1, 1, 0.22f};

// The backdrop of each quality: its colour, darkened so the icon reads.
engine::Color TowelColor(int index) {
  // Callers pass Rare - 1, so a Rare of 0 arrives as -1 and takes the first colour; an index past
  // the table takes the last one.
  const int at = std::clamp(index, 0, static_cast<int>(CollectionManager::RareColors.size()) - 1);
  engine::Color c = ColorHelper::FromColor(CollectionManager::RareColors[static_cast<std::size_t>(at)]);
  return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1};
}

}  // namespace

engine::GameObject* UICollectibleItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* cell = root.Add<UICollectibleItem>();
  root.Child("Towel", [&](UINode& t) {
    // The anchors span the cell's width, so a size delta of {0, 230} makes a 230 by 230 square at
    // the top. That leaves 60 of the 290 units below it, and the name strip at the bottom uses 56.
    t.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Do([](UINode& n) { n.rect()->set_sizeDelta({0, kWidth}); });
    t.Image().Color(TowelColor(0)).NoRaycast().Bind(cell->Towel);
    t.Child("ShowContainer", [&](UINode& s) {
      s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 16).Size(190, 46).Image().Color({0.55f, 0.5f, 0.45f, 1}).NoRaycast();
      s.Bind(cell->ShowContainer).Active(false);
    });
    t.Child("CollectibleIcon",
            [&](UINode& i) { i.Size(kIconSize, kIconSize).Image().NoRaycast().Bind(cell->CollectibleIcon); });
    t.Child("Glass", [&](UINode& g) {
      // The button sits on the full-size node, while the two glass images under it ignore
      // raycasts. SetLayout switches just those images, so cells without glass remain tappable.
      g.Stretch().Button().Bind(cell->IconButton);
      g.Child("Cover", [&](UINode& c) { c.Stretch(8, 8, 8, 8).Image().Color(kGlass).NoRaycast().Bind(cell->Glass); });
      g.Child("HighLight", [&](UINode& h) {
        h.Anchor(0, 1)
            .Pivot(0, 1)
            .At(18, -14)
            .Size(40, 110)
            .Image()
            .Color(kHighLight)
            .NoRaycast()
            .Bind(cell->HighLight);
      });
    });
    t.Child("LevelPanel", [&](UINode& lp) {
      // Both star rows share this strip, since SetLevel lights one or the other. Six small stars
      // need 180 of its 220 units, the four larger ones 136, before gaps.
      lp.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(kWidth - 10, kStarSize).HLayout(2).KeepChildSizes();
      lp.Bind(cell->LevelPanel);
      for (std::size_t i = 0; i < cell->prevLevelList.size(); ++i)
        lp.Child("Star" + std::to_string(i + 1), [&](UINode& s) {
          s.Size(kStarSize, kStarSize).Image().Color(kGold).NoRaycast().Bind(cell->prevLevelList[i]).Active(false);
        });
      // Names run on from the first row: index 0 is Star7 and index 3 is Star10. SetLevel does the
      // reverse when it takes 6 off the star count.
      for (std::size_t i = 0; i < cell->nextLevelList.size(); ++i)
        lp.Child("Star" + std::to_string(i + 7), [&](UINode& s) {
          s.Size(kStarSize + 4, kStarSize + 4).Image().Color(kNextStar).NoRaycast().Bind(cell->nextLevelList[i]);
          s.Active(false);
        });
    });
    // Takes the same spot as the star strip. The two do not collide because SetLevel shows stars
    // for an unlocked album and this bar for a locked one.
    t.Child("ProgressBar", [&](UINode& bar) {
      bar.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(kWidth - 24, 36).Image().Color({0.04f, 0.05f, 0.1f, 0.9f});
      bar.NoRaycast().Bind(cell->ProgressBar).Active(false);
      bar.Child("ValueBar", [&](UINode& f) {
        f.Stretch(3, 3, 3, 3)
            .Image()
            .Color({0.12f, 0.42f, 0.18f, 1})
            .Filled(engine::ui::Image::FillMethod::Horizontal, 0);
        f.NoRaycast().Bind(cell->ValueBar);
      });
      bar.Child("ProgressBarText", [&](UINode& l) {
        l.Stretch().Text("", 26).BestFit(14, 26).Bold().TextColor(engine::Color::White()).NoRaycast();
        l.Bind(cell->ProgressBarText);
      });
    });
    t.Child("RedPoint", [&](UINode& r) {
      r.Anchor(1, 1).At(-14, -14).Size(28, 28).Image().Color({0.9f, 0.15f, 0.15f, 1}).NoRaycast().Bind(cell->RedPoint);
      r.Active(false);
    });
  });
  root.Child("CollectibleName", [&](UINode& n) {
    n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Do([](UINode& x) { x.rect()->set_sizeDelta({0, 56}); });
    n.Text("", 30).BestFit(16, 30).Bold().TextColor(kText).NoRaycast().Bind(cell->CollectibleName);
  });
  return root.go();
}

// A null album clears the pointer and stops, leaving the look and the tap listener of the previous
// fill in place.
void UICollectibleItem::SetDate(CollectionAlbumData* album) {
  collectionAlbumData = album;
  if (!album) return;
  // Has to come before the painting: an album unlocked here is then drawn in colour with its stars
  // instead of grey with a full piece bar.
  TryUnlock();
  SetLayout();
  EnableBlackAndWhiteMaterial(!album->IsUnlock());
  SetItemIconByIconName(album->GetIconName());
  // Rare counts from 1 and the colour table from 0, so a Legendary album (3) uses index 2.
  SetTowelQuilty(album->Rare - 1);
  SetLevel();
  SetItemName(album->NameByKeyColor());
  // InitButtonClick adds a listener without removing the old one; without this clear, a cell
  // refreshed twice would open its detail several times per tap.
  ClearButtonEvent();
  InitButtonClick(false);
}

// The listener goes first, ahead of the lookup, so the early return for an equipment without an
// album leaves no tap from the cell's previous content.
void UICollectibleItem::SetData(std::shared_ptr<EquipmentData> equipment) {
  ClearButtonEvent();
  CollectionManager* collection = GameEntry::Collection();
  // An equipment no album names has nothing to show here.
  CollectionAlbumData* album = equipment && collection ? collection->GetAlbumByEquip(*equipment) : nullptr;
  collectionAlbumData = album;
  if (!album) return;
  TryUnlock();
  EnableBlackAndWhiteMaterial(!album->IsUnlock());
  SetItemIconByIconName(album->GetIconName());
  SetLayout();
  InitButtonClick(true, std::move(equipment));
}

// Goes through the album fill whatever filled the cell before, so a cell set by SetData gets
// stars, name and a tap that opens the album rather than the equipment.
void UICollectibleItem::RefreshUI() { SetDate(collectionAlbumData); }

// Called by both fills, so merely showing a cell can change the album's record. A caller that
// needs the earlier unlock state must read it before the fill.
void UICollectibleItem::TryUnlock() {
  if (collectionAlbumData && collectionAlbumData->CanUnlock()) collectionAlbumData->DoUnlock();
}

// Picks one of three looks: a weapon gets the glass and an icon at 0.83, a pet the container and a
// raised icon, anything else a plain icon at 1. Each branch sets the scale and position again, so
// nothing carries over from a pooled cell's last album.
void UICollectibleItem::SetLayout() {
  if (!collectionAlbumData) return;
  const bool weapon = collectionAlbumData->IsWeapon();
  const bool pet = !weapon && collectionAlbumData->IsPet();
  EnableShowContainer(pet);
  EnableGlass(weapon);
  if (weapon) ScaleToSmall();
  else ScaleToBig(false);
  if (CollectibleIcon) {
    engine::RectTransform* rt = CollectibleIcon->transform();
    rt->set_anchoredPosition(pet ? engine::Vec2{rt->anchoredPosition().x, 32.50002f} : engine::Vec2{0, 0});
  }
}

void UICollectibleItem::SetLevel() {
  // Everything goes dark first, because the cell may still show the stars or bar of another album
  // or an earlier count.
  for (engine::GameObject* s : prevLevelList) Show(s, false);
  for (engine::GameObject* s : nextLevelList) Show(s, false);
  EnableProgressBar(false);
  if (!collectionAlbumData) return;
  if (collectionAlbumData->IsUnlock()) {
    const int stars = collectionAlbumData->StarCount();
    // Four stars light four of the first row. Eight light two of the second row and none of the
    // first. A count above 10 is cut to 10, which keeps the index inside the four second-row
    // slots.
    if (stars <= 6) {
      for (int i = 0; i < stars; ++i) Show(prevLevelList[static_cast<std::size_t>(i)], true);
    } else {
      for (int i = 0; i < std::min(stars, 10) - 6; ++i) Show(nextLevelList[static_cast<std::size_t>(i)], true);
    }
    return;
  }
  const int have = collectionAlbumData->PieceCount();
  const int need = collectionAlbumData->CurNeedPiece();
  // Without pieces the bar stays hidden, and a need of 0 must stop here because it is the divisor
  // below. With 3 of 10 pieces the text is (3/10) and the fill 0.3.
  if (have <= 0 || need <= 0) return;
  EnableProgressBar(true);
  SetProgressBarText(fmt::format("({}/{})", have, need));
  SetValueBarProcess(static_cast<float>(have) / static_cast<float>(need));
}

void UICollectibleItem::EnableBlackAndWhiteMaterial(bool grey) {
  // The reset matters as much as the grey: a reused cell may still carry the grey of a locked
  // album.
  if (grey) UtilExtension::SetGray(CollectibleIcon);
  else UtilExtension::Reset(CollectibleIcon);
  if (collectionAlbumData && collectionAlbumData->IsPet()) EnableShowContainerBlackAndWhite(grey);
}

void UICollectibleItem::SetItemIconByIconName(const std::string& name) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!CollectibleIcon || !atlas) return;
  // A name the atlas does not know keeps the previous sprite and logs a warning.
  if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, name)) {
    CollectibleIcon->set_sprite(sprite);
    return;
  }
  engine::log::Warning("图标 " + name + " 不在图集中,无法设置图标");
}

void UICollectibleItem::SetTowelQuilty(int index) {
  // Stored as given, while TowelColor clamps its own copy, so Quilty() can return an index outside
  // the colour table.
  towerQuilty = index;
  if (Towel) Towel->set_color(TowelColor(index));
}

void UICollectibleItem::InitButtonClick(bool isEquipment, std::shared_ptr<EquipmentData> equipment) {
  if (!IconButton) return;
  // The album is read from the cell at tap time, but the equipment is captured, so the listener
  // keeps it alive until it is removed. Just one record field is set, and the detail chooses its
  // mode by whether EquipmentData is there.
  IconButton->onClick().AddListener([this, isEquipment, equipment = std::move(equipment)] {
    auto record = std::make_shared<UICollectibleItemDetailData>();
    if (isEquipment) record->EquipmentData = equipment;
    else record->CollectionAlbumData = collectionAlbumData;
    OpenPanel(PanelID::UICollectibleItemDetail, UILevel::PopUI, std::move(record));
  });
}

void UICollectibleItem::ClearButtonEvent() {
  if (IconButton) IconButton->onClick().RemoveAllListeners();
}

void UICollectibleItem::EnableButtonClick(bool enable) {
  if (IconButton) IconButton->set_interactable(enable);
}

void UICollectibleItem::DoShowAnimation() {
  engine::RectTransform* rt = transform();
  // The scale on entry is the target, so the cell must be at full size when this starts. The tween
  // is filed under the cell so that KillButton can end it early.
  const engine::Vec3 scale = rt->localScale();
  rt->set_localScale(engine::Vec3{0, 0, 0});
  TweenCacheHelper::AsObjectCache(engine::DOScale(rt, scale, 0.2f), this);
}

void UICollectibleItem::EnableShowContainer(bool on) {
  if (ShowContainer) ShowContainer->gameObject()->SetActive(on);
}

void UICollectibleItem::EnableShowContainerBlackAndWhite(bool grey) {
  if (grey) UtilExtension::SetGray(ShowContainer);
  else UtilExtension::Reset(ShowContainer);
}

void UICollectibleItem::EnableGlass(bool on) {
  if (Glass) Glass->set_enabled(on);
  if (HighLight) HighLight->set_enabled(on);
}

void UICollectibleItem::ScaleToSmall() {
  if (CollectibleIcon) CollectibleIcon->transform()->set_localScale(engine::Vec3{0.83f, 0.83f, 1});
}

void UICollectibleItem::ScaleToBig(bool big) {
  const float s = big ? 1.2f : 1.0f;
  if (CollectibleIcon) CollectibleIcon->transform()->set_localScale(engine::Vec3{s, s, 1});
}

void UICollectibleItem::EnableRedPoint(bool on) { Show(RedPoint, on); }
void UICollectibleItem::EnableProgressBar(bool on) { Show(ProgressBar, on); }
void UICollectibleItem::SetValueBarProcess(float fill) {
  if (ValueBar) ValueBar->set_fillAmount(fill);
}
void UICollectibleItem::SetProgressBarText(const std::string& text) {
  if (ProgressBarText) ProgressBarText->set_text(text);
}
void UICollectibleItem::SetItemName(const std::string& text) {
  if (CollectibleName) CollectibleName->set_text(text);
}
void UICollectibleItem::SetItemNameByKey(std::string_view key) { SetItemName(UtilExtension::AsLocalization(key)); }

int UICollectibleItem::ShownPrevStars() const {
  // Counts each star's own active flag, so the result holds even while the cell or its page is
  // hidden.
  return static_cast<int>(
      std::count_if(prevLevelList.begin(), prevLevelList.end(), [](auto* s) { return s && s->activeSelf(); }));
}
int UICollectibleItem::ShownNextStars() const {
  return static_cast<int>(
      std::count_if(nextLevelList.begin(), nextLevelList.end(), [](auto* s) { return s && s->activeSelf(); }));
}

void UICollectibleItem::KillButton() {
  TweenCacheHelper::ClearObjectCache(this);
  if (IconButton) {
    engine::DOKill(IconButton->transform());
    IconButton->onClick().RemoveAllListeners();
  }
}

void UICollectibleItem::OnRecycle() {
  // Tweens stop before the scale is restored; a scale-in still running could otherwise shrink the
  // cell again after the reset.
  KillButton();
  transform()->set_localScale(engine::Vec3::One());
  collectionAlbumData = nullptr;
  PoolObj::OnRecycle();
}

void UICollectibleItem::OnDestroyed() {
  KillButton();
  PoolObj::OnDestroyed();
}

}  // namespace Ostrel::UI::UICollectible
