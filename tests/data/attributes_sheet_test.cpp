// The account's attribute sheet: persisted running totals, the fight copy,
// the front on PlayerDataManager and the rule by which sources change it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data_test_helpers.h"
#include "engine/store/store.h"
#include "support/registry_fixture.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
using A = AttributeID;

using testsupport::PD;

using testsupport::EventLog;

// Compares the bit patterns, so it is stricter than ==: 0.0f and -0.0f differ, and a sum that has
// drifted in its last bit fails. The tests on repeated changes need a total to be the very same
// float, not one that is merely close.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class AttributeSheetTest : public testsupport::RegistryFixture {};

TEST_F(AttributeSheetTest, UnstoredStatReadsItsDefaultAndTheFirstWriteStoresTheWholeValue) {
  AttributeData& hp = PD().GetAttributeData(A::生命);
  EXPECT_EQ(hp.StoreKey(), "Attribute_生命");
  // Checked ahead of the first write: a stat still at its default has no key in the store.
  EXPECT_FALSE(GameEntry::GameData()->HasKey("Attribute_生命"));
  EXPECT_EQ(hp.RealData(), hp.PlayerDefaultValue);

  // Opened after the reads, so the count of one below belongs to the write alone.
  EventLog log(EventID::ChangeRealAttribute);
  PD().SetAttributeDataRealData(A::生命, hp.RealData() + 25);
  // The fallback of -1 would give away a missing key. What is stored is the whole total, default
  // plus 25, and not the 25 that was added.
  EXPECT_EQ(GameEntry::GameData()->GetFloat("Attribute_生命", -1), hp.PlayerDefaultValue + 25);
  ASSERT_EQ(log.events.size(), 1u);
  // EventArg gives a pointer to the argument, and the argument is itself a row pointer. Hence the
  // null check first, then a comparison with the row's address.
  const auto* row = EventArg<AttributeData*>(log.events[0], 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(*row, &hp);
}

class StoredSheetTest : public testsupport::RegistryFixture {
 protected:
  // The value has to be in the store before the game boots; written later, it could arrive after
  // the row has taken its total.
  void BeforeBoot() override { engine::Store::Get().SetFloat("Attribute_攻击力", 123); }
};

TEST_F(StoredSheetTest, StoredTotalIsReadOnceAndKept) {
  EXPECT_EQ(PD().GetAttributeDataRealData(A::攻击力), 123);
  // Written behind the row's back: not seen until the next start.
  GameEntry::GameData()->SetFloat("Attribute_攻击力", 5);
  // Still 123 although the store now holds 5: the row answers from its own value and does not go
  // back to the store on every read.
  EXPECT_EQ(PD().GetAttributeDataRealData(A::攻击力), 123);
}

TEST_F(AttributeSheetTest, FrontAndShortcutsReachTheSameRowsInTableOrder) {
  auto& table = GameEntry::Data()->GetAllAttributeData();
  auto& rows = PD().AttributeDatas();
  // One set of rows: the sheet is the table store's own list.
  ASSERT_EQ(&rows, &table);
  ASSERT_FALSE(rows.empty());
  // All three lookups, by identifier on the sheet, by identifier in the table store and by ID
  // text, are compared by address. An equal copy of the row would not pass, and a write to it
  // would be lost to the others.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AttributeID id = rows[i].GetAttributeID();
    EXPECT_EQ(&PD().GetAttributeData(id), &rows[i]);
    EXPECT_EQ(GameEntry::Data()->GetAttributeData(id), &rows[i]);
    EXPECT_EQ(GameEntry::Data()->GetAttributeData(std::string_view(rows[i].ID)), &rows[i]);
    EXPECT_TRUE(rows[i].IsAccountRow());
  }
  // Each shortcut pointer is paired with the stat it must stand for, so one bound to the wrong row
  // fails under that stat's name.
  const std::pair<AttributeData*, AttributeID> shortcuts[] = {
      {PD().BasicHpData, A::生命},
      {PD().BasicDefData, A::防御},
      {PD().BasicAtkData, A::攻击力},
      {PD().PCTHpData, A::生命值百分比},
      {PD().PCTAtkData, A::攻击力百分比},
      {PD().PCTDefData, A::防御百分比},
      {PD().GlobalHpData, A::全局生命值百分比},
      {PD().GlobalAtkData, A::全局攻击力百分比},
      {PD().GlobalDefData, A::全局防御百分比},
      {PD().BasicWeaponCritData, A::武器暴击率},
      {PD().BasicComboData, A::连击率},
      {PD().BasicCounterData, A::反击率},
      {PD().BasicSkillDMGData, A::技能伤害},
  };
  for (auto [row, id] : shortcuts) EXPECT_EQ(row, &PD().GetAttributeData(id)) << IdName(id);
  // The account calculator is bound to these rows.
  EXPECT_EQ(PD().Calculator().BasicAtk, PD().BasicAtkData);
  // Exact equality is right here, since both sides must come from the same calculator over the
  // same rows. In the line after it the float is widened to double, which loses nothing.
  EXPECT_EQ(PD().Power(), PD().Calculator().Power());
  EXPECT_EQ(PD().FinalAtkData(), static_cast<double>(PD().Calculator().FinalAtk()));
}

