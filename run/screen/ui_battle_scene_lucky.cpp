// Lucky days of the run screen: the card rolls the outcome, the screen plays
// its banner and sound, counts the big-win mini-games of the run and grants
// what they bring.
#include <string>
#include <utility>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

// These values double as indexes into kSounds, so the two lines must keep the same order. For
// example, outcome 3 selects the banner imgBigWin and the sound YX_BigWin. Entry 0 is not played,
// because a normal day has no banner and returns before the sound.
constexpr int kNormal = 0, kBadLuck = 1, kMinorWin = 2, kBigWin = 3;
constexpr std::string_view kSounds[] = {"", "YX_BadLuck", "YX_MinorWin", "YX_BigWin"};

// One hook is shared by the whole process. It lives inside the function, so it is built on first
// use and can be set at any point of start-up.
UIBattleScene::LuckyRoll& RollHook() {
  static UIBattleScene::LuckyRoll roll;
  return roll;
}

// The stamp of an outcome on its card, where its banner lands.
engine::RectTransform* LuckyMark(UILevelEventInfo& card, int outcome) {
  return outcome == kBadLuck ? card.transBadLuck : outcome == kMinorWin ? card.transMinorWin : card.transBigWin;
}

}  // namespace

// Passing an empty function gives the roll back to the card, since RollLucky tests the hook before
// calling it.
void UIBattleScene::SetLuckyRoll(LuckyRoll roll) { RollHook() = std::move(roll); }

int UIBattleScene::RollLucky(UILevelEventInfo& card) {
  // The action may be called after the roll has returned, so it holds the screen weakly and does
  // nothing once the screen is gone.
  engine::Weak<UIBattleScene> self(this);
  BigWinAction bigWin = [self](std::shared_ptr<RewardData> reward, int type) {
    if (UIBattleScene* scene = self.Get()) scene->CreateBigWinEvent(std::move(reward), type);
  };
  if (RollHook()) return RollHook()(card, CurDay, _luckyTimes, _digTimes, std::move(bigWin));
  return static_cast<int>(card.ShowLuckyInfo(CurDay, _luckyTimes, _digTimes, std::move(bigWin)));
}

void UIBattleScene::DoLuckyEvent() {
  UILevelEventInfo* card = CreateEventInfo();
  // Without a card the day counts as normal. The roll has to come before SaveBattleData, which
  // advances CurDay: day 7 is rolled as 7 and then stored as 8.
  const int outcome = card ? RollLucky(*card) : kNormal;
  SaveBattleData(true);
  engine::GameObject* banner = outcome == kBadLuck    ? imgBadLuck
                               : outcome == kMinorWin ? imgMinorWin
                               : outcome == kBigWin   ? imgBigWin
                                                      : nullptr;
  if (!banner) {
    // A normal day, or an outcome without a banner: the screen must not stay locked.
    UtilExtension::Delay2Do(this, 0.5f, [this] { UnlockAfterLuckyDay(); });
    return;
  }
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kSounds[outcome]);
  PlayLuckyBanner(banner, card, outcome);
}

// The banner rises for 0.5 s and rests for 0.25 s. It then shrinks and flies to the card between
// 0.75 and 1.0 s, and the card's stamp pops until 1.25 s. Each way out of this chain has to call
// UnlockAfterLuckyDay, or the next day could not be started.
void UIBattleScene::PlayLuckyBanner(engine::GameObject* banner, UILevelEventInfo* card, int outcome) {
  engine::RectTransform* rect = banner->transform();
  banner->SetActive(true);
  rect->set_localPosition({0, 0, 0});
  rect->set_localScale(engine::Vec3::Zero());
  engine::DOScale(rect, 1, 0.5f).SetEase(engine::Ease::OutBack);
  engine::Weak<UILevelEventInfo> weakCard(card);
  engine::DOLocalMoveY(rect, 250, 0.5f).SetEase(engine::Ease::OutQuad).OnComplete([this, rect, weakCard, outcome] {
    engine::DOScale(rect, 0.25f, 0.25f).SetDelay(0.25f).SetEase(engine::Ease::Linear);
    UtilExtension::Delay2Do(this, 0.25f, [this, rect, weakCard, outcome] {
      UILevelEventInfo* shown = weakCard.Get();
      // The card may have gone or been deactivated while the banner rested. The banner is then
      // hidden by its scale alone, and the next play resets position and scale.
      engine::RectTransform* mark = shown && shown->IsActive ? LuckyMark(*shown, outcome) : nullptr;
      if (!mark) {
        rect->set_localScale(engine::Vec3::Zero());
        UnlockAfterLuckyDay();
        return;
      }
      // The flight takes another 0.25 s, so the stamp is checked again on arrival.
      engine::Weak<engine::RectTransform> weakMark(mark);
      engine::DOMove(rect, mark->position(), 0.25f).SetEase(engine::Ease::Linear).OnComplete([this, rect, weakMark] {
        rect->set_localScale(engine::Vec3::Zero());
        engine::RectTransform* m = weakMark.Get();
        if (!m) {
          UnlockAfterLuckyDay();
          return;
        }
        engine::DOScale(m, 1, 0.25f).SetEase(engine::Ease::OutBack).OnComplete([this] { UnlockAfterLuckyDay(); });
      });
    });
  });
}

void UIBattleScene::UnlockAfterLuckyDay() {
  if (NextDay) NextDay->Reset();
  m_HandleAble = true;
}

// The counters raised here are passed to later rolls. A type other than 1 or 2 raises neither and
// shows no message, yet its reward is still granted.
void UIBattleScene::CreateBigWinEvent(std::shared_ptr<RewardData> reward, int type) {
  UILevelEventInfo* card = CreateEventInfo();
  std::string_view key;
  if (type == 2) {
    key = "你挖出了宝藏";
    _digTimes += 1;
  } else if (type == 1) {
    key = "你开启了幸运宝藏";
    _luckyTimes += 1;
  }
  if (card && !key.empty()) card->ShowBigWinMsg(UtilExtension::AsLocalization(key), reward, 1);
  // The card only shows the amount: the grant is here, once.
  if (reward)
    if (DataManager* data = GameEntry::Data()) data->AddReward(*reward);
}

}  // namespace Ostrel
