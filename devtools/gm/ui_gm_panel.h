#pragma once
// The GM panel: the controls of the GM tools (devtools/gm/ui_gm.h) in rows,
// each bound to its handler there, and the result line of the last action.
#include <string>
#include <string_view>

#include "core/ui/ui_base.h"

namespace engine {
class RectTransform;
namespace ui {
class Dropdown;
class Graphic;
class InputField;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyText;

class UIGMPanelData : public UIPanelData {};

class UIGMPanel : public UIBaseOf<UIGMPanelData> {
 public:
  static constexpr std::string_view Name = "UIGMPanel";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // The time-scale slider's range.
  static constexpr float kMinSpeed = 0, kMaxSpeed = 5;

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Bg = nullptr;
  engine::RectTransform* Connect = nullptr;
  MyText* txtFPS = nullptr;
  MyText* txtLog = nullptr;
  engine::ui::InputField* Energy = nullptr;
  engine::ui::InputField* Coin = nullptr;
  engine::ui::InputField* Diamond = nullptr;
  engine::ui::InputField* TalentLevel = nullptr;
  engine::ui::InputField* AdsCount = nullptr;
  engine::ui::InputField* Lv = nullptr;
  engine::ui::InputField* Quality = nullptr;
  engine::ui::Dropdown* Equipment = nullptr;
  engine::ui::InputField* PetCount = nullptr;
  engine::ui::Dropdown* Pet = nullptr;
  engine::ui::InputField* RewardCount = nullptr;
  engine::ui::Dropdown* Reward = nullptr;
  engine::ui::Slider* speed = nullptr;
  MyText* txtSpeed = nullptr;
  MyText* txtTips = nullptr;
  MyText* txtGamePlayTimes = nullptr;
  MyText* txtRewardAdsCount = nullptr;

  // The panel as ShowGMPanel leaves it: inputs emptied (quality 1, counts
  // 0), pickers on their first option, the speed, the advert count and the
  // switches as they stand.
  void ResetFields();
  void ShowPlayTime(int seconds);
  static std::string SpeedText(float value);
  // The caption of a picker (empty without options).
  static std::string Caption(const engine::ui::Dropdown* d);

  void OnInit(const UIPanelDataPtr& data) override;
};

}  // namespace Ostrel
