// The affixes that queue special attacks: which routines each puts in its
// fighter's queue at which moment, how many, and at which end; the bolt
// count grown by double lightning, the knife count by the palm skills, the
// second hit-count trigger of the double combo.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "affix_rig.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using L = SkillLifecycleID;

std::vector<std::string> Times(int n, const std::string& name) { return std::vector<std::string>(n, name); }
// Takes its first list by value and appends to that copy, so the caller's list is left alone.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// What was waiting, then n routines at the end; n routines at the front, then what was waiting.
std::vector<std::string> AtEnd(int n, const std::string& name) { return Then({"Waiting"}, Times(n, name)); }
std::vector<std::string> AtFront(int n, const std::string& name) { return Then(Times(n, name), {"Waiting"}); }
// The marker must still be there: a moment that queues nothing may not clear what was waiting
// either.
const std::vector<std::string> kNothing = {"Waiting"};

// One row is one skill with one affix at one moment. The same affix appears under several moments
// because the moment decides when it acts, how often, and at which end of the queue its routines
// go.
struct QueueCase {
  std::string name;
  std::string affix;
  // Serves twice: as the moment the tested skill is bound to and as the moment that is fired. A
  // do-nothing row therefore shows that the affix ignores that moment, not that the two differ.
  SkillLifecycleID moment;
  // Left as {}, the row's chance always passes and its start round is 1, as the rows that act in
  // round 1 and not in round 2 show.
  RowNumbers row;
  // Knives and ice spikes at a round start act in odd rounds only. A span counts from the start
  // round and includes its last one: StartRound 1 with ContinuesRound 30 still acts in round 31
  // and no longer in 32, and a span of 0 leaves the start round alone.
  int round = 1;
  // Compared for equality, not as a threshold: a row count of 3 acts at 3 and not at 4. With the
  // double combo it acts at 6 as well.
  int hitCount = 0;
  // The two palm skills change knives in different ways and add up. 掌法连发 doubles the number, 掌法冷却
  // lifts the odd-round limit, so two knives in round 2 become 0 with neither and 4 with both.
  std::vector<SkillID> held;  // skills the hero holds besides, at level 1
  // Routines set off by another special attack (knife, lightning, light spear) or by a hit count
  // go in front, so they run before what was waiting. Those from a round start, basic attack, rage
  // skill, counter or hit taken go to the end.
  std::vector<std::string> want;
};

class SpecialAttackAffixTest : public AffixRig, public ::testing::WithParamInterface<QueueCase> {};

// The state a moment reads, round and hit count, is set before Fire. The queue is then read
// without being run, so a case checks what was queued and in which order, not what the routines
// do.
TEST_P(SpecialAttackAffixTest, QueuesItsRoutinesAtItsMoment) {
  const QueueCase& c = GetParam();
  for (SkillID id : c.held) Hold(*hero, id);
  hero->OnGet(RowSkill("测试技能", c.moment, {c.affix}, c.row), true);
  hero->CurRounds = c.round;
  hero->HitCount = c.hitCount;
  // Placed just before firing, so that the marker's position tells front from end.
  PutWaiting(*hero);
  Fire(*hero, c.moment);
  EXPECT_EQ(Queued(*hero), c.want);
}

