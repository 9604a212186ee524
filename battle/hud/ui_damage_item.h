#pragma once
// A floating damage number or short message over a fighter. It scales in,
// rises, fades and goes back to its pool by itself: a number after 0.8 s, a
// message after 0.45 s.
#include <string>
#include <string_view>
#include <vector>

#include "battle/sim/floating_widgets.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Ostrel {

class UIDamageItem : public DamageItemBase {
 public:
  static constexpr std::string_view Name = kDamageItemName;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  static constexpr float kCritFontSize = 90;
  static constexpr float kFontSize = 70;
  static constexpr float kMsgFontSize = 50;
  static engine::Color ColorOf(DMGColor color);
  static engine::Color CritColor() { return {255 / 255.0f, 48 / 255.0f, 44 / 255.0f, 1}; }

  engine::ui::Text* txtDMG = nullptr;
  engine::ui::Image* imgCrit = nullptr;
  engine::ui::CanvasGroup* Canvas = nullptr;
  engine::ui::Text* numberTemplate = nullptr;
  engine::ui::Image* firstImageTemplate = nullptr;
  float spawnInterval = 0.1f;
  float scaleMultiplier = 2;
  float animationDuration = 0.5f;
  float spacing = 25;
  float imageWidth = 30;
  int initialPoolSize = 20;
  std::vector<engine::ui::Text*> numberPool;
  std::vector<engine::ui::Image*> imagePool;

  void ShowDMG(float size, engine::Vec3 pos, const DMGData& data, DMGColor color) override;
  void ShowMsg(float size, std::string_view key, engine::Vec3 pos, DMGColor color) override;
  // The number drawn digit by digit behind a leading picture.
  void ShowDamageWithImage(std::string dmg);
  void InitializePool();
  void ReturnToPool(engine::GameObject* obj);

  void OnRecycle() override;

 private:
  void Animate(float size, float scaleTime, float rise, float riseTime, float fadeAt, float fadeTime);
  engine::Routine DigitsRoutine(std::string dmg, engine::Vec3 base);
  void AnimateElement(engine::GameObject* element, const engine::Vec3* target);
  // The first inactive element of the pool, activated, else a new one from the template.
  template <class W>
  W* TakeFrom(std::vector<W*>& pool, W* templ);
  template <class W>
  W* MakeElement(std::vector<W*>& pool, W* templ);
  void KillTweens();

  std::vector<engine::Tween> tweens_;
  std::vector<engine::GameObject*> shown_;
};

}  // namespace Ostrel
