// The demotion pop-up: what each tab shows it will return, the resets and
// the reward pop-up that closes it, the returned copy's preview, the reset
// button across tab switches, and the material tip reading the one stock.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "core/localization/localization_text.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "data/tables/equipment_tables.h"
#include "screens/hero/equipment/ui_equip_demote.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "support/event_log.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;
using screenstest::EM;
using screenstest::Loc;
using screenstest::Own;

// Checks the demotion pop-up against the item and stocks it changes. Tests give the player an
// item, open the pop-up on that same shared object, press a tab or the reset button, then compare
// the labels with the item, the inventory and the reward pop-up. Expected refunds are read from
// the item before the reset, because the reset changes what they are computed from. The quality
// cases run one test body over a table of starting qualities.
class EquipDemoteTest : public testsupport::PanelFixture {
 protected:
  UIEquipDemote* OpenDemote(std::shared_ptr<EquipmentData> item) {
    auto record = std::make_shared<UIEquipDemoteData>();
    record->EquipmentData = std::move(item);
    UIEquipDemote* demote = Open<UIEquipDemote>(UILevel::PopUI, record);
    StepSeconds(0.6);  // the pop-ins
    return demote;
  }
  // A null object counts as hidden. Just the object's own flag is read, so an inactive parent does
  // not matter.
  static bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }
  // A hidden label reads as empty, so text left over in it cannot pass for a visible message.
  static std::string CanDo(UIEquipDemote* d) { return Shown(d->CanDoText->gameObject()) ? d->CanDoText->text() : ""; }
  // The reward pop-up's lines as id x count.
  std::vector<std::pair<std::string, int>> RewardLines() {
    std::vector<std::pair<std::string, int>> lines;
    UIReward* reward = Panel<UIReward>();
    // With no reward pop-up or no list the result is empty, so a comparison fails cleanly instead
    // of dereferencing null.
    if (!reward || !reward->Data()->RewardList) return lines;
    for (const RewardData& r : *reward->Data()->RewardList) lines.emplace_back(r.ID, r.Reward);
    return lines;
  }
};

TEST_F(EquipDemoteTest, ALevelOneItemHasNothingToReset) {
  UIEquipDemote* demote = OpenDemote(Own("术法之戒"));
  ASSERT_NE(demote, nullptr);
  // The pop-up opens on the level tab, so no tab is pressed before these checks.
  EXPECT_TRUE(demote->IsResetLevel());
  EXPECT_FALSE(Shown(demote->Stone));
  EXPECT_FALSE(Shown(demote->Draw));
  EXPECT_EQ(CanDo(demote), Loc("无需降级"));
  EXPECT_FALSE(demote->ResetButton->Enabled());
}

TEST_F(EquipDemoteTest, ALevelResetRefundsStonesAndDrawingsAndTheRewardPopUpClosesIt) {
  const auto item = Own("术法之戒");
  item->SetState(3);
  item->SetStateLevel(5);
  // Pins the combination used here: state 3 with level 5 inside it is overall level 25.
  ASSERT_EQ(item->CurLevel(), 25);
  const int stones = item->UsedUpgradeRes();
  const int drawings = item->UsedEvolutionRes();
  // Both amounts must be above zero, since the test expects a stone line and a drawing line in the
  // rewards.
  ASSERT_GT(stones, 0);
  ASSERT_GT(drawings, 0);
  // The balance held beforehand, so the later check measures the refund whatever the player
  // started with.
  const double stonesHeld = Data().EquipmentStone();
  UIEquipDemote* demote = OpenDemote(item);
  EXPECT_TRUE(Shown(demote->Stone));
  EXPECT_EQ(demote->StoneCount->text(), "x" + std::to_string(stones));
  EXPECT_TRUE(Shown(demote->Draw));
  EXPECT_EQ(demote->DrawCount->text(), "x" + std::to_string(drawings));
  EXPECT_TRUE(demote->ResetButton->Enabled());

  // Created just before the press, so events sent while the pop-up was opening are not counted.
  testsupport::EventLog rebuilds(EventID::ResetEquipmentLayout);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipDemote/Background/ResetButton"));
  // Checked before any frame is stepped: the level, the stones and the labels change within the
  // click, while the reward pop-up is given two frames to appear.
  EXPECT_EQ(item->CurLevel(), 1);
  EXPECT_DOUBLE_EQ(Data().EquipmentStone(), stonesHeld + stones);
  EXPECT_EQ(rebuilds.events.size(), 1u) << "the equipment list is rebuilt";
  EXPECT_EQ(CanDo(demote), Loc("无需降级"));
  EXPECT_EQ(demote->IconPanel->levelText->text(), "LV.1");
  EXPECT_FALSE(demote->ResetButton->Enabled());
  StepFrames(2);
  const auto lines = RewardLines();
  // Order matters in this comparison: stones come first, then drawings.
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"装备强化石", stones}, {"装备图纸", drawings}}));

  Panel<UIReward>()->ClickMask->Click();
  StepSeconds(1);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_EQ(Panel<UIEquipDemote>(), nullptr) << "closing the rewards closes the demotion";
}

