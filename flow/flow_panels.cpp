/*
 * Keeps the game's panel tables in two ways: Lists holds a view of each module's table for code
 * that enumerates panels, and RegisterGamePanels calls each module's own registration. The flow
 * module's table is defined here too and joins both routes like the others.
 */
#include "flow/flow_panels.h"

#include <memory>
#include <vector>

#include "battle/battle_panels.h"
#include "core/core_panels.h"
#include "data/data_manager.h"
#include "data/data_panels.h"
#include "flow/start/ui_comic.h"
#include "flow/start/ui_five_star.h"
#include "flow/start/ui_loading.h"
#include "flow/start/ui_opening.h"
#include "flow/ui_new_system.h"
#include "hub/hub_panels.h"
#include "run/run_panels.h"
#include "screens/screens_panels.h"
#include "shop/shop_panels.h"

namespace Ostrel {

namespace {

constexpr std::string_view kFlow = "flow";

// Opener for a panel that needs a record before it can be shown. The record's system data is null
// when there is no data manager.
UIBase* OpenNewSystem() {
  auto record = std::make_shared<UINewSystemData>();
  DataManager* data = GameEntry::Data();
  record->GameSystemData = data ? data->GetGameSystemData(GameSystemID::商店) : nullptr;
  return OpenListedPanel<UINewSystem>(UILevel::PopUI, record);
}

// The table has static storage, so the views handed out by FlowPanels stay valid for the whole
// run.
constexpr PanelEntry kFlowPanels[] = {
    ListedPanel<UILoading, UILevel::PopUI>(kFlow),         ListedPanel<UIComic, UILevel::PopUI>(kFlow),
    ListedPanel<UIOpening, UILevel::PopUI>(kFlow),         ListedPanel<UIFiveStar, UILevel::PopUI>(kFlow),
    ListedPanel<UINewSystem>(kFlow, &OpenNewSystem, 2.2f),
};

}  // namespace

PanelList FlowPanels() { return kFlowPanels; }

void RegisterFlowPanels() { RegisterPanels(kFlowPanels); }

namespace {
// Built on first use, so callers do not depend on the initialisation order of globals.
std::vector<PanelList>& Lists() {
  static std::vector<PanelList> lists = {CorePanels(),    DataPanels(), BattlePanels(), RunPanels(),
                                         ScreensPanels(), ShopPanels(), HubPanels(),    FlowPanels()};
  return lists;
}
}  // namespace

// Views the vector's storage: a later AddGamePanelList may move it, so fetch the span again after
// adding.
std::span<const PanelList> GamePanelLists() { return Lists(); }

void AddGamePanelList(PanelList list) {
  // Lists are compared by the address of their table, so adding the same table twice has no
  // effect, while an equal copy elsewhere would count as new.
  for (PanelList added : Lists())
    if (added.data() == list.data()) return;
  Lists().push_back(list);
}

// Does not go through Lists, so a table added with AddGamePanelList is not registered by this
// call.
void RegisterGamePanels() {
  RegisterCorePanels();
  RegisterDataPanels();
  RegisterBattlePanels();
  RegisterRunPanels();
  RegisterScreensPanels();
  RegisterShopPanels();
  RegisterHubPanels();
  RegisterFlowPanels();
}

}  // namespace Ostrel
