/*
 * Runs a prize wheel with one free spin and, after an advert, a second one. Two state fields drive
 * it: a tap sets the present state and the one to follow, the ring carries its light to a slot,
 * and that slot's win animation calls OnSlotWon, which deals with the prize and moves the state
 * on. Ring positions and slot indexes are separate numberings joined by _intMap, so a position
 * from _canSelectList must be mapped before it indexes items. The spin button answers one tap
 * twice, at once to start the spin and after its press animation to change its look. Stat prizes
 * are applied when won, skill prizes when their pop-up closes.
 */
#include "run/merchant/ui_slot_machine.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "run/merchant/merchant_common.h"
#include "run/minigames/minigame_common.h"
#include "run/minigames/minigame_layout.h"
#include "run/run_ui_helpers.h"
#include "run/skills/skill_pick.h"

namespace Ostrel {

namespace {

using UI::UISlotMachine::BackButton;
using UI::UISlotMachine::HpBar;
using UI::UISlotMachine::ItemsContainer;
using UI::UISlotMachine::SlotMachineItem;
using SlotSpinButton = UI::UISlotMachine::SpinButton;
using EColor = ColorHelper::EColorType;

using run_ui::IconSprite;
using run_ui::Localized;

// The machine's and its prizes' card: the angel plate in that colour, the
// pop-up's own title and buttons.
PopupFrameSpec AngelCard(float width, float height, engine::Color color) {
  return PopupFrameSpec(width, height)
      .Card("Background")
      .Sprite("Img_angel_bg")
      .CardColor(color)
      .NoInset()
      .NoTitle()
      .NoClose();
}

void Sound(std::string_view name) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(name);
}

// Rewrites the alpha alone and keeps the image's present red, green and blue.
void SetAlpha(engine::ui::Image* image, float a) {
  if (!image) return;
  engine::Color c = image->color();
  c.a = a;
  image->set_color(c);
}

// One stat slot: its icon, its text and what it does to the hero.
struct StatSlot {
  // Index into the ring's items, not a position along the light's path.
  int slot;
  std::string_view icon;
};
constexpr StatSlot kStatSlots[] = {
    {2, "Img_goty_hpmax"}, {6, "Img_goty_def1"}, {10, "Img_goty_hp"}, {11, "Img_goty_atk1"}};

// Yields an empty view for a slot that is not in the table.
std::string_view StatIcon(int slot) {
  for (const StatSlot& s : kStatSlots)
    if (s.slot == slot) return s.icon;
  return {};
}

constexpr float kSlotSize = 150;
constexpr float kSlotGap = 12;

// Slot i's place on the ring: six across the top (0..5), then the ring turns
// down the right side and back along the bottom (11..6 read right to left).
engine::Vec2 SlotPosition(int slot) {
  // Slots are 162 apart, so a row of six runs from -405 to 405 around the centre. Slot 0 lands at
  // (-405, 324), slot 5 at (405, 324), slot 6 at (-405, -32.4) and slot 11 at (405, -32.4).
  const float step = kSlotSize + kSlotGap;
  const float left = -2.5f * step;
  if (slot <= 5) return {left + step * static_cast<float>(slot), 2 * step};
  return {left + step * static_cast<float>(slot - 6), -0.2f * step};
}

}  // namespace

// ------------------------------------------------------------------ slots

void SlotMachineItem::SetQuality(int quality) {
  // Quality 0 is the stat colour and 1 to 3 are the skill colours; a value outside 0 to 3 leaves
  // the plate as it is.
  if (image && quality >= 0 && quality < 4) image->set_color(qualitySpriteArray[static_cast<std::size_t>(quality)]);
}

void SlotMachineItem::SetIcon(const engine::gfx::Sprite* sprite) {
  if (Icon) Icon->set_sprite(sprite);
}

// Restarts the effect from the beginning and drops a fade still running. Without the kill, a
// fade-out from the light's last visit would pull the highlight down while this one raises it.
void SlotMachineItem::StartLight() {
  if (ParticleEffect) {
    ParticleEffect->Stop(true, true);
    ParticleEffect->Play();
  }
  if (HighLight) {
    engine::DOKill(HighLight);
    engine::DOFade(HighLight, 1, 0.2f);
  }
}

// Fades from whatever alpha was reached. When the light passes in under 0.2 seconds the highlight
// has not fully risen, and it sinks from there.
void SlotMachineItem::StopLight() {
  if (ParticleEffect) ParticleEffect->Stop();
  if (HighLight) {
    engine::DOKill(HighLight);
    engine::DOFade(HighLight, 0, 0.2f);
  }
}

// Shows the flash for 0.4 seconds, then pulses the slot for four steps of 0.2, so the win is
// reported 1.2 seconds after the call. The spin itself is over by then, but the panel's state does
// not move on until the report.
void SlotMachineItem::PlayWin() {
  if (Exposure) Exposure->SetActive(true);
  BehaviourExtend::WaitToPlayByRoutine(
      this,
      [this] {
        if (ParticleEffect) ParticleEffect->Stop(true, true);
        engine::Tween seq = engine::Tweens::Sequence();
        for (float s : {1.3f, 1.0f, 1.3f, 1.0f}) seq.Append(engine::DOScale(transform(), s, 0.2f));
        seq.OnComplete([this] {
          if (ParticleEffect) ParticleEffect->Stop();
          if (Exposure) Exposure->SetActive(false);
          // Stays on as the mark of a prize already taken; nothing in the slot's own methods turns
          // it off again.
          if (IsSelect) IsSelect->SetActive(true);
          // The actions may close the panel: run a copy.
          std::vector<std::function<void()>> actions = _onSelectCompleteAction;
          for (auto& action : actions)
            if (action) action();
        });
        TweenCacheHelper::AsTypeCache<SlotMachineItem>(seq);
      },
      0.4f);
}

