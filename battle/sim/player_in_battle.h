#pragma once
// The hero as a fighter, built for a fight from the saved loadout: the
// current traveler's figure (or the default one), the equipped weapon's
// attachments, attack animations and approach distances, the deployed pets
// under their anchors, the artifacts (one entry per slot), a private copy
// of the account sheet, and the skills the loadout grants. During a run it
// carries the run's level and experience and greets every skill gained or
// levelled. Its death without a revive loses the fight.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "battle/sim/character_base.h"
#include "battle/sim/weapon_dressing.h"
#include "engine/audio/audio.h"

namespace Ostrel {

class TravelerBase;

class PlayerInBattle : public CharacterBase {
 public:
  static constexpr std::string_view kTemplateName = "PlayerInBattle";
  static constexpr float kGreetDelay = 0.3f;
  // Where the artifacts float beside the hero (the hero itself when the template has no such child).
  static constexpr std::string_view kArtifactAnchor = "ArtifactPos";

  PlayerInBattle() {
    CharacterType = ::Ostrel::CharacterType::Player;
    idleAnimName = "idle_zhandou";
    _vfxAngle = 0;
  }

  // The run's experience toward the next level and the run's level; the run screen grows them.
  int Exp = 0;
  int Level = 1;
  engine::fx::ParticleEffect* VFXGetSkill = nullptr;
  // The anchor of each pet slot, from the template.
  std::array<engine::RectTransform*, 3> PetPos{};
  // The walk loop between days.
  std::string AudioWalk = "YX_Walk1";
  TravelerBase* Traveler = nullptr;
  WeaponDressing _dressing;

  // Builds the hero for a fight from the saved loadout; maxRound is the
  // round limit (30 on the run screen, 15 in the tower and the dungeons).
  void Init(int maxRound);
  // Rebuild the companions from the deployed slots: pets of empty slots are
  // left out; artifacts keep one entry per slot, null for an empty one.
  void CheckPet();
  void CheckArtifact();
  // Grants the skill; one gained after set-up is greeted.
  void OnGet(std::shared_ptr<SkillData> data, bool isInit) override;
  void OnSkillLevelUp(const std::string& skillID) override;
  // After the last "die": the enemy walks back, the speed returns to 1 and the fight is lost.
  void DeadEvent() override;
  // Dresses the figure with the weapon and takes its attack settings; an
  // unequipped or missing weapon means melee with the plain animations.
  void ChangeWeapon(std::shared_ptr<EquipmentData> weaponData) override;
  void PlayOrStopWalkSound(bool play);

 protected:
  // Its companions and figure go back with it, so that no stale one is taken back later.
  void OnRecycle() override;
  void OnDestroyed() override;

 private:
  void Greet(const SkillData& skill, const std::string& skillID);
  void RecycleCompanions();

  engine::SoundHandle walkSound_;
  engine::Tween greetDelay_;
};

}  // namespace Ostrel
