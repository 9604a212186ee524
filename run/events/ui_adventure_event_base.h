#pragma once
// Base of the figures that stand in the run screen's scene for a day's
// encounter. Each is a pooled object made from a template named as its
// class; the key fields are localization keys set on the template.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "engine/anim/skeleton_figure.h"

namespace Ostrel {

class UIBattleScene;

class UIAdventureEventBase : public PoolObj {
 public:
  UIBattleScene* _ui = nullptr;
  virtual void Init(UIBattleScene* ui) { _ui = ui; }

  // The event sound and the bad-luck sound of every actor.
  static constexpr std::string_view kEventSound = "YX_qiyu";
  static constexpr std::string_view kBadLuckSound = "YX_BadLuck";

 protected:
  static void PlaySound(std::string_view name);
  // Loops name on track 0.
  static void Loop(engine::anim::SkeletonFigure* figure, std::string_view name);
  // Plays name once on track 0; onComplete runs when it ends (at once without a figure).
  void Once(engine::anim::SkeletonFigure* figure, std::string_view name, std::function<void()> onComplete);
};

using KeyList = std::vector<std::string>;

}  // namespace Ostrel
