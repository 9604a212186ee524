// The hero screen: which card is selected and focused, the star looks, the
// unlock panel by unlock kind (pieces, purchase, pass), levelling with the
// one-click step, starring, the caps, the arrows, the reset pop-up and its
// refund, and the rules pop-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/role/ui_role.h"
#include "screens/hero/role/ui_role_blessing.h"
#include "screens/hero/role/ui_role_reset.h"
#include "screens/hero/role/ui_role_rule.h"
#include "screens/hero/role/ui_role_skill_evolution.h"
#include "screens/hero/role/ui_role_skill_preview.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;
using screenstest::kFps;
using screenstest::Loc;
using screenstest::Shown;
using screenstest::SpriteOf;

// Plays the hero screen from opening to closing: free helpers set and read the shared data
// (heroes, sand, pieces), and the fixture opens the screen, moves the focus and enters its pages.
// A test normally writes the hero records first, opens the screen, then taps buttons by their path
// under this root and checks both widgets and records. Time has to be stepped after an opening, a
// focus or a page change, because cards and buttons scale and scroll into place. State written
// while the screen is open shows only after something makes it redraw.
constexpr const char* kRoleScreen = "UIRoot/PopUI/UIRole";

std::string RolePath(std::string_view rest) { return std::string(kRoleScreen) + "/" + std::string(rest); }
// Points into the hero table itself, so writes reach the game's own records. The row must exist:
// the -1 that RowOf gives for an unknown hero would become a huge index in the cast.
TravelerData* Hero(int row) { return &Data().GetAllTravelerData()[static_cast<std::size_t>(row)]; }
int RowOf(TravelerID id) {
  auto& rows = Data().GetAllTravelerData();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].GetTravelerID() == id) return static_cast<int>(i);
  return -1;
}
double Sand() { return Data().GetRewardCount(RewardID::冒险者流沙); }
void SetSand(double n) { Data().GetRewardData(RewardID::冒险者流沙)->SetCount(n); }
// Pieces are an ordinary reward count, kept under the hero's own piece ID. This sets the total and
// does not add to it.
void SetPieces(TravelerData* hero, int n) { Data().GetRewardData(std::string_view(hero->PieceId))->SetCount(n); }
std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
// A missing component gives -1, which matches neither the 0 of a hidden button nor the 1 of a
// shown one.
float Scale(const engine::Component* c) { return c ? c->transform()->localScale().x : -1; }
// Takes a tap: shown, full size, on a full-size parent.
bool Tappable(const engine::Component* c) {
  if (!Shown(c)) return false;
  // The walk starts at the component itself and goes up to the root: a button at 1.0 on a card at
  // 0.5 fails. The margin below 1 allows for rounding at the end of a scale animation.
  for (const engine::RectTransform* t = c->transform(); t; t = t->parent())
    if (t->localScale().x < 0.99f) return false;
  return true;
}
int SumCosts(const TravelerData& hero, int level) {
  int sum = 0;
  // Going from level n to n + 1 costs entry n - 1, so level 3 sums entries 0 and 1, level 2 only
  // entry 0, and level 1 nothing at all.
  for (int i = 0; i <= level - 2; ++i) sum += hero.UpgradeCost[static_cast<std::size_t>(i)];
  return sum;
}

