#pragma once
// A fresh process (store in memory, fixed seed) whose table store loads the
// shipped data, or a copy of it that the test has edited.
#include <gtest/gtest.h>

#include <memory>

#include "data/data_manager.h"
#include "data_fixture.h"
#include "engine/assets/data_folder.h"
#include "support/managers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace testsupport {

class TablesFixture : public RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }

  void TearDown() override {
    RegistryFixture::TearDown();
    engine::DataFolder::SetRoot(ShippedAssets());
    copy_.reset();
  }

  Ostrel::DataManager& Shipped() { return *testsupport::Manager<Ostrel::DataManager>(); }

  // Loads an edited copy; the edits usually break the data check, so the
  // load's error report is expected.
  template <class Edit>
  Ostrel::DataManager& Edited(Edit&& edit) {
    copy_ = std::make_unique<DataCopy>();
    edit(*copy_);
    engine::DataFolder::SetRoot(copy_->root());
    ExpectErrors quiet;
    return *testsupport::Manager<Ostrel::DataManager>();
  }

 private:
  std::unique_ptr<DataCopy> copy_;
};

}  // namespace testsupport
