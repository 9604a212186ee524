#pragma once
// Colour, alpha, fill and text tweens for any widget class with the usual
// accessors: color()/set_color(Color), alpha()/set_alpha(float),
// fillAmount()/set_fillAmount(float), text()/set_text(...). The widget is the
// tween's target. A widget module may add its own overloads next to these.
#include <concepts>
#include <string>
#include <string_view>

#include "engine/tween/tween.h"

namespace engine {

template <class T>
concept TweenColorWidget = std::derived_from<T, Object> && requires(T* w, Color c) {
  { w->color() } -> std::convertible_to<Color>;
  w->set_color(c);
};
template <class T>
concept TweenAlphaWidget = std::derived_from<T, Object> && requires(T* w, float a) {
  { w->alpha() } -> std::convertible_to<float>;
  w->set_alpha(a);
};
template <class T>
concept TweenFillWidget = std::derived_from<T, Object> && requires(T* w, float f) {
  { w->fillAmount() } -> std::convertible_to<float>;
  w->set_fillAmount(f);
};
template <class T>
concept TweenTextWidget = std::derived_from<T, Object> && requires(T* w, std::string s) {
  { w->text() } -> std::convertible_to<std::string_view>;
  w->set_text(s);
};

template <TweenColorWidget T>
Tween DOColor(T* w, Color end, float duration) {
  if (!w) return Tween();
  return DOColor(
      w, [w] { return static_cast<Color>(w->color()); }, [w](Color c) { w->set_color(c); }, end, duration);
}

// Through the colour when there is one (so colour setters see the change),
// else through alpha() (a canvas group).
template <class T>
requires TweenColorWidget<T> || TweenAlphaWidget<T> Tween DOFade(T* w, float endAlpha, float duration) {
  if (!w) return Tween();
  if constexpr (TweenColorWidget<T>) {
    return DOFade(
        w, [w] { return static_cast<Color>(w->color()); }, [w](Color c) { w->set_color(c); }, endAlpha, duration);
  } else {
    return DOFloat(
        w, [w] { return static_cast<float>(w->alpha()); }, [w](float a) { w->set_alpha(a); }, endAlpha, duration);
  }
}

// The end is kept within [0, 1].
template <TweenFillWidget T>
Tween DOFillAmount(T* w, float end, float duration) {
  if (!w) return Tween();
  end = end < 0 ? 0 : (end > 1 ? 1 : end);
  return DOFloat(
      w, [w] { return static_cast<float>(w->fillAmount()); }, [w](float f) { w->set_fillAmount(f); }, end, duration);
}

template <TweenTextWidget T>
Tween DOText(T* w, std::string end, float duration, bool richTextEnabled = true) {
  if (!w) return Tween();
  return DOText(
      w, [w] { return std::string(w->text()); }, [w](std::string s) { w->set_text(s); }, std::move(end), duration,
      richTextEnabled);
}

}  // namespace engine
