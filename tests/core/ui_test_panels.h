#pragma once
// Panels for the panel-framework tests: each records its hooks and events,
// and builds its template with the fluent builder (a body image, a title
// text and a close button).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "engine/assets/templates.h"
#include "support/managers.h"

namespace uitest {

using namespace Ostrel;

inline std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

class UITestPopData : public UIPanelData {
 public:
  int Value = 0;
};
class UITestPopDataPlus : public UITestPopData {};
class UIOtherData : public UIPanelData {};

// The events the recording panels handle.
inline constexpr auto kPanelEvents = EventList<EventID::RefreshDataUI, EventID::ChangePower, EventID::CheckRedPoint>;

template <class TData>
class RecordingPanel : public UIBaseOf<TData> {
 public:
  std::vector<int> received;

  std::span<const EventID> HandledEvents() const override { return kPanelEvents; }
  MyText* title = nullptr;
  MyButton* btnClose = nullptr;
  engine::ui::Image* body = nullptr;

  void OnInit(const UIPanelDataPtr& data) override {
    UIBaseOf<TData>::OnInit(data);
    Note("init");
  }
  void OnOpen(const UIPanelDataPtr& data) override {
    UIBaseOf<TData>::OnOpen(data);
    Note("open");
  }
  void OnShow() override {
    UIBaseOf<TData>::OnShow();
    Note("show");
  }
  void OnHide() override {
    UIBaseOf<TData>::OnHide();
    Note("hide");
  }
  void OnClose() override {
    UIBaseOf<TData>::OnClose();
    Note("close");
  }
  void ClearUIComponents() override {
    UIBaseOf<TData>::ClearUIComponents();
    Note("clear");
  }

 protected:
  void DoEvent(int eventID, const EventArgs&) override { received.push_back(eventID); }

 private:
  void Note(const char* hook) { Hooks().push_back(this->gameObject()->name() + ":" + hook); }
};

// The template every test panel uses: a dimmer, a body with a title and a button.
template <class T>
engine::GameObject* BuildTestTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(T::Name)).Stretch();
  T* panel = root.Add<T>();
  root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.6f}); }).Child("Body", [&](UINode& n) {
    n.Size(800, 600)
        .Image()
        .Color({0.95f, 0.9f, 0.8f, 1})
        .Bind(panel->body)
        .Child(
            "Title",
            [&](UINode& t) {
              t.At(0, 200).Size(700, 120).Text("面板 Panel", 64).TextColor({0.2f, 0.1f, 0.05f, 1}).Bind(panel->title);
            })
        .Child("Close", [&](UINode& b) {
          b.At(0, -150)
              .Size(360, 140)
              .Button()
              .Color({0.2f, 0.55f, 0.9f, 1})
              .Bind(panel->btnClose)
              .Child("Label", [](UINode& l) { l.Stretch().Text("关闭", 56).TextColor(engine::Color::White()); });
        });
  });
  return root.go();
}

class UITestPop : public RecordingPanel<UITestPopData> {
 public:
  static constexpr std::string_view Name = "UITestPop";
  static engine::GameObject* BuildTemplate(engine::GameObject* p) { return BuildTestTemplate<UITestPop>(p); }
};
class UITestTab : public RecordingPanel<UITestPopData> {
 public:
  static constexpr std::string_view Name = "UITestTab";
  static engine::GameObject* BuildTemplate(engine::GameObject* p) { return BuildTestTemplate<UITestTab>(p); }
};
class UITestOverlay : public RecordingPanel<UITestPopData> {
 public:
  static constexpr std::string_view Name = "UITestOverlay";
  static engine::GameObject* BuildTemplate(engine::GameObject* p) { return BuildTestTemplate<UITestOverlay>(p); }
};
// Its close button closes the panel from inside the click.
class UISelfClosing : public RecordingPanel<UITestPopData> {
 public:
  static constexpr std::string_view Name = "UISelfClosing";
  static engine::GameObject* BuildTemplate(engine::GameObject* p) { return BuildTestTemplate<UISelfClosing>(p); }
};
// Its builder makes nothing.
class UINoTemplate : public RecordingPanel<UITestPopData> {
 public:
  static constexpr std::string_view Name = "UINoTemplate";
  static engine::GameObject* BuildTemplate(engine::GameObject*) { return nullptr; }
};
// Closes itself from its init hook.
class UIClosesInInit : public RecordingPanel<UITestPopData> {
 public:
  static constexpr std::string_view Name = "UIClosesInInit";
  static engine::GameObject* BuildTemplate(engine::GameObject* p) { return BuildTestTemplate<UIClosesInInit>(p); }
  void OnInit(const UIPanelDataPtr& data) override {
    RecordingPanel::OnInit(data);
    testsupport::Manager<UIManager>()->CloseUI(this);
  }
};

// The panels register their templates when first opened; a test starts
// without them, so that each one goes through that first opening.
inline void UnregisterTestPanels() {
  for (std::string_view n : {UITestPop::Name, UITestTab::Name, UITestOverlay::Name, UISelfClosing::Name,
                             UINoTemplate::Name, UIClosesInInit::Name})
    engine::Templates::Unregister(n);
}

}  // namespace uitest
