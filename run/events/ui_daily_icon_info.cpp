/*
 * Drives one pooled icon of the day strip, from its set-up to its fade-out. Init wipes what an
 * earlier use left behind, Begin makes the icon the current one and hangs the marker on it, and
 * every Add walks one day by moving the marker onto the bar and stretching it. Bar width follows
 * from the days walked since this icon's day, divided by the distance to the next icon's day. The
 * caller learns through Add's callback when that distance is covered and the next icon should take
 * over.
 */
#include "run/events/ui_daily_icon_info.h"

#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "data/levels/level_data.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

engine::GameObject* UIDailyIconInfo::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Anchor(0, 0.5f).Size(120, 120).Group(1);
  auto* item = root.Add<UIDailyIconInfo>();
  item->Group = root.Get<engine::ui::CanvasGroup>();
  root.Child("Icon", [&](UINode& n) { n.At(0, 14).Size(100, 100).Image().NoRaycast().Bind(item->Icon); })
      // The day under its icon, on the strip rather than on the icon.
      .Child("txtDay",
             [&](UINode& t) {
               t.At(0, -50)
                   .Size(100, 30)
                   .Text("", 24)
                   .Bold()
                   .TextColor(engine::Color::White())
                   .NoRaycast()
                   .Bind(item->txtDay);
             })
      .Child("Bar", [&](UINode& n) {
        // Anchored to the icon's right edge with its own left edge as pivot, so the bar lies
        // beyond the icon and the fill inside grows rightwards as its width rises.
        n.Anchor(1, 0.5f)
            .Pivot(0, 0.5f)
            .At(0, 0)
            .Size(kBarWidth, kBarHeight)
            .Image()
            .Color({0, 0, 0, 0.45f})
            .NoRaycast();
        n.Child("Progress", [&](UINode& p) {
          p.Anchor(0, 0.5f)
              .Pivot(0, 0.5f)
              .Size(0, kBarHeight)
              .Image()
              .Color({0.98f, 0.78f, 0.2f, 1})
              .NoRaycast()
              .Bind(item->Progress);
        });
      });
  root.Child("txtPoint", [&](UINode& n) {
    n.Anchor(1, 0.5f)
        .Pivot(0, 0.5f)
        .Size(kBarWidth, 40)
        .Text("···", 26)
        .TextColor(engine::Color::White())
        .NoRaycast()
        .Active(false)
        .Bind(item->txtPoint);
  });
  return root.go();
}

// The checks go in order: day 0 or missing data wins over everything, and an adventure wins over
// the monsters' rank. A rank of 0 or less is a plain fight, 1 has its own sprite, and anything
// higher gets the last one.
std::string_view UIDailyIconInfo::IconName(int day, const DailyData* data) {
  if (day == 0 || !data) return "Img_gobattle_qidian";
  if (data->CurLevelEventType == LevelEventType::Adventure) return "Img_gobattle_shijian";
  if (data->MonsterRare <= 0) return "Img_gobattle_zhandou";
  return data->MonsterRare == 1 ? "Img_gobattle_jingying" : "Img_gobattle_boss";
}

void UIDailyIconInfo::Init(int index, int day, int nextEventDay, DailyData* data) {
  Index = index;
  Day = day;
  _nextEventDay = nextEventDay;
  _data = data;
  CurProgress = 0;
  if (txtPoint) txtPoint->SetActive(false);
  if (Progress && Progress->parent()) Progress->parent()->gameObject()->SetActive(true);
  // Days are counted from 0 in the data and from 1 on screen.
  if (txtDay) txtDay->set_text(std::to_string(day + 1));
  if (Icon) {
    engine::DOKill(Icon->transform());
    Icon->transform()->set_localScale(engine::Vec3(kSmallScale, kSmallScale, 1));
    if (AtlasManager* atlas = GameEntry::Atlas())
      if (const auto* sprite = atlas->LoadSprite(AtlasType::BattleAtlas, IconName(day, data))) Icon->set_sprite(sprite);
  }
  SetBarWidth(0);
  // A marker left on this icon by an earlier use of the pooled object.
  if (_tips) _tips->gameObject()->SetActive(false);
  // The marker belongs to the caller; it is hidden and forgotten here, not destroyed.
  _tips = nullptr;
  if (Group) {
    engine::DOKill(Group);
    Group->set_alpha(1);
  }
  gameObject()->SetActive(true);
}