class RoleScreenTest : public testsupport::PanelFixture {
 protected:
  UIRole* OpenScreen() {
    UIRole* screen = Open<UIRole>(UILevel::PopUI);
    EXPECT_NE(screen, nullptr);
    // The cards pop in and the row scrolls to its place.
    StepSeconds(1.5);
    return screen;
  }
  // Writes the record directly and spends neither sand nor pieces, so the counts a test sets stay
  // exact.
  static void Own(TravelerData* hero, int level = 1, int stars = 0) {
    hero->SetHasGet(true);
    hero->SetLevel(level);
    hero->SetStarCount(stars);
  }
  void Focus(UIRole* screen, int row) {
    // Enables the card by a direct call, so it also reaches cards that are scrolled out of view.
    // The half second lets the row settle before a tap.
    screen->cards[static_cast<std::size_t>(row)]->ToEnable(true);
    StepSeconds(0.5);
  }
  // The button is part of the menu, so the menu has to be up: from an open enhance page the test
  // must go back first.
  void OpenEnhance(UIRole* screen) {
    ASSERT_TRUE(Click(RolePath("BottomBar/Menu/EnhanceButton")));
    StepSeconds(0.4);
    ASSERT_TRUE(Shown(screen->Enhance));
  }
  void OpenStarPage(UIRole* screen) {
    OpenEnhance(screen);
    ASSERT_TRUE(Click(RolePath("PanelArea/EnhancePanel/StarToggle")));
    StepSeconds(0.3);
    ASSERT_TRUE(screen->Enhance->IsStarPage());
  }
  static int SelectedCount(const UIRole& screen) {
    int n = 0;
    // Counts the flags instead of stopping at the first one, so both no selected card and two of
    // them are noticed.
    for (const UIRoleCard* card : screen.cards) n += card->isSelect;
    return n;
  }
  // Pop-ups are left open here, the purchase's own rewards among them. Callers that need a clear
  // screen close them afterwards.
  void Buy(MyIAPID id) {
    GameEntry::IAP()->Purchase(id);
    ASSERT_TRUE(RunUntil([id] { return GameEntry::IAP()->IsPurchased(id); }, kFps)) << "the purchase never answered";
    StepFrames(2);
  }
};

// ---- Cards

struct SelectionCase {
  const char* name;
  TravelerID inUse;  // None: no hero in use
};

class CardSelectionTest : public RoleScreenTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(CardSelectionTest, ExactlyOneCardIsSelectedAndItIsTheHeroShown) {
  const SelectionCase& c = GetParam();
  // With no hero in use the first card is the expected one.
  int expected = 0;
  if (c.inUse != TravelerID::None) {
    expected = RowOf(c.inUse);
    TravelerData* hero = Hero(expected);
    // The hero is given to the player before it is put in use, and the next line asserts that this
    // was accepted.
    Own(hero);
    ASSERT_TRUE(GameEntry::PlayerData()->SetTraveler(hero));
  }
  UIRole* screen = OpenScreen();
  ASSERT_EQ(screen->cards.size(), Data().GetAllTravelerData().size());
  EXPECT_EQ(SelectedCount(*screen), 1) << "never two selected";
  EXPECT_TRUE(screen->cards[static_cast<std::size_t>(expected)]->isSelect);
  // Index, hero, card and name are separate values on the screen. A focus change that misses one
  // of them would show one hero and act on another.
  EXPECT_EQ(screen->selectCardIndex, expected);
  EXPECT_EQ(screen->CurTravel, Hero(expected));
  EXPECT_EQ(screen->CurCard, screen->cards[static_cast<std::size_t>(expected)]);
  EXPECT_EQ(screen->RoleName->text(), Loc(Hero(expected)->Name));
  // A focused card past the first stands in the middle of the row; the first
  // keeps the row at its start.
  const float cardCentre = screen->RoleContent->anchoredPosition().x +
                           screen->CurCard->transform()->anchoredPosition().x;
  // The content's offset plus the card's place in it gives the card's place in the view: an offset
  // of -300 and a card at 800 give 500, the middle of a view 1000 wide.
  if (expected > 0) EXPECT_NEAR(cardCentre, screen->RoleScrollView->rect().width / 2, 2.0f);
  else EXPECT_EQ(screen->RoleContent->anchoredPosition().x, 0);
  // Only the selected card's set button is up.
  for (std::size_t i = 0; i < screen->cards.size(); ++i)
    EXPECT_EQ(Scale(screen->cards[i]->InteractButton), i == static_cast<std::size_t>(expected) ? 1.0f : 0.0f)
        << "card " << i;
}