// Where an affix rolls a chance, it is tested with the default row and again with kNever, so that
// both branches are covered. Rows that differ in one number only, such as rounds 31 and 32 or hits
// 3 and 4, mark a limit from both sides; keep them together when a limit moves.
INSTANTIATE_TEST_SUITE_P(
    Affixes, SpecialAttackAffixTest,
    ::testing::ValuesIn(std::vector<QueueCase>{
        // Lightning
        QueueCase{"1 bolt at every round start", "释放1道闪电", L::回合开始时, {}, 4, 0, {}, AtEnd(1, "Lightning")},
        QueueCase{"1 bolt on a knife, in front", "释放1道闪电", L::触发飞刀时, {}, 1, 0, {}, AtFront(1, "Lightning")},
        QueueCase{"1 bolt on a knife, chance 0", "释放1道闪电", L::触发飞刀时, kNever, 1, 0, {}, kNothing},
        QueueCase{"2 bolts on a basic attack", "释放2道闪电", L::普攻时, {}, 1, 0, {}, AtEnd(2, "Lightning")},
        QueueCase{"2 bolts on a basic attack, chance 0", "释放2道闪电", L::普攻时, kNever, 1, 0, {}, kNothing},
        QueueCase{"2 bolts at every round start", "释放2道闪电", L::回合开始时, {}, 7, 0, {}, AtEnd(2, "Lightning")},
        QueueCase{"2 bolts on a rage skill", "释放2道闪电", L::释放怒气技时, {}, 1, 0, {}, AtEnd(2, "Lightning")},
        QueueCase{"2 bolts at the third hit, in front",
                  "释放2道闪电",
                  L::伤害达到指定次数时,
                  {.HitCount = 3},
                  1,
                  3,
                  {},
                  AtFront(2, "Lightning")},
        QueueCase{
            "2 bolts not at the fourth hit", "释放2道闪电", L::伤害达到指定次数时, {.HitCount = 3}, 1, 4, {}, kNothing},
        QueueCase{"2 bolts at the sixth hit with the double combo",
                  "释放2道闪电",
                  L::伤害达到指定次数时,
                  {.HitCount = 3},
                  1,
                  6,
                  {SkillID::双重连招},
                  AtFront(2, "Lightning")},
        QueueCase{"2 bolts not at the sixth hit without the double combo",
                  "释放2道闪电",
                  L::伤害达到指定次数时,
                  {.HitCount = 3},
                  1,
                  6,
                  {},
                  kNothing},
        QueueCase{"3 bolts at the start round",
                  "释放3道闪电",
                  L::回合开始时,
                  {.StartRound = 2},
                  2,
                  0,
                  {},
                  AtEnd(3, "Lightning")},
        QueueCase{
            "3 bolts not after the start round", "释放3道闪电", L::回合开始时, {.StartRound = 2}, 3, 0, {}, kNothing},
        QueueCase{"3 bolts on a rage skill", "释放3道闪电", L::释放怒气技时, {}, 5, 0, {}, AtEnd(3, "Lightning")},
        QueueCase{"5 bolts in the last round of the span",
                  "释放5道闪电",
                  L::回合开始时,
                  {.StartRound = 1, .ContinuesRound = 30},
                  31,
                  0,
                  {},
                  AtEnd(5, "Lightning")},
        QueueCase{"5 bolts not past the span",
                  "释放5道闪电",
                  L::回合开始时,
                  {.StartRound = 1, .ContinuesRound = 30},
                  32,
                  0,
                  {},
                  kNothing},
        QueueCase{"5 bolts not before the start round",
                  "释放5道闪电",
                  L::回合开始时,
                  {.StartRound = 2, .ContinuesRound = 0},
                  1,
                  0,
                  {},
                  kNothing},
        QueueCase{"5 bolts only in the start round of a span of 0",
                  "释放5道闪电",
                  L::回合开始时,
                  {.StartRound = 2, .ContinuesRound = 0},
                  2,
                  0,
                  {},
                  AtEnd(5, "Lightning")},
        QueueCase{"thunderstorm on a lightning hit, in front",
                  "产生雷暴",
                  L::触发闪电时,
                  {},
                  1,
                  0,
                  {},
                  AtFront(1, "Thunderstorm")},
        QueueCase{"thunderstorm, chance 0", "产生雷暴", L::触发闪电时, kNever, 1, 0, {}, kNothing},
        // Knives
        QueueCase{"1 knife in an odd round", "射出1只飞刀", L::回合开始时, {}, 3, 0, {}, AtEnd(1, "Knife")},
        QueueCase{"no knife in an even round", "射出1只飞刀", L::回合开始时, {}, 2, 0, {}, kNothing},
        QueueCase{"1 knife in an even round with palm cooldown",
                  "射出1只飞刀",
                  L::回合开始时,
                  {},
                  2,
                  0,
                  {SkillID::掌法冷却},
                  AtEnd(1, "Knife")},
        QueueCase{
            "2 knives with rapid palm", "射出1只飞刀", L::回合开始时, {}, 1, 0, {SkillID::掌法连发}, AtEnd(2, "Knife")},
        QueueCase{"2 knives in an odd round", "射出2只飞刀", L::回合开始时, {}, 1, 0, {}, AtEnd(2, "Knife")},
        QueueCase{"4 knives with rapid palm and cooldown in an even round",
                  "射出2只飞刀",
                  L::回合开始时,
                  {},
                  2,
                  0,
                  {SkillID::掌法连发, SkillID::掌法冷却},
                  AtEnd(4, "Knife")},
        // Ice spikes
        QueueCase{"ice spike in an odd round", "触发1道冰刺", L::回合开始时, {}, 1, 0, {}, AtEnd(1, "Ice")},
        QueueCase{"no ice spike in an even round", "触发1道冰刺", L::回合开始时, {}, 2, 0, {}, kNothing},
        QueueCase{"ice spike on a basic attack", "触发1道冰刺", L::普攻时, {}, 1, 0, {}, AtEnd(1, "Ice")},
        QueueCase{"ice spike on a basic attack, chance 0", "触发1道冰刺", L::普攻时, kNever, 1, 0, {}, kNothing},
        QueueCase{"ice spike on a rage skill", "触发1道冰刺", L::释放怒气技时, {}, 1, 0, {}, AtEnd(1, "Ice")},
        QueueCase{"ice spike at the second hit, in front",
                  "触发1道冰刺",
                  L::伤害达到指定次数时,
                  {.HitCount = 2},
                  1,
                  2,
                  {},
                  AtFront(1, "Ice")},
        QueueCase{"ice spike at the fourth hit with the double combo",
                  "触发1道冰刺",
                  L::伤害达到指定次数时,
                  {.HitCount = 2},
                  1,
                  4,
                  {SkillID::双重连招},
                  AtFront(1, "Ice")},
        // Fire waves
        QueueCase{
            "1 fire wave at every round start", "触发1道火焰波", L::回合开始时, {}, 2, 0, {}, AtEnd(1, "FireWave")},
        QueueCase{"1 fire wave on taking a hit", "触发1道火焰波", L::受击时, {}, 1, 0, {}, AtEnd(1, "FireWave")},
        QueueCase{"1 fire wave on taking a hit, chance 0", "触发1道火焰波", L::受击时, kNever, 1, 0, {}, kNothing},
        QueueCase{"1 fire wave on a light spear, in front",
                  "触发1道火焰波",
                  L::触发光枪时,
                  {},
                  1,
                  0,
                  {},
                  AtFront(1, "FireWave")},
        QueueCase{
            "2 fire waves at every round start", "触发2道火焰波", L::回合开始时, {}, 9, 0, {}, AtEnd(2, "FireWave")},
        QueueCase{"2 fire waves on a rage skill", "触发2道火焰波", L::释放怒气技时, {}, 1, 0, {}, AtEnd(2, "FireWave")},
        QueueCase{
            "3 fire waves at the start round", "触发3道火焰波", L::回合开始时, {}, 1, 0, {}, AtEnd(3, "FireWave")},
        QueueCase{"3 fire waves not after it", "触发3道火焰波", L::回合开始时, {}, 2, 0, {}, kNothing},
        QueueCase{"3 fire waves on a rage skill", "触发3道火焰波", L::释放怒气技时, {}, 4, 0, {}, AtEnd(3, "FireWave")},
        QueueCase{"5 fire waves at the start round",
                  "触发5道火焰波",
                  L::回合开始时,
                  {.StartRound = 3},
                  3,
                  0,
                  {},
                  AtEnd(5, "FireWave")},
        // Sword waves
        QueueCase{"sword wave on a basic attack", "触发1道剑气", L::普攻时, {}, 1, 0, {}, AtEnd(1, "Sword")},
        QueueCase{"sword wave on a basic attack, chance 0", "触发1道剑气", L::普攻时, kNever, 1, 0, {}, kNothing},
        QueueCase{"sword wave on a rage skill", "触发1道剑气", L::释放怒气技时, {}, 1, 0, {}, AtEnd(1, "Sword")},
        // Light spears
        QueueCase{"1 spear at every round start", "召唤1把光枪", L::回合开始时, {}, 6, 0, {}, AtEnd(1, "Spear")},
        QueueCase{"1 spear on a counter", "召唤1把光枪", L::反击时, {}, 1, 0, {}, AtEnd(1, "Spear")},
        QueueCase{"1 spear on a counter, chance 0", "召唤1把光枪", L::反击时, kNever, 1, 0, {}, kNothing},
        QueueCase{"2 spears on a counter", "召唤2把光枪", L::反击时, {}, 1, 0, {}, AtEnd(2, "Spear")},
        QueueCase{"2 spears on a rage skill", "召唤2把光枪", L::释放怒气技时, {}, 1, 0, {}, AtEnd(2, "Spear")},
        QueueCase{"3 spears at the start round", "召唤3把光枪", L::回合开始时, {}, 1, 0, {}, AtEnd(3, "Spear")},
        QueueCase{"3 spears on a rage skill", "召唤3把光枪", L::释放怒气技时, {}, 2, 0, {}, AtEnd(3, "Spear")},
        QueueCase{"5 spears at the start round", "召唤5把光枪", L::回合开始时, {}, 1, 0, {}, AtEnd(5, "Spear")},
        QueueCase{"5 spears not after it", "召唤5把光枪", L::回合开始时, {}, 2, 0, {}, kNothing},
        // The firecracker and the doubling
        QueueCase{"firecracker at the start round",
                  "发射一枚鞭炮",
                  L::回合开始时,
                  {.StartRound = 3},
                  3,
                  0,
                  {},
                  AtEnd(1, "Firecracker")},
        QueueCase{"firecracker not before it", "发射一枚鞭炮", L::回合开始时, {.StartRound = 3}, 2, 0, {}, kNothing},
        QueueCase{"attack doubling at the start round",
                  "攻击翻倍",
                  L::回合开始时,
                  {.ContinuesRound = 2},
                  1,
                  0,
                  {},
                  AtEnd(1, "DoubleAtk")},
        // A class acts only at its own moments.
        QueueCase{"5 spears in a rage-skill row do nothing", "召唤5把光枪", L::释放怒气技时, {}, 1, 0, {}, kNothing},
        QueueCase{"1 bolt in a basic-attack row does nothing", "释放1道闪电", L::普攻时, {}, 1, 0, {}, kNothing}}),
    testsupport::NameField{});

