// The titled stand-ins of screens still to come: each opens by its name
// through OpenPanel (the caller knows neither its class nor its subsystem),
// shows its title, and its close button closes it.
#include <gtest/gtest.h>

#include <string>

#include "core/format/util_extension.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_text.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

struct StandInCase {
  const char* name;
  const char* titleKey;
};

const StandInCase kStandIns[] = {
    {"UIVipCard", "特权卡"},
    {"UIGiftPack", "新手礼包"},
};

class StandInScreenTest : public FlowFixture, public ::testing::WithParamInterface<StandInCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
};

TEST_P(StandInScreenTest, OpensByNameShowsItsTitleAndClosesByItsButton) {
  const StandInCase& c = GetParam();
  const PanelID id = PanelIdNamed(c.name);
  ASSERT_NE(id, PanelID::None);
  ASSERT_NE(OpenPanel(id, UILevel::PopUI), nullptr);
  StepFrames(kFps / 2);
  EXPECT_TRUE(IsPanelShown(id));
  const std::string root = std::string("UIRoot/PopUI/") + c.name + "/Background/";
  engine::GameObject* title = FindWidget(root + "Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<MyText>()->text(), UtilExtension::AsLocalization(c.titleKey));

  ASSERT_TRUE(Click(root + "btnClose"));
  StepFrames(1);
  EXPECT_EQ(FindPanel(id), nullptr) << "the close button closes it";

  ASSERT_NE(OpenPanel(id, UILevel::PopUI), nullptr) << "and it opens again";
  ClosePanel(id);
  StepFrames(1);
  EXPECT_EQ(FindPanel(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(StandIns, StandInScreenTest, ::testing::ValuesIn(kStandIns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
