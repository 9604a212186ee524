/*
 * Builds the bar's template and plays its show as a chain of tweens registered under the bar in a
 * shared cache. PlayAnimation clears what is left of an earlier show, then starts the rise, the
 * growth and the count together. The end of the count calls Finish, which pulses the total, waits,
 * shrinks the bar and recycles it.
 */
#include "core/widgets/ui_power_tip_bar.h"

#include <cmath>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "engine/assets/sprite_library.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

namespace {

constexpr float kStartY = -720.25f;
constexpr float kRiseY = -620.25f;
constexpr engine::Color kUp{0, 1, 0, 1};
constexpr engine::Color kDown{1, 0, 0, 1};

}  // namespace

engine::GameObject* UIPowerTipBar::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(640, 120);
  // Added before the children are built, because their Bind calls fill this component's fields.
  auto* bar = root.Add<UIPowerTipBar>();
  bar->selfRectTransform = root.rect();
  bar->arrowSprite = {engine::SpriteLibrary::Get("Img_goty_power_up"),
                      engine::SpriteLibrary::Get("Img_goty_power_down")};
  root.Image()
      .Color({0.09f, 0.11f, 0.2f, 0.92f})
      .NoRaycast()
      .Child("Icon", [&](UINode& n) { n.Anchor(0, 0.5f).At(70, 0).Size(84, 84).Image("Img_goty_atk1").NoRaycast(); })
      .Child("Total",
             [&](UINode& n) {
               // The pivot on the left edge makes the pulse in Finish grow the total to the right,
               // away from the icon.
               n.Anchor(0, 0.5f)
                   .Pivot(0, 0.5f)
                   .At(124, 0)
                   .Size(300, 96)
                   .Text("", 60, engine::ui::TextAnchor::MiddleLeft)
                   .Bold()
                   .TextColor({0.98f, 0.78f, 0.3f, 1})
                   .Bind(bar->totalText)
                   .Bind(bar->totalTextRectTransform);
             })
      .Child("Arrow",
             [&](UINode& n) { n.Anchor(1, 0.5f).At(-200, 0).Size(48, 60).Image().NoRaycast().Bind(bar->arrowImage); })
      .Child("Change", [&](UINode& n) {
        n.Anchor(1, 0.5f)
            .Pivot(0, 0.5f)
            .At(-168, 0)
            .Size(150, 80)
            .Text("", 44, engine::ui::TextAnchor::MiddleLeft)
            .Bold()
            .Bind(bar->changeText);
      });
  return root.go();
}

void UIPowerTipBar::PlayAnimation(double nowPower, double targetPower) {
  engine::RectTransform* self = selfRectTransform ? selfRectTransform : transform();
  // Tweens of a show still running would fight the new ones over the same position, scale and
  // texts.
  ClearTweens();
  self->set_localScale(engine::Vec3::Zero());
  self->set_anchoredPosition({0, kStartY});
  TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(self, kRiseY, 0.4f), this);
  TweenCacheHelper::AsObjectCache(engine::DOScale(self, 1.0f, 0.6f).SetEase(engine::Ease::OutQuad), this);

  // Equal powers count as a rise.
  const bool up = targetPower >= nowPower;
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(up ? kSoundUp : kSoundDown);
  if (arrowImage) arrowImage->set_sprite(arrowSprite[up ? 0 : 1]);
  if (changeText) changeText->set_color(up ? kUp : kDown);

  // Shared, because the tween's callbacks go on using the value after this method has returned.
  auto value = std::make_shared<double>(nowPower);
  auto show = [this, value, nowPower] {
    // The change has no sign; the arrow and colour give the direction. Counting from 1000 to 800,
    // a value of 900 gives a change of 100 beside a total of 900.
    if (changeText) changeText->set_text(UtilExtension::double2String(std::fabs(*value - nowPower)));
    if (totalText) totalText->set_text(UtilExtension::double2String(*value));
  };
  // Fills the texts at once, so a reused bar does not start with the numbers of its last show.
  show();
  TweenCacheHelper::AsObjectCache(
      engine::Tweens::To(
          this, [value] { return *value; }, [value](double v) { *value = v; }, targetPower, 0.5f)
          .OnUpdate(show)
          .OnComplete([this, show] {
            show();
            Finish();
          }),
      this);
}

// The pulse takes 0.5 s, the wait 0.2 s and the shrink 0.3 s, so with the 0.5 s count before them
// a full show lasts about 1.5 s.
void UIPowerTipBar::Finish() {
  if (changeText) changeText->set_text("");
  engine::RectTransform* total = totalTextRectTransform;
  engine::Tween pulse = engine::Tweens::Sequence();
  if (total) pulse.Append(engine::DOScale(total, 1.5f, 0.25f)).Append(engine::DOScale(total, 1.0f, 0.25f));
  pulse.SetTarget(this).OnComplete([this] {
    TweenCacheHelper::AsObjectCache(
        UtilExtension::Delay2Do(this, 0.2f,
                                [this] {
                                  engine::RectTransform* self = selfRectTransform ? selfRectTransform : transform();
                                  TweenCacheHelper::AsObjectCache(
                                      engine::DOScale(self, 0.0f, 0.3f).OnComplete([this] { RecycleSelf(); }), this);
                                }),
        this);
  });
  TweenCacheHelper::AsObjectCache(pulse, this);
}

void UIPowerTipBar::ClearTweens() {
  TweenCacheHelper::ClearObjectCache(this);
  // A pulse cut short would leave the total enlarged, so its scale goes back to one for the next
  // show.
  if (totalTextRectTransform) {
    engine::DOKill(totalTextRectTransform);
    totalTextRectTransform->set_localScale(engine::Vec3::One());
  }
}

void UIPowerTipBar::OnRecycle() {
  // Done before the base class takes over, so that no tween keeps driving a bar that is back in
  // the pool.
  ClearTweens();
  PoolObj::OnRecycle();
}

void UIPowerTipBar::OnDestroyed() { TweenCacheHelper::ClearObjectCache(this); }

}  // namespace Ostrel