TEST_F(AttributeSheetTest, UnknownIdentifierRaisesKeyNotFoundAndWritesNothing) {
  struct Case {
    AttributeID id;
    const char* message;
  };
  // The message uses the identifier's name if it has one and its number if not: None gives
  // "IDNone", the nameless 150 gives "ID150".
  const Case cases[] = {{static_cast<AttributeID>(150), "ID150不存在,请检查或初始化ID"},
                        {A::None, "IDNone不存在,请检查或初始化ID"}};
  for (const Case& c : cases) {
    EventLog log(EventID::ChangeRealAttribute);
    try {
      PD().SetAttributeDataRealData(c.id, 1);
      ADD_FAILURE() << "no exception";
    } catch (const AttributeKeyNotFound& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.id(), c.id);
    }
    // Reading fails like writing, and the exception can be caught as std::out_of_range by callers
    // that do not know the sheet's own type.
    EXPECT_THROW(PD().GetAttributeDataRealData(c.id), std::out_of_range);
    EXPECT_TRUE(log.events.empty());
  }
}

TEST_F(AttributeSheetTest, BadTableRowsAreLoggedAndLeftOut) {
  // Created at its full size, because the sheet refers to this very vector and to rows inside it.
  // Growing it after Load could move the rows and leave those pointers dangling.
  std::vector<AttributeData> table(4);
  table[0].ID = "生命";
  table[0].PlayerDefaultValue = 10;
  table[1].ID = "生命";  // repeated: the first wins
  table[1].PlayerDefaultValue = 99;
  table[2].ID = "不是属性";
  table[3].ID = "防御";
  AttributeSheet sheet;
  {
    // Covers Load alone, so the lookups that follow run outside the scope in which logged errors
    // are expected.
    testsupport::ExpectErrors errors;
    sheet.Load(table);
  }
  // The rows stay in the list; only the first of an ID is the sheet's.
  ASSERT_EQ(&sheet.Rows(), &table);
  EXPECT_EQ(&sheet.Get(A::生命), &table[0]);
  // 10 is the first row's default; 99 would mean that the repeated row had replaced it.
  EXPECT_EQ(sheet.Get(A::生命).RealData(), 10);
  // This row stands behind two rejected ones, so a bad row is passed over without ending the load.
  EXPECT_EQ(sheet.Find(A::防御), &table[3]);
  EXPECT_TRUE(table[0].IsAccountRow());
  EXPECT_FALSE(table[1].IsAccountRow());
  EXPECT_FALSE(table[2].IsAccountRow());
  try {
    // A proper identifier, but this table has no row for it. Get raises the same exception as for
    // an unknown number, this time with the name in the message.
    sheet.Get(A::攻击力);
    ADD_FAILURE() << "no exception";
  } catch (const AttributeKeyNotFound& e) {
    EXPECT_STREQ(e.what(), "ID攻击力不存在,请检查或初始化ID");
  }
}

// Each way of changing a total, seen through both routes to the row.
struct RouteCase {
  const char* name;
  // Must bring the stat's total to the given value, whatever the route. It is a plain function
  // pointer, so the lambdas passed for it cannot capture anything.
  void (*change)(AttributeID id, float value);
};

