// The fighter's statuses and battle buffs: the records, the adding
// operations with their stacking, the removal table and the poison and burn
// tick of the round start.
#include <algorithm>
#include <memory>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/skeleton_effect.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {
using A = AttributeID;
using B = BattleBuffID;
}  // namespace

// ---- Records

BuffData* CharacterBase::AddBuffData(BattleBuffID id, int maxcountEx, int continueroundEx) {
  // An id has one record at most, because new records come from here and a known id gets its old
  // one back. In that case maxcountEx and continueroundEx are ignored: the limits given when the
  // record was first made stay in force.
  if (BuffData* existing = nullptr; TryGetBuffData(id, existing)) return existing;
  // The vector owns the records through unique_ptr, so growth moves the owners and not the
  // records. A BuffData pointer handed out stays valid until RemoveBuff erases that record.
  CurBuffs.push_back(std::make_unique<BuffData>(id, maxcountEx, continueroundEx));
  return CurBuffs.back().get();
}

// Linear search by id. On a miss data is set to null as well, so a caller never keeps an old
// pointer in it.
bool CharacterBase::TryGetBuffData(BattleBuffID id, BuffData*& data) const {
  for (const auto& buff : CurBuffs)
    if (buff->BuffID() == id) {
      data = buff.get();
      return true;
    }
  data = nullptr;
  return false;
}

bool CharacterBase::CheckHasBuffData(BattleBuffID id) const {
  BuffData* data = nullptr;
  return TryGetBuffData(id, data);
}

// For callers that expect the status to be there: a miss is logged as an error and still returns
// null, so the result needs a check. Use TryGetBuffData or CheckHasBuffData where absence is
// normal.
BuffData* CharacterBase::GetBuffData(BattleBuffID id) const {
  BuffData* data = nullptr;
  if (!TryGetBuffData(id, data)) engine::log::Errorf("不存在buff:{}", IdName(id));
  return data;
}

// Takes the handle by reference and clears it, so the fighter can't reach an effect that has gone
// back to the pool. The IsInPool test keeps an effect that already returned by itself from being
// recycled twice.
void CharacterBase::RecycleVFX(SkeletonEffect*& vfx) {
  if (vfx && !vfx->IsInPool()) vfx->RecycleSelf();
  vfx = nullptr;
}

