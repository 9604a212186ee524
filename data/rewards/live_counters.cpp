// The pickaxe and carnival-point counts that granting adds to.
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "ids/core_ids.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/mining_manager.h"

namespace Ostrel {

namespace {
GameDataManager& Store() { return *GameEntry::GameData(); }
constexpr const char* kActivityKey = "CarnivalManager_Activity";
}  // namespace

int MiningManager::MaxCount() const {
  return Store().GetBool("Product" + std::string(IdName(MyIAPID::挖矿卡)), false) ? 100 : 60;
}
int MiningManager::NowCount() const { return Store().GetInt("NowCount", MaxCount()); }
void MiningManager::SetNowCount(int value) {
  Store().SetInt("NowCount", value);
  EventManager::Send(EventID::CheckRedPoint);
}

int CarnivalManager::Activity() {
  if (!Store().HasKey(kActivityKey)) Store().SetInt(kActivityKey, 0);
  return Store().GetInt(kActivityKey, 0);
}
void CarnivalManager::SetActivity(int value) { Store().SetInt(kActivityKey, value); }

}  // namespace Ostrel
