// The equipment affixes one by one where a table does not fit (caps,
// revives, thorns, marks), the account passives of worn items, the moments
// of the default data, and whole fights with every item skill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/sim/hp_bar_base.h"
#include "battle_fixture.h"
#include "equipment_affix_rig.h"
#include "core/kernel/event_args.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_affix_registry.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;
using B = BattleBuffID;
using L = SkillLifecycleID;

// ------------------------------------------------------------ single behaviours

TEST_F(EquipmentAffixTest, ProofOfRadianceIsCappedAtTenTimesTheAttack) {
  // SetHp takes the maximum first and the current HP second. Both are 100 000 here, so 5 % of
  // either gives the same 5000.
  hero->HpComponent->SetHp(100000, 100000);
  hero->_realAtk = 500;
  Give("光辉之证蓝");
  DMGData plain;
  plain.Killer = hero;
  plain.DMG = 100;
  hero->BeforeBasicAttack(plain);
  EXPECT_FLOAT_EQ(plain.DMG, 5100) << "5 % of 100 000 HP, which is also the cap";
  // The blue skill stays held, so this blow tests the two colours together. Without the cap it
  // would come to 100 + 10 000 = 10 100.
  Give("光辉之证橙");
  DMGData capped;
  capped.Killer = hero;
  capped.DMG = 100;
  hero->BeforeBasicAttack(capped);
  EXPECT_FLOAT_EQ(capped.DMG, 5100) << "10 % would be 10 000; the cap of 10 x 500 holds";
}

// The hit steps that hand their blow to the basic-attack affixes first.
struct BlowCase {
  const char* name;
  // A plain function pointer, which the lambdas in the table convert to because they capture
  // nothing. The counter case reaches its opponent through h.Target.
  void (*strike)(PlayerInBattle& hero);
};
void PrintTo(const BlowCase& c, std::ostream* os) { *os << c.name; }

class EquipmentBlowTest : public EquipmentAffixTest, public ::testing::WithParamInterface<BlowCase> {};

// The two colours together add a tenth of 10 000 HP, and the rig's attack of 100 caps the bonus at
// 10 x 100 = 1000, so the share and the cap meet. The check asks only for more than 900, because
// the bonus is part of a blow whose own size each step works out for itself.
TEST_P(EquipmentBlowTest, TheDefenderTakesTheProofOfRadianceBonus) {
  Give("光辉之证蓝");
  Give("光辉之证橙");
  hero->HpComponent->SetHp(10000, 10000);
  // A deep HP pool keeps the monster alive through the blow, so the HP it loses is the whole
  // damage.
  monster->HpComponent->SetHp(100000, 100000);
  GetParam().strike(*hero);
  EXPECT_GT(100000 - monster->HpComponent->CurHp, 900) << "a tenth of the hero's 10 000 HP went into the blow";
}

INSTANTIATE_TEST_SUITE_P(Steps, EquipmentBlowTest,
                         ::testing::Values(BlowCase{"basic attack", [](PlayerInBattle& h) { h.BasicAttackHit(); }},
                                           BlowCase{"combo", [](PlayerInBattle& h) { h.ComboHit(); }},
                                           BlowCase{"counter",
                                                    [](PlayerInBattle& h) {
                                                      // CounterHit does not work out its own damage: the
                                                      // caller asks DMGCalculator first and hands the
                                                      // result in.
                                                      h.CounterHit(h.DMGCalculator.GetCounterDMG(h, *h.Target), true);
                                                    }}),
                         testsupport::NameField{});

TEST_F(EquipmentAffixTest, AThornStrikeIsNeverAnsweredByTheAttackersOwnThorns) {
  Give("河豚锤橙");
  // Give serves the hero alone, so the monster gains the skill directly. Both sides now hold
  // thorns, and the shields below let both sets act. If the strike were answered, a quarter of its
  // 25 would come back and leave the hero's shield at 393.75 instead of 400.
  monster->OnGet(GameEntry::Skill()->GetSkillData("河豚锤橙"), true);
  hero->HpComponent->RecoverShield(500);
  monster->HpComponent->RecoverShield(500);
  DMGData hit;
  hit.Killer = monster;
  hit.DMG = 100;
  hero->TakeDMG(hit);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 400) << "the hero took its hit once";
  EXPECT_FLOAT_EQ(monster->HpComponent->CurShield, 475) << "and struck back a quarter once";
}

