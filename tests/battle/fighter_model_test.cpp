// The fighter model: attribute changes and how they reach HP, attack and the
// figure's size; the attack's shield bonus; rage; owning and levelling
// skills. Fighters come from their templates through the battle rig.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "../data/skills_support.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/skeleton_effect.h"
#include "battle_fixture.h"
#include "core/kernel/event_manager.h"
#include "engine/core/log.h"
#include "engine/sdk/analytics.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using engine::log::Level;
using testsupport::HookCalls;

// Every ChangeAttribute sent while it lives: (id, old, new).
class AttributeEvents : public BehaviourEx {
 public:
  struct Sent {
    AttributeID id;
    float from, to;
  };
  std::vector<Sent> sent;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::ChangeAttribute>; }

 protected:
  // The casts need the exact types: std::any_cast throws if a sender passes, say, an int or a
  // double where a float is read. A wrong argument count fails the test and returns from this
  // handler alone, leaving the event unrecorded.
  void DoEvent(int, const EventArgs& args) override {
    ASSERT_EQ(args.size(), 3u);
    sent.push_back({std::any_cast<AttributeID>(args[0]), std::any_cast<float>(args[1]), std::any_cast<float>(args[2])});
  }
};

class FighterModelTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // The recorder is on the stage before a fighter is spawned, so the tests that count events
    // exactly also require that spawning sends none.
    events = stage()->AddComponent<AttributeEvents>();
  }
  AttributeEvents* events = nullptr;
};

// ---- HP changes

struct HpChangeCase {
  // value is a share, not an amount: a negative one is taken of maxHp, a positive one of basicHp.
  const char* name;
  float basicHp, maxHp, curHp, value;
  float wantMax, wantCur;
};

class HpChangeTest : public FighterModelTest, public ::testing::WithParamInterface<HpChangeCase> {};

TEST_P(HpChangeTest, FallsAreSharesOfTheMaximumRisesOfTheBase) {
  const HpChangeCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero({.hp = c.basicHp});
  ASSERT_NE(hero, nullptr);
  // The base comes from the spawn and the maximum and current HP are set here, so the three can
  // differ and the test can tell which of them a share is taken from.
  hero->HpComponent->SetHp(c.maxHp, c.curHp);
  hero->ChangeAttributeData(AttributeID::生命, c.value);
  EXPECT_FLOAT_EQ(hero->HpComponent->MaxHp, c.wantMax);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, c.wantCur);
  EXPECT_FLOAT_EQ(hero->HpComponent->BasicHp, c.basicHp) << "the base stays";
  ASSERT_EQ(events->sent.size(), 1u);
  EXPECT_EQ(events->sent[0].id, AttributeID::生命);
  // The event carries the current HP, not the maximum: the first row sends 50 to 1 although the
  // maximum goes from 200 to 100.
  EXPECT_FLOAT_EQ(events->sent[0].from, c.curHp);
  EXPECT_FLOAT_EQ(events->sent[0].to, c.wantCur);
}

// The same amount is applied to the maximum and to the current HP, and each is then held at 1 or
// more. In the first row 0.5 x 200 = 100 comes off both: 200 becomes 100, and 50 would become -50,
// so it stops at 1. In the third, 0.2 x 100 = 20 is added to both: 300 becomes 320 and 120 becomes
// 140. A share of the maximum would have added 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, HpChangeTest,
    ::testing::Values(HpChangeCase{"half of 200 off leaves 50 HP at the floor of 1", 200, 200, 50, -0.5f, 100, 1},
                      HpChangeCase{"a fifth of the base of 100 on a maximum of 300", 100, 300, 300, 0.2f, 320, 320},
                      HpChangeCase{"a wound stays a wound when the maximum rises", 100, 300, 120, 0.2f, 320, 140},
                      HpChangeCase{"all of it off floors both at 1", 500, 500, 500, -1, 1, 1}),
    testsupport::NameField{});

// ---- Attack and the figure's size

