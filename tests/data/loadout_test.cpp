// The player's loadout: the gear slots with the ring and jewel rule and the
// level swap, the pet and artifact slots, the main artifact, the traveler
// and the skills a fight starts with. Whatever is put on or taken off, the
// sheet holds exactly the stats of what is worn, and all of it survives a
// restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "data_test_helpers.h"
#include "restart_fixture.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using A = AttributeID;
using Item = std::shared_ptr<EquipmentData>;

using testsupport::DM;
using testsupport::PD;

using testsupport::EventLog;

// An item by its table row, quality and level (1..100).
struct ItemSpec {
  const char* row;
  int quality;
  int level;
};

// Splits a 1..100 level into a state of ten levels and a level of 1..10 within it. Level 20 gives
// state (20+9)/10 = 2 and stage level 20-20+10 = 10; level 31 gives state 4 and stage level
// 31-40+10 = 1.
void SetLevel(const EquipmentData& e, int level) {
  // Rounding up keeps 10, 20 and 30 as the last level of their state instead of the first of the
  // next one.
  const int state = std::max(1, (level + 9) / 10);
  e.SetState(state);
  e.SetStateLevel(level - state * 10 + 10);
}

// Creates a new item through the equipment manager, so two calls with the same spec give two items
// with their own GUIDs. The row must exist in the table, since it is dereferenced right after the
// check. The level is set before anything is worn, so no share on the sheet goes stale.
Item OwnItem(const ItemSpec& s) {
  auto row = DM().GetEquipmentData(std::string_view(s.row));
  EXPECT_NE(row, nullptr) << s.row;
  Item item = GameEntry::Equipment()->GetNewEquipment(*row, s.quality);
  SetLevel(*item, s.level);
  return item;
}

// Makes the pet count as owned by raising its count, which SetPet requires. The reference is to
// the object DM() hands out, so changes made through it are what PD() sees.
PetData& OwnPet(const char* id) {
  PetData* pet = DM().GetPetData(std::string_view(id));
  EXPECT_NE(pet, nullptr) << id;
  pet->AddSelfCount(1);
  return *pet;
}

// Sets the owned flag without putting the traveler in use; SetTraveler refuses one whose flag is
// not set.
TravelerData& OwnTraveler(const char* id) {
  TravelerData* t = DM().GetTravelerData(std::string_view(id));
  EXPECT_NE(t, nullptr) << id;
  t->SetHasGet(true);
  return *t;
}

// The stats that gear, pets and travelers feed.
constexpr A kFed[] = {A::生命, A::防御, A::攻击力, A::武器暴击率, A::连击率, A::反击率, A::技能伤害};

// Snapshot of the fed stats. Some tests compare two snapshots with plain equality, so there even a
// rounding difference counts as a change.
std::map<A, double> FedTotals() {
  std::map<A, double> m;
  for (A id : kFed) m[id] = PD().GetAttributeDataRealData(id);
  return m;
}

// What one worn item adds to a stat, by its part.
double GearShare(const EquipmentData& e, A id) {
  // The expected share is worked out from the item's own Cur values, independently of the code
  // that moves the sheet. A stat the part does not feed gives 0, so the caller can ask each item
  // about every stat in kFed.
  switch (e.PartId) {
    case 1:
      return id == A::攻击力       ? e.CurAtk()
             : id == A::连击率     ? e.CurCombo()
             : id == A::反击率     ? e.CurCounter()
             : id == A::武器暴击率 ? e.CurWeaponCrit()
             : id == A::技能伤害   ? e.CurSkillDMG()
                                   : 0;
    case 2: return id == A::生命 ? e.CurHp() : 0;
    case 3: return id == A::攻击力 ? e.CurAtk() : id == A::防御 ? e.CurDef() : 0;
    case 4: return id == A::生命 ? e.CurHp() : id == A::防御 ? e.CurDef() : 0;
    default: return 0;
  }
}

// A pet adds its own attack, life and defence plus its cultivation lines. Several lines on the
// same stat add up: a line of 7.5 on 攻击力 makes the attack share CurAtk() + 7.5.
double PetShare(const PetData& p, A id) {
  double line = 0;
  for (const CultivationData& l : p.CultivationDatas())
    if (l.AttributeID == id) line += l.ValueUp;
  return line + (id == A::攻击力 ? p.CurAtk() : id == A::生命 ? p.CurHp() : id == A::防御 ? p.CurDef() : 0);
}

// The three stats a traveler adds directly. 体质 and 力量 are outside kFed and are checked on their
// own in the traveler test.
double TravelerShare(const TravelerData& t, A id) {
  return id == A::生命 ? t.CurHp() : id == A::攻击力 ? t.CurAtk() : id == A::防御 ? t.CurDef() : 0;
}

