#pragma once
// The pooled widgets the mine screen lays on its grid: a wall cell that takes
// pickaxe and bomb hits, a bomb that goes off when tapped or reached uncovered
// by a blast, and a reward lying under a wall until it is uncovered and taken.
// Each keeps its cell of MiningManager's map in step as it changes.
#include <functional>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "data/tables/reward_tables.h"

namespace engine {
class RectTransform;
namespace anim {
class SkeletonFigure;
}
namespace fx {
class ParticleEffect;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

namespace UI::UIMining {

class UIMiningRewardItem;
class UIMiningTnt;

// Cell size and spacing of the mine's grid.
inline constexpr float kCellSize = 170;
inline constexpr float kCellSpacing = 10;

class UIMiningItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIMiningItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyButton* _selfMyButton = nullptr;
  engine::ui::Image* _selfImage = nullptr;
  std::function<void(UIMiningItem*)> _action;
  // The wall on show (MiningWallID; 0 dug out).
  int index = 0;
  UIMiningRewardItem* rewardItem = nullptr;
  UIMiningTnt* tntItem = nullptr;
  engine::RectTransform* _selfRt = nullptr;
  int y = 0;
  int x = 0;
  engine::fx::ParticleEffect* StoneEffect = nullptr;
  engine::fx::ParticleEffect* BombEffect = nullptr;

  void SetData(int wallId, int y, int x, UIMiningRewardItem* reward, UIMiningTnt* tnt);
  void LoadSprite(int wallId);
  // One hit. A pickaxe hit spends one pickaxe (none when there is none or the
  // cell is already dug; true when it did); a bomb hit is free.
  bool TryToNextState(bool isBomb);
  void PlayEffect(bool isBomb);
  void DoAnimation();
  void AddClickEvent(std::function<void(UIMiningItem*)> action) { _action = std::move(action); }
  // The wall is broken: the image is off and takes no taps.
  bool IsDug() const { return index == 0; }

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

class UIMiningTnt : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIMiningTnt";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  int y = 0;
  int x = 0;
  MyButton* _selfMyButton = nullptr;
  engine::RectTransform* _selfRt = nullptr;
  engine::fx::ParticleEffect* BombEffect = nullptr;
  engine::anim::SkeletonFigure* Figure = nullptr;

  void SetData(int y, int x);
  void AddClickEvent(std::function<void()> action);
  // The explosion: the figure hides and the button goes dead.
  void PlayEffect();
  // Fires the listeners as a tap does (a blast setting the bomb off).
  void Invoke();
  void DoAnimation();
  // Not gone off yet.
  bool IsArmed() const;

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

class UIMiningRewardItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIMiningRewardItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyButton* _selfMyButton = nullptr;
  engine::ui::Image* _selfImage = nullptr;
  // The cell's MiningRewardID; 1 (empty) once taken.
  int itemType = 0;
  std::function<void(UIMiningRewardItem*)> _action;
  engine::RectTransform* _selfRt = nullptr;
  int y = 0;
  int x = 0;
  RewardData rewardData;
  MyText* CountText = nullptr;
  // The reward's name under its icon (the placeholder icons do not say it).
  MyText* NameText = nullptr;

  void SetData(int itemId, int y, int x);
  void PushRewardData(int itemId);
  // Takes the reward: the cell's reward is cleared and saved, the widget
  // hides; the caller grants what it returns.
  RewardData Parse();
  void DoAnimation();
  void AddClickEvent(std::function<void(UIMiningRewardItem*)> action) { _action = std::move(action); }
  bool IsTaken() const;

  void OnRecycle() override;

 protected:
  void OnDestroyed() override;
};

}  // namespace UI::UIMining

}  // namespace Ostrel
