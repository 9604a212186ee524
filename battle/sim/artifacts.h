#pragma once
// The four artifacts with a hit of their own, and the factory the hero uses
// to take its artifacts into a fight.
//
// Every hit is computed on the master's calculator against the enemy, then
// multiplied by Atk / 100 and by the factor of the artifact's awakening band
// (ArtifactBase::Band: 0-1, 2-3, 4-6, 7-9, 10+), and taken through the
// enemy's intake of that kind. Rolls are 0..9 through engine::Random.
#include <array>

#include "battle/sim/artifact_base.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Ostrel {

// 破魔刀: an artifact hit; the master gains the damage-up buff 破魔刀 (10,
// from band 4-6 up 15; two extra stacks allowed at band 10+).
class Artifact_PoMoDao : public ArtifactBase {
 public:
  static constexpr std::array<float, 5> kFactor{1.5f, 3, 3, 4.5f, 4.5f};
  void DoHit(CharacterBase* master, CharacterBase* target) override;
};

// 破晓之剑: a sword hit; half the hits give the master the dawn-sword buff.
// From band 7-9 up it attacks with "attack2".
class Artifact_PoXiaoZhiJian : public ArtifactBase {
 public:
  static constexpr std::array<float, 5> kFactor{0.5f, 0.8f, 0.8f, 0.8f, 0.8f};
  void Init(CharacterBase* master) override;
  void DoHit(CharacterBase* master, CharacterBase* target) override;
};

// 巨神之握: a knife hit that earns a flying knife (half the time below band
// 4-6, always from it); at band 10+ a hit gives the master 25 rage eight
// times in ten, at most three times an attack. The earned knives fly first
// thing after the attack, ahead of everything queued.
class Artifact_JuShenZhiWo : public ArtifactBase {
 public:
  static constexpr std::array<float, 5> kFactor{0.5f, 0.9f, 0.9f, 1.5f, 1.5f};
  static constexpr int kRageTimes = 3;
  static constexpr int kRage = 25;
  int _knifeCount = 0;
  int _rageTimes = kRageTimes;
  void BeforeAttack() override;
  void DoHit(CharacterBase* master, CharacterBase* target) override;
  void OnCompleteEvent(CharacterBase* master) override;
};

// 雷霆裁决: a lightning hit. From band 4-6 up a charge of ten stacks or more
// is spent for a shield of 30 (and, at band 10+, stuns the enemy); in every
// band the master then gains the damage-reduction buff 雷霆裁决减伤 of 50.
class Artifact_LeiTingCaiJue : public ArtifactBase {
 public:
  static constexpr std::array<float, 5> kFactor{3, 5, 5, 7.5f, 7.5f};
  static constexpr int kChargeNeeded = 10;
  static constexpr float kShield = 30;
  static constexpr float kDMGReduce = 50;
  void DoHit(CharacterBase* master, CharacterBase* target) override;
};

// Adds the artifact class of that kind to a template's root (a plain
// ArtifactBase, which strikes nothing, for a kind without one) with its ID
// and attack sound.
ArtifactBase* AddArtifactClass(engine::GameObject& root, ArtifactID id);

// Takes an artifact into a fight: its figure from the pool of its AssetName
// (whose template carries the class of its kind) under parent (the owner's
// transform when null), bound to owner through Init, so that its row and
// awakening band are read now. Null, logged, when the pool has no such
// template. The object goes back with RecycleSelf. A display figure with no
// master is taken from the same pool and given Init(nullptr): the template
// already carries its class, and without a master it strikes nothing.
ArtifactBase* CreateArtifactInBattle(const ArtifactData& data, CharacterBase& owner,
                                     engine::RectTransform* parent = nullptr);

}  // namespace Ostrel
