#pragma once
// The tree house's multi-stage skill choice: one pick of three fresh cards
// per stage, a row of numbered stage markers. Each confirmed pick goes to
// the hero directly (learned, or levelled up when held); the panel sends no
// skill events, has no re-roll and hands back no experience.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class CharacterBase;
class MyButton;
class MyText;
struct SkillData;

namespace UI::UIChooseSkill {
class SkillItem;
}

namespace UI::UIMixedChooseSkill {

class UIMixedChooseSkillStageItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIMixedChooseSkillStageItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<engine::Color, 3> iconSprites{};  // by state
  int level = 1;
  int _type = 0;  // 0 a later stage, 1 the current one, 2 finished
  std::array<int, 3> _colorTypes{};
  engine::ui::Image* image = nullptr;
  MyText* LevelText = nullptr;

  void SetData(int newLevel, bool isFirst);
  void SetStateByType(int t);
  void DoStartAnimation();
  void DoSelectAnimation();
  void DoNoSelectAnimation();
  void ToNextState() { DoNoSelectAnimation(); }

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

}  // namespace UI::UIMixedChooseSkill

class UIMixedChooseSkillData : public UIPanelData {
 public:
  // Filled with the open run screen's hero (none without one).
  UIMixedChooseSkillData();
  ::Ostrel::CharacterBase* CharacterBase = nullptr;
  int ChooseType = -1;
  bool IsAllUpdate = false;
  int ChooseCount = 5;
  std::function<void()> Action;
};

class UIMixedChooseSkill : public UIBaseOf<UIMixedChooseSkillData> {
 public:
  using StageItem = UI::UIMixedChooseSkill::UIMixedChooseSkillStageItem;
  static constexpr std::string_view Name = "UIMixedChooseSkill";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  std::array<UI::UIChooseSkill::SkillItem*, 3> skillItems{};
  std::array<engine::GameObject*, 3> highLights{};
  std::vector<StageItem*> _stageList;
  int nowSelectIndex = 0;
  int _picking = 0;
  std::vector<std::shared_ptr<SkillData>> _skillDataList;
  int _nowMaxSelectCount = 1;

  engine::ui::Image* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  engine::RectTransform* TopBar = nullptr;
  engine::RectTransform* ScrollView = nullptr;
  engine::RectTransform* ScrollContent = nullptr;
  MyButton* ChooseButton = nullptr;
  MyText* ChooseText = nullptr;
  MyButton* SkillButton = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void ClearUIComponents() override;
  bool ClosesOnBack() const override { return false; }

  void SkillItemClickEvent(int i);
  void ChooseButtonClickEvent();
  int ShownHighLights() const;

 private:
  void InitStateItems();
  void Reset();
  void ChooseSkill();
  void SetChooseButtonText();
  void DoChoseSkillAnimation();
  bool closing_ = false;
};

}  // namespace Ostrel