TEST_F(FighterModelTest, AttackChangesRoundTripAndLeaveTheShieldBonusOutOfTheBase) {
  PlayerInBattle* hero = SpawnHero({.atk = 100, .shield = 50, .stats = {{AttributeID::护盾转化35攻击力, 0.2f}}});
  ASSERT_NE(hero, nullptr);
  EXPECT_FLOAT_EQ(hero->CurAtk(), 110) << "100 plus a 50 shield at 0.2";
  hero->ChangeAttributeData(AttributeID::攻击力, 0.1f);
  EXPECT_FLOAT_EQ(hero->_realAtk, 110);
  hero->ChangeAttributeData(AttributeID::攻击力, -0.1f);
  // Going back to exactly 100 shows that both shares are taken of the base attack. Ten percent of
  // the raised 110 would leave 99, and counting the shield bonus into the base would drift as
  // well.
  EXPECT_FLOAT_EQ(hero->_realAtk, 100);
  EXPECT_FLOAT_EQ(hero->CurAtk(), 110);
  ASSERT_EQ(events->sent.size(), 2u);
  // The event reports CurAtk, with the bonus of 50 x 0.2 = 10 included, while _realAtk holds the
  // attack without it. Hence 110 to 120 here against 100 to 110 there.
  EXPECT_FLOAT_EQ(events->sent[0].from, 110);
  EXPECT_FLOAT_EQ(events->sent[0].to, 120) << "the shield's bonus comes on top";
  EXPECT_FLOAT_EQ(events->sent[1].to, 110);
}

// The monster's figures change by the same kind of share as the hero's: 80 to 120, 20 to 30 and
// 500 to 750. Only the event is left out, so a listener cannot learn of a monster's change through
// it.
TEST_F(FighterModelTest, MonstersAnnounceNoAttributeChange) {
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 500, .atk = 80, .def = 20});
  ASSERT_NE(monster, nullptr);
  monster->ChangeAttributeData(AttributeID::攻击力, 0.5f);
  monster->ChangeAttributeData(AttributeID::防御, 0.5f);
  monster->ChangeAttributeData(AttributeID::生命, 0.5f);
  EXPECT_FLOAT_EQ(monster->CurAtk(), 120);
  EXPECT_FLOAT_EQ(monster->CurDef(), 30);
  EXPECT_FLOAT_EQ(monster->HpComponent->MaxHp, 750);
  EXPECT_TRUE(events->sent.empty());
}

TEST_F(FighterModelTest, OtherStatsAddToTheSheetAndAMissingOneChangesNothing) {
  PlayerInBattle* hero = SpawnHero({.stats = {{AttributeID::暴击率, 5}}});
  ASSERT_NE(hero, nullptr);
  engine::log::Capture logs;
  // For a stat like this one the value is added as it stands, not as a share: 5 + 12.5 = 17.5.
  hero->ChangeAttributeData(AttributeID::暴击率, 12.5f);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(AttributeID::暴击率), 17.5f);
  EXPECT_FLOAT_EQ(hero->DMGCalculator.CRIT->BattleData(), 17.5f) << "the calculator reads the fighter's own rows";

  // Replaces the whole sheet with a single row, so the stat changed next has no row. The change
  // must not create one, and reading the missing stat gives 0.
  hero->SetCurAttribute({AttributeData::FreeStanding(AttributeID::暴击率, 1)});
  hero->ChangeAttributeData(AttributeID::闪避率, 10);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(AttributeID::闪避率), 0);
  // The capture began before the first change, so the count of 2 covers one line from each of the
  // two changes.
  EXPECT_EQ(logs.Count(Level::Info, "属性发生改变"), 2) << "the change is told even when no row takes it";
  // Even for the hero these stats send no ChangeAttribute event, unlike HP and attack.
  EXPECT_TRUE(events->sent.empty());
}

struct GrowthCase {
  const char* name;
  float rise;
  float wantScale;
};

class FigureGrowthTest : public FighterModelTest, public ::testing::WithParamInterface<GrowthCase> {};

