/*
 * Runs the forge screen, where a main item is fed with further equipment or general materials to
 * raise its quality. A tap on a list or material cell sends a pooled copy flying to the first free
 * slot, and the landing callback updates the state. That state is selectItems (the main first,
 * then the equipment fed to it), usedCombineCount for placed material units, filterType, and the
 * candidates of the main; masks, buttons and slots are redrawn from it. MoveMask blocks taps
 * during a flight and also serves as the flag for one. A finished combine sends
 * ResetEquipmentLayout, whose handler empties the slots and builds the list anew. Quick craft
 * works apart from the slots, on groups that RefreshQuickButton collects beforehand.
 */
#include "screens/hero/forge/ui_equip_synthesis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_reward.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "screens/hero/equip_grid_helpers.h"
#include "screens/hero/forge/ui_equip_synthesis_popups.h"
#include "screens/hero/forge/ui_forge_widgets.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using EquipGridHelpers::Cmp;
using EquipGridHelpers::kGridPadding;
using EquipGridHelpers::kGridSpacing;
using ScreenHelpers::Show;
using ScreenHelpers::Tip;
using namespace Palette;

constexpr float kSlot = UIEquipSynthesisItem::kSize;
constexpr float kDesWidth = 900;
// The position doubles as the filter value: 0 shows everything and 1 to 4 are compared directly
// with an item's PartId. Reordering the keys would make the buttons filter the wrong parts.
constexpr std::string_view kFilterKeys[UIEquipSynthesis::kFilters] = {LocKey("全部"), LocKey("武器"), LocKey("衣服"),
                                                                      LocKey("戒指"), LocKey("饰品")};

using Key = EquipSortKey;

// Division rounded up: no items need 0 rows, kPerRow items need 1, and one more item needs 2.
int SynthesisRows(int n) { return (n + UIEquipSynthesis::kPerRow - 1) / UIEquipSynthesis::kPerRow; }

void PlaySound() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(UIEquipSynthesis::kSound);
}

// Compares pointers, not contents, so two records with equal values count as different items.
bool Contains(const std::vector<std::shared_ptr<EquipmentData>>& list, const EquipmentData* item) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.get() == item; });
}

// The forge when it is open; the pop-ups' callbacks find it this way, so
// one that closed meanwhile is simply not there.
UIEquipSynthesis* Shown() {
  UIManager* ui = GameEntry::UI();
  return ui ? ui->GetUI<UIEquipSynthesis>() : nullptr;
}

// A slot: the placeholder under the item, both the size of a cell, the
// placeholder masked (free) and the item hidden at first.
NeedItem* BuildSlot(UINode& parent, const std::string& name, float x, float y) {
  NeedItem* slot = nullptr;
  parent.Child(name, [&](UINode& n) {
    n.At(x, y).Size(kSlot, kSlot).Image().Color({0.16f, 0.19f, 0.34f, 1}).NoRaycast();
    slot = n.Add<NeedItem>();
    engine::GameObject* placeholder = UIEquipSynthesisCombineItem::BuildTemplate(n.go());
    slot->CombineItem = placeholder->GetComponent<UIEquipSynthesisCombineItem>();
    slot->CombineItem->SetIsEnableFullMask(true);
    placeholder->SetActive(false);
    engine::GameObject* item = UIEquipSynthesisItem::BuildTemplate(n.go());
    slot->Item = item->GetComponent<UIEquipSynthesisItem>();
    item->SetActive(false);
  });
  return slot;
}

}  // namespace

// ---- Template

