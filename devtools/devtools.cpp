/*
 * Installs the game and then the developer tools on top of it: their panels, console commands, GM
 * tools and testing buttons. The commands all go into the single DevCommands list, where a later
 * one of the same name replaces the earlier.
 */
#include "devtools/devtools.h"

#include <string>

#include "devtools/dev_commands.h"
#include "devtools/devtools_panels.h"
#include "devtools/gm/ui_gm.h"
#include "devtools/level_editor/level_editor_commands.h"
#include "devtools/run_commands.h"
#include "devtools/skill_editor/skill_test_tool.h"
#include "devtools/testing/test_behaviours.h"
#include "devtools/testing/testing_hook.h"
#include "devtools/ui_dev_console.h"
#include "devtools/ui_helper.h"
#include "flow/game.h"

namespace Ostrel {

namespace {

void AddHelp() {
  // The list is read when help runs, so commands added after this one appear too.
  DevCommands::Get().Add("help", "lists the commands", [] {
    std::string text;
    for (const DevCommands::Command& c : DevCommands::Get().All()) {
      if (!text.empty()) text += '\n';
      text += c.usage + "  " + c.help;
    }
    return text;
  });
}

}  // namespace

void InstallDevtools() {
  InstallGame();
  RegisterDevtoolsPanels();
  AddHelp();
  UIHelper::ClearHistory();
  UIHelper::AddCommands(DevCommands::Get());
  AddRunCommands(DevCommands::Get());
  AddSkillTestCommands(DevCommands::Get());
  AddTestBehaviourCommands(DevCommands::Get());
  AddLevelEditorCommands(DevCommands::Get());
  InstallGM();
  InstallTestingButtons();
  // The GM instance is looked up on each run; without one the command still counts as run and
  // answers with text.
  DevCommands::Get().Add("GM", "opens the GM panel", [] {
    UIGM* gm = UIGM::Instance();
    if (!gm) return std::string("no GM tools");
    gm->ShowGMPanel();
    return std::string("GM panel open");
  });
}

void OnDevConsoleKey() { UIDevConsole::Toggle(); }

}  // namespace Ostrel
