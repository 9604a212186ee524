// A fighter's animations and effects on the skeleton stand-in: lasting
// effects shown once per name, one-shots leaving when they end, effects
// keeping their size on a scaled figure, the companions keeping step, the
// weapon effect; and the rig stepping a fight's queue frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/artifact_base.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/skeleton_effect.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "core/sdk/ads_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/routine/routine.h"
#include "engine/scene/rect_transform.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// wantLive is the number of effects alive under the name after two identical plays: 1 when the
// second call reuses the first widget, 2 when both are kept.
struct OnlyCase {
  const char* name;
  bool isOnly;
  bool isLoop;
  std::size_t wantLive;
};

class PlayVfxTest : public BattleFixture, public ::testing::WithParamInterface<OnlyCase> {};

// Plays the same effect twice with nothing but the row's flags differing, then checks identity,
// count, parent, facing and position. No frame is stepped between the two calls, so even a
// one-shot is still alive when the second call looks for it.
TEST_P(PlayVfxTest, ASingleEffectIsShownOncePerName) {
  const OnlyCase& c = GetParam();
  MonsterBase* monster = SpawnMonster("UIMonster_XiYiBing");
  ASSERT_NE(monster, nullptr);
  SkeletonEffect* first = monster->PlayVFX(kPosTop, "Dizziness", c.isLoop, c.isOnly, 1);
  SkeletonEffect* second = monster->PlayVFX(kPosTop, "Dizziness", c.isLoop, c.isOnly, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first == second, c.isOnly);
  EXPECT_EQ(monster->LiveVFX("Dizziness").size(), c.wantLive);
  EXPECT_EQ(first->VfxName(), "Dizziness");
  // The flag also decides the parent: a single effect goes under the figure and so inherits its
  // scale, while others hang on the fighter itself.
  EXPECT_EQ(first->transform()->parent(), c.isOnly ? monster->FigureTransform() : monster->transform())
      << "a single effect hangs on the figure";
  // A local +x vector that comes out with a negative x shows the effect is turned round. Only the
  // sign is tested, so the scale of the parents does not matter.
  EXPECT_LT(first->transform()->TransformVector({1, 0, 0}).x, 0) << "turned to face the hero";
  // The skeleton's own position is compared with the bone, not the widget root's, and only in x
  // and y.
  const engine::Vec3 at = first->Skeleton->transform()->position();
  const engine::Vec3 bone = monster->_topBonePos->position();
  EXPECT_NEAR(at.x, bone.x, 1e-3);
  EXPECT_NEAR(at.y, bone.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayVfxTest,
                         ::testing::Values(OnlyCase{"single and looping", true, true, 1},
                                           OnlyCase{"single one-shot", true, false, 1},
                                           OnlyCase{"not single", false, true, 2}),
                         testsupport::NameField{});

TEST_F(BattleFixture, AOneShotEffectLeavesTheLiveEffectsWhenItEnds) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  SkeletonEffect* hit = hero->PlayVFX(kPosMiddle, "Hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hero->LiveVFX("Hit").size(), 1u);
  StepSeconds(0.5);  // "Hit" lasts 0.4 s
  // The pointer is still read after the effect has ended, which relies on the pool keeping the
  // widget instead of destroying it.
  EXPECT_TRUE(hit->IsInPool());
  EXPECT_TRUE(hero->LiveVFX("Hit").empty());
  // A single effect of the same name is then shown anew.
  SkeletonEffect* again = hero->PlayVFX(kPosMiddle, "Hit", false, true, 1);
  EXPECT_EQ(hero->LiveVFX("Hit").size(), 1u);
  EXPECT_EQ(again, hit) << "the pool gives the same widget back";
}

TEST_F(BattleFixture, ASingleEffectKeepsItsSizeWhateverTheFiguresScale) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  // The expected sizes below depend on this figure scale. A single effect asked for at 0.5 under a
  // figure scaled 0.5 needs a local scale of 0.5 / 0.5 = 1.
  ASSERT_FLOAT_EQ(hero->FigureTransform()->localScale().x, 0.5f);
  SkeletonEffect* vfx = hero->PlayVFX(kPosBottom, "SpiritShield", true, true, 0.5f);
  ASSERT_NE(vfx, nullptr);
  EXPECT_FLOAT_EQ(vfx->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(vfx->transform()->localScale().y, 1);
  // This one also ends at a local scale of 1, but for another reason: it is not single, so the 0.5
  // passed in is ignored.
  SkeletonEffect* plain = hero->PlayVFX(kPosBottom, "Flame", true, false, 0.5f);
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->transform()->localScale().x, 1) << "only single effects take a size";
}

