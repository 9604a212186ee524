#pragma once
// What a treasure chest kind can give: its rule text and a grid of every
// prize of its pool, in the manager's order, filled one cell a frame. It
// draws and grants nothing.
#include <array>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/managers/treasure_chests_manager.h"
#include "data/tables/reward_tables.h"
#include "engine/routine/routine.h"

namespace engine {
class RectTransform;
namespace ui {
class GridLayoutGroup;
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIFullScreenPanel;
struct CollectionAlbumData;

// One prize: its frame, icon and bare amount (no "x"), with the piece mark
// for album pieces; a tap explains it as a result cell does.
class UIChestsBonusPreviewRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIChestsBonusPreviewRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr float kSize = 156.88f;

  TreasureChestsData treasureChestsData{RewardID::None, 0};
  CollectionAlbumData* albumData = nullptr;
  RewardData rewardData;

  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* Icon = nullptr;
  engine::GameObject* PieceIcon = nullptr;
  MyText* CountText = nullptr;

  void SetData(const TreasureChestsData& data);
  void ClickEvent();

  void OnRecycle() override;

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::Weak<MyButton> button_;
  int clickListener_ = 0;
};

class UIChestsBonusPreviewData : public UIPanelData {
 public:
  int SelectIndex = 0;
};

class UIChestsBonusPreview : public UIBaseOf<UIChestsBonusPreviewData> {
 public:
  static constexpr std::string_view Name = "UIChestsBonusPreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::array<std::string_view, 5> _ruleDesList = {"青铜奖励规则", "白银奖励规则", "黄金宝箱规则",
                                                                   "宠物宝箱规则", "钻石宝箱规则"};
  static constexpr int kColumns = 5;

  int selectIndex = 0;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  MyText* RewardRulesDes = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;

  // The mask's click catcher and the grid's layout.
  UIFullScreenPanel* Panel() const;
  engine::ui::GridLayoutGroup* SvGlg() const;

  void Init();
  void InitData();
  void InitButtonClickEvent();
  void InitText();
  engine::Routine InitItemByRoutine();
  // Fills the grid again from the start.
  void InitItems();
  // The content's height for n prizes: whole rows of cells and spacing, and
  // the grid's margins.
  float ContentHeight(int n) const;
  std::vector<UIChestsBonusPreviewRewardItem*> Cells() const;
  bool IsFilling() const { return fill_.IsRunning(); }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void Close();
  engine::RoutineHandle fill_;
};

}  // namespace Ostrel
