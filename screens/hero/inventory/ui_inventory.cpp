/*
 * Fills a pop-up grid with the reward rows the player holds and keeps it in step with the wallet.
 * BagList picks and sorts the rows, Refresh lays them over pooled cells, and each cell keeps a
 * pointer to its row so that a tap can act on it. Cells are taken from the pool on show and handed
 * back on hide and on close, so _items is the one record of which cells are in use. A data refresh
 * event runs the same Refresh as showing does.
 */
#include "screens/hero/inventory/ui_inventory.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/reward_manager.h"
#include "data/popups/ui_reward_box.h"
#include "data/tables/reward_tables.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::IconSprite;
using namespace Palette;

constexpr float kInventoryWidth = 960;
constexpr float kHeight = 1320;
// A full row takes 4 * 180 + 3 * 36 = 828 of the 960 units of card width, so a larger cell, gap or
// column count has to be checked against that.
constexpr int kColumns = 4;
constexpr float kGap = 36;

}  // namespace

namespace UI::UIInventory {

engine::GameObject* UIInventoryItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIInventoryItem>();
  // The root carries the button, the frame image and the bubble anchor at once, so the frame
  // sprite set in SetData is also the tap area.
  root.Image("Img_goty_gezi1").Button().Bind(cell->SelfBt).Bind(cell->SelfImg).Bind(cell->Bg);
  root.OnClick([cell] { cell->OnClick(); });
  root.Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(kCellPlate).NoRaycast(); });
  root.Child("Icon", [&](UINode& n) { n.Stretch(22, 22, 22, 22).Image().NoRaycast().Bind(cell->Icon); });
  // On a dark strip, so it reads over any icon.
  root.Child("CountPlate", [&](UINode& plate) {
    plate.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 12);
    // The anchors span the cell's width, so -24 is taken from it: the strip is 180 - 24 = 156 wide
    // and 42 high, and sits 12 above the bottom edge.
    plate.rect()->set_sizeDelta({-24, 42});
    plate.Image().Color({0, 0, 0, 0.7f}).NoRaycast();
    plate.Child("CountText", [&](UINode& t) {
      t.Stretch(4, 0, 6, 0).Text("", 32, engine::ui::TextAnchor::MiddleRight).BestFit(16, 32).Bold();
      t.TextColor(engine::Color::White()).NoRaycast().Bind(cell->CountText);
    });
  });
  return root.go();
}

void UIInventoryItem::SetData(RewardData* row) {
  // The pointer is kept, not a copy, so the row must outlive the cell's use of it. A null row
  // leaves the old look in place but turns taps off.
  rewardData = row;
  if (!row) return;
  if (CountText) CountText->set_text("x" + UtilExtension::int2String(row->RewardOwnedCount()));
  // A frame sprite that isn't found leaves the previous frame, which a reused cell may have from
  // another row; the icon below is replaced in either case.
  if (const auto* frame = IconSprite(row->IconFrame); frame && SelfImg) SelfImg->set_sprite(frame);
  if (Icon) Icon->set_sprite(IconSprite(row->IconName));
}

void UIInventoryItem::OnClick() {
  if (!rewardData) return;
  switch (rewardData->RewardType) {
    case 4:
    case 5:
    case 6: {
      auto record = std::make_shared<UIRewardSelectBoxData>();
      // The box pop-up gets its own copy of the row, so it doesn't depend on this cell, which may
      // be recycled or given another row while the pop-up is open.
      record->RewardData = *rewardData;
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIRewardSelectBox>(UILevel::PopUI, std::move(record));
      break;
    }
    default:
      if (RewardManager* rewards = GameEntry::Reward()) rewards->ShowRewardInfo(*rewardData, Bg);
      break;
  }
}

// Puts the cell back to a neutral state for its next user. The button's tween is killed before the
// scale is reset, or a running one could change the scale again, and with the row cleared a late
// tap does nothing.
void UIInventoryItem::OnRecycle() {
  PoolObj::OnRecycle();
  if (SelfBt) engine::Tweens::Kill(SelfBt->transform());
  transform()->set_localScale(engine::Vec3::One());
  rewardData = nullptr;
}

void UIInventoryItem::OnDestroyed() {
  if (SelfBt) {
    SelfBt->onClick().RemoveAllListeners();
    engine::Tweens::Kill(SelfBt->transform());
  }
  engine::Tweens::Kill(transform());
}

}  // namespace UI::UIInventory

