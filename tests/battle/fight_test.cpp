// Whole fights on the rig: the round loop with its queue and limit, the
// attacks with combos and counters, the intake with dodge, death and the
// revives. Fighters carry no affixes; rolls are forced through the sheets.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/open_records.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/event_manager.h"
#include "data/tables/traveler_tables.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/stand_in_panel.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using engine::log::Level;

// The fight's events as the run screen would see them.
class FightEvents : public BehaviourEx {
 public:
  // Round numbers in the order they arrive, so a test can compare the whole sequence and catch a
  // skipped or repeated round as well as a wrong count.
  std::vector<int> nextDays;
  // Besides being checked, this ends RunFight: any value above 0 counts as a lost fight. A test
  // that runs several fights must set it back to 0 before each one.
  int gameOvers = 0;
  int hitCountUps = 0;
  std::span<const EventID> HandledEvents() const override {
    return EventList<EventID::NextDay, EventID::GameOver, EventID::HitCountUp>;
  }

 protected:
  void DoEvent(int id, const EventArgs& args) override {
    switch (static_cast<EventID>(id)) {
      // The payload must hold exactly an int: any_cast throws on another type, even a float or a
      // long, and at(0) throws when the event carries no argument.
      case EventID::NextDay: nextDays.push_back(std::any_cast<int>(args.at(0))); break;
      case EventID::GameOver: ++gameOvers; break;
      case EventID::HitCountUp: ++hitCountUps; break;
      default: break;
    }
  }
};

// Stats that make a roll certain or impossible, and keep rage out of the way.
const std::vector<std::pair<AttributeID, float>> kPlain = {
    {AttributeID::连击率, 0},       {AttributeID::忽视连击率, 0}, {AttributeID::反击率, 0},
    {AttributeID::忽视反击率, 0},   {AttributeID::闪避率, 0},     {AttributeID::忽视闪避率, 0},
    {AttributeID::汲取生命概率, 0}, {AttributeID::怒气值回复, 0}, {AttributeID::连击次数上限, 0},
    {AttributeID::复活次数, 0},     {AttributeID::暴击率, 0}};

// The extras go behind kPlain, so an attribute named in both stands in the list twice, for example
// 连击率 0 and later 连击率 100. The forced rolls rely on the later entry prevailing, so do not put the
// extras first.
std::vector<std::pair<AttributeID, float>> With(std::vector<std::pair<AttributeID, float>> extra) {
  std::vector<std::pair<AttributeID, float>> all = kPlain;
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

class FightTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    events = stage()->AddComponent<FightEvents>();
  }

  // Links the fighters as a host does and starts them.
  void Start(PlayerInBattle* hero, std::vector<MonsterBase*> monsters) {
    // There must be at least one monster, since front() on an empty vector is undefined. The hero
    // both aims at the first monster and hands the turn to it.
    hero->Target = hero->Next = monsters.front();
    hero->CurTargets.assign(monsters.begin(), monsters.end());
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      MonsterBase* m = monsters[i];
      m->Target = hero;
      // Closes the turn order into a ring: hero, first monster, second monster, hero. The cast is
      // needed because the two arms of the conditional are pointers to different classes and have
      // to meet in their common base.
      m->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : hero;
      // A partner exists just in a pair: 1 - i turns 0 into 1 and 1 into 0. With any other number
      // of monsters the link stays null.
      m->Other = monsters.size() == 2 ? monsters[1 - i] : nullptr;
      // A report is one entry in the list, and RunFight compares the length of that list with the
      // number of monsters. A monster that reported twice would therefore end a two-monster fight
      // too early.
      m->_onDead = [this](MonsterBase* dead) { reports.push_back(dead); };
    }
    // The fighters start after all links are set, because a turn may use Target and Next at once.
    // The hero is the one started with true.
    hero->DoFight(true);
    for (MonsterBase* m : monsters) m->DoFight(false);
  }
  // Steps until the fight is over (every monster reported, or lost); false when it did not end.
  bool RunFight(std::size_t monsters, int maxFrames = 60 * 600) {
    // The state is checked before stepping, so a fight that is already over costs no frame. The
    // default limit is 60 * 600 = 36000 frames, which turns a stuck fight into a false result
    // instead of a hanging test.
    for (int i = 0; i < maxFrames; ++i) {
      // Leftover reports from an earlier fight would satisfy this at once or overshoot the
      // equality, so the list has to be empty when a new fight starts.
      if (reports.size() == monsters || events->gameOvers > 0) return true;
      StepFrame();
    }
    return false;
  }

  FightEvents* events = nullptr;
  // Monsters in the order they died. It is filled by the _onDead callbacks from Start and read by
  // RunFight as its winning condition.
  std::vector<MonsterBase*> reports;
};

