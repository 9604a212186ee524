#pragma once
// The notice that this session's progress will not be kept: shown at start
// when the save could not be opened, and whenever commits start to fail. It
// names the reason and the save folder, and closes with its one button.
#include <string>

#include "engine/store/store.h"

namespace engine {
class GameObject;
}

namespace Ostrel {

class SaveNotice {
 public:
  static constexpr int kSortingOrder = 29000;  // above every panel, below the SDK's overlays

  // Shows the notice now if the store has a problem, and again each time a
  // new one begins. The program calls it once the game has booted.
  static void Install();
  // Stops showing notices and closes the one on screen (teardown, tests).
  static void Uninstall();

  // The notice on screen, or null. Its texts are "Panel/Title" and
  // "Panel/Body", its button "Panel/Close".
  static engine::GameObject* Current();

  // Title and body of the notice, in the current language.
  static std::string Title();
  static std::string Body(const engine::Store::SaveProblem& problem);
  // One line for standard error, in English for the terminal and its logs.
  static std::string ConsoleLine(const engine::Store::SaveProblem& problem);
  // The folder of the save file.
  static std::string Folder(const engine::Store::SaveProblem& problem);

 private:
  static void Show(const engine::Store::SaveProblem& problem);
};

}  // namespace Ostrel
