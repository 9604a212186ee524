#include "screens/hero/equipment/ui_equip.h"

#include <algorithm>
#include <string>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/equipment_tables.h"
#include "screens/hero/attributes/ui_attributes.h"

namespace Ostrel {

namespace {

constexpr engine::Color kSlot{0.2f, 0.24f, 0.42f, 1};
constexpr engine::Color kCell{0.17f, 0.2f, 0.36f, 1};
constexpr engine::Color kAction = Palette::kButton;
constexpr float kCellSize = 180;

std::string ItemName(const EquipmentData& e) { return UtilExtension::AsLocalization(e.Name); }
std::string LevelLine(const EquipmentData& e) {
  return UtilExtension::AsLocalization("等级") + " " + std::to_string(e.CurLevel());
}

void Tip(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

// A labelled button of the card.
void ActionButton(UINode& b, float x, std::string_view key, MyText*& label, std::function<void()> click) {
  b.Anchor(0.5f, 0)
      .Pivot(0.5f, 0)
      .At(x, 30)
      .Size(300, 110)
      .Button()
      .Color(kAction)
      .OnClick(std::move(click))
      .Child("Label", [&](UINode& l) {
        // Its text changes with the item, so it is set on each refresh, not bound to a key.
        l.Stretch(10, 6, 10, 6)
            .Text(UtilExtension::AsLocalization(key), 44)
            .BestFit(22, 44)
            .Bold()
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(label);
      });
}

}  // namespace

engine::GameObject* UIEquip::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UIEquip>();
  root.Child("Title", [&](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -240)
        .Size(900, 110)
        .LocText("装备", 80)
        .BestFit(40, 80)
        .Bold()
        .TextColor(kGold);
  });
  // The six worn slots, in the loadout's order.
  root.Child("Worn", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -370).Size(1020, 170).HLayout(12);
    for (int i = 0; i < kGearSlotCount; ++i)
      row.Child("Slot" + std::to_string(i), [&, i](UINode& s) {
        s.Size(158, 158)
            .Button()
            .Color(kSlot)
            .OnClick([panel, i] { panel->SelectSlot(i); })
            .Child("Label", [&](UINode& l) {
              l.Stretch(6, 6, 6, 6)
                  .Text("", 30)
                  .BestFit(16, 30)
                  .TextColor(kText)
                  .NoRaycast()
                  .Bind(panel->slotTexts[static_cast<std::size_t>(i)]);
            });
      });
  });
  // The chosen item's card.
  root.Child("Detail", [&](UINode& d) {
    d.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -560)
        .Size(1000, 420)
        .Image()
        .Color(kCard)
        .Bind(panel->Detail)
        .Child("NameText",
               [&](UINode& t) {
                 t.Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -20)
                     .Size(900, 80)
                     .Text("", 56)
                     .BestFit(28, 56)
                     .Bold()
                     .TextColor(kGold)
                     .Bind(panel->NameText);
               })
        .Child("LevelText",
               [&](UINode& t) {
                 t.Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -100)
                     .Size(900, 60)
                     .Text("", 40)
                     .BestFit(22, 40)
                     .TextColor(kText)
                     .Bind(panel->LevelText);
               })
        .Child("StatsText",
               [&](UINode& t) {
                 t.Anchor(0.5f, 1)
                     .Pivot(0.5f, 1)
                     .At(0, -160)
                     .Size(900, 60)
                     .Text("", 36)
                     .BestFit(20, 36)
                     .TextColor(kMuted)
                     .Bind(panel->StatsText);
               })
        .Child("CostText",
               [&](UINode& t) {
                 t.Anchor(0.5f, 0)
                     .Pivot(0.5f, 0)
                     .At(170, 145)
                     .Size(400, 50)
                     .Text("", 34)
                     .BestFit(18, 34)
                     .TextColor(kText)
                     .Bind(panel->CostText);
               })
        .Child("WearButton",
               [&](UINode& b) { ActionButton(b, -170, "穿戴", panel->WearLabel, [panel] { panel->WearSelected(); }); })
        .Child("LevelUpButton", [&](UINode& b) {
          ActionButton(b, 170, "升级", panel->LevelUpLabel, [panel] { panel->LevelUpSelected(); });
        });
  });
  // The owned items, a page at a time.
  root.Child("Grid", [&](UINode& g) {
    g.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -990)
        .Size(1000, 3 * kCellSize + 30)
        .Grid({kCellSize, kCellSize}, {15, 15})
        .Bind(panel->Grid);
  });
  root.Child("PrevPage", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(-330, 230)
        .Size(240, 100)
        .Button()
        .Color(kSlot)
        .OnClick([panel] { panel->ChangePage(-1); })
        .Child("Label",
               [](UINode& l) { l.Stretch().LocText("上一页", 40).BestFit(20, 40).TextColor(kText).NoRaycast(); });
  });
  root.Child("PageText", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 230).Size(260, 100).Text("1/1", 40).BestFit(20, 40).TextColor(kText).Bind(
        panel->PageText);
  });
  root.Child("NextPage", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(330, 230)
        .Size(240, 100)
        .Button()
        .Color(kSlot)
        .OnClick([panel] { panel->ChangePage(1); })
        .Child("Label",
               [](UINode& l) { l.Stretch().LocText("下一页", 40).BestFit(20, 40).TextColor(kText).NoRaycast(); });
  });
  // The hero's attribute sheet opens from here.
  root.Child("btnAttributes", [](UINode& b) {
    b.Anchor(1, 1)
        .Pivot(1, 1)
        .At(-40, -250)
        .Size(200, 100)
        .Button()
        .Color(kAction)
        .OnClick([] { GameEntry::UI()->OpenUI<UIAttributes>(UILevel::PopUI); })
        .Child("Label", [](UINode& l) {
          l.Stretch(10, 6, 10, 6).LocText("属性", 44).BestFit(22, 44).Bold().TextColor(engine::Color::White());
        });
  });
  return root.go();
}

