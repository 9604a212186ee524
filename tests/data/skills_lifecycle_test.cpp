// Lifecycles: building live affix objects, firing moments, payloads.
#include <gtest/gtest.h>

#include <vector>

#include <stdexcept>
#include <typeinfo>

#include "core/format/color_helper.h"
#include "data/formulas/dmg_data.h"
#include "data/skills/skill_data.h"
#include "data/skills/skill_lifecycle_data.h"
#include "data/skills/skill_moment_table.h"
#include "engine/core/log.h"
#include "skills_support.h"
#include "support/managers.h"
#include "tables_fixture.h"

namespace {

using namespace Ostrel;
using testsupport::HookCall;
using testsupport::HookCalls;
using testsupport::kA;
using testsupport::kB;
using testsupport::kC;

// Follows a skill lifecycle from its data to the hooks it runs. Init replaces the named affixes
// with live objects from the registry that carry the table's values, each effect's own Init binds
// it to a fighter and a lifecycle, and DoExecute or a SkillMomentTable then runs the hooks of a
// moment. Recording fakes note their calls in one shared list, so tests clear it before firing.
// The later tests take away an affix's class, its table row, or the storage its lifecycle was
// bound from.
SkillLifecycleData Lifecycle(SkillLifecycleID moment, std::vector<std::string> affixes) {
  SkillLifecycleData lc;
  lc.ID = std::string(IdName(moment));
  for (auto& a : affixes) {
    auto e = std::make_shared<SkillAffixEffectData>();
    e->ID = std::move(a);
    lc.SkillAffixEffectDatas.push_back(std::move(e));
  }
  return lc;
}

// Builds and binds the lifecycle as a fighter's skill would be.
void Bind(SkillLifecycleData& lc) {
  // Must come before the loop: it replaces the affix objects, so effects bound earlier would be
  // thrown away unused.
  lc.Init("测试技能", 1);
  for (auto& e : lc.SkillAffixEffectDatas) e->Init(nullptr, lc);
}

class SkillLifecycleTest : public testsupport::TablesFixture {
 protected:
  void SetUp() override {
    TablesFixture::SetUp();
    // Init takes ValueUp from this table and throws for an affix that has a class but no row.
    Shipped();  // the affix table
  }
  // Made with the fixture, hence before SetUp runs, so the three names have recording classes in
  // each test of this fixture.
  testsupport::RecordingAffixes fakes_{{kA, kB, kC}};
};

TEST_F(SkillLifecycleTest, LifecycleWithoutNumbersHasTheDefaults) {
  // Only the ID and the affix list are given; the numbers left out of the JSON must keep their
  // defaults and not fail the read.
  auto lc = nlohmann::json::parse(R"({"ID":"普攻时","SkillAffixEffectDatas":[{"ID":"暴击率10"}]})")
                .get<SkillLifecycleData>();
  EXPECT_EQ(lc.StartRound, 1);
  EXPECT_EQ(lc.ContinuesRound, 30);
  EXPECT_EQ(lc.IntervalRound, 0);
  EXPECT_EQ(lc.TP, 100);
  EXPECT_EQ(lc.HitCount, 0);
  EXPECT_EQ(lc.HP, 50);
  EXPECT_EQ(lc.LightHitCount, 0);
  ASSERT_EQ(lc.SkillAffixEffectDatas.size(), 1u);
  EXPECT_EQ(lc.SkillAffixEffectDatas[0]->ID, "暴击率10");

  // An effect not yet bound reads the same defaults and fires nothing.
  SkillAffixEffectData unbound;
  // LifecycleData points to a usable object from construction on, so a hook may read it without a
  // null check even before Init.
  EXPECT_EQ(unbound.LifecycleData->TP, 100);
  EXPECT_EQ(unbound.LifecycleData->ContinuesRound, 30);
  EXPECT_EQ(unbound.LifecycleID, SkillLifecycleID::None);
  EXPECT_EQ(unbound.Character, nullptr);
}

// The payload is not part of a case, because each expected call carries the same hit, which the
// test adds itself.
struct FireCase {
  SkillLifecycleID fired;
  std::vector<std::pair<std::string, std::string>> expected;  // (hook, affix), in order
};

// The base is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SkillFiringTest : public SkillLifecycleTest, public ::testing::WithParamInterface<FireCase> {};

// One skill of three lifecycles: counter (A), basic attack (B, C), combo (A).
TEST_P(SkillFiringTest, MomentRunsTheHooksOfItsRowsAndBasicAttackRowsOnComboAndCounter) {
  std::vector<SkillLifecycleData> skill;
  skill.push_back(Lifecycle(SkillLifecycleID::反击时, {kA}));
  skill.push_back(Lifecycle(SkillLifecycleID::普攻时, {kB, kC}));
  skill.push_back(Lifecycle(SkillLifecycleID::连击时, {kA}));
  for (auto& lc : skill) Bind(lc);
  // The list is shared by all fakes and tests, so entries from earlier work must go before the
  // calls are compared.
  HookCalls().clear();

  DMGData hit;
  const SkillArgs param = MakeEventArgs(&hit);
  // Each lifecycle gets the moment and decides for itself whether to run, so the calls come in the
  // order of the skill's lifecycles.
  for (auto& lc : skill) lc.DoExecute(GetParam().fired, param);

  std::vector<HookCall> want;
  // The hit is compared by address: the hooks must receive this very object and not a copy.
  for (const auto& [hook, affix] : GetParam().expected) want.push_back({hook, affix, &hit});
  EXPECT_EQ(HookCalls(), want);
}

// Basic attack rows also run on combo and counter, but not the other way round: 普攻时 leaves both A
// rows silent. The counter lifecycle stands first and the combo one last, so A comes before B and
// C in the first case and after them in the second.
INSTANTIATE_TEST_SUITE_P(
    Moments, SkillFiringTest,
    ::testing::ValuesIn(std::vector<FireCase>{
        FireCase{SkillLifecycleID::反击时, {{"OnCounter", kA}, {"OnBasicAttack", kB}, {"OnBasicAttack", kC}}},
        FireCase{SkillLifecycleID::连击时, {{"OnBasicAttack", kB}, {"OnBasicAttack", kC}, {"OnCombo", kA}}},
        FireCase{SkillLifecycleID::普攻时, {{"OnBasicAttack", kB}, {"OnBasicAttack", kC}}},
        // Moments with no hook, and values that name no moment.
        FireCase{SkillLifecycleID::装备穿戴时, {}}, FireCase{SkillLifecycleID::宠物携带时, {}},
        FireCase{SkillLifecycleID::宠物攻击时, {}}, FireCase{SkillLifecycleID::神器穿戴时, {}},
        FireCase{SkillLifecycleID::获得护盾时, {}}, FireCase{SkillLifecycleID::None, {}},
        FireCase{static_cast<SkillLifecycleID>(35), {}}, FireCase{static_cast<SkillLifecycleID>(-1), {}}}),
    // The moments' names are Chinese, which a test name cannot hold: their values.
    [](const auto& info) {
      const int v = static_cast<int>(info.param.fired);
      // A test name cannot hold a minus sign either, so -1 becomes MomentMinus1, which also keeps
      // it apart from Moment1.
      return v < 0 ? "MomentMinus" + std::to_string(-v) : "Moment" + std::to_string(v);
    });

TEST_F(SkillLifecycleTest, HooklessMomentsDoNothingEvenInRowsOfTheirOwnMoment) {
  for (SkillLifecycleID m : {SkillLifecycleID::装备穿戴时, SkillLifecycleID::宠物携带时, SkillLifecycleID::宠物攻击时,
                             SkillLifecycleID::神器穿戴时, SkillLifecycleID::获得护盾时}) {
    // The row carries the very moment that is fired, so silence here comes from the moment having
    // no hook and not from a mismatch.
    auto lc = Lifecycle(m, {kA, kB});
    Bind(lc);
    HookCalls().clear();
    // The empty payload must not throw: with no hook to run, nothing asks for its contents.
    lc.DoExecute(m, {});
    EXPECT_TRUE(HookCalls().empty()) << IdName(m);
  }
}

TEST_F(SkillLifecycleTest, EveryHookedMomentReachesItsHookWithThePayload) {
  DMGData hit;
  // These addresses are made up and differ so that a mix-up shows. They may only be passed on and
  // compared; a hook that reads through one would crash.
  auto* weapon = reinterpret_cast<EquipmentData*>(0x10);
  auto* target = reinterpret_cast<CharacterBase*>(0x20);
  auto* pet = reinterpret_cast<PetBase*>(0x30);
  auto* artifact = reinterpret_cast<ArtifactBase*>(0x40);
  struct Case {
    SkillLifecycleID moment;
    SkillArgs param;
    std::vector<HookCall> want;
  };
  // A null weapon is a valid payload and arrives as null, unlike a null hit, which throws.
  // OnDMGResult leaves two entries for one firing, one for the hit and one for the target. The
  // attribute's 2.5 is recorded as 2, inside the hook's name.
  const std::vector<Case> cases = {
      {SkillLifecycleID::获得技能时, {}, {{"OnGet", kA, nullptr}}},
      {SkillLifecycleID::回合开始时, {}, {{"OnRoundStart", kA, nullptr}}},
      {SkillLifecycleID::回合结束时, {}, {{"OnRoundEnd", kA, nullptr}}},
      {SkillLifecycleID::击败敌人时, {}, {{"OnKillEmeny", kA, nullptr}}},
      {SkillLifecycleID::反击前, MakeEventArgs(&hit), {{"BeforeCounter", kA, &hit}}},
      {SkillLifecycleID::受击时, MakeEventArgs(&hit), {{"OnTakeBasicAttack", kA, &hit}}},
      {SkillLifecycleID::技能释放后, MakeEventArgs(&hit), {{"OnCharacterSkill", kA, &hit}}},
      {SkillLifecycleID::释放怒气技时, MakeEventArgs(weapon), {{"OnRageSkillAttack", kA, weapon}}},
      {SkillLifecycleID::释放怒气技时,
       MakeEventArgs(static_cast<EquipmentData*>(nullptr)),
       {{"OnRageSkillAttack", kA, nullptr}}},
      {SkillLifecycleID::结算伤害时,
       MakeEventArgs(&hit, target),
       {{"OnDMGResult", kA, &hit}, {"OnDMGResult.target", kA, target}}},
      {SkillLifecycleID::属性改变时, MakeEventArgs(AttributeID(13), 2.5f), {{"OnAttributeChanged:13:2", kA, nullptr}}},
      {SkillLifecycleID::宠物回合时, MakeEventArgs(pet), {{"OnPetRound", kA, pet}}},
      {SkillLifecycleID::神器攻击时, MakeEventArgs(artifact), {{"OnArtifactAttack", kA, artifact}}},
  };
  for (const auto& c : cases) {
    auto lc = Lifecycle(c.moment, {kA});
    Bind(lc);
    HookCalls().clear();
    lc.DoExecute(c.moment, c.param);
    EXPECT_EQ(HookCalls(), c.want) << IdName(c.moment);
  }
}

TEST_F(SkillLifecycleTest, PayloadWithoutTheHitEndsTheFiringWithAnException) {
  auto lc = Lifecycle(SkillLifecycleID::反击时, {kA, kB});
  Bind(lc);
  HookCalls().clear();
  // Three ways to lack a hit, all with the same exception: no payload at all, a payload of another
  // type, and one of the right type that is null.
  EXPECT_THROW(lc.DoExecute(SkillLifecycleID::反击时, {}), std::invalid_argument);
  EXPECT_THROW(lc.DoExecute(SkillLifecycleID::反击时, MakeEventArgs(3)), std::invalid_argument);
  EXPECT_THROW(lc.DoExecute(SkillLifecycleID::反击时, MakeEventArgs(static_cast<DMGData*>(nullptr))),
               std::invalid_argument);
  auto basic = Lifecycle(SkillLifecycleID::普攻时, {kA});
  Bind(basic);
  // The basic attack row is reached through the combo moment here, so the payload is checked on
  // that route too.
  EXPECT_THROW(basic.DoExecute(SkillLifecycleID::连击时, {}), std::invalid_argument);
  // Not even the first effect ran, so the payload is checked before any hook is called.
  EXPECT_TRUE(HookCalls().empty());
}

TEST_F(SkillLifecycleTest, InitMakesFreshObjectsWithTheTableValueEachTime) {
  auto lc = Lifecycle(SkillLifecycleID::获得技能时, {kA, kC});
  lc.SkillAffixEffectDatas[0]->ValueUp = 999;  // the table's value wins
  lc.Init("测试技能", 2);
  EXPECT_EQ(lc.BelongSkillID, "测试技能");
  EXPECT_EQ(lc.SkillLv, 2);
  // A copy of the pointers, which keeps the first objects alive. Otherwise the second Init could
  // get the same addresses again and the check for fresh objects would prove nothing.
  const auto first = lc.SkillAffixEffectDatas;
  lc.Init("测试技能", 2);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(lc.SkillAffixEffectDatas.size(), 2u);
  auto& dm = *testsupport::Manager<DataManager>();
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& now = lc.SkillAffixEffectDatas[i];
    EXPECT_NE(now.get(), first[i].get());
    EXPECT_EQ(now->ID, first[i]->ID);
    EXPECT_EQ(now->ValueUp, first[i]->ValueUp);
    EXPECT_EQ(now->ValueUp, dm.GetSkillAffixEffectData(std::string_view(now->ID))->ValueUp);
    // Shows that the object came from the registered maker and is not a plain
    // SkillAffixEffectData.
    EXPECT_NE(dynamic_cast<const testsupport::RecordingAffix*>(now.get()), nullptr);
  }
}