// The sheet is the start plus exactly what the loadout holds now.
void ExpectSheetIsWhatIsWorn(const std::map<A, double>& start, double tolerance = 0) {
  const auto worn = PD().EquipmentDatas();
  for (A id : kFed) {
    double expected = start.at(id);
    for (const Item& e : worn) expected += GearShare(*e, id);
    // Empty companion slots come back as null and add nothing.
    for (PetData* p : PD().PetDatas())
      if (p) expected += PetShare(*p, id);
    if (TravelerData* t = PD().CurTraveler()) expected += TravelerShare(*t, id);
    const float got = PD().GetAttributeDataRealData(id);
    // With no tolerance given, the comparison allows a few float steps, which covers the sum being
    // built in double here. A caller that has gone through more rounding passes an absolute
    // tolerance instead.
    if (tolerance == 0) EXPECT_FLOAT_EQ(got, static_cast<float>(expected)) << IdName(id);
    else EXPECT_NEAR(got, expected, tolerance) << IdName(id);
  }
}

// A null entry becomes a visible marker, so a hole in the list fails the comparison with a
// readable message instead of a crash.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<SkillData>>& skills) {
  std::vector<std::string> ids;
  for (const auto& s : skills) ids.push_back(s ? s->ID : std::string("<empty>"));
  return ids;
}

// An affix stand-in for the account hooks: counts its calls and moves one
// stat by its value, the way the real equipment and artifact affixes do.
struct CountingAffix : SkillAffixEffectData {
  // The counters are static because the registry's maker creates the instances and the tests never
  // hold one. Equipment and artifact hooks share them, so a test should exercise one kind at a
  // time.
  static inline int puts = 0;
  static inline int takes = 0;
  static void Reset() { puts = takes = 0; }
  // The sign goes into the value and the apply direction stays +1, so taking off adds the negated
  // share. The stat moved is not in kFed, so the tests read it separately.
  void Move(float sign) const { PD().Sheet().ApplyShares({{A::全局攻击力百分比, sign * ValueUp}}, +1); }
  void OnSetEquipment() override { ++puts, Move(+1); }
  void OnUnloadEquipment() override { ++takes, Move(-1); }
  void OnUseArtifact(ArtifactData&) override { ++puts, Move(+1); }
  void OnUnUseArtifact(ArtifactData&) override { ++takes, Move(-1); }
};

// Stands the counting class in for an affix for the life of the object.
class AffixStandIn {
 public:
  // Resets the counters first, then swaps the maker in and keeps the one it replaced. Create it
  // before the item or artifact whose affix is to be counted, since the swap changes how affixes
  // are made.
  explicit AffixStandIn(std::string name) : name_(std::move(name)) {
    CountingAffix::Reset();
    real_ = SkillAffixRegistry::SwapForTests(
        name_, [] { return std::static_pointer_cast<SkillAffixEffectData>(std::make_shared<CountingAffix>()); });
  }
  // Puts the former maker back even when an ASSERT leaves the test early, so later tests get the
  // real affix.
  ~AffixStandIn() { SkillAffixRegistry::SwapForTests(name_, real_); }
  // A copy would restore the maker a second time when destroyed, possibly while another object
  // still relies on the swap.
  AffixStandIn(const AffixStandIn&) = delete;
  AffixStandIn& operator=(const AffixStandIn&) = delete;

 private:
  std::string name_;
  SkillAffixRegistry::Maker real_ = nullptr;
};

// Base of all loadout tests. The start totals live in the fixture, so they outlast a Restart() and
// can still be compared with the sheet afterwards.
class LoadoutTest : public testsupport::RestartFixture {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the totals are read from the player data it
    // prepares.
    RestartFixture::SetUp();
    start_ = FedTotals();
  }
  std::map<A, double> start_;
};

// ------------------------------------------------------- ring and jewel rule

struct PlacementCase {
  const char* name;
  bool jewel;
  // No value means the slot starts empty.
  std::optional<ItemSpec> slot1, slot2;
  ItemSpec added;
  // The slot the added item must end up in, whether that slot was filled or empty.
  int replaced;  // 1 or 2
};
// Lets GoogleTest print the case by its name instead of dumping the bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public LoadoutTest, public ::testing::WithParamInterface<PlacementCase> {};

// Seeds up to two slots, puts one more item on and checks which slot took it, that the other slot
// is untouched, and that the sheet follows.
TEST_P(PlacementTest, TheNewRingOrJewelTakesTheSlotTheRuleNames) {
  const PlacementCase& c = GetParam();
  const GearSlot first = c.jewel ? GearSlot::Jewelry1 : GearSlot::Ring1;
  const GearSlot second = c.jewel ? GearSlot::Jewelry2 : GearSlot::Ring2;
  // Seeded straight into their slots, as a save would hold them.
  Item a, b;
  if (c.slot1) {
    a = OwnItem(*c.slot1);
    // Writing the slot and calling DoEquip by hand avoids SetEquipment, which would apply the
    // placement rule and the level swap to the seeds themselves. Both calls are needed: one fills
    // the slot, the other puts the stats on.
    PD().SetGearGUID(first, a->GUID);
    a->DoEquip();
  }
  if (c.slot2) {
    b = OwnItem(*c.slot2);
    PD().SetGearGUID(second, b->GUID);
    b->DoEquip();
  }
  const Item added = OwnItem(c.added);
  ASSERT_TRUE(PD().SetEquipment(added, true));

  EXPECT_EQ(PD().GearGUID(c.replaced == 1 ? first : second), added->GUID);
  // With replaced == 1 the item of slot 2 stays and that of slot 1 goes; with 2 it is the other
  // way round. Either may be null if its slot was not seeded, in which case an empty GUID is
  // expected for the kept one.
  const Item& kept = c.replaced == 1 ? b : a;
  const Item& gone = c.replaced == 1 ? a : b;
  EXPECT_EQ(PD().GearGUID(c.replaced == 1 ? second : first), kept ? kept->GUID : std::string());
  if (gone) {
    EXPECT_FALSE(gone->IsEquipped());
  }
  EXPECT_TRUE(added->IsEquipped());
  ExpectSheetIsWhatIsWorn(start_);
}

