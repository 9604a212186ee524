// The hero built for a fight from the saved loadout: its figure, the weapon
// it is dressed in and the attack settings that follow, its pets under
// their anchors, its artifact slots, its own copy of the sheet, the skills
// it starts with, the greeting of a skill gained in the run, and the end of
// the fight when it dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/sim/artifacts.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/floating_widgets.h"
#include "battle/sim/fight_setup.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/pets.h"
#include "battle_fixture.h"
#include "battle_test_helpers.h"
#include "core/audio/audio_manager.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/sdk/analytics.h"
#include "support/event_log.h"
#include "support/test_support.h"

namespace battletest {
namespace {

// Puts an owned copy of the row on (a weapon in the weapon slot).
std::shared_ptr<EquipmentData> Wear(const char* row) {
  // The row is only the pattern; the item worn is a new one made from it. The same pointer is
  // returned, so a test can compare it with the hero's CurWeapon. An unknown row is recorded as a
  // failure and gives null.
  auto table = DM().GetEquipmentData(std::string_view(row));
  EXPECT_NE(table, nullptr) << row;
  if (!table) return nullptr;
  auto item = GameEntry::Equipment()->GetNewEquipment(*table, 0);
  EXPECT_TRUE(PD().SetEquipment(item, false)) << row;
  return item;
}

void UseTraveler(const char* id) {
  TravelerData* t = DM().GetTravelerData(std::string_view(id));
  ASSERT_NE(t, nullptr) << id;
  // The traveler is marked as owned before it is chosen, and the next line requires that the
  // choice was accepted.
  t->SetHasGet(true);
  ASSERT_TRUE(PD().SetTraveler(t));
}

class HeroFighterTest : public BattleFixture {
 protected:
  // The hero is built from what the player data holds at this moment, so a test has to set
  // traveler, weapon, pets and artifacts before calling this.
  PlayerInBattle* Hero(int maxRound = 30) { return Ostrel::SpawnHero(stage()->transform(), maxRound); }
  // The condition is asked before each step and once more after the last, so maxFrames of 240
  // means at most 240 steps and 241 questions. A condition with side effects therefore runs on
  // every frame, and one that already holds costs no step.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      StepFrame();
    }
    return done();
  }
  static engine::anim::SkeletonFigure* Figure(PlayerInBattle* hero) { return hero->Traveler->Skeleton; }
};

// ---- The figure and the weapon

struct LoadoutCase {
  const char* name;
  const char* traveler;  // none: the default figure
  const char* weapon;    // none: nothing equipped
  std::string figure;
  // Compared with both the normal attack distance and the rage distance, which are the same in all
  // the cases below.
  int distance;
  std::string attackAnim;
  std::string arrow;
  bool dressed;  // the weapon's piece shows on the figure
};

class HeroLoadoutTest : public HeroFighterTest, public ::testing::WithParamInterface<LoadoutCase> {};

TEST_P(HeroLoadoutTest, TakesItsFigureAndAttackSettingsFromTheLoadout) {
  const LoadoutCase& c = GetParam();
  if (c.traveler) UseTraveler(c.traveler);
  // Stays null for a case without a weapon, and the test then expects CurWeapon to be null as
  // well.
  std::shared_ptr<EquipmentData> weapon = c.weapon ? Wear(c.weapon) : nullptr;
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->Traveler, nullptr);
  EXPECT_EQ(hero->Traveler->PoolName, c.figure);
  EXPECT_EQ(hero->SpAnim, hero->Traveler->Skeleton);
  EXPECT_EQ(hero->Traveler->transform()->parent(), hero->_character) << "the figure stands under Character";
  EXPECT_EQ(hero->_atkDistance, c.distance);
  EXPECT_EQ(hero->_rageDiatance, c.distance);
  EXPECT_EQ(hero->atkAnimName, c.attackAnim);
  EXPECT_EQ(hero->defaultAtkAnimName, c.attackAnim);
  EXPECT_EQ(hero->_arrowAssetName, c.arrow);
  EXPECT_EQ(hero->CurWeapon, weapon) << "the equipped weapon is held even when it is not drawn";
  // Without a weapon there is no slot to ask about. With one, its first slot must show its piece
  // or, if the traveler brings a weapon of its own, be empty although CurWeapon still points to
  // the equipped item.
  if (weapon) {
    EXPECT_EQ(Figure(hero)->GetAttachment(weapon->SlotName[0]), c.dressed ? weapon->SlotWeaponName[0] : "");
  }
  EXPECT_EQ(hero->idleAnimName, "idle_zhandou");
}

