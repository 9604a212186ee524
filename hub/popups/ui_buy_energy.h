#pragma once
// Offers energy; opened when a spend of energy falls short.
#include <string_view>

#include "hub/popups/ui_shortfall_popup.h"

namespace Ostrel {

class UIBuyEnergyData : public UIPanelData {};

class UIBuyEnergy : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIBuyEnergy";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace Ostrel