// ---- Fights to a kill

class KillTest : public FightTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillTest, AHeroWithoutAffixesKillsEveryMonster) {
  const int count = GetParam();
  PlayerInBattle* hero = SpawnHero({.hp = 5000, .atk = 200, .def = 10, .stats = kPlain});
  std::vector<MonsterBase*> monsters;
  for (int i = 0; i < count; ++i)
    monsters.push_back(
        SpawnMonster(i ? "UIMonster_XiYiBing" : "UIMonster_LaoHu", {.hp = 600, .atk = 30, .def = 5, .stats = kPlain}));
  Start(hero, monsters);
  // RunFight also returns true for a defeat, so the check for zero game overs that follows is what
  // makes this a victory.
  ASSERT_TRUE(RunFight(monsters.size()));
  EXPECT_EQ(events->gameOvers, 0);
  ASSERT_EQ(reports.size(), monsters.size()) << "each monster reports once";
  for (MonsterBase* m : monsters) EXPECT_TRUE(m->IsDead);
  // The last monster of the list is also the last to die. The ASSERT on the size above keeps
  // back() away from an empty vector.
  EXPECT_EQ(reports.back(), monsters.back());
  EXPECT_FALSE(hero->IsDead);
  EXPECT_LT(hero->HpComponent->CurHp, 5000) << "the monsters struck back in their turns";
  EXPECT_GT(events->hitCountUps, 0);
  EXPECT_EQ(events->nextDays.front(), 1);
  EXPECT_FALSE(hero->IsInBattle) << "the hero walked back";
}

INSTANTIATE_TEST_SUITE_P(Monsters, KillTest, ::testing::Values(1, 2),
                         [](const auto& info) { return std::to_string(info.param) + "Monsters"; });

TEST_F(FightTest, AFightIsTheSameForTheSameSeed) {
  auto fight = [this] {
    // Seeding comes before the spawns, so random draws made while spawning repeat along with those
    // of the fight itself.
    engine::Random::Seed(7);
    // Without this the two reports of the first fight would make the second RunFight(2) return
    // before its first frame.
    reports.clear();
    events->gameOvers = 0;
    engine::log::Capture logs;
    // No kPlain here: the rolls are not forced to zero, so the comparison covers more than a fight
    // without chance.
    PlayerInBattle* hero = SpawnHero({.hp = 3000, .atk = 150, .def = 10});
    MonsterBase* a = SpawnMonster("UIMonster_LaoHu", {.hp = 900, .atk = 60, .def = 5});
    MonsterBase* b = SpawnMonster("UIMonster_XiYiBing", {.hp = 900, .atk = 60, .def = 5});
    Start(hero, {a, b});
    EXPECT_TRUE(RunFight(2));
    std::vector<std::string> lines;
    for (const auto& e : logs.Entries()) lines.push_back(e.message);
    return lines;
  };
  const std::vector<std::string> first = fight();
  const std::vector<std::string> second = fight();
  // Guards the comparison below, since two empty or nearly empty logs would be equal without
  // proving anything.
  EXPECT_GT(first.size(), 50u);
  EXPECT_EQ(first, second);
}

// ---- The round loop

TEST_F(FightTest, TheRoundLimitSendsNextDayForEachRoundThenGameOver) {
  // With 1e9 health against an attack of 1 neither side can die in fifteen rounds, so the round
  // limit is the only way for RunFight to end.
  PlayerInBattle* hero = SpawnHero({.hp = 1e9f, .atk = 1, .def = 10, .stats = kPlain, .maxRound = 15});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e9f, .atk = 1, .def = 5, .stats = kPlain});
  Start(hero, {monster});
  ASSERT_TRUE(RunFight(1, 60 * 400));
  std::vector<int> want;
  for (int i = 1; i <= 15; ++i) want.push_back(i);
  EXPECT_EQ(events->nextDays, want);
  EXPECT_EQ(events->gameOvers, 1);
  EXPECT_EQ(hero->CurRounds, 15);
  EXPECT_EQ(monster->CurRounds, 15) << "the monster had its fifteen turns";
  // Keeps stepping after the end, so that a late turn or a second GameOver would show up in the
  // two checks below.
  StepFixedSeconds(5);
  EXPECT_EQ(events->gameOvers, 1) << "nothing moves after the limit";
  EXPECT_EQ(monster->CurRounds, 15);
}