TEST_F(SkillLifecycleTest, AffixWithoutClassIsLoggedWithColouredNamesAndSkipped) {
  testsupport::NoAffixClass missing("暴击率20");
  auto lc = Lifecycle(SkillLifecycleID::获得技能时, {kA, "暴击率20", kC});
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  lc.Init("怒攻强化", 1);
  // The gap closes: the affixes on either side of the skipped one stay, in their old order.
  ASSERT_EQ(lc.SkillAffixEffectDatas.size(), 2u);
  EXPECT_EQ(lc.SkillAffixEffectDatas[0]->ID, kA);
  EXPECT_EQ(lc.SkillAffixEffectDatas[1]->ID, kC);
  const std::string want = ColorHelper::ToColorText("怒攻强化", ColorHelper::EColorType::GainsText) + "未实现" +
                           ColorHelper::ToColorText("暴击率20", ColorHelper::EColorType::DangerousText) + "词条效果";
  // Counted twice: one error in all, and that one with exactly this text, so a second, different
  // error would not pass unseen.
  EXPECT_EQ(log.Count(engine::log::Level::Error), 1);
  // The condition keeps the failure message from reading entry 0 of an empty log.
  EXPECT_EQ(log.Count(engine::log::Level::Error, want), 1) << (log.Entries().empty() ? "" : log.Entries()[0].message);
}

