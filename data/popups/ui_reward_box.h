#pragma once
// The reward boxes: UIRewardBox previews everything a box can give;
// UIRewardSelectBox lists the same with one choice (the first to begin with)
// and, on Get, spends one box and grants the choice. Boxes by RewardType:
// 4 an artifact core of the player's choice (x30), 5 and 6 a statue of a pet
// of rarity 5 or 6.
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
class Image;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UIRewardBoxItem;
class UINode;

class UIRewardBoxData : public UIPanelData {
 public:
  ::Ostrel::RewardData RewardData;
};
class UIRewardSelectBoxData : public UIPanelData {
 public:
  ::Ostrel::RewardData RewardData;
};

// What a box of that kind can give, in table order (none for other kinds).
std::vector<RewardData> RewardBoxCandidates(const RewardData& box);

// The parts and the candidate list both popups share.
class UIRewardBoxBase : public UIBase {
 public:
  std::vector<UIRewardBoxItem*> BoxItems;
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  MyText* txtTitle = nullptr;
  MyButton* btnClose = nullptr;
  engine::ui::ToggleGroup* Rewards = nullptr;
  engine::RectTransform* Content = nullptr;

  void OnClose() override;

 protected:
  // Opens with the box: title, motion, the close button and one cell per candidate.
  void Open(const RewardData& box);
  virtual void FillCell(UIRewardBoxItem* cell, const RewardData& reward) = 0;
  // The shared layout: the preview shows the box itself (frame and icon),
  // the choose-one popup has the Get button.
  static void BuildBody(UINode& root, UIRewardBoxBase* panel, bool preview, MyButton** get, engine::ui::Image** frame,
                        engine::ui::Image** icon);
};

class UIRewardBox : public UIRewardBoxBase {
 public:
  static constexpr std::string_view Name = "UIRewardBox";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;

 protected:
  void FillCell(UIRewardBoxItem* cell, const RewardData& reward) override;
};

class UIRewardSelectBox : public UIRewardBoxBase {
 public:
  static constexpr std::string_view Name = "UIRewardSelectBox";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyButton* btnGet = nullptr;
  RewardData _selectReward;
  bool HasSelection() const { return hasSelection_; }

  void OnSelect(const RewardData& reward);
  // Spends one box, shows and grants the choice, closes. Without a box to
  // spend or a choice it grants nothing.
  void OnGetClick();

  void OnInit(const UIPanelDataPtr& data) override;

 protected:
  void FillCell(UIRewardBoxItem* cell, const RewardData& reward) override;

 private:
  RewardData box_;
  bool hasSelection_ = false;
};

}  // namespace Ostrel