// The cases cross two questions: which figure stands there, and whether the bow decides the
// attack. The bow raises the distance from 1 to 4 and names an arrow for the default figure and
// for 史蒂夫, but 斯巴达 keeps distance 1 and no arrow with the same bow equipped.
INSTANTIATE_TEST_SUITE_P(
    Loadouts, HeroLoadoutTest,
    ::testing::Values(
        LoadoutCase{"NoTravelerNoWeapon", nullptr, nullptr, "Traveler_Vossberin", 1, "attack", "", false},
        LoadoutCase{"NoTravelerWithBow", nullptr, "马桶弓", "Traveler_Vossberin", 4, "attack", "TX_Pr_archery", true},
        LoadoutCase{"TravelerWearsTheBow", "史蒂夫", "马桶弓", "Traveler_SiDiFu", 4, "attack", "TX_Pr_archery", true},
        LoadoutCase{"TravelerWithItsOwnWeapon", "斯巴达", "马桶弓", "Traveler_ShiBaDa", 1, "attack", "", false}),
    testsupport::NameField{});

TEST_F(HeroFighterTest, TheTravelersOwnWeaponKeepsItsRowsDistances) {
  UseTraveler("大宗师");
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  const TravelerData* row = DM().GetTravelerData(std::string_view("大宗师"));
  // The expected values are read from the row, so a change of the table does not break these two
  // checks. The fixed 2 below does depend on the table and pins what this traveler is meant to
  // show.
  EXPECT_EQ(hero->_atkDistance, row->BasicAtkDistance);
  EXPECT_EQ(hero->_exDiatance, row->RoleAtkDistance);
  EXPECT_EQ(hero->_exDiatance, 2) << "the technique of this traveler strikes from its place";
}

struct DressCase {
  const char* name;
  const char* weapon;
  // Pairs of slot and attachment. Slots from sjg2 to sjg8 that are not listed must be empty.
  std::vector<std::pair<std::string, std::string>> shown;
};

