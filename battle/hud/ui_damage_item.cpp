/*
 * Shows floating combat text in two ways. ShowDMG and ShowMsg reset the widget, set its single
 * text and leave the motion to Animate, whose fade ends by recycling the widget.
 * ShowDamageWithImage instead starts a coroutine that lays out a picture and separate digits,
 * taken from element pools the widget keeps for itself, and recycles the widget at its end. The
 * tweens started here are collected in tweens_, so that KillTweens can stop them on recycling or
 * before the next number or message.
 */
#include "battle/hud/ui_damage_item.h"

#include <utility>

#include "core/format/util_extension.h"
#include "core/ui/ui_builder.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/ui_tweens.h"

namespace Ostrel {

engine::Color UIDamageItem::ColorOf(DMGColor color) {
  // Turns 0-255 channels into the 0-1 range with full alpha; 117 becomes about 0.459.
  auto rgb = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
  switch (color) {
    case DMGColor::Recovery: return rgb(117, 235, 25);
    case DMGColor::Lightning: return rgb(255, 224, 0);
    case DMGColor::Fire: return rgb(255, 83, 52);
    case DMGColor::Ice: return rgb(101, 248, 255);
    case DMGColor::Poison: return rgb(207, 95, 255);
    // Physics shares the default branch, so a value without a case of its own also comes out
    // white.
    case DMGColor::Physics:
    default: return rgb(255, 255, 255);
  }
}

engine::GameObject* UIDamageItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(300, 120).Group(1);
  auto* item = root.Add<UIDamageItem>();
  item->Canvas = root.Get<engine::ui::CanvasGroup>();
  root.Child("Crit",
             [&](UINode& n) {
               // A dark plate: the critical number reads on any fighter behind it.
               n.Size(280, 100).Image().Color({0.1f, 0.06f, 0.04f, 0.8f}).NoRaycast().Active(false).Bind(item->imgCrit);
             })
      .Child("DMG",
             [&](UINode& n) {
               n.Stretch().Text("", kFontSize).Bold().NoRaycast().Bind(item->txtDMG);
               n.Get<engine::ui::Text>()->set_horizontalOverflow(engine::ui::Text::HorizontalWrap::Overflow);
             })
      .Child("Digit",
             [&](UINode& n) {
               // Digit and Lead are patterns: they stay inactive while MakeElement reads their
               // name, size and colour.
               n.Size(40, 100).Text("", kCritFontSize).Bold().NoRaycast().Active(false).Bind(item->numberTemplate);
             })
      .Child("Lead", [&](UINode& n) {
        n.Size(60, 60).Image().Color(CritColor()).NoRaycast().Active(false).Bind(item->firstImageTemplate);
      });
  return root.go();
}

// Kill comes before clear, because afterwards no handle is left here to stop the tweens with.
void UIDamageItem::KillTweens() {
  for (engine::Tween& t : tweens_) t.Kill();
  tweens_.clear();
}

// Tweens stop before the base class recycles, so none of them goes on moving or fading a widget
// that lies in the pool.
void UIDamageItem::OnRecycle() {
  KillTweens();
  DamageItemBase::OnRecycle();
}

// The rise waits for the scaling, and the fade overlaps the end of the rise. With ShowDMG's values
// the scale runs from 0 to 0.2 s, the rise from 0.2 to 0.8 s and the fade from 0.6 to 0.8 s. The
// rise is relative, so it is a distance and not a target height.
void UIDamageItem::Animate(float size, float scaleTime, float rise, float riseTime, float fadeAt, float fadeTime) {
  engine::RectTransform* t = transform();
  t->set_localScale({0, 0, 0});
  tweens_.push_back(engine::DOScale(t, size, scaleTime).SetEase(engine::Ease::OutBack));
  tweens_.push_back(
      engine::DOLocalMoveY(t, rise, riseTime).SetRelative().SetDelay(scaleTime).SetEase(engine::Ease::Linear));
  tweens_.push_back(engine::ui::DOFade(Canvas, 0, fadeTime)
                        .SetDelay(fadeAt)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self = engine::Weak<UIDamageItem>(this)] {
                          // The widget may be destroyed or recycled by other code before the fade
                          // completes. The weak handle covers the first case, the two state checks
                          // the second, so it is not recycled twice.
                          UIDamageItem* item = self.Get();
                          if (item && item->IsActive && !item->IsInPool()) item->RecycleSelf();
                        }));
}

