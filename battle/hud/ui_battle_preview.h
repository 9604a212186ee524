#pragma once
// A stage that shows the fighters standing with their HUD: the hero in a
// traveler's figure with its pets and main artifact, facing two monsters,
// their HP, shield and rage bars, buff icons, floating numbers and the
// run's skill icons. It lets the HUD be seen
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
class PlayerInBattle;
class PoolObj;

class UIBattlePreviewData : public UIPanelData {
 public:
  std::string Traveler = "Traveler_SiDiFu";
  std::string Monster = "UIMonster_BaiYuanDaWang";
  // The partner monster behind the first; empty for a fight of one.
  std::string Monster2 = "UIMonster_XiYiBing";
  // The pet figures of the three slots (an empty name leaves its slot empty) and the main artifact's figure.
  std::vector<std::string> Pets{"UIPet_QianLanMaoMi", "UIPet_SuperFerEr", "UIPet_XiaoYouLing"};
  std::string MainArtifact = "UIArtifact_PoMoDao";
};

class UIBattlePreview : public UIBaseOf<UIBattlePreviewData> {
 public:
  static constexpr std::string_view Name = "UIBattlePreview";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::RectTransform* Stage = nullptr;
  engine::RectTransform* SkillBar = nullptr;
  CharacterBase* Hero = nullptr;
  CharacterBase* Monster = nullptr;
  CharacterBase* Monster2 = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void ShowCompanions(PlayerInBattle& hero);

  std::vector<std::unique_ptr<BuffData>> buffs_;
  std::vector<PoolObj*> taken_;
};

}  // namespace Ostrel
