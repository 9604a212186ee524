#pragma once
// The bag: every item kind of the reward table that the player holds and
// the table shows in the bag, with its amount, highest frame first. A
// choose-one box opens the box pop-up; anything else shows its detail. Home's
// bag button opens it at the pop-up layer with no data; it keeps itself
// current on every wallet change while open, reusing its cells in place.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;
struct RewardData;

class UIInventoryData : public UIPanelData {};

namespace UI::UIInventory {

class UIInventoryItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIInventoryItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 180;

  // The shared table row shown.
  RewardData* rewardData = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* CountText = nullptr;
  // The frame; detail bubbles are placed against it.
  engine::RectTransform* Bg = nullptr;
  MyButton* SelfBt = nullptr;
  engine::ui::Image* SelfImg = nullptr;

  void SetData(RewardData* row);
  // A box opens the box pop-up, anything else its detail.
  void OnClick();
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

}  // namespace UI::UIInventory

class UIInventory : public UIBaseOf<UIInventoryData> {
 public:
  static constexpr std::string_view Name = "UIInventory";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  using Item = UI::UIInventory::UIInventoryItem;

  engine::ui::Graphic* Mask = nullptr;
  UIFullScreenPanel* Panel = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  engine::RectTransform* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  engine::GameObject* EmptyText = nullptr;

  // The rows held (above 0) and flagged for the bag, highest IconFrame first.
  static std::vector<RewardData*> BagList();
  // The cells on show, in display order.
  const std::vector<Item*>& Items() const { return _items; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;
  void Init();

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void Refresh();
  void RecycleAll();

  std::vector<Item*> _items;
};

}  // namespace Ostrel
