// The pet list (order, empty state, upgrade, quick upgrade, reset, statue,
// milestone track), the pet card and its two step lists, pet raising (rolls,
// locked lines, the album count, pending lines kept, accepting, the odds of
// the cultivation levels) and the egg odds pop-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_data_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/collection_tables.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/pets/pet_card.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_list.h"
#include "screens/companions/pets/ui_pet_odds.h"
#include "screens/companions/pets/ui_pet_preview.h"
#include "screens/companions/pets/ui_pet_raising.h"
#include "screens/hero/role/skill_bar.h"
#include "support/event_log.h"
#include "support/panel_fixture.h"
#include "tests/screens/screens_test_helpers.h"

namespace {

using namespace Ostrel;
using screenstest::Data;
using screenstest::Grey;
using screenstest::PM;
using screenstest::Shown;

// Dereferences the lookup without a check, so the id must be in the pet table. The reference
// points into the loaded data; the restart test therefore fetches the record anew afterwards
// instead of reusing the one it had.
PetData& Pet(PetID id) { return *Data().GetPetData(id); }

// Makes the pet owned, with no spare copies, at shown level 1.
PetData& Own(PetID id) {
  // Works for a pet in whatever state it was left. The copy that makes it owned is added first,
  // and the spare count is cleared after that, so both paths end at 0 spares. The stored level
  // counts from 0: stored 0 is shown as 1.
  PetData& pet = Pet(id);
  if (!pet.IsGet()) pet.AddSelfCount(1);
  pet.SetSelfCount(0);
  pet.SetLevel(0);
  return pet;
}

// Cookies and copies for exactly `levels` levels from the pet's level.
void Fund(PetData& pet, int levels) {
  // The price of a level is looked up under the stored level it leads to, kind 0 for copies and
  // kind 1 for cookies. From stored level 4 with three levels to pay, the loop sums the entries
  // for 5, 6 and 7.
  int cookies = 0, copies = 0;
  for (int i = 1; i <= levels; ++i) {
    copies += pet.GetValue(0, pet.Level() + i);
    cookies += pet.GetValue(1, pet.Level() + i);
  }
  // Both setters replace the old amount instead of adding to it, so leftovers from an earlier step
  // cannot pay for an extra level. Funding 0 levels empties both.
  pet.SetSelfCount(copies);
  Data().SetPetCookie(cookies);
}

// Finds the album entry by its achievement id and returns it by reference, so a caller can read
// the count before and after a roll from the same record.
CollectionAchievementData& TopLineAchievement() {
  for (CollectionAchievementData& a : Data().GetAllCollectionAchievementData())
    if (a.AchievementID() == CollectionAchievement::宠物培育出至宝属性) return a;
  // A function that returns a value cannot use a fatal assertion, so the miss is recorded as a
  // failure and the first entry is returned merely to give the caller something valid to refer to.
  ADD_FAILURE() << "no achievement counts top-quality lines";
  return Data().GetAllCollectionAchievementData().front();
}

// Base of the pet list, card and raising tests. They start with no pet owned and then add exactly
// the pets they need, which lets them predict the order, the first pet shown and the number of
// cells.
class PetScreensTest : public testsupport::PanelFixture {
 protected:
  // The base set-up has to run first, because the loop below already works on the loaded pets and
  // player data.
  void SetUp() override {
    PanelFixture::SetUp();
    // Only the pets a test owns: the starter pet goes.
    for (PetData* pet : PM().CurPlayerPets()) {
      // The pet leaves its deployment slot before its owned flag is cleared, so no slot is left
      // holding a pet the player does not own.
      GameEntry::PlayerData()->UnloadPet(pet, false);
      // Clears the saved flag directly, under the key made of the prefix and the pet's ID. The
      // empty-state test asserts that no owned pet remains after this.
      GameEntry::GameData()->SetBool("PetIsGet" + pet->ID, false);
    }
  }
  // The strip fills its cells over several frames. Waiting for it, for at most 600 frames, means
  // the tests can count and index cells right after this returns.
  UIPetList* OpenList() {
    UIPetList* list = Open<UIPetList>(UILevel::PopUI);
    EXPECT_NE(list, nullptr);
    EXPECT_TRUE(RunUntil([list] { return !list->Strip->IsBuilding(); }, 600));
    return list;
  }
  // The text of the last tip. Tests first show a tip of "-", so finding "-" afterwards proves that
  // the action showed no message of its own.
  static std::string Toast() { return GameEntry::Tips()->_txtMsg->text(); }
};

// ---- The list

TEST_F(PetScreensTest, ListShowsRarityHighToLowThenTheLargerIdAndOneCellPerPet) {
  // The pets are made owned in an order that differs from the expected one, so a list that merely
  // kept the order of acquisition or left the rarity out would fail.
  for (PetID id : {PetID::浅蓝猫咪, PetID::小鹦鹉, PetID::水晶蟹, PetID::艾拉, PetID::熊猫达达}) Own(id);
  UIPetList* list = OpenList();
  std::vector<std::string> ids;
  for (PetData* pet : list->petDataList) ids.push_back(pet->ID);
  // Equal rarity: ordinal comparison of the ID text, larger first.
  std::vector<std::string> zero = {Pet(PetID::浅蓝猫咪).ID, Pet(PetID::小鹦鹉).ID, Pet(PetID::熊猫达达).ID};
  // Sorting through reverse iterators puts the smallest text at the back, which leaves the vector
  // in descending order: zero[0] is the largest ID.
  std::sort(zero.rbegin(), zero.rend());
  const std::vector<std::string> want = {Pet(PetID::艾拉).ID, Pet(PetID::水晶蟹).ID, zero[0], zero[1], zero[2]};
  EXPECT_EQ(ids, want);
  // The list opens on its first pet, so exactly the cell at index 0 should carry the selection
  // frame in the loop below.
  EXPECT_EQ(list->curPetData, list->petDataList.front());
  const auto cells = list->Strip->Cells();
  ASSERT_EQ(cells.size(), want.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i]->petData, list->petDataList[i]);
    EXPECT_EQ(cells[i]->SelectFrame->activeSelf(), i == 0) << i;
  }
  // At index 0 there is nothing to the left. The mirror case follows at index 4, the last of five,
  // where the right arrow has to go.
  EXPECT_FALSE(Shown(list->LeftArrow));
  EXPECT_TRUE(Shown(list->RightArrow));
  // Tapping a cell, the arrows, and the shown pet again.
  cells[4]->Bg->onClick().Invoke();
  EXPECT_EQ(list->CurIndex(), 4);
  EXPECT_FALSE(Shown(list->RightArrow));
  cells[4]->Bg->onClick().Invoke();
  EXPECT_TRUE(cells[4]->SelectFrame->activeSelf()) << "the shown pet keeps its frame";
  // Stepping with an arrow has to move the frame as a tap does: off cell 4 and onto cell 3, with
  // the name following the pet now shown.
  list->OnLeftClick();
  EXPECT_EQ(list->CurIndex(), 3);
  EXPECT_FALSE(cells[4]->SelectFrame->activeSelf());
  EXPECT_TRUE(cells[3]->SelectFrame->activeSelf());
  EXPECT_EQ(list->PetName->text(), UtilExtension::AsLocalization(list->curPetData->Name));
}

