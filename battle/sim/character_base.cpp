/*
 * Ties a fighter's attribute sheet, skills, action queue, animations and effects together for a
 * battle. InitData finds the anchors and starts the idle, SetCurAttribute indexes the sheet, and
 * ResetData stops the routines and clears the round state when the object returns to its pool. An
 * attribute change fires the skill hooks through the moment table, which is rebuilt when the owned
 * skills change; routines queued with AddAction are then run in turn by Delay2DoAction. The
 * animation overloads end in StartTrack, which replaces the current track and refuses while the
 * fighter is dying. Effects come from the pool, are listed by name, and leave the list through a
 * callback.
 */
#include "battle/sim/character_base.h"

#include <algorithm>
#include <utility>

#include "battle/sim/artifact_base.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/skeleton_effect.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

// LiveVFX returns a reference, so a miss needs an empty list that outlives the call.
const std::vector<SkeletonEffect*> kNoEffects;

}  // namespace

std::string_view CharacterTypeName(CharacterType type) { return type == CharacterType::Monster ? "Monster" : "Player"; }

CharacterBase::CharacterBase() = default;
CharacterBase::~CharacterBase() = default;

void CharacterBase::OnDestroyed() {
  scaleTween_.Kill();
  _tweenerChangeMaterial.Kill();
  moveTween_.Kill();
  reactTween_.Kill();
}

// ---- Creation and reset

engine::RectTransform* CharacterBase::FindTransform(engine::GameObject* node, std::string_view name) {
  // A null node gives null, so a fighter without a figure simply ends up with null anchors.
  if (!node) return nullptr;
  if (node->name() == name) return node->transform();
  for (engine::GameObject* child : node->children())
    if (engine::RectTransform* found = FindTransform(child, name)) return found;
  return nullptr;
}

int CharacterBase::GetRandom() { return engine::Random::Range(0, 100); }

void CharacterBase::InitData(int maxRound) {
  SetCurSkills({});
  IsDead = false;
  // Must be cleared before the idle at the end of this method, because StartTrack plays nothing
  // while it is set.
  dying_ = false;
  IsStop = false;
  MaxRound = maxRound;

  engine::GameObject* character = gameObject()->Find("Character");
  _character = character ? character->transform() : nullptr;
  engine::GameObject* attackPos = character ? character->Find("AttackPos") : nullptr;
  AttakcPos = attackPos ? attackPos->transform() : nullptr;

  // The three effect bones are looked for under the figure only, the launcher and the weapon bone
  // under the whole object. A bone that is not found stays null, and PlayVFX then refuses that
  // position.
  engine::GameObject* figure = SpAnim ? SpAnim->gameObject() : nullptr;
  _topBonePos = FindTransform(figure, "vfxbone_top");
  _middleBonePos = FindTransform(figure, "vfxbone_middle");
  _bottomBonePos = FindTransform(figure, "vfxbone_bottom");
  VFXHit = Find<engine::fx::ParticleEffect>(character, "VFXHit");
  VFXPoison = Find<engine::fx::ParticleEffect>(character, "VFXPoison");
  VFXIce = Find<engine::fx::ParticleEffect>(character, "VFXIce");
  KnifeHole = FindTransform(gameObject(), "KnifeLauncher");
  _weaponBonePos = FindTransform(gameObject(), "bone_wuqi");

  if (SpAnim) {
    SpAnim->Initialize();
    SpAnim->RefreshBoneFollowers();
  }
  PlayAnim(idleAnimName, true);
}

// Routines are stopped before the queue is emptied, so none of them can go on into the cleared
// state. Skills, the attribute sheet, IsDead and dying_ are left as they are; InitData clears the
// skills and those two flags.
void CharacterBase::ResetData() {
  if (_curProcess.IsRunning()) {
    engine::log::Infof("停止流程:{}", _curProcess.ToString());
    _curProcess.Stop();
  }
  _curProcess = {};
  _curAction.Stop();
  _curAction = {};
  _curWaitAction.Stop();
  _curWaitAction = {};
  // A walk or a reaction under way would start a step of the old fight.
  moveTween_.Kill();
  reactTween_.Kill();

  for (ArtifactBase* a : Artifacts)
    if (a) a->gameObject()->SetActive(false);
  // Comes after the loop that hides the artifacts, so the main one ends up visible even if it is
  // also in that list.
  if (MainArtifact) MainArtifact->gameObject()->SetActive(true);
  for (PetBase* p : Pets)
    if (p) p->Reset();
  for (ArtifactBase* a : Artifacts)
    if (a) a->Reset();

  IsOver = false;
  _curTrackDelegate = nullptr;
  _queueActions.clear();

  IsInBattle = false;
  if (HpComponent) HpComponent->SetShown(false);
  IsStop = false;
  CurRounds = 0;
  HitCount = 0;
  RageValue = 0;

  if (HpComponent) HpComponent->ResetShield();
  if (_dicVfx.contains("SpiritShield")) RecycleFirstVFX("SpiritShield");
  else if (_dicVfx.contains("xianyudun")) RecycleFirstVFX("xianyudun");
  if (HpComponent) HpComponent->RereshRage(0);
}