// Takes WithParamInterface and not TestWithParam, which would bring in a second testing::Test base
// beside the fixture's.
class AttributeRoutesTest : public AttributeSheetTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(AttributeRoutesTest, TableStoreAndSheetAgreeAfterAChange) {
  for (AttributeID id : {A::攻击力, A::基础体力恢复速度, A::护盾转化35攻击力}) {
    AttributeData* fromTable = GameEntry::Data()->GetAttributeData(id);
    ASSERT_NE(fromTable, nullptr) << IdName(id);
    const float before = fromTable->RealData();
    // 42.5 has an exact binary form, and the checks below repeat the same float addition, so they
    // can compare without a tolerance.
    GetParam().change(id, before + 42.5f);
    EXPECT_EQ(GameEntry::Data()->GetAttributeData(id)->RealData(), before + 42.5f) << IdName(id);
    EXPECT_EQ(PD().GetAttributeDataRealData(id), before + 42.5f) << IdName(id);
    EXPECT_EQ(GameEntry::GameData()->GetFloat(fromTable->StoreKey(), -1), before + 42.5f) << IdName(id);
  }
  // The calculator reads the same rows.
  EXPECT_EQ(PD().Calculator().BasicAtk->RealData(), GameEntry::Data()->GetAttributeData(A::攻击力)->RealData());
}

