#pragma once
// The loading screen of the launch. Its bar fills to 0.3 in the first second,
// then slowly towards full; once the game is ready the slow stage runs thirty
// times faster, and a full bar closes the screen. Closing it opens the shell
// and, on the very first launch, the story comic.
#include <string_view>

#include "core/ui/ui_base.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

class MyText;

class UILoadingData : public UIPanelData {};

class UILoading : public UIBaseOf<UILoadingData> {
 public:
  static constexpr std::string_view Name = "UILoading";
  static constexpr float kFirstStage = 0.3f;
  static constexpr float kFirstStageSeconds = 1.0f;
  static constexpr float kSecondStageSeconds = 60.0f;
  static constexpr float kReadySpeedUp = 30.0f;
  // Set on the save when the first loading screen closes.
  static constexpr std::string_view kFirstGameKey = "FirstGame";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* imgProgress = nullptr;
  MyText* txtTips = nullptr;

  // The bar's fill, 0 to 1.
  float Progress() const { return progress_; }
  // The slow second stage of the bar, once started.
  const engine::Tween& Tweener() const { return _tweener; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;
  // The launch waits on it; the back button leaves it be.
  bool ClosesOnBack() const override { return false; }

 private:
  engine::Routine WaitReady();
  void StartSecondStage();
  engine::Tween _tweener;
  float progress_ = 0;
};

}  // namespace Ostrel
