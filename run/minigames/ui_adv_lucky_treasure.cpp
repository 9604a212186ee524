/*
 * Runs a three-reel coin machine as a pop-up panel and reports the gold won to the opener. A
 * press, or a timer that goes through the same button call, draws both tiers at once, so the reels
 * only reveal a settled result. Update moves the faces, while timed waits and wrap actions decide
 * when they change picture and halt. The first reel's rest arms the stop of the second, and the
 * second's rest that of the third. The last rest opens the reward pop-up, whose closing closes the
 * panel, and goldCount carries the amount to OnClose.
 */
#include "run/minigames/ui_adv_lucky_treasure.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/app/app.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "run/minigames/minigame_common.h"

namespace Ostrel {

namespace {

using UI::UIAdvLuckyTreasure::ScrollItem;
using UI::UIAdvLuckyTreasure::ScrollItemBar;

// Window size and half the scroll loop: a face wraps between +240 and -240, so a full loop is 480
// units.
constexpr float kFace = 240;
// Rest height of the machine. The shake in Spin uses absolute heights and ends on this same -164,
// so the two must change together.
constexpr float kMachineY = -164;
// The three tiers' coin faces, cheapest first.
constexpr std::string_view kCoinSprites[] = {"Img_slot_exp", "Img_slot_dia", "Img_slot_gold"};
const engine::Color kStreamerGold{0.98f, 0.8f, 0.3f, 1};

// Files the tween under the panel's type, the key that OnClose clears. The tweens point at the
// panel and its widgets, so one started without this helper would not be covered by that clear.
engine::Tween CachedLuckyTreasureTween(engine::Tween t) {
  return TweenCacheHelper::AsTypeCache<UIAdvLuckyTreasure>(std::move(t));
}

}  // namespace

// ------------------------------------------------------------------ faces and reels

void ScrollItem::ShowTier(int tier) {
  // A tier outside the array or a missing image leaves the current picture as it is.
  if (image && tier >= 0 && tier < static_cast<int>(goldSprites.size()))
    image->set_sprite(goldSprites[static_cast<std::size_t>(tier)]);
}

float ScrollItem::AnchoredY() const { return transform()->anchoredPosition().y; }

void ScrollItem::SetAnchoredY(float y) {
  engine::Vec2 p = transform()->anchoredPosition();
  p.y = y;
  transform()->set_anchoredPosition(p);
}

void ScrollItem::Start() {
  // A second run would add another random-tier action. The loop height is worked out here, after
  // the template has set top and bottom, and Step does nothing until then.
  if (started_) return;
  started_ = true;
  _girth = top - bottom;
  // Until the stop sequence takes over, every wrap shows a random tier.
  AddOverBottomAction([this] { ShowTier(engine::Random::Range(0, static_cast<int>(goldSprites.size()))); });
}

void ScrollItem::Update() {
  if (run) Step(engine::Time::deltaTime());
}

void ScrollItem::Step(float dt) {
  if (_girth <= 0) return;
  // Speed counts loops per second: at 1.2 with a loop of 480, a face falls 576 units a second.
  float y = AnchoredY() - speed * _girth * dt;
  if (y <= bottom) {
    // The wrap actions run while the face is below the window, so a change of picture is not seen.
    Wrap();
    // Carries the overshoot to the other end, which keeps the two faces evenly spaced after a long
    // frame. With top 240 and bottom -240, y = -250 becomes 240 - 10 = 230. A step longer than a
    // loop still runs the actions once.
    y = top - std::fmod(bottom - y, _girth);
  } else if (y >= top) {
    Wrap();
    y = bottom + std::fmod(y - top, _girth);
  }
  SetAnchoredY(y);
}

void ScrollItem::Wrap() {
  // An action may replace the list it is called from.
  const std::vector<std::function<void()>> actions = _onOverBottomAction;
  for (const auto& action : actions)
    if (action) action();
}

// Reading the first face is enough because SetSpeed writes both. Unequal speeds would also let the
// faces drift together.
float ScrollItemBar::Speed() const { return scrollItems[0] ? scrollItems[0]->speed : 0; }

void ScrollItemBar::SetSpeed(float value) {
  for (ScrollItem* item : scrollItems)
    if (item) item->speed = value;
}

// Height of the full loop, 240 - (-240) = 480 with the template's numbers. It is 0 when a face is
// missing, which ItemBarToBack takes as no glide time.
float ScrollItemBar::Length() const {
  return scrollItems[0] && scrollItems[1] ? scrollItems[0]->top - scrollItems[1]->bottom : 0;
}

void ScrollItemBar::Run() {
  for (ScrollItem* item : scrollItems)
    if (item) item->run = true;
}

void ScrollItemBar::Stop() {
  for (ScrollItem* item : scrollItems)
    if (item) item->run = false;
}

// ------------------------------------------------------------------ spin button

void UI::UIAdvLuckyTreasure::SpinButton::Start() {
  if (ButtonBody) ButtonBody->onClick().AddListener([this] { ButtonInvoke(); });
  // Added on the first frame, after the panel's spin: a press spins first.
  AddClickEvent([this] { PlayPressAnimation(); });
}

void UI::UIAdvLuckyTreasure::SpinButton::OnDestroy() { actions_.clear(); }

void UI::UIAdvLuckyTreasure::SpinButton::AddClickEvent(std::function<void()> action) {
  // The flag is tested when the action runs, not when it is added. On the first press Spin still
  // finds it false, then PlayPressAnimation sets it, and later calls skip both. With the animation
  // first in the list, Spin would be skipped too.
  actions_.push_back([this, action = std::move(action)] {
    if (!_hasClick && action) action();
  });
}

void UI::UIAdvLuckyTreasure::SpinButton::ButtonInvoke() {
  // Iterates over a copy, so an action that adds to the list or clears it does not disturb the
  // loop.
  const std::vector<std::function<void()>> actions = actions_;
  for (const auto& action : actions) action();
}

void UI::UIAdvLuckyTreasure::SpinButton::PlayPressAnimation() {
  _hasClick = true;
  if (BlackMask) {
    BlackMask->gameObject()->SetActive(true);
    engine::Color c = BlackMask->color();
    c.a = 0;
    BlackMask->set_color(c);
    CachedLuckyTreasureTween(engine::DOFade(BlackMask, 0.5f, 0.4f));
  }
  if (ButtonBody) {
    engine::RectTransform* body = ButtonBody->transform();
    // The body dips to -10 and settles at -5, so it stays pressed in, and the dots appear after
    // these 0.4 s. BlackMask and LoadingText are siblings of the body and do not move with it.
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(engine::DOLocalMoveY(body, -10, 0.2f))
        .Append(engine::DOLocalMoveY(body, -5, 0.2f))
        .AppendCallback([this] {
          if (LoadingText) {
            LoadingText->gameObject()->SetActive(true);
            LoadingText->set_text("");
            // This loop has no end of its own and runs until OnClose clears the tween cache.
            CachedLuckyTreasureTween(
                engine::DOText(LoadingText, ". . .", 1).SetEase(engine::Ease::Linear).SetLoops(-1));
          }
        });
    CachedLuckyTreasureTween(std::move(seq));
  }
}

// ------------------------------------------------------------------ template

engine::GameObject* UIAdvLuckyTreasure::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvLuckyTreasure>();
  root.Child("Mask", [](UINode& m) { m.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.82f}); });
  root.Child("TopBar", [&](UINode& t) {
    t.At(0, 560).Size(820, 150).Image().Color({0.32f, 0.12f, 0.1f, 1}).NoRaycast().Bind(panel->TopBar);
    t.Child("Title", [](UINode& l) {
      l.Stretch(20, 10, 20, 10)
          .LocText("幸运宝藏", 64)
          .TextColor(engine::Color::White())
          .BestFit(30, 64)
          .Bold()
          .NoRaycast();
    });
  });
  root.Child("TreasureMachine", [&](UINode& m) {
    m.At(0, kMachineY).Size(940, 860).Image().Color({0.45f, 0.18f, 0.14f, 1}).NoRaycast().Bind(panel->TreasureMachine);
    m.Child("GoldBar", [&](UINode& g) {
      g.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -40).Size(820, 110).Image().Color({0.12f, 0.05f, 0.05f, 1}).NoRaycast();
      g.Child("GoldText", [&](UINode& t) {
        t.Stretch(16, 8, 16, 8)
            .Text("", 52)
            .TextColor(engine::Color::White())
            .BestFit(24, 52)
            .Bold()
            .NoRaycast()
            .Bind(panel->GoldText);
      });
      g.Child("StreamerEffect", [&](UINode& e) {
        e.Size(10, 10).Active(false);
        e.Add<engine::fx::ParticleEffect>();
        e.Bind(panel->StreamerEffect);
        panel->StreamerEffect->set_color(kStreamerGold);
        panel->StreamerEffect->set_unscaledTime(true);
      });
    });
    for (int r = 0; r < 3; ++r) {
      m.Child("Reel" + std::to_string(r), [&](UINode& w) {
        // The reels sit 280 apart, at x = -280, 0 and 280, each cut by the mask to one window.
        w.At(static_cast<float>(r - 1) * (kFace + 40), 90).Size(kFace, kFace).Image().Color({0.08f, 0.04f, 0.04f, 1});
        w.Add<engine::ui::Mask>();
        auto* bar = w.Add<ScrollItemBar>();
        for (int f = 0; f < 2; ++f)
          w.Child("Face" + std::to_string(f), [&](UINode& face) {
            // Face 0 starts just above the window and face 1 inside it, half a loop apart. AddEnd
            // and ItemBarToBack rely on face 1 being the one that comes to rest at 0.
            face.Size(kFace - 24, kFace - 24).At(0, f == 0 ? kFace : 0).Image(kCoinSprites[0]).NoRaycast();
            auto* item = face.Add<ScrollItem>();
            item->top = kFace;
            item->bottom = -kFace;
            item->image = face.Get<engine::ui::Image>();
            for (std::size_t t = 0; t < std::size(kCoinSprites); ++t)
              item->goldSprites[t] = engine::SpriteLibrary::Get(kCoinSprites[t]);
            bar->scrollItems[static_cast<std::size_t>(f)] = item;
          });
        panel->scrollItemBars[static_cast<std::size_t>(r)] = bar;
      });
    }
    for (auto [name, field, color] :
         {std::tuple{"LuckyTreasureEffect", &panel->LuckyTreasureEffect, engine::Color{1, 0.9f, 0.4f, 1}},
          std::tuple{"LuckyTreasureExplode", &panel->LuckyTreasureExplode, engine::Color{1, 0.75f, 0.2f, 1}}})
      m.Child(name, [&](UINode& e) {
        // The effects start inactive, so the reel callbacks activate the object before calling
        // Play.
        e.At(0, 90).Size(10, 10).Active(false);
        *field = e.Add<engine::fx::ParticleEffect>();
        (*field)->set_color(color);
        (*field)->set_unscaledTime(true);
      });
    m.Child("SpinButton", [&](UINode& s) {
      s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(460, 170);
      auto* spin = s.Add<UI::UIAdvLuckyTreasure::SpinButton>();
      s.Child("ButtonBody", [&](UINode& b) {
        b.Size(440, 150).Image().Color({0.2f, 0.62f, 0.3f, 1}).Button().Bind(spin->ButtonBody);
        b.Child("Text", [](UINode& t) {
          t.Stretch(16, 10, 16, 10)
              .LocText("旋转", 56)
              .TextColor(engine::Color::White())
              .BestFit(24, 56)
              .Bold()
              .NoRaycast();
        });
      });
      s.Child("BlackMask", [&](UINode& k) {
        k.Size(440, 150).Image().Color({0, 0, 0, 0}).Active(false).Bind(spin->BlackMask);
      });
      s.Child("LoadingText", [&](UINode& t) {
        t.Size(440, 80)
            .Text("", 56)
            .TextColor(engine::Color::White())
            .Bold()
            .NoRaycast()
            .Active(false)
            .Bind(spin->LoadingText);
      });
      panel->SpinButton = spin;
    });
  });
  return root.go();
}

