#pragma once
// A text widget that shows a key localized and follows language changes.
#include <string>
#include <string_view>

#include "core/kernel/event_args.h"
#include "core/localization/system_language.h"
#include "engine/ui/text.h"

namespace Ostrel {

class LocalizationText : public engine::ui::Text {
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
