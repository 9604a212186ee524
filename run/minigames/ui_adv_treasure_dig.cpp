/*
 * Runs a card-turning game in which the first bar to fill decides the gold won. Init fixes the
 * prizes, deals a kind to each card and wires the callbacks. A tap, by hand or from AutoPlay, then
 * starts the card's turn and fills a slot in the bar of its kind. Progress counts at the tap but
 * the win is acted on when a turn ends, so several cards may be turning together. The full bar
 * plays its animation and the reward pop-up opens; closing that closes the panel, and OnClose
 * hands goldValue to the opener.
 */
#include "run/minigames/ui_adv_treasure_dig.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sort/random_helper.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/app/app.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "run/minigames/minigame_common.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

using UI::UIAdvTreasureDig::EFlopItemType;
using UI::UIAdvTreasureDig::FlopItem;
using UI::UIAdvTreasureDig::RewardBar;
using UI::UIAdvTreasureDig::RewardItem;

constexpr float kCardW = 210, kCardH = 240, kCardGap = 24;
// Plain faces that the card's colour tints: earth face down, gold once turned.
constexpr std::string_view kBackSprite = "Img_dig_bg";
constexpr std::string_view kFrontSprite = "Img_dig_yellow";
const engine::Color kBackTint{0.5f, 0.34f, 0.22f, 1};
// Indexed, like kBarKeys, by the numeric value of EFlopItemType, so both must keep the order of
// that enum.
constexpr std::string_view kIconSprites[] = {"Icon_dig_box2", "Icon_dig_box5", "Icon_dig_gold"};
constexpr std::string_view kBarKeys[] = {"小宝藏", "大宝藏", "金币"};
// An unfilled slot is drawn at quarter opacity until PlaySelectAnimation sets it to full white.
const engine::Color kDim{1, 1, 1, 0.25f};

engine::Tween CachedDigTween(engine::Tween t) { return TweenCacheHelper::AsTypeCache<UIAdvTreasureDig>(std::move(t)); }

std::size_t FlopKindIndex(EFlopItemType type) { return static_cast<std::size_t>(type); }

}  // namespace

// ------------------------------------------------------------------ card

void FlopItem::Start() {
  if (button) button->onClick().AddListener([this] { ButtonInvoke(); });
}

void FlopItem::OnDestroy() {
  // The closures hold raw pointers to the panel and the card, so they are dropped together with
  // the card.
  clicks_.clear();
  _action = nullptr;
}

void FlopItem::ChangeType(EFlopItemType type) {
  _flopItemType = type;
  // The icon object is still inactive at the deal, so the kind is settled without being shown.
  if (Icon) Icon->set_sprite(iconSpriteArray[FlopKindIndex(type)]);
}

void FlopItem::AddClickEvent(std::function<void()> action) { clicks_.push_back(std::move(action)); }

// There is room for one action: a later call replaces the earlier one, whereas click events add
// up.
void FlopItem::AddOnFlopEvent(std::function<void()> action) { _action = std::move(action); }

void FlopItem::ButtonInvoke() {
  if (_isClick) return;
  // Set before the actions run, so a card works once, whether pressed by hand or by AutoPlay, and
  // a nested call returns at once.
  _isClick = true;
  const std::vector<std::function<void()>> actions = clicks_;
  for (const auto& action : actions)
    if (action) action();
}