// The first hero keeps the row at its start, the third has to be scrolled to the middle, so both
// branches of the position check run.
INSTANTIATE_TEST_SUITE_P(Cards, CardSelectionTest,
                         ::testing::Values(SelectionCase{"NoHeroInUse", TravelerID::None},
                                           SelectionCase{"FirstHeroInUse", TravelerID::史蒂夫},
                                           SelectionCase{"ThirdHeroInUse", TravelerID::大宗师}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoleScreenTest, ArrowsAndTapsMoveTheFocusAndTheSetButtonPutsTheHeroInUseAndBack) {
  Own(Hero(0));
  Own(Hero(1));
  UIRole* screen = OpenScreen();
  EXPECT_FALSE(Shown(screen->LeftArrow)) << "nothing left of the first card";
  ASSERT_TRUE(Click(RolePath("RightArrow")));
  StepSeconds(0.5);
  EXPECT_EQ(screen->selectCardIndex, 1);
  EXPECT_EQ(screen->CurTravel, Hero(1));
  EXPECT_EQ(SelectedCount(*screen), 1);
  // The card's own set button.
  UIRoleCard* card = screen->cards[1];
  // Shown is not enough here: the set button of an unfocused card is scaled to zero, so its size
  // and that of its parents count.
  ASSERT_TRUE(Tappable(card->btnUp));
  EXPECT_EQ(card->ButtonText->text(), Loc("登场"));
  // The same button does both: the first call puts the hero in use and changes the label, the
  // second takes it out again.
  card->btnUp->onClick().Invoke();
  EXPECT_TRUE(Hero(1)->IsUsing());
  EXPECT_EQ(card->ButtonText->text(), Loc("卸下"));
  card->btnUp->onClick().Invoke();
  EXPECT_FALSE(Hero(1)->IsUsing());
  // A tap on another card's body focuses it.
  screen->cards.back()->Container->onClick().Invoke();
  StepSeconds(0.5);
  EXPECT_EQ(screen->selectCardIndex, static_cast<int>(screen->cards.size()) - 1);
  EXPECT_FALSE(Shown(screen->RightArrow)) << "nothing right of the last card";
  EXPECT_EQ(SelectedCount(*screen), 1);
  // A focus event for something that is not one of the cards is ignored.
  EventManager::Send(EventID::RoleRoleCardFocus, MakeEventArgs(static_cast<UIRoleCard*>(nullptr)));
  // The focus stays where it was after the null card. The cast above gives the event argument its
  // card pointer type, which a bare nullptr would not have.
  EXPECT_EQ(screen->selectCardIndex, static_cast<int>(screen->cards.size()) - 1);
}

// ---- Stars and the reset button

struct HeroStarCase {
  int stars;
  const char* look;  // per image: '.' empty, '1' first tier, '2' second tier
};

class StarLookTest : public RoleScreenTest, public ::testing::WithParamInterface<HeroStarCase> {};

TEST_P(StarLookTest, TheScreenAndTheCardShowTheSameStars) {
  const HeroStarCase& c = GetParam();
  Own(Hero(0), 1, c.stars);
  UIRole* screen = OpenScreen();
  for (std::size_t i = 0; i < 5; ++i) {
    // A digit is turned into its number and a dot into 0, which is then the index of the sprite:
    // "22..." gives 2, 2, 0, 0, 0.
    const int tier = c.look[i] == '.' ? 0 : c.look[i] - '0';
    const std::string sprite(UIRoleCard::kStarSprites[static_cast<std::size_t>(tier)]);
    EXPECT_EQ(SpriteOf(screen->imgStar[i]), sprite) << "screen star " << i;
    EXPECT_EQ(SpriteOf(screen->cards[0]->stars[i]), sprite) << "card star " << i;
  }
}

// From the sixth star on the images start again in the second tier and the rest turn empty: 7
// stars are 7 - 5 = 2 images of that tier, not two of it and three of the first.
INSTANTIATE_TEST_SUITE_P(Stars, StarLookTest,
                         ::testing::Values(HeroStarCase{0, "....."}, HeroStarCase{5, "11111"}, HeroStarCase{7, "22..."},
                                           HeroStarCase{10, "22222"}),
                         [](const auto& info) { return "Stars" + std::to_string(info.param.stars); });

TEST_F(RoleScreenTest, TheResetButtonShowsFromLevelTwo) {
  Own(Hero(0), 1);
  UIRole* screen = OpenScreen();
  EXPECT_FALSE(Shown(screen->ResetButton));
  // The level is changed in the record only, so the open screen needs the refresh below before the
  // button can follow.
  Hero(0)->SetLevel(2);
  screen->RefreshUI();
  EXPECT_TRUE(Shown(screen->ResetButton));
}

// ---- Unlocking

TEST_F(RoleScreenTest, PiecesUnlockAtSixtyAndAShortfallSaysSo) {
  TravelerData* hero = Hero(RowOf(TravelerID::史蒂夫));
  hero->SetHasGet(false);
  // One piece short of the price, so the refusal is tested right at the limit.
  SetPieces(hero, 59);
  UIRole* screen = OpenScreen();
  ASSERT_TRUE(Shown(screen->UnLockPanel));
  EXPECT_FALSE(Shown(screen->SlotPanel));
  ASSERT_TRUE(Shown(screen->PiecesButton));
  EXPECT_FALSE(Shown(screen->IapButton));
  EXPECT_EQ(screen->PiecesCountText->text(), "59/60");
  EXPECT_FALSE(Shown(screen->CurCard->btnUp)) << "no set button before the unlock";
  ASSERT_TRUE(Click(RolePath("UnLockPanel/PiecesButton")));
  EXPECT_EQ(Toast(), Loc("碎片不足"));
  EXPECT_FALSE(hero->HasGet());

  // There is no refresh between this line and the tap, so the unlock has to go by the count at the
  // moment of the tap and not by the 59 drawn earlier.
  SetPieces(hero, 60);
  ASSERT_TRUE(Click(RolePath("UnLockPanel/PiecesButton")));
  EXPECT_TRUE(hero->HasGet());
  // Exactly 60 pieces were spent: neither a rest nor a negative count is left.
  EXPECT_EQ(hero->PieceCount(), 0);
  EXPECT_FALSE(Shown(screen->UnLockPanel));
  EXPECT_TRUE(Shown(screen->SlotPanel));
  EXPECT_TRUE(Shown(screen->CurCard->btnUp));
}

TEST_F(RoleScreenTest, TheStoreHeroIsBoughtOnTheScreenAndItsSlotsReplaceTheUnlockPanel) {
  const int row = RowOf(TravelerID::斯巴达);
  UIRole* screen = OpenScreen();
  Focus(screen, row);
  ASSERT_TRUE(Shown(screen->IapButton));
  EXPECT_EQ(screen->txtPrice->text(), GameEntry::IAP()->GetPrice(MyIAPID::冒险者斯巴达));
  // A failed purchase changes nothing.
  EventManager::Send(EventID::IAPResultAfter, MakeEventArgs(false, MyIAPID::冒险者斯巴达));
  // The event above was sent by hand with a false result. The screen hears it while this very hero
  // is focused and still must not unlock it.
  EXPECT_TRUE(Shown(screen->UnLockPanel));
  ASSERT_TRUE(Click(RolePath("UnLockPanel/IapButton")));
  ASSERT_TRUE(RunUntil([] { return GameEntry::IAP()->IsPurchased(MyIAPID::冒险者斯巴达); }, kFps));
  // Gives the open screen two frames to take in the result; it is neither reopened nor refocused
  // before the checks.
  StepFrames(2);
  EXPECT_TRUE(Hero(row)->HasGet());
  EXPECT_FALSE(Shown(screen->UnLockPanel));
  EXPECT_TRUE(Shown(screen->SlotPanel));
  EXPECT_TRUE(Shown(screen->cards[static_cast<std::size_t>(row)]->btnUp));
}

TEST_F(RoleScreenTest, AStoreHeroBoughtWhileTheScreenIsClosedIsOwnedWhenItOpensAlsoAfterARestart) {
  // No hero screen is open to hear the purchase, so ownership cannot depend on the screen's own
  // handling of the result.
  Buy(MyIAPID::冒险者斯巴达);
  UI()->CloseAllPopUI();
  StepFrames(2);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same session" : "after a restart");
    const int row = RowOf(TravelerID::斯巴达);
    // Read before the screen opens, so the opening cannot be what grants the hero.
    EXPECT_TRUE(Hero(row)->HasGet());
    UIRole* screen = OpenScreen();
    Focus(screen, row);
    EXPECT_TRUE(Shown(screen->SlotPanel));
    EXPECT_FALSE(Shown(screen->UnLockPanel));
    UI()->CloseAllPopUI();
    StepFrames(2);
    // Restarts once, after the first round, so the second round runs the same checks on loaded
    // data.
    if (pass == 0) Restart();
  }
}

