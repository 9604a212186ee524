#pragma once
// The one pop-up bubble every test menu shows in. A tap outside hides it and
// keeps its rows; showing the same menu again keeps them, another menu
// rebuilds them from the fresh declaration list it brings.
#include <string_view>
#include <vector>

#include "core/tips/ui_tip_bubble.h"
#include "engine/scene/object.h"
#include "devtools/testing/testing_rows.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyText;
class UIFullScreenPanel;

struct UITestingTipBubbleData {
  ::Ostrel::EuiTestingButtonEnum EuiTestingButtonEnum = ::Ostrel::EuiTestingButtonEnum::UICarnivalTesting;
  TestingTypeList TypeList;
};

class UITestingTipBubble : public UITipBubble {
 public:
  static constexpr std::string_view Name = "UITestingTipBubble";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::vector<engine::Weak<PoolObj>> _items;
  engine::RectTransform* _selfRt = nullptr;
  engine::ui::Image* _mask = nullptr;
  EuiTestingButtonEnum _uiEnum = EuiTestingButtonEnum::UICarnivalTesting;
  TestingTypeList _typeList;

  UIFullScreenPanel* ClickMask = nullptr;
  engine::RectTransform* Item = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyText* ItemName = nullptr;
  MyText* DesText = nullptr;
  engine::RectTransform* Tail = nullptr;

  // Shows the menu of data next to anchor; when it has no room above, below
  // item (the tapped button), mirrored about its centre.
  static UITestingTipBubble* ToShow(engine::RectTransform* anchor, UITestingTipBubbleData data,
                                    engine::RectTransform* item = nullptr);
  static UITestingTipBubble* InShowPrevDo(UITestingTipBubbleData& data);
  static void PrevInit(UITestingTipBubble* bubble, UITestingTipBubbleData& data);
  void RecycleSelf();

  void OnInit(const UIPanelDataPtr& data) override;
  void OnHide() override;
  void OnClose() override;

 private:
  void Init();
};

}  // namespace Ostrel
