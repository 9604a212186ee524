/*
 * Sets up the hero for a fight and reacts to what happens to it: skills gained or raised, walking,
 * death and its return to the pool. Init works in a fixed order, since the weapon dresses the
 * traveler's skeleton and the starting skills are granted to a hero whose attack, defence and HP
 * are already set. OnGet and OnSkillLevelUp let the base class do the change, compare the state
 * before and after, and call Greet only for a real gain. Pets, artifacts and the traveler are
 * pooled objects held by pointer, so they are given back and their pointers dropped before new
 * ones are made.
 */
#include "battle/sim/player_in_battle.h"

#include "battle/sim/artifacts.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/floating_widgets.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/traveler_base.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

namespace {

// Greet plays this animation and also compares against it, to tell whether a greeting is already
// running.
constexpr std::string_view kGetAnim = "get";

// One matching kind is enough: such a skill is still granted, and may be greeted, but sends no
// AddSkillIcon2UI event.
bool IsIconless(const SkillData& skill) {
  return skill.HasType(SkillType::Weapon) || skill.HasType(SkillType::Pet) || skill.HasType(SkillType::Artifact) ||
         skill.HasType(SkillType::Mount) || skill.HasType(SkillType::Traveler);
}

// The figure of an artifact slot, bound to its master (none for a display figure).
ArtifactBase* CreateArtifactFigure(const ArtifactData& row, engine::RectTransform* parent, CharacterBase* master) {
  PoolManager* pool = GameEntry::Pool();
  // Callers must accept null, which stands for no pool or a row without an asset.
  if (!pool || row.AssetName.empty()) return nullptr;
  if (master) return CreateArtifactInBattle(row, *master, parent);
  auto* artifact = pool->CreateObj<ArtifactBase>(row.AssetName, parent);
  if (artifact) artifact->Init(nullptr);
  return artifact;
}

}  // namespace

// The IsInPool tests keep a companion that already went back from being returned twice. The
// pointers are dropped afterwards, because the pool may hand the same objects to someone else.
void PlayerInBattle::RecycleCompanions() {
  for (PetBase* pet : Pets)
    if (pet && !pet->IsInPool()) pet->RecycleSelf(true);
  Pets.clear();
  for (ArtifactBase* artifact : Artifacts)
    if (artifact && !artifact->IsInPool()) artifact->RecycleSelf(true);
  Artifacts.clear();
  if (MainArtifact && !MainArtifact->IsInPool()) MainArtifact->RecycleSelf(true);
  MainArtifact = nullptr;
}

void PlayerInBattle::Init(int maxRound) {
  PlayerDataManager* player = GameEntry::PlayerData();
  PoolManager* pool = GameEntry::Pool();
  engine::GameObject* character = gameObject()->Find("Character");
  engine::RectTransform* characterT = character ? character->transform() : nullptr;

  // The figure of the traveler in use, or the default one; the names and distances follow.
  if (Traveler && !Traveler->IsInPool()) Traveler->RecycleSelf(true);
  Traveler = nullptr;
  const TravelerData* traveler = player ? player->CurTraveler() : nullptr;
  // These defaults hold when there is neither a traveler nor a weapon, and they clear what an
  // earlier fight left in a reused hero.
  atkAnimName = defaultAtkAnimName = "attack";
  rageSkillAnimName = "skill";
  _atkDistance = _rageDiatance = _exDiatance = 1;
  _arrowAssetName.clear();
  if (traveler && pool) {
    Traveler = pool->CreateObj<TravelerBase>(traveler->AssetName, characterT);
    _atkDistance = traveler->BasicAtkDistance;
    _rageDiatance = traveler->RageAtkDistance;
    _exDiatance = traveler->RoleAtkDistance;
  }
  if (!Traveler && pool) Traveler = pool->CreateObj<TravelerBase>(TravelerBase::kDefaultAssetName, characterT);
  // Both pointers belong to the figure just given back, so they are reset even when no new figure
  // could be made.
  SpAnim = nullptr;
  SpWeaponVFX = nullptr;
  if (Traveler) {
    // Init must run before the two reads below, since it looks up the skeleton and the weapon
    // effect when they are not set yet.
    Traveler->Init();
    SpAnim = Traveler->Skeleton;
    SpWeaponVFX = Traveler->VfxWeapon;
  }

  InitData(maxRound);

  std::shared_ptr<EquipmentData> weapon = player ? player->WeaponData() : nullptr;
  CurWeapon = weapon;
  // A traveler with a weapon of its own keeps its distances and the plain animation names. For any
  // other, ChangeWeapon replaces the basic and rage distances, while _exDiatance keeps the
  // traveler's value.
  if (!traveler || !traveler->HasWeapon) {
    ChangeWeapon(weapon);
    if (weapon) _arrowAssetName = weapon->ArrowName;
  }

  CheckPet();
  CheckArtifact();

  // The fight changes its own copy, not the account's sheet. It is put in place before the attack,
  // defence and HP below are read.
  if (player) SetCurAttribute(player->Sheet().CopyForFight());
  _reviveByAdsTimes = 1;
  CharacterType = ::Ostrel::CharacterType::Player;
  BasicAtk = DMGCalculator.FinalAtk();
  BasicDef = DMGCalculator.FinalDef();
  SetCurDef(BasicDef);
  _realAtk = BasicAtk;
  Level = 1;
  Exp = 0;
  const float hp = DMGCalculator.FinalHp();
  if (HpComponent) HpComponent->Init(hp, hp, 0, 0, true, this);

  // Granted last, so BasicAtk and BasicDef hold the values from before these skills. Passing true
  // suppresses the greeting, but skills that show an icon still send it.
  if (player)
    for (std::shared_ptr<SkillData>& skill : player->DefaultSkills())
      // An artifact whose skill the catalogue lacks leaves a gap in the list.
      if (skill) OnGet(std::move(skill), true);
}

