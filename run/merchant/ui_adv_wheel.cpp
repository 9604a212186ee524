/*
 * Runs a six-sector prize wheel from draw to payout. OnInit settles the winning sector before
 * anything moves, so the spin only shows it. A press turns the disc to that sector, and the end of
 * the turn opens a result card for a direct effect or a roulette for a skill. The result card
 * closes itself and the wheel, then applies the effect; the wheel's OnClose hands the reward
 * record to the caller. Table rows, wheel items and stop angles must keep the same sector numbers,
 * 0 to 5.
 */
#include "run/merchant/ui_adv_wheel.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "battle/sim/character_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sort/random_helper.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "engine/core/random.h"
#include "engine/app/app.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "run/merchant/merchant_common.h"
#include "run/merchant/ui_adv_wheel_roulette.h"
#include "run/minigames/minigame_layout.h"
#include "run/run_ui_helpers.h"

namespace Ostrel {

namespace {

using UI::UIAdvWheel::ButtonBody;
using UI::UIAdvWheel::LoadingText;
using UI::UIAdvWheel::LockRotation;
using UI::UIAdvWheel::WheelCenter;
using UI::UIAdvWheel::WheelItem;
using UI::UIAdvWheel::WheelPointer;

using run_ui::IconSprite;
using run_ui::Localized;

engine::Tween CachedWheelTween(engine::Tween t) { return TweenCacheHelper::AsTypeCache<UIAdvWheel>(std::move(t)); }

constexpr float kDiscRadius = 250;
constexpr float kDiscSize = 760;

// One row of a table: its text, icon, colour, kind and result record.
struct Row {
  std::string_view key;
  std::string_view suffix;
  std::string_view icon;
  std::string_view color;  // "#RRGGBB"; empty: white; "legend": the legendary palette colour
  EUiAdvWheelRewardType kind;
  RewardID reward;
  int amount;
  bool record;  // whether the row has a result record
  std::string_view tailKey = {};
};

using Kind = EUiAdvWheelRewardType;
// The array index is the sector number. Where record is false, the reward and amount are fillers
// that nothing reads: RowReward returns before reaching them, and Table uses them only for the
// good and bad luck kinds.
constexpr Row kMerchantRows[6] = {
    {"技能", "", "Img_goty_skill", "#D6FF4A", Kind::RandomSKill, RewardID::经验, 0, false},
    {"最大生命", "+10%", "Img_goty_hpmax", "", Kind::GoodLuck, RewardID::生命值, 10, true},
    {"失去", "15%", "Img_goty_binwei", "#FF352E", Kind::BadLuck, RewardID::生命值, -15, true, "生命"},
    {"攻击", "+10%", "Img_goty_atk1", "", Kind::GoodLuck, RewardID::攻击力, 10, true},
    {"经验", "+100", "Img_goty_exp", "", Kind::GoodLuck, RewardID::经验, 100, true},
    {"经验", "+30", "Img_goty_exp", "", Kind::GoodLuck, RewardID::经验, 30, true},
};
// Used when the panel's data carries a lucky counter. Amounts are whole percents, 30 for +30%;
// Table divides by 100 where it changes an attribute.
constexpr Row kBigRows[6] = {
    {"传说技能", "", "Img_goty_skill", "legend", Kind::RandomLegendarySkill, RewardID::经验, 0, false},
    {"最大生命", "+30%", "Img_goty_hpmax", "", Kind::GoodLuck, RewardID::生命值, 30, true},
    {"防御", "+30%", "Img_goty_def1", "", Kind::GoodLuck, RewardID::防御力, 30, true},
    {"攻击", "+30%", "Img_goty_atk1", "", Kind::GoodLuck, RewardID::攻击力, 30, true},
    {"回满生命", "", "Img_goty_hp", "", Kind::GoodLuck, RewardID::生命值恢复, 100, true},
    {"技能", "", "Img_goty_skill", "", Kind::RandomSKill, RewardID::经验, 0, false},
};

engine::Color RowColor(std::string_view color) {
  if (color.empty()) return engine::Color::White();
  if (color == "legend") return ColorHelper::FromColor(ColorHelper::EColorType::ItemLegendary);
  return ColorHelper::FromHex(color);
}

// fmod keeps the sign of its input, so one pass is not enough for negative angles. For -480 the
// inner fmod gives -120, adding 360 gives 240, and the outer fmod only matters when that sum
// reaches 360 or more.
float Wrap360(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }

}  // namespace

// ------------------------------------------------------------------ widgets

void LoadingText::SetActive(bool on) {
  isRun = on;
  gameObject()->SetActive(on);
}

void LoadingText::Update() {
  if (!isRun || !text) return;
  // Each time the wait runs out the text moves on one stage, through no dots, one, two and three,
  // and then starts again.
  waited_ -= engine::Time::deltaTime();
  if (waited_ > 0) return;
  waited_ = step;
  std::string dots;
  for (int i = 0; i < _count; ++i) dots += ". ";
  text->set_text(dots);
  _count = (_count + 1) % 4;
}

// Resets the world rotation, not the local one, so the turning disc carries this node around
// without tilting it.
void LockRotation::LateUpdate() { transform()->set_rotation(engine::Quat::Identity()); }

void WheelItem::SetIconSprite(const engine::gfx::Sprite* s) {
  iconSprite = s;
  if (EffectIcon) EffectIcon->set_sprite(s);
}

void WheelItem::SetIconTextStr(std::string s) {
  iconTextStr = std::move(s);
  if (EffectTitleText) EffectTitleText->set_text(iconTextStr);
}

void WheelItem::SetFontColor(engine::Color c) {
  fontColor = c;
  if (EffectTitleText) EffectTitleText->set_color(c);
}

void WheelItem::EnableHighLight(bool on) {
  isBeSelect = on;
  if (!_selfImage) return;
  // Ends a fade still under way, so that quick on and off changes during the spin do not pull the
  // alpha both ways.
  engine::DOKill(_selfImage);
  engine::DOFade(_selfImage, on ? 1.0f : 0.0f, highLightDuration);
}

void WheelItem::AddSelectEvent(std::function<void()> action) { _action.push_back(std::move(action)); }

void WheelItem::InvokeSelectEvent() {
  // Runs over a copy, so an action that adds to or clears _action cannot invalidate the loop.
  std::vector<std::function<void()>> actions = _action;
  for (auto& action : actions)
    if (action) action();
}

// Tells which sector lies under the pointer, from the two z angles. Each sector reaches 30 degrees
// either side of its centre. With the pointer at 0 and the disc at 300, the difference wraps to 60
// and gives sector 1. Sector 0 spans the wrap, from 330 up through 0 to 30, so it is what remains
// when the other five do not match. The result can therefore index the six items directly.
int WheelPointer::SectorAt(float pointerAngle, float discAngle) {
  const float b = Wrap360(pointerAngle - discAngle);
  for (int i = 1; i <= 5; ++i)
    if (b >= 60.0f * static_cast<float>(i) - 30 && b < 60.0f * static_cast<float>(i) + 30) return i;
  return 0;
}

void WheelPointer::Update() {
  if (!wheelCenterRectTransform) return;
  selectItemIndex = SectorAt(transform()->localEulerAngles().z, wheelCenterRectTransform->localEulerAngles().z);
}

// Finds a disc angle that puts the sector under an upright pointer, with the curve spreading the
// stops across its width. For index 2 and a curve value of 0.5, 30 - 150 - 360 is -480, which
// reduces to -120; SectorAt(0, -120) is then 2. Curve values from 0 to 1 keep the sum negative, so
// the result is never above zero.
float WheelCenter::StopAngle(int index, float u) const {
  const float c = wheelDistributeCurve.Evaluate(u);
  return std::fmod(c * 60 + (-60.0f * static_cast<float>(index) - 30) - 360, 360.0f);
}

// Turns the disc towards lower angles through the given number of full turns. The start is wrapped
// to 0 up to 360 and the end is at or below zero, so the direction cannot flip. From 0 to a stop
// at -120 with 30 cycles, the tween runs to -10920, which is thirty turns and a third.
void WheelCenter::RotateToWheelItemByIndex(int index, int cycle, float duration) {
  const float a = StopAngle(index, engine::Random::Value01());
  angle = Wrap360(transform()->localEulerAngles().z);
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::Tweens::To([this] { return angle; },
                                [this](float v) {
                                  angle = v;
                                  transform()->set_localEulerAngles({0, 0, v});
                                },
                                a - static_cast<float>(cycle) * 360, duration)
                 .SetEase(wheelAnimationCurve));
  seq.Append(engine::DOShakeRotation(transform(), 1, engine::Vec3{0, 0, 10}, 2, 5));
  // The finish actions wait for the one-second shake as well as the spin, so a 4-second spin
  // reports after 5 seconds.
  seq.OnComplete([this] {
    std::vector<std::function<void()>> actions = _action;
    for (auto& action : actions)
      if (action) action();
  });
  TweenCacheHelper::AsTypeCache<WheelCenter>(seq);
}