void UIDamageItem::ShowDMG(float size, engine::Vec3 pos, const DMGData& data, DMGColor color) {
  KillTweens();
  // A finished fade leaves the group at alpha 0; without this a reused widget would stay
  // invisible.
  if (Canvas) Canvas->set_alpha(1);
  engine::RectTransform* t = transform();
  t->set_position(pos);
  if (imgCrit) imgCrit->gameObject()->SetActive(data.IsCrit);
  if (txtDMG) {
    txtDMG->set_text(UtilExtension::float2String(data.DMG));
    // A critical hit overrides the damage type: critical Fire shows at size 90 in CritColor,
    // normal Fire at size 70 in orange.
    txtDMG->set_fontSize(data.IsCrit ? kCritFontSize : kFontSize);
    txtDMG->set_color(data.IsCrit ? CritColor() : ColorOf(color));
  }
  // Heals stand exactly over the fighter; other numbers scatter so that a burst stays readable.
  if (!data.IsCrit && color != DMGColor::Recovery) {
    // Critical hits skip this and keep the exact position too. The offset is in local units, up to
    // 100 to either side and 0 to 50 upward.
    const float x = engine::Random::Range(-100.0f, 100.0f);
    const float y = engine::Random::Range(0.0f, 50.0f);
    t->set_localPosition(t->localPosition() + engine::Vec3{x, y, 0});
  }
  Animate(size, 0.2f, 150, 0.6f, 0.6f, 0.2f);
  // Changing the parent comes after the scatter, which is therefore measured in the old parent's
  // space. Without a grandparent the widget stays where it is.
  if (engine::RectTransform* parent = t->parent())
    if (engine::RectTransform* grand = parent->parent()) t->SetParent(grand, true);
}

void UIDamageItem::ShowMsg(float size, std::string_view key, engine::Vec3 pos, DMGColor color) {
  KillTweens();
  if (Canvas) Canvas->set_alpha(1);
  // The previous use of this pooled widget may have been a critical hit with its plate on.
  if (imgCrit) imgCrit->gameObject()->SetActive(false);
  if (txtDMG) {
    txtDMG->set_fontSize(kMsgFontSize);
    txtDMG->set_color(ColorOf(color));
    txtDMG->set_text(UtilExtension::AsLocalization(key));
  }
  transform()->set_position(pos);
  Animate(size, 0.15f, 200, 0.3f, 0.3f, 0.15f);
}

// ---- Digit by digit

template <class W>
W* UIDamageItem::TakeFrom(std::vector<W*>& pool, W* templ) {
  // Being inactive is what marks an element as free. A reused one still has the text and alpha of
  // its last use, so the caller must set them again.
  for (W* w : pool)
    if (!w->gameObject()->activeSelf()) {
      w->gameObject()->SetActive(true);
      return w;
    }
  return MakeElement(pool, templ);
}

// Builds a new object instead of cloning the template. The font size is not copied, which is why
// DigitsRoutine sets it on each digit. A null template gives null and leaves the pool unchanged.
template <class W>
W* UIDamageItem::MakeElement(std::vector<W*>& pool, W* templ) {
  if (!templ) return nullptr;
  engine::GameObject* copy = engine::GameObject::Create(templ->gameObject()->name(), gameObject());
  copy->transform()->set_sizeDelta(templ->transform()->sizeDelta());
  W* w = copy->AddComponent<W>();
  w->set_color(templ->color());
  w->set_raycastTarget(false);
  if constexpr (std::is_same_v<W, engine::ui::Text>) {
    w->set_bold(true);
    w->set_horizontalOverflow(engine::ui::Text::HorizontalWrap::Overflow);
  }
  // AnimateElement and the closing fade look for this group on the element.
  copy->AddComponent<engine::ui::CanvasGroup>();
  pool.push_back(w);
  return w;
}