class WeaponDressTest : public HeroFighterTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(WeaponDressTest, TheWeaponTypeDecidesTheAttachments) {
  Wear(GetParam().weapon);
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  std::set<std::string> expectedSlots;
  for (const auto& [slot, attachment] : GetParam().shown) {
    EXPECT_EQ(Figure(hero)->GetAttachment(slot), attachment) << slot;
    expectedSlots.insert(slot);
  }
  // Looks for pieces that should not be there. The bow lists sjg2 and sjg3, so sjg4 to sjg8 must
  // give an empty attachment; the spear lists all seven, so nothing is left to check here.
  for (int i = 2; i <= 8; ++i) {
    const std::string slot = "sjg" + std::to_string(i);
    if (!expectedSlots.contains(slot)) {
      EXPECT_EQ(Figure(hero)->GetAttachment(slot), "") << slot;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponDressTest,
                         ::testing::Values(DressCase{"Sword", "开天斧", {{"sjg2", "开天斧"}}},
                                           // The bow hangs its arrow in its first arrow slot.
                                           DressCase{"Bow", "马桶弓", {{"sjg2", "马桶弓"}, {"sjg3", "arrow"}}},
                                           // The spear fills the fixed slots; its own piece takes sjg2.
                                           DressCase{"Spear",
                                                     "红缨枪",
                                                     {{"sjg2", "红缨枪"},
                                                      {"sjg3", "sjg3"},
                                                      {"sjg4", "sjg2"},
                                                      {"sjg5", "sjg3"},
                                                      {"sjg6", "sjg2"},
                                                      {"sjg7", "sjg3"},
                                                      {"sjg8", "sjg2"}}}),
                         testsupport::NameField{});

TEST_F(HeroFighterTest, AWeaponChangeTakesOffWhatTheLastWeaponPutOn) {
  // The spear comes first because it fills the most slots. The bow does not use sjg5, so that slot
  // only becomes empty if the change clears it.
  Wear("红缨枪");
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(Figure(hero)->GetAttachment("sjg5"), "sjg3");
  hero->ChangeWeapon(Wear("马桶弓"));
  EXPECT_EQ(Figure(hero)->GetAttachment("sjg5"), "") << "the spear's slots are empty again";
  EXPECT_EQ(Figure(hero)->GetAttachment("sjg3"), "arrow");
  EXPECT_EQ(hero->_atkDistance, 4);
  // Null is a valid argument and means no weapon. Distance and animation names have to fall back
  // too, or the hero would go on attacking from the bow's distance of 4.
  hero->ChangeWeapon(nullptr);
  EXPECT_EQ(Figure(hero)->GetAttachment("sjg2"), "");
  EXPECT_EQ(hero->_atkDistance, 1) << "bare hands fight in melee";
  EXPECT_EQ(hero->atkAnimName, "attack");
  EXPECT_EQ(hero->rageSkillAnimName, "skill");
}

TEST_F(HeroFighterTest, AnEquippedItemThatIsNoWeaponIsRefusedAndChangesNothing) {
  Wear("马桶弓");
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  auto cloth = Wear("寒冰泡泡");
  ASSERT_NE(cloth, nullptr);
  // This and the log capture must exist before the change, because the refusal itself writes the
  // error that is counted below.
  testsupport::ExpectErrors expected;
  engine::log::Capture logs;
  hero->ChangeWeapon(cloth);
  EXPECT_EQ(logs.Count(engine::log::Level::Error, "寒冰泡泡不是武器"), 1);
  // The bow's 4 is what makes this telling: a refusal that first reset the settings would leave
  // the bare-handed 1.
  EXPECT_EQ(hero->_atkDistance, 4) << "the distances stay as they were";
}

// ---- Companions

TEST_F(HeroFighterTest, PetsOfFilledSlotsStandUnderTheirOwnAnchors) {
  // The gap in the middle slot separates two ways of counting. Pets is packed, so the third slot's
  // pet is at index 1, but the anchors go by slot, so it stands under PetPos[2].
  PetData* first = DM().GetPetData(std::string_view("浅蓝猫咪"));
  PetData* third = DM().GetPetData(std::string_view("菲尔"));
  ASSERT_TRUE(first && third);
  // The super level is set before the hero is built, since the figure is chosen when the pet is
  // made.
  third->SetSuperLv(1);
  PD().SetPetDatas({first, nullptr, third});
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->Pets.size(), 2u) << "the empty slot is skipped";
  EXPECT_EQ(hero->Pets[0]->transform()->parent(), hero->PetPos[0]);
  EXPECT_EQ(hero->Pets[1]->transform()->parent(), hero->PetPos[2]);
  EXPECT_EQ(hero->Pets[0]->PoolName, "UIPet_QianLanMaoMi");
  EXPECT_EQ(hero->Pets[1]->PoolName, "UIPet_SuperFerEr") << "a super pet wears its super figure";
  EXPECT_NE(dynamic_cast<Pet_QianLanMaoMi*>(hero->Pets[0]), nullptr);
  EXPECT_NE(dynamic_cast<Pet_FerEr*>(hero->Pets[1]), nullptr);
  for (PetBase* pet : hero->Pets) {
    EXPECT_EQ(pet->Master, hero);
    EXPECT_NE(pet->SkillData, nullptr);
  }

  // Rebuilt from a new loadout, the old pets go back to their pool.
  PetBase* old = hero->Pets[0];
  PD().SetPetDatas({nullptr, nullptr, nullptr});
  hero->CheckPet();
  EXPECT_TRUE(hero->Pets.empty());
  EXPECT_TRUE(old->IsInPool());
}

TEST_F(HeroFighterTest, ArtifactSlotsKeepOneEntryPerSlotAndTheMainArtifactShows) {
  ArtifactData* dawn = DM().GetArtifactData(std::string_view("破晓之剑"));
  ArtifactData* blade = DM().GetArtifactData(std::string_view("破魔刀"));
  ASSERT_TRUE(dawn && blade);
  // The deployed artifact and the main one are different, so a mix-up of the two would show in the
  // PoolName checks. Unlike the pets, empty artifact slots stay in the list as null, because the
  // index decides the rounds in which an artifact appears.
  PD().SetArtifactDatas({nullptr, dawn, nullptr});
  PD().SetMainArtifactId(blade->ID);
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->Artifacts.size(), 3u);
  EXPECT_EQ(hero->Artifacts[0], nullptr);
  EXPECT_EQ(hero->Artifacts[2], nullptr);
  ASSERT_NE(hero->Artifacts[1], nullptr);
  EXPECT_EQ(hero->Artifacts[1]->PoolName, dawn->AssetName);
  EXPECT_NE(dynamic_cast<Artifact_PoXiaoZhiJian*>(hero->Artifacts[1]), nullptr) << "the class of its kind";
  EXPECT_FALSE(hero->Artifacts[1]->gameObject()->activeSelf()) << "a deployed artifact waits hidden";
  ASSERT_NE(hero->MainArtifact, nullptr);
  EXPECT_EQ(hero->MainArtifact->PoolName, blade->AssetName);
  EXPECT_EQ(hero->MainArtifact->transform()->parent()->gameObject()->name(), PlayerInBattle::kArtifactAnchor)
      << "it floats beside the hero";
  EXPECT_TRUE(hero->MainArtifact->gameObject()->activeInHierarchy());
  EXPECT_EQ(hero->MainArtifact->Master, hero);
}

