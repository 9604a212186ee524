// The pet yard: the slots opened by egg level, deploying and withdrawing
// from the list, the list rebuilt by one routine, the roaming actors (idle,
// walk, drag, throw, landing, depth order) and the egg draws from the egg
// button through the hatch to the results.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_drag_item.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_actor.h"
#include "screens/companions/pets/ui_pet_draw.h"
#include "screens/companions/pets/ui_pet_egg.h"
#include "screens/companions/pets/ui_pet_lottery.h"
#include "support/event_log.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;
using screenstest::Player;
using screenstest::PM;

// Owns the first n pets of the table (one copy each).
std::vector<PetData*> Own(int n) {
  // Walks the table in its own order. A pet that is already owned takes one of the n places
  // without gaining a copy, and a table shorter than n yields fewer pets.
  std::vector<PetData*> out;
  for (PetData& pet : Data().GetAllPetData()) {
    if (static_cast<int>(out.size()) == n) break;
    if (!pet.IsGet()) pet.AddSelfCount(1);
    out.push_back(&pet);
  }
  return out;
}

// Copies held per pet, the pet itself included.
std::vector<int> Copies() {
  // The spare count leaves out the pet itself, so 1 is added for an owned one. A new pet goes from
  // 0 to 1 and a duplicate from 1 to 2, so the sum rises by one for each pet drawn.
  std::vector<int> out;
  for (const PetData& pet : Data().GetAllPetData()) out.push_back(pet.SelfCount() + (pet.IsGet() ? 1 : 0));
  return out;
}

int Sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

// Shared steps of the yard tests. Unlike the list tests, this set-up leaves the starting pets in
// place, so tests that depend on free slots or on the wallet set them up themselves.
class PetYardTest : public testsupport::PanelFixture {
 protected:
  UIPet* OpenYard() {
    UIPet* yard = Open<UIPet>(UILevel::PopUI);
    EXPECT_NE(yard, nullptr);
    return yard;
  }
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
  // The list creates its cells over several frames, so it has to be finished before cells are
  // looked up or counted.
  void FinishList(UIPet* yard) {
    EXPECT_TRUE(RunUntil([yard] { return !yard->ShowPetPanel->List->IsBuilding(); }, 600));
  }
};

// ---- Slots

