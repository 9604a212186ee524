/*
 * Builds and runs a vertical three-card reel with its texts, and a spin button with its own
 * states. An Init sets the pull count or the results, the counter handle and random cards; Draw
 * then starts DoDraw, which scrolls the cards and hands over to Settle, whose tween ends in
 * SettleEnd. drawIndex names the current pull and advances in SettleEnd, so a pull restarted while
 * scrolling keeps its result. LockUILucky goes out at the start of a pull, AddLuckyDraw with the
 * result at its end. SpinButton does not refer to the reel; the action given to AddClickEvent can
 * join the two.
 */
#include "run/lucky/draw_machine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "run/merchant/merchant_common.h"
#include "run/merchant/ui_adv_wheel.h"

namespace Ostrel::UI::UILuckyCounter {

namespace {

std::string Localized(std::string_view key) { return UtilExtension::AsLocalization(key); }

// Changes the first match and leaves text alone when there is none, so a translation without the
// placeholder still shows.
void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
  if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

int RandomType() { return engine::Random::Range(0, kCardTypes); }

// The reel's tweens pass through here and the button's through ButtonCache, so that each class's
// ClearAnimation addresses its own group. The group is keyed by type, not by instance.
engine::Tween ReelCache(engine::Tween t) { return TweenCacheHelper::AsTypeCache<DrawMachine>(std::move(t)); }
engine::Tween ButtonCache(engine::Tween t) { return TweenCacheHelper::AsTypeCache<SpinButton>(std::move(t)); }

constexpr float kCardWidth = 440, kCardHeight = 230;

struct Face {
  std::string_view name;
  std::string_view glyph;
  std::string_view key;
  engine::Color color;
};
// Indexed by card type, so the rows must stay in the order kAngelCard 0, kDemonCard 1, kEmptyCard
// 2.
constexpr Face kFaces[kCardTypes] = {
    {"AngelPanel", "☀", "天使", {1, 0.92f, 0.6f, 1}},
    {"DemonlPanel", "☠", "恶魔", {1, 0.6f, 0.62f, 1}},
    {"NullPanel", "—", "空", {0.75f, 0.78f, 0.85f, 1}},
};

// Builds the card that starts in slot index, which must be 0 to 2 because kSlots is read without a
// check. The component is added before the children, so their callbacks can store objects in its
// fields.
LuckyRewardCard* Card(UINode& mask, int index) {
  LuckyRewardCard* card = nullptr;
  mask.Child(fmt::format("Card{}", index), [&](UINode& c) {
    c.At(0, DrawMachine::kSlots[static_cast<std::size_t>(index)]).Size(kCardWidth, kCardHeight).Image().NoRaycast();
    card = c.Add<LuckyRewardCard>();
    card->frame = {engine::Color{0.55f, 0.42f, 0.16f, 1}, engine::Color{0.45f, 0.14f, 0.2f, 1},
                   engine::Color{0.24f, 0.27f, 0.36f, 1}};
    // Addresses of the panel fields in type order, so that the face built for type t lands in the
    // field of type t.
    engine::GameObject** faces[kCardTypes] = {&card->AngelPanel, &card->DemonlPanel, &card->NullPanel};
    for (int t = 0; t < kCardTypes; ++t) {
      const Face& f = kFaces[t];
      c.Child(std::string(f.name), [&](UINode& p) {
        p.Stretch().Active(false);
        p.Child("Glyph",
                [&](UINode& g) { g.At(0, 26).Size(160, 130).Text(f.glyph, 96).TextColor(f.color).NoRaycast(); });
        p.Child("Caption", [&](UINode& t2) {
          t2.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 10).Size(400, 56).LocText(f.key, 40).Bold().BestFit(20, 40);
          t2.TextColor(engine::Color::White()).NoRaycast();
        });
        *faces[t] = p.go();
      });
    }
    // ChangeType indexes this list by type, so it keeps the type order and must be filled before
    // the first ChangeType; with an empty list no face would be switched on.
    card->_items = {card->AngelPanel, card->DemonlPanel, card->NullPanel};
    // Last child: where a won card's item starts its flight.
    c.Child("IconRt", [&](UINode& i) { i.At(0, 26).Size(120, 120).Bind(card->IconRt); });
  });
  card->ChangeType(index % kCardTypes);
  return card;
}

}  // namespace

// ------------------------------------------------------------------ card

