#pragma once
// The stage-advance pop-up of the talent screen: the old and the new rank,
// and for attack, defence and HP what the talents have added in all before
// and after the completed stage's bonus.
#include <array>
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace Ostrel {

class MyText;
class UIFullScreenPanel;
struct TalentData;

namespace UI::UITalentAscendant {

// One stat's line: before, after, and the stage bonus between them.
class ValueBar : public engine::Component {
 public:
  MyText* PrevValue = nullptr;
  MyText* NextValue = nullptr;
  MyText* AddValue = nullptr;
};

}  // namespace UI::UITalentAscendant

class UITalentAscendantData : public UIPanelData {
 public:
  // The completed stage and the one after it (null after the last).
  const TalentData* Cur = nullptr;
  const TalentData* Next = nullptr;
  std::function<void()> CloseEvent;
};

class UITalentAscendant : public UIBaseOf<UITalentAscendantData> {
 public:
  static constexpr std::string_view Name = "UITalentAscendant";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The talents' whole gain in each stat over the stages before next (every
  // stage when next is null), each stage's bonus included.
  struct Totals {
    double atk = 0, def = 0, hp = 0;
  };
  static Totals SumUpTo(const TalentData* next);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyText* PrevRank = nullptr;
  MyText* NextRank = nullptr;
  UIFullScreenPanel* CloseMask = nullptr;
  // Attack, defence, HP.
  std::array<UI::UITalentAscendant::ValueBar*, 3> valueBars{};

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

 private:
  void Init();
};

}  // namespace Ostrel
