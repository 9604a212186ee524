/*
 * Builds and drives the hero's equipment screen: six worn-gear slots around the player widget, a
 * stats row, five side buttons, and a scrolling grid of gear with the generic combine materials
 * below it. BuildTemplate makes the object tree and binds the panel's fields; OnInit then wires
 * the taps, records rest positions and fills the sort chains, all of which OnShow relies on. Gear
 * flows from the equipment manager through SortItems into items_, and the pooled list asks SetCell
 * to fill each cell by its index there. DoEvent refreshes slots, cells, stats or red points while
 * the screen lives. Hiding stops routines and empties the list, so the next show builds it anew.
 */
#include "screens/hero/equipment/ui_equip.h"

#include <algorithm>
#include <string>

#include "battle/hud/ui_player_item.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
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
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/tables/core_tables.h"
#include "data/tables/equipment_tables.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/camera.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "screens/hero/equip_grid_helpers.h"
#include "screens/hero/forge/ui_equip_synthesis_item.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

// The order carries meaning: four red entries, then four orange, then four purple, so index / 4
// gives the quality group from which InitCombineItemMap picks a frame. Entry i also belongs to the
// i-th cell under CombineItemContent.
const std::array<RewardID, UIEquip::kMaterials> UIEquip::kMaterialIds = {
    RewardID::红色武器通用合成材料, RewardID::红色衣服通用合成材料, RewardID::红色戒指通用合成材料,
    RewardID::红色饰品通用合成材料, RewardID::橙色武器通用合成材料, RewardID::橙色衣服通用合成材料,
    RewardID::橙色戒指通用合成材料, RewardID::橙色饰品通用合成材料, RewardID::紫色武器通用合成材料,
    RewardID::紫色衣服通用合成材料, RewardID::紫色戒指通用合成材料, RewardID::紫色饰品通用合成材料,
};

// Gathers the values the sort steps compare, so QualityLv() and CurLevel() run once per item and
// not at each comparison.
EquipSortKey EquipSortKey::Of(const EquipmentData& e) {
  return {e.QualityLv(), e.IsSSR, e.PartId, e.CurLevel(), e.Name, e.GUID};
}

namespace {

using EquipGridHelpers::Cmp;
using EquipGridHelpers::kGridPadding;
using EquipGridHelpers::kGridSpacing;
using ScreenHelpers::PassedLevel;
using ScreenHelpers::Tip;
using ScreenHelpers::Unwire;

constexpr float kSlotSize = 180;
constexpr float kSlotX = 390;
// Distance a slot starts outside its rest position when the screen opens; the side-button bar
// starts kSlideY below its own.
constexpr float kSlideX = 600;
constexpr float kSlideY = 150;
constexpr float kAnimSeconds = 0.2f;

using Key = EquipSortKey;

// Each step of a chain, "Desc" comparing the second item with the first.
int QualityDesc(const Key& a, const Key& b) { return Cmp(b.QualityLv, a.QualityLv); }
int SsrDesc(const Key& a, const Key& b) { return Cmp(b.IsSSR, a.IsSSR); }
int PartAsc(const Key& a, const Key& b) { return Cmp(a.PartId, b.PartId); }
int LevelDesc(const Key& a, const Key& b) { return Cmp(b.CurLevel, a.CurLevel); }
int NameDesc(const Key& a, const Key& b) { return Cmp(b.Name, a.Name); }
// Last step of each chain: items that tie on everything else still get a fixed order, which
// std::sort alone would not give, as it is not stable.
int GuidDesc(const Key& a, const Key& b) { return Cmp(b.GUID, a.GUID); }

// A missing data manager or a missing table row counts as locked.
bool SystemUnlocked(GameSystemID id) {
  DataManager* data = GameEntry::Data();
  GameSystemData* row = data ? data->GetGameSystemData(id) : nullptr;
  return row && row->IsUnlock();
}

void Open(PanelID id) { OpenPanel(id, UILevel::PopUI); }

// Rounds up so that a part-filled last row counts: 0 gives 0, 1 gives 1, and kPerRow + 1 gives 2.
int EquipRows(int n) { return (n + UIEquip::kPerRow - 1) / UIEquip::kPerRow; }

// One stat box, label on the left and number on the right. The value parameter is a reference to
// the panel's own pointer, so Bind fills that field; the number stays blank until SetAtbData
// writes it.
void Stat(UINode& row, const char* name, std::string_view key, float x, MyText*& value) {
  row.Child(name, [&](UINode& s) {
    s.At(x, 0).Size(300, 90).Image().Color(Palette::kCardInner).NoRaycast();
    s.Child("Name", [&](UINode& t) {
      t.Anchor(0, 0.5f)
          .Pivot(0, 0.5f)
          .At(16, 0)
          .Size(120, 70)
          .LocText(key, 34, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(18, 34)
          .TextColor(Palette::kMuted);
    });
    s.Child("Value", [&](UINode& t) {
      t.Anchor(1, 0.5f)
          .Pivot(1, 0.5f)
          .At(-16, 0)
          .Size(150, 70)
          .Text("", 38, engine::ui::TextAnchor::MiddleRight)
          .BestFit(18, 38)
          .Bold()
          .TextColor(Palette::kText)
          .Bind(value);
    });
  });
}

}  // namespace

engine::GameObject* UIEquip::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  // The component is added before the children, because their Bind calls write straight into its
  // fields.
  auto* panel = root.Add<UIEquip>();