TEST_F(EquipmentAffixTest, StarGauntletsSoftenTheHitThatTheHpBarTakesWhileTheShieldHolds) {
  Give("星星拳套红");
  hero->HpComponent->SetHp(kHp, kHp);
  hero->HpComponent->RecoverShield(1000);
  // With no attack behind the monster, the damage can only come from the hit's own DMG: 100 x 0.7
  // = 70.
  monster->_realAtk = 0;
  DMGData hit;
  hit.Killer = monster;
  hit.DMG = 100;
  // TakeDMG runs the whole path of a hit, so this also proves the order: the affix must have
  // lowered the damage before the shield is charged.
  hero->TakeDMG(hit);
  EXPECT_FLOAT_EQ(hero->HpComponent->CurShield, 930) << "70 of the 100 reached the shield";
}

TEST_F(EquipmentAffixTest, APoisonTickOnAShieldedHeroWithThePufferfishHammerStrikesNoOne) {
  Give("河豚锤橙");
  Give("河豚锤红");
  hero->HpComponent->SetHp(kHp, kHp);
  hero->HpComponent->RecoverShield(500);
  hero->AddPoison(3, 100);
  const float monsterHp = monster->HpComponent->CurHp;
  // The damage over time runs as a routine, so it has to be started and then stepped through some
  // frames before its effect can be read.
  engine::StartRoutine(hero, hero->ReduceDotDMG());
  StepFixedFrames(5);
  // This check gives the next one its meaning: a tick that never landed would leave the monster
  // unhurt as well.
  EXPECT_LT(hero->HpComponent->CurShield, 500) << "the tick landed";
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, monsterHp) << "no attacker to strike back at";
}

TEST_F(EquipmentAffixTest, TheThornsSparADeadAttacker) {
  Give("河豚锤橙");
  hero->HpComponent->RecoverShield(500);
  // Only the flag is set and the HP stays as it was, so thorns that ignored the flag would show as
  // 25 HP lost.
  monster->IsDead = true;
  DMGData hit;
  hit.Killer = monster;
  hit.DMG = 100;
  const float monsterHp = monster->HpComponent->CurHp;
  // The moment is fired directly, with the hero's shield untouched, so the dead attacker is the
  // only thing that holds the thorns back.
  hero->DoExecute(L::受击时, MakeEventArgs(&hit));
  EXPECT_FLOAT_EQ(monster->HpComponent->CurHp, monsterHp);
}

TEST_F(EquipmentAffixTest, BladeOfJudgementCountsEachMarkedTargetOnceAndTakesItBackWhenTheMarkGoes) {
  Give("裁决之刃红");
  const float base = hero->GetCurAttributeValue(A::连击率);
  DMGData hit;
  hit.Killer = hero;
  // Fires the moment alone, with no blow struck, so the monster comes through all the calls
  // unharmed and only its mark changes between them.
  auto attack = [&] { hero->DoExecute(L::普攻时, MakeEventArgs(&hit)); };
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base) << "no mark yet";
  monster->AddStateBuff(B::裁决之刃, 1);
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base + 15);
  // Another basic attack and then a combo hit meet the mark that is already counted. Counting it
  // again would give base + 30 or more.
  attack();
  hero->DoExecute(L::连击时, MakeEventArgs(&hit));
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base + 15) << "later hits on the same mark change nothing";
  // The rate is not expected to fall at this line. The next attack finds the mark gone and takes
  // the 15 back.
  monster->RemoveBuff(B::裁决之刃);
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base);
  // A further attack without a mark must not subtract a second time, which would leave base - 15.
  attack();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::连击率), base);
}