// An empty slot is filled first. With both full, slot 1 keeps its item only if it is no less rare,
// no lower in quality and strictly stronger than slot 2: quality 1 level 10 against quality 0
// level 1 sends the new ring to slot 2. Two level 5 rings are a tie, so slot 1 goes. Level 30 does
// not save slot 1 when slot 2 has the higher quality or rarity.
INSTANTIATE_TEST_SUITE_P(
    Rings, PlacementTest,
    ::testing::ValuesIn(std::vector<PlacementCase>{
        PlacementCase{
            "only_slot_1_filled_fills_slot_2", false, ItemSpec{"术法之戒", 0, 1}, std::nullopt, {"术法之戒", 0, 1}, 2},
        PlacementCase{"empty_slot_1_is_filled_whatever_slot_2_holds",
                      false,
                      std::nullopt,
                      ItemSpec{"术法之戒", 0, 1},
                      {"术法之戒", 0, 1},
                      1},
        PlacementCase{"slot_1_as_rare_as_good_and_stronger_keeps_its_ring",
                      false,
                      ItemSpec{"陨石之戒", 1, 10},
                      ItemSpec{"术法之戒", 0, 1},
                      {"术法之戒", 0, 1},
                      2},
        PlacementCase{"equal_rings_replace_slot_1",
                      false,
                      ItemSpec{"术法之戒", 0, 5},
                      ItemSpec{"术法之戒", 0, 5},
                      {"术法之戒", 0, 1},
                      1},
        PlacementCase{"stronger_slot_1_of_lower_quality_is_replaced",
                      false,
                      ItemSpec{"术法之戒", 0, 30},
                      ItemSpec{"术法之戒", 1, 1},
                      {"术法之戒", 0, 1},
                      1},
        PlacementCase{"stronger_slot_1_of_lower_rarity_is_replaced",
                      false,
                      ItemSpec{"术法之戒", 1, 30},
                      ItemSpec{"陨石之戒", 0, 1},
                      {"术法之戒", 0, 1},
                      1},
        PlacementCase{"weaker_slot_1_is_replaced",
                      false,
                      ItemSpec{"术法之戒", 0, 1},
                      ItemSpec{"术法之戒", 0, 10},
                      {"术法之戒", 0, 1},
                      1},
        PlacementCase{"jewels_follow_the_same_rule",
                      true,
                      ItemSpec{"时空怀表", 1, 10},
                      ItemSpec{"寒冰泡泡", 0, 1},
                      {"寒冰泡泡", 0, 1},
                      2},
        PlacementCase{"a_weaker_jewel_in_slot_1_is_replaced",
                      true,
                      ItemSpec{"寒冰泡泡", 0, 1},
                      ItemSpec{"时空怀表", 1, 10},
                      {"寒冰泡泡", 0, 1},
                      1}}),
    testsupport::NameField{});

// ---------------------------------------------------------------- level swap

