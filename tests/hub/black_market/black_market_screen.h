/*
 * Drives the black market screen for tests, on top of whatever fixture is given as the template
 * argument. Open shows the panel and lets Built step frames until the list is complete, so that a
 * cell can then be looked up by its id and pressed. No state is kept here: the helpers read the
 * managers and the panel open at that moment, so Cell may be called only while the screen is open.
 * The fixture has to supply StepFrames and StepSeconds, which are reached through this-> because
 * the base depends on the template parameter.
 */
#pragma once
// What the black market's tests do on its screen, over either fixture: the
// layer's own (support/panel_fixture.h) or the booted game (tests/flow).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/black_market_manager.h"
#include "data/popups/ui_reward.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/black_market/ui_black_market_tip.h"

namespace hubtest {

using namespace Ostrel;

template <class Fixture>
class BlackMarketScreen : public Fixture {
 protected:
  UIBlackMarket* Open() {
    UIBlackMarket* panel = GameEntry::UI()->OpenUI<UIBlackMarket>(UILevel::PopUI);
    Built(panel);
    return panel;
  }
  // Steps until the goods list and the milestone cells are all there.
  void Built(UIBlackMarket* panel) {
    // The limit of 200 frames turns a build that never ends into a failed check instead of a hang.
    for (int i = 0; i < 200 && panel->IsBuilding(); ++i) this->StepFrames(1);
    EXPECT_FALSE(panel->IsBuilding());
    this->StepSeconds(0.6);
  }
  static BlackMarketManager* Market() { return GameEntry::BlackMarket(); }
  static UIBlackMarket::Item* Cell(BlackMarketID id) {
    for (UIBlackMarket::Item* item : GameEntry::UI()->GetUI<UIBlackMarket>()->items)
      if (item->id == id) return item;
    // The failure is recorded but the null still goes back to the caller, who must not use it.
    ADD_FAILURE() << "no cell for " << IdName(id);
    return nullptr;
  }
  static BlackMarketID FirstOfType(int type) {
    // Returns the first match in catalogue order, or None when no good has this way of paying.
    for (BlackMarketID id : BlackMarketManager::BlackMarketIds())
      if (GameEntry::Data()->GetBlackMarketData(id)->Type == type) return id;
    return BlackMarketID::None;
  }
  void Press(MyButton* button) {
    // A failed ASSERT leaves only Press; the calling test carries on.
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
    this->StepFrames(2);
  }
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
  void CloseRewards() {
    // Closing one reward may bring up another, so this goes on until none is found, with a frame
    // for each closing.
    while (GameEntry::UI()->GetUI<UIReward>()) {
      GameEntry::UI()->CloseUI<UIReward>();
      this->StepFrames(1);
    }
  }
};

}  // namespace hubtest