TEST_F(EquipmentAffixTest, RingOfJudgementRedFollowsTheSkillCritRateAtTwiceItsValue) {
  // The rate goes into the account's sheet after the rig has spawned the hero, so the gain below
  // has to read it from the account.
  GameEntry::PlayerData()->Sheet().Find(A::技能暴击率)->SetBattleData(10);
  const float dmg0 = hero->GetCurAttributeValue(A::技能暴击伤害);
  Give("审判之戒红");
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::技能暴击伤害) - dmg0, 20) << "twice the account's 10 when gained";
  Give("审判之戒蓝");
  hero->CurRounds = 1;
  hero->DoExecute(L::回合开始时);
  // The round start only queues the blue colour's step. TakeQueue runs it, the skill crit rate
  // rises by 10, and the red colour answers that change with 2 x 10 = 20.
  TakeQueue();
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::技能暴击伤害) - dmg0, 40) << "a 10-point stack adds 20 more";
  // The damage is an attribute too, so an affix that answered any change would add to itself here.
  // Only the 5 may arrive.
  hero->ChangeAttributeData(A::技能暴击伤害, 5);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::技能暴击伤害) - dmg0, 45)
      << "a change of the damage does not feed back";
}

TEST_F(EquipmentAffixTest, MeteorRingRedFollowsTheBasicCritRate) {
  const float dmg0 = hero->GetCurAttributeValue(A::普攻暴击伤害);
  // The rate is read rather than assumed, since it comes from the account. The gain adds twice
  // that rate, and the fall of 3 below must take back 2 x 3 = 6, so the ring follows downwards as
  // well as up.
  const float rate = GameEntry::PlayerData()->Sheet().Find(A::普攻暴击率)->BattleData();
  Give("陨石之戒红");
  hero->ChangeAttributeData(A::普攻暴击率, -3);
  EXPECT_FLOAT_EQ(hero->GetCurAttributeValue(A::普攻暴击伤害) - dmg0, 2 * rate - 6);
}

TEST_F(EquipmentAffixTest, InfiniteArmourRedHealsToFullOnceInTheHerosLife) {
  Give("无限战甲红");
  // 100 of 1000 HP lies below the affix's threshold. The hook is then called by hand, as it is
  // after the second fall.
  hero->HpComponent->SetHp(kHp, 100);
  hero->OnHpLessThanAt();
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, kHp);
  hero->HpComponent->SetHp(kHp, 100);
  hero->OnHpLessThanAt();
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, 100) << "never again for the same hero";
}

TEST_F(EquipmentAffixTest, TheRobeRevivesOnceAndTheSecondDeathIsADefeat) {
  Give("复活战袍蓝");
  Give("复活战袍橙");
  Give("复活战袍红");
  // The rig has already taken the revive attribute away. With this count at 0 as well, the robe
  // alone decides whether the hero stands up.
  hero->_reviveByAdsTimes = 0;
  const float def0 = hero->CurDef();
  // HP need not reach 0 for a death: CheckIsDead already acts on a rest below 1, and the waits
  // below take 1 as the sign of being alive again.
  hero->HpComponent->SetHp(kHp, 0.5f);
  hero->CheckIsDead();
  EXPECT_FALSE(hero->IsDead) << "the robe takes the death";
  // The revive plays out over frames, so it is waited for. 240 frames at 60 a second are the 4 s
  // allowed.
  ASSERT_TRUE(RunUntil([&] { return hero->HpComponent->CurHp >= 1; }, 240)) << "risen within 4 s";
  EXPECT_NEAR(hero->HpComponent->CurHp, 500, 1) << "half the HP with the orange colour";
  // The defence may arrive later than the HP, so it gets up to 60 frames more. The red colour adds
  // 0.25 x 10 = 2.5.
  ASSERT_TRUE(RunUntil([&] { return hero->CurDef() > def0; }, 60));
  EXPECT_FLOAT_EQ(hero->CurDef() - def0, 2.5f) << "a quarter of the base defence with the red colour";

  hero->HpComponent->SetHp(kHp, 0.5f);
  // All three colours are still held, so it is the spent revive, not a missing skill, that lets
  // this death through.
  hero->CheckIsDead();
  EXPECT_TRUE(hero->IsDead) << "spent for the rest of the run";
  // Two more seconds give a late revive the time to show itself before the HP is checked.
  StepFixedSeconds(2);
  EXPECT_LT(hero->HpComponent->CurHp, 1);
}