struct SwapCase {
  const char* name;
  ItemSpec worn, added;
  // Levels expected after the swap, of the item taken off and of the one put on.
  int wornAfter, addedAfter;
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class LevelSwapTest : public LoadoutTest, public ::testing::WithParamInterface<SwapCase> {};

// After a replacement the new item has the higher of the two levels and the old one the lower,
// whichever way round they started. The pair is exchanged or left alone, so no level is lost.
TEST_P(LevelSwapTest, TheItemPutOnCarriesTheHigherLevel) {
  const SwapCase& c = GetParam();
  const Item worn = OwnItem(c.worn);
  ASSERT_TRUE(PD().SetEquipment(worn, false));
  const Item added = OwnItem(c.added);
  ASSERT_TRUE(PD().SetEquipment(added, false));
  EXPECT_EQ(worn->CurLevel(), c.wornAfter);
  EXPECT_EQ(added->CurLevel(), c.addedAfter);
  EXPECT_FALSE(worn->IsEquipped());
  EXPECT_EQ(PD().EquipmentDatas(), std::vector<Item>{added});
  // Its stats went on at the level it ended with.
  ExpectSheetIsWhatIsWorn(start_);
}

// 20 against 5 ends as 5 and 20, and so does 5 against 20. The 31 against 9 case crosses states:
// 31 is state 4 level 1 and 9 is state 1 level 9, so state and stage level have to move together;
// moving one alone would give 39 or 1.
INSTANTIATE_TEST_SUITE_P(
    Gear, LevelSwapTest,
    ::testing::Values(SwapCase{"a_level_20_weapon_replaced_by_level_5", {"树杈", 0, 20}, {"勇士铁剑", 0, 5}, 5, 20},
                      SwapCase{"a_level_5_weapon_replaced_by_level_20", {"树杈", 0, 5}, {"勇士铁剑", 0, 20}, 5, 20},
                      SwapCase{"armour_of_equal_level", {"银鳞胸甲", 0, 12}, {"布质外衣", 1, 12}, 12, 12},
                      SwapCase{"higher_armour_across_a_stage", {"银鳞胸甲", 0, 31}, {"布质外衣", 0, 9}, 9, 31}),
    testsupport::NameField{});

// The level 25 ring goes to slot 1 and the level 3 ring to the empty slot 2. Slot 1 is the
// stronger, so the third ring replaces slot 2, and its 2 is exchanged for that ring's 3. The level
// 25 ring takes no part in the swap.
TEST_F(LoadoutTest, AReplacedRingHandsOverItsLevelToo) {
  const Item strong = OwnItem({"术法之戒", 0, 25});
  const Item weak = OwnItem({"术法之戒", 0, 3});
  ASSERT_TRUE(PD().SetEquipment(strong, false));
  ASSERT_TRUE(PD().SetEquipment(weak, false));
  const Item added = OwnItem({"术法之戒", 0, 2});
  ASSERT_TRUE(PD().SetEquipment(added, false));
  EXPECT_EQ(PD().Ring2GUID(), added->GUID);
  EXPECT_EQ(added->CurLevel(), 3);
  EXPECT_EQ(weak->CurLevel(), 2);
  EXPECT_EQ(strong->CurLevel(), 25);
  ExpectSheetIsWhatIsWorn(start_);
}

// ------------------------------------------------------ events and refusals

TEST_F(LoadoutTest, PuttingOnAnnouncesTheItemAndThePowerOnlyWhenAsked) {
  // The logs must exist before the first item goes on, since the counts below run over the whole
  // test.
  EventLog power(EventID::ChangePower);
  EventLog equip(EventID::ChangeEquip);
  const Item first = OwnItem({"树杈", 0, 1});
  ASSERT_TRUE(PD().SetEquipment(first, false));
  EXPECT_TRUE(power.events.empty());
  ASSERT_EQ(equip.events.size(), 1u);
  EXPECT_EQ(*EventArg<Item>(equip.events[0], 0), first);

  // Taken before the change, because the power event carries the old value as argument 0 and the
  // new one as argument 1.
  const float p0 = PD().Power();
  const Item second = OwnItem({"勇士铁剑", 0, 1});
  ASSERT_TRUE(PD().SetEquipment(second, true));
  // A replacement gives one power event for the whole change, although two items move.
  ASSERT_EQ(power.events.size(), 1u);
  EXPECT_EQ(*EventArg<float>(power.events[0], 0), p0);
  EXPECT_EQ(*EventArg<float>(power.events[0], 1), PD().Power());
  // The item taken off, then the one put on.
  ASSERT_EQ(equip.events.size(), 3u);
  EXPECT_EQ(*EventArg<Item>(equip.events[1], 0), first);
  EXPECT_EQ(*EventArg<Item>(equip.events[2], 0), second);

  PD().UnloadEquipment(second, true);
  EXPECT_EQ(PD().WeaponGUID(), "");
  EXPECT_EQ(power.events.size(), 2u);
  EXPECT_EQ(equip.events.size(), 4u);
  ExpectSheetIsWhatIsWorn(start_);
}

TEST_F(LoadoutTest, WhatCannotBeWornChangesNothing) {
  const Item ring = OwnItem({"术法之戒", 0, 1});
  ASSERT_TRUE(PD().SetEquipment(ring, true));
  auto stray = DM().GetEquipmentData(std::string_view("术法之戒"));
  // A GUID that belongs to no owned item, so the object looks like a ring but is refused.
  stray->GUID = "不是已拥有的装备";
  auto noPart = DM().GetEquipmentData(std::string_view("术法之戒"));
  // Part 9 matches no gear slot. Unlike the stray, this item is created by the equipment manager,
  // so it is refused for its part.
  noPart->PartId = 9;
  const Item partless = GameEntry::Equipment()->GetNewEquipment(*noPart, 0);
  const Item notWorn = OwnItem({"术法之戒", 0, 1});

  // Snapshot and logs are taken after the ring went on, so its own stats and events do not count
  // as changes.
  const auto before = FedTotals();
  EventLog power(EventID::ChangePower);
  EventLog equip(EventID::ChangeEquip);
  {
    // The scope limits the expected errors to these three refusals. Putting on a worn ring and
    // taking off one that is not worn stay outside it.
    testsupport::ExpectErrors refused;
    EXPECT_FALSE(PD().SetEquipment(nullptr, true));
    EXPECT_FALSE(PD().SetEquipment(stray, true));
    EXPECT_FALSE(PD().SetEquipment(partless, true));
  }
  // Worn already: in the other ring slot it would count twice.
  EXPECT_FALSE(PD().SetEquipment(ring, true));
  PD().UnloadEquipment(notWorn, true);
  EXPECT_TRUE(power.events.empty());
  EXPECT_TRUE(equip.events.empty());
  EXPECT_EQ(FedTotals(), before);
  EXPECT_EQ(PD().Ring1GUID(), ring->GUID);
  EXPECT_EQ(PD().Ring2GUID(), "");
  EXPECT_FALSE(partless->IsEquipped());
}

// A slot stores just a GUID, so it can name an item that no longer exists. Such a slot reads as
// null and the worn list skips it instead of holding a null entry.
TEST_F(LoadoutTest, SlotsOfItemsNoLongerOwnedAreLeftOutOfTheWornList) {
  const Item ring = OwnItem({"术法之戒", 0, 1});
  ASSERT_TRUE(PD().SetEquipment(ring, false));
  PD().SetGearGUID(GearSlot::Weapon, "早已不在的装备");
  EXPECT_EQ(PD().WeaponData(), nullptr);
  EXPECT_EQ(PD().EquipmentDatas(), std::vector<Item>{ring});
}

// ------------------------------------------------ the sheet is what is worn

TEST_F(LoadoutTest, EveryEquipAndUnequipLeavesTheSheetAsTheSumOfWhatIsWorn) {
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  std::vector<Item> items;
  for (ItemSpec s : {ItemSpec{"树杈", 0, 7}, ItemSpec{"银鳞胸甲", 1, 14}, ItemSpec{"术法之戒", 0, 22},
                     ItemSpec{"陨石之戒", 1, 3}, ItemSpec{"术法之戒", 1, 40}, ItemSpec{"寒冰泡泡", 0, 9},
                     ItemSpec{"霜风号角", 0, 18}, ItemSpec{"勇士铁剑", 1, 33}, ItemSpec{"布质外衣", 0, 2}})
    items.push_back(OwnItem(s));
  PetData& panda = OwnPet("熊猫达达");
  PetData& cat = OwnPet("浅蓝猫咪");
  panda.SetLevel(12);
  // The line is set before the pet is deployed, so it is part of the share that goes on.
  cat.SetCultivationDatas({CultivationData{2, A::攻击力, 7.5f, 10, false, "line"}});
  // The inner lambda copies i because it runs after the outer call has returned, when that
  // parameter is gone; items lives on in the test. Even indices ask for the power event and odd
  // ones do not, so both ways are covered.
  const auto wear = [&](int i) { return [&, i] { EXPECT_TRUE(PD().SetEquipment(items[i], i % 2 == 0)); }; };
  const auto drop = [&](int i) { return [&, i] { PD().UnloadEquipment(items[i], true); }; };
  // The order matters, since each step builds on the slots the earlier ones filled. In the armour
  // step, for example, the coat at level 2 replaces armour at level 14 and so goes on at 14, and
  // its share has to be that of level 14.
  const Step steps[] = {
      {"weapon", wear(0)},
      {"armour", wear(1)},
      {"first ring", wear(2)},
      {"second ring", wear(3)},
      {"third ring replaces one", wear(4)},
      {"first jewel", wear(5)},
      {"second jewel", wear(6)},
      {"a stronger weapon swaps levels", wear(7)},
      {"pet into slot 0", [&] { EXPECT_TRUE(PD().SetPet(&panda, 0)); }},
      {"pet with a line into slot 1", [&] { EXPECT_TRUE(PD().SetPet(&cat, 1)); }},
      {"armour replaced", wear(8)},
      {"a ring taken off", drop(2)},
      {"the same pet moved to slot 2", [&] { EXPECT_TRUE(PD().SetPet(&panda, 2)); }},
      {"pet slot 1 emptied", [&] { PD().UnloadPet(1); }},
      {"the weapon taken off", drop(7)},
      {"the old weapon back on", wear(0)},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    ExpectSheetIsWhatIsWorn(start_);
  }
  // Everything off again: the start, as far as floats can tell.
  for (const Item& e : PD().EquipmentDatas()) PD().UnloadEquipment(e, true);
  for (int i = 0; i < kCompanionSlotCount; ++i) PD().UnloadPet(i);
  // Many float additions and subtractions leave a small remainder, hence a tolerance instead of
  // equality.
  for (A id : kFed) EXPECT_NEAR(PD().GetAttributeDataRealData(id), start_.at(id), 1e-3) << IdName(id);
}

// Counts the hooks and watches the stat they move: one put while the ring goes on, one take when
// it comes off, and the stat back where it was.
TEST_F(LoadoutTest, QualitySkillHooksRunWhileTheItemIsWorn) {
  AffixStandIn standIn("全局攻击10");
  const float global = PD().GetAttributeDataRealData(A::全局攻击力百分比);
  // The green skill of this ring unlocks at quality 1.
  const Item ring = OwnItem({"红耀戒指", 1, 1});
  ASSERT_TRUE(PD().SetEquipment(ring, true));
  EXPECT_EQ(CountingAffix::puts, 1);
  EXPECT_GT(PD().GetAttributeDataRealData(A::全局攻击力百分比), global);
  PD().UnloadEquipment(ring, true);
  EXPECT_EQ(CountingAffix::takes, 1);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::全局攻击力百分比), global);
  ExpectSheetIsWhatIsWorn(start_);
}

