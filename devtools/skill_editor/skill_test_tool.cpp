/*
 * Turns developer console commands into calls on one shared SkillTestTool, which opens the editors
 * and runs test fights. StartTest stores the run screen and its hero; GetSkill and SkillLevelUp
 * later reach that hero only through Player(), which checks the pair again at each call, so a test
 * run has to be started first. The command lambdas turn words into IDs, refuse what can be refused
 * early and return a line of text as the reply. DefaultSkill outlives single runs: the command of
 * that name replaces it and the next StartTest reads it.
 */
#include "devtools/skill_editor/skill_test_tool.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/skill_manager.h"
#include "data/open_records.h"
#include "data/shell/ui_navigation_bar.h"
#include "devtools/dev_commands.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/ui_dev_console.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

// A monster of a test fight: by name or by number, 0 (or None) for no monster.
// A number without a monster row is let through: the fight refuses it.
struct MonsterArg {
  // Doubles as the "no monster" value: Parse returns a default MonsterArg for the word None.
  MonsterID id = MonsterID::None;
};

}  // namespace

// Lets commands.Add take a MonsterArg as a parameter type. The wrapper struct gives monsters their
// own parsing rule here, separate from the one for a plain MonsterID.
template <>
struct DevArg<MonsterArg> {
  static constexpr std::string_view Kind = "MonsterID|0";
  // Tries the word None first, then a whole number, then a monster name. An empty optional means
  // the word fits none of the three.
  static std::optional<MonsterArg> Parse(std::string_view word) {
    if (word == "None") return MonsterArg{};
    int n = 0;
    const char* end = word.data() + word.size();
    // Requiring p == end makes the whole word count: "12" is taken as number 12, while "12abc"
    // stops at 'a' and goes on to the name lookup below.
    if (auto [p, ec] = std::from_chars(word.data(), end, n); ec == std::errc() && p == end)
      return MonsterArg{static_cast<MonsterID>(n)};
    if (auto id = ParseId<MonsterID>(word)) return MonsterArg{*id};
    return std::nullopt;
  }
};

namespace {

// Callers test the result for null before using it, so the tool's functions do nothing when there
// is no UI manager.
UIManager* Ui() { return GameEntry::UI(); }

// The console lies over every pop-up: out of the way, so the panel opened takes the taps.
void ConsoleAside() {
  if (UIManager* ui = Ui()) ui->CloseUI<UIDevConsole>();
}

// An empty list gives "none", the same word the DefaultSkill command accepts to clear the list.
std::string SkillIdsText(const std::vector<SkillID>& ids) {
  if (ids.empty()) return "none";
  std::string text;
  for (SkillID id : ids) {
    if (!text.empty()) text += ',';
    text += IdText(id);
  }
  return text;
}

}  // namespace

// The tool is created on the first call and lives until the program ends, which is why the command
// lambdas can hold a plain reference to it.
SkillTestTool& SkillTestTool::Get() {
  static SkillTestTool tool;
  return tool;
}

void SkillTestTool::OpenSkillEditorUI() {
  if (UIManager* ui = Ui()) ui->OpenUI<UISkillEditor>(UILevel::PopUI);
}

// One panel class serves four kinds of skill. The kind travels in the panel's data, where the
// editor picks it up in OnInit to choose its title, the skills it lists and the type it saves.
void SkillTestTool::OpenEquipmentSkillEditor(SkillType kind) {
  UIManager* ui = Ui();
  if (!ui) return;
  auto data = std::make_shared<UIEquipmentSkillEditorData>();
  data->SkillType = kind;
  ui->OpenUI<UIEquipmentSkillEditor>(UILevel::PopUI, std::move(data));
}

void SkillTestTool::OpenWeaponSkillEditorUI() { OpenEquipmentSkillEditor(SkillType::Weapon); }
void SkillTestTool::OpenPetSkillEditorUI() { OpenEquipmentSkillEditor(SkillType::Pet); }
void SkillTestTool::OpenArtifactSkillEditorUI() { OpenEquipmentSkillEditor(SkillType::Artifact); }
void SkillTestTool::OpenTravelerSkillEditorUI() { OpenEquipmentSkillEditor(SkillType::Traveler); }

void SkillTestTool::CloseSkillEditorUI() {
  UIManager* ui = Ui();
  if (!ui) return;
  ui->CloseUI<UISkillEditor>();
  ui->CloseUI<UIEquipmentSkillEditor>();
}

