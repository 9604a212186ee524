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
  // A basic, combo or counter hit about to reach the defender's intake: the
  // basic-attack affixes that add to the blow itself do so here.
  void BeforeBasicAttack(DMGData& dmg) { moments_.FireBeforeBasicAttack(dmg); }

  // ---- Action queue
  // Puts a routine into the queue: at the front when isInsert.
  void AddAction(engine::Routine routine, bool isInsert = false);
  // Drains the queue one routine at a time, a frame apart, pausing while
  // IsStop; runs onComplete when it is empty.
  engine::Routine Delay2DoAction(std::function<void()> onComplete);
  // Starts a drain when none is running, so that what the hooks queued runs.
  void EnsureDraining();

  // ---- Round loop
  // Waits until the fighter is ready and not paused, then runs action.
  engine::Routine WaitTaskComplete(std::function<void()> action);
  // In battle, idle on track 0 and nothing queued.
  bool CheckIsReadyDoNextAction() const;
  // Starts the fighter for a fight; the one that moves first gets true.
  virtual void DoFight(bool isMyRound);
  engine::Routine OnArtifactAttack();
  engine::Routine OnPetAttack();
  engine::Routine OnRoundStart();
  engine::Routine OnRoundEnd();
  virtual void RoundEndEvent() {}
  // Pauses and resumes the fighter's queue and turn.
  void StopAction();
  void ContinueAction();
  // After a fight: walks back to its place, then runs callback.
  virtual void Back(std::function<void()> callback);
  // Starts a routine as the fighter's phase.
  void StartProcess(engine::Routine phase);
  // Ends a phase: drains the queue, then runs next.
  void ChangePhase(std::function<void()> next);

  // ---- Attacks
  void Move2AttakcPos(CharacterBase* target, std::function<void()> onComplete, bool isRage = false, bool isEx = false);
  void Back2DefaultPos(std::function<void()> onComplete, bool isRage = false);
  engine::Routine OnBasicAttack();
  engine::Routine OnCombo();
  engine::Routine OnRageSkillAttack();
  // The strike back of this fighter at its Target (queued by the attacker).
  engine::Routine OnCounter();
  void BasicAttackHit();
  void ComboHit();
  void CounterHit(DMGData dmg, bool doexecute);
  void RageHit();
  virtual void AtkByArrow(std::function<void()> onHit);
  void PlayHitSound();
  void OnBasicAttackCritical();
  void OnSkillAttackCritical();
  void OnLightSkill();
  void OnLightHitCountAt();
  void OnKnifeSkill();
  void OnIceSkill();
  void OnFireSkill();
  void OnSwordSkill();
  void OnSpearSkill();
  void OnKillEmeny();

  // ---- Damage intake (this fighter is the defender; its Target the attacker)
  void TakeBasicAttackDGM(DMGData& data);
  void TakeComboDGM(DMGData& data);
  void TakeCounterDGM(DMGData& data);
  void TakeRageDGM(DMGData& data);
  void TakeLightningDGM(DMGData& data);
  void TakeIceDGM(DMGData& data, std::function<void()> action);
  void TakeFirecrackerDGM(DMGData& data, std::function<void()> action);
  void TakeFireWaveDGM(DMGData& data, std::function<void()> action);
  void TakeSwordDGM(DMGData& data);
  void TakeKnifeDGM(DMGData& data);
  void TakeSpearDGM(DMGData& data);
  void TakePetAttackDGM(DMGData& data);
  void TakeArtifactAttackDGM(DMGData& data);
  // The intake step of every hit; action runs after it when the fighter lives.
  virtual void TakeDMG(DMGData& data, std::function<void()> action = {});
  // The dodge roll of this fighter as defender (with its sway and message).
  bool CheckIsMiss();
  void OnDodge();
  void OnDMGResult(DMGData& data, CharacterBase* target);
  void ShowDMGUI(const DMGData& data);
  void ShowInfoUI(std::string_view key, DMGColor color);
  void OnHitCountAt();
  void ChangeMateial2White();
  void CheckIsDead();
  void OnDead();
  virtual void DeadEventBefore() {}
  virtual void DeadEvent() { ClearAllBuff(); }
  void OnHpLessThanAt();
  void OnTakeBasicAttack(DMGData& data);
  virtual engine::Routine DoResurrection(float recoveryHp);
  // Heals value percent of the maximum HP or of the attack; a negative value takes HP.
  virtual void RecoveryHpByMaxHp(float value);
  virtual void RecoveryHpByATK(float value);
  // A shield of value percent of the maximum HP.
  virtual void RecoveryShield(float value);
  engine::Routine Delay2RecoveryShield(float value);
  // A monster of the boss rank takes the attacker's boss bonus.
  virtual bool IsBoss() const { return false; }


  // ---- Status records: at most one per identifier
  // The record of id, or a new one with the extras (ignored for an existing
  // one). It adds no stack: the adding operations do.
  virtual BuffData* AddBuffData(BattleBuffID id, int maxcountEx = 0, int continueroundEx = 0);
  virtual bool TryGetBuffData(BattleBuffID id, BuffData*& data) const;
  virtual bool CheckHasBuffData(BattleBuffID id) const;
  // The record of id; logs an error and gives null when there is none.
  BuffData* GetBuffData(BattleBuffID id) const;
  // Takes the record off, giving back what it applied.
  virtual void RemoveBuff(BuffData* data);
  void RemoveBuff(BattleBuffID id);
  virtual void ClearAllBuff();

  // ---- Statuses
  virtual void AddPoison(int count, float atk);
  virtual void AddFire(int maxcountEx, int continueroundEx, int count, float atk);
  virtual void AddIce(int count, float atk);
  virtual void AddVertigo();
  virtual void AddFreeze();
  virtual void AddStateBuff(BattleBuffID buffID, int count, int maxcountEx = 0, int continueroundEx = 0);
  // The poison and burn tick of the round start; expires them after the tick.
  virtual engine::Routine ReduceDotDMG();

  // ---- Stat buffs: each stack changes its attributes by its own value
  virtual void AddLifeRecovery(float value);
  virtual void AddRageDMG(float value);
  virtual void AddWeakness();
  virtual void AddDeathLightningDMG();
  virtual void AddDoubleAtk(int startRound, int continueRound);
  virtual void ReduceAtk(float value);
  virtual void AddCounter100(int startRound, int continueRound);
  virtual void AddAtkByBuff(BattleBuffID buffID, float value, int maxcountEx = 0);
  virtual void AddSkillDMGByBuff(BattleBuffID buffID, float value, int maxcountEx = 0, int continueroundEx = 0);
  virtual void AddSkillReduceByBuff(BattleBuffID buffID, float value, int maxcountEx = 0, int continueroundEx = 0);
  virtual engine::Routine AddBasicAtkDMG(float value);
  virtual void AddDouHunAtkDMG(BattleBuffID id, float value);
  virtual engine::Routine AddBasicAtkCrit(float value);
  virtual engine::Routine AddSkillCrit(float value);
  virtual void AddCounterByBuff(BattleBuffID buffID, float value, int maxcountEx = 0);
  virtual void AddDMGReduceByBuff(BattleBuffID buffID, float value, int maxcountEx = 0, int continueroundEx = 0);
  virtual void AddLeiTingCaiJue();
  virtual void AddLeiTingCaiJueYiShang(float value);
  virtual void AddCritDMGByBuff(BattleBuffID buffID, float value, int maxcountEx = 0, int continueroundEx = 0);
  virtual void AddDMGUpBuff(BattleBuffID id, float value, int maxcountEx = 0);
  virtual void AddPoXiaoZhiJianBuff();
  virtual void AddDefBuff(BattleBuffID buffID, float value);
  virtual void AddCritBuff(BattleBuffID buffID, float value);
  virtual void AddKnifeDMG(float value);
  virtual void AddCritAndCritDMG(float crit, float critdmg);
  virtual void AddSkillCritAndSkillCritDMG(BattleBuffID buffID, float value, float value2);
  virtual void ReduceAtkAndReduceDMG(BattleBuffID buffID, float value, float value2);
  virtual void AddComboAndAddCounter(float value, float value2);
  virtual void AddComboAndCounterAndCritDMG(float value, int maxcountEx = 0);
  virtual void AddSwardDMG(float value);
  // Plays the double-attack effect; its "buff" event grants the double attack.
  virtual engine::Routine DoubleAtk(int startRound, int continueRound);

  // ---- Special attacks: routines for the action queue. Each ends when its
  // hits are settled (CanNext, set by the victim's effect on "hit1"), then
  // pauses 0.2 s; the AttackBy... operations run on the victim.
  virtual engine::Routine DoLightningAttack(bool isAll, bool isDeathLightning);
  virtual void AttackByLigntning(DMGData data, bool isDeathLightning);
  virtual engine::Routine DoThunderstormsAttack();
  virtual engine::Routine DoSuperLightningAttack(float dmgUp);
  virtual void AttackBySuperLigntning(DMGData data, float buffValue);
  virtual engine::Routine DoSwordAttack(float dmgUp);
  virtual engine::Routine DoSuperSwordAttack(float dmgUp);
  virtual engine::Routine DoKnifeAttack(bool isAngel);
  // The giant knife: the hit times dmgUp plus hpDmg of the target's maximum
  // HP, that extra at most ten times the attack.
  virtual engine::Routine DoSuperKnifeAttack(float dmgUp, float hpDmg);
  virtual engine::Routine DoSpearAttack();
  virtual void AttackBySpear(DMGData data);
  virtual engine::Routine DoIceAttack();
  virtual void AttackByIce(DMGData data);
  virtual engine::Routine DoFirecrackerAttack();
  virtual void AttackByFirecracker(DMGData data);
  virtual engine::Routine DoFireWaveAttack();

  // ---- Traveler techniques (the hero in person): the run to the Target,
  // "exskill", every living enemy struck on its event, fire 33, the walk
  // back once what the hit queued has run. Levels 1 and 2.
  engine::Routine DoYuanLiZhanAttack(int lv);
  engine::Routine YuanLiZhanHit(int lv);
  engine::Routine DoShiBaDaAttack(int lv);
  engine::Routine ShiBaDaHit(int lv);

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

  // Plays an attack animation whose events land the blow through hit.
  void PlayAttack(std::string_view animName, std::function<void()> hit, std::function<void()> done,
                  bool anyHitEvent = false);
  // The end of a hit reaction or a sway: the pending attack end, else idle.
  void EndReaction(bool idleUnlessDead);
  // After an attack: the continuation that decides combo, rage or round end.
  void AfterBasic();
  void AfterRage();
  void RoundEndNow();
  void LogTyped(std::string_view text) const;
  void FireTrigger(SkillLifecycleID moment, std::string_view text);
  // A one-attribute stack: the record gets value and, when the limit takes
  // it, the attribute changes by it; shown on the HP bar when onBar.
  void AddStatBuff(BattleBuffID id, int maxcountEx, int continueroundEx, AttributeID attr, float value, bool onBar);
  void AddStatBuff2(BattleBuffID id, AttributeID attr, float value, AttributeID attr2, float value2);
  void ShowBuff(BuffData* data);
  // Whether the control-immunity roll resists; shows the message when it does.
  bool ResistsControl(std::string_view message, DMGColor color);
  void RecycleVFX(SkeletonEffect*& vfx);
  // Plays vfxName at this victim's bottom bone; on its "hit1" the attacker
  // is released and, while this victim lives, onHit lands the blow.
  void OnHit1(CharacterBase* attacker, std::string_view vfxName, std::function<void()> onHit, bool anyEvent = false);
  // The chance of an owned skill (its first trigger row), or -1 when not owned.
  int SkillChance(SkillID id) const;
  engine::Routine SettleSpecial();
  // The routine both techniques share; warCry picks the war cry.
  engine::Routine DoTechnique(int lv, bool warCry);
  // Spins the launcher, throws the knife at the Target's middle bone and
  // waits for it; onReach runs on arrival.
  engine::Routine ThrowKnife(bool isSuper, std::function<void()> onReach);
  // Heals base (grown by the healing bonus); value is the percent asked for.
  void Heal(float base, float value);

  engine::Tween moveTween_;
  engine::Tween reactTween_;
  // The "die" animation is playing: its end is what carries the death on
  // (revive, defeat or win), so no other animation may replace it.
  bool dying_ = false;
  bool whiteRemembered_ = false;
  float curDef_ = 0;
  SkillList curSkills_;
  SkillMomentTable moments_;
  std::array<AttributeData*, IdCount<AttributeID>() + 1> index_{};
  engine::Tween scaleTween_;
  engine::Tween knifeTurn_;
  engine::Tween knifeShrink_;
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