void UIEquip::OnShow() {
  UIBaseOf::OnShow();
  Refresh();
}

void UIEquip::Refresh() {
  // An item combined away or removed is no longer chosen.
  if (selected_ && !GameEntry::Equipment()->GetEquipmentByGUID(selected_->GUID)) selected_.reset();
  RefreshSlots();
  RefreshList();
  RefreshDetail();
}

void UIEquip::RefreshSlots() {
  PlayerDataManager& player = *GameEntry::PlayerData();
  for (int i = 0; i < kGearSlotCount; ++i) {
    MyText* text = slotTexts[static_cast<std::size_t>(i)];
    if (!text) continue;
    const auto item = player.GearData(static_cast<GearSlot>(i));
    text->set_text(item ? ItemName(*item) + "\n" + LevelLine(*item) : UtilExtension::AsLocalization("空槽位"));
  }
}

void UIEquip::RefreshList() {
  if (!Grid) return;
  const auto& owned = GameEntry::Equipment()->CurPlayerEquipments();
  const int pages = std::max(1, (static_cast<int>(owned.size()) + kPageSize - 1) / kPageSize);
  page_ = std::clamp(page_, 0, pages - 1);
  if (PageText) PageText->set_text(std::to_string(page_ + 1) + "/" + std::to_string(pages));
  // Cells are made once and reused; a page never holds more than kPageSize.
  while (static_cast<int>(cells_.size()) < kPageSize) {
    const int index = static_cast<int>(cells_.size());
    UINode cell = Build(Grid, "Item" + std::to_string(index));
    cell.Size(kCellSize, kCellSize)
        .Button()
        .Color(kCell)
        .OnClick([this, index] { SelectCell(index); })
        .Child("Label", [](UINode& l) {
          l.Stretch(6, 6, 6, 6).Text("", 28).BestFit(14, 28).TextColor(Palette::kText).NoRaycast();
        });
    cells_.push_back(cell.go());
  }
  for (int i = 0; i < kPageSize; ++i) {
    engine::GameObject* cell = cells_[static_cast<std::size_t>(i)];
    const int at = page_ * kPageSize + i;
    const bool shown = at < static_cast<int>(owned.size());
    cell->SetActive(shown);
    if (!shown) continue;
    const EquipmentData& e = *owned[static_cast<std::size_t>(at)];
    std::string line = ItemName(e) + "\n" + LevelLine(e);
    if (e.IsEquipped()) line += "\n" + UtilExtension::AsLocalization("已穿戴");
    if (auto* label = cell->Find("Label")) label->GetComponent<MyText>()->set_text(line);
  }
}