// The highlight's fades are not put in the type cache, so they need a kill of their own beside the
// cache clear.
void SlotMachineItem::OnDestroy() {
  engine::DOKill(transform());
  if (HighLight) engine::DOKill(HighLight);
  TweenCacheHelper::ClearTypeCache<SlotMachineItem>();
  _onSelectCompleteAction.clear();
}

// ------------------------------------------------------------------ ring

void ItemsContainer::MoveLight(int v) {
  // The spin tween counts on past the end of the ring, and the remainder turns that count into a
  // position: with 12 slots, 38 becomes 2.
  v %= kCount;
  // The tween can report the same whole number on several frames; leaving here keeps the light
  // from restarting and _steps from counting them.
  if (v == _nowIndex) return;
  // The old slot is looked up before _nowIndex is overwritten, otherwise its light would stay on.
  if (SlotMachineItem* old = items[static_cast<std::size_t>(_intMap[static_cast<std::size_t>(_nowIndex)])])
    old->StopLight();
  _nowIndex = v;
  ++_steps;
  if (SlotMachineItem* now = items[static_cast<std::size_t>(_intMap[static_cast<std::size_t>(v)])]) now->StartLight();
}

// Spins the light from its present position to target, adding full laps, and plays the win on the
// slot where it stops. target is a ring position. One that is no longer open is replaced by a
// random open one, and with none open the call does nothing.
void ItemsContainer::PlayAnimationOfSelect(int target, int laps, float duration) {
  if (_canSelectList.empty()) return;
  if (std::find(_canSelectList.begin(), _canSelectList.end(), target) == _canSelectList.end()) {
    engine::log::Errorf("索引{}不在未选取的索引列表中,之后将会随机在未选取的索引选取", target);
    target = _canSelectList[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(_canSelectList.size())))];
  }
  Sound("YX_rotate");
  engine::log::Infof("预期选择的索引:{}---当前的索引:{}", target, _nowIndex);
  // Taken off the list before the light moves, so a position can be won just once until Init fills
  // the list again.
  std::erase(_canSelectList, target);
  // With no full laps, a target behind the light would make the count run backwards, so one lap is
  // added. From position 9 to target 2 the end becomes 2 + 12 = 14, which MoveLight turns into 2.
  // With one lap or more the end is already ahead of the light.
  const int extra = laps == 0 && target < _nowIndex ? 1 : 0;
  const int end = target + kCount * (laps + extra);
  // The tween's running count, owned jointly by getter and setter because both outlive this
  // function. It is kept apart from _nowIndex, which wraps at the end of the ring while this
  // number must go on rising.
  auto value = std::make_shared<int>(_nowIndex);
  engine::Tween spin = engine::Tweens::To([value] { return *value; },
                                          [this, value](int v) {
                                            *value = v;
                                            MoveLight(v);
                                          },
                                          end, duration);
  spin.SetEase(curve).OnComplete([this] {
    // _nowIndex already holds the winning position, since the last MoveLight reduced the end value
    // to it. It still has to go through _intMap to find the slot.
    SlotMachineItem* won = items[static_cast<std::size_t>(_intMap[static_cast<std::size_t>(_nowIndex)])];
    engine::log::Infof("此次选择的索引:{}", _nowIndex);
    if (!won) return;
    // Drawn after its siblings, so that the pulse to 1.3 is not covered by the neighbouring slots.
    // Slots have fixed positions, so the new order moves none of them.
    won->transform()->SetAsLastSibling();
    won->PlayWin();
  });
  TweenCacheHelper::AsTypeCache<ItemsContainer>(spin);
}

void ItemsContainer::OnDestroy() { TweenCacheHelper::ClearTypeCache<UI::UISlotMachine::ItemsContainer>(); }

// ------------------------------------------------------------------ hp bar

void HpBar::Show(float value) {
  // A maximum of zero gives an empty bar instead of a division by zero, and a value above the
  // maximum shows as full. For 150 of 200 the texts follow a ratio of 0.75 and a mask 692 wide
  // shrinks to 519.
  const float ratio = maxValue > 0 ? std::min(value / maxValue, 1.0f) : 0;
  if (HpRatio) HpRatio->set_text(fmt::format("{:.0f}%", ratio * 100));
  if (HpValue)
    HpValue->set_text(UtilExtension::float2String(std::min(value, maxValue)) + "/" +
                      UtilExtension::float2String(maxValue));
  if (HpValueBarMask) {
    // The mask's right edge pulled in by the missing part.
    engine::Vec2 size = HpValueBarMask->sizeDelta();
    size.x = ratio * maskWidth;
    HpValueBarMask->set_sizeDelta(size);
  }
}

// Sets the bar at once, without counting. It also gives PlayValueChangeAnimation its starting
// value and the maximum it draws against.
void HpBar::SetData(float now, float max) {
  nowValue = now;
  maxValue = max;
  Show(now);
}

// Pulses the bar while the number counts from nowValue to target. The target may lie above
// maxValue: Show caps what is drawn, while nowValue keeps the uncapped figure.
void HpBar::PlayValueChangeAnimation(float target) {
  engine::Tween pulse = engine::Tweens::Sequence();
  pulse.Append(engine::DOScale(transform(), 1.3f, 0.2f)).Append(engine::DOScale(transform(), 1, 0.2f));
  TweenCacheHelper::AsTypeCache<HpBar>(pulse);
  // nowValue is written on each step, so a later animation starts from the figure reached so far.
  TweenCacheHelper::AsTypeCache<HpBar>(engine::Tweens::To([this] { return nowValue; },
                                                          [this](float v) {
                                                            nowValue = v;
                                                            Show(v);
                                                          },
                                                          target, duration));
}

