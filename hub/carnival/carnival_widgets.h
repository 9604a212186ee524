#pragma once
// The parts of the carnival screen: the day tab, the task card with its
// reward icons, the activity bar with its milestone chests and the final
// equipment prize, and the tip layer that names what a chest holds. The
// cards and chests claim for themselves and tell the screen through the
// event bus what to draw again.
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/pool/pool_obj.h"
#include "data/tables/reward_tables.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "ids/equipment_ids.h"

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
class UIEquipItem;
class UIFullScreenPanel;
class UINaughtyGhost;
struct CarnivalCardData;
struct CarnivalDayData;
struct EquipmentData;

namespace UI::UICarnival {

// One of the seven day tabs. type: 0 selected, 1 open, 2 locked.
class UICarnivalDayItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICarnivalDayItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  int type = 2;
  int day = 0;
  const CarnivalDayData* carnivalDayData = nullptr;
  MyButton* NoSelectBg = nullptr;
  engine::GameObject* SelectBg = nullptr;
  MyText* DayText = nullptr;
  engine::GameObject* LockMask = nullptr;
  engine::GameObject* RedPoint = nullptr;

  void SetData(const CarnivalDayData* data, int nDay, int nType);
  // Draws a state (0, 1 or 2) without taking it as the tab's type.
  void ChangeState(int t);
  void ToSelect(bool b);
  void AddClickEvent(std::function<void()> action);
  // Runs the click listeners as a tap on the tab would.
  void Invoke();

  void OnRecycle() override;

 private:
  std::vector<std::function<void()>> clicks_;
};

// One reward of a card, or the reward inside the tip bubble.
class UICarnivalRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICarnivalRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 120;

  RewardData rewardData;
  MyButton* _selfBt = nullptr;
  engine::ui::Image* _selfImage = nullptr;
  engine::RectTransform* _iconRt = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* ValueCountText = nullptr;
  engine::GameObject* Bg = nullptr;

  void SetData(const RewardData& reward);

 protected:
  void Start() override;
};

// One task card of the selected day.
class UICarnivalCard : public PoolObj {
 public:
  static constexpr std::string_view Name = "UICarnivalCard";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kWidth = 920;
  static constexpr float kHeight = 230;

  float animationTime = 0.2f;
  const CarnivalCardData* carnivalCardData = nullptr;
  std::vector<UICarnivalRewardItem*> items;
  engine::RoutineHandle _initItems;
  MyButton* _bt = nullptr;
  MyText* TaskName = nullptr;
  MyText* CountText = nullptr;
  engine::RectTransform* ScrollView = nullptr;
  engine::ui::Image* InteractionButton = nullptr;
  MyText* InteractionText = nullptr;
  engine::GameObject* DoneMask = nullptr;
  engine::RectTransform* Container = nullptr;
  engine::GameObject* RedPoint = nullptr;

  void SetData(const CarnivalCardData* row);
  void SetUI(const CarnivalCardData* row);
  // Out of view to the right, then slid back in.
  void DoAnimationStart();
  void DoAnimation();
  // The tap on the button: claim when ready, go when in progress.
  void OnInteraction();

  void OnRecycle() override;

 protected:
  void Start() override;

 private:
  engine::Routine InitItems();
  void RecycleItems();
};

// A milestone chest on the activity bar; index is its milestone (1 to 4).
class ValueBarRewardItem : public BehaviourEx {
 public:
  RewardData rewardData;
  engine::ui::Image* _selfImg = nullptr;
  MyButton* _selfBt = nullptr;
  engine::RectTransform* _selfRt = nullptr;
  UINaughtyGhost* _ghost = nullptr;
  int index = 0;
  bool canGet = false;
  std::string_view _iconName = "Img_gojnh_box";

  void SetData(const RewardData& reward);
  // Claimed, claimable (wobbling) or closed, from the manager's flags.
  void SetState();
  void OnClick();

 protected:
  void Start() override;
  void OnDestroyed() override;
};

// The activity bar: the fill, the number, four chests and the equipment prize
// of the fifth milestone.
class ProgressBar : public BehaviourEx {
 public:
  EquipmentID equipmentID = EquipmentID::复活战袍;
  int equipmentRare = 3;
  engine::ui::Image* ValueBar = nullptr;
  engine::RectTransform* ValueBarList = nullptr;
  MyText* ValueText = nullptr;
  // Where the equipment cell goes; the cell is taken from its pool on the
  // first SetData and given back by ReleaseEquipItem (the panel's close).
  engine::RectTransform* EquipHolder = nullptr;
  UIEquipItem* EquipItem = nullptr;
  // The prize as shown: a copy of the table row under the preview GUID.
  std::shared_ptr<EquipmentData> equipment;

  const std::vector<ValueBarRewardItem*>& Items();
  void SetData();
  // The tap on the equipment: the prize once it is reached, else its preview.
  void OnFinalRewardClick();
  void ReleaseEquipItem();

 private:
  std::vector<ValueBarRewardItem*> _items;
  bool itemsFound_ = false;
};

// The bubble that names a chest's reward.
class ItemTipBubble : public BehaviourEx {
 public:
  engine::RectTransform* _selfRt = nullptr;
  engine::RectTransform* _fatherRt = nullptr;
  UICarnivalRewardItem* RewardItem = nullptr;

  // Placed over the point (the UI world coordinates of a widget) and popped in.
  void ToShow(engine::Vec3 worldPosition, const RewardData* reward);
  void DoAnimation();
  void SetData(const RewardData& reward);

 protected:
  void OnDestroyed() override;
};

// The layer of the tip bubble: a tap anywhere on it hides it.
class TipMask : public BehaviourEx {
 public:
  RewardData rewardData;
  UIFullScreenPanel* _fullScreenPanel = nullptr;
  ItemTipBubble* TipBubble = nullptr;

  void ToShow(engine::Vec3 position, const RewardData& reward);
  void Hide();
  void SetData(const RewardData& reward) { rewardData = reward; }

 protected:
  void Start() override;
};

}  // namespace UI::UICarnival

}  // namespace Ostrel
