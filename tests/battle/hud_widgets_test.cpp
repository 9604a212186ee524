// The battle HUD on fighters built by the rig: the HP bar (the store of HP
// and shield, its fills and trail), the buff icons, the floating numbers,
// the skill icons and popup.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/hud/ui_buff_info.h"
#include "battle/hud/ui_damage_item.h"
#include "battle/hud/ui_get_skill_item.h"
#include "battle/hud/ui_hp_component.h"
#include "battle/hud/ui_skill_icon_item.h"
#include "battle/sim/buff_data.h"
#include "battle_fixture.h"
#include "core/kernel/event_manager.h"
#include "core/format/util_extension.h"
#include "core/localization/localization_manager.h"
#include "engine/scene/rect_transform.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// Gives null when the fighter has no HP component or one of another type; the fighter itself must
// not be null.
UIHpComponent* BarOf(CharacterBase* fighter) { return dynamic_cast<UIHpComponent*>(fighter->HpComponent); }

// Counts ChangeAttribute for attack.
class AttackEvents : public BehaviourEx {
 public:
  int count = 0;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::ChangeAttribute>; }

 protected:
  void DoEvent(int, const EventArgs& args) override {
    // The first argument of ChangeAttribute is the attribute's ID. any_cast throws if the sender
    // packs another type there, so the sender and this handler must agree on it.
    if (std::any_cast<AttributeID>(args[0]) == AttributeID::攻击力) ++count;
  }
};

// ---- HP bar

struct FillCase {
  const char* name;
  float maxHp, curHp, shield;
  // Fractions of the whole bar. The shield's fill is measured from the left edge, so it includes
  // the part covered by the HP.
  float wantHp, wantShield;
};

class HpBarFillTest : public BattleFixture, public ::testing::WithParamInterface<FillCase> {};

// The HP takes curHp / maxHp and the shield adds shield / (2 * maxHp) behind it. If the sum passes
// 1, the shield ends at 1 and the HP fill gives way, so the shield's visible width stays right.
// Without a shield its fill is 0, not the HP's.
TEST_P(HpBarFillTest, TheShieldIsDrawnAtHalfScaleAndKeepsItsWidthAtTheEnd) {
  const FillCase& c = GetParam();
  PlayerInBattle* hero = SpawnHero({.hp = c.maxHp});
  ASSERT_NE(hero, nullptr);
  UIHpComponent* bar = BarOf(hero);
  ASSERT_NE(bar, nullptr);
  bar->Init(c.maxHp, c.curHp, c.shield, 0, true, hero);
  EXPECT_NEAR(bar->imgHp->fillAmount(), c.wantHp, 1e-5);
  EXPECT_NEAR(bar->imgShield->fillAmount(), c.wantShield, 1e-5);
  EXPECT_EQ(bar->txtHp->text(), UtilExtension::float2String(c.curHp));
  // A refresh with the same values draws the same bar.
  bar->RefreshComponent(c.curHp, c.shield);
  // In the overflowing case the HP fill was pushed back from 0.8 to 0.7; a refresh that worked
  // from the drawn fill instead of the values would push it again.
  EXPECT_NEAR(bar->imgHp->fillAmount(), c.wantHp, 1e-5);
  EXPECT_NEAR(bar->imgShield->fillAmount(), c.wantShield, 1e-5);
}

// First row: 0.8 + 0.3 = 1.1, so the shield fills to 1 and the HP is drawn at 1 - 0.3 = 0.7.
// Second row: 0.4 + 0.1 = 0.5, which fits, so the HP stays at 0.4. The fourth row, 0.5 + 0.5,
// lands exactly on 1 and must not move the HP.
INSTANTIATE_TEST_SUITE_P(Cases, HpBarFillTest,
                         ::testing::Values(FillCase{"1000 800 and a 600 shield", 1000, 800, 600, 0.7f, 1},
                                           FillCase{"the shield follows the HP", 1000, 400, 200, 0.4f, 0.5f},
                                           FillCase{"no shield", 1000, 800, 0, 0.8f, 0},
                                           FillCase{"a shield just reaching the end", 1000, 500, 1000, 0.5f, 1},
                                           FillCase{"empty", 1000, 0, 0, 0, 0}),
                         testsupport::NameField{});

