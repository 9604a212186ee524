/*
 * Builds the two guide panels and runs the finger: it fades in the dimming mask, places the ring
 * and the finger, and counts taps until the panel closes. The finger's record is shared by these
 * steps. OnInit may rewrite its position, PointAt stores a new one, and Tap runs its action and
 * lowers its click count.
 */
#include "data/shell/ui_guide_panels.h"

#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "data/shell/guide_tasks.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"

namespace Ostrel {

namespace {

constexpr engine::Color kDim{0, 0, 0, 1};
constexpr engine::Color kRing{1, 0.9f, 0.35f, 0.3f};
constexpr engine::Color kFinger{1, 0.82f, 0.3f, 1};

}  // namespace

// ---------------------------------------------------------------- UIGuideMask

engine::GameObject* UIGuideMask::BuildTemplate(engine::GameObject* parent) {
  // Clear but raycast: it only keeps the taps from the screens below.
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGuideMask>();
  root.Child("Mask", [&](UINode& m) { m.Stretch().Image().Color({0, 0, 0, 0}).Bind(panel->Mask); });
  return root.go();
}

// ------------------------------------------------------------------- UIFinger

engine::GameObject* UIFinger::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIFinger>();
  // The mask is the first child, so the ring and the finger are drawn over it. It starts at alpha
  // 0 because OnInit fades it in.
  root.Child("Mask", [&](UINode& m) { m.Stretch().Image().Color(kDim).Alpha(0).Bind(panel->Mask); })
      .Child("Fouce", [&](UINode& f) { f.Size(260, 260).Image().Color(kRing).NoRaycast().Bind(panel->Fouce); })
      .Child("btnFinger", [&](UINode& b) {
        b.Size(150, 150)
            .Image()
            .Color(kFinger)
            .Button({}, 0)
            .Bind(panel->btnFinger)
            .Do([](UINode& n) {
              // Above a target lifted over the mask, so the tap still reaches the finger.
              auto* canvas = n.go()->AddComponent<engine::ui::Canvas>();
              canvas->set_overrideSorting(true);
              // The lifted target sorts at 550, so the finger sorts at 551.
              canvas->set_sortingOrder(kLiftedSortingOrder + 1);
            })
            .Child("Label", [](UINode& l) {
              l.Stretch().Text("☝", 110).NoRaycast().TextColor({0.35f, 0.2f, 0.05f, 1});
            });
      });
  return root.go();
}

void UIFinger::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  UIFingerData* d = Data();
  if (Mask) {
    // A fade left from an earlier opening is stopped, so that this one runs cleanly from 0 to
    // kMaskAlpha.
    engine::DOKill(Mask);
    Mask->set_alpha(0);
    engine::ui::DOFade(Mask, kMaskAlpha, kMaskFade).SetEase(engine::Ease::Linear);
  }
  auto* rect = transform();
  if (d->IsWorldPoint) {
    const engine::Vec2 ui = Util::WorldPointToUIPoint(d->Pos, rect);
    // From here on Pos is a point local to the panel, which is why IsWorldPoint is passed to
    // PointAt as its local argument.
    d->Pos = {ui.x, ui.y, 0};
  }
  // None shows the ring without the mask, Mask shows both, and UIItem shows the mask without the
  // ring.
  if (Fouce) Fouce->gameObject()->SetActive(d->MaskType != UIFingerType::UIItem);
  if (Mask) Mask->gameObject()->SetActive(d->MaskType != UIFingerType::None);
  if (!btnFinger) return;
  engine::DOKill(btnFinger->transform());
  PointAt(d->Pos, d->IsWorldPoint);
  // The earlier listener goes first, so that opening the panel again does not make one touch count
  // as two taps.
  btnFinger->onClick().RemoveListener(tapListener_);
  tapListener_ = btnFinger->onClick().AddListener([this] { Tap(); });
}

void UIFinger::PointAt(engine::Vec3 pos, bool local) {
  UIFingerData* d = Data();
  d->Pos = pos;
  // A converted world point is local to the panel; a target's position is a world one.
  auto place = [&](engine::RectTransform* t) {
    if (local) t->set_localPosition(pos);
    else t->set_position(pos);
  };
  if (Fouce) place(Fouce->transform());
  if (!btnFinger) return;
  auto* finger = btnFinger->transform();
  place(finger);
  // The offset is added in local space after placing, so it works the same for both kinds of
  // position. The ring stays on the exact point.
  finger->set_localPosition(finger->localPosition() + d->Offset);
}

void UIFinger::Tap() {
  // A copy: the action may close this panel and clear its record.
  const std::function<void()> action = Data()->OnClick;
  if (action) action();
  // If the action closed the panel, the record may be gone, so the count is not touched.
  if (IsClosed() || IsDestroying()) return;
  // With ClickTimes 1 the first tap closes the panel; with 3 the action runs three times and the
  // third tap closes it. Zero or less also closes on the first tap.
  if (--Data()->ClickTimes <= 0)
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIFinger::OnClose() {
  if (btnFinger) {
    engine::DOKill(btnFinger->transform());
    btnFinger->onClick().RemoveAllListeners();
  }
  // The listener has just been removed with the others, so its id no longer stands for anything.
  tapListener_ = 0;
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
