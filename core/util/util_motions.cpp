// Panel motions and the reward fly-in.
#include <memory>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/util/util.h"
#include "engine/assets/templates.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"

namespace Ostrel {

using engine::Ease;
using engine::RectTransform;
using engine::Tween;

namespace {

// Durations in seconds: the wait before an entrance motion, the mask's fade-in, and the length of
// the exit motions.
constexpr float kPause = 0.03f;
constexpr float kMaskFade = 0.26f;
constexpr float kHide = 0.25f;

// A body without a CanvasGroup gets one on first use, so panels need not carry one beforehand.
engine::ui::CanvasGroup* GroupOf(RectTransform* body) {
  return body->gameObject()->GetOrAddComponent<engine::ui::CanvasGroup>();
}

// Below the screen, whatever the body's height: -(h + H) / 2 with H the
// screen height in pixels.
float BelowScreenY(const RectTransform* body) {
  // With a body 600 high and a screen 1920 high this gives -(600 + 1920) / 2 = -1260. For a
  // centred pivot the body's top edge is then at -960, exactly the lower screen edge.
  return -(body->rect().height + engine::ui::Canvas::ScreenSize().y) / 2;
}

void FadeMaskIn(engine::ui::Graphic* mask, float fade) {
  if (!mask) return;
  // An earlier fade must stop before the alpha is reset, or it would go on writing over the new
  // one.
  engine::DOKill(mask);
  mask->set_alpha(0);
  engine::ui::DOFade(mask, fade, kMaskFade).SetEase(Ease::Linear).SetUpdate(true);
}

// Fades from whatever alpha the mask has now, so closing during the fade-in causes no jump.
void FadeMaskOut(engine::ui::Graphic* mask) {
  if (!mask) return;
  engine::DOKill(mask);
  engine::ui::DOFade(mask, 0, kHide).SetEase(Ease::Linear).SetUpdate(true);
}

}  // namespace

Tween Util::DoScale(RectTransform* body) {
  if (!body) return Tween();
  // A finished DoHide or DoMoveUpBack leaves the group at alpha 0, so a panel shown again has to
  // be made opaque.
  GroupOf(body)->set_alpha(1);
  engine::DOKill(body);
  body->set_localScale(engine::Vec3::Zero());
  // The sequence gets the body as its target, which lets a later DOKill(body) stop all the steps
  // together.
  Tween s = engine::Tweens::Sequence();
  s.AppendInterval(kPause)
      .Append(engine::DOScale(body, 1.1f, 0.25f).SetEase(Ease::OutQuad))
      .Append(engine::DOScale(body, 0.96f, 0.3f).SetEase(Ease::InOutQuad))
      .Append(engine::DOScale(body, 1.0f, 0.2f).SetEase(Ease::OutQuad))
      .SetTarget(body)
      .SetUpdate(true);
  return s;
}

// The returned tween covers the body alone; the mask's fade runs separately. A null mask is
// skipped.
Tween Util::DoScaleWithMask(engine::ui::Graphic* mask, RectTransform* body, float fade) {
  FadeMaskIn(mask, fade);
  return DoScale(body);
}

Tween Util::DoHide(RectTransform* body) {
  if (!body) return Tween();
  // A pop-in still running would otherwise keep scaling the body back up.
  engine::DOKill(body);
  engine::ui::CanvasGroup* group = GroupOf(body);
  // The fade belongs to the group, so DOKill(body) does not reach it and the group needs its own
  // kill. Fade and scale both last kHide, so the returned scale tween ends together with the fade.
  engine::DOKill(group);
  engine::ui::DOFade(group, 0, kHide).SetUpdate(true);
  return engine::DOScale(body, 0.0f, kHide).SetEase(Ease::InOutQuad).SetUpdate(true);
}

Tween Util::DoHideWithMask(engine::ui::Graphic* mask, RectTransform* body) {
  FadeMaskOut(mask);
  return DoHide(body);
}

// Starts below the screen, overshoots to 30, dips to -12 and settles at 0, in 0.78 seconds like
// DoScale. The x position is set to 0 as well.
Tween Util::DoMoveUp(RectTransform* body) {
  if (!body) return Tween();
  GroupOf(body)->set_alpha(1);
  engine::DOKill(body);
  body->set_localPosition({0, BelowScreenY(body), 0});
  Tween s = engine::Tweens::Sequence();
  s.AppendInterval(kPause)
      .Append(engine::DOLocalMoveY(body, 30, 0.25f).SetEase(Ease::OutQuad))
      .Append(engine::DOLocalMoveY(body, -12, 0.3f).SetEase(Ease::InOutQuad))
      .Append(engine::DOLocalMoveY(body, 0, 0.2f).SetEase(Ease::OutQuad))
      .SetTarget(body)
      .SetUpdate(true);
  return s;
}

Tween Util::DoMoveUpWithMask(engine::ui::Graphic* mask, RectTransform* body, float fade) {
  FadeMaskIn(mask, fade);
  return DoMoveUp(body);
}

Tween Util::DoMoveUpBack(RectTransform* body) {
  if (!body) return Tween();
  engine::DOKill(body);
  engine::ui::CanvasGroup* group = GroupOf(body);
  engine::DOKill(group);
  engine::ui::DOFade(group, 0, kHide).SetUpdate(true);
  // Heads for the same height DoMoveUp starts from and leaves x unchanged.
  return engine::DOLocalMoveY(body, BelowScreenY(body), kHide).SetEase(Ease::InOutQuad).SetUpdate(true);
}

Tween Util::DoMoveUpBackWithMask(engine::ui::Graphic* mask, RectTransform* body) {
  FadeMaskOut(mask);
  return DoMoveUpBack(body);
}

// ---- Reward fly-in

namespace {

RewardIconHooks& Hooks() {
  static RewardIconHooks hooks;
  return hooks;
}

engine::GameObject* TakeIcon(engine::GameObject* parent) {
  if (Hooks().take) return Hooks().take(parent);
  constexpr std::string_view kTemplate = "UIRewardIconItem";
  if (engine::Templates::Has(kTemplate)) return engine::Templates::Instantiate(kTemplate, parent);
  engine::GameObject* go = engine::GameObject::Create(std::string(kTemplate), parent);
  go->transform()->set_sizeDelta({96, 96});
  // The plain icon ignores raycasts, so it does not catch touches meant for the UI beneath it.
  go->AddComponent<engine::ui::Image>()->set_raycastTarget(false);
  return go;
}

void GiveIconBack(engine::GameObject* icon) {
  if (!icon || icon->IsDestroying()) return;
  if (Hooks().giveBack) Hooks().giveBack(icon);
  else engine::Scene::Destroy(icon);
}

engine::GameObject* UIRootObject() {
  // A hook that returns null falls through to the primary canvas; without a canvas the root is
  // null.
  if (Hooks().uiRoot)
    if (engine::GameObject* root = Hooks().uiRoot()) return root;
  engine::ui::Canvas* canvas = engine::ui::Canvas::Primary();
  return canvas ? canvas->gameObject() : nullptr;
}

// Shared by all icons of one call and kept alive by their completion lambdas. The target is held
// weakly because its panel may close during the flight.
struct Flight {
  engine::Weak<RectTransform> target;
  std::function<void()> callback;
};

// Counts the target as gone once its destruction has begun, even if the weak pointer still
// resolves.
bool TargetGone(const Flight& f) {
  RectTransform* t = f.target.Get();
  return !t || t->IsDestroying() || !t->gameObject() || t->gameObject()->IsDestroying();
}

void Reached(int i, engine::Weak<engine::GameObject> icon, const std::shared_ptr<Flight>& flight) {
  // Only icon 0 signals, so five icons still give one callback and one RefreshDataUI. The callback
  // comes first, so the refresh is sent after its changes.
  if (i == 0) {
    // A target that went away during the last leg gets no callback either:
    // the callback is about the target.
    if (flight->callback && !TargetGone(*flight)) flight->callback();
    EventManager::Send(EventID::RefreshDataUI);
  }
  GiveIconBack(icon.Get());
}

// End of the first leg. With the target gone there is nowhere to fly, so the icon goes back at
// once.
void Arrived(int i, engine::Weak<engine::GameObject> icon, const std::shared_ptr<Flight>& flight) {
  engine::GameObject* go = icon.Get();
  if (TargetGone(*flight)) {
    if (i == 0) EventManager::Send(EventID::RefreshDataUI);
    GiveIconBack(go);
    return;
  }
  if (!go) return;
  RectTransform* target = flight->target.Get();
  // Moving under the target's parent puts the icon in the same local space as
  // target->localPosition(); true keeps its place on screen during the switch.
  go->transform()->SetParent(target->parent(), true);
  // The delay strings the icons out: icon 0 leaves at once, icon 10 leaves 0.1 seconds later.
  engine::DOLocalMove(go->transform(), target->localPosition(), 0.5f)
      .SetEase(Ease::InBack)
      .SetUpdate(true)
      .SetDelay(static_cast<float>(i) * 0.01f)
      .OnComplete([i, icon, flight] { Reached(i, icon, flight); });
}

}  // namespace

void Util::SetRewardIconHooks(RewardIconHooks hooks) { Hooks() = std::move(hooks); }

void Util::FlyRewardIcons(std::string_view iconName, RectTransform* target, std::function<void()> callback, int count) {
  // With no icons to fly, neither the callback nor RefreshDataUI goes out.
  if (count <= 0) return;
  AtlasManager* atlas = GameEntry::Atlas();
  const engine::gfx::Sprite* sprite = atlas ? atlas->LoadSprite(AtlasType::IconAtlas, iconName) : nullptr;
  engine::GameObject* root = UIRootObject();
  auto flight = std::make_shared<Flight>();
  flight->target = target;
  flight->callback = std::move(callback);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = TakeIcon(root);
    if (!go) continue;
    // Without a sprite the icon keeps the image it came with and still flies.
    if (sprite)
      if (auto* img = go->GetComponentInChildren<engine::ui::Image>(true)) img->set_sprite(sprite);
    RectTransform* t = go->transform();
    // An icon supplied by the hook may still carry the scale and position of an earlier flight.
    t->set_localScale(engine::Vec3::One());
    t->set_localPosition(engine::Vec3{});
    // First leg: each icon scatters to its own random point within 200 units of the origin on
    // either axis, in 0.25 seconds. Arrived then adds a 0.5 second leg, so icon 0 lands after
    // about 0.75 seconds.
    const engine::Vec3 to{engine::Random::Range(-200.0f, 200.0f), engine::Random::Range(-200.0f, 200.0f), 0};
    // Held weakly because the icon can be destroyed before its tween completes.
    engine::Weak<engine::GameObject> icon = go;
    engine::DOLocalMove(t, to, 0.25f).SetEase(Ease::OutCirc).SetUpdate(true).OnComplete([i, icon, flight] {
      Arrived(i, icon, flight);
    });
  }
}

}  // namespace Ostrel