void SkillTestTool::OpenLevelEditorUI() {
  if (UIManager* ui = Ui()) ui->OpenUI<UILevelEditor>(UILevel::PopUI);
}

void SkillTestTool::CloseLevelEditorUI() {
  if (UIManager* ui = Ui()) ui->CloseUI<UILevelEditor>();
}

PlayerInBattle* SkillTestTool::Player() const {
  // The hero goes back to its pool when its run screen closes: only the hero
  // of the screen still open is the test hero.
  UIBattleScene* run = run_.Get();
  // player_ is only compared here, not dereferenced, until the screen is known to be the open one
  // and to still hold the same hero. A hero left over from an earlier run therefore gives null
  // instead of a stale pointer.
  UIManager* ui = Ui();
  if (!run || !ui || ui->GetUI<UIBattleScene>() != run || run->Player != player_) return nullptr;
  return player_;
}

// Returns null when there is no UI manager or the run screen does not open. In the second case
// run_ and player_ are cleared too, so Player() gives null and no skills are handed out.
UIBattleScene* SkillTestTool::StartTest(int level) {
  UIManager* ui = Ui();
  if (!ui) return nullptr;
  ui->HideUI<UINavigationBar>();
  auto data = std::make_shared<UIBattleSceneData>();
  data->Level = level;
  UIBattleScene* run = ui->OpenUI<UIBattleScene>(UILevel::PopUI, std::move(data));
  // Both fields must be set before the Player() call below, which compares them with the open
  // screen; otherwise the starting skills would go to no one.
  run_ = run;
  player_ = run ? run->Player : nullptr;
  SkillManager* skills = GameEntry::Skill();
  // An ID without skill data is skipped and the rest are still given. The true passed to OnGet is
  // what makes these gains silent; GetSkill passes false.
  if (PlayerInBattle* hero = Player(); hero && skills)
    for (SkillID id : DefaultSkill)
      if (auto skill = skills->GetSkillData(id)) hero->OnGet(std::move(skill), true);
  return run;
}

void SkillTestTool::StartBattleTest(float hphardness, float atkhardness, MonsterID monster1, MonsterID monster2) {
  UIBattleScene* run = StartTest(0);
  if (!run) return;
  // A weak handle is carried through the delay, because the screen may be gone when the second is
  // over. The lambda then finds null and no fight starts.
  engine::Weak<UIBattleScene> opened(run);
  UtilExtension::Delay2Do(run, 1.0f, [opened, hphardness, atkhardness, monster1, monster2] {
    if (UIBattleScene* screen = opened.Get()) screen->OnBattleTest(hphardness, atkhardness, monster1, monster2);
  });
}

void SkillTestTool::GetSkill(SkillID id) {
  PlayerInBattle* hero = Player();
  SkillManager* skills = GameEntry::Skill();
  if (!hero || !skills) return;
  // Same path as the starting skills except for the false, which keeps the effects of a normal
  // gain.
  if (auto skill = skills->GetSkillData(id)) hero->OnGet(std::move(skill), false);
}

// OnSkillLevelUp takes the skill's name as text, so the ID is converted back to its name first.
void SkillTestTool::SkillLevelUp(SkillID id) {
  if (PlayerInBattle* hero = Player()) hero->OnSkillLevelUp(std::string(IdName(id)));
}

// Sends an event instead of going through Player(), so it does not depend on StartTest having
// opened the run.
void SkillTestTool::PlayerLevelUp() { EventManager::Send(EventID::AddBattleExp, MakeEventArgs(100)); }

