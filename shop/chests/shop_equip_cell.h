#pragma once
// The shop's equipment cell: an item of a table row at a quality, its frame
// in the quality's colour; a tap opens the row's read-only detail.
#include <string_view>

#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyButton;
class MyText;
class UINode;
struct EquipmentData;

// Opens the read-only detail of a table row at a quality, on a private copy
// under the shared preview GUID (the row itself is never written).
void OpenEquipmentPreview(const EquipmentData& row, int quality);

class ShopEquipCell : public engine::Component {
 public:
  engine::ui::Image* Frame = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::GameObject* SuperIcon = nullptr;
  MyText* ItemName = nullptr;
  MyButton* Button = nullptr;

  // Builds a cell of that size on the node (its button is the frame).
  static ShopEquipCell* Build(UINode& node, float width, float height);

  // Shows the row at its own quality; a tap previews it.
  void SetData(const EquipmentData& row);
  const EquipmentData* Row() const { return row_; }

 private:
  const EquipmentData* row_ = nullptr;
  bool wired_ = false;
};

}  // namespace Ostrel
