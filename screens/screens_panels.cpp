/*
 * Lists the panels of one group in a constant table and registers them, giving those that need
 * input a function that opens them with sample data. Such an opener fills a record from the live
 * managers, leaves fields at their defaults where a manager or row is absent, and hands the record
 * to OpenListedPanel. The table stores the openers' addresses, so they are defined above it. The
 * demotion, inventory, pet list and hero reset openers also write to the managers' data so that
 * the panel has something to show, and nothing here undoes that.
 */
#include "screens/screens_panels.h"

#include <memory>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/pet_manager.h"
#include "data/managers/talent_manager.h"
#include "data/tables/artifact_tables.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "data/tables/reward_tables.h"
#include "data/tables/traveler_tables.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/tower/ui_challenge_tower_battle.h"
#include "screens/companions/tower/ui_challenge_tower_result.h"
#include "screens/companions/dungeons/ui_dungeon_battle.h"
#include "screens/companions/dungeons/ui_dungeon_check.h"
#include "screens/companions/dungeons/ui_dungeon_item.h"
#include "screens/companions/dungeons/ui_dungeon_result.h"
#include "core/assets/own_template.h"
#include "data/managers/dungeon_manager.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/album/ui_collectible_popups.h"
#include "screens/companions/artifacts/artifact_assign.h"
#include "screens/companions/artifacts/artifact_popups.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_draw.h"
#include "screens/companions/pets/ui_pet_lottery.h"
#include "screens/companions/pets/ui_pet_list.h"
#include "screens/companions/pets/ui_pet_odds.h"
#include "screens/companions/pets/ui_pet_preview.h"
#include "screens/companions/pets/ui_pet_raising.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/equipment/ui_equip_demote.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "screens/hero/forge/ui_equip_synthesis.h"
#include "screens/hero/forge/ui_equip_synthesis_popups.h"
#include "screens/hero/inventory/ui_inventory.h"
#include "screens/hero/pass/ui_travel_pass.h"
#include "screens/hero/pass/ui_travel_pass_info.h"
#include "screens/hero/role/ui_role.h"
#include "screens/hero/role/ui_role_blessing_setup.h"
#include "screens/hero/role/ui_role_reset.h"
#include "screens/hero/role/ui_role_rule.h"
#include "screens/hero/role/ui_role_skill_evolution.h"
#include "screens/hero/role/ui_role_skill_preview.h"
#include "screens/hero/talents/ui_talent.h"
#include "screens/hero/talents/ui_talent_ascendant.h"
#include "screens/hero/talents/ui_talent_preview.h"
#include "screens/hero/talents/ui_talent_skill.h"
#include "screens/hero/travel/ui_travel.h"

