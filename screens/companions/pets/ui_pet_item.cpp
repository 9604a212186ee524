/*
 * Builds and fills a reusable pet cell. BuildTemplate binds the child widgets to the cell's
 * fields, SetData paints a pet over whatever the cell showed before, and the owner adds the tap
 * and the selection frame separately. On recycling or destruction ClearClick first drops the
 * listeners and running tweens, so that nothing of the previous use acts on the cell later.
 */
#include "screens/companions/pets/ui_pet_item.h"

#include <fmt/format.h>

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/tables/pet_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::SetSprite;

}  // namespace

engine::GameObject* UIPetItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIPetItem>();
  root.Child("Bg", [&](UINode& bg) {
    // Bg is the one tap target: the pictures and texts inside it turn raycasts off, so a tap on
    // the icon or the level still reaches this button.
    bg.Stretch().Button().Color(kCellPlate).Bind(cell->Bg);
    bg.Child("FrameBg", [&](UINode& n) { n.Stretch(4, 4, 4, 4).Image().NoRaycast().Bind(cell->FrameBg); });
    bg.Child("PetIcon", [&](UINode& n) { n.Stretch(18, 18, 18, 18).Image().NoRaycast().Bind(cell->PetIcon); });
    bg.Child("Perfect", [&](UINode& n) {
      n.Anchor(0, 1).Pivot(0, 1).At(6, -6).Size(44, 44).Image().Color(kGold).NoRaycast().Bind(cell->Perfect);
      n.Active(false);
    });
    bg.Child("BlackMaskContainer", [&](UINode& m) {
      m.Stretch().Image().Color({0, 0, 0, 0.55f}).NoRaycast().Bind(cell->BlackMaskContainer);
      m.Child("BlackMaskText", [&](UINode& t) {
        t.Stretch(6, 6, 6, 6).LocText(LocKey("出战"), 40).BestFit(18, 40).Bold().TextColor(kGold).NoRaycast();
        t.Bind(cell->BlackMaskText);
      });
      m.Active(false);
    });
    bg.Child("SelectFrame", [&](UINode& n) {
      // Negative insets push the frame 6 units past each edge, making it 192 wide around the 180
      // cell.
      n.Stretch(-6, -6, -6, -6).Image().Color({0.35f, 0.95f, 0.45f, 0.55f}).NoRaycast().Bind(cell->SelectFrame);
      n.Active(false);
    });
    // A dark band under the level keeps it readable on any frame,
    // the selection tint included.
    bg.Child("LevelPlate", [&](UINode& p) {
      // The anchors span the parent's width, so the -8 is taken from it: 180 - 8 = 172 wide, while
      // 44 is the plain height.
      p.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 4).Do([](UINode& x) { x.rect()->set_sizeDelta({-8, 44}); });
      p.Image().Color({0, 0, 0, 0.7f}).NoRaycast();
      p.Child("LevelValue", [&](UINode& t) {
        t.Stretch().Text("", 30).BestFit(16, 30).Bold().TextColor(engine::Color::White()).NoRaycast();
        t.Bind(cell->LevelValue);
      });
    });
    bg.Child("RedPoint", [&](UINode& n) {
      n.Anchor(1, 1).At(-12, -12).Size(30, 30).Image().Color({0.9f, 0.15f, 0.15f, 1}).NoRaycast().Bind(cell->RedPoint);
      n.Active(false);
    });
  });
  return root.go();
}

void UIPetItem::SetData(PetData* data) {
  // The pet is stored even when null; in that case the pictures keep their last state. The
  // selection frame is left alone here, so a selected cell can be refreshed without losing it.
  petData = data;
  if (!data) return;
  SetSprite(FrameBg, data->IconFrame);
  SetSprite(PetIcon, data->SuperLv() > 0 ? data->IconSuper : data->IconName);
  if (LevelValue) LevelValue->set_text(fmt::format("Lv.{}", data->CurLevel()));
  // The marks are reset because a pooled cell may carry those of another pet. An owner that wants
  // the red point has to call EnableRedPoint after SetData.
  if (RedPoint) RedPoint->SetActive(false);
  if (BlackMaskContainer) BlackMaskContainer->SetActive(false);
  if (Perfect) Perfect->SetActive(data->SuperLv() > 0);
  if (data->IsEquipped() && BlackMaskContainer) {
    BlackMaskContainer->SetActive(true);
    if (BlackMaskText) BlackMaskText->ChangeKey(LocKey("出战"));
  }
}

void UIPetItem::EnableSelectFrame(bool on) {
  if (SelectFrame) SelectFrame->SetActive(on);
}

void UIPetItem::EnableRedPoint(bool on) {
  if (RedPoint) RedPoint->SetActive(on);
}

void UIPetItem::AddClickEvent(std::function<void(UIPetItem&)> action) {
  if (!Bg) return;
  Bg->onClick().RemoveAllListeners();
  // The action gets the cell and not a pet, so it can read petData at the moment of the tap.
  Bg->onClick().AddListener([this, action = std::move(action)] {
    if (action) action(*this);
  });
}

void UIPetItem::DoAnimation() {
  engine::RectTransform* rt = transform();
  // The scale is read before it is zeroed, as it is the tween's target; read afterwards, the cell
  // would grow from 0 to 0.
  const engine::Vec3 scale = rt->localScale();
  rt->set_localScale(engine::Vec3{0, 0, 0});
  TweenCacheHelper::AsObjectCache(engine::DOScale(rt, scale, 0.2f), this);
}

void UIPetItem::ClearClick() {
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) {
    Bg->onClick().RemoveAllListeners();
    engine::DOKill(Bg->transform());
  }
}

void UIPetItem::OnRecycle() {
  // The tween must end before the scale is reset, or it could go on writing its own values.
  // Without the reset, a cell recycled at scale 0.4 would make the next DoAnimation stop at 0.4.
  ClearClick();
  transform()->set_localScale(engine::Vec3::One());
  petData = nullptr;
  PoolObj::OnRecycle();
}

void UIPetItem::OnDestroyed() {
  ClearClick();
  PoolObj::OnDestroyed();
}

}  // namespace Ostrel