TEST_F(HeroFighterTest, TheArtifactOfTheSecondSlotShowsInRoundsTwoAndFive) {
  PD().SetArtifactDatas({nullptr, DM().GetArtifactData(std::string_view("破晓之剑")), nullptr});
  PlayerInBattle* hero = Hero();
  // The huge health and the attack of 1 keep both sides alive long enough for the fight to reach
  // round six.
  MonsterBase* monster = Ostrel::SpawnMonster(stage()->transform(), "老虎", hero,
                                              {.hp = 1e8f, .atk = 1, .isRealValue = true});
  ASSERT_TRUE(hero && monster);
  ArtifactBase* artifact = hero->Artifacts.at(1);
  ASSERT_NE(artifact, nullptr);
  StartFight(*hero, {monster});
  std::set<int> shownIn;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Round 0 is the time before the first round, for which the formula below has no meaning.
        if (hero->CurRounds > 0) {
          const bool shown = artifact->gameObject()->activeSelf();
          // Three slots take turns, and index 1 is the second. Round 2 gives 1 % 3 = 1 and round 5
          // gives 4 % 3 = 1, so it shows; round 1 gives 0 and round 6 gives 5 % 3 = 2, so it does
          // not.
          EXPECT_EQ(shown, (hero->CurRounds - 1) % 3 == 1) << "round " << hero->CurRounds;
          if (shown) shownIn.insert(hero->CurRounds);
        }
        return hero->CurRounds >= 6;
      },
      60 * 300));
  // The check on each frame compares only the frames that were seen. The set proves that the
  // artifact did come out, and in both of its rounds.
  EXPECT_EQ(shownIn, (std::set<int>{2, 5}));
}

TEST_F(HeroFighterTest, ARebuiltOrReusedHeroHoldsOnlyItsNewFigures) {
  PD().SetPetDatas({DM().GetPetData(std::string_view("小幽灵")), nullptr, nullptr});
  PD().SetArtifactDatas({DM().GetArtifactData(std::string_view("破魔刀")), nullptr, nullptr});
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // Counts the traveler figures below a transform. Two would mean that a rebuild added a new
  // figure without giving the old one back.
  auto figuresUnder = [](engine::RectTransform* t) {
    return t->gameObject()->GetComponentsInChildren<TravelerBase>(true).size();
  };

  // A tower fight builds the same hero again.
  hero->Exp = 40;
  hero->Level = 3;
  hero->Init(15);
  EXPECT_EQ(figuresUnder(hero->_character), 1u) << "the old figure went back";
  EXPECT_EQ(hero->Pets.size(), 1u);
  EXPECT_EQ(hero->Artifacts.size(), 3u);
  EXPECT_EQ(hero->Level, 1);
  EXPECT_EQ(hero->Exp, 0);

  // Back to the pool and out again: its companions went back with it and come back once.
  hero->RecycleSelf(true);
  EXPECT_TRUE(hero->Pets.empty());
  EXPECT_EQ(hero->Traveler, nullptr);
  PlayerInBattle* again = Hero();
  // The pool has to return the very same object, otherwise the checks below would look at a fresh
  // hero and say nothing about reuse.
  ASSERT_EQ(again, hero);
  EXPECT_EQ(figuresUnder(again->_character), 1u);
  ASSERT_EQ(again->Pets.size(), 1u);
  EXPECT_TRUE(again->Pets[0]->gameObject()->activeInHierarchy());
  ASSERT_NE(again->Artifacts[0], nullptr);
  EXPECT_FALSE(again->Artifacts[0]->IsInPool());
}