// ---- A basic-attack row also acts on combo and counter hits

struct ExtraHitCase {
  std::string name;
  SkillLifecycleID moment;
};

// The skill is bound to the basic attack, while the parameter is the other moment fired at it.
class BasicRowOnOtherHitsTest : public AffixRig, public ::testing::WithParamInterface<ExtraHitCase> {};

// Fires 200 hits at a two-bolt row with a 50 % chance and counts those that brought bolts. If one
// draw were kept for all hits, the count would be 0 or 200, outside both bounds.
TEST_P(BasicRowOnOtherHitsTest, EachHitRollsItsOwnChance) {
  // Half the hits pass a 50 % chance, each on its own draw.
  hero->OnGet(RowSkill("测试技能", L::普攻时, {"释放2道闪电"}, {.TP = 50}), true);
  int fired = 0;
  for (int i = 0; i < 200; ++i) {
    // Emptied before each hit, so the size read afterwards belongs to this hit alone.
    hero->_queueActions.clear();
    Fire(*hero, GetParam().moment);
    const std::size_t n = hero->_queueActions.size();
    // One roll covers the pair: both bolts come or neither does, never a single one.
    ASSERT_TRUE(n == 0 || n == 2) << n;
    fired += n == 2;
  }
  // For 200 even draws the mean is 100 and the standard deviation about 7, so 60 and 140 lie more
  // than five deviations out and chance alone hardly ever crosses them.
  EXPECT_GT(fired, 60);
  EXPECT_LT(fired, 140);
}