TEST_F(FightTest, APausedFighterDrainsNothingUntilItContinues) {
  PlayerInBattle* hero = SpawnHero();
  std::vector<std::string> ran;
  hero->StopAction();
  hero->AddAction(Note(&ran, "queued while paused"));
  // The second argument puts this action at the head of the queue, so it runs before the one that
  // was added earlier.
  hero->AddAction(Note(&ran, "in front"), true);
  // Asks for the queue to be drained while the fighter is still stopped; the ten frames below show
  // that the pause holds even so.
  hero->EnsureDraining();
  StepFixedFrames(10);
  EXPECT_TRUE(ran.empty());
  hero->ContinueAction();
  // RunUntil stops as soon as something has run. If both actions ran in the same frame, the list
  // would already hold two entries at the next check.
  ASSERT_TRUE(RunUntil([&] { return !ran.empty(); }, 5));
  EXPECT_EQ(ran, std::vector<std::string>{"in front"}) << "one routine a frame, the inserted one first";
  StepFrame();
  EXPECT_EQ(ran, (std::vector<std::string>{"in front", "queued while paused"}));
}

TEST_F(FightTest, AStunnedFighterSkipsItsAttackAndLosesTheStunAtTheRoundEnd) {
  // One round and health far beyond the damage: the fight ends at the limit, leaving exactly one
  // hero turn to count in the log.
  PlayerInBattle* hero = SpawnHero({.hp = 1e6f, .atk = 50, .stats = kPlain, .maxRound = 1});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = kPlain});
  auto stun = std::make_unique<BuffData>();
  stun->Data.ID = "眩晕";
  // One round is enough for the stun to cover the single turn and be gone at its end, which the
  // buff check below relies on.
  stun->ContinueRound = 1;
  hero->CurBuffs.push_back(std::move(stun));
  engine::log::Capture logs;
  Start(hero, {monster});
  ASSERT_TRUE(RunFight(1, 60 * 60));
  // The pair of counts tells a skipped attack from a skipped turn: no basic attack is logged, yet
  // the round end is logged once.
  EXPECT_EQ(logs.Count(Level::Info, "Player普通攻击"), 0);
  EXPECT_EQ(logs.Count(Level::Info, "Player回合结束"), 1);
  EXPECT_FALSE(hero->CheckHasBuffData(BattleBuffID::眩晕));
  EXPECT_EQ(monster->CurRounds, 1) << "the monster moved next";
}

TEST_F(FightTest, BackWithoutACallbackWalksHomeIdlesAndLosesItsStatuses) {
  PlayerInBattle* hero = SpawnHero({.stats = kPlain});
  EnterFight(*hero);
  // Moves the figure away from its home at x = 0, so that the position check after Back proves a
  // real walk.
  hero->_character->set_localPosition({300, 0, 0});
  hero->CurBuffs.push_back(std::make_unique<BuffData>());
  hero->CurBuffs.back()->Data.ID = "灼烧";
  // The empty callback must be accepted, and the clean-up checked below has to come from Back
  // itself, not from a caller.
  hero->Back({});
  StepFixedSeconds(0.5);
  EXPECT_FLOAT_EQ(hero->_character->localPosition().x, 0);
  EXPECT_EQ(hero->CurAnimName(), "idle");
  EXPECT_TRUE(hero->CurBuffs.empty());
  EXPECT_FALSE(hero->IsInBattle);
}

// ---- Combos and counters

struct RollCase {
  const char* name;
  // Chances in percent, except maxCombo, which is a number of hits. The ignore rate of the
  // defender works against the combo rate of the attacker: 30 against 40 leaves nothing to roll
  // for.
  float maxCombo, comboRate, ignoreCombo, counterRate;
  // Expected log lines over the single round. wantCombos is also compared with CurComboCount, so
  // the log and the hero's own counter must agree.
  int wantCombos, wantCounters;
};