void PlayerInBattle::CheckPet() {
  for (PetBase* pet : Pets)
    if (pet && !pet->IsInPool()) pet->RecycleSelf(true);
  // The old pets have to be back in the pool by now, as this assignment drops the last pointers to
  // them kept here.
  Pets = SpawnLoadoutPets(PetPos, transform(), this);
}

void PlayerInBattle::CheckArtifact() {
  for (ArtifactBase* artifact : Artifacts)
    if (artifact && !artifact->IsInPool()) artifact->RecycleSelf(true);
  Artifacts.clear();
  if (MainArtifact && !MainArtifact->IsInPool()) MainArtifact->RecycleSelf(true);
  MainArtifact = nullptr;
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player) return;
  engine::RectTransform* anchor = FindTransform(gameObject(), kArtifactAnchor);
  if (!anchor) anchor = transform();
  if (const ArtifactData* main = player->MainArtifact()) MainArtifact = CreateArtifactFigure(*main, anchor, this);
  for (const ArtifactData* row : player->ArtifactDatas()) {
    ArtifactBase* artifact = row ? CreateArtifactFigure(*row, anchor, this) : nullptr;
    // Slot artifacts start hidden, while the main artifact is left as it was created.
    if (artifact) artifact->gameObject()->SetActive(false);
    // One entry per slot, so that the round's slot finds its own artifact.
    Artifacts.push_back(artifact);
  }
}

void PlayerInBattle::ChangeWeapon(std::shared_ptr<EquipmentData> weaponData) {
  CurWeapon = weaponData;
  // The old attachments come off in every case, also when the new weapon is missing or not
  // equipped.
  _dressing.Clear(SpAnim, weaponData.get());
  if (!weaponData || !weaponData->IsEquipped()) {
    _atkDistance = _rageDiatance = 1;
    atkAnimName = defaultAtkAnimName = "attack";
    rageSkillAnimName = "skill";
    return;
  }
  if (weaponData->PartId != EquipmentData::kWeapon) {
    engine::log::Errorf("{}不是武器", weaponData->ID);
    return;
  }
  _dressing.Dress(SpAnim, *weaponData);
  // Basic and rage attacks share the weapon's one distance.
  _atkDistance = _rageDiatance = weaponData->BasicAtkDistance;
  atkAnimName = defaultAtkAnimName = weaponData->BasicAtkClipName;
  rageSkillAnimName = weaponData->RageClipName;
}

