// Every trigger moment and the hook it reaches, as a fighter fires it over a
// skill that has one trigger row of each moment: the hook, the payload it is
// handed, the moments with no hook, and basic-attack rows heard on combo and
// counter hits after the moment's own row.
#include <gtest/gtest.h>

#include <memory>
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

// Every row carries this same affix, so in the recorded calls only the hook name and the payload
// tell the moments apart.
constexpr const char* kAffix = "暴击率10";

DMGData g_hit;
// Made-up addresses with no object behind them: hooks may record and compare them but must never
// dereference them. They differ from each other so that a mixed-up payload shows.
auto* const kWeapon = reinterpret_cast<EquipmentData*>(0x10);
auto* const kTarget = reinterpret_cast<CharacterBase*>(0x20);
auto* const kPet = reinterpret_cast<PetBase*>(0x30);
auto* const kArtifact = reinterpret_cast<ArtifactBase*>(0x40);

enum class Payload { None, Hit, HitAndTarget, Weapon, NoWeapon, Attribute, Pet, Artifact };

// Builds the arguments with the exact types each hook looks for. None leaves the switch and
// returns empty arguments.
SkillArgs Make(Payload p) {
  switch (p) {
    case Payload::Hit: return MakeEventArgs(&g_hit);
    case Payload::HitAndTarget: return MakeEventArgs(&g_hit, kTarget);
    case Payload::Weapon: return MakeEventArgs(kWeapon);
    // The cast keeps the payload typed as a weapon pointer. A bare nullptr has a type of its own
    // and would not stand for "a weapon that is null".
    case Payload::NoWeapon: return MakeEventArgs(static_cast<EquipmentData*>(nullptr));
    case Payload::Attribute: return MakeEventArgs(AttributeID(13), 2.5f);
    case Payload::Pet: return MakeEventArgs(kPet);
    case Payload::Artifact: return MakeEventArgs(kArtifact);
    case Payload::None: break;
  }
  return {};
}

// One firing and the hook calls it should leave, in order. An empty list means that the moment
// reaches no hook at all.
struct MomentCase {
  const char* name;  // the moment's gloss
  int moment;
  Payload payload;
  std::vector<HookCall> want;
};

HookCall On(const char* hook, const void* arg = nullptr) { return {hook, kAffix, arg}; }

