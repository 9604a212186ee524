#include "battle/revive_offer.h"

#include <memory>
#include <utility>

#include "battle/open_records.h"
#include "core/ui/open_panel.h"

namespace Ostrel {

void OfferRevive(std::function<void(bool)> answer) {
  auto record = std::make_shared<UIReviveData>();
  record->Callback = std::move(answer);
  // The pop-up answers through the record; when it cannot open, the death goes on.
  if (!OpenPanel(PanelID::UIRevive, UILevel::PopUI, record) && record->Callback) record->Callback(false);
}

}  // namespace Ostrel
