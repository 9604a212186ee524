// The affix registry: names it takes, filling it from a table, freezing.
// Every case runs on a registry of its own, whatever the battle installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/skills/skill_affix_registry.h"
#include "engine/core/log.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two empty classes that differ only in type, so a dynamic_cast tells which factory made an
// object.
struct StandInAffix : SkillAffixEffectData {};
struct OtherStandInAffix : SkillAffixEffectData {};

std::shared_ptr<SkillAffixEffectData> MakeStandIn() { return std::make_shared<StandInAffix>(); }
std::shared_ptr<SkillAffixEffectData> MakeOther() { return std::make_shared<OtherStandInAffix>(); }

// A table of every name (identifiers in value order, then the stance) but
// those left out.
std::vector<SkillAffixRegistry::Entry> TableWithout(const std::vector<std::string_view>& leftOut) {
  // Collects name and factory pairs, all with the same factory. An empty leftOut gives the
  // complete table; each name passed in leaves one gap.
  std::vector<SkillAffixRegistry::Entry> table;
  auto add = [&](std::string_view name) {
    if (std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end()) table.push_back({name, &MakeStandIn});
  };
  for (int i = 1; i <= IdCount<SkillAffixEffectID>(); ++i) add(IdName(static_cast<SkillAffixEffectID>(i)));
  add(SkillAffixRegistry::kStanceName);
  return table;
}

TEST(SkillAffixRegistryTest, TakesAffixNamesAndTheStanceOnly) {
  // Gives the test an empty, unfrozen registry and puts the former one back at the end of the
  // block. Without it the registrations would meet whatever was installed before.
  SkillAffixRegistry::ScopeForTests scope;
  {
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    // An unknown name, the name "None" and a null factory are each refused with one error of their
    // own, which makes three.
    EXPECT_FALSE(SkillAffixRegistry::Register("不存在的词条", &MakeStandIn));
    EXPECT_FALSE(SkillAffixRegistry::Register("None", &MakeStandIn));
    EXPECT_FALSE(SkillAffixRegistry::Register("暴击率10", nullptr));
    EXPECT_EQ(log.Count(engine::log::Level::Error), 3);
  }
  // The long form is cut down to the bare affix name before it is stored, so both spellings reach
  // one entry and Names lists only the short one.
  EXPECT_TRUE(SkillAffixRegistry::Register("Ostrel.SkillAffixEffect_暴击率10", &MakeStandIn));
  EXPECT_TRUE(SkillAffixRegistry::Register<OtherStandInAffix>("战斗姿态"));
  {
    testsupport::ExpectErrors expected;
    // A second registration under a taken name fails and changes nothing; the cast to the first
    // class further down confirms it.
    EXPECT_FALSE(SkillAffixRegistry::Register("暴击率10", &MakeOther));  // the first one stays
  }
  EXPECT_TRUE(SkillAffixRegistry::Contains("暴击率10"));
  auto one = SkillAffixRegistry::Create("暴击率10");
  auto two = SkillAffixRegistry::Create("Ostrel.SkillAffixEffect_暴击率10");
  ASSERT_TRUE(one && two);
  // Create runs the factory on each call, so two skills never share an effect object through the
  // registry.
  EXPECT_NE(one, two);
  EXPECT_NE(dynamic_cast<StandInAffix*>(two.get()), nullptr);
  EXPECT_NE(dynamic_cast<OtherStandInAffix*>(SkillAffixRegistry::Create("战斗姿态").get()), nullptr);
  EXPECT_FALSE(SkillAffixRegistry::Create("不存在的词条"));
  // The prefix alone leaves an empty name, and in the next line the prefix lacks its namespace
  // part. Neither is accepted; the prefix must match in full.
  EXPECT_FALSE(SkillAffixRegistry::Create("Ostrel.SkillAffixEffect_"));
  EXPECT_FALSE(SkillAffixRegistry::Create("SkillAffixEffect_暴击率10"));
  EXPECT_THAT(SkillAffixRegistry::Names(), ElementsAre("暴击率10", "战斗姿态"));
}