// Moments run from 1 to 34; the last two rows probe 0 and 35, just outside. Moment 3 shows the
// double reach: its own row records OnCombo, then the row of moment 8 records OnBasicAttack with
// the same hit. Damage settled leaves two records, one for the hit and one for the target. The
// attribute row passes 2.5 but expects 2, as the recorder keeps whole numbers.
const MomentCase kMoments[] = {
    {"gaining the skill", 1, Payload::None, {On("OnGet")}},
    {"round start", 2, Payload::None, {On("OnRoundStart")}},
    // A combo hit reaches the combo row, then the basic-attack row.
    {"combo", 3, Payload::Hit, {On("OnCombo", &g_hit), On("OnBasicAttack", &g_hit)}},
    {"hit count reached", 4, Payload::None, {On("OnHitCountAt")}},
    {"counter", 5, Payload::Hit, {On("OnCounter", &g_hit), On("OnBasicAttack", &g_hit)}},
    {"death", 6, Payload::None, {On("OnDead")}},
    {"hp below a percent", 7, Payload::None, {On("OnHpLessThanAt")}},
    {"basic attack", 8, Payload::Hit, {On("OnBasicAttack", &g_hit)}},
    {"basic attack crit", 9, Payload::None, {On("OnBasicAttackCritical")}},
    {"skill crit", 10, Payload::None, {On("OnSkillAttackCritical")}},
    {"rage skill", 11, Payload::Weapon, {On("OnRageSkillAttack", kWeapon)}},
    {"rage skill without a weapon", 11, Payload::NoWeapon, {On("OnRageSkillAttack")}},
    {"taking a hit", 12, Payload::Hit, {On("OnTakeBasicAttack", &g_hit)}},
    {"dodge", 13, Payload::None, {On("OnDodge")}},
    {"lightning", 14, Payload::None, {On("OnLightSkill")}},
    {"lightning count", 15, Payload::None, {On("OnLightHitCountAt")}},
    {"flying knife", 16, Payload::None, {On("OnKnifeSkill")}},
    {"ice spike", 17, Payload::None, {On("OnIceSkill")}},
    {"fire wave", 18, Payload::None, {On("OnFireSkill")}},
    {"sword wave", 19, Payload::None, {On("OnSwordSkill")}},
    {"light spear", 20, Payload::None, {On("OnSpearSkill")}},
    {"round end", 21, Payload::None, {On("OnRoundEnd")}},
    {"enemy defeated", 22, Payload::None, {On("OnKillEmeny")}},
    {"battle end", 23, Payload::None, {On("OnBattleEnd")}},
    {"equipment worn", 24, Payload::None, {}},
    {"pet carried", 25, Payload::None, {}},
    {"damage settled", 26, Payload::HitAndTarget, {On("OnDMGResult", &g_hit), On("OnDMGResult.target", kTarget)}},
    // The payload is the attribute and the amount added.
    {"attribute changed", 27, Payload::Attribute, {On("OnAttributeChanged:13:2")}},
    {"pet attack", 28, Payload::None, {}},
    {"pet round", 29, Payload::Pet, {On("OnPetRound", kPet)}},
    {"artifact attack", 30, Payload::Artifact, {On("OnArtifactAttack", kArtifact)}},
    {"artifact worn", 31, Payload::None, {}},
    {"before counter", 32, Payload::Hit, {On("BeforeCounter", &g_hit)}},
    {"after skill", 33, Payload::Hit, {On("OnCharacterSkill", &g_hit)}},
    {"shield gained", 34, Payload::None, {}},
    {"no moment", 0, Payload::Hit, {}},
    {"past the last moment", 35, Payload::Hit, {}},
};

class SkillMomentHookTest : public testsupport::TablesFixture, public ::testing::WithParamInterface<MomentCase> {
 protected:
  void SetUp() override {
    TablesFixture::SetUp();
    Shipped();
  }
  // As a member it exists before SetUp and lasts until the test object is destroyed, so the
  // recording class is in place whenever a row is bound.
  testsupport::RecordingAffixes fakes_{{kAffix}};
};

TEST_P(SkillMomentHookTest, AMomentRunsItsHookWithItsPayload) {
  // One skill with a trigger row of every moment, in moment order.
  SkillStats skill;
  // All moments get a row, not just the one under test, so a firing that strays to another row
  // leaves an extra record and fails.
  for (int m = 1; m <= IdCount<SkillLifecycleID>(); ++m) {
    SkillLifecycleData row;
    row.ID = std::string(IdName(static_cast<SkillLifecycleID>(m)));
    auto e = std::make_shared<SkillAffixEffectData>();
    e->ID = kAffix;
    row.SkillAffixEffectDatas.push_back(std::move(e));
    // Init on the row swaps its plain affix entries for the registered class. Only afterwards may
    // the loop below initialise the effects; the other way round it would prepare objects that are
    // then thrown away.
    row.Init("测试技能", 1);
    for (auto& effect : row.SkillAffixEffectDatas) effect->Init(nullptr, row);
    skill.SkillLifecycleDatas.push_back(std::move(row));
  }
  SkillMomentTable table;
  table.Add(skill);
  // The record of calls is shared by all cases, so it is emptied right before the firing that is
  // measured.
  HookCalls().clear();
  table.Fire(GetParam().moment, Make(GetParam().payload));
  EXPECT_EQ(HookCalls(), GetParam().want);
}

// GoogleTest needs unique case names, which is why the two rows for moment 11 carry different
// texts.
INSTANTIATE_TEST_SUITE_P(Moments, SkillMomentHookTest, ::testing::ValuesIn(kMoments), testsupport::NameField{});

}  // namespace
