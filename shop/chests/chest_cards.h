#pragma once
// The chest area of the shop: the buy button of every chest, the supply box
// cards and the vault rows. The shop screen lays them out and says what a
// paid press opens; the button itself decides the price and pays.
#include <functional>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "engine/scene/component.h"

namespace engine {
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIReBuildLayout;

namespace UI::UIShop {

// Pays for one press of a chest: keys of its kind when they cover the whole
// press, else its diamond price; never a mix. What the press opens runs only
// after the payment went through.
class BuyButton : public engine::Component {
 public:
  enum class EIconType { Normal = 0, Scarce = 1, Senior = 2 };
  // What a paid press runs, with the number of draws it paid for.
  using BuyAction = std::function<void(int drawCount)>;

  int denominator = 1;
  int price = 0;
  EIconType iconType = EIconType::Normal;
  std::string iconName = "Img_goty_kay";
  std::string jewelIconName = "Img_goty_dia";
  // The press draws as many as the keys allow (up to denominator).
  bool enableLimit = false;

  engine::GameObject* RedPoint = nullptr;
  MyText* BuyText = nullptr;
  UIReBuildLayout* Bottom = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* NeedCountText = nullptr;
  MyButton* Button = nullptr;

  // Owned keys of the button's kind, whole.
  int KeyCount() const;
  // Draws one press buys.
  int Limit() const;
  int DrawCount() const { return Limit(); }
  // The last refresh found the press affordable.
  bool CanBuy() const { return _canBuy; }
  // The next press pays with diamonds (its keys fall short).
  bool PaysWithDiamonds() const { return price > 0 && KeyCount() < Limit(); }

  // Runs action after a press has paid.
  void AddBuyEvent(BuyAction action);
  // Asked at a press before anything is paid; false ends the press there
  // (a chest with nothing to give, say).
  void SetPressGuard(std::function<bool()> guard) { guard_ = std::move(guard); }
  // A plain listener on the button.
  void AddClickEvent(std::function<void()> action);
  void SetRedPointEnable(bool enable);
  // A null sprite leaves the icon as it is.
  void SetIconSprite(const engine::gfx::Sprite* sprite);
  // Takes the press settings of another button (the draw-again button
  // copies the one tapped in the shop).
  void CopySettings(const BuyButton& model);

  // Redraws the price and the affordability; nothing before the button has
  // started.
  void DoRefreshDataUI();
  // A press: reads the draw count, pays, then runs the buy actions with
  // that count. A refused payment draws nothing (a short purse of diamonds
  // opens the diamonds-by-advert pop-up).
  void BeClickedAction();
  // Spends the keys of a press of n draws; false when they fall short.
  bool UseKey(int n);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshDataUI();
  bool Pay(int n);

  bool _canBuy = false;
  bool started_ = false;
  int clickListener_ = -1;
  EventSubscription refresh_;
  std::vector<BuyAction> buyEvents_;
  std::function<bool()> guard_;
};

// A supply box card: odds tip, advert, buy and (adventurer box only) free
// buttons, its pity text, countdown and advert count.
class BoxCard : public engine::Component {
 public:
  int PoolType = 0;

  MyButton* TipButton = nullptr;
  MyText* BoxNeedValueText = nullptr;
  // Its parent is the countdown group.
  MyText* NeedTimeValue = nullptr;
  MyButton* AdsButton = nullptr;
  engine::GameObject* CanAdsTip = nullptr;
  MyText* CanAdsText = nullptr;
  ::Ostrel::UI::UIShop::BuyButton* BuyButton = nullptr;
  MyText* RemainingTodayText = nullptr;
  MyButton* FreeButton = nullptr;

  void AddAdsButtonClickEvent(std::function<void()> action);
  void AddTipButtonClickEvent(std::function<void()> action);
  void AddBuyEvent(::Ostrel::UI::UIShop::BuyButton::BuyAction action);
  // Ignored on a card without a free button.
  void AddFreeButtonClickEvent(std::function<void()> action);

  // Redraws the texts and which buttons show.
  void Refresh();

 protected:
  void OnDestroy() override;
};

// A vault row: odds tip, pity text, one-draw and ten-draw buttons.
class VaultBar : public engine::Component {
 public:
  int PoolType = 0;

  MyButton* TipIcon = nullptr;
  MyText* NeedText = nullptr;
  ::Ostrel::UI::UIShop::BuyButton* BuyOneButton = nullptr;
  ::Ostrel::UI::UIShop::BuyButton* BuyTenButton = nullptr;

  void AddTipButtonClickEvent(std::function<void()> action);
  // Redraws the pity text.
  void Refresh();

 protected:
  void OnDestroy() override;
};

// The pity lines of a chest: draws left to the next guaranteed quality.
std::string PityText(int poolType);

}  // namespace UI::UIShop
}  // namespace Ostrel
