#pragma once
// The console command of the skill editor.
namespace Ostrel {

class DevCommands;

// "skilleditor": opens the skill editor, or closes it when it is open.
void AddSkillEditorCommands(DevCommands& commands);

}  // namespace Ostrel
