#pragma once
// One icon of the run screen's day strip: the start, a fight or an
// adventure, its day number, and the bar that fills day by day towards the
// next icon (dots stand in for the bar two icons ahead).
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "engine/scene/rect_transform.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace Ostrel {

class MyText;
struct DailyData;

class UIDailyIconInfo : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIDailyIconInfo";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr float kBarWidth = 80;
  static constexpr float kBarHeight = 16;
  static constexpr float kSmallScale = 0.7f;

  engine::RectTransform* Progress = nullptr;  // its parent is the bar's frame
  engine::GameObject* txtPoint = nullptr;
  engine::ui::Image* Icon = nullptr;
  MyText* txtDay = nullptr;
  engine::ui::CanvasGroup* Group = nullptr;

  int Day = 0;
  int _nextEventDay = 0;
  DailyData* _data = nullptr;
  int Index = 0;
  engine::RectTransform* _tips = nullptr;
  float CurProgress = 0;

  void Init(int index, int day, int nextEventDay, DailyData* data);
  void Begin(engine::RectTransform* tips);
  void SetProgress(int day);
  void Check(int curIndex);
  void DoFade(int index);
  // One day walked; callback gets the icon and whether the next icon's day is reached.
  void Add(std::function<void(UIDailyIconInfo&, bool reached)> callback);

  // The strip sprite of a day: the start, an adventure, or a fight by its monsters' rank.
  static std::string_view IconName(int day, const DailyData* data);

 private:
  float BarWidth() const;
  void SetBarWidth(float width);
};

}  // namespace Ostrel
