/*
 * Fills a popup with one pooled cell after another for the pets drawn, and offers the same draw
 * again. OnInit wires the buttons, prices the draw once and starts the Listing routine, which lays
 * a tap-catching mask over the popup until the last cell is in. _skipAnimation is shared by the
 * mask and the routine and speeds up only this list, while the tick box flips a setting kept in
 * PetManager. OnClose stops the routine and returns the cells to the pool.
 */
#include "screens/companions/pets/ui_pet_lottery.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/companions/pets/ui_pet_draw.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using PetScreenHelpers::kDiamondColor;
using PetScreenHelpers::kEggColor;
using PetScreenHelpers::Whole;
using ScreenHelpers::SetSprite;
using ScreenHelpers::Unwire;
using namespace Palette;

// Five columns take 5 * 170 + 4 * 12 + 2 * 12 = 922 units, which fits the 940 left in the
// 1000-wide card after the insets of 30 on either side.
constexpr float kLotteryCell = 170;

}  // namespace

// ---- Result cell

engine::GameObject* UIPetLotteryItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kLotteryCell, kLotteryCell);
  auto* cell = root.Add<UIPetLotteryItem>();
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image().Color(kCellPlate).NoRaycast().Bind(cell->Bg);
    bg.Child("PetIcon", [&](UINode& n) { n.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(cell->PetIcon); });
    bg.Child("P1", [&](UINode& n) {
      n.Stretch(-10, -10, -10, -10).Image().Color({1, 0.95f, 0.6f, 0.3f}).NoRaycast().Bind(cell->P1).Active(false);
    });
  });
  return root.go();
}

void UIPetLotteryItem::SetData(PetData* data) {
  petData = data;
  if (!data) return;
  SetSprite(PetIcon, data->IconName);
  SetSprite(Bg, data->IconFrame);
}

// Grows the cell from nothing to full size in 0.2 seconds, then shows P1. With 0.03 seconds
// between cells, six or seven are growing at once.
void UIPetLotteryItem::DoAnimation() {
  if (!Bg) return;
  engine::RectTransform* rt = Bg->transform();
  rt->set_localScale(engine::Vec3{0, 0, 0});
  engine::Tween pop = engine::DOScale(rt, 1, 0.2f);
  pop.OnComplete([this] {
    if (P1) P1->SetActive(true);
  });
  // Filed under this cell so that OnRecycle and OnDestroyed can clear it; the completion callback
  // holds a raw this and must not outlive the cell.
  TweenCacheHelper::AsObjectCache(std::move(pop), this);
}

void UIPetLotteryItem::OnRecycle() {
  TweenCacheHelper::ClearObjectCache(this);
  // A cell may be recycled in mid-pop, and a sped-up listing does not call DoAnimation, so the
  // next use counts on finding full scale and P1 off.
  if (Bg) Bg->transform()->set_localScale(engine::Vec3::One());
  if (P1) P1->SetActive(false);
  petData = nullptr;
  PoolObj::OnRecycle();
}

void UIPetLotteryItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  PoolObj::OnDestroyed();
}

// ---- Results screen

