#pragma once
// One tower floor fought in a pop-up: one or two monsters of the floor's
// row against the hero, at most 15 rounds. The result screen opens over it
// when the last monster dies or the hero loses.
#include <string_view>

#include "core/ui/ui_base.h"
#include "screens/companions/tower/panel_fight.h"

namespace Ostrel {

struct ChallengeTowerData;

class UIChallengeTowerBattleData : public UIPanelData {
 public:
  ::Ostrel::ChallengeTowerData* ChallengeTowerData = nullptr;
};

class UIChallengeTowerBattle : public UIBaseOf<UIChallengeTowerBattleData> {
 public:
  static constexpr std::string_view Name = "UIChallengeTowerBattle";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  PanelFight Fight;
  // Monsters still standing.
  int monsterCount = 0;
  // The floor within its block of ten.
  int CurFloorIndex = 1;
  MyText* txtFloor = nullptr;
  engine::GameObject* Normal = nullptr;
  engine::GameObject* Boss = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;
  // The fight plays through; only the result screen closes it.
  bool ClosesOnBack() const override { return false; }
  void OnMonsterDead(MonsterBase* monster);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ShowResult(bool win);
  bool _ended = false;
};

}  // namespace Ostrel
