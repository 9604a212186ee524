/*
 * Implements a text field that is edited only at its end. New text passes through Accepts one code
 * point at a time, whether it is typed or set from code. Focus is tied to the event system's
 * selection: OnSelect starts editing, and EndEdit stops it after a deselect, a submit, Escape, Tab
 * or disabling. A change stores the text, updates the display and only then calls listeners, so
 * they see the finished state.
 */
#include "engine/ui/input_field.h"

#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace utf8 {

// Needs i < s.size(). It moves i forward by at least one byte even on broken input, so loops over
// it end.
char32_t Next(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte's top bits give the length. 0xC3 0xA9 has length 2 and decodes to (0x03 << 6) |
  // 0x29 = 0xE9.
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A bad lead or a sequence cut off by the end skips one byte only, so decoding can pick up again
  // at the next valid one.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc >> 6) != 0x2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Counts code points, not bytes; each broken byte that Next skips counts as one.
size_t Count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    Next(s, i);
    ++n;
  }
  return n;
}

}  // namespace utf8

// Judges cp as the next character after current, so text must be checked in order.
bool InputField::Accepts(std::string_view current, char32_t cp) const {
  if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;  // control characters and broken bytes
  if (characterLimit_ > 0 && utf8::Count(current) >= static_cast<size_t>(characterLimit_)) return false;
  switch (contentType_) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber:
      if (cp >= '0' && cp <= '9') return true;
      // A lone minus passes, since it is a step in typing a number; listeners may receive text
      // that is not a number yet.
      return cp == '-' && current.empty();
    case ContentType::DecimalNumber:
      if (cp >= '0' && cp <= '9') return true;
      if (cp == '-') return current.empty();
      if (cp == '.') return current.find('.') == std::string_view::npos;
      return false;
  }
  return false;
}

std::string InputField::Filter(std::string_view s) const {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = utf8::Next(s, i);
    // Checked against what was kept, not the source: as a decimal, "1-2.5.3" becomes "12.53".
    if (Accepts(out, cp)) utf8::Append(out, cp);
  }
  return out;
}

void InputField::SetText(std::string_view s, bool notify) {
  std::string next = Filter(s);
  if (next == text_) {
    // Equal text still refreshes the display but notifies nobody.
    UpdateDisplay();
    return;
  }
  text_ = std::move(next);
  UpdateDisplay();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::set_characterLimit(int n) {
  characterLimit_ = n < 0 ? 0 : n;
  // Filters the existing text again, so a lower limit shortens it at once and listeners hear of
  // the change.
  SetText(std::string(text_), true);
}

void InputField::set_contentType(ContentType t) {
  contentType_ = t;
  SetText(std::string(text_), true);
}

void InputField::set_textComponent(Text* t) {
  textComponent_ = t;
  UpdateDisplay();
}

void InputField::set_placeholder(Graphic* g) {
  placeholder_ = g;
  UpdateDisplay();
}

void InputField::UpdateDisplay() {
  if (Text* t = textComponent_.Get()) {
    t->set_supportRichText(false);  // typed angle brackets are text, not tags
    if (focused_) {
      std::string shown = text_;
      // The caret is added to the displayed copy only and never enters text_.
      shown += '|';  // the caret sits at the end
      t->set_text(shown);
    } else {
      t->set_text(text_);
    }
  }
  if (Graphic* p = placeholder_.Get()) p->set_enabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  EventSystem& es = EventSystem::Get();
  if (es.currentSelectedGameObject() != gameObject()) es.SetSelectedGameObject(gameObject());
  // Covers a field that was already selected but not editing, for instance because it was not
  // interactable when selected.
  if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Clears focused_ before the selection is dropped, so the deselect event this causes finds
  // nothing to end and onEndEdit_ fires once.
  EndEdit();
  EventSystem& es = EventSystem::Get();
  // A listener may have selected something else by now; that selection is left alone.
  if (es.currentSelectedGameObject() == gameObject()) es.SetSelectedGameObject(nullptr);
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  UpdateDisplay();
  onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  UpdateDisplay();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnTextInput(std::string_view s) {
  if (!focused_ || !IsInteractable()) return;
  // Works on a copy, so a whole chunk of input causes a single change event.
  std::string next = text_;
  bool changed = false, submit = false;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = utf8::Next(s, i);
    if (cp == '\n' || cp == '\r') {
      // The rest of the chunk is discarded: "ab\ncd" adds "ab" and submits.
      submit = true;
      break;
    }
    if (Accepts(next, cp)) {
      utf8::Append(next, cp);
      changed = true;
    }
  }
  if (changed) {
    text_ = std::move(next);
    UpdateDisplay();
    onValueChanged_.Invoke(text_);
  }
  if (submit) {
    onSubmit_.Invoke(text_);
    DeactivateInputField();
  }
}

void InputField::OnKey(ui::Key key) {
  if (!focused_) return;
  switch (key) {
    case ui::Key::Backspace:
      if (!text_.empty() && IsInteractable()) {
        // Steps back over UTF-8 continuation bytes to remove a whole character: for 0xC3 0xA9 the
        // cut moves from index 1 to 0 and both bytes go.
        size_t cut = text_.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
        text_.erase(cut);
        UpdateDisplay();
        onValueChanged_.Invoke(text_);
      }
      break;
    case ui::Key::Enter:
      // Submit listeners run before the end-edit ones, while the field still has focus.
      onSubmit_.Invoke(text_);
      DeactivateInputField();
      break;
    case ui::Key::Escape:
    // Leaves without a submit; the typed text is kept, not restored.
    case ui::Key::Tab: DeactivateInputField(); break;
    default: break;
  }
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace engine::ui