engine::GameObject* UIInventory::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIInventory>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kInventoryWidth, kHeight)
                                           .Card("Background")
                                           .Title(LocKey("背包"))
                                           .CloseName("CloseButton")
                                           .MaskCloses());
  // The mask node serves as both the fading graphic and the full-screen panel.
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Child("ScrollView", [&](UINode& sv) {
    sv.Stretch(30, 40, 30, 170).Bind(panel->ScrollView);
    sv.VerticalScroll([&](UINode& c) {
      c.Grid({Item::kSize, Item::kSize}, {kGap, kGap}).Bind(panel->Content);
      c.With<engine::ui::GridLayoutGroup>([](engine::ui::GridLayoutGroup& g) {
        g.set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        g.set_constraintCount(kColumns);
        g.set_childAlignment(engine::ui::TextAnchor::UpperCenter);
        g.set_padding({0, 0, 20, 20});
      });
    });
  });
  frame.card.Child("EmptyText", [&](UINode& t) {
    t.Size(700, 100).LocText(LocKey("背包里还没有物品"), 40).BestFit(20, 40).TextColor(kMuted).NoRaycast();
    t.Bind(panel->EmptyText);
  });
  return root.go();
}

std::vector<RewardData*> UIInventory::BagList() {
  std::vector<RewardData*> list;
  DataManager* data = GameEntry::Data();
  if (!data) return list;
  // Iterates by reference because the addresses are handed out: the result points into the data
  // manager's rows and holds no copies.
  for (RewardData& row : data->GetAllRewardData())
    if (row.ShowInBga == 1 && row.RewardOwnedCount() > 0) list.push_back(&row);
  // The stable sort leaves rows with equal frames in table order, so their cells don't trade
  // places from one refresh to the next.
  std::stable_sort(list.begin(), list.end(),
                   [](const RewardData* a, const RewardData* b) { return a->IconFrame > b->IconFrame; });
  return list;
}

void UIInventory::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

void UIInventory::Init() {
  // The frame wires both closing taps when it is built; nothing calls this.
  if (Panel)
    Panel->AddOnClickEvent([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
}

void UIInventory::OnShow() {
  UIBaseOf::OnShow();
  Refresh();
}

void UIInventory::OnHide() {
  UIBaseOf::OnHide();
  RecycleAll();
}

// Safe to repeat: hiding and then closing calls it twice, and the second pass finds an empty list.
void UIInventory::RecycleAll() {
  PoolManager* pool = GameEntry::Pool();
  for (Item* cell : _items)
    if (pool && cell) pool->Recycle(Item::Name, cell);
  _items.clear();
}

// Reuses cells by position. With 5 cells and 7 rows, the first 5 are refilled and 2 are created;
// with 5 cells and 3 rows, 3 are refilled and the last 2 go back to the pool.
void UIInventory::Refresh() {
  const std::vector<RewardData*> list = BagList();
  PoolManager* pool = GameEntry::Pool();
  std::size_t i = 0;
  for (; i < list.size(); ++i) {
    if (i >= _items.size()) {
      Item* cell = pool ? pool->CreateObj<Item>(Content) : nullptr;
      // If the pool gives no cell the loop ends, and i still equals the number of filled cells, so
      // the trim below removes nothing.
      if (!cell) break;
      _items.push_back(cell);
    }
    _items[i]->SetData(list[i]);
  }
  // Trimming from the back keeps the cells in display order, matching the rows they were given.
  while (_items.size() > i) {
    if (pool && _items.back()) pool->Recycle(Item::Name, _items.back());
    _items.pop_back();
  }
  if (EmptyText) EmptyText->SetActive(_items.empty());
}

// Tweens on the mask and close button are killed before the base class closes the panel, so none
// of them is left running on a closed screen.
void UIInventory::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIInventory>();
  if (Mask) engine::Tweens::Kill(Mask);
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::Tweens::Kill(CloseButton->transform());
  }
  RecycleAll();
  UIBaseOf::OnClose();
}

void UIInventory::DoEvent(int eventID, const EventArgs&) {
  if (static_cast<EventID>(eventID) == EventID::RefreshDataUI) Refresh();
}

}  // namespace Ostrel
