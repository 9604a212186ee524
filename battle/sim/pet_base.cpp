/*
 * Runs a pet's attack from the approach to the walk home and works out its numbers from its rows
 * and level. DoAttack chains callbacks: the move starts the attack animation, its hit event lands
 * the blow and the pet's effect, and its completion calls Reset, which walks the pet back and sets
 * isComplete. The routine only waits for that flag, so a link that drops its callback leaves the
 * master's queue waiting. _curTrackDelegate keeps a copy of the pending completion for
 * ContinueAction.
 */
#include "battle/sim/pet_base.h"

#include "battle/sim/character_base.h"
#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

// A world unit of the fight is 192 canvas units: the run of 10 a second is the fighters' own.
constexpr float kRunSpeed = 10 * 192.0f;
constexpr float kBackSeconds = 0.15f;

}  // namespace

void PetBase::Init(CharacterBase* master) {
  Master = master;
  // Looked up only once; a reused pet keeps its figure.
  if (!SpAnim) SpAnim = gameObject()->GetComponentInChildren<engine::anim::SkeletonFigure>();
  transform()->set_localPosition({0, 0, 0});
  if (engine::RectTransform* figure = Figure()) figure->set_localPosition({0, 0, 0});
  Data = nullptr;
  SkillData = nullptr;
  if (DataManager* data = GameEntry::Data()) {
    Data = data->GetPetData(ID);
    // Without a pet row there is no skill row either; the number getters then return 0 or false.
    if (Data) SkillData = data->GetPetSkillData(Data->PetSkill);
  }
}

int PetBase::SkillLv() const { return Data ? Data->SkillLv() : 0; }
bool PetBase::IsSuper() const { return Data && Data->SuperLv() > 0; }
bool PetBase::IsAOE() const { return SkillData && SkillData->IsAOE == 1; }
bool PetBase::IsMelee() const { return Data && Data->PetAtkDistance == 1; }
int PetBase::Roll() { return engine::Random::Range(0, 100); }

float PetBase::SkillValue(int index) const {
  if (!SkillData || index < 0) return 0;
  const auto i = static_cast<std::size_t>(index);
  // A base of 20 with a step of 5 at skill level 3 gives 35; an index past the end of either list
  // adds 0 for that part.
  const float base = i < SkillData->Value.size() ? SkillData->Value[i] : 0;
  const float up = i < SkillData->ValupUp.size() ? SkillData->ValupUp[i] : 0;
  return base + up * static_cast<float>(SkillLv());
}

float PetBase::HitFactor() const {
  if (!SkillData) return 0;
  // SkillDMG 120 and DMGUp 20 at skill level 2 give 160 / 100 = 1.6.
  return (SkillData->SkillDMG + SkillData->DMGUp * static_cast<float>(SkillLv())) / 100;
}

engine::RectTransform* PetBase::Figure() const { return SpAnim ? SpAnim->transform() : nullptr; }

void PetBase::DoHit(CharacterBase* master, CharacterBase* target) {
  if (!master || !target) return;
  DMGData hit = master->DMGCalculator.GetPetDMG(*master, *target, 0);
  hit.DMG *= HitFactor();
  target->TakePetAttackDGM(hit);
}

void PetBase::PlayAnim(std::string_view animName, bool isLoop) {
  // Asking for the clip already playing changes nothing, so a looping idle does not start over.
  if (_curAnimClip == animName) return;
  _curAnimClip.assign(animName);
  if (!SpAnim) return;
  SpAnim->SetToSetupPose();
  _curTrackEntry = SpAnim->state().SetAnimation(0, animName, isLoop);
}

void PetBase::PlayAnim(std::string_view animName, AnimCallback onComplete, AnimEventCallback onHit) {
  // The callbacks are dropped too in this case, so a second attack can start only after Reset has
  // switched the clip to idle.
  if (_curAnimClip == animName) return;
  _curAnimClip.assign(animName);
  _curTrackDelegate = onComplete;
  if (!SpAnim) {
    // A figure without animations raises no events: the blow lands and the animation ends at once.
    engine::anim::TrackEntry none;
    engine::anim::EventData hit;
    hit.name = "hit";
    if (onHit) onHit(none, hit);
    if (_curTrackDelegate) {
      // Moved out and cleared before the call, because the completion may lead to Reset, which
      // writes to the same member.
      AnimCallback pending = std::move(_curTrackDelegate);
      _curTrackDelegate = nullptr;
      pending(none);
    }
    return;
  }
  SpAnim->SetToSetupPose();
  _curTrackEntry = SpAnim->state().SetAnimation(0, animName, false);
  if (_curTrackEntry) {
    if (onComplete) _curTrackEntry->Complete += std::move(onComplete);
    if (onHit) _curTrackEntry->Event += std::move(onHit);
  }
}

void PetBase::Reset(const std::function<void()>& action) {
  // Cleared first, so a later ContinueAction cannot run the same completion again.
  _curTrackDelegate = nullptr;
  PlayAnim("idle", true);
  std::function<void()> home = [this, action] { Back2DefaultPos(action); };
  // The extra step belongs to the pet's own attack only.
  if (_onComplete && inAttack_) {
    // Lowered before the extra step runs, so a Reset made from within it goes straight home.
    inAttack_ = false;
    _onComplete(std::move(home));
    return;
  }
  inAttack_ = false;
  home();
}

