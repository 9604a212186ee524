#include "flow/live_places.h"

#include "core/kernel/game_entry.h"
#include "core/ui/ui_manager.h"
#include "data/managers/task_manager.h"
#include "hub/black_market/ui_black_market.h"
#include "hub/carnival/ui_carnival.h"
#include "hub/tasks/ui_task.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_list.h"

namespace Ostrel {

namespace {

void Open(LivePlace place) {
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  switch (place) {
    case LivePlace::BlackMarket: ui->OpenUI<UIBlackMarket>(UILevel::PopUI); break;
    case LivePlace::ChallengeTower: ui->OpenUI<UIChallengeTower>(UILevel::PopUI); break;
    case LivePlace::Pet: ui->OpenUI<UIPet>(UILevel::PopUI); break;
    case LivePlace::PetList: ui->OpenUI<UIPetList>(UILevel::PopUI); break;
    case LivePlace::Collectible: ui->OpenUI<UICollectible>(UILevel::PopUI); break;
    // The events hub has no screen yet: its jumps end on the tab.
    default: break;
  }
}

void Close(LivePlace place) {
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  switch (place) {
    case LivePlace::Task: ui->CloseUI<UITask>(); break;
    case LivePlace::Carnival: ui->CloseUI<UICarnival>(); break;
    // The capsule machine and its event tasks close themselves once they exist.
    default: break;
  }
}

}  // namespace

void InstallLivePlaces() { TaskManager::SetPlaceHooks({&Open, &Close}); }

}  // namespace Ostrel
