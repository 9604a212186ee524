#pragma once
// The shop's real-money offers: a row per diamond pack, with its bonus badge
// until the pack has been bought once, and a card per chapter pack the
// player has reached, with its rewards. A tap asks the store; the rewards
// come with the purchase.
#include <array>
#include <string_view>
#include <vector>

#include "core/kernel/event_args.h"
#include "core/pool/pool_obj.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/component.h"
#include "ids/core_ids.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyButton;
class MyText;
struct MyIAPData;

namespace UI::UiShop {

class TopUpItem : public engine::Component {
 public:
  MyButton* _selfBt = nullptr;
  const MyIAPData* myIAPData = nullptr;
  MyText* RewardCountText = nullptr;
  engine::ui::Image* RewardIcon = nullptr;
  MyText* DesText = nullptr;
  MyText* CostText = nullptr;
  engine::GameObject* FirstContainer = nullptr;
  MyText* FirstText = nullptr;

  // Binds and draws a diamond pack row; from then on the row follows the
  // purchase results, shown or not.
  void SetData(const MyIAPData& data);
  void ButtonClickEvent();
  MyIAPID Product() const { return id_; }

 protected:
  void OnDestroy() override;

 private:
  void DoEvent(int eventID, const EventArgs& args);
  void RefreshFirst();

  MyIAPID id_ = MyIAPID::None;
  bool listening_ = false;
};

}  // namespace UI::UiShop

// One reward slot of a chapter pack card.
class UIShopRewardItem : public engine::Component {
 public:
  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  MyText* txtCount = nullptr;

  void Init(const RewardData& data);
};

class UIShopChapterPackItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIShopChapterPackItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kSlots = 4;

  MyText* txtTitle = nullptr;
  std::array<UIShopRewardItem*, kSlots> Items{};
  MyText* txtPrice = nullptr;
  MyButton* BuyButton = nullptr;
  MyIAPID IAPID = MyIAPID::None;
  std::vector<RewardData> _rewards;

  // Chapter `index`'s pack, sold by the row `data`.
  void Init(int index, const MyIAPData& data);
  void OnClick();

 private:
  bool wired_ = false;
};

}  // namespace Ostrel
