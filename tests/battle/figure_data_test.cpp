// Every figure the tables name has figure data of its own, with the
// animations a fight plays on it and the events it waits on: an attack
// without "hit" or "fire" never lands, a special effect without "hit1"
// stalls its attack, the double-attack effect needs "buff".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/traveler_base.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "engine/anim/skeleton_data.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using engine::anim::AnimationNeed;
using namespace Ostrel;

// Each entry is an animation name and the events it must carry; an empty list asks only that the
// animation exists. "exskill" lists both "hit" and "fire", so a technique with just one of them
// does not meet the need.
const std::vector<AnimationNeed> kTravelerNeeds = {{"idle", {}},
                                                   {"idle_zhandou", {}},
                                                   {"idle2", {}},
                                                   {"walk", {}},
                                                   {"run", {}},
                                                   {"attack", {"hit"}},
                                                   {"skill", {"hit"}},
                                                   {"exskill", {"hit", "fire"}},
                                                   {"counterattack", {"hit"}},
                                                   {"attacked", {}},
                                                   {"die", {}},
                                                   {"resurrection", {}},
                                                   {"get", {}},
                                                   {"opening", {}}};
// "attack" is missing from this list on purpose: a list asks for all its events, while a monster's
// attack may carry either "hit" or "fire". EveryFigureOfTheTablesCanFight checks that choice
// itself.
const std::vector<AnimationNeed> kMonsterNeeds = {
    {"idle", {}}, {"walk", {}},         {"skill", {"hit"}},      {"counterattack", {"hit"}}, {"attacked", {}},
    {"die", {}},  {"resurrection", {}}, {"attackHIT", {"hit1"}}, {"skillHIT", {"hit1"}}};
const std::vector<AnimationNeed> kPetNeeds = {{"idle", {}}, {"walk", {}}, {"run", {}}, {"attack", {"hit"}}};
const std::vector<AnimationNeed> kArtifactNeeds = {{"idle", {}}, {"idle2", {}}, {"attack", {"hit"}}};
// These are animations of one shared figure, "UISkeletonVFX", not figures of their own. The ones
// with "hit1" deal the blow of an attack, so a fight waits on them; the ones with an empty list
// are only shown.
const std::vector<AnimationNeed> kEffectNeeds = {{"Hit", {}},
                                                 {"Resurrection", {}},
                                                 {"BloodReturning", {}},
                                                 {"SpiritShield", {}},
                                                 {"xianyudun", {}},
                                                 {"Flame", {}},
                                                 {"Dizziness", {}},
                                                 {"Freeze2", {}},
                                                 {"Freeze", {}},
                                                 {"AttackDoubles", {"buff"}},
                                                 {"Lightning", {"hit1"}},
                                                 {"Deathlighting", {"hit1"}},
                                                 {"SuperLightning", {"hit1"}},
                                                 {"Thunderstorms", {"hit1"}},
                                                 {"Sword", {"hit1"}},
                                                 {"SuperSword", {"hit1"}},
                                                 {"LightArrow", {"hit1"}},
                                                 {"MagicArrow", {"hit1"}},
                                                 {"ChillSpike", {"hit1"}},
                                                 {"Firecracker", {"hit1"}},
                                                 {"SoundFlame", {"hit1"}},
                                                 {"SP_HolyLight", {"hit1"}}};

class FigureDataTest : public testsupport::RegistryFixture {
 protected:
  // The faults of one figure: no file of its own, or what CheckSkeleton finds.
  static std::vector<std::string> Faults(const std::string& name, const std::vector<AnimationNeed>& needs) {
    auto data = engine::anim::SkeletonLibrary::Load(name);
    // The library may hand back data that did not come from a file, so a non-null result is not
    // enough. The early return also keeps CheckSkeleton from running on a null pointer or on such
    // data.
    if (!data || !data->fromFile()) return {name + ": no figure data"};
    std::vector<std::string> faults = engine::anim::CheckSkeleton(*data, needs);
    // The figure's name goes in front because one test run walks whole tables, and a fault without
    // it could not be traced to a row.
    for (std::string& f : faults) f = name + ": " + f;
    return faults;
  }
  // Faults are added as non-fatal failures, so one run lists every broken figure instead of
  // stopping at the first.
  void Expect(const std::string& name, const std::vector<AnimationNeed>& needs) {
    ++checked;
    for (const std::string& f : Faults(name, needs)) ADD_FAILURE() << f;
  }
  // Counts calls of Expect, not distinct figures: a name shared by two rows counts twice.
  int checked = 0;
};

TEST_F(FigureDataTest, EveryFigureOfTheTablesCanFight) {
  DataManager* data = GameEntry::Data();
  ASSERT_NE(data, nullptr);
  // The default figure is asked for by its constant, since the hero wears it when no traveler is
  // chosen and no table row has to name it.
  Expect(std::string(TravelerBase::kDefaultAssetName), kTravelerNeeds);
  for (const TravelerData& row : data->GetAllTravelerData()) Expect(row.AssetName, kTravelerNeeds);
  for (const MonsterData& row : data->GetAllMonsterData()) {
    Expect(row.AssetName, kMonsterNeeds);
    // A monster's attack lands on one of the two.
    auto figure = engine::anim::SkeletonLibrary::Load(row.AssetName);
    // The event check below needs the animation itself, so a missing "attack" ends the test here,
    // unlike the faults reported through Expect.
    const auto* attack = figure->FindAuthoredAnimation("attack");
    ASSERT_NE(attack, nullptr) << row.AssetName;
    EXPECT_TRUE(attack->HasEvent("hit") || attack->HasEvent("fire")) << row.AssetName;
  }
  for (const PetData& row : data->GetAllPetData()) {
    Expect(row.AssetName, kPetNeeds);
    // A pet has a second figure for its super form, which must be able to do the same as the plain
    // one.
    Expect(row.SuperAssetName, kPetNeeds);
  }
  for (const ArtifactData& row : data->GetAllArtifactData()) Expect(row.AssetName, kArtifactNeeds);
  Expect("UISkeletonVFX", kEffectNeeds);
  // Guards against tables that load empty: the loops would then check nothing and the test would
  // pass. The default figure and the effects alone give 2, far below the limit.
  EXPECT_GT(checked, 50);
}

TEST_F(FigureDataTest, TheWeaponEffectsOfEveryWeaponExist) {
  DataManager* data = GameEntry::Data();
  ASSERT_NE(data, nullptr);
  std::vector<AnimationNeed> needs;
  // The names of all weapons are gathered first and checked in one go, since they are all
  // animations of the single figure "WeaponVFX".
  for (const EquipmentData& row : data->GetAllEquipmentData())
    for (const std::string& vfx : row.WeaponVFXName) needs.push_back({vfx, {}});
  ASSERT_FALSE(needs.empty());
  for (const std::string& f : Faults("WeaponVFX", needs)) ADD_FAILURE() << f;
}

TEST_F(FigureDataTest, AFigureWithoutItsHitIsReported) {
  std::string error;
  // The attack has an event, but it is called "swing". This shows that the check goes by the
  // event's name, not by there being some event, and that one missing event gives exactly one
  // fault.
  auto broken = engine::anim::SkeletonData::Parse(
      R"({"animations": {"attack": {"duration": 0.6, "events": [{"name": "swing", "time": 0.3}]}}})", "broken", &error);
  ASSERT_NE(broken, nullptr) << error;
  EXPECT_EQ(engine::anim::CheckSkeleton(*broken, {{"attack", {"hit"}}}).size(), 1u);
}

}  // namespace
}  // namespace battletest