void UIEquip::RefreshDetail() {
  const EquipmentData* e = selected_.get();
  if (NameText) NameText->set_text(UtilExtension::AsLocalization(e ? e->Name : "选择一件装备"));
  if (LevelText) LevelText->set_text(e ? LevelLine(*e) + " / " + std::to_string(e->CurMaxLevel()) : std::string());
  if (StatsText) {
    std::string stats;
    if (e) {
      auto add = [&](std::string_view key, float value) {
        if (value <= 0) return;
        if (!stats.empty()) stats += "   ";
        stats += UtilExtension::AsLocalization(key) + " +" + UtilFormat::Num2String(value);
      };
      add("攻击力", e->CurAtk());
      add("防御", e->CurDef());
      add("生命", e->CurHp());
    }
    StatsText->set_text(stats);
  }
  if (WearLabel) WearLabel->set_text(UtilExtension::AsLocalization(e && e->IsEquipped() ? "已穿戴" : "穿戴"));
  const bool evolve = e && e->IsReady2Evolution();
  if (LevelUpLabel)
    LevelUpLabel->set_text(UtilExtension::AsLocalization(e && e->IsMaxLevel() ? "满级" : evolve ? "进阶" : "升级"));
  if (CostText) {
    std::string cost;
    if (e && !e->IsMaxLevel())
      cost = evolve ? UtilExtension::AsLocalization("装备图纸") + " " + std::to_string(e->CurEvolutionRes())
                    : UtilExtension::AsLocalization("装备强化石") + " " + std::to_string(e->CurUpgradeRes());
    CostText->set_text(cost);
  }
}

void UIEquip::Select(std::shared_ptr<EquipmentData> item) {
  selected_ = std::move(item);
  RefreshDetail();
}

void UIEquip::SelectSlot(int slot) {
  if (slot < 0 || slot >= kGearSlotCount) return;
  if (auto item = GameEntry::PlayerData()->GearData(static_cast<GearSlot>(slot))) Select(std::move(item));
}

void UIEquip::SelectCell(int index) {
  const auto& owned = GameEntry::Equipment()->CurPlayerEquipments();
  const int at = page_ * kPageSize + index;
  if (index < 0 || index >= kPageSize || at >= static_cast<int>(owned.size())) return;
  Select(owned[static_cast<std::size_t>(at)]);
}

void UIEquip::ChangePage(int delta) {
  page_ += delta;
  RefreshList();
}

void UIEquip::WearSelected() {
  if (!selected_ || selected_->IsEquipped()) return;
  GameEntry::PlayerData()->SetEquipment(selected_, true);
  Refresh();
}

void UIEquip::LevelUpSelected() {
  if (!selected_ || selected_->IsMaxLevel()) return;
  DataManager& data = *GameEntry::Data();
  // The same tests as the record's, so a refusal is a tip and never an error.
  if (selected_->IsReady2Evolution()) {
    if (data.EquipmentDrawing() < selected_->CurEvolutionRes()) return Tip("装备图纸不足");
    if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kUpgradeSound);
    selected_->DoStateUp();
  } else {
    if (data.EquipmentStone() < selected_->CurUpgradeRes()) return Tip("装备强化石不足");
    if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kUpgradeSound);
    if (selected_->DoLevelUp())
      if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::装备强化, 1);
  }
  Refresh();
}

void UIEquip::DoEvent(int eventID, const EventArgs&) {
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshEquipmentData:
    case EventID::ChangeEquip:
    case EventID::RefreshDataUI: Refresh(); break;
    default: break;
  }
}

}  // namespace Ostrel