TEST_F(RoleScreenTest, ThePassHeroLeadsToThePassUntilItIsBoughtThenUnlocksByPieces) {
  const int row = RowOf(TravelerID::黑武士);
  TravelerData* hero = Hero(row);
  UIRole* screen = OpenScreen();
  Focus(screen, row);
  ASSERT_TRUE(Shown(screen->IapButton));
  EXPECT_FALSE(Shown(screen->PiecesButton));
  EXPECT_EQ(screen->txtPrice->text(), GameEntry::IAP()->GetPrice(MyIAPID::冒险者斯巴达));
  // The button is the one that buys the store hero elsewhere. For this hero it opens the pass's
  // pop-up and buys nothing.
  ASSERT_TRUE(Click(RolePath("UnLockPanel/IapButton")));
  EXPECT_NE(FindPanel(PanelID::UITravelPassInfo), nullptr);
  EXPECT_FALSE(GameEntry::IAP()->IsPurchased(MyIAPID::冒险者斯巴达)) << "the pass hero is not the store's";
  UI()->CloseUI(FindPanel(PanelID::UITravelPassInfo));
  StepFrames(2);

  Buy(MyIAPID::冒险者通行证);
  // The screen has stayed open and focused through the purchase, so it has to switch from the buy
  // button to the pieces by itself.
  EXPECT_FALSE(Shown(screen->IapButton));
  ASSERT_TRUE(Shown(screen->PiecesButton));
  EXPECT_EQ(screen->PiecesCountText->text(), std::to_string(hero->PieceCount()) + "/60");
  // This clears the pop-ups the purchase brought and closes the hero screen with them, so the
  // screen is opened and focused anew.
  UI()->CloseAllPopUI();
  screen = OpenScreen();
  Focus(screen, row);
  SetPieces(hero, 60);
  ASSERT_TRUE(Click(RolePath("UnLockPanel/PiecesButton")));
  EXPECT_TRUE(hero->HasGet());
}

