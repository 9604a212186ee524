/*
 * Keeps a widget's text in step with its key and the stored language. Start, ChangeKey and the
 * LanguageChanged event all lead to Localize, which leaves the text alone while there is no
 * localization.
 */
#include "core/localization/localization_text.h"

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"

namespace Ostrel {

void LocalizationText::ChangeKey(std::string_view key) {
  Key = key;
  Localize();
}

void LocalizationText::Localize() {
  LocalizationManager* localization = GameEntry::Localization();
  if (localization == nullptr) return;
  Language = LocalizationManager::StoredLanguage();
  set_text(localization->GetValue(Key, Language));
}

void LocalizationText::OnLanguageChanged(int, const EventArgs&) { Localize(); }

void LocalizationText::Start() {
  MyText::Start();
  if (GameEntry::Localization() == nullptr) return;
  Localize();
  EventManager::Register(EventID::LanguageChanged, EventHandler::Of<&LocalizationText::OnLanguageChanged>(this));
  m_isRegister = true;
}

void LocalizationText::OnDestroy() {
  // Start may have returned before registering. The handler is removed with the same method and
  // object it was registered with, so that it does not outlive the widget.
  if (m_isRegister) {
    EventManager::UnRegister(EventID::LanguageChanged, EventHandler::Of<&LocalizationText::OnLanguageChanged>(this));
    m_isRegister = false;
  }
  MyText::OnDestroy();
}

}  // namespace Ostrel