TEST_F(SkillLifecycleTest, ANameThatIsNoAffixIsLoggedAndSkippedLikeAMissingClass) {
  // A typo in the skill data: no identifier, hence no class.
  auto lc = Lifecycle(SkillLifecycleID::获得技能时, {"暴击率11", kA, "Ostrel.SkillAffixEffect_暴击率11"});
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  lc.Init("怒攻强化", 1);
  ASSERT_EQ(lc.SkillAffixEffectDatas.size(), 1u);
  EXPECT_EQ(lc.SkillAffixEffectDatas[0]->ID, kA);
  // One error for each bad name. The third entry shows that a full class name is not cut down to
  // its affix name but counts as unknown.
  EXPECT_EQ(log.Count(engine::log::Level::Error), 2);
  EXPECT_EQ(log.Count(engine::log::Level::Error,
                      ColorHelper::ToColorText("怒攻强化", ColorHelper::EColorType::GainsText) + "未实现" +
                          ColorHelper::ToColorText("暴击率11", ColorHelper::EColorType::DangerousText) + "词条效果"),
            1);
}

TEST_F(SkillLifecycleTest, ClassWithoutTableRowStopsInitAndKeepsTheOldList) {
  // 战斗姿态 has a class but no identifier, hence no row.
  testsupport::RecordingAffixes stance({"战斗姿态"});
  auto lc = Lifecycle(SkillLifecycleID::获得技能时, {kA, "战斗姿态"});
  // Compared by pointer below: after the throw the list must hold the same objects as before. The
  // first affix could have been built, so this also rules out a list that is half replaced.
  const auto before = lc.SkillAffixEffectDatas;
  engine::log::Capture log;
  EXPECT_THROW(lc.Init("测试技能", 1), std::runtime_error);
  EXPECT_EQ(lc.SkillAffixEffectDatas, before);
  EXPECT_GE(log.Count(engine::log::Level::Warning), 1);  // the table store's miss
}