TEST_F(EquipmentAffixTest, TheRobeAloneRevivesWithAFifth) {
  Give("复活战袍蓝");
  hero->_reviveByAdsTimes = 0;
  hero->HpComponent->SetHp(kHp, 0.5f);
  hero->CheckIsDead();
  ASSERT_TRUE(RunUntil([&] { return hero->HpComponent->CurHp >= 1; }, 240));
  // A fifth of 1000, against the 500 that the orange colour brings in the case above.
  EXPECT_NEAR(hero->HpComponent->CurHp, 200, 1);
}

TEST_F(EquipmentAffixTest, TheInertMarkersChangeNothingOnTheHeroOrTheAccount) {
  // A copy, taken before the affixes are created, so a change made by Create would show as well as
  // one made by the wear hook.
  const auto before = hero->CurAttribute;
  std::vector<float> account;
  for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) account.push_back(row.RealData());
  // The affixes are put on one after the other and none is taken off, so what one of them added
  // would still be there in the final comparison.
  for (const char* name : {"初始怒气加50", "暴击伤害30", "电系伤害25", "飞刀伤害35", "天使弓红", "贪婪之眼橙"}) {
    auto affix = SkillAffixRegistry::Create(name);
    ASSERT_NE(affix, nullptr) << name;
    affix->OnSetEquipment();
  }
  std::vector<float> after;
  for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) after.push_back(row.RealData());
  EXPECT_EQ(after, account);
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(hero->CurAttribute[i].BattleData(), before[i].BattleData()) << before[i].ID;
}

// ------------------------------------------------------------ account passives

struct PassiveCase {
  const char* name;
  const char* affix;  // carried by the skill of the same name
  const char* item;   // an item one of whose quality slots grants that skill
  // The row need not carry the affix's name: 冰刺伤害25 raises 冰系伤害, and 燃烧伤害35 raises 火系伤害.
  A attr;
  // In the unit of the row itself: 25 for 减伤, but 0.15 for 护盾加成, where the bonus is a fraction.
  float amount;
};
void PrintTo(const PassiveCase& c, std::ostream* os) { *os << c.name; }

class EquipmentPassiveTest : public EquipmentAffixTest, public ::testing::WithParamInterface<PassiveCase> {
 protected:
  // All account rows in table order. Two snapshots can be compared element by element, with no
  // tolerance.
  static std::vector<double> Sheet() {
    std::vector<double> values;
    for (const AttributeData& row : GameEntry::PlayerData()->AttributeDatas()) values.push_back(row.RealData());
    return values;
  }
  // The result of Find is used unchecked, so the id must have a row in the sheet.
  static float Real(A id) { return GameEntry::PlayerData()->Sheet().Find(id)->RealData(); }
};

