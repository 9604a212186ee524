#pragma once
// The home screen as far as the launch and the levels need it: a titled
// screen behind the navigation bar that reports whether it is on show, with
// the level on offer and the button that starts its run. A stand-in: the
// home screen of the hub replaces it with its buttons and the screens it opens.
// Until then it also carries an entry button for every system screen that the
// navigation bar does not open.
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "ids/core_ids.h"
#include "ids/event_id.h"

namespace Ostrel {

class MyButton;
class MyText;
class RedPointManager;

class UIHome : public UIBase {
 public:
  static constexpr std::string_view Name = "UIHome";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // True while the home screen is on show; the unlock announcements and the
  // daily offers wait on it.
  bool IsShow = false;

  // A button that opens a system's screen, shown while that system is
  // unlocked. Named by the TargetName of the system's row, so the unlock
  // announcement and the guides find it.
  struct Entry {
    GameSystemID system;
    std::string_view plainName;  // for a row without a TargetName
    bool ownName;                // the plain name even when the row has one
    std::string_view labelKey;
    void (*open)();
  };
  static std::span<const Entry> Entries();

  MyText* txtLevel = nullptr;
  MyButton* btnStart = nullptr;
  // Opens the chapter box; always shown.
  MyButton* btnChapterBox = nullptr;
  // One per Entries(), in that order.
  std::vector<MyButton*> entryButtons;
  // The red dots of the chapter box and of the entries that have one, with
  // the red-point service's test for each.
  struct RedPoint {
    engine::GameObject* dot;
    bool (RedPointManager::*shown)() const;
  };
  std::vector<RedPoint> redPoints;

  std::span<const EventID> HandledEvents() const override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

  // Starts the run of the level on offer (the highest unlocked); the home
  // screen hides once the splash covers it.
  void OnStartClick();
  // Shows the entries of the unlocked systems, packed in rows under Start.
  void RefreshEntries();
  // Each red dot as the red-point service reckons it.
  void RefreshRedPoints();

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;
};

}  // namespace Ostrel
