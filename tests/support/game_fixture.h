#pragma once
// Boots the whole game headless for a test (see RegistryFixture): every
// manager, the hooks between the layers, the developer tools (developer
// mode off), the launch on the first frame. Only the executables that link
// the developer tools can use it.
#include "devtools/devtools.h"
#include "support/registry_fixture.h"

namespace testsupport {

class GameFixture : public RegistryFixture {
 protected:
  void SetUp() override {
    Ostrel::InstallDevtools();
    RegistryFixture::SetUp();
  }

  Ostrel::GameEntry* Boot() {
    Ostrel::InstallDevtools();
    return RegistryFixture::Boot();
  }
};

}  // namespace testsupport