// ---- Levelling and starring

TEST_F(RoleScreenTest, SandForOneLevelBuysItAtOnceAndForMoreTheFirstTapOffersTheOneClick) {
  TravelerData* hero = Hero(0);
  Own(hero, 1);
  UIRole* screen = OpenScreen();
  OpenEnhance(screen);
  EXPECT_FALSE(Shown(screen->Menu));
  EXPECT_EQ(Scale(screen->btnLevelUp), 1.0f);

  // The sand covers exactly one level. In this case the first tap buys, with no offer in between,
  // and leaves zero.
  SetSand(hero->CurCost());
  ASSERT_TRUE(Click(RolePath("BottomBar/btnLevelUp")));
  EXPECT_EQ(hero->Level(), 2);
  EXPECT_EQ(Sand(), 0);
  EXPECT_FALSE(Shown(screen->btnOnClickLevelUp));
  EXPECT_EQ(screen->txtValues[0]->text(), "2");
  // With no sand left the same button only gives the tip, and the level stays.
  ASSERT_TRUE(Click(RolePath("BottomBar/btnLevelUp")));
  EXPECT_EQ(Toast(), Loc("材料不足"));
  EXPECT_EQ(hero->Level(), 2);

  // Enough for three levels: the first tap only offers the one-click.
  SetSand(hero->UpgradeCost[1] + hero->UpgradeCost[2] + hero->UpgradeCost[3]);
  // The sand was changed from outside, so the screen is told to read the count again before the
  // tap.
  screen->RefreshResCount(false);
  // From level 2 the entries 1, 2 and 3 pay for levels 3, 4 and 5, so three steps are affordable
  // and the offer below names level 5.
  ASSERT_EQ(hero->OnClickLevelUpTimes(), 3);
  ASSERT_TRUE(Click(RolePath("BottomBar/btnLevelUp")));
  EXPECT_EQ(hero->Level(), 2) << "the first tap buys nothing";
  ASSERT_TRUE(Shown(screen->btnOnClickLevelUp));
  EXPECT_EQ(screen->txtOnClockLv->text(), Loc("等级") + "5");
  ASSERT_TRUE(Click(RolePath("BottomBar/btnLevelUp")));
  EXPECT_EQ(hero->Level(), 3) << "the next tap buys one level";
  EXPECT_TRUE(Shown(screen->btnOnClickLevelUp)) << "two more still paid";
  // One of the three levels went with the single step, so the one-click buys the two that are
  // left, from 3 to 5, and uses up the sand.
  ASSERT_TRUE(Click(RolePath("BottomBar/btnOnClickLevelUp")));
  EXPECT_EQ(hero->Level(), 5);
  EXPECT_EQ(Sand(), 0);
  EXPECT_FALSE(Shown(screen->btnOnClickLevelUp));
  // The card puts a space between the word and the number, while the one-click label above has
  // none.
  EXPECT_EQ(screen->CurCard->LevelText->text(), Loc("等级") + " 5");
}

