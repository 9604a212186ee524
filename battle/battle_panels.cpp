#include "battle/battle_panels.h"

#include "battle/hud/ui_battle_preview.h"

namespace Ostrel {

namespace {

constexpr std::string_view kBattle = "battle";

// Caught while the numbers are up (they are gone after 0.8 s).
constexpr PanelEntry kBattlePanels[] = {
    ListedPanel<UIBattlePreview, UILevel::PopUI>(kBattle, 0.3f),
};

}  // namespace

PanelList BattlePanels() { return kBattlePanels; }

void RegisterBattlePanels() { RegisterPanels(kBattlePanels); }

}  // namespace Ostrel
