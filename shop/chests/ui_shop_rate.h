#pragma once
// The odds of one shop chest: a card per quality group with the group's
// share, and in it a cell per possible result with its own odds. The cells
// are made one a frame after the pop-up opens; closing it stops that and
// gives every cell back to its pool. While the pop-up scales in, the list
// is held at its top.
#include <array>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
class GridLayoutGroup;
class VerticalLayoutGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
struct EquipmentData;
struct RewardData;
struct ShopDrawData;

class UIShopRateData : public UIPanelData {
 public:
  // 1 Rare, 2 Gold, 3 Silver; anything else shows the limited pool.
  int PrizePoolType = 0;
};

// One quality group: its name, its share and the grid of its cells.
class UIShopOddsEquipCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIShopOddsEquipCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The group names a pool uses, by frame index.
  static constexpr std::array<std::string_view, 6> kNames = {"S级史诗", "史诗", "稀有", "优秀", "普通", "道具"};
  static constexpr float kHeaderHeight = 110;
  static constexpr float kCellHeight = 175;
  static constexpr int kColumns = 5;

  engine::ui::Image* QualityContainer = nullptr;
  MyText* QualityText = nullptr;
  engine::GameObject* SuperIcon = nullptr;
  MyText* CardRateDes = nullptr;
  engine::RectTransform* EquipList = nullptr;

  // False (logged) for a name outside kNames.
  bool SetData(std::string_view name, float odds);
  // Grows the grid, and the card with it, to hold count cells.
  void ResetSize(int count);

 private:
  engine::ui::GridLayoutGroup* grid();
  engine::ui::GridLayoutGroup* _grid = nullptr;
};

// One possible result: an equipment row at a quality, or a material.
class UIShopRateItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIShopRateItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* RateText = nullptr;
  MyText* Count = nullptr;
  engine::ui::Image* QualityFrame = nullptr;
  MyButton* SelfBt = nullptr;
  engine::ui::Image* EquipIcon = nullptr;
  engine::GameObject* EquipSuperIcon = nullptr;
  engine::ui::Image* EquipTypeContainer = nullptr;
  engine::ui::Image* EquipType = nullptr;
  engine::RectTransform* TipPos = nullptr;

  void SetData(const ShopDrawData& entry);
  void SetData(const EquipmentData& row, int quality);
  // rewardType 0: enhancement stones, 1: drawings.
  void SetData(int rewardType, int count);

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;

 private:
  void Forget();
};

class UIShopRate : public UIBaseOf<UIShopRateData> {
 public:
  static constexpr std::string_view Name = "UIShopRate";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* CardContent = nullptr;
  engine::RectTransform* RuleText = nullptr;

  bool _needLockPosY = false;
  // The cells made for this opening, in the order made.
  std::vector<UIShopRateItem*> items;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  bool IsBuilding() const { return build_.IsRunning(); }

 private:
  engine::Routine LockAnchorPosY();
  engine::Routine InitToParseType();
  engine::ui::VerticalLayoutGroup* ContentVlg();

  engine::RoutineHandle lock_;
  engine::RoutineHandle build_;
};

}  // namespace Ostrel
