/*
 * Assembles the common parts of a pop-up from a spec: the mask, then the card, then the optional
 * title and close button as children of the card. Build hands back the nodes for the pop-up to
 * extend, and PopIn is a separate call for when the panel opens. The frame only points at the
 * objects it made; the scene tree holds them.
 */
#include "core/ui/popup_frame.h"

#include <string>
#include <typeindex>

#include "core/kernel/game_entry.h"
#include "core/ui/ui_base.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

void ClosePanel(UIBase* panel) {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
}

}  // namespace

PopupFrame PopupFrame::Build(UINode& root, UIBase* panel, const PopupFrameSpec& spec) {
  UINode mask = root.Child(std::string(spec.maskName));
  mask.Stretch().Image().Color(Palette::kMask);
  if (spec.maskCatcher) {
    auto* catcher = mask.Add<UIFullScreenPanel>();
    // maskCloses counts only together with maskCatcher; the MaskCloses() setter turns on both.
    if (spec.maskCloses) catcher->AddOnClickEvent([panel] { ClosePanel(panel); });
  }

  UINode card = root.Child(std::string(spec.card));
  card.At(spec.at.x, spec.at.y).Size(spec.width, spec.height);
  if (spec.plate) card.Image(spec.sprite).Color(spec.cardColor);
  if (spec.inset)
    card.Child("Inner", [](UINode& f) { f.Stretch(10, 10, 10, 10).Image().Color(Palette::kCardInner).NoRaycast(); });

  PopupFrame frame(mask, card);
  if (!spec.titleName.empty()) {
    UINode title = card.Child(std::string(spec.titleName));
    // Hangs 36 units below the card's top edge. A card 760 wide gives a title 520 wide, 120 clear
    // on each side.
    title.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -36).Size(spec.width - 240, 96);
    if (spec.titleKey.empty()) {
      // The empty text still creates the component, so the pop-up has something to fill and the
      // styling below has a text to act on.
      title.Text("", 58);
    } else {
      title.LocText(spec.titleKey, 58);
    }
    title.BestFit(30, 58).Bold().TextColor(Palette::kGold);
    frame.title_ = title.go();
  }
  if (!spec.closeName.empty()) {
    UINode close = card.Child(std::string(spec.closeName));
    // Button comes before Color: it adds the clear image that Color then paints.
    close.Anchor(1, 1).At(-64, -64).Size(88, 88).Button().Color(Palette::kClose);
    close.Child("Label", [](UINode& l) { l.Stretch().Text("X", 52).Bold().TextColor(engine::Color::White()); });
    if (spec.closes) close.OnClick([panel] { ClosePanel(panel); });
    frame.close_ = close.go();
  }
  return frame;
}

engine::Tween PopupFrame::PopIn(UIPanel* panel, engine::ui::Graphic* mask, engine::RectTransform* card) {
  engine::Tween tween = Util::DoScaleWithMask(mask, card, Palette::kMaskAlpha);
  // Checked before typeid, which throws on a null pointer; without a panel the tween is returned
  // unrecorded. typeid(*panel) yields the pop-up's actual class, not UIPanel.
  if (!panel) return tween;
  return TweenCacheHelper::AsTypeCache(std::move(tween), std::type_index(typeid(*panel)));
}

// Falls back to the card so that chained calls still have a node; those calls then change the card
// itself.
UINode PopupFrame::Part(engine::GameObject* part, const char* what) const {
  if (part) return UINode(part);
  engine::log::Errorf("弹窗框架 {} 没有{}", card.go()->Path(), what);
  return card;
}

UINode PopupFrame::Title() const { return Part(title_, "标题"); }

UINode PopupFrame::Close() const { return Part(close_, "关闭按钮"); }

}  // namespace Ostrel
