/*
 * Builds the win and defeat groups of a battle result and pops their parts in one after another.
 * Build writes the created nodes into the struct's fields, and the tower flag decides which of
 * them stay null. It attaches no click handlers and hides neither group: wiring the buttons,
 * picking Victory or Fail and passing the parts to PopInOneByOne in display order is left to the
 * owner.
 */
#include "screens/companions/tower/result_parts.h"

#include <vector>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {

using namespace Palette;

constexpr engine::Color kWinColor{0.85f, 0.6f, 0.15f, 1};
constexpr engine::Color kLoseColor{0.45f, 0.45f, 0.55f, 1};
constexpr engine::Color kGreen{0.2f, 0.6f, 0.3f, 1};

// Both groups put their banner at the same spot, y 420, so they would overlap if shown together.
// field receives the banner's transform, so the banner can be scaled in as one part.
void Banner(UINode& group, const char* name, std::string_view key, engine::Color color, engine::RectTransform*& field) {
  group.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0.5f).At(0, 420).Size(640, 150).Image().Color(color).NoRaycast().Bind(field);
    b.Child("Text", [&](UINode& t) { t.Stretch(10, 6, 10, 6).LocText(key, 80).BestFit(40, 80).Bold().NoRaycast(); });
  });
}

// x and y are offsets from the middle of the group. At a width of 400, two buttons at -220 and 220
// leave a gap of 40 between them.
void ResultButton(UINode& group, const char* name, float x, float y, engine::Color color, std::string_view key,
                  MyButton*& field) {
  group.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0.5f).At(x, y).Size(400, 120).Button().Color(color).Bind(field);
    b.Child("Label", [&](UINode& l) {
      l.Stretch(10, 6, 10, 6).LocText(key, 46).BestFit(22, 46).Bold().TextColor(engine::Color::White()).NoRaycast();
    });
  });
}

}  // namespace

void ResultParts::Build(UINode& root, bool tower) {
  ResultParts& p = *this;
  root.Child("Mask", [](UINode& m) { m.Stretch().Image().Color(kMask); });
  // txtName stays null for the tower; btnNextFloor and AutoNextFloor stay null without it. Code
  // that handles both kinds has to test them.
  if (!tower)
    root.Child("txtName", [&](UINode& t) {
      t.Anchor(0.5f, 0.5f)
          .At(0, 580)
          .Size(800, 90)
          .Text("", 56)
          .BestFit(28, 56)
          .Bold()
          .TextColor(kGold)
          .Bind(p.txtName);
    });
  root.Child("Victory", [&](UINode& v) {
    v.Stretch().Bind(p.Victory);
    Banner(v, "Win", "胜利", kWinColor, p.Win);
    v.Child("Reward", [&](UINode& r) {
      r.Anchor(0.5f, 0.5f).At(0, 120).Size(900, 320).Image().Color(kCard).NoRaycast().Bind(p.Reward);
      r.Child("Content",
              [&](UINode& c) { c.Stretch(20, 20, 20, 20).HLayout(30).KeepChildSizes().Bind(p.RewardContent); });
    });
    // Moved left for the tower to make room for the next-floor button, centred otherwise.
    ResultButton(v, "btnConfirm", tower ? -220 : 0, -200, kTabOn, "确认", p.btnConfirm);
    if (tower) {
      ResultButton(v, "btnNextFloor", 220, -200, kButton, "下一层", p.btnNextFloor);
      v.Child("AutoNextFloor", [&](UINode& n) {
        // The fully transparent image still takes raycasts, which makes the whole 560 by 90 row
        // tappable; the box and the label opt out with NoRaycast.
        n.Anchor(0.5f, 0.5f).At(0, -360).Size(560, 90).Image().Color({0, 0, 0, 0});
        n.Add<engine::ui::Toggle>();
        n.Bind(p.AutoNextFloor);
        engine::ui::Toggle* toggle = p.AutoNextFloor;
        n.Child("Box", [&](UINode& box) {
           box.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(80, 80).Image().Color(kMuted).NoRaycast().Child(
               "Checkmark", [&](UINode& c) {
                 c.Stretch(12, 12, 12, 12).Image().Color(kGold).NoRaycast();
                 // As the toggle's graphic, the checkmark follows the on state without further
                 // code.
                 toggle->set_graphic(c.Get<engine::ui::Image>());
               });
         }).Child("Label", [](UINode& l) {
          l.Stretch(100, 0, 0, 0).LocText("自动下一层", 42).BestFit(22, 42).TextColor(kText).NoRaycast();
        });
      });
    }
  });
  root.Child("Fail", [&](UINode& f) {
    f.Stretch().Bind(p.Fail);
    Banner(f, "Defeat", "失败", kLoseColor, p.Defeat);
    f.Child("GrowUp", [&](UINode& g) {
      g.Anchor(0.5f, 0.5f).At(0, 150).Size(900, 200).Image().Color(kCard).NoRaycast().Bind(p.GrowUp);
      g.Child("Text", [](UINode& t) {
        t.Stretch(30, 20, 30, 20)
            .LocText("提升装备和天赋后再来挑战吧", 42)
            .BestFit(22, 42)
            .TextColor(kText)
            .NoRaycast();
      });
    });
    ResultButton(f, "btnEquipment", -220, -60, kButton, "装备", p.btnEquipment);
    ResultButton(f, "btnTalents", 220, -60, kButton, "天赋", p.btnTalents);
    ResultButton(f, "btnClose", 0, -220, kClose, "关闭", p.btnClose);
  });
}

// The list is taken by value because the coroutine lives on after the call; a reference to the
// caller's vector could dangle after the first wait.
engine::Routine ResultParts::PopInOneByOne(std::vector<engine::RectTransform*> list) {
  // The parts are collapsed before the first wait, so later ones aren't seen at full size ahead of
  // their turn.
  for (engine::RectTransform* t : list)
    if (t) t->set_localScale(engine::Vec3(0, 0, 1));
  for (engine::RectTransform* t : list) {
    // A step is shorter than a pop, so neighbours overlap: three parts start at 0, 0.2 and 0.4 s,
    // and the last one lands at 0.65 s, just after the routine ends at 0.6 s. A null entry is
    // skipped but still costs its step.
    if (t) engine::DOScale(t, 1.0f, kPopSeconds).SetEase(engine::Ease::OutBack);
    co_await engine::WaitSeconds(kStepSeconds);
  }
}

}  // namespace Ostrel
