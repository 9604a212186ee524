/*
 * Sets a monster up from its row, hands the hero over to a partner when it dies, and plays its own
 * hit effects. Init resets what a pooled figure carries over, then builds the sheet, attack and HP
 * bar and grants the skills. Death runs in two steps that share IsOver: DeadEventBefore decides
 * whether a partner fights on, and DeadEvent fades the figure and, for the last monster, reports
 * the end of the fight. DeadEventBefore must therefore run before DeadEvent.
 */
#include "battle/sim/monster_base.h"

#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "battle/sim/skeleton_effect.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/level_tables.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace Ostrel {

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kMonsterVFXScale = 0.5f;

}  // namespace

std::vector<AttributeData> MonsterBase::BuildSheet(const MonsterData& row, float hp, float atk,
                                                   const DungeonData* dungeon) {
  // Stands in for a null dungeon, so the table below can add its fields without a check on each.
  const DungeonData none;
  const DungeonData& d = dungeon ? *dungeon : none;
  using A = AttributeID;
  const std::pair<A, float> values[] = {
      {A::体质, 1},
      {A::力量, 1},
      {A::生命, hp},
      {A::攻击力, atk},
      {A::闪避率, d.Miss},
      {A::普攻伤害减免, d.NormalDamageReduction},
      {A::宠物伤害减免, d.PetDamageReduction},
      {A::技能暴击率, d.SkillCritRate},
      {A::技能伤害减免, d.SkillDamageReduction},
      {A::汲取生命效果, d.VampireAdd},
      {A::汲取生命概率, d.VampireRate},
      {A::增伤, d.DamageAdd},
      {A::连击次数上限, static_cast<float>(row.HitCount) + d.NormalComboCount},
      {A::暴击率, static_cast<float>(row.Crit) + d.CritRate},
      {A::连击率, static_cast<float>(row.Combo) + d.NormalCombo},
      {A::反击率, static_cast<float>(row.Counter) + d.Revenge},
      {A::免控率, static_cast<float>(row.Immunity) + d.ControlImmunity},
      {A::怒气值回复, static_cast<float>(row.RageRecovery)},
      {A::冰冻概率, 10},
      {A::燃烧概率, 50},
      {A::怒气技伤害, row.RageDMG},
      {A::减伤, 0},
  };
  std::vector<AttributeData> sheet;
  sheet.reserve(std::size(values));
  for (const auto& [id, value] : values) sheet.push_back(AttributeData::FreeStanding(id, value));
  return sheet;
}