// ---------------------------------------------------------------------- pets

TEST_F(LoadoutTest, RedeployingAPetMovesItAndCountsItOnce) {
  PetData& panda = OwnPet("熊猫达达");
  ASSERT_TRUE(PD().SetPet(&panda, 0));
  const auto deployed = FedTotals();
  EventLog power(EventID::ChangePower);
  ASSERT_TRUE(PD().SetPet(&panda, 2));
  EXPECT_EQ(PD().PetDatas(), (std::vector<PetData*>{nullptr, nullptr, &panda}));
  EXPECT_TRUE(panda.IsEquipped());
  EXPECT_EQ(FedTotals(), deployed);
  EXPECT_EQ(power.events.size(), 1u);
  ExpectSheetIsWhatIsWorn(start_);

  // Another pet into its slot withdraws it.
  PetData& cat = OwnPet("浅蓝猫咪");
  ASSERT_TRUE(PD().SetPet(&cat, 2));
  EXPECT_EQ(PD().PetDatas(), (std::vector<PetData*>{nullptr, nullptr, &cat}));
  EXPECT_FALSE(panda.IsEquipped());
  ExpectSheetIsWhatIsWorn(start_);
  // This overload finds the slot by the pet; the other takes a slot index.
  PD().UnloadPet(&cat, true);
  EXPECT_EQ(PD().PetDatas(), (std::vector<PetData*>{nullptr, nullptr, nullptr}));
  EXPECT_EQ(FedTotals(), start_);
}