void WheelCenter::PlayRotateAnimation(int index, int cycle, float duration) {
  RotateToWheelItemByIndex(index, cycle, duration);
  if (!wheelPointer) return;
  engine::RectTransform* p = wheelPointer->transform();
  // The middle wobble fills what the fixed steps leave. For a duration of 4, d is 3.5 and the
  // pointer takes 0.1 + 0.4 + 3.5 + 0.5 = 4.5 seconds, so it is upright again before the disc's
  // sequence ends at 5. The floor of zero covers durations under half a second.
  const float d = std::max(duration - 0.5f, 0.0f);
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOShakeRotation(p, 0.1f, engine::Vec3{0, 0, 10}, 20, 5))
      .Append(engine::DOLocalRotate(p, {0, 0, -30}, 0.4f))
      .Append(engine::DOShakeRotation(p, d, engine::Vec3{0, 0, 3}, static_cast<int>(d + 1) * 10, 10))
      .Append(engine::DOLocalRotate(p, {0, 0, 0}, 0.5f));
  TweenCacheHelper::AsTypeCache<WheelCenter>(seq);
}

// Lights the sector under the pointer as the disc turns. Both angles count, so the pointer's own
// wobble can also move the light. This is display only: the prize comes from the panel's
// selectIndex and not from here.
void WheelCenter::Update() {
  if (!wheelPointer) return;
  const int now = WheelPointer::SectorAt(wheelPointer->transform()->localEulerAngles().z,
                                         transform()->localEulerAngles().z);
  if (now == _prevIndex) return;
  // A negative _prevIndex means that no sector has been lit yet, so there is nothing to put out.
  if (_prevIndex >= 0 && wheelItems[static_cast<std::size_t>(_prevIndex)])
    wheelItems[static_cast<std::size_t>(_prevIndex)]->EnableHighLight(false);
  if (wheelItems[static_cast<std::size_t>(now)]) wheelItems[static_cast<std::size_t>(now)]->EnableHighLight(true);
  _prevIndex = now;
}