// With no pet there is no current record, and each handler has to cope with that null. They are
// called directly because the buttons that would call them are hidden.
TEST_F(PetScreensTest, ListWithNoPetOwnedShowsTheEmptyStateAndItsButtonsDoNothing) {
  ASSERT_TRUE(PM().CurPlayerPets().empty());
  UIPetList* list = OpenList();
  EXPECT_EQ(list->curPetData, nullptr);
  EXPECT_TRUE(Shown(list->EmptyState));
  EXPECT_FALSE(Shown(list->PetPanel));
  EXPECT_FALSE(Shown(list->UpgradeButton));
  list->OnUpgradeClick();
  list->OnQuickUpgradeClick();
  list->OnRollbackClick();
  list->OnLeftClick();
  list->OnRightClick();
  list->RefreshData();
  // The reset is the action here that opens a reward pop-up, so its absence shows that the reset
  // stopped early.
  EXPECT_EQ(Panel<UIReward>(), nullptr);
  // Closing is part of the test: the panel also has to shut down properly when it never had a pet
  // to show.
  UI()->CloseUI(list);
  StepFrames(2);
  EXPECT_EQ(Panel<UIPetList>(), nullptr);
}

// The yard is opened first so that the list lies over it. It is hidden rather than closed, which
// is why the same panel type can be found and shown again after the back button.
TEST_F(PetScreensTest, OpeningHidesTheYardAndClosingShowsItAgain) {
  Own(PetID::熊猫达达);
  UIPet* yard = Open<UIPet>(UILevel::PopUI);
  UIPetList* list = OpenList();
  EXPECT_FALSE(yard->IsShow());
  list->BackButton->onClick().Invoke();
  StepFrames(2);
  EXPECT_EQ(Panel<UIPetList>(), nullptr);
  ASSERT_NE(Panel<UIPet>(), nullptr);
  EXPECT_TRUE(Panel<UIPet>()->IsShow());
}

// ---- Upgrade

struct UpgradeCase {
  const char* name;
  // Handed to Fund, which starts from shown level 1 here. Five paid levels therefore reach shown
  // level 6.
  int funded;         // levels paid for
  bool greyButton;    // before the tap
  int levelAfterTap;  // shown level after the first tap
  bool quickPanel;    // the first tap opens the quick upgrade instead
};
// GoogleTest finds this overload through the type's namespace and uses it to print the parameter,
// so a failing case is reported by its name instead of as raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class PetListUpgrade : public PetScreensTest, public ::testing::WithParamInterface<UpgradeCase> {};

