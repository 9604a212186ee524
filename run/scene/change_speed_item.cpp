/*
 * Shows the battle speed's level and changes the speed, either by a step on a click or straight to
 * the top after a successful advert; GameManager holds the value and ShowLevel reads it back after
 * each change.
 */
#include "run/scene/change_speed_item.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/app/app.h"

namespace Ostrel {

void ChangeSpeedItem::Init(bool /*isChallenge*/) { ShowLevel(); }

void ChangeSpeedItem::ShowLevel() {
  GameManager* gm = GameEntry::GM();
  if (!txtBattleSpeed || !gm) return;
  txtBattleSpeed->set_text("x" + std::to_string(static_cast<int>(gm->BattleSpeedLv())));
}

void ChangeSpeedItem::OnChangeSpeedClick() {
  if (GameManager* gm = GameEntry::GM()) gm->ChangeBattleSpeed();
  ShowLevel();
}

void ChangeSpeedItem::OnAdsClick() {
  AdsManager* ads = GameEntry::Ads();
  if (!ads) return;
  // The advert may end after this item is destroyed, so the callback holds a weak reference and
  // checks it first.
  engine::Weak<ChangeSpeedItem> self(this);
  ads->ShowAds(AdsID::战斗速度4倍, [self](bool success) {
    ChangeSpeedItem* item = self.Get();
    if (!success || !item) return;
    if (item->btnAds) item->btnAds->gameObject()->SetActive(false);
    // Index 3 is the fourth speed, counted from zero.
    constexpr float kTop = GameManager::kBattleSpeeds[3];
    if (GameManager* gm = GameEntry::GM()) gm->set_BattleSpeed(kTop);
    // The engine's clock is set here directly as well, even when there is no GameManager.
    engine::Time::set_timeScale(kTop);
    item->ShowLevel();
  });
}

}  // namespace Ostrel