  root.Child("PowerValueText", [&](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -230)
        .Size(300, 90)
        .Text("", 64)
        .BestFit(30, 64)
        .Bold()
        .TextColor(kGold)
        .Bind(panel->PowerValueText);
  });
  root.Child("AttributeDetailed", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(30, -230).Size(200, 90).Button().Color(kButton).Bind(panel->AttributeDetailed);
    ButtonCaption(b, LocKey("属性"), 40);
  });
  root.Child("ForgeButton", [&](UINode& b) {
    b.Anchor(1, 1).Pivot(1, 1).At(-30, -230).Size(200, 90).Button().Color(kButton).Bind(panel->ForgeButton);
    ButtonCaption(b, LocKey("锻造"), 40);
  });
  // The hero between the slots: weapon, armour, rings, accessories; left and right by parity.
  static constexpr const char* kContainers[kSlots] = {"WeaponContainer",      "ArmorContainer",
                                                      "LeftRingContainer",    "RightRingContainer",
                                                      "LeftJewelryContainer", "RightJewelryContainer"};
  root.Child("Hero", [&](UINode& hero) {
    hero.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -330).Size(1080, 640);
    hero.Child("UIPlayerItem", [&](UINode& n) {
      n.At(0, -120).Size(300, 300);
      panel->PlayerItem = UIPlayerItem::BuildWidget(n);
    });
    for (int i = 0; i < kSlots; ++i) {
      const float x = i % 2 == 0 ? -kSlotX : kSlotX;
      // The integer division puts two slots in each row: i = 0 and 1 sit at y 210, 2 and 3 at 0, 4
      // and 5 at -210.
      const float y = 210 - 210.0f * static_cast<float>(i / 2);
      hero.Child(kContainers[i], [&, i](UINode& c) {
        c.At(x, y).Size(kSlotSize, kSlotSize).Image().Color({0.2f, 0.24f, 0.42f, 1}).NoRaycast();
        auto* container = c.Add<InEquipContainer>();
        // Index i is the slot's identity from here on: SetInEquipData pairs it with a GearSlot,
        // and DoStart takes the side it slides in from by its parity. Reordering kContainers means
        // changing kOrder there as well.
        panel->containers[static_cast<std::size_t>(i)] = container;
        engine::GameObject* cellGo = UIEquipItem::BuildTemplate(c.go());
        auto* cell = cellGo->GetComponent<UIEquipItem>();
        container->EquipItem = cell;
        panel->usedEquipItems[static_cast<std::size_t>(i)] = cell;
        // Stays off until SetInEquipData finds gear for this slot.
        cellGo->SetActive(false);
      });
    }
  });
  root.Child("Stats", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -980).Size(1000, 90);
    Stat(row, "HP", LocKey("生命"), -330, panel->HPValue);
    Stat(row, "ATK", LocKey("攻击力"), 0, panel->ATKValue);
    Stat(row, "DEF", LocKey("防御"), 330, panel->DEFValue);
  });
  root.Child("ButtonList", [&](UINode& list) {
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(-120, -1090).Size(800, 110).HLayout(12).Bind(panel->ButtonList);
    static constexpr std::string_view kLabels[kSideButtons] = {LocKey("英雄"), LocKey("宠物"), LocKey("藏品"),
                                                               LocKey("神器"), LocKey("黑市")};
    // The index doubles as the SideButton value, so kSideButtonNames, kLabels and the tips in
    // OnSideButtonClick must all run in the enum's order.
    for (int i = 0; i < kSideButtons; ++i) {
      list.Child(std::string(kSideButtonNames[static_cast<std::size_t>(i)]), [&, i](UINode& b) {
        b.Size(150, 100)
            .Button()
            .Color({0.24f, 0.3f, 0.55f, 1})
            .Bind(panel->buttonListButtons[static_cast<std::size_t>(i)]);
        ButtonCaption(b, kLabels[i], 36);
        // The first three buttons alone get a dot, matching the three flags ReflushRedPoint
        // computes.
        if (i < 3)
          b.Child("RedPoint", [&](UINode& n) {
            n.Anchor(1, 1)
                .At(-12, -12)
                .Size(32, 32)
                .Image()
                .Color({0.9f, 0.15f, 0.15f, 1})
                .NoRaycast()
                .Bind(panel->redPoints[static_cast<std::size_t>(i)]);
            n.Active(false);
          });
      });
    }
  });
  root.Child("SortButton", [&](UINode& b) {
    b.Anchor(1, 1).Pivot(1, 1).At(-30, -1095).Size(200, 100).Button().Color(kButton).Bind(panel->SortButton);
    b.Child("SortButtonText", [&](UINode& l) {
      l.Stretch(8, 4, 8, 4)
          .Text("", 32)
          .BestFit(16, 32)
          .Bold()
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Bind(panel->SortButtonText);
    });
  });
  // The list and the materials scroll together under the buttons.
  root.Child("EquipListBackground", [&](UINode& sv) {
    sv.Stretch(30, 200, 30, 1220).Image().Color(kCardInner);
    auto* scroll = sv.Add<engine::ui::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(engine::ui::ScrollRect::MovementType::Clamped);
    panel->EquipListBackground = scroll;
    sv.Child("Viewport", [&](UINode& vp) {
      vp.Stretch().Image().Color({1, 1, 1, 0.01f});
      vp.Add<engine::ui::RectMask2D>();
      scroll->set_viewport(vp.rect());
      vp.Child("MainContent", [&](UINode& main) {
        // Anchored and pivoted at the top, so the content grows downwards and y = 0 means scrolled
        // to the top, which ResetScrollView relies on. No height is set here; ResetContentSize
        // works it out.
        main.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Bind(panel->MainContent);
        scroll->set_content(main.rect());
        main.Child("Content", [&](UINode& c) {
          c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Grid({kCellPitch, kCellPitch}, {4, kGridSpacing});
          c.Bind(panel->Content).Bind(panel->ContentGlg);
          panel->ContentGlg->set_padding({kGridPadding, kGridPadding, kGridPadding, kGridPadding});
          panel->ContentGlg->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
          // Must stay equal to the divisor in EquipRows, or the computed heights no longer match
          // the rows the grid lays out.
          panel->ContentGlg->set_constraintCount(kPerRow);
          panel->ContentGlg->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
          panel->List = c.Add<PooledList<UIEquipItem>>();
        });
        main.Child("CombineItemPanel", [&](UINode& p) {
          p.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Bind(panel->CombineItemPanel);
          p.Child("CombineItemPanelLine", [&](UINode& line) {
            line.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0);
            // With the anchors stretched across x, a width delta of 0 means as wide as the parent;
            // 80 is the real height, and the material grid below starts at -80 to clear it.
            line.rect()->set_sizeDelta({0, 80});
            line.Image().Color(kCard).NoRaycast().Bind(panel->CombineItemPanelLine);
            line.Child("Title", [](UINode& t) {
              t.Stretch(20, 0, 20, 0).LocText(LocKey("通用合成材料"), 36).BestFit(18, 36).TextColor(kGold).NoRaycast();
            });
          });
          p.Child("CombineItemContent", [&](UINode& c) {
            c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -80).Grid({kCellPitch, kCellPitch}, {4, kGridSpacing});
            c.Bind(panel->CombineItemContent).Bind(panel->CicGlg);
            panel->CicGlg->set_padding({kGridPadding, kGridPadding, kGridPadding, kGridPadding});
            panel->CicGlg->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
            panel->CicGlg->set_constraintCount(kPerRow);
            panel->CicGlg->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
            // One cell per kMaterialIds entry, made in that order, because InitCombineItemMap
            // finds each cell by its child index.
            for (int i = 0; i < kMaterials; ++i) UIEquipSynthesisCombineItem::BuildTemplate(c.go());
          });
        });
      });
    });
  });
  root.Child("Hidden", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(250, -230).Size(110, 90).Button().Color({0.2f, 0.24f, 0.4f, 1}).Bind(panel->Hidden);
    b.Child("Label", [](UINode& l) { l.Stretch().Text("?", 48).Bold().TextColor(kText).NoRaycast(); });
  });
  return root.go();
}

