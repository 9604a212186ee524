// The game's panel lists: every PanelID has its operations in the installed
// game, and every listed panel opens from its own template at its usual
// layer, is found under its id, lives through a few frames and closes by it.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/ui/open_panel.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "flow/flow_panels.h"
#include "flow_fixture.h"

namespace Ostrel {
// Test names and failure messages show the panel, not the entry's bytes.
void PrintTo(const PanelEntry& entry, std::ostream* os) { *os << entry.subsystem << "/" << entry.name; }
}  // namespace Ostrel

namespace flowtest {
namespace {

std::vector<PanelEntry> ListedPanels() {
  std::vector<PanelEntry> all;
  for (PanelList list : GamePanelLists()) all.insert(all.end(), list.begin(), list.end());
  return all;
}

// The test program installs the game before any test runs, as the game does at start.
TEST(PanelLists, EveryPanelIdHasItsOperationsInTheInstalledGame) {
  for (int i = 1; i <= IdCount<PanelID>(); ++i)
    EXPECT_TRUE(HasPanelOpener(static_cast<PanelID>(i))) << IdName(static_cast<PanelID>(i)) << " has no opener";
  EXPECT_FALSE(HasPanelOpener(PanelID::None));
}

TEST(PanelLists, EachEntryCarriesTheIdOfItsName) {
  int entries = 0;
  for (PanelList list : GamePanelLists()) {
    for (const PanelEntry& e : list) {
      ++entries;
      EXPECT_EQ(IdName(e.id), e.name);
      EXPECT_NE(e.ops, nullptr) << e.name;
    }
  }
  EXPECT_EQ(entries, IdCount<PanelID>()) << "PanelID is made from the lists: run tools/regen_all.sh";
}

TEST(PanelLists, EveryEntryHasANameAnOpenerAndItsListsSubsystem) {
  std::set<std::string_view> names;
  for (PanelList list : GamePanelLists()) {
    for (const PanelEntry& e : list) {
      EXPECT_FALSE(e.name.empty());
      EXPECT_NE(e.open, nullptr) << e.name;
      EXPECT_EQ(e.subsystem, list.front().subsystem) << e.name << " sits in another subsystem's list";
      EXPECT_TRUE(names.insert(e.name).second) << e.name << " is listed twice";
    }
  }
  EXPECT_FALSE(names.empty());
}

class PanelListTest : public FlowFixture, public ::testing::WithParamInterface<PanelEntry> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  // The game as a returning player has it at home, with every panel closed,
  // so that each one is made from its template.
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    UI()->CloseAllUI();
    StepFrames(1);
  }
};

TEST_P(PanelListTest, OpensFromItsOwnTemplateAndCloses) {
  const PanelEntry& entry = GetParam();
  engine::log::Capture logs;
  UIBase* opened = entry.open();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(logs.Count(engine::log::Level::Error, "找不到UI模板"), 0);
  engine::GameObject* go = opened->gameObject();
  EXPECT_EQ(go->name(), entry.name);
  // The fallback for a template that makes nothing is a bare object.
  EXPECT_TRUE(go->transform()->childCount() > 0 || go->GetComponent<engine::ui::Graphic>() != nullptr)
      << entry.name << " opened as an empty object";
  EXPECT_TRUE(opened->IsShow());
  EXPECT_EQ(FindPanel(entry.id), opened);
  EXPECT_TRUE(IsPanelShown(entry.id));

  engine::Weak<UIBase> panel(opened);
  StepFrames(3);
  ASSERT_TRUE(panel) << entry.name << " went away by itself";
  ClosePanel(entry.id);
  StepFrames(1);
  EXPECT_FALSE(panel) << entry.name << " is still there after closing";
  EXPECT_EQ(logs.Count(engine::log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Game, PanelListTest, ::testing::ValuesIn(ListedPanels()),
                         [](const ::testing::TestParamInfo<PanelEntry>& info) {
                           return std::string(info.param.subsystem) + "_" + std::string(info.param.name);
                         });

}  // namespace
}  // namespace flowtest
