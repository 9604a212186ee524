// The hero figure widget of the menu screens: the traveler shown with its
// weapon, the rare travelers' opening, the pets walking beside it and the
// main artifact, and everything back in its pool when the widget goes.
#include <gtest/gtest.h>

#include "battle/hud/ui_player_item.h"
#include "battle/sim/artifact_base.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/traveler_base.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "core/ui/ui_builder.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/scene.h"

namespace battletest {
namespace {

// Each test starts from a widget freshly built under its own node on the stage, and its Init call
// then decides which figures appear.
class PlayerItemTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    auto node = Build(stage(), "Widget");
    item = UIPlayerItem::BuildWidget(node);
    ASSERT_NE(item, nullptr);
  }
  const TravelerData* Traveler(const char* id) { return DM().GetTravelerData(std::string_view(id)); }
  // Takes a row of the equipment table, makes a new piece from it and puts it on the player. The
  // test calls this before Init, which dresses the figure.
  void Wear(const char* row) {
    auto table = DM().GetEquipmentData(std::string_view(row));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(PD().SetEquipment(GameEntry::Equipment()->GetNewEquipment(*table, 0), false));
  }
  UIPlayerItem* item = nullptr;
};

TEST_F(PlayerItemTest, ShowsTheTravelerDressedInTheEquippedWeapon) {
  Wear("马桶弓");
  item->Init(Traveler("史蒂夫"));
  ASSERT_NE(item->Traveler, nullptr);
  EXPECT_EQ(item->Traveler->PoolName, "Traveler_SiDiFu");
  EXPECT_EQ(item->Traveler->transform()->parent(), item->_character);
  // SpAnim is the shown traveler's own skeleton, so the checks made through it below look at the
  // figure on screen.
  EXPECT_EQ(item->SpAnim, item->Traveler->Skeleton);
  EXPECT_EQ(item->SpAnim->GetAttachment("sjg2"), "马桶弓");
  EXPECT_EQ(item->SpAnim->GetAttachment("sjg3"), "arrow");
  EXPECT_EQ(item->SpAnim->CurAnimName(), "idle");

  // A traveler with its own weapon shows none of the equipped one.
  item->Init(Traveler("斯巴达"));
  // The bow is still equipped in the player data; only the figure leaves its weapon slot empty.
  EXPECT_EQ(item->SpAnim->GetAttachment("sjg2"), "");
}

TEST_F(PlayerItemTest, TheSameTravelerAgainChangesNothing) {
  item->Init(Traveler("史蒂夫"));
  TravelerBase* shown = item->Traveler;
  // Some frames pass so that a restarted animation could be told from one that simply ran on.
  StepFixedFrames(20);
  const auto entry = item->SpAnim->state().GetCurrent(0);
  item->Init(Traveler("史蒂夫"));
  EXPECT_EQ(item->Traveler, shown);
  // The clip name would be "idle" either way, so the track entry itself is compared.
  EXPECT_EQ(item->SpAnim->state().GetCurrent(0), entry) << "its animation runs on";
}

TEST_F(PlayerItemTest, ARareFourTravelerOpensThenIdles) {
  const TravelerData* rare = Traveler("斯巴达");
  // Guards the test's premise: if the table gave this traveler another rarity, the opening below
  // would prove nothing.
  ASSERT_EQ(rare->Rare, UIPlayerItem::kOpeningRare);
  item->Init(rare);
  EXPECT_EQ(item->SpAnim->CurAnimName(), "opening");
  // Long enough for the opening to finish; idle then follows without another call to Init.
  StepFixedSeconds(1.4);
  EXPECT_EQ(item->SpAnim->CurAnimName(), "idle");

  item->Init(Traveler("大宗师"));
  EXPECT_EQ(item->SpAnim->CurAnimName(), "idle") << "others idle at once";
}

TEST_F(PlayerItemTest, TheHeroWalksWithItsPetsAndMainArtifact) {
  // The pet sits in the middle of three slots. The empty ones are left out of Pets, which holds
  // one entry, while the pet still stands at PetPos[1], the place of its slot.
  PD().SetPetDatas({nullptr, DM().GetPetData(std::string_view("小幽灵")), nullptr});
  PD().SetMainArtifactId(DM().GetArtifactData(std::string_view("破魔刀"))->ID);
  // This form of Init takes the traveler, pets and artifact from the player data; the flag chooses
  // walking over idling.
  item->Init(true);
  ASSERT_NE(item->Traveler, nullptr);
  EXPECT_EQ(item->Traveler->PoolName, TravelerBase::kDefaultAssetName) << "no traveler in use";
  EXPECT_EQ(item->SpAnim->CurAnimName(), "walk");
  ASSERT_EQ(item->Pets.size(), 1u);
  EXPECT_EQ(item->Pets[0]->transform()->parent(), item->PetPos[1]);
  // The figures on a menu have no hero to follow, so they are shown without a master.
  EXPECT_EQ(item->Pets[0]->Master, nullptr);
  EXPECT_EQ(item->Pets[0]->_curAnimClip, "walk");
  ASSERT_NE(item->MainArtifact, nullptr);
  EXPECT_EQ(item->MainArtifact->Master, nullptr);

  item->Init(false);
  EXPECT_EQ(item->SpAnim->CurAnimName(), "idle");
}

TEST_F(PlayerItemTest, AWidgetThatGoesTakesItsFiguresWithItAndLeavesThePoolSound) {
  PD().SetPetDatas({DM().GetPetData(std::string_view("小幽灵")), nullptr, nullptr});
  item->Init(true);
  engine::Scene::Destroy(item->gameObject());
  // A frame passes after the destruction, so the old widget is gone before the next one asks for
  // figures.
  StepFrame();

  // A widget of the next screen gets live figures, none of the dead widget's.
  auto node = Build(stage(), "NextWidget");
  UIPlayerItem* next = UIPlayerItem::BuildWidget(node);
  next->Init(true);
  ASSERT_NE(next->Traveler, nullptr);
  // A figure that went down with the old widget, or came back from the pool still switched off,
  // would fail here.
  EXPECT_TRUE(next->Traveler->gameObject()->activeInHierarchy());
  EXPECT_EQ(next->Traveler->transform()->parent(), next->_character);
  ASSERT_EQ(next->Pets.size(), 1u);
  EXPECT_TRUE(next->Pets[0]->gameObject()->activeInHierarchy());
  EXPECT_EQ(next->Pets[0]->transform()->parent(), next->PetPos[0]);
}

}  // namespace
}  // namespace battletest
