/*
 * Binds widget properties to the general tween functions through a getter and a setter lambda. The
 * lambdas hold the raw widget pointer, so a tween must not outlive its widget; passing the widget
 * as target provides for that. The engine:: prefix is needed because an unqualified call would
 * find the overloads of this namespace first.
 */
#pragma once
// Tweens of widgets. Each has the widget as its target: DOKill(widget) finds
// it and destroying the widget kills it.
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine::ui {

// Writes through the virtual set_color, so on a Text each step that changes the hue also makes the
// layout stale.
inline Tween DOColor(Graphic* g, Color end, float duration) {
  return engine::DOColor(
      g, [g] { return g->color(); }, [g](Color c) { g->set_color(c); }, end, duration);
}

inline Tween DOFade(Graphic* g, float endAlpha, float duration) {
  return engine::DOFade(
      g, [g] { return g->color(); }, [g](Color c) { g->set_color(c); }, endAlpha, duration);
}

inline Tween DOFade(CanvasGroup* cg, float endAlpha, float duration) {
  return engine::DOFloat(
      cg, [cg] { return cg->alpha(); }, [cg](float a) { cg->set_alpha(a); }, endAlpha, duration);
}

// The end value is clamped to 0..1, so 1.5 tweens to 1.
inline Tween DOFillAmount(Image* img, float end, float duration) {
  return engine::DOFloat(
      img, [img] { return img->fillAmount(); }, [img](float f) { img->set_fillAmount(f); }, Clamp01(end), duration);
}

// Each step that changes the string makes the text stale and requests a layout rebuild, so layout
// groups around it follow along.
inline Tween DOText(Text* t, std::string end, float duration, bool richTextEnabled = true) {
  return engine::DOText(
      t, [t] { return t->text(); }, [t](std::string s) { t->set_text(s); }, std::move(end), duration, richTextEnabled);
}

inline Tween DOVerticalNormalizedPos(ScrollRect* s, float end, float duration) {
  return engine::DOFloat(
      s, [s] { return s->verticalNormalizedPosition(); }, [s](float v) { s->set_verticalNormalizedPosition(v); }, end,
      duration);
}

inline Tween DOHorizontalNormalizedPos(ScrollRect* s, float end, float duration) {
  return engine::DOFloat(
      s, [s] { return s->horizontalNormalizedPosition(); }, [s](float v) { s->set_horizontalNormalizedPosition(v); },
      end, duration);
}

}  // namespace engine::ui
