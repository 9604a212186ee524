#pragma once
// The limited-vault exchange: the featured items of the current period, one
// of which a full meter buys; it opens from the shop whether or not the
// meter is full. A row's toggle chooses it (one at a time); its cell only
// previews the item.
#include <array>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class ShopEquipCell;
struct EquipmentData;

namespace UI::UIShopChoose {

class ChooseItem : public engine::Component {
 public:
  MyButton* _selfToggle = nullptr;
  engine::GameObject* Checkmark = nullptr;
  ShopEquipCell* UIEquipSynthesisItem = nullptr;

  bool SelfToggle() const { return on_; }
  void SetToggle(bool on);

 private:
  bool on_ = false;
};

}  // namespace UI::UIShopChoose

class UIShopChooseData : public UIPanelData {};

class UIShopChoose : public UIBaseOf<UIShopChooseData> {
 public:
  static constexpr std::string_view Name = "UIShopChoose";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kRows = 6;

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  MyButton* ConfirmButton = nullptr;
  engine::RectTransform* ChooseList = nullptr;
  MyText* MeterText = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // Turns row index's toggle on and the others off.
  void Choose(int index);
  // The row whose toggle is on first, or -1.
  int Chosen() const;
  // Exchanges the chosen item for a full meter and shows it; false (nothing
  // spent) when the meter is short or nothing is chosen.
  bool GetItem();

 private:
  std::vector<UI::UIShopChoose::ChooseItem*> Rows() const;
  void Refresh();
  std::vector<const EquipmentData*> items_;
};

}  // namespace Ostrel
