#pragma once
// The settings pop-up of the home screen: switches for the music and the
// sound effects (each volume is 1 or 0), a vibration row, and the hidden
// developer gesture: the fifteenth tap on the title in one opening, and
// every tap after it, calls the hook the developer tools set (none: nothing).
#include <array>
#include <functional>
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Graphic;
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

// One row: its icon and label, and a switch that reads "ON" or "OFF". A tap
// flips the row's state first, then tells the listeners the new state.
class UIHomeSettingItem : public engine::Component {
 public:
  // The switch's look on (0) and off (1).
  std::array<engine::Color, 2> buttonLooks{engine::Color{0.25f, 0.65f, 0.3f, 1}, engine::Color{0.4f, 0.42f, 0.5f, 1}};
  bool isEnable = false;
  MyButton* _settingBt = nullptr;
  engine::ui::Image* SettingButton = nullptr;
  MyText* SettingText = nullptr;
  MyText* ButtonText = nullptr;

  // Builds the row under parent and hooks the flip to its switch.
  static UIHomeSettingItem* Build(engine::GameObject* parent, std::string_view name, std::string_view labelKey);

  void Init(bool enable);
  void ChangeButtonState(bool enable);
  void AddButtonClickEvent(std::function<void(bool)> action);

 protected:
  void OnDestroy() override;
};

class UIHomeSettingData : public UIPanelData {};

class UIHomeSetting : public UIBaseOf<UIHomeSettingData> {
 public:
  static constexpr std::string_view Name = "UIHomeSetting";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  static constexpr int kGMTaps = 15;

  // What the developer gesture calls; the developer tools set it.
  static void SetGMHook(std::function<void()> hook);

  int gmTimes = 0;
  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  UIHomeSettingItem* MusicItem = nullptr;
  UIHomeSettingItem* SoundItem = nullptr;
  UIHomeSettingItem* VibrationItem = nullptr;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  void OnGMClick();

 private:
  void InitSettingButtons();
};

}  // namespace Ostrel
