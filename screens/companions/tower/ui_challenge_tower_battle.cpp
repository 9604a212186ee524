/*
 * Runs one tower floor as a pop-up fight and decides how it ends. OnInit reads the floor row from
 * the panel data, fills Fight with its monsters and starts play; from then on the fight speaks
 * back through the death callback and the events in DoEvent. Both endings, the last death and
 * GameOver, meet in ShowResult, which passes the outcome and the same row on to the result screen.
 */
#include "screens/companions/tower/ui_challenge_tower_battle.h"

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
#include "data/managers/collection_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/level_tables.h"
#include "screens/companions/tower/ui_challenge_tower_result.h"

namespace Ostrel {

engine::GameObject* UIChallengeTowerBattle::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UIChallengeTowerBattle>();
  panel->Fight.Build(root);
  root.Child("txtFloor", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -230).Size(600, 70).Text("", 52).BestFit(26, 52).Bold().TextColor(kText);
    t.Bind(panel->txtFloor);
  });
  // Both badges sit at the same spot, so OnInit must show one and hide the other.
  for (auto [name, key, color, field] :
       {std::tuple{"Normal", "普通", engine::Color{0.25f, 0.45f, 0.7f, 1}, &panel->Normal},
        std::tuple{"Boss", "首领", engine::Color{0.7f, 0.2f, 0.2f, 1}, &panel->Boss}})
    root.Child(name, [&](UINode& b) {
      b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -320).Size(260, 64).Image().Color(color).NoRaycast().Bind(*field);
      b.Child("Text", [&](UINode& t) {
        t.Stretch().LocText(key, 40).BestFit(20, 40).Bold().TextColor(engine::Color::White()).NoRaycast();
      });
    });
  return root.go();
}

std::span<const EventID> UIChallengeTowerBattle::HandledEvents() const {
  return EventList<EventID::HitCountUp, EventID::NextDay, EventID::GameOver>;
}

void UIChallengeTowerBattle::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  _ended = false;
  ChallengeTowerData* row = Data()->ChallengeTowerData;
  DataManager* tables = GameEntry::Data();
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::参加挑战之塔, 1);
  if (CollectionManager* album = GameEntry::Collection()) album->CompleteAchievement(CollectionAchievement::挑战塔, 1);
  // Folds the running floor number into 1 to 10: floor 10 gives 9 % 10 + 1 = 10, floor 11 gives 10
  // % 10 + 1 = 1. Without tables it falls back to 1.
  CurFloorIndex = tables ? (tables->FloorIndex() - 1) % 10 + 1 : 1;
  if (Fight.txtName) Fight.txtName->set_text(row ? UtilExtension::AsLocalization(row->Name) : std::string());
  if (txtFloor) txtFloor->set_text(UtilExtension::AsLocalization("层数") + " " + std::to_string(CurFloorIndex));
  Fight.Begin();
  const bool boss = CurFloorIndex % 10 == 0;
  if (Normal) Normal->SetActive(!boss);
  if (Boss) Boss->SetActive(boss);
  monsterCount = 0;
  if (row && tables)
    for (const std::string& id : row->MonsterIds) {
      const MonsterData* monster = tables->GetMonsterData(id);
      const MonsterHardness hardness{.hp = row->HpHardness,
                                     .atk = row->AtkHardness,
                                     .hasRage = monster && monster->Rare > 0,
                                     .isRealValue = false,
                                     .dungeon = nullptr};
      // Counts a monster when AddMonster reports success, so an ID it turns down doesn't hold back
      // the win.
      if (Fight.AddMonster(id, hardness, [this](MonsterBase* m) { OnMonsterDead(m); })) ++monsterCount;
    }
  // The fight starts after the loop, when monsterCount is complete; an early death could otherwise
  // bring it to zero and end the fight as won.
  Fight.Play();
}

// The fight takes the whole screen: both bars go while it lasts.
void UIChallengeTowerBattle::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
}

void UIChallengeTowerBattle::OnClose() {
  UIBaseOf::OnClose();
  // Gives back the full-screen state taken in OnOpen; the two calls must stay in pairs.
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  Fight.Recycle();
}

void UIChallengeTowerBattle::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  switch (static_cast<EventID>(eventID)) {
    case EventID::HitCountUp: Fight.ShowCombo(args); break;
    case EventID::NextDay:
      if (!args.empty())
        if (const int* round = std::any_cast<int>(&args[0])) Fight.ShowRound(*round);
      break;
    case EventID::GameOver: ShowResult(false); break;
    default: break;
  }
}

void UIChallengeTowerBattle::OnMonsterDead(MonsterBase* /*monster*/) {
  // With two monsters the first death leaves 1 and the fight goes on; the second leaves 0 and
  // wins.
  if (--monsterCount <= 0) ShowResult(true);
}

void UIChallengeTowerBattle::ShowResult(bool win) {
  // One result per fight: a late death or defeat after the end changes nothing.
  if (_ended) return;
  _ended = true;
  auto record = std::make_shared<UIChallengeTowerResultData>();
  record->IsWin = win;
  record->ChallengeTowerData = Data()->ChallengeTowerData;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIChallengeTowerResult>(UILevel::PopUI, record);
}

}  // namespace Ostrel