// The figure's scale is 0.5 times the attack's growth, held at 0.75 at most. A rise of 0.2 gives
// 0.5 x 1.2 = 0.6, a rise of 0.5 reaches 0.75 exactly, and a rise of 1 would give 1.0 but stops at
// 0.75. A fall has no such stop in these rows: -0.4 gives 0.5 x 0.6 = 0.3.
TEST_P(FigureGrowthTest, TheFigureGrowsWithItsAttackUpToThreeQuarters) {
  PlayerInBattle* hero = SpawnHero({.atk = 100});
  ASSERT_NE(hero, nullptr);
  // Needed for the growth to happen at all: outside a fight the same attack change leaves the size
  // alone, as OutsideAFightTheFigureKeepsItsSize checks.
  EnterFight(*hero);
  hero->ChangeAttributeData(AttributeID::攻击力, GetParam().rise);
  // The size is read after a short wait, so the test does not demand that it changes in the same
  // frame as the attack.
  StepSeconds(0.2);
  EXPECT_NEAR(hero->FigureTransform()->localScale().x, GetParam().wantScale, 1e-4);
  EXPECT_NEAR(hero->FigureTransform()->localScale().y, GetParam().wantScale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, FigureGrowthTest,
                         ::testing::Values(GrowthCase{"a fifth more", 0.2f, 0.6f},
                                           GrowthCase{"half again reaches the cap", 0.5f, 0.75f},
                                           GrowthCase{"double stops at the cap", 1, 0.75f},
                                           GrowthCase{"weaker shrinks", -0.4f, 0.3f}),
                         testsupport::NameField{});

TEST_F(FighterModelTest, OutsideAFightTheFigureKeepsItsSize) {
  PlayerInBattle* hero = SpawnHero({.atk = 100});
  ASSERT_NE(hero, nullptr);
  // Doubles the attack, a rise that takes the figure to its cap in a fight, so an unchanged size
  // here cannot come from too small a change.
  hero->ChangeAttributeData(AttributeID::攻击力, 1);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(hero->FigureTransform()->localScale().x, CharacterBase::kFigureScale);
}

struct ShieldBonusCase {
  const char* name;
  float realAtk, shield, rate;
  float want;
};

class ShieldBonusTest : public FighterModelTest, public ::testing::WithParamInterface<ShieldBonusCase> {};

// The bonus is shield times rate, limited to 35% of the real attack. With an attack of 100, a
// shield of 1000 at 0.3 would add 300 and is cut to 35, while a shield of 100 adds its full 30.
TEST_P(ShieldBonusTest, TheShieldAddsToTheAttackAtMostThirtyFivePercent) {
  const ShieldBonusCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero(
      {.hp = 5000, .atk = c.realAtk, .shield = c.shield, .stats = {{AttributeID::护盾转化35攻击力, c.rate}}});
  ASSERT_NE(hero, nullptr);
  EXPECT_FLOAT_EQ(hero->CurAtk(), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShieldBonusTest,
                         ::testing::Values(ShieldBonusCase{"a big shield stops at 35", 100, 1000, 0.3f, 135},
                                           ShieldBonusCase{"below the cap the whole bonus", 100, 100, 0.3f, 130},
                                           ShieldBonusCase{"no shield no bonus", 100, 0, 0.3f, 100},
                                           ShieldBonusCase{"no rate no bonus", 100, 1000, 0, 100}),
                         testsupport::NameField{});

// ---- Rage

struct RageCase {
  const char* name;
  int start, add;
  int want;
};

class RageTest : public FighterModelTest, public ::testing::WithParamInterface<RageCase> {};

TEST_P(RageTest, RageStaysWithinNoneAndAHundredAndTheBarShowsIt) {
  const RageCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  // The starting value is written straight to the field, so the bar is checked only after AddRage,
  // which has to limit the sum and refresh the bar: 40 + 25 = 65 fills it to 0.65.
  hero->RageValue = c.start;
  hero->AddRage(c.add);
  EXPECT_EQ(hero->RageValue, c.want);
  EXPECT_FLOAT_EQ(hero->HpComponent->RageFill(), c.want / 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RageTest,
                         ::testing::Values(RageCase{"150 from none fills it", 0, 150, 100},
                                           RageCase{"minus 30 from 10 empties it", 10, -30, 0},
                                           RageCase{"25 on 40", 40, 25, 65}),
                         testsupport::NameField{});

TEST_F(FighterModelTest, RageRecoveryTakesTheWholePartOfItsStat) {
  PlayerInBattle* hero = SpawnHero({.stats = {{AttributeID::怒气值回复, 12.9f}}});
  ASSERT_NE(hero, nullptr);
  hero->RecoveryRage();
  hero->RecoveryRage();
  // The fraction is dropped on each call, not from the total: 12 + 12 = 24, whereas adding 12.9
  // twice and cutting afterwards would give 25.
  EXPECT_EQ(hero->RageValue, 24);
}

// ---- Skills

constexpr const char* kAffix = "暴击率10";

// Builds a skill whose only effect is kAffix, attached to two moments: gaining the skill and an
// attribute change. The effect is recorded by the fixture's fakes, so the tests see which moments
// ran by counting hook calls.
std::shared_ptr<SkillData> Skill(const std::string& id, std::vector<SkillType> types = {SkillType::Normal},
                                 bool isOnly = false, float priority = 0) {
  auto skill = std::make_shared<SkillData>();
  skill->ID = id;
  skill->Types = std::move(types);
  skill->IsOnly = isOnly;
  skill->CanLevelUp = true;
  skill->Priority = priority;
  // Both levels get the same rows. The level-up tests rely on this: if level 1 still ran beside
  // level 2, each moment would be counted twice.
  for (SkillStats* stats : {&skill->Lv1Stats, &skill->Lv2Stats}) {
    for (SkillLifecycleID moment : {SkillLifecycleID::获得技能时, SkillLifecycleID::属性改变时}) {
      SkillLifecycleData row;
      row.ID = std::string(IdName(moment));
      auto effect = std::make_shared<SkillAffixEffectData>();
      effect->ID = kAffix;
      row.SkillAffixEffectDatas.push_back(std::move(effect));
      stats->SkillLifecycleDatas.push_back(std::move(row));
    }
  }
  return skill;
}

// Counts the recorded hooks that begin with the given text; rfind with position 0 can match only
// at the start. "OnGet" therefore counts gains whatever follows the name, and a longer prefix such
// as "OnAttributeChanged:13:3" narrows the count to one stat and amount.
int Calls(const std::string& hook) {
  int n = 0;
  for (const auto& c : HookCalls()) n += c.hook.rfind(hook, 0) == 0;
  return n;
}

class FighterSkillTest : public FighterModelTest {
 protected:
  // As a member it is built before SetUp runs and lives until the test ends, so it is in place
  // before a test hands out its first skill.
  testsupport::RecordingAffixes fakes_{{kAffix}};
};

// heldTypes belongs to the copy the hero already has and newIsOnly to the one offered second; both
// copies share one ID.
struct DuplicateCase {
  const char* name;
  std::vector<SkillType> heldTypes;
  bool newIsOnly;
  std::size_t wantHeld;
  const char* wantError;  // empty: accepted
};

class DuplicateSkillTest : public FighterSkillTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateSkillTest, ASkillIsHeldTwiceOnlyOverAWeaponCopy) {
  const DuplicateCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  hero->OnGet(Skill("测试技能", c.heldTypes), true);
  ASSERT_EQ(Calls("OnGet"), 1);
  engine::log::Capture logs;
  // Errors are expected only in the rows that refuse the skill. The pointer keeps the expectation
  // alive beyond the if, up to the end of the test.
  std::unique_ptr<testsupport::ExpectErrors> expect;
  if (*c.wantError) expect = std::make_unique<testsupport::ExpectErrors>();
  // A separate object, not the held one, so its HasGet flag shows whether this very copy was
  // taken.
  auto second = Skill("测试技能", {SkillType::Normal}, c.newIsOnly);
  hero->OnGet(second, false);
  EXPECT_EQ(hero->CurSkills().size(), c.wantHeld);
  if (*c.wantError) {
    EXPECT_EQ(logs.Count(Level::Error, c.wantError), 1);
    EXPECT_EQ(Calls("OnGet"), 1) << "a refused skill's get-hooks do not run";
    EXPECT_FALSE(second->HasGet);
  } else {
    EXPECT_EQ(Calls("OnGet"), 2);
    EXPECT_TRUE(second->HasGet);
  }
}

// The rows follow two rules. A held copy blocks a second one unless the held copy is of the Weapon
// type, and even then a new skill marked as unique is refused, with a different message. Only the
// last row passes both and leaves two skills held.
INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateSkillTest,
    ::testing::Values(
        DuplicateCase{"the same skill twice", {SkillType::Normal}, false, 1, "已拥有相同的技能:"},
        DuplicateCase{
            "a unique skill over its weapon copy", {SkillType::Weapon}, true, 1, "技能属于唯一效果，无法重复添加"},
        DuplicateCase{"a plain skill over its weapon copy", {SkillType::Weapon}, false, 2, ""}),
    testsupport::NameField{});

TEST_F(FighterSkillTest, OnlyASkillReallyTakenIsGreetedCountedAndGivenAnIcon) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  std::vector<EventArgs> icons;
  auto sub = EventManager::Register(EventID::AddSkillIcon2UI, [&](int, const EventArgs& a) { icons.push_back(a); });
  auto skill = Skill("测试技能");
  const std::size_t points = engine::sdk::SDKBundle::Recent().size();
  hero->OnGet(skill, false);
  EXPECT_EQ(icons.size(), 1u);
  const std::size_t afterFirst = engine::sdk::SDKBundle::Recent().size();
  // Only growth is required, not an exact number, so a pick may send more than one analytics
  // point. The exact comparison comes later, against the size taken after this pick.
  EXPECT_GT(afterFirst, points) << "the pick is counted";
  // The very record the hero holds, offered again as new (a panel that sent it as a gain).
  {
    // The inner block limits the expected errors to the refused call.
    testsupport::ExpectErrors refused;
    // HasGet is already true on this record from the first pick, so the flag alone cannot tell
    // whether the second offer was taken. That is why the icons, the analytics points and the
    // number of skills are compared.
    hero->OnGet(skill, false);
  }
  EXPECT_EQ(icons.size(), 1u) << "no second icon";
  EXPECT_EQ(engine::sdk::SDKBundle::Recent().size(), afterFirst) << "nothing counted";
  EXPECT_EQ(hero->CurSkills().size(), 1u);
  // The handler holds a reference to the local icons vector, so it has to be removed before that
  // vector goes out of scope.
  EventManager::UnRegister(sub);
}