// Undoes what the adding operation did, then drops the record. It subtracts the record's TempValue
// and TempValue2, so these must equal the sum of what was put on the attributes. A record holding
// -0.3 for 变小, for example, gives 0.3 of 攻击力 back.
void CharacterBase::RemoveBuff(BuffData* data) {
  // The lookup compares addresses and reads nothing through data, so a pointer to a record that is
  // already gone, as ReduceDotDMG may pass, simply ends here.
  auto it = std::find_if(CurBuffs.begin(), CurBuffs.end(), [data](const auto& b) { return b.get() == data; });
  if (!data || it == CurBuffs.end()) return;
  // Both values are copied before any attribute changes, since a change may take this very record
  // off and free it.
  const float v = data->TempValue;
  const float v2 = data->TempValue2;
  switch (data->BuffID()) {
    // Poison and ice effects stay with the fighter and are only stopped, while burn, vertigo and
    // freeze effects come from the pool and are recycled.
    case B::中毒:
      if (VFXPoison) VFXPoison->Stop();
      break;
    case B::灼烧: RecycleVFX(VFXFire); break;
    case B::冰冻:
      if (VFXIce) VFXIce->Stop();
      break;
    case B::眩晕: RecycleVFX(VFXVertigo); break;
    case B::冻结:
      RecycleVFX(VFXFreeze);
      PlayVFX(kPosBottom, "Freeze");
      // Back to normal speed: AddFreeze slowed the skeleton to 0.01.
      if (SpAnim) SpAnim->set_timeScale(1);
      break;
    // From here on the cases are grouped by attribute. An id must stand in the group of the
    // attribute its adding operation raised; a new stat buff without a case would fall to the
    // default and leave its value on the fighter for good.
    case B::变小:
    case B::连击精通:
    case B::越战越勇:
    case B::攻击翻倍:
    case B::降低攻击:
    case B::勇士铁剑:
    case B::流浪长弓:
    case B::布质外衣:
    case B::浅蓝猫咪:
    case B::白菜拳手:
    case B::招财猫: ChangeAttributeData(A::攻击力, -v); break;
    case B::越战越硬:
    case B::指虎:
    case B::隐士斗篷:
    case B::星星拳套:
    case B::雷霆裁决减伤: ChangeAttributeData(A::减伤, -v); break;
    case B::怒气技伤害降低: ChangeAttributeData(A::怒气技伤害, -v); break;
    case B::暴击精通:
    case B::勇士长刀: ChangeAttributeData(A::暴击伤害, -v); break;
    case B::反击恢复生命值: ChangeAttributeData(A::汲取生命概率, -v); break;
    case B::反击率100:
    case B::银鳞胸甲: ChangeAttributeData(A::反击率, -v); break;
    case B::飞刀伤害: ChangeAttributeData(A::飞刀伤害, -v); break;
    // For ids added through AddStatBuff2, v belongs to the first attribute of that call and v2 to
    // the second. Swapping them here would leave both attributes off.
    case B::铁甲弓:
      ChangeAttributeData(A::武器暴击率, -v);
      ChangeAttributeData(A::暴击伤害, -v2);
      break;
    case B::审判之戒: ChangeAttributeData(A::技能暴击率, -v); break;
    case B::陨石之戒: ChangeAttributeData(A::普攻暴击率, -v); break;
    case B::巨人锤红: ChangeAttributeData(A::技能伤害, -v); break;
    case B::红耀之戒: ChangeAttributeData(A::普攻伤害, -v); break;
    case B::复活战甲:
    case B::水晶蟹: ChangeAttributeData(A::防御, -v); break;
    case B::神话小宝: ChangeAttributeData(A::暴击率, -v); break;
    case B::舞狮小猪:
      ChangeAttributeData(A::连击率, -v);
      ChangeAttributeData(A::反击率, -v2);
      break;
    case B::菲尔:
    case B::菲尔雕像技能0:
      ChangeAttributeData(A::技能暴击率, -v);
      ChangeAttributeData(A::技能暴击伤害, -v2);
      break;
    case B::艾拉:
    case B::艾拉雕像技能0:
      ChangeAttributeData(A::攻击力, -v);
      ChangeAttributeData(A::减伤, -v2);
      break;
    case B::舞狮小猪技能0:
    case B::破晓之剑: ChangeAttributeData(A::剑气伤害, -v); break;
    case B::破魔刀:
    case B::闪避之力:
    case B::强攻之力:
    case B::铁血觉醒: ChangeAttributeData(A::增伤, -v); break;
    case B::雷霆裁决易伤:
    case B::破绽一击:
    case B::原力裁决: ChangeAttributeData(A::技能伤害减免, -v); break;
    // AddComboAndCounterAndCritDMG puts one and the same value on three attributes, so v is taken
    // off three times and v2 is not used.
    case B::战意不息:
      ChangeAttributeData(A::连击率, -v);
      ChangeAttributeData(A::反击率, -v);
      ChangeAttributeData(A::暴击伤害, -v);
      break;
    case B::战意:
    case B::斯巴达战吼: ChangeAttributeData(A::斗魂伤害, -v); break;
    default:  // markers and counters carry no attribute
      break;
  }
  // The bar gets the pointer while the record still exists; the erase below destroys it.
  if (HpComponent) HpComponent->RemoveBuff(data);
  // The attribute hooks above may have taken records off: find it again.
  it = std::find_if(CurBuffs.begin(), CurBuffs.end(), [data](const auto& b) { return b.get() == data; });
  if (it != CurBuffs.end()) CurBuffs.erase(it);
}

// Removing a status the fighter doesn't have does nothing, so callers need no check first.
void CharacterBase::RemoveBuff(BattleBuffID id) {
  if (BuffData* data = nullptr; TryGetBuffData(id, data)) RemoveBuff(data);
}

