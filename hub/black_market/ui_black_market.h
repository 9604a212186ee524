#pragma once
// The black market as far as the shell needs it: a full screen under the
// resource bar, with the tab bar hidden while it is open, and a way back.
// Its goods and refreshes come with the live-event screens.
#include <string_view>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyButton;

class UIBlackMarketData : public UIPanelData {};

class UIBlackMarket : public UIBaseOf<UIBlackMarketData> {
 public:
  static constexpr std::string_view Name = "UIBlackMarket";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyButton* btnBack = nullptr;

  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void ClearUIComponents() override;
};

}  // namespace Ostrel
