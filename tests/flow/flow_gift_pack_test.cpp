// The newcomer gift pack in the booted game: bought from the home screen
// through the desktop store's confirmation, then one instalment a local day
// with its rewards in one pop-up, the day marks and the red dot, the
// finished pack once the three are taken, and the two previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/localization/localization_manager.h"
#include "core/localization/localization_text.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/red_point_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_reward.h"
#include "engine/core/clock.h"
#include "engine/sdk/overlay_presenter.h"
#include "engine/sdk/sdk_runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "flow_fixture.h"
#include "hub/gift_pack/ui_gift_pack.h"
#include "hub/home/ui_home.h"

namespace flowtest {
namespace {

// Drives the gift pack panel in the running game and checks each claim in three places: the reward
// popup, the player's holdings and the stored claim count. Set-up reaches home, opens the pack's
// system and clears the popups; a test then buys the pack, by the panel or by the store call, and
// claims through the panel. The claim count and the game clock carry the state from one claim to
// the next, so a further instalment needs the clock moved on a day first.
class GiftPackTest : public FlowFixture {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    FlowFixture::SetUp();
    ReachHome();
    // Its red dot needs its system open.
    Data()->GetGameSystemData(GameSystemID::新手礼包)->SetIsUnlock(true);
    UI()->CloseAllPopUI();
    StepFrames(1);
  }
  static IAPManager* IAP() { return GameEntry::IAP(); }
  static DataManager* Data() { return GameEntry::Data(); }
  UIGiftPack* Pack() const { return Panel<UIGiftPack>(); }
  bool Tap(const engine::Component* c) { return FlowFixture::Tap(c, 2); }
  // Closes the popups before opening, so the caller gets a newly opened panel that reflects the
  // current day and claim count. Use the returned pointer from then on, not one taken earlier.
  UIGiftPack* Open() {
    UI()->CloseAllPopUI();
    StepFrames(1);
    OpenPanel(PanelID::UIGiftPack, UILevel::PopUI);
    StepSeconds(0.5);
    return Pack();
  }
  // Bought through the store as it answers in tests (at once, with success).
  void Buy() {
    // Goes straight to the store, without the panel's buy button. The product brings rewards of
    // its own; closing them here means the next reward popup a test finds belongs to a claim.
    IAP()->Purchase(MyIAPID::新人好礼);
    StepFrames(3);
    ASSERT_TRUE(IAP()->IsPurchased(MyIAPID::新人好礼));
    CloseRewards();
  }
  // Adds a whole day to the current reading, so the time of day stays and the date moves by one.
  static void NextDay() { engine::Clock::SetFixed(engine::Clock::Now().AddDays(1)); }
  // Tells grey by the material: whatever is not Normal counts. The button's own object must carry
  // a Graphic.
  static bool Grey(const MyButton* b) {
    return b->gameObject()->GetComponent<engine::ui::Graphic>()->material() != engine::gfx::Material::Normal;
  }
  // Compares the localization key, not the displayed text, so the result does not depend on the
  // language.
  static std::string ClaimKey(const UIGiftPack* p) { return p->txtClaimKey->Key; }
  // Turns each reward into one line, with the quality only for equipment: a ring of quality 3
  // gives "术法之戒 x1 q3", while 5000 coins give "金币 x5000". Sorting takes the popup's order out of
  // the comparison.
  static std::vector<std::string> Listed(UIReward* popup) {
    std::vector<std::string> shown;
    for (const RewardData& r : *popup->Data()->RewardList)
      shown.push_back(r.ID + " x" + std::to_string(r.Reward) +
                      (r.IsEquipment ? " q" + std::to_string(r.QualityLv) : ""));
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  // Sorts the expected lines the same way as Listed, so tables can be written in any order.
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(GiftPackTest, FromHomeBoughtThroughTheStoreConfirmationThenDayOneClaimed) {
  // With this presenter the purchase waits for a confirmation on screen, which is clicked by its
  // path below. It has to be in place before the buy button is tapped.
  engine::sdk::SdkRuntime::Get().SetPresenter(std::make_unique<engine::sdk::UiOverlayPresenter>());
  ASSERT_TRUE(Tap(Panel<UIHome>()->btnGiftPack));
  ASSERT_TRUE(RunUntil([this] { return Pack() != nullptr; }, kFps));
  StepSeconds(0.5);
  UIGiftPack* pack = Pack();
  EXPECT_TRUE(Shown(pack->btnBuy));
  EXPECT_FALSE(Shown(pack->btnClaim));
  EXPECT_FALSE(GameEntry::RedPoint()->IsShowGiftPackRedPoint());

  ASSERT_TRUE(Tap(pack->btnBuy));
  ASSERT_TRUE(Click("SdkOverlay/Panel/Confirm"));
  StepFrames(3);
  ASSERT_TRUE(IAP()->IsPurchased(MyIAPID::新人好礼));
  CloseRewards();  // what the product row itself brings
  // The panel was not reopened, so these checks need it to redraw itself when the purchase
  // succeeds.
  EXPECT_FALSE(Shown(pack->btnBuy));
  EXPECT_TRUE(Shown(pack->btnClaim));
  EXPECT_TRUE(Shown(pack->Day1Select));
  EXPECT_TRUE(Shown(pack->RedPoint));
  EXPECT_EQ(ClaimKey(pack), "领取");
  EXPECT_FALSE(Grey(pack->btnClaim));

  // Read after the purchase's own rewards have arrived, so the differences below come from the
  // claim alone.
  const double coins = Data()->Coin(), diamonds = Data()->Diamond(), keys = Data()->N_BoxKey();
  const std::size_t equipment = GameEntry::Equipment()->CurPlayerEquipments().size();
  ASSERT_TRUE(Tap(pack->btnClaim));
  UIReward* popup = Panel<UIReward>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Listed(popup), Sorted({"术法之戒 x1 q3", "普通宝箱钥匙 x10", "金币 x5000", "钻石 x120"}));
  EXPECT_EQ(Data()->Coin(), coins + 5000);
  EXPECT_EQ(Data()->Diamond(), diamonds + 120);
  EXPECT_EQ(Data()->N_BoxKey(), keys + 10);
  // Stops the test unless one item was added, since the next line takes the last item for the new
  // ring.
  ASSERT_EQ(GameEntry::Equipment()->CurPlayerEquipments().size(), equipment + 1);
  EXPECT_EQ(GameEntry::Equipment()->CurPlayerEquipments().back()->QualityLv(), 3);
  EXPECT_EQ(IAP()->GiftPackTimes(), 1);
  EXPECT_TRUE(Grey(pack->btnClaim));
  EXPECT_EQ(ClaimKey(pack), "已领取");
  EXPECT_FALSE(Shown(pack->RedPoint));
  // The lock mark stands for an instalment already taken: day 1 loses its selection and gains the
  // lock.
  EXPECT_TRUE(Shown(pack->Day1Lock));
  EXPECT_FALSE(Shown(pack->Day1Select));
  CloseRewards();

  // Opened again the same day: still grey, and a claim gives nothing more.
  pack = Open();
  EXPECT_TRUE(Grey(pack->btnClaim));
  EXPECT_TRUE(Shown(pack->objLock[0]));
  // Calls the handler directly, so the refusal has to come from the claim logic and not from the
  // grey button.
  pack->OnClaimClick();
  StepFrames(1);
  EXPECT_FALSE(Panel<UIReward>());
  EXPECT_EQ(IAP()->GiftPackTimes(), 1);
}

TEST_F(GiftPackTest, OneInstalmentADayAndAFinishedPackAfterTheThird) {
  Buy();
  const struct Day {
    std::vector<std::string> shown;
    // A pointer to member, because each pass of the loop applies it to the panel opened for that
    // day.
    engine::GameObject* UIGiftPack::*select;
  } days[] = {
      {{"术法之戒 x1 q3", "普通宝箱钥匙 x10", "金币 x5000", "钻石 x120"}, &UIGiftPack::Day1Select},
      {{"泡泡蝾螈 x1", "稀有宝箱钥匙 x10"}, &UIGiftPack::Day2Select},
      {{"高级宝箱钥匙 x10", "金币 x20000"}, &UIGiftPack::Day3Select},
  };
  PetData* pet = Data()->GetPetData(PetID::泡泡蝾螈);
  // The pet must be missing at the start, or the check after the loop would prove nothing about
  // day 2.
  ASSERT_FALSE(pet->IsGet());
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE("day " + std::to_string(d + 1));
    // The day of the purchase already counts as day 1, so the first pass leaves the clock alone.
    if (d > 0) NextDay();
    UIGiftPack* pack = Open();
    EXPECT_TRUE(Shown(pack->*days[d].select));
    EXPECT_TRUE(Shown(pack->RedPoint));
    EXPECT_TRUE(GameEntry::RedPoint()->IsShowGiftPackRedPoint());
    // Before the claim only earlier days are marked: on day 3, d is 2, so marks 0 and 1 show and
    // mark 2 does not.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Shown(pack->objLock[k]), k < d) << k;
    ASSERT_TRUE(Tap(pack->btnClaim));
    ASSERT_TRUE(Panel<UIReward>());
    EXPECT_EQ(Listed(Panel<UIReward>()), Sorted(days[d].shown));
    EXPECT_EQ(IAP()->GiftPackTimes(), d + 1);
    EXPECT_FALSE(GameEntry::RedPoint()->IsShowGiftPackRedPoint());
    CloseRewards();
  }
  EXPECT_TRUE(pet->IsGet());