class RollTest : public FightTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollTest, CombosAndCountersFollowTheForcedRolls) {
  const RollCase& c = GetParam();
  // The combo limit and combo rate sit on the hero, while the ignore rate and the counter rate sit
  // on the monster, because each belongs to the side that uses it in this exchange.
  PlayerInBattle* hero = SpawnHero(
      {.hp = 1e6f,
       .atk = 10,
       .stats = With({{AttributeID::连击次数上限, c.maxCombo}, {AttributeID::连击率, c.comboRate}}),
       .maxRound = 1});
  MonsterBase* monster = SpawnMonster(
      "UIMonster_LaoHu",
      {.hp = 1e6f,
       .atk = 1,
       .stats = With({{AttributeID::忽视连击率, c.ignoreCombo}, {AttributeID::反击率, c.counterRate}})});
  engine::log::Capture logs;
  Start(hero, {monster});
  ASSERT_TRUE(RunFight(1, 60 * 120));
  EXPECT_EQ(logs.Count(Level::Info, "Player触发连击"), c.wantCombos);
  EXPECT_EQ(hero->CurComboCount, c.wantCombos);
  EXPECT_EQ(logs.Count(Level::Info, "Monster触发反击"), c.wantCounters);
  EXPECT_EQ(logs.Count(Level::Info, "Player触发反击"), 0) << "a counter is never countered";
}

// In the last case the hero lands one basic hit and two combos, and a counter rate of 100 answers
// all of them: 1 + 2 = 3 counters. At a limit of 0 even a combo rate of 100 gives no combo.
INSTANTIATE_TEST_SUITE_P(Cases, RollTest,
                         ::testing::Values(RollCase{"no combo at a limit of 0", 0, 100, 0, 0, 0, 0},
                                           RollCase{"exactly two combos at a limit of 2", 2, 100, 0, 0, 2, 0},
                                           RollCase{"rate 30 against ignore 40 never combos", 2, 30, 40, 0, 0, 0},
                                           RollCase{"a counter after the basic hit and each combo", 2, 100, 0, 100, 2,
                                                    3}),
                         testsupport::NameField{});

TEST_F(FightTest, FullRageAfterTheBasicAttackCastsTheRageAttack) {
  // A rage gain of 100 fills the bar with the one basic attack, and maxRound 1 leaves no second
  // basic attack that could fill it again. So one cast and an empty bar are the exact result.
  PlayerInBattle* hero = SpawnHero(
      {.hp = 1e6f, .atk = 10, .stats = With({{AttributeID::怒气值回复, 100}}), .maxRound = 1});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = kPlain});
  engine::log::Capture logs;
  Start(hero, {monster});
  ASSERT_TRUE(RunFight(1, 60 * 120));
  EXPECT_EQ(logs.Count(Level::Info, "Player释放怒气技"), 1);
  EXPECT_EQ(hero->RageValue, 0) << "the rage hit spends it";
}

struct RageSoundCase {
  const char* name;
  // Picks which side gets the sheet with full rage gain; the other side gets kPlain and cannot
  // cast.
  bool heroRages;
  int wantCries;
};

class RageSoundTest : public FightTest, public ::testing::WithParamInterface<RageSoundCase> {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // The raw pointer is taken before the move, because afterwards the unique_ptr is empty and the
    // audio singleton owns the backend.
    rec = backend.get();
    engine::Audio::Get().SetBackend(std::move(backend));
  }
  void TearDown() override {
    // Audio is a global singleton, so the recorder is taken out again or it would go on serving
    // later tests. Do not use rec after this line.
    engine::Audio::Get().SetBackend(nullptr);
    FightTest::TearDown();
  }
  engine::RecordingAudioBackend* rec = nullptr;
};

TEST_P(RageSoundTest, OnlyTheHeroCriesItsTravelersRageSound) {
  const RageSoundCase& c = GetParam();
  // The traveler is chosen before the hero is spawned, so the hero has its identity from the
  // start.
  GameEntry::PlayerData()->SetTravelerId(IdName(TravelerID::斯巴达));
  const auto rage = With({{AttributeID::怒气值回复, 100}});
  PlayerInBattle* hero = SpawnHero({.hp = 1e6f, .atk = 1, .stats = c.heroRages ? rage : kPlain, .maxRound = 1});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = c.heroRages ? kPlain : rage});
  engine::log::Capture logs;
  Start(hero, {monster});
  ASSERT_TRUE(RunFight(1, 60 * 120));
  // The text has no Player or Monster prefix, so it matches a cast from either side. This proves
  // that the monster did cast in the silent case, and that the missing sound is not just a missing
  // attack.
  EXPECT_EQ(logs.Count(Level::Info, "释放怒气技"), 1);
  EXPECT_EQ(rec->Count("PlaySound", "YX_SBDskill"), c.wantCries);
}

INSTANTIATE_TEST_SUITE_P(Cases, RageSoundTest,
                         ::testing::Values(RageSoundCase{"the hero cries", true, 1},
                                           RageSoundCase{"a monster is silent", false, 0}),
                         testsupport::NameField{});

// ---- Intake

