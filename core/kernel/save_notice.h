#pragma once
// The notices about the save, shown over everything and closed with their
// one button: that this session's progress will not be kept (shown at start
// when the save could not be opened, and whenever commits start to fail),
// naming the reason and the save folder; that the save belongs to a newer
// version of the game and is left as it is; and that a save that could not
// be read was set aside and a new game started, naming where it went and
// why.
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
  static std::string Title(const engine::Store::SaveProblem& problem);
  static std::string Body(const engine::Store::SaveProblem& problem);
  static std::string Title(const engine::Store::SetAsideSave& save);
  static std::string Body(const engine::Store::SetAsideSave& save);
  // One line for standard error, in English for the terminal and its logs.
  static std::string ConsoleLine(const engine::Store::SaveProblem& problem);
  static std::string ConsoleLine(const engine::Store::SetAsideSave& save);
  // The folder of the save file.
  static std::string Folder(const engine::Store::SaveProblem& problem);

 private:
  static void Show(const std::string& title, const std::string& body, const std::string& consoleLine);
  static void ShowCurrent();
};

}  // namespace Ostrel
