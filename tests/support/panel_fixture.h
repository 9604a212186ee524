#pragma once
// The panels of one screen layer (screens, shop, hub) on the registry booted
// without the game flow (see RegistryFixture): the managers of run and below,
// what the launch readies for the panels readied by hand, and each panel
// opened straight through the UI manager. OpenPanel reaches the panels of
// run and below and of the layer itself, none of the sibling layers or the
// flow; nothing of the flow is there: no loading screen, home, bars or tabs
// (a test that needs them belongs to tests/flow).
#include <gtest/gtest.h>

#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/managers/equipment_manager.h"
#include "support/registry_fixture.h"

namespace testsupport {

class PanelFixture : public RegistryFixture {
 protected:
  static constexpr int kFps = 60;

  void SetUp() override {
    RegistryFixture::SetUp();
    if (BootOnSetUp()) ReadyAsTheLaunch();
  }

  static Ostrel::UIManager* UI() { return Ostrel::GameEntry::UI(); }
  template <class T>
  static T* Panel() {
    return UI()->GetUI<T>();
  }
  // Opens the panel and runs the frames that build and show it.
  template <class T>
  T* Open(Ostrel::UILevel level, Ostrel::UIPanelDataPtr data = nullptr) {
    T* panel = UI()->OpenUI<T>(level, std::move(data));
    StepFrames(2);
    return panel;
  }

  // Quits and starts again on the same save (the clock stays where it is).
  void Restart() {
    RestartWith([this] {
      Boot();
      ReadyAsTheLaunch();
    });
  }

 private:
  // The launch hands out the starter weapon.
  static void ReadyAsTheLaunch() {
    if (Ostrel::EquipmentManager* equipment = Ostrel::GameEntry::Equipment()) equipment->Init();
  }
};

}  // namespace testsupport
