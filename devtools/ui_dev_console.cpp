/*
 * Runs developer commands typed into a popup and shows the latest answers above the input. Enter
 * and the run button both lead to Submit, which echoes the line, passes it to DevCommands and
 * prints the result through Show. Show keeps a bounded queue of lines and rewrites the whole
 * output text from it. OnInit wires the two inputs and OnClose unwires them, while Toggle is the
 * way in and out.
 */
#include "devtools/ui_dev_console.h"

#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/ui_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "devtools/dev_commands.h"
#include "devtools/dev_mode.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;

constexpr float kConsoleWidth = 1000;
constexpr float kConsoleHeight = 1100;

}  // namespace

engine::GameObject* UIDevConsole::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIDevConsole>();
  PopupFrame frame = PopupFrame::Build(root, panel, PopupFrameSpec(kConsoleWidth, kConsoleHeight).At(0, 300));
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Bg);
  if (auto* title = frame.Title().Get<MyText>()) title->set_text("Console");
  frame.card.Child("Output", [&](UINode& o) {
    o.At(0, 60).Size(kConsoleWidth - 80, kConsoleHeight - 340).Image().Color(Palette::kCardInner).NoRaycast();
    // Long answers wrap: the oldest lines go out at the top.
    o.Add<engine::ui::Mask>();
    o.Child("Text", [&](UINode& t) {
      t.Stretch(20, 16, 20, 16)
          .Text("", 30, TextAnchor::LowerLeft)
          .Color(Palette::kText)
          .NoRaycast()
          .Bind(panel->Output);
    });
  });
  frame.card.Child("Input", [&](UINode& f) {
    // Positions count from the card's centre. The field is 700 wide around -110, so it spans -460
    // to 240; the run button is 180 wide around 370 and spans 280 to 460. That leaves 40 between
    // them and 40 to each edge of the card.
    f.At(-110, -kConsoleHeight / 2 + 90).Size(kConsoleWidth - 300, 90).Image().Color(Palette::kCellPlate);
    auto* field = f.Add<engine::ui::InputField>();
    panel->Input = field;
    f.Child("Text", [&](UINode& t) {
      t.Stretch(16, 6, 16, 6).Text("", 34, TextAnchor::MiddleLeft).Color(Palette::kText).NoRaycast();
      field->set_textComponent(t.Get<MyText>());
    });
    f.Child("Placeholder", [&](UINode& t) {
      t.Stretch(16, 6, 16, 6).Text("help", 34, TextAnchor::MiddleLeft).Color(Palette::kMuted).NoRaycast();
      field->set_placeholder(t.Get<MyText>());
    });
    field->set_characterLimit(200);
  });
  frame.card.Child("RunButton", [&](UINode& b) {
    b.At(kConsoleWidth / 2 - 130, -kConsoleHeight / 2 + 90)
        .Size(180, 90)
        .Image()
        .Color(Palette::kButton)
        .Button()
        .Bind(panel->RunButton);
    b.Child("Label", [](UINode& l) { l.Stretch(6, 6, 6, 6).Text("Run", 36).Bold().NoRaycast(); });
  });
  return root.go();
}

void UIDevConsole::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Bg);
  // The listeners hold a weak reference, so an event that arrives after the console is destroyed
  // finds null and does nothing.
  engine::Weak<UIDevConsole> self(this);
  if (Input) {
    // Old listeners go first; otherwise a second OnInit on the same panel would run each command
    // twice.
    Input->onSubmit().RemoveAllListeners();
    Input->onSubmit().AddListener([self](const std::string& line) {
      if (UIDevConsole* c = self.Get()) c->Submit(line);
    });
  }
  if (RunButton) {
    RunButton->onClick().RemoveAllListeners();
    RunButton->onClick().AddListener([self] {
      if (UIDevConsole* c = self.Get(); c && c->Input) c->Submit(c->Input->text());
    });
  }
  // The hint appears only while there is no output yet, so initialising again does not push it
  // between earlier answers.
  if (lines_.empty()) Show("Type a command and press Enter; \"help\" lists them.");
}

void UIDevConsole::OnClose() {
  if (Input) Input->onSubmit().RemoveAllListeners();
  if (RunButton) RunButton->onClick().RemoveAllListeners();
  UIBaseOf::OnClose();
}

void UIDevConsole::Submit(const std::string& line) {
  // A line without words is dropped before the echo, so a bare Enter leaves no trace in the
  // output.
  if (DevCommands::Words(line).empty()) return;
  Show("> " + line);
  DevCommandResult result = DevCommands::Get().Run(line);
  Show(result.ran ? result.text : "error: " + result.text);
  if (result.ran && Input) Input->SetTextWithoutNotify("");
}

void UIDevConsole::Show(std::string line) {
  // An answer of several lines shows each.
  std::size_t start = 0;
  // The <= lets an empty string still give one blank line. For "a\nb" the passes push "a" and "b";
  // for "a\n" they push "a" and an empty line.
  while (start <= line.size()) {
    std::size_t end = line.find('\n', start);
    if (end == std::string::npos) end = line.size();
    lines_.push_back(line.substr(start, end - start));
    // Steps over the newline. After the last piece it lands one past the size, which ends the
    // loop.
    start = end + 1;
  }
  while (lines_.size() > kLines) lines_.pop_front();
  // The lines are stored before this test, so they are kept even when there is no text to show
  // them in.
  if (!Output) return;
  std::string text;
  for (const std::string& l : lines_) {
    if (!text.empty()) text += '\n';
    text += l;
  }
  Output->set_text(text);
}

void UIDevConsole::Toggle() {
  if (!DevMode::On()) return;
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  // A console that GetUI finds counts as open, whether or not it is on show.
  if (ui->GetUI<UIDevConsole>()) ui->CloseUI<UIDevConsole>();
  else ui->OpenUI<UIDevConsole>(UILevel::CanvasPanel);
}

}  // namespace Ostrel