void FlopItem::PlayFlopAnimation() {
  if (!Icon || !BackContainer) return;
  engine::RectTransform* icon = Icon->transform();
  engine::RectTransform* back = BackContainer->transform();
  icon->set_localScale(engine::Vec3::One() * 1.2f);
  engine::Tween seq = engine::Tweens::Sequence();
  // The back narrows to zero width, changes its face while it cannot be seen, and widens again.
  // The steps before the report add up to 0.1 + 0.2 + 0.2, so the turn is reported 0.5 s after the
  // tap, with the icon's 0.2 s shrink from 1.2 to 1 still to come.
  seq.AppendInterval(0.1f)
      .Append(engine::DOScaleX(back, 0, 0.2f))
      .AppendCallback([this] {
        Icon->gameObject()->SetActive(true);
        if (flopSprite) {
          BackContainer->set_sprite(flopSprite);
          // The brown tint of the face-down card would otherwise colour the front sprite too.
          BackContainer->set_color(engine::Color::White());
        }
        if (P1) P1->Play();
      })
      .Append(engine::DOScaleX(back, 1, 0.2f))
      .AppendCallback([this] {
        if (_isFlop) return;
        _isFlop = true;
        if (_action) _action();
      })
      .Append(engine::DOScale(icon, 1, 0.2f));
  CachedDigTween(seq.SetTarget(this));
}

void FlopItem::PlayFlowLightAnimation() {
  if (!Shine) return;
  engine::Color c = Shine->color();
  c.a = 0;
  Shine->set_color(c);
  // Two yoyo loops take the alpha from 0 to 0.45 and back, so the shine is invisible again after
  // 1.2 s.
  CachedDigTween(engine::DOFade(Shine, 0.45f, 0.6f).SetLoops(2, engine::LoopType::Yoyo));
}

void FlopItem::PlayLightRingAnimation() {
  if (Icon) {
    engine::RectTransform* icon = Icon->transform();
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(engine::DOScale(icon, 1.2f, 0.2f)).Append(engine::DOScale(icon, 1, 0.2f));
    CachedDigTween(std::move(seq));
  }
  if (Shine) {
    // Ends a fade still running on this image, since two tweens would fight over its alpha. The
    // new one repeats until OnClose clears the cache.
    engine::Tweens::Kill(Shine);
    CachedDigTween(engine::DOFade(Shine, 0.6f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo));
  }
}

void FlopItem::PlayIconScaleAnimation(float prevScale, float nextScale, float prevDuration, float nextDuration) {
  if (!Icon) return;
  engine::RectTransform* icon = Icon->transform();
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOScale(icon, prevScale, prevDuration)).Append(engine::DOScale(icon, nextScale, nextDuration));
  CachedDigTween(std::move(seq));
}

// ------------------------------------------------------------------ bars

void RewardItem::PlaySelectAnimation() {
  if (GoldIcon) GoldIcon->set_color(engine::Color::White());
  if (image) image->set_color(engine::Color::White());
  if (P1) P1->Play();
}

void RewardBar::AddProgression(FlopItem* card) {
  // A full bar takes no more cards. The index moves on even where a slot is null, so it keeps step
  // with the list of cards.
  if (_index >= SlotCount()) return;
  _inEnableFlopItems.push_back(card);
  if (RewardItem* slot = items[static_cast<std::size_t>(_index)]) slot->PlaySelectAnimation();
  ++_index;
}

void RewardBar::DoCompleteCallBack() {
  // Runs from a copy, so an action may change the list it is called from.
  const std::vector<CompleteAction> actions = _action;
  for (const auto& action : actions)
    if (action) action(*this, _inEnableFlopItems);
}

void RewardBar::PlayCompleteAnimation(std::function<void()> callback) {
  if (RewardBarBackground) RewardBarBackground->gameObject()->SetActive(true);
  if (ParticleEffect) ParticleEffect->Play();
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOScale(transform(), 1.3f, 0.8f)).Append(engine::DOScale(transform(), 1.2f, 0.2f));
  // The callback is part of the sequence: it comes after 0.8 + 0.2 = 1 s, and clearing the tween
  // cache before then drops it.
  if (callback) seq.AppendCallback(std::move(callback));
  CachedDigTween(std::move(seq));
}

void RewardBar::SetRewardBarText(const std::string& text) {
  if (ValueText) ValueText->set_text(text);
}

void RewardBar::SetFontColor(engine::Color color) {
  if (ValueText) ValueText->set_color(color);
}

// ------------------------------------------------------------------ template

