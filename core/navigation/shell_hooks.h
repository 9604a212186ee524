#pragma once
// What the shell's bars need from the layers above core: the wallet and the
// progress they show, the gates of their tabs and shortcuts, the tabs' red
// dots, and the two actions that hand records to screens above (the ticket
// purchase and the shop's top page buttons). The game installs its own
// (flow); until then the bars read this default: an empty purse, every
// system locked, no red dot, and actions that do nothing.
#include <memory>

#include "core/navigation/navigation_types.h"
#include "ids/core_ids.h"
#include "ids/reward_ids.h"

namespace Ostrel {

class ShellHooks {
 public:
  virtual ~ShellHooks() = default;

  // ---- The purse and progress the resource bar shows
  virtual double Coin() { return 0; }
  virtual double Diamond() { return 0; }
  virtual int CurEnergy() { return 0; }
  virtual int EnergyLimit() { return 0; }
  virtual bool IsFullEnergy() { return true; }
  // Catches the refill up first, then gives the seconds to the next point.
  virtual int NextEnergyRecoverySecond() { return 0; }
  virtual float Power() { return 0; }
  virtual int ChallengeTowerTicket() { return 0; }
  // Catches the refill up first, then gives the seconds to the next ticket.
  virtual int NextChallengeTowerTicketRecoverySecond() { return 0; }
  virtual double PetEgg() { return 0; }

  // ---- Gates
  virtual bool IsSystemUnlocked(GameSystemID) { return false; }
  // The best day reached in the level (0 while never played).
  virtual int LevelMaxDay(int) { return 0; }

  // ---- The red dot of a tab, answered afresh at every read
  virtual bool TabRedPoint(ENavigationBar) { return false; }

  // ---- Actions on screens above core
  // The purchase pop-up for any number of one reward at a price in diamonds each.
  virtual void OpenBuyReward(RewardID, int) {}
  // Fires the open shop's top page button at that index, as a tap would;
  // nothing when no shop is open.
  virtual void InvokeShopTopButton(int) {}

  // The installed hooks (the default ones while none is installed).
  static ShellHooks& Get();
  // Null puts the default back.
  static void Install(std::shared_ptr<ShellHooks> hooks);
};

}  // namespace Ostrel
