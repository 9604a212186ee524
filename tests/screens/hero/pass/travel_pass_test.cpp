// The traveler pass: rows masked until their chapter target is passed, the
// paid lane locked until the pass is bought (and open the moment it is), one
// tap claiming every claimable reward in one pop-up with equal kinds summed,
// claims kept over a restart under the key the red point reads, the purchase
// pop-up's summed paid lane and its skill preview, and the countdown that
// rests at zero once the pass's days are over.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/format/util_format.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_text.h"
#include "core/sdk/iap_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "data/rewards/claim_keys.h"
#include "data/tables/reward_tables.h"
#include "engine/core/clock.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/graphic.h"
#include "screens/hero/pass/ui_travel_pass.h"
#include "screens/hero/pass/ui_travel_pass_info.h"
#include "screens/hero/role/ui_role_skill_preview.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Drives the pass track and the purchase pop-up through the panel fixture and compares what they
// show with the pass table, the saved claims and the shop. A test first sets the saved state
// (chapters passed, pass bought or not), then opens the panel, acts on it and steps frames before
// it reads the widgets. The chapter count, the purchase and the reward counts live in the
// game-wide managers, which the panels and the red point share. Restart is what shows that a claim
// was saved and did not just stay in the open panel.
class TravelPassTest : public testsupport::PanelFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first and the start date is written after it, before a test opens a
    // panel that counts from that date.
    PanelFixture::SetUp();
    // The first start was a day ago: the pass has two weeks left.
    GameEntry::GameData()->SetDouble(UITravelPass::kInitDateKey, engine::Clock::Now().AddDays(-1).ToOADate());
  }
  static const std::vector<PassData>& Rows() { return GameEntry::Data()->GetAllPassData(); }
  static void Pass(int chapters) { GameEntry::Level()->SetPassedLevel(chapters); }
  static bool Bought() { return GameEntry::IAP()->IsPurchased(MyIAPID::冒险者通行证); }
  // A null object counts as not shown, so an expectation of false also passes when the object is
  // missing.
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool RedPoint() { return GameEntry::RedPoint()->IsShowPassTravelRedPoint(); }

  UITravelPass* OpenTrack() {
    UITravelPass* p = Open<UITravelPass>(UILevel::PopUI);
    StepFrames(1);
    return p;
  }
  // Closes the track and whatever pop-up its claims brought, and opens it again.
  UITravelPass* ReopenTrack() {
    UI()->CloseAllPopUI();
    StepFrames(2);
    return OpenTrack();
  }
  // The result is a snapshot: an item claimed later stays in the list, which lets a test check its
  // looks after the claim.
  static std::vector<UIPassItem*> Claimable(const UITravelPass& p) {
    std::vector<UIPassItem*> out;
    for (UIPassItem* item : p.AllItems())
      if (item->CanClaim()) out.push_back(item);
    return out;
  }
  // A fatal assertion in here leaves only this helper, not the test that called it, so a failed
  // purchase is reported and the test still runs on.
  void Buy() {
    GameEntry::IAP()->Purchase(MyIAPID::冒险者通行证);
    ASSERT_TRUE(RunUntil([] { return Bought(); }, kFps)) << "the purchase never answered";
    // The product's own rewards come in a pop-up of their own.
    StepFrames(2);
    UI()->CloseAllPopUI();
    StepFrames(2);
  }
};

TEST_F(TravelPassTest, BeforeAnyChapterEveryRowIsMaskedAndTheBarStartsAtItsFloor) {
  Pass(0);
  UITravelPass* p = OpenTrack();
  ASSERT_NE(p, nullptr);
  // The loop reads both lists with the same index, so a difference in size has to stop the test
  // here.
  ASSERT_EQ(p->Items.size(), Rows().size());
  for (std::size_t i = 0; i < p->Items.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_TRUE(Shown(p->Items[i]->objMask));
    EXPECT_EQ(p->Items[i]->txtLv->text(), std::to_string(Rows()[i].TargetLv));
    EXPECT_EQ(p->Items[i]->transform()->GetSiblingIndex(), static_cast<int>(i) + 1) << "after the lane heads";
  }
  // The bar is not empty at zero chapters: it rests at a small fill, and the label next to it
  // reads 1.
  EXPECT_FLOAT_EQ(p->imgPassProgress->fillAmount(), 0.0545f);
  EXPECT_EQ(p->txtLv->text(), "1");
  EXPECT_TRUE(Claimable(*p).empty());
  // The key is compared, not the drawn text, so the check does not depend on the language.
  EXPECT_EQ(p->txtActive->Key, "未激活");
}

