#pragma once
// The editors' tests: the booted game over a copy of the data folder of its
// own, which the editors write into; the shipped folder comes back after.
// Base is the fixture that boots (the bare game, or the developer tools at home).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "../data/data_fixture.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

namespace devtest {

template <class Base>
class OnDataCopy : public Base {
 protected:
  void BeforeBoot() override {
    Base::BeforeBoot();
    copy_ = std::make_unique<testsupport::DataCopy>();
    engine::DataFolder::SetRoot(copy_->root());
  }
  void TearDown() override {
    Base::TearDown();
    engine::DataFolder::SetRoot(testsupport::ShippedAssets());
    copy_.reset();
  }

  // A file of the copied data folder as it is on disk now.
  std::string DataFileText(std::string_view file) const {
    std::ifstream in(std::filesystem::path(copy_->root()) / file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Toast() { return Ostrel::GameEntry::Tips()->_txtMsg->text(); }
  static void ClearToast() { Ostrel::GameEntry::Tips()->_txtMsg->set_text(""); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // Taps the control the way a player does.
  void Tap(engine::Component* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->gameObject()->activeInHierarchy()) << control->gameObject()->name();
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(control->transform()));
    this->StepFrames(1);
  }
  // Presses a button of a scrolling list, which may lie outside the viewport.
  static void Press(Ostrel::MyButton* button) {
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
  }

  std::unique_ptr<testsupport::DataCopy> copy_;
};

}  // namespace devtest