// ------------------------------------------------------------------ opening and spin

void UIAdvLuckyTreasure::SetSpeed(float value) {
  // Init applies this stored value again at opening. OnReel1Rest changes its reel through the bar
  // and leaves this field alone.
  speed = value;
  for (ScrollItemBar* bar : scrollItemBars)
    if (bar) bar->SetSpeed(value);
}

bool UIAdvLuckyTreasure::Play(std::function<void(std::shared_ptr<RewardData>)> result) {
  auto record = std::make_shared<UIAdvLuckyTreasureData>();
  record->CallBack = std::move(result);
  UIManager* ui = GameEntry::UI();
  return ui && ui->OpenUI<UIAdvLuckyTreasure>(UILevel::PopUI, std::move(record));
}

void UIAdvLuckyTreasure::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
}

void UIAdvLuckyTreasure::Init() {
  begin_ = end_ = -1;
  // A close before any win has been recorded reports this zero.
  goldCount = 0;
  if (TopBar) {
    TopBar->set_localScale(engine::Vec3::Zero());
    CachedLuckyTreasureTween(engine::DOScale(TopBar, 1, 0.2f).SetUpdate(true));
  }
  if (TreasureMachine) {
    TreasureMachine->set_localScale({1, 0, 1});
    // Unfolds from zero height in 0.8 s, swinging past full size before it settles.
    // SetUpdate(true) runs it on unscaled time, so a paused game does not freeze it.
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(engine::DOScaleY(TreasureMachine, 1.1f, 0.2f).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScaleY(TreasureMachine, 0.95f, 0.2f).SetEase(engine::Ease::InOutQuad))
        .Append(engine::DOScaleY(TreasureMachine, 1.05f, 0.2f).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScaleY(TreasureMachine, 1, 0.2f).SetEase(engine::Ease::InOutQuad))
        .SetUpdate(true);
    CachedLuckyTreasureTween(std::move(seq));
  }
  if (GoldText) GoldText->set_text("");
  auto_ = engine::StartRoutine(this, AutoSpin());
  SetSpeed(speed);
  if (SpinButton) SpinButton->AddClickEvent([this] { Spin(); });
}