TEST_F(RoleScreenTest, TheTopLevelShowsMaxTipsPutsOutTheRedPointAndNothingBuysBeyondIt) {
  TravelerData* hero = Hero(0);
  Own(hero, 99);
  // Three times the price of the last level: enough sand for more, so only the cap can limit the
  // buying. One level is left, so a single tap buys it without the offer.
  SetSand(hero->CurCost() * 3);
  UIRole* screen = OpenScreen();
  OpenEnhance(screen);
  EXPECT_TRUE(Shown(screen->Enhance->LevelRedPoint));
  ASSERT_TRUE(Click(RolePath("BottomBar/btnLevelUp")));
  ASSERT_EQ(hero->Level(), 100);
  StepSeconds(0.3);
  // The tips and the button are switched by scale, not by being active, so the test waits for the
  // animation and compares sizes.
  EXPECT_EQ(Scale(screen->MaxTips), 1.0f);
  EXPECT_EQ(Scale(screen->btnLevelUp), 0.0f);
  EXPECT_FALSE(Shown(screen->EnhanceCount));
  EXPECT_FALSE(Shown(screen->Enhance->LevelRedPoint));
  // Neither the hidden button nor the operations themselves go past the cap.
  const double sand = Sand();
  // The result of this tap is ignored, since a button scaled to zero need not take it. The direct
  // calls that follow reach the operations in either case.
  Click(RolePath("BottomBar/btnLevelUp"));
  screen->OnLevelUpClick();
  screen->OnOnClickUpClick();
  EXPECT_EQ(hero->Level(), 100);
  EXPECT_EQ(Sand(), sand);
}

TEST_F(RoleScreenTest, StarringSpendsPiecesAndTenStarsShowMaxTipsWithNoCostAndBuyNothing) {
  TravelerData* hero = Hero(0);
  // Nine stars are one below the cap, so the next purchase is the last one.
  Own(hero, 1, 9);
  const int need = hero->CurNeedPieceCount();
  SetPieces(hero, need - 1);
  UIRole* screen = OpenScreen();
  OpenStarPage(screen);
  ASSERT_TRUE(Shown(screen->PieceCount));
  // While the pieces fall short, the owned count is wrapped in a colour tag: with a need of 40 the
  // text reads a red 39, then /40.
  EXPECT_EQ(screen->txtPieceCount->text(),
            "<color=#ff352e>" + std::to_string(need - 1) + "</color>/" + std::to_string(need));
  ASSERT_TRUE(Click(RolePath("BottomBar/btnStarUp")));
  EXPECT_EQ(Toast(), Loc("碎片不足"));
  EXPECT_EQ(hero->StarCount(), 9);

  // The extra 500 pieces outlast the last star, so the refusal further down comes from the cap and
  // not from a lack of pieces.
  SetPieces(hero, need + 500);
  ASSERT_TRUE(Click(RolePath("BottomBar/btnStarUp")));
  ASSERT_EQ(hero->StarCount(), 10);
  StepSeconds(0.3);
  EXPECT_EQ(Scale(screen->MaxTips), 1.0f);
  EXPECT_FALSE(Shown(screen->PieceCount));
  EXPECT_EQ(Scale(screen->btnStarUp), 0.0f);
  EXPECT_EQ(SpriteOf(screen->imgStar[4]), std::string(UIRoleCard::kStarSprites[2]));
  EXPECT_TRUE(screen->RoleSkillItems[2]->IsOpen()) << "the third line opens from eight stars";
  const int pieces = hero->PieceCount();
  // Called directly because the button is hidden at ten stars. Both the stars and the pieces must
  // stay as they are.
  screen->OnStarUpClick();
  EXPECT_EQ(hero->StarCount(), 10);
  EXPECT_EQ(hero->PieceCount(), pieces);
}

