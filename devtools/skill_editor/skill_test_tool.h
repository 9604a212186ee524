#pragma once
// The skill test tool: opens and closes the skill editors, starts a test run
// straight on the run screen (no energy, no splash, the current level left
// as it is) with a set of starting skills, a test fight against chosen
// monsters, and gives the test hero skills, level-ups and experience. The
// console's commands of the same names run it.
#include <vector>

#include "data/skills/skill_data.h"
#include "engine/scene/object.h"
#include "ids/level_ids.h"
#include "ids/skill_id.h"

namespace Ostrel {

class DevCommands;
class PlayerInBattle;
class UIBattleScene;

class SkillTestTool {
 public:
  // Skills every test run starts with, in order.
  std::vector<SkillID> DefaultSkill;

  // The tool of the console's commands.
  static SkillTestTool& Get();

  void OpenSkillEditorUI();
  void OpenWeaponSkillEditorUI();
  void OpenPetSkillEditorUI();
  void OpenArtifactSkillEditorUI();
  void OpenTravelerSkillEditorUI();
  // Closes the skill editor, then the equipment-skill editor.
  void CloseSkillEditorUI();
  void OpenLevelEditorUI();
  void CloseLevelEditorUI();

  // The run screen on the level, the navigation bar hidden, the hero given
  // DefaultSkill silently. An open run screen is only shown again (on its
  // own level) and its hero gets the skills once more.
  UIBattleScene* StartTest(int level);
  // A test run on level 0, and a second of game time later a fight against
  // monster1 (and monster2 unless None) with the hardness as given. The run
  // screen decides the fight's outcome as for the current day's fight.
  void StartBattleTest(float hphardness, float atkhardness, MonsterID monster1, MonsterID monster2);

  // The hero of the last test run while its run screen is open; else null.
  PlayerInBattle* Player() const;
  // A gain as in play (animation, sound and analytics point).
  void GetSkill(SkillID id);
  void SkillLevelUp(SkillID id);
  // 100 experience (and its bonuses) to the open run screen's hero.
  void PlayerLevelUp();

 private:
  void OpenEquipmentSkillEditor(SkillType kind);
  engine::Weak<UIBattleScene> run_;
  PlayerInBattle* player_ = nullptr;
};

// The console's commands of the tool (OpenSkillEditorUI, StartTest, ...).
void AddSkillTestCommands(DevCommands& commands);

}  // namespace Ostrel