void HpBar::OnDestroy() {
  engine::DOKill(transform());
  TweenCacheHelper::ClearTypeCache<UI::UISlotMachine::HpBar>();
}

// ------------------------------------------------------------------ buttons

void SlotSpinButton::ChangeButtonState(SpinButtonType type) {
  // Lifts the body back to its rest height, since Press leaves it 5 units down.
  if (ButtonBody) {
    engine::Vec3 p = ButtonBody->transform()->localPosition();
    p.y = 0;
    ButtonBody->transform()->set_localPosition(p);
    if (auto* face = ButtonBody->gameObject()->GetComponent<engine::ui::Image>())
      face->set_color(buttonSprites[type == SpinButtonType::Back ? 1 : 0]);
  }
  // Sets the shade directly to the value for the state, which also clears the shade that Press
  // faded in when the button becomes usable again.
  SetAlpha(ButtonBodyMask, type == SpinButtonType::Spinning ? 0.5f : 0);
  if (LoadingText) LoadingText->gameObject()->SetActive(type == SpinButtonType::Spinning);
  // The two panels exclude each other: the advert offer has its own texts, and the other states
  // share DefaultText.
  if (SpendPanel) SpendPanel->SetActive(type == SpinButtonType::SpinSpend);
  if (DefaultPanel) DefaultPanel->SetActive(type != SpinButtonType::SpinSpend);
  if (DefaultText) DefaultText->set_text(Localized(type == SpinButtonType::Back ? "返回" : "转动"));
  // Entering a state other than Spinning is what makes the button usable again after Press locked
  // it.
  canClick = type != SpinButtonType::Spinning;
}

// canClick is tested at the time of the tap, not when the action is registered, so one
// registration serves the button's whole life.
void SlotSpinButton::AddClickEvent(std::function<void()> action) {
  if (!ButtonBody) return;
  ButtonBody->onClick().AddListener([this, action = std::move(action)] {
    if (canClick && action) action();
  });
}

// These actions run when the press movement ends, 0.4 seconds after the tap, unlike those of
// AddClickEvent.
void SlotSpinButton::AddButtonDownEndEvent(std::function<void()> action) { _action.push_back(std::move(action)); }

void SlotSpinButton::SetCostHpValue(float value) {
  if (SpendSpinText)
    SpendSpinText->set_text(Localized("花费") + UtilExtension::float2String(value) + Localized("生命力"));
}

// Locks the button, shades it and moves it down to -10 and back to -5. It stays locked and sunk
// until ChangeButtonState is called, so a caller that never gets there leaves a dead button.
void SlotSpinButton::Press() {
  if (!canClick || !ButtonBody) return;
  canClick = false;
  if (ButtonBodyMask) TweenCacheHelper::AsTypeCache<SpinButton>(engine::DOFade(ButtonBodyMask, 0.5f, 0.2f));
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOLocalMoveY(ButtonBody->transform(), -10, 0.2f))
      .Append(engine::DOLocalMoveY(ButtonBody->transform(), -5, 0.2f))
      .OnComplete([this] {
        // Runs a copy, so that an action which changes the list does not disturb the loop.
        std::vector<std::function<void()>> actions = _action;
        for (auto& action : actions)
          if (action) action();
      });
  TweenCacheHelper::AsTypeCache<SpinButton>(seq);
}

void SlotSpinButton::OnDestroy() {
  if (ButtonBodyMask) engine::DOKill(ButtonBodyMask);
  if (ButtonBody) {
    engine::DOKill(ButtonBody->transform());
    ButtonBody->onClick().RemoveAllListeners();
  }
  TweenCacheHelper::ClearTypeCache<UI::UISlotMachine::SpinButton>();
}