engine::GameObject* UIAdvTreasureDig::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvTreasureDig>();
  root.Child("Mask", [](UINode& m) { m.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.85f}); });
  root.Child("Title", [](UINode& t) {
    t.At(0, 800)
        .Size(900, 110)
        .LocText("挖宝", 72)
        .BestFit(32, 72)
        .Bold()
        .TextColor({0.98f, 0.8f, 0.3f, 1})
        .NoRaycast();
  });
  // The bars: one row per kind, gold at the top.
  for (int k = 2; k >= 0; --k) {
    root.Child("RewardBar" + std::to_string(k), [&](UINode& b) {
      const int slots = kSlots[static_cast<std::size_t>(k)];
      // Rows are 130 apart: kind 2 at 640, kind 1 at 510 and kind 0 at 380.
      b.At(0, 640 - static_cast<float>(2 - k) * 130).Size(960, 112);
      auto* bar = b.Add<RewardBar>();
      bar->flopItemType = static_cast<EFlopItemType>(k);
      b.Child("RewardBarBackground", [&](UINode& g) {
        g.Stretch(-8, -8, -8, -8)
            .Image()
            .Color({0.98f, 0.8f, 0.3f, 0.9f})
            .NoRaycast()
            .Active(false)
            .Bind(bar->RewardBarBackground);
      });
      b.Child("Body", [](UINode& g) { g.Stretch().Image().Color({0.16f, 0.14f, 0.22f, 1}).NoRaycast(); });
      b.Child("ValueText", [&](UINode& t) {
        t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(340, 90);
        // The gold bar shows its prize, written at opening; the others their name.
        if (static_cast<EFlopItemType>(k) == EFlopItemType::Gold) t.Text("", 38, engine::ui::TextAnchor::MiddleLeft);
        else t.LocText(kBarKeys[static_cast<std::size_t>(k)], 38, engine::ui::TextAnchor::MiddleLeft);
        t.TextColor(engine::Color::White()).BestFit(18, 38).Bold().NoRaycast().Bind(bar->ValueText);
      });
      for (int i = 0; i < slots; ++i)
        b.Child("Slot" + std::to_string(i), [&](UINode& s) {
          // Slots are placed back from the right edge, 104 apart and 92 wide. A bar with three
          // slots would have them at -228, -124 and -20, so filling runs from left to right.
          s.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20 - static_cast<float>(slots - 1 - i) * 104, 0).Size(92, 92);
          s.Image().Color(kDim).NoRaycast();
          auto* slot = s.Add<RewardItem>();
          slot->image = s.Get<engine::ui::Image>();
          s.Child("GoldIcon", [&](UINode& g) {
            g.Stretch(10, 10, 10, 10)
                .Image(kIconSprites[static_cast<std::size_t>(k)])
                .Color(kDim)
                .NoRaycast()
                .Bind(slot->GoldIcon);
          });
          s.Child("P1", [&](UINode& p) {
            p.Size(10, 10);
            slot->P1 = p.Add<engine::fx::ParticleEffect>();
          });
          bar->items.push_back(slot);
        });
      b.Child("ParticleEffect", [&](UINode& p) {
        p.Size(10, 10);
        bar->ParticleEffect = p.Add<engine::fx::ParticleEffect>();
        bar->ParticleEffect->set_color({0.98f, 0.8f, 0.3f, 1});
      });
      panel->rewardBars[static_cast<std::size_t>(k)] = bar;
    });
  }
  root.Child("Board", [&](UINode& board) {
    const float w = kColumns * kCardW + (kColumns - 1) * kCardGap;
    // Rounds up so that a part-filled last row still gets its height: 9 cards in 4 columns would
    // give (9 + 3) / 4 = 3 rows.
    const int rows = (kCards + kColumns - 1) / kColumns;
    const float h = static_cast<float>(rows) * kCardH + static_cast<float>(rows - 1) * kCardGap;
    board.At(0, -300).Size(w, h).Grid({kCardW, kCardH}, {kCardGap, kCardGap});
    auto* layout = board.Get<engine::ui::GridLayoutGroup>();
    layout->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->set_constraintCount(kColumns);
    for (int i = 0; i < kCards; ++i)
      board.Child("FlopItem" + std::to_string(i), [&](UINode& c) {
        c.Size(kCardW, kCardH);
        auto* card = c.Add<FlopItem>();
        card->flopSprite = engine::SpriteLibrary::Get(kFrontSprite);
        for (std::size_t k = 0; k < card->iconSpriteArray.size(); ++k)
          card->iconSpriteArray[k] = engine::SpriteLibrary::Get(kIconSprites[k]);
        c.Child("BackContainer", [&](UINode& b) {
          // Image and button share this node. Icon and Shine lie over it but take no raycasts, so
          // a press on them still reaches the card.
          b.Stretch().Image(kBackSprite).Color(kBackTint).Button().Bind(card->BackContainer).Bind(card->button);
        });
        c.Child("Icon",
                [&](UINode& n) { n.Size(150, 150).Image(kIconSprites[0]).NoRaycast().Active(false).Bind(card->Icon); });
        c.Child("Shine", [&](UINode& n) {
          n.Stretch().Image().Color({1, 0.95f, 0.7f, 0}).NoRaycast().Bind(card->Shine);
        });
        c.Child("P1", [&](UINode& p) {
          p.Size(10, 10);
          card->P1 = p.Add<engine::fx::ParticleEffect>();
          card->P1->set_color({0.98f, 0.8f, 0.3f, 1});
        });
        panel->flopItems.push_back(card);
      });
  });
  root.Child("ClickMask", [&](UINode& m) {
    // Invisible but still a raycast target, and the last child of the root, so once active it
    // catches presses meant for the cards.
    m.Stretch().Image().Color({0, 0, 0, 0}).Active(false).Bind(panel->ClickMask);
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

int UIAdvTreasureDig::CountOf(EFlopItemType type) const {
  return static_cast<int>(
      std::count_if(flopItems.begin(), flopItems.end(), [type](const FlopItem* c) { return c && c->Type() == type; }));
}

bool UIAdvTreasureDig::Play(std::function<void(std::shared_ptr<RewardData>)> result) {
  auto record = std::make_shared<UIAdvTreasureDigData>();
  record->CallBack = std::move(result);
  UIManager* ui = GameEntry::UI();
  return ui && ui->OpenUI<UIAdvTreasureDig>(UILevel::PopUI, std::move(record));
}

void UIAdvTreasureDig::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
}

void UIAdvTreasureDig::Init() {
  DataManager* tables = GameEntry::Data();
  const float bonus = 1 + MiniGames::AccountAttribute(AttributeID::宝藏金币获取额) / 100;
  for (int k = 0; k < 3; ++k) {
    // The kind is added to the first coin entry, so the three entries must be consecutive in
    // CoinID and follow the order of the kinds.
    const auto source = static_cast<CoinID>(static_cast<int>(CoinID::亚瑟王的宝藏1档) + k);
    const int coin = tables ? static_cast<int>(tables->GetCoinValue(source)) : 0;
    // The cast drops the fraction: 333 coins with a bonus factor of 1.25 make 416.25, stored as
    // 416. The gold bar's text and Award read this same array, so the amount shown is the amount
    // paid.
    rewardArrays[static_cast<std::size_t>(k)] = static_cast<int>(static_cast<float>(coin) * bonus);
  }

  for (FlopItem* card : flopItems) {
    card->AddClickEvent([this, card] { OnCardTap(card); });
    card->AddOnFlopEvent([this, card] { OnCardTurned(card); });
  }
  for (RewardBar* bar : rewardBars)
    if (bar)
      bar->OnCompleteCallBack([this](RewardBar& b, const std::vector<FlopItem*>& cards) { OnBarComplete(b, cards); });

  std::vector<int> order(flopItems.size());
  std::iota(order.begin(), order.end(), 0);
  RandomHelper::Shuffle(order);
  // The counter walks the quotas while order[i] picks a random card, so each card gets one kind
  // and the totals stay exact. With quotas of 3 gold and 4 big, steps 0 to 2 deal gold, 3 to 6
  // big, and the rest small.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto n = static_cast<int>(i);
    const EFlopItemType type = n < goldCount                      ? EFlopItemType::Gold
                               : n < goldCount + bigTreasureCount ? EFlopItemType::BigTreasure
                                                                  : EFlopItemType::SmallTreasure;
    flopItems[static_cast<std::size_t>(order[i])]->ChangeType(type);
  }
  // A bar with more slots than cards of its kind could never complete.
  for (RewardBar* bar : rewardBars)
    if (bar && bar->SlotCount() > CountOf(bar->flopItemType))
      engine::log::Errorf("挖宝奖励条{}有{}格,牌只有{}张", static_cast<int>(bar->flopItemType), bar->SlotCount(),
                          CountOf(bar->flopItemType));

  if (RewardBar* gold = rewardBars[FlopKindIndex(EFlopItemType::Gold)])
    gold->SetRewardBarText(
        fmt::format("{} x{}", UtilExtension::AsLocalization("金币"), rewardArrays[FlopKindIndex(EFlopItemType::Gold)]));
  for (FlopItem* card : flopItems) card->PlayFlowLightAnimation();
  // Automatic play starts only when no UIBattleScene is open; otherwise the board waits for the
  // player.
  if (!GameEntry::UI()->GetUI<UIBattleScene>()) auto_ = engine::StartRoutine(this, AutoPlay());
}