void WheelCenter::OnDestroy() {
  // The tween callbacks hold a bare this, so they must not run once the component is gone.
  TweenCacheHelper::ClearTypeCache<WheelCenter>();
  _action.clear();
}

void ButtonBody::AddClickEvent(std::function<void()> action) {
  if (!button) return;
  // _canClick is read at the moment of the press, and separately for each listener. A listener
  // that clears it therefore blocks those added after it within the same press.
  button->onClick().AddListener([this, action = std::move(action)] {
    if (_canClick && action) action();
  });
}

void ButtonBody::Start() {
  // Added after the panel's spin, so one press spins and later ones do nothing.
  AddClickEvent([this] {
    if (image) engine::DOFade(image, 0.5f, buttonClickDuration);
    if (ButtonText) engine::DOFade(ButtonText, 0.5f, buttonClickDuration);
    engine::Tween seq = engine::Tweens::Sequence();
    seq.Append(engine::DOLocalMoveY(transform(), -10, buttonClickDuration / 2))
        .Append(engine::DOLocalMoveY(transform(), -5, buttonClickDuration / 2));
    if (LoadingText) LoadingText->SetActive(true);
    if (ButtonText) ButtonText->set_text(Localized("旋转中"));
    // Nothing in this handler sets it back, so the button stays spent after its first press.
    _canClick = false;
  });
}

void ButtonBody::OnDestroy() {
  if (LoadingText) LoadingText->isRun = false;
  if (button) button->onClick().RemoveAllListeners();
  engine::DOKill(transform());
}

// ------------------------------------------------------------------ tables

std::shared_ptr<RewardData> UIAdvWheel::RowReward(bool bigWheel, int sector) {
  if (sector < 0 || sector > 5) return nullptr;
  const Row& row = (bigWheel ? kBigRows : kMerchantRows)[sector];
  // A null result means that the table itself has no reward to report. The big wheel's plain skill
  // row is the exception: it returns an empty RewardData, while the merchant's skill row and the
  // legendary row return null.
  if (!row.record) return bigWheel && row.kind == Kind::RandomSKill ? std::make_shared<RewardData>() : nullptr;
  return std::make_shared<RewardData>(row.reward, row.amount);
}

