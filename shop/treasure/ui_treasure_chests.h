#pragma once
// The treasure-chest tab screen: it opens from its tab at the common layer
// and is hidden when another tab is chosen. The player picks a chest kind,
// opens a batch of the owned chests (or watches an advert for a batch when
// none is left), follows the point treasury and claims its bonus chests.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/managers/treasure_chests_manager.h"

namespace Ostrel {

class MyButton;
class MyText;

class UITreasureChestsData : public UIPanelData {};

class UITreasureChests : public UIBaseOf<UITreasureChestsData> {
 public:
  static constexpr std::string_view Name = "UITreasureChests";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr std::array<std::string_view, 5> BoxNames = {"青铜宝箱", "白银宝箱", "黄金宝箱", "宠物宝箱",
                                                               "钻石宝箱"};

  std::array<MyButton*, 5> boxButtons{};
  std::array<MyText*, 5> boxCounts{};
  int selectIndex = 0;
  MyText* ChestName = nullptr;
  MyText* ProgressCountText = nullptr;
  MyButton* RewardButton = nullptr;
  MyButton* RuleButton = nullptr;
  MyButton* OpenButton = nullptr;
  MyText* OpenButtonText = nullptr;
  MyButton* AdButton = nullptr;
  MyText* AdButtonText = nullptr;
  MyText* ResultText = nullptr;

  // The batch one press opens: all of up to 9 owned, else 10, and 50 from 51 on.
  int GetOpenCount() const;
  void Select(int kind);
  void RefreshUI();
  // Spends count chests of the selected kind and opens them; false (nothing
  // spent) when fewer are owned.
  bool OpenChests(int count);
  // The items of the last batch opened.
  const std::vector<TreasureChestsData>& LastItems() const { return lastItems_; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnShow() override;
  void OnHide() override;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshDataUI>; }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void ShowResult();
  // Lists the selected chest's prizes where the results show.
  void ShowPrizePool();
  void ShowItems(const std::vector<TreasureChestsData>& items, bool sum);
  std::vector<TreasureChestsData> lastItems_;
};

}  // namespace Ostrel
