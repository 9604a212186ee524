// Whole fights of a hero holding a traveler's full skill line with a pet and
// an artifact in its slot: the techniques the affixes queue at round end run
// inside the round loop and the fight still ends; the pet and the artifact
// attack in their phases through their skills.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/sim/artifacts.h"
#include "battle/sim/pet_base.h"
#include "battle_fixture.h"
#include "core/kernel/event_manager.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace battletest {
namespace {

using A = AttributeID;

// Gathers what the fight reports through events: the test's frame loop stops on gameOvers, and the
// size of nextDays goes into the message if the fight does not end.
class RoundEvents : public BehaviourEx {
 public:
  std::vector<int> nextDays;
  int gameOvers = 0;
  std::span<const EventID> HandledEvents() const override { return EventList<EventID::NextDay, EventID::GameOver>; }

 protected:
  void DoEvent(int id, const EventArgs& args) override {
    // NextDay has to carry an int as its first argument; at() and any_cast throw otherwise, so a
    // wrong payload cannot pass as a day.
    if (static_cast<EventID>(id) == EventID::NextDay) nextDays.push_back(std::any_cast<int>(args.at(0)));
    else if (static_cast<EventID>(id) == EventID::GameOver) ++gameOvers;
  }
};

struct LineCase {
  std::string name;
  TravelerID traveler;
  const char* technique;  // the sound of the technique its line brings out
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class SkillLineFightTest : public BattleFixture, public ::testing::WithParamInterface<LineCase> {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Random::Seed(29);
    events = stage()->AddComponent<RoundEvents>();
    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    audio = backend.get();
    // Ownership moves to Audio here, so the raw pointer is taken before the move. The test counts
    // played sounds through it, and it must not be used once TearDown has replaced the backend.
    engine::Audio::Get().SetBackend(std::move(backend));
  }
  void TearDown() override {
    engine::Audio::Get().SetBackend(nullptr);
    BattleFixture::TearDown();
  }

  // A failed ASSERT leaves this helper but not the calling test, which goes on and is marked
  // failed. The hero receives a clone, not the skill object the manager holds.
  void Give(PlayerInBattle& hero, const std::string& id) {
    std::shared_ptr<SkillData> skill;
    ASSERT_TRUE(GameEntry::Skill()->TryGetSkillData(std::string_view(id), skill)) << id;
    hero.OnGet(skill->Clone(), true);
  }

  RoundEvents* events = nullptr;
  engine::RecordingAudioBackend* audio = nullptr;
};

TEST_P(SkillLineFightTest, TheTechniquesRunInsideTheRoundsAndTheFightEnds) {
  const LineCase& c = GetParam();
  const TravelerData* traveler = nullptr;
  for (const TravelerData& t : GameEntry::Data()->GetAllTravelerData())
    if (t.GetTravelerID() == c.traveler) traveler = &t;
  ASSERT_NE(traveler, nullptr);
  // The last check needs the hero alive, which 1e7 HP against attacks of 20 leaves ample room for.
  // No chances are set to zero here, so the fight's rolls come from the sheet and the seed.
  PlayerInBattle* hero = SpawnHero({.hp = 1e7f, .atk = 300, .def = 50, .maxRound = 8});
  ASSERT_NE(hero, nullptr);
  std::vector<MonsterBase*> monsters;
  for (const char* asset : {"UIMonster_LaoHu", "UIMonster_XiYiBing"})
    monsters.push_back(SpawnMonster(asset, {.hp = 1e6f, .atk = 20, .def = 5}));
  ASSERT_TRUE(monsters[0] && monsters[1]);

  Give(*hero, traveler->NewSkillId);
  for (const std::string& id : traveler->Skills) Give(*hero, id);
  PetData* catRow = GameEntry::Data()->GetPetData(PetID::浅蓝猫咪);
  auto* cat = GameEntry::Pool()->CreateObj<PetBase>(catRow->AssetName, hero->PetPos[0]);
  ASSERT_NE(cat, nullptr);
  cat->Init(hero);
  hero->Pets.push_back(cat);
  Give(*hero, catRow->PetSkill);
  ArtifactData& blade = *GameEntry::Data()->GetArtifactData(ArtifactID::破魔刀);
  ArtifactBase* artifact = CreateArtifactInBattle(blade, *hero);
  ASSERT_NE(artifact, nullptr);
  hero->Artifacts = {artifact};
  // An ultimate's skill id is the artifact's UltimateId with its number appended, so this gives
  // the hero the first one, through which the blade attacks.
  Give(*hero, blade.UltimateId + "1");

  // The Next links form a ring: hero, first monster, second monster, hero. Targets and links are
  // complete before the first DoFight.
  hero->Target = hero->Next = monsters[0];
  hero->CurTargets.assign(monsters.begin(), monsters.end());
  int dead = 0;
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    monsters[i]->Target = hero;
    monsters[i]->Next = i + 1 < monsters.size() ? static_cast<CharacterBase*>(monsters[i + 1]) : hero;
    // 1 - i swaps 0 and 1, so this pairing holds for exactly two monsters, as does the dead == 2
    // test below.
    monsters[i]->Other = monsters[1 - i];
    monsters[i]->_onDead = [&dead](MonsterBase*) { ++dead; };
  }
  hero->DoFight(true);
  for (MonsterBase* m : monsters) m->DoFight(false);
  bool over = false;
  // 60 * 900 frames are 900 seconds of game time, a ceiling that turns an endless fight into a
  // failure. The loop normally ends earlier, once both monsters are dead or GameOver arrives.
  for (int i = 0; i < 60 * 900 && !over; ++i) {
    StepFrame();
    over = dead == 2 || events->gameOvers > 0;
  }
  ASSERT_TRUE(over) << "the fight never ended; rounds seen: " << events->nextDays.size();
  EXPECT_GE(audio->Count("PlaySound", c.technique), 1) << "the line's technique was performed";
  EXPECT_GE(audio->Count("PlaySound", std::string(PetBase::kAttackSound)), 1) << "the pet attacked";
  // Checked before the count, because plays of an empty clip name would say nothing about this
  // artifact.
  ASSERT_FALSE(artifact->_audioClip.empty());
  EXPECT_GE(audio->Count("PlaySound", artifact->_audioClip), 1) << "the artifact attacked in its turn";
  EXPECT_FALSE(hero->IsDead);
}

INSTANTIATE_TEST_SUITE_P(Lines, SkillLineFightTest,
                         ::testing::Values(LineCase{"Sparta: the war cry", TravelerID::斯巴达, "YX_SBDexskill"},
                                           LineCase{"Black Warrior: the force slash", TravelerID::黑武士,
                                                    "YX_HWSexskill"}),
                         testsupport::NameField{});

}  // namespace
}  // namespace battletest
