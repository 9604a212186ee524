/*
 * Gives screens translated text, delayed callbacks and greyed-out graphics. The button versions of
 * SetGray and Reset choose their graphics through one helper and then apply the single-graphic
 * versions, so both follow the same selection rule.
 */
#include "core/format/util_extension.h"

#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {

engine::gfx::Material GreyMaterial(bool needAll) {
  // The two grey materials by asset name: Mat_UIGrayOnly / Mat_UIGray.
  return needAll ? engine::gfx::Material::GreyOnly : engine::gfx::Material::Grey;
}

template <class F>
void ForButtonGraphics(engine::ui::Button* button, bool includeChilds, F&& f) {
  if (button == nullptr) return;
  if (!includeChilds) {
    // A button may have no target graphic; then nothing happens.
    if (engine::ui::Graphic* g = button->targetGraphic()) f(g);
    return;
  }
  // The false argument leaves out inactive children, so a child hidden at the time of the call
  // keeps the material it had.
  for (engine::ui::Graphic* g : button->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(false)) f(g);
}

}  // namespace

std::string UtilExtension::AsLocalization(std::string_view key) {
  // Before the localization manager exists there is nothing to translate with.
  LocalizationManager* loc = GameEntry::Localization();
  return loc ? loc->GetValue(key, SystemLanguage::Unknown) : std::string(key);
}

engine::Tween UtilExtension::Delay2Do(const engine::Object* owner, float delay, std::function<void()> callback) {
  // The tween counts this number down to 0 over delay seconds; nobody reads it, only the
  // completion matters. Getter and setter share it by shared_ptr because both outlive this call.
  auto value = std::make_shared<float>(delay);
  engine::Tween t = engine::Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 0.0f, delay)
                        .SetEase(engine::Ease::Linear);
  if (owner != nullptr) t.SetTarget(owner);
  t.OnComplete([cb = std::move(callback)] {
    // An empty callback is allowed, making the tween a plain wait.
    if (cb) cb();
  });
  return t;
}

void UtilExtension::SetGray(engine::ui::Graphic* graphic, bool needAll) {
  if (graphic != nullptr) graphic->set_material(GreyMaterial(needAll));
}

void UtilExtension::Reset(engine::ui::Graphic* graphic) {
  if (graphic != nullptr) graphic->ResetMaterial();
}

void UtilExtension::SetGray(engine::ui::Button* button, bool includeChilds, bool needAll) {
  ForButtonGraphics(button, includeChilds, [needAll](engine::ui::Graphic* g) { SetGray(g, needAll); });
}

void UtilExtension::Reset(engine::ui::Button* button, bool includeChilds) {
  ForButtonGraphics(button, includeChilds, [](engine::ui::Graphic* g) { Reset(g); });
}

}  // namespace Ostrel