INSTANTIATE_TEST_SUITE_P(Routes, AttributeRoutesTest,
                         ::testing::Values(RouteCase{"ThroughTheSheet",
                                                     [](AttributeID id, float v) {
                                                       PD().SetAttributeDataRealData(id, v);
                                                     }},
                                           RouteCase{"ThroughTheTableStore",
                                                     [](AttributeID id, float v) {
                                                       GameEntry::Data()->GetAttributeData(id)->SetRealData(v);
                                                     }},
                                           RouteCase{"ThroughASource",
                                                     [](AttributeID id, float v) {
                                                       // A source brings a share and not a total, so the
                                                       // wanted total is turned into a difference: from 100
                                                       // to 142.5 the share is 42.5.
                                                       const float share = v - PD().GetAttributeDataRealData(id);
                                                       // ChangeSource collects the shares before and after
                                                       // the change. While the flag is false the source
                                                       // gives none, so nothing is taken off; once it is
                                                       // set, the share is added.
                                                       bool on = false;
                                                       PD().ChangeSource(
                                                           [&](AttributeShares& out) {
                                                             if (on) out.push_back({id, share});
                                                           },
                                                           [&] { on = true; });
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributeSheetTest, BattleValueStartsFromTheRealValueAndThenLivesApart) {
  AttributeData& def = PD().GetAttributeData(A::防御);
  const float real = def.RealData();
  // Read before the real value moves, so that the next check can show the battle value staying
  // behind.
  EXPECT_EQ(def.BattleData(), real);
  def.SetRealData(real + 40);
  EXPECT_EQ(def.BattleData(), real);
  // The other direction: a battle write reaches neither the real total nor the store.
  def.SetBattleData(7);
  EXPECT_EQ(def.RealData(), real + 40);
  EXPECT_EQ(GameEntry::GameData()->GetFloat("Attribute_防御"), real + 40);
}

TEST_F(AttributeSheetTest, FightCopyChangesNothingInTheSheet) {
  PD().SetAttributeDataRealData(A::攻击力, 300);
  const float power = PD().Power();
  std::map<std::string, float> before;
  for (AttributeData& row : PD().AttributeDatas()) before[row.ID] = row.RealData();

  // Opened after the 300 was written; whatever it catches from here on would be a leak from a copy
  // into the account.
  EventLog realEvents(EventID::ChangeRealAttribute);
  std::vector<AttributeData> fight = PD().Sheet().CopyForFight();
  ASSERT_EQ(fight.size(), PD().AttributeDatas().size());
  for (AttributeData& row : fight) {
    EXPECT_FALSE(row.IsAccountRow());
    EXPECT_EQ(row.BattleData(), before[row.ID]) << row.ID;
    // The added 1 makes sure that a stat at 0 changes too: 0 becomes 1, while 300 becomes 901.
    row.SetBattleData(row.BattleData() * 3 + 1);
    row.SetRealData(-1000);  // even this stays in the copy
    row.AddRealData(5);
  }
  DMGCalculator fighter;
  fighter.Init(fight);
  // The fighter's attack row now has a battle value of 901 against the account's 300, so equal
  // results would mean that it reads the account's rows.
  EXPECT_NE(fighter.BattleAtk(), PD().Calculator().FinalAtk());
  // A plain copy of an account row is detached as well.
  AttributeData loose = PD().GetAttributeData(A::生命);
  loose.SetRealData(1);

  EXPECT_TRUE(realEvents.events.empty());
  EXPECT_EQ(PD().Power(), power);
  for (AttributeData& row : PD().AttributeDatas()) {
    EXPECT_EQ(row.RealData(), before[row.ID]) << row.ID;
    // A row that was never written has no key, so only stored totals are compared with the store.
    if (GameEntry::GameData()->HasKey(row.StoreKey())) {
      EXPECT_EQ(GameEntry::GameData()->GetFloat(row.StoreKey()), before[row.ID]) << row.ID;
    }
  }
  EXPECT_FALSE(GameEntry::GameData()->HasKey("Attribute_生命"));
}

// A source whose shares grow with its level, feeding one stat twice.
struct LeveledSource {
  int level = 0;
  bool counted = true;
  void Shares(AttributeShares& out) const {
    // At level 0, or when not counted, the source adds nothing to the list. The tests use this to
    // remove it from the sheet.
    if (!counted || level == 0) return;
    const float l = static_cast<float>(level);
    // Factors such as 0.1 and 3.3 have no exact float form, so plain adding and subtracting could
    // leave a residue. At level 2 the shares are about 0.2 and 6.6 for one stat, 24.6 and 1.4 for
    // the others.
    out.push_back({A::生命, 0.1f * l});
    out.push_back({A::攻击力, 12.3f * l});
    out.push_back({A::暴击率, 0.7f * l});
    out.push_back({A::生命, 3.3f * l});
  }
};

float ChangeLevel(LeveledSource& src, int level, PowerNotice notice = PowerNotice::Always) {
  // The source is captured by reference, so the second collection sees the new level. The result
  // is the power after the change.
  return PD().ChangeSource([&](AttributeShares& out) { src.Shares(out); }, [&] { src.level = level; }, notice);
}

std::map<std::string, float> Totals() {
  std::map<std::string, float> m;
  for (AttributeData& row : PD().AttributeDatas()) m[row.ID] = row.RealData();
  return m;
}

TEST_F(AttributeSheetTest, SourceChangedSeveralTimesEqualsAFreshComputation) {
  struct Case {
    std::vector<int> path;  // levels the source passes through
  };
  // One step up, two steps, down and up again, through 0 where the shares vanish, and the same
  // level three times. Only the last level may count.
  const Case cases[] = {{{1, 2}}, {{1, 2, 3}}, {{5, 1, 3}}, {{7, 0, 3}}, {{3, 3, 3}}};
  for (const Case& c : cases) {
    const int last = c.path.back();
    // Fresh: a new game where the source goes straight to its last level.
    GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    Boot();
    LeveledSource fresh;
    ChangeLevel(fresh, last);
    const auto expected = Totals();
    const float expectedPower = PD().Power();

    // The same reset as for the fresh run, so both start from equal sheets and the path is the
    // only difference.
    GameEntry::ResetForTests();
    engine::Store::Get().UseMemory();
    Boot();
    LeveledSource src;
    for (int level : c.path) ChangeLevel(src, level);
    const auto got = Totals();
    for (const auto& [id, value] : expected) {
      EXPECT_TRUE(SameBits(got.at(id), value)) << id << ": " << got.at(id) << " vs " << value;
      if (GameEntry::GameData()->HasKey("Attribute_" + id)) {
        EXPECT_TRUE(SameBits(GameEntry::GameData()->GetFloat("Attribute_" + id), value)) << id;
      }
    }
    EXPECT_TRUE(SameBits(PD().Power(), expectedPower));
  }
}

TEST_F(AttributeSheetTest, AddingAndRemovingAShareRestoresTheTotalExactly) {
  const auto start = Totals();
  LeveledSource src;
  EventLog power(EventID::ChangePower);
  for (int i = 0; i < 500; ++i) {
    // Runs through levels 1 to 9 over and over, including the drop from 9 to 1. The 500 changes
    // and the final one to 0 make the 501 events.
    ChangeLevel(src, 1 + i % 9);
  }
  ChangeLevel(src, 0);
  EXPECT_EQ(power.events.size(), 501u);
  for (const auto& [id, value] : Totals()) EXPECT_TRUE(SameBits(value, start.at(id))) << id;
}

TEST_F(AttributeSheetTest, ChangePowerCarriesTheOldAndTheNewPower) {
  LeveledSource src;
  EventLog power(EventID::ChangePower);
  EventLog real(EventID::ChangeRealAttribute);
  // Read before the change, because it is the only way to know the old power afterwards.
  const float p0 = PD().Power();
  const float p1 = ChangeLevel(src, 2);
  ASSERT_EQ(power.events.size(), 1u);
  ASSERT_NE(EventArg<float>(power.events[0], 0), nullptr);
  EXPECT_EQ(*EventArg<float>(power.events[0], 0), p0);
  EXPECT_EQ(*EventArg<float>(power.events[0], 1), p1);
  EXPECT_EQ(p1, PD().Power());
  EXPECT_GT(p1, p0);
  // Level 0 had no shares: only the four additions were written.
  EXPECT_EQ(real.events.size(), 4u);

  const float p2 = ChangeLevel(src, 5);
  ASSERT_EQ(power.events.size(), 2u);
  EXPECT_EQ(*EventArg<float>(power.events[1], 0), p1);
  EXPECT_EQ(*EventArg<float>(power.events[1], 1), p2);
  // Four off, four on.
  EXPECT_EQ(real.events.size(), 12u);
}

TEST_F(AttributeSheetTest, PowerNoticeDecidesTheEvent) {
  struct Case {
    PowerNotice notice;
    bool counted;
    std::size_t events;
  };
  // IfCounted is the only notice that looks at the shares: it stays silent for a source that gives
  // none. Always reports even then, and Never is silent even when the power moves.
  const Case cases[] = {
      {PowerNotice::Always, true, 1},     {PowerNotice::Always, false, 1}, {PowerNotice::IfCounted, true, 1},
      {PowerNotice::IfCounted, false, 0}, {PowerNotice::Never, true, 0},   {PowerNotice::Never, false, 0},
  };
  for (const Case& c : cases) {
    LeveledSource src;
    src.counted = c.counted;
    EventLog power(EventID::ChangePower);
    const auto before = Totals();
    ChangeLevel(src, 3, c.notice);
    EXPECT_EQ(power.events.size(), c.events);
    // Undo so the next case starts from the same sheet.
    ChangeLevel(src, 0, PowerNotice::Never);
    // Without shares neither the change nor the undo has anything to apply, so the totals must be
    // untouched.
    if (!c.counted) {
      EXPECT_EQ(Totals(), before);
    }
  }
}

TEST_F(AttributeSheetTest, ShareOfAStatTheSheetLacksIsLoggedAndSkipped) {
  const float atk = PD().GetAttributeDataRealData(A::攻击力);
  testsupport::ExpectErrors errors;
  // The unknown stat comes first, so the 5 on the second shows that the list is carried on. Unlike
  // the setter, which throws, this path logs and skips.
  PD().Sheet().ApplyShares({{static_cast<AttributeID>(300), 5}, {A::攻击力, 5}}, +1);
  EXPECT_EQ(PD().GetAttributeDataRealData(A::攻击力), atk + 5);
}

}  // namespace

namespace {

using namespace Ostrel;

class AttributeRowsTest : public testsupport::RegistryFixture {};

TEST_F(AttributeRowsTest, GroupListsItsRowsInTableOrder) {
  auto& table = GameEntry::Data()->GetAllAttributeData();
  for (const AttributeTypeData& type : GameEntry::Data()->GetAllAttributeTypeData()) {
    std::vector<std::string> expected;
    // A plain scan of the table gives the reference. Vectors are compared, so the order counts as
    // well as the content.
    for (const AttributeData& row : table)
      if (row.Type == type.ID) expected.push_back(row.ID);
    std::vector<std::string> got;
    for (AttributeData* row : GameEntry::PlayerData()->Sheet().RowsOfType(type.ID)) got.push_back(row->ID);
    EXPECT_EQ(got, expected) << type.ID;
  }
  // An unknown group is no error, just an empty list.
  EXPECT_TRUE(GameEntry::PlayerData()->Sheet().RowsOfType("没有这个分组").empty());
}

TEST_F(AttributeRowsTest, AssigningIntoAnAccountRowKeepsItPersisted) {
  AttributeData& atk = GameEntry::PlayerData()->GetAttributeData(AttributeID::攻击力);
  AttributeData copy = atk;
  copy.SetRealData(777);
  // The copy's 777 stayed in the copy until here. The assignment takes over the value but not the
  // copy's detached state, so the target stays an account row and stores it.
  atk = copy;
  EXPECT_TRUE(atk.IsAccountRow());
  EXPECT_EQ(GameEntry::GameData()->GetFloat("Attribute_攻击力"), 777);
  // A later write must still reach the store, which would fail if the assignment had cut the row's
  // link.
  atk.SetRealData(778);
  EXPECT_EQ(GameEntry::GameData()->GetFloat("Attribute_攻击力"), 778);
}

}  // namespace