// Valid companion slots are 0 to 2, so 3 and -1 fall just outside on either side.
TEST_F(LoadoutTest, PetsNotOwnedAndSlotsThatDoNotExistAreRefused) {
  PetData* stranger = DM().GetPetData(std::string_view("小鹦鹉"));
  EXPECT_FALSE(PD().SetPet(stranger, 0));
  PetData& panda = OwnPet("熊猫达达");
  {
    testsupport::ExpectErrors refused;
    EXPECT_FALSE(PD().SetPet(&panda, 3));
    EXPECT_FALSE(PD().SetPet(&panda, -1));
    PD().UnloadPet(5);
  }
  EXPECT_EQ(PD().PetDatas(), (std::vector<PetData*>{nullptr, nullptr, nullptr}));
  // A refusal must also leave the save alone: the key does not exist until a pet is really
  // deployed.
  EXPECT_FALSE(GameEntry::GameData()->HasKey("PetsInEquipped"));
  EXPECT_EQ(FedTotals(), start_);
}

// ----------------------------------------------------------------- artifacts

TEST_F(LoadoutTest, AnArtifactNotOwnedIsRefusedAndAnOwnedOneMovesBetweenSlots) {
  ArtifactData* locked = DM().GetArtifactData(std::string_view("破晓之剑"));
  ArtifactData* owned = DM().GetArtifactData(std::string_view("破魔刀"));
  // The refusal below means nothing unless this artifact really starts out not owned. The other
  // one needs no helper, as a new account already has it.
  ASSERT_FALSE(locked->IsGet());
  EventLog power(EventID::ChangePower);
  EXPECT_FALSE(PD().SetArtifact(locked, 0));
  EXPECT_FALSE(locked->IsEquipped());
  EXPECT_EQ(PD().ArtifactDatas(), (std::vector<ArtifactData*>{nullptr, nullptr, nullptr}));
  EXPECT_TRUE(power.events.empty());

  ASSERT_TRUE(PD().SetArtifact(owned, 0));
  ASSERT_TRUE(PD().SetArtifact(owned, 1));
  EXPECT_EQ(PD().ArtifactDatas(), (std::vector<ArtifactData*>{nullptr, owned, nullptr}));
  EXPECT_TRUE(owned->IsEquipped());
  // One event for the first placing and one for the move. The count is read before the unload, so
  // that is not part of it.
  EXPECT_EQ(power.events.size(), 2u);
  PD().UnloadArtifact(1);
  EXPECT_FALSE(owned->IsEquipped());
  // Assist slots carry no share of the sheet.
  EXPECT_EQ(FedTotals(), start_);
}

// Follows the balance of hooks: first use gives puts 1, using it again gives takes 1 and puts 2,
// unloading gives takes 2. Equal counts are what bring the global stat back to its start.
TEST_F(LoadoutTest, TheMainArtifactRunsItsHooksOncePerChange) {
  AffixStandIn standIn("破魔刀技能");
  ArtifactData* owned = DM().GetArtifactData(std::string_view("破魔刀"));
  ArtifactData* locked = DM().GetArtifactData(std::string_view("破晓之剑"));
  EventLog refresh(EventID::RefreshArtifact);
  EXPECT_FALSE(PD().SetMainArtifact(locked));
  EXPECT_EQ(PD().MainArtifactId(), "");

  const float global = PD().GetAttributeDataRealData(A::全局攻击力百分比);
  ASSERT_TRUE(PD().SetMainArtifact(owned));
  EXPECT_EQ(PD().MainArtifact(), owned);
  EXPECT_TRUE(owned->IsUsing());
  EXPECT_EQ(CountingAffix::puts, 1);
  // Again: put away and used again, not counted twice.
  ASSERT_TRUE(PD().SetMainArtifact(owned));
  EXPECT_EQ(CountingAffix::puts, 2);
  EXPECT_EQ(CountingAffix::takes, 1);
  PD().UnloadMainArtifact();
  EXPECT_EQ(CountingAffix::takes, 2);
  EXPECT_FALSE(owned->IsUsing());
  EXPECT_EQ(PD().MainArtifact(), nullptr);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::全局攻击力百分比), global);
  // First use, second use and unload give one refresh each; the refused artifact gives none.
  EXPECT_EQ(refresh.events.size(), 3u);
}