TEST_F(FightTest, AFullDodgeShowsTheDodgeOnEveryHitAndTakesNoDamage) {
  PlayerInBattle* hero = SpawnHero({.hp = 1e6f,
                                    .atk = 100,
                                    .stats = With({{AttributeID::连击次数上限, 2}, {AttributeID::连击率, 100}}),
                                    .maxRound = 2});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu",
                                      {.hp = 1000, .atk = 1, .stats = With({{AttributeID::闪避率, 100}})});
  engine::log::Capture logs;
  Start(hero, {monster});
  ASSERT_TRUE(RunFight(1, 60 * 200));
  // A dodged hit does not stop the chain: one basic hit and two combos make 3 hits a round, and
  // two rounds give 6.
  EXPECT_EQ(logs.Count(Level::Info, "Monster触发闪避"), 6) << "basic and two combos, two rounds";
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, 1000);
  // Dodged hits do not count as hits dealt, so the counter stays at zero although six attacks were
  // made.
  EXPECT_EQ(hero->HitCount, 0);
  EXPECT_EQ(logs.Count(Level::Info, "Monster触发受击"), 0);
}

TEST_F(FightTest, ABossTakesTheAttackersBossBonus) {
  PlayerInBattle* hero = SpawnHero({.atk = 100, .stats = With({{AttributeID::对首领伤害, 50}})});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .stats = kPlain});
  hero->Target = monster;
  // The test fills in nothing but the damage of the hit, so this link is what ties the hit to the
  // hero and his bonus.
  monster->Target = hero;
  EnterFight(*monster);
  // Rank 0 is the control: the same sheet and the same hit give 100 there, while rank 2 gives 100
  // * (1 + 50 / 100) = 150.
  for (int rare : {0, 2}) {
    monster->Rare = rare;
    DMGData hit;
    hit.DMG = 100;
    // Read anew in each pass, because the monster keeps the damage of the pass before.
    const float before = monster->HpComponent->CurHp;
    monster->TakeDMG(hit);
    EXPECT_FLOAT_EQ(before - monster->HpComponent->CurHp, rare == 2 ? 150 : 100) << "rank " << rare;
  }
}

std::unique_ptr<BuffData> Status(const char* id) {
  auto buff = std::make_unique<BuffData>();
  buff->Data.ID = id;
  // Long enough that the status cannot run out during a test, so it is there whenever the hit
  // lands.
  buff->ContinueRound = 99;
  return buff;
}

struct StatusBonusCase {
  const char* name;
  bool burning, frosted;
  // Health lost to a hit of 100.
  float want;
};

class StatusBonusTest : public FightTest, public ::testing::WithParamInterface<StatusBonusCase> {};

// The case with both statuses decides between multiplying and adding: 100 * 1.5 * 1.2 = 180,
// whereas a sum of the bonuses would give 170.
TEST_P(StatusBonusTest, BurnAndFrostBonusesMultiply) {
  const StatusBonusCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero(
      {.stats = With({{AttributeID::对灼烧目标额外伤害, 50}, {AttributeID::对冰冻目标额外伤害, 20}})});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .stats = kPlain});
  monster->Target = hero;
  if (c.burning) monster->CurBuffs.push_back(Status("灼烧"));
  if (c.frosted) monster->CurBuffs.push_back(Status("冰冻"));
  DMGData hit;
  hit.DMG = 100;
  monster->TakeDMG(hit);
  EXPECT_FLOAT_EQ(1e6f - monster->HpComponent->CurHp, c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusBonusTest,
                         ::testing::Values(StatusBonusCase{"neither", false, false, 100},
                                           StatusBonusCase{"burning", true, false, 150},
                                           StatusBonusCase{"frosted", false, true, 120},
                                           StatusBonusCase{"both", true, true, 180}),
                         testsupport::NameField{});

TEST_F(FightTest, AFrozenDefenderNeverDodgesAndOnlyShivers) {
  PlayerInBattle* hero = SpawnHero({.stats = kPlain});
  // A dodge rate of 100 would avoid any normal hit, so the lost health can only mean that the
  // freeze switched the dodge off.
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .stats = With({{AttributeID::闪避率, 100}})});
  monster->Target = hero;
  EnterFight(*monster);
  // This ID is 冻结, not the 冰冻 that the frost bonus test uses. The two are different statuses, and
  // swapping them would change what is tested.
  monster->CurBuffs.push_back(Status("冻结"));
  DMGData hit;
  hit.DMG = 10;
  monster->TakeDMG(hit);
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, 1e6f - 10);
  EXPECT_NE(monster->CurAnimName(), "attacked");
  StepFixedSeconds(1);
  EXPECT_FLOAT_EQ(monster->_character->localScale().y, 1) << "the pulse went there and back";
}