// ---- Sheet and skills

TEST_F(HeroFighterTest, FightsOnItsOwnCopyOfTheAccountSheet) {
  // 15 differs from the helper's default of 30, so the MaxRound check shows that the argument
  // arrives.
  PlayerInBattle* hero = Hero(15);
  ASSERT_NE(hero, nullptr);
  const DMGCalculator& account = PD().Calculator();
  EXPECT_EQ(hero->MaxRound, 15);
  EXPECT_FLOAT_EQ(hero->BasicAtk, account.FinalAtk());
  EXPECT_FLOAT_EQ(hero->CurAtk(), account.FinalAtk());
  EXPECT_FLOAT_EQ(hero->CurDef(), account.FinalDef());
  EXPECT_FLOAT_EQ(hero->HpComponent->MaxHp, account.FinalHp());
  EXPECT_FLOAT_EQ(hero->HpComponent->CurHp, account.FinalHp());
  EXPECT_EQ(hero->Level, 1);
  EXPECT_EQ(hero->Exp, 0);
  EXPECT_EQ(hero->_reviveByAdsTimes, 1);

  // The account's value is read before the hero's sheet is changed by 50 and must be the same
  // afterwards. A sheet shared with the account would carry the changes of a fight into the next
  // one.
  const float before = PD().GetAttributeDataRealData(AttributeID::暴击率);
  hero->ChangeAttributeData(AttributeID::暴击率, 50);
  EXPECT_FLOAT_EQ(PD().GetAttributeDataRealData(AttributeID::暴击率), before) << "nothing goes back to the account";
}

TEST_F(HeroFighterTest, StartsWithTheLoadoutsSkillsWithoutGreetingThem) {
  Wear("开天斧");
  PD().SetPetDatas({DM().GetPetData(std::string_view("小幽灵")), nullptr, nullptr});
  std::vector<std::string> expected;
  // IDs are compared, not pointers, and both lists are sorted below, so neither separate skill
  // objects nor another order matters. A skill given twice would still show, since the lists keep
  // duplicates.
  for (const auto& skill : PD().DefaultSkills()) expected.push_back(skill->ID);
  ASSERT_FALSE(expected.empty()) << "the weapon grants skills";
  // Listens before the hero is built, because the set-up is the very moment in which a greeting
  // would be wrong.
  testsupport::EventLog bg(EventID::BgMove);
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  std::vector<std::string> owned;
  for (const auto& skill : hero->CurSkills()) owned.push_back(skill->ID);
  std::sort(expected.begin(), expected.end());
  std::sort(owned.begin(), owned.end());
  EXPECT_EQ(owned, expected);
  EXPECT_TRUE(bg.events.empty()) << "skills of the set-up are not greeted";
  EXPECT_NE(hero->CurAnimName(), "get");
}

// A plain catalogue skill the hero does not hold yet.
std::shared_ptr<SkillData> NewSkill(const PlayerInBattle& hero, SkillType type) {
  // The catalogue is searched from the start on each call, so a second call after the first skill
  // was gained gives a different one. The skill comes from GetSkillData by its ID, not from the
  // loop's entry. Null means that no skill of this type is left.
  for (const auto& skill : GameEntry::Skill()->SkillDatas)
    if (skill->HasType(type) && !hero.CheckHasSkill(ParseIdOr<SkillID>(skill->ID)))
      return GameEntry::Skill()->GetSkillData(skill->ID);
  return nullptr;
}

