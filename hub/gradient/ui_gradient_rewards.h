#pragma once
// The tiered offers: one tab per current offer chain, the selected chain's
// cards claimed strictly in order (free, with adverts or with a purchase),
// and the time left until the chains start again at midnight. A pop-up over
// a dimmed background; a tap on it or the close button closes the panel.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "data/open_records.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "ids/live_ids.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
class ScrollRect;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class LocalizationText;
class MyButton;
class MyText;
class UIFullScreenPanel;
class UIGradientRewardsCard;
class UIGradientRewardsSelectIItem;
struct GradientPanelData;
struct GradientCardData;

class UIGradientRewards : public UIBaseOf<UIGradientRewardsData> {
 public:
  static constexpr std::string_view Name = "UIGradientRewards";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The art of each tab, by its position: the figure, the body, the title
  // bar and the countdown frame.
  struct TabArt {
    engine::Color npc, bg, topBar, timeContainer;
  };
  static constexpr std::size_t kTabs = 3;
  static const std::array<TabArt, kTabs>& Art();

  UIFullScreenPanel* Panel = nullptr;
  std::vector<UIGradientRewardsCard*> cards;
  int selectPanelIndex = 0;
  std::vector<UIGradientRewardsSelectIItem*> selectIItems;
  engine::ui::ToggleGroup* ToggleGroup = nullptr;
  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::ui::Image* Bg = nullptr;
  engine::ui::Image* NpcImg = nullptr;
  MyText* RebateCountText = nullptr;
  engine::ui::Image* TopBar = nullptr;
  LocalizationText* TitleName = nullptr;
  MyButton* CloseButton = nullptr;
  engine::RectTransform* SelectPanel = nullptr;
  engine::ui::Image* TimeContainer = nullptr;
  MyText* TimeText = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* LeftArrow = nullptr;
  MyButton* RightArrow = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  // Starts the countdown (it stops while the panel is hidden).
  void OnShow() override;
  void OnClose() override;

  // The chain of the selected tab; null when no chain is on offer.
  GradientPanelData* SelectedPanel() const;
  // Header, tabs and cards of the selected tab, the list back at its top.
  void ReflushUI();
  void ResetPanelUI();
  void ReflushSelectPanel();
  void ReflushItems();
  // The time to local midnight, "HH:MM:SS".
  void SetTimeText();
  void SelectItemsClickEvent(bool isOn, UIGradientRewardsSelectIItem* item);

  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::GradientNextLevel, EventID::LanguageChanged>;
  }

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void InitSelectIndex();
  void InitToCreateItems();
  UIGradientRewardsCard* CreatItem(GradientCardData* card);
  void AnimateCards();
  engine::Routine UpdateTimeByRoutine();
  engine::RoutineHandle timer_;
};

}  // namespace Ostrel