struct SlotCase {
  const char* name;
  int eggLv;  // stored: shown is one more
  // One flag for each slot, from left to right in the order of the yard's steps.
  std::array<bool, 3> open;
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class PetYardSlots : public PetYardTest, public ::testing::WithParamInterface<SlotCase> {};

// Each locked slot is tapped once after three refreshes. The toast names the level that opens it,
// and the deploy list must stay hidden.
TEST_P(PetYardSlots, SlotsOpenAtShownEggLevelsFourAndNineAndLockedTapsToast) {
  const SlotCase& c = GetParam();
  PM().SetEggLv(c.eggLv);
  UIPet* yard = OpenYard();
  for (std::size_t i = 0; i < 3; ++i) {
    UIPetStep* step = yard->_petSteps[i];
    // Anything other than Locked counts as open, so the check holds whether the slot is empty or
    // has a pet in it.
    EXPECT_EQ(step->GetPetStepState() != UIPetStep::Locked, c.open[i]) << "slot " << i;
    if (c.open[i]) continue;
    GameEntry::Tips()->ShowTips("-");
    // Refreshes never stack the slot's action: one tap is one toast and no slide.
    for (int k = 0; k < 3; ++k) EventManager::Send(EventID::RefreshPetUIItems);
    step->OnClick();
    EXPECT_EQ(Toast(), UtilExtension::AsLocalization(i == 1 ? "4级解锁" : "9级解锁"));
    EXPECT_FALSE(yard->ShowPetPanel->gameObject()->activeSelf());
  }
}

// The cases sit on both sides of the two limits. The stored level is one lower than the shown one:
// stored 2 is shown as 3 and keeps the second slot shut, while stored 3 is shown as 4 and opens
// it.
INSTANTIATE_TEST_SUITE_P(EggLevels, PetYardSlots,
                         ::testing::Values(SlotCase{"Shown1", 0, {true, false, false}},
                                           SlotCase{"Shown3", 2, {true, false, false}},
                                           SlotCase{"Shown4", 3, {true, true, false}},
                                           SlotCase{"Shown8", 7, {true, true, false}},
                                           SlotCase{"Shown9", 8, {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Deploy list

TEST_F(PetYardTest, DeployReplaceAndWithdrawSendPowerAndPersist) {
  // Three pets, one for each role: deployed first, put in its place, and deployed last to be found
  // again after the restart.
  const auto pets = Own(3);
  // Stored 8 is shown as 9, the level at which all three slots are open.
  PM().SetEggLv(8);
  // Tapping a deployed pet withdraws it. If one of the three already stood in slot 0, its first
  // tap would take it out instead of putting it into slot 1.
  Player().UnloadPet(0);
  UIPet* yard = OpenYard();
  // Created after the set-up, so the log counts just the changes made through the list.
  testsupport::EventLog power(EventID::ChangePower);
  UIPetShowPetPanel& list = *yard->ShowPetPanel;

  yard->_petSteps[1]->OnClick();
  // Gives the slide time to finish; only then is the egg table expected to be hidden.
  StepSeconds(0.5);
  ASSERT_TRUE(list.gameObject()->activeSelf()) << "an open slot slides the list in";
  EXPECT_FALSE(yard->PetEggTable->gameObject()->activeSelf()) << "and the eggs out";
  FinishList(yard);
  // Looks the cell up at each use instead of keeping a pointer, since a deployment may refresh the
  // list and its cells.
  auto cellOf = [&](PetData* pet) -> UIPetItem* {
    for (UIPetItem* c : list.List->Cells())
      if (c->petData == pet) return c;
    return nullptr;
  };
  ASSERT_NE(cellOf(pets[0]), nullptr);
  // The slot tapped last decides where the pet goes, here slot 1. The handler is called with the
  // cell directly, in place of a tap on it.
  list.NotShowItemClickEvent(*cellOf(pets[0]));
  EXPECT_EQ(Player().PetDatas()[1], pets[0]);
  EXPECT_EQ(yard->_petSteps[1]->GetPetStepState(), UIPetStep::Pet);
  EXPECT_TRUE(cellOf(pets[0])->SelectFrame->activeSelf());
  // Another pet into the same slot takes the first one out.
  list.NotShowItemClickEvent(*cellOf(pets[1]));
  EXPECT_EQ(Player().PetDatas()[1], pets[1]);
  EXPECT_FALSE(pets[0]->IsEquipped());
  // A deployed pet tapped withdraws it, whatever slot was tapped.
  yard->_petSteps[0]->OnClick();
  // Slot 0 was tapped just before, yet the pet leaves slot 1, where it stood. For a deployed pet
  // the tapped slot does not matter.
  list.NotShowItemClickEvent(*cellOf(pets[1]));
  EXPECT_FALSE(pets[1]->IsEquipped());
  // Deploying, replacing and withdrawing make three changes of power. More events are allowed,
  // because one action may send several.
  EXPECT_GE(power.events.size(), 3u);
  // This pet is not deployed, so the tap uses the chosen slot again, which is still slot 0.
  list.NotShowItemClickEvent(*cellOf(pets[2]));
  ASSERT_EQ(Player().PetDatas()[0], pets[2]);
  // The ID is kept as text so that it can be compared with the freshly loaded player data.
  const std::string deployed = pets[2]->ID;

  Restart();
  EXPECT_EQ(GameEntry::PlayerData()->PetDatas()[0]->ID, deployed) << "the slots are saved";
}

TEST_F(PetYardTest, TheListIsSortedByRarityThenIdAndARefreshMidFillLeavesOneCellPerPet) {
  Own(7);
  UIPet* yard = OpenYard();
  UIPetShowPetPanel& list = *yard->ShowPetPanel;
  // Starts the first filling of the list and does not wait for it, because the refreshes have to
  // arrive while it runs.
  yard->OnShowPetsClick();
  // Refreshes while the first filling runs.
  for (int i = 0; i < 4; ++i) {
    StepFrames(1);
    EventManager::Send(EventID::RefreshPetUIItems);
  }
  FinishList(yard);
  const std::vector<PetData*> sorted = UIPetShowPetPanel::SortedPets();
  const auto cells = list.List->Cells();
  // Two fillings running side by side would leave extra cells, so the count is checked before the
  // order.
  ASSERT_EQ(cells.size(), sorted.size());
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->petData, sorted[i]) << i;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // Checked apart from the cells, so a wrong order in the sorting routine itself is caught even
    // when the cells agree with it.
    ASSERT_GE(sorted[i - 1]->Rare, sorted[i]->Rare);
    if (sorted[i - 1]->Rare == sorted[i]->Rare) {
      // The strict comparison also rules out the same pet appearing twice in a row.
      EXPECT_GT(sorted[i - 1]->ID, sorted[i]->ID);
    }
  }
  // Two rows for seven pets.
  const float pitch = list.Grid->spacing().y + UIPetShowPetPanel::kCellPitch;
  const float pad = static_cast<float>(list.Grid->padding().vertical());
  // The content height is the number of rows times the pitch plus the vertical padding. A height
  // for one row would leave the second out of reach when scrolling.
  EXPECT_FLOAT_EQ(list.Content->sizeDelta().y, 2 * pitch + pad);
}

// The first tap on back only undoes the slide: the list goes out and the eggs return while the
// yard stays open. The second tap closes the yard.
TEST_F(PetYardTest, BackSlidesTheListOutFirstAndThenClosesTheYard) {
  Own(2);
  UIPet* yard = OpenYard();
  yard->OnShowPetsClick();
  StepSeconds(0.5);
  yard->OnBackClick();
  StepSeconds(0.5);
  EXPECT_NE(Panel<UIPet>(), nullptr);
  EXPECT_FALSE(yard->ShowPetPanel->gameObject()->activeSelf());
  EXPECT_TRUE(yard->PetEggTable->gameObject()->activeSelf());
  yard->OnBackClick();
  StepFrames(1);
  EXPECT_EQ(Panel<UIPet>(), nullptr);
}

// ---- Actors

class PetActorTest : public PetYardTest {
 protected:
  // Opens the yard and hands out its first actor. It checks that there is one actor for each owned
  // pet and returns null when there are none, so callers assert the result before use.
  UIPetActor* OneActor(int pets = 1) {
    Own(pets);
    yard_ = OpenYard();
    EXPECT_EQ(yard_->_actors.size(), PM().CurPlayerPets().size());
    return yard_->_actors.empty() ? nullptr : yard_->_actors.front();
  }
  // Set by OneActor and null before that call.
  UIPet* yard_ = nullptr;
};

// States are forced from outside and then read a frame later. The first part samples the length of
// 20 pauses, the second the direction and speed of 10 walks.
TEST_F(PetActorTest, AnIdleLastsOneToTwoSecondsAndAWalkGoesAt80UnitsMirroredLeft) {
  UIPetActor* actor = OneActor();
  ASSERT_NE(actor, nullptr);
  bool wholeSecondsOnly = true;
  // Each pause is entered anew from a drag.
  for (int i = 0; i < 20; ++i) {
    // Entering a state sets it up anew, and that needs a change of state. The short stay in Drag
    // makes the next Idle or Walk a fresh one.
    actor->currentState = UIPetActor::Drag;
    StepFrames(1);
    actor->currentState = UIPetActor::Idle;
    StepFrames(1);
    const float idle = actor->IdleTime();
    // The pause may already have run for a frame when it is read, so the lower limit has a little
    // slack.
    EXPECT_GE(idle, 1.0f - 0.02f);
    EXPECT_LE(idle, 2.0f);
    // A pause drawn as a whole number of seconds would be exactly 1 or 2. One value of the 20 more
    // than 0.05 away from those proves that fractions occur.
    if (std::abs(idle - std::round(idle)) > 0.05f) wholeSecondsOnly = false;
  }
  EXPECT_FALSE(wholeSecondsOnly);
  bool left = false, right = false;
  for (int i = 0; i < 10; ++i) {
    actor->currentState = UIPetActor::Drag;
    StepFrames(1);
    actor->currentState = UIPetActor::Walk;
    StepFrames(1);
    const engine::Vec2 target = actor->WalkEndPosition();
    const engine::Vec2 before = actor->transform()->anchoredPosition();
    // The actor faces right at scale 1 and is mirrored with -1 when its target lies to the left.
    const float expectScale = actor->transform()->localPosition().x > target.x ? -1.0f : 1.0f;
    EXPECT_EQ(actor->transform()->localScale().x, expectScale);
    (expectScale < 0 ? left : right) = true;
    StepFrames(1);
    // The walk may have reached its target within this frame, and then the distance covered says
    // nothing about the speed.
    if (actor->currentState != UIPetActor::Walk) continue;
    const float moved = (actor->transform()->anchoredPosition() - before).Length();
    // At 80 units a second, one frame covers 80 divided by the frame rate.
    EXPECT_NEAR(moved, 80.0f / kFps, 0.05f);
  }
  EXPECT_TRUE(left && right) << "walks both ways";
}

// Places the actor at four spots, each facing right and facing left, and checks which side of the
// limit it falls on. A thrown actor is then followed until it lands inside the yard.
TEST_F(PetActorTest, ADropOverlappingTheYardWalksOnAndOneOutsideIsThrownBack) {
  UIPetActor* actor = OneActor();
  ASSERT_NE(actor, nullptr);
  UIDragItem* drag = actor->DragItem();
  ASSERT_NE(drag, nullptr);
  engine::RectTransform* yard = yard_->PetContainer;
  const float halfW = yard->rect().width / 2, halfH = yard->rect().height / 2;
  engine::ui::PointerEventData e;
  // The actor reaches 75 to each side. At halfW + 70 its left edge is still 5 inside the yard, at
  // halfW + 80 it is 5 outside. It stands on its bottom edge, so 160 below the yard its top, 150
  // higher, is still 10 too low.
  struct Drop {
    const char* name;
    engine::Vec2 at;
    int state;
  };
  // The actor stands on its bottom edge, 150 wide and high.
  const Drop drops[] = {{"inside", {0, 0}, UIPetActor::Walk},
                        {"edge overlap", {halfW + 70, 0}, UIPetActor::Walk},
                        {"wholly right", {halfW + 80, 0}, UIPetActor::Throw},
                        {"wholly below", {0, -halfH - 160}, UIPetActor::Throw}};
  for (const Drop& d : drops)
    for (float facing : {1.0f, -1.0f}) {
      actor->currentState = UIPetActor::Drag;
      StepFrames(1);
      // A pet facing left is mirrored: its rectangle still counts the same.
      actor->transform()->set_localScale({facing, 1, 1});
      actor->transform()->set_anchoredPosition(d.at);
      EXPECT_EQ(actor->IsOutBounds(), d.state == UIPetActor::Throw) << d.name << " facing " << facing;
      // The test makes the choice between throwing and walking on itself, from the same bounds
      // check, so no pointer events are needed.
      actor->currentState = actor->IsOutBounds() ? UIPetActor::Throw : UIPetActor::Walk;
      StepFrames(1);
      // After one frame prevState holds the state that was entered, even if the actor has already
      // moved on to another.
      EXPECT_EQ(actor->prevState, d.state) << d.name << " facing " << facing;
      if (d.state != UIPetActor::Throw) continue;
      EXPECT_TRUE(RunUntil([actor] { return actor->currentState != UIPetActor::Throw; }, 200))
          << d.name << " facing " << facing;
      EXPECT_FALSE(actor->IsOutBounds()) << d.name << " facing " << facing << ": back in the yard";
    }
}

// Checks the duration, both ends and the middle point of the throw curve for five lengths. The
// time is the length divided by 900, held between 0.2 and 1.5 seconds.
TEST_F(PetActorTest, AThrowLastsItsLengthOver900WithinAFifthAndOneAndAHalfSeconds) {
  UIPetActor* actor = OneActor();
  ASSERT_NE(actor, nullptr);
  // A yard of one point: every throw ends at its middle.
  yard_->PetContainer->set_sizeDelta({0, 0});
  // With both anchors at the centre the size no longer depends on the parent, so a size delta of
  // zero really gives a rectangle of zero size and leaves a single landing point.
  yard_->PetContainer->set_anchorMin({0.5f, 0.5f});
  yard_->PetContainer->set_anchorMax({0.5f, 0.5f});
  struct Length {
    float length, seconds;
  };
  // 100 / 900 is about 0.11 and is raised to 0.2, 450 / 900 is 0.5, and 2000 / 900 is about 2.2
  // and is cut to 1.5. Lengths 180 and 1350 lie exactly on the two limits.
  for (const Length& l :
       {Length{100, 0.2f}, Length{180, 0.2f}, Length{450, 0.5f}, Length{1350, 1.5f}, Length{2000, 1.5f}}) {
    actor->currentState = UIPetActor::Drag;
    StepFrames(1);
    actor->transform()->set_anchoredPosition({0, l.length});
    // The throw is computed from the actor's present position, so the position has to be set
    // first.
    actor->GenerateThrowPosition();
    EXPECT_NEAR(actor->throwTime, l.seconds, 1e-3f) << l.length;
    EXPECT_NEAR(actor->ParseThrowPosition(0).y, l.length, 1e-2f);
    EXPECT_NEAR(actor->ParseThrowPosition(1).y, 0, 1e-2f);
    EXPECT_NEAR(actor->ThrowMiddlePosition().y, l.length / 2, 1e-2f) << "pushed sideways, not along";
    // The middle point is pushed out by half the length to either side, hence the absolute value.
    // A throw of 450 has it at height 225 and 225 to the left or right.
    EXPECT_NEAR(std::abs(actor->ThrowMiddlePosition().x), l.length / 2, 1e-2f);
  }
}

// Forces 200 landings and counts how many turn into a pause. The choice is random, so the share is
// compared with 0.8 within a tolerance.
TEST_F(PetActorTest, AboutFourLandingsInFiveIdle) {
  UIPetActor* actor = OneActor();
  ASSERT_NE(actor, nullptr);
  int idle = 0, landings = 0;
  for (int i = 0; i < 200; ++i) {
    actor->currentState = UIPetActor::ThrowEnd;
    ASSERT_TRUE(RunUntil([actor] { return actor->currentState != UIPetActor::ThrowEnd; }, 100)) << "landing " << i;
    ++landings;
    if (actor->currentState == UIPetActor::Idle) ++idle;
    // One more frame lets the new state be entered, so setting ThrowEnd again counts as a new
    // landing.
    StepFrames(1);
  }
  // The tolerance accepts 144 to 176 pauses in 200. The standard deviation of such a share is
  // about 0.028, so 0.08 is nearly three of them.
  EXPECT_NEAR(static_cast<double>(idle) / landings, 0.8, 0.08);
}

TEST_F(PetActorTest, TheActorLowerOnTheScreenIsDrawnInFrontEveryFrame) {
  OneActor(2);
  ASSERT_GE(yard_->_actors.size(), 2u);
  UIPetActor* a = yard_->_actors[0];
  UIPetActor* b = yard_->_actors[1];
  // Drag keeps both actors from walking off, so the positions set below are the ones compared.
  for (UIPetActor* x : {a, b}) x->currentState = UIPetActor::Drag;
  StepFrames(1);
  // Siblings are drawn in index order, so the higher index lies in front.
  auto index = [](UIPetActor* x) { return x->transform()->GetSiblingIndex(); };
  a->transform()->set_anchoredPosition({0, -100});
  b->transform()->set_anchoredPosition({20, 100});
  StepFrames(1);
  EXPECT_GT(index(a), index(b));
  // Moves the first actor above the second, from -100 to 120 against 100. The order has to turn
  // round after a single frame, without any change of state.
  a->transform()->set_anchoredPosition({0, 120});
  StepFrames(1);
  EXPECT_LT(index(a), index(b));
}

// ---- Eggs and draws

struct EggCase {
  const char* name;
  int eggs, diamonds;
  bool advert;
  // Views still left for the advert. The value matters only in the advert cases.
  int adsLeft;
  bool canGet;
  // Empty in the advert cases, where the test builds the text from the views left and the limit in
  // the table.
  std::string text;
};
void PrintTo(const EggCase& c, std::ostream* os) { *os << c.name; }

class PetEggButton : public PetYardTest, public ::testing::WithParamInterface<EggCase> {};

// Eggs are preferred, diamonds step in when the eggs fall short, and the advert egg shows its
// views instead of a price. Afterwards a tap shows whether the hatch really opens.
TEST_P(PetEggButton, ThePriceFollowsTheWallet) {
  const EggCase& c = GetParam();
  Data().SetPetEgg(c.eggs);
  Data().SetDiamond(c.diamonds);
  const AdsData* row = GameEntry::Ads()->GetAdsData(AdsID::宠物蛋);
  ASSERT_NE(row, nullptr);
  // Writes the views left under the manager's own key before the yard opens, so the button shows
  // them from the start.
  GameEntry::GameData()->SetInt(AdsManager::LimitKey(row->ID), c.adsLeft);
  UIPet* yard = OpenYard();
  UIPetEgg* egg = c.advert ? yard->SpecialEgg2 : yard->SpecialEgg1;
  ASSERT_EQ(egg->IsAdv(), c.advert);
  EXPECT_EQ(egg->_canGet, c.canGet);
  const std::string text = c.text.empty() ? fmt::format("{}/{}", c.adsLeft, row->Limit) : c.text;
  EXPECT_EQ(egg->NeedCountText->text(), text);
  // A tap opens the hatch only when the egg can be had and, for an advert, a view is left.
  egg->OnEggClick();
  StepFrames(5);
  // Either panel counts as opened, since a draw may show the hatch first or go straight to the
  // results.
  const bool opened = Panel<UIPetDraw>() || Panel<UIPetLottery>();
  EXPECT_EQ(opened, c.canGet && (!c.advert || c.adsLeft > 0));
}

// The draw costs 30 eggs or 600 diamonds. With 29 eggs the price switches to diamonds and stays on
// display even at 599, where the egg cannot be had. An advert egg counts as available with no
// views left, but its tap then opens nothing.
INSTANTIATE_TEST_SUITE_P(Wallets, PetEggButton,
                         ::testing::Values(EggCase{"EggsEnough", 30, 0, false, 1, true, "x30"},
                                           EggCase{"DiamondsOnly", 29, 600, false, 1, true, "x600"},
                                           EggCase{"Neither", 29, 599, false, 1, false, "x600"},
                                           EggCase{"AdvertWithViews", 0, 0, true, 2, true, ""},
                                           EggCase{"AdvertWithoutViews", 0, 0, true, 0, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The number in the clip name is the rarity plus 1, up to rarity 4. Rarities 5 and 6 share one
// clip. The function needs no panel, so this test runs without the fixture.
TEST(PetDrawNames, TheHatchClipFollowsTheBestRarity) {
  const std::pair<int, const char*> cases[] = {{0, "1jie"}, {3, "4jie"}, {4, "5jie"}, {5, "6jie+"}, {6, "6jie+"}};
  for (const auto& [rare, clip] : cases) EXPECT_EQ(UIPetDraw::EggAnimationName(rare), clip) << rare;
}

TEST_F(PetYardTest, TheFirstPetOfTheBestRarityIsRevealed) {
  // Indexed by rarity, so eight places cover rarities 0 to 7. They hold the first and second pet
  // of each rarity in table order.
  std::vector<PetData*> byRare(8, nullptr), second(8, nullptr);
  for (PetData& pet : Data().GetAllPetData()) {
    auto& slot = byRare[static_cast<std::size_t>(pet.Rare)];
    if (!slot) slot = &pet;
    else if (!second[static_cast<std::size_t>(pet.Rare)]) second[static_cast<std::size_t>(pet.Rare)] = &pet;
  }
  // Ends at the highest rarity with at least two pets, since a tie cannot be set up with fewer.
  int top = 0;
  for (int r = 0; r < 8; ++r)
    if (byRare[static_cast<std::size_t>(r)] && second[static_cast<std::size_t>(r)]) top = r;
  PetData* a = byRare[static_cast<std::size_t>(top)];
  PetData* b = second[static_cast<std::size_t>(top)];
  // The two equal pets appear in both orders and the earlier one wins each time, so position in
  // the draw settles the tie and not the table order.
  EXPECT_EQ(UIPetDraw::BestOf({byRare[0], a, b}), a);
  EXPECT_EQ(UIPetDraw::BestOf({b, byRare[0], a}), b);
  EXPECT_EQ(UIPetDraw::BestOf({}), nullptr);
}

struct ChargeCase {
  const char* name;
  int eggs, diamonds;
  bool isAds;
  // The price in eggs, the price in diamonds and the number of pets granted. The three are
  // independent: 30 eggs buy 35 pets.
  int cost, need, draw;
  bool drawn;
  int eggsAfter, diamondsAfter;
};
void PrintTo(const ChargeCase& c, std::ostream* os) { *os << c.name; }

class PetDrawCharge : public PetYardTest, public ::testing::WithParamInterface<ChargeCase> {};

// A refused draw must leave copies, egg experience, egg level and the task count as they were. A
// paid one grants all its pets before the results have listed them.
TEST_P(PetDrawCharge, TheDrawIsPaidBeforeAnythingIsRolled) {
  const ChargeCase& c = GetParam();
  Data().SetPetEgg(c.eggs);
  Data().SetDiamond(c.diamonds);
  // Without the hatch animation the results panel is there within the two frames run below.
  PM().SetSkipDrawAnimation(true);
  const std::vector<int> before = Copies();
  // Taken before the panel opens, because opening it already charges and draws.
  const int exp = PM().EggExp(), lv = PM().EggLv();
  const int tasks = GameEntry::Task()->GetCompleteCount(TaskID::开启宠物蛋);
  auto record = std::make_shared<UIPetDrawData>();
  record->DrawCount = c.draw;
  record->CostCount = c.cost;
  record->NeedCount = c.need;
  record->IsAds = c.isAds;
  UI()->OpenUI<UIPetDraw>(UILevel::PopUI, record);
  StepFrames(2);
  // Both balances are checked in each case, so paying with the wrong currency, or with both, is
  // caught.
  EXPECT_EQ(Data().PetEgg(), c.eggsAfter);
  EXPECT_EQ(Data().Diamond(), c.diamondsAfter);
  UIPetLottery* results = Panel<UIPetLottery>();
  EXPECT_EQ(results != nullptr, c.drawn);
  if (!c.drawn) {
    EXPECT_EQ(Copies(), before) << "nothing granted";
    EXPECT_EQ(PM().EggExp(), exp);
    EXPECT_EQ(PM().EggLv(), lv);
    EXPECT_EQ(GameEntry::Task()->GetCompleteCount(TaskID::开启宠物蛋), tasks);
    return;
  }
  EXPECT_EQ(Sum(Copies()), Sum(before) + c.draw) << "every copy granted at once";
  ASSERT_EQ(results->Data()->DrawItems.size(), static_cast<std::size_t>(c.draw));
}

// 40 eggs leave 10. With 29 eggs the diamonds pay, and 700 leave 100. An advert draw takes nothing
// even from a full wallet. A draw that is not an advert and has a diamond price of 0 is refused,
// so a missing price does not make it free.
INSTANTIATE_TEST_SUITE_P(Wallets, PetDrawCharge,
                         ::testing::Values(ChargeCase{"EggsPay", 40, 0, false, 30, 600, 35, true, 10, 0},
                                           ChargeCase{"DiamondsPay", 29, 700, false, 30, 600, 35, true, 29, 100},
                                           ChargeCase{"DiamondsShort", 29, 599, false, 30, 600, 35, false, 29, 599},
                                           ChargeCase{"AdvertIsFree", 40, 700, true, 1, 0, 1, true, 40, 700},
                                           ChargeCase{"NotAdvertAtNoPrice", 0, 700, false, 1, 0, 1, false, 0, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AgainCase {
  const char* name;
  int eggs, diamonds;
  bool isAds;
  // Whether the button is there at all, and whether it accepts a tap. It stays visible but blocked
  // when neither currency is enough.
  bool shown, canClick;
  std::string value;  // the text without its colour tags
};
void PrintTo(const AgainCase& c, std::ostream* os) { *os << c.name; }

class PetDrawAgain : public PetYardTest, public ::testing::WithParamInterface<AgainCase> {};

// The results are built by hand with 35 pets for a price of 30 eggs. A button that compared the
// eggs with the number of pets would wrongly refuse a balance of 30.
TEST_P(PetDrawAgain, TheDrawAgainButtonTestsTheEggsAgainstTheEggPrice) {
  const AgainCase& c = GetParam();
  const auto pets = Own(3);
  Data().SetPetEgg(c.eggs);
  Data().SetDiamond(c.diamonds);
  auto record = std::make_shared<UIPetLotteryData>();
  // 35 pets drawn for 30 eggs.
  for (int i = 0; i < 35; ++i) record->DrawItems.push_back(pets[static_cast<std::size_t>(i % 3)]);
  record->CostCount = 30;
  record->NeedCount = 600;
  record->IsAds = c.isAds;
  UIPetLottery* results = Open<UIPetLottery>(UILevel::PopUI, record);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->DrawButton->gameObject()->activeSelf(), c.shown);
  EXPECT_EQ(results->_canClick, c.canClick);
  // After an advert draw the button is hidden, so there is no price text to compare.
  if (!c.shown) return;
  std::string text = results->NeedValueText->text();
  // Strip the colour tag around the balance.
  if (auto open = text.find('>'); open != std::string::npos) {
    // Keeps what stands between the opening tag and its end tag, then adds what follows the end
    // tag. A tagged 10 followed by /600 becomes 10/600.
    const auto close = text.find("</");
    text = text.substr(open + 1, close - open - 1) + text.substr(text.find('>', close) + 1);
  }
  EXPECT_EQ(text, c.value);
}

// The text shows the balance and the price of the currency in use. With 29 eggs it changes to
// diamonds, even when those fall short as well.
INSTANTIATE_TEST_SUITE_P(Wallets, PetDrawAgain,
                         ::testing::Values(AgainCase{"EggsCoverThePriceNotThePets", 30, 0, false, true, true, "30/30"},
                                           AgainCase{"EggsShortDiamondsEnough", 29, 600, false, true, true, "600/600"},
                                           AgainCase{"EggsShortDiamondsShort", 29, 10, false, true, false, "10/600"},
                                           AgainCase{"Advert", 99, 999, true, false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pets are granted when the draw is paid, and the results panel merely lists them. Closing it
// halfway must therefore not cost the player those not yet listed.
TEST_F(PetYardTest, ClosingMidListingKeepsEveryPet) {
  PM().SetSkipDrawAnimation(true);
  Data().SetPetEgg(30);
  const int before = Sum(Copies());
  auto record = std::make_shared<UIPetDrawData>();
  record->DrawCount = 35;
  record->CostCount = 30;
  record->NeedCount = 600;
  UI()->OpenUI<UIPetDraw>(UILevel::PopUI, record);
  // Long enough for the results to open and too short for all 35 cells, which the two checks below
  // make sure of.
  StepFrames(5);
  UIPetLottery* results = Panel<UIPetLottery>();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(results->IsListing());
  EXPECT_LT(results->_items.size(), 35u);
  // Two taps arrive without a frame between them while the listing still runs, and the panel has
  // to be gone afterwards.
  results->OnNoClickMaskClick();
  results->OnNoClickMaskClick();
  StepFrames(2);
  EXPECT_EQ(Panel<UIPetLottery>(), nullptr);
  EXPECT_EQ(Sum(Copies()), before + 35);
}

// Runs one draw with the animation and one without. The switch is turned on in the results of the
// first, and the restart in between shows that it is saved.
TEST_F(PetYardTest, TheHatchRevealsThenListsAndTheSkipSwitchSurvivesARestart) {
  Data().SetPetEgg(1);
  auto record = std::make_shared<UIPetDrawData>();
  record->DrawCount = 1;
  record->CostCount = 1;
  record->NeedCount = 60;
  UIPetDraw* hatch = UI()->OpenUI<UIPetDraw>(UILevel::PopUI, record);
  ASSERT_NE(hatch, nullptr);
  ASSERT_NE(hatch->showPetData, nullptr);
  // The pet to be revealed is known as soon as the hatch opens, and its rarity picks the clip that
  // plays.
  EXPECT_EQ(hatch->EggEffect->CurAnimName(), UIPetDraw::EggAnimationName(hatch->showPetData->Rare));
  // The wait has to outlast the whole hatch animation and ends as soon as the results appear.
  EXPECT_TRUE(RunUntil([this] { return Panel<UIPetLottery>() != nullptr; }, 60 * 8));
  UIPetLottery* results = Panel<UIPetLottery>();
  EXPECT_FALSE(results->SelectIcon->activeSelf());
  results->OnSkipClick();
  EXPECT_TRUE(results->SelectIcon->activeSelf());
  Restart();
  EXPECT_TRUE(GameEntry::Pet()->SkipDrawAnimation());
  // The first draw used up the single egg, so the second one needs a new one to be paid for.
  GameEntry::Data()->SetPetEgg(1);
  UI()->OpenUI<UIPetDraw>(UILevel::PopUI, record);
  StepFrames(1);
  ASSERT_NE(Panel<UIPetLottery>(), nullptr) << "straight to the results";
  EXPECT_TRUE(Panel<UIPetLottery>()->SelectIcon->activeSelf());
}

}  // namespace