void CharacterBase::OnRecycle() {
  PoolObj::OnRecycle();
  ResetData();
}

void CharacterBase::RecycleFirstVFX(std::string_view vfxName) {
  auto it = _dicVfx.find(std::string(vfxName));
  if (it == _dicVfx.end() || it->second.empty()) return;
  SkeletonEffect* vfx = it->second.front();
  // An effect already back in the pool is not given back twice. The list entry is not erased here;
  // DropVFX does that when the effect calls the function PlayVFX gave it.
  if (vfx && !vfx->IsInPool()) vfx->RecycleSelf();
}

// ---- Attribute sheet

void CharacterBase::SetCurAttribute(std::vector<AttributeData> rows) {
  // index_ holds pointers into this vector. Adding or removing rows directly would leave them
  // dangling, so a new set of rows has to come in through this method, which also binds the
  // calculator again.
  CurAttribute = std::move(rows);
  DMGCalculator.Init(CurAttribute);
  index_.fill(nullptr);
  for (AttributeData& row : CurAttribute) {
    const int i = static_cast<int>(row.GetAttributeID());
    // The first row of an identifier wins; later duplicates, identifier 0 and values beyond the
    // table are not indexed.
    if (i > 0 && i < static_cast<int>(index_.size()) && !index_[i]) index_[i] = &row;
  }
}

float CharacterBase::GetCurAttributeValue(AttributeID id) const {
  const int i = static_cast<int>(id);
  // An attribute without a row reads as 0, so callers can use it as "no bonus" without asking
  // first.
  if (i <= 0 || i >= static_cast<int>(index_.size()) || !index_[i]) return 0;
  return index_[i]->BattleData();
}

float CharacterBase::CurAtk() const {
  const float shield = HpComponent ? HpComponent->CurShield : 0;
  // With _realAtk 200 and a rate of 0.5, a shield of 100 adds 50 and gives 250. A shield of 200
  // would add 100, but the cap of 0.35 * 200 = 70 holds the result at 270.
  const float bonus = shield * GetCurAttributeValue(AttributeID::护盾转化35攻击力);
  return _realAtk + std::min(bonus, 0.35f * _realAtk);
}

// A fraction and not a percentage: 50 of 200 HP gives 0.25. Without a bar or a positive maximum it
// is 0, which also avoids the division.
float CharacterBase::HP_PCT() const {
  if (!HpComponent || HpComponent->MaxHp <= 0) return 0;
  return HpComponent->CurHp / HpComponent->MaxHp;
}

engine::RectTransform* CharacterBase::FigureTransform() const { return SpAnim ? SpAnim->transform() : nullptr; }

