#pragma once
// The pop-ups the wallet opens when a spend falls short: energy, coins by
// advert, diamonds by advert. For now each is a titled card with a close
// button; the offers themselves come with the home screens.
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"

namespace Ostrel {

// A titled card with a close button, opened at the pop-up layer.
class UIShortfallPopup : public UIBase {
 public:
  MyText* title = nullptr;
  MyButton* btnClose = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void ClearUIComponents() override;

 protected:
  // Registers the template `name` (once) whose panel component is made by
  // addPanel; the title shows the localized titleKey.
  static void RegisterCard(std::string_view name, std::string_view titleKey,
                           UIShortfallPopup* (*addPanel)(engine::GameObject*));
};

class UIBuyEnergyData : public UIPanelData {};

class UIBuyEnergy : public UIShortfallPopup {
 public:
  static constexpr std::string_view Name = "UIBuyEnergy";
  static void RegisterTemplate();
};

}  // namespace Ostrel
