#pragma once
// One dungeon level fought in a pop-up: the level's monster, with the row's
// HP, attack and combat modifiers, against the hero, at most 15 rounds.
#include <array>
#include <string_view>

#include "core/ui/ui_base.h"
#include "screens/companions/tower/panel_fight.h"

namespace Ostrel {

struct DungeonData;

class UIDungeonBattleData : public UIPanelData {
 public:
  // The dungeon, 1-4.
  int Index = 1;
  ::Ostrel::DungeonData* DungeonData = nullptr;
};

class UIDungeonBattle : public UIBaseOf<UIDungeonBattleData> {
 public:
  static constexpr std::string_view Name = "UIDungeonBattle";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PanelFight Fight;
  MonsterBase* Monster = nullptr;
  MyText* txtLv = nullptr;
  std::array<engine::GameObject*, 4> objBg{};

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;
  bool ClosesOnBack() const override { return false; }
  void OnMonsterDead(MonsterBase* monster);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ShowResult(bool win);
  bool _ended = false;
};

}  // namespace Ostrel
