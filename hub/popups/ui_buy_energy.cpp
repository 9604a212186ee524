#include "hub/popups/ui_buy_energy.h"

#include "core/localization/loc_key.h"

namespace Ostrel {

engine::GameObject* UIBuyEnergy::BuildTemplate(engine::GameObject* parent) {
  return BuildCard<UIBuyEnergy>(parent, LocKey("购买体力"));
}

}  // namespace Ostrel