engine::GameObject* UIEquipSynthesis::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UIEquipSynthesis>();

  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -40).Size(600, 100).LocText(LocKey("锻造"), 64).BestFit(30, 64).Bold();
    t.TextColor(kGold).NoRaycast();
  });
  root.Child("BackButton", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(30, -45).Size(200, 90).Button().Color(kButton).Bind(panel->BackButton);
    ButtonCaption(b, LocKey("返回"), 40);
  });
  // The main, the need slots sliding in beside it, and the preview.
  root.Child("Slots", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -160).Size(1080, 200);
    panel->SelectEquip = BuildSlot(row, "SelectEquip", -435, 0);
    row.Child("AddPanel", [&](UINode& add) {
      // Holds the need slots and stays hidden until a main is tapped; ShowAddPanel then moves it
      // in from the side.
      add.At(0, 0).Size(600, 200).Bind(panel->AddPanel);
      for (int i = 0; i < kNeedSlots; ++i)
        panel->NeedItems[static_cast<std::size_t>(i)] = BuildSlot(add, "NeedItem" + std::to_string(i),
                                                                  -240.0f + 190.0f * static_cast<float>(i), 0);
      add.Active(false);
    });
    row.Child("Arrow", [](UINode& a) { a.At(288, 0).Size(60, 80).Text(">", 64).Bold().TextColor(kGold).NoRaycast(); });
    panel->NewEquipPrew = BuildSlot(row, "NewEquipPrew", 435, 0);
  });
  root.Child("ChooseText", [&](UINode& t) {
    // Shares its area with TopBar below. ShowChooseText and SetDes switch the two so that one is
    // visible at a time.
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -400).Size(960, 330);
    t.LocText(LocKey("请选择要合成的装备"), 44).BestFit(22, 44).TextColor(kMuted).NoRaycast().Bind(panel->ChooseText);
  });
  root.Child("TopBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -390).Size(980, 350).Image().Color(kCard).NoRaycast();
    bar.Bind(panel->TopBar);
    bar.Child("EquipName", [&](UINode& t) {
      t.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -8);
      t.rect()->set_sizeDelta({-40, 60});
      t.Text("", 44).BestFit(22, 44).Bold().TextColor(kGold).NoRaycast().Bind(panel->EquipName);
    });
    // Six lines fit: a weapon's attack, its four rates and the skill line.
    bar.Child("EquipDesList", [&](UINode& list) {
      list.Anchors({0.5f, 1}, {0.5f, 1}).Pivot(0.5f, 1).At(0, -72).Size(kDesWidth, 276).VLayout(0).KeepChildSizes();
      list.Bind(panel->EquipDesList);
      for (int i = 0; i < 3; ++i)
        panel->EquipDesBars.push_back(EquipDesBar::Build(list.go(), "EquipDesBar" + std::to_string(i), kDesWidth));
    });
    bar.Active(false);
  });
  root.Child("FilterButtonList", [&](UINode& list) {
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -760).Size(1000, 90).HLayout(10).KeepChildSizes();
    list.Bind(panel->FilterButtonList);
    // The group links the filter toggles, so switching one on by a tap switches the former one
    // off.
    auto* group = list.Add<engine::ui::ToggleGroup>();
    for (int i = 0; i < kFilters; ++i)
      list.Child("Filter" + std::to_string(i), [&, i](UINode& n) {
        n.Size(190, 86).Image().Color(kCardInner);
        auto* toggle = n.Add<engine::ui::Toggle>();
        panel->FilterToggles[static_cast<std::size_t>(i)] = toggle;
        n.Child("Checkmark", [&](UINode& c) {
          c.Stretch().Image().Color(kButton).NoRaycast();
          toggle->set_graphic(c.Get<engine::ui::Image>());
        });
        ButtonCaption(n, kFilterKeys[i], 36);
        toggle->set_group(group);
        // The first filter starts on without a notification, so building the template does not run
        // a filter change.
        toggle->SetIsOnWithoutNotify(i == 0);
      });
  });
  root.Child("ScrollView", [&](UINode& sv) {
    // The bottom margin of 180 clears the buttons, which reach up to 40 + 110 = 150. The top
    // margin of 870 clears the filter row, which ends at 760 + 90 = 850.
    sv.Stretch(30, 180, 30, 870).Image().Color(kCardInner);
    auto* scroll = sv.Add<engine::ui::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(engine::ui::ScrollRect::MovementType::Clamped);
    panel->ScrollView = scroll;
    sv.Child("Viewport", [&](UINode& vp) {
      vp.Stretch().Image().Color({1, 1, 1, 0.01f});
      vp.Add<engine::ui::RectMask2D>();
      scroll->set_viewport(vp.rect());
      vp.Child("Content", [&](UINode& content) {
        // Anchors keep a node's size: the widths are set to follow the view's.
        content.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Bind(panel->Content);
        content.rect()->set_sizeDelta({0, 0});
        scroll->set_content(content.rect());
        content.Child("EquipItemContent", [&](UINode& c) {
          c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Grid({kCellPitch, kCellPitch}, {4, kGridSpacing});
          c.rect()->set_sizeDelta({0, 0});
          c.Bind(panel->EquipItemContent).Bind(panel->EquipItemGrid);
          panel->EquipItemGrid->set_padding({kGridPadding, kGridPadding, kGridPadding, kGridPadding});
          panel->EquipItemGrid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
          // Must stay kPerRow: SynthesisRows and the scroll positions are worked out with the same
          // number and would miss the real rows otherwise.
          panel->EquipItemGrid->set_constraintCount(kPerRow);
          panel->EquipItemGrid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
          panel->List = c.Add<PooledList<UIEquipSynthesisItem>>();
        });
        content.Child("CombineItemPanel", [&](UINode& p) {
          p.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Bind(panel->CombineItemPanel);
          p.rect()->set_sizeDelta({0, 0});
          p.Child("CombineItemPanelLine", [&](UINode& line) {
            line.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0);
            line.rect()->set_sizeDelta({0, 80});
            line.Image().Color(kCard).NoRaycast().Bind(panel->CombineItemPanelLine);
            line.Child("Title", [](UINode& t) {
              t.Stretch(20, 0, 20, 0).LocText(LocKey("通用合成材料"), 36).BestFit(18, 36).TextColor(kGold).NoRaycast();
            });
          });
          p.Child("CombineItemContent", [&](UINode& c) {
            // Starts 80 down, right below the title line of that height. ResetSize adds the line's
            // height to the panel for the same reason.
            c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -80).Grid({kCellPitch, kCellPitch}, {4, kGridSpacing});
            c.rect()->set_sizeDelta({0, 0});
            c.Bind(panel->CombineItemContent).Bind(panel->CombineItemGrid);
            panel->CombineItemGrid->set_padding({kGridPadding, kGridPadding, kGridPadding, kGridPadding});
            panel->CombineItemGrid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
            panel->CombineItemGrid->set_constraintCount(kPerRow);
            panel->CombineItemGrid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
            // The material cells exist from the start and are not pooled; InitCombineMap pairs
            // them with material ids by child index.
            for (int i = 0; i < UIEquip::kMaterials; ++i) UIEquipSynthesisCombineItem::BuildTemplate(c.go());
          });
        });
      });
    });
  });
  root.Child("CombineButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-90, 40).Size(380, 110).Button().Color(kButton).Bind(panel->CombineButton);
    ButtonCaption(b, LocKey("合成"), 46);
    b.Active(false);
  });
  root.Child("QuickCraftButton", [&](UINode& b) {
    b.Anchor(1, 0).Pivot(1, 0).At(-30, 40).Size(280, 110).Image().Button();
    auto* quick = b.Add<QuickCraftButton>();
    quick->Image = b.Get<engine::ui::Image>();
    b.Bind(quick->Button);
    quick->imgBgs = {engine::SpriteLibrary::Get("Bt_goty_grey4"), engine::SpriteLibrary::Get("Bt_goty_yellow4")};
    ButtonCaption(b, LocKey("一键合成"), 40);
    panel->QuickCraftBtn = quick;
  });
  // Last, so it is on top: while it takes taps nothing below gets one.
  root.Child("MoveMask", [&](UINode& m) { m.Stretch().Image().Color(engine::Color::Clear()).Bind(panel->MoveMask); });
  return root.go();
}

// ---- Lifecycle

void UIEquipSynthesis::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Has to come first: the loop below attaches taps to the cells it has just collected.
  InitCombineMap();
  if (BackButton)
    BackButton->onClick().AddListener([] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIEquipSynthesis>();
    });
  for (auto& [id, cell] : _combineMap) {
    // The handler keeps its own copy of the id, so it does not depend on the map entry staying in
    // place.
    const RewardID material = id;
    cell->AddClickEvent([this, material] { CombineCellClick(material); });
  }
  // Emptied before appending, or a second opening would stack the same comparisons again.
  _sortRule = {};
  // Earlier comparisons decide and later ones break ties. Swapped arguments mean descending: for a
  // of quality 3 and b of quality 2 the first rule yields Cmp(2, 3), which is negative, so a comes
  // first. After quality come SSR items, the lower part, the higher level, then name and GUID,
  // both descending; the GUID settles what is left.
  _sortRule.Append([](const Key& a, const Key& b) { return Cmp(b.QualityLv, a.QualityLv); })
      .Append([](const Key& a, const Key& b) { return Cmp(b.IsSSR, a.IsSSR); })
      .Append([](const Key& a, const Key& b) { return Cmp(a.PartId, b.PartId); })
      .Append([](const Key& a, const Key& b) { return Cmp(b.CurLevel, a.CurLevel); })
      .Append([](const Key& a, const Key& b) { return Cmp(b.Name, a.Name); })
      .Append([](const Key& a, const Key& b) { return Cmp(b.GUID, a.GUID); });
  SetMoveMask(false);
  InitSlots();
  if (AddPanel) Show(AddPanel->gameObject(), false);
  if (CombineButton) {
    Show(CombineButton->gameObject(), false);
    CombineButton->onClick().AddListener([this] { OnCombineClick(); });
  }
  InitFilters();
  InitQuickButton();
  ShowChooseText();
}