// The meaning of value depends on the attribute: a share for attack, defence and HP, a plain
// amount for the others. Each case breaks out to OnAttributeChanged, so the hooks fire even when
// no row or HP bar was there to change. A hook that changes an attribute enters here again.
void CharacterBase::ChangeAttributeData(AttributeID id, float value) {
  const bool hero = CharacterType == ::Ostrel::CharacterType::Player;
  switch (id) {
    case AttributeID::攻击力: {
      const float old = CurAtk();
      // Growth is taken from the base, so it adds up without compounding: with BasicAtk 100, two
      // changes of 0.2 add 20 each, where compounding would add 20 and then 24.
      _realAtk += BasicAtk * value;
      if (hero) EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(id, old, CurAtk()));
      if (IsInBattle && BattleAtk > 0) {
        if (engine::RectTransform* figure = FigureTransform()) {
          // Size follows the attack relative to BattleAtk. With BattleAtk 100, an attack of 120
          // gives 0.6 and one of 80 gives 0.4; an attack of 200 would give 1.0 and is held at
          // 0.75.
          const float scale = std::min(CurAtk() / BattleAtk * kFigureScale, kMaxFigureScale);
          // The earlier tween has to end first, or two tweens would drive the same scale when
          // changes come in quick succession.
          scaleTween_.Kill();
          scaleTween_ = engine::DOScale(figure, scale, 0.15f).SetEase(engine::Ease::Linear);
        }
      }
      break;
    }
    case AttributeID::防御: {
      const float old = curDef_;
      curDef_ += BasicDef * value;
      if (hero) EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(id, old, curDef_));
      break;
    }
    case AttributeID::生命: {
      if (!HpComponent) break;
      const float old = HpComponent->CurHp;
      // A rise is a share of the base, a fall a share of the maximum now.
      const float delta = value > 0 ? value * HpComponent->BasicHp : value * HpComponent->MaxHp;
      // Maximum and current HP move by the same amount, and each stops at 1, so this change alone
      // cannot kill. With a maximum of 1200 and 150 HP left, a value of -0.2 gives -240: the
      // maximum becomes 960 and the HP 1.
      HpComponent->SetHp(std::max(HpComponent->MaxHp + delta, 1.0f), std::max(HpComponent->CurHp + delta, 1.0f));
      if (hero) EventManager::Send(EventID::ChangeAttribute, MakeEventArgs(id, old, HpComponent->CurHp));
      break;
    }
    default:
      // Adds to every row of the identifier, while GetCurAttributeValue reads only the first one.
      for (AttributeData& row : CurAttribute)
        if (row.GetAttributeID() == id) row.SetBattleData(row.BattleData() + value);
      break;
  }
  OnAttributeChanged(id, value);
}

// Runs after the new value is stored, so the hooks read the changed sheet. They may queue
// routines, which would lie idle without the drain started at the end.
void CharacterBase::OnAttributeChanged(AttributeID attributeID, float value) {
  DoExecute(SkillLifecycleID::属性改变时, MakeEventArgs(attributeID, value));
  engine::log::Infof("{}的<color=yellow>{}</color>属性发生改变<color=green>({})</color>", TypeName(),
                     IdName(attributeID), value);
  EnsureDraining();
}

// ---- Rage

void CharacterBase::AddRage(int value) {
  // Rage stays within 0 to 100 and the excess is lost: 90 plus 25 gives 100, and 10 minus 30 gives
  // 0.
  RageValue = std::clamp(RageValue + value, 0, 100);
  if (HpComponent) HpComponent->RereshRage(RageValue);
}

// The cast drops the fraction, so a recovery of 12.9 adds 12.
void CharacterBase::RecoveryRage() { AddRage(static_cast<int>(GetCurAttributeValue(AttributeID::怒气值回复))); }

// ---- Skills

void CharacterBase::SetCurSkills(SkillList skills) {
  curSkills_ = std::move(skills);
  // Nulls go before the sort, whose comparison dereferences both entries. Skills set this way are
  // not bound and fire no get-hook, unlike those added through OnGet. The order among equal
  // priorities is not guaranteed.
  std::erase(curSkills_, nullptr);
  std::sort(curSkills_.begin(), curSkills_.end(),
            [](const auto& a, const auto& b) { return a->Priority > b->Priority; });
  RebuildMoments();
}

// The table is a derived copy of the owned skills' current stats, filled in priority order.
// Whatever changes the list, a level or the bound effects has to call this again, or DoExecute
// fires the old set.
void CharacterBase::RebuildMoments() {
  moments_.Clear();
  for (const auto& skill : curSkills_) moments_.Add(skill->GetCurSkillStats());
}

bool CharacterBase::TryGetSkill(SkillID id, std::shared_ptr<SkillData>& data) const {
  const std::string_view name = IdName(id);
  for (const auto& skill : curSkills_)
    if (skill->ID == name) {
      data = skill;
      return true;
    }
  // Cleared on a miss, so a caller that reuses its pointer does not keep the skill of an earlier
  // search.
  data = nullptr;
  return false;
}

bool CharacterBase::CheckHasSkill(SkillID id) const {
  std::shared_ptr<SkillData> found;
  return TryGetSkill(id, found);
}