TEST_P(EquipmentPassiveTest, WearingAddsTheAmountAndTakingOffRestoresTheSheetExactly) {
  const PassiveCase& c = GetParam();
  // The affix on its own, as the wear hook runs it on a fresh instance.
  SkillLifecycleData row;
  row.ID = IdName(L::装备穿戴时);
  // The entry starts with nothing but an ID. It is fetched from the row again after Init instead
  // of through this pointer, so the test works with whatever instance the row then holds.
  auto listed = std::make_shared<SkillAffixEffectData>();
  listed->ID = c.affix;
  row.SkillAffixEffectDatas.push_back(listed);
  row.Init(c.affix, 1);
  ASSERT_EQ(row.SkillAffixEffectDatas.size(), 1u);
  SkillAffixEffectData& affix = *row.SkillAffixEffectDatas[0];
  // The whole sheet is kept, not just the tested row. An affix that touches another row, or leaves
  // a rounding rest behind, fails the exact comparison after the unload.
  const auto start = Sheet();
  const float v0 = Real(c.attr);
  affix.OnSetEquipment();
  EXPECT_FLOAT_EQ(Real(c.attr) - v0, c.amount);
  affix.OnUnloadEquipment();
  EXPECT_EQ(Sheet(), start);

  // The item worn at its highest quality and taken off again.
  auto item = DM().GetEquipmentData(std::string_view(c.item));
  ASSERT_NE(item, nullptr);
  // Checks the table before the wear test: without a slot that grants this passive, the rise
  // measured below would come from something else.
  bool carried = false;
  for (const std::string* slot :
       {&item->GreenSkillID, &item->BlueSkillID, &item->PurpleSkillID, &item->GoldSkillID, &item->RedSkillID})
    carried = carried || *slot == c.affix;
  EXPECT_TRUE(carried) << c.item << " has no slot of " << c.affix;
  auto owned = GameEntry::Equipment()->GetNewEquipment(*item, 14);
  owned->DoEquip();
  // At least the amount, not exactly, because other slots of the item can raise the same row. 生命符石
  // grants both 全局生命15 and 全局生命25, so its rise can reach 15 + 25 = 40. The 1e-4 absorbs float
  // rounding.
  EXPECT_GE(Real(c.attr) - v0, c.amount - 1e-4f);
  owned->DoUnEquip();
  EXPECT_EQ(Sheet(), start);
}

// Affixes and items are looked up by these names at run time, so after a rename in the tables the
// case fails at the null check or the slot check.
INSTANTIATE_TEST_SUITE_P(Passives, EquipmentPassiveTest,
                         ::testing::ValuesIn(std::vector<PassiveCase>{
                             PassiveCase{"global attack 10", "全局攻击10", "红耀戒指", A::全局攻击力百分比, 10},
                             PassiveCase{"global attack 15", "全局攻击15", "术法之戒", A::全局攻击力百分比, 15},
                             PassiveCase{"global attack 25", "全局攻击25", "银鳞胸甲", A::全局攻击力百分比, 25},
                             PassiveCase{"global HP 10", "全局生命10", "霜风号角", A::全局生命值百分比, 10},
                             PassiveCase{"global HP 15", "全局生命15", "生命符石", A::全局生命值百分比, 15},
                             PassiveCase{"global HP 25", "全局生命25", "生命符石", A::全局生命值百分比, 25},
                             PassiveCase{"ice spike damage 25", "冰刺伤害25", "寒冰泡泡", A::冰系伤害, 25},
                             PassiveCase{"counter damage 30", "反击伤害30", "守护指环", A::反击伤害, 30},
                             PassiveCase{"rage skill damage 35", "怒气技伤害35", "开天斧", A::怒气技伤害, 35},
                             PassiveCase{"skill damage 25", "技能伤害25", "勇士长刀", A::技能伤害, 25},
                             PassiveCase{"skill damage 35", "技能伤害35", "审判之戒", A::技能伤害, 35},
                             PassiveCase{"fire damage 25", "火系伤害25", "天火之戒", A::火系伤害, 25},
                             PassiveCase{"burn damage 35", "燃烧伤害35", "辣椒双节棍", A::火系伤害, 35},
                             PassiveCase{"combo damage 30", "连击伤害30", "双节棍", A::连击伤害, 30},
                             PassiveCase{"lightning damage 35", "闪电伤害35", "电蚊拍", A::电系伤害, 35},
                             PassiveCase{"proof of radiance red", "光辉之证红", "光辉之证", A::减伤, 25},
                             PassiveCase{"star gauntlets orange", "星星拳套橙", "星星拳套", A::护盾加成, 0.15f},
                             PassiveCase{"shadow lance orange", "暗影长枪橙", "暗影长枪", A::汲取生命概率, 15},
                             PassiveCase{"shadow lance red", "暗影长枪红", "暗影长枪", A::回复效果, 30},
                             PassiveCase{"blade of judgement green", "裁决之刃绿", "裁决之刃", A::连击伤害, 45},
                             PassiveCase{"sky rending sword orange", "裂空剑橙", "裂空剑", A::剑气伤害, 60},
                             PassiveCase{"eye of greed red", "贪婪之眼红", "贪婪之眼", A::增伤, 25}}),
                         testsupport::NameField{});