// Frozen on its way home, a fighter still gets there: the shiver of a hit
// replaces nothing but itself, and the round goes on from the walk's end.
TEST_F(FightTest, AFrozenFighterHitOnItsWayHomeStillEndsItsWalk) {
  PlayerInBattle* hero = SpawnHero({.stats = kPlain});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .stats = kPlain});
  monster->Target = hero;
  EnterFight(*monster);
  monster->_character->set_localPosition({300, 0, 0});
  int home = 0;
  // Counts the arrivals instead of setting a flag, so that both a lost callback (0) and a doubled
  // one (2) fail the check for 1.
  monster->Back2DefaultPos([&home] { ++home; });
  // One frame puts the monster on its way before it is frozen and hit; without it the hit would
  // come before the walk had moved at all.
  StepFrame();
  monster->CurBuffs.push_back(Status("冻结"));
  DMGData hit;
  hit.DMG = 10;
  monster->TakeDMG(hit);
  StepFixedSeconds(1);
  EXPECT_EQ(home, 1);
  EXPECT_FLOAT_EQ(monster->_character->localPosition().x, 0);
}

// Frozen in the middle of its own attack (a blow back, a burst of frost),
// the hero stands still; the rest of its turn does not wait for the attack
// it can no longer finish: it goes home and the monster moves next.
TEST_F(FightTest, AHeroFrozenMidAttackStillEndsItsTurn) {
  PlayerInBattle* hero = SpawnHero({.hp = 1e6f, .atk = 1, .stats = kPlain});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = kPlain});
  Start(hero, {monster});
  // Waits until the attack animation is really playing, so that the freeze lands inside the attack
  // and not on the approach.
  ASSERT_TRUE(RunUntil([&] { return hero->CurAnimName() == hero->atkAnimName; }, 60 * 10));
  hero->AddFreeze();
  // The monster's round counter rises only when the turn has been passed on, so it stands for the
  // whole rest of the hero's turn.
  EXPECT_TRUE(RunUntil([&] { return monster->CurRounds >= 1; }, 60 * 10)) << "the hero's turn never ended";
}

TEST_F(FightTest, AHitThatBreaksTheShieldTakesItsEffectAway) {
  PlayerInBattle* hero = SpawnHero({.hp = 1000, .stats = kPlain});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.stats = kPlain});
  hero->Target = monster;
  EnterFight(*hero);
  // The shield is a share of the maximum health: 5 % of 1000 is 50. The hit of 60 uses up those 50
  // and takes the other 10 from health, leaving 990.
  hero->RecoveryShield(5);
  ASSERT_FLOAT_EQ(hero->HpComponent->CurShield, 50);
  ASSERT_EQ(hero->LiveVFX("SpiritShield").size(), 1u);
  DMGData hit;
  hit.DMG = 60;
  hero->TakeDMG(hit);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 990);
  // The effect is looked for one frame after the hit, so its removal need not be finished inside
  // TakeDMG.
  StepFrame();
  EXPECT_TRUE(hero->LiveVFX("SpiritShield").empty());
}

TEST_F(FightTest, TheHitCountHookFiresFromTheSecondToTheTenthHitOfTheTurn) {
  PlayerInBattle* hero = SpawnHero({.stats = kPlain});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .stats = kPlain});
  monster->Target = hero;
  // Marks the hero as being in its turn, since the hits are dealt by hand and no round loop is
  // running to do it.
  hero->InExecute = true;
  engine::log::Capture logs;
  for (int i = 0; i < 11; ++i) {
    DMGData hit;
    hit.DMG = 1;
    monster->TakeDMG(hit);
  }
  EXPECT_EQ(hero->HitCount, 11);
  // Hits 2 to 10 are logged, which makes 9 lines for 11 hits. The counter itself goes on to 11;
  // just the hook stops.
  EXPECT_EQ(logs.Count(Level::Info, "Player伤害次数"), 9);
  EXPECT_TRUE(logs.Contains("Player伤害次数7"));
  EXPECT_FALSE(logs.Contains("Player伤害次数11"));
}

