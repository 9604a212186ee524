/*
 * Runs the two counter buttons, their sliding holder and the handle that pop-ups use to reach a
 * counter. Bus events come in through DoEvent, which raises a count by way of Raised and SetCount,
 * where the caption is rewritten. A click opens a pop-up whose record carries a handle from Share;
 * reading and spending through it end up in the same button. BuildTemplate wires the buttons
 * before Start adds the click actions.
 */
#include "run/lucky/lucky_counter.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/mask.h"
#include "run/lucky/ui_big_lucky_count.h"

namespace Ostrel::UI::UILuckyCounter {

namespace {

// What a pop-up holds of the button that opened it: the button may go with
// its screen while the pop-up is still up.
class CounterHandle : public LuckyCounterAccess {
 public:
  // Holds the button weakly and asks for it again on each call. Once it is gone the values are 0
  // of 1, so the counter reads as not full and ToUse returns false.
  explicit CounterHandle(LuckyCounterButton* button) : button_(button) {}
  bool CanUse() const override {
    LuckyCounterButton* b = button_.Get();
    return b && b->CanUse();
  }
  bool ToUse() override {
    LuckyCounterButton* b = button_.Get();
    return b && b->ToUse();
  }
  int Count() const override {
    LuckyCounterButton* b = button_.Get();
    return b ? b->Count() : 0;
  }
  int MaxCount() const override {
    LuckyCounterButton* b = button_.Get();
    // 1 and not 0: with a maximum of 0 the count of 0 would look full to a caller that compares
    // the two.
    return b ? b->MaxCount() : 1;
  }

