/*
 * Decides whether one tab is locked, answers its taps, and moves it between the idle and the
 * selected look. The snap methods set a look at once; the animated transitions snap to their
 * starting look, tween away from it, and snap again at the end so that the final values are exact.
 * The tweens are cached under the item, so a new snap or transition first cancels the one still
 * running. The lock flag cuts across this: taps read it to choose between the tip and the action,
 * and the transitions check it before they snap.
 */
#include "data/shell/navigation_bar_item.h"

#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "data/managers/level_manager.h"
#include "data/shell/guide_manager.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"

namespace Ostrel {

namespace {
constexpr engine::Ease kEase = engine::Ease::OutQuad;

// A missing data manager or a missing row counts as locked, so the tab stays shut rather than
// opening on absent data.
bool SystemLocked(GameSystemID id) {
  DataManager* data = GameEntry::Data();
  const GameSystemData* row = data ? data->GetGameSystemData(id) : nullptr;
  return !row || !row->IsUnlock();
}
}  // namespace

std::string_view NavigationBarItem::LockTipKey(ENavigationBar tab) {
  switch (tab) {
    case ENavigationBar::Shop: return LocKey("第一章存活25天后解锁");
    case ENavigationBar::Equipment: return LocKey("获得一件新装备后解锁");
    case ENavigationBar::Chests: return LocKey("通关第三章解锁");
    case ENavigationBar::Home:
    case ENavigationBar::Talent: break;
  }
  return {};
}

bool NavigationBarItem::RuleLocks(ENavigationBar tab) {
  switch (tab) {
    case ENavigationBar::Shop: {
      // Open once the first day of the first chapter is behind the player,
      // or once the shop's guide has run.
      const GuideManager* guide = GameEntry::Guide();
      const LevelManager* levels = GameEntry::Level();
      // Without a level manager the day counts as 0, which leaves the cleared guide as the one way
      // to open the shop. Day 0 with the guide not run is locked; day 1, or day 0 with the guide
      // cleared, is open.
      const int firstChapterDay = levels ? levels->GetLevelMaxDay(1) : 0;
      return firstChapterDay < 1 && !(guide && guide->IsGuideClear(GuideID::ShopSystem));
    }
    case ENavigationBar::Equipment: return SystemLocked(GameSystemID::装备);
    case ENavigationBar::Talent: return SystemLocked(GameSystemID::天赋);
    case ENavigationBar::Chests: return SystemLocked(GameSystemID::藏品宝箱);
    case ENavigationBar::Home: break;
  }
  return false;
}

engine::RectTransform* NavigationBarItem::IconRect() const { return Icon ? Icon->transform() : nullptr; }

// The lock is read when the tap arrives, not when the action is registered, so locking or
// unlocking the tab later needs no new listener.
void NavigationBarItem::AddClickEvent(std::function<void()> action) {
  if (!Button) return;
  listened_ = Button;
  clickListener_ = Button->onClick().AddListener([this, action = std::move(action)] {
    if (isLock) {
      const std::string_view key = LockTipKey(SystemType);
      if (!key.empty() && GameEntry::Tips()) GameEntry::Tips()->ShowTips(UtilExtension::AsLocalization(key));
      return;
    }
    if (action) action();
  });
}

void NavigationBarItem::Invoke() {
  if (Button) Button->Press();
}

void NavigationBarItem::IsLock(bool value) {
  isLock = value;
  if (!value) return;
  // This stores false as well as hiding the dot, so the next OnValidate does not bring the old dot
  // back.
  RedPointEnable(false);
  SetIconSprite(lockSprite);
  isSelectState = false;
  if (Icon) Icon->set_raycastTarget(true);
}

void NavigationBarItem::IsSelectState(bool value) {
  if (isLock) {
    isSelectState = false;
    return;
  }
  isSelectState = value;
  if (value) SnapSelected();
  else SnapIdle();
}

void NavigationBarItem::RedPointEnable(bool value) {
  redPointEnable = value;
  if (RedPoint) RedPoint->SetActive(value);
}

// The order matters. The stored states are applied first, then the lock rule has its say, and an
// unlocked tab ends in the idle look even if its selected flag is still true.
// UINavigationBar::RefreshBarState builds on this: it restarts the selection on the chosen tab and
// clears the flag on the others.
void NavigationBarItem::OnValidate() {
  RedPointEnable(redPointEnable);
  IsSelectState(isSelectState);
  if (RuleLocks(SystemType)) IsLock(true);
  else isLock = false;
  // For a tab that has just been unlocked, this replaces the lock icon with the idle one.
  if (!isLock) SnapIdle();
}

void NavigationBarItem::ReadyToNotSelected() { SnapSelected(); }
void NavigationBarItem::ReadyToSelected() { SnapIdle(); }

void NavigationBarItem::KillTweens() { TweenCacheHelper::ClearObjectCache(this); }

void NavigationBarItem::SetNameAlpha(float a) {
  if (!ItemName) return;
  engine::Color c = ItemName->color();
  c.a = a;
  ItemName->set_color(c);
}

// A null sprite leaves the present one in place.
void NavigationBarItem::SetIconSprite(const engine::gfx::Sprite* sprite) {
  if (Icon && sprite) Icon->set_sprite(sprite);
}

// The look is an index, 0 for idle and 1 for selected. The colour is set even when that look has
// no sprite of its own.
void NavigationBarItem::SetFrame(int look) {
  if (!Frame) return;
  if (frameSprites[look]) Frame->set_sprite(frameSprites[look]);
  Frame->set_color(frameColors[look]);
}

void NavigationBarItem::SnapSelected() {
  // Goes first, because a tween still running would overwrite the values set below on its next
  // step.
  KillTweens();
  transform()->set_sizeDelta(kSelectedSize);
  if (engine::RectTransform* icon = IconRect()) {
    icon->set_anchoredPosition({icon->anchoredPosition().x, kSelectedIconY});
    icon->set_localScale(engine::Vec3::One());
  }
  SetIconSprite(iconSprites[1]);
  SetFrame(1);
  SetNameAlpha(1);
  if (Icon) Icon->set_raycastTarget(true);
}

void NavigationBarItem::SnapIdle() {
  KillTweens();
  transform()->set_sizeDelta(kIdleSize);
  if (engine::RectTransform* icon = IconRect()) {
    icon->set_anchoredPosition({icon->anchoredPosition().x, kIdleIconY});
    icon->set_localScale(engine::Vec3::One());
  }
  SetIconSprite(iconSprites[0]);
  SetFrame(0);
  SetNameAlpha(0);
  if (Icon) Icon->set_raycastTarget(false);
}

void NavigationBarItem::DoSelected() {
  KillTweens();
  isSelectState = false;
  if (!isLock) SnapIdle();
  if (Icon) Icon->set_raycastTarget(false);
  engine::RectTransform* icon = IconRect();
  if (!icon) return;
  auto cache = [this](engine::Tween t) { return TweenCacheHelper::AsObjectCache(std::move(t), this); };
  cache(engine::DOSizeDelta(transform(), kSelectedSize, kStep).SetEase(kEase));
  cache(engine::DOAnchorPosY(icon, kSelectedIconY, kStep).SetEase(kEase));
  // The callbacks run after this method has returned, so they hold their own copy of cache, and
  // the bounce is cancelled by KillTweens like the first tweens.
  cache(engine::DOScale(icon, 1.4f, kStep).SetEase(kEase).OnComplete([this, icon, cache] {
    SetIconSprite(iconSprites[1]);
    icon->set_localScale(engine::Vec3::One());
    SetFrame(1);
    if (ItemName) cache(engine::ui::DOFade(ItemName, 1, kStep));
    engine::Tween bounce = engine::Tweens::Sequence();
    bounce.AppendInterval(0.1f)
        .Append(engine::DOScale(icon, 1.1f, kStep).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScale(icon, 0.9f, kStep).SetEase(engine::Ease::InOutQuad))
        .Append(engine::DOScale(icon, 1.05f, kStep).SetEase(engine::Ease::OutQuad))
        .Append(engine::DOScale(icon, 1.0f, kStep).SetEase(engine::Ease::InOutQuad))
        .SetTarget(icon)
        .OnComplete([this] {
          // Locking the tab does not stop its tweens, so the lock is checked again here;
          // SnapSelected would put the selected icon over the lock icon.
          if (isLock) {
            isSelectState = false;
            return;
          }
          isSelectState = true;
          SnapSelected();
        });
    cache(bounce);
  }));
}

void NavigationBarItem::DoNotSelected() {
  KillTweens();
  if (isLock) {
    isSelectState = false;
  } else {
    isSelectState = true;
    // Leaving in the middle of the select animation still starts from the full selected look.
    SnapSelected();
  }
  // Comes after the snap, which has just turned the icon's raycast on.
  if (Icon) Icon->set_raycastTarget(false);
  engine::RectTransform* icon = IconRect();
  if (!icon) return;
  auto cache = [this](engine::Tween t) { return TweenCacheHelper::AsObjectCache(std::move(t), this); };
  cache(engine::DOSizeDelta(transform(), kIdleSize, kStep).SetEase(kEase));
  cache(engine::DOAnchorPosY(icon, kIdleIconY, kStep).SetEase(kEase));
  if (ItemName) cache(engine::ui::DOFade(ItemName, 0, kStep).SetEase(kEase));
  // 0.714 is about 1 / 1.4, the inverse of the growth in DoSelected.
  cache(engine::DOScale(icon, 0.714f, kStep).SetEase(kEase).OnComplete([this, icon] {
    SetIconSprite(iconSprites[0]);
    icon->set_localScale(engine::Vec3::One());
    SetFrame(0);
    isSelectState = false;
    if (!isLock) SnapIdle();
  }));
}

void NavigationBarItem::OnDestroy() {
  // The listener captures this item, so it must not outlive it on a button that is still there.
  if (MyButton* button = listened_.Get(); button && clickListener_) button->onClick().RemoveListener(clickListener_);
  clickListener_ = 0;
  KillTweens();
  engine::Component::OnDestroy();
}

}  // namespace Ostrel