TEST_F(FighterSkillTest, GainedSkillsAreSortedAndTheirMomentsFire) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  // The priorities arrive as 1, 9, 5, which is neither rising nor falling, so the list is right
  // only if it is sorted with the highest first. Checking the first and last of three settles the
  // middle one too.
  hero->OnGet(Skill("低", {SkillType::Normal}, false, 1), true);
  hero->OnGet(Skill("高", {SkillType::Normal}, false, 9), true);
  hero->OnGet(Skill("中", {SkillType::Normal}, false, 5), true);
  ASSERT_EQ(hero->CurSkills().size(), 3u);
  EXPECT_EQ(hero->CurSkills()[0]->ID, "高");
  EXPECT_EQ(hero->CurSkills()[2]->ID, "低");
  for (const auto& s : hero->CurSkills()) {
    EXPECT_EQ(s->Level, 1);
    EXPECT_TRUE(s->HasGet);
  }
  // Drops the three gains recorded above, so the zero count of OnGet below shows that an attribute
  // change does not run the gain hooks again.
  HookCalls().clear();
  hero->ChangeAttributeData(AttributeID::暴击率, 3);
  EXPECT_EQ(Calls("OnAttributeChanged:13:3"), 3) << "every owned skill hears the change with its amount";
  EXPECT_EQ(Calls("OnGet"), 0);
}