std::vector<WheelItemData> UIAdvWheel::Table(bool bigWheel, ::Ostrel::CharacterBase* hero) {
  std::vector<WheelItemData> items;
  for (int i = 0; i < 6; ++i) {
    const Row& row = (bigWheel ? kBigRows : kMerchantRows)[i];
    WheelItemData item;
    // Key, suffix and tail key are joined in that order, and only the keys are localized. The loss
    // row uses all three, with its 15% standing between two translated words.
    item.des = Localized(row.key) + std::string(row.suffix);
    if (!row.tailKey.empty()) item.des += Localized(row.tailKey);
    item.icon = row.icon;
    item.fontColor = RowColor(row.color);
    item.rewardType = row.kind;
    if (row.kind == Kind::GoodLuck || row.kind == Kind::BadLuck) {
      const RewardID reward = row.reward;
      const float amount = static_cast<float>(row.amount);
      // The effect is only stored here and runs when the result card closes. It holds the hero as
      // a plain pointer, so the hero must still exist then. Experience goes out as an event and
      // needs no hero.
      item.CloseEvent = [hero, reward, amount] {
        switch (reward) {
          case RewardID::经验:
            EventManager::Send(EventID::AddBattleExp, MakeEventArgs(static_cast<int>(amount)));
            break;
          case RewardID::生命值恢复:
            if (hero) hero->RecoveryHpByMaxHp(amount);
            break;
          case RewardID::生命值:
            if (!hero) break;
            // The merchant's loss is a share of HP taken away; the gains raise maximum HP.
            if (amount < 0) hero->RecoveryHpByMaxHp(amount);
            else hero->ChangeAttributeData(AttributeID::生命, amount / 100);
            break;
          case RewardID::攻击力:
            if (hero) hero->ChangeAttributeData(AttributeID::攻击力, amount / 100);
            break;
          case RewardID::防御力:
            if (hero) hero->ChangeAttributeData(AttributeID::防御, amount / 100);
            break;
          default: break;
        }
      };
    }
    items.push_back(std::move(item));
  }
  return items;
}

// ------------------------------------------------------------------ template

UIAdvWheelData::UIAdvWheelData() : CharacterBase(Merchant::SceneHero()) {}

