// The lists kept beside the affix table: the affixes whose class is still a
// stand-in, and the markers, which override no hook and change nothing of
// their fighter or of the account whatever moment fires them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/affixes/pending_affixes.h"
#include "battle/sim/affixes/skill_affix_table.h"
#include "battle_fixture.h"
#include "data/formulas/dmg_data.h"
#include "data/skills/skill_affix_registry.h"
#include "data/skills/skill_lifecycle_data.h"

namespace battletest {
namespace {

bool IsAffixName(std::string_view name) {
  const auto id = ParseId<SkillAffixEffectID>(name);
  return (id && *id != SkillAffixEffectID::None) || name == SkillAffixRegistry::kStanceName;
}

bool IsStandIn(std::string_view name) {
  auto made = SkillAffixRegistry::Create(name);
  return made && dynamic_cast<PendingAffix*>(made.get()) != nullptr;
}

using AffixListsTest = BattleFixture;

TEST_F(AffixListsTest, ThePendingListNamesExactlyTheStandInsAndNoneIsLeft) {
  const auto pending = PendingSkillAffixes();
  const std::set<std::string_view> listed(pending.begin(), pending.end());
  // A set drops repeats, so the sizes differ as soon as one name occurs twice.
  EXPECT_EQ(listed.size(), pending.size()) << "a name listed twice";
  std::string names;
  for (std::string_view n : pending) {
    EXPECT_TRUE(IsAffixName(n)) << n;
    names += std::string(names.empty() ? "" : ", ") + std::string(n);
  }
  for (const SkillAffixRegistry::Entry& e : SkillAffixTable())
    EXPECT_EQ(IsStandIn(e.name), listed.count(e.name) == 1) << e.name;
  // Every affix is built: a stand-in left behind would make its skills do nothing.
  EXPECT_TRUE(pending.empty()) << "still stand-ins: " << names;
}

// Every payload a moment's hook can read, with nothing behind the pointers
// that a marker could act on.
SkillArgs PayloadOf(SkillLifecycleID id, DMGData& hit, CharacterBase* fighter) {
  switch (id) {
    case SkillLifecycleID::连击时:
    case SkillLifecycleID::反击时:
    case SkillLifecycleID::普攻时:
    case SkillLifecycleID::受击时:
    case SkillLifecycleID::反击前:
    case SkillLifecycleID::技能释放后: return MakeEventArgs(&hit);
    case SkillLifecycleID::结算伤害时: return MakeEventArgs(&hit, fighter);
    case SkillLifecycleID::属性改变时: return MakeEventArgs(AttributeID::暴击率, 5.0f);
    // The cast gives the null its pointer type, which a bare nullptr would not carry into the
    // payload.
    case SkillLifecycleID::释放怒气技时: return MakeEventArgs(static_cast<EquipmentData*>(nullptr));
    case SkillLifecycleID::宠物回合时: return MakeEventArgs(static_cast<PetBase*>(nullptr));
    case SkillLifecycleID::神器攻击时: return MakeEventArgs(static_cast<ArtifactBase*>(nullptr));
    default: return {};
  }
}

struct Snapshot {
  std::vector<float> fight, account;
  float hp, maxHp, shield, atk, def;
  int rage;
  // Compares every member, the floats exactly and the vectors row by row, so even a tiny drift
  // counts as a change.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const PlayerInBattle& hero) {
  Snapshot s{};
  for (const AttributeData& row : hero.CurAttribute) s.fight.push_back(row.BattleData());
  for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) s.account.push_back(row.RealData());
  s.hp = hero.HpComponent->CurHp;
  s.maxHp = hero.HpComponent->MaxHp;
  s.shield = hero.HpComponent->CurShield;
  s.atk = hero.CurAtk();
  s.def = hero.CurDef();
  s.rage = hero.RageValue;
  return s;
}

TEST_F(AffixListsTest, MarkersAreAffixesWithAClassThatChangeNothingAtAnyMoment) {
  const auto markers = MarkerSkillAffixes();
  const std::set<std::string_view> distinct(markers.begin(), markers.end());
  EXPECT_EQ(distinct.size(), markers.size()) << "a marker listed twice";
  EXPECT_EQ(markers.size(), 69u);

  PlayerInBattle* hero = SpawnHero({.hp = 1000, .shield = 50});
  ASSERT_NE(hero, nullptr);
  EnterFight(*hero);
  hero->HpComponent->SetHp(1000, 600);
  // Taken once, after all the setup; any later change to the hero's health or sheet outside the
  // markers would fail every comparison.
  const Snapshot before = Take(*hero);
  DMGData hit;
  hit.DMG = 100;
  for (std::string_view name : markers) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(IsAffixName(name));
    ASSERT_TRUE(SkillAffixRegistry::Contains(name)) << "no class: 未实现 would be logged";
    // Starts at 1 and includes the count itself, so the value 0 is never fired.
    for (int m = 1; m <= IdCount<SkillLifecycleID>(); ++m) {
      const auto moment = static_cast<SkillLifecycleID>(m);
      SkillLifecycleData row;
      row.ID = std::string(IdName(moment));
      // A new instance for each moment, so nothing one moment leaves in the object can hide or
      // cause an effect in the next.
      auto marker = SkillAffixRegistry::Create(name);
      ASSERT_NE(marker, nullptr);
      marker->ID = std::string(name);
      marker->Init(hero, row);
      marker->DoExecute(PayloadOf(moment, hit, hero));
    }
    // The account hooks run on unbound instances.
    auto account = SkillAffixRegistry::Create(name);
    account->OnSetEquipment();
    account->OnUnloadEquipment();
    // Gives effects that act only on a later frame a chance to show before the comparison.
    StepFixedFrames(2);
    EXPECT_EQ(Take(*hero), before);
    // The payload holds a pointer to this hit, so a marker could alter the damage without touching
    // the hero.
    EXPECT_EQ(hit.DMG, 100);
  }
}

}  // namespace
}  // namespace battletest
