#pragma once
// The title-and-description bubble of the attribute sheet: it opens beside
// the sheet at the height of the tapped row, takes a width that follows its
// texts (between minWidth and maxWidth), and closes at the next touch.
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class RectTransform;
}

namespace Ostrel {

class MyText;
class UIAttributes;

class UITipsBubble : public engine::Component {
 public:
  MyText* txtTop = nullptr;
  MyText* txtDes = nullptr;
  engine::RectTransform* contentRectTransform = nullptr;
  engine::RectTransform* backgroundRectTransform = nullptr;
  engine::RectTransform* topBarRectRectTransform = nullptr;
  bool enableAdaptiveWidth = true;
  float maxWidth = 645;
  float minWidth = 320;

  // screenPoint: where the row was tapped (only its height is used); top and
  // des are keys, localized here.
  void Init(engine::Vec2 screenPoint, std::string_view top, std::string_view des);
  void AdaptiveWidth();
  void DoOpen();
  void DoClose();

 protected:
  void OnDestroy() override;

 private:
  void FitHeight();
  bool initialized_ = false;
  engine::Weak<UIAttributes> sheet_;
};

}  // namespace Ostrel