void PlayerInBattle::OnGet(std::shared_ptr<SkillData> data, bool isInit) {
  if (!data) {
    CharacterBase::OnGet(std::move(data), isInit);
    return;
  }
  // Only a skill the base really took is greeted and given an icon: one
  // refused as a duplicate (the very record held already included) is not.
  const SkillList& owned = CurSkills();
  const std::size_t before = owned.size();
  // Passed as a copy of the pointer, not moved, because data is still needed below.
  CharacterBase::OnGet(data, isInit);
  // Growth alone does not prove that this skill was taken, so the record itself is looked up as
  // well.
  if (owned.size() == before || std::find(owned.begin(), owned.end(), data) == owned.end()) return;
  if (!isInit) Greet(*data, data->ID);
  if (!IsIconless(*data)) EventManager::Send(EventID::AddSkillIcon2UI, MakeEventArgs(data));
}

void PlayerInBattle::OnSkillLevelUp(const std::string& skillID) {
  std::shared_ptr<SkillData> owned;
  for (const auto& skill : CurSkills())
    if (skill->ID == skillID) owned = skill;
  // Only the step to level 2 counts: 1 to 2 is greeted, while a skill already at 2 is not greeted
  // again.
  const bool wasRaised = owned && owned->Level == 2;
  CharacterBase::OnSkillLevelUp(skillID);
  // Only a level-up that took place is greeted; the hero's copy carries the catalogue entry's kinds.
  if (!owned || wasRaised || owned->Level != 2) return;
  Greet(*owned, skillID);
}

void PlayerInBattle::Greet(const SkillData& skill, const std::string& skillID) {
  const std::string playing(CurAnimName());
  EventManager::Send(EventID::BgMove, MakeEventArgs(0));
  // During a running greeting, playing would be "get" itself, and the callback below would then
  // loop it for good. A second skill gained meanwhile therefore gets no animation, effect or sound
  // of its own, but is still reported at the end.
  if (playing != kGetAnim) {
    PlayAnim(kGetAnim, [this, playing](engine::anim::TrackEntry&) {
      PlayAnim(playing, true);
      EventManager::Send(EventID::BgMove, MakeEventArgs(1));
    });
    // The lambda runs after kGreetDelay, when the referenced skill may be gone, so it owns a copy.
    std::shared_ptr<const SkillData> shown = std::make_shared<SkillData>(skill);
    greetDelay_.Kill();
    greetDelay_ = UtilExtension::Delay2Do(this, kGreetDelay, [this, shown] {
      if (VFXGetSkill) VFXGetSkill->Play();
      PoolManager* pool = GameEntry::Pool();
      if (!pool) return;
      if (auto* item = pool->CreateObj<GetSkillItemBase>(kGetSkillItemName, transform())) {
        if (_topBonePos) item->transform()->set_position(_topBonePos->position());
        item->Init(*shown);
      }
    });
    if (AudioManager* audio = GameEntry::Audio())
      audio->PlaySound(skill.HasType(SkillType::Normal) ? "YX_GetCommon" : "YX_Getlegend");
  }
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::技能选择, {DataPointValue(skillID)});
}

void PlayerInBattle::DeadEvent() {
  CharacterBase::DeadEvent();
  auto lose = [] {
    engine::Time::set_timeScale(1);
    EventManager::Send(EventID::GameOver, EventArgs{});
  };
  // With an enemy present the loss is handed to Back as its callback; without one it is announced
  // at once.
  if (Target) Target->Back(lose);
  else lose();
}

void PlayerInBattle::PlayOrStopWalkSound(bool play) {
  AudioManager* audio = GameEntry::Audio();
  if (!audio) return;
  if (!play) {
    if (walkSound_) audio->StopSound(walkSound_);
    walkSound_ = {};
    return;
  }
  // The handle doubles as the playing flag, so a repeated call starts no second loop. With the
  // volume at zero nothing starts, and a later call is needed once sound is on.
  if (walkSound_ || audio->SoundVolume() <= 0) return;
  walkSound_ = audio->PlaySound(AudioWalk, true);
}

void PlayerInBattle::OnRecycle() {
  CharacterBase::OnRecycle();
  // The delayed greeting uses this hero, so it must not fire once the hero is back in the pool.
  greetDelay_.Kill();
  PlayOrStopWalkSound(false);
  RecycleCompanions();
  if (Traveler && !Traveler->IsInPool()) Traveler->RecycleSelf(true);
  Traveler = nullptr;
}

void PlayerInBattle::OnDestroyed() {
  greetDelay_.Kill();
  CharacterBase::OnDestroyed();
}

}  // namespace Ostrel
