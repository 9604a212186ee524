#pragma once
// One row of a skill list: a top bar with the row's level, the skill's
// description, and a lock with its text while the row is not reached. The
// hero's skill preview lists a star line with it; the pet and artifact
// previews list their skills with it too. (The angel mini-game of a run has
// a bar of the same short name in its own namespace.)
#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Image;
}

namespace Ostrel {

class MyText;
class UINode;

class SkillBar : public engine::Component {
 public:
  static constexpr float kWidth = 860;
  static constexpr float kHeight = 190;

  engine::ui::Image* LevelTop = nullptr;
  MyText* LevelValue = nullptr;
  MyText* LockText = nullptr;
  MyText* DesText = nullptr;
  engine::ui::Image* LockIcon = nullptr;
  // The looks of the row and of its top bar: [0] unlocked, [1] locked.
  std::array<engine::Color, 2> bgSprites{};
  std::array<engine::Color, 2> topBarSprites{};

  // The row of a pet skill that unlocks at pet level `level`.
  void SetData(int level, std::string_view des, bool enable);
  // A row whose level and lock texts the caller makes.
  void SetData(std::string_view levelText, std::string_view des, bool enable, std::string_view lockText);

  // Makes a row under node (named name) and binds its parts; returns the bar.
  static SkillBar* Make(UINode& parent, std::string name);

 private:
  void ShowLock(bool enable);
  void SetLooks(std::string_view des, bool enable);
  engine::ui::Image* Self();

  engine::ui::Image* self_ = nullptr;
  bool selfFetched_ = false;
  // The template colours of the two texts, which an unlocked row goes back to.
  engine::Color levelColor_{}, desColor_{};
  bool coloursKept_ = false;
};

}  // namespace Ostrel
