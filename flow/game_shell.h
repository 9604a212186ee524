#pragma once
// What the shell's bars read and ask of the game: the wallet, the progress,
// the gates and the red dots of the data layer, and the screens above core.
#include "core/navigation/shell_hooks.h"

namespace Ostrel {

class GameShellHooks : public ShellHooks {
 public:
  double Coin() override;
  double Diamond() override;
  int CurEnergy() override;
  int EnergyLimit() override;
  bool IsFullEnergy() override;
  int NextEnergyRecoverySecond() override;
  float Power() override;
  int ChallengeTowerTicket() override;
  int NextChallengeTowerTicketRecoverySecond() override;
  double PetEgg() override;
  bool IsSystemUnlocked(GameSystemID id) override;
  int LevelMaxDay(int level) override;
  bool TabRedPoint(ENavigationBar tab) override;
  void OpenBuyReward(RewardID id, int price) override;
  void InvokeShopTopButton(int index) override;
};

// Registers the screens core opens by name and installs the hooks above.
void InstallShell();

}  // namespace Ostrel
