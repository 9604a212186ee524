// The wallet items of DataManager: store-backed amounts with their add and
// use operations. Nothing is cached: every read goes to the store.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/task_manager.h"
#include "data/rewards/reward_numbers.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

void Announce(bool refreshUI, bool redPoint) {
  if (refreshUI) EventManager::Send(EventID::RefreshDataUI);
  if (redPoint) EventManager::Send(EventID::CheckRedPoint);
}

// A non-finite amount would poison the balance for good.
bool AcceptAdd(std::string_view item, double value) {
  if (std::isfinite(value)) return true;
  engine::log::Errorf("{}增加数量无效:{}", item, value);
  return false;
}

// Refuses a spend of zero or less, or one the balance cannot cover (NaN is
// neither above zero nor covered). The shortfall message is left to the
// caller, which may open its own pop-up instead.
enum class SpendVerdict { Ok, BadAmount, Short };
SpendVerdict CheckSpend(std::string_view item, double value, double owned) {
  if (!(value > 0) || !std::isfinite(value)) {
    engine::log::Warningf("{}消耗数量无效:{}", item, value);
    return SpendVerdict::BadAmount;
  }
  return value > owned ? SpendVerdict::Short : SpendVerdict::Ok;
}

// Coins gained and spent and pet stones spent count toward album achievements.
void CountDeed(CollectionAchievement kind, double amount) {
  if (CollectionManager* collection = GameEntry::Collection())
    collection->CompleteAchievement(kind, ToWholeCount(amount));
}

}  // namespace

void DataManager::OpenShortfallPopup(Shortfall what) {
  switch (what) {
    case Shortfall::Energy: OpenPanel(PanelID::UIBuyEnergy, UILevel::PopUI); break;
    case Shortfall::Coin: OpenPanel(PanelID::UIGetCoinByAds, UILevel::PopUI); break;
    case Shortfall::Diamond: OpenPanel(PanelID::UIGetDiamondByAds, UILevel::PopUI); break;
  }
}

#define OSTREL_WALLET_PROPERTY(Prop, Key, Default, AddOp, UseOp, RedPoint)                                     \
  double DataManager::Prop() const {                                                                           \
    return Store().GetDouble(Key, Default, -GameDataManager::kLargestAmount, GameDataManager::kLargestAmount); \
  }                                                                                                            \
  void DataManager::Set##Prop(double value) { Store().SetDouble(Key, value); }
OSTREL_WALLET_ITEMS(OSTREL_WALLET_PROPERTY)
#undef OSTREL_WALLET_PROPERTY

// Add: write, then RefreshDataUI when asked, then CheckRedPoint for the
// items the red points watch (whatever needRefreshUI says).
#define OSTREL_WALLET_ADD(Prop, Key, Default, AddOp, UseOp, RedPoint)                                   \
  void DataManager::AddOp(double value, bool needRefreshUI) {                                           \
    if (!AcceptAdd(#Prop, value)) return;                                                               \
    Set##Prop(Prop() + value);                                                                          \
    if constexpr (std::string_view(#Prop) == "Coin") CountDeed(CollectionAchievement::获得金币, value); \
    Announce(needRefreshUI, RedPoint);                                                                  \
  }
OSTREL_WALLET_ITEMS(OSTREL_WALLET_ADD)
#undef OSTREL_WALLET_ADD

// The materials, keys and chests all spend the same way.
#define OSTREL_WALLET_USE(Prop, Key, Default, AddOp, UseOp, RedPoint)                                              \
  bool DataManager::UseOp(double value) {                                                                          \
    switch (CheckSpend(#Prop, value, Prop())) {                                                                    \
      case SpendVerdict::BadAmount: return false;                                                                  \
      case SpendVerdict::Short: engine::log::Warningf("{}不足,需要{},拥有{}", #Prop, value, Prop()); return false; \
      case SpendVerdict::Ok: break;                                                                                \
    }                                                                                                              \
    Set##Prop(Prop() - value);                                                                                     \
    if constexpr (std::string_view(#Prop) == "PetStone") CountDeed(CollectionAchievement::消耗灵石, value);        \
    Announce(true, RedPoint);                                                                                      \
    return true;                                                                                                   \
  }
OSTREL_WALLET_MATERIALS(OSTREL_WALLET_USE)
#undef OSTREL_WALLET_USE

bool DataManager::UseCoin(double value) {
  switch (CheckSpend("Coin", value, Coin())) {
    case SpendVerdict::BadAmount: return false;
    case SpendVerdict::Short: OpenShortfallPopup(Shortfall::Coin); return false;
    case SpendVerdict::Ok: break;
  }
  SetCoin(Coin() - value);
  CountDeed(CollectionAchievement::消耗金币, value);
  Announce(true, true);
  return true;
}

bool DataManager::UseDiamond(double value) {
  switch (CheckSpend("Diamond", value, Diamond())) {
    case SpendVerdict::BadAmount: return false;
    case SpendVerdict::Short: OpenShortfallPopup(Shortfall::Diamond); return false;
    case SpendVerdict::Ok: break;
  }
  GameEntry::SDK()->SendEvent(DataPointID::钻石消耗, {value});
  SetDiamond(Diamond() - value);
  if (TaskManager* tasks = GameEntry::Task()) {
    // Whole diamonds only; a sum past the int range counts as the largest.
    tasks->CompleteTask(TaskID::消耗钻石, static_cast<int>(std::min(value, static_cast<double>(INT_MAX))));
  }
  Announce(true, false);
  return true;
}

}  // namespace Ostrel