// ------------------------------------------------------------------ turning

void UIAdvTreasureDig::OnCardTap(FlopItem* card) {
  // Once a bar is full, further taps are refused even though cards may still be turning. ClickMask
  // stops presses, but AutoPlay calls the card directly and is stopped here.
  if (complete_) return;
  // Each accepted tap moves the automatic deadline. A tap by hand grants autoTimeSecond, one made
  // by AutoPlay grants autoFlotTime.
  _targetAutoTime = engine::Time::unscaledTime() + (_isAuto ? autoFlotTime : autoTimeSecond);
  card->PlayFlopAnimation();
  RewardBar* bar = rewardBars[FlopKindIndex(card->Type())];
  if (!bar) return;
  bar->AddProgression(card);
  bar->used += 1;
  // Counting at the tap lets just one bar fill, however many cards are in mid-turn.
  if (bar->used == bar->SlotCount()) {
    complete_ = true;
    if (ClickMask) ClickMask->SetActive(true);
  }
}

void UIAdvTreasureDig::OnCardTurned(FlopItem* card) {
  RewardBar* bar = rewardBars[FlopKindIndex(card->Type())];
  if (!bar || bar->used != bar->SlotCount()) return;
  // Moves the count past the slot total so that the win fires once. In a bar of 3, the third tap
  // makes it 3, the first turn to end after that makes it 4, and other cards of the kind then fail
  // the test above.
  bar->used += 1;
  // Lets the AutoPlay loop run out, even while it is waiting for its deadline.
  _inRun = false;
  bar->DoCompleteCallBack();
}

