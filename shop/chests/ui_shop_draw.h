#pragma once
// The results of several chests at once: opening it credits the coins and
// makes the draws (the manager grants each result), then lays the cards out
// in rows of four and reveals them, at once with the skip switch on, or one
// pop after another behind a mask that holds taps back. Its draw-again
// button is a buy button set like the one tapped in the shop: a press pays,
// then draws again in place. The announcements of the game flow wait while
// it is open. Whoever opens it has paid for the first draws.
#include <array>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/managers/shop_manager.h"
#include "engine/routine/routine.h"
#include "shop/chests/draw_look.h"

namespace engine {
class RectTransform;
namespace fx {
class ParticleEffect;
}
namespace ui {
class Image;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIReBuildLayout;
namespace UI::UIShop {
class BuyButton;
}

// One result card, pooled.
class UIShopDrawRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIShopDrawRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The wait before a card pops in the animated reveal.
  static constexpr float kPopDelay = 2;

  chestdraw::Sprites6 frameSprites{};
  chestdraw::Sprites6 equipTypeContainerSprites{};
  // By part, PartId - 1.
  chestdraw::Sprites4 equipTypeSprites{};
  int _quilty = 0;

  engine::ui::Image* Bg = nullptr;
  engine::GameObject* EquipSuperIcon = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* EquipTypeIcon = nullptr;
  engine::ui::Image* ItemIcon = nullptr;
  MyText* Count = nullptr;
  // Each comes on through its parent.
  engine::fx::ParticleEffect* SmallReward = nullptr;
  engine::fx::ParticleEffect* BigReward = nullptr;

  void Init(const EquipmentData& row, int quilty);
  void Init(const RewardData& reward, int quilty);
  // The quality's effect now, the pop after kPopDelay.
  void DoAnimation();
  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  engine::RoutineHandle pop_;
};

class UIShopDrawData : public UIPanelData {
 public:
  // The shop button tapped: the draw-again button takes its settings.
  UI::UIShop::BuyButton* ClickBuyButton = nullptr;
  int DrawType = ShopManager::Silver;
  // The draws the opening press paid for (0: none).
  int DrawCount = 0;
};

class UIShopDraw : public UIBaseOf<UIShopDrawData> {
 public:
  static constexpr std::string_view Name = "UIShopDraw";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kPerRow = 4;
  // The pause before the reveal, and the animated reveal's hold on taps after it.
  static constexpr float kRevealDelay = 0.2f;
  static constexpr float kAnimatedHold = 2;

  MyText* CloseText = nullptr;
  MyButton* CloseMask = nullptr;
  engine::fx::ParticleEffect* Effect = nullptr;
  // Holds the rows of cards.
  engine::RectTransform* RewardList = nullptr;
  UIReBuildLayout* SkipAnimationBar = nullptr;
  engine::ui::Toggle* Toggle = nullptr;
  UI::UIShop::BuyButton* DrawAgainButton = nullptr;
  engine::GameObject* NoClickMask = nullptr;
  bool _isRun = false;

  // The cards of the last draw, in draw order.
  const std::vector<UIShopDrawRewardItem*>& Items() const { return items_; }
  // The row a card goes into.
  engine::RectTransform* RowAt(int index) const;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  // Draws n chests and lays their cards out (the old ones go back first).
  void InitItems(int n);
  void DoDrawAnimation();

 private:
  void InitToggle();
  void InitBuyButton();
  void InitClickEvent();
  engine::Routine InitSkipBar();
  void RebuildSkipBar();
  void AddItem(const ShopDrawData& result);
  void RecycleAllItems();
  void ShowBar(bool shown);

  std::vector<UIShopDrawRewardItem*> items_;
  engine::RoutineHandle reveal_, hold_;
};

}  // namespace Ostrel