TEST_F(HeroFighterTest, ASkillGainedInTheRunIsGreetedOnceAndGetsItsIcon) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  auto skill = NewSkill(*hero, SkillType::Normal);
  ASSERT_NE(skill, nullptr);
  testsupport::EventLog bg(EventID::BgMove);
  testsupport::EventLog icons(EventID::AddSkillIcon2UI);
  // Drops what the set-up may have reported, so that the last entry read below belongs to this
  // gain.
  engine::sdk::SDKBundle::Reset();

  hero->OnGet(skill, false);
  EXPECT_EQ(hero->CurAnimName(), "get");
  ASSERT_EQ(bg.events.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(bg.events[0].at(0)), 0) << "the background stops";
  ASSERT_EQ(icons.events.size(), 1u);
  EXPECT_EQ(std::any_cast<std::shared_ptr<SkillData>>(icons.events[0].at(0)), skill);
  const auto& sent = engine::sdk::SDKBundle::Recent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().values.dump().find(skill->ID) != std::string::npos, true) << sent.back().values.dump();

  // A second skill while "get" plays: no second greeting, but its icon and point.
  auto second = NewSkill(*hero, SkillType::Normal);
  // The first skill is held by now, so this is another one and not a duplicate that would be
  // refused.
  ASSERT_NE(second, nullptr);
  hero->OnGet(second, false);
  EXPECT_EQ(icons.events.size(), 2u);
  // Each of the two gains posts its own BgMove, which is why the one that starts the background
  // again is expected as the third event, at index 2.
  EXPECT_EQ(bg.events.size(), 2u);

  EXPECT_EQ(hero->gameObject()->GetComponentInChildren<GetSkillItemBase>(), nullptr) << "the label waits 0.3 s";
  // 0.35 s is just past the label's delay of 0.3 s. The check before this step and the one after
  // it together prove that the label is late, not missing.
  StepFixedSeconds(0.35);
  EXPECT_NE(hero->gameObject()->GetComponentInChildren<GetSkillItemBase>(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return hero->CurAnimName() == "idle_zhandou"; }, 240));
  ASSERT_EQ(bg.events.size(), 3u);
  EXPECT_EQ(std::any_cast<int>(bg.events[2].at(0)), 1) << "the background moves again";
}

TEST_F(HeroFighterTest, ARefusedDuplicateIsNotGreeted) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  auto skill = NewSkill(*hero, SkillType::Normal);
  ASSERT_NE(skill, nullptr);
  // The first gain comes before the event logs are made, so they hold only what the refused second
  // one posts.
  hero->OnGet(skill, true);
  testsupport::EventLog icons(EventID::AddSkillIcon2UI);
  testsupport::EventLog bg(EventID::BgMove);
  testsupport::ExpectErrors expected;
  // The skill is fetched again by its ID, as a second offer in a run would be; the hero has to
  // recognise it as one it already holds.
  hero->OnGet(GameEntry::Skill()->GetSkillData(skill->ID), false);
  EXPECT_TRUE(icons.events.empty());
  EXPECT_TRUE(bg.events.empty());
}

TEST_F(HeroFighterTest, ACompanionsSkillIsGreetedWithoutAnIcon) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  // The only difference from a normal gain is the skill's type: the hero still plays "get", but no
  // icon is posted.
  auto skill = NewSkill(*hero, SkillType::Pet);
  ASSERT_NE(skill, nullptr);
  testsupport::EventLog icons(EventID::AddSkillIcon2UI);
  hero->OnGet(skill, false);
  EXPECT_TRUE(icons.events.empty());
  EXPECT_EQ(hero->CurAnimName(), "get");
}

