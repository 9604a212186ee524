#include "devtools/skill_editor/skill_editor_commands.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "devtools/dev_commands.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/ui_dev_console.h"

namespace Ostrel {

void AddSkillEditorCommands(DevCommands& commands) {
  commands.Add("skilleditor", "opens the skill editor, or closes it when it is open", [] {
    UIManager* ui = GameEntry::UI();
    if (!ui) return std::string("no panels");
    if (ui->GetUI<UISkillEditor>()) {
      ui->CloseUI<UISkillEditor>();
      return std::string("skill editor closed");
    }
    ui->OpenUI<UISkillEditor>(UILevel::PopUI);
    // The console lies over every pop-up: out of the way, so the editor takes the taps.
    ui->CloseUI<UIDevConsole>();
    return std::string("skill editor open");
  });
}

}  // namespace Ostrel