TEST_F(FighterSkillTest, LevellingUpRunsTheSecondLevelsHooksOnce) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  hero->OnGet(Skill("测试技能"), true);
  // Removes the level 1 gain, so the OnGet counted next comes from level 2's rows.
  HookCalls().clear();
  engine::log::Capture logs;
  hero->OnSkillLevelUp("测试技能");
  EXPECT_EQ(hero->CurSkills()[0]->Level, 2);
  EXPECT_EQ(Calls("OnGet"), 1);
  // The second attempt finds the skill already at level 2. It is answered with an info line rather
  // than an error, and the hook count must stay where it was.
  hero->OnSkillLevelUp("测试技能");
  EXPECT_EQ(logs.Count(Level::Info, "<color=green>测试技能</color>已经升级,无法再次升级"), 1);
  EXPECT_EQ(Calls("OnGet"), 1);
  HookCalls().clear();
  hero->ChangeAttributeData(AttributeID::暴击率, 1);
  EXPECT_EQ(Calls("OnAttributeChanged"), 1) << "the moments now come from level 2 alone";
}

struct RefusedLevelUpCase {
  const char* name;
  const char* skill;
  bool canLevelUp;
  const char* wantLog;
};

class RefusedLevelUpTest : public FighterSkillTest, public ::testing::WithParamInterface<RefusedLevelUpCase> {};