TEST_F(HeroFighterTest, ALevelUpIsGreetedWithoutAnIconAndARefusedOneIsNot) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  std::shared_ptr<SkillData> skill;
  // Takes the first skill that can be levelled and is not held yet, so that the gain below is not
  // refused as a duplicate.
  for (const auto& s : GameEntry::Skill()->SkillDatas)
    if (s->CanLevelUp && !hero->CheckHasSkill(ParseIdOr<SkillID>(s->ID))) {
      skill = GameEntry::Skill()->GetSkillData(s->ID);
      break;
    }
  ASSERT_NE(skill, nullptr);
  // A skill must be held before it can level up. The logs and the analytics reset come after this
  // line, so the gain is not counted with the level-up.
  hero->OnGet(skill, true);
  testsupport::EventLog bg(EventID::BgMove);
  testsupport::EventLog icons(EventID::AddSkillIcon2UI);
  engine::sdk::SDKBundle::Reset();
  hero->OnSkillLevelUp(skill->ID);
  // Read through the pointer given to OnGet, so this also shows that the hero levels that object
  // and not a copy.
  EXPECT_EQ(skill->Level, 2);
  EXPECT_EQ(bg.events.size(), 1u);
  EXPECT_EQ(hero->CurAnimName(), "get");
  EXPECT_TRUE(icons.events.empty()) << "the icon is already on the HUD";
  ASSERT_EQ(engine::sdk::SDKBundle::Recent().size(), 1u);

  // The skill is at level 2 now and goes no further. Both counts must stay at 1, so a refused
  // level-up is neither greeted nor reported.
  hero->OnSkillLevelUp(skill->ID);
  EXPECT_EQ(bg.events.size(), 1u) << "a second level-up is refused and not greeted";
  EXPECT_EQ(engine::sdk::SDKBundle::Recent().size(), 1u);
}

// ---- The walk

TEST_F(HeroFighterTest, TheWalkLoopsOnlyWithSoundOnAndStopsWhenTold) {
  PlayerInBattle* hero = Hero();
  ASSERT_NE(hero, nullptr);
  auto backend = std::make_unique<engine::RecordingAudioBackend>();
  // The audio system takes over the backend on the next line; this plain pointer is kept to read
  // the records and is valid until the backend is replaced at the end of the test.
  engine::RecordingAudioBackend* audio = backend.get();
  engine::Audio::Get().SetBackend(std::move(backend));
  GameEntry::Audio()->set_SoundVolume(0);
  // Asking while the volume is 0 must not count as a running loop, or the first request after the
  // sound is turned on would be ignored.
  hero->PlayOrStopWalkSound(true);
  EXPECT_EQ(audio->Count("PlaySound", hero->AudioWalk), 0) << "silent with the sound off";
  GameEntry::Audio()->set_SoundVolume(1);
  hero->PlayOrStopWalkSound(true);
  hero->PlayOrStopWalkSound(true);
  EXPECT_EQ(audio->Count("PlaySound", hero->AudioWalk), 1) << "one loop, however often it is asked";
  hero->PlayOrStopWalkSound(false);
  EXPECT_EQ(audio->Count("StopSound"), 1);
  // The audio system is shared by the whole program, so the recorder is taken out again and does
  // not reach the next test. After this line the plain pointer must not be used.
  engine::Audio::Get().SetBackend(nullptr);
}

// ---- Death

TEST_F(HeroFighterTest, DeathWalksTheEnemyBackThenLosesTheFightOnce) {
  PlayerInBattle* hero = Hero();
  MonsterBase* monster = Ostrel::SpawnMonster(stage()->transform(), "老虎", hero, {});
  ASSERT_TRUE(hero && monster);
  // No fight is started here. The two are made each other's target by hand, so that DeadEvent
  // finds an enemy to send back.
  hero->Target = monster;
  monster->Target = hero;
  monster->_atkDistance = 1;
  // Moves the monster away from its place at x = 0, as if it had come forward to strike. Without
  // the offset there would be no way back to wait for.
  monster->_character->set_localPosition({-200, 0, 0});
  testsupport::EventLog lost(EventID::GameOver);
  // A speeded-up fight: the end has to bring the time scale back to 1, which could not be seen if
  // it were 1 from the start.
  engine::Time::set_timeScale(2.5f);
  hero->DeadEvent();
  EXPECT_TRUE(lost.events.empty()) << "not before the enemy is back";
  ASSERT_TRUE(RunUntil([&] { return !lost.events.empty(); }, 120));
  EXPECT_FLOAT_EQ(monster->_character->localPosition().x, 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  // Sets the shared time scale even if the check above failed, so that the frames below and later
  // tests run at normal speed.
  engine::Time::set_timeScale(1);
  // Thirty more frames give a second GameOver the chance to appear; the count must still be 1.
  StepFixedFrames(30);
  EXPECT_EQ(lost.events.size(), 1u);
}

}  // namespace
}  // namespace battletest
