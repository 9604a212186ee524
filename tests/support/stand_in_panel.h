#pragma once
// A stand-in for a panel of a layer above the one under test: for its
// lifetime it is what OpenPanel opens under the panel's id (an empty panel
// of the same name that keeps the record it was opened with and counts its
// openings and pages), and what was registered before comes back after.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/open_panel.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_builder.h"

namespace testsupport {

// "open <name>" and "close <name>" of every stand-in, in order, for tests to read and clear.
inline std::vector<std::string>& StandInJournal() {
  static std::vector<std::string> journal;
  return journal;
}

template <Ostrel::PanelID Id>
class StandInPanel : public Ostrel::UIBase {
 public:
  static constexpr std::string_view Name = Ostrel::IdName(Id);
  static engine::GameObject* BuildTemplate(engine::GameObject* parent) {
    auto root = Ostrel::Build(parent, std::string(Name)).Stretch();
    root.template Add<StandInPanel>();
    return root.go();
  }
  void OnInit(const Ostrel::UIPanelDataPtr& data) override {
    UIBase::OnInit(data);
    Record = data;
    ++Openings();
    StandInJournal().push_back("open " + std::string(Name));
  }
  void OnShow() override {
    UIBase::OnShow();
    ++Shows();
  }
  void OnClose() override {
    StandInJournal().push_back("close " + std::string(Name));
    UIBase::OnClose();
  }
  void ShowPage(int page) { Pages().push_back(page); }

  // The record of the last opening, as the caller made it.
  template <class T>
  T* RecordAs() const {
    return dynamic_cast<T*>(Record.get());
  }
  Ostrel::UIPanelDataPtr Record;

  static int& Openings() {
    static int n = 0;
    return n;
  }
  // Every show, the first one included.
  static int& Shows() {
    static int n = 0;
    return n;
  }
  static std::vector<int>& Pages() {
    static std::vector<int> pages;
    return pages;
  }
};

// Stands the panel in while it lives (a fixture member, say).
template <Ostrel::PanelID Id>
class StandIn {
 public:
  using Panel = StandInPanel<Id>;
  StandIn() : before_(Ostrel::PanelOpsOf(Id)) {
    Panel::Openings() = 0;
    Panel::Shows() = 0;
    Panel::Pages().clear();
    Ostrel::RegisterPanel(Id, Ostrel::kPanelOps<Panel>);
  }
  ~StandIn() { Ostrel::SetPanelOps(Id, before_); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  // The open stand-in; null when it is not open.
  static Panel* Open() { return static_cast<Panel*>(Ostrel::FindPanel(Id)); }
  static int Openings() { return Panel::Openings(); }
  static int Shows() { return Panel::Shows(); }
  static const std::vector<int>& Pages() { return Panel::Pages(); }

 private:
  const Ostrel::PanelOps* before_;
};

}  // namespace testsupport