TEST_F(BattleFixture, AHitTakesTheShieldFirstAndTheHeroAttackFollowsIt) {
  PlayerInBattle* hero = SpawnHero(
      {.hp = 1000, .atk = 100, .shield = 200, .stats = {{AttributeID::护盾转化35攻击力, 0.1f}}});
  ASSERT_NE(hero, nullptr);
  // Added after the spawn, so that attack changes announced while the hero is built are not
  // counted.
  auto* events = stage()->AddComponent<AttackEvents>();
  UIHpComponent* bar = BarOf(hero);
  // The shield of 200 absorbs its part of the 300 and the remaining 100 comes off the HP: 1000 -
  // 100 = 900.
  bar->TakeDMG(300);
  EXPECT_FLOAT_EQ(bar->CurShield, 0);
  EXPECT_FLOAT_EQ(bar->CurHp, 900);
  // One announcement for the whole hit, though both the shield and the HP changed.
  EXPECT_EQ(events->count, 1);
  // With the shield at 0 its conversion adds nothing, so the attack is back at the plain 100.
  EXPECT_FLOAT_EQ(hero->CurAtk(), 100);
  // The trail starts where the HP was and shrinks to it in 0.15 s.
  EXPECT_NEAR(bar->imgDMG->fillAmount(), 1.0f, 1e-5);
  // 0.2 s is longer than the trail's run, so it must have come to rest on the HP fill of 0.9.
  StepSeconds(0.2);
  EXPECT_NEAR(bar->imgDMG->fillAmount(), 0.9f, 1e-4);
  EXPECT_NEAR(bar->imgHp->fillAmount(), 0.9f, 1e-5);
}

TEST_F(BattleFixture, HpAndShieldStayWithinTheirBounds) {
  MonsterBase* monster = SpawnMonster("UIMonster_XiYiBing", {.hp = 1000});
  ASSERT_NE(monster, nullptr);
  UIHpComponent* bar = BarOf(monster);
  // More than the full 1000, so the HP stops at 0 instead of reaching -500, and the text follows
  // the bounded value.
  bar->TakeDMG(1500);
  EXPECT_FLOAT_EQ(bar->CurHp, 0);
  EXPECT_EQ(bar->txtHp->text(), "0");
  // Healing works from 0 as well; the bar itself does not treat an empty state as final.
  bar->RecoverHp(5000);
  EXPECT_FLOAT_EQ(bar->CurHp, 1000);
  bar->RecoverShield(2500);
  EXPECT_FLOAT_EQ(bar->CurShield, 1000) << "a shield is cut to the maximum";
  bar->ResetShield();
  EXPECT_FLOAT_EQ(bar->CurShield, 0);
  EXPECT_FLOAT_EQ(bar->imgShield->fillAmount(), 0);
}

TEST_F(BattleFixture, AMonsterWithoutRageHidesItsRageBar) {
  MonsterBase* monster = SpawnMonster("UIMonster_XiYiBing", {.hp = 100, .hasRage = false});
  PlayerInBattle* hero = SpawnHero({.hp = 100});
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(hero, nullptr);
  // Asked through the hierarchy, so it holds whether the image or one of its parents is switched
  // off. The hero is the counterpart that still shows its bar.
  EXPECT_FALSE(BarOf(monster)->imgRage->gameObject()->activeInHierarchy());
  EXPECT_TRUE(BarOf(hero)->imgRage->gameObject()->activeInHierarchy());
}

// ---- Buff icons

TEST_F(BattleFixture, ASecondStackOnlyUpdatesItsIconsCount) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  UIHpComponent* bar = BarOf(hero);
  BuffData poison(BattleBuffID::中毒, 0, 0);
  BuffData marker(BattleBuffID::战意, 0, 0);
  // The stack has to be there before the icon is made, since the icon settles at that moment
  // whether it shows a count.
  poison.Add(1, 1);
  bar->AddBuff(&poison);
  bar->AddBuff(&marker);  // no stacks: its count never shows
  ASSERT_EQ(bar->Buffs.size(), 2u);
  // The pointer is kept over the second AddBuff: the new count must appear on this same icon, not
  // on a replacement.
  UIBuffInfo* icon = bar->Buffs[0];
  EXPECT_TRUE(icon->txtCount->gameObject()->activeSelf());
  EXPECT_EQ(icon->txtCount->text(), "1");
  poison.Add(2, 1);
  // The marker now has stacks as well, yet its count must stay hidden.
  marker.Add(2, 2);
  bar->AddBuff(&poison);
  bar->AddBuff(&marker);
  ASSERT_EQ(bar->Buffs.size(), 2u);
  EXPECT_EQ(icon->txtCount->text(), "2");
  EXPECT_FALSE(bar->Buffs[1]->txtCount->gameObject()->activeSelf()) << "decided when the icon was made";
  // Takes the entry out of the list and gives the icon back to its pool; the marker's icon stays.
  bar->RemoveBuff(&poison);
  ASSERT_EQ(bar->Buffs.size(), 1u);
  EXPECT_TRUE(icon->IsInPool());
  // Removing a buff that has no icon changes nothing, and above all does not take the marker's.
  bar->RemoveBuff(&poison);
  EXPECT_EQ(bar->Buffs.size(), 1u);
}