namespace Ostrel {

namespace {

// Every entry of the table below carries this one group name.
constexpr std::string_view kScreens = "screens";

// The detail shows an achievement item: its four passive lines are the longest.
UIBase* OpenAlbumDetailSample() {
  auto record = std::make_shared<UICollectibleItemDetailData>();
  // Without a data manager the album field keeps its default and the panel still opens; the other
  // openers treat absent data the same way.
  if (DataManager* data = GameEntry::Data())
    record->CollectionAlbumData = data->GetCollectionAlbumData(CollectionAlbumID::游历之星徽章);
  return OpenListedPanel<UICollectibleItemDetail>(UILevel::PopUI, std::move(record));
}

// The suit of the first album row and the story of a pet album.
UIBase* OpenAlbumSuitSample() {
  auto record = std::make_shared<UICollectibleSetsDetailData>();
  // The emptiness test comes first because front() on an empty list is undefined. The record then
  // points at the table's own row, not at a copy.
  if (DataManager* data = GameEntry::Data(); data && !data->GetAllCollectionAlbumData().empty())
    record->CollectionAlbumData = &data->GetAllCollectionAlbumData().front();
  return OpenListedPanel<UICollectibleSetsDetail>(UILevel::PopUI, std::move(record));
}
UIBase* OpenAlbumStorySample() {
  auto record = std::make_shared<UICollectibleStoryData>();
  if (DataManager* data = GameEntry::Data())
    for (CollectionAlbumData& album : data->GetAllCollectionAlbumData())
      if (album.IsPet()) {
        // The loop variable is a reference, so this is the address of the manager's own row and
        // outlives the loop; a by-value loop would leave it dangling.
        record->CollectionAlbumData = &album;
        break;
      }
  return OpenListedPanel<UICollectibleStory>(UILevel::PopUI, std::move(record));
}

// The detail of an owned SSR weapon with its album cell (a preview of one
// when none is owned), or a preview of the first table row.
UIBase* OpenEquipmentDetailSample() {
  auto record = std::make_shared<UIEquipmentDetailData>();
  EquipmentManager* owned = GameEntry::Equipment();
  DataManager* data = GameEntry::Data();
  CollectionManager* albums = GameEntry::Collection();
  // This branch needs all three managers: for the owned items, the album lookup and the fallback
  // row. If one is missing, only the first table row further down can fill the record.
  if (owned && data && albums) {
    // There is no break, so the last match wins: with matches at positions 2 and 5, the item at 5
    // is shown.
    for (const auto& item : owned->CurPlayerEquipments())
      if (item->IsSSR == 1 && albums->GetAlbumByEquip(*item)) record->EquipmentData = item;
    // Nothing owned matched, so a fixed item is used, marked as a preview with PreviewQuilty 4.
    if (!record->EquipmentData) {
      record->EquipmentData = data->GetEquipmentData(EquipmentID::铁甲弓);
      record->IsPreview = true;
      record->PreviewQuilty = 4;
    }
  }
  // Catches both a missing manager above and a fixed id that gave no item. The first row is copied
  // into a new shared object, so changes to the sample leave the table alone; PreviewQuilty keeps
  // its default.
  if (!record->EquipmentData && data && !data->GetAllEquipmentData().empty()) {
    record->EquipmentData = std::make_shared<EquipmentData>(data->GetAllEquipmentData().front());
    record->IsPreview = true;
  }
  return OpenListedPanel<UIEquipmentDetail>(UILevel::PopUI, std::move(record));
}

// The demotion of the first item owned, raised to the third stage so the
// level tab has stones and drawings to return.
UIBase* OpenEquipDemoteSample() {
  auto record = std::make_shared<UIEquipDemoteData>();
  if (EquipmentManager* owned = GameEntry::Equipment(); owned && !owned->CurPlayerEquipments().empty()) {
    record->EquipmentData = owned->CurPlayerEquipments().front();
    // Only an item still at level 1 is raised, to stage 3 with stage level 5; one that has
    // progressed keeps its values. The record shares the owned item, so the raise stays on it
    // after the pop-up closes.
    if (record->EquipmentData->CurLevel() == 1) {
      record->EquipmentData->SetState(3);
      record->EquipmentData->SetStateLevel(5);
    }
  }
  return OpenListedPanel<UIEquipDemote>(UILevel::PopUI, std::move(record));
}

// The bag holding a few kinds of every frame, so the grid and its order show.
UIBase* OpenInventorySample() {
  // Fills the bag only when it lists nothing, with seven kinds at 12 each. The grants go through
  // the data manager's AddReward and are not taken back here.
  if (DataManager* data = GameEntry::Data(); data && UIInventory::BagList().empty()) {
    for (RewardID id : {RewardID::装备强化石, RewardID::装备图纸, RewardID::钻石宝箱, RewardID::紫色武器通用合成材料,
                        RewardID::红色戒指通用合成材料, RewardID::自选神器核心, RewardID::宠物蛋})
      data->AddReward(RewardData(id, 12));
  }
  return OpenListedPanel<UIInventory>(UILevel::PopUI);
}

// The forge's pop-ups show the first item owned and the lines of its next step.
UIBase* OpenForgeFarrierSample() {
  auto record = std::make_shared<UIEquipSynthesisFarrierData>();
  // Only the quick-craft flag is set; no item is handed over.
  record->IsOpenForQuickCraft = true;
  return OpenListedPanel<UIEquipSynthesisFarrier>(UILevel::PopUI, std::move(record));
}
UIBase* OpenForgeSuccessSample() {
  auto record = std::make_shared<UIEquipSynthesisSuccessData>();
  if (EquipmentManager* owned = GameEntry::Equipment(); owned && !owned->CurPlayerEquipments().empty()) {
    record->EquipmentData = owned->CurPlayerEquipments().front();
    // DescriptionOf needs a real item, so this runs only after the owned list has proved
    // non-empty. With nothing owned, both the item and its lines stay at their defaults.
    record->DesList = UIEquipSynthesis::DescriptionOf(*record->EquipmentData);
  }
  return OpenListedPanel<UIEquipSynthesisSuccess>(UILevel::PopUI, std::move(record));
}

// The tower and dungeon samples: the current floor, the first dungeon's
// first level, a win each (the defeat groups are the same for both).
UIBase* OpenTowerBattleSample() {
  auto record = std::make_shared<UIChallengeTowerBattleData>();
  if (DataManager* data = GameEntry::Data()) record->ChallengeTowerData = data->CurChallengeTowerData();
  return OpenListedPanel<UIChallengeTowerBattle>(UILevel::PopUI, std::move(record));
}
// Uses the same floor as the battle sample and marks it as won, so the victory side is shown.
UIBase* OpenTowerResultSample() {
  auto record = std::make_shared<UIChallengeTowerResultData>();
  record->IsWin = true;
  if (DataManager* data = GameEntry::Data()) record->ChallengeTowerData = data->CurChallengeTowerData();
  return OpenListedPanel<UIChallengeTowerResult>(UILevel::PopUI, std::move(record));
}
// Shared by the dungeon samples. The dungeon is asked for by number 1, whereas its first level is
// asked for by index 0. Null comes back without a manager, so callers test it before asking for a
// level.
DungeonInfo* FirstDungeon() {
  DungeonManager* dungeons = GameEntry::Dungeon();
  return dungeons ? dungeons->GetDungeonInfo(1) : nullptr;
}
UIBase* OpenDungeonCheckSample() {
  auto record = std::make_shared<UIDungeonCheckData>();
  record->Info = FirstDungeon();
  return OpenListedPanel<UIDungeonCheck>(UILevel::PopUI, std::move(record));
}
UIBase* OpenDungeonBattleSample() {
  auto record = std::make_shared<UIDungeonBattleData>();
  DungeonInfo* info = FirstDungeon();
  record->DungeonData = info ? info->GetDungeonData(0) : nullptr;
  return OpenListedPanel<UIDungeonBattle>(UILevel::PopUI, std::move(record));
}
// Picks the same level as the battle sample. No outcome is set, so the record's own default
// decides which result is shown.
UIBase* OpenDungeonResultSample() {
  auto record = std::make_shared<UIDungeonResultData>();
  DungeonInfo* info = FirstDungeon();
  record->DungeonData = info ? info->GetDungeonData(0) : nullptr;
  return OpenListedPanel<UIDungeonResult>(UILevel::PopUI, std::move(record));
}

// The talent pop-ups show the first stage: its advance, its effect.
UIBase* OpenTalentAscendantSample() {
  auto record = std::make_shared<UITalentAscendantData>();
  if (TalentManager* talents = GameEntry::Talent()) {
    record->Cur = talents->CurTalentData();
    record->Next = talents->NextTalentData();
  }
  return OpenListedPanel<UITalentAscendant>(UILevel::PopUI, std::move(record));
}

// The effect is reached through the current stage, so both the manager and the stage are tested;
// if either is missing, Data keeps its default.
UIBase* OpenTalentSkillSample() {
  auto record = std::make_shared<UITalentSkillData>();
  if (TalentManager* talents = GameEntry::Talent())
    if (const TalentData* stage = talents->CurTalentData()) record->Data = stage->EffectData();
  return OpenListedPanel<UITalentSkill>(UILevel::PopUI, std::move(record));
}

// The first hero of the table, whose evolved skill and lines every sample shows.
TravelerData* SampleHero() {
  // Returns the table's own hero, not a copy, or null when there is no manager or no row. A change
  // made through this pointer, such as the level set by the reset sample, is seen by each later
  // sample that uses it.
  DataManager* data = GameEntry::Data();
  return data && !data->GetAllTravelerData().empty() ? &data->GetAllTravelerData().front() : nullptr;
}

UIBase* OpenSkillEvolutionSample() {
  auto record = std::make_shared<UIRoleSkillEvolutionData>();
  record->travelerData = SampleHero();
  return OpenListedPanel<UIRoleSkillEvolution>(UILevel::PopUI, std::move(record));
}

// Line 1: a locked row beside an open one on a new hero.
UIBase* OpenSkillPreviewSample() {
  auto record = std::make_shared<UIRoleSkillPreviewData>();
  record->TravelerData = SampleHero();
  record->SkillIndex = 1;
  return OpenListedPanel<UIRoleSkillPreview>(UILevel::PopUI, std::move(record));
}

// The artifact previews show the first artifact that can be starred.
ArtifactData* SampleArtifact() {
  // Scans in table order and stops at the first row whose CanStarUp is 1. Null means no manager or
  // no such row, and both artifact previews pass that on in their record.
  DataManager* data = GameEntry::Data();
  if (!data) return nullptr;
  for (ArtifactData& a : data->GetAllArtifactData())
    if (a.CanStarUp == 1) return &a;
  return nullptr;
}
UIBase* OpenArtifactStarUpPreviewSample() {
  auto record = std::make_shared<UIArtifactStarUpPreviewData>();
  record->ArtifactData = SampleArtifact();
  return OpenListedPanel<UIArtifactStarUpPreview>(UILevel::PopUI, std::move(record));
}
UIBase* OpenArtifactUpPreviewSample() {
  auto record = std::make_shared<UIArtifactUpPreviewData>();
  record->ArtifactData = SampleArtifact();
  return OpenListedPanel<UIArtifactUpPreview>(UILevel::PopUI, std::move(record));
}

UIBase* OpenBlessingSetupSample() {
  auto record = std::make_shared<UIRoleBlessingSetupData>();
  record->TravelerData = SampleHero();
  return OpenListedPanel<UIRoleBlessingSetup>(UILevel::PopUI, std::move(record));
}

// The hatch of the table's first pet (a preview: nothing drawn), and the
// results of a draw of every pet of the table once.
UIBase* OpenPetDrawSample() {
  auto record = std::make_shared<UIPetDrawData>();
  if (DataManager* data = GameEntry::Data(); data && !data->GetAllPetData().empty())
    record->Preview.push_back(&data->GetAllPetData().front());
  return OpenListedPanel<UIPetDraw>(UILevel::PopUI, std::move(record));
}
UIBase* OpenPetLotterySample() {
  auto record = std::make_shared<UIPetLotteryData>();
  if (DataManager* data = GameEntry::Data())
    for (PetData& pet : data->GetAllPetData()) record->DrawItems.push_back(&pet);
  // These two are fixed sample numbers and do not follow from the results above: a table of 12
  // pets still gives 30 and 600.
  record->CostCount = 30;
  record->NeedCount = 600;
  return OpenListedPanel<UIPetLottery>(UILevel::PopUI, std::move(record));
}

// The pet pop-ups show the table's last pet (a rarity with a statue).
PetData* SamplePet() {
  DataManager* data = GameEntry::Data();
  return data && !data->GetAllPetData().empty() ? &data->GetAllPetData().back() : nullptr;
}
// One opener for each pop-up whose record has a PetData field; the table instantiates it with the
// panel and its record type. A new one needs no function of its own as long as its record can be
// default-built and takes a PetData pointer.
template <class Panel, class Record>
UIBase* OpenPetSample() {
  auto record = std::make_shared<Record>();
  record->PetData = SamplePet();
  return OpenListedPanel<Panel>(UILevel::PopUI, std::move(record));
}

// The list of the first pet owned at level 7 with two cultivation lines.
UIBase* OpenPetListSample() {
  if (PetManager* pets = GameEntry::Pet(); pets && !pets->CurPlayerPets().empty()) {
    PetData* pet = pets->CurPlayerPets().front();
    // Lifts the level only when it is below 6, so 2 becomes 6 and 9 stays 9.
    if (pet->Level() < 6) pet->SetLevel(6);
    // Lines are added only to a pet that has none, so opening the sample again neither doubles nor
    // replaces them. The two differ in each value given, which makes for unlike rows.
    if (pet->CultivationDatas().empty()) {
      CultivationData atk{7, AttributeID::攻击力百分比, 2.5f, 3, true, "sample-1"};
      CultivationData hp{3, AttributeID::生命值百分比, 1.2f, 2, false, "sample-2"};
      pet->SetCultivationDatas({atk, hp});
    }
  }
  return OpenListedPanel<UIPetList>(UILevel::PopUI);
}

// The reset of a hero at level 30: a refund of several levels.
UIBase* OpenRoleResetSample() {
  auto record = std::make_shared<UIRoleResetData>();
  record->TravelerData = SampleHero();
  // A hero at level 1 goes to 30, while one at level 12 is left there. The level is written to the
  // shared table row and is not put back.
  if (record->TravelerData && record->TravelerData->Level() < 2) record->TravelerData->SetLevel(30);
  return OpenListedPanel<UIRoleReset>(UILevel::PopUI, std::move(record));
}

// The artifact screen on its assign tab, the awakening panel slid in.
UIBase* OpenArtifactAssignSample() {
  // The cast holds because the panel opened is a UIArtifact; a null result stays null through it
  // and is caught below.
  auto* screen = static_cast<UIArtifact*>(OpenListedPanel<UIArtifact>(UILevel::PopUI));
  if (screen && screen->AssignContainer) {
    // The page is chosen first and the click on slot 0 follows, so the click lands on a page that
    // is already shown.
    screen->ShowPage(2);
    screen->AssignContainer->SlotItemClickEvent(0);
  }
  return screen;
}

// An entry without an opener gives its UILevel here, while one with an opener leaves the level to
// that function, which opens at PopUI. The two tabs, equipment and talent, are the only entries at
// Common. The trailing number is how long the panel needs to settle, such as 1.5 for the travel
// screen's bubble.
constexpr PanelEntry kScreensPanels[] = {
    ListedPanel<UIEquip, UILevel::Common>(kScreens),
    ListedPanel<UIEquipmentDetail>(kScreens, &OpenEquipmentDetailSample),
    ListedPanel<UIEquipSynthesis, UILevel::PopUI>(kScreens),
    ListedPanel<UIEquipSynthesisFarrier>(kScreens, &OpenForgeFarrierSample, 0.5f),
    ListedPanel<UIEquipSynthesisSuccess>(kScreens, &OpenForgeSuccessSample, 1.5f),
    ListedPanel<UITalent, UILevel::Common>(kScreens),
    ListedPanel<UITalentPreview, UILevel::PopUI>(kScreens),
    ListedPanel<UITalentAscendant>(kScreens, &OpenTalentAscendantSample),
    ListedPanel<UITalentSkill>(kScreens, &OpenTalentSkillSample),
    ListedPanel<UIRoleRule, UILevel::PopUI>(kScreens),
    ListedPanel<UIAttributes, UILevel::PopUI>(kScreens),
    ListedPanel<UICollectible, UILevel::PopUI>(kScreens),
    ListedPanel<UICollectibleItemDetail>(kScreens, &OpenAlbumDetailSample),
    ListedPanel<UICollectibleSetsDetail>(kScreens, &OpenAlbumSuitSample),
    ListedPanel<UICollectibleStory>(kScreens, &OpenAlbumStorySample),
    ListedPanel<UICollectibleRule, UILevel::PopUI>(kScreens),
    ListedPanel<UIChallengeTower, UILevel::PopUI>(kScreens),
    ListedPanel<UIChallengeTowerBattle>(kScreens, &OpenTowerBattleSample),
    ListedPanel<UIChallengeTowerResult>(kScreens, &OpenTowerResultSample),
    ListedPanel<UIDungeonCheck>(kScreens, &OpenDungeonCheckSample),
    ListedPanel<UIDungeonBattle>(kScreens, &OpenDungeonBattleSample),
    ListedPanel<UIDungeonResult>(kScreens, &OpenDungeonResultSample, 1.5f),
    ListedPanel<UIPet, UILevel::PopUI>(kScreens),
    ListedPanel<UIPetList>(kScreens, &OpenPetListSample),
    ListedPanel<UIPetDraw>(kScreens, &OpenPetDrawSample, 3.3f),
    ListedPanel<UIPetLottery>(kScreens, &OpenPetLotterySample, 1.5f),
    ListedPanel<UIPetPreview>(kScreens, &OpenPetSample<UIPetPreview, UIPetPreviewData>),
    ListedPanel<UIPetUpgradeEffectsAttributes>(
        kScreens, &OpenPetSample<UIPetUpgradeEffectsAttributes, UIPetUpgradeEffectsAttributesData>),
    ListedPanel<UIPetUpgradeEffectsSkills>(kScreens,
                                           &OpenPetSample<UIPetUpgradeEffectsSkills, UIPetUpgradeEffectsSkillsData>),
    ListedPanel<UIPetRaising, UILevel::PopUI>(kScreens),
    ListedPanel<UIPetRaisingDetailsPreview, UILevel::PopUI>(kScreens),
    ListedPanel<UIPetDetailsPreview, UILevel::PopUI>(kScreens),
    // Settled once every rarity's cells have popped in.
    ListedPanel<UIPetRatePreview, UILevel::PopUI>(kScreens, 1.0f),
    ListedPanel<UIPetRules, UILevel::PopUI>(kScreens),
    // Settled once the bubble of the multiple has popped up.
    ListedPanel<UITravel, UILevel::PopUI>(kScreens, 1.5f),
    ListedPanel<UIRole, UILevel::PopUI>(kScreens),
    ListedPanel<UIArtifact>(kScreens, &OpenArtifactAssignSample),
    ListedPanel<UIArtifactTransmogRule, UILevel::PopUI>(kScreens),
    ListedPanel<UIArtifactAssignRule, UILevel::PopUI>(kScreens),
    ListedPanel<UIArtifactStarUpPreview>(kScreens, &OpenArtifactStarUpPreviewSample),
    ListedPanel<UIArtifactUpPreview>(kScreens, &OpenArtifactUpPreviewSample),
    ListedPanel<UIRoleSkillEvolution>(kScreens, &OpenSkillEvolutionSample),
    ListedPanel<UIRoleSkillPreview>(kScreens, &OpenSkillPreviewSample),
    ListedPanel<UIRoleBlessingSetup>(kScreens, &OpenBlessingSetupSample),
    ListedPanel<UIRoleReset>(kScreens, &OpenRoleResetSample),
    ListedPanel<UITravelPass, UILevel::PopUI>(kScreens),
    ListedPanel<UITravelPassInfo, UILevel::PopUI>(kScreens),
    ListedPanel<UIInventory>(kScreens, &OpenInventorySample),
    ListedPanel<UIEquipDemote>(kScreens, &OpenEquipDemoteSample),
};

}  // namespace

// Gives out the same table that RegisterScreensPanels registers, so one new entry reaches both.
PanelList ScreensPanels() { return kScreensPanels; }

// Registers the whole table, then sees to the template of the dungeon cell, which is not a listed
// panel and so is not covered by the first call.
void RegisterScreensPanels() {
  RegisterPanels(kScreensPanels);
  // The events hub places the dungeon cells by their template's name.
  EnsureOwnTemplate<UIDungeonItem>();
}

}  // namespace Ostrel