void MonsterBase::Init(PlayerInBattle* player, float hphardness, float atkhardness, bool hasRage, DeadAction onDead,
                       bool isRealValue, const DungeonData* dungeonData) {
  idleAnimName = "idle";
  InitData(30);

  // A pooled monster may come back faded, moved or with its parts hidden.
  fadeTween_.Kill();
  // Only x goes back to 0; the figure's own y and z offsets are kept.
  if (_character) {
    engine::Vec3 p = _character->localPosition();
    p.x = 0;
    _character->set_localPosition(p);
  }
  if (SpAnim) {
    SpAnim->set_color(engine::Color::White());
    if (SpAnim->visual()) SpAnim->visual()->SetActive(true);
  }
  for (engine::GameObject* item : Items)
    if (item) item->SetActive(true);

  _hasRage = hasRage;
  // Cleared before the switch, so kinds without a case there carry no arrow from an earlier
  // set-up.
  _arrowAssetName.clear();
  _arrowVfxName.clear();
  _isArrowJump = false;
  switch (ID) {
    case MonsterID::小混混: _arrowAssetName = "TX_Pr_gun"; break;
    case MonsterID::弓箭手:
      _arrowAssetName = "TX_Pr_archery";
      _isArrowJump = true;
      break;
    case MonsterID::冒险家:
      _arrowAssetName = "TX_Pr_firework";
      _arrowVfxName = "TX_Pr_mxjsj";
      break;
    default: break;
  }

  _onDead = std::move(onDead);
  transform()->set_localPosition({0, 0, 0});
  atkAnimName = defaultAtkAnimName = "attack";
  rageSkillAnimName = "skill";
  CharacterType = ::Ostrel::CharacterType::Monster;
  // The list has one entry even for a display figure, where that entry is null, so code walking it
  // has to check.
  CurTargets.assign(1, player);
  // Partner and turn links are dropped here, so a spawner that sets them before Init loses them.
  Other = nullptr;
  Next = nullptr;
  IsOver = false;
  RageValue = 0;
  CurRounds = 0;

  Data = nullptr;
  if (DataManager* data = GameEntry::Data()) Data = data->GetMonsterData(ID);
  static const MonsterData kNoRow;
  // A missing row is logged and set-up goes on with a default row; Data itself stays null.
  if (!Data) engine::log::Errorf("{}没有怪物{}的数据", TypeName(), IdName(ID));
  const MonsterData& row = Data ? *Data : kNoRow;
  Rare = row.Rare;
  _atkDistance = row.BasicAtkDistance;
  _rageDiatance = row.RageAtkDistance;

  // A row with BaseHp 200 and hardness 1.5 gives 300 HP; with isRealValue the caller passes 300
  // itself and the row's base is not used.
  const float hp = isRealValue ? hphardness : row.BaseHp * hphardness;
  const float atk = isRealValue ? atkhardness : row.BaseATK * atkhardness;
  _vfxAngle = 180;

  // The sheet, its calculator, the attack and the HP bar first: the skills' get-hooks act on them.
  SetCurAttribute(BuildSheet(row, hp, atk, dungeonData));
  BasicAtk = atk;
  // Read back from the calculator, so it has to follow SetCurAttribute; the battle HP below
  // depends on the same order.
  _realAtk = DMGCalculator.BattleAtk();
  BasicDef = 0;
  SetCurDef(0);
  const float battleHp = DMGCalculator.BattleHp();
  // The bar starts full, with no shield and no rage.
  if (HpComponent) HpComponent->Init(battleHp, battleHp, 0, 0, hasRage, this);

  if (SkillManager* skills = GameEntry::Skill())
    for (const std::string& id : row.SkillIDs) {
      std::shared_ptr<SkillData> skill;
      // An id without skill data is passed over and the remaining skills are still granted.
      if (!skills->TryGetSkillData(id, skill) || !skill) continue;
      skill->Level = 1;
      OnGet(skill, true);
    }
}

void MonsterBase::AddRage(int value) {
  // Gains are dropped for a monster set up without rage, so RageValue is not raised through here.
  if (!_hasRage) return;
  CharacterBase::AddRage(value);
}

void MonsterBase::RoundEndEvent() {
  CharacterBase::RoundEndEvent();
  // Once this monster's round is over, the hero's target moves to the living partner.
  if (Other && !Other->IsDead && Target) Target->Target = Other;
}

void MonsterBase::DeadEventBefore() {
  CharacterBase::DeadEventBefore();
  // The kill is credited before the links change, while this monster's Target is still the fighter
  // it faced.
  if (Target) Target->OnKillEmeny();
  if (!Other || Other->IsDead) {
    // No partner is left, so DeadEvent will send the report; returning here keeps _onDead from
    // being called twice.
    IsOver = true;
    return;
  }
  // Killed in its own turn: the next fighter moves at once.
  if (InExecute && Next && gameObject()->activeInHierarchy()) engine::StartRoutine(this, Next->OnArtifactAttack());
  // The turn order closes to two fighters: hero to partner and partner back to hero. The hero's
  // action is continued only after the links are set, so it already sees the new target.
  if (Target) {
    Target->Target = Other;
    Target->Next = Other;
    Other->Next = Target;
    Target->ContinueAction();
  }
  // Reached only while a partner lives; the spawner hears of this death without waiting for the
  // fade.
  if (_onDead) _onDead(this);
}

