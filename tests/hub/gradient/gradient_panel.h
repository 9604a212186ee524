/*
 * Adds to a test fixture the steps for opening the offer panel, tapping its cards and reading back
 * their labels, the chain's index and the toast. Nothing keeps a pointer to the panel: helpers
 * that go through Offers() look it up at each call and need it open. Taps travel through the event
 * system and then run frames, so their effects can be checked straight away.
 */
#pragma once
// What the tiered-offer tests do on its panel, online (adverts play), over
// either fixture: the layer's own (support/panel_fixture.h) or the booted
// game (tests/flow).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/gradient_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/device/device.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "hub/gradient/ui_gradient_rewards.h"
#include "hub/gradient/ui_gradient_rewards_card.h"
#include "hub/gradient/ui_gradient_rewards_select_item.h"

namespace hubtest {

using namespace Ostrel;

using Button = UI::UIGradientRewards::InteractionButton;

template <class Fixture>
class GradientPanel : public Fixture {
 protected:
  void BeforeBoot() override {
    engine::device::SetNetworkReachabilityOverride(engine::device::Reachability::ViaLocalAreaNetwork);
  }
  // The override is set outside the fixture and would carry over into the next test, so it is
  // cleared here.
  void TearDown() override {
    engine::device::SetNetworkReachabilityOverride(std::nullopt);
    Fixture::TearDown();
  }

  static UIManager* Ui() { return GameEntry::UI(); }
  static void Unlock(GameSystemID id) { GameEntry::Data()->GetGameSystemData(id)->SetIsUnlock(true); }
  UIGradientRewards* Open(GradientPanelID id = GradientPanelID::None) {
    auto record = std::make_shared<UIGradientRewardsData>();
    record->GradientPanelID = id;
    UIGradientRewards* panel = Ui()->OpenUI<UIGradientRewards>(UILevel::PopUI, record);
    this->StepSeconds(1.5);  // the pop-in and the cards sliding in
    return panel;
  }
  static UIGradientRewards* Offers() { return Ui()->GetUI<UIGradientRewards>(); }
  // An index beyond the chain's cards throws, as at() checks the range.
  static Button* CardButton(int i) { return Offers()->cards.at(static_cast<std::size_t>(i))->InteractionButton; }
  static std::string Label(int i) { return CardButton(i)->InteractionText->text(); }
  // Reads the chain of the selected tab, so the same call means another chain after a change of
  // tab.
  static int Index() { return GameEntry::Gradient()->GradientPanelIndex[Offers()->selectPanelIndex]; }
  // Taps the widget's centre through the event system.
  void Tap(engine::Component* widget) {
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(widget->transform()));
    // The base depends on the template parameter, so its members are found only through this->.
    this->StepFrames(2);
  }
  void TapCard(int i) { Tap(CardButton(i)); }
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  // Loops because another reward pop-up may come up once one is closed; the frame gives it time to
  // appear.
  void CloseRewards() {
    while (Ui()->GetUI<UIReward>()) {
      Ui()->CloseUI<UIReward>();
      this->StepFrames(1);
    }
  }
  static std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }
};

}  // namespace hubtest