// Kills a slide still running the other way, then accepts taps once the button has arrived, not
// while it is moving.
void BackButton::PlayEnterAnimation() {
  engine::DOKill(transform());
  TweenCacheHelper::AsTypeCache<BackButton>(
      engine::DOAnchorPosX(transform(), kInX, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([this] {
        _canClick = true;
      }));
}

void BackButton::PlayExitAnimation() {
  // Taps are refused from the start of the slide, so the panel cannot be closed through a button
  // on its way out.
  _canClick = false;
  engine::DOKill(transform());
  TweenCacheHelper::AsTypeCache<BackButton>(engine::DOAnchorPosX(transform(), kOutX, 0.2f));
}

void BackButton::AddClickEvent(std::function<void()> action) {
  if (!button) return;
  button->onClick().AddListener([this, action = std::move(action)] {
    if (_canClick && action) action();
  });
}

void BackButton::OnDestroy() {
  engine::DOKill(transform());
  TweenCacheHelper::ClearTypeCache<UI::UISlotMachine::BackButton>();
  if (button) button->onClick().RemoveAllListeners();
}

// ------------------------------------------------------------------ template

UISlotMachineData::UISlotMachineData() : CharacterBase(Merchant::SceneHero()) {}

bool UISlotMachine::IsStatSlot(int slot) {
  return std::find(kStatSlots.begin(), kStatSlots.end(), slot) != kStatSlots.end();
}

engine::GameObject* UISlotMachine::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISlotMachine>();
  auto frame = PopupFrame::Build(root, panel, AngelCard(1040, 1500, {0.2f, 0.14f, 0.3f, 1}).At(0, 60));
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("Title", [](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -40)
          .Size(1000, 110)
          .LocText("幸运转盘", 72)
          .Bold()
          .BestFit(32, 72)
          .TextColor({1, 0.9f, 0.5f, 1})
          .NoRaycast();
    });
    bg.Child("ItemsContainer", [&](UINode& ring) {
      ring.At(0, 120).Size(1100, 600);
      auto* container = ring.Add<UI::UISlotMachine::ItemsContainer>();
      container->curve = Merchant::Curve("SlotMachineSpin");
      for (int i = 0; i < ItemsContainer::kCount; ++i) {
        ring.Child(fmt::format("Item{}", i), [&](UINode& s) {
          const engine::Vec2 at = SlotPosition(i);
          auto* item = s.Add<SlotMachineItem>();
          // The image made here is what SetQuality tints later; the colour applied below is just
          // the look before FillSkills runs.
          s.At(at.x, at.y).Size(kSlotSize, kSlotSize).Image().Bind(item->image);
          // Stat slots blue; Normal, Legend and Myth skills in their quality's colour.
          item->qualitySpriteArray = {engine::Color{0.3f, 0.5f, 0.85f, 1}, ColorHelper::FromColor(EColor::ItemCommon),
                                      ColorHelper::FromColor(EColor::ItemLegendary),
                                      ColorHelper::FromColor(EColor::ItemMythic)};
          s.Color(item->qualitySpriteArray[0]);
          // Starts fully transparent and reaches 14 beyond the plate. StartLight and StopLight
          // change nothing but its alpha, so it stays active throughout.
          s.Child("HighLight", [&](UINode& h) {
            h.Stretch(-14, -14, -14, -14).Image().Color({1, 0.95f, 0.5f, 0}).NoRaycast().Bind(item->HighLight);
          });
          s.Child("Icon", [&](UINode& c) { c.Stretch(18, 18, 18, 18).Image().NoRaycast().Bind(item->Icon); });
          // Inactive until PlayWin turns it on for the win animation.
          s.Child("Exposure", [&](UINode& e) {
            e.Stretch(-24, -24, -24, -24).Image().Color({1, 1, 0.85f, 0.7f}).NoRaycast().Active(false);
            item->Exposure = e.go();
          });
          s.Child("IsSelect", [&](UINode& e) {
            e.Stretch().Image().Color({0, 0, 0, 0.55f}).NoRaycast().Active(false);
            e.Child("Tick", [](UINode& t) { t.Stretch().Text("✓", 96).TextColor({0.5f, 1, 0.5f, 1}).NoRaycast(); });
            item->IsSelect = e.go();
          });
          item->ParticleEffect = MiniGameLayout::Effect(s, "ParticleEffect", {1, 0.9f, 0.4f, 1});
          // Stored by slot index, the same index that SlotPosition, skillDataArray and OnSlotWon
          // use.
          container->items[static_cast<std::size_t>(i)] = item;
        });
      }
      panel->ItemsContainer = container;
    });
    bg.Child("DesText", [&](UINode& d) {
      d.At(0, -260)
          .Size(1000, 90)
          .Text("", 44)
          .BestFit(22, 44)
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Bind(panel->DesText);
    });
    bg.Child("HpBar", [&](UINode& h) {
      h.At(0, -370).Size(700, 56).Image().Color({0.1f, 0.05f, 0.05f, 1});
      auto* bar = h.Add<UI::UISlotMachine::HpBar>();
      // The mask's width at full health, 4 less than the bar on each side. Show multiplies it by
      // the ratio, so it has to match the size the mask is built with.
      bar->maskWidth = 692;
      h.Child("HpValueBarMask", [&](UINode& m) {
        // Anchored and pivoted on its left edge, so changing the width alone moves the right edge
        // and leaves the start of the bar in place.
        m.Anchor(0, 0.5f).Pivot(0, 0.5f).At(4, 0).Size(bar->maskWidth, 48).Bind(bar->HpValueBarMask);
        m.Child("HpValueBar", [&](UINode& v) { v.Stretch().Image().Color({0.85f, 0.2f, 0.2f, 1}).NoRaycast(); });
      });
      h.Child("HpValue", [&](UINode& t) {
        t.Stretch(20, 0, 0, 0)
            .Text("", 32, engine::ui::TextAnchor::MiddleLeft)
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(bar->HpValue);
      });
      h.Child("HpRatio", [&](UINode& t) {
        t.Stretch(0, 0, 20, 0)
            .Text("", 32, engine::ui::TextAnchor::MiddleRight)
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(bar->HpRatio);
      });
      panel->HpBar = bar;
    });
    bg.Child("SpinButton", [&](UINode& sb) {
      sb.At(0, -560).Size(420, 160);
      auto* spin = sb.Add<UI::UISlotMachine::SpinButton>();
      // Index 0 colours the spin states and index 1 the Back state, as ChangeButtonState picks
      // them.
      spin->buttonSprites = {engine::Color{0.78f, 0.48f, 0.09f, 1}, engine::Color{0.35f, 0.45f, 0.7f, 1}};
      sb.Child("ButtonBody", [&](UINode& body) {
        // Press moves this body and not its parent, so the rest position stays a local height of
        // 0.
        body.Size(420, 150).Image().Color(spin->buttonSprites[0]).Button().Bind(spin->ButtonBody);
        body.Child("DefaultPanel", [&](UINode& d) {
          d.Stretch();
          d.Child("DefaultText", [&](UINode& t) {
            t.Stretch()
                .Text("", 56)
                .Bold()
                .BestFit(24, 56)
                .TextColor(engine::Color::White())
                .NoRaycast()
                .Bind(spin->DefaultText);
          });
          spin->DefaultPanel = d.go();
        });
        body.Child("SpendPanel", [&](UINode& d) {
          d.Stretch();
          d.Child("ButtonDes", [&](UINode& t) {
            t.Stretch(0, 30, 0, 0)
                .Text("", 46)
                .Bold()
                .BestFit(22, 46)
                .TextColor(engine::Color::White())
                .NoRaycast()
                .Bind(spin->ButtonDes);
          });
          d.Child("SpendSpinText", [&](UINode& t) {
            t.Anchor(0.5f, 0)
                .Pivot(0.5f, 0)
                .At(0, 8)
                .Size(400, 40)
                .Text("📺", 28)
                .TextColor({1, 1, 1, 0.8f})
                .NoRaycast()
                .Bind(spin->SpendSpinText);
          });
          spin->SpendPanel = d.go();
        });
        body.Child("LoadingText", [&](UINode& t) {
          t.Anchor(0.5f, 0)
              .Pivot(0.5f, 0)
              .At(0, 4)
              .Size(400, 40)
              .LocText("旋转中", 28)
              .TextColor(engine::Color::White())
              .NoRaycast()
              .Bind(spin->LoadingText);
        });
        // The last child of the body, so it shades the captions too; without raycasts it does not
        // swallow the taps.
        body.Child("ButtonBodyMask", [&](UINode& m) {
          m.Stretch().Image().Color({0, 0, 0, 0}).NoRaycast().Bind(spin->ButtonBodyMask);
        });
      });
      panel->SpinButton = spin;
    });
  });
  // Hidden until the first spin slides it out; it slides in from the left edge.
  root.Child("BackButton", [&](UINode& b) {
    MiniGameLayout::CaptionButton(b, BackButton::kOutX, 110, "返回", {0.35f, 0.45f, 0.7f, 1});
    // Placed again after CaptionButton because the anchor moves to the lower left corner of the
    // screen, from which kOutX and kInX are then measured.
    b.Anchor(0, 0).Pivot(0.5f, 0.5f).At(BackButton::kOutX, 110).Size(240, 110).Active(false);
    auto* back = b.Add<UI::UISlotMachine::BackButton>();
    b.Bind(back->button);
    panel->BackButton = back;
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

void UISlotMachine::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  Init();
}

// Wires the slots and buttons, refills the open positions, draws the prizes and plays the
// entrance. Taps are held back twice until the entrance ends, by the button's interactable flag
// and by _canClick.
void UISlotMachine::Init() {
  _nowState = _nextState = SpinButtonType::Spin;
  _canClick = false;
  _won.clear();
  Sound("YX_dingding");
  if (SpinButton && SpinButton->ButtonBody) SpinButton->ButtonBody->set_interactable(false);

  if (ItemsContainer) {
    // i is a slot index, so OnSlotWon can use it for the stat table and skillDataArray without
    // going through _intMap.
    for (int i = 0; i < ItemsContainer::kCount; ++i)
      if (SlotMachineItem* item = ItemsContainer->items[static_cast<std::size_t>(i)])
        item->_onSelectCompleteAction.push_back([this, i] { OnSlotWon(i); });
  }
  if (SpinButton) {
    // Has to be registered ahead of Press. Press clears canClick, and this listener tests
    // canClick, so in the other order the tap would be refused.
    SpinButton->AddClickEvent([this] { OnSpinClick(); });
    // After the panel's own action, so the spin starts on the tap itself.
    if (SpinButton->ButtonBody) SpinButton->ButtonBody->onClick().AddListener([this] { SpinButton->Press(); });
    SpinButton->AddButtonDownEndEvent([this] { OnPressEnd(); });
  }
  if (BackButton) BackButton->AddClickEvent([this] { GameEntry::UI()->CloseUI(this); });

  if (ItemsContainer) {
    ItemsContainer->_canSelectList.clear();
    // These are ring positions, the numbering that _nowIndex uses.
    for (int p = 0; p < ItemsContainer::kCount; ++p) ItemsContainer->_canSelectList.push_back(p);
    ItemsContainer->_nowIndex = 0;
    ItemsContainer->_steps = 0;
    engine::Tween entrance = engine::Tweens::Sequence();
    // Brings the slots in by pairs, from 0 and 11, then 1 and 10, to 5 and 6, which covers the
    // twelve slots once. Their scale is set to zero here, before the sequence starts, so none
    // shows at full size first.
    for (int i = 0; i < 6; ++i) {
      for (int s : {i, ItemsContainer::kCount - 1 - i})
        if (SlotMachineItem* item = ItemsContainer->items[static_cast<std::size_t>(s)]) {
          item->transform()->set_localScale(engine::Vec3::Zero());
          entrance.Join(engine::DOScale(item->transform(), 1, 0.2f));
        }
      entrance.AppendInterval(0.1f);
    }
    entrance.OnComplete([this] {
      if (SpinButton && SpinButton->ButtonBody) SpinButton->ButtonBody->set_interactable(true);
      _canClick = true;
    });
    TweenCacheHelper::AsTypeCache<UISlotMachine>(entrance);
  }
  // Stays hidden through the free spin; ShowAdvertOffer brings it up.
  if (HpBar) HpBar->gameObject()->SetActive(false);
  FillSkills();
  if (SpinButton) SpinButton->ChangeButtonState(SpinButtonType::Spin);
  ::Ostrel::CharacterBase* hero = Hero();
  // Gives the bar its real figures while it is hidden, so that the first animation after a win
  // counts up from them and not from its defaults.
  if (HpBar && hero && hero->HpComponent) HpBar->SetData(hero->HpComponent->CurHp, hero->HpComponent->MaxHp);
  if (DesText) DesText->set_text(Localized("你可以转动幸运转盘"));
}

// Deals the prizes: the stat slots are fixed, and the other eight take skills from three lists of
// 4, 2 and 2, which fill them exactly when the lists come back complete. With fewer skills, the
// last slots are left without one.
void UISlotMachine::FillSkills() {
  skillDataArray = {};
  if (!ItemsContainer) return;
  for (int slot : kStatSlots)
    if (SlotMachineItem* item = ItemsContainer->items[static_cast<std::size_t>(slot)]) {
      item->SetQuality(0);
      item->SetIcon(IconSprite(StatIcon(slot)));
    }
  static const SkillList kNone;
  const SkillList& held = Hero() ? Hero()->CurSkills() : kNone;
  std::vector<SkillList> lists;
  if (SkillManager* skills = GameEntry::Skill()) {
    lists.push_back(skills->GetSkillDatasByType(4, SkillType::Normal, held));
    lists.push_back(skills->GetSkillDatasByType(2, SkillType::Legend, held));
    lists.push_back(skills->GetSkillDatasByType(2, SkillType::Myth, held));
  }
  for (int p = 0; p < ItemsContainer::kCount; ++p) {
    if (IsStatSlot(p)) continue;
    // Tries lists at random until one still has a skill, dropping those found empty. The loop
    // therefore ends either with a skill for this slot or with no lists left, in which case the
    // later slots get nothing as well.
    while (!lists.empty()) {
      const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(lists.size())));
      if (lists[pick].empty()) {
        lists.erase(lists.begin() + static_cast<std::ptrdiff_t>(pick));
        continue;
      }
      // Moved out and popped, so one entry cannot be dealt to two slots.
      std::shared_ptr<SkillData> skill = std::move(lists[pick].back());
      lists[pick].pop_back();
      if (SlotMachineItem* item = ItemsContainer->items[static_cast<std::size_t>(p)]) {
        // Shifted by one because index 0 of the slot colours belongs to the stats.
        item->SetQuality(MiniGames::SkillCardQuality(*skill) + 1);
        item->SetIcon(IconSprite(skill->IconName));
      }
      // Comes last, as the move empties skill and the lines above still read it.
      skillDataArray[static_cast<std::size_t>(p)] = std::move(skill);
      break;
    }
  }
}