// Fills the pools ahead of use, 20 elements of each kind by default. They are hidden at once
// because TakeFrom regards active ones as taken. Each further call adds another batch.
void UIDamageItem::InitializePool() {
  for (int i = 0; i < initialPoolSize; ++i) {
    if (auto* d = MakeElement(numberPool, numberTemplate)) d->gameObject()->SetActive(false);
    if (auto* im = MakeElement(imagePool, firstImageTemplate)) im->gameObject()->SetActive(false);
  }
}

void UIDamageItem::ReturnToPool(engine::GameObject* obj) {
  if (obj) obj->SetActive(false);
}

void UIDamageItem::AnimateElement(engine::GameObject* element, const engine::Vec3* target) {
  engine::RectTransform* t = element->transform();
  auto* group = element->GetComponent<engine::ui::CanvasGroup>();
  // A reused element may still have tweens from its last showing, which would fight the new ones.
  engine::DOKill(t);
  if (group) engine::DOKill(group);
  // The element shrinks from double size to 1 in 0.5 s and fades in during the first 0.15 s, by
  // the default settings. With a target it also slides up from 100 units below; a null target
  // leaves its position alone.
  t->set_localScale(engine::Vec3{1, 1, 1} * scaleMultiplier);
  if (group) {
    group->set_alpha(0);
    tweens_.push_back(engine::ui::DOFade(group, 1, 0.3f * animationDuration));
  }
  tweens_.push_back(engine::DOScale(t, 1, animationDuration).SetEase(engine::Ease::InOutQuad));
  if (target) {
    t->set_localPosition(*target - engine::Vec3{0, 100, 0});
    tweens_.push_back(engine::DOLocalMove(t, *target, animationDuration).SetEase(engine::Ease::OutBack));
  }
}

// The text is taken by value because the coroutine keeps running after its caller has returned.
// Each char becomes one digit object, so the text must be single-byte characters.
engine::Routine UIDamageItem::DigitsRoutine(std::string dmg, engine::Vec3 base) {
  shown_.clear();
  if (auto* lead = TakeFrom(imagePool, firstImageTemplate)) {
    shown_.push_back(lead->gameObject());
    AnimateElement(lead->gameObject(), nullptr);
  }
  for (std::size_t i = 0; i < dmg.size(); ++i) {
    // With the defaults, "120" puts its digits 55, 80 and 105 to the right of base.x.
    const engine::Vec3 at{base.x + imageWidth + spacing + spacing * static_cast<float>(i), base.y, base.z};
    if (auto* digit = TakeFrom(numberPool, numberTemplate)) {
      digit->set_fontSize(kCritFontSize);
      digit->set_color(CritColor());
      digit->set_text(std::string(1, dmg[i]));
      shown_.push_back(digit->gameObject());
      AnimateElement(digit->gameObject(), &at);
    }
    co_await engine::WaitSeconds(spawnInterval);
  }
  // Counted from the end of the loop, this outlasts the last digit's entry animation, so the
  // closing fade does not cut into it.
  co_await engine::WaitSeconds(animationDuration + 0.15f);
  for (engine::GameObject* element : shown_) {
    if (!element->activeSelf()) continue;
    // Hiding the element after its fade is also what frees it for TakeFrom.
    if (auto* group = element->GetComponent<engine::ui::CanvasGroup>())
      tweens_.push_back(engine::ui::DOFade(group, 0, 0.3f).OnComplete([element] { element->SetActive(false); }));
    else element->SetActive(false);
  }
  co_await engine::WaitSeconds(0.3f);
  RecycleSelf();
}

void UIDamageItem::ShowDamageWithImage(std::string dmg) {
  // One random offset serves the whole row, so the digits stay level with each other.
  const engine::Vec3 base{static_cast<float>(engine::Random::Range(-25, 25)), engine::Random::Range(0.0f, 25.0f), 0};
  engine::StartRoutine(this, DigitsRoutine(std::move(dmg), base));
}

}  // namespace Ostrel
