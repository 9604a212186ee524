// The chest buy button as a player presses it: what a press shows, draws
// and spends, keys before diamonds and never a mix, and nothing drawn when
// the press is refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/format/color_helper.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/ui/graphic.h"
#include "shop/chests/chest_cards.h"
#include "support/stand_in_panel.h"
#include "tests/shop/shop_fixture.h"

namespace {

using namespace shoptest;
using UI::UIShop::BuyButton;
using Keys = BuyButton::EIconType;
using Color = ColorHelper::EColorType;

// One row of the table holds the wallet and button settings before the press, then what the button
// should show and what the press should leave behind. Rows in kPresses fill the fields by
// position, so a field added here needs a value at the same place there.
struct PressCase {
  const char* name;
  Keys keys;
  int denominator;
  int price;
  bool enableLimit;
  int owned;
  double diamonds;
  // Diamonds spent elsewhere after the button last redrew.
  double spentElsewhere;
  // What the button shows before the press: the count text, and whether
  // the icon is the diamond.
  std::string shown;
  bool diamondIcon;
  // What the press did.
  int drawn;
  int keysLeft;
  double diamondsLeft;
  bool shortfallPopup;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name; without it a
// failure would dump the struct as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// Colours only the owned count and leaves the rest plain, so 12 of 10 gives a coloured 12 followed
// by /10.
std::string KeysOf(int owned, int need, Color color) {
  return ColorHelper::ToColorText(std::to_string(owned), color) + "/" + std::to_string(need);
}

// Nine keys of ten with 1000 diamonds pays 900 and keeps the nine keys, leaving 100. With the
// limit on, three keys lower the need from 10 to 3, and no keys at all means one draw at 300,
// leaving 700. Scarce keys ask for one whatever the denominator. A price of 0 rules diamonds out,
// so the key count stays up in the danger colour and no pop-up opens.
const PressCase kPresses[] = {
    {"TwelveKeysDrawTenForTenKeys", Keys::Senior, 10, 900, false, 12, 0, 0, KeysOf(12, 10, Color::GainsText), false, 10,
     2, 0, false},
    {"NineKeysDrawTenForDiamonds", Keys::Senior, 10, 900, false, 9, 1000, 0, "900", true, 10, 9, 100, false},
    {"NineKeysAndShortDiamondsDrawNothing", Keys::Senior, 10, 900, false, 9, 500, 0, "900", true, 0, 9, 500, true},
    {"LimitDrawsAsManyAsTheKeys", Keys::Senior, 10, 300, true, 3, 1000, 0, KeysOf(3, 3, Color::GainsText), false, 3, 0,
     1000, false},
    {"LimitWithoutKeysDrawsOneForDiamonds", Keys::Normal, 10, 300, true, 0, 1000, 0, "300", true, 1, 0, 700, false},
    {"ScarceKeysDrawOne", Keys::Scarce, 10, 120, false, 4, 0, 0, KeysOf(4, 1, Color::GainsText), false, 1, 3, 0, false},
    {"NoPriceAndShortKeysDrawNothing", Keys::Normal, 10, 0, false, 3, 5000, 0, KeysOf(3, 10, Color::DangerousText),
     false, 0, 3, 5000, false},
    {"DiamondsSpentSinceTheRedrawDrawNothing", Keys::Senior, 10, 900, false, 9, 1000, 600, "900", true, 0, 9, 400,
     true},
};

class BuyButtonPressTest : public ShopFixture, public ::testing::WithParamInterface<PressCase> {
 protected:
  // The three kinds live in separate counters, so the kind set here must match the button's
  // iconType or the press finds no keys.
  void SetKeys(Keys kind, int n) {
    switch (kind) {
      case Keys::Normal: DM()->SetN_BoxKey(n); break;
      case Keys::Scarce: DM()->SetS_BoxKey(n); break;
      case Keys::Senior: DM()->SetSR_BoxKey(n); break;
    }
  }
  // A button on the pop-up layer, started, as the shop's template makes one.
  BuyButton* MakeButton(const PressCase& c) {
    auto node = Build(FindWidget("UIRoot/PopUI"), "Buy");
    auto* buy = node.Add<BuyButton>();
    // The settings and the bound widgets have to be in place before the frame below starts the
    // button, since its first text and icon come from them.
    buy->iconType = c.keys;
    buy->denominator = c.denominator;
    buy->price = c.price;
    buy->enableLimit = c.enableLimit;
    node.Size(300, 160).Image().Button().Bind(buy->Button);
    node.Child("Icon", [&](UINode& i) { i.Size(50, 50).Image().NoRaycast().Bind(buy->Icon); });
    node.Child("NeedCountText", [&](UINode& t) { t.Size(200, 50).Text("", 30).NoRaycast().Bind(buy->NeedCountText); });
    StepFrames(1);
    return buy;
  }
  // Takes the place of the real diamond pop-up and counts its openings, which is how a refusal for
  // lack of diamonds is seen.
  testsupport::StandIn<PanelID::UIGetDiamondByAds> diamondPopup_;
};

TEST_P(BuyButtonPressTest, PaysBeforeItDraws) {
  const PressCase& c = GetParam();
  SetKeys(c.keys, c.owned);
  DM()->SetDiamond(c.diamonds);
  BuyButton* buy = MakeButton(c);
  // The handler adds up instead of assigning, so a press that fired twice would show as a doubled
  // count. It reads the diamonds from inside the call, the one moment that tells whether payment
  // came first.
  int drawn = 0;
  double diamondsAtDraw = -1;
  buy->AddBuyEvent([&](int n) {
    drawn += n;
    diamondsAtDraw = DM()->Diamond();
  });

  EXPECT_EQ(buy->NeedCountText->text(), c.shown);
  ASSERT_NE(buy->Icon->sprite(), nullptr);
  // Key icons are numbered from one while the enum value is used as an index, hence the added 1.
  const std::string keyIcon = "Img_goty_kay" + std::to_string(static_cast<int>(c.keys) + 1);
  EXPECT_EQ(buy->Icon->sprite()->name, c.diamondIcon ? "Img_goty_dia" : keyIcon);

  // With 1000 diamonds and 600 spent the wallet holds 400 while the button still shows 900, so the
  // press has to check the wallet again and not rely on what it drew.
  if (c.spentElsewhere > 0) DM()->SetDiamond(c.diamonds - c.spentElsewhere);
  ASSERT_TRUE(Click("UIRoot/PopUI/Buy"));
  EXPECT_EQ(drawn, c.drawn);
  // A refused press never runs the handler and leaves the -1, so the order is checked only where a
  // draw is expected.
  if (c.drawn > 0) {
    EXPECT_EQ(diamondsAtDraw, c.diamondsLeft) << "the draw came after the payment";
  }
  EXPECT_EQ(buy->KeyCount(), c.keysLeft);
  EXPECT_EQ(DM()->Diamond(), c.diamondsLeft);
  EXPECT_EQ(decltype(diamondPopup_)::Openings() > 0, c.shortfallPopup);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Presses, BuyButtonPressTest, ::testing::ValuesIn(kPresses),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

}  // namespace
