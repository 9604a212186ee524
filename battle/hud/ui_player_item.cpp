/*
 * Assembles a hero display from pooled figures: a traveler under _character, pets at the PetPos
 * anchors and the main artifact under the widget itself. Both Init overloads release the old
 * figure, create the new one, dress it if needed, start its animation and end with CheckArtifact.
 * The widget holds plain pointers to the figures, so each Release method gives its figures back
 * and clears the pointers before anything replaces them.
 */
#include "battle/hud/ui_player_item.h"

#include "battle/hud/fighter_templates.h"
#include "battle/sim/artifact_base.h"
#include "battle/sim/companion_base.h"
#include "battle/sim/pet_base.h"
#include "battle/sim/traveler_base.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_builder.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/traveler_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"

namespace Ostrel {

UIPlayerItem* UIPlayerItem::BuildWidget(UINode& node) {
  auto* item = node.Add<UIPlayerItem>();
  // The pets walk behind the hero; the main artifact floats at the widget's own origin.
  node.Child("Character", [&](UINode& c) { c.Anchor(0.5f, 0).Size(0, 0).Bind(item->_character); })
      .Child("PetPos1", [&](UINode& p) { p.Anchor(0.5f, 0).At(-150, 0).Size(10, 10).Bind(item->PetPos[0]); })
      .Child("PetPos2", [&](UINode& p) { p.Anchor(0.5f, 0).At(-230, 40).Size(10, 10).Bind(item->PetPos[1]); })
      .Child("PetPos3", [&](UINode& p) { p.Anchor(0.5f, 0).At(-310, 0).Size(10, 10).Bind(item->PetPos[2]); });
  return item;
}

engine::GameObject* UIPlayerItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(300, 440).Pivot(0.5f, 0);
  BuildWidget(root);
  return root.go();
}

void UIPlayerItem::ReleaseFigure() {
  // The pool check avoids giving back a figure that has already been returned.
  if (Traveler && !Traveler->IsInPool()) Traveler->RecycleSelf(true);
  Traveler = nullptr;
  // SpAnim points into the traveler's figure, so it is cleared together with it.
  SpAnim = nullptr;
}

void UIPlayerItem::ReleasePets() {
  for (PetBase* pet : Pets)
    if (pet && !pet->IsInPool()) pet->RecycleSelf(true);
  Pets.clear();
}

void UIPlayerItem::ReleaseArtifact() {
  if (MainArtifact && !MainArtifact->IsInPool()) MainArtifact->RecycleSelf(true);
  MainArtifact = nullptr;
}

void UIPlayerItem::ShowFigure(std::string_view assetName) {
  PoolManager* pool = GameEntry::Pool();
  if (!pool) return;
  // Templates are registered before the pool is asked for a figure, here as in CheckPet and
  // CheckArtifact.
  RegisterFighterTemplates();
  Traveler = pool->CreateObj<TravelerBase>(assetName, _character);
  // An asset name the pool cannot serve falls back to the default figure; if that fails too,
  // Traveler and SpAnim stay null.
  if (!Traveler) Traveler = pool->CreateObj<TravelerBase>(TravelerBase::kDefaultAssetName, _character);
  if (!Traveler) return;
  Traveler->Init();
  SpAnim = Traveler->Skeleton;
  if (SpAnim) SpAnim->Initialize();
}

void UIPlayerItem::Init(const TravelerData* travelerData) {
  // The comparison is by address, so a record changed in place is not redrawn. Null keeps the
  // current figure. Init(bool) resets _lastData, after which any traveler is built anew.
  if (!travelerData || travelerData == _lastData) return;
  _lastData = travelerData;
  ReleaseFigure();
  ShowFigure(travelerData->AssetName);
  // Only a traveler without a weapon of its own is dressed with the player's weapon.
  if (!travelerData->HasWeapon)
    if (PlayerDataManager* player = GameEntry::PlayerData()) ChangeWeapon(player->WeaponData().get());
  if (SpAnim) {
    if (travelerData->Rare == kOpeningRare) {
      SpAnim->state().SetAnimation(0, "opening", false);
      // Queued behind the greeting, so the looping idle takes over when "opening" has played once.
      SpAnim->state().AddAnimation(0, "idle", true);
    } else {
      SpAnim->state().SetAnimation(0, "idle", true);
    }
  }
  CheckArtifact();
}

void UIPlayerItem::Init(bool showPet) {
  ReleaseFigure();
  _lastData = nullptr;
  PlayerDataManager* player = GameEntry::PlayerData();
  const TravelerData* traveler = player ? player->CurTraveler() : nullptr;
  ShowFigure(traveler ? std::string_view(traveler->AssetName) : TravelerBase::kDefaultAssetName);
  // The default figure, shown when no traveler is in use, is dressed with the player's weapon as
  // well.
  if ((!traveler || !traveler->HasWeapon) && player) ChangeWeapon(player->WeaponData().get());
  if (showPet) CheckPet();
  if (SpAnim) SpAnim->state().SetAnimation(0, showPet ? "walk" : "idle", true);
  CheckArtifact();
}

void UIPlayerItem::ChangeWeapon(const EquipmentData* weaponData) {
  // Clearing comes first and also runs for null or an unequipped weapon, so such a call only
  // undresses the figure.
  _dressing.Clear(SpAnim, weaponData);
  if (!weaponData || !weaponData->IsEquipped()) return;
  _dressing.Dress(SpAnim, *weaponData);
}

void UIPlayerItem::CheckPet() {
  // Releasing first keeps repeated calls from piling up pets.
  ReleasePets();
  RegisterFighterTemplates();
  Pets = SpawnLoadoutPets(PetPos, transform(), nullptr);
  for (PetBase* pet : Pets) pet->PlayAnim("walk", true);
}

void UIPlayerItem::CheckArtifact() {
  // The old artifact goes even when no main artifact is set; MainArtifact then stays null.
  ReleaseArtifact();
  PlayerDataManager* player = GameEntry::PlayerData();
  PoolManager* pool = GameEntry::Pool();
  const ArtifactData* main = player ? player->MainArtifact() : nullptr;
  if (!main || !pool) return;
  RegisterFighterTemplates();
  MainArtifact = pool->CreateObj<ArtifactBase>(main->AssetName, transform());
  if (!MainArtifact) return;
  MainArtifact->Init(nullptr);
  MainArtifact->PlayAnim("idle", true);
}

// The figures hang under this widget but belong to the pools, so they are given back before the
// base class ends its own teardown.
void UIPlayerItem::OnDestroyed() {
  ReleasePets();
  ReleaseFigure();
  ReleaseArtifact();
  BehaviourEx::OnDestroyed();
}

}  // namespace Ostrel
