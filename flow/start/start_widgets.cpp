/*
 * Supplies the start screens with a bottom band and with a figure whose skeleton data is built in
 * memory from a short JSON text.
 */
#include "flow/start/start_widgets.h"

#include <memory>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/log.h"

namespace Ostrel::StartWidgets {

namespace {

// The name goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::shared_ptr<const engine::anim::SkeletonData> StorySkeleton(const char* name, float seconds) {
  const std::string text = std::string(R"({"name": ")") + name +
                           R"(", "size": [1080, 1920], "animations": {"animation": {"duration": )" +
                           std::to_string(seconds) + R"(, "motion": "idle"}}})";
  std::string error;
  std::shared_ptr<const engine::anim::SkeletonData> data = engine::anim::SkeletonData::Parse(text, name, &error);
  if (!data) {
    engine::log::Errorf("{}: {}", name, error);
    // After a failed parse, data made from the name alone is used, so the caller still gets a
    // non-null pointer.
    data = std::make_shared<engine::anim::SkeletonData>(name);
  }
  return data;
}

}  // namespace

UINode& BottomBand(UINode& n, float height) {
  n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0);
  n.rect()->set_sizeDelta({0, height});
  return n;
}

engine::anim::SkeletonFigure* StoryFigure(UINode& n, const char* name, float seconds) {
  auto* figure = n.Add<engine::anim::SkeletonFigure>();
  // Has to match the animation key written in StorySkeleton.
  figure->SetStartingAnimation("animation", false);
  figure->SetSkeletonData(StorySkeleton(name, seconds));
  return figure;
}

}  // namespace Ostrel::StartWidgets