INSTANTIATE_TEST_SUITE_P(Hits, BasicRowOnOtherHitsTest,
                         ::testing::Values(ExtraHitCase{"combo", L::连击时}, ExtraHitCase{"counter", L::反击时}),
                         testsupport::NameField{});

// ---- Double lightning

TEST_F(AffixRig, DoubleLightningAtLevel2Gives3And7BoltsThatAllStrike) {
  // Each level adds one bolt to each affix, not to the round as a whole: at level 2 the row of 1
  // gives 3 and the row of 5 gives 7.
  Hold(*hero, SkillID::双重闪电, 2);
  hero->OnGet(RowSkill("一道", L::回合开始时, {"释放1道闪电"}), true);
  hero->OnGet(RowSkill("五道", L::回合开始时, {"释放5道闪电"}), true);
  hero->CurRounds = 1;
  // Enough HP for the monster to outlive ten bolts, so that none is lost because the target died
  // early.
  monster->HpComponent->SetHp(1e9f, 1e9f);
  Fire(*hero, L::回合开始时);
  // No marker was put in, so the queue holds the bolts and nothing else.
  EXPECT_EQ(Queued(*hero), Times(3 + 7, "Lightning"));
  // Runs the queue to its end. The strikes are counted only afterwards, since a queued bolt does
  // nothing until its routine is run.
  ASSERT_TRUE(Drain(*hero));
  EXPECT_EQ(monster->LightHitCount, 10) << "every queued bolt struck the monster";
}

// Hold without a level gives level 1, so a row of 3 becomes 3 + 1 = 4.
TEST_F(AffixRig, DoubleLightningAtLevel1AddsOneBolt) {
  Hold(*hero, SkillID::双重闪电);
  hero->OnGet(RowSkill("三道", L::释放怒气技时, {"释放3道闪电"}), true);
  Fire(*hero, L::释放怒气技时);
  EXPECT_EQ(Queued(*hero), Times(4, "Lightning"));
}