// ---- Lifecycle

void UIEquip::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  InitButtonEvent();
  // Has to run before the first DoStart, which moves the slots and the button bar off their
  // places; read later, a shifted position would be taken for the rest position.
  InitSourcePos();
  InitButtonListEvent();
  InitToBuildSortRule();
  InitCombineItemMap();
}

void UIEquip::InitButtonEvent() {
  if (AttributeDetailed)
    AttributeDetailed->onClick().AddListener([this] {
      // Puts the list back at its top before the other panel opens.
      ResetScrollView();
      Open(PanelID::UIAttributes);
    });
  if (ForgeButton)
    ForgeButton->onClick().AddListener([this] {
      ResetScrollView();
      Open(PanelID::UIEquipSynthesis);
    });
  if (SortButton) SortButton->onClick().AddListener([this] { OnSortClick(); });
  if (Hidden) Hidden->onClick().AddListener([this] { OnHiddenClick(); });
}

// Records just the axis each part slides along: x for the slots, y for the button bar. DoStart
// aims its tweens at these values, so a slide cut short does not shift the next one.
void UIEquip::InitSourcePos() {
  for (int i = 0; i < kSlots; ++i)
    if (InEquipContainer* c = containers[static_cast<std::size_t>(i)])
      sourceItemPosXList[static_cast<std::size_t>(i)] = c->transform()->anchoredPosition().x;
  if (ButtonList) buttonListPoxY = ButtonList->anchoredPosition().y;
}