void UIEquipSynthesis::InitCombineMap() {
  _combineMap.clear();
  if (!CombineItemContent) return;
  engine::GameObject* grid = CombineItemContent->gameObject();
  AtlasManager* atlas = GameEntry::Atlas();
  DataManager* data = GameEntry::Data();
  // The same twelve, in the same order, as the equipment screen's panel.
  for (int i = 0; i < UIEquip::kMaterials && i < grid->childCount(); ++i) {
    auto* cell = grid->GetChild(i)->GetComponent<UIEquipSynthesisCombineItem>();
    // A child without the component ends the pairing, and the ids from there on have no cell.
    if (!cell) break;
    const RewardID id = UIEquip::kMaterialIds[static_cast<std::size_t>(i)];
    _combineMap[id] = cell;
    if (const auto row = data ? data->GetRewardData(id) : nullptr; row && atlas && cell->CombineIcon)
      if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, row->IconName))
        cell->CombineIcon->set_sprite(sprite);
    // Four neighbouring cells share a frame: indexes 0 to 3 get sprite 5, 4 to 7 get sprite 4, and
    // 8 to 11 get sprite 3.
    if (cell->Bg)
      if (const auto* frame = cell->frameSprites[static_cast<std::size_t>(5 - i / 4)]) cell->Bg->set_sprite(frame);
    Show(cell->EquipTypeContainer ? cell->EquipTypeContainer->gameObject() : nullptr, false);
    Show(cell->ComposCountContainer ? cell->ComposCountContainer->gameObject() : nullptr, false);
  }
}

// Attaches the slots' taps once; the handlers look at the current state when tapped, so they need
// no rebinding as items come and go.
void UIEquipSynthesis::InitSlots() {
  if (SelectEquip && SelectEquip->Item) SelectEquip->Item->AddClickEvent([this] { CancelMain(); });
  for (int i = 0; i < kNeedSlots; ++i) {
    NeedItem* slot = NeedItems[static_cast<std::size_t>(i)];
    if (!slot) continue;
    // The index passed here counts need slots from 0, while Slot() counts from 1 because 0 is the
    // main. The two handlers add the one.
    if (slot->Item) slot->Item->AddClickEvent([this, i] { NeedItemClick(i); });
    if (slot->CombineItem) slot->CombineItem->AddClickEvent([this, i] { CombineItemClick(i); });
  }
  if (NewEquipPrew && NewEquipPrew->Item)
    NewEquipPrew->Item->AddClickEvent([this] {
      // The preview record exists only while a main is placed.
      if (!_previewData) return;
      auto record = std::make_shared<UIEquipmentDetailData>();
      record->EquipmentData = _previewData;
      record->IsPreview = true;
      // Read from the preview, whose quality is already one step up, so the pop-up shows the
      // colour of the result.
      record->PreviewQuilty = _previewData->QuiltyColorIndex();
      OpenPanel(PanelID::UIEquipmentDetail, UILevel::PopUI, std::move(record));
    });
}

void UIEquipSynthesis::InitFilters() {
  for (int i = 0; i < kFilters; ++i)
    if (engine::ui::Toggle* toggle = FilterToggles[static_cast<std::size_t>(i)])
      toggle->onValueChanged().AddListener([this, i](bool on) {
        // A switch fires for the toggle going off as well as for the one going on; acting on the
        // latter alone filters once per tap.
        if (on) ChangeFilterType(i);
      });
}

void UIEquipSynthesis::InitQuickButton() {
  RefreshQuickButton();
  if (QuickCraftBtn) QuickCraftBtn->AddClickEvent([this] { QuickCraft(); });
}

void UIEquipSynthesis::RefreshQuickButton() {
  // Besides answering, this call refills _dicList, the groups that QuickCraft later works through.
  // Skipping it after the owned items change would leave QuickCraft with old lists.
  const bool can = CanQuickCraft(_dicList);
  if (QuickCraftBtn) QuickCraftBtn->EnableButton(can);
}

void UIEquipSynthesis::OnShow() {
  UIBaseOf::OnShow();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
  // The equipment screen is closed while the forge is shown and opened again in OnHide. Keep the
  // two in step, as with the navigation bar calls.
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIEquip>();
  // False leaves the manager's list in its own order; the sort applies to this screen's copy.
  BuildList(false);
}

void UIEquipSynthesis::OnHide() {
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIEquip>(UILevel::Common);
  UIBaseOf::OnHide();
}