// ------------------------------------------------------------------ spins

void UISlotMachine::OnSpinClick() {
  if (!_canClick) return;
  switch (_nowState) {
    case SpinButtonType::Spin:
      // State and successor are set together before the light moves. OnSlotWon later reads
      // _nextState to decide what to offer, so here the free spin leads to the advert offer.
      _nowState = SpinButtonType::Spinning;
      _nextState = SpinButtonType::SpinSpend;
      StartSpin();
      break;
    case SpinButtonType::SpinSpend: {
      AdsManager* ads = GameEntry::Ads();
      // _nowState stays SpinSpend until the advert succeeds, so after a failure the next tap asks
      // for an advert again. Success gives the last spin, with Back as its successor.
      auto answer = [this](bool success) {
        if (success) {
          _nowState = SpinButtonType::Spinning;
          _nextState = SpinButtonType::Back;
          StartSpin();
        } else {
          // The delay outlasts the button's press. OnPressEnd puts up the spinning look 0.4
          // seconds after the tap, and an offer shown earlier than that would be overwritten and
          // leave the button locked.
          BehaviourExtend::WaitToPlayByRoutine(
              this, [this] { ShowAdvertOffer(); }, 1);
        }
      };
      if (ads) ads->ShowAds(AdsID::云游商人, answer);
      else answer(false);
      break;
    }
    case SpinButtonType::Back: GameEntry::UI()->CloseUI(this); break;
    case SpinButtonType::Spinning: break;
  }
}