void LuckyRewardCard::ChangeType(int t) {
  // type_ stays a valid index into frame: -1 or 3 becomes kEmptyCard, which is 2.
  type_ = t >= 0 && t < kCardTypes ? t : kEmptyCard;
  if (auto* image = gameObject()->GetComponent<engine::ui::Image>())
    image->set_color(frame[static_cast<std::size_t>(type_)]);
  // The faces go off first, so the one of the previous type cannot stay on beside the new one.
  for (engine::GameObject* face : _items)
    if (face) face->SetActive(false);
  if (static_cast<std::size_t>(type_) < _items.size() && _items[static_cast<std::size_t>(type_)])
    _items[static_cast<std::size_t>(type_)]->SetActive(true);
}

// ------------------------------------------------------------------ spin button

SpinButton* SpinButton::BuildInto(UINode& node) {
  auto* spin = node.Add<SpinButton>();
  node.Child("Button", [&](UINode& b) {
    b.Anchor(0.5f, 0).At(0, kRestY).Size(380, 140).Image().Color({0.76f, 0.48f, 0.09f, 1}).Button().Bind(spin->Button);
    b.Child("Text", [&](UINode& t) {
      t.Stretch(20, 10, 20, 10).Text("", 52).Bold().BestFit(24, 52).TextColor(engine::Color::White()).NoRaycast();
      t.Bind(spin->Text);
    });
    b.Child("PointText", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(200, 36).Text("", 30).TextColor(engine::Color::White());
      t.NoRaycast().Bind(spin->PointText);
    });
    b.Child("BlackMask", [&](UINode& m) { m.Stretch().Image().Color({0, 0, 0, 0}).NoRaycast().Bind(spin->BlackMask); });
  });
  return spin;
}

void SpinButton::Init() {
  if (Text) Text->set_text(Localized("开始"));
}

void SpinButton::AddClickEvent(std::function<void()> action) {
  if (!Button) return;
  // The listener captures this, which is why OnDestroy removes it. DoSpin sets the lock before the
  // action runs, so further taps are dropped until DoDefault or DoShow opens it again.
  Button->onClick().AddListener([this, action = std::move(action)] {
    if (_isLocked) return;
    DoSpin();
    if (action) action();
  });
}

void SpinButton::DoSpin() {
  // Earlier tweens go first; a DoDefault move still under way would pull the button's Y the other
  // way.
  ClearAnimation();
  _isLocked = true;
  if (Button) ButtonCache(engine::DOAnchorPosY(Button->transform(), kPressedY, 0.2f).SetUpdate(true));
  if (BlackMask) ButtonCache(engine::DOFade(BlackMask, 0.5f, 0.2f).SetUpdate(true));
  if (Text) Text->set_text(Localized("转动"));
  engine::Tween dots = engine::Tweens::Sequence();
  // A loop waits 0.4 s, then shows k dots: _pointCount 0, 1, 2, 3 gives k = 1, 2, 3, 1. The
  // counter is not reset, so the next spin carries on from where this one stopped.
  dots.AppendInterval(0.4f).AppendCallback([this] {
    const int k = _pointCount % 3 + 1;
    std::string text = ".";
    for (int i = 1; i < k; ++i) text += " .";
    if (PointText) PointText->set_text(text);
    ++_pointCount;
  });
  // This sequence has no end of its own and relies on ClearAnimation to stop it. Like the other
  // tweens here it runs on unscaled time, so a paused game clock does not freeze it.
  ButtonCache(dots.SetLoops(-1).SetUpdate(true));
}

void SpinButton::DoDefault() {
  ClearAnimation();
  _isLocked = false;
  if (Button) ButtonCache(engine::DOAnchorPosY(Button->transform(), kRestY, 0.2f).SetUpdate(true));
  if (BlackMask) ButtonCache(engine::DOFade(BlackMask, 0, 0.2f).SetUpdate(true));
  if (Text) Text->set_text(Localized("开始"));
  // Comes after ClearAnimation, since a dots callback still running would write over the empty
  // text.
  if (PointText) PointText->set_text("");
}

void SpinButton::DoHide() {
  ClearAnimation();
  // Locked at once, so a tap during the 0.2 s shrink does nothing.
  _isLocked = true;
  ButtonCache(engine::DOScale(transform(), 0, 0.2f).SetUpdate(true));
}