TEST_F(TravelPassTest, ThePaidLaneIsLockedUntilThePassIsBoughtAndOpensTheMomentItIs) {
  // Rows 0 and 1 are within reach, so for their paid items only the lock can be what refuses the
  // claim.
  Pass(Rows()[1].TargetLv);
  UITravelPass* p = OpenTrack();
  ASSERT_NE(p, nullptr);
  for (UIPassItem* item : p->AllItems()) {
    if (!item->IsPass) continue;
    EXPECT_TRUE(Shown(item->objLock));
    EXPECT_FALSE(Shown(item->objRedPoint));
    EXPECT_FALSE(item->CanClaim());
  }
  p->OnActiveClick();
  StepSeconds(0.5);
  UITravelPassInfo* info = Panel<UITravelPassInfo>();
  ASSERT_NE(info, nullptr) << "the activate button offers the pass";
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravelPassInfo/Bg/btnBuy"));
  // The track stays open during the purchase and is not reopened, so the checks below prove that
  // it redraws by itself.
  ASSERT_TRUE(RunUntil([] { return Bought(); }, kFps));
  StepFrames(2);
  EXPECT_EQ(Panel<UITravelPassInfo>(), nullptr) << "a bought pass closes its pop-up";
  EXPECT_EQ(p->txtActive->Key, "已激活");
  int open = 0;
  for (UIPassItem* item : p->AllItems()) {
    if (!item->IsPass) continue;
    EXPECT_FALSE(Shown(item->objLock));
    // The lock goes from every paid item, but the select frame comes only on rows already reached.
    EXPECT_EQ(Shown(item->objSelect), item->TargetLv <= Rows()[1].TargetLv);
    open += item->CanClaim();
  }
  // With row k at k + 2 chapters, the target of row 1 is 3 and reaches just rows 0 and 1. If they
  // held two paid rewards and one, three items would be open.
  EXPECT_EQ(open, static_cast<int>(Rows()[0].IAPRewardId.size() + Rows()[1].IAPRewardId.size()));
}

TEST_F(TravelPassTest, OneTapClaimsEveryClaimableRewardInOnePopUpAndTheClaimsOutlastARestart) {
  // The purchase comes before the track is opened because Buy ends by closing all pop-ups, the
  // track among them.
  Buy();
  Pass(Rows()[1].TargetLv);
  UITravelPass* p = OpenTrack();
  ASSERT_NE(p, nullptr);
  std::vector<UIPassItem*> claimable = Claimable(*p);
  std::map<std::string, int> expected;
  // Amounts are added up by reward ID over both lanes: items of 100 and 50 of one kind give a
  // single entry of 150.
  for (UIPassItem* item : claimable) expected[item->Data.ID] += item->Data.Reward;
  // More items than kinds means that at least two share an ID. Without such a pair the check on
  // merging would prove nothing.
  ASSERT_GT(claimable.size(), expected.size()) << "the table has kinds to merge";
  const double diamonds = GameEntry::Data()->GetRewardData(RewardID::钻石)->RewardOwnedCount();

  claimable.back()->OnClick();
  StepFrames(2);
  UIReward* reward = Panel<UIReward>();
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->PendingCount(), 0u) << "one pop-up";
  std::map<std::string, int> shown;
  // The cells are summed by ID too, so equal maps alone would also accept a kind split over two
  // cells. The cell count below rules that out.
  for (UIRewardItem* cell : reward->Cells()) shown[cell->rewardData.ID] += cell->rewardData.Reward;
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(reward->Cells().size(), expected.size()) << "one cell per kind";
  // The lookup would add a zero entry if no diamonds were due, so it stands after the checks that
  // use the size and content of the map.
  EXPECT_DOUBLE_EQ(GameEntry::Data()->GetRewardData(RewardID::钻石)->RewardOwnedCount(), diamonds + expected["钻石"]);
  for (UIPassItem* item : claimable) {
    EXPECT_TRUE(Shown(item->objComplete));
    EXPECT_FALSE(Shown(item->objSelect));
  }
  EXPECT_TRUE(Claimable(*p).empty());

  // The item pointers gathered so far belong to the panel opened before the restart. From here on
  // only their number is used.
  Restart();
  p = OpenTrack();
  ASSERT_NE(p, nullptr);
  std::size_t done = 0;
  for (UIPassItem* item : p->AllItems()) {
    EXPECT_EQ(item->IsComplete(), item->TargetLv <= Rows()[1].TargetLv);
    EXPECT_EQ(Shown(item->objComplete), item->IsComplete());
    done += item->IsComplete();
  }
  EXPECT_EQ(done, claimable.size());
  EXPECT_TRUE(Claimable(*p).empty());
}