// The number of affordable levels picks the outcome of the first tap: none does nothing, exactly
// one is bought at once, and two or more open the quick upgrade without buying. In that last case
// the pet is still at level 1 after the tap.
TEST_P(PetListUpgrade, FirstTapRaisesOneLevelOrOffersTheQuickUpgradeOrDoesNothing) {
  const UpgradeCase& c = GetParam();
  PetData& pet = Own(PetID::熊猫达达);
  Fund(pet, c.funded);
  UIPetList* list = OpenList();
  // Checked before the tap, since a level gained spends the funds and may change the button's
  // colour.
  EXPECT_EQ(Grey(list->UpgradeButton->targetGraphic()), c.greyButton);
  GameEntry::Tips()->ShowTips("-");
  list->OnUpgradeClick();
  EXPECT_EQ(pet.CurLevel(), c.levelAfterTap);
  EXPECT_EQ(list->QuickUpgradeShown(), c.quickPanel);
  // The success message is tied to a level gained. Opening the quick upgrade leaves the "-" in
  // place, just as an unpaid tap does.
  EXPECT_EQ(Toast(), c.levelAfterTap > 1 ? UtilExtension::AsLocalization("宠物升级成功") : "-");
  // The level-up flash plays only for a level gained (its glow shows while it plays).
  ASSERT_FALSE(list->skeletonGraphics.empty());
  EXPECT_EQ(list->skeletonGraphics[0]->visual()->activeSelf(), c.levelAfterTap > 1);
  if (c.quickPanel) {
    // The offer names the level that would be reached, not the number of levels: with 5 funded
    // from level 1 it reads 6.
    EXPECT_EQ(list->QuickUpgradeValue->text(),
              UtilExtension::AsLocalization("等级") + " " + std::to_string(c.funded + 1));
    // The upgrade button is moved into the quick upgrade panel while the offer is up, so a single
    // button serves both places. Closing the offer has to return it to the bottom bar.
    EXPECT_EQ(list->UpgradeButton->transform()->parent(), list->QuickUpgradePanel->transform());
  }
  EXPECT_EQ(list->petAttributeBar->LevelValue->text(), "LV" + std::to_string(pet.CurLevel()));
}

