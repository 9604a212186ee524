#pragma once
// The black market: a full screen under the resource bar with two tabs. The
// first sells the catalogue at today's discounts, with the time to the daily
// refill and an advert refill of the goods paid in coins or diamonds; the
// second is the ladder of advert-milestone levels with their unlock rewards
// and their daily goods.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"
#include "ids/live_ids.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class TabScreen;

namespace UI::UIBlackMarket {

// One good of the catalogue.
class Item : public engine::Component {
 public:
  BlackMarketID id = BlackMarketID::None;
  RewardData rewardData;
  engine::ui::Image* BgImg = nullptr;
  MyButton* SelfBt = nullptr;
  MyText* ItemNameText = nullptr;
  MyText* CountText = nullptr;
  engine::GameObject* DiscountContainer = nullptr;
  MyText* DiscountText = nullptr;
  MyText* LimitCountText = nullptr;
  engine::ui::Image* CostIcon = nullptr;
  MyText* CostCountText = nullptr;

  static Item* Create(engine::RectTransform* parent);
  // Binds the good and draws its stock, amount, discount and price.
  void SetData(BlackMarketID good);
  void SetUI();
};

// One good of the advert-milestone level on show.
class GMShopItem : public engine::Component {
 public:
  GMShopID level = GMShopID::None;
  int index = 0;
  RewardData rewardData;
  engine::ui::Image* imgBg = nullptr;
  MyButton* SelfBt = nullptr;
  MyText* txtName = nullptr;
  MyText* txtCount = nullptr;
  MyText* txtTimes = nullptr;
  MyText* txtDiamond = nullptr;
  engine::GameObject* objHasGet = nullptr;

  static GMShopItem* Create(engine::RectTransform* parent);
  void Init(GMShopID shopLevel, int goods);
  void SetUI();
  bool HasGet() const;
};

}  // namespace UI::UIBlackMarket

class UIBlackMarketData : public UIPanelData {};

class UIBlackMarket : public UIBaseOf<UIBlackMarketData> {
 public:
  static constexpr std::string_view Name = "UIBlackMarket";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  using Item = UI::UIBlackMarket::Item;
  using GMShopItem = UI::UIBlackMarket::GMShopItem;
  static constexpr int kGMLevels = 7;
  // The two tabs: the catalogue and the advert milestones.
  static constexpr int kCatalogueTab = 0;
  static constexpr int kGMShopTab = 1;

  std::vector<Item*> items;
  std::vector<GMShopItem*> GMShopItems;
  int curGMLv = 0;

  // Shows one of the two pages and paints the tabs.
  TabScreen* Tabs = nullptr;
  engine::GameObject* BlackMarket = nullptr;
  engine::GameObject* GMShop = nullptr;
  MyButton* BlackMarketTab = nullptr;
  MyButton* GMShopTab = nullptr;
  MyText* TimeText = nullptr;
  MyButton* RefreshButton = nullptr;
  MyText* RefreshCountText = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* BackButton = nullptr;

  std::array<MyButton*, kGMLevels> TlgGMLv{};
  MyText* txtResetCd = nullptr;
  MyText* txtLevel = nullptr;
  engine::GameObject* Lock = nullptr;
  MyText* txtAdsTimes = nullptr;
  MyText* txtStateRewardDes = nullptr;
  MyButton* btnClaimStateReward = nullptr;
  engine::RectTransform* GMContent = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;

  void OnBlackMarketClick(bool isOn);
  void OnGMShopClick(bool isOn);
  // Every cell drawn again (after a refill).
  void ReFlushItems();
  void ReflushButtonUI();
  // The buy handler of a catalogue cell.
  void OnItemClick(Item* item);
  void OnGMLvClick(int level);
  void OnUnlockStateGMShopClick();
  void OnGMItemClick(GMShopItem* item);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine LoopToReFlushTime();
  void ReflushBlackShop();
  void DrawGMLevel();
  engine::RoutineHandle loop_;
};

}  // namespace Ostrel