void AddSkillTestCommands(DevCommands& commands) {
  SkillTestTool& tool = SkillTestTool::Get();
  using Open = void (SkillTestTool::*)();
  // The editor commands differ only in name, help text and the member function they call, so a new
  // editor needs just one more row here.
  const std::tuple<const char*, const char*, Open> editors[] = {
      {"OpenSkillEditorUI", "opens the skill editor", &SkillTestTool::OpenSkillEditorUI},
      {"OpenWeaponSkillEditorUI", "opens the equipment-skill editor for weapon skills",
       &SkillTestTool::OpenWeaponSkillEditorUI},
      {"OpenPetSkillEditorUI", "opens the equipment-skill editor for pet skills", &SkillTestTool::OpenPetSkillEditorUI},
      {"OpenArtifactSkillEditorUI", "opens the equipment-skill editor for artifact skills",
       &SkillTestTool::OpenArtifactSkillEditorUI},
      {"OpenTravelerSkillEditorUI", "opens the equipment-skill editor for traveler skills",
       &SkillTestTool::OpenTravelerSkillEditorUI},
      {"OpenLevelEditorUI", "opens the level editor", &SkillTestTool::OpenLevelEditorUI}};
  for (const auto& [name, help, open] : editors)
    commands.Add(name, help, [&tool, open = open, name = std::string(name)] {
      (tool.*open)();
      // Runs after the editor has been opened. The closing commands further down leave the console
      // where it is.
      ConsoleAside();
      return name + " done";
    });
  commands.Add("CloseSkillEditorUI", "closes the skill editor and the equipment-skill editor", [&tool] {
    tool.CloseSkillEditorUI();
    return std::string("skill editors closed");
  });
  commands.Add("CloseLevelEditorUI", "closes the level editor", [&tool] {
    tool.CloseLevelEditorUI();
    return std::string("level editor closed");
  });
  commands.Add<int>("StartTest", "a test run on the level index: no energy, no splash", [&tool](int level) {
    LevelManager* levels = GameEntry::Level();
    // Without a level manager the count is 0 and every index is refused. With 3 levels, 0 to 2
    // pass and 3 is answered with "no level 3 (0..2)".
    const int count = levels ? static_cast<int>(levels->LevelDatas.size()) : 0;
    if (level < 0 || level >= count)
      return "no level " + std::to_string(level) + " (0.." + std::to_string(count - 1) + ")";
    if (!tool.StartTest(level)) return std::string("no run screen");
    ConsoleAside();
    return "test run on level " + std::to_string(level);
  });
  commands.Add<float, float, MonsterArg, MonsterArg>(
      "StartBattleTest", "a test run on level 0, then a fight: hp and attack hardness, two monsters (0 for none)",
      [&tool](float hp, float atk, MonsterArg first, MonsterArg second) {
        tool.StartBattleTest(hp, atk, first.id, second.id);
        ConsoleAside();
        // The second monster is named in the reply only when there is one.
        return "test fight against " + IdText(first.id) +
               (second.id == MonsterID::None ? "" : " and " + IdText(second.id));
      });
  commands.Add<SkillID>("GetSkill", "gives the test hero a skill as in play", [&tool](SkillID id) {
    // The hero is checked here as well as in GetSkill, since GetSkill returns nothing and the
    // reply has to tell the two cases apart.
    if (!tool.Player()) return std::string("no test run");
    tool.GetSkill(id);
    return "gave " + IdText(id);
  });
  commands.Add<SkillID>("SkillLevelUp", "raises a skill of the test hero to level 2", [&tool](SkillID id) {
    if (!tool.Player()) return std::string("no test run");
    tool.SkillLevelUp(id);
    return "raised " + IdText(id);
  });
  commands.Add("PlayerLevelUp", "100 experience to the open run's hero", [&tool] {
    tool.PlayerLevelUp();
    return std::string("100 experience sent");
  });
  commands.Add<std::string>("DefaultSkill", "the skills test runs start with: IDs joined by commas, or none",
                            [&tool](const std::string& list) {
                              // The new list is built apart from the tool's own, so one bad word
                              // leaves the earlier DefaultSkill complete.
                              std::vector<SkillID> ids;
                              if (list != "none") {
                                std::string_view rest = list;
                                while (!rest.empty()) {
                                  const std::size_t comma = rest.find(',');
                                  // Without a comma, find gives npos and substr takes all that is
                                  // left, so the last word needs no special case. For "A,,B" the
                                  // words are "A", "" and "B"; the empty one is skipped and two
                                  // IDs remain. Repeated IDs are kept as typed.
                                  const std::string_view word = rest.substr(0, comma);
                                  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                                  if (word.empty()) continue;
                                  std::optional<SkillID> id = ParseId<SkillID>(word);
                                  // The None ID is refused like an unknown word; clearing the list
                                  // is done with "none" alone.
                                  if (!id || *id == SkillID::None)
                                    return "no skill " + std::string(word) + ": kept " +
                                           SkillIdsText(tool.DefaultSkill);
                                  ids.push_back(*id);
                                }
                              }
                              // Affects later StartTest calls only; a hero already in a run keeps
                              // what it has.
                              tool.DefaultSkill = std::move(ids);
                              return "test runs start with " + SkillIdsText(tool.DefaultSkill);
                            });
}

}  // namespace Ostrel
