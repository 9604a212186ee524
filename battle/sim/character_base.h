#pragma once
// One fighter of an automatic battle, the base of the hero and the monsters.
// A pooled object made from its template: the figure (a skeletal graphic
// under the child "Character"), its effect anchors, its HP bar (the store
// of its HP and shield), a private copy of the attribute sheet for the
// fight with its damage calculator, rage, the skills it owns with their
// affix hooks, its statuses, and the state of its turn.
//
// The fields keep the names the rest of the battle (round loop, attacks,
// statuses, special attacks, affixes) reads and writes them by.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/sim/buff_data.h"
#include "core/pool/pool_obj.h"
#include "data/attributes/attribute.h"
#include "data/formulas/dmg_calculator.h"
#include "data/formulas/dmg_data.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_moment_table.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/fx/particle_effect.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"

namespace Ostrel {

class HpBarBase;
class SkeletonEffect;
class PetBase;
class ArtifactBase;
struct EquipmentData;

enum class CharacterType : int { Player = 0, Monster = 1 };
std::string_view CharacterTypeName(CharacterType type);

// Where an effect is shown on a fighter: its top, middle or bottom bone.
enum PosIndex : int { kPosTop = 1, kPosMiddle = 2, kPosBottom = 3 };

class CharacterBase : public PoolObj, public DMGFighter {
 public:
  // The template names of the pooled effects a fighter shows.
  static constexpr std::string_view kSkeletonVFXName = "UISkeletonVFX";
  static constexpr std::string_view kPetSkeletonVFXName = "UIPetSkeletonVFX";
  // The figure's normal scale; attack growth scales it up to kMaxFigureScale.
  static constexpr float kFigureScale = 0.5f;
  static constexpr float kMaxFigureScale = 0.75f;

  using AnimCallback = std::function<void(engine::anim::TrackEntry&)>;
  using AnimEventCallback = std::function<void(engine::anim::TrackEntry&, const engine::anim::EventData&)>;

  CharacterBase();
  ~CharacterBase() override;

  // ---- Statuses (the records; their operations come with the statuses)
  std::vector<std::unique_ptr<BuffData>> CurBuffs;
  int FireAddOnceCount = 1;
  int FireMaxCountEx = 0;
  int FireContinueRoundEx = 0;

  // ---- Figure and effects
  engine::fx::ParticleEffect* VFXHit = nullptr;
  engine::fx::ParticleEffect* VFXIce = nullptr;
  engine::fx::ParticleEffect* VFXPoison = nullptr;
  SkeletonEffect* VFXFire = nullptr;
  SkeletonEffect* VFXVertigo = nullptr;
  SkeletonEffect* VFXFreeze = nullptr;

  CharacterBase* Next = nullptr;
  ::Ostrel::CharacterType CharacterType = ::Ostrel::CharacterType::Player;
  engine::RectTransform* _character = nullptr;
  std::vector<CharacterBase*> CurTargets;
  engine::RectTransform* AttakcPos = nullptr;

  // ---- Sheet
  std::vector<AttributeData> CurAttribute;
  float BasicAtk = 0;
  float BasicDef = 0;
  float _realAtk = 0;
  int RageValue = 0;
  int CurDay = 1;
  int CurRounds = 0;
  int CurComboCount = 0;
  int HitCount = 0;
  int LightHitCount = 0;
  bool IsOver = false;
  HpBarBase* HpComponent = nullptr;
  std::unordered_map<std::string, std::vector<SkeletonEffect*>> _dicVfx;
  CharacterBase* Target = nullptr;
  bool IsInBattle = false;
  float BattleAtk = 0;
  int MaxRound = 30;
  ::Ostrel::DMGCalculator DMGCalculator;
  bool IsDead = false;
  engine::gfx::Material _defaultMat = engine::gfx::Material::Normal;
  engine::Tween _tweenerChangeMaterial;
  bool IsStop = false;
  bool InExecute = false;
  std::vector<PetBase*> Pets;
  std::vector<ArtifactBase*> Artifacts;  // one per slot; null for an empty slot
  ArtifactBase* MainArtifact = nullptr;

  // ---- Turn state (the action queue)
  std::deque<engine::Routine> _queueActions;
  engine::RoutineHandle _curAction;
  engine::RoutineHandle _curWaitAction;
  engine::RoutineHandle _curProcess;

  // ---- Attack settings
  int _atkDistance = 1;
  int _rageDiatance = 1;
  int _exDiatance = 1;
  std::string _arrowAssetName;
  std::string _arrowVfxName;
  bool _isArrowJump = false;
  int _reviveByAdsTimes = 0;
  std::vector<BuffData*> _usedBuff;
  bool CanNext = false;

  // ---- Anchors, found at set-up
  engine::RectTransform* KnifeHole = nullptr;
  engine::RectTransform* _topBonePos = nullptr;
  engine::RectTransform* _middleBonePos = nullptr;
  engine::RectTransform* _bottomBonePos = nullptr;
  engine::RectTransform* _weaponBonePos = nullptr;

  // ---- Animation
  engine::anim::TrackEntryPtr _curTrackEntry;
  AnimCallback _curTrackDelegate;
  std::string atkAnimName = "attack";
  std::string defaultAtkAnimName = "attack";
  std::string rageSkillAnimName = "skill";
  std::string idleAnimName = "idle_zhandou";
  float _vfxAngle = 0;
  std::shared_ptr<EquipmentData> CurWeapon;
  engine::anim::SkeletonFigure* SpAnim = nullptr;
  engine::anim::SkeletonFigure* SpWeaponVFX = nullptr;
  std::unordered_map<std::string, std::vector<SkeletonEffect*>> _dicPetVfx;