// The hero holds the same skill in each row, while c.skill names the one to level up. Holding the
// shared pointer lets the test see that the level stayed at 1 after the refusal.
TEST_P(RefusedLevelUpTest, ALevelUpThatCannotBeIsLoggedAndChangesNothing) {
  const RefusedLevelUpCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  auto held = Skill("测试技能");
  held->CanLevelUp = c.canLevelUp;
  hero->OnGet(held, true);
  HookCalls().clear();
  engine::log::Capture logs;
  hero->OnSkillLevelUp(c.skill);
  EXPECT_EQ(logs.Count(Level::Info, c.wantLog), 1);
  // A level-up that cannot be is an ordinary outcome, told at info level only.
  EXPECT_EQ(logs.Count(Level::Error), 0);
  EXPECT_EQ(held->Level, 1);
  EXPECT_TRUE(HookCalls().empty());
}

// The first row leaves canLevelUp true, so the missing ownership is the only reason left for the
// refusal; the second asks for the held skill, so only the flag can refuse it.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedLevelUpTest,
                         ::testing::Values(RefusedLevelUpCase{"a skill not owned", "无名技能", true,
                                                              "未获得<color=green>无名技能</color>,无法升级"},
                                           RefusedLevelUpCase{"a skill without a second level", "测试技能", false,
                                                              "<color=green>测试技能</color>无法升级"}),
                         testsupport::NameField{});

TEST_F(FighterSkillTest, AnEmptySkillIsRefused) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  testsupport::ExpectErrors expected;
  // A null skill must be refused with an error and must not end up as an empty entry in the list.
  hero->OnGet(nullptr, true);
  EXPECT_TRUE(hero->CurSkills().empty());
}

TEST_F(FighterSkillTest, SkillsAreFoundByTheirIdentifier) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  // Skills are stored under a text ID, so the enum value is turned into its name here. TryGetSkill
  // has to make the same conversion to find it.
  hero->OnGet(Skill(std::string(IdName(SkillID::河豚锤橙))), true);
  std::shared_ptr<SkillData> found;
  EXPECT_TRUE(hero->TryGetSkill(SkillID::河豚锤橙, found));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ID, IdName(SkillID::河豚锤橙));
  EXPECT_FALSE(hero->CheckHasSkill(SkillID::攻击));
}

// ---- Set-up and reset

