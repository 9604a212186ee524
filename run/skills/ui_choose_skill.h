#pragma once
// The skill choice of a run: a rarity is rolled (or given), three skills of
// it that the hero may still take or raise are offered as cards, and the
// pick goes to the run screen as an event. Free re-rolls per run, then an
// advert that grants all three offers at once. Every close hands the
// carried experience back (AddBattleExp).
#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "core/ui/ui_base.h"
#include "data/managers/skill_manager.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
class UIPlayerItem;
struct LevelData;
namespace UI::UIChooseSkill {
class SkillItem;
}

class UIChooseSkillData : public UIPanelData {
 public:
  // Whose skills filter the offers; none: the hero of the open run screen.
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  // -1 rolls the rarity; 0 Normal, 1 Legend, 2 Myth.
  int ChooseType = -1;
  // Three upgrades of held skills when there are three to raise.
  bool IsAllUpdate = false;
  // Experience carried over from the level-up, handed back on close.
  int Exp = 0;
  // Runs on close, before the experience goes back.
  std::function<void()> onClose;
};

class UIChooseSkill : public UIBaseOf<UIChooseSkillData> {
 public:
  static constexpr std::string_view Name = "UIChooseSkill";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kOfferCount = 3;

  // The rarity drawn for extra legend and myth chances a and b (fractions):
  // weights 0.8 - a - b, 0.15 + a, 0.05 + b.
  static int RollRarity(float a, float b);

  std::array<UI::UIChooseSkill::SkillItem*, kOfferCount> skillItems{};
  SkillList skillDataList;
  int _picking = 0;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::GameObject* SkillHightNormal = nullptr;
  engine::GameObject* SkillHightLegendary = nullptr;
  engine::GameObject* SkillHightMythic = nullptr;
  ::Ostrel::UIPlayerItem* UIPlayerItem = nullptr;
  MyButton* Skill = nullptr;
  engine::RectTransform* RefrushButtonContainer = nullptr;
  MyButton* RefreshButton = nullptr;
  MyText* RefreshText = nullptr;
  engine::GameObject* AdImg = nullptr;
  MyText* AdText = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The device's back would close it without a pick and lose the level-up's skill.
  bool ClosesOnBack() const override { return false; }

  void InitState();
  void ChooseSkill();
  void InitButtonEvent();
  void UpdateRefreshButtonUI();
  void InitToShowRefreshButton() { UpdateRefreshButtonUI(); }
  void DoChooseSkillAnimation();
  void UseRefreshButton();
  // A tap on card i.
  void PickOffer(int i);

  ::Ostrel::CharacterBase* Hero() { return Data()->CharacterBase; }

 private:
  static LevelData* RunLevel();
  std::array<engine::GameObject*, kOfferCount> Banners() const {
    return {SkillHightNormal, SkillHightLegendary, SkillHightMythic};
  }
  int skillListener_ = 0, refreshListener_ = 0;
  bool adPending_ = false;
};

}  // namespace Ostrel
