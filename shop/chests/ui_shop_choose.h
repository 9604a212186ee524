#pragma once
// The limited-vault exchange: the featured items of the current period, one
// of which a full meter buys; it opens from the shop whether or not the
// meter is full.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"

namespace Ostrel {

class MyButton;
class MyText;
struct EquipmentData;

class UIShopChooseData : public UIPanelData {};

class UIShopChoose : public UIBaseOf<UIShopChooseData> {
 public:
  static constexpr std::string_view Name = "UIShopChoose";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kRows = 6;

  // One row per featured item, the rest hidden.
  std::array<MyButton*, kRows> ChooseList{};
  std::array<MyText*, kRows> ChooseNames{};
  MyButton* ConfirmButton = nullptr;
  MyText* MeterText = nullptr;
  int chosen = -1;

  void OnInit(const UIPanelDataPtr& data) override;
  void Choose(int index);
  // Exchanges the chosen item for a full meter; false (nothing spent) when
  // the meter is short or nothing is chosen.
  bool GetItem();

 private:
  void Refresh();
  std::vector<const EquipmentData*> items_;
};

}  // namespace Ostrel