void MonsterBase::DeadEvent() {
  if (SpAnim) {
    fadeTween_.Kill();
    // The tween's getter and setter hold this raw pointer, which is why OnDestroyed and a new Init
    // kill the fade.
    engine::anim::SkeletonFigure* figure = SpAnim;
    fadeTween_ = engine::Tweens::To(
                     figure, [figure] { return figure->alpha(); }, [figure](float a) { figure->set_alpha(a); }, 0.0f,
                     kFadeSeconds)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([self = engine::Weak<MonsterBase>(this)] {
                       // Held weakly, so nothing is hidden if the monster is gone when the fade
                       // completes.
                       if (MonsterBase* m = self.Get()) {
                         for (engine::GameObject* item : m->Items)
                           if (item) item->SetActive(false);
                         // The colour reaches the figure's root only: its parts and name go here.
                         if (m->SpAnim && m->SpAnim->visual()) m->SpAnim->visual()->SetActive(false);
                       }
                     });
  }
  // Set by DeadEventBefore for the last monster. The report waits for the hero's walk back, or
  // goes out at once when there is no hero to wait for.
  if (IsOver) {
    engine::log::Infof("<color=red>游戏胜利</color>");
    if (Target) {
      Target->Back([self = engine::Weak<MonsterBase>(this)] {
        if (MonsterBase* m = self.Get(); m && m->_onDead) m->_onDead(m);
      });
    } else if (_onDead) {
      _onDead(this);
    }
  }
  // Elite and boss deaths count toward the album's hunter achievement.
  if (Rare > 0)
    if (CollectionManager* collection = GameEntry::Collection())
      collection->CompleteAchievement(CollectionAchievement::击败精英首领, 1);
  CharacterBase::DeadEvent();
}

void MonsterBase::PlayWeaponVFX(int index) {
  // Index 0 is the normal attack and 1 the rage skill; other values, or a kind whose flag is off,
  // play nothing.
  if (index == 0 && PlayAttackVFX) PlayMonsterVFX("attackHIT");
  else if (index == 1 && PlayRageVFX) PlayMonsterVFX("skillHIT");
}

SkeletonEffect* MonsterBase::PlayMonsterVFX(std::string_view vfxName) {
  CharacterBase* target = Target;
  PoolManager* pool = GameEntry::Pool();
  if (!target || !pool || !SpAnim) return nullptr;
  // The effect is placed at the target's bottom bone, so a target without one gets no effect and
  // the caller gets null.
  engine::RectTransform* bone = target->BoneOf(kPosBottom);
  if (!bone) return nullptr;
  auto* vfx = pool->CreateObj<SkeletonEffect>(kMonsterVFXName,
                                              target->_character ? target->_character : target->transform());
  if (!vfx) return nullptr;
  vfx->transform()->set_localScale({kMonsterVFXScale, kMonsterVFXScale, kMonsterVFXScale});
  const std::string name(vfxName);
  // The effect uses this monster's own skeleton name, although it is parented to the target.
  vfx->Play(SpAnim->skeletonName(), bone->position(), vfxName,
            [self = engine::Weak<MonsterBase>(this)](const std::string& done, SkeletonEffect* effect) {
              MonsterBase* m = self.Get();
              if (!m) return;
              auto it = m->_dicMonsterVfx.find(done);
              if (it == m->_dicMonsterVfx.end()) return;
              // Only the finished effect leaves the list; others of the same name may still be
              // playing.
              std::erase(it->second, effect);
            });
  // Filed under the same name the completion callback looks up, so a finished effect can be found
  // and removed.
  _dicMonsterVfx[name].push_back(vfx);
  return vfx;
}

void MonsterBase::OnDestroyed() {
  fadeTween_.Kill();
  CharacterBase::OnDestroyed();
}

}  // namespace Ostrel
