// The creators of the managers this library defines.
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/config/config_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"

namespace Ostrel {

// Expands the manager list once, pasting each entry's layer onto OSTREL_MANAGER_ to pick the macro
// that handles it.
void RegisterCoreManagers() {
#define OSTREL_MANAGER(Slot, Class, Layer) OSTREL_MANAGER_##Layer(Slot, Class)
#define OSTREL_MANAGER_core(Slot, Class) GameEntry::SetCreator<Class>(ManagerSlot::Slot);
// Entries of the other layers expand to nothing here; their macros must exist all the same, since
// a layer without one would not compile.
#define OSTREL_MANAGER_data(Slot, Class)
#define OSTREL_MANAGER_battle(Slot, Class)
#define OSTREL_MANAGER_flow(Slot, Class)
  OSTREL_MANAGERS(OSTREL_MANAGER)
}

}  // namespace Ostrel
