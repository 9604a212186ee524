#pragma once
// The card the wallet's shortfall pop-ups share (energy, coins by advert,
// diamonds by advert): for now a titled card with a close button; the offers
// themselves come with the home screens.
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
  // The card's template, rooted at an object called name, whose panel
  // component addPanel makes; the title shows the localized titleKey.
  static engine::GameObject* BuildCard(engine::GameObject* parent, std::string_view name, std::string_view titleKey,
                                       UIShortfallPopup* (*addPanel)(engine::GameObject*));
};

}  // namespace Ostrel
