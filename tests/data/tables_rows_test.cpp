/*
 * Hand-written JSON is fed straight to the row mappings, and the enumeration names are checked
 * against their numbers, all without loading a table. ReadRow collects type errors in a RowReader
 * and carries on with the remaining fields, while get throws on such an error. The tests therefore
 * use ReadRow to inspect bad rows and get for good ones.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "data/tables/tables.h"

using namespace Ostrel;
using nlohmann::json;

namespace {

// A null counts as a missing key: TP stays at 100 just as the absent StartRound stays at 1, while
// HitCount takes the given 3.
TEST(RowMapping, MissingOrNullKeysLeaveTheDefaults) {
  const auto lifecycle = json::parse(R"({"ID": "普攻时", "TP": null, "HitCount": 3})").get<SkillLifecycleData>();
  EXPECT_EQ(lifecycle.ID, "普攻时");
  EXPECT_EQ(lifecycle.TP, 100);
  EXPECT_EQ(lifecycle.StartRound, 1);
  EXPECT_EQ(lifecycle.ContinuesRound, 30);
  EXPECT_EQ(lifecycle.HP, 50);
  EXPECT_EQ(lifecycle.HitCount, 3);
  EXPECT_TRUE(lifecycle.SkillAffixEffectDatas.empty());

  // A key that the row does not know is skipped without an error.
  const auto reward = json::parse(R"({"ID": "金币", "isCollection": true, "Unknown": 5})").get<RewardData>();
  EXPECT_TRUE(reward.isCollection);
  EXPECT_FALSE(reward.IsPet);
  EXPECT_EQ(reward.IconName, "");
}

// The errors follow the order in which the mapping reads the fields, not the order in the text, so
// Rare comes last. One bad element in ThemeIDs gives one error for the whole field.
TEST(RowMapping, WrongTypesAreReportedPerField) {
  json j = json::parse(R"({"ID": 7, "Rare": "boss", "ThemeIDs": ["ALL", 3], "BaseHp": 12, "Exp": 2.9})");
  MonsterData m;
  RowReader reader;
  ReadRow(j, m, reader);
  ASSERT_EQ(reader.errors.size(), 3u);
  EXPECT_EQ(reader.errors[0].field, "ID");
  EXPECT_EQ(reader.errors[1].field, "ThemeIDs");
  EXPECT_EQ(reader.errors[2].field, "Rare");
  EXPECT_EQ(reader.errors[2].message, "应为整数, 实为 string");
  // Numbers convert between integer and float columns.
  EXPECT_FLOAT_EQ(m.BaseHp, 12.0f);
  // The fraction is cut off, not rounded: 2.9 becomes 2.
  EXPECT_EQ(m.Exp, 2);
  EXPECT_THROW(json::parse(R"({"Rare": "boss"})").get<MonsterData>(), std::invalid_argument);
}

TEST(RowMapping, NestedAffixEntriesReadAndRoundTrip) {
  json j = json::parse(
      R"({"ID": "反击时", "SkillAffixEffectDatas": [{"ID": "暴击率10"}, {"ID": "反击率20", "ValueUp": 20}]})");
  auto row = j.get<SkillLifecycleData>();
  ASSERT_EQ(row.SkillAffixEffectDatas.size(), 2u);
  EXPECT_EQ(row.SkillAffixEffectDatas[1]->ID, "反击率20");
  EXPECT_FLOAT_EQ(row.SkillAffixEffectDatas[1]->ValueUp, 20.0f);

  // The entries are held through pointers, so the rows are compared as JSON, by content.
  const auto back = json(row).get<SkillLifecycleData>();
  EXPECT_EQ(json(back), json(row));

  json bad = json::parse(R"({"SkillAffixEffectDatas": [{"ID": 1}]})");
  SkillLifecycleData out;
  RowReader reader;
  ReadRow(bad, out, reader);
  ASSERT_EQ(reader.errors.size(), 1u);
  // An error inside a nested entry carries the full path, with the index counted from zero.
  EXPECT_EQ(reader.errors[0].field, "SkillAffixEffectDatas[0].ID");
}

// The numbers are fixed here because code may turn them into IDs by casting; inserting a name in
// the middle of an enumeration would shift those after it.
TEST(Identifiers, NamesParseBackToTheirValues) {
  EXPECT_EQ(IdCount<AdsID>(), 36);
  EXPECT_EQ(IdCount<AttributeID>(), 100);
  EXPECT_EQ(IdCount<SkillAffixEffectID>(), 361);
  EXPECT_EQ(IdCount<ChallengeTowerID>(), 1000);
  EXPECT_EQ(IdName(RewardID::s级随机装备箱), "s级随机装备箱");
  EXPECT_EQ(static_cast<int>(RewardID::英雄圣殿挑战券), 83);
  EXPECT_EQ(IdName(SkillAffixEffectID::破魔刀技能), "破魔刀技能");
  EXPECT_EQ(static_cast<int>(SkillAffixEffectID::破魔刀技能), 295);
  EXPECT_EQ(static_cast<int>(SkillAffixEffectID::开天斧怒气), 248);
  EXPECT_EQ(static_cast<int>(SkillAffixEffectID::快攻猛击), 322);
  // IdCount is also the highest value, so the loop includes it: 0 to 361 makes 362 names.
  for (int v = 0; v <= IdCount<SkillAffixEffectID>(); ++v) {
    const auto id = static_cast<SkillAffixEffectID>(v);
    EXPECT_EQ(ParseId<SkillAffixEffectID>(IdName(id)), id) << v;
  }
  EXPECT_EQ(ParseId<GameSystemID>("None"), GameSystemID::None);
  // Parsing needs an exact match; the trailing space alone is enough to fail.
  EXPECT_FALSE(ParseId<GameSystemID>("商店 ").has_value());
  // For a number without a name, IdText falls back to its decimal digits while IdName gives an
  // empty text.
  EXPECT_EQ(IdText(static_cast<TaskID>(40)), "40");
  EXPECT_EQ(IdName(static_cast<TaskID>(40)), "");
}

}  // namespace
