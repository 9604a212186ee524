#pragma once
// A stage that shows two fighters standing with their HUD: the hero in a
// traveler's figure and a monster, their HP, shield and rage bars, buff
// icons, floating numbers and the run's skill icons. It lets the HUD be seen
// (the panel gallery, tools) apart from any run; the run screen hosts the
// same fighters in play.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/buff_data.h"
#include "core/ui/ui_base.h"

namespace Ostrel {

class CharacterBase;
class PoolObj;

class UIBattlePreviewData : public UIPanelData {
 public:
  std::string Traveler = "Traveler_SiDiFu";
  std::string Monster = "UIMonster_BaiYuanDaWang";
};

class UIBattlePreview : public UIBaseOf<UIBattlePreviewData> {
 public:
  static constexpr std::string_view Name = "UIBattlePreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Stage = nullptr;
  engine::RectTransform* SkillBar = nullptr;
  CharacterBase* Hero = nullptr;
  CharacterBase* Monster = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void ClearUIComponents() override;

 private:
  std::vector<std::unique_ptr<BuffData>> buffs_;
  std::vector<PoolObj*> taken_;
};

}  // namespace Ostrel
