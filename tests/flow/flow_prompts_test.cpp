// The rate prompt and the daily tiered offers.
#include "core/widgets/my_button.h"
#include "engine/core/log.h"
#include "flow_fixture.h"

namespace flowtest {
namespace {

// Asks the game manager for rate prompts and tiered offers, then watches the following frames to
// see whether a panel opens. A request can wait for the right screen, so most tests count openings
// over a stretch of frames or wait for one. What was already asked or offered is remembered under
// store keys, which are checked beside the panels. The button tests skip the request and open
// UIFiveStar directly.
class PromptTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
  }
  // Panels of T that open over that many frames (each is closed once seen).
  template <class T>
  int CountOpenings(int frames) {
    int openings = 0;
    // Looks once more than it steps: 10 frames give 11 looks, the first before any step, so a
    // panel that is already open counts too.
    for (int i = 0; i <= frames; ++i) {
      if (Panel<T>()) {
        ++openings;
        // Without the close, one panel staying open for 10 frames would be counted 11 times.
        UI()->CloseUI<T>();
      }
      if (i < frames) StepFrames(1);
    }
    return openings;
  }
};

TEST_F(PromptTest, EachRateTypeAsksOnceInTheGamesLife) {
  GM()->ShowReview(1);
  GM()->ShowReview(1);
  EXPECT_EQ(CountOpenings<UIFiveStar>(10), 1);
  EXPECT_TRUE(Store()->GetBool("HasShowReview1"));
  GM()->ShowReview(2);
  EXPECT_EQ(CountOpenings<UIFiveStar>(10), 1) << "another type asks on its own";
  GM()->ShowReview(1);
  GM()->ShowReview(2);
  EXPECT_EQ(CountOpenings<UIFiveStar>(10), 0);
}

TEST_F(PromptTest, NoPromptOnceThePlayerWentToTheStore) {
  // The flag that the Yes button leaves behind. It holds back type 2 even though that type has not
  // asked yet.
  Store()->SetBool("HasRate", true);
  GM()->ShowReview(2);
  EXPECT_EQ(CountOpenings<UIFiveStar>(10), 0);
  EXPECT_TRUE(Store()->GetBool("HasShowReview2")) << "the request itself is spent";
}

TEST_F(PromptTest, PromptWaitsForDrawScreensAndSplashes) {
  UI()->OpenUI<UIShopSingleDraw>(UILevel::PopUI);
  GM()->ShowReview(1);
  // Two seconds show that the request is held, not merely late; it must then survive until the
  // draw screen closes.
  StepSeconds(2);
  EXPECT_FALSE(Panel<UIFiveStar>());
  UI()->CloseUI<UIShopSingleDraw>();
  EXPECT_TRUE(RunUntil([this] { return Panel<UIFiveStar>() != nullptr; }, 3));
}

struct ButtonCase {
  const char* name;
  // A pointer to member lets the table name a button before any prompt exists; the test applies it
  // to the prompt it opens.
  MyButton* UIFiveStar::*button;
  const char* reported;  // analytics point logged, or null
  bool rated;
};

class FiveStarButtonTest : public PromptTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FiveStarButtonTest, ReportsAndCloses) {
  const ButtonCase& c = GetParam();
  UIFiveStar* prompt = UI()->OpenUI<UIFiveStar>(UILevel::PopUI);
  StepSeconds(0.5);
  ASSERT_NE(prompt->Mask, nullptr);
  EXPECT_NEAR(prompt->Mask->color().a, 0.8f, 0.01f) << "the mask fades in";
  // Starts after the prompt has opened, so only what the press logs is counted.
  engine::log::Capture logs;
  (prompt->*c.button)->Press();
  StepFrames(1);
  EXPECT_FALSE(Panel<UIFiveStar>());
  EXPECT_EQ(Store()->GetBool("HasRate"), c.rated);
  // A null entry demands that no analytics line at all is logged, so the check looks for the
  // prefix that both reported texts share.
  if (c.reported) EXPECT_EQ(logs.Count(engine::log::Level::Info, c.reported), 1);
  else EXPECT_FALSE(logs.Contains("上报埋点"));
}

const ButtonCase kButtons[] = {
    {"Yes", &UIFiveStar::btnYes, "上报埋点:好评点击好评", true},
    {"No", &UIFiveStar::btnNo, "上报埋点:好评点击差评", false},
    {"Close", &UIFiveStar::btnClose, nullptr, false},
};
INSTANTIATE_TEST_SUITE_P(Buttons, FiveStarButtonTest, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ tiered offers

TEST_F(PromptTest, TieredOfferOpensOnceADay) {
  GM()->ShowGradientUI(GradientPanelID::钥匙特惠);
  ASSERT_TRUE(RunUntil([this] { return Panel<UIGradientRewards>() != nullptr; }, 3));
  EXPECT_EQ(Panel<UIGradientRewards>()->Data()->GradientPanelID, GradientPanelID::钥匙特惠);
  EXPECT_TRUE(Store()->GetBool(GameManager::GradientAutoKey(GradientPanelID::钥匙特惠)));
  UI()->CloseUI<UIGradientRewards>();
  GM()->ShowGradientUI(GradientPanelID::钥匙特惠);
  EXPECT_EQ(CountOpenings<UIGradientRewards>(10), 0);
  GM()->ShowGradientUI(GradientPanelID::宠物好礼);
  EXPECT_EQ(CountOpenings<UIGradientRewards>(10), 1) << "each offer chain counts on its own";

  // The key begins with the day's date, so after 24 hours the chain looks up a key that has not
  // been set.
  engine::Clock::Advance(24 * 3600);
  GM()->ShowGradientUI(GradientPanelID::钥匙特惠);
  EXPECT_EQ(CountOpenings<UIGradientRewards>(10), 1) << "a new day opens it again";
}

TEST_F(PromptTest, TieredOfferKeyIsTheFixedDateTextOfToday) {
  // Holds because the test clock starts on a fixed day. Month and day are padded to two digits.
  EXPECT_EQ(GameManager::GradientAutoKey(GradientPanelID::冒险者), "2024-03-05Auto冒险者");
}

TEST_F(PromptTest, TieredOfferWaitsForTheHomeScreenAndOpensOnceForTwoCalls) {
  UI()->HideUI<UIHome>();
  GM()->ShowGradientUI(GradientPanelID::冒险者);
  GM()->ShowGradientUI(GradientPanelID::冒险者);
  StepSeconds(2);
  EXPECT_FALSE(Panel<UIGradientRewards>());
  // The key is written when the offer opens, not when it is asked for; otherwise waiting behind a
  // hidden home would use up the day's offer.
  EXPECT_FALSE(Store()->HasKey(GameManager::GradientAutoKey(GradientPanelID::冒险者)));
  UI()->OpenUI<UIHome>(UILevel::Common);
  EXPECT_EQ(CountOpenings<UIGradientRewards>(10), 1);
}

}  // namespace
}  // namespace flowtest