TEST_F(BattleFixture, AnEffectAtNoBoneIsNotTaken) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  testsupport::ExpectErrors expected;
  // Neither 4 nor 0 is accepted as a position by the call it is given to. Each call must return
  // null, and the refused hit must leave no entry among the live effects.
  EXPECT_EQ(hero->PlayVFX(4, "Hit"), nullptr);
  EXPECT_EQ(hero->PlayPetVFX(0, "PetHit"), nullptr);
  EXPECT_TRUE(hero->LiveVFX("Hit").empty());
}

TEST_F(BattleFixture, APetEffectPlaysOnceAtItsBone) {
  MonsterBase* monster = SpawnMonster("UIMonster_XiYiBing");
  ASSERT_NE(monster, nullptr);
  SkeletonEffect* vfx = monster->PlayPetVFX(kPosBottom, "PetHit");
  ASSERT_NE(vfx, nullptr);
  EXPECT_EQ(vfx->gameObject()->name(), "UIPetSkeletonVFX");
  EXPECT_FALSE(vfx->CurrentEntry()->loop());
  // Pet effects are tracked by name in a map of their own, so this test reads that map rather than
  // LiveVFX.
  EXPECT_EQ(monster->_dicPetVfx["PetHit"].size(), 1u);
  StepSeconds(0.6);
  EXPECT_TRUE(vfx->IsInPool());
  EXPECT_TRUE(monster->_dicPetVfx["PetHit"].empty());
}

// ---- Animations

class CompanionStepTest : public BattleFixture {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can use hero,
  // its pets and its artifact without checking them again.
  void SetUp() override {
    BattleFixture::SetUp();
    hero = SpawnHero();
    ASSERT_NE(hero, nullptr);
    for (const char* name : {"UIPet_XiaoYouLing", "UIPet_QianLanMaoMi"}) {
      auto* pet = GameEntry::Pool()->CreateObj<PetBase>(name, hero->transform());
      ASSERT_NE(pet, nullptr);
      pet->Init(hero);
      hero->Pets.push_back(pet);
    }
    hero->MainArtifact = GameEntry::Pool()->CreateObj<ArtifactBase>("UIArtifact_PoMoDao", hero->transform());
    ASSERT_NE(hero->MainArtifact, nullptr);
  }
  // The artifact gets its own expected name because it does not copy the hero's animation as the
  // pets do: on "walk" it shows "idle", on "run" it shows "idle2".
  void ExpectCompanions(std::string_view pets, std::string_view artifact) {
    for (PetBase* pet : hero->Pets) EXPECT_EQ(pet->SpAnim->CurAnimName(), pets);
    EXPECT_EQ(hero->MainArtifact->SpAnim->CurAnimName(), artifact);
  }
  PlayerInBattle* hero = nullptr;
};

TEST_F(CompanionStepTest, PetsWalkRunAndIdleWithTheHero) {
  hero->PlayAnim("walk", true);
  EXPECT_EQ(hero->CurAnimName(), "walk");
  ExpectCompanions("walk", "idle");
  bool ran = false;
  hero->PlayAnim("run", [&](engine::anim::TrackEntry&) { ran = true; });
  ExpectCompanions("run", "idle2");
  // The callback is checked only after enough time for the run to play through, since PlayAnim
  // does not wait for the animation.
  StepSeconds(0.7);
  EXPECT_TRUE(ran);
  hero->PlayAnim(hero->idleAnimName, true);
  ExpectCompanions("idle", "idle");
}

TEST_F(CompanionStepTest, AnAttackLeavesTheCompanionsAndGoesInFront) {
  hero->PlayAnim("walk", true);
  // A sibling created after the hero takes the last place on the stage. Without it the hero could
  // already be last, and the sibling check below would pass even if the attack moved nothing.
  engine::GameObject::Create("Later", stage());
  std::vector<std::string> events;
  bool done = false;
  hero->PlayAnim(
      hero->atkAnimName, [&](engine::anim::TrackEntry&) { done = true; },
      [&](engine::anim::TrackEntry&, const engine::anim::EventData& e) { events.push_back(e.name); });
  // These are still the animations set by the walk above; the attack must not pass its own on to
  // the companions.
  ExpectCompanions("walk", "idle");
  EXPECT_EQ(hero->transform()->GetSiblingIndex(), stage()->childCount() - 1);
  ASSERT_TRUE(hero->_curTrackDelegate);
  StepSeconds(0.7);
  // Comparing the whole list also catches a hit event that is sent twice.
  EXPECT_EQ(events, std::vector<std::string>{"hit"});
  EXPECT_TRUE(done);
}

