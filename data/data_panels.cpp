#include "data/data_panels.h"

#include <memory>
#include <vector>

#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "data/data_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "data/popups/ui_new_traveler.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_box.h"
#include "data/shell/ui_guide_panels.h"
#include "data/shell/ui_navigation_bar.h"
#include "data/shell/ui_resource_bar.h"
#include "data/tables/traveler_tables.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

namespace {

constexpr std::string_view kData = "data";

RewardData TableReward(RewardID id, int amount) {
  RewardData r(id, amount);
  if (auto row = GameEntry::Data()->GetRewardData(id)) r.QualityLv = row->QualityLv;
  return r;
}

// Five rewards of every kind of cell: plain items, an SSR item of the top
// frame and an album statue, so the popup shows its taller body.
UIBase* OpenReward() {
  std::vector<RewardData> list = {
      TableReward(RewardID::金币, 12000),          TableReward(RewardID::钻石, 300),
      RewardData(EquipmentID::时空怀表, 1, 10),    TableReward(RewardID::装备强化石, 25),
      RewardData(CollectionAlbumID::神话小宝雕像),
  };
  return UIReward::ToShow(std::move(list));
}

template <class Panel, class Record>
UIBase* OpenBox(RewardID box) {
  auto record = std::make_shared<Record>();
  if (auto row = GameEntry::Data()->GetRewardData(box)) record->RewardData = *row;
  return GameEntry::UI()->OpenUI<Panel>(UILevel::PopUI, record);
}

UIBase* OpenRewardBox() { return OpenBox<UIRewardBox, UIRewardBoxData>(RewardID::神话宠物至宝箱); }
UIBase* OpenRewardSelectBox() { return OpenBox<UIRewardSelectBox, UIRewardSelectBoxData>(RewardID::自选神器核心); }

// The coin bubble, as a tap on a coin cell in the middle of the screen shows it.
UIBase* OpenOwnedTipBubble() {
  const engine::Vec2 centre = engine::ui::Canvas::ScreenSize() * 0.5f;
  return UIOwnedTipBubble::ToShowByScreenPoint(centre.x, centre.y, TableReward(RewardID::金币, 1));
}

// The tower ticket at 20 diamonds each, as the resource bar's ticket icon sells it.
UIBase* OpenBuyReward() {
  auto record = std::make_shared<UIBuyRewardData>();
  record->RewardID = RewardID::挑战之塔券;
  record->Price = 20;
  return GameEntry::UI()->OpenUI<UIBuyReward>(UILevel::PopUI, record);
}

// A hero of rarity 3, as the run's rescue event hands one over.
UIBase* OpenNewTraveler() {
  auto record = std::make_shared<UINewTravelerData>();
  record->TravelerData = GameEntry::Data()->GetTravelerData(TravelerID::大宗师);
  return GameEntry::UI()->OpenUI<UINewTraveler>(UILevel::PopUI, record);
}

// A finger over the middle of the screen, as a guide points it at a widget.
UIBase* OpenFinger() {
  UIFinger* finger = GameEntry::UI()->OpenUI<UIFinger>(UILevel::CanvasPanel);
  if (finger) finger->PointAt({0, 0, 0}, true);
  return finger;
}

constexpr PanelEntry kDataPanels[] = {
    ListedPanel<UIReward>(kData, &OpenReward),
    ListedPanel<UIRewardBox>(kData, &OpenRewardBox),
    ListedPanel<UIRewardSelectBox>(kData, &OpenRewardSelectBox),
    ListedPanel<UIOwnedTipBubble>(kData, &OpenOwnedTipBubble),
    ListedPanel<UIBuyReward>(kData, &OpenBuyReward),
    ListedPanel<UINewTraveler>(kData, &OpenNewTraveler),
    // The shell as the loading screen opens it: the home tab with its screen and the resource bar.
    ListedPanel<UINavigationBar, UILevel::CanvasPanel>(kData),
    ListedPanel<UIResourceBar, UILevel::CanvasPanel>(kData),
    ListedPanel<UIGuideMask, UILevel::CanvasPanel>(kData),
    ListedPanel<UIFinger>(kData, &OpenFinger),
};

}  // namespace

PanelList DataPanels() { return kDataPanels; }

void RegisterDataPanels() { RegisterPanels(kDataPanels); }

}  // namespace Ostrel