engine::Routine UIAdvLuckyTreasure::AutoSpin() {
  const double start = engine::Time::unscaledTime();
  // Checks the clock every frame unless autoTimeInterval is positive; its default is -1. A manual
  // press does not end this wait, but the button's own flag then turns the late invoke into a
  // no-op.
  while (engine::Time::unscaledTime() - start < autoTimeSecond) {
    if (autoTimeInterval > 0) co_await engine::WaitRealSeconds(autoTimeInterval);
    else co_await engine::NextFrame();
  }
  if (SpinButton) SpinButton->ButtonInvoke();
}

void UIAdvLuckyTreasure::Spin() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kSpinSound);
  if (TreasureMachine) {
    engine::Tween seq = engine::Tweens::Sequence();
    // Seen from the rest height these are offsets of -50, +20, -25 and 0.
    for (float y : {-214.0f, -144.0f, -189.0f, -164.0f}) seq.Append(engine::DOLocalMoveY(TreasureMachine, y, 0.2f));
    CachedLuckyTreasureTween(seq.SetUpdate(true));
  }
  for (int r = 0; r < 3; ++r) {
    ScrollItemBar* bar = scrollItemBars[static_cast<std::size_t>(r)];
    if (!bar) continue;
    // The starts are staggered: at once, after 0.55 s and after 1.1 s.
    if (r == 0) bar->Run();
    else
      BehaviourExtend::WaitToPlayByRoutineNoScale(
          this, [bar] { bar->Run(); }, 0.55f * static_cast<float>(r));
  }
  begin_ = engine::Random::Range(0, kTiers);
  end_ = engine::Random::Range(0, kTiers);
  // The tier is added to the first coin entry, so the entries for the three tiers must be
  // consecutive in CoinID.
  const CoinID source = static_cast<CoinID>(static_cast<int>(CoinID::挖宝1档) + begin_);
  DataManager* data = GameEntry::Data();
  const double coin = data ? data->GetCoinValue(source) : 0;
  // The attribute is a percentage: a coin value of 200 with 15 gives 230. Without a data manager
  // the value is 0. The tier factor is applied later, when a reel rests.
  _value = coin * (1 + static_cast<double>(MiniGames::AccountAttribute(AttributeID::老虎机金币获取额)) / 100);
  const float wait = 0.5f + 0.5f * engine::Random::Value01();
  const float hold = 0.5f + 0.5f * engine::Random::Value01();
  AddEnd(scrollItemBars[0], wait, begin_, hold, [this] { OnReel0Rest(); });
}