void UIEquip::InitButtonListEvent() {
  // The listener captures i by value, since the loop variable is gone by the time of a tap.
  for (int i = 0; i < kSideButtons; ++i)
    if (MyButton* b = buttonListButtons[static_cast<std::size_t>(i)])
      b->onClick().AddListener([this, i] { OnSideButtonClick(static_cast<SideButton>(i)); });
}

// Fills one chain per sort mode, indexed by sortType in step with kSortKeys. A chain's later steps
// settle ties in the earlier ones: in chain 1 an item with PartId 1 and quality 3 comes before one
// with PartId 2 and quality 5, because the part is compared first. Each chain is reset before the
// appends, so running this again does not double its steps.
void UIEquip::InitToBuildSortRule() {
  filterSortBuilders[0] = {};
  filterSortBuilders[0]
      .Append(QualityDesc)
      .Append(SsrDesc)
      .Append(PartAsc)
      .Append(LevelDesc)
      .Append(NameDesc)
      .Append(GuidDesc);
  filterSortBuilders[1] = {};
  filterSortBuilders[1]
      .Append(PartAsc)
      .Append(QualityDesc)
      .Append(SsrDesc)
      .Append(LevelDesc)
      .Append(NameDesc)
      .Append(GuidDesc);
  filterSortBuilders[2] = {};
  filterSortBuilders[2]
      .Append(LevelDesc)
      .Append(QualityDesc)
      .Append(SsrDesc)
      .Append(PartAsc)
      .Append(NameDesc)
      .Append(GuidDesc);
}