// Rows are bound one at a time: the row is initialised first, then its effects, which receive the
// row, and only then does its get-hook fire. The skill must already be in curSkills_, because the
// table is rebuilt from that list.
void CharacterBase::BindSkillLevel(SkillData& skill, int level) {
  for (SkillLifecycleData& row : skill.GetSkillStats(level).SkillLifecycleDatas) {
    row.Init(skill.ID, level);
    for (const auto& effect : row.SkillAffixEffectDatas) effect->Init(this, row);
    // The row's effects are reachable from here on, also by what its own get-hooks fire.
    RebuildMoments();
    // Fired on this row alone and not through DoExecute, which would run the get-hooks of the
    // other owned skills again.
    row.DoExecute(SkillLifecycleID::获得技能时, SkillArgs{});
  }
}

void CharacterBase::OnGet(std::shared_ptr<SkillData> data, bool isInit) {
  (void)isInit;
  if (!data) {
    engine::log::Errorf("{}获得的技能为空", TypeName());
    return;
  }
  for (const auto& owned : curSkills_) {
    // Tested before the weapon exemption below, so a unique skill is refused even when it is a
    // weapon skill.
    if (data->IsOnly && owned->ID == data->ID) {
      engine::log::Errorf("技能属于唯一效果，无法重复添加<color=green>{}</color>", data->ID);
      return;
    }
    // Weapon skills that are not unique may be owned several times.
    if (owned->HasType(SkillType::Weapon)) continue;
    if (owned->ID == data->ID) {
      engine::log::Errorf("已拥有相同的技能:<color=green>{}</color>", data->ID);
      return;
    }
  }
  engine::log::Infof("<color=yellow>获得技能{}</color>", data->ID);
  // Listeners are told before the skill joins the list, so a look at CurSkills from here still
  // shows the old set.
  EventManager::Send(EventID::ChangeSkillLifecycle, MakeEventArgs(SkillLifecycleID::获得技能时));
  data->Level = 1;
  curSkills_.push_back(data);
  std::sort(curSkills_.begin(), curSkills_.end(),
            [](const auto& a, const auto& b) { return a->Priority > b->Priority; });
  RebuildMoments();
  BindSkillLevel(*data, data->Level);
  // Set last, so the skill's own get-hooks have run by the time it is marked.
  data->HasGet = true;
}

void CharacterBase::OnSkillLevelUp(const std::string& skillID) {
  std::shared_ptr<SkillData> skill;
  for (const auto& owned : curSkills_)
    if (owned->ID == skillID) skill = owned;
  if (!skill) {
    engine::log::Infof("未获得<color=green>{}</color>,无法升级", skillID);
    return;
  }
  // Skills have two levels; reaching the second one ends the upgrades.
  if (skill->Level == 2) {
    engine::log::Infof("<color=green>{}</color>已经升级,无法再次升级", skillID);
    return;
  }
  if (!skill->CanLevelUp) {
    engine::log::Infof("<color=green>{}</color>无法升级", skillID);
    return;
  }
  engine::log::Infof("技能升级<color=yellow>{}</color>", skillID);
  skill->Level = 2;
  RebuildMoments();
  // The rows of level 2 get their own binding and their own get-hooks, as for a newly gained
  // skill.
  BindSkillLevel(*skill, 2);
}

void CharacterBase::DoExecute(SkillLifecycleID id, const SkillArgs& param) { moments_.Fire(id, param); }

// ---- Action queue

void CharacterBase::AddAction(engine::Routine routine, bool isInsert) {
  // Inserted routines run in reverse order of insertion: with A and B waiting, inserting X and
  // then Y gives Y, X, A, B. Adding does not start a drain; that takes EnsureDraining or a drain
  // already under way.
  if (isInsert) _queueActions.push_front(std::move(routine));
  else _queueActions.push_back(std::move(routine));
}

engine::Routine CharacterBase::Delay2DoAction(std::function<void()> onComplete) {
  // The pause is checked before every queued routine, and routines run a frame apart.
  while (true) {
    if (IsStop) co_await engine::WaitUntil([this] { return !IsStop; });
    if (_queueActions.empty()) {
      // The handle is let go before onComplete, so that a callback which queues more work and
      // calls EnsureDraining can start a new drain.
      _curAction = {};
      if (onComplete) onComplete();
      co_return;
    }
    co_await engine::NextFrame();
    // A pause or a reset in that frame comes first.
    if (IsStop || _queueActions.empty()) continue;
    // Taken off the queue before it runs, so whatever the routine inserts at the front comes
    // directly after it.
    engine::Routine action = std::move(_queueActions.front());
    _queueActions.pop_front();
    engine::log::Infof("{}正在执行{}", TypeName(), action.name());
    co_await std::move(action);
  }
}