TEST_F(RoleScreenTest, TheArrowsOnTheStarPageShowTheNextHerosPieceCostAtOnce) {
  Own(Hero(0), 1, 0);
  Own(Hero(1), 1, 3);
  // Stars and pieces differ from those of the first hero, so a text left over from it would not
  // match.
  SetPieces(Hero(1), 7);
  UIRole* screen = OpenScreen();
  OpenStarPage(screen);
  ASSERT_TRUE(Click(RolePath("RightArrow")));
  EXPECT_EQ(screen->CurTravel, Hero(1));
  ASSERT_TRUE(Shown(screen->PieceCount));
  // No time is stepped after the arrow, so the cost has to change within the tap itself. The
  // colour tag shows that 7 pieces are too few.
  EXPECT_EQ(screen->txtPieceCount->text(), "<color=#ff352e>7</color>/" + std::to_string(Hero(1)->CurNeedPieceCount()));
}

TEST_F(RoleScreenTest, BackReturnsToTheMenuAndTheEnhanceTabOpensOnTheLevelPageAgain) {
  Own(Hero(0));
  UIRole* screen = OpenScreen();
  // The page is left on the stars, so finding the level page later proves that it starts over and
  // does not remember the last choice.
  OpenStarPage(screen);
  ASSERT_TRUE(Click(RolePath("BottomBar/BackButton")));
  StepSeconds(0.4);
  EXPECT_TRUE(Shown(screen->Menu));
  EXPECT_FALSE(Shown(screen->Enhance));
  OpenEnhance(screen);
  EXPECT_TRUE(screen->Enhance->IsLevelPage());
  EXPECT_TRUE(Shown(screen->Enhance->objLevelPanel));
  EXPECT_FALSE(Shown(screen->Enhance->objStarPanel));
}

TEST_F(RoleScreenTest, TheScreenStandsInForTheEquipmentScreenAndBackFromTheMenuBringsItBack) {
  UI()->OpenUI<UIEquip>(UILevel::Common);
  StepFrames(2);
  OpenScreen();
  // The equipment screen opened before is gone while the hero screen is up, so the two never stand
  // together.
  EXPECT_EQ(UI()->GetUI<UIEquip>(), nullptr);
  // On the menu the back button leaves the screen, whereas from an enhance page it only returns to
  // the menu.
  ASSERT_TRUE(Click(RolePath("BottomBar/BackButton")));
  StepFrames(2);
  EXPECT_EQ(Panel<UIRole>(), nullptr);
  EXPECT_NE(UI()->GetUI<UIEquip>(), nullptr);
}

// ---- What the screen opens

TEST_F(RoleScreenTest, TheNewSkillAndTheSkillLinesOpenTheirPreviewsAndTheBlessingListLeadsToAHerosCard) {
  Own(Hero(0));
  UIRole* screen = OpenScreen();
  const int last = static_cast<int>(screen->cards.size()) - 1;
  // The new-skill button tapped below is on the unlock panel, which is shown only for a hero not
  // owned.
  ASSERT_FALSE(Hero(last)->HasGet());
  Focus(screen, last);
  ASSERT_TRUE(Click(RolePath("UnLockPanel/btnNewSkill")));
  auto* evolution = Panel<UIRoleSkillEvolution>();
  ASSERT_NE(evolution, nullptr);
  EXPECT_TRUE(evolution->Data()->IsPreview);
  EXPECT_EQ(evolution->Data()->travelerData, Hero(last));
  UI()->CloseUI(evolution);
  StepFrames(2);
  ASSERT_TRUE(Click(RolePath("RoleSkillItems/RoleSkillItem2/Icon")));
  auto* preview = Panel<UIRoleSkillPreview>();
  ASSERT_NE(preview, nullptr);
  // The lines are named from 1 and the index counts from 0, so RoleSkillItem2 opens index 1.
  EXPECT_EQ(preview->Data()->SkillIndex, 1);
  UI()->CloseUI(preview);
  StepFrames(2);

  // The focus goes back to the first card so that the later jump to the last one is a real move.
  Focus(screen, 0);
  ASSERT_TRUE(Click(RolePath("BottomBar/Menu/BlessingButton")));
  // The list has one row for each hero. The wait ends when it is full, because the last row is the
  // one needed.
  ASSERT_TRUE(RunUntil([&] { return screen->Blessing->Bars->Count() == last + 1; }, kFps));
  StepSeconds(0.5);
  EXPECT_FALSE(Shown(screen->Menu));
  BlessingBar* row = screen->Blessing->Bars->At(last);
  ASSERT_NE(row, nullptr);
  row->OnClick();  // a hero not owned: back to its card
  StepSeconds(0.5);
  EXPECT_TRUE(Shown(screen->Menu));
  EXPECT_EQ(screen->selectCardIndex, last);
  EXPECT_EQ(SelectedCount(*screen), 1);
}