// The affix keeps the count it was raised to. The first firing turns 2 into 2 + 2 = 4; after the
// skill is taken away, the second gives 4 again, neither falling back to 2 nor growing to 6.
TEST_F(AffixRig, ABoltCountOnceRaisedStaysWhenTheDoubleLightningIsGone) {
  Hold(*hero, SkillID::双重闪电, 2);
  hero->OnGet(RowSkill("二道", L::释放怒气技时, {"释放2道闪电"}), true);
  Fire(*hero, L::释放怒气技时);
  ASSERT_EQ(hero->_queueActions.size(), 4u);
  // Without this the second firing would be counted on top of the first, giving 8.
  hero->_queueActions.clear();
  SkillList kept;
  // There is no single removal here: the list is rebuilt without the skill, matched by its id
  // string, and handed back whole. The bolt skill itself stays, and with it the affix that holds
  // the raised count.
  for (const auto& s : hero->CurSkills())
    if (s->ID != IdName(SkillID::双重闪电)) kept.push_back(s);
  hero->SetCurSkills(kept);
  Fire(*hero, L::释放怒气技时);
  EXPECT_EQ(Queued(*hero), Times(4, "Lightning"));
}

// ---- The hit-count moment as the battle fires it

struct HitCountCase {
  std::string name;
  // Goes into the row as its HitCount; the doubled trigger is worked out from it.
  int rowCount;
  bool doubleCombo;
  std::vector<int> want;  // the hit counts at which bolts come
};

class HitCountTriggerTest : public AffixRig, public ::testing::WithParamInterface<HitCountCase> {};

// Plays the hit counter from 1 to 12 through OnHitCountAt, the hero's own entry for this moment,
// and notes each count at which something was queued. The other tests call Fire directly and so do
// not cover this way in.
TEST_P(HitCountTriggerTest, FiresAtTheCountAndAtTwiceItWithTheDoubleCombo) {
  const HitCountCase& c = GetParam();
  if (c.doubleCombo) Hold(*hero, SkillID::双重连招);
  hero->OnGet(RowSkill("连招", L::伤害达到指定次数时, {"触发1道冰刺"}, {.HitCount = c.rowCount}), true);
  hero->InExecute = true;
  std::vector<int> at;
  // 12 is twice the largest row count used, 6, so a second trigger for that row would still fall
  // inside the loop.
  for (int count = 1; count <= 12; ++count) {
    hero->HitCount = count;
    hero->OnHitCountAt();
    if (!hero->_queueActions.empty()) at.push_back(count);
    // Cleared after each count; otherwise the first trigger would make every later count look like
    // one too.
    hero->_queueActions.clear();
  }
  EXPECT_EQ(at, c.want);
}

// A row count of 3 comes again at 6 with the double combo and stays single without it. A row count
// of 6 does not come again at 12 even with the double combo, so doubling does not apply to each
// count.
INSTANTIATE_TEST_SUITE_P(Counts, HitCountTriggerTest,
                         ::testing::Values(HitCountCase{"3 with the double combo", 3, true, {3, 6}},
                                           HitCountCase{"3 without it", 3, false, {3}},
                                           HitCountCase{"6 with the double combo never twice", 6, true, {6}}),
                         testsupport::NameField{});

// ---- Front ordering

TEST_F(AffixRig, RoutinesPutInFrontInOneStepRunBeforeTheWaitingOnesInReverse) {
  // Both rows wait for the same hit count, so a single Fire sets off both and only the priority
  // decides which goes first.
  auto ice = RowSkill("冰", L::伤害达到指定次数时, {"触发1道冰刺"}, {.HitCount = 2});
  auto bolts = RowSkill("电", L::伤害达到指定次数时, {"释放2道闪电"}, {.HitCount = 2});
  // The larger number fires first. As each skill puts its routines at the very front, the one that
  // fires last ends up first to run.
  ice->Priority = 2;
  bolts->Priority = 1;
  hero->OnGet(ice, true);
  hero->OnGet(bolts, true);
  // The marker must be in the queue before firing, or there would be nothing for the new routines
  // to overtake.
  PutWaiting(*hero);
  // Must equal the rows' count of 2 before Fire, or neither skill acts.
  hero->HitCount = 2;
  // The queue grows from Waiting to Ice, Waiting, and then to Lightning, Lightning, Ice, Waiting.
  Fire(*hero, L::伤害达到指定次数时);
  // The skills fire by priority: ice first, then the bolts before it.
  EXPECT_EQ(Queued(*hero), (std::vector<std::string>{"Lightning", "Lightning", "Ice", "Waiting"}));
}

}  // namespace
}  // namespace battletest
