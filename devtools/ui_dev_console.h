#pragma once
// The developer console: a line to type a command in (Enter or the run
// button runs it, see devtools/dev_commands.h), and the last answers above
// it. F12 opens and closes it in developer mode only.
#include <deque>
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
class InputField;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

class UIDevConsoleData : public UIPanelData {};

class UIDevConsole : public UIBaseOf<UIDevConsoleData> {
 public:
  static constexpr std::string_view Name = "UIDevConsole";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Lines kept above the input.
  static constexpr std::size_t kLines = 14;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyText* Output = nullptr;
  engine::ui::InputField* Input = nullptr;
  MyButton* RunButton = nullptr;

  // Runs the line as typed, shows it and the answer, and empties the input
  // when it ran (a line with an error stays to be mended).
  void Submit(const std::string& line);
  const std::deque<std::string>& Lines() const { return lines_; }

  // Opens the console, or closes it when it is open; nothing outside developer mode.
  static void Toggle();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void Show(std::string line);
  std::deque<std::string> lines_;
};

}  // namespace Ostrel