// Two funded levels is the smallest amount that brings up the offer, so the cases sit on both
// sides of that limit. The last argument names the tests, and those names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Funds, PetListUpgrade,
                         ::testing::Values(UpgradeCase{"Nothing", 0, true, 1, false},
                                           UpgradeCase{"OneLevel", 1, false, 2, false},
                                           UpgradeCase{"TwoLevels", 2, false, 1, true},
                                           UpgradeCase{"FiveLevels", 5, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four paid levels from level 1 are spent in two ways: the moved button buys one, giving level 2,
// and the quick upgrade then buys the remaining three, giving level 5.
TEST_F(PetScreensTest, InTheQuickUpgradeTheUpgradeRaisesOneLevelAndTheQuickUpgradeAll) {
  PetData& pet = Own(PetID::熊猫达达);
  Fund(pet, 4);
  UIPetList* list = OpenList();
  engine::RectTransform* button = list->UpgradeButton->transform();
  list->OnUpgradeClick();
  ASSERT_TRUE(list->QuickUpgradeShown());
  // A frame is run after each change of parent before the position is read, so that both positions
  // are taken from a settled layout.
  StepFrames(1);
  const engine::Vec3 onScreen = button->position();
  list->OnUpgradeClick();
  EXPECT_EQ(pet.CurLevel(), 2);
  list->OnQuickUpgradeClick();
  EXPECT_EQ(pet.CurLevel(), 5) << "every paid level at once";
  EXPECT_FALSE(list->QuickUpgradeShown());
  // Changing the parent could shift the button, as its position is relative to the parent. The
  // checks below compare positions on screen, with half a unit of tolerance.
  EXPECT_EQ(button->parent(), list->BottomBar);
  StepFrames(1);
  EXPECT_NEAR(button->position().x, onScreen.x, 0.5f) << "the button keeps its place on screen";
  EXPECT_NEAR(button->position().y, onScreen.y, 0.5f);
  EXPECT_EQ(list->CurItem()->LevelValue->text(), "Lv.5");

  // The backdrop closes the offer and gives the button back too.
  Fund(pet, 3);
  // Fund changes the data behind the open panel, so the list is told to read it again before the
  // tap.
  list->RefreshData();
  list->OnUpgradeClick();
  ASSERT_TRUE(list->QuickUpgradeShown());
  list->QuickUpgradePanel->Click();
  EXPECT_FALSE(list->QuickUpgradeShown());
  EXPECT_EQ(button->parent(), list->BottomBar);
  // Declining the offer buys nothing, even though three levels were paid for.
  EXPECT_EQ(pet.CurLevel(), 5);
}

// The refund is booked at the click and the pop-up merely displays it. The amounts are therefore
// compared twice, right after the reset and again after the pop-up closes, to catch goods granted
// a second time.
TEST_F(PetScreensTest, ResetFromLevelTwoRefundsAtOnceAndItsPopupGrantsNothingMore) {
  PetData& pet = Own(PetID::熊猫达达);
  UIPetList* list = OpenList();
  EXPECT_FALSE(Shown(list->RollbackButton)) << "no reset at level 1";
  Fund(pet, 1);
  // Taken after funding and before the upgrade, so these are the exact amounts the reset has to
  // bring back.
  const int copies = pet.SelfCount();
  const int cookies = static_cast<int>(Data().PetCookie());
  list->RefreshData();
  list->OnUpgradeClick();
  ASSERT_EQ(pet.CurLevel(), 2);
  ASSERT_TRUE(Shown(list->RollbackButton));
  list->RollbackButton->onClick().Invoke();
  EXPECT_EQ(pet.CurLevel(), 1);
  EXPECT_EQ(pet.SelfCount(), copies);
  EXPECT_EQ(static_cast<int>(Data().PetCookie()), cookies);
  // The pop-up is looked for some frames later, while the checks above ran in the same frame as
  // the click.
  StepFrames(2);
  UIReward* reward = Panel<UIReward>();
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(reward->Cells().empty());
  EXPECT_FALSE(Shown(list->RollbackButton));
  UI()->CloseUI(reward);
  StepFrames(2);
  EXPECT_EQ(pet.SelfCount(), copies);
  EXPECT_EQ(static_cast<int>(Data().PetCookie()), cookies);
}

// ---- Statue and milestones

struct StatueCase {
  const char* name;
  PetID pet;
  int superLv;
  // The grey flag has meaning only when the statue is shown; the test returns before reading it
  // otherwise.
  bool shown, grey;
};
void PrintTo(const StatueCase& c, std::ostream* os) { *os << c.name; }

class PetListStatue : public PetScreensTest, public ::testing::WithParamInterface<StatueCase> {};

// Rarity decides whether the statue appears and the super level decides its colour. The tap at the
// end shows that the statue opens the album detail of the same pet, also while it is still grey.
TEST_P(PetListStatue, OnlyTheTwoHighestRaritiesShowTheStatueGreyUntilTheSuperLevel) {
  const StatueCase& c = GetParam();
  PetData& pet = Own(c.pet);
  pet.SetSuperLv(c.superLv);
  UIPetList* list = OpenList();
  EXPECT_EQ(Shown(list->treasuresShowContainer), c.shown);
  if (!c.shown) return;
  EXPECT_EQ(list->treasuresShowContainer->IsGrey(), c.grey);
  EXPECT_EQ(Grey(list->treasuresShowContainer->PetIcon), c.grey);
  list->treasuresShowContainer->TresuresPetIconFrame->onClick().Invoke();
  StepFrames(2);
  auto* detail = Panel<UICollectibleItemDetail>();
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(detail->Data()->CollectionAlbumData, nullptr);
  // The album entry is tied to the pet by its ID alone: the pet's ID followed by the word for
  // statue. Renaming either ID breaks the link.
  EXPECT_EQ(detail->Data()->CollectionAlbumData->ID, pet.ID + "雕像");
}

// Rarity 4 and 5 mark the limit between hidden and shown. The same rarity 5 pet runs with super
// level 0 and 1, so nothing but that level can account for the change of colour.
INSTANTIATE_TEST_SUITE_P(Rarities, PetListStatue,
                         ::testing::Values(StatueCase{"Rarity4", PetID::招财猫, 0, false, false},
                                           StatueCase{"Rarity5", PetID::神话小宝, 0, true, true},
                                           StatueCase{"Rarity5Super", PetID::神话小宝, 1, true, false},
                                           StatueCase{"Rarity6", PetID::艾拉, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PetTrackCase {
  const char* name;
  int shown;
  // The level of the first icon: the shown level rounded down to a multiple of 20. Shown 59 gives
  // 40.
  int base;
  // The part of the 20 levels already covered, (shown - base) / 20. Shown 7 gives 7 / 20 = 0.35,
  // and shown 59 gives 19 / 20 = 0.95.
  float fill;
  // One flag for each icon at base, base + 5, base + 10 and base + 15.
  std::vector<bool> reached;
};
void PrintTo(const PetTrackCase& c, std::ostream* os) { *os << c.name; }

class PetTrack : public PetScreensTest, public ::testing::WithParamInterface<PetTrackCase> {};

TEST_P(PetTrack, TheMilestoneTrackStartsAtTheMultipleOfTwentyOnTheListAndTheCard) {
  const PetTrackCase& c = GetParam();
  PetData& pet = Own(PetID::熊猫达达);
  pet.SetLevel(c.shown - 1);
  UIPetList* list = OpenList();
  auto preview = std::make_shared<UIPetPreviewData>();
  preview->PetData = &pet;
  UIPetPreview* card = Open<UIPetPreview>(UILevel::PopUI, preview);
  // The list and the card use the same kind of bar, so both are held to the same numbers.
  for (petcard::UpgradeEffectsBar* bar : {list->upgradeEffectsBar, card->UpgradeEffectsBar}) {
    EXPECT_FLOAT_EQ(bar->LevelValueBar->fillAmount(), c.fill);
    // Guards the indexing below. The bar may hold more icons than the four checked here.
    ASSERT_GE(bar->LevelIconList.size(), c.reached.size());
    for (std::size_t i = 0; i < c.reached.size(); ++i) {
      EXPECT_EQ(bar->LevelIconList[i]->level, c.base + 5 * static_cast<int>(i));
      EXPECT_EQ(bar->LevelIconList[i]->Reached(), c.reached[i]) << i;
      EXPECT_EQ(Grey(bar->LevelIconList[i]->Icon), !c.reached[i]) << i;
    }
  }
}

// Shown 20 is the turning point: the track starts over at 20 with an empty bar, and its first icon
// counts as reached at once. At 59 the icons stand at 40, 45, 50 and 55, all of them reached.
INSTANTIATE_TEST_SUITE_P(Levels, PetTrack,
                         ::testing::Values(PetTrackCase{"Shown7", 7, 0, 0.35f, {true, true, false, false}},
                                           PetTrackCase{"Shown20", 20, 20, 0.0f, {true, false, false, false}},
                                           PetTrackCase{"Shown59", 59, 40, 0.95f, {true, true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The card and its step lists

TEST_F(PetScreensTest, CardShowsTheTreasureMarkAboveRarityFourAndItsStepsByLevel) {
  // These pets are not owned, as the set-up removed them and they are not added here. The card has
  // to open for them all the same.
  for (auto [id, mark] :
       {std::pair{PetID::招财猫, false}, std::pair{PetID::神话小宝, true}, std::pair{PetID::艾拉, true}}) {
    auto record = std::make_shared<UIPetPreviewData>();
    record->PetData = &Pet(id);
    UIPetPreview* card = Open<UIPetPreview>(UILevel::PopUI, record);
    EXPECT_EQ(Shown(card->TreasuresShowContainer), mark) << IdName(id);
    EXPECT_EQ(card->PetNameText->text(), UtilExtension::AsLocalization(Pet(id).Name));
    UI()->CloseUI(card);
    StepFrames(2);
  }

  PetData& pet = Pet(PetID::熊猫达达);
  // Stored 14 is shown as 15, so the steps at 5, 10 and 15 are reached. A comparison with the
  // stored number would stop at two steps.
  pet.SetLevel(14);
  auto steps = std::make_shared<UIPetUpgradeEffectsAttributesData>();
  steps->PetData = &pet;
  auto* passives = Open<UIPetUpgradeEffectsAttributes>(UILevel::PopUI, steps);
  ASSERT_EQ(passives->_bars.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(passives->_bars[i]->reached, i < 3) << "step " << 5 * (i + 1);
    EXPECT_EQ(Shown(passives->_bars[i]->LockIcon), i >= 3);
    EXPECT_EQ(passives->_bars[i]->LevelValue->text(), std::to_string(5 * (i + 1)));
  }

  // One level apart, on either side of the second skill step. The first step is already open at
  // 19, and the second opens at 20.
  for (auto [shown, reachedSteps] : {std::pair{19, 1}, std::pair{20, 2}}) {
    pet.SetLevel(shown - 1);
    auto record = std::make_shared<UIPetUpgradeEffectsSkillsData>();
    record->PetData = &pet;
    auto* skills = Open<UIPetUpgradeEffectsSkills>(UILevel::PopUI, record);
    ASSERT_EQ(skills->_bars.size(), 5u);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(!Shown(skills->_bars[static_cast<std::size_t>(i)]->LockIcon), i < reachedSteps)
          << "shown " << shown << " step " << i;
    UI()->CloseUI(skills);
    StepFrames(2);
  }
}

struct SkillTextCase {
  const char* name;
  // Start values and their growth per step, index 0 for YY and index 1 for ZZ. A row without a
  // value at an index leaves that mark unfilled in the text.
  std::vector<float> values, ups;
  bool super;
  int step;
  std::vector<std::string> shows;  // in this order
  std::vector<std::string> marksLeft;
};
void PrintTo(const SkillTextCase& c, std::ostream* os) { *os << c.name; }

class PetSkillText : public PetScreensTest, public ::testing::WithParamInterface<SkillTextCase> {};

TEST_P(PetSkillText, StepTextFillsXxYyZzFromTheRowAndTheStep) {
  const SkillTextCase& c = GetParam();
  // A copy of the table row, so the values set here stay out of the loaded table.
  PetSkillData skill = *Data().GetPetSkillData(Pet(PetID::浅蓝猫咪).PetSkill);
  // XX is the damage plus its growth times the step: at step 2 it becomes 50 + 5 * 2 = 60.
  skill.SkillDMG = 50;
  skill.DMGUp = 5;
  skill.Value = c.values;
  skill.ValupUp = c.ups;
  const std::string text = petcard::SkillStepText(skill, c.super, c.step);
  const std::string plain = UtilExtension::AsLocalization(c.super ? skill.SuperDes : skill.Des);
  // The opening of the text tells the plain description from the super one. Comparing just the
  // start avoids the places where marks have been replaced.
  EXPECT_EQ(text.substr(0, 6), plain.substr(0, 6)) << "the " << (c.super ? "super" : "plain") << " text";
  // Each search starts where the previous hit was, so a value that occurs only earlier in the text
  // does not count.
  std::size_t at = 0;
  for (const std::string& part : c.shows) {
    at = text.find(part, at);
    ASSERT_NE(at, std::string::npos) << part << " in " << text;
  }
  for (const std::string& mark : {std::string("XX"), std::string("YY"), std::string("ZZ")}) {
    const bool left = std::find(c.marksLeft.begin(), c.marksLeft.end(), mark) != c.marksLeft.end();
    EXPECT_EQ(text.find(mark) != std::string::npos, left) << mark << " in " << text;
  }
}

// In the step 4 row, XX is 50 + 5 * 4 = 70, YY is 10 + 1 * 4 = 14 and ZZ is 2 + 0.5 * 4 = 4. The
// half steps at step 1 give 10.5 and 2.25, which shows that fractions are kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, PetSkillText,
    ::testing::Values(SkillTextCase{"OnlyXx", {}, {}, false, 0, {"50%"}, {"YY", "ZZ"}},
                      SkillTextCase{"XxYy", {10}, {1}, false, 2, {"60%", "12%"}, {"ZZ"}},
                      SkillTextCase{"XxYyZz", {10, 2}, {1, 0.5f}, false, 4, {"70%", "14%", "4%"}, {}},
                      SkillTextCase{"HalfSteps", {10, 2}, {0.5f, 0.25f}, false, 1, {"55%", "10.5%", "2.25%"}, {}},
                      SkillTextCase{"SuperDes", {}, {}, true, 1, {"55%"}, {"YY", "ZZ"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Raising

class PetRaisingTest : public PetScreensTest {
 protected:
  // Without a pet the panel is opened as from the yard and picks the first pet of the list itself.
  UIPetRaising* OpenRaising(PetData* pet = nullptr) {
    auto record = std::make_shared<UIPetRaisingData>();
    record->PetData = pet;
    return Open<UIPetRaising>(UILevel::PopUI, record);
  }
  // Every line of the current cultivation level rolls at quality q only.
  static void OnlyQuality(int q) {
    // Writes into the loaded table through the const pointer. It affects the row of the current
    // cultivation level, so a test that sets the level has to do so before calling this.
    auto* row = const_cast<PetCultivationProbabilityData*>(PM().CurCultivationRow());
    // The order of the pointers is the quality number, 0 to 7. Giving one weight 1 and the rest 0
    // makes a random roll predictable.
    float* w[] = {&row->NP, &row->RP, &row->SP, &row->SRP, &row->SSRP, &row->URP, &row->MRP, &row->ZBP};
    for (int i = 0; i < 8; ++i) *w[i] = i == q ? 1.0f : 0.0f;
  }
  static CultivationData Line(int quality, bool locked, const char* guid) {
    CultivationData line;
    line.QualityLv = quality;
    line.AttributeID = AttributeID::攻击力;
    line.ValueUp = 1.5f;
    line.MaxValue = 3;
    line.IsLock = locked;
    line.GUID = guid;
    return line;
  }
};

// 199 is one stone short of the price. The test checks that no lines were rolled and also that no
// stones were taken, so a charge without a roll would be caught.
TEST_F(PetRaisingTest, FewerThanTwoHundredStonesDoNothingAndGreyTheButton) {
  PetData& pet = Own(PetID::熊猫达达);
  Data().SetPetStone(199);
  UIPetRaising* raising = OpenRaising();
  EXPECT_EQ(raising->petData, &pet) << "from the yard: the first pet of the list";
  EXPECT_TRUE(Grey(raising->ReBreedButton->targetGraphic()));
  raising->ReBreedButton->onClick().Invoke();
  EXPECT_TRUE(pet.TempCultivationDatas().empty());
  EXPECT_EQ(static_cast<int>(Data().PetStone()), 199);
  EXPECT_FALSE(Shown(raising->ConfirmButton));
  EXPECT_FALSE(Shown(raising->contentPanel->CurrentText));
}

// Locks one line and rolls twice, first with top quality only and then with quality 3 only. The
// locked line has to survive both rolls in slot 1, and the album count may rise only with the
// first.
TEST_F(PetRaisingTest, ARollKeepsLockedLinesUnflashedAndCountsTopQualityLinesForTheAlbum) {
  PetData& pet = Own(PetID::熊猫达达);
  PM().SetCultivationLv(5);  // four lines a roll
  ASSERT_EQ(PM().CurCultivationAttributeCount(), 4);
  const CultivationData kept = Line(2, true, "kept");
  // The unlocked line comes first so that the locked one sits in slot 1. If a roll moved kept
  // lines to the front, the check by index would fail.
  pet.SetCultivationDatas({Line(1, false, "a"), kept});
  Data().SetPetStone(1000);
  CollectionAchievementData& album = TopLineAchievement();
  UIPetRaising* raising = OpenRaising(&pet);

  OnlyQuality(7);
  const int before = album.CurCompleteCount();
  raising->OnReBreedClick();
  std::vector<CultivationData> rolled = pet.TempCultivationDatas();
  ASSERT_EQ(rolled.size(), 4u);
  EXPECT_EQ(rolled[1].GUID, kept.GUID) << "the locked line stays in its slot";
  EXPECT_EQ(rolled[1].QualityLv, 2);
  // Four quality-7 lines rolled, the locked one replacing one of them.
  EXPECT_EQ(album.CurCompleteCount(), before + 4);
  EXPECT_TRUE(raising->isTmp);
  EXPECT_TRUE(Shown(raising->ConfirmButton));
  // The reveal returns the number of lines that flash: four lines less the locked one.
  EXPECT_EQ(raising->contentPanel->PlayReveal(), 3) << "the locked line does not flash";
  // One roll costs 200, so 1000 becomes 800, and the second roll below is still covered.
  EXPECT_EQ(static_cast<int>(Data().PetStone()), 800);

  OnlyQuality(3);
  const int after = album.CurCompleteCount();
  raising->OnReBreedClick();
  EXPECT_EQ(album.CurCompleteCount(), after) << "no top-quality line: nothing counted";
  EXPECT_EQ(pet.TempCultivationDatas()[1].GUID, kept.GUID);
  EXPECT_EQ(pet.TempCultivationDatas()[0].QualityLv, 3);
}

// Pending lines belong to the pet record and not to the panel. The test follows them through a
// change of pet, the toggle, a close and a reload from the save.
TEST_F(PetRaisingTest, UnacceptedLinesStayWithTheirPetAcrossPetsACloseAndARestart) {
  PetData& first = Own(PetID::艾拉);
  PetData& second = Own(PetID::熊猫达达);
  Data().SetPetStone(400);
  UIPetRaising* raising = OpenRaising();
  ASSERT_EQ(raising->petData, &first);
  raising->OnReBreedClick();
  // Copied by value, because the records behind the references are not reused after the restart.
  const std::vector<CultivationData> pending = first.TempCultivationDatas();
  ASSERT_FALSE(pending.empty());
  raising->OnRightClick();
  EXPECT_EQ(raising->petData, &second);
  EXPECT_FALSE(raising->isTmp) << "a pet without pending lines shows its applied ones";
  EXPECT_FALSE(Shown(raising->ConfirmButton));
  raising->OnLeftClick();
  EXPECT_TRUE(raising->isTmp);
  EXPECT_TRUE(raising->contentPanel->items[0]->HasLine());
  // The toggle changes just the view: the applied lines are shown while the pending ones stay with
  // the pet, as the checks after the restart confirm.
  raising->OnToggleClick();
  EXPECT_FALSE(raising->isTmp);
  EXPECT_TRUE(Shown(raising->contentPanel->NewText));
  UI()->CloseUI(raising);
  StepFrames(2);

  Restart();
  // Fetched again from the new data manager, as first and second belong to the state before the
  // restart.
  PetData& again = *GameEntry::Data()->GetPetData(PetID::艾拉);
  ASSERT_EQ(again.TempCultivationDatas().size(), pending.size());
  EXPECT_EQ(again.TempCultivationDatas()[0].ValueUp, pending[0].ValueUp);
  auto record = std::make_shared<UIPetRaisingData>();
  record->PetData = &again;
  UIPetRaising* reopened = Open<UIPetRaising>(UILevel::PopUI, record);
  EXPECT_TRUE(reopened->isTmp) << "reopened on the pending lines at once";
}

// The same line is accepted twice, once with the pet withdrawn and once with it deployed.
// Acceptance moves the line in both runs, but power and its event may change only in the second.
TEST_F(PetRaisingTest, AcceptingChangesThePowerOnlyForADeployedPet) {
  for (bool deployed : {false, true}) {
    PetData& pet = Own(PetID::熊猫达达);
    PlayerDataManager& player = *GameEntry::PlayerData();
    if (deployed) player.SetPet(&pet, 0);
    else player.UnloadPet(&pet, true);
    // The pending line is planted without a GUID. The check below shows that accepting it gives it
    // one.
    pet.SetTempCultivationDatas({Line(4, false, "")});
    const float power = player.Power();
    // The log starts after the pet has been deployed or withdrawn, so the event of that step is
    // not mistaken for one caused by accepting.
    testsupport::EventLog changes(EventID::ChangePower);
    UIPetRaising* raising = OpenRaising(&pet);
    raising->OnConfirmClick();
    EXPECT_TRUE(pet.TempCultivationDatas().empty());
    ASSERT_EQ(pet.CultivationDatas().size(), 1u);
    EXPECT_FALSE(pet.CultivationDatas()[0].GUID.empty());
    EXPECT_EQ(player.Power() != power, deployed) << (deployed ? "deployed" : "not deployed");
    EXPECT_EQ(!changes.events.empty(), deployed);
    EXPECT_FALSE(raising->isTmp);
    EXPECT_FALSE(Shown(raising->ConfirmButton));
    UI()->CloseUI(raising);
    StepFrames(2);
    // Removes the accepted line, so the second run begins without its bonus.
    pet.SetCultivationDatas({});
  }
}

TEST_F(PetRaisingTest, TheOddsPageShowsTheStoredLevelAndZeroNextAtTheLastLevel) {
  const int last = static_cast<int>(PM().CultivationProbabilityDatas.size()) - 1;
  // The first and the last row. The last has no successor, so its column for the next level has to
  // read zero instead of reaching past the table.
  for (int lv : {0, last}) {
    PM().SetCultivationLv(lv);
    auto* page = Open<UIPetRaisingDetailsPreview>(UILevel::PopUI);
    const auto now = UIPetRaisingDetailsPreview::Weights(
        PM().CultivationProbabilityDatas[static_cast<std::size_t>(lv)]);
    for (std::size_t q = 0; q < 8; ++q) {
      EXPECT_EQ(page->rows[q]->CurText->text(), petcard::Percent(now[q])) << lv << " " << q;
      if (lv == last) {
        EXPECT_EQ(page->rows[q]->NextText->text(), "0.00%") << q;
      }
    }
    // The cultivation level is shown as stored, without the added 1 that pet and egg levels get.
    EXPECT_NE(page->CurLevelText->text().find(":" + std::to_string(lv)), std::string::npos);
    UI()->CloseUI(page);
    StepFrames(2);
  }
}

// ---- Egg odds

TEST_F(PetScreensTest, EggOddsArrowsAtBothEndsAndPastTheTableAndWeightsAsPercent) {
  // Both arrows can be seen only with at least two rows: the last needs one to its left and the
  // first one to its right.
  ASSERT_GE(PM().EggProbabilityDatas.size(), 2u);
  const int rows = static_cast<int>(PM().EggProbabilityDatas.size());
  // Weights are parts of ten thousand, so 1234 reads as 12.34%. The odd number also identifies the
  // last row when the stored level lies beyond the table.
  PM().EggProbabilityDatas.back()->NP = 1234;
  PM().SetEggLv(rows + 3);
  auto* odds = Open<UIPetDetailsPreview>(UILevel::PopUI);
  EXPECT_EQ(odds->oddTexts[0]->text(), "12.34%") << "beyond the table: the last row";
  EXPECT_FALSE(Shown(odds->RightArrow));
  odds->SetIndex(rows - 1);
  EXPECT_FALSE(Shown(odds->RightArrow));
  EXPECT_TRUE(Shown(odds->LeftArrow));
  odds->SetIndex(0);
  EXPECT_FALSE(Shown(odds->LeftArrow));
  EXPECT_TRUE(Shown(odds->RightArrow));
  EXPECT_EQ(odds->Level->text(), UtilExtension::AsLocalization("等级") + " 1");
}

TEST_F(PetScreensTest, RateListSkipsZeroWeightsAndSplitsARaritysOddsOverItsPets) {
  PetEggProbabilityData& row = *PM().EggProbabilityDatas.front();
  // Zeroes all weights of the row first, leaving just the two set below, so bars for the other
  // rarities must not appear.
  row = PetEggProbabilityData{};
  row.NP = 600;   // three pets of rarity 0
  // A rarity's odds are shared evenly by its pets: 900 is 9.00%, and over four pets 2.25% each.
  // For rarity 0, 600 is 6.00%, and over three pets 2.00% each.
  row.SRP = 900;  // four of rarity 3
  auto record = std::make_shared<UIPetRatePreviewData>();
  record->Index = 0;
  auto* rate = Open<UIPetRatePreview>(UILevel::PopUI, record);
  ASSERT_TRUE(RunUntil([rate] { return !rate->IsBuilding(); }, 600));
  ASSERT_EQ(rate->_rateBars.size(), 2u) << "no bar for a weight of 0";
  // The bars run from high rarity to low, so the first belongs to rarity 3 although its weight was
  // set last.
  EXPECT_NE(rate->_rateBars[0]->RateValue->text().find("9.00%"), std::string::npos);
  ASSERT_EQ(rate->_items.size(), PM().GetPetListByRare(3).size() + PM().GetPetListByRare(0).size());
  for (UIPetRateItem* cell : rate->_items)
    EXPECT_EQ(cell->RateText->text(), cell->petData->Rare == 0 ? "2.00%" : "2.25%") << cell->petData->ID;
  // A tap on a pet opens its card.
  rate->_items.back()->OnClick();
  StepFrames(2);
  ASSERT_NE(Panel<UIPetPreview>(), nullptr);
  EXPECT_EQ(Panel<UIPetPreview>()->petData, rate->_items.back()->petData);
  // Five pets make one row of cells, six make two.
  UIPetRateItemBar& bar = *rate->_rateBars[0];
  // The two calls run in this order, so the bar is left at the height for six pets, which the last
  // check reads back.
  const float one = bar.SetHeight(5), two = bar.SetHeight(6);
  EXPECT_FLOAT_EQ(two - one, UIPetRateItem::kSize + 40 + 14);
  EXPECT_FLOAT_EQ(bar.transform()->sizeDelta().y, two);
}

}  // namespace
