#pragma once
// A name-and-description bubble whose width follows its texts (up to 350
// units of text), placed at a point; a tap anywhere hides it.
#include <string>
#include <string_view>

#include "core/tips/ui_tip_bubble.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyText;
class UIFullScreenPanel;

class UIDesTipBubbleData : public UIPanelData {
 public:
  // Shown as they are: callers localize.
  std::string Name;
  std::string Des;
};

class UIDesTipBubble : public UITipBubble {
 public:
  static constexpr std::string_view Name = "UIDesTipBubble";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr float kMaxTextWidth = 350;
  static constexpr float kBodyPadding = 60;

  engine::RectTransform* Item = nullptr;
  MyText* ItemName = nullptr;
  MyText* DesText = nullptr;
  engine::RectTransform* TopBar = nullptr;
  engine::RectTransform* TopBarContainer = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::RectTransform* Tail = nullptr;
  UIFullScreenPanel* ClickMask = nullptr;

  // Opens (or shows again) the bubble with the texts, at a world point,
  // flipping around the item when one is given.
  static UIDesTipBubble* ToShowByWorldPosition(float x, float y, engine::RectTransform* item, UIDesTipBubbleData data);

  // The text width for the texts at the bubble's font sizes.
  float TextWidthFor(std::string_view name, std::string_view des) const;

  UIDesTipBubbleData* Data() { return &data_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnHide() override;
  void OnClose() override;

 private:
  void Fill();
  UIDesTipBubbleData data_;
};

}  // namespace Ostrel