// One starting quality and what the quality tab should do with it. Rows with canDrop false end the
// test early, so their last three numbers are not read.
struct QualityCase {
  const char* name;
  int quality;
  bool canDrop;
  // Includes the item itself, so the inventory grows by one less than this.
  int copies;     // the equipment reward's count
  int materials;  // the general material's count
  int after;      // the item's quality afterwards
};

// Qualities 3, 6 and 10 are band floors with nothing to give back. Quality 4 drops one step to 3
// and returns one copy and one material; quality 9 drops to 6 and returns two of each.
const QualityCase kQualities[] = {
    {"Quality0", 0, false, 0, 0, 0},
    {"Quality2", 2, false, 0, 0, 2},
    {"Quality3BandFloor", 3, false, 0, 0, 3},
    {"Quality6BandFloor", 6, false, 0, 0, 6},
    {"Quality10BandFloor", 10, false, 0, 0, 10},
    {"Quality4", 4, true, 1, 1, 3},
    {"Quality9GivesASecondCopy", 9, true, 2, 2, 6},
};

void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }

class QualityTabTest : public EquipDemoteTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTabTest, ShowsAndReturnsWhatTheBandUsed) {
  const QualityCase& c = GetParam();
  const auto item = Own("术法之戒", c.quality);
  // Counted after the item was added, so it is part of this number.
  const std::size_t owned = EM().CurPlayerEquipments().size();
  UIEquipDemote* demote = OpenDemote(item);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipDemote/Background/QualityResetButton"));
  EXPECT_FALSE(demote->IsResetLevel());
  EXPECT_EQ(demote->TitleText->text(), Loc("装备降品"));
  EXPECT_TRUE(demote->QualityResetButton->IsOn());
  EXPECT_FALSE(demote->LevelResetButton->IsOn());
  EXPECT_EQ(demote->ResetButton->Enabled(), c.canDrop);
  EXPECT_EQ(Shown(demote->Equip), c.canDrop);
  EXPECT_EQ(Shown(demote->Material), c.canDrop);
  EXPECT_FALSE(Shown(demote->Stone));
  // With nothing to drop, the message is the last thing to check; pressing the disabled button
  // would yield no rewards to compare.
  if (!c.canDrop) {
    EXPECT_EQ(CanDo(demote), Loc("无需降品"));
    return;
  }
  EXPECT_EQ(demote->MaterialCount->text(), "x" + std::to_string(c.materials));
  // The material's id comes from the item, so the test does not name one.
  const RewardID material = static_cast<RewardID>(item->GetRewardId());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipDemote/Background/ResetButton"));
  StepFrames(2);
  EXPECT_EQ(item->QualityLv(), c.after);
  // From quality 9 two copies come back, the item and one new one, so the count rises by 1. From
  // quality 4 it stays the same.
  EXPECT_EQ(EM().CurPlayerEquipments().size(), owned + static_cast<std::size_t>(c.copies - 1));
  // An absolute count, which relies on the player holding none of this material at the start.
  EXPECT_EQ(EM().GeneralQualityCount(material), c.materials);
  const auto lines = RewardLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::make_pair(std::string("术法之戒"), c.copies));
  EXPECT_EQ(lines[1].second, c.materials);
  EXPECT_EQ(CanDo(demote), Loc("无需降品")) << "the band floor now";
}

