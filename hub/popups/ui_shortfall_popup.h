#pragma once
// The card the wallet's shortfall pop-ups share (energy, coins by advert,
// diamonds by advert): for now a titled card with a close button; the offers
// themselves come with the home screens.
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"

namespace Ostrel {

// A titled card with a close button, opened at the pop-up layer.
class UIShortfallPopup : public UIBase {
 public:
  MyText* title = nullptr;
  MyButton* btnClose = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;

 protected:
  // The card's template for the pop-up T, rooted at an object called
  // T::Name; the title shows the localized titleKey.
  template <class T>
  static engine::GameObject* BuildCard(engine::GameObject* parent, std::string_view titleKey) {
    auto root = Build(parent, std::string(T::Name)).Stretch();
    BuildParts(root, root.Add<T>(), titleKey);
    return root.go();
  }

 private:
  static void BuildParts(UINode& root, UIShortfallPopup* panel, std::string_view titleKey);
};

}  // namespace Ostrel