void UIAdvLuckyTreasure::OnReel0Rest() {
  // Tiers count from 0, so a _value of 230 at tier 1 shows 460.
  SetGoldText(_value * (begin_ + 1));
  if (StreamerEffect) {
    StreamerEffect->gameObject()->SetActive(true);
    StreamerEffect->Play();
  }
  const float wait = 0.2f + 0.2f * engine::Random::Value01();
  const float hold = 0.2f + 0.2f * engine::Random::Value01();
  AddEnd(scrollItemBars[1], wait, begin_, hold, [this] { OnReel1Rest(); });
}

void UIAdvLuckyTreasure::OnReel1Rest() {
  ScrollItemBar* bar = scrollItemBars[2];
  if (!bar) return;
  const float s = bar->Speed();
  float w = 0;
  // The top tier on the first two reels speeds the last one up fourfold, from 1.2 to 4.8 loops a
  // second by default, and fixes the wait at 1 s where it is otherwise random between 0.5 and 1 s.
  if (begin_ == 2) {
    bar->SetSpeed(4 * s);
    if (LuckyTreasureEffect) {
      LuckyTreasureEffect->gameObject()->SetActive(true);
      LuckyTreasureEffect->Play();
    }
    w = 1;
  } else {
    w = 0.5f + 0.5f * engine::Random::Value01();
  }
  // The slow-down starts from the speed noted before the lucky boost.
  BehaviourExtend::WaitToPlayByRoutineNoScale(
      this,
      [this, bar, s, w] {
        bar->SetSpeed(s);
        // w + 0.6 is the sum of the two waits given to AddEnd, split 80 to 20 between running and
        // braking. With w = 1 and s = 1.2, braking starts after 1.28 s and takes the speed to 0.12
        // within 0.32 s. AddEnd counts wraps, so the speed also decides how soon the reel stops.
        engine::Tween slow = engine::Tweens::To(
                                 bar, [bar] { return bar->Speed(); }, [bar](float v) { bar->SetSpeed(v); }, 0.1f * s,
                                 (w + 0.6f) * 0.2f)
                                 .SetUpdate(true);
        if (enableEndAnimationCurve) slow.SetEase(endAnimationCurve);
        else slow.SetEase(engine::Ease::InQuad);
        CachedLuckyTreasureTween(std::move(slow));
      },
      (w + 0.6f) * 0.8f);
  AddEnd(bar, w, end_, 0.6f, [this] { OnReel2Rest(); });
}