// ----------------------------------------------------------------- traveler

TEST_F(LoadoutTest, TheTravelerInUseAddsItsShareAndItsBlessingKinds) {
  TravelerData& steve = OwnTraveler("史蒂夫");
  // A slot pairs an old skill with its evolved one. While the traveler is in use the old one gains
  // Awakening and the evolved one changes from Awakening to Legend; unloading reverses both.
  steve.SetSlotSkillIds({SlotSkillData("普攻剑气", "气势凝聚2"), {}, {}});
  EXPECT_FALSE(PD().SetTraveler(DM().GetTravelerData(std::string_view("阿瑞斯"))));
  ASSERT_TRUE(PD().SetTraveler(&steve));
  EXPECT_EQ(PD().CurTraveler(), &steve);
  EXPECT_TRUE(steve.IsUsing());
  // The stat equals the traveler's own value instead of 1 plus it, so it replaces the base while
  // in use, and unloading brings back the 1.
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::体质), steve.CON);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::力量), steve.STR);
  ExpectSheetIsWhatIsWorn(start_);

  SkillManager& skills = *GameEntry::Skill();
  auto old = skills.GetRealSkillData("普攻剑气");
  auto evolved = skills.GetRealSkillData("气势凝聚2");
  EXPECT_TRUE(old->HasType(SkillType::Awakening));
  EXPECT_TRUE(evolved->HasType(SkillType::Legend));
  EXPECT_FALSE(evolved->HasType(SkillType::Awakening));
  // The skill groups are lists built from the kinds, so changing a kind alone would leave them
  // outdated. Finding the evolved skill here shows they follow.
  const auto& legends = skills.SkillGroupDatas[static_cast<int>(SkillType::Legend)].SkillDatas;
  EXPECT_NE(std::find(legends.begin(), legends.end(), evolved), legends.end()) << "the groups were rebuilt";

  EventLog power(EventID::ChangePower);
  PD().UnloadTraveler();
  EXPECT_EQ(PD().TravelerId(), "");
  EXPECT_FALSE(steve.IsUsing());
  EXPECT_EQ(power.events.size(), 1u);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(A::体质), 1);
  EXPECT_FALSE(old->HasType(SkillType::Awakening));
  EXPECT_FALSE(evolved->HasType(SkillType::Legend));
  EXPECT_TRUE(evolved->HasType(SkillType::Awakening));
  EXPECT_EQ(FedTotals(), start_);
}

// The global attack bonus feeds the traveler's share, so the old share has to come off before the
// change and the new one go on after it. Changing first would subtract a value that was never
// added.
TEST_F(LoadoutTest, ARefreshOfTheTravelerMovesItsShareAroundTheChangeWithOneEvent) {
  EventLog power(EventID::ChangePower);
  const int global = TravelerData::GlobalAtkUp();
  // None in use: the change only.
  PD().RefreshTravelerPower([&] { TravelerData::SetGlobalAtkUp(global + 10); });
  EXPECT_EQ(TravelerData::GlobalAtkUp(), global + 10);
  EXPECT_TRUE(power.events.empty());

  TravelerData& steve = OwnTraveler("史蒂夫");
  ASSERT_TRUE(PD().SetTraveler(&steve));
  // Drops what SetTraveler itself announced, so that the count covers the refresh alone.
  power.events.clear();
  PD().RefreshTravelerPower([&] { TravelerData::SetGlobalAtkUp(global + 40); });
  EXPECT_EQ(power.events.size(), 1u);
  ExpectSheetIsWhatIsWorn(start_);
}

// -------------------------------------------------------------- fight skills

TEST_F(LoadoutTest, DefaultSkillsListGearPetsArtifactsAndThenTheTraveler) {
  ASSERT_TRUE(PD().SetEquipment(OwnItem({"银鳞胸甲", 0, 1}), false));
  ASSERT_TRUE(PD().SetEquipment(OwnItem({"树杈", 0, 1}), false));
  ASSERT_TRUE(PD().SetPet(&OwnPet("熊猫达达"), 1));
  ASSERT_TRUE(PD().SetArtifact(DM().GetArtifactData(std::string_view("破魔刀")), 2));
  TravelerData& steve = OwnTraveler("史蒂夫");
  steve.SetSlotSkillIds({{}, SlotSkillData("普攻剑气", "气势凝聚2"), {}});
  ASSERT_TRUE(PD().SetTraveler(&steve));
  // The kinds are applied again where the skills are assembled.
  auto old = GameEntry::Skill()->GetRealSkillData("普攻剑气");
  // Removing the kind by hand means that finding it again below can come only from DefaultSkills.
  std::erase(old->Types, SkillType::Awakening);

  const auto skills = PD().DefaultSkills();
  EXPECT_EQ(Ids(skills),
            (std::vector<std::string>{"树杈怒气", "熊猫达达技能", "破魔刀技能", "破魔刀奥义1", "破魔刀奥义2",
                                      "破魔刀奥义3", "破魔刀奥义4", "破魔刀奥义5", "快攻猛击"}))
      << "no blessing slot skill is appended";
  EXPECT_TRUE(old->HasType(SkillType::Awakening));
  // A fight's own copies.
  for (const auto& s : skills) EXPECT_NE(s, GameEntry::Skill()->GetRealSkillData(s->ID)) << s->ID;
}

