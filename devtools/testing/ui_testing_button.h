#pragma once
// A draggable developer button on a feature screen; a tap shows the screen's
// test menu in the testing bubble, built from a fresh Parse each time. It
// hides itself unless _isEditor is set, which only developer mode does.
#include <memory>

#include "devtools/testing/testing_rows.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Ostrel {

class MyButton;
class UIDragItem;

class UITestingButton : public engine::Component {
 public:
  bool _isEditor = false;

  // Where a new button's top-right corner sits: this far from the screen's
  // bottom-right corner. The bubble opens at that corner.
  static constexpr float kRightMargin = 4, kTop = 384;

  // Makes a testing button under parent that shows menu.
  static UITestingButton* Create(engine::GameObject* parent, std::unique_ptr<IuiTestingButtonInstance> menu);

  IuiTestingButtonInstance* Menu() const { return menu_.get(); }
  // What a tap does.
  void Show();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<IuiTestingButtonInstance> menu_;
  engine::RectTransform* corner_ = nullptr;
  engine::Weak<MyButton> button_;
  int click_ = 0;
};

}  // namespace Ostrel