void UIAdvLuckyTreasure::OnReel2Rest() {
  if (begin_ == end_) {
    if (LuckyTreasureExplode) {
      LuckyTreasureExplode->gameObject()->SetActive(true);
      LuckyTreasureExplode->Play();
    }
    // At tier 1 with a _value of 230 this is 230 * 6 = 1380, against 460 without a match.
    const double amount = _value * (3 * begin_ + 3);
    PlayChangeTextAnimation(amount);
    BehaviourExtend::WaitToPlayByRoutineNoScale(
        this,
        [this, amount] {
          // Recorded when the one-second count-up is due to end, half a second before the pop-up
          // is opened.
          goldCount = amount;
          BehaviourExtend::WaitToPlayByRoutineNoScale(
              this, [this, amount] { OpenReward(amount, false); }, 0.5f);
        },
        1.0f);
  } else {
    // The text already shows this figure, so there is no count-up, and OpenReward records the
    // amount instead.
    const double amount = _value * (begin_ + 1);
    BehaviourExtend::WaitToPlayByRoutineNoScale(
        this, [this, amount] { OpenReward(amount, true); }, 0.5f);
  }
}

void UIAdvLuckyTreasure::OpenReward(double amount, bool setOnStart) {
  RewardData gold = MiniGames::GoldReward(amount);
  gold.QualityLv = 1;
  // The pop-up's callbacks can outlive the panel, so they reach it through a weak handle.
  engine::Weak<UIAdvLuckyTreasure> self(this);
  UIReward::ToShow(
      gold,
      [self, amount, setOnStart] {
        UIAdvLuckyTreasure* panel = self.Get();
        if (!panel) return;
        if (setOnStart) panel->goldCount = amount;
        UIReward* popup = GameEntry::UI()->GetUI<UIReward>();
        engine::Weak<UIReward> shown(popup);
        BehaviourExtend::WaitToPlayByRoutine(
            panel,
            [shown] {
              if (UIReward* p = shown.Get()) GameEntry::UI()->CloseUI(p);
            },
            panel->autoTimeSecond);
      },
      [self] {
        if (UIAdvLuckyTreasure* panel = self.Get()) GameEntry::UI()->CloseUI(panel);
      });
}

