#pragma once
// A one-line text field: a tap focuses it, the keyboard types into it, Enter
// (or a tap elsewhere) ends the edit.
#include <string>
#include <string_view>

#include "engine/ui/selectable.h"

namespace engine::ui {

class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  const std::string& text() const { return text_; }
  // Applies the content type and the character limit; fires onValueChanged on a change.
  void set_text(std::string_view s) { SetText(s, true); }
  void SetTextWithoutNotify(std::string_view s) { SetText(s, false); }
  // Most characters (code points) the text may hold; 0: no limit.
  int characterLimit() const { return characterLimit_; }
  void set_characterLimit(int n);
  ContentType contentType() const { return contentType_; }
  void set_contentType(ContentType t);

  Text* textComponent() const { return textComponent_.Get(); }
  void set_textComponent(Text* t);
  // Shown while the text is empty.
  Graphic* placeholder() const { return placeholder_.Get(); }
  void set_placeholder(Graphic* g);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
  // Enter (or a typed newline): fired before the edit ends, unlike a tap elsewhere.
  UIEvent<const std::string&>& onSubmit() { return onSubmit_; }

  // True when the character may stand at the end of the current text.
  bool Accepts(std::string_view current, char32_t cp) const;

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKey(ui::Key key) override;

 protected:
  void OnDisable() override;

 private:
  void SetText(std::string_view s, bool notify);
  std::string Filter(std::string_view s) const;
  void UpdateDisplay();
  void EndEdit();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  Weak<Text> textComponent_;
  Weak<Graphic> placeholder_;
  bool focused_ = false;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
  UIEvent<const std::string&> onSubmit_;
};

// UTF-8 helpers shared by the text widgets.
namespace utf8 {
// Decodes the code point at i and advances i; malformed bytes give U+FFFD.
char32_t Next(std::string_view s, size_t& i);
void Append(std::string& out, char32_t cp);
size_t Count(std::string_view s);
}  // namespace utf8

}  // namespace engine::ui