// Unlocks before the growth is done. Caption, dots and pressed position are not touched here;
// DoDefault resets those.
void SpinButton::DoShow() {
  ClearAnimation();
  _isLocked = false;
  ButtonCache(engine::DOScale(transform(), 1, 0.2f).SetUpdate(true));
}

void SpinButton::ClearAnimation() { TweenCacheHelper::ClearTypeCache<SpinButton>(); }

void SpinButton::OnDestroy() {
  ClearAnimation();
  if (Button) Button->onClick().RemoveAllListeners();
}

// ------------------------------------------------------------------ reel

DrawMachine* DrawMachine::BuildInto(UINode& node) {
  auto* reel = node.Add<DrawMachine>();
  // DoDraw evaluates this curve from 0 to 1 over the spin time and multiplies it by baseSpeed.
  reel->beginSpeedCurve = Merchant::Curve("LuckyDrawSpeed");
  node.Child("Machine", [&](UINode& m) {
    m.At(0, 60).Size(560, 720).Image().Color({0.16f, 0.14f, 0.26f, 1}).NoRaycast().Bind(reel->Machine);
    // The middle slot's frame, where the result stops.
    m.Child("Middle", [&](UINode& f) {
      // 36 wider and 28 higher than a card, which leaves a rim of 18 at the sides and 14 above and
      // below the settled card. It is built before Mask to lie behind the cards.
      f.At(0, kSlots[1]).Size(kCardWidth + 36, kCardHeight + 28).Image().Color({0.95f, 0.78f, 0.3f, 1}).NoRaycast();
    });
    m.Child("Mask", [&](UINode& w) {
      w.Size(kCardWidth + 20, 680).Bind(reel->Mask);
      w.Add<engine::ui::RectMask2D>();
      for (int i = 0; i < 3; ++i) Card(w, i);
    });
  });
  node.Child("RemainingCountText", [&](UINode& t) {
    t.At(0, -345).Size(900, 60).Text("", 40).BestFit(20, 40).TextColor({1, 0.9f, 0.55f, 1}).NoRaycast();
    t.Bind(reel->RemainingCountText);
  });
  node.Child("UnlockText", [&](UINode& t) {
    t.At(0, -420).Size(900, 70).Text("", 40).BestFit(20, 40).TextColor(engine::Color::White()).NoRaycast();
    t.Active(false).Bind(reel->UnlockText);
  });
  return reel;
}

const std::vector<LuckyRewardCard*>& DrawMachine::Cards() {
  // The list is gathered once, so a card added under Mask later is not picked up. Without Mask the
  // flag stays false and a later call tries again.
  if (!cardsCollected_ && Mask) {
    cardsCollected_ = true;
    for (engine::GameObject* child : Mask->gameObject()->children())
      if (auto* card = child->GetComponent<LuckyRewardCard>()) cards_.push_back(card);
  }
  return cards_;
}

void DrawMachine::Init(int count, std::shared_ptr<LuckyCounterAccess> button) {
  // A new visit draws its own results: none are kept from the last one.
  _drawResult.reset();
  drawCount = count;
  drawIndex = 0;
  InitializeButtonAndSettings(std::move(button));
}

void DrawMachine::Init(std::vector<int> results, std::shared_ptr<LuckyCounterAccess> button) {
  // The results first, so that the remaining pulls read their number at once.
  SetDrawResult(std::move(results));
  InitializeButtonAndSettings(std::move(button));
}

void DrawMachine::InitializeButtonAndSettings(std::shared_ptr<LuckyCounterAccess> button) {
  // Stored first because InitUnlockText reads it. Both Init overloads have set drawCount and
  // drawIndex by now, which SetRemainingText needs.
  counterButton = std::move(button);
  InitUnlockText();
  SetRemainingText();
  RandomSetItems();
}

void DrawMachine::SetDrawCount(int n) {
  drawCount = n;
  drawIndex = 0;
}

void DrawMachine::SetDrawResult(std::vector<int> results) {
  // A type the reel has no card for would settle a card that says otherwise.
  for (int& r : results) {
    if (r >= 0 && r < kCardTypes) continue;
    engine::log::Warningf("大吉抽奖的结果{}不是卡牌类型，按空卡处理", r);
    r = kEmptyCard;
  }
  // The size is taken before the move empties results. drawCount follows it so that
  // SetRemainingText, which counts from drawCount, agrees with RemainingDraws, which counts from
  // the results.
  drawCount = static_cast<int>(results.size());
  _drawResult = std::move(results);
  drawIndex = 0;
}