// A face's stop: at the second wrap after waitBegin it shows the tier, and
// waitEnd later the reel glides to rest.
void UIAdvLuckyTreasure::AddEnd(ScrollItemBar* bar, float waitBegin, int tier, float waitEnd,
                                std::function<void()> done) {
  if (!bar || !bar->scrollItems[1]) return;
  ScrollItem* face = bar->scrollItems[1];
  // The callback passes through several copied closures, which all share this one instance.
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  BehaviourExtend::WaitToPlayByRoutineNoScale(
      this,
      [this, bar, face, tier, waitEnd, finish] {
        // Joins the random action already in the list, so the first wrap still shows a random
        // tier. At 1.2 loops a second the first reel's second face wraps about 0.42, 1.25 and 2.08
        // s after it starts, so a wait of 0.5 to 1 s puts the drawn tier on at 2.08 s.
        face->AddOverBottomAction([this, bar, face, tier, waitEnd, finish] {
          // This destroys the stored form of the closure now running. The copy held by Wrap keeps
          // its captures alive for the next call.
          face->ClearOverBottomActions();
          face->AddOverBottomAction([this, bar, face, tier, waitEnd, finish] {
            face->ShowTier(tier);
            BehaviourExtend::WaitToPlayByRoutine(
                this, [this, bar, finish] { ItemBarToBack(bar, *finish); }, waitEnd);
            // With the list empty, further wraps during waitEnd leave the drawn tier in place.
            face->ClearOverBottomActions();
          });
        });
      },
      waitBegin);
}

void UIAdvLuckyTreasure::ItemBarToBack(ScrollItemBar* bar, std::function<void()> done) {
  // The scrolling must end before the glide, or Update and the tweens would both write the
  // position.
  bar->Stop();
  ScrollItem* first = bar->scrollItems[0];
  ScrollItem* second = bar->scrollItems[1];
  if (!first || !second) return;
  const float length = bar->Length();
  const float reelSpeed = bar->Speed();
  // Time to cover the remaining distance at the reel's own pace: 120 units of a 480 loop at 1.2
  // take about 0.21 s. A zero length or speed gives 0 and avoids the division.
  const float d = length > 0 && reelSpeed > 0 ? std::abs(second->AnchoredY()) / length / reelSpeed : 0;
  // The first face leaves on the side where it already is, so it does not cross the window. With
  // the second at 96 and the first at -144, both move 96 down, to 0 and -240.
  const float firstEnd = first->AnchoredY() > second->AnchoredY() ? first->top : first->bottom;
  CachedLuckyTreasureTween(engine::DOAnchorPosY(first->transform(), firstEnd, d).SetUpdate(true));
  CachedLuckyTreasureTween(engine::DOAnchorPosY(second->transform(), 0, d).SetUpdate(true).OnComplete(std::move(done)));
}

// ------------------------------------------------------------------ gold text

void UIAdvLuckyTreasure::SetGoldText(double value) {
  if (!GoldText) return;
  // GoldTextAmount parses this text, so the number must stay ungrouped between the last plus sign
  // and the closing colour tag.
  GoldText->set_text(fmt::format("{} <color=#FFE415>+{:.0f}</color>", UtilExtension::AsLocalization("金币"), value));
}

double UIAdvLuckyTreasure::GoldTextAmount() const {
  if (!GoldText) return 0;
  const std::string& text = GoldText->text();
  const std::size_t plus = text.rfind('+');
  const std::size_t open = text.rfind('<');
  if (plus == std::string::npos || open == std::string::npos || open <= plus) return 0;
  double value = 0;
  // from_chars accepts no leading plus, so parsing starts after it. A failed parse leaves the
  // value at 0.
  std::from_chars(text.data() + plus + 1, text.data() + open, value);
  return value;
}

void UIAdvLuckyTreasure::PlayChangeTextAnimation(double target) {
  if (StreamerEffect) {
    StreamerEffect->gameObject()->SetActive(true);
    StreamerEffect->Play();
  }
  // The running value is kept apart from the label, which shows whole numbers; reading it back at
  // each step would lose the fractions.
  auto current = std::make_shared<double>(GoldTextAmount());
  CachedLuckyTreasureTween(engine::Tweens::To(
                               this, [current] { return *current; },
                               [this, current](double v) {
                                 *current = v;
                                 SetGoldText(v);
                               },
                               target, 1.0f)
                               .SetUpdate(true));
}

// ------------------------------------------------------------------ closing

void UIAdvLuckyTreasure::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIAdvLuckyTreasure>();
  auto_.Stop();
  auto reward = std::make_shared<RewardData>(MiniGames::GoldReward(goldCount));
  // Reported once, however often the panel is closed.
  std::function<void(std::shared_ptr<RewardData>)> callback = std::move(Data()->CallBack);
  // A moved-from std::function has no guaranteed state, so it is emptied before the call. A close
  // triggered from inside the callback then finds nothing to report.
  Data()->CallBack = nullptr;
  if (callback) callback(std::move(reward));
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
