/*
 * Carries out the pets' own effects in a fight and picks the class for a pet ID. OnAttackEvent
 * acts on the master or its enemies, while a few kinds also extend or replace DoHit, which deals
 * the pet's damage. Strengths come from SkillValue and chances from Roll, both inherited from
 * PetBase, so the classes here declare no fields. AddPetComponent is where an ID is turned into
 * one of these classes, and an ID without a case there gets the plain PetBase behaviour.
 */
#include "battle/sim/pets.h"

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "data/tables/pet_tables.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

namespace {

using B = BattleBuffID;

// A non-null result also proves that master is non-null, so callers test only the enemy before
// they use master.
CharacterBase* EnemyOf(CharacterBase* master) { return master ? master->Target : nullptr; }

void PoisonOnRoll(const PetBase& pet, CharacterBase* master) {
  CharacterBase* enemy = EnemyOf(master);
  // The comparison is strict: with P1 at 30, rolls 0 to 29 poison, and with P1 at 0 none does.
  // Without an enemy no roll is drawn.
  if (enemy && pet.SkillValue(0) > PetBase::Roll()) enemy->AddPoison(1, master->CurAtk());
}

}  // namespace

void Pet_AiLa::DoHit(CharacterBase* master, CharacterBase* target) {
  PetBase::DoHit(master, target);
  // IsSuper is tested before Roll, so an ordinary pet draws no roll here. Rolls 0 to 25 freeze,
  // which is 26 values out of 100.
  if (target && IsSuper() && Roll() <= 25) target->AddFreeze();
}

void Pet_AiLa::OnAttackEvent(CharacterBase* master) {
  if (!master) return;
  const B buff = IsSuper() ? B::艾拉雕像技能0 : B::艾拉;
  // P1 is a percentage and becomes a fraction, so 20 is passed as 0.2, while P2 is passed on as it
  // stands.
  const float p1 = SkillValue(0) / 100;
  const float p2 = SkillValue(1);
  for (CharacterBase* enemy : master->CurTargets)
    if (enemy && !enemy->IsDead) enemy->ReduceAtkAndReduceDMG(buff, p1, p2);
}

void Pet_BaiCaiQuanShou::OnAttackEvent(CharacterBase* master) {
  if (master) master->AddAtkByBuff(B::白菜拳手, SkillValue(0) / 100, 0);
}

void Pet_FenHongMaoMi::OnAttackEvent(CharacterBase* master) {
  CharacterBase* enemy = EnemyOf(master);
  if (enemy && SkillValue(0) >= Roll()) enemy->AddVertigo();
}

void Pet_FerEr::DoHit(CharacterBase* master, CharacterBase* target) {
  if (!master || !target) return;
  const float super = IsSuper() ? 1.0f : 0.0f;
  DMGData hit = master->DMGCalculator.GetPetDMG(*master, *target, 0);
  // With a HitFactor of 0.5 an ordinary pet deals 1.5 times the pet hit and a super pet 2.5 times.
  hit.DMG *= 1 + super + HitFactor();
  target->TakePetAttackDGM(hit);
}

void Pet_FerEr::OnAttackEvent(CharacterBase* master) {
  if (master) master->AddSkillCritAndSkillCritDMG(IsSuper() ? B::菲尔雕像技能0 : B::菲尔, SkillValue(0), SkillValue(1));
}

void Pet_HanBingXueBao::OnAttackEvent(CharacterBase* master) {
  CharacterBase* enemy = EnemyOf(master);
  if (enemy && SkillValue(0) >= Roll()) enemy->AddFreeze();
}

void Pet_HuoYanHuoBao::OnAttackEvent(CharacterBase* master) {
  CharacterBase* enemy = EnemyOf(master);
  // Reading master is fine after this test, because EnemyOf gives null for a null master.
  if (enemy) enemy->AddFire(master->FireMaxCountEx, master->FireContinueRoundEx, 2, master->CurAtk());
}

void Pet_JiDianFeiNiao::Init(CharacterBase* master) {
  PetBase::Init(master);
  // Cleared before the super check, so that a pet set up again as an ordinary one does not keep
  // the extra strike.
  _onComplete = nullptr;
  if (!IsSuper()) return;
  // Half the time it strikes once more before it walks home: the strike alone, without sound or effects.
  _onComplete = [this](std::function<void()> next) {
    // Rolls 50 to 99 skip the strike. Both paths must end in next(), or whatever waits for the end
    // of the attack is never resumed.
    if (Roll() >= 50) {
      next();
      return;
    }
    PlayAnim(
        "attack",
        [this, next](engine::anim::TrackEntry&) {
          _curTrackDelegate = nullptr;
          PlayAnim("idle", true);
          next();
        },
        [this](engine::anim::TrackEntry&, const engine::anim::EventData& e) {
          // The extra damage lands on the animation's "hit" event, not when the animation starts.
          if (e.name == "hit") AttackTarget(Master);
        });
  };
}

void Pet_JiDianFeiNiao::DoHit(CharacterBase* master, CharacterBase* target) {
  if (!master || !target) return;
  DMGData hit = master->DMGCalculator.GetPetDMG(*master, *target, 0);
  hit.DMG *= HitFactor();
  const float p1 = SkillValue(0);
  // The HP share is added after the factor, so HitFactor does not scale it: 1000 current HP with
  // P1 at 20 adds 50. A P1 of 0 skips it, which avoids a division by zero.
  if (p1 != 0 && target->HpComponent) hit.DMG += target->HpComponent->CurHp / p1;
  target->TakePetAttackDGM(hit);
}