void DrawMachine::InitUnlockText() {
  // With no counter nothing is locked and the text is hidden.
  const bool locked = counterButton && counterButton->Count() < counterButton->MaxCount();
  if (UnlockText) UnlockText->gameObject()->SetActive(locked);
  if (locked) SetUnlockText();
}

void DrawMachine::SetUnlockText() {
  if (!UnlockText || !counterButton) return;
  // With a count of 7 out of 12, XX becomes 5 and YY becomes (7/12).
  const int count = counterButton->Count(), max = counterButton->MaxCount();
  std::string text = Localized(LOC_KEY_UNLOCK_TEXT);
  ReplaceFirst(text, "XX", std::to_string(max - count));
  ReplaceFirst(text, "YY", fmt::format("({}/{})", count, max));
  UnlockText->set_text(text);
}

void DrawMachine::SetRemainingText() { SetRemaining(drawCount - drawIndex); }

// Shows 0 in the caption; it does not blank it.
void DrawMachine::ClearRemainingText() { SetRemaining(0); }

void DrawMachine::SetRemaining(int n) {
  if (!RemainingCountText) return;
  // Looked up like every other caption, so an English player reads English.
  std::string text = Localized(LOC_KEY_REMAINING_TEXT);
  ReplaceFirst(text, "XX", std::to_string(std::max(n, 0)));
  RemainingCountText->set_text(text);
}

void DrawMachine::RandomSetItems() {
  for (LuckyRewardCard* card : Cards()) card->ChangeType(RandomType());
}

const std::vector<int>& DrawMachine::RandomSetDrawResult() {
  // A negative drawCount gives an empty list; cast without the max it would turn into a huge size.
  std::vector<int> results(static_cast<std::size_t>(std::max(drawCount, 0)));
  for (int& r : results) r = RandomType();
  _drawResult = std::move(results);
  return *_drawResult;
}

int DrawMachine::RemainingDraws() const {
  // A visit started with a count has no results until its first pull, so drawCount serves until
  // then.
  const int total = _drawResult ? static_cast<int>(_drawResult->size()) : drawCount;
  return total - drawIndex;
}

void DrawMachine::Draw() {
  if (drawing_ && !spinning_) return;  // settling: its result is on the way
  // A pull that still scrolls is stopped and begun again with the same drawIndex, so it uses up no
  // extra pull.
  _drawRoutine.Stop();
  // DoDraw indexes the results with drawIndex and Settle takes settled_.front(), so both need
  // these checks to have passed.
  if (RemainingDraws() <= 0 || Cards().empty()) return;
  _drawRoutine = engine::StartRoutine(this, DoDraw());
}

engine::Routine DrawMachine::DoDraw() {
  drawing_ = true;
  spinning_ = true;
  EventManager::Send(EventID::LockUILucky);
  if (!_drawResult) RandomSetDrawResult();
  const float duration = engine::Random::Range(kMinSpinSeconds, kMaxSpinSeconds);
  float elapsed = 0;
  int stops = 0;
  // Must come before machineRest_ is read: a restarted pull may still be shaking, and its shaken
  // position would be saved as the rest position.
  StopShake();
  if (Machine) {
    machineRest_ = Machine->anchoredPosition();
    shake_ = ReelCache(
        engine::DOShakeAnchorPos(Machine, 0.1f, engine::Vec2{0, 5}, 10, 90, false, true).SetLoops(-1).SetUpdate(true));
  }
  const std::vector<LuckyRewardCard*>& cards = Cards();
  const int result = (*_drawResult)[static_cast<std::size_t>(drawIndex)];
  // 356 - (-391) = 747, which is three slots of 249, so a wrapped card comes in one slot above the
  // highest one.
  const float period = Distance();
  while (gameObject()->activeInHierarchy()) {
    const float dt = engine::Time::unscaledDeltaTime();
    elapsed += dt;
    // Past duration s stays at 1, so the cards roll on at the curve's end speed, or at kMinSpeed,
    // until the last wrap.
    const float s = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const float speed = std::max(baseSpeed * beginSpeedCurve.Evaluate(s), kMinSpeed);
    // A 0.5 s hitch at speed 1000 would ask for 500. The cap of 200 is below the 249 between
    // cards, so no two wrap in one frame and stops counts them one by one.
    const float step = std::min(speed * dt, kMaxStep);
    for (LuckyRewardCard* card : cards) {
      engine::RectTransform* rect = card->transform();
      engine::Vec2 at = rect->anchoredPosition();
      at.y -= step;
      const bool wrapped = at.y < outBottomY;
      // The overshoot is carried over to keep the spacing: a card at -400 is 9 past the edge and
      // goes to 356 - 9 = 347, exactly 747 higher.
      if (wrapped) at.y = outTopY - std::fmod(outBottomY - at.y, period);
      rect->set_anchoredPosition(at);
      if (!wrapped) continue;
      // Until the time is up a wrapped card gets a random type. The first wrap after that takes
      // the result, and the second ends the scroll. By then the result card is one slot down, with
      // the cards near 356, 107 and -142, so it is the middle one.
      if (elapsed < duration) card->ChangeType(RandomType());
      else if (++stops == 1) card->ChangeType(result);
      else break;
    }
    if (stops >= 2) break;
    co_await engine::NextFrame();
  }
  Settle();
}