// ---- Reset

struct ResetCase {
  const char* name;
  int level;
};

class ResetTest : public RoleScreenTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, TheRefundIsEveryLevelsCostAndIsGrantedOnce) {
  const ResetCase& c = GetParam();
  TravelerData* hero = Hero(0);
  Own(hero, c.level);
  // Starting from zero, the sand at the end is the refund and nothing else.
  SetSand(0);
  UIRole* screen = OpenScreen();
  ASSERT_TRUE(Click(RolePath("Bg/ResetButton")));
  StepSeconds(0.5);
  auto* reset = Panel<UIRoleReset>();
  ASSERT_NE(reset, nullptr);
  // The sum uses the case's level and the cost table, not the pop-up's own figure, so the two are
  // worked out apart from each other.
  const int refund = SumCosts(*hero, c.level);
  EXPECT_EQ(reset->rewardData.Reward, refund);
  EXPECT_EQ(Sand(), 0) << "showing the refund grants nothing";
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleReset/Background/ResetButton"));
  StepSeconds(0.5);
  EXPECT_EQ(hero->Level(), 1);
  EXPECT_EQ(Sand(), refund);
  EXPECT_EQ(Panel<UIRoleReset>(), nullptr);
  EXPECT_NE(Panel<UIReward>(), nullptr) << "the refund is shown";
  // Closing the reward pop-up is where a second grant could slip in, so the sand is read again
  // afterwards.
  UI()->CloseAllPopUI();
  StepSeconds(0.5);
  EXPECT_EQ(Sand(), refund) << "granted once";
  (void)screen;
}

// Level 2 refunds a single entry of the cost table, level 100 all 99 steps, entries 0 to 98.
INSTANTIATE_TEST_SUITE_P(Levels, ResetTest, ::testing::Values(ResetCase{"LevelTwo", 2}, ResetCase{"LevelHundred", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoleScreenTest, ClosingTheResetPopUpWithoutAResetStillRedrawsTheScreen) {
  TravelerData* hero = Hero(0);
  Own(hero, 5);
  UIRole* screen = OpenScreen();
  ASSERT_TRUE(Click(RolePath("Bg/ResetButton")));
  StepSeconds(0.5);
  ASSERT_NE(Panel<UIRoleReset>(), nullptr);
  hero->SetLevel(1);  // changed behind the screen's back
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleReset/Background/CloseButton"));
  StepFrames(2);
  EXPECT_EQ(Panel<UIRoleReset>(), nullptr);
  // The test calls no refresh, so only the closing of the pop-up can have brought the new level
  // onto the screen.
  EXPECT_EQ(screen->txtValues[0]->text(), "1");
  EXPECT_FALSE(Shown(screen->ResetButton));
  EXPECT_EQ(screen->CurCard->LevelText->text(), Loc("等级") + " 1");
}

// ---- Rules

TEST_F(RoleScreenTest, TheRulesOpenByNameWithTheirTextsAndClose) {
  UIBase* rules = OpenPanel(PanelID::UIRoleRule, UILevel::PopUI);
  // The panel is opened by its ID and comes back as the base type. The cast proves that the ID
  // leads to the right class before its members are used.
  ASSERT_NE(dynamic_cast<UIRoleRule*>(rules), nullptr);
  StepSeconds(0.5);
  for (std::size_t i = 0; i < std::size(UIRoleRule::kRules); ++i) {
    // The text objects are named from 1, so the text of index 0 is found under Rules/Rule1.
    auto* text = dynamic_cast<UIRoleRule*>(rules)
                     ->Background->gameObject()
                     ->Find("Rules/Rule" + std::to_string(i + 1))
                     ->GetComponent<MyText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), Loc(UIRoleRule::kRules[i]));
  }
  ASSERT_TRUE(Click("UIRoot/PopUI/UIRoleRule/Background/CloseButton"));
  StepFrames(2);
  EXPECT_EQ(FindPanel(PanelID::UIRoleRule), nullptr);
}

}  // namespace