TEST_F(FightTest, AHealBelowNothingFloorsAtOneWithoutANumber) {
  PlayerInBattle* hero = SpawnHero({.hp = 1000, .stats = kPlain});
  EnterFight(*hero);
  // Leaves 50 of 1000 health. The heal of -10 % asks for 50 - 100 = -50 and is held at 1, so it
  // cannot kill; the later 10 % adds 100 to that and gives 101.
  hero->HpComponent->SetHp(1000, 50);
  hero->RecoveryHpByMaxHp(-10);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 1);
  EXPECT_TRUE(hero->LiveVFX("BloodReturning").empty());
  hero->RecoveryHpByMaxHp(10);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 101);
  EXPECT_EQ(hero->LiveVFX("BloodReturning").size(), 1u);
}

// ---- Death and revive

TEST_F(FightTest, ARevivePointBringsTheHeroBackAtThirtyPercent) {
  PlayerInBattle* hero = SpawnHero(
      {.hp = 1000, .atk = 1, .stats = With({{AttributeID::复活次数, 1}, {AttributeID::回复效果, 10}})});
  // An attack of 1e5 against 1000 health kills with one hit, so the death comes from the monster's
  // own turn.
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1e5f, .stats = kPlain});
  Start(hero, {monster});
  ASSERT_TRUE(RunUntil([&] { return hero->IsDead; }, 60 * 60));
  // Both sides are stopped while the hero is down, so the monster cannot strike a dead hero or
  // move the rounds on before the revive.
  EXPECT_TRUE(hero->IsStop);
  EXPECT_TRUE(monster->IsStop);
  ASSERT_TRUE(RunUntil([&] { return !hero->IsDead && !hero->IsStop; }, 60 * 10));
  // 1000 * 0.3 = 300, and the healing bonus makes it 300 * 1.1 = 330.
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 330) << "30 % of 1000 with the healing bonus of 10 %";
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(AttributeID::复活次数), 0);
  EXPECT_FALSE(monster->IsStop);
  EXPECT_EQ(events->gameOvers, 0);
}

// Killed on its way to attack (a reflected blow, a burn), the hero's
// approach still arrives: its attack must not cut the "die" short, or the
// revive, and with it the rest of the fight, never comes.
TEST_F(FightTest, AHeroKilledOnItsWayToAttackStillRevivesAndFightsOn) {
  // No healing bonus and a monster with an attack of 1: the blow dealt by hand below is the one
  // death here, and it uses up the single revive point.
  PlayerInBattle* hero = SpawnHero({.hp = 1000, .atk = 1, .stats = With({{AttributeID::复活次数, 1}})});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1, .stats = kPlain});
  Start(hero, {monster});
  // Step to the middle of the hero's first approach, then kill it there.
  ASSERT_TRUE(RunUntil([&] { return std::abs(hero->_character->localPosition().x) > 1; }, 60 * 10));
  DMGData blow{.DMG = 1e6f};
  hero->TakeDMG(blow);
  ASSERT_TRUE(hero->IsDead);
  ASSERT_TRUE(RunUntil([&] { return !hero->IsDead && !hero->IsStop; }, 60 * 10)) << "the hero never revived";
  // Taken after the revive, so the check below needs a fresh turn and cannot be met by the round
  // in which the hero died.
  const int round = hero->CurRounds;
  EXPECT_TRUE(RunUntil([&] { return hero->CurRounds > round; }, 60 * 60)) << "the hero's turns stopped";
  EXPECT_EQ(events->gameOvers, 0);
}

// The end of a fight comes with the survivor's walk back, even when a later
// move of the survivor cuts that walk short.
TEST_F(FightTest, AWalkBackCutShortByAnotherMoveStillEndsTheFight) {
  PlayerInBattle* hero = SpawnHero({.stats = kPlain});
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.stats = kPlain});
  EnterFight(*hero);
  EnterFight(*monster);
  hero->_character->set_localPosition({300, 0, 0});
  int ended = 0;
  hero->Back([&ended] { ++ended; });
  StepFrame();
  // Starts a second move while the walk back is still under way. Its own callback is empty, so a
  // call counted in ended can only be the one given to Back.
  hero->Move2AttakcPos(monster, {});
  StepFixedSeconds(1);
  EXPECT_EQ(ended, 1);
  // Waits again, so that a callback kept for the end of the second move as well would be noticed.
  StepFixedSeconds(1);
  EXPECT_EQ(ended, 1) << "once";
}

struct AdvertCase {
  const char* name;
  bool accept;
  bool wantAlive;
};