// The shipped table sets row k at k + 2 chapters: the screen and the red point
// must agree on the row's own level, in the key and in reaching the row.
TEST_F(TravelPassTest, ARowWhoseTargetIsNotItsPositionGivesARedPointThatTheClaimsPutOut) {
  // With a target of 1, a key built from the position plus one would equal the right key and the
  // case would prove nothing.
  ASSERT_NE(Rows()[0].TargetLv, 1) << "the case needs a target other than position + 1";
  Pass(Rows()[0].TargetLv - 1);
  EXPECT_FALSE(RedPoint()) << "no row reached, nothing to claim";
  // The red point is read before the track is opened, so it has to come from the saved state and
  // not from the items.
  Pass(Rows()[0].TargetLv);
  ASSERT_TRUE(RedPoint());
  UITravelPass* p = OpenTrack();
  ASSERT_NE(p, nullptr);
  std::vector<UIPassItem*> claimable = Claimable(*p);
  ASSERT_FALSE(claimable.empty());
  claimable.front()->OnClick();
  StepFrames(2);
  // The pass is not bought here, so the locked paid rewards of the reached row must not keep the
  // red point lit.
  EXPECT_FALSE(RedPoint()) << "every claim of the reached row is made";
  // For a target of 2 the key reads TravelPass_0_2_False. Saved claims are found by this text, so
  // another format would make claimed rewards claimable again.
  EXPECT_TRUE(GameEntry::GameData()->GetBool("TravelPass_0_" + std::to_string(Rows()[0].TargetLv) + "_False"))
      << "the key keeps its format";
}

TEST_F(TravelPassTest, ARewardNotClaimableOnlyShowsItsTipAndAnAmountOfOneShowsNoCount) {
  Pass(0);
  UITravelPass* p = OpenTrack();
  ASSERT_NE(p, nullptr);
  UIPassItem* item = p->AllItems().front();
  ASSERT_FALSE(item->Data.IsEquipment || item->Data.IsPet || item->Data.isCollection);
  item->OnClick();
  StepFrames(2);
  EXPECT_NE(Panel<UIOwnedTipBubble>(), nullptr);
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  EXPECT_FALSE(item->IsComplete());

  // One item is set up twice, first with 1 and then with 2, so the second pass also proves that a
  // hidden count comes back.
  RewardData one(RewardID::金币, 1);
  item->Init(one, false, item->Index, item->TargetLv);
  EXPECT_FALSE(Shown(item->txtCount->gameObject()));
  RewardData two(RewardID::金币, 2);
  item->Init(two, false, item->Index, item->TargetLv);
  EXPECT_EQ(item->txtCount->text(), "x2");
  EXPECT_TRUE(Shown(item->txtCount->gameObject()));
}

TEST_F(TravelPassTest, AfterTheFifteenthDayTheCountdownShowsZeroAndStops) {
  UITravelPass* p = OpenTrack();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsCountingDown());
  EXPECT_EQ(p->txtCd->text(), UtilFormat::Second2DH(static_cast<int>(UITravelPass::RemainingSeconds())));
  // Fifteen days less the one already gone leave about 14 * 86400 seconds. The bound of 13 days
  // gives slack for the time the opening takes.
  EXPECT_GT(UITravelPass::RemainingSeconds(), 13 * 86400);

  // The clock now stands sixteen days after the start, one day past the end, so the remaining time
  // has to be held at 0 and not reach -86400.
  engine::Clock::SetFixed(engine::Clock::Now().AddDays(15));
  StepSeconds(1.5);
  EXPECT_EQ(UITravelPass::RemainingSeconds(), 0);
  EXPECT_EQ(p->txtCd->text(), UtilFormat::Second2DH(0));
  EXPECT_FALSE(p->IsCountingDown()) << "the countdown rests at zero";
  StepSeconds(2);
  EXPECT_EQ(p->txtCd->text(), UtilFormat::Second2DH(0));
  // A fresh opening draws its first text without a running countdown, which is another path than
  // the tick that reached zero above.
  UI()->CloseUI(p);
  StepFrames(1);
  p = OpenTrack();
  EXPECT_EQ(p->txtCd->text(), UtilFormat::Second2DH(0)) << "opened late, it starts at zero";
  EXPECT_FALSE(p->IsCountingDown());
}

