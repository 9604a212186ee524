#pragma once
// The parts the tower and dungeon results share: the win group (banner,
// rewards, confirm; the tower adds next floor and its auto-next toggle),
// the defeat group (banner, advice, equipment, talents, close) and their
// pop-in one after another.
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {
class GameObject;
class RectTransform;
namespace ui {
class Toggle;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UINode;

struct ResultParts {
  // Each part scales in over this, and the next starts this much later.
  static constexpr float kPopSeconds = 0.25f;
  static constexpr float kStepSeconds = 0.2f;
  // After the last part of a tower win, before the automatic next floor.
  static constexpr float kAutoNextSeconds = 3.0f;

  engine::GameObject* Victory = nullptr;
  engine::RectTransform* Win = nullptr;
  engine::RectTransform* Reward = nullptr;
  engine::RectTransform* RewardContent = nullptr;
  MyButton* btnConfirm = nullptr;
  MyButton* btnNextFloor = nullptr;
  engine::ui::Toggle* AutoNextFloor = nullptr;
  engine::GameObject* Fail = nullptr;
  engine::RectTransform* Defeat = nullptr;
  engine::RectTransform* GrowUp = nullptr;
  MyButton* btnEquipment = nullptr;
  MyButton* btnTalents = nullptr;
  MyButton* btnClose = nullptr;
  // The title over both groups (the dungeon's name); null without one.
  MyText* txtName = nullptr;

  // tower: the next-floor button and the toggle; otherwise a title text.
  void Build(UINode& root, bool tower);

  // Every part at scale 0, then each scaled in, in order.
  static engine::Routine PopInOneByOne(std::vector<engine::RectTransform*> parts);
};

}  // namespace Ostrel
