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

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"
#include "ids/live_ids.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class GridLayoutGroup;
class Image;
class VerticalLayoutGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class TabScreen;

// One good of the catalogue.
class UIBlackMarketItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIBlackMarketItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  BlackMarketID id = BlackMarketID::None;
  const BlackMarketData* blackMarketData = nullptr;
  RewardData rewardData;
  engine::RectTransform* Bg = nullptr;
  engine::ui::Image* BgImg = nullptr;
  engine::ui::Image* RewardContainer = nullptr;
  engine::ui::Image* RewardIcon = nullptr;
  engine::RectTransform* ContainerRt = nullptr;
  MyButton* ContainerBt = nullptr;
  MyButton* SelfBt = nullptr;
  MyText* ItemNameText = nullptr;
  MyText* CountText = nullptr;
  engine::GameObject* DiscountContainer = nullptr;
  MyText* DiscountText = nullptr;
  MyText* LimitCountText = nullptr;
  engine::ui::Image* CostIcon = nullptr;
  MyText* CostCountText = nullptr;

  // Binds the row and draws its stock, amount, discount and price.
  void SetData(const BlackMarketData& row);
  void PushData(const BlackMarketData& row);
  void SetUI();
  // Pops the cell in.
  void DoAnimation();
  // The buy handler: a toast when sold out, an advert for advert goods, the
  // advert offer when the purse is short, else the confirmation.
  void OnBuyClick();
  void OnRecycle() override;

 protected:
  void Start() override;
};

// The grid of one goods set, three cells a row.
class UIBlackMarketItemContainer : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIBlackMarketItemContainer";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  engine::ui::GridLayoutGroup* SelfGlg = nullptr;
  engine::RectTransform* SelfRt = nullptr;
};

// The title of one goods set.
class UIBlackMarketItemNameBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIBlackMarketItemNameBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  engine::RectTransform* SelfRt = nullptr;
  LocalizationText* ItemNameText = nullptr;
  void SetData(std::string_view key);
  void ChangeNameTextKey(std::string_view key);
};

// The time to the next daily restock, above one goods set.
class UIBlackMarketTimeCountBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIBlackMarketTimeCountBar";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  engine::RectTransform* SelfRt = nullptr;
  MyText* TimeText = nullptr;
  void ChangeTimeText(std::string_view text);
};

// One good of the advert-milestone level on show.
class UIGMShopItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIGMShopItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  GMShopID ID = GMShopID::None;
  int index = 0;
  int Times = 0;
  RewardData rewardData;
  engine::RectTransform* Bg = nullptr;
  engine::ui::Image* imgBg = nullptr;
  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  MyButton* SelfBt = nullptr;
  MyText* txtName = nullptr;
  MyText* txtCount = nullptr;
  MyText* txtTimes = nullptr;
  MyText* txtDiamond = nullptr;
  engine::GameObject* objHasGet = nullptr;

  void Init(GMShopID level, int goods);
  // Draws the stock left today, the sold-out look and the price colour.
  void SetUI();
  bool HasGet() const;
  void OnRecycle() override;
  std::span<const EventID> HandledEvents() const override;

 protected:
  void Start() override;
  // Recolours the price when the diamonds change.
  void DoEvent(int eventID, const EventArgs& args) override;
};

class UIBlackMarketData : public UIPanelData {};

class UIBlackMarket : public UIBaseOf<UIBlackMarketData> {
 public:
  static constexpr std::string_view Name = "UIBlackMarket";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  using Item = UIBlackMarketItem;
  using GMShopItem = UIGMShopItem;
  static constexpr int kGMLevels = 7;
  // The two tabs: the catalogue and the advert milestones.
  static constexpr int kCatalogueTab = 0;
  static constexpr int kGMShopTab = 1;

  std::vector<UIBlackMarketItemNameBar*> nameBars;
  std::vector<UIBlackMarketTimeCountBar*> timeBars;
  std::vector<UIBlackMarketItemContainer*> containers;
  std::vector<Item*> items;
  std::vector<GMShopItem*> GMShopItems;
  int curGMLv = 0;

  // Shows one of the two pages and paints the tabs.
  TabScreen* Tabs = nullptr;
  engine::GameObject* BlackMarket = nullptr;
  engine::GameObject* GMShop = nullptr;
  MyButton* BlackMarketTab = nullptr;
  MyButton* GMShopTab = nullptr;
  MyButton* RefreshButton = nullptr;
  MyText* RefreshCountText = nullptr;
  engine::RectTransform* Content = nullptr;
  engine::ui::VerticalLayoutGroup* SvVlg = nullptr;
  MyButton* BackButton = nullptr;

  std::array<MyButton*, kGMLevels> TlgGMLv{};
  MyText* txtResetCd = nullptr;
  MyText* txtLevel = nullptr;
  engine::GameObject* Lock = nullptr;
  MyText* txtAdsTimes = nullptr;
  MyText* txtStateRewardDes = nullptr;
  MyButton* btnClaimStateReward = nullptr;
  engine::RectTransform* GMContent = nullptr;

  // The goods list is still being built (a widget a frame).
  bool IsBuilding() const { return build_.IsRunning(); }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;
  std::span<const EventID> HandledEvents() const override;

  void OnBlackMarketClick(bool isOn);
  void OnGMShopClick(bool isOn);
  // Every cell drawn again (after a refill).
  void ReFlushItems();
  void ReflushButtonUI();
  void OnGMLvClick(int level);
  void OnUnlockStateGMShopClick();
  void OnGMItemClick(GMShopItem* item);

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  engine::Routine InitPanelByRoutine();
  engine::Routine CreateItem(GMShopID level);
  engine::Routine LoopToReFlushTime();
  void RecycleAll();
  void ReflushBlackShop();
  void DrawGMLevel();
  engine::RoutineHandle loop_;
  engine::RoutineHandle build_;
  engine::RoutineHandle GMRoutine;
};

}  // namespace Ostrel
