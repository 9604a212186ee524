#include "screens/hero/equipment/ui_equipment_detail.h"

#include <string>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/equipment_tables.h"

namespace Ostrel {

namespace {

void Tip(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

void ActionButton(UINode& b, float x, MyText*& label, std::function<void()> click) {
  b.Anchor(0.5f, 0)
      .Pivot(0.5f, 0)
      .At(x, 40)
      .Size(300, 110)
      .Button()
      .Color(Palette::kButton)
      .OnClick(std::move(click))
      .Child("Label", [&](UINode& l) {
        // Its text changes with the item, so it is set on each refresh.
        l.Stretch(10, 6, 10, 6)
            .Text("", 44)
            .BestFit(22, 44)
            .Bold()
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(label);
      });
}

void TextLine(UINode& card, const char* name, float y, float size, engine::Color colour, MyText*& field) {
  card.Child(name, [&](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, y)
        .Size(820, size * 1.5f)
        .Text("", size)
        .BestFit(size / 2, size)
        .TextColor(colour)
        .Bind(field);
  });
}

}  // namespace

engine::GameObject* UIEquipmentDetail::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEquipmentDetail>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(900, 700).Card("Background").NoTitle()).card;
  TextLine(card, "NameText", -50, 56, kGold, panel->NameText);
  TextLine(card, "LevelText", -150, 40, kText, panel->LevelText);
  TextLine(card, "StatsText", -230, 36, kMuted, panel->StatsText);
  TextLine(card, "CostText", -330, 34, kText, panel->CostText);
  card.Child("Buttons", [&](UINode& row) {
    row.Stretch().Bind(panel->Buttons);
    row.Child("WearButton", [&](UINode& b) { ActionButton(b, -180, panel->WearLabel, [panel] { panel->Wear(); }); });
    row.Child("LevelUpButton",
              [&](UINode& b) { ActionButton(b, 180, panel->LevelUpLabel, [panel] { panel->LevelUp(); }); });
  });
  return root.go();
}

void UIEquipmentDetail::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Refresh();
}

void UIEquipmentDetail::Refresh() {
  const EquipmentData* e = Data()->EquipmentData.get();
  const bool preview = Data()->IsPreview;
  if (Buttons) Buttons->SetActive(e && !preview);
  if (NameText) NameText->set_text(e ? UtilExtension::AsLocalization(e->Name) : std::string());
  if (LevelText)
    LevelText->set_text(e && !preview ? "Lv." + std::to_string(e->CurLevel()) + " / " + std::to_string(e->CurMaxLevel())
                                      : std::string());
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
  if (!e || preview) {
    if (CostText) CostText->set_text("");
    return;
  }
  if (WearLabel) WearLabel->set_text(UtilExtension::AsLocalization(e->IsEquipped() ? "已穿戴" : "穿戴"));
  const bool evolve = e->IsReady2Evolution();
  if (LevelUpLabel)
    LevelUpLabel->set_text(UtilExtension::AsLocalization(e->IsMaxLevel() ? "满级" : evolve ? "进阶" : "升级"));
  if (CostText) {
    std::string cost;
    if (!e->IsMaxLevel())
      cost = evolve ? UtilExtension::AsLocalization("装备图纸") + " " + std::to_string(e->CurEvolutionRes())
                    : UtilExtension::AsLocalization("装备强化石") + " " + std::to_string(e->CurUpgradeRes());
    CostText->set_text(cost);
  }
}

void UIEquipmentDetail::Wear() {
  const auto& item = Data()->EquipmentData;
  if (!item || Data()->IsPreview || item->IsEquipped()) return;
  GameEntry::PlayerData()->SetEquipment(item, true);
  Refresh();
}

void UIEquipmentDetail::LevelUp() {
  const auto& item = Data()->EquipmentData;
  if (!item || Data()->IsPreview || item->IsMaxLevel()) return;
  DataManager& data = *GameEntry::Data();
  // The same tests as the record's, so a refusal is a tip and never an error.
  if (item->IsReady2Evolution()) {
    if (data.EquipmentDrawing() < item->CurEvolutionRes()) return Tip("装备图纸不足");
    if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kUpgradeSound);
    item->DoStateUp();
  } else {
    if (data.EquipmentStone() < item->CurUpgradeRes()) return Tip("装备强化石不足");
    if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kUpgradeSound);
    if (item->DoLevelUp())
      if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::装备强化, 1);
  }
  Refresh();
}

void UIEquipmentDetail::DoEvent(int eventID, const EventArgs&) {
  switch (static_cast<EventID>(eventID)) {
    case EventID::RefreshEquipmentData:
    case EventID::ChangeEquip: Refresh(); break;
    default: break;
  }
}

}  // namespace Ostrel