engine::GameObject* UIAdvWheel::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvWheel>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(1000, 1400).At(0, 80).Card("Background").NoPlate().NoTitle().NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("Title", [](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -20)
          .Size(900, 110)
          .LocText("幸运转盘", 76)
          .Bold()
          .BestFit(32, 76)
          .TextColor({1, 0.9f, 0.5f, 1})
          .NoRaycast();
    });
    bg.Child("Rim", [](UINode& r) {
      r.At(0, 120).Size(kDiscSize + 60, kDiscSize + 60).Image().Color({0.75f, 0.5f, 0.15f, 1}).NoRaycast();
    });
    bg.Child("WheelCenter", [&](UINode& d) {
      d.At(0, 40).Size(kDiscSize, kDiscSize).Image().Color({0.2f, 0.16f, 0.32f, 1}).NoRaycast();
      auto* center = d.Add<UI::UIAdvWheel::WheelCenter>();
      center->wheelDistributeCurve = Merchant::Curve("WheelDistribute");
      center->wheelAnimationCurve = Merchant::Curve("WheelSpin");
      for (int i = 0; i < 6; ++i) {
        d.Child(fmt::format("WheelItem{}", i), [&](UINode& s) {
          // Sector i sits 60i degrees round from the top, where the pointer reads it at rest.
          const float rad = 60.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
          auto* item = s.Add<UI::UIAdvWheel::WheelItem>();
          // The minus on x makes the sectors run counter-clockwise: sector 1 sits at about (-217,
          // 125), up and to the left. StopAngle relies on this, as it turns the disc by -60
          // degrees for each sector. The image starts at zero alpha and EnableHighLight fades it
          // in.
          s.At(-kDiscRadius * std::sin(rad), kDiscRadius * std::cos(rad))
              .Size(230, 230)
              .Image()
              // A deep glow: the sector's light title colours read on it.
              .Color({0.55f, 0.34f, 0.05f, 0})
              .NoRaycast()
              .Bind(item->_selfImage);
          s.Child("Upright", [&](UINode& u) {
            u.Stretch();
            // The lock sits on this inner node, so the glow behind it still turns with the disc
            // while the icon and text stay level.
            u.Add<LockRotation>();
            u.Child("EffectIcon",
                    [&](UINode& i2) { i2.At(0, 30).Size(120, 120).Image().NoRaycast().Bind(item->EffectIcon); });
            u.Child("EffectTitleText", [&](UINode& t) {
              t.At(0, -64).Size(230, 56).Text("", 34).Bold().BestFit(16, 34).NoRaycast().Bind(item->EffectTitleText);
            });
          });
          center->wheelItems[static_cast<std::size_t>(i)] = item;
        });
      }
      panel->WheelCenter = center;
    });
    bg.Child("WheelPointer", [&](UINode& p) {
      // The height is the disc's centre at 40, plus its half size of 380, plus 10, which puts the
      // pivot at 430, just above the disc's edge. The low pivot makes the pointer swing about a
      // spot near its foot.
      p.At(0, 40 + kDiscSize / 2 + 10)
          .Pivot(0.5f, 0.2f)
          .Size(90, 130)
          .Image()
          .Color({0.95f, 0.25f, 0.2f, 1})
          .NoRaycast();
      auto* pointer = p.Add<UI::UIAdvWheel::WheelPointer>();
      // Needs panel->WheelCenter, so the disc has to be built before the pointer.
      panel->WheelCenter->wheelPointer = pointer;
      pointer->wheelCenterRectTransform = panel->WheelCenter->transform();
    });
    bg.Child("WheelButton", [&](UINode& wb) {
      wb.At(0, -480).Size(420, 150);
      wb.Bind(panel->WheelButton);
      wb.Child("ButtonBody", [&](UINode& b) {
        auto* body = b.Add<UI::UIAdvWheel::ButtonBody>();
        b.Stretch().Image().Color({0.78f, 0.48f, 0.09f, 1}).Button().Bind(body->image).Bind(body->button);
        b.Child("ButtonText", [&](UINode& t) {
          t.Stretch(0, 20, 0, 0)
              .LocText("转动", 56)
              .Bold()
              .BestFit(24, 56)
              .TextColor(engine::Color::White())
              .NoRaycast()
              .Bind(body->ButtonText);
        });
        b.Child("LoadingText", [&](UINode& t) {
          t.Anchor(0.5f, 0)
              .Pivot(0.5f, 0)
              .At(0, 6)
              .Size(300, 40)
              .Text("", 32)
              .TextColor(engine::Color::White())
              .NoRaycast()
              .Active(false);
          body->LoadingText = t.Add<UI::UIAdvWheel::LoadingText>();
          t.Bind(body->LoadingText->text);
        });
        panel->ButtonBody = body;
      });
    });
    // Takes the same place as the wheel button; DoPanelAnimation shows one or the other.
    bg.Child("UnlockText", [&](UINode& t) {
      t.At(0, -480)
          .Size(900, 90)
          .Text("", 44)
          .BestFit(22, 44)
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Active(false)
          .Bind(panel->UnlockText);
    });
  });
  root.Child("BackButton", [&](UINode& b) {
    MiniGameLayout::CaptionButton(b, 0, -760, "返回", {0.35f, 0.45f, 0.7f, 1});
    b.Bind(panel->BackButton);
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIAdvWheel::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  InitWheelItem();
  InitEvent();
  DoPanelAnimation();
}

void UIAdvWheel::InitWheelItem() {
  _wheelReward = std::make_shared<WheelReward>();
  const bool big = Data()->LuckyCounterButton != nullptr;
  itemList = Table(big, Data()->CharacterBase);
  // A chosen sector past the last one is drawn by the weights like an unset one.
  const int chosen = Data()->SelectIndex;
  // The draw happens here, at opening. Pressing the button later only plays the turn to this
  // sector.
  selectIndex = chosen >= 0 && chosen < 6 ? chosen
                                          : RandomHelper::ProbabilisticPicking(std::span<const float>(kWeights));
  // Sector 0 is a skill prize in both tables and has no fixed reward, so the record's RewardData
  // is left as constructed.
  if (selectIndex != 0) _wheelReward->RewardData = RowReward(big, selectIndex);
  _wheelReward->IsUp = selectIndex != 2;
  if (!WheelCenter) return;
  for (int i = 0; i < 6; ++i) {
    WheelItem* item = WheelCenter->wheelItems[static_cast<std::size_t>(i)];
    if (!item) continue;
    const WheelItemData& row = itemList[static_cast<std::size_t>(i)];
    item->SetFontColor(row.fontColor);
    item->SetIconSprite(IconSprite(row.icon));
    item->SetIconTextStr(row.des);
    // Cleared before adding, so that setting the items up again does not open two follow-ups for
    // one spin.
    item->_action.clear();
    item->AddSelectEvent([this, i] { OpenFollowUp(i); });
  }
}

void UIAdvWheel::InitEvent() {
  if (ButtonBody)
    ButtonBody->AddClickEvent([this] {
      // Thirty full turns in four seconds, ending on the sector drawn in InitWheelItem.
      if (WheelCenter) WheelCenter->PlayRotateAnimation(selectIndex, 30, 4);
    });
  if (WheelCenter)
    WheelCenter->AddRotateFinishEvent([this] {
      if (WheelItem* item = WheelCenter->wheelItems[static_cast<std::size_t>(selectIndex)]) item->InvokeSelectEvent();
    });
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
}

void UIAdvWheel::DoPanelAnimation() {
  PopupFrame::PopIn(this, Mask, Background);
  if (BackButton) BackButton->gameObject()->SetActive(false);
  const std::shared_ptr<LuckyCounterAccess>& counter = Data()->LuckyCounterButton;
  // Without a counter the template's state stands: the spin button shows, the back button is
  // hidden, and the result card is what closes the wheel.
  if (!counter) return;
  if (counter->CanUse()) {
    if (WheelButton) WheelButton->SetActive(true);
    if (BackButton) BackButton->gameObject()->SetActive(false);
    if (UnlockText) UnlockText->gameObject()->SetActive(false);
    // The use is spent on opening and not on the press; the back button is hidden in this case as
    // well.
    counter->ToUse();
    return;
  }
  if (WheelButton) WheelButton->SetActive(false);
  if (BackButton) {
    BackButton->gameObject()->SetActive(true);
    CachedWheelTween(engine::DOAnchorPosX(BackButton->transform(), 0, 0.2f));
  }
  if (UnlockText) {
    std::string text = Localized("XX次小吉后解锁YY");
    const int count = counter->Count(), max = counter->MaxCount();
    // With a count of 2 out of 5, the first marker becomes 3, the number still to go, and the
    // second becomes (2/5). A translation that lacks a marker is left as it is.
    if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(max - count));
    if (auto at = text.find("YY"); at != std::string::npos) text.replace(at, 2, fmt::format("({}/{})", count, max));
    UnlockText->gameObject()->SetActive(true);
    UnlockText->set_text(text);
  }
}

