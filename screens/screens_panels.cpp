#include "screens/screens_panels.h"

#include "screens/companions/ui_challenge_tower.h"
#include "screens/companions/ui_pet.h"
#include "screens/companions/ui_pet_list.h"
#include "screens/hero/ui_attributes.h"
#include "screens/hero/ui_equip.h"
#include "screens/hero/ui_role_rule.h"
#include "screens/hero/ui_talent.h"

namespace Ostrel {

namespace {

constexpr std::string_view kScreens = "screens";

constexpr PanelEntry kScreensPanels[] = {
    ListedPanel<UIEquip, UILevel::Common>(kScreens),         ListedPanel<UITalent, UILevel::Common>(kScreens),
    ListedPanel<UIRoleRule, UILevel::PopUI>(kScreens),       ListedPanel<UIAttributes, UILevel::PopUI>(kScreens),
    ListedPanel<UIChallengeTower, UILevel::PopUI>(kScreens), ListedPanel<UIPet, UILevel::PopUI>(kScreens),
    ListedPanel<UIPetList, UILevel::PopUI>(kScreens),
};

}  // namespace

PanelList ScreensPanels() { return kScreensPanels; }

}  // namespace Ostrel
