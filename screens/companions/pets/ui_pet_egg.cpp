/*
 * Turns an egg button's base numbers into the price on show and the draw it hands to the hatch.
 * Start wires the taps, and ReflushPanel works out both the price line and _canGet, which
 * OnEggClick then reads as its gate. The bubble moves drawMultipleIndex, and pets, eggs and
 * diamonds all scale by that one multiple. An advert egg goes through ShowAds before the hatch
 * opens.
 */
#include "screens/companions/pets/ui_pet_egg.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "core/audio/audio_manager.h"
#include "core/format/color_helper.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/sdk_rows.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/companions/pets/ui_pet_draw.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using PetScreenHelpers::Whole;

}  // namespace

// An empty list counts as multiple 1, so the base numbers stand and the modulo has no zero
// divisor. The modulo also folds an index past the end: with {1, 3} and index 3, 3 % 2 = 1 gives
// multiple 3, and a drawCount of 35 becomes 105.
int UIPetEgg::Multiple() const {
  if (drawMultiple.empty()) return 1;
  return drawMultiple[static_cast<std::size_t>(drawMultipleIndex) % drawMultiple.size()];
}

void UIPetEgg::Start() {
  // A second Start would add the listeners again, and one bubble tap would then skip a multiple.
  if (wired_) return;
  wired_ = true;
  const bool bubble = drawMultiple.size() > 1;
  if (Bubble) Bubble->gameObject()->SetActive(bubble);
  ReflushPanel();
  ReflushUIBubble();
  if (bubble && Bubble) Bubble->onClick().AddListener([this] { OnBubbleClick(); });
  if (Bg) Bg->onClick().AddListener([this] { OnEggClick(); });
}

void UIPetEgg::OnDestroy() {
  for (MyButton* b : {Bubble, Bg})
    if (b) {
      b->onClick().RemoveAllListeners();
      engine::DOKill(b->transform());
    }
}

void UIPetEgg::ReflushPanel() {
  DataManager* data = GameEntry::Data();
  const AdsManager* ads = GameEntry::Ads();
  using C = ColorHelper::EColorType;
  if (IsAdv()) {
    const AdsData* row = ads ? ads->GetAdsData(AdsID::宠物蛋) : nullptr;
    const int left = ads ? ads->GetAdsLimit(AdsID::宠物蛋) : 0;
    if (NeedCountText) NeedCountText->set_text(fmt::format("{}/{}", left, row ? row->Limit : 0));
    _canGet = true;
  } else if (data && Whole(data->PetEgg()) >= NowCostCount()) {
    // Eggs come before diamonds. With costs of 30 eggs and 600 diamonds at multiple 3, 90 whole
    // eggs show x90; with 89 the price turns to x1800 and is weighed against the diamonds.
    _canGet = true;
    if (NeedIcon) NeedIcon->set_color(needIconColors[0]);
    if (NeedCountText) NeedCountText->set_text(fmt::format("x{}", NowCostCount()));
  } else {
    if (NeedCountText) NeedCountText->set_text(fmt::format("x{}", NowNeedCount()));
    if (NeedIcon) NeedIcon->set_color(needIconColors[1]);
    _canGet = data && Whole(data->Diamond()) >= NowNeedCount();
  }
  if (NeedCountText) {
    NeedCountText->set_color(ColorHelper::FromColor(_canGet ? C::GoldText : C::DangerousText));
    // _canGet is true for an advert egg, so the line above made the text gold; the views left are
    // shown in white instead.
    if (IsAdv()) NeedCountText->set_color(ColorHelper::FromColor(C::White));
  }
}

void UIPetEgg::ReflushUIBubble() {
  if (RewardCountText) RewardCountText->set_text(fmt::format("x{}", NowDrawCount()));
  if (BubbleCount) BubbleCount->set_text(fmt::format("x{}", Multiple()));
}

void UIPetEgg::OnBubbleClick() {
  if (drawMultiple.empty()) return;
  drawMultipleIndex = (drawMultipleIndex + 1) % static_cast<int>(drawMultiple.size());
  // The new multiple changes the price and with it _canGet, so the panel must be refreshed along
  // with the bubble.
  ReflushPanel();
  ReflushUIBubble();
}

void UIPetEgg::EnableRedPoint(bool on) {
  if (RedPoint) RedPoint->SetActive(on);
}

void UIPetEgg::OpenDraw(bool isAds) const {
  auto record = std::make_shared<UIPetDrawData>();
  record->DrawCount = NowDrawCount();
  record->NeedCount = NowNeedCount();
  record->CostCount = NowCostCount();
  record->IsAds = isAds;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIPetDraw>(UILevel::PopUI, std::move(record));
}

void UIPetEgg::OnEggClick() {
  // The flag dates from the last ReflushPanel, so after a change of balance that method has to run
  // before a tap sees it.
  if (!_canGet) return;
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_GetPet");
  if (!IsAdv()) return OpenDraw(false);
  AdsManager* ads = GameEntry::Ads();
  if (!ads || ads->GetAdsLimit(AdsID::宠物蛋) <= 0) return;
  // The button may be gone when the advert ends: the draw needs only its numbers.
  const int draw = NowDrawCount(), need = NowNeedCount(), cost = NowCostCount();
  ads->ShowAds(AdsID::宠物蛋, [draw, need, cost](bool success) {
    if (!success) return;
    auto record = std::make_shared<UIPetDrawData>();
    record->DrawCount = draw;
    record->NeedCount = need;
    record->CostCount = cost;
    record->IsAds = true;
    if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIPetDraw>(UILevel::PopUI, std::move(record));
  });
}

}  // namespace Ostrel