void UIAdvWheel::OpenFollowUp(int sector) {
  const WheelItemData& row = itemList[static_cast<std::size_t>(sector)];
  UIManager* ui = GameEntry::UI();
  if (!ui) return;
  switch (row.rewardType) {
    case Kind::GoodLuck:
    case Kind::BadLuck: {
      auto record = std::make_shared<UIAdvWheelRewardData>();
      record->EffectIcon = IconSprite(row.icon);
      record->Des = row.des;
      record->RewardType = row.rewardType;
      // Copied and not moved, so the row in itemList keeps its effect.
      record->CloseCallBack = row.CloseEvent;
      ui->OpenUI<UIAdvWheelReward>(UILevel::PopUI, record);
      break;
    }
    case Kind::RandomSKill:
    case Kind::RandomLegendarySkill: {
      auto record = std::make_shared<UIAdvWheelRouletteData>();
      record->CharacterBase = Data()->CharacterBase;
      // The roulette shares this record with the wheel, so whatever it writes there before the
      // wheel closes reaches the caller's callback.
      record->WheelReward = _wheelReward;
      record->IsLegendary = row.rewardType == Kind::RandomLegendarySkill;
      ui->OpenUI<UIAdvWheelRoulette>(UILevel::PopUI, record);
      break;
    }
    default: break;
  }
}

// ------------------------------------------------------------------ closing