// Pairs each material with its cell and sets the parts of the cell that do not change: icon, frame
// and the hidden type badge. ResetCombineItems later touches only visibility and count.
void UIEquip::InitCombineItemMap() {
  combineItemMap.clear();
  if (!CombineItemContent) return;
  engine::GameObject* grid = CombineItemContent->gameObject();
  AtlasManager* atlas = GameEntry::Atlas();
  DataManager* data = GameEntry::Data();
  // Bounded by the child count too, so a grid with fewer cells leaves the remaining materials out
  // of the map.
  for (int i = 0; i < kMaterials && i < grid->childCount(); ++i) {
    auto* cell = grid->GetChild(i)->GetComponent<UIEquipSynthesisCombineItem>();
    if (!cell) continue;
    const RewardID id = kMaterialIds[static_cast<std::size_t>(i)];
    combineItemMap[id] = cell;
    // Each cell always shows its own material.
    if (const auto row = data ? data->GetRewardData(id) : nullptr; row && atlas && cell->CombineIcon)
      if (const auto* sprite = atlas->LoadSprite(AtlasType::IconAtlas, row->IconName))
        cell->CombineIcon->set_sprite(sprite);
    if (cell->Bg) {
      // Turns the group of four into a frame index: cells 0 to 3 take frame 5, 4 to 7 take frame
      // 4, and 8 to 11 take frame 3.
      if (const auto* frame = cell->frameSprites[static_cast<std::size_t>(5 - i / 4)]) cell->Bg->set_sprite(frame);
    }
    if (cell->EquipTypeContainer) cell->EquipTypeContainer->gameObject()->SetActive(false);
  }
}

// DoStart comes last because it ends in BuildList, which sorts by sortType; the mode must be back
// at 0 by then. A sort picked earlier therefore does not outlast a hide.
void UIEquip::OnShow() {
  UIBaseOf::OnShow();
  SetInEquipData();
  ReflushRedPoint();
  SetAtbData();
  sortType = 0;
  if (SortButtonText) SortButtonText->set_text(UtilExtension::AsLocalization(kSortKeys[0]));
  ShowButtonList();
  DoStart();
}

void UIEquip::OnHide() {
  // Goes before the list is cleared, so that a build still running cannot add cells to a list that
  // has just been emptied.
  engine::StopAllRoutines(this);
  TweenCacheHelper::ClearTypeCache<UIEquip>();
  ResetScrollView();
  // Every cell back to its pool; the next show builds the list again.
  if (List) List->Clear();
  UIBaseOf::OnHide();
}

void UIEquip::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIEquip>();
  if (List) List->Clear();
  // The listeners capture this, so they are taken off before the panel goes away.
  for (MyButton* b : {AttributeDetailed, SortButton, ForgeButton, Hidden}) Unwire(b);
  for (MyButton* b : buttonListButtons) Unwire(b);
  UIBaseOf::OnClose();
}

// ---- The list

void UIEquip::SortItems() {
  EquipmentManager* manager = GameEntry::Equipment();
  // The conditional yields a separate vector, so the moves below empty items_ and leave the
  // manager's list untouched.
  items_ = manager ? manager->CurPlayerEquipments() : std::vector<std::shared_ptr<EquipmentData>>{};
  std::vector<std::pair<EquipSortKey, std::shared_ptr<EquipmentData>>> keyed;
  keyed.reserve(items_.size());
  // Null entries are dropped here, which is why SetCell can dereference an item without a test.
  for (auto& item : items_)
    if (item) keyed.emplace_back(EquipSortKey::Of(*item), std::move(item));
  const FilterSortBuilder<EquipSortKey>& chain = filterSortBuilders[static_cast<std::size_t>(sortType % 3)];
  // Strictly below zero: std::sort needs a comparator that returns false for equal items.
  std::sort(keyed.begin(), keyed.end(),
            [&](const auto& a, const auto& b) { return chain.Build(a.first, b.first) < 0; });
  items_.clear();
  for (auto& [key, item] : keyed) items_.push_back(std::move(item));
}

// Fills one pooled cell from items_[index]. An index past the end leaves the cell as it is. Cells
// are reused, so scale, button state and visibility are set each time and not assumed.
void UIEquip::SetCell(UIEquipItem& cell, int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const auto& item = items_[static_cast<std::size_t>(index)];
  if (cell.Container) cell.Container->set_localScale(engine::Vec3::One());
  cell.Init(item);
  if (MyButton* b = cell.SelfMyButton()) b->set_interactable(true);
  // Worn items show in their slots only.
  cell.gameObject()->SetActive(!item->IsEquipped());
}

// Sorting comes first because the item count and SetCell both read items_. The callback looks
// items_ up at the moment it runs, so a re-sort during the build shows in the cells still to come.
void UIEquip::BuildList() {
  SortItems();
  ResetCombineItems();
  if (List) List->Build(static_cast<int>(items_.size()), [this](UIEquipItem& cell, int i) { SetCell(cell, i); });
}