// ------------------------------------------------------------ the purchase pop-up

TEST_F(TravelPassTest, ThePurchasePopUpSumsThePaidLaneWithoutTheHerosPieces) {
  UITravelPassInfo* info = Open<UITravelPassInfo>(UILevel::PopUI);
  ASSERT_NE(info, nullptr);
  std::vector<std::string> order;
  std::map<std::string, int> expected;
  for (const PassData& row : Rows())
    for (std::size_t i = 0; i < row.IAPRewardId.size(); ++i) {
      const std::string& id = row.IAPRewardId[i];
      if (id == "黑武士碎片") continue;
      // The ID is looked up before the sum below inserts it. The map sorts by ID, so the list
      // keeps the order of appearance: A 5, B 1, A 3 gives A, B with sums 8 and 1.
      if (!expected.count(id)) order.push_back(id);
      expected[id] += row.IAPRewardCount[i];
    }
  ASSERT_EQ(info->Rewards.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(info->Rewards[i].ID, order[i]) << "in order of first appearance";
    EXPECT_EQ(info->Rewards[i].Reward, expected[order[i]]);
  }
  EXPECT_EQ(info->Items.size(), order.size());

  // A failed purchase leaves the pop-up open.
  engine::sdk::SdkRuntime::Get().script().purchaseOutcome = engine::sdk::PurchaseOutcome::Cancel;
  info->OnBuyClick();
  StepFrames(5);
  EXPECT_NE(Panel<UITravelPassInfo>(), nullptr);
  EXPECT_FALSE(Bought());

  info->OnSkillDesClick(2);
  StepSeconds(0.5);
  UIRoleSkillPreview* preview = Panel<UIRoleSkillPreview>();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Data()->TravelerData, GameEntry::Data()->GetTravelerData(TravelerID::黑武士));
  EXPECT_EQ(preview->Data()->SkillIndex, 2);
}

TEST_F(TravelPassTest, TheSkillPreviewPlaysBothClipsInTurnAndFlashesTheDummyOnEachHit) {
  UITravelPassInfo* info = Open<UITravelPassInfo>(UILevel::PopUI);
  ASSERT_NE(info, nullptr);
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravelPassInfo/Bg/Hero/btnTravel"));
  EXPECT_TRUE(info->IsPreviewing());
  std::vector<std::string> clips;
  bool flashed = false, reeled = false;
  const engine::gfx::Material white = engine::gfx::Material::AllWhite;
  // Six seconds are stepped frame by frame, since a flash or a short clip could begin and end
  // inside one larger step.
  for (int frame = 0; frame < 6 * kFps; ++frame) {
    StepFrames(1);
    const std::string clip(info->HeroFigure->CurAnimName());
    // Idle is dropped and repeats are joined: skill, skill, idle, exskill is kept as skill,
    // exskill. The list shows the order of the clips, not how often each one played.
    if (clip != "idle" && (clips.empty() || clips.back() != clip)) clips.push_back(clip);
    flashed |= info->TargetFigure->material() == white;
    reeled |= info->TargetFigure->CurAnimName() == "attacked";
  }
  // The size is asserted before the first three entries are read. The third entry shows that the
  // preview starts over after both clips.
  ASSERT_GE(clips.size(), 3u);
  EXPECT_EQ(clips[0], "skill");
  EXPECT_EQ(clips[1], "exskill");
  EXPECT_EQ(clips[2], "skill");
  EXPECT_TRUE(flashed);
  EXPECT_TRUE(reeled);
  ASSERT_TRUE(Click("UIRoot/PopUI/UITravelPassInfo/PreViewMask"));
  EXPECT_FALSE(info->IsPreviewing());
  const std::string atClose(info->HeroFigure->CurAnimName());
  StepSeconds(3);
  EXPECT_EQ(info->HeroFigure->CurAnimName(), atClose) << "no clip follows once the preview is closed";
  EXPECT_NE(info->TargetFigure->material(), white) << "the flash is undone";
}

}  // namespace