// Goes through RemoveBuff for each record, so that attributes, effects and bar icons are undone
// too; clearing the vector alone would leave them behind.
void CharacterBase::ClearAllBuff() {
  // The number of passes is fixed at the start, so records added by hooks during the clearing
  // can't keep the loop going, and the empty test covers hooks that remove several at once.
  for (std::size_t n = CurBuffs.size(); n > 0 && !CurBuffs.empty(); --n) RemoveBuff(CurBuffs.front().get());
  if (engine::RectTransform* figure = FigureTransform()) {
    // An earlier scale tween is stopped first, or two tweens would pull the figure to different
    // sizes.
    scaleTween_.Kill();
    scaleTween_ = engine::DOScale(figure, kFigureScale, 0.15f).SetEase(engine::Ease::Linear);
  }
}

// Does nothing without an HP bar, so the adding operations work for a fighter that has none.
void CharacterBase::ShowBuff(BuffData* data) {
  if (HpComponent && data) HpComponent->AddBuff(data);
}

// ---- Statuses

void CharacterBase::AddPoison(int count, float atk) {
  // Repeated poison lands on the same record: Add receives the round, the new count and the
  // attacker's attack, which ReduceDotDMG later reads back as Atk and Count.
  BuffData* data = AddBuffData(B::中毒);
  data->Add(CurRounds, count, atk);
  ShowBuff(data);
  if (VFXPoison) VFXPoison->Play();
}

void CharacterBase::AddFire(int maxcountEx, int continueroundEx, int count, float atk) {
  BuffData* data = AddBuffData(B::灼烧, maxcountEx, continueroundEx);
  data->Add(CurRounds, count, atk);
  ShowBuff(data);
  // The handle is replaced only when an effect was really created, so a failed PlayVFX doesn't
  // lose the one RemoveBuff has to recycle.
  if (SkeletonEffect* vfx = PlayVFX(kPosBottom, "Flame", true, true, 1)) VFXFire = vfx;
}

void CharacterBase::AddIce(int count, float atk) {
  BuffData* data = AddBuffData(B::冰冻);
  data->Add(CurRounds, count, atk);
  if (VFXIce) VFXIce->Play();
}

// One roll against 免控率, resisted only when the rate is strictly above it: with a rate of 30 a roll
// of 29 resists and a roll of 30 does not. A successful resist also shows the message, so callers
// just return.
bool CharacterBase::ResistsControl(std::string_view message, DMGColor color) {
  const int r = GetRandom();
  if (GetCurAttributeValue(A::免控率) <= static_cast<float>(r)) return false;
  ShowInfoUI(message, color);
  return true;
}

void CharacterBase::AddVertigo() {
  if (ResistsControl("免疫眩晕", DMGColor::Lightning)) return;
  // Presence alone is the status: no Add follows, so no round or count is set here, and the bar
  // isn't told.
  AddBuffData(B::眩晕);
  if (SkeletonEffect* vfx = PlayVFX(kPosTop, "Dizziness", true, true, 1)) VFXVertigo = vfx;
}

void CharacterBase::AddFreeze() {
  // Tested before the resist roll, so a dead fighter neither shows the message nor has its
  // animation replaced by the idle.
  if (IsDead) return;
  if (ResistsControl("免疫冻结", DMGColor::Ice)) return;
  AddBuffData(B::冻结);
  if (SkeletonEffect* vfx = PlayVFX(kPosBottom, "Freeze2", true, true, 0.5f)) VFXFreeze = vfx;
  // The idle is started before the slowdown, so the frozen figure holds the idle pose at a
  // hundredth of its speed.
  PlayAnim(idleAnimName, true);
  if (SpAnim) SpAnim->set_timeScale(0.01f);
  // The idle cut short an attack under way, and with it the rest of this
  // fighter's turn that waited on its end: that end comes now (a frozen
  // fighter goes home and ends its round).
  if (_curTrackDelegate) {
    // Called through local copies, because the callback may start another animation and replace
    // the members while it is still running. The empty entry made below gives it a valid reference
    // when no track is current.
    AnimCallback pending = _curTrackDelegate;
    engine::anim::TrackEntryPtr entry = _curTrackEntry;
    if (!entry) entry = std::make_shared<engine::anim::TrackEntry>();
    pending(*entry);
  }
}