class AdvertReviveTest : public FightTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertReviveTest, TheAdvertReviveIsOfferedOnce) {
  const AdvertCase& c = GetParam();
  // The run's revive pop-up, answered as the player would.
  testsupport::StandIn<PanelID::UIRevive> prompt;
  PlayerInBattle* hero = SpawnHero({.hp = 1000, .atk = 1, .stats = kPlain});
  // This allowance is separate from the 复活次数 attribute, which kPlain sets to 0. With no revive
  // point to spend, the death leads to the prompt.
  hero->_reviveByAdsTimes = 1;
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 1e6f, .atk = 1e5f, .stats = kPlain});
  Start(hero, {monster});
  ASSERT_TRUE(RunUntil([&] { return prompt.Openings() > 0; }, 60 * 60));
  auto* asked = prompt.Open();
  ASSERT_NE(asked, nullptr);
  ASSERT_NE(asked->RecordAs<UIReviveData>(), nullptr);
  // The callback is moved out before the panel closes, because the record it lives in belongs to
  // the panel and may not outlast it.
  std::function<void(bool)> answer = std::move(asked->RecordAs<UIReviveData>()->Callback);
  GameEntry::UI()->CloseUI(asked);
  ASSERT_TRUE(answer);
  answer(c.accept);
  StepFixedSeconds(2);
  EXPECT_EQ(hero->IsDead, !c.wantAlive);
  EXPECT_EQ(events->gameOvers, c.wantAlive ? 0 : 1);
  // Accepting spends the offer; declining leaves it unspent, and the fight is lost all the same.
  EXPECT_EQ(hero->_reviveByAdsTimes, c.accept ? 0 : 1);
  if (c.wantAlive) {
    // The next death finds no advert revive left: a defeat.
    ASSERT_TRUE(RunFight(1, 60 * 60));
    EXPECT_EQ(events->gameOvers, 1);
  }
  // In the accepted case the hero has died twice by now, so a single opening shows that the second
  // death went straight to defeat.
  EXPECT_EQ(prompt.Openings(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvertReviveTest,
                         ::testing::Values(AdvertCase{"accepted revives", true, true},
                                           AdvertCase{"declined is a defeat", false, false}),
                         testsupport::NameField{});

// ---- Soak

TEST_F(FightTest, AThousandSeededFightsAllEnd) {
  // Keeps the console to errors, or the log of all these fights would flood it. The lines needed
  // for a failure come from the Capture below.
  engine::log::SetConsoleLevel(Level::Error);
  int won = 0, lost = 0;
  for (int seed = 1; seed <= testsupport::SoakLength(1000); ++seed) {
    // Seeded before the sheets are drawn, so the seed named in a failure brings back the same
    // stats as well as the same rolls.
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    reports.clear();
    events->gameOvers = 0;
    // Odd seeds fight two monsters and even seeds one, so both set-ups get about half of the
    // fights.
    const int monsters = 1 + seed % 2;
    // Members in a braced list are evaluated from left to right, so health is always drawn before
    // attack. Changing the order of the draws would change the fight behind every seed.
    PlayerInBattle* hero = SpawnHero({.hp = static_cast<float>(engine::Random::Range(500, 3000)),
                                      .atk = static_cast<float>(engine::Random::Range(50, 300)),
                                      .def = 10,
                                      .maxRound = 15});
    std::vector<MonsterBase*> list;
    for (int i = 0; i < monsters; ++i)
      list.push_back(SpawnMonster(i ? "UIMonster_XiYiBing" : "UIMonster_LaoHu",
                                  {.hp = static_cast<float>(engine::Random::Range(300, 2000)),
                                   .atk = static_cast<float>(engine::Random::Range(20, 200)),
                                   .def = 5}));
    engine::log::Capture logs;
    Start(hero, list);
    if (!RunFight(list.size())) {
      std::string tail;
      const auto& entries = logs.Entries();
      // Starts 30 entries before the end. The comparison comes first because the size is unsigned:
      // with 12 entries, 12 - 30 would wrap to a huge number instead of going below zero.
      for (std::size_t i = entries.size() > 30 ? entries.size() - 30 : 0; i < entries.size(); ++i)
        tail += entries[i].message + "\n";
      // FAIL returns from the test, so the run stops at the first seed that hangs and its last
      // lines are not buried under later ones.
      FAIL() << "seed " << seed << " did not end; its last lines:\n" << tail;
    }
    (events->gameOvers ? lost : won) += 1;
    // With everything pooled under them (the traveler figure, damage numbers, effects).
    hero->RecycleSelf(true);
    // The fighters are handed back after every fight, so the next seeds run on reused objects and
    // state left behind by a recycled fighter has a chance to show.
    for (MonsterBase* m : list) m->RecycleSelf(true);
  }
  // Both outcomes have to occur, otherwise the ranges above would have drifted so far that only
  // one kind of ending is still exercised.
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace battletest