TEST(SkillAffixRegistryTest, CompleteTableInstallsQuietlyAndFreezes) {
  SkillAffixRegistry::ScopeForTests scope;
  const auto table = TableWithout({});
  engine::log::Capture log;
  // A full install freezes the registry and logs nothing. Installing the same table again must
  // succeed in spite of the freeze, with the log still empty.
  EXPECT_TRUE(SkillAffixRegistry::Install(table));
  EXPECT_TRUE(SkillAffixRegistry::Frozen());
  EXPECT_THAT(SkillAffixRegistry::Missing(), IsEmpty());
  EXPECT_EQ(SkillAffixRegistry::Count(), table.size());
  EXPECT_EQ(log.Entries().size(), 0u);
  // The game puts itself together more than once (every fixture); the same
  // table again is no change.
  EXPECT_TRUE(SkillAffixRegistry::Install(table));
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(SkillAffixRegistryTest, IncompleteTableIsReportedByName) {
  SkillAffixRegistry::ScopeForTests scope;
  const auto table = TableWithout({"反击率20", SkillAffixRegistry::kStanceName});
  testsupport::ExpectErrors expected;
  engine::log::Capture log;
  // A table with gaps returns false and logs one error naming all the gaps together, but its
  // entries are still installed: 暴击率10 can be created afterwards and 反击率20 cannot.
  EXPECT_FALSE(SkillAffixRegistry::Install(table));
  EXPECT_THAT(SkillAffixRegistry::Missing(), ElementsAre("反击率20", "战斗姿态"));
  ASSERT_EQ(log.Count(engine::log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("反击率20"));
  EXPECT_TRUE(log.Contains("战斗姿态"));
  EXPECT_TRUE(SkillAffixRegistry::Create("暴击率10"));
  EXPECT_FALSE(SkillAffixRegistry::Create("反击率20"));
}

TEST(SkillAffixRegistryTest, FrozenRegistryRefusesEveryChangeButTheTestStandIn) {
  SkillAffixRegistry::ScopeForTests scope;
  const auto table = TableWithout({"反击率20"});
  {
    testsupport::ExpectErrors expected;
    // The result is false because of the gap, and the registry freezes all the same. The checks
    // below depend on that.
    SkillAffixRegistry::Install(table);
  }
  {
    testsupport::ExpectErrors expected;
    engine::log::Capture log;
    EXPECT_FALSE(SkillAffixRegistry::Register("反击率20", &MakeStandIn));
    // Even a table that would fill the gap is refused once frozen, because it differs from the
    // installed one. With the single registration above that makes two errors.
    const auto other = TableWithout({});
    EXPECT_FALSE(SkillAffixRegistry::Install(other));
    EXPECT_EQ(log.Count(engine::log::Level::Error), 2);
  }
  EXPECT_FALSE(SkillAffixRegistry::Contains("反击率20"));

  // A test still stands its own class in, and puts the real one back.
  auto real = SkillAffixRegistry::SwapForTests("暴击率10", &MakeOther);
  EXPECT_NE(dynamic_cast<OtherStandInAffix*>(SkillAffixRegistry::Create("暴击率10").get()), nullptr);
  // A swap works on a frozen registry and returns the factory it replaced, here the one put in by
  // the first swap. Keeping that return value is what lets a test restore the real class.
  EXPECT_EQ(SkillAffixRegistry::SwapForTests("暴击率10", real), &MakeOther);
  EXPECT_NE(dynamic_cast<StandInAffix*>(SkillAffixRegistry::Create("暴击率10").get()), nullptr);
}

TEST(SkillAffixRegistryTest, ScopeForTestsPutsTheRegistryBack) {
  // Copied by value before the scope opens, since the registry's own list changes inside it.
  const auto before = SkillAffixRegistry::Names();
  const bool frozen = SkillAffixRegistry::Frozen();
  {
    SkillAffixRegistry::ScopeForTests scope;
    EXPECT_THAT(SkillAffixRegistry::Names(), IsEmpty());
    EXPECT_FALSE(SkillAffixRegistry::Frozen());
    // Fills and freezes the inner registry, so that both the names and the frozen state have
    // something to be restored from.
    SkillAffixRegistry::Install(TableWithout({}));
  }
  EXPECT_EQ(SkillAffixRegistry::Names(), before);
  EXPECT_EQ(SkillAffixRegistry::Frozen(), frozen);
}

}  // namespace