void UIAdvTreasureDig::OnBarComplete(RewardBar& bar, const std::vector<FlopItem*>& cards) {
  won_ = static_cast<int>(bar.flopItemType);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    FlopItem* card = cards[i];
    card->PlayLightRingAnimation();
    if (i + 1 < cards.size()) {
      card->PlayIconScaleAnimation(1.4f, 1.2f, 0.5f, 0.2f);
    } else {
      // The last tapped card may still be finishing its own turn, so its pulse starts later and is
      // shorter. Both kinds end together: 0.5 + 0.2 = 0.7 s for the others and 0.25 + 0.25 + 0.2 =
      // 0.7 s here.
      BehaviourExtend::WaitToPlayByRoutineNoScale(
          this, [card] { card->PlayIconScaleAnimation(1.4f, 1.2f, 0.25f, 0.2f); }, 0.25f);
    }
  }
  bar.SetFontColor(ColorHelper::FromHex("#310D0F"));
  // The kind is captured by value for the delayed call, which comes 0.1 s after the bar's
  // animation.
  const int kind = won_;
  bar.PlayCompleteAnimation([this, kind] {
    BehaviourExtend::WaitToPlayByRoutineNoScale(
        this, [this, kind] { Award(kind); }, 0.1f);
  });
}

void UIAdvTreasureDig::Award(int kind) {
  const int prize = rewardArrays[static_cast<std::size_t>(kind)];
  RewardData gold = MiniGames::GoldReward(prize);
  gold.QualityLv = 1;
  // The pop-up may call back after the panel is gone, so its callbacks go through a weak handle.
  engine::Weak<UIAdvTreasureDig> self(this);
  UIReward::ToShow(
      gold,
      [self, prize] {
        UIAdvTreasureDig* panel = self.Get();
        if (!panel) return;
        engine::log::Infof("玩家获取奖励:{}", prize);
        // OnClose reports this field, so it has to be set before the pop-up's closing closes the
        // panel.
        panel->goldValue = prize;
        engine::Weak<UIReward> shown(GameEntry::UI()->GetUI<UIReward>());
        BehaviourExtend::WaitToPlayByRoutine(
            panel,
            [shown] {
              if (UIReward* p = shown.Get()) GameEntry::UI()->CloseUI(p);
            },
            panel->autoTimeSecond);
      },
      [self] {
        engine::log::Infof("关闭奖励面板");
        if (UIAdvTreasureDig* panel = self.Get()) GameEntry::UI()->CloseUI(panel);
      });
}

