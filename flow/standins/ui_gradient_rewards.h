#pragma once
// The tiered-offer panel as the daily opening needs it: it opens with the
// offer chain to show and closes. A stand-in: the tiered-offer screen of the
// hub replaces it and brings the offers themselves.
#include <string_view>

#include "core/ui/ui_base.h"
#include "ids/live_ids.h"

namespace Ostrel {

class MyButton;
class MyText;

class UIGradientRewardsData : public UIPanelData {
 public:
  Ostrel::GradientPanelID GradientPanelID = Ostrel::GradientPanelID::None;
};

class UIGradientRewards : public UIBaseOf<UIGradientRewardsData> {
 public:
  static constexpr std::string_view Name = "UIGradientRewards";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* txtTitle = nullptr;
  MyButton* btnClose = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void ClearUIComponents() override;
};

}  // namespace Ostrel