INSTANTIATE_TEST_SUITE_P(Qualities, QualityTabTest, ::testing::ValuesIn(kQualities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipDemoteTest, TheReturnedCellSwapsTheDetailForAPreviewAtTheReturnedColour) {
  const auto item = Own("术法之戒", 9);
  auto record = std::make_shared<UIEquipmentDetailData>();
  record->EquipmentData = item;
  // The detail is opened on the owned item first, so the cell press below has a panel to replace.
  Open<UIEquipmentDetail>(UILevel::PopUI, record);
  UIEquipDemote* demote = OpenDemote(item);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipDemote/Background/QualityResetButton"));
  StepSeconds(0.5);
  demote->OnEquipCell();
  StepFrames(3);
  // Looked up after the swap, so the preview flag tells the new panel from the one opened above.
  auto* preview = Panel<UIEquipmentDetail>();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->Data()->IsPreview);
  EXPECT_EQ(preview->Data()->PreviewQuilty, 4) << "quality 9 goes back to 6, colour 4";
  // Compares shared pointers, so the preview must hold another object even though its ID is the
  // same.
  EXPECT_NE(preview->Data()->EquipmentData, item) << "a fresh copy of the row";
  EXPECT_EQ(preview->Data()->EquipmentData->ID, item->ID);
  UI()->CloseUI<UIEquipmentDetail>();
  StepFrames(1);
  EXPECT_NE(Panel<UIEquipDemote>(), nullptr) << "the demotion stays";
}

TEST_F(EquipDemoteTest, ATabPressAfterAResetEnablesTheButtonOnlyWhenItsTabCanAct) {
  const auto item = Own("术法之戒", 4);
  // Quality 4 and state level 6 give both tabs something to reset, so using up one leaves the
  // other available.
  item->SetStateLevel(6);
  UIEquipDemote* demote = OpenDemote(item);
  ASSERT_TRUE(demote->ResetButton->Enabled());
  ASSERT_TRUE(Click("UIRoot/PopUI/UIEquipDemote/Background/ResetButton"));
  EXPECT_FALSE(demote->ResetButton->Enabled());
  // The reward pop-up covers the tabs; pressed as if it were not there.
  demote->QualityResetButton->selfButton->onClick().Invoke();
  // The level reset left the quality alone, so switching tabs has to work out the button's state
  // afresh instead of keeping it disabled.
  EXPECT_TRUE(demote->ResetButton->Enabled()) << "quality 4 can still drop";
  demote->LevelResetButton->selfButton->onClick().Invoke();
  EXPECT_FALSE(demote->ResetButton->Enabled()) << "back at level 1";
  EXPECT_EQ(demote->Des->text(), Loc("装备降级会返还100%装备强化值和装备图纸"));
}

TEST_F(EquipDemoteTest, TheMaterialTipCountsAMaterialGrantedAsAReward) {
  const auto item = Own("术法之戒", 5);
  const RewardID material = static_cast<RewardID>(item->GetRewardId());
  Data().AddReward(RewardData(material, 3));
  // The count is read through the equipment manager although the reward went in through the player
  // data, which shows both use one stock.
  ASSERT_EQ(EM().GeneralQualityCount(material), 3) << "a reward lands in the forge's stock";
  UIEquipDemote* demote = OpenDemote(item);
  // The quality tab comes first because it is the one that shows the material. Quality 5 lies
  // above the floor at 3, so there is a material to ask about.
  demote->OnQualityTab();
  demote->OnMaterialCell();
  StepFrames(2);
  auto* tip = Panel<UIOwnedTipBubble>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Reward().ID, std::string(IdName(material)));
  EXPECT_EQ(tip->OwnedText->text(), Loc("拥有") + ":3");
}

TEST_F(EquipDemoteTest, AForeignRewardAnnouncementOpensNothing) {
  OpenDemote(Own("术法之戒"));
  // The payload here is a plain string, so a listener has to check the type before reading a
  // reward list from it.
  EventManager::Send(EventID::AddReward, MakeEventArgs(std::string("nothing")));
  // This payload is a proper reward list, but no reset was pressed, so the pop-up must not take it
  // for its own refund.
  EventManager::Send(EventID::AddReward, MakeEventArgs(std::vector<RewardData>{RewardData(RewardID::金币, 5)}));
  StepFrames(2);
  // Two frames are enough for the reward pop-up to appear after a real reset in the tests above,
  // so its absence here means something.
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_NE(Panel<UIEquipDemote>(), nullptr);
}

}  // namespace