void Pet_LuoBuXia::OnAttackEvent(CharacterBase* master) {
  if (master) master->RecoveryHpByMaxHp(SkillValue(0));
}

void Pet_PaoPaoRongYuan::OnAttackEvent(CharacterBase* master) {
  if (master) master->RecoveryHpByATK(SkillValue(0));
}

void Pet_QianLanMaoMi::OnAttackEvent(CharacterBase* master) {
  if (master) master->AddAtkByBuff(B::浅蓝猫咪, SkillValue(0) / 100, 0);
}

void Pet_ShenHuaXiaoBao::DoHit(CharacterBase* master, CharacterBase* target) {
  PetBase::DoHit(master, target);
  if (!master || !target || !IsSuper()) return;
  // Calculated only after the first hit has been dealt, and not multiplied by HitFactor.
  DMGData second = master->DMGCalculator.GetPetDMG(*master, *target, 100);
  target->TakePetAttackDGM(second);
}

void Pet_ShenHuaXiaoBao::OnAttackEvent(CharacterBase* master) {
  if (master) master->AddCritBuff(B::神话小宝, SkillValue(0));
}

void Pet_ShuangDaoTangLang::OnAttackEvent(CharacterBase* master) { PoisonOnRoll(*this, master); }

void Pet_ShuiJinXie::OnAttackEvent(CharacterBase* master) {
  // The buff takes a fraction, so P1 of 15 becomes 0.15. The recovery and crit calls of other pets
  // take their values undivided, so check the unit before copying a line.
  if (master) master->AddDefBuff(B::水晶蟹, SkillValue(0) / 100);
}

void Pet_ShuiMuBaoBao::OnAttackEvent(CharacterBase* master) { PoisonOnRoll(*this, master); }

void Pet_WuShiXiaoZhu::OnAttackEvent(CharacterBase* master) {
  if (!master) return;
  master->AddComboAndAddCounter(SkillValue(0), SkillValue(1));
  if (IsSuper()) master->AddSwardDMG(50);
}

void Pet_XiaoHuangYa::OnAttackEvent(CharacterBase* master) { PoisonOnRoll(*this, master); }

void Pet_XiaoMuNaiYi::OnAttackEvent(CharacterBase* master) {
  if (master) master->RecoveryShield(SkillValue(0));
}

void Pet_XiaoYouLing::OnAttackEvent(CharacterBase* master) {
  CharacterBase* enemy = EnemyOf(master);
  if (enemy && SkillValue(0) >= Roll()) enemy->AddFreeze();
}

void Pet_ZhaoCaiMao::OnAttackEvent(CharacterBase* master) {
  if (master) master->AddAtkByBuff(B::招财猫, SkillValue(0) / 100, 0);
}

// A new pet class needs its own case here; otherwise its ID falls through to PetBase and its
// overrides never run.
PetBase* AddPetComponent(engine::GameObject* go, PetID id) {
  if (!go) return nullptr;
  PetBase* pet = nullptr;
  switch (id) {
    case PetID::艾拉: pet = go->AddComponent<Pet_AiLa>(); break;
    case PetID::白菜拳手: pet = go->AddComponent<Pet_BaiCaiQuanShou>(); break;
    case PetID::粉红猫咪: pet = go->AddComponent<Pet_FenHongMaoMi>(); break;
    case PetID::菲尔: pet = go->AddComponent<Pet_FerEr>(); break;
    case PetID::寒冰雪宝: pet = go->AddComponent<Pet_HanBingXueBao>(); break;
    case PetID::火焰火宝: pet = go->AddComponent<Pet_HuoYanHuoBao>(); break;
    case PetID::极电飞鸟: pet = go->AddComponent<Pet_JiDianFeiNiao>(); break;
    case PetID::萝卜侠: pet = go->AddComponent<Pet_LuoBuXia>(); break;
    case PetID::泡泡蝾螈: pet = go->AddComponent<Pet_PaoPaoRongYuan>(); break;
    case PetID::浅蓝猫咪: pet = go->AddComponent<Pet_QianLanMaoMi>(); break;
    case PetID::神话小宝: pet = go->AddComponent<Pet_ShenHuaXiaoBao>(); break;
    case PetID::双刀螳螂: pet = go->AddComponent<Pet_ShuangDaoTangLang>(); break;
    case PetID::水晶蟹: pet = go->AddComponent<Pet_ShuiJinXie>(); break;
    case PetID::水母宝宝: pet = go->AddComponent<Pet_ShuiMuBaoBao>(); break;
    case PetID::舞狮小猪: pet = go->AddComponent<Pet_WuShiXiaoZhu>(); break;
    case PetID::小黄鸭: pet = go->AddComponent<Pet_XiaoHuangYa>(); break;
    case PetID::小木乃伊: pet = go->AddComponent<Pet_XiaoMuNaiYi>(); break;
    case PetID::小幽灵: pet = go->AddComponent<Pet_XiaoYouLing>(); break;
    case PetID::招财猫: pet = go->AddComponent<Pet_ZhaoCaiMao>(); break;
    default: pet = go->AddComponent<PetBase>(); break;
  }
  // The ID is set only after the component is attached, so code that runs during AddComponent
  // cannot rely on it.
  pet->ID = id;
  return pet;
}

}  // namespace Ostrel
