// The merchant panels drawn off-screen in both languages, mid-spin and at
// rest: the slot machine's light on one slot, the wheel's highlight on the
// sector under its pointer, the roulette's reel and the mixed choice's cards.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/localization/localization_manager.h"
#include "engine/core/random.h"
#include "engine/render/platform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_renderer.h"
#include "core/widgets/my_button.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/merchant/ui_mixed_choose_skill.h"
#include "run/merchant/ui_slot_machine.h"
#include "support/png.h"
#include "support/temp_folder.h"
#include "tests/flow/offscreen_fixture.h"

namespace flowtest {
namespace {

// Opens each merchant panel on its own, without a run, and takes pictures at chosen moments of its
// animation. The slot machine is judged by comparing a picture before the spin with one after it,
// and the wheel by comparing the drawn sector with another in the same picture. The roulette and
// the mixed choice are only checked for opening and giving a readable picture. Waits on a reward
// card mark the end of a spin whose length the test does not fix.
class MerchantRenderTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    ReachHome();
    GameEntry::Localization()->ChangeLanguage(GetParam().language);
    UI()->CloseAllUI();
    StepFrames(1);
    engine::Random::Seed(7);
  }
  std::string Name(const char* what) const { return std::string("merchant_") + what + "_" + GetParam().name; }

  // The wheel's light is a warm yellow plate behind the sector.
  // The deep glow of a lit sector.
  static bool Lit(Pixel p) { return p.r > 120 && p.r < 165 && p.g > 65 && p.g < 105 && p.b < 35; }
  // The limit is on the sum, an average of 200 per channel, so a strong yellow counts too: (250,
  // 220, 140) adds up to 610 and passes.
  static bool Bright(Pixel p) { return p.r + p.g + p.b > 600; }
};

TEST_P(MerchantRenderTest, TheSlotMachineLightStopsOnTheWonSlot) {
  auto* m = UI()->OpenUI<UISlotMachine>(UILevel::PopUI);
  ASSERT_NE(m, nullptr);
  StepSeconds(1.5);
  // The baseline, taken before the spin: the slots' own bright artwork is in it and is subtracted
  // later.
  const testsupport::Png rest = Picture(Name("slots_rest"));
  ASSERT_TRUE(rest.ok());
  m->OnSpinClick();
  StepSeconds(1.2);
  ASSERT_TRUE(Picture(Name("slots_spin")).ok());
  StepSeconds(2);
  const testsupport::Png stop = Picture(Name("slots_stop"));
  ASSERT_TRUE(stop.ok());
  auto& ring = *m->ItemsContainer;
  // _nowIndex is a position along the light's path, not a slot number; _intMap turns it into the
  // index used by items. Reading the result here keeps the test independent of which slot the seed
  // picks.
  const int won = ring._intMap[static_cast<std::size_t>(ring._nowIndex)];
  int brighter = 0;
  for (int slot = 0; slot < 12; ++slot) {
    engine::GameObject* go = ring.items[static_cast<std::size_t>(slot)]->gameObject();
    // What counts is the gain, not the brightness itself. A slot going from 0.20 to 0.40 gains
    // 0.20 and passes as lit, while one that is 0.40 in both pictures gains nothing.
    const double gain = Share(stop, go, Bright) - Share(rest, go, Bright);
    // The gtest macro is built so that the else below still belongs to this if. Losing slots may
    // gain up to 0.05 before they are counted.
    if (slot == won) EXPECT_GT(gain, 0.15) << "the won slot " << slot << " lit";
    else if (gain > 0.05) ++brighter;
  }
  EXPECT_LE(brighter, 1) << "only the slot the light just left may still glow";
}

TEST_P(MerchantRenderTest, TheWheelHighlightsTheSectorUnderItsPointer) {
  auto record = std::make_shared<UIAdvWheelData>();
  // The result is fixed beforehand, so the sector to look at, wheelItems[4], is known without
  // reading it back from the wheel.
  record->SelectIndex = 4;
  auto* w = UI()->OpenUI<UIAdvWheel>(UILevel::PopUI, record);
  ASSERT_NE(w, nullptr);
  StepSeconds(0.6);
  ASSERT_TRUE(Picture(Name("wheel_rest")).ok());
  w->ButtonBody->button->onClick().Invoke();
  StepSeconds(1.5);
  ASSERT_TRUE(Picture(Name("wheel_spin")).ok());
  // Just before the card: the turn and the shake are over.
  ASSERT_TRUE(RunUntil([] { return GameEntry::UI()->GetUI<UIAdvWheelReward>() != nullptr; }, 8 * kFps));
  // The card opens above the wheel, so it has to go before the picture of the stopped wheel is
  // taken.
  UI()->CloseUI<UIAdvWheelReward>();
  StepSeconds(0.5);
  const testsupport::Png png = Picture(Name("wheel_stopped"));
  ASSERT_TRUE(png.ok());
  // Both sectors are held to the same limit of 0.1, one above and one below, so a wheel that is
  // lit all over or not at all fails.
  EXPECT_GT(Share(png, w->WheelCenter->wheelItems[4]->gameObject(), Lit), 0.1) << "the drawn sector lit";
  EXPECT_LT(Share(png, w->WheelCenter->wheelItems[1]->gameObject(), Lit), 0.1) << "another one dark";
}

TEST_P(MerchantRenderTest, TheRouletteSpinsAndTheMixedChoiceShowsItsCards) {
  auto record = std::make_shared<UIAdvWheelRouletteData>();
  record->WheelReward = std::make_shared<WheelReward>();
  auto* r = UI()->OpenUI<UIAdvWheelRoulette>(UILevel::PopUI, record);
  ASSERT_NE(r, nullptr);
  // Nothing is clicked here: the roulette starts turning by itself once it is open.
  StepSeconds(2);
  ASSERT_TRUE(Picture(Name("roulette_spin")).ok());
  ASSERT_TRUE(RunUntil([] { return GameEntry::UI()->GetUI<UIAdvWheelRouletteReward>() != nullptr; }, 12 * kFps));
  StepSeconds(1);
  ASSERT_TRUE(Picture(Name("roulette_prize")).ok());
  // Clears away the roulette and its prize card together, so that neither shows in the mixed
  // choice's picture.
  UI()->CloseAllUI();
  StepFrames(2);
  ASSERT_NE(UI()->OpenUI<UIMixedChooseSkill>(UILevel::PopUI), nullptr);
  StepSeconds(1.5);
  ASSERT_TRUE(Picture(Name("mixed_choice")).ok());
}

INSTANTIATE_TEST_SUITE_P(Languages, MerchantRenderTest, BothLanguages(), LanguageName);

}  // namespace
}  // namespace flowtest