TEST_F(EquipmentAffixTest, AQualityRiseFromNineToTenAddsTheRedPassiveAndAFallRemovesIt) {
  auto row = DM().GetEquipmentData(std::string_view("光辉之证"));
  ASSERT_NE(row, nullptr);
  auto item = GameEntry::Equipment()->GetNewEquipment(*row, 9);
  const float v0 = GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData();
  item->DoEquip();
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData(), v0) << "no red slot at 9";
  // The level changes inside the callback while the item stays worn. The sheet has to follow
  // without another DoEquip.
  item->OnValueChanged([&] { item->SetQualityLv(10); });
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData(), v0 + 25);
  // The way back must remove exactly the 25 that the rise added, still without taking the item
  // off.
  item->OnValueChanged([&] { item->SetQualityLv(9); });
  EXPECT_FLOAT_EQ(GameEntry::PlayerData()->Sheet().Find(A::减伤)->RealData(), v0);
}

TEST_F(EquipmentAffixTest, TheStarGauntletsShieldBonusMakesEveryShieldFifteenPercentLarger) {
  auto affix = SkillAffixRegistry::Create("星星拳套橙");
  ASSERT_NE(affix, nullptr);
  // The bonus goes to the account first and a new hero is spawned after it, since the rig's own
  // hero was built without it.
  affix->OnSetEquipment();
  PlayerInBattle* worn = SpawnHero({.hp = kHp});
  ASSERT_NE(worn, nullptr);
  // The argument is a percentage of the maximum HP: 10 % of 1000 is 100, and the bonus of 0.15
  // makes it 115.
  worn->RecoveryShield(10);
  EXPECT_FLOAT_EQ(worn->HpComponent->CurShield, 115);
  // The affix changed the account and not the hero, so the bonus has to be taken off there.
  affix->OnUnloadEquipment();
}

// ------------------------------------------------------------ the default data

// The moments at which each battle class acts; a class in a row of any
// other moment would never act.
const std::map<std::string, std::set<L>>& BattleMoments() {
  // Built once, on the first call. The keys are affix IDs, matched against affix->ID below, and
  // not skill names. A set with several moments allows the affix in any of them.
  static const std::map<std::string, std::set<L>> moments = [] {
    std::map<std::string, std::set<L>> m;
    for (const char* n :
         {"天火之戒蓝", "守护指环紫", "审判之戒蓝", "陨石之戒蓝", "红耀戒指紫", "术法之戒紫", "海洋之心蓝",
          "每回合打出一道掌法", "每回合释放1道火焰波", "每回合释放1道闪电", "裁决之刃橙", "无限战甲蓝"})
      m[n] = {L::回合开始时};
    m["布质外衣紫"] = {L::回合结束时};
    // These two act in two steps: on the gain they take up the crit rate as it stands, and on an
    // attribute change they follow it.
    m["审判之戒红"] = m["陨石之戒红"] = {L::获得技能时, L::属性改变时};
    m["无限战甲红"] = m["隐士斗篷紫"] = {L::血量首次小于指定百分百时};
    m["复活战袍蓝"] = {L::获得技能时, L::死亡时};
    for (const char* n : {"光辉之证蓝", "寒冰泡泡紫", "暗影长枪绿", "生命符石紫", "回复10怒气", "裁决之刃红"})
      m[n] = {L::普攻时};
    m["贪婪之眼蓝"] = {L::普攻时, L::结算伤害时};
    for (const char* n : {"勇士长刀紫", "流浪长弓红", "铁甲弓绿", "马桶弓红"}) m[n] = {L::普攻暴击时};
    for (const char* n : {"勇士铁剑红", "裂空剑绿"}) m[n] = {L::连击时};
    for (const char* n : {"指虎红", "星星拳套绿", "河豚锤绿", "红缨枪红"}) m[n] = {L::反击时};
    for (const char* n : {"双节棍红", "巨人锤红", "开天斧红", "开天斧蓝"}) m[n] = {L::释放怒气技时};
    m["回复生命5"] = {L::释放怒气技时, L::击败敌人时};
    m["铁甲弓红"] = {L::触发飞刀时};
    for (const char* n : {"河豚锤橙", "银鳞胸甲紫"}) m[n] = {L::受击时};
    for (const char* n : {"星星拳套红", "时空怀表蓝", "霜风号角紫", "辣椒双节棍红"}) m[n] = {L::结算伤害时};
    return m;
  }();
  return moments;
}