// For statuses that only count: the record and the bar change, but no attribute does, so removal
// needs no case of its own in RemoveBuff.
void CharacterBase::AddStateBuff(BattleBuffID buffID, int count, int maxcountEx, int continueroundEx) {
  BuffData* data = AddBuffData(buffID, maxcountEx, continueroundEx);
  data->Add(CurRounds, count);
  ShowBuff(data);
}

// Each poison or burn record deals its damage once per call. The ticks go through TakeDMG like
// other hits, so they can be dodged, fire the damage hooks and kill.
engine::Routine CharacterBase::ReduceDotDMG() {
  _usedBuff.clear();
  // The intake below may add or take records: walk a snapshot of them.
  std::vector<BuffData*> records;
  records.reserve(CurBuffs.size());
  for (const auto& buff : CurBuffs) records.push_back(buff.get());
  for (BuffData* buff : records) {
    // An earlier tick may have removed this record. Its address is compared with the live ones
    // before anything is read from it.
    const bool alive = std::any_of(CurBuffs.begin(), CurBuffs.end(), [buff](const auto& b) { return b.get() == buff; });
    if (!alive) continue;
    const BattleBuffID id = buff->BuffID();
    if (id == B::中毒 || id == B::灼烧) {
      const bool poison = id == B::中毒;
      DMGData dmg = poison ? DMGCalculator.GetPoisonDotDMG(buff->Atk, CurDef(), CritIgnoreValue())
                           : DMGCalculator.GetFireDotDMG(buff->Atk, CurDef(), CritIgnoreValue());
      // The calculator's second step takes the stack count and gives the number for all stacks
      // together, so a record ticks as one hit.
      dmg.DMG = poison ? DMGCalculator.TakePosionDotDMG(dmg, buff->Count)
                       : DMGCalculator.TakeFireDotDMG(dmg, buff->Count);
      // Noted before TakeDMG, which may free the record. With StartRound 2 and ContinueRound 2 the
      // record is marked in round 4, and that round's tick still lands.
      if (CurRounds >= buff->StartRound + buff->ContinueRound) _usedBuff.push_back(buff);
      TakeDMG(dmg);
    }
    // Death ends the routine at once: no more ticks, no removal of spent records and no wait for
    // an idle that would not come.
    if (IsDead) co_return;
  }
  // Moved to a local list, so that hooks run by RemoveBuff can't change the list being walked.
  std::vector<BuffData*> used = std::move(_usedBuff);
  _usedBuff.clear();
  for (BuffData* buff : used) RemoveBuff(buff);
  // The ticks play "attacked"; the round goes on only once the fighter is back in its idle.
  co_await engine::WaitUntil([this] { return CurAnimName() == idleAnimName; });
}

// ---- Stat buffs

void CharacterBase::AddStatBuff(BattleBuffID id, int maxcountEx, int continueroundEx, AttributeID attr, float value,
                                bool onBar) {
  // The common path of the single-attribute buffs. The attribute changes only when Add accepts the
  // stack; a refused one must leave it alone, or removal would subtract less than was added. The
  // id must have a RemoveBuff case for this same attr. The bar is told in either case if onBar is
  // set.
  BuffData* data = AddBuffData(id, maxcountEx, continueroundEx);
  if (data->Add(value, CurRounds, 1)) ChangeAttributeData(attr, value);
  if (onBar) ShowBuff(data);
}

void CharacterBase::AddStatBuff2(BattleBuffID id, AttributeID attr, float value, AttributeID attr2, float value2) {
  BuffData* data = AddBuffData(id);
  // One answer from Add covers both attributes, so they rise together or not at all. The order
  // matters: value is undone as TempValue and value2 as TempValue2.
  if (data->Add(value, value2, CurRounds, 1)) {
    ChangeAttributeData(attr, value);
    ChangeAttributeData(attr2, value2);
  }
  ShowBuff(data);
}