TEST_F(SkillLifecycleTest, EffectBindsToItsFighterAndLifecycle) {
  auto lc = Lifecycle(SkillLifecycleID::触发飞刀时, {kA});
  // Set on the lifecycle before Init, to show that Init leaves its numbers alone and that binding
  // hands them on.
  lc.TP = 35;
  lc.Init("测试技能", 1);
  // Only stored and compared, never read through.
  auto* fighter = reinterpret_cast<CharacterBase*>(0x50);
  auto& e = *lc.SkillAffixEffectDatas[0];
  e.Init(fighter, lc);
  EXPECT_EQ(e.Character, fighter);
  // Compared by ID and not by address: the effect need not point at lc itself, and the tests below
  // need it not to.
  EXPECT_EQ(e.LifecycleData->ID, lc.ID);
  EXPECT_EQ(e.LifecycleData->TP, 35);
  EXPECT_EQ(e.LifecycleData->BelongSkillID, "测试技能");
  EXPECT_EQ(e.LifecycleData->SkillLv, 1);
  EXPECT_TRUE(e.LifecycleData->SkillAffixEffectDatas.empty()) << "the effect keeps no list that holds itself";
  EXPECT_EQ(e.LifecycleID, SkillLifecycleID::触发飞刀时);
}

// An effect that, when its hit count comes, notes its lifecycle's numbers.
struct HitCountNotingAffix : SkillAffixEffectData {
  // Static, because the registry makes the effects and the test has no hold on them. It outlives
  // each test, so SetUp clears it.
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }
  void OnHitCountAt() override {
    // Read through LifecycleData at the moment of firing and not at binding, so a pointer into
    // storage that has gone would show here.
    Seen().push_back(LifecycleData->BelongSkillID + ":" + std::to_string(LifecycleData->HitCount));
  }
};