engine::Routine PetBase::DoAttack() {
  isComplete = false;
  inAttack_ = true;
  // Without a master there is no target, and the move below completes at once.
  CharacterBase* target = Master ? Master->Target : nullptr;
  Move2AttakcPos(target, [this] {
    AnimEventCallback onHit = [this](engine::anim::TrackEntry&, const engine::anim::EventData& e) {
      // Either event name lands the blow, and an animation that raises two of them strikes twice.
      if (e.name != "hit" && e.name != "fire") return;
      CharacterBase* master = Master;
      if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kAttackSound);
      if (VfxHit) VfxHit->Play();
      if (master && (!AttackVFXName.empty() || !AttackSkeletonVFXName.empty())) {
        if (IsAOE()) {
          for (CharacterBase* enemy : master->CurTargets)
            if (enemy && !enemy->IsDead) AttackByVFX(enemy);
        } else {
          AttackByVFX(master->Target);
        }
      }
      // For an area pet the second and later strikes wait for following frames, so OnAttackEvent
      // runs before them.
      AttackTarget(master);
      OnAttackEvent(master);
    };
    PlayAnim(
        "attack", [this](engine::anim::TrackEntry&) { Reset([this] { isComplete = true; }); }, std::move(onHit));
  });
  co_await engine::WaitUntil([this] { return isComplete; });
}

void PetBase::AttackByVFX(CharacterBase* target) {
  if (!target) return;
  // Without a pooled effect name, the target plays the skeleton effect at its bottom bone instead.
  if (AttackVFXName.empty()) {
    target->PlayPetVFX(kPosBottom, AttackSkeletonVFXName);
    return;
  }
  engine::RectTransform* bone = target->BoneOf(kPosMiddle);
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !bone) return;
  if (auto* vfx = pool->CreateObj<PoolObj>(AttackVFXName, bone)) {
    vfx->transform()->set_localPosition({0, 0, 0});
    vfx->transform()->set_localScale({1, 1, 1});
    vfx->AutoRecycle(kAttackVFXSeconds);
  }
}

void PetBase::AttackTarget(CharacterBase* master) {
  if (!master) return;
  if (!IsAOE()) {
    DoHit(master, master->Target);
    return;
  }
  // The area strikes need an active object to run the routine; an inactive pet hits nobody.
  if (gameObject()->activeInHierarchy()) engine::StartRoutine(this, HitAll(master));
}

engine::Routine PetBase::HitAll(CharacterBase* master) {
  // A copy: a death during the strikes may change the master's list.
  const std::vector<CharacterBase*> enemies = master->CurTargets;
  bool first = true;
  for (CharacterBase* enemy : enemies) {
    if (!enemy || enemy->IsDead) continue;
    if (!first) co_await engine::NextFrame();
    first = false;
    // Checked again because the enemy may have died during the frame just waited.
    if (!enemy->IsDead) DoHit(master, enemy);
  }
}

void PetBase::Move2AttakcPos(CharacterBase* target, std::function<void()> onComplete) {
  moveTween_.Kill();
  engine::RectTransform* figure = Figure();
  // Ranged pets, and melee ones with no place to run to, skip the run and go straight to
  // onComplete, so the attack still proceeds.
  if (IsMelee() && figure && target && target->AttakcPos) {
    moveTween_ = engine::DOMove(figure, target->AttakcPos->position(), kRunSpeed)
                     .SetSpeedBased()
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(std::move(onComplete));
    return;
  }
  if (onComplete) onComplete();
}

void PetBase::Back2DefaultPos(std::function<void()> onComplete) {
  moveTween_.Kill();
  engine::RectTransform* figure = Figure();
  if (IsMelee() && figure) {
    // Takes a fixed time whatever the distance, unlike the run out, which has a fixed speed.
    moveTween_ = engine::DOLocalMove(figure, {0, 0, 0}, kBackSeconds)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(std::move(onComplete));
    return;
  }
  if (onComplete) onComplete();
}

void PetBase::ContinueAction() {
  if (!_curTrackDelegate) return;
  // A copy is called, since Reset clears the member while the completion is still running.
  AnimCallback pending = _curTrackDelegate;
  engine::anim::TrackEntryPtr entry = _curTrackEntry;
  // The completion takes a reference, so a blank entry stands in when no animation was started.
  if (!entry) entry = std::make_shared<engine::anim::TrackEntry>();
  pending(*entry);
}

void PetBase::OnRecycle() {
  CompanionBase::OnRecycle();
  moveTween_.Kill();
  _curTrackDelegate = nullptr;
  // Forgotten so that the next user can start the same clip; otherwise PlayAnim would take it as
  // already playing.
  _curAnimClip.clear();
  inAttack_ = false;
  isComplete = false;
  Master = nullptr;
  if (engine::RectTransform* figure = Figure()) figure->set_localPosition({0, 0, 0});
}

void PetBase::OnDestroyed() {
  moveTween_.Kill();
  CompanionBase::OnDestroyed();
}

std::vector<PetBase*> SpawnLoadoutPets(const std::array<engine::RectTransform*, 3>& anchors,
                                       engine::RectTransform* fallback, CharacterBase* master) {
  std::vector<PetBase*> pets;
  PlayerDataManager* player = GameEntry::PlayerData();
  PoolManager* pool = GameEntry::Pool();
  if (!player || !pool) return pets;
  const std::vector<PetData*> slots = player->PetDatas();
  for (std::size_t i = 0; i < slots.size() && i < anchors.size(); ++i) {
    const PetData* row = slots[i];
    // Empty slots are skipped, so the result may be shorter than the loadout and its indexes need
    // not match the slots; each pet still gets its own slot's anchor.
    if (!row || row->ID.empty()) continue;
    // Super level 0 takes the ordinary asset, 1 and up the super one.
    const std::string& asset = row->SuperLv() < 1 ? row->AssetName : row->SuperAssetName;
    auto* pet = pool->CreateObj<PetBase>(asset, anchors[i] ? anchors[i] : fallback);
    if (!pet) continue;
    pet->Init(master);
    pets.push_back(pet);
  }
  return pets;
}

}  // namespace Ostrel
