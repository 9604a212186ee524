/*
 * Turns artifact attacks into damage on the enemy and rewards for the master. ArtifactBase runs
 * BeforeAttack, then DoHit for the living targets, then OnCompleteEvent, and the counters kept
 * during an attack rely on that order. A hit asks the master's calculator for its damage, scales
 * it and hands it to the target before the master gains anything. AddArtifactClass puts class, ID
 * and sound on a template; CreateArtifactInBattle takes such a figure from the pool and calls
 * Init, which must precede any hit because it sets the row and band.
 */
#include "battle/sim/artifacts.h"

#include "battle/sim/buff_data.h"
#include "battle/sim/character_base.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/tables/artifact_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

// A roll of 0..9.
int Roll() { return engine::Random::Range(0, 10); }

// The artifact's share of a hit: Atk percent, times the band's factor.
float Scale(const ArtifactBase& artifact, const std::array<float, 5>& factor) {
  // Without a row the damage is multiplied by 0, while the side effects of the hit still follow.
  // With Atk 40 and a factor of 3 the multiplier is 0.4 * 3 = 1.2.
  const float atk = artifact.Data ? static_cast<float>(artifact.Data->Atk) : 0.0f;
  return atk / 100.0f * factor[static_cast<std::size_t>(artifact.Band())];
}

}  // namespace

void Artifact_PoMoDao::DoHit(CharacterBase* master, CharacterBase* target) {
  DMGData dmg = master->DMGCalculator.GetArtifactDMG(*master, *target, 0);
  dmg.DMG *= Scale(*this, kFactor);
  target->TakeArtifactAttackDGM(dmg);
  master->AddDMGUpBuff(BattleBuffID::破魔刀, Band() <= 1 ? 10.0f : 15.0f, Band() >= 4 ? 2 : 0);
}

void Artifact_PoXiaoZhiJian::Init(CharacterBase* master) {
  ArtifactBase::Init(master);
  // The base Init must run first, since it sets the band. Both names are assigned, so a pooled
  // figure bound again at a lower band does not keep "attack2".
  _attackName = Band() >= 3 ? "attack2" : "attack";
}

void Artifact_PoXiaoZhiJian::DoHit(CharacterBase* master, CharacterBase* target) {
  DMGData dmg = master->DMGCalculator.GetSwordDMG(*master, *target);
  dmg.DMG *= Scale(*this, kFactor);
  target->TakeSwordDGM(dmg);
  if (Roll() <= 4) master->AddPoXiaoZhiJianBuff();
}

void Artifact_JuShenZhiWo::BeforeAttack() {
  // Both counters span the whole attack, so all its targets share the three rage gains.
  _knifeCount = 0;
  _rageTimes = kRageTimes;
}

void Artifact_JuShenZhiWo::DoHit(CharacterBase* master, CharacterBase* target) {
  DMGData dmg = master->DMGCalculator.GetKnifeDMG(*master, *target);
  dmg.DMG *= Scale(*this, kFactor);
  target->TakeKnifeDGM(dmg);
  if (Band() >= 2 || Roll() < 5) ++_knifeCount;
  if (Band() >= 4 && _rageTimes > 0 && Roll() <= 7) {
    master->AddRage(kRage);
    --_rageTimes;
  }
}

void Artifact_JuShenZhiWo::OnCompleteEvent(CharacterBase* master) {
  if (!master) return;
  // This runs before the base marks the attack complete, so the knives are already at the front of
  // the queue when the attack routine ends.
  for (int i = 0; i < _knifeCount; ++i) master->AddAction(master->DoKnifeAttack(false), true);
  _knifeCount = 0;
}

void Artifact_LeiTingCaiJue::DoHit(CharacterBase* master, CharacterBase* target) {
  DMGData dmg = master->DMGCalculator.GetLightningDMG(*master, *target);
  dmg.DMG *= Scale(*this, kFactor);
  target->TakeLightningDGM(dmg);
  BuffData* charge = nullptr;
  // The count is read before RemoveBuff, and charge is not used after it. A charge of 14 buys the
  // same shield as one of 10.
  if (Band() >= 2 && master->TryGetBuffData(BattleBuffID::雷霆裁决充能, charge) && charge->Count >= kChargeNeeded) {
    master->RemoveBuff(BattleBuffID::雷霆裁决充能);
    master->RecoveryShield(kShield);
    if (Band() >= 4) target->AddVertigo();
  }
  master->AddDMGReduceByBuff(BattleBuffID::雷霆裁决减伤, kDMGReduce);
}

ArtifactBase* AddArtifactClass(engine::GameObject& root, ArtifactID id) {
  ArtifactBase* artifact = nullptr;
  const char* sound = "";
  switch (id) {
    case ArtifactID::破魔刀:
      artifact = root.AddComponent<Artifact_PoMoDao>();
      sound = "YX_pomodao";
      break;
    case ArtifactID::破晓之剑:
      artifact = root.AddComponent<Artifact_PoXiaoZhiJian>();
      sound = "YX_poxiaozhijian";
      break;
    case ArtifactID::巨神之握:
      artifact = root.AddComponent<Artifact_JuShenZhiWo>();
      sound = "YX_jushenzhiwo";
      break;
    case ArtifactID::雷霆裁决:
      artifact = root.AddComponent<Artifact_LeiTingCaiJue>();
      sound = "YX_SQ_LDskill";
      break;
    default: artifact = root.AddComponent<ArtifactBase>(); break;
  }
  artifact->ID = id;
  artifact->_audioClip = sound;
  return artifact;
}

ArtifactBase* CreateArtifactInBattle(const ArtifactData& data, CharacterBase& owner, engine::RectTransform* parent) {
  PoolManager* pool = GameEntry::Pool();
  ArtifactBase* artifact = pool ? pool->CreateObj<ArtifactBase>(data.AssetName, parent ? parent : owner.transform())
                                : nullptr;
  if (!artifact) {
    engine::log::Errorf("神器{}的模板{}不存在", data.ID, data.AssetName);
    return nullptr;
  }
  artifact->Init(&owner);
  return artifact;
}

}  // namespace Ostrel
