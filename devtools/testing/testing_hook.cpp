/*
 * Puts a testing button on four screens as they open. InstallTestingButtons registers a root scene
 * maker, which in developer mode hands OnPanelOpened to the UI manager. The hook picks a menu by
 * panel type and passes its ownership to a new button on the panel's game object; other panels are
 * left alone.
 */
#include "devtools/testing/testing_hook.h"

#include <memory>
#include <typeinfo>

#include "core/kernel/game_entry.h"
#include "core/kernel/root_scene.h"
#include "core/ui/ui_manager.h"
#include "devtools/dev_mode.h"
#include "devtools/testing/testing_menus.h"
#include "devtools/testing/ui_testing_button.h"
#include "hub/carnival/ui_carnival.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "shop/gacha/ui_gacha.h"
#include "shop/treasure/ui_treasure_chests.h"

namespace Ostrel {

namespace {

// Compares the exact runtime type, so a class derived from one of these screens gets no menu.
std::unique_ptr<IuiTestingButtonInstance> MenuFor(const UIBase& panel) {
  const std::type_info& t = typeid(panel);
  if (t == typeid(UICarnival)) return std::make_unique<UICarnivalTesting>();
  if (t == typeid(UIArtifact)) return std::make_unique<UIArtifactTesting>();
  if (t == typeid(UITreasureChests)) return std::make_unique<UITreasureChestsTesting>();
  if (t == typeid(UIGacha)) return std::make_unique<UIGachaTesting>();
  return nullptr;
}

void OnPanelOpened(UIBase* panel) {
  if (!panel || !DevMode::On()) return;
  std::unique_ptr<IuiTestingButtonInstance> menu = MenuFor(*panel);
  if (!menu) return;
  UITestingButton* button = UITestingButton::Create(panel->gameObject(), std::move(menu));
  button->_isEditor = true;
}

}  // namespace

void InstallTestingButtons() {
  AddRootSceneMaker([] {
    if (DevMode::On()) GameEntry::UI()->SetOpenHook(&OnPanelOpened);
  });
}

}  // namespace Ostrel