engine::Routine UIAdvTreasureDig::AutoPlay() {
  _targetAutoTime = engine::Time::unscaledTime() + autoTimeSecond;
  // A private copy to draw from, so that flopItems keeps its full set of cards.
  std::vector<FlopItem*> candidates = flopItems;
  _inRun = true;
  while (_inRun && !candidates.empty()) {
    // The deadline is read again on each pass, so a tap by hand during the wait prolongs it.
    while (_inRun && engine::Time::unscaledTime() < _targetAutoTime) {
      if (autoTimeInterval > 0) co_await engine::WaitRealSeconds(autoTimeInterval);
      else co_await engine::NextFrame();
    }
    // The wait also ends when a bar completes or the panel closes, and no card may be turned then.
    if (!_inRun) break;
    // Set here as well as in OnCardTap, because a card the player has already turned ignores the
    // invoke. Without this line the loop would go on to the next pick with no wait.
    _targetAutoTime = engine::Time::unscaledTime() + autoFlotTime;
    const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
    FlopItem* card = candidates[pick];
    // The flag needs to hold only during the call, since OnCardTap runs inside ButtonInvoke and
    // reads it there.
    _isAuto = true;
    card->ButtonInvoke();
    _isAuto = false;
    // The card leaves the pool whether or not the invoke had an effect, so the loop ends after at
    // most one round per card.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

// ------------------------------------------------------------------ closing

void UIAdvTreasureDig::OnClose() {
  // Cleared first, so that no animation callback, such as the one leading to Award, follows the
  // close.
  TweenCacheHelper::ClearTypeCache<UIAdvTreasureDig>();
  auto_.Stop();
  _inRun = false;
  auto reward = std::make_shared<RewardData>(MiniGames::GoldReward(goldValue));
  // Reported once, however often the panel is closed.
  std::function<void(std::shared_ptr<RewardData>)> callback = std::move(Data()->CallBack);
  // Emptied before the call, because a moved-from std::function has no guaranteed state and the
  // callback might close the panel again.
  Data()->CallBack = nullptr;
  if (callback) callback(std::move(reward));
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