TEST_F(EquipmentAffixTest, EveryBattleAffixOfTheItemsSitsInAMomentItActsOnOfASkillAnItemGrants) {
  // The skills the items grant, by quality slot.
  std::set<std::string> granted;
  for (const EquipmentData& row : DM().GetAllEquipmentData())
    for (const std::string* slot :
         {&row.GreenSkillID, &row.BlueSkillID, &row.PurpleSkillID, &row.GoldSkillID, &row.RedSkillID})
      if (!slot->empty()) granted.insert(*slot);
  // For each affix, the moments of the rows it was found in, gathered over all granted skills.
  std::map<std::string, std::set<L>> seen;
  for (const auto& skill : GameEntry::Skill()->SkillDatas) {
    // A skill that no item grants is left out, so its rows can neither satisfy nor fail the check
    // on behalf of an item.
    if (!granted.contains(skill->ID)) continue;
    for (const auto& lc : skill->GetSkillStats(1).SkillLifecycleDatas)
      for (const auto& affix : lc.SkillAffixEffectDatas) seen[affix->ID].insert(lc.LifecycleID());
  }
  for (const auto& [name, moments] : BattleMoments()) {
    // Asserted first, because seen.at throws for a missing name.
    ASSERT_TRUE(seen.contains(name)) << name << " is on no skill an item grants";
    // The check runs one way: each moment found must be allowed, while an allowed moment may go
    // unused.
    for (L m : seen.at(name)) EXPECT_TRUE(moments.contains(m)) << name << " sits in " << IdName(m);
  }
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// ------------------------------------------------------------ whole fights

class EquipmentFightTest : public BattleFixture {
 protected:
  // The restore belongs here and not at the end of the test, because a failed assertion leaves the
  // test early with the console still quiet.
  void TearDown() override {
    engine::log::SetConsoleLevel(engine::log::Level::Info);
    BattleFixture::TearDown();
  }
};

TEST_F(EquipmentFightTest, AHeroHoldingEveryItemSkillFinishesEverySeededFight) {
  // A vector with a search, so the skills keep the order of the table and one granted by several
  // items is gained once.
  std::vector<std::string> skills;
  for (const EquipmentData& row : GameEntry::Data()->GetAllEquipmentData())
    for (const std::string* slot :
         {&row.GreenSkillID, &row.BlueSkillID, &row.PurpleSkillID, &row.GoldSkillID, &row.RedSkillID})
      if (!slot->empty() && std::find(skills.begin(), skills.end(), *slot) == skills.end()) skills.push_back(*slot);
  engine::log::SetConsoleLevel(engine::log::Level::Error);
  // Counters that crit queue knives and ice spikes, and the robe revives.
  int won = 0, lost = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    // Seeded before the spawns, because the stats below come from the same generator. Braced
    // initialisers run left to right, so the HP is drawn before the attack and a seed repeats its
    // fight.
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    PlayerInBattle* hero = SpawnHero({.hp = static_cast<float>(engine::Random::Range(500, 3000)),
                                      .atk = static_cast<float>(engine::Random::Range(50, 300)),
                                      .def = 10,
                                      .maxRound = 15});
    ASSERT_NE(hero, nullptr);
    for (const std::string& name : skills) hero->OnGet(GameEntry::Skill()->GetSkillData(name), true);
    // Odd seeds give two monsters and even seeds one: seed 1 gives 1 + 1 = 2, seed 2 gives 1 + 0 =
    // 1.
    const int count = 1 + seed % 2;
    std::vector<MonsterBase*> monsters;
    std::vector<MonsterBase*> reports;
    for (int i = 0; i < count; ++i)
      monsters.push_back(SpawnMonster(i ? "UIMonster_XiYiBing" : "UIMonster_LaoHu",
                                      {.hp = static_cast<float>(engine::Random::Range(2000, 20000)),
                                       .atk = static_cast<float>(engine::Random::Range(100, 4000)),
                                       .def = 5}));
    hero->Target = hero->Next = monsters.front();
    hero->CurTargets.assign(monsters.begin(), monsters.end());
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      MonsterBase* m = monsters[i];
      m->Target = hero;
      // Next forms a ring: hero, first monster, second monster if there is one, then the hero
      // again. The cast gives both arms of the conditional a common type.
      m->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : hero;
      // With two monsters, 1 - i picks the opposite index: 0 gives 1, and 1 gives 0.
      m->Other = monsters.size() == 2 ? monsters[1 - i] : nullptr;
      // The callback holds a reference to reports, which lives for one pass of the loop. The
      // monsters are recycled at the end of the same pass.
      m->_onDead = [&reports](MonsterBase* dead) { reports.push_back(dead); };
    }
    // Created before DoFight, so that a defeat early in the fight is not missed.
    testsupport::EventLog over(EventID::GameOver);
    engine::log::Capture logs;
    hero->DoFight(true);
    for (MonsterBase* m : monsters) m->DoFight(false);
    // A fight ends when every monster has reported its death or the game-over event has come. The
    // limit of 60 x 900 = 54 000 frames is 900 s of fight.
    if (!RunUntil([&] { return reports.size() == monsters.size() || !over.events.empty(); }, 60 * 900)) {
      std::string tail;
      const auto& entries = logs.Entries();
      // Keeps the last 150 lines. The size is compared first because the subtraction is unsigned
      // and would wrap with fewer entries.
      for (std::size_t i = entries.size() > 150 ? entries.size() - 150 : 0; i < entries.size(); ++i)
        tail += entries[i].message + "\n";
      FAIL() << "seed " << seed << " did not end; its last lines:\n" << tail;
    }
    (over.events.empty() ? won : lost) += 1;
    hero->RecycleSelf(true);
    for (MonsterBase* m : monsters) m->RecycleSelf(true);
  }
  // Both outcomes must occur among the 40 seeds. Otherwise the stat ranges have drifted so far
  // that one way of ending a fight is no longer exercised.
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
}

TEST_F(EquipmentFightTest, AFighterKilledWhilePausedKeepsItsDeathWhenResumed) {
  // A counter's follow-up (knives of a crit) kills the fighter the counter
  // paused; the counter's end then resumes it.
  MonsterBase* monster = SpawnMonster("UIMonster_LaoHu", {.hp = 100});
  ASSERT_NE(monster, nullptr);
  EnterFight(*monster);
  monster->StopAction();
  monster->IsDead = true;
  monster->PlayAnim("die", false);
  // The order is the point: the death falls between the stop and the resume. ContinueAction has to
  // clear IsStop and still leave the running animation alone.
  monster->ContinueAction();
  EXPECT_FALSE(monster->IsStop);
  EXPECT_EQ(monster->CurAnimName(), "die") << "the death animation, whose end ends the fight, goes on";
}

}  // namespace
}  // namespace battletest
