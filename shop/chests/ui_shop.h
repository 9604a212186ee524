#pragma once
// The shop tab screen: it opens from its tab at the common layer, is hidden
// when another tab is chosen, and has its top page buttons (equipment
// chests, top-up), which other screens fire to jump to a page. The chest
// page draws the four equipment chests, the limited exchange meter, the
// featured items and the chapter pack carousel; the top-up page lists the
// diamond packs. While the screen shows, a once-a-second loop on real time
// runs the countdowns and the daily reset.
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "shop/chests/chest_cards.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIShopChapterPackItem;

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
  // Runs the button's click as a tap would (its sound too), interactable
  // or not; nothing when the button has no click.
  void Invoke();

 protected:
  void OnDestroy() override;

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
  // The chest page's scrolling rows, and the view that scrolls them.
  engine::RectTransform* Content = nullptr;
  engine::ui::ScrollRect* GearScrollView = nullptr;

  // Selects page i and shows it alone.
  void TopButtonEvent(int i);
  // Fires page i's top button as a tap would (other screens jump here so).
  void ShowPage(int i);
  int SelectedPage() const { return selected_; }

  // The two vaults and the two supply boxes, the exchange meter and the
  // limited countdown.
  UI::UIShop::VaultBar* LimitedVaultBar = nullptr;
  UI::UIShop::VaultBar* LegendaryVaultBar = nullptr;
  UI::UIShop::BoxCard* HeroBoxCard = nullptr;
  UI::UIShop::BoxCard* ADVBoxCard = nullptr;
  MyText* LimitedValueText = nullptr;
  MyText* RemainingTime = nullptr;
  engine::ui::Image* LimitedValueBar = nullptr;
  // Opens the limited exchange; its dot shows while the meter is full.
  MyButton* TreasureIcon = nullptr;
  engine::GameObject* TreasureIconRedPoint = nullptr;
  // The shop rules, and the limited vault's odds (each chest has its own).
  MyButton* PlatformTipButton = nullptr;
  MyButton* LimitedVaultTipButton = nullptr;
  // The featured items of the current limited period.
  engine::RectTransform* CurrentUpEquipmentItemList = nullptr;
  engine::RectTransform* TopUpItemContainer = nullptr;

  // Chapters that have a pack, in order; a card shows for each chapter up
  // to the one after the highest passed level.
  static constexpr std::array<int, 17> ChapterPackIndex = {1, 2, 3, 4, 5, 6, 9, 12, 15, 18, 21, 24, 27, 30, 35, 40, 50};
  std::vector<UIShopChapterPackItem*> ChapterPacks;
  engine::RectTransform* ChapterPackList = nullptr;
  MyButton* LeftArrowButton = nullptr;
  MyButton* RightArrowButton = nullptr;
  // 1-based position of the pack card in view.
  int _curPackIndex = 0;
  float _itemWidth = 0;
  float _itemSpacing = 0;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::RefreshDataUI, EventID::CheckRedPoint>;
  }

  // Redraws every chest row, the meter and the featured bar.
  void UpdateUIItems();
  // The vault buttons' dots (advanced keys held) and the treasure dot.
  void RefreshRedPoint();
  void UpdateCurrentUpEquipmentBar();
  void CheckToShowArrowButton();
  // Moves the pack carousel one card (+1 right, -1 left).
  void MovePacks(int step);
  bool RefreshLoopRunning() const { return timer_.IsRunning(); }
  // One tick of the refresh loop: countdowns, renewal and the daily reset.
  void UpdateUITime();
  // Opens one draw of the chest when it has something to give; whoever
  // calls it has paid (or the draw is free).
  static bool OpenSingleDraw(int poolType);
  // Opens the results of a paid press of several draws; the pressed button
  // is the model of the draw-again one.
  static void OpenDraw(int poolType, UI::UIShop::BuyButton* pressed, int drawCount);
  // Whether the chest has something to give; tells the player when not.
  static bool CheckCanDraw(int poolType);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine UpdateUITimeLoop();
  void InitTopUpItems();
  void InitChapterPacks();
  void RecyclePacks();
  void OnFreeButtonClick();
  void ShowAds(int poolType);
  static void OpenRate(int poolType);
  UI::UIShop::BoxCard* CardOf(int poolType) const;

  int selected_ = -1;
  engine::RoutineHandle timer_;
};

}  // namespace Ostrel