TEST_F(BattleFixture, AFighterTakenAgainStartsWithoutTheIconsOfItsLastFight) {
  MonsterBase* monster = SpawnMonster("UIMonster_XiYiBing");
  ASSERT_NE(monster, nullptr);
  BuffData poison(BattleBuffID::中毒, 0, 0);
  poison.Add(1, 1);
  BarOf(monster)->AddBuff(&poison);
  UIBuffInfo* icon = BarOf(monster)->Buffs.at(0);
  // Recycled with the icon still on the bar, so the bar has to return it without a RemoveBuff.
  monster->RecycleSelf(true);
  EXPECT_TRUE(icon->IsInPool());
  MonsterBase* again = SpawnMonster("UIMonster_XiYiBing");
  // The same object must come back, or an empty list would say nothing about the clean-up.
  ASSERT_EQ(again, monster);
  EXPECT_TRUE(BarOf(again)->Buffs.empty());
  BarOf(again)->AddBuff(&poison);
  ASSERT_EQ(BarOf(again)->Buffs.size(), 1u);
  // The icon keeps the address of the buff data, so the data has to outlive the icon's use.
  EXPECT_EQ(BarOf(again)->Buffs[0]->Data, &poison);
}

// ---- Floating numbers

struct NumberCase {
  const char* name;
  bool crit;
  DMGColor color;
  float wantFont;
  engine::Color wantColor;
  bool scattered;
};

class DamageNumberTest : public BattleFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DamageNumberTest, ANumberShowsItsKindAndGoesBackToItsPoolAfterEightTenths) {
  const NumberCase& c = GetParam();
  MonsterBase* monster = SpawnMonster("UIMonster_XiYiBing");
  ASSERT_NE(monster, nullptr);
  // Made under the figure on purpose: ShowDMG is expected to move it up to the figure's parent.
  auto* item = GameEntry::Pool()->CreateObj<UIDamageItem>(monster->SpAnim->transform());
  ASSERT_NE(item, nullptr);
  // Read before the number is shown, as the fixed point for the exact and the scattered placement.
  const engine::Vec3 top = monster->_topBonePos->position();
  DMGData hit;
  hit.DMG = 12345;
  hit.IsCrit = c.crit;
  item->ShowDMG(1, top, hit, c.color);
  EXPECT_EQ(item->txtDMG->fontSize(), c.wantFont);
  const engine::Color shown = item->txtDMG->color();
  EXPECT_NEAR(shown.r, c.wantColor.r, 1e-3);
  EXPECT_NEAR(shown.g, c.wantColor.g, 1e-3);
  EXPECT_NEAR(shown.b, c.wantColor.b, 1e-3);
  // 12345 / 1000 = 12.345, shown with two decimals as 12.34 and not as 12.35.
  EXPECT_EQ(item->txtDMG->text(), "12.34K");
  EXPECT_EQ(item->imgCrit->gameObject()->activeSelf(), c.crit);
  const engine::Vec3 at = item->transform()->position();
  // A shift on one axis is enough; the other may happen to stay the same.
  if (c.scattered) EXPECT_TRUE(at.x != top.x || at.y != top.y);
  else EXPECT_TRUE(at.x == top.x && at.y == top.y) << "shown exactly at the top bone";
  EXPECT_EQ(item->transform()->parent(), monster->SpAnim->transform()->parent()) << "lifted out of the figure";

  // The two steps bracket the lifetime of 0.8 s: still out at 0.75 s, back in the pool by 0.85 s.
  StepSeconds(0.75);
  EXPECT_FALSE(item->IsInPool());
  EXPECT_GT(item->transform()->position().y, at.y) << "it rises";
  StepSeconds(0.1);
  EXPECT_TRUE(item->IsInPool());
}

// Shared by both critical rows, because a critical hit overrides the colour of its damage kind,
// fire included.
const engine::Color kRed{255 / 255.0f, 48 / 255.0f, 44 / 255.0f, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, DamageNumberTest,
    ::testing::Values(
        NumberCase{"a critical hit is big and red", true, DMGColor::Physics, 90, kRed, false},
        NumberCase{"a critical burn is red too", true, DMGColor::Fire, 90, kRed, false},
        NumberCase{
            "a burn in its colour", false, DMGColor::Fire, 70, {255 / 255.0f, 83 / 255.0f, 52 / 255.0f, 1}, true},
        NumberCase{
            "a heal stands still", false, DMGColor::Recovery, 70, {117 / 255.0f, 235 / 255.0f, 25 / 255.0f, 1}, false}),
    testsupport::NameField{});

