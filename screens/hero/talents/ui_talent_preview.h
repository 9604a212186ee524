#pragma once
// The talent road: every milestone of every stage as one long vertical list
// (three rows a stage: its start, its coin payout, its effect), scrolled to
// where the player stands, with a legend of the stage names and buttons that
// bring the current row back. The road is worked out once per process; a
// fixed set of row widgets is moved and refilled as they leave the view, so
// it costs the same for any number of stages.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/ui_base.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Graphic;
class Image;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

// One row widget of the road.
class TalentPreviewItemBar : public engine::Component {
 public:
  // The road row it shows (below 0 and past the end: an empty filler).
  int level = 0;
  const engine::gfx::Sprite* sourceStateIcon = nullptr;
  const engine::gfx::Sprite* newStateIcon = nullptr;
  engine::ui::Image* BackgroundLine = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* ValueText = nullptr;
  engine::GameObject* IsSelected = nullptr;
  MyText* StageValueText = nullptr;
  MyText* StageText = nullptr;
  engine::ui::Image* StageIcon = nullptr;
  engine::GameObject* TipBubble = nullptr;

  // stateValue < 0 shows no value; a null stateText no stage badge; a null
  // tipDesText no caption.
  void Init(int stateValue, engine::Color fontColor, float barLen, const std::string* stateText, bool isNewState,
            const std::string* tipDesText, const engine::gfx::Sprite* tipIcon, bool isFinish);
};

class UITalentPreviewData : public UIPanelData {};

class UITalentPreview : public UIBaseOf<UITalentPreviewData> {
 public:
  static constexpr std::string_view Name = "UITalentPreview";
  static constexpr float kRowHeight = 240;
  // The view shows this many rows.
  static constexpr int kRowsInView = 4;
  static constexpr int kPoolSize = 8;
  static constexpr float kJumpSecondsPerRow = 0.03f;
  static constexpr engine::Color kPassedColor{0.839f, 1, 0.290f, 1};      // #D6FF4A
  static constexpr engine::Color kCurrentColor{1, 0.914f, 0.349f, 1};     // #FFE959
  static constexpr engine::Color kAheadColor{0.471f, 0.459f, 0.451f, 1};  // #787573
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // One row of the road.
  struct PreviewData {
    int Level = 0;
    // The trainings ever bought at which the row is reached.
    int Value = 0;
    bool HasState = false;
    std::string StateText;
    bool IsNewState = false;
    bool HasTip = false;
    std::string TipDesText;
    // The caption's icon (a sprite name of the icon atlas).
    std::string TipIcon;
  };
  static const std::vector<PreviewData>& List();
  // The road row of a total number of trainings.
  static int GetLevel(int value);

  engine::ui::Graphic* Mask = nullptr;
  engine::RectTransform* Background = nullptr;
  MyButton* CloseButton = nullptr;
  engine::RectTransform* LevelPanel = nullptr;
  engine::ui::ScrollRect* ScrollView = nullptr;
  engine::RectTransform* Content = nullptr;
  MyButton* TopNav = nullptr;
  MyButton* BottomNav = nullptr;
  // Lowest row first.
  std::vector<TalentPreviewItemBar*> itemBars;

  int nowValue = 0;
  int selectIndex = 0;
  bool HasInit() const { return _hasInit; }

  void OnInit(const UIPanelDataPtr& data) override;
  void OnClose() override;

  // Scrolls back to the current row.
  void ResetPosition();
  // Moves at most one row widget each way when it has left the view.
  void ResetItemBarPosition();

 private:
  enum class Place { Inside, Below, Above };
  static void InitStaticData();
  void Init();
  void SetContentSize();
  void InitCreateItems();
  void InitLevelPanel();
  void BuildItem(TalentPreviewItemBar* bar) const;
  void CheckToShowNav();
  Place PlaceOf(const TalentPreviewItemBar* bar) const;
  float TargetY() const;
  void SetContentY(float y);
  engine::Routine InitToSetPosition();
  engine::Routine KeepRecycling();

  bool _hasInit = false;
  std::array<engine::Color, 3> _itemBarColors{kPassedColor, kCurrentColor, kAheadColor};
  engine::RoutineHandle positioning_, recycling_;
  int scrollListener_ = 0;
};

}  // namespace Ostrel