void UIEquipSynthesis::OnClose() {
  // Tweens and routines are stopped before the copies and cells are given back, so that no
  // callback works on them during the cleanup.
  TweenCacheHelper::ClearTypeCache<UIEquipSynthesis>();
  engine::StopAllRoutines(this);
  RecycleFlights();
  if (List) List->Clear();
  for (MyButton* b : {BackButton, CombineButton}) {
    if (!b) continue;
    // The listeners capture this panel or belong to this opening; left in place they would be
    // added a second time by the next OnInit.
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
  UIBaseOf::OnClose();
}

// ---- The list

std::vector<UIEquipSynthesisItem*> UIEquipSynthesis::Cells() const {
  return List ? List->Cells() : std::vector<UIEquipSynthesisItem*>{};
}

UIEquipSynthesisItem* UIEquipSynthesis::CellOf(const EquipmentData* item) const {
  for (UIEquipSynthesisItem* cell : Cells())
    if (cell->equipmentData.get() == item) return cell;
  return nullptr;
}

// Sorts order_ with keys computed once per item instead of at each comparison. Null entries are
// dropped on the way, so order_ may come out shorter.
void UIEquipSynthesis::SortBy(const FilterSortBuilder<EquipSortKey>& rule) {
  std::vector<std::pair<EquipSortKey, std::shared_ptr<EquipmentData>>> keyed;
  keyed.reserve(order_.size());
  for (auto& item : order_)
    if (item) keyed.emplace_back(EquipSortKey::Of(*item), std::move(item));
  // Stable, so items the rule calls equal keep their former order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [&](const auto& a, const auto& b) { return rule.Build(a.first, b.first) < 0; });
  order_.clear();
  for (auto& [key, item] : keyed) order_.push_back(std::move(item));
}

// Shown, picked and masked follow from the panel's state alone, so a cell
// filled again (by a sort or a rebuild) always tells the truth.
void UIEquipSynthesis::ApplyCellState(UIEquipSynthesisItem& cell) {
  const EquipmentData* item = cell.equipmentData.get();
  if (!item) return;
  // Filter 0 shows everything; otherwise the item's part has to match. This also applies to picked
  // items.
  cell.gameObject()->SetActive(filterType == 0 || filterType == item->PartId);
  if (Contains(selectItems, item)) {
    cell.EnableSelect(true);
    return;
  }
  cell.EnableSelect(false);
  // Without a main nothing is masked. With one, everything that is not a candidate is, and once
  // the slots are full the unused candidates are masked too.
  const bool masked = Main() && (!Contains(_combineEquipments, item) || IsFull());
  cell.EnableFullMask(masked);
}

void UIEquipSynthesis::ApplyAllCells() {
  if (List) List->ForEach([this](UIEquipSynthesisItem& cell) { ApplyCellState(cell); });
}

void UIEquipSynthesis::SetCell(UIEquipSynthesisItem& cell, int index) {
  // The list asks for cells over several frames, so an index may no longer fit order_; such a cell
  // is left as it is.
  if (index < 0 || index >= static_cast<int>(order_.size())) return;
  if (cell.Container) cell.Container->set_localScale(engine::Vec3::One());
  cell.SetData(order_[static_cast<std::size_t>(index)]);
  // Cells are refilled by every sort. Without the removal a tap would run the handler once per
  // refill.
  cell.RemoveClickEvent();
  cell.AddClickEvent([this, c = &cell] { ItemClickEvent(*c); });
  ApplyCellState(cell);
}

// The cells fill one a frame, in place where there are cells already.
void UIEquipSynthesis::BuildList(bool sortOwned) {
  ResetCombineItems();
  EquipmentManager* manager = GameEntry::Equipment();
  // With sortOwned the sorted order is written back into the manager's list; otherwise the
  // manager's list is left untouched and only order_ changes.
  if (manager && sortOwned) {
    // The owned list itself takes the order, as the forge shows it.
    order_ = manager->CurPlayerEquipments();
    SortBy(_sortRule);
    manager->CurPlayerEquipments() = order_;
  } else {
    order_ = manager ? manager->CurPlayerEquipments() : std::vector<std::shared_ptr<EquipmentData>>{};
    SortBy(_sortRule);
  }
  if (List)
    List->Build(static_cast<int>(order_.size()), [this](UIEquipSynthesisItem& cell, int i) { SetCell(cell, i); });
}

void UIEquipSynthesis::ChangeFilterType(int type) {
  // Stored before the calls below, because the masks and sizes of the material cells are worked
  // out from it.
  filterType = std::clamp(type, 0, kFilters - 1);
  ResetCombineItems();
  if (List)
    List->ForEach([this](UIEquipSynthesisItem& cell) {
      const EquipmentData* item = cell.equipmentData.get();
      // A cell without an item is hidden under each filter, including 0.
      cell.gameObject()->SetActive(item && (filterType == 0 || filterType == item->PartId));
    });
}

// Switches the filter from code. The toggles are set silently, so ChangeFilterType runs once, from
// the last line, and not also from their listeners. The type must lie between 0 and kFilters - 1,
// since it is used as an index here before it is clamped.
void UIEquipSynthesis::SelectFilter(int type) {
  const int old = filterType;
  // Off before on: when the wanted filter is already the current one, its toggle still ends up on.
  if (engine::ui::Toggle* current = FilterToggles[static_cast<std::size_t>(std::clamp(old, 0, kFilters - 1))])
    current->SetIsOnWithoutNotify(false);
  filterType = type;
  if (engine::ui::Toggle* first = FilterToggles[static_cast<std::size_t>(type)]) first->SetIsOnWithoutNotify(true);
  ChangeFilterType(type);
}

// ---- General materials

int UIEquipSynthesis::ParseDataIdToInt(RewardID id) {
  const std::string_view name = IdName(id);
  if (name.find("武器") != std::string_view::npos) return 1;
  if (name.find("衣服") != std::string_view::npos) return 2;
  if (name.find("戒指") != std::string_view::npos) return 3;
  return 4;
}

// Gives the general material that can stand in for a feed of this main, or nothing if there is
// none. The id is found by composing its name, so the word tables must match the names of the ids.
std::optional<RewardID> UIEquipSynthesis::GetRewardDataByEquipData(const EquipmentData& main) {
  const int colour = main.QuiltyColorIndex();
  // The bounds also protect the two tables: colours from 3 up and parts 1 to 4 become indexes
  // after subtracting 3 and 1.
  if (colour < 3 || main.IsColorChange() || main.PartId < 1 || main.PartId > 4) return std::nullopt;
  static constexpr std::string_view kColours[] = {"紫色", "橙色", "红色"};
  static constexpr std::string_view kParts[] = {"武器", "衣服", "戒指", "饰品"};
  // Colour 4 and part 2 pick the second word of both tables and give 橙色衣服通用合成材料.
  const std::string name = std::string(kColours[colour - 3]) + std::string(kParts[main.PartId - 1]) + "通用合成材料";
  return ParseId<RewardID>(name);
}

void UIEquipSynthesis::ResetCombineItems() {
  // Hidden first, so a material that has dropped out of the manager's list does not keep its old
  // cell.
  for (auto& [id, cell] : _combineMap) Show(cell->gameObject(), false);
  if (EquipmentManager* manager = GameEntry::Equipment()) {
    for (const RewardData& entry : manager->CurGeneralCombineRes()) {
      const auto id = ParseId<RewardID>(entry.ID);
      if (!id) continue;
      auto found = _combineMap.find(*id);
      if (found == _combineMap.end()) continue;
      // The number shown is what the manager holds. Units lying in slots are not subtracted,
      // because placing one changes just the cell's number until the combine.
      const int held = manager->GeneralQualityCount(*id);
      Show(found->second->gameObject(), held != 0);
      found->second->SetCount(held);
    }
  }
  // After the counts: the rule looks at which cells are visible, and the size at the current
  // filter.
  ApplyLiveRule();
  ResetSize();
}

// A cell takes taps only under its part's filter and, with a main chosen,
// when it is the main's own material.
void UIEquipSynthesis::ApplyLiveRule() {
  const std::shared_ptr<EquipmentData> main = Main();
  const std::optional<RewardID> own = main ? GetRewardDataByEquipData(*main) : std::nullopt;
  for (auto& [id, cell] : _combineMap) {
    // Under filter 0 no material can be tapped. A main switches the filter to its own part, so its
    // material becomes live: with an orange clothes main, of the clothes materials only the orange
    // one stays open.
    bool live = filterType != 0 && ParseDataIdToInt(id) == filterType;
    if (main) live = live && own && *own == id;
    cell->SetIsEnableFullMask(!live);
  }
  // Once nothing more fits, the visible cells are masked as well, the main's own material
  // included.
  if (IsFull())
    for (auto& [id, cell] : _combineMap)
      if (cell->gameObject()->activeSelf()) cell->SetIsEnableFullMask(true);
}

// Works out the heights of the scroll content by hand: the equipment grid on top, then the title
// line, then the materials. Needed again whenever the filter or the owned items change.
void UIEquipSynthesis::ResetSize() {
  if (!Content || !EquipItemContent || !EquipItemGrid) return;
  EquipmentManager* manager = GameEntry::Equipment();
  // Counted from the owned items and not from the cells, which may still be filling frame by
  // frame.
  int n = 0;
  if (manager)
    for (const auto& item : manager->CurPlayerEquipments())
      if (item && (filterType == 0 || item->PartId == filterType)) ++n;
  // The number of kinds of material, not of units, as a kind takes one cell.
  const int m = manager ? static_cast<int>(manager->CurGeneralCombineRes().size()) : 0;
  const float pitch = kCellPitch + EquipItemGrid->spacing().y;
  // The grid takes at least this share of the screen height, so a short list still keeps the
  // materials from moving right up under it.
  const float floor = kScreenShare * engine::ui::Camera::ui().pixelHeight();
  const float grid = std::max(
      pitch * static_cast<float>(SynthesisRows(n)) + static_cast<float>(EquipItemGrid->padding().vertical()), floor);
  EquipItemContent->set_sizeDelta({EquipItemContent->sizeDelta().x, grid});
  const float cicPitch = kCellPitch + (CombineItemGrid ? CombineItemGrid->spacing().y : 0);
  const float cicPad = CombineItemGrid ? static_cast<float>(CombineItemGrid->padding().vertical()) : 0;
  const float materials = cicPitch * static_cast<float>(SynthesisRows(m)) + cicPad;
  const float line = CombineItemPanelLine ? CombineItemPanelLine->rect().height : 0;
  if (CombineItemContent) CombineItemContent->set_sizeDelta({CombineItemContent->sizeDelta().x, materials});
  if (CombineItemPanel) {
    CombineItemPanel->set_sizeDelta({CombineItemPanel->sizeDelta().x, line + materials});
    // Hung from the top of the content, directly under the grid; going down is negative.
    CombineItemPanel->set_anchoredPosition({0, -grid});
    Show(CombineItemPanel->gameObject(), m > 0);
  }
  Content->set_sizeDelta({Content->sizeDelta().x, grid + line + materials});
}

// ---- Slots

NeedItem* UIEquipSynthesis::Slot(int index) const {
  if (index == 0) return SelectEquip;
  return index >= 1 && index <= kNeedSlots ? NeedItems[static_cast<std::size_t>(index - 1)] : nullptr;
}

int UIEquipSynthesis::NeedCount() const {
  const auto main = Main();
  return main ? main->CurCombineInfo().NeedCount : 0;
}

// The extra one is the main itself. With a need of 2, the main, one fed item and one material unit
// give 2 + 1 = 3, which equals 2 + 1.
bool UIEquipSynthesis::IsFull() const {
  return Main() && static_cast<int>(selectItems.size()) + usedCombineCount == NeedCount() + 1;
}

// The mask's raycast flag is the only record of a flight, so whoever sets it must also clear it.
bool UIEquipSynthesis::IsFlying() const { return MoveMask && MoveMask->raycastTarget(); }

void UIEquipSynthesis::SetMoveMask(bool swallow) {
  if (MoveMask) MoveMask->set_raycastTarget(swallow);
}

// The main slot first, then the need slots the main asks for.
int UIEquipSynthesis::FirstFreeSlot() const {
  // With no main, the answer is slot 0 or nothing: a need slot cannot be filled first.
  if (!Main()) return SelectEquip && SelectEquip->Item && !SelectEquip->Item->gameObject()->activeSelf() ? 0 : -1;
  // Bounded by the slots that exist, in case a row asks for more.
  const int need = std::min(NeedCount(), kNeedSlots);
  for (int i = 1; i <= need; ++i)
    if (NeedItem* slot = Slot(i); slot && slot->gameObject()->activeSelf() && slot->IsFree()) return i;
  return -1;
}

void UIEquipSynthesis::DrawPlaceholder(NeedItem& slot, const EquipmentData& main) {
  if (!slot.CombineItem) return;
  // GetRewardDataByEquipData finds no general material for such a main, so the placeholder is
  // drawn from the item itself.
  if (main.IsColorChange()) slot.CombineItem->SetDate(main);
  else slot.CombineItem->SetCombineByEquipData(main);
}

// Called when the main takes off, not when it lands, so that the slots slide in during the flight.
void UIEquipSynthesis::ShowAddPanel(const EquipmentData& main) {
  if (AddPanel) {
    AddPanel->set_anchoredPosition({kAddPanelX, AddPanel->anchoredPosition().y});
    Show(AddPanel->gameObject(), true);
    TweenCacheHelper::AsTypeCache<UIEquipSynthesis>(engine::DOAnchorPosX(AddPanel, 0, kFlightSeconds).SetUpdate(true));
  }
  // Taken from the argument, because selectItems is still empty at this point and NeedCount()
  // would return 0.
  const int need = main.CurCombineInfo().NeedCount;
  for (int i = 0; i < kNeedSlots; ++i) {
    NeedItem* slot = NeedItems[static_cast<std::size_t>(i)];
    if (!slot) continue;
    // A need of 2 shows the first two slots and hides the rest.
    const bool shown = i < need;
    Show(slot->gameObject(), shown);
    if (!shown) continue;
    if (slot->Item) Show(slot->Item->gameObject(), false);
    if (slot->CombineItem) {
      Show(slot->CombineItem->gameObject(), true);
      // A masked placeholder means an empty slot; the mask comes off when a material unit lands
      // there.
      slot->CombineItem->SetIsEnableFullMask(true);
    }
    DrawPlaceholder(*slot, main);
  }
}

void UIEquipSynthesis::ShowChooseText() {
  Show(ChooseText ? ChooseText->gameObject() : nullptr, true);
  Show(TopBar, false);
  for (EquipDesBar* bar : EquipDesBars) Show(bar ? bar->gameObject() : nullptr, false);
}

DesList UIEquipSynthesis::DescriptionOf(const EquipmentData& item) {
  const CombineInfo info = item.CurCombineInfo();
  DesList list;
  for (const auto& [label, value] : info.AttributeInfos) list.emplace_back(label, value);
  if (!info.SkillInfo.empty())
    list.emplace_back(ColorHelper::ToColorText(info.SkillInfo, ColorHelper::EColorType::ItemFine), "");
  return list;
}

void UIEquipSynthesis::SetDes(const EquipmentData& main) {
  Show(TopBar, true);
  Show(ChooseText ? ChooseText->gameObject() : nullptr, false);
  if (EquipName) EquipName->set_text(UtilExtension::AsLocalization(main.Name));
  EquipDesBar::Fill(EquipDesList, EquipDesBars, DescriptionOf(main), "EquipDesBar", kDesWidth);
}

// Puts a landed item into its slot and records it. Slot 0 also creates the preview and the
// description, so the main has to be pushed before the feeds.
void UIEquipSynthesis::PushItem(int slotIndex, const std::shared_ptr<EquipmentData>& item) {
  NeedItem* slot = Slot(slotIndex);
  if (!slot || !slot->Item || !item) return;
  slot->Item->SetData(item);
  slot->Item->EnableSelect(false);
  Show(slot->Item->gameObject(), true);
  // The main is the first entry, because FirstFreeSlot offers slot 0 until a main exists.
  selectItems.push_back(item);
  if (slotIndex != 0) return;
  // The preview: a copy of the row under the shared preview GUID, one quality up.
  DataManager* data = GameEntry::Data();
  EquipmentManager* manager = GameEntry::Equipment();
  if (data && manager) {
    const auto row = data->GetEquipmentData(item->ID);
    // A fresh record, so the setters below leave the owned item unchanged. The table row is
    // preferred, and the item itself is copied when there is none.
    _previewData = std::make_shared<EquipmentData>(row ? *row : *item);
    _previewData->GUID = manager->GlobalPreviewGUID();
    _previewData->SetState(item->State());
    _previewData->SetStateLevel(item->StateLevel());
    // A main of quality 2 is previewed at 3; tier and stage level are carried over as they are.
    _previewData->SetQualityLv(item->QualityLv() + 1);
    // The result is shown unlocked and not worn, whatever the main is.
    _previewData->SetIsLocked(false);
    _previewData->SetIsEquipped(false);
    if (NewEquipPrew && NewEquipPrew->Item) {
      NewEquipPrew->Item->SetData(_previewData);
      NewEquipPrew->Item->EnableSelect(false);
      Show(NewEquipPrew->Item->gameObject(), true);
    }
  }
  SetDes(*item);
}

void UIEquipSynthesis::TryShowCombineButton() {
  if (CombineButton) Show(CombineButton->gameObject(), IsFull());
}

// The main has just arrived: its part first, non-candidates masked, the
// list scrolled to the main's row.
void UIEquipSynthesis::SortContent() {
  const auto main = Main();
  // Runs for the main alone. Later feeds also pass through here, but by then there are two or more
  // items and the list keeps its order.
  if (selectItems.size() != 1 || !main) return;
  // The list now belongs to the main's part, so the filter buttons disappear until the main is
  // cancelled or the layout is reset.
  Show(FilterButtonList, false);
  // A copy, so the part rule does not remain in the rule that CancelMain and BuildList use.
  FilterSortBuilder<EquipSortKey> rule = _sortRule;
  const int part = main->PartId;
  // True ranks above false here because the arguments are swapped: items of the main's part come
  // first, and the usual rules order them among themselves.
  rule.Insert(0, [part](const Key& a, const Key& b) { return Cmp(b.PartId == part, a.PartId == part); });
  SortBy(rule);
  // Fetched before the cells are refilled, since SetCell reads the candidates to decide on the
  // masks.
  if (EquipmentManager* manager = GameEntry::Equipment()) _combineEquipments = manager->GetCombineEquipments(*main);
  int i = 0;
  int mainAt = 0;
  if (List)
    List->ForEach([&](UIEquipSynthesisItem& cell) {
      if (i < static_cast<int>(order_.size())) SetCell(cell, i);
      ++i;
    });
  for (std::size_t k = 0; k < order_.size(); ++k)
    if (order_[k] == main) mainAt = static_cast<int>(k);
  // The main's part is at the front of order_, so the index in order_ is also the position in the
  // list once the filter below hides the other parts.
  ScrollToRow(mainAt / kPerRow, false);
  ChangeFilterType(part);
}

void UIEquipSynthesis::ScrollToRow(int row, bool withSpacing) {
  if (!Content || !ScrollView) return;
  float y = 0;
  if (withSpacing) {
    const float spacing = EquipItemGrid ? EquipItemGrid->spacing().y : 0;
    const float top = EquipItemGrid ? static_cast<float>(EquipItemGrid->padding().top) : 0;
    // Stops one row early, so the row before the wanted one stays in view. For row 0 the sum can
    // be negative and is held at 0.
    y = std::max(0.0f, (kSlot + spacing) * static_cast<float>(row - 1) + top);
  } else {
    // Counts in bare cell heights, without spacing or padding: row 3 gives 3 times kSlot.
    y = static_cast<float>(row) * kSlot;
  }
  Content->set_anchoredPosition({Content->anchoredPosition().x, y});
  // Ends any leftover swing of the list, which would otherwise carry it away from the position
  // just set.
  ScrollView->StopMovement();
}

// ---- Taps

void UIEquipSynthesis::ItemClickEvent(UIEquipSynthesisItem& cell) {
  // Kept by value, because the cell may be refilled with another item before the flight lands.
  const std::shared_ptr<EquipmentData> item = cell.equipmentData;
  if (!item || IsFlying()) return;
  const std::shared_ptr<EquipmentData> main = Main();
  // Locked or worn items are refused as feed only. Either may still be chosen as the main, since
  // no main exists then.
  if (main && (item->IsLocked() || item->IsEquipped())) {
    engine::log::Info(std::string(kRefusedFeed));
    return;
  }
  // No next step: nothing is placed at all.
  if (!main && item->IsMaxQuality()) return Tip(kTopQuality);
  // Items already placed and items that are not candidates are ignored without a message; their
  // cells are masked or marked.
  if (main && (Contains(selectItems, item.get()) || !Contains(_combineEquipments, item.get()))) return;
  // For the first tap the item itself is the coming main, so its own need applies.
  const int need = (main ? *main : *item).CurCombineInfo().NeedCount;
  if (static_cast<int>(selectItems.size()) > need) return;
  const int target = FirstFreeSlot();
  NeedItem* slot = Slot(target);
  PoolManager* pool = GameEntry::Pool();
  if (!slot || !pool) return;

  // Set before the copy is made, so a second tap cannot aim at the same free slot.
  SetMoveMask(true);
  auto* copy = pool->CreateObj<UIEquipSynthesisItem>(slot->transform());
  if (!copy) {
    // Without a copy there is no landing to release the mask, so it is released here.
    SetMoveMask(false);
    return;
  }
  // The copy is a child of the slot but starts at the cell's place on screen; moving its local
  // position to zero brings it to the slot.
  copy->transform()->set_position(cell.transform()->position());
  if (copy->Container) copy->Container->set_localScale(engine::Vec3::One());
  if (MyButton* b = copy->SelfBt()) b->set_interactable(false);
  copy->SetData(item);
  // Remembered weakly, so RecycleFlights can collect copies whose landing never comes.
  flights_.emplace_back(copy);
  // Nothing is placed yet, so this item is the main and its need slots are laid out.
  if (selectItems.empty()) ShowAddPanel(*item);
  // The copy can be gone before the callback runs; the weak handle then yields null.
  engine::Weak<PoolObj> weakCopy(copy);
  TweenCacheHelper::AsObjectCache(engine::DOLocalMove(copy->transform(), engine::Vec3::Zero(), kFlightSeconds)
                                      .OnComplete([this, weakCopy, target, item] {
                                        if (PoolObj* c = weakCopy.Get()) c->RecycleSelf();
                                        SetMoveMask(false);
                                        // The item has to be recorded first, because the button,
                                        // the sort and the masks below are all worked out from
                                        // selectItems.
                                        PushItem(target, item);
                                        TryShowCombineButton();
                                        SortContent();
                                        ApplyAllCells();
                                        ApplyLiveRule();
                                      }),
                                  copy);
}

void UIEquipSynthesis::CombineCellClick(RewardID id) {
  auto found = _combineMap.find(id);
  const std::shared_ptr<EquipmentData> main = Main();
  if (found == _combineMap.end() || !main || IsFlying()) return;
  UIEquipSynthesisCombineItem* cell = found->second;
  if (cell->Count() <= 0 || cell->IsEnableFullMask()) return;
  // Checked again here in addition to the mask, so a material that does not belong to the main is
  // not placed even if its cell lets a tap through.
  const std::optional<RewardID> own = GetRewardDataByEquipData(*main);
  if (!own || *own != id || IsFull()) return;
  const int target = FirstFreeSlot();
  NeedItem* slot = Slot(target);
  PoolManager* pool = GameEntry::Pool();
  // Slot 0 is excluded because a material cannot be the main.
  if (!slot || target == 0 || !pool) return;

  cell->SetCount(cell->Count() - 1);
  SetMoveMask(true);
  auto* copy = pool->CreateObj<UIEquipSynthesisCombineItem>(slot->transform());
  if (!copy) {
    SetMoveMask(false);
    return;
  }
  copy->transform()->set_position(cell->transform()->position());
  copy->SetIsEnableFullMask(false);
  // Drawn from the main, just like the placeholder it flies to, so both look alike.
  copy->SetCombineByEquipData(*main);
  flights_.emplace_back(copy);
  engine::Weak<PoolObj> weakCopy(copy);
  TweenCacheHelper::AsObjectCache(
      engine::DOLocalMove(copy->transform(), engine::Vec3::Zero(), kFlightSeconds).OnComplete([this, weakCopy, target] {
        if (PoolObj* c = weakCopy.Get()) c->RecycleSelf();
        SetMoveMask(false);
        // The uncovered placeholder is the placed unit. CombineItemClick uses the same flag to
        // tell whether there is something to give back.
        if (NeedItem* s = Slot(target); s && s->CombineItem) s->CombineItem->SetIsEnableFullMask(false);
        // Counted on landing, before the three calls below, which depend on IsFull.
        ++usedCombineCount;
        ApplyAllCells();
        ApplyLiveRule();
        TryShowCombineButton();
      }),
      copy);
}

// Takes one fed item back out. The slot becomes free by hiding its item, and the item becomes a
// candidate in the list again.
void UIEquipSynthesis::NeedItemClick(int index) {
  NeedItem* slot = Slot(index + 1);
  if (!slot || !slot->Item || IsFlying()) return;
  const std::shared_ptr<EquipmentData> item = slot->Item->equipmentData;
  Show(slot->Item->gameObject(), false);
  // With one item fewer the set is no longer complete, so the button goes without asking IsFull.
  if (CombineButton) Show(CombineButton->gameObject(), false);
  if (item && item != Main())
    selectItems.erase(std::remove(selectItems.begin(), selectItems.end(), item), selectItems.end());
  ApplyAllCells();
  ApplyLiveRule();
}

void UIEquipSynthesis::CombineItemClick(int index) {
  const std::shared_ptr<EquipmentData> main = Main();
  NeedItem* slot = Slot(index + 1);
  // Only a slot that holds a unit gives one back.
  if (!main || !slot || !slot->CombineItem || slot->CombineItem->IsEnableFullMask() || IsFlying()) return;
  if (CombineButton) Show(CombineButton->gameObject(), false);
  // Held at 0, so the count cannot turn negative.
  usedCombineCount = std::max(0, usedCombineCount - 1);
  slot->CombineItem->SetIsEnableFullMask(true);
  // Only the number on the cell goes back up. The manager's stock was not touched when the unit
  // was placed.
  if (const auto own = GetRewardDataByEquipData(*main))
    if (auto found = _combineMap.find(*own); found != _combineMap.end())
      found->second->SetCount(found->second->Count() + 1);
  ApplyAllCells();
  ApplyLiveRule();
}

// Undoes the whole selection: slots, preview, description, filter and order return to the state
// before a main was picked, and the list stays near the former main.
void UIEquipSynthesis::CancelMain() {
  // This copy outlives the clearing of selectItems, and is needed below to find the item's row.
  const std::shared_ptr<EquipmentData> main = Main();
  if (!main || IsFlying()) return;
  for (int i = 0; i <= kNeedSlots; ++i)
    if (NeedItem* slot = Slot(i); slot && slot->Item) Show(slot->Item->gameObject(), false);
  if (NewEquipPrew && NewEquipPrew->Item) Show(NewEquipPrew->Item->gameObject(), false);
  for (NeedItem* slot : NeedItems)
    if (slot && slot->CombineItem) {
      slot->CombineItem->SetIsEnableFullMask(true);
      Show(slot->CombineItem->gameObject(), false);
    }
  if (AddPanel) Show(AddPanel->gameObject(), false);
  Show(FilterButtonList, true);
  usedCombineCount = 0;
  // Cleared before the filter and the cells are redone, as both read it for their masks.
  selectItems.clear();
  _combineEquipments.clear();
  _previewData.reset();
  ShowChooseText();
  SelectFilter(0);
  // Back to the plain rule, without the part that SortContent had put in front.
  SortBy(_sortRule);
  int i = 0;
  int mainAt = 0;
  if (List)
    List->ForEach([&](UIEquipSynthesisItem& cell) {
      if (i < static_cast<int>(order_.size())) SetCell(cell, i);
      ++i;
    });
  for (std::size_t k = 0; k < order_.size(); ++k)
    if (order_[k] == main) mainAt = static_cast<int>(k);
  // The next frame, once the grid has placed the cells again.
  engine::StartRoutine(this, [](UIEquipSynthesis* self, int row) -> engine::Routine {
    // The panel and the row come in as parameters because a coroutine keeps copies of its
    // parameters, while captures would be lost with the temporary lambda after this first
    // suspension.
    co_await engine::NextFrame();
    self->ScrollToRow(row, true);
  }(this, mainAt / kPerRow));
  if (CombineButton) Show(CombineButton->gameObject(), false);
}

// ---- The combine

void UIEquipSynthesis::OnCombineClick() {
  PlaySound();
  const std::shared_ptr<EquipmentData> main = Main();
  if (!main || !IsFull() || IsFlying()) return;
  if (main->IsMaxQuality()) return Tip(kTopQuality);
  // Collected from the visible need slots, so the main is not among them. A slot filled by a
  // material unit has its item hidden and is counted through usedCombineCount instead.
  std::vector<std::shared_ptr<EquipmentData>> materials;
  for (NeedItem* slot : NeedItems)
    if (slot && slot->gameObject()->activeSelf() && slot->Item && slot->Item->gameObject()->activeSelf() &&
        slot->Item->equipmentData)
      materials.push_back(slot->Item->equipmentData);
  // Taken before the quality goes up; afterwards the main would describe its next step and not the
  // one just made.
  DesList des = DescriptionOf(*main);
  std::optional<RewardData> general;
  // The placed units travel as one entry: two units become the material with a count of 2.
  if (usedCombineCount != 0)
    if (const auto own = GetRewardDataByEquipData(*main)) general = RewardData(*own, usedCombineCount);
  // Refused: nothing changed, so nothing is refunded and nothing is shown.
  if (!main->DoQualityUp(materials, general)) return;
  // Applied to the fed items only once the combine has succeeded.
  for (const auto& material : materials) material->ResetLevel();
  auto record = std::make_shared<UIEquipSynthesisFarrierData>();
  record->Callback = [] {
    // Looks the forge up when the pop-up calls back, instead of holding a pointer that may have
    // become invalid by then.
    if (UIEquipSynthesis* forge = Shown()) forge->AfterCombine();
  };
  record->EquipmentData = main;
  record->DesList = std::move(des);
  record->IsOpenForQuickCraft = false;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIEquipSynthesisFarrier>(UILevel::PopUI, std::move(record));
}

void UIEquipSynthesis::AfterCombine() {
  SelectFilter(0);
  // The forge answers this event itself: DoEvent calls ResetLayout, which empties the slots and
  // rebuilds the list.
  EventManager::Send(EventID::ResetEquipmentLayout, {});
  if (CombineButton) Show(CombineButton->gameObject(), false);
  usedCombineCount = 0;
  selectItems.clear();
  // The owned items have changed, so the groups for quick craft are collected again.
  RefreshQuickButton();
}

void UIEquipSynthesis::RecycleFlights() {
  for (auto& flight : flights_)
    if (PoolObj* c = flight.Get(); c && c->IsActive) c->RecycleSelf();
  flights_.clear();
  // A flight cut short does not reach its landing callback, so the mask is released here or the
  // screen would stay blocked.
  SetMoveMask(false);
}

void UIEquipSynthesis::ResetLayout() {
  RecycleFlights();
  for (int i = 0; i <= kNeedSlots; ++i)
    if (NeedItem* slot = Slot(i); slot && slot->Item) Show(slot->Item->gameObject(), false);
  if (NewEquipPrew && NewEquipPrew->Item) Show(NewEquipPrew->Item->gameObject(), false);
  for (NeedItem* slot : NeedItems)
    if (slot && slot->CombineItem) slot->CombineItem->SetIsEnableFullMask(true);
  if (AddPanel) Show(AddPanel->gameObject(), false);
  Show(FilterButtonList, true);
  // The slots are empty again, so nothing is picked or counted.
  selectItems.clear();
  usedCombineCount = 0;
  _combineEquipments.clear();
  _previewData.reset();
  if (CombineButton) Show(CombineButton->gameObject(), false);
  ShowChooseText();
  // Done before the rebuild, so a scroll still waiting from CancelMain cannot move the new list.
  engine::StopAllRoutines(this);
  TweenCacheHelper::ClearTypeCache<UIEquipSynthesis>();
  // True, so the manager's own list also takes the sorted order after a combine.
  BuildList(true);
}

void UIEquipSynthesis::DoEvent(int eventID, const EventArgs& args) {
  (void)args;
  if (static_cast<EventID>(eventID) == EventID::ResetEquipmentLayout) ResetLayout();
}

// ---- Quick craft

bool UIEquipSynthesis::CanQuickCraft(QuickCraftGroups& groups) {
  for (auto& map : groups) map.clear();
  EquipmentManager* manager = GameEntry::Equipment();
  if (!manager) return false;
  for (const auto& item : manager->CurPlayerEquipments()) {
    if (!item) continue;
    const int q = item->QualityLv();
    // Only qualities 0 to 2 at level 1 take part, so nothing that has been levelled is used up.
    // The quality is also the index into the groups.
    if (q < 0 || q > 2 || item->CurLevel() != 1) continue;
    auto& map = groups[static_cast<std::size_t>(q)];
    auto row = std::find_if(map.begin(), map.end(), [&](const QuickCraftGroup& g) { return g.first == item->ID; });
    if (row == map.end()) {
      map.emplace_back(item->ID, std::vector<std::shared_ptr<EquipmentData>>{});
      row = std::prev(map.end());
    }
    // The group is created even for a locked or worn item that is then left out, so a list can be
    // empty. Both readers check for that.
    if (!item->IsLocked() && !item->IsEquipped()) row->second.push_back(item);
  }
  // A set is the main plus its need: with a need of 2 a group must have at least 3 items.
  for (const auto& map : groups)
    for (const auto& [row, list] : map)
      if (!list.empty() && static_cast<int>(list.size()) >= list.front()->CurCombineInfo().NeedCount + 1) return true;
  return false;
}

void UIEquipSynthesis::QuickCraft() {
  if (IsFlying()) return;
  PlaySound();
  std::vector<std::shared_ptr<EquipmentData>> raised;
  for (auto& map : _dicList)
    for (auto& [row, list] : map) {
      if (list.empty()) continue;
      // Read before the loop raises anything, because the first item's need may change with its
      // quality.
      const int need = list.front()->CurCombineInfo().NeedCount;
      const int size = static_cast<int>(list.size());
      // Walks the list in sets of need + 1, the first item being the main. With a need of 2 and 7
      // items, p = 0 uses items 0 to 2 and p = 3 uses items 3 to 5; p = 6 fails because 6 + 2 is
      // not below 7, so the last item is left over.
      for (int p = 0; p + need < size; p += need + 1) {
        const auto& main = list[static_cast<std::size_t>(p)];
        std::vector<std::shared_ptr<EquipmentData>> feeds(list.begin() + p + 1, list.begin() + p + 1 + need);
        // A set that is refused is skipped and does not appear among the rewards.
        if (main->DoQualityUp(feeds, std::nullopt)) raised.push_back(main);
      }
    }
  auto rewards = std::make_shared<std::vector<RewardData>>();
  // Built after the loop, so id and quality are those of the raised items.
  for (const auto& item : raised) rewards->emplace_back(item->GetEquipmentID(), 1, item->QualityLv());
  usedCombineCount = 0;
  selectItems.clear();
  SelectFilter(0);
  EventManager::Send(EventID::ResetEquipmentLayout, {});
  auto record = std::make_shared<UIEquipSynthesisFarrierData>();
  record->IsOpenForQuickCraft = true;
  // Two pop-ups follow one another: the first one's callback opens the reward list, and closing
  // that refreshes the button and its groups. The shared pointer keeps the rewards alive until
  // then.
  record->Callback = [rewards] {
    UIReward::ToShow(RewardListPtr(rewards), {}, [] {
      UIEquipSynthesis* forge = Shown();
      if (!forge) return;
      forge->RefreshQuickButton();
      if (forge->CombineButton) Show(forge->CombineButton->gameObject(), false);
    });
  };
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIEquipSynthesisFarrier>(UILevel::PopUI, std::move(record));
}

}  // namespace Ostrel
