/*
 * Draws a dungeon's entry cell and opens its level page on a tap. Init stores the DungeonInfo,
 * picks the required level from its index and sets the cover and name; Refresh redraws the level
 * and ticket numbers, and runs again on each RefreshDataUI event. A tap passes the stored info on
 * to UIDungeonCheck, provided the cell isn't locked.
 */
#include "screens/companions/dungeons/ui_dungeon_item.h"

#include <memory>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/dungeon_manager.h"
#include "data/managers/level_manager.h"
#include "screens/companions/dungeons/ui_dungeon_check.h"

namespace Ostrel {

engine::GameObject* UIDungeonItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  UINode root(engine::GameObject::Create(std::string(Name), parent));
  root.Size(400, 260).Image().Color(kCellPlate).Button();
  auto* cell = root.Add<UIDungeonItem>();
  root.Bind(cell->button).OnClick([cell] { cell->OnClick(); });
  root.Child("txtName", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(370, 70).Text("", 46).BestFit(22, 46).Bold().TextColor(kGold);
    t.NoRaycast().Bind(cell->txtName);
  });
  root.Child("txtLv", [&](UINode& t) {
    t.Anchor(0.5f, 0.5f)
        .At(0, -10)
        .Size(370, 60)
        .Text("", 40)
        .BestFit(20, 40)
        .TextColor(kText)
        .NoRaycast()
        .Bind(cell->txtLv);
  });
  root.Child("txtTimes", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(370, 56).Text("", 36).BestFit(18, 36).TextColor(kMuted);
    t.NoRaycast().Bind(cell->txtTimes);
  });
  root.Child("objMask", [&](UINode& m) {
    // The cover ignores raycasts, so a tap on a locked cell still reaches the button. OnClick has
    // to test the lock itself.
    m.Stretch().Image().Color({0, 0, 0, 0.7f}).NoRaycast().Bind(cell->objMask);
    m.Child("Text", [](UINode& t) { t.Stretch(10, 10, 10, 10).LocText("未解锁", 44).BestFit(20, 44).NoRaycast(); });
  });
  return root.go();
}

// Compares the passed level with TargetLv: a target of 3 is locked at 2 and open at 3. A missing
// level manager counts as locked.
bool UIDungeonItem::IsLocked() const {
  LevelManager* levels = GameEntry::Level();
  return !levels || levels->PassedLevel() < TargetLv;
}

void UIDungeonItem::Init(DungeonInfo* info) {
  Info = info;
  const int index = info ? info->Index : 0;
  // The index counts from 1, so dungeon 3 reads kTargetLv[2], which is 6. A null info or an index
  // outside 1 to 4 falls back to 0 and never reads past the table.
  TargetLv = index >= 1 && index <= 4 ? kTargetLv[index - 1] : 0;
  // Needs TargetLv from the line above. Refresh doesn't touch the cover, while OnClick asks
  // IsLocked afresh.
  if (objMask) objMask->SetActive(IsLocked());
  if (txtName) txtName->set_text(info ? UtilExtension::AsLocalization(info->Name()) : std::string());
  Refresh();
}

void UIDungeonItem::Refresh() {
  if (!Info) return;
  // DungeonLv is the highest level won; the cell shows the one after it, so 4 won reads "Lv. 5".
  if (txtLv) txtLv->set_text("Lv. " + std::to_string(Info->DungeonLv() + 1));
  if (txtTimes) txtTimes->set_text(std::to_string(Info->Tickets()));
}

void UIDungeonItem::DoEvent(int eventID, const EventArgs& args) {
  DungeonCellBase::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) Refresh();
}

void UIDungeonItem::OnClick() {
  if (!Info || IsLocked()) return;
  auto record = std::make_shared<UIDungeonCheckData>();
  record->Info = Info;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIDungeonCheck>(UILevel::PopUI, record);
}

}  // namespace Ostrel
