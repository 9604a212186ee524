/*
 * Builds and runs the pop-up in which a single dungeon level is fought. OnInit takes the dungeon
 * row and index from the panel data, sets the backdrop and labels, then hands the row's monster to
 * the shared PanelFight and starts it. Events then drive the display: combo hits and rounds go to
 * Fight. The monster's death callback and the GameOver event both end in ShowResult, which passes
 * the outcome and the row to UIDungeonResult. This panel grants and spends nothing itself, and it
 * stays open under the result screen, which closes both.
 */
#include "screens/companions/dungeons/ui_dungeon_battle.h"

#include <memory>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/level_tables.h"
#include "screens/companions/dungeons/ui_dungeon_result.h"

namespace Ostrel {

namespace {
// One tint per dungeon behind its stage.
constexpr engine::Color kBackgrounds[] = {
    {0.45f, 0.35f, 0.15f, 1}, {0.25f, 0.2f, 0.45f, 1}, {0.5f, 0.2f, 0.12f, 1}, {0.2f, 0.35f, 0.45f, 1}};
}  // namespace

engine::GameObject* UIDungeonBattle::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(Palette::kScreen);
  auto* panel = root.Add<UIDungeonBattle>();
  for (std::size_t i = 0; i < panel->objBg.size(); ++i)
    root.Child("objBg" + std::to_string(i + 1), [&](UINode& b) {
      b.Stretch().Image().Color(kBackgrounds[i]).NoRaycast().Active(false).Bind(panel->objBg[i]);
    });
  panel->Fight.Build(root);
  root.Child("txtLv", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -230).Size(600, 70).Text("", 52).BestFit(26, 52).Bold();
    t.TextColor(Palette::kText).Bind(panel->txtLv);
  });
  return root.go();
}

std::span<const EventID> UIDungeonBattle::HandledEvents() const {
  return EventList<EventID::HitCountUp, EventID::NextDay, EventID::GameOver>;
}

void UIDungeonBattle::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // ShowResult returns at once while this flag is up, so it has to be down before the fight can
  // end.
  _ended = false;
  const ::Ostrel::DungeonData* row = Data()->DungeonData;
  const int index = Data()->Index;
  // Index counts from 1 and the array from 0: Index 3 turns on objBg[2] and turns the other three
  // off.
  for (std::size_t i = 0; i < objBg.size(); ++i)
    if (objBg[i]) objBg[i]->SetActive(static_cast<int>(i) == index - 1);
  if (Fight.txtName) Fight.txtName->set_text(row ? UtilExtension::AsLocalization(row->Name) : std::string());
  if (txtLv) txtLv->set_text("Lv. " + std::to_string(row ? row->Lv : 0));
  Fight.Begin();
  // With no row or no data tables the fight starts without a monster, and this pointer stays null.
  Monster = nullptr;
  DataManager* tables = GameEntry::Data();
  if (row && tables) {
    const MonsterData* monster = tables->GetMonsterData(row->MonsterId);
    const MonsterHardness hardness{.hp = row->HpHardness,
                                   .atk = row->AtkHardness,
                                   .hasRage = monster && monster->Rare > 0,
                                   .isRealValue = true,
                                   .dungeon = row};
    Monster = Fight.AddMonster(row->MonsterId, hardness, [this](MonsterBase* m) { OnMonsterDead(m); });
  }
  Fight.Play();
}

// The fight takes the whole screen: both bars go while it lasts.
void UIDungeonBattle::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
}

// Undoes what OnInit and OnOpen set up: the navigation bar comes back and the fight's objects are
// recycled. Monster is cleared along with them, since it would otherwise point at a recycled
// object.
void UIDungeonBattle::OnClose() {
  UIBaseOf::OnClose();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  Fight.Recycle();
  Monster = nullptr;
}

void UIDungeonBattle::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    case EventID::HitCountUp: Fight.ShowCombo(args); break;
    case EventID::NextDay:
      // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
      // event with no argument or another type is ignored.
      if (!args.empty())
        if (const int* round = std::any_cast<int>(&args[0])) Fight.ShowRound(*round);
      break;
    case EventID::GameOver: ShowResult(false); break;
    default: break;
  }
}

void UIDungeonBattle::OnMonsterDead(MonsterBase* /*monster*/) { ShowResult(true); }

// The first outcome wins. If GameOver arrives after the monster's death, or the other way round,
// the second call returns here and no second result opens.
void UIDungeonBattle::ShowResult(bool win) {
  if (_ended) return;
  _ended = true;
  auto record = std::make_shared<UIDungeonResultData>();
  record->IsWin = win;
  record->DungeonData = Data()->DungeonData;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIDungeonResult>(UILevel::PopUI, record);
}

}  // namespace Ostrel
