/*
 * Runs the ring of prizes: it fills the slots from the manager's rows, plays their pop-in, and
 * carries a draw from payment to the closing of its reward pop-up. Begin settles the draw at once;
 * a tween then walks the light, and ShowTaken lowers the badges from shown_. With the skip toggle
 * on, the results appear without the walk. ShowRewards hands over to AfterRewards, which gives
 * input back and, after a grand prize, starts the new period. Tweens are cached by object or by
 * type, so that OnDestroy can clear them under the same keys.
 */
#include "shop/gacha/draw_machine.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_level.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shop/gacha/ui_gacha_rate.h"
#include "shop/shop_icons.h"

namespace Ostrel::UI::UIGacha {

namespace {

constexpr std::string_view kGrandPrizeID = "扭蛋奖品15";

GachaManager* Gacha() { return GameEntry::Gacha(); }

using ShopIcons::SetSprite;

void Play(std::string_view sound) {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(sound);
}

std::string WithCount(std::string_view key, int count) {
  std::string text = UtilExtension::AsLocalization(key);
  const std::string number = std::to_string(count);
  // The search resumes after the inserted number, so a text with two "XX" gets both replaced and
  // the digits are not scanned again.
  for (std::size_t at = text.find("XX"); at != std::string::npos; at = text.find("XX", at + number.size()))
    text.replace(at, 2, number);
  return text;
}

}  // namespace

// ---- One slot

engine::ui::Image* UIGachaRewardItem::frame() {
  if (!_frame && Bg) _frame = Bg->gameObject()->GetComponent<engine::ui::Image>();
  return _frame;
}

void UIGachaRewardItem::SetData(const GachaPrizePoolData& row) { SetData(row, row.NowCount()); }

void UIGachaRewardItem::SetData(const GachaPrizePoolData& row, int shownStock) {
  gachaPrizePoolData = &row;
  rewardData = &row.GetRewardData();
  if (LimitContainer) {
    if (row.IsInfinite()) LimitContainer->SetActive(false);
    // Written only while the container is active, so an unlimited prize, whose container was just
    // hidden, gets no text.
    if (LimitContainer->activeSelf() && LimitCountText) LimitCountText->set_text(WithCount("限制XX次", shownStock));
  }
  // The fifteenth slot keeps its own gold frame.
  if (row.ID != kGrandPrizeID) SetSprite(frame(), rewardData->IconFrame);
  SetSprite(Icon, rewardData->IconName);
  if (CountText) CountText->set_text(fmt::format("x{}", UtilExtension::int2String(rewardData->Reward)));
}

void UIGachaRewardItem::EnableLight(bool on) {
  // Stopped when switching on as well, so lighting a slot that is already lit restarts its effect.
  if (ParticleSystem) ParticleSystem->Stop(true, true);
  if (Light) Light->SetActive(on);
  if (on && ParticleSystem) ParticleSystem->Play();
}

bool UIGachaRewardItem::LightOn() const { return Light && Light->activeSelf(); }

void UIGachaRewardItem::DoSelectAnimation() {
  engine::Tween pulse = engine::Tweens::Sequence();
  pulse.Append(engine::DOScale(transform(), 1.1f, 0.2f).SetEase(engine::Ease::OutBack))
      .Append(engine::DOScale(transform(), 1, 0.2f).SetEase(engine::Ease::InBack));
  // Cached under this slot, the key OnDestroy clears, so the pulse does not go on scaling a
  // destroyed slot.
  TweenCacheHelper::AsObjectCache(std::move(pulse), this);
}

void UIGachaRewardItem::OnBgClick() {
  if (rewardData && Bg) UIOwnedTipBubble::ToShow(Bg->transform(), *rewardData);
}

void UIGachaRewardItem::OnDestroy() {
  if (Bg) Bg->onClick().RemoveAllListeners();
  TweenCacheHelper::ClearObjectCache(this);
}

// ---- The machine

const std::vector<UIGachaRewardItem*>& DrawMachine::Items() {
  // Built on first use and kept. The flag is set only once ItemContainer exists, so an earlier
  // call returns an empty list and a later one still builds it. Children without a slot component
  // are skipped, so an index counts slots, not siblings.
  if (!itemsBuilt_ && ItemContainer) {
    itemsBuilt_ = true;
    for (int i = 0; i < ItemContainer->childCount(); ++i)
      if (auto* item = ItemContainer->GetChild(i)->gameObject()->GetComponent<UIGachaRewardItem>())
        _items.push_back(item);
  }
  return _items;
}

void DrawMachine::Start() {
  if (RareContainer)
    RareContainer->onClick().AddListener([] { GameEntry::UI()->OpenUI<::Ostrel::UIGachaRate>(UILevel::PopUI); });
  if (SkipAnimationTogle) SkipAnimationTogle->onValueChanged().AddListener([this](bool on) { OnToggleChanged(on); });
  for (UIGachaRewardItem* item : Items())
    if (item->Bg) item->Bg->onClick().AddListener([item] { item->OnBgClick(); });
}

void DrawMachine::OnDestroy() {
  // Draw runs are cached by type and pop-ins under ItemContainer. The runs' callbacks hold a plain
  // this, so they must not outlive the machine.
  TweenCacheHelper::ClearTypeCache<DrawMachine>();
  TweenCacheHelper::ClearObjectCache(ItemContainer);
  if (RareContainer) {
    RareContainer->onClick().RemoveAllListeners();
    engine::DOKill(RareContainer->transform());
  }
}

void DrawMachine::OnScreenClosed() {
  // Closed before the reward pop-up of a draw on the fifteenth prize: the
  // prize is granted and taken, so its new period starts now.
  if (!grandPending_) return;
  // ShowRewards clears the same flag, so the new period is started either here or by the pop-up's
  // closing, not by both.
  grandPending_ = false;
  if (GachaManager* gacha = Gacha()) gacha->ReflushData();
}

bool DrawMachine::SkipAnimation() const { return SkipAnimationTogle && SkipAnimationTogle->isOn(); }

void DrawMachine::OnToggleChanged(bool on) {
  if (GachaManager* gacha = Gacha()) gacha->SetSkipAnimation(on);
}

void DrawMachine::SetData() {
  SetDrawText();
  DoAnimation();
}

void DrawMachine::SetDrawText() {
  const GachaManager* gacha = Gacha();
  if (!gacha) return;
  if (Des2Text) Des2Text->set_text(WithCount("扭蛋抽取文本2", gacha->BigDrawCount()));
  if (Des3Text) Des3Text->set_text(WithCount("扭蛋抽取文本3", GachaManager::kGrandEvery - gacha->NextDrawCount()));
}

void DrawMachine::DoAnimation() {
  GachaManager* gacha = Gacha();
  if (!gacha) return;
  const std::vector<GachaPrizePoolData>& rows = gacha->Prizes();
  const std::vector<UIGachaRewardItem*>& items = Items();
  const std::size_t n = std::min(rows.size(), items.size());
  for (std::size_t i = 0; i < n; ++i) {
    shown_[i] = rows[i].NowCount();
    items[i]->SetData(rows[i], shown_[i]);
    // Scaled to nothing first, since the pop-in tweens only give the end scale of 1.
    items[i]->transform()->set_localScale(engine::Vec3{0, 0, 0});
  }
  // Without notify, or showing the stored setting would call OnToggleChanged and write it back to
  // the manager.
  if (SkipAnimationTogle) SkipAnimationTogle->SetIsOnWithoutNotify(gacha->SkipAnimation());
  // Both halves of the ring pop in from the first slot and the last but one
  // towards the bottom; the fifteenth, at the top, comes last.
  // A new pop-in (a new period while the screen is open) replaces the one
  // still running; the light of a draw runs on.
  const engine::Object* popIns = ItemContainer;
  TweenCacheHelper::ClearObjectCache(popIns);
  const auto popIn = [popIns](UIGachaRewardItem* item) {
    return TweenCacheHelper::AsObjectCache(engine::DOScale(item->transform(), 1, 0.2f), popIns);
  };
  engine::Tween a = engine::Tweens::Sequence();
  // Each step takes 0.08 + 0.2 seconds, so slots 0 to 7 need 2.24 seconds.
  for (std::size_t i = 0; i < std::min<std::size_t>(8, n); ++i) a.AppendInterval(0.08f).Append(popIn(items[i]));
  engine::Tween b = engine::Tweens::Sequence();
  for (std::size_t i = std::min<std::size_t>(13, n); i-- > 8;) b.AppendInterval(0.08f).Append(popIn(items[i]));
  if (n == static_cast<std::size_t>(GachaManager::kRingSize)) {
    UIGachaRewardItem* last = items[n - 1];
    b.OnComplete([last, popIn] { popIn(last); });
  }
  TweenCacheHelper::AsObjectCache(std::move(a), popIns);
  TweenCacheHelper::AsObjectCache(std::move(b), popIns);
}

bool DrawMachine::Begin(int times) {
  Play(kDrawSound);
  EventManager::Send(EventID::EnableGachaMask);
  GachaManager* gacha = Gacha();
  const std::vector<UIGachaRewardItem*>& items = Items();
  // Copied before PayAndDraw takes the prizes from the stored stocks: the badges start from the
  // old numbers and fall as the light stops.
  for (std::size_t i = 0; i < items.size() && i < shown_.size(); ++i)
    if (items[i]->gachaPrizePoolData) shown_[i] = items[i]->gachaPrizePoolData->NowCount();
  // A missing manager gives an empty list, which the size check below refuses, so gacha is not
  // null after that check.
  drawn_ = gacha ? gacha->PayAndDraw(times) : std::vector<int>{};
  // Too few tickets or prizes: nothing was spent, and the screen takes input again.
  if (static_cast<int>(drawn_.size()) != times) {
    EventManager::Send(EventID::DisableGachaMask);
    return false;
  }
  drawing_ = true;
  rewardsShown_ = false;
  steps_ = 0;
  const std::vector<GachaPrizePoolData>& rows = gacha->Prizes();
  // Granted before any animation starts, so closing the screen midway loses no prize.
  for (int slot : drawn_) {
    rows[static_cast<std::size_t>(slot)].GetRewardData().PushItemToPlayer();
    if (slot == GachaManager::kGrandPrize) grandPending_ = true;
  }
  return true;
}

void DrawMachine::ShowTaken(int slot) {
  const std::vector<UIGachaRewardItem*>& items = Items();
  if (slot < 0 || slot >= static_cast<int>(items.size())) return;
  UIGachaRewardItem* item = items[static_cast<std::size_t>(slot)];
  int& shown = shown_[static_cast<std::size_t>(slot)];
  // Lowers the copy by one per hit. If a ten-draw takes a slot with stock 3 twice, its badge goes
  // to 2 and then 1, while the stored stock is already 1.
  shown = std::max(0, shown - 1);
  if (item->gachaPrizePoolData)
    item->SetData(*item->gachaPrizePoolData, item->gachaPrizePoolData->IsInfinite() ? 0 : shown);
}

void DrawMachine::SetLight(int value) {
  // A tween update may jump several slots, so the distance is added, not one. From 14 to 17 adds 3
  // steps, and LightSlot then lights 17 % 15 = 2. A step backwards adds nothing.
  steps_ += std::max(0, value - light_);
  light_ = value;
  LightSlot(value);
}

void DrawMachine::LightSlot(int value) {
  const std::vector<UIGachaRewardItem*>& items = Items();
  if (items.empty()) return;
  const int slot = value % static_cast<int>(items.size());
  // The old slot goes dark before the new one lights; in the other order, a value landing on the
  // same slot again would leave it dark.
  if (_lastIndex >= 0 && _lastIndex < static_cast<int>(items.size()))
    items[static_cast<std::size_t>(_lastIndex)]->EnableLight(false);
  items[static_cast<std::size_t>(slot)]->EnableLight(true);
  _lastIndex = slot;
}

engine::Tween DrawMachine::LightRun(int end, float seconds) {
  // Read when the run starts: each run leaves from the slot the last one lit.
  return engine::Tweens::To(
      this,
      [this] {
        light_ = std::max(0, _lastIndex);
        return light_;
      },
      [this](int v) { SetLight(v); }, end, seconds);
}

void DrawMachine::DoOneDraw() {
  if (!Begin(1)) return;
  const int d = drawn_.front();
  const int count = GachaManager::kRingSize;
  // Shared by both paths below. The counters and the ticket bar are refreshed only here, once the
  // light is on the prize, so they do not run ahead of it.
  const auto finish = [this, d] {
    ShowTaken(d);
    Items()[static_cast<std::size_t>(d)]->DoSelectAnimation();
    SetDrawText();
    EventManager::Send(EventID::GachaReflushCountBar);
    ShowRewards({Gacha()->Prizes()[static_cast<std::size_t>(d)].GetRewardData()}, d);
  };
  if (SkipAnimation()) {
    LightSlot(d);
    finish();
    return;
  }
  // One second reaches the prize from slot 14, two make one more lap.
  const int seconds = engine::Random::Range(1, 3);
  _lastIndex = count - 1;
  // The end counts on past the ring. For slot 4, one second runs from 14 to 19, 5 steps; two
  // seconds run to 34, 20 steps. Both end on 4 after the modulo.
  engine::Tween run = LightRun(d + count * seconds, static_cast<float>(seconds));
  run.OnComplete(finish);
  TweenCacheHelper::AsTypeCache<DrawMachine>(std::move(run));
}

void DrawMachine::DoTenDraw() {
  if (!Begin(10)) return;
  const std::vector<GachaPrizePoolData>& rows = Gacha()->Prizes();
  std::vector<RewardData> list;
  list.reserve(drawn_.size());
  for (int slot : drawn_) list.push_back(rows[static_cast<std::size_t>(slot)].GetRewardData());
  if (SkipAnimation()) {
    for (int slot : drawn_) ShowTaken(slot);
    SetDrawText();
    EventManager::Send(EventID::GachaReflushCountBar);
    // No light was moved on this path, so -1 tells AfterRewards that there is none to put out.
    ShowRewards(std::move(list), -1);
    return;
  }
  const int count = GachaManager::kRingSize;
  _lastIndex = count - 1;
  engine::Tween steps = engine::Tweens::Sequence();
  for (int slot : drawn_) {
    // Adding the ring size keeps the end ahead of the start, whichever slot the last run stopped
    // on: from 4 to slot 2 the light goes to 17, 13 steps, and the same slot again takes a full
    // lap. Each run lasts half a second, however far it goes.
    engine::Tween run = LightRun(slot + count, kStepRun);
    run.OnComplete([this, slot] {
      ShowTaken(slot);
      Items()[static_cast<std::size_t>(slot)]->DoSelectAnimation();
      Play(kStopSound);
    });
    // Begin has played the sound for the first run; the callback plays it after each pause. Ten
    // runs with their pauses take 7 seconds.
    steps.Append(run).AppendInterval(kStepPause).AppendCallback([] { Play(kDrawSound); });
  }
  steps.OnComplete([this, list = std::move(list)]() mutable {
    SetDrawText();
    EventManager::Send(EventID::GachaReflushCountBar);
    // Read when the sequence completes, so it is the slot of the last prize drawn.
    ShowRewards(std::move(list), _lastIndex);
  });
  TweenCacheHelper::AsTypeCache<DrawMachine>(std::move(steps));
}

void DrawMachine::ShowRewards(std::vector<RewardData> list, int lightToStop) {
  // From here the pop-up's closing starts the new period.
  const bool grand = grandPending_;
  grandPending_ = false;
  rewardsShown_ = true;
  // Weak, because the pop-up may close after the machine is gone.
  engine::Weak<DrawMachine> self(this);
  UIReward::ToShow(std::move(list), {}, [self, grand, lightToStop] { AfterRewards(self, grand, lightToStop); });
}

// Static, so the mask is lifted and the new period started even without a machine; only the light
// and the drawing flag need one.
void DrawMachine::AfterRewards(engine::Weak<DrawMachine> machine, bool grand, int lightToStop) {
  if (DrawMachine* self = machine.Get()) {
    self->drawing_ = false;
    const std::vector<UIGachaRewardItem*>& items = self->Items();
    if (lightToStop >= 0 && lightToStop < static_cast<int>(items.size()))
      items[static_cast<std::size_t>(lightToStop)]->EnableLight(false);
  }
  EventManager::Send(EventID::DisableGachaMask);
  if (!grand) return;
  // The new period starts before the events go out, so their listeners read the new state.
  if (GachaManager* gacha = Gacha(); gacha && GameEntry::Data()) gacha->ReflushData();
  EventManager::Send(EventID::GachaReflush);
  EventManager::Send(EventID::GachaCheckBox);
}

}  // namespace Ostrel::UI::UIGacha