TEST_F(BattleFixture, AMessageIsTranslatedAndGoesQuicker) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  auto* item = GameEntry::Pool()->CreateObj<UIDamageItem>(hero->SpAnim->transform());
  ASSERT_NE(item, nullptr);
  item->ShowMsg(1, "暴击", hero->_topBonePos->position(), DMGColor::Lightning);
  EXPECT_EQ(item->txtDMG->fontSize(), 50);
  // Compared with the lookup instead of fixed text, so the test holds in whichever language is
  // loaded.
  EXPECT_EQ(item->txtDMG->text(), GameEntry::Localization()->GetValue("暴击"));
  EXPECT_FALSE(item->imgCrit->gameObject()->activeSelf());
  // The lifetime is bracketed again: out at 0.4 s, gone by 0.5 s, where a damage number would
  // still be rising.
  StepSeconds(0.4);
  EXPECT_FALSE(item->IsInPool());
  StepSeconds(0.1);
  EXPECT_TRUE(item->IsInPool());
}

TEST_F(BattleFixture, ADigitByDigitNumberPlaysOutAndGoesBack) {
  auto* item = GameEntry::Pool()->CreateObj<UIDamageItem>(stage()->transform());
  ASSERT_NE(item, nullptr);
  item->InitializePool();
  EXPECT_EQ(item->numberPool.size(), 20u);
  item->ShowDamageWithImage("987");
  StepSeconds(0.35);
  int shown = 0;
  // Adds a bool per digit object, so the sum is the number of active ones: three for "987", while
  // the other 17 stay hidden.
  for (auto* d : item->numberPool) shown += d->gameObject()->activeSelf();
  EXPECT_EQ(shown, 3);
  StepSeconds(1.5);
  EXPECT_TRUE(item->IsInPool());
}

// ---- Skill icons

std::shared_ptr<SkillData> NamedSkill(const char* id) {
  // Shared ownership because the icon's Init takes the pointer itself; the ID also goes into the
  // icon name, so two skills differ in both.
  auto s = std::make_shared<SkillData>();
  s->ID = id;
  s->IconName = "icon_" + std::string(id);
  s->IconFrameName = "frame1";
  return s;
}

TEST_F(BattleFixture, ASkillIconMarksOnlyItsOwnLevelUp) {
  auto* mine = GameEntry::Pool()->CreateObj<UISkillIconItem>(stage()->transform());
  ASSERT_NE(mine, nullptr);
  auto skill = NamedSkill("测试技能");
  mine->Init(skill);
  EXPECT_FALSE(mine->objUpgrade->activeSelf());
  auto other = NamedSkill("别的技能");
  // Another skill's level-up, sent as a raw pointer; the matching one below goes out as a
  // shared_ptr.
  EventManager::Send(EventID::SkillLevelUp, MakeEventArgs(other.get()));
  EXPECT_FALSE(mine->objUpgrade->activeSelf());
  EventManager::Send(EventID::SkillLevelUp, MakeEventArgs(skill));
  EXPECT_TRUE(mine->objUpgrade->activeSelf());
  // Taken again for another skill, the mark starts hidden.
  mine->Init(other);
  EXPECT_FALSE(mine->objUpgrade->activeSelf());
}

TEST_F(BattleFixture, TheSkillPopupRisesFadesAndGoesBack) {
  PlayerInBattle* hero = SpawnHero();
  ASSERT_NE(hero, nullptr);
  auto* popup = GameEntry::Pool()->CreateObj<UIGetSkillItem>(hero->transform());
  ASSERT_NE(popup, nullptr);
  popup->transform()->set_position(hero->_topBonePos->position());
  // Taken after the popup was placed at the bone, since that changes the local position the rise
  // is measured from.
  const float y = popup->transform()->localPosition().y;
  // The skill lasts only until the end of this statement, so the popup has it just for the
  // duration of Init.
  popup->Init(*NamedSkill("测试技能"));
  EXPECT_FLOAT_EQ(popup->Canvas->alpha(), 0);
  // Nearly opaque at 0.2 s, more than 50 units up but still out at 0.4 s, and back in the pool by
  // 0.5 s.
  StepSeconds(0.2);
  EXPECT_GT(popup->Canvas->alpha(), 0.9f);
  StepSeconds(0.2);
  EXPECT_GT(popup->transform()->localPosition().y, y + 50);
  EXPECT_FALSE(popup->IsInPool());
  StepSeconds(0.1);
  EXPECT_TRUE(popup->IsInPool());
}

}  // namespace
}  // namespace battletest
