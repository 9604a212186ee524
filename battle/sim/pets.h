#pragma once
// The pets with an effect of their own after their hit, and the hits that
// differ from the plain pet hit. P1 and P2 are the pet's first and second
// effect values at its skill step (PetBase::SkillValue); a roll is 0..99.
// The pets not listed here (小鹦鹉, 熊猫达达, 飞天豚) are plain PetBase.
#include "battle/sim/pet_base.h"

namespace engine {
class GameObject;
}

namespace Ostrel {

// Every living enemy loses attack and deals less (艾拉, or its statue buff
// for a super pet); a super pet's hit also freezes with a roll of at most 25.
class Pet_AiLa : public PetBase {
 public:
  void DoHit(CharacterBase* master, CharacterBase* target) override;
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's attack rises by P1 percent.
class Pet_BaiCaiQuanShou : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Stuns the enemy when P1 >= the roll.
class Pet_FenHongMaoMi : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's skill crit and skill crit damage rise (菲尔, or its statue
// buff for a super pet); its hit is the pet hit x (1 + (S + factor) / 100)
// with S 100 for a super pet.
class Pet_FerEr : public PetBase {
 public:
  void DoHit(CharacterBase* master, CharacterBase* target) override;
  void OnAttackEvent(CharacterBase* master) override;
};

// Freezes the enemy when P1 >= the roll.
class Pet_HanBingXueBao : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Sets the enemy burning, two stacks at the master's attack.
class Pet_HuoYanHuoBao : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Its hit adds the target's current HP divided by P1. A super pet strikes
// once more at the end of its own attack with a roll below 50.
class Pet_JiDianFeiNiao : public PetBase {
 public:
  void Init(CharacterBase* master) override;
  void DoHit(CharacterBase* master, CharacterBase* target) override;
};

// The master heals P1 percent of its maximum HP.
class Pet_LuoBuXia : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master heals P1 percent of its attack.
class Pet_PaoPaoRongYuan : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's attack rises by P1 percent.
class Pet_QianLanMaoMi : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's crit rate rises by P1; a super pet's hit is followed by a
// sure critical pet hit without the skill factor.
class Pet_ShenHuaXiaoBao : public PetBase {
 public:
  void DoHit(CharacterBase* master, CharacterBase* target) override;
  void OnAttackEvent(CharacterBase* master) override;
};

// Poisons the enemy when P1 > the roll (one stack at the master's attack).
class Pet_ShuangDaoTangLang : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's defence rises by P1 percent.
class Pet_ShuiJinXie : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Poisons the enemy when P1 > the roll.
class Pet_ShuiMuBaoBao : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's combo and counter rates rise by P1 and P2; a super pet adds
// sword-wave damage of 50.
class Pet_WuShiXiaoZhu : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Poisons the enemy when P1 > the roll.
class Pet_XiaoHuangYa : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master gains a shield of P1 percent of its maximum HP.
class Pet_XiaoMuNaiYi : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Freezes the enemy when P1 >= the roll.
class Pet_XiaoYouLing : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// The master's attack rises by P1 percent.
class Pet_ZhaoCaiMao : public PetBase {
 public:
  void OnAttackEvent(CharacterBase* master) override;
};

// Adds the class of the pet kind (PetBase for a kind without one) to go
// and returns it with its ID set.
PetBase* AddPetComponent(engine::GameObject* go, PetID id);

}  // namespace Ostrel
