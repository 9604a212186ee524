#pragma once
// The chest area of the shop: a buy button that pays with keys before
// diamonds, and one row per chest with its pity text, buy button and, for
// the supply boxes, the free and advert draws.
#include <string_view>

#include "engine/scene/component.h"

namespace Ostrel {

class MyButton;
class MyText;

namespace UI::UIShop {

// Pays for one draw: keys of its kind when enough are held, else diamonds.
class BuyButton : public engine::Component {
 public:
  enum class EIconType { Normal = 0, Scarce = 1, Senior = 2 };

  int denominator = 1;
  int price = 0;
  EIconType iconType = EIconType::Normal;

  MyButton* Button = nullptr;
  MyText* NeedCountText = nullptr;

  // Owned keys of the button's kind.
  int KeyCount() const;
  int DrawCount() const { return denominator; }
  // The press can be paid.
  bool CanBuy() const;
  // Spends the keys, else the diamonds; false when neither covers the press
  // (the diamond shortfall pop-up then opens).
  bool Pay() const;
  void DoRefreshDataUI();
};

// One chest of the shop: its name, pity text and draw controls.
class ChestRow : public engine::Component {
 public:
  int PoolType = 0;
  MyText* NeedText = nullptr;
  MyText* RemainingTodayText = nullptr;
  BuyButton* Buy = nullptr;
  MyButton* FreeButton = nullptr;
  MyText* FreeTimeText = nullptr;
  MyButton* AdsButton = nullptr;
  MyText* CanAdsText = nullptr;

  // Redraws the texts and which controls show.
  void Refresh();
};

}  // namespace UI::UIShop
}  // namespace Ostrel
