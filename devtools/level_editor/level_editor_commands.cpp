#include "devtools/level_editor/level_editor_commands.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "devtools/dev_commands.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/ui_dev_console.h"

namespace Ostrel {

void AddLevelEditorCommands(DevCommands& commands) {
  commands.Add("LevelEditor", "opens the level editor, or closes it when it is open", [] {
    UIManager* ui = GameEntry::UI();
    if (!ui) return std::string("no panels");
    if (ui->GetUI<UILevelEditor>()) {
      ui->CloseUI<UILevelEditor>();
      return std::string("level editor closed");
    }
    ui->OpenUI<UILevelEditor>(UILevel::PopUI);
    // The console lies over every pop-up: out of the way, so the editor takes the taps.
    ui->CloseUI<UIDevConsole>();
    return std::string("level editor open");
  });
}

}  // namespace Ostrel