struct LifecycleMoveCase {
  const char* name;
  // What happens to the skill after its effects were bound and handed to
  // the fighter's moment table.
  void (*disturb)(std::unique_ptr<SkillData>& skill);
};

class SkillLifecycleMovedTest : public SkillLifecycleTest, public ::testing::WithParamInterface<LifecycleMoveCase> {
 protected:
  void SetUp() override {
    SkillLifecycleTest::SetUp();
    // Lies on top of the recording maker that fakes_ put under kA. What it replaced is kept so
    // that TearDown can put it back.
    previous_ = SkillAffixRegistry::SwapForTests(
        kA, [] { return std::shared_ptr<SkillAffixEffectData>(std::make_shared<HitCountNotingAffix>()); });
    HitCountNotingAffix::Seen().clear();
  }
  void TearDown() override {
    // Undone before the base's TearDown and before fakes_ is destroyed with the fixture, so the
    // layers come off in reverse order.
    SkillAffixRegistry::SwapForTests(kA, previous_);
    SkillLifecycleTest::TearDown();
  }
  SkillAffixRegistry::Maker previous_ = nullptr;
};

// The fighter's table must go on working after the skill has changed, or even gone. So the effects
// have to stay alive by themselves, and each has to read numbers that do not lie in the skill's
// list.
TEST_P(SkillLifecycleMovedTest, BoundEffectStillReadsItsLifecycle) {
  auto skill = std::make_unique<SkillData>();
  skill->ID = "测试技能";
  auto& list = skill->Lv1Stats.SkillLifecycleDatas;
  list.reserve(2);  // full: the next lifecycle moves them all
  for (int hits : {7, 12}) {
    list.push_back(Lifecycle(SkillLifecycleID::伤害达到指定次数时, {kA}));
    // Set before the effect is bound below. The two values tell the lifecycles apart in the
    // result.
    list.back().HitCount = hits;
  }
  SkillMomentTable fighter;
  // Starts only when both lifecycles are in the list, so the effects are bound to their places in
  // it before anything is moved.
  for (auto& lc : list) {
    lc.Init(skill->ID, 1);
    for (auto& e : lc.SkillAffixEffectDatas) e->Init(nullptr, lc);
  }
  // Comes after Init, which swaps the affix objects; a table filled earlier would hold the old,
  // unbound ones.
  fighter.Add(skill->Lv1Stats);

  GetParam().disturb(skill);
  // Whatever the old lists occupied is handed out again and overwritten, so
  // that a read from there shows even without a sanitizer.
  std::vector<std::vector<unsigned char>> scribbles;
  // The sizes match the two blocks that may have been freed, the list's storage for two lifecycles
  // and the skill itself. Several of each make it likelier that the allocator hands the old blocks
  // out again.
  for (std::size_t size : {sizeof(SkillLifecycleData) * 2, sizeof(SkillData)})
    for (int i = 0; i < 4; ++i) scribbles.emplace_back(size, static_cast<unsigned char>(0xA5));
  fighter.Fire(SkillLifecycleID::伤害达到指定次数时, {});
  // The effects fire in the order in which their lifecycles were added, 7 before 12.
  EXPECT_EQ(HitCountNotingAffix::Seen(), (std::vector<std::string>{"测试技能:7", "测试技能:12"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillLifecycleMovedTest,
                         ::testing::Values(LifecycleMoveCase{"ListGrows",
                                                             [](std::unique_ptr<SkillData>& s) {
                                                               // Eight more on top of two go past the reserved
                                                               // room, so the vector has to move its lifecycles to
                                                               // new storage.
                                                               for (int i = 0; i < 8; ++i)
                                                                 s->Lv1Stats.SkillLifecycleDatas.emplace_back();
                                                             }},
                                           LifecycleMoveCase{"ListReplaced",
                                                             [](std::unique_ptr<SkillData>& s) {
                                                               // Copied while the original still exists, so the
                                                               // copy's lifecycles lie at other addresses.
                                                               // Assigning the empty stats then drops the old ones
                                                               // before the copy moves in.
                                                               SkillStats copy = s->Lv1Stats;
                                                               s->Lv1Stats = SkillStats{};
                                                               s->Lv1Stats = std::move(copy);
                                                             }},
                                           LifecycleMoveCase{"SkillGone",
                                                             [](std::unique_ptr<SkillData>& s) { s.reset(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkillAffixEffectDataTest, RandomDrawCoversZeroToNinetyNine) {
  // Both start outside the expected range on the wrong side, so the first draw replaces them.
  int lo = 100, hi = -1;
  // Enough draws for both ends to turn up: if each value is equally likely, the chance of missing
  // a given one is 0.99 to the power 5000, about 1 in 10^21 or less.
  for (int i = 0; i < 5000; ++i) {
    const int r = SkillAffixEffectData::GetRandom();
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  // Exact ends, not just bounds: a draw from 1 to 100 or from 0 to 98 would fail.
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  EXPECT_EQ(SkillAffixEffectData::GetGreenMsg("好"), "<color=green>好</color>");
}

}  // namespace
