// A fighter's moment table: the same hooks, in the same order, as firing
// every lifecycle one by one; changes made from inside a hook.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/formulas/dmg_data.h"
#include "data/skills/skill_moment_table.h"
#include "skills_support.h"
#include "tables_fixture.h"

namespace {

using namespace Ostrel;
using testsupport::HookCall;
using testsupport::HookCalls;
using testsupport::kA;
using testsupport::kB;
using testsupport::kC;

// Makes a lifecycle with plain affix entries and no Init. The ID is free text, so it can also be a
// name that matches no moment.
SkillLifecycleData Unbound(std::string_view id, std::vector<std::string> affixes) {
  SkillLifecycleData lc;
  lc.ID = std::string(id);
  for (auto& a : affixes) {
    auto e = std::make_shared<SkillAffixEffectData>();
    e->ID = std::move(a);
    lc.SkillAffixEffectDatas.push_back(std::move(e));
  }
  return lc;
}

// The lifecycle's Init must come first because it replaces the plain entries with the registered
// class; the loop then initialises the objects that took their place.
SkillLifecycleData Bound(SkillLifecycleID moment, std::vector<std::string> affixes) {
  SkillLifecycleData lc = Unbound(IdName(moment), std::move(affixes));
  lc.Init("测试技能", 1);
  for (auto& e : lc.SkillAffixEffectDatas) e->Init(nullptr, lc);
  return lc;
}

class SkillMomentTableTest : public testsupport::TablesFixture {
 protected:
  void SetUp() override {
    TablesFixture::SetUp();
    Shipped();
  }
  testsupport::RecordingAffixes fakes_{{kA, kB, kC}};
};

// The payload each moment's hook reads.
SkillArgs PayloadFor(SkillLifecycleID id, DMGData& hit) {
  // The special cases need their own argument types; the rest get a hit and a target, which hooks
  // without a payload ignore. Numbers that are no moment, such as -1, also take the default. The
  // cast addresses are only markers and must not be dereferenced.
  switch (id) {
    case SkillLifecycleID::属性改变时: return MakeEventArgs(AttributeID(13), 2.5f);
    case SkillLifecycleID::释放怒气技时: return MakeEventArgs(reinterpret_cast<EquipmentData*>(0x10));
    case SkillLifecycleID::宠物回合时: return MakeEventArgs(reinterpret_cast<PetBase*>(0x30));
    case SkillLifecycleID::神器攻击时: return MakeEventArgs(reinterpret_cast<ArtifactBase*>(0x40));
    default: return MakeEventArgs(&hit, reinterpret_cast<CharacterBase*>(0x20));
  }
}

TEST_F(SkillMomentTableTest, EveryMomentRunsWhatFiringEachLifecycleInTurnRuns) {
  // Two skills: lifecycles of many moments, two basic-attack ones, one of
  // a name that is no moment and one whose effects were never bound.
  std::vector<SkillStats> skills(2);
  // Steps of three give moments 1, 4, 7 and so on, which skip combo (3), counter (5) and basic
  // attack (8). Those three are added by hand below, so their effect counts are known.
  for (int m = 1; m <= IdCount<SkillLifecycleID>(); m += 3)
    skills[0].SkillLifecycleDatas.push_back(Bound(static_cast<SkillLifecycleID>(m), {kA, kB}));
  skills[0].SkillLifecycleDatas.push_back(Bound(SkillLifecycleID::普攻时, {kC}));
  skills[1].SkillLifecycleDatas.push_back(Bound(SkillLifecycleID::连击时, {kB}));
  skills[1].SkillLifecycleDatas.push_back(Bound(SkillLifecycleID::普攻时, {kA, kC}));
  skills[1].SkillLifecycleDatas.push_back(Bound(SkillLifecycleID::反击时, {kC}));
  skills[1].SkillLifecycleDatas.push_back(Unbound("不是时机", {kA}));
  SkillLifecycleData unbound = Unbound(IdName(SkillLifecycleID::回合开始时), {kA});
  // The lifecycle gets its Init, but the effects' own Init is left out on purpose, so these stay
  // the ones that were never bound.
  unbound.Init("测试技能", 1);
  skills[1].SkillLifecycleDatas.push_back(unbound);

  SkillMomentTable table;
  for (const SkillStats& s : skills) table.Add(s);
  DMGData hit;
  // Starts at -1 and ends one past the last moment, so values outside the range must also behave
  // alike in both ways of firing.
  for (int m = -1; m <= IdCount<SkillLifecycleID>() + 1; ++m) {
    const auto id = static_cast<SkillLifecycleID>(m);
    SCOPED_TRACE(m);
    const SkillArgs param = PayloadFor(id, hit);
    HookCalls().clear();
    // Calling each lifecycle in turn, skill by skill, is the reference. The table may gather
    // effects ahead of time, but it must keep this order.
    for (SkillStats& s : skills)
      for (SkillLifecycleData& lc : s.SkillLifecycleDatas) lc.DoExecute(id, param);
    // Copied by value, because the next clear empties the shared record.
    const std::vector<HookCall> oneByOne = HookCalls();
    HookCalls().clear();
    table.Fire(id, param);
    EXPECT_EQ(HookCalls(), oneByOne);
  }
  // The combo effect is kB of the second skill. The basic-attack ones are kC of the first and kA
  // and kC of the second, so a combo hit reaches 1 + 3 = 4.
  EXPECT_EQ(table.Reach(SkillLifecycleID::连击时), 1u + 3u) << "its own effect and the basic-attack ones";
  EXPECT_EQ(table.Reach(SkillLifecycleID::None), 0u);
}

TEST_F(SkillMomentTableTest, AMissingHitEndsTheFiringAtTheSamePointAsOneByOne) {
  std::vector<SkillLifecycleData> lcs;
  // The combo lifecycle has no effects, yet firing it without a hit still throws. The basic-attack
  // effect behind it must not run, so an empty lifecycle cannot simply be left out of the table.
  lcs.push_back(Bound(SkillLifecycleID::连击时, {}));
  lcs.push_back(Bound(SkillLifecycleID::获得技能时, {kA}));
  lcs.push_back(Bound(SkillLifecycleID::普攻时, {kB}));
  SkillMomentTable table;
  for (const auto& lc : lcs) table.Add(lc);
  HookCalls().clear();
  EXPECT_THROW(table.Fire(SkillLifecycleID::连击时, SkillArgs{}), std::invalid_argument);
  EXPECT_TRUE(HookCalls().empty());
  // The table is usable after a throw.
  table.Fire(SkillLifecycleID::获得技能时, {});
  EXPECT_EQ(HookCalls(), (std::vector<HookCall>{{"OnGet", kA, nullptr}}));
}

// An effect whose OnGet runs an action; bound by hand, no registry needed.
struct ActingAffix : SkillAffixEffectData {
  std::function<void()> action;
  // Must point to a live counter before the effect fires: OnGet writes through it without a check.
  int* runs = nullptr;
  void OnGet() override {
    ++*runs;
    if (action) action();
  }
};

// Calls Init on the effect only. The lifecycle's own Init would look the entry up by name and
// could replace the hand-made object. The counter is held by address and has to outlive the
// effect.
SkillLifecycleData ActingLifecycle(int& runs, std::function<void()> action = {}) {
  SkillLifecycleData lc;
  lc.ID = std::string(IdName(SkillLifecycleID::获得技能时));
  auto e = std::make_shared<ActingAffix>();
  e->runs = &runs;
  e->action = std::move(action);
  lc.SkillAffixEffectDatas.push_back(e);
  e->Init(nullptr, lc);
  return lc;
}

struct ChangeCase {
  const char* name;
  // What the first effect's hook does to the table (and the lifecycles).
  std::function<void(SkillMomentTable&, std::vector<SkillLifecycleData>&)> change;
  int secondRunsDuring;  // how often the second effect runs in that firing
  int secondRunsAfter;   // and in the next one
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class SkillMomentChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SkillMomentChangeTest, AChangeFromInsideAHookShowsFromTheNextFiring) {
  int first = 0, second = 0;
  SkillMomentTable table;
  std::vector<SkillLifecycleData> lcs;
  bool done = false;
  // The first effect changes the table while the table is firing. The flag limits this to the
  // first firing, since the second one has to show the result undisturbed. The lambda holds the
  // locals by reference, and both lifecycles are in the list before anything fires, so a change
  // may use lcs[1].
  lcs.push_back(ActingLifecycle(first, [&] {
    if (done) return;
    done = true;
    GetParam().change(table, lcs);
    // A nested firing still sees the table as it was.
    table.Fire(SkillLifecycleID::回合结束时, {});
  }));
  lcs.push_back(ActingLifecycle(second));
  for (const auto& lc : lcs) table.Add(lc);

  table.Fire(SkillLifecycleID::获得技能时, {});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, GetParam().secondRunsDuring);
  // Set back to zero so that the next check counts the second firing alone.
  second = 0;
  table.Fire(SkillLifecycleID::获得技能时, {});
  EXPECT_EQ(second, GetParam().secondRunsAfter);
}