// An unknown ultimate id is dropped without leaving a hole, and the artifact's base skill still
// makes it into the list.
TEST_F(LoadoutTest, SkillsTheCatalogueLacksAreLeftOutOfTheDefaultSkills) {
  ArtifactData* artifact = DM().GetArtifactData(std::string_view("破魔刀"));
  ASSERT_TRUE(PD().SetArtifact(artifact, 0));
  artifact->UltimateId = "没有这个奥义";
  // Declared before the call so that it covers the errors reported while the skills are assembled.
  testsupport::ExpectErrors missing;
  const auto skills = PD().DefaultSkills();
  EXPECT_EQ(Ids(skills), std::vector<std::string>{"破魔刀技能"});
}

// ----------------------------------------------------------------- restart

TEST_F(LoadoutTest, TheWholeLoadoutSurvivesARestart) {
  // Stays in place across the restart, so the artifact's hooks run on the counting class both
  // before and after it.
  AffixStandIn standIn("破魔刀技能");
  for (ItemSpec s : {ItemSpec{"树杈", 0, 12}, ItemSpec{"银鳞胸甲", 1, 3}, ItemSpec{"术法之戒", 0, 8},
                     ItemSpec{"陨石之戒", 1, 2}, ItemSpec{"寒冰泡泡", 0, 5}, ItemSpec{"霜风号角", 0, 1}})
    ASSERT_TRUE(PD().SetEquipment(OwnItem(s), true));
  ASSERT_TRUE(PD().SetPet(&OwnPet("熊猫达达"), 0));
  ASSERT_TRUE(PD().SetPet(&OwnPet("浅蓝猫咪"), 2));
  ArtifactData* artifact = DM().GetArtifactData(std::string_view("破魔刀"));
  ASSERT_TRUE(PD().SetArtifact(artifact, 1));
  ASSERT_TRUE(PD().SetMainArtifact(artifact));
  ASSERT_TRUE(PD().SetTraveler(&OwnTraveler("阿瑞斯")));

  std::vector<std::string> gear;
  for (int i = 0; i < kGearSlotCount; ++i) gear.push_back(PD().GearGUID(static_cast<GearSlot>(i)));
  std::vector<int> levels;
  for (const Item& e : PD().EquipmentDatas()) levels.push_back(e->CurLevel());
  const auto totals = FedTotals();
  const float power = PD().Power();

  Restart();
  std::vector<std::string> gearAfter;
  for (int i = 0; i < kGearSlotCount; ++i) gearAfter.push_back(PD().GearGUID(static_cast<GearSlot>(i)));
  EXPECT_EQ(gearAfter, gear);
  ASSERT_EQ(PD().EquipmentDatas().size(), 6u);
  std::vector<int> levelsAfter;
  for (const Item& e : PD().EquipmentDatas()) {
    levelsAfter.push_back(e->CurLevel());
    EXPECT_TRUE(e->IsEquipped());
  }
  EXPECT_EQ(levelsAfter, levels);
  const auto pets = PD().PetDatas();
  // Slot 1 was left empty on purpose: the gap has to survive, or the second pet would move up a
  // slot.
  ASSERT_NE(pets[0], nullptr);
  EXPECT_EQ(pets[0]->ID, "熊猫达达");
  EXPECT_EQ(pets[1], nullptr);
  ASSERT_NE(pets[2], nullptr);
  EXPECT_EQ(pets[2]->ID, "浅蓝猫咪");
  EXPECT_EQ(PD().ArtifactDatas()[1], DM().GetArtifactData(std::string_view("破魔刀")));
  EXPECT_EQ(PD().MainArtifactId(), "破魔刀");
  ASSERT_NE(PD().CurTraveler(), nullptr);
  EXPECT_EQ(PD().CurTraveler()->ID, "阿瑞斯");
  for (A id : kFed) EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(id), static_cast<float>(totals.at(id))) << IdName(id);
  EXPECT_FLOAT_EQ(PD().Power(), power);
  // This sums the shares again from the reloaded objects, so rounding may differ from the sheet
  // and a tolerance is given.
  ExpectSheetIsWhatIsWorn(start_, 1e-3);

  // Taken off after the restart, everything comes off exactly as it went on.
  for (const Item& e : PD().EquipmentDatas()) PD().UnloadEquipment(e, true);
  for (int i = 0; i < kCompanionSlotCount; ++i) PD().UnloadPet(i);
  PD().UnloadTraveler();
  PD().UnloadMainArtifact();
  for (A id : kFed) EXPECT_NEAR(PD().GetAttributeDataRealData(id), start_.at(id), 1e-3) << IdName(id);
}

}  // namespace