void UIDailyIconInfo::Begin(engine::RectTransform* tips) {
  if (Icon) engine::DOScale(Icon->transform(), 1.0f, 0.15f).SetEase(engine::Ease::Linear);
  _tips = tips;
  if (!tips) return;
  tips->SetParent(Icon ? Icon->transform() : transform(), false);
  tips->gameObject()->SetActive(true);
  tips->set_localScale(engine::Vec3::One());
  tips->set_anchoredPosition({-44, 44});
}

float UIDailyIconInfo::BarWidth() const { return Progress ? Progress->sizeDelta().x : 0; }

void UIDailyIconInfo::SetBarWidth(float width) {
  if (Progress) Progress->set_sizeDelta({width, kBarHeight});
}

void UIDailyIconInfo::SetProgress(int day) {
  // With Day 3 and the next event on day 7, day 5 gives progress 2 over a span of 4, so the bar is
  // 40 of its 80 units wide. A span of 0 or less leaves it empty.
  CurProgress = static_cast<float>(day - Day);
  if (day != Day && Icon) {
    engine::DOKill(Icon->transform());
    Icon->transform()->set_localScale(engine::Vec3(kSmallScale, kSmallScale, 1));
  }
  const int span = _nextEventDay - Day;
  SetBarWidth(span > 0 ? CurProgress / static_cast<float>(span) * kBarWidth : 0);
}

void UIDailyIconInfo::Check(int curIndex) {
  const bool dots = Index - curIndex == 2;
  if (txtPoint) txtPoint->SetActive(dots);
  if (Progress && Progress->parent()) Progress->parent()->gameObject()->SetActive(!dots);
}

void UIDailyIconInfo::DoFade(int index) {
  if (Index >= index || !Group) return;
  // Icons before index fade oldest first: for index 5, icon 4 waits 0.5 seconds, while icon 3 and
  // those before it start at once.
  const float delay = static_cast<float>(Index - index + 2) * 0.5f;
  auto fade = engine::DOFade(Group, 0.0f, 0.5f).SetEase(engine::Ease::Linear);
  if (delay > 0) fade.SetDelay(delay);
}

void UIDailyIconInfo::Add(std::function<void(UIDailyIconInfo&, bool reached)> callback) {
  if (_tips && Progress) {
    _tips->SetParent(Progress, false);
    _tips->set_localScale(engine::Vec3::One());
    _tips->set_anchoredPosition({0, 16});
  }
  if (Icon) engine::DOScale(Icon->transform(), kSmallScale, 0.15f);
  CurProgress += 1;
  const int span = _nextEventDay - Day;
  const float target = span > 0 ? CurProgress / static_cast<float>(span) * kBarWidth : 0;
  // Decided before the tween starts. With Day 3 and the next event on day 5, the first call ends
  // at width 40 with false, the second at 80 with true.
  const bool reached = static_cast<int>(CurProgress) == span;
  engine::Weak<UIDailyIconInfo> self(this);
  auto done = [self, reached, f = std::move(callback)] {
    if (UIDailyIconInfo* icon = self.Get(); icon && f) f(*icon, reached);
  };
  if (!Progress) {
    done();
    return;
  }
  engine::Tweens::To(
      Progress, [this] { return BarWidth(); }, [this](float w) { SetBarWidth(w); }, target, 0.15f)
      .SetEase(engine::Ease::Linear)
      .OnComplete(std::move(done));
}

}  // namespace Ostrel