void UIAdvWheel::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  if (BackButton) {
    engine::DOKill(BackButton->transform());
    BackButton->onClick().RemoveAllListeners();
  }
  TweenCacheHelper::ClearTypeCache<UIAdvWheel>();
  TweenCacheHelper::ClearTypeCache<UI::UIAdvWheel::WheelCenter>();
  std::function<void(const WheelReward&)> callback = std::move(Data()->CallBack);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly to
  // keep the callback from being called twice.
  Data()->CallBack = nullptr;
  // Runs before the base class closes, after the wheel's own tweens and back button listeners have
  // been dealt with.
  if (callback && _wheelReward) callback(*_wheelReward);
  UIBaseOf::OnClose();
}

// ------------------------------------------------------------------ result card

engine::GameObject* UIAdvWheelReward::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvWheelReward>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(760, 620).Card("Background").NoPlate().NoTitle().NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("ContentPanel", [&](UINode& c) {
      c.Stretch().Image("Img_angel_bg").Color({0.16f, 0.3f, 0.2f, 1}).NoRaycast().Bind(panel->ContentPanel);
    });
    bg.Child("TopBar", [&](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .Size(760, 110)
          .Image()
          .Color({0.3f, 0.75f, 0.35f, 1})
          .NoRaycast()
          .Bind(panel->TopBar);
      t.Child("LuckText", [&](UINode& l) {
        l.Stretch()
            .Text("", 56)
            .Bold()
            .BestFit(24, 56)
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(panel->LuckText);
      });
    });
    bg.Child("Icon", [&](UINode& i) { i.At(0, 40).Size(200, 200).Image().NoRaycast().Bind(panel->Icon); });
    bg.Child("EffectText", [&](UINode& t) {
      t.At(0, -150)
          .Size(700, 90)
          .Text("", 52)
          .Bold()
          .BestFit(24, 52)
          .TextColor({1, 0.9f, 0.5f, 1})
          .NoRaycast()
          .Bind(panel->EffectText);
    });
    // Anchored to the card's bottom edge with its pivot at the top, so the text hangs 30 units
    // below the card.
    bg.Child("Hint", [](UINode& t) {
      t.Anchor(0.5f, 0)
          .Pivot(0.5f, 1)
          .At(0, -30)
          .Size(700, 60)
          .LocText("点击任意位置继续", 34)
          .TextColor({1, 1, 1, 0.7f})
          .NoRaycast();
    });
  });
  // A fully transparent button over the whole screen, added after the card, so that a tap on the
  // card also counts as a tap to continue.
  root.Child("FullScreen", [&](UINode& f) {
    f.Stretch().Image().Color({0, 0, 0, 0}).Button().Bind(panel->FullScreen);
  });
  return root.go();
}

void UIAdvWheelReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  closing_ = false;
  const UIAdvWheelRewardData& d = *Data();
  const bool good = d.RewardType == EUiAdvWheelRewardType::GoodLuck;
  if (Icon) Icon->set_sprite(d.EffectIcon);
  if (LuckText) LuckText->set_text(Localized(good ? "运气爆棚" : "运气不佳"));
  if (EffectText) EffectText->set_text(d.Des);
  // The template already carries the good luck colours, so only a bad result changes them. The two
  // fields hold colours, whatever their names suggest.
  if (!good) {
    if (ContentPanel) ContentPanel->set_color(badLuckContentPanelSprite);
    if (TopBar) TopBar->set_color(badLuckTopBarSprite);
  }
  if (FullScreen) FullScreen->onClick().AddListener([this] { CloseStep(); });
  PopupFrame::PopIn(this, Mask, Background);
}

void UIAdvWheelReward::CloseStep() {
  // A second tap while the card is closing must not take the effect or close the panels again.
  if (closing_) return;
  closing_ = true;
  // Held in a local, so that the effect no longer depends on the card or its data once the card is
  // closed.
  std::function<void()> effect = std::move(Data()->CloseCallBack);
  Data()->CloseCallBack = nullptr;
  UIManager* ui = GameEntry::UI();
  ui->CloseUI(this);
  // Closing the wheel is what passes the reward record to whoever opened it. The effect is applied
  // after both close calls.
  if (ui->GetUI<UIAdvWheel>()) ui->CloseUI<UIAdvWheel>();
  if (effect) effect();
}

void UIAdvWheelReward::OnClose() {
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  TweenCacheHelper::ClearTypeCache<UIAdvWheelReward>();
  if (FullScreen) FullScreen->onClick().RemoveAllListeners();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
