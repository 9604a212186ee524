#pragma once
// The opening of a batch of treasure chests: the chests are spent, drawn and
// granted together as the panel opens, so that whatever ends the panel early
// (a close, closing every panel, quitting) loses nothing. The chest's opening
// animation (unless skipped) and the cells popping in one by one only reveal
// what the player already has.
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/tables/reward_tables.h"
#include "ids/core_ids.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace fx {
class ParticleEffect;
}
namespace ui {
class Image;
class ScrollRect;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;
class UIReBuildLayout;
struct CollectionAlbumData;

// One drawn item: its frame, icon, amount and, for album pieces, the piece
// mark. A tap explains it: the album item's detail, or the owned amount.
class UIChestsDrawRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIChestsDrawRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 170;

  TreasureChestsData treasureChestsData{RewardID::None, 0};
  CollectionAlbumData* albumData = nullptr;
  RewardData rewardData;

  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* RewardIcon = nullptr;
  engine::GameObject* PieceIcon = nullptr;
  MyText* RewardCountText = nullptr;
  engine::fx::ParticleEffect* P1 = nullptr;

  void SetData(const TreasureChestsData& data);
  // "x{n}", nothing for 0 and 1.
  void SetCount(int n);
  // Shows the cell and pops its frame in; the sparkle plays once it is in.
  void DoAnimation();
  void ClickEvent();

  void OnRecycle() override;

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::Weak<MyButton> button_;
  int clickListener_ = 0;
};

class UIChestsDrawData : public UIPanelData {
 public:
  // Chest kind 0 to 4 (bronze, silver, gold, pet, diamond).
  int SelectIndex = 0;
  int DrawCount = 0;
  // Runs when the panel closes (the opener redraws itself).
  std::function<void()> CloseEvent;
};

class UIChestsDraw : public UIBaseOf<UIChestsDrawData> {
 public:
  static constexpr std::string_view Name = "UIChestsDraw";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::array<DataPointID, 5> _ids = {DataPointID::青铜宝箱, DataPointID::白银宝箱,
                                                      DataPointID::黄金宝箱, DataPointID::宠物宝箱,
                                                      DataPointID::钻石宝箱};
  // The pause between two cells and the hint's rise, in seconds.
  static constexpr float kCellInterval = 0.025f;
  static constexpr float kHintSeconds = 0.2f;

  engine::GameObject* Background = nullptr;
  engine::anim::SkeletonFigure* BoxFigure = nullptr;
  engine::GameObject* RewardBar = nullptr;
  MyText* ClickToCloseText = nullptr;
  UIReBuildLayout* SkipAniamtion = nullptr;
  engine::ui::Toggle* Toggle = nullptr;
  MyButton* SkipAnimationText = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  UIFullScreenPanel* NoClickMask = nullptr;

  // The background's click catcher, fetched on first use.
  UIFullScreenPanel* FullScreenPanel();
  engine::RectTransform* SvRt() const;

  // Spends the batch and counts it (task and analytics); false, with nothing
  // spent or counted, when the kind is unknown or the chests are not owned.
  bool UseKey();
  // The chest's animation, or with the skip switch on the reveal at once.
  void DoPlay();
  void InitButton();
  void InitMask();
  void DoAnimation();
  void DoDraw();
  void DrawItems();
  void RecycleAllItems();

  // The items of the batch, in the order they were drawn.
  const std::vector<TreasureChestsData>& Results() const { return results_; }
  // Every cell has popped in and the mask is gone.
  bool Revealed() const;
  std::vector<UIChestsDrawRewardItem*> Cells() const;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void Close();
  std::vector<TreasureChestsData> results_;
  bool entered_ = false;
  bool drawn_ = false;
};

}  // namespace Ostrel