void DrawMachine::Settle() {
  spinning_ = false;
  // Sorted as a copy, lowest first to match kSlots, so cards_ keeps its child order.
  settled_ = Cards();
  std::sort(settled_.begin(), settled_.end(), [](LuckyRewardCard* a, LuckyRewardCard* b) {
    return a->transform()->anchoredPosition().y < b->transform()->anchoredPosition().y;
  });
  // One offset serves the whole reel: with the lowest card at -142 it is -142 + 261 = 119, and the
  // tween takes it to 0. OutBack runs a little past 0 and returns.
  settleOffset_ = settled_.front()->transform()->anchoredPosition().y - kSlots[0];
  PlaceSettled();
  ReelCache(engine::Tweens::To(
                this, [this] { return settleOffset_; },
                [this](float v) {
                  settleOffset_ = v;
                  PlaceSettled();
                },
                0.0f, kSettleSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetUpdate(true)
                .OnComplete([this] { SettleEnd(); }));
}

void DrawMachine::PlaceSettled() {
  for (std::size_t i = 0; i < settled_.size() && i < kSlots.size(); ++i) {
    engine::RectTransform* rect = settled_[i]->transform();
    // Y is set from the slot, not moved from where the card was, so the gaps are exactly 249 again
    // whatever the last scroll frame left.
    rect->set_anchoredPosition({rect->anchoredPosition().x, kSlots[i] + settleOffset_});
  }
}

void DrawMachine::SettleEnd() {
  if (!_drawResult || drawIndex >= static_cast<int>(_drawResult->size())) return;
  const int result = (*_drawResult)[static_cast<std::size_t>(drawIndex)];
  // The result is read before this step, the caption and over after it: with 5 results the fifth
  // pull moves drawIndex to 5 and over becomes true.
  drawIndex += 1;
  SetRemainingText();
  const bool over = drawIndex >= static_cast<int>(_drawResult->size());
  engine::RectTransform* origin = settled_.size() > 1 ? settled_[1]->IconRt : nullptr;
  StopShake();
  // Cleared before the event, because Draw returns while drawing_ is set without spinning_; a
  // listener may then start the next pull.
  drawing_ = false;
  EventManager::Send(EventID::AddLuckyDraw, MakeEventArgs(result, over, origin));
}

void DrawMachine::StopShake() {
  // machineRest_ belongs to a running shake, so without one Machine is left where it is.
  if (!shake_.IsActive()) return;
  shake_.Kill();
  if (Machine) Machine->set_anchoredPosition(machineRest_);
}

void DrawMachine::DoStartAnimation() {
  const auto pop = [](engine::RectTransform* rect) {
    rect->set_localScale(engine::Vec3::Zero());
    ReelCache(engine::DOScale(rect, 1, 0.2f).SetEase(engine::Ease::OutBack).SetUpdate(true));
  };
  if (Machine) pop(Machine);
  // Relies on InitUnlockText having run, as that decides whether the text is active.
  if (UnlockText && UnlockText->gameObject()->activeSelf()) pop(UnlockText->transform());
}

void DrawMachine::ClearAnimation() {
  // Goes first because it puts Machine back only while shake_ is still active.
  StopShake();
  TweenCacheHelper::ClearTypeCache<DrawMachine>();
}

void DrawMachine::OnDestroy() { ClearAnimation(); }

}  // namespace Ostrel::UI::UILuckyCounter