// Full refresh of slots and list. The old build is stopped first, or two builds would fill the
// same list.
void UIEquip::ResetEquipment() {
  engine::StopAllRoutines(this);
  TweenCacheHelper::ClearTypeCache<UIEquip>();
  SetInEquipData();
  BuildList();
}

void UIEquip::OnSortClick() {
  // Cycles 0, 1, 2 and back to 0.
  sortType = (sortType + 1) % 3;
  if (SortButtonText)
    SortButtonText->set_text(UtilExtension::AsLocalization(kSortKeys[static_cast<std::size_t>(sortType)]));
  SortItems();
  // The cells there are take the new order at once; a build still running goes on in it.
  if (List) {
    // Relies on ForEach visiting the cells in build order, so that the running count is the item's
    // index.
    int i = 0;
    List->ForEach([&](UIEquipItem& cell) { SetCell(cell, i++); });
  }
}

// ---- Slots, stats, buttons

void UIEquip::SetInEquipData() {
  PlayerDataManager* player = GameEntry::PlayerData();
  // Must list the slots in the order in which BuildTemplate creates their containers.
  static constexpr GearSlot kOrder[kSlots] = {GearSlot::Weapon, GearSlot::Cloth,    GearSlot::Ring1,
                                              GearSlot::Ring2,  GearSlot::Jewelry1, GearSlot::Jewelry2};
  for (int i = 0; i < kSlots; ++i) {
    UIEquipItem* cell = usedEquipItems[static_cast<std::size_t>(i)];
    if (!cell) continue;
    auto item = player ? player->GearData(kOrder[i]) : nullptr;
    // An empty slot just hides its cell, so the container's plain background shows.
    cell->gameObject()->SetActive(item != nullptr);
    if (item) {
      cell->Init(std::move(item));
      if (MyButton* b = cell->SelfMyButton()) b->set_interactable(true);
    }
  }
  if (PlayerItem) PlayerItem->Init(false);
}

void UIEquip::SetAtbData() {
  PlayerDataManager* player = GameEntry::PlayerData();
  // Without player data the texts keep what they last showed.
  if (!player) return;
  if (PowerValueText) PowerValueText->set_text(UtilExtension::float2String(player->Power()));
  if (ATKValue) ATKValue->set_text(UtilExtension::double2String(player->FinalAtkData()));
  if (DEFValue) DEFValue->set_text(UtilExtension::double2String(player->FinalDefData()));
  if (HPValue) HPValue->set_text(UtilExtension::double2String(player->FinalHpData()));
}

void UIEquip::ReflushRedPoint() {
  const RedPointManager* red = GameEntry::RedPoint();
  // In the order of the first three side buttons: hero, pet, album. With no manager, all the dots
  // go off.
  const bool shown[3] = {red && red->IsShowTravelerRedPoint(), red && red->IsShowPetRedPoint(),
                         red && red->IsShowCollectibleRedPoint()};
  for (std::size_t i = 0; i < redPoints.size(); ++i)
    if (redPoints[i]) redPoints[i]->SetActive(shown[i]);
}

// Unlock rule shared by the button colours and the taps. The lowest passed level that opens each
// is 2 for Pet, 3 for Album, 4 for Artifact and 10 for Hero, which can also open earlier through
// its system row; BlackMarket has no condition.
bool UIEquip::SideButtonOpen(SideButton which) {
  const int passed = PassedLevel();
  switch (which) {
    case Hero: return passed > 9 || SystemUnlocked(GameSystemID::冒险者);
    case Pet: return passed > 1;
    case Album: return passed >= 3;
    case Artifact: return passed > 3;
    case BlackMarket: return true;
  }
  return false;
}

// Both branches are needed: a button greyed on an earlier show must get its colour back once it is
// unlocked.
void UIEquip::ShowButtonList() {
  for (int i = 0; i < kSideButtons; ++i) {
    MyButton* b = buttonListButtons[static_cast<std::size_t>(i)];
    if (!b) continue;
    // Grey is only the look: the taps make their own tests.
    if (SideButtonOpen(static_cast<SideButton>(i))) UtilExtension::Reset(b->targetGraphic());
    else UtilExtension::SetGray(b->targetGraphic());
  }
}