  // ---- Creation and reset
  // Per-fight set-up of the figure's anchors (after the subclass has set SpAnim).
  virtual void InitData(int maxRound);
  // Stops the fighter's routines and clears its round state.
  void ResetData();
  void OnRecycle() override;
  // The component T of the first object named name, depth first from node
  // itself; a node of that name without a T ends the search of its branch.
  template <class T>
  static T* Find(engine::GameObject* node, std::string_view name);
  static engine::RectTransform* FindTransform(engine::GameObject* node, std::string_view name);
  static int GetRandom();

  // The sheet for the fight: the fighter's own rows, with the calculator
  // bound to them. The rows stay where they are until the next call.
  void SetCurAttribute(std::vector<AttributeData> rows);

  // ---- Attribute sheet
  float GetCurAttributeValue(AttributeID id) const;
  virtual void ChangeAttributeData(AttributeID id, float value);
  void OnAttributeChanged(AttributeID attributeID, float value);
  // The attack: without its shield bonus (_realAtk) plus the bonus the
  // shield gives (attribute 100), at most 35 % of it.
  float CurAtk() const override;
  void SetCurAtk(float value) { _realAtk = value; }
  float CurDef() const override { return curDef_; }
  void SetCurDef(float value) { curDef_ = value; }
  float CritIgnoreValue() const override { return GetCurAttributeValue(AttributeID::忽视暴击率); }
  float HP_PCT() const;

  // ---- Rage
  virtual void AddRage(int value);
  void RecoveryRage();

  // ---- Skills
  const SkillList& CurSkills() const { return curSkills_; }
  // Replaces the owned skills (sorted by priority, highest first).
  void SetCurSkills(SkillList skills);
  bool TryGetSkill(SkillID id, std::shared_ptr<SkillData>& data) const;
  bool CheckHasSkill(SkillID id) const;
  virtual void OnGet(std::shared_ptr<SkillData> data, bool isInit);
  virtual void OnSkillLevelUp(const std::string& skillID);
  // Fires a lifecycle moment into every owned skill.
  void DoExecute(SkillLifecycleID id, const SkillArgs& param = {});
  void DoExecute(int id, const SkillArgs& param = {}) { DoExecute(static_cast<SkillLifecycleID>(id), param); }

  // ---- Action queue
  // Puts a routine into the queue: at the front when isInsert.
  void AddAction(engine::Routine routine, bool isInsert = false);
  // Drains the queue one routine at a time, a frame apart, pausing while
  // IsStop; runs onComplete when it is empty.
  engine::Routine Delay2DoAction(std::function<void()> onComplete);
  // Starts a drain when none is running, so that what the hooks queued runs.
  void EnsureDraining();

  // ---- Animation and effects
  std::string_view CurAnimName() const;
  virtual void PlayWeaponVFX(int index);
  virtual engine::anim::TrackEntryPtr PlayAnim(std::string_view animName, bool isLoop);
  virtual engine::anim::TrackEntryPtr PlayAnim(std::string_view animName, AnimCallback onComplete);
  virtual engine::anim::TrackEntryPtr PlayAnim(std::string_view animName, AnimCallback onComplete,
                                               AnimEventCallback onHit);
  virtual void ChangeWeapon(std::shared_ptr<EquipmentData> weaponData);
  virtual SkeletonEffect* PlayVFX(int posIndex, std::string_view vfxName, bool isLoop = false, bool isOnly = false,
                                  float size = 1);
  virtual SkeletonEffect* PlayPetVFX(int posIndex, std::string_view vfxName);

  // The transform the figure's size follows (its skeletal graphic).
  engine::RectTransform* FigureTransform() const;
  // The effect bone of a position, or null.
  engine::RectTransform* BoneOf(int posIndex) const;
  // Live effects of that name (empty when none).
  const std::vector<SkeletonEffect*>& LiveVFX(std::string_view vfxName) const;

 protected:
  void OnDestroyed() override;
  // The log lines of the battle begin with the fighter's kind.
  std::string_view TypeName() const { return CharacterTypeName(CharacterType); }

 private:
  void BindSkillLevel(SkillData& skill, int level);
  void RebuildMoments();
  void ClearTrackCallbacks();
  engine::anim::TrackEntryPtr StartTrack(std::string_view animName, bool isLoop);
  void RecycleFirstVFX(std::string_view vfxName);
  void DropVFX(std::unordered_map<std::string, std::vector<SkeletonEffect*>>& map, const std::string& name,
               SkeletonEffect* vfx);

  float curDef_ = 0;
  SkillList curSkills_;
  SkillMomentTable moments_;
  std::array<AttributeData*, IdCount<AttributeID>() + 1> index_{};
  engine::Tween scaleTween_;
};

template <class T>
T* CharacterBase::Find(engine::GameObject* node, std::string_view name) {
  if (!node) return nullptr;
  if (node->name() == name) return node->GetComponent<T>();
  for (engine::GameObject* child : node->children())
    if (T* found = Find<T>(child, name)) return found;
  return nullptr;
}

}  // namespace Ostrel