void CharacterBase::AddLifeRecovery(float value) { AddStatBuff(B::反击恢复生命值, 0, 0, A::汲取生命概率, value, true); }
void CharacterBase::AddRageDMG(float value) { AddStatBuff(B::怒气技伤害降低, 0, 0, A::怒气技伤害, value, true); }
// The value is negative, so removal, which subtracts it, raises attack again.
void CharacterBase::AddWeakness() { AddStatBuff(B::变小, 0, 0, A::攻击力, -0.3f, false); }

void CharacterBase::AddDeathLightningDMG() {
  // The lightning attack reads the per-stack value; no attribute changes.
  AddBuffData(B::死亡闪电)->Add(0.12f, CurRounds, 1);
}

// Unlike the other attack buffs it starts in the round the caller names instead of CurRounds, so
// its duration can be counted from another round.
void CharacterBase::AddDoubleAtk(int startRound, int continueRound) {
  BuffData* data = AddBuffData(B::攻击翻倍, 0, continueRound);
  if (data->Add(1.0f, startRound, 1)) ChangeAttributeData(A::攻击力, 1.0f);
}

// Adds value as it is given: a reduction needs a negative number from the caller, unlike
// ReduceAtkAndReduceDMG, which turns the sign itself.
void CharacterBase::ReduceAtk(float value) { AddStatBuff(B::降低攻击, 0, 0, A::攻击力, value, false); }

// Puts a flat 100 on 反击率 on top of what the fighter has, and takes the same 100 off on removal.
void CharacterBase::AddCounter100(int startRound, int continueRound) {
  BuffData* data = AddBuffData(B::反击率100, 0, continueRound);
  if (data->Add(100.0f, startRound, 1)) ChangeAttributeData(A::反击率, 100.0f);
}

void CharacterBase::AddAtkByBuff(BattleBuffID buffID, float value, int maxcountEx) {
  AddStatBuff(buffID, maxcountEx, 0, A::攻击力, value, true);
}
// The caller picks the id here, but the attribute is fixed. Removal goes by id alone, so the id
// must be one that RemoveBuff maps to 技能伤害.
void CharacterBase::AddSkillDMGByBuff(BattleBuffID buffID, float value, int maxcountEx, int continueroundEx) {
  AddStatBuff(buffID, maxcountEx, continueroundEx, A::技能伤害, value, true);
}
void CharacterBase::AddSkillReduceByBuff(BattleBuffID buffID, float value, int maxcountEx, int continueroundEx) {
  AddStatBuff(buffID, maxcountEx, continueroundEx, A::技能伤害减免, value, true);
}

engine::Routine CharacterBase::AddBasicAtkDMG(float value) {
  // The buff is in place before the one-frame wait, so whoever awaits the routine continues with
  // the attribute already raised.
  AddStatBuff(B::红耀之戒, 0, 0, A::普攻伤害, value, true);
  co_await engine::NextFrame();
}

void CharacterBase::AddDouHunAtkDMG(BattleBuffID id, float value) { AddStatBuff(id, 0, 0, A::斗魂伤害, value, true); }

engine::Routine CharacterBase::AddBasicAtkCrit(float value) {
  AddStatBuff(B::陨石之戒, 0, 0, A::普攻暴击率, value, true);
  co_await engine::NextFrame();
}

engine::Routine CharacterBase::AddSkillCrit(float value) {
  AddStatBuff(B::审判之戒, 0, 0, A::技能暴击率, value, true);
  co_await engine::NextFrame();
}

void CharacterBase::AddCounterByBuff(BattleBuffID buffID, float value, int maxcountEx) {
  AddStatBuff(buffID, maxcountEx, 0, A::反击率, value, true);
}
void CharacterBase::AddDMGReduceByBuff(BattleBuffID buffID, float value, int maxcountEx, int continueroundEx) {
  AddStatBuff(buffID, maxcountEx, continueroundEx, A::减伤, value, true);
}