void UIEquip::OnSideButtonClick(SideButton which) {
  static constexpr std::string_view kTips[kSideButtons] = {"通过第十章解锁", "宠物解锁文本", "藏品解锁文本",
                                                           "通过第4章解锁", ""};
  // The test is repeated here because a grey button still takes taps. The tip is picked by the
  // same index as the button.
  if (!SideButtonOpen(which)) return Tip(kTips[which]);
  switch (which) {
    case Hero: return Open(PanelID::UIRole);
    case Pet: return Open(PanelID::UIPet);
    case Album: ResetScrollView(); return Open(PanelID::UICollectible);
    case Artifact: return Open(PanelID::UIArtifact);
    case BlackMarket: return Open(PanelID::UIBlackMarket);
  }
}

void UIEquip::OnHiddenClick() {
  LevelManager* levels = GameEntry::Level();
  // The limit is strict: level 41 gets the first message, while level 40, or no level manager,
  // gets the unlock tip.
  if (levels && levels->CurLevel > 40) {
    // Never localized.
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips("Coming soon");
    return;
  }
  Tip("通过第四十章解锁");
}

// These three go straight to their panel without the SideButtonOpen test, so whether it may open
// is up to the caller.
void UIEquip::OpenPetPanelByGuide() { Open(PanelID::UIPet); }
void UIEquip::OpenArtifactPanelByGuide() { Open(PanelID::UIArtifact); }
void UIEquip::OpenTravelerPanelByGuide() { Open(PanelID::UIRole); }

// ---- Materials and sizes

void UIEquip::ResetCombineItems() {
  // Everything is hidden first, because the loop below visits only materials that have an entry; a
  // cell without one would otherwise keep its old state.
  for (auto& [id, cell] : combineItemMap)
    if (cell) cell->gameObject()->SetActive(false);
  if (EquipmentManager* manager = GameEntry::Equipment()) {
    // One entry per material ever gained; the stock is the manager's one count.
    for (const RewardData& entry : manager->CurGeneralCombineRes()) {
      for (auto& [id, cell] : combineItemMap) {
        // The map is keyed by enum while the entry carries the name form, so the key is converted
        // before comparing.
        if (!cell || IdName(id) != entry.ID) continue;
        const int held = manager->GeneralQualityCount(id);
        // An entry can outlive its stock, so a count of 0 hides the cell again.
        cell->gameObject()->SetActive(held != 0);
        cell->SetCountText(held);
      }
    }
  }
  ResetContentSize();
}

// Sizes the scroll content by hand from the manager's counts, not from the cells present, so the
// height is right before a running build has finished. Top to bottom it stacks the gear grid, the
// title line and the material grid.
void UIEquip::ResetContentSize() {
  if (!Content || !ContentGlg || !MainContent) return;
  EquipmentManager* manager = GameEntry::Equipment();
  const int owned = manager ? static_cast<int>(manager->CurPlayerEquipments().size()) : 0;
  const int materials = manager ? static_cast<int>(manager->CurGeneralCombineRes().size()) : 0;
  const float pitch = kCellPitch + ContentGlg->spacing().y;
  const engine::ui::RectOffset pad = ContentGlg->padding();
  // The gear grid never gets shorter than 40% of the camera's pixel height, which keeps the
  // materials from riding up under a near-empty list: at 1920 pixels the floor is 768.
  const float screenFloor = 0.4f * engine::ui::Camera::ui().pixelHeight();
  // Each row counts as a cell plus one spacing, so the sum holds one spacing more than the gaps
  // between rows.
  const float gridHeight = std::max(pitch * static_cast<float>(EquipRows(owned)) + static_cast<float>(pad.vertical()),
                                    screenFloor);
  Content->set_sizeDelta({Content->sizeDelta().x, gridHeight});

  const float materialPad = CicGlg ? static_cast<float>(CicGlg->padding().vertical()) : 0;
  const float materialHeight = pitch * static_cast<float>(EquipRows(materials)) + materialPad;
  const float lineHeight = CombineItemPanelLine ? CombineItemPanelLine->rect().height : 0;
  if (CombineItemContent) CombineItemContent->set_sizeDelta({CombineItemContent->sizeDelta().x, materialHeight});
  const float panelHeight = lineHeight + materialHeight;
  if (CombineItemPanel) {
    CombineItemPanel->set_sizeDelta({CombineItemPanel->sizeDelta().x, panelHeight});
    // Both blocks hang from the top of MainContent, so moving this one down by the grid's height
    // places it directly beneath.
    CombineItemPanel->set_anchoredPosition({0, -gridHeight});
    CombineItemPanel->gameObject()->SetActive(materials > 0);
  }
  MainContent->set_sizeDelta({MainContent->sizeDelta().x, gridHeight + panelHeight});
}

