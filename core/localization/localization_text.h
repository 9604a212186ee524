#pragma once
// A text widget that shows a key localized and follows language changes.
// It is the game's text (MyText) with a key, so templates bind it where they
// bind any text; code that sets a text of its own sets it with ChangeKey.
#include <string>
#include <string_view>

#include "core/kernel/event_args.h"
#include "core/localization/system_language.h"
#include "core/widgets/my_text.h"

namespace Ostrel {

class LocalizationText : public MyText {
 public:
  // The text key (the Chinese source text).
  std::string Key;
  // The language last used to localize.
  SystemLanguage Language = SystemLanguage::English;
  bool m_isRegister = false;

  // Sets the key and localizes at once.
  void ChangeKey(std::string_view key);
  void OnLanguageChanged(int eventId, const EventArgs& args);
  // Shows Key in the stored language (read from the store each time).
  void Localize();

 protected:
  // Subscribes only when localization already exists; a widget started
  // before that keeps the text it was built with.
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Ostrel
