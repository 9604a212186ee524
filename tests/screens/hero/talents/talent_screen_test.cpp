// The talent tab trains by clicking: a tap buys one training of its stat,
// the first milestone of a stage pays its coins, a full stat takes no tap.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/talent_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/ui/graphic.h"
#include "screens/hero/talents/ui_talent.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

constexpr const char* kScreen = "UIRoot/Common/UITalent";

class TalentScreenTest : public testsupport::PanelFixture {
 protected:
  // As its tab opens it (the tabs themselves are the flow's).
  void SetUp() override {
    PanelFixture::SetUp();
    ASSERT_NE(Open<UITalent>(UILevel::Common), nullptr);
  }
  static TalentManager& TM() { return *GameEntry::Talent(); }
  static std::string Path(std::string_view rest) {
    std::string path(kScreen);
    path.append("/").append(rest);
    return path;
  }
};

TEST_F(TalentScreenTest, ATapBuysOneTrainingAndTheScreenShowsIt) {
  TalentData* stage = TM().CurTalentData();
  EXPECT_EQ(TextOf(Path("StageText")), stage->StageName());
  EXPECT_EQ(TextOf(Path("HpButton/LevelText")), UtilExtension::AsLocalization("等级") + " 0");
  GameEntry::Data()->SetCoin(1000);

  ASSERT_TRUE(Click(Path("HpButton")));
  EXPECT_EQ(stage->HpLv(), 1);
  EXPECT_EQ(GameEntry::Data()->Coin(), 1000 - stage->UpgradePrice);
  EXPECT_EQ(TextOf(Path("HpButton/LevelText")), UtilExtension::AsLocalization("等级") + " 1");
  EXPECT_EQ(TextOf(Path("HpButton/AddValue")), "+" + std::to_string(static_cast<int>(stage->BasicHpAdd)));
  EXPECT_EQ(TextOf(Path("ValueBarBg/CountItem/CountValueText")), "1");
  EXPECT_FLOAT_EQ(Panel<UITalent>()->ValueBar->fillAmount(), TM().ItemPosition());
  ASSERT_TRUE(Click(Path("DefButton")));
  EXPECT_EQ(stage->DefLv(), 1);
  EXPECT_EQ(stage->HpLv(), 1);
}

TEST_F(TalentScreenTest, TheFirstMilestonePaysTheStagesCoins) {
  TalentData* stage = TM().CurTalentData();
  GameEntry::Data()->SetCoin(stage->UpgradePrice * stage->Step());
  for (int i = 0; i < stage->Step(); ++i) ASSERT_TRUE(Click(Path(i % 2 ? "AtkButton" : "HpButton"))) << i;
  EXPECT_NE(Panel<UIReward>(), nullptr);
  EXPECT_EQ(GameEntry::Data()->Coin(), static_cast<double>(static_cast<int>(stage->CoinReward)));
}

TEST_F(TalentScreenTest, AFullStatShowsItAndTakesNoTap) {
  TalentData* stage = TM().CurTalentData();
  GameEntry::Data()->SetCoin(1e6);
  // Trained behind the screen's back; it redraws on the talent events.
  for (int i = 0; i < stage->Step(); ++i) ASSERT_TRUE(TM().UpgradeDef());
  UI()->CloseUI<UIReward>();
  StepFrames(1);
  EXPECT_EQ(TextOf(Path("DefButton/LevelText")), UtilExtension::AsLocalization("满级"));
  EXPECT_FALSE(FindWidget(Path("DefButton/SpendPanel"))->activeSelf());
  const double coins = GameEntry::Data()->Coin();
  ASSERT_TRUE(Click(Path("DefButton")));
  EXPECT_EQ(GameEntry::Data()->Coin(), coins);
  EXPECT_EQ(stage->DefLv(), stage->Step());
}

}  // namespace