void UIEquip::ResetScrollView() {
  if (!EquipListBackground || !MainContent) return;
  // Clears leftover speed first; otherwise the list would glide on from the top after the jump.
  // Inertia is off only while the position is set.
  EquipListBackground->StopMovement();
  EquipListBackground->set_inertia(false);
  MainContent->set_anchoredPosition({0, 0});
  EquipListBackground->set_inertia(true);
}

// ---- Entry animation

void UIEquip::DoStart() {
  // Each part is put at its starting state at once and then tweened to rest. The tweens are filed
  // under UIEquip, so ClearTypeCache can drop them together on hide, close or reset.
  if (PowerValueText) {
    PowerValueText->set_alpha(0);
    TweenCacheHelper::AsTypeCache<UIEquip>(engine::ui::DOFade(PowerValueText, 1, kAnimSeconds).SetUpdate(true));
  }
  for (int i = 0; i < kSlots; ++i) {
    InEquipContainer* c = containers[static_cast<std::size_t>(i)];
    if (!c) continue;
    engine::RectTransform* rt = c->transform();
    const float rest = sourceItemPosXList[static_cast<std::size_t>(i)];
    // Even slots come in from the left and odd ones from the right: a slot resting at -390 starts
    // at -990, its partner at 390 starts at 990. Y is kept.
    rt->set_anchoredPosition({i % 2 == 0 ? rest - kSlideX : rest + kSlideX, rt->anchoredPosition().y});
    TweenCacheHelper::AsTypeCache<UIEquip>(
        engine::DOAnchorPosX(rt, rest, kAnimSeconds).SetEase(engine::Ease::OutQuad).SetUpdate(true));
  }
  if (ButtonList) {
    ButtonList->set_anchoredPosition({ButtonList->anchoredPosition().x, buttonListPoxY - kSlideY});
    TweenCacheHelper::AsTypeCache<UIEquip>(
        engine::DOAnchorPosY(ButtonList, buttonListPoxY, kAnimSeconds).SetEase(engine::Ease::OutQuad).SetUpdate(true));
  }
  if (Content) Content->set_anchoredPosition({Content->anchoredPosition().x, 0});
  BuildList();
}

// ---- Events

void UIEquip::DoEvent(int eventID, const EventArgs& args) {
  // Reads the first argument as a shared EquipmentData. The pointer form of any_cast gives null on
  // a type mismatch instead of throwing, so an event with no argument or another type is ignored
  // by the cases that need an item.
  auto payload = [&]() -> std::shared_ptr<EquipmentData> {
    if (args.empty()) return nullptr;
    const auto* item = std::any_cast<std::shared_ptr<EquipmentData>>(&args[0]);
    return item ? *item : nullptr;
  };
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshEquipmentData: {
      const auto item = payload();
      if (!item) return;
      if (List)
        List->ForEach([&](UIEquipItem& cell) {
          // Compares pointers, so it matches cells holding this very record and not one with equal
          // values.
          if (cell.equipmentData == item) cell.Init(item);
        });
      // The changed item may be a worn one, so the slots are filled again as well.
      SetInEquipData();
      break;
    }
    case EventID::ChangeEquip: {
      const auto item = payload();
      // The item serves only as a check that the event is well formed; the loop below refreshes
      // all the cells, whichever item was sent.
      if (!item) return;
      if (List)
        List->ForEach([&](UIEquipItem& cell) {
          if (!cell.equipmentData) return;
          // A local copy, so the record stays alive and the argument stays valid while Init
          // replaces the cell's own pointer.
          auto own = cell.equipmentData;
          cell.Init(own);
          // Every cell follows its own record: an item taken off because
          // another took its slot gets no event of its own.
          cell.gameObject()->SetActive(!own->IsEquipped());
        });
      SetInEquipData();
      break;
    }
    case EventID::ChangePower: SetAtbData(); break;
    // The two gear events above touch only cells that already exist; this one reads the owned
    // items again and rebuilds, so added or removed gear shows up.
    case EventID::ResetEquipmentLayout: ResetEquipment(); break;
    case EventID::CheckRedPoint: ReflushRedPoint(); break;
    default: break;
  }
}

}  // namespace Ostrel