void CharacterBase::EnsureDraining() {
  // A drain that ended inside its own start leaves a handle that no longer runs.
  if (_curAction.IsRunning()) return;
  // On an inactive object the queued routines stay where they are until a later call finds it
  // active.
  if (!gameObject()->activeInHierarchy()) return;
  _curAction = engine::StartRoutine(this, Delay2DoAction({}));
}

// ---- Animation and effects

std::string_view CharacterBase::CurAnimName() const { return SpAnim ? SpAnim->CurAnimName() : std::string_view(); }

// Without this, an animation that has been replaced could still report its end or its hit and
// carry on a step the fighter has left.
void CharacterBase::ClearTrackCallbacks() {
  if (!_curTrackEntry) return;
  _curTrackEntry->Complete.Clear();
  _curTrackEntry->Event.Clear();
}

engine::anim::TrackEntryPtr CharacterBase::StartTrack(std::string_view animName, bool isLoop) {
  // A step begun before the death (an approach that arrives, a reaction that
  // ends) would cut the die short and with it the end of the fight.
  if (dying_) {
    engine::log::Infof("{}正在死亡, 不播放{}", TypeName(), animName);
    return nullptr;
  }
  // Has to come before SetAnimation, since _curTrackEntry is then overwritten and the old entry
  // can no longer be reached from here.
  ClearTrackCallbacks();
  if (!SpAnim) {
    _curTrackEntry = nullptr;
    return nullptr;
  }
  _curTrackEntry = SpAnim->state().SetAnimation(0, animName, isLoop);
  return _curTrackEntry;
}

engine::anim::TrackEntryPtr CharacterBase::PlayAnim(std::string_view animName, bool isLoop) {
  // The fighter's battle idle has a name of its own, so pets get "idle" for it, while "walk" is
  // passed on unchanged. The main artifact idles in either case.
  const bool idle = animName == idleAnimName;
  if (idle || animName == "walk" || animName == "idle") {
    for (PetBase* pet : Pets)
      if (pet) pet->PlayAnim(idle ? std::string_view("idle") : animName, true);
    if (MainArtifact) MainArtifact->PlayAnim("idle", true);
  }
  return StartTrack(animName, isLoop);
}

engine::anim::TrackEntryPtr CharacterBase::PlayAnim(std::string_view animName, AnimCallback onComplete) {
  if (animName == "run") {
    for (PetBase* pet : Pets)
      if (pet) pet->PlayAnim("run", true);
    if (MainArtifact) MainArtifact->PlayAnim("idle2", true);
  }
  auto entry = StartTrack(animName, false);
  // When StartTrack gives null, the callback is dropped and never runs. A caller whose next step
  // hangs on it has to check the returned entry.
  if (entry && onComplete) entry->Complete += std::move(onComplete);
  return entry;
}

engine::anim::TrackEntryPtr CharacterBase::PlayAnim(std::string_view animName, AnimCallback onComplete,
                                                    AnimEventCallback onHit) {
  if (animName == atkAnimName || animName == rageSkillAnimName) transform()->SetAsLastSibling();
  auto entry = StartTrack(animName, false);
  if (entry) {
    // Copied and not moved, because the same callback is stored below as well.
    if (onComplete) entry->Complete += onComplete;
    if (onHit) entry->Event += std::move(onHit);
  }
  // Keeps the end of this animation apart from the track, whose callbacks are cleared when a hit
  // reaction replaces it. The other two overloads leave this value alone, so the pending end
  // survives them.
  _curTrackDelegate = std::move(onComplete);
  return entry;
}

void CharacterBase::PlayWeaponVFX(int index) {
  if (!SpWeaponVFX || !CurWeapon) return;
  // A traveler that carries its own weapon shows no equipped weapon's effects.
  if (PlayerDataManager* player = GameEntry::PlayerData())
    if (const TravelerData* traveler = player->CurTraveler(); traveler && traveler->HasWeapon) return;
  const auto& names = CurWeapon->WeaponVFXName;
  // An index without a name plays nothing, so weapons may list fewer effects than there are attack
  // steps.
  if (index < 0 || index >= static_cast<int>(names.size())) return;
  SpWeaponVFX->state().SetAnimation(0, names[index], false);
}

void CharacterBase::ChangeWeapon(std::shared_ptr<EquipmentData> weaponData) { (void)weaponData; }