 private:
  engine::Weak<LuckyCounterButton> button_;
};

// count + n without overflow, for SetCount to clamp.
int Raised(const LuckyCounterButton& button, int n) {
  // Widened before adding. With a count of 11 and a maximum of 12, n = 5 gives 16 and is cut to
  // 12; a negative n stops at 0. The clamp needs a maximum of at least 0, which SetMaxCount
  // ensures.
  const long long sum = static_cast<long long>(button.Count()) + n;
  return static_cast<int>(std::clamp<long long>(sum, 0, button.MaxCount()));
}

constexpr float kButtonWidth = 250, kButtonHeight = 120;

// One counter button at the given side (anchor X 0 or 1), its caption over its count.
LuckyCounterButton* CounterButton(UINode& parent, std::string name, float side, std::string_view key,
                                  engine::Color color) {
  LuckyCounterButton* counter = nullptr;
  parent.Child(std::move(name), [&](UINode& b) {
    // The same side serves as anchor and pivot, so X 0 puts the button flush with its edge and one
    // width outward takes it just past.
    b.Anchor(side, 0.5f).Pivot(side, 0.5f).Size(kButtonWidth, kButtonHeight).Image().Color(color).Button();
    counter = b.Add<LuckyCounterButton>();
    b.Bind(counter->MyButton);
    b.Child("Caption", [&](UINode& t) {
      t.Stretch(12, 56, 12, 6).LocText(key, 40).Bold().BestFit(20, 40).TextColor(engine::Color::White()).NoRaycast();
    });
    b.Child("CountText", [&](UINode& t) {
      t.Stretch(12, 8, 12, 60)
          .Text("", 38)
          .BestFit(20, 38)
          .TextColor({1, 0.95f, 0.75f, 1})
          .NoRaycast()
          .Bind(counter->CountText);
    });
  });
  // Runs after CountText is bound, since it also writes the first caption, 0/12 with the defaults.
  counter->OnValidate();
  return counter;
}

}  // namespace

// ------------------------------------------------------------------ counter button

void LuckyCounterButton::SetCount(int n) {
  count = std::clamp(n, 0, maxCount);
  if (CountText) CountText->set_text(fmt::format("{}/{}", count, maxCount));
}

void LuckyCounterButton::SetMaxCount(int max) {
  maxCount = max < 2 ? 1 : max;
  // Clamps again and refreshes the caption: a count of 9 under a new maximum of 5 becomes 5/5,
  // which makes the counter full.
  SetCount(count);
}

// Checks and empties in one call, so a second call straight after returns false, as the maximum is
// at least 1.
bool LuckyCounterButton::ToUse() {
  if (!CanUse()) return false;
  SetCount(0);
  return true;
}

void LuckyCounterButton::AddClickEvent(std::function<void()> action) {
  if (MyButton && action) MyButton->onClick().AddListener(std::move(action));
}

void LuckyCounterButton::OnValidate() { SetMaxCount(maxCount); }

std::shared_ptr<LuckyCounterAccess> LuckyCounterButton::Share() { return std::make_shared<CounterHandle>(this); }

void LuckyCounterButton::OnDestroy() {
  if (MyButton) MyButton->onClick().RemoveAllListeners();
  // Ends a slide that may still be moving this transform, so no tween keeps working on a destroyed
  // button.
  engine::DOKill(transform());
}

// ------------------------------------------------------------------ holder

engine::GameObject* LuckyCounterEnter::BuildTemplate(engine::GameObject* parent) {
  // As wide as its parent: the buttons sit at its two edges.
  auto root = Build(parent, std::string(Name)).Anchors({0, 0.5f}, {1, 0.5f});
  // With the anchors at 0 and 1, a width delta of 0 means exactly the parent's width.
  root.rect()->set_sizeDelta({0, kButtonHeight});
  // A button slid out past an edge is clipped away, not drawn off the screen.
  root.Add<engine::ui::RectMask2D>();
  auto* enter = root.Add<LuckyCounterEnter>();
  enter->GreatButton = CounterButton(root, "GreatButton", 0, "大吉", {0.78f, 0.52f, 0.12f, 1});
  enter->MinorButton = CounterButton(root, "MinorButton", 1, "小吉", {0.2f, 0.52f, 0.5f, 1});
  enter->Enter();
  return root.go();
}

int LuckyCounterEnter::BigLuckyCount() const { return GreatButton ? GreatButton->Count() : 0; }

int LuckyCounterEnter::SmallLuckyCount() const { return MinorButton ? MinorButton->Count() : 0; }

void LuckyCounterEnter::AddBigLuckyCount(int n) {
  // A missing button is skipped here, and the matching getter reports 0.
  if (GreatButton) GreatButton->SetCount(Raised(*GreatButton, n));
}

void LuckyCounterEnter::AddSmallLuckyCount(int n) {
  if (MinorButton) MinorButton->SetCount(Raised(*MinorButton, n));
}

void LuckyCounterEnter::SetBigLuckyMaxCount(int max) {
  if (GreatButton) GreatButton->SetMaxCount(max);
}

void LuckyCounterEnter::Enter() { Place(true, 0); }

void LuckyCounterEnter::Exit() { Place(false, 0); }

void LuckyCounterEnter::DoEnterAnimation() { Place(true, animationTime); }

void LuckyCounterEnter::DoExitAnimation() { Place(false, animationTime); }

void LuckyCounterEnter::Place(bool in, float duration) {
  // An older slide is ended first, or it would go on pulling the buttons towards its own target.
  ClearAnimation();
  // Set at once, so during an animated move it already tells the target state, not the position
  // reached.
  isEnter = in;
  const auto move = [duration](LuckyCounterButton* button, float sign) {
    if (!button) return;
    engine::RectTransform* rect = button->transform();
    // The target is a multiple of the button's own width: at 250 wide, sliding out takes
    // GreatButton to -250 and MinorButton to 250. Y is kept.
    const float x = sign * rect->sizeDelta().x;
    if (duration <= 0) {
      rect->set_anchoredPosition({x, rect->anchoredPosition().y});
      return;
    }
    TweenCacheHelper::AsTypeCache<LuckyCounterEnter>(engine::DOAnchorPosX(rect, x, duration).SetUpdate(true));
  };
  move(GreatButton, in ? 0.0f : -1.0f);
  move(MinorButton, in ? 0.0f : 1.0f);
}

void LuckyCounterEnter::ClearAnimation() { TweenCacheHelper::ClearTypeCache<LuckyCounterEnter>(); }

void LuckyCounterEnter::Start() {
  if (GreatButton)
    GreatButton->AddClickEvent([great = GreatButton] {
      auto record = std::make_shared<UIBigLuckyCountData>();
      record->LuckyCounterButton = great->Share();
      GameEntry::UI()->OpenUI<::Ostrel::UIBigLuckyCount>(UILevel::PopUI, record);
    });
  if (MinorButton)
    MinorButton->AddClickEvent([minor = MinorButton] {
      // No fullness check is made on the click; the record hands the counter on, and the pop-up
      // can ask CanUse and ToUse through it.
      auto record = std::make_shared<UIAdvWheelData>();
      record->LuckyCounterButton = minor->Share();
      GameEntry::UI()->OpenUI<::Ostrel::UIAdvWheel>(UILevel::PopUI, record);
    });
}

void LuckyCounterEnter::DoEvent(int eventID, const EventArgs& args) {
  const int* given = EventArg<int>(args, 0);
  // An event without an int as its first argument counts as a raise of 1.
  const int n = given ? *given : 1;
  if (eventID == static_cast<int>(EventID::AddBigLuckyCount)) AddBigLuckyCount(n);
  else if (eventID == static_cast<int>(EventID::AddSmallLuckyCount)) AddSmallLuckyCount(n);
}

void LuckyCounterEnter::OnDestroyed() { ClearAnimation(); }

}  // namespace Ostrel::UI::UILuckyCounter