TEST_F(FighterModelTest, SetUpFindsTheAnchorsOfTheTemplate) {
  PlayerInBattle* hero = SpawnHero();
  MonsterBase* monster = SpawnMonster("UIMonster_BaiYuanDaWang");
  for (CharacterBase* f : std::initializer_list<CharacterBase*>{hero, monster}) {
    // A null fighter ends the whole test here, so the checks after the loop run only when both
    // exist.
    ASSERT_NE(f, nullptr);
    SCOPED_TRACE(f->gameObject()->name());
    EXPECT_NE(f->_character, nullptr);
    EXPECT_NE(f->AttakcPos, nullptr);
    EXPECT_NE(f->_topBonePos, nullptr);
    EXPECT_NE(f->_middleBonePos, nullptr);
    EXPECT_NE(f->_bottomBonePos, nullptr);
    EXPECT_NE(f->_weaponBonePos, nullptr);
    EXPECT_NE(f->KnifeHole, nullptr);
    EXPECT_NE(f->VFXHit, nullptr);
    EXPECT_NE(f->VFXPoison, nullptr);
    EXPECT_NE(f->VFXIce, nullptr);
    EXPECT_EQ(f->CurAnimName(), f->idleAnimName);
    // Comparing heights catches top and bottom anchors that were both found but swapped, which the
    // null checks would let through.
    EXPECT_GT(f->_topBonePos->position().y, f->_bottomBonePos->position().y);
  }
  EXPECT_EQ(hero->CharacterType, CharacterType::Player);
  EXPECT_EQ(monster->CharacterType, CharacterType::Monster);
  // This half turn is what makes a monster's effects face the hero.
  EXPECT_EQ(monster->_vfxAngle, 180);
  EXPECT_NE(hero->SpWeaponVFX, nullptr);
}

// Root has two branches. The first holds a Target without the component, with a matching Target
// beneath it; the second holds B with another matching Target. Find must not go below the first
// Target, yet must carry on with its siblings, so the answer is the one under B.
TEST_F(FighterModelTest, FindStopsAtANamedNodeWithoutTheComponent) {
  engine::GameObject* root = engine::GameObject::Create("Root", stage());
  engine::GameObject* a = engine::GameObject::Create("Target", root);
  engine::GameObject::Create("Target", a)->AddComponent<AttributeEvents>();
  engine::GameObject* b = engine::GameObject::Create("B", root);
  auto* deep = engine::GameObject::Create("Target", b)->AddComponent<AttributeEvents>();
  EXPECT_EQ(CharacterBase::Find<AttributeEvents>(root, "Target"), deep) << "the first Target's child is not searched";
  EXPECT_EQ(CharacterBase::Find<AttributeEvents>(root, "Nothing"), nullptr);
}

TEST_F(FighterModelTest, ResetClearsTheRoundStateAndTheShieldButKeepsSkillsAndSheet) {
  PlayerInBattle* hero = SpawnHero({.hp = 1000, .shield = 300, .stats = {{AttributeID::暴击率, 7}}});
  ASSERT_NE(hero, nullptr);
  // Enters the fight and then sets the round values away from zero, so that each reset checked
  // below has something to undo.
  EnterFight(*hero);
  hero->OnGet(Skill("测试技能"), true);
  hero->CurRounds = 4;
  hero->HitCount = 3;
  hero->AddRage(60);
  hero->CurComboCount = 2;
  SkeletonEffect* shield = hero->PlayVFX(kPosBottom, "SpiritShield", true, true, 1);
  ASSERT_NE(shield, nullptr);
  // Read after the skill was gained and just before the reset, so the comparison covers whatever
  // the skill added and not only the 7 from the spawn.
  const float crit = hero->GetCurAttributeValue(AttributeID::暴击率);
  hero->ResetData();
  EXPECT_FALSE(hero->IsInBattle);
  EXPECT_FALSE(hero->HpComponent->IsShown());
  EXPECT_EQ(hero->CurRounds, 0);
  EXPECT_EQ(hero->HitCount, 0);
  EXPECT_EQ(hero->RageValue, 0);
  EXPECT_FLOAT_EQ(hero->HpComponent->RageFill(), 0);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 0);
  EXPECT_TRUE(shield->IsInPool()) << "the shield's effect goes with it";
  EXPECT_TRUE(hero->LiveVFX("SpiritShield").empty());
  // The combo count is not part of what ResetData clears; it keeps its value alongside the skills
  // and the stat sheet.
  EXPECT_EQ(hero->CurComboCount, 2);
  EXPECT_EQ(hero->CurSkills().size(), 1u);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(AttributeID::暴击率), crit) << "what the skill's passive added stays";
}

}  // namespace
}  // namespace battletest
