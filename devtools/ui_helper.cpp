/*
 * Opens and closes panels by their EUiType and remembers the order in which they were opened.
 * OpenUI goes through Open, which builds the record or picks the layer a panel needs, and then
 * pushes the type on a history that Back takes from the end. PanelOf turns a type into its panel
 * id through a table built at compile time. AddCommands offers the same calls as developer console
 * commands.
 */
#include "devtools/ui_helper.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_manager.h"
#include "data/managers/player_data_manager.h"
#include "battle/sim/player_in_battle.h"
#include "data/open_records.h"
#include "run/menu/ui_skills_learned.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/screen/ui_battle_scene.h"
#include "run/settlement/ui_settlement.h"

namespace Ostrel {

namespace {

// A static inside the function is created at first use, so the list exists even if it is reached
// during static initialisation. Callers get a reference and change the one shared list.
std::vector<EUiType>& HistoryList() {
  static std::vector<EUiType> history;
  return history;
}

// The five panels that need a record, or another layer, have their own action.
void Open(EUiType t) {
  const PanelID id = PanelOf(t);
  switch (t) {
    case EUiType::UIEquipmentDetail: {
      auto record = std::make_shared<UIEquipmentDetailData>();
      // Without player data the record is still passed, with EquipmentData at its default.
      if (PlayerDataManager* player = GameEntry::PlayerData()) record->EquipmentData = player->WeaponData();
      OpenPanel(id, UILevel::PopUI, record);
      return;
    }
    case EUiType::UIAdvDemon: {
      auto record = std::make_shared<UIAdvDemonData>();
      UIManager* ui = GameEntry::UI();
      // Outside a battle there is no scene to ask, so CharacterBase is null and the panel opens
      // all the same.
      UIBattleScene* run = ui ? ui->GetUI<UIBattleScene>() : nullptr;
      record->CharacterBase = run ? run->Player : nullptr;
      OpenPanel(id, UILevel::PopUI, record);
      return;
    }
    case EUiType::UISkillsLearned: {
      auto record = std::make_shared<UISkillsLearnedData>();
      record->IsSettingLayout = true;
      OpenPanel(id, UILevel::PopUI, record);
      return;
    }
    case EUiType::UINavigationBar: OpenPanel(id, UILevel::CanvasPanel); return;
    case EUiType::UISettlement: {
      auto record = std::make_shared<UISettlementData>();
      record->Gold = 1000;
      OpenPanel(id, UILevel::PopUI, record);
      return;
    }
    default: OpenPanel(id, UILevel::PopUI); return;
  }
}

constexpr PanelID kPanels[] = {
#define OSTREL_EUI_TYPE_PANEL(Name) PanelIdNamed(#Name),
    OSTREL_EUI_TYPES(OSTREL_EUI_TYPE_PANEL)
#undef OSTREL_EUI_TYPE_PANEL
};
// A name that PanelIdNamed maps to None stops the build, so PanelOf cannot return None for a
// listed type.
static_assert(std::find(std::begin(kPanels), std::end(kPanels), PanelID::None) == std::end(kPanels),
              "every EUiType names a listed panel");

}  // namespace

std::optional<EUiType> ParseEUiType(std::string_view name) {
  // The match is exact, including case, and the index of the name becomes the enum value, so names
  // and values must stay in the same order.
  for (int i = 0; i < kEUiTypeCount; ++i)
    if (kEUiTypeNames[i] == name) return static_cast<EUiType>(i);
  return std::nullopt;
}

// There is no range check: t must be a listed value, numbered from 0 in the order of
// OSTREL_EUI_TYPES.
PanelID PanelOf(EUiType t) { return kPanels[static_cast<int>(t)]; }

void UIHelper::OpenUI(EUiType t) {
  Open(t);
  // Each call adds an entry, so opening the same type twice leaves it in the history twice.
  Push(t);
}

void UIHelper::Push(EUiType t) { HistoryList().push_back(t); }

// Changes the history only; closing the panel is up to the caller, as Back does. After opening
// UIPet and UIGacha, it returns UIGacha and leaves UIPet.
std::optional<EUiType> UIHelper::Pop() {
  std::vector<EUiType>& h = HistoryList();
  if (h.empty()) return std::nullopt;
  EUiType last = h.back();
  h.pop_back();
  return last;
}

void UIHelper::Back() {
  if (std::optional<EUiType> t = Pop()) ClosePanel(PanelOf(*t));
}

void UIHelper::CloseUI(EUiType t) {
  std::vector<EUiType>& h = HistoryList();
  // Only the earliest entry goes: UIPet, UIGacha, UIPet becomes UIGacha, UIPet. The panel is
  // closed even if the history does not hold it.
  if (auto at = std::find(h.begin(), h.end(), t); at != h.end()) h.erase(at);
  ClosePanel(PanelOf(t));
}

void UIHelper::CloseAllUI() {
  // The history is emptied even when there is no UI manager.
  HistoryList().clear();
  if (UIManager* ui = GameEntry::UI()) ui->CloseAllUI();
}

// The reference follows later pushes and pops, so a caller that needs a snapshot has to copy it.
const std::vector<EUiType>& UIHelper::History() { return HistoryList(); }

void UIHelper::ClearHistory() { HistoryList().clear(); }

void UIHelper::AddCommands(DevCommands& commands) {
  commands.Add<EUiType>("OpenUI", "opens the panel (UIPet, UIGacha, ...)", [](EUiType t) {
    UIHelper::OpenUI(t);
    return "opened " + std::string(EUiTypeName(t));
  });
  commands.Add<EUiType>("CloseUI", "closes the panel", [](EUiType t) {
    UIHelper::CloseUI(t);
    return "closed " + std::string(EUiTypeName(t));
  });
  commands.Add("Back", "closes the panel opened last through OpenUI", [] {
    // The last type is copied before Back removes it, because the answer names it afterwards.
    std::optional<EUiType> last = UIHelper::History().empty() ? std::nullopt : std::optional(History().back());
    UIHelper::Back();
    return last ? "closed " + std::string(EUiTypeName(*last)) : std::string("nothing opened through OpenUI");
  });
  commands.Add("CloseAllUI", "closes every panel", [] {
    UIHelper::CloseAllUI();
    return std::string("closed every panel");
  });
  commands.Add("UiTypes", "lists the EUiType values", [] {
    std::string text;
    for (std::string_view n : kEUiTypeNames) {
      if (!text.empty()) text += ' ';
      text += n;
    }
    return text;
  });
}

}  // namespace Ostrel
