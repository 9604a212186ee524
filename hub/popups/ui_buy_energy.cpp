#include "hub/popups/ui_buy_energy.h"

#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIBuyEnergy::BuildTemplate(engine::GameObject* parent) {
  return BuildCard(parent, Name, LocKey("购买体力"),
                   [](engine::GameObject* go) -> UIShortfallPopup* { return go->GetOrAddComponent<UIBuyEnergy>(); });
}

}  // namespace Ostrel
