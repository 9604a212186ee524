#pragma once
// Boots the whole game headless for a test (see RegistryFixture): every
// manager, the hooks between the layers, the launch on the first frame. Only
// the executables that link the game flow can use it.
#include "flow/game.h"
#include "support/registry_fixture.h"

namespace testsupport {

class GameFixture : public RegistryFixture {
 protected:
  void SetUp() override {
    Ostrel::InstallGame();
    RegistryFixture::SetUp();
  }

  Ostrel::GameEntry* Boot() {
    Ostrel::InstallGame();
    return RegistryFixture::Boot();
  }
};

}  // namespace testsupport
