/*
 * Connects the bars of the core shell to the rest of the game. GameShellHooks holds no state: each
 * reading is fetched from the data layer's managers at the moment it is asked for, with a neutral
 * answer when the manager is absent, and its two actions open a purchase pop-up or press a button
 * in the shop. InstallShell registers the panels, hands over the hooks and sets the back handler.
 */
#include "flow/game_shell.h"

#include <memory>

#include "core/kernel/game_entry.h"
#include "core/navigation/navigation_bar_manager.h"
#include "core/ui/panel_registry.h"
#include "core/ui/ui_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/popups/ui_buy_reward.h"
#include "engine/app/app.h"
#include "flow/standins/ui_home.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/popups/ui_buy_energy.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/role/ui_role_rule.h"
#include "screens/hero/talents/ui_talent.h"
#include "shop/chests/ui_shop.h"
#include "shop/treasure/ui_treasure_chests.h"

namespace Ostrel {

namespace {
DataManager* Data() { return GameEntry::Data(); }
}  // namespace

double GameShellHooks::Coin() { return Data() ? Data()->Coin() : 0; }
double GameShellHooks::Diamond() { return Data() ? Data()->Diamond() : 0; }
int GameShellHooks::CurEnergy() { return Data() ? Data()->CurEnergy() : 0; }
int GameShellHooks::EnergyLimit() { return Data() ? Data()->EnergyLimit() : 0; }
// Without data, energy counts as full although CurEnergy and EnergyLimit both read 0, so a caller
// sees nothing left to recover.
bool GameShellHooks::IsFullEnergy() { return !Data() || Data()->IsFullEnergy(); }
int GameShellHooks::NextEnergyRecoverySecond() { return Data() ? Data()->NextEnergyRecoverySecond() : 0; }
float GameShellHooks::Power() { return GameEntry::PlayerData() ? GameEntry::PlayerData()->Power() : 0; }
int GameShellHooks::ChallengeTowerTicket() { return Data() ? Data()->ChallengeTowerTicket() : 0; }
int GameShellHooks::NextChallengeTowerTicketRecoverySecond() {
  return Data() ? Data()->NextChallengeTowerTicketRecoverySecond() : 0;
}
double GameShellHooks::PetEgg() { return Data() ? Data()->PetEgg() : 0; }

// An id without a row counts as locked, just as when there is no data manager.
bool GameShellHooks::IsSystemUnlocked(GameSystemID id) {
  GameSystemData* row = Data() ? Data()->GetGameSystemData(id) : nullptr;
  return row && row->IsUnlock();
}

// Gives 0 when there is no level manager.
int GameShellHooks::LevelMaxDay(int level) {
  return GameEntry::Level() ? GameEntry::Level()->GetLevelMaxDay(level) : 0;
}

bool GameShellHooks::TabRedPoint(ENavigationBar tab) {
  const RedPointManager* red = GameEntry::RedPoint();
  if (!red) return false;
  // The switch has no default, which lets a compiler warn when a new tab is added without a case.
  // A value outside the listed tabs falls through to false.
  switch (tab) {
    case ENavigationBar::Shop: return red->IsShowShopRedPoint();
    case ENavigationBar::Equipment: return red->IsShowEquipRedPoint();
    case ENavigationBar::Home: return red->IsShowHomeRedPoint();
    case ENavigationBar::Talent: return red->IsShowTalentRedPoint();
    case ENavigationBar::Chests: return red->IsShowTreasureChestsRedPoint();
  }
  return false;
}

// The reward and its price travel in the record, which the pop-up shares, so it stays alive after
// this call returns. The UI manager must already exist.
void GameShellHooks::OpenBuyReward(RewardID id, int price) {
  auto record = std::make_shared<UIBuyRewardData>();
  record->RewardID = id;
  record->Price = price;
  GameEntry::UI()->OpenUI<UIBuyReward>(UILevel::PopUI, record);
}

// Does nothing when there is no shop panel or the index is out of range: with three buttons, 0 to
// 2 press one, while -1 and 3 are ignored. The size is cast to int so that the comparison stays
// signed.
void GameShellHooks::InvokeShopTopButton(int index) {
  UIShop* shop = GameEntry::UI()->GetUI<UIShop>();
  if (shop && index >= 0 && index < static_cast<int>(shop->topButtonList.size())) shop->topButtonList[index]->Invoke();
}

void InstallShell() {
  PanelRegistry::Register<UIShop>();
  PanelRegistry::Register<UIEquip>();
  PanelRegistry::Register<UIHome>();
  PanelRegistry::Register<UITalent>();
  PanelRegistry::Register<UITreasureChests>();
  PanelRegistry::Register<UIBuyEnergy>();
  PanelRegistry::Register<UIBlackMarket>();
  PanelRegistry::Register<UIRoleRule>();
  ShellHooks::Install(std::make_shared<GameShellHooks>());
  // Esc on the desktop: the top pop-up goes, else the current screen's bars come back.
  engine::App::Get().SetBackHandler([] {
    // The manager is looked up at each press, so the handler can be set before it exists and does
    // nothing until then.
    if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->Back();
  });
}

}  // namespace Ostrel