engine::GameObject* UIPetLottery::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetLottery>();
  auto frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(1000, 1240).At(0, 40).Card("Card").Title(LocKey("获得宠物")).MaskCloses());
  // One node is bound twice: as Mask, whose Graphic OnInit hands to PopIn, and as Background,
  // whose tap closes the screen.
  frame.mask.Bind(panel->Mask).Bind(panel->Background);
  frame.card.Bind(panel->Card);
  frame.card.Child("ScrollView", [&](UINode& sv) {
    sv.Stretch(30, 260, 30, 130).Image().Color(kCardInner);
    sv.VerticalScroll([&](UINode& c) {
      c.Grid({kLotteryCell, kLotteryCell}, {12, 12}).Bind(panel->Content);
      if (auto* grid = c.Get<engine::ui::GridLayoutGroup>()) {
        grid->set_padding({12, 12, 12, 12});
        grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->set_constraintCount(5);
        grid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
      }
    });
    sv.Bind(panel->ScrollView);
  });
  frame.card.Child("SkipContainer", [&](UINode& s) {
    // An almost clear image makes the whole 440 by 80 row the button; the box, tick and label
    // ignore raycasts so that taps reach it.
    s.Anchor(0, 0).Pivot(0, 0).At(40, 150).Size(440, 80).Button().Color({0, 0, 0, 0.01f}).Bind(panel->SkipContainer);
    s.Child("Box", [&](UINode& box) {
      box.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(64, 64).Image().Color(kToggleOff).NoRaycast();
      box.Child("SelectIcon", [&](UINode& tick) {
        tick.Stretch(10, 10, 10, 10).Image().Color(kGold).NoRaycast().Bind(panel->SelectIcon).Active(false);
      });
    });
    s.Child("Label", [&](UINode& l) {
      l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(84, 0).Size(350, 70);
      l.LocText(LocKey("跳过动画"), 38, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(18, 38)
          .TextColor(kText)
          .NoRaycast();
    });
  });
  frame.card.Child("DrawButton", [&](UINode& b) {
    b.Anchor(1, 0).Pivot(1, 0).At(-40, 40).Size(420, 190).Button().Color(kButton).Bind(panel->DrawButton);
    b.Child("Label", [&](UINode& l) {
      l.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -10).Do([](UINode& x) { x.rect()->set_sizeDelta({-20, 80}); });
      l.LocText(LocKey("再抽一次"), 44).BestFit(20, 44).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
    b.Child("CountContainer", [&](UINode& c) {
      c.Anchors({0, 0}, {1, 0})
          .Pivot(0.5f, 0)
          .At(0, 14)
          .Do([](UINode& n) {
            n.rect()->set_sizeDelta({-20, 80});
          })
          .Image()
          .Color(kCardInner)
          .NoRaycast()
          .Bind(panel->CountContainer);
      c.Child("NeedIcon", [&](UINode& i) {
        i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(60, 60).Image().NoRaycast().Bind(panel->NeedIcon);
      });
      c.Child("NeedValueText", [&](UINode& t) {
        t.Stretch(90, 0, 10, 0).Text("", 38, engine::ui::TextAnchor::MiddleLeft).BestFit(18, 38).Bold();
        t.TextColor(engine::Color::White()).NoRaycast().Bind(panel->NeedValueText);
      });
    });
  });
  // Over everything while the list fills: the first tap speeds it up, the next one closes.
  root.Child("NoClickMask", [&](UINode& m) {
    m.Stretch().Image().Color({0, 0, 0, 0.01f});
    m.Add<UIFullScreenPanel>()->oneClick = false;
    m.Bind(panel->NoClickMask).Active(false);
  });
  return root.go();
}

// SetDrawButton and Listing read the opener's record through Data(), so they run after the base
// OnInit. The routine's handle is kept for Recycle to stop it.
void UIPetLottery::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask ? Mask->GetComponent<engine::ui::Graphic>() : nullptr, Card);
  if (SkipContainer) SkipContainer->onClick().AddListener([this] { OnSkipClick(); });
  if (NoClickMask) NoClickMask->AddOnClickEvent([this] { OnNoClickMaskClick(); });
  if (Background) Background->AddOnClickEvent([this] { GameEntry::UI()->CloseUI(this); });
  if (DrawButton) DrawButton->onClick().AddListener([this] { OnDrawClick(); });
  SetDrawButton();
  listing_ = engine::StartRoutine(this, Listing());
}

// Runs once per opening, so the price and _canClick reflect the wallet at that moment. CostCount
// is the price in eggs, NeedCount the price in diamonds. With prices of 10 and 300, 12 eggs show
// 12/10; 7 eggs and 500 diamonds show 500/300 and can be tapped; 7 eggs and 200 diamonds show
// 200/300 in the danger colour and cannot.
void UIPetLottery::SetDrawButton() {
  const PetManager* pets = GameEntry::Pet();
  if (SelectIcon) SelectIcon->SetActive(pets && pets->SkipDrawAnimation());
  const UIPetLotteryData& draw = *Data();
  _canClick = false;
  if (draw.IsAds) {
    if (DrawButton) DrawButton->gameObject()->SetActive(false);
    return;
  }
  DataManager* data = GameEntry::Data();
  const int eggs = data ? Whole(data->PetEgg()) : 0;
  using C = ColorHelper::EColorType;
  // The same test as the charge: eggs when they cover the egg price.
  if (eggs < draw.CostCount) {
    const int diamonds = data ? Whole(data->Diamond()) : 0;
    _canClick = diamonds >= draw.NeedCount;
    if (NeedIcon) NeedIcon->set_color(kDiamondColor);
    if (NeedValueText)
      NeedValueText->set_text(fmt::format(
          "{}/{}",
          ColorHelper::ToColorText(UtilExtension::int2String(diamonds), _canClick ? C::GainsText : C::DangerousText),
          draw.NeedCount));
  } else {
    if (NeedIcon) NeedIcon->set_color(kEggColor);
    if (NeedValueText)
      NeedValueText->set_text(fmt::format(
          "{}/{}", ColorHelper::ToColorText(UtilExtension::int2String(eggs), C::GainsText), draw.CostCount));
    _canClick = true;
  }
}