// Runs at the end of a press and shows the wheel as busy, whatever the tap led to. OnSlotWon or
// ShowAdvertOffer later makes the button usable again.
void UISlotMachine::OnPressEnd() {
  if (!_canClick) return;
  if (SpinButton) SpinButton->ChangeButtonState(SpinButtonType::Spinning);
  if (BackButton) {
    // The back button is built inactive and has to be switched on before it can slide. On the
    // first spin it already stands at kOutX, so that slide changes nothing in view.
    BackButton->gameObject()->SetActive(true);
    BackButton->PlayExitAnimation();
  }
}

// Draws one of the open positions with equal chance. The target is copied out as a number before
// the call, which erases it from the very list that open refers to.
void UISlotMachine::StartSpin() {
  if (!ItemsContainer || ItemsContainer->_canSelectList.empty()) return;
  const std::vector<int>& open = ItemsContainer->_canSelectList;
  const int target = open[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
  // The upper bound is left out, so the light makes 3 or 4 full laps and takes 3 seconds over
  // them.
  ItemsContainer->PlayAnimationOfSelect(target, engine::Random::Range(3, 5), 3);
}

// Called by the slot once its win animation is done. Applies a stat prize or passes on the skill,
// opens the matching pop-up, then sets the buttons up for _nextState.
void UISlotMachine::OnSlotWon(int slot) {
  _won.push_back(slot);
  ::Ostrel::CharacterBase* hero = Hero();
  HpBarBase* hp = hero ? hero->HpComponent : nullptr;
  UIManager* ui = GameEntry::UI();
  // Takes the new maximum but keeps the health the bar was showing, then counts from there to the
  // hero's present health. It has to run after the attribute change, or it would read the old
  // maximum.
  auto refreshMax = [&] {
    if (HpBar && hp) {
      HpBar->SetData(HpBar->nowValue, hp->MaxHp);
      HpBar->PlayValueChangeAnimation(hp->CurHp);
    }
  };
  if (IsStatSlot(slot)) {
    std::string text;
    switch (slot) {
      case 2:
        // The change is a fraction, so 0.25 matches the +25% in the text.
        if (hero) hero->ChangeAttributeData(AttributeID::生命, 0.25f);
        text = Localized("最大生命") + "+25%";
        refreshMax();
        break;
      case 6:
        if (hero) hero->ChangeAttributeData(AttributeID::防御, 0.15f);
        text = Localized("防御") + "+15%";
        break;
      case 10:
        // The target is worked out before the heal. With 40 of 200 the bar counts to 40 + 50 = 90;
        // read after the heal, CurHp would already hold the 50 and the bar would go too far.
        if (HpBar && hp) HpBar->PlayValueChangeAnimation(hp->CurHp + 0.25f * hp->MaxHp);
        if (hero) hero->RecoveryHpByMaxHp(25);
        text = Localized("恢复") + "25%" + Localized("生命");
        break;
      // Reached by slot 11 alone, the one stat slot without a case of its own.
      default:
        if (hero) hero->ChangeAttributeData(AttributeID::攻击力, 0.15f);
        text = Localized("攻击力") + "+15%";
        break;
    }
    auto record = std::make_shared<UISlotMachineAttributesRewardData>();
    record->Icon = IconSprite(StatIcon(slot));
    record->Des = std::move(text);
    if (ui) ui->OpenUI<UISlotMachineAttributesReward>(UILevel::PopUI, record);
  } else {
    // No skill is granted at this point; the pop-up hands it over when it closes, and the bar is
    // just brought level with the hero.
    refreshMax();
    auto record = std::make_shared<UISlotMachineSkillRewardData>();
    record->CharacterBase = hero;
    // Null when FillSkills ran out of skills for this slot; the pop-up then opens without skill
    // details and grants nothing.
    record->SkillData = skillDataArray[static_cast<std::size_t>(slot)];
    if (ui) ui->OpenUI<UISlotMachineSkillReward>(UILevel::PopUI, record);
  }
  // After the advert spin the wheel is finished, and both buttons now lead to closing the panel.
  if (_nextState == SpinButtonType::Back) {
    if (SpinButton) {
      SpinButton->ChangeButtonState(SpinButtonType::Back);
      SpinButton->canClick = true;
    }
    if (DesText) DesText->set_text(Localized("幸运转盘无法继续转动了"));
    if (BackButton) BackButton->PlayEnterAnimation();
  } else if (_nextState == SpinButtonType::SpinSpend) {
    ShowAdvertOffer();
  }
  // Comes after the branches above and ends the Spinning state, in which OnSpinClick ignores taps.
  _nowState = _nextState;
}

// Reached after the free spin and again after a failed advert, so it sets everything the offer
// needs rather than relying on what is already shown.
void UISlotMachine::ShowAdvertOffer() {
  if (HpBar) HpBar->gameObject()->SetActive(true);
  if (SpinButton) {
    SpinButton->ChangeButtonState(SpinButtonType::SpinSpend);
    SpinButton->canClick = true;
    if (SpinButton->ButtonDes) SpinButton->ButtonDes->set_text(Localized("观看广告"));
  }
  if (DesText) DesText->set_text(Localized("观看广告继续转动转盘"));
  if (BackButton) BackButton->PlayEnterAnimation();
}

// ------------------------------------------------------------------ closing

void UISlotMachine::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  TweenCacheHelper::ClearTypeCache<UISlotMachine>();
  // The spin is cached under the container's type, so clearing the panel's own cache would not
  // cover a light still on its way.
  TweenCacheHelper::ClearTypeCache<UI::UISlotMachine::ItemsContainer>();
  // Taken from the data before the base class closes, and run after it, so the callback meets a
  // panel whose closing is done. Nulling the field keeps a second close from running it again.
  std::function<void()> callback = std::move(Data()->CallBack);
  Data()->CallBack = nullptr;
  UIBaseOf::OnClose();
  if (callback) callback();
}