using Lifecycles = std::vector<SkillLifecycleData>;

// A static inside a function is built on first use, so the list is ready when the test suite is
// registered during start-up, whatever the order of other globals.
const std::vector<ChangeCase>& ChangeCases() {
  static const std::vector<ChangeCase> cases = {
      {"Cleared",
       [](SkillMomentTable& t, Lifecycles& lcs) {
         // The second effect still has its turn in the running firing (1) and is gone from the
         // next (0). With the lifecycles emptied as well, the firing itself has to keep the
         // effects alive.
         t.Clear();
         // The lifecycles drop their effects too: the table keeps them alive.
         for (auto& lc : lcs) lc.SkillAffixEffectDatas.clear();
       },
       1, 0},
      {"ClearedAndRebuilt",
       [](SkillMomentTable& t, Lifecycles& lcs) {
         // The second lifecycle goes in twice and the first not at all. The running firing keeps
         // its old list, so the second effect runs once now and twice next time.
         t.Clear();
         t.Add(lcs[1]);
         t.Add(lcs[1]);
       },
       1, 2},
      {"GivenANewTable",
       [](SkillMomentTable& t, Lifecycles& lcs) {
         SkillMomentTable fresh;
         fresh.Add(lcs[1]);
         // Replaces the table's contents under the running firing. That one still ends with its
         // single run, and the next uses the new table, again one run.
         t = std::move(fresh);
       },
       1, 1},
      {"SkillAdded", [](SkillMomentTable& t, Lifecycles& lcs) { t.Add(lcs[1]); }, 1, 2},
      {"MovedAway",
       [](SkillMomentTable& t, Lifecycles&) {
         // The local table takes the contents and is destroyed when the lambda returns, while the
         // outer firing still has an effect to run. The walk therefore cannot rely on storage
         // owned by the table.
         SkillMomentTable taken = std::move(t);
         EXPECT_FALSE(taken.empty());
       },
       1, 0},
  };
  return cases;
}

