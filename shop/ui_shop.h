#pragma once
// The shop tab screen as far as the shell needs it: it opens from its tab at
// the common layer, is hidden when another tab is chosen, and has its top
// page buttons (equipment chests, top-up), which other screens fire to jump
// to a page. The pages' goods come with the shop screens.
#include <functional>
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

// One top page button of the shop.
class TopButton : public engine::Component {
 public:
  engine::ui::Image* BottomBg = nullptr;
  engine::GameObject* TopBG = nullptr;
  MyText* ButtonText = nullptr;
  MyButton* _selfBt = nullptr;

  bool Enable() const { return enable_; }
  // Shows the selected look exactly while selected.
  void Enable(bool value);
  void AddClickEvent(std::function<void()> action);
  // Runs the button's click as a tap would.
  void Invoke();

 private:
  bool enable_ = false;
};

class UIShopData : public UIPanelData {};

class UIShop : public UIBaseOf<UIShopData> {
 public:
  static constexpr std::string_view Name = "UIShop";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // In child order of TopNavigationBar; the page of each by the same index.
  std::vector<TopButton*> topButtonList;
  std::vector<engine::GameObject*> topButtonPanelMap;
  engine::RectTransform* TopNavigationBar = nullptr;
  engine::RectTransform* Content = nullptr;

  // Selects page i and shows it alone.
  void TopButtonEvent(int i);
  int SelectedPage() const { return selected_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void ClearUIComponents() override;

 private:
  int selected_ = -1;
};

}  // namespace Ostrel