// ------------------------------------------------------------------ reward pop-ups

namespace {

// The body of a reward pop-up: the frame's mask and card, and the continue button.
template <class Panel>
UINode RewardBody(UINode& root, Panel* panel, float height) {
  // Expects Mask, Background and ContinueButton on the panel type, and returns a node stretched
  // over the card for the caller to fill.
  auto frame = PopupFrame::Build(root, panel, AngelCard(760, height, {0.18f, 0.16f, 0.3f, 1}));
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Child("ContinueButton", [&](UINode& b) {
    // Keeps the button's centre 90 above the card's lower edge whatever the height: -230 for a
    // card of 640, -360 for one of 900.
    MiniGameLayout::CaptionButton(b, 0, -height / 2 + 90, "继续", {0.3f, 0.6f, 0.35f, 1});
    b.Bind(panel->ContinueButton);
  });
  return frame.card.Child("Content").Stretch();
}

}  // namespace

engine::GameObject* UISlotMachineAttributesReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISlotMachineAttributesReward>();
  UINode content = RewardBody(root, panel, 640);
  content.Child("AttributesIcon",
                [&](UINode& i) { i.At(0, 110).Size(220, 220).Image().NoRaycast().Bind(panel->AttributesIcon); });
  content.Child("DesText", [&](UINode& t) {
    t.At(0, -60)
        .Size(700, 90)
        .Text("", 52)
        .Bold()
        .BestFit(24, 52)
        .TextColor({1, 0.9f, 0.5f, 1})
        .NoRaycast()
        .Bind(panel->DesText);
  });
  return root.go();
}

// Display only: OnSlotWon has applied the stat before this opens, so closing it has no effect on
// the hero.
void UISlotMachineAttributesReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (ContinueButton) ContinueButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (AttributesIcon) AttributesIcon->set_sprite(Data()->Icon);
  if (DesText) DesText->set_text(Data()->Des);
  PopupFrame::PopIn(this, Mask, Background);
}

