#include "screens/screens_panels.h"

#include <memory>

#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "screens/companions/tower/ui_challenge_tower.h"
#include "screens/companions/album/ui_collectible.h"
#include "screens/companions/album/ui_collectible_item_detail.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_list.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/equipment/ui_equip.h"
#include "screens/hero/role/ui_role_rule.h"
#include "screens/hero/talents/ui_talent.h"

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

constexpr PanelEntry kScreensPanels[] = {
    ListedPanel<UIEquip, UILevel::Common>(kScreens),
    ListedPanel<UITalent, UILevel::Common>(kScreens),
    ListedPanel<UIRoleRule, UILevel::PopUI>(kScreens),
    ListedPanel<UIAttributes, UILevel::PopUI>(kScreens),
    ListedPanel<UICollectible, UILevel::PopUI>(kScreens),
    ListedPanel<UICollectibleItemDetail>(kScreens, &OpenAlbumDetailSample),
    ListedPanel<UIChallengeTower, UILevel::PopUI>(kScreens),
    ListedPanel<UIPet, UILevel::PopUI>(kScreens),
    ListedPanel<UIPetList, UILevel::PopUI>(kScreens),
};

}  // namespace

PanelList ScreensPanels() { return kScreensPanels; }

void RegisterScreensPanels() { RegisterPanels(kScreensPanels); }

}  // namespace Ostrel