// The names become part of the test names unchanged, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Changes, SkillMomentChangeTest, ::testing::ValuesIn(ChangeCases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(SkillMomentTableCopyTest, CopiesAndMovesCarryTheEffects) {
  int runs = 0;
  SkillMomentTable table;
  // The lifecycle is a temporary that ends with this statement, so the table must keep a share of
  // the effect and not a pointer into the lifecycle.
  table.Add(ActingLifecycle(runs));
  SkillMomentTable copy = table;
  SkillMomentTable moved = std::move(table);
  // A table that was moved from is empty and can still be fired, to no effect. The count of 2 thus
  // comes from the copy and the moved-to table.
  EXPECT_TRUE(table.empty());
  copy.Fire(SkillLifecycleID::获得技能时, {});
  moved.Fire(SkillLifecycleID::获得技能时, {});
  table.Fire(SkillLifecycleID::获得技能时, {});
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(moved.Reach(SkillLifecycleID::获得技能时), 1u);
}

}  // namespace

namespace {

// Adds its amount to the hit on its way to the defender.
struct RaisingAffix : SkillAffixEffectData {
  float by = 0;
  // Takes the hit by reference, so each effect adds to what the one before left.
  void BeforeBasicAttack(DMGData& data) override { data.DMG += by; }
};

SkillLifecycleData RaisingLifecycle(SkillLifecycleID moment, float by) {
  SkillLifecycleData lc;
  lc.ID = std::string(IdName(moment));
  auto e = std::make_shared<RaisingAffix>();
  e->by = by;
  lc.SkillAffixEffectDatas.push_back(e);
  e->Init(nullptr, lc);
  return lc;
}

// Each amount has its own decimal place, so the sum shows which effects ran: 5 + 10 + 1 = 16,
// while a combo or counter effect would add 100 or 1000. This differs from Fire, where a combo hit
// also reaches the basic-attack effects.
TEST(SkillMomentTableBeforeHitTest, OnlyTheBasicAttackLifecyclesShapeTheHitBeforeItLands) {
  SkillMomentTable table;
  table.Add(RaisingLifecycle(SkillLifecycleID::普攻时, 10));
  table.Add(RaisingLifecycle(SkillLifecycleID::连击时, 100));
  table.Add(RaisingLifecycle(SkillLifecycleID::反击时, 1000));
  table.Add(RaisingLifecycle(SkillLifecycleID::普攻时, 1));
  DMGData hit;
  hit.DMG = 5;
  table.FireBeforeBasicAttack(hit);
  EXPECT_FLOAT_EQ(hit.DMG, 16) << "both basic-attack lifecycles, neither the combo nor the counter one";
  // A table with nothing in it leaves the hit as it was, still 16.
  SkillMomentTable empty;
  empty.FireBeforeBasicAttack(hit);
  EXPECT_FLOAT_EQ(hit.DMG, 16);
}

}  // namespace