void UISlotMachineAttributesReward::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  TweenCacheHelper::ClearTypeCache<UISlotMachineAttributesReward>();
  if (ContinueButton) ContinueButton->onClick().RemoveAllListeners();
  UIBaseOf::OnClose();
}

engine::GameObject* UISlotMachineSkillReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISlotMachineSkillReward>();
  // Both arrays are indexed by SkillCardQuality, and so have one colour for each of the three
  // skill qualities on the wheel.
  panel->barContainerArray = {engine::Color{0.45f, 0.5f, 0.6f, 1}, engine::Color{0.78f, 0.46f, 0.08f, 1},
                              engine::Color{0.85f, 0.15f, 0.2f, 1}};
  panel->skillContainerArray = {engine::Color{0.22f, 0.26f, 0.34f, 1}, engine::Color{0.36f, 0.24f, 0.1f, 1},
                                engine::Color{0.36f, 0.1f, 0.14f, 1}};
  UINode content = RewardBody(root, panel, 900);
  content.Child("TopBar", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(760, 100).Image().Color({0.95f, 0.75f, 0.3f, 1});
    t.Child("Caption", [](UINode& c) {
      c.Stretch().LocText("获得技能", 52).Bold().TextColor({0.2f, 0.13f, 0.08f, 1}).NoRaycast();
    });
    t.Bind(panel->TopBar);
  });
  content.Child("SkillItem", [&](UINode& card) {
    // SkillItem is here the card's background image, which OnInit tints and then opens by its
    // width.
    card.At(0, 20).Size(520, 600).Image().NoRaycast().Bind(panel->SkillItem);
    card.Child("QualityBar", [&](UINode& q) {
      q.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(520, 64).Image().NoRaycast().Bind(panel->QualityBar);
      q.Child("QualityText", [&](UINode& t) {
        t.Stretch().Text("", 38).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(panel->QualityText);
      });
    });
    card.Child("IconContainer", [&](UINode& c) {
      c.At(0, 120).Size(200, 200).Image().NoRaycast().Bind(panel->IconContainer);
      c.Child("Icon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(panel->Icon); });
    });
    card.Child("SkillName", [&](UINode& t) {
      t.At(0, -40)
          .Size(480, 70)
          .Text("", 48)
          .Bold()
          .BestFit(24, 48)
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Bind(panel->SkillName);
    });
    card.Child("SkillDes", [&](UINode& t) {
      t.At(0, -180)
          .Size(480, 200)
          .Text("", 32)
          .BestFit(16, 32)
          .TextColor({0.9f, 0.9f, 0.9f, 1})
          .NoRaycast()
          .Bind(panel->SkillDes);
    });
  });
  return root.go();
}

void UISlotMachineSkillReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  if (ContinueButton) ContinueButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  const std::shared_ptr<SkillData>& skill = Data()->SkillData;
  // Without a skill the texts stay empty and the images keep their built look, but the entrance
  // below still plays.
  if (skill) {
    const auto q = static_cast<std::size_t>(MiniGames::SkillCardQuality(*skill));
    if (SkillItem) SkillItem->set_color(skillContainerArray[q]);
    if (QualityBar) QualityBar->set_color(barContainerArray[q]);
    if (QualityText) QualityText->set_text(MiniGames::QualityText(static_cast<int>(q)));
    if (SkillName) SkillName->set_text(skill->Name());
    if (SkillDes) SkillDes->set_text(UtilExtension::AsLocalization(skill->Des()));
    if (Icon) Icon->set_sprite(IconSprite(skill->IconName));
    if (IconContainer) IconContainer->set_sprite(IconSprite(skill->IconFrameName));
  }
  // The starting scales are set before the tweens begin, so the parts do not show at full size for
  // a moment.
  auto* card = SkillItem ? SkillItem->rectTransform() : nullptr;
  if (card) card->set_localScale({0, 1, 1});
  if (TopBar) TopBar->set_localScale({0, 1, 1});
  auto* button = ContinueButton ? ContinueButton->transform() : nullptr;
  if (button) button->set_localScale(engine::Vec3::Zero());
  if (IconContainer) IconContainer->rectTransform()->set_localScale(engine::Vec3::Zero());
  // Icon, top bar and button grow together for 0.2 seconds. The icon sits inside the card, whose
  // width is still zero, so it comes into view when the card opens.
  if (IconContainer)
    TweenCacheHelper::AsTypeCache<UISlotMachineSkillReward>(engine::DOScale(IconContainer->rectTransform(), 1, 0.2f));
  if (TopBar) TweenCacheHelper::AsTypeCache<UISlotMachineSkillReward>(engine::DOScaleX(TopBar, 1, 0.2f));
  if (button)
    TweenCacheHelper::AsTypeCache<UISlotMachineSkillReward>(engine::DOScale(button, 1, 0.2f).OnComplete([card] {
      if (card) TweenCacheHelper::AsTypeCache<UISlotMachineSkillReward>(engine::DOScaleX(card, 1, 0.2f));
    }));
}

void UISlotMachineSkillReward::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  TweenCacheHelper::ClearTypeCache<UISlotMachineSkillReward>();
  // The skill is given on closing, so it does not depend on which way the pop-up was closed. This
  // stands before the base class closes, while the panel's data is still to be read.
  if (Data()->SkillData) SendSkillPick(Data()->CharacterBase, Data()->SkillData);
  UIBaseOf::OnClose();
  if (ContinueButton) ContinueButton->onClick().RemoveAllListeners();
}

}  // namespace Ostrel
