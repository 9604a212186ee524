#pragma once
// The console command that opens and closes the level editor.
namespace Ostrel {

class DevCommands;

void AddLevelEditorCommands(DevCommands& commands);

}  // namespace Ostrel