TEST_F(BattleFixture, AnotherAnimationDropsTheCallbacksOfTheOneItReplaces) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  int hits = 0, ends = 0;
  hero->PlayAnim(
      "attack", [&](engine::anim::TrackEntry&) { ++ends; },
      [&](engine::anim::TrackEntry&, const engine::anim::EventData&) { ++hits; });
  // Short enough that the attack has not reached its hit event, so both callbacks are still
  // pending when the next animation replaces it. The long step afterwards gives a callback that
  // was wrongly kept the time to fire.
  StepSeconds(0.1);
  hero->PlayAnim("attacked", true);
  StepSeconds(1);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(ends, 0);
}

TEST_F(BattleFixture, TheWeaponEffectShowsOnlyOnAFigureWithoutItsOwnWeapon) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  hero->PlayWeaponVFX(0);
  EXPECT_TRUE(hero->SpWeaponVFX->CurAnimName().empty()) << "no weapon";
  hero->CurWeapon = GameEntry::Data()->GetEquipmentData(EquipmentID::开天斧);
  ASSERT_NE(hero->CurWeapon, nullptr);
  hero->PlayWeaponVFX(1);
  // The argument of PlayWeaponVFX picks the entry in the weapon's list of effect names.
  EXPECT_EQ(hero->SpWeaponVFX->CurAnimName(), hero->CurWeapon->WeaponVFXName[1]);
  // A traveler without a weapon of its own still shows the weapon's; one with its own does not.
  for (auto [traveler, shows] : {std::pair{TravelerID::史蒂夫, true}, std::pair{TravelerID::斯巴达, false}}) {
    // Clearing the tracks on each pass removes the animation of the previous play. Otherwise the
    // traveler that must show nothing would still report the old name.
    hero->SpWeaponVFX->state().ClearTracks();
    GameEntry::PlayerData()->SetTravelerId(IdName(traveler));
    hero->PlayWeaponVFX(0);
    EXPECT_EQ(!hero->SpWeaponVFX->CurAnimName().empty(), shows) << IdName(traveler);
  }
}

// ---- The rig

TEST_F(BattleFixture, TheQueueRunsOneRoutineAFrameAndWaitsWhileStopped) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  std::vector<std::string> ran;
  hero->AddAction(Note(&ran, "second"));
  // The true flag puts a routine at the front of the queue, so adding "second", "first", "third"
  // has to run as first, second, third.
  hero->AddAction(Note(&ran, "first"), true);
  hero->AddAction(Note(&ran, "third"));
  hero->EnsureDraining();
  StepFrame();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  hero->IsStop = true;
  StepFrames(5);
  EXPECT_EQ(ran.size(), 1u) << "a stopped fighter's queue waits";
  hero->IsStop = false;
  StepFrames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
  // The draining routine may need further frames to finish after the last queued action has run,
  // so its end is waited for rather than expected at once.
  EXPECT_TRUE(RunUntil([&] { return !hero->_curAction.IsRunning(); }, 5));
  EXPECT_TRUE(hero->_queueActions.empty());
}

TEST_F(BattleFixture, AnAttributeChangeDrainsWhatTheHooksQueued) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  std::vector<std::string> ran;
  // Nothing here calls EnsureDraining, so the queued note can run only if ChangeAttributeData
  // starts the draining itself.
  hero->AddAction(Note(&ran, "queued by a hook"));
  hero->ChangeAttributeData(AttributeID::暴击率, 1);
  StepFrames(2);
  EXPECT_EQ(ran, std::vector<std::string>{"queued by a hook"});
}

TEST_F(BattleFixture, AdvertsAnswerAsScripted) {
  ScriptAdverts({engine::sdk::AdOutcome::Failed, engine::sdk::AdOutcome::Done});
  std::vector<bool> answers;
  AdsManager* ads = GameEntry::Ads();
  ASSERT_NE(ads, nullptr);
  ads->ShowAds(AdsID::广告复活, [&](bool success) { answers.push_back(success); });
  // The second advert is requested only after the first has answered, which keeps the answers in
  // script order: Failed gives false, then Done gives true. A wait that runs out is caught by the
  // final comparison.
  RunUntil([&] { return answers.size() == 1; }, 10);
  ads->ShowAds(AdsID::广告复活, [&](bool success) { answers.push_back(success); });
  RunUntil([&] { return answers.size() == 2; }, 10);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace battletest