// A pure counter: each call adds one charge to the record and no attribute moves.
void CharacterBase::AddLeiTingCaiJue() {
  BuffData* data = AddBuffData(B::雷霆裁决充能);
  data->Add(CurRounds, 1);
  ShowBuff(data);
}

void CharacterBase::AddLeiTingCaiJueYiShang(float value) {
  AddStatBuff(B::雷霆裁决易伤, 0, 0, A::技能伤害减免, value, true);
}
void CharacterBase::AddCritDMGByBuff(BattleBuffID buffID, float value, int maxcountEx, int continueroundEx) {
  AddStatBuff(buffID, maxcountEx, continueroundEx, A::暴击伤害, value, true);
}
void CharacterBase::AddDMGUpBuff(BattleBuffID id, float value, int maxcountEx) {
  AddStatBuff(id, maxcountEx, 0, A::增伤, value, true);
}
void CharacterBase::AddPoXiaoZhiJianBuff() { AddStatBuff(B::破晓之剑, 0, 0, A::剑气伤害, 10.0f, true); }
void CharacterBase::AddDefBuff(BattleBuffID buffID, float value) { AddStatBuff(buffID, 0, 0, A::防御, value, true); }
void CharacterBase::AddCritBuff(BattleBuffID buffID, float value) { AddStatBuff(buffID, 0, 0, A::暴击率, value, true); }
void CharacterBase::AddKnifeDMG(float value) { AddStatBuff(B::飞刀伤害, 0, 0, A::飞刀伤害, value, true); }

void CharacterBase::AddCritAndCritDMG(float crit, float critdmg) {
  AddStatBuff2(B::铁甲弓, A::武器暴击率, crit, A::暴击伤害, critdmg);
}
void CharacterBase::AddSkillCritAndSkillCritDMG(BattleBuffID buffID, float value, float value2) {
  AddStatBuff2(buffID, A::技能暴击率, value, A::技能暴击伤害, value2);
}
void CharacterBase::ReduceAtkAndReduceDMG(BattleBuffID buffID, float value, float value2) {
  // Both amounts are passed as positive numbers and stored negated, so the double subtraction in
  // RemoveBuff restores them: 20 goes on as -20 and comes off as +20.
  AddStatBuff2(buffID, A::攻击力, -value, A::减伤, -value2);
}
void CharacterBase::AddComboAndAddCounter(float value, float value2) {
  AddStatBuff2(B::舞狮小猪, A::连击率, value, A::反击率, value2);
}

// The same value goes on three attributes under one Add, so a single TempValue is enough to undo
// them all.
void CharacterBase::AddComboAndCounterAndCritDMG(float value, int maxcountEx) {
  BuffData* data = AddBuffData(B::战意不息, maxcountEx, 0);
  if (data->Add(value, CurRounds, 1)) {
    ChangeAttributeData(A::连击率, value);
    ChangeAttributeData(A::反击率, value);
    ChangeAttributeData(A::暴击伤害, value);
  }
  ShowBuff(data);
}

void CharacterBase::AddSwardDMG(float value) { AddStatBuff(B::舞狮小猪技能0, 0, 0, A::剑气伤害, value, false); }

// The buff comes with the "buff" event of the effect's animation and not with the call, so the
// attack rises in step with what is seen.
engine::Routine CharacterBase::DoubleAtk(int startRound, int continueRound) {
  if (SkeletonEffect* vfx = PlayVFX(kPosTop, "AttackDoubles"))
    if (const engine::anim::TrackEntryPtr& entry = vfx->CurrentEntry())
      entry->Event += [self = engine::Weak<CharacterBase>(this), startRound, continueRound](
                          engine::anim::TrackEntry&, const engine::anim::EventData& e) {
        if (e.name != "buff") return;
        // The event may fire after the fighter is destroyed, hence the weak reference and the
        // check.
        if (CharacterBase* c = self.Get()) c->AddDoubleAtk(startRound, continueRound);
      };
  // A fixed wait that doesn't depend on the event or on the effect having been created.
  co_await engine::WaitSeconds(1.5);
}

}  // namespace Ostrel