// Positions count from 1; 0 and other unknown values give null, which the play methods report and
// refuse.
engine::RectTransform* CharacterBase::BoneOf(int posIndex) const {
  switch (posIndex) {
    case kPosTop: return _topBonePos;
    case kPosMiddle: return _middleBonePos;
    case kPosBottom: return _bottomBonePos;
    default: return nullptr;
  }
}

// The result refers to the live list, which changes as effects are played or dropped. Copy it
// before a loop that may recycle effects.
const std::vector<SkeletonEffect*>& CharacterBase::LiveVFX(std::string_view vfxName) const {
  auto it = _dicVfx.find(std::string(vfxName));
  return it == _dicVfx.end() ? kNoEffects : it->second;
}

// Serves both effect maps. Only the entry is erased and the name stays as a key, so a name that is
// found may have an empty list.
void CharacterBase::DropVFX(std::unordered_map<std::string, std::vector<SkeletonEffect*>>& map, const std::string& name,
                            SkeletonEffect* vfx) {
  auto it = map.find(name);
  if (it == map.end()) return;
  if (auto at = std::find(it->second.begin(), it->second.end(), vfx); at != it->second.end()) it->second.erase(at);
}

SkeletonEffect* CharacterBase::PlayVFX(int posIndex, std::string_view vfxName, bool isLoop, bool isOnly, float size) {
  // A running effect of that name is returned as it is: it is not restarted, and the position,
  // loop and size asked for now are ignored.
  if (isOnly) {
    auto it = _dicVfx.find(std::string(vfxName));
    if (it != _dicVfx.end() && !it->second.empty()) return it->second.front();
  }
  engine::RectTransform* bone = BoneOf(posIndex);
  if (!bone) {
    // Nothing would show it nor give it back: take no effect at all.
    engine::log::Errorf("{}特效{}的位置{}不存在", TypeName(), vfxName, posIndex);
    return nullptr;
  }
  auto* vfx = GameEntry::Pool()->CreateObj<SkeletonEffect>(kSkeletonVFXName, _character ? _character : transform());
  if (!vfx) return nullptr;
  engine::RectTransform* t = vfx->transform();
  t->set_localEulerAngles({0, _vfxAngle, 0});
  engine::RectTransform* figure = FigureTransform();
  if (isOnly && figure) {
    t->SetParent(figure, true);
    const float figureScale = figure->localScale().x;
    // Cancels the figure's own scale: at 0.5, a size of 1 needs a local scale of 2 to look like 1.
    // As a child of the figure, the effect then grows along with it. The size counts only on this
    // path; other effects get scale 1.
    const float s = figureScale != 0 ? size / figureScale : size;
    t->set_localScale({s, s, s});
  } else {
    t->SetParent(transform(), true);
    t->set_localScale({1, 1, 1});
  }
  // The callback holds the fighter weakly, since an effect can finish after the fighter is gone.
  vfx->Play(bone->position(), vfxName, isLoop,
            [self = engine::Weak<CharacterBase>(this)](const std::string& name, SkeletonEffect* done) {
              if (CharacterBase* c = self.Get()) c->DropVFX(c->_dicVfx, name, done);
            });
  _dicVfx[std::string(vfxName)].push_back(vfx);
  return vfx;
}

// Pet effects use their own template and map, so LiveVFX and the isOnly check of PlayVFX do not
// see them. They play once, at scale 1.
SkeletonEffect* CharacterBase::PlayPetVFX(int posIndex, std::string_view vfxName) {
  engine::RectTransform* bone = BoneOf(posIndex);
  if (!bone) {
    engine::log::Errorf("{}宠物特效{}的位置{}不存在", TypeName(), vfxName, posIndex);
    return nullptr;
  }
  auto* vfx = GameEntry::Pool()->CreateObj<SkeletonEffect>(kPetSkeletonVFXName, _character ? _character : transform());
  if (!vfx) return nullptr;
  engine::RectTransform* t = vfx->transform();
  t->set_localEulerAngles({0, _vfxAngle, 0});
  t->SetParent(transform(), true);
  t->set_localScale({1, 1, 1});
  vfx->Play(bone->position(), vfxName, false,
            [self = engine::Weak<CharacterBase>(this)](const std::string& name, SkeletonEffect* done) {
              if (CharacterBase* c = self.Get()) c->DropVFX(c->_dicPetVfx, name, done);
            });
  _dicPetVfx[std::string(vfxName)].push_back(vfx);
  return vfx;
}

}  // namespace Ostrel