void UIPetLottery::OnSkipClick() {
  PetManager* pets = GameEntry::Pet();
  if (!pets) return;
  // Leaves the list now filling alone, as that watches _skipAnimation. The tick is read back from
  // the manager so that it shows what was stored.
  pets->SetSkipDrawAnimation(!pets->SkipDrawAnimation());
  if (SelectIcon) SelectIcon->SetActive(pets->SkipDrawAnimation());
}

void UIPetLottery::OnNoClickMaskClick() {
  if (!_skipAnimation) {
    _skipAnimation = true;
    return;
  }
  GameEntry::UI()->CloseUI(this);
}

void UIPetLottery::OnDrawClick() {
  if (!_canClick) return;
  auto record = std::make_shared<UIPetDrawData>();
  // The values are copied into the new record before CloseUI, because draw refers to the data of
  // the screen being closed. DrawCount is the number of pets listed here, so a result of ten leads
  // to another draw of ten.
  const UIPetLotteryData& draw = *Data();
  record->IsAds = draw.IsAds;
  record->CostCount = draw.CostCount;
  record->NeedCount = draw.NeedCount;
  record->DrawCount = static_cast<int>(draw.DrawItems.size());
  UIManager* ui = GameEntry::UI();
  ui->CloseUI(this);
  ui->OpenUI<UIPetDraw>(UILevel::PopUI, std::move(record));
}

// A new cell does not count in Content's height until the layout has run, hence the forced rebuild
// before measuring. The offset is the part that does not fit: a list 922 high in a view of 850
// moves by 72, one of 740 stays at 0.
void UIPetLottery::ScrollToEnd() {
  if (!Content || !ScrollView || !ScrollView->viewport()) return;
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Content);
  const float view = ScrollView->viewport()->rect().height;
  Content->set_anchoredPosition({0, std::max(0.0f, Content->rect().height - view)});
}

engine::Routine UIPetLottery::Listing() {
  const std::vector<PetData*> pets = Data()->DrawItems;
  co_await engine::NextFrame();
  for (engine::GameObject* go : {SkipContainer ? SkipContainer->gameObject() : nullptr, CountContainer})
    if (go) go->SetActive(false);
  co_await engine::NextFrame();
  for (engine::GameObject* go : {SkipContainer ? SkipContainer->gameObject() : nullptr, CountContainer})
    if (go) go->SetActive(true);
  co_await engine::NextFrame();
  if (NoClickMask) NoClickMask->gameObject()->SetActive(true);
  PoolManager* pool = GameEntry::Pool();
  for (PetData* pet : pets) {
    UIPetLotteryItem* cell = pool ? pool->CreateObj<UIPetLotteryItem>(Content) : nullptr;
    if (cell) {
      cell->SetData(pet);
      _items.push_back(cell);
    }
    // The flag is read anew for each cell, so a tap in mid-list takes effect from the next one: a
    // cell per frame at full size instead of one every 0.03 seconds. When the pool gives no cell,
    // the loop still waits a frame and goes on.
    if (_skipAnimation || !cell) {
      co_await engine::NextFrame();
    } else {
      cell->DoAnimation();
      co_await engine::WaitSeconds(kStepSeconds);
    }
    ScrollToEnd();
  }
  ScrollToEnd();
  if (NoClickMask) NoClickMask->gameObject()->SetActive(false);
  _skipAnimation = false;
}

// The routine is stopped first, or it could add cells to _items after they are handed back. Cells
// already in the pool are passed over so that none is returned twice.
void UIPetLottery::Recycle() {
  listing_.Stop();
  for (UIPetLotteryItem* cell : _items)
    if (cell && !cell->IsInPool()) cell->RecycleSelf();
  _items.clear();
}

void UIPetLottery::OnClose() {
  Unwire(DrawButton);
  Unwire(SkipContainer);
  Recycle();
  EventManager::Send(EventID::RefreshPetUIItems);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
