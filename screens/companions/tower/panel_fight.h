#pragma once
// What the tower and dungeon battles share: a stage in a pop-up with the
// hero, the monsters' parent, the fight banner, the round and hit counters
// and the speed button. The panel sets the fight up through it, starts it
// when the banner ends and recycles the fighters when it closes.
#include <string_view>
#include <vector>

#include "battle/sim/fight_setup.h"
#include "core/kernel/event_manager.h"

namespace engine {
class GameObject;
class RectTransform;
namespace anim {
class SkeletonFigure;
}
}  // namespace engine

namespace Ostrel {

class ChangeSpeedItem;
class MyText;
class UINode;

class PanelFight {
 public:
  static constexpr int kMaxRound = 15;

  engine::RectTransform* PlayerPos = nullptr;
  engine::RectTransform* MonsterPos = nullptr;
  engine::GameObject* BattleTipsRoot = nullptr;
  engine::anim::SkeletonFigure* BattleTips = nullptr;
  ChangeSpeedItem* ChangeSpeed = nullptr;
  MyText* txtCombo = nullptr;
  MyText* txtRound = nullptr;
  MyText* txtName = nullptr;
  PlayerInBattle* Player = nullptr;
  std::vector<MonsterBase*> Monsters;

  // The stage on the panel's root: background, titles, fighters, counters.
  void Build(UINode& root);

  // The counters at their start and the hero from the saved loadout.
  void Begin();
  // A monster of that row under MonsterPos, against the hero.
  MonsterBase* AddMonster(std::string_view monsterId, const MonsterHardness& hardness, MonsterBase::DeadAction onDead);
  // The stored battle speed, the banner and the speed button; the fight
  // (turn links, then hero first) starts when the banner ends.
  void Play();

  // HitCountUp and NextDay.
  void ShowCombo(const EventArgs& args);
  void ShowRound(int round);

  // Every fighter back to its pool.
  void Recycle();
};

}  // namespace Ostrel
