#include "screens/screens_panels.h"

#include <memory>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/talent_manager.h"
#include "data/tables/equipment_tables.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/artifacts/ui_artifact.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_list.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/equipment/ui_equipment_detail.h"
#include "screens/hero/role/ui_role.h"
#include "screens/hero/role/ui_role_rule.h"
#include "screens/hero/talents/ui_talent.h"
#include "screens/hero/talents/ui_talent_ascendant.h"
#include "screens/hero/talents/ui_talent_preview.h"
#include "screens/hero/talents/ui_talent_skill.h"
#include "screens/hero/travel/ui_travel.h"

namespace Ostrel {

namespace {

constexpr std::string_view kScreens = "screens";

// The detail shows an achievement item: its four passive lines are the longest.
UIBase* OpenAlbumDetailSample() {
  auto record = std::make_shared<UICollectibleItemDetailData>();
  if (DataManager* data = GameEntry::Data())
    record->CollectionAlbumData = data->GetCollectionAlbumData(CollectionAlbumID::游历之星徽章);
  return OpenListedPanel<UICollectibleItemDetail>(UILevel::PopUI, std::move(record));
}

// The detail of the first item owned, or a preview of the first table row.
UIBase* OpenEquipmentDetailSample() {
  auto record = std::make_shared<UIEquipmentDetailData>();
  if (EquipmentManager* owned = GameEntry::Equipment(); owned && !owned->CurPlayerEquipments().empty()) {
    record->EquipmentData = owned->CurPlayerEquipments().front();
  } else if (DataManager* data = GameEntry::Data(); data && !data->GetAllEquipmentData().empty()) {
    record->EquipmentData = std::make_shared<EquipmentData>(data->GetAllEquipmentData().front());
    record->IsPreview = true;
  }
  return OpenListedPanel<UIEquipmentDetail>(UILevel::PopUI, std::move(record));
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

UIBase* OpenTalentSkillSample() {
  auto record = std::make_shared<UITalentSkillData>();
  if (TalentManager* talents = GameEntry::Talent())
    if (const TalentData* stage = talents->CurTalentData()) record->Data = stage->EffectData();
  return OpenListedPanel<UITalentSkill>(UILevel::PopUI, std::move(record));
}

constexpr PanelEntry kScreensPanels[] = {
    ListedPanel<UIEquip, UILevel::Common>(kScreens),
    ListedPanel<UIEquipmentDetail>(kScreens, &OpenEquipmentDetailSample),
    ListedPanel<UITalent, UILevel::Common>(kScreens),
    ListedPanel<UITalentPreview, UILevel::PopUI>(kScreens),
    ListedPanel<UITalentAscendant>(kScreens, &OpenTalentAscendantSample),
    ListedPanel<UITalentSkill>(kScreens, &OpenTalentSkillSample),
    ListedPanel<UIRoleRule, UILevel::PopUI>(kScreens),
    ListedPanel<UIAttributes, UILevel::PopUI>(kScreens),
    ListedPanel<UICollectible, UILevel::PopUI>(kScreens),
    ListedPanel<UICollectibleItemDetail>(kScreens, &OpenAlbumDetailSample),
    ListedPanel<UIChallengeTower, UILevel::PopUI>(kScreens),
    ListedPanel<UIPet, UILevel::PopUI>(kScreens),
    ListedPanel<UIPetList, UILevel::PopUI>(kScreens),
    // Settled once the bubble of the multiple has popped up.
    ListedPanel<UITravel, UILevel::PopUI>(kScreens, 1.5f),
    ListedPanel<UIRole, UILevel::PopUI>(kScreens),
    ListedPanel<UIArtifact, UILevel::PopUI>(kScreens),
};

}  // namespace

PanelList ScreensPanels() { return kScreensPanels; }

void RegisterScreensPanels() { RegisterPanels(kScreensPanels); }

}  // namespace Ostrel