  // The fourth day: the pack shows as finished, offers nothing and counts nothing.
  NextDay();
  UIGiftPack* pack = Open();
  EXPECT_FALSE(Shown(pack->btnClaim));
  EXPECT_FALSE(Shown(pack->btnBuy));
  EXPECT_TRUE(Shown(pack->objFinished));
  for (engine::GameObject* mark : pack->objLock) EXPECT_TRUE(Shown(mark));
  EXPECT_FALSE(GameEntry::RedPoint()->IsShowGiftPackRedPoint());
  const double coins = Data()->Coin();
  // The claim button is hidden by now, so the handler is called directly; count and coins must
  // both stay put.
  pack->OnClaimClick();
  StepFrames(1);
  EXPECT_FALSE(Panel<UIReward>());
  EXPECT_EQ(IAP()->GiftPackTimes(), 3);
  EXPECT_EQ(Data()->Coin(), coins);
}

TEST_F(GiftPackTest, NothingBeforeTheBuyAndAFailedPurchaseLeavesThePanelAsItWas) {
  UIGiftPack* pack = Open();
  pack->OnClaimClick();
  StepFrames(1);
  EXPECT_FALSE(Panel<UIReward>());
  EXPECT_EQ(IAP()->GiftPackTimes(), 0);

  // Set before the tap, because the scripted outcome decides how the store answers that purchase.
  engine::sdk::SdkRuntime::Get().script().purchaseOutcome = engine::sdk::PurchaseOutcome::Failure;
  ASSERT_TRUE(Tap(pack->btnBuy));
  StepFrames(3);
  EXPECT_FALSE(IAP()->IsPurchased(MyIAPID::新人好礼));
  EXPECT_TRUE(Shown(pack->btnBuy));
  EXPECT_FALSE(Shown(pack->btnClaim));
  EXPECT_FALSE(Shown(pack->Day1Select));
}

TEST_F(GiftPackTest, TheShowpiecesOpenTheirPreviews) {
  UIGiftPack* pack = Open();
  ASSERT_TRUE(Tap(pack->btnWeapon));
  ASSERT_TRUE(RunUntil([] { return IsPanelShown(PanelID::UIEquipmentDetail); }, kFps));
  auto* detail = dynamic_cast<UIBaseOf<UIEquipmentDetailData>*>(FindPanel(PanelID::UIEquipmentDetail));
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->Data()->IsPreview);
  EXPECT_EQ(detail->Data()->PreviewQuilty, 3);
  EXPECT_EQ(detail->Data()->EquipmentData->ID, "术法之戒");
  // The first preview is closed so that the pack is in front again for the second tap.
  ClosePanel(PanelID::UIEquipmentDetail);
  StepFrames(2);

  ASSERT_TRUE(Tap(pack->btnPet));
  ASSERT_TRUE(RunUntil([] { return IsPanelShown(PanelID::UIPetPreview); }, kFps));
  auto* preview = dynamic_cast<UIBaseOf<UIPetPreviewData>*>(FindPanel(PanelID::UIPetPreview));
  ASSERT_NE(preview, nullptr);
  // Compares addresses: the preview must hold the data manager's own pet record, not a copy.
  EXPECT_EQ(preview->Data()->PetData, Data()->GetPetData(PetID::泡泡蝾螈));
}

TEST_F(GiftPackTest, TheDayTitlesFollowALanguageChange) {
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::Chinese);
  UIGiftPack* pack = Open();
  EXPECT_EQ(pack->txtDays[1]->text(), "第2天");
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  // The panel stays open through the switch, so the titles must redraw on the language change
  // itself.
  StepFrames(1);
  EXPECT_EQ(pack->txtDays[1]->text(), "Day 2");
}

}  // namespace
}  // namespace flowtest
