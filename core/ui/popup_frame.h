#pragma once
// The frame every pop-up stands in: a dimming mask over the screen, a card
// in the middle with its inset, a gold title at the top of the card and a
// close button in its corner, and the pop-in the pop-up plays when it opens
// (the mask fades in while the card scales in).
//
//   auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(760, 820).Title("兑换"));
//   frame.mask.Bind(panel->Mask);
//   frame.card.Bind(panel->Bg).Child(...);          // the pop-up's own widgets
//   ...
//   void UIX::OnInit(const UIPanelDataPtr& data) {
//     UIBaseOf::OnInit(data);
//     PopupFrame::PopIn(this, Mask, Bg);
//   }
#include <string_view>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class Graphic;
}

namespace Ostrel {

class UIBase;
class UIPanel;

// What a pop-up asks of its frame; the defaults are the common pop-up (a
// card with its inset, a title the pop-up sets, a close button that closes).
struct PopupFrameSpec {
  PopupFrameSpec(float w, float h) : width(w), height(h) {}

  float width, height;
  // The card's offset from the middle of the screen.
  engine::Vec2 at{0, 0};
  // The card object's name (the pop-up's field names it: "Bg", "Background").
  std::string_view card = "Bg";
  // The card's look: a sprite (none: a plain plate) in that colour, with the
  // darker inset or without; or no plate at all (a body of parts only).
  std::string_view sprite;
  engine::Color cardColor = Palette::kCard;
  bool inset = true;
  bool plate = true;
  // The title: a localized key, or none for a text the pop-up sets itself.
  // An empty titleName leaves the title out.
  std::string_view titleKey;
  std::string_view titleName = "Title";
  // The close button; an empty name leaves it out. closes: a tap closes the
  // pop-up (through the panel manager, so its close hook runs); without it
  // the pop-up gives the button its own action.
  std::string_view closeName = "btnClose";
  bool closes = true;
  // The mask object's name.
  std::string_view maskName = "Mask";
  // A full-screen click catcher (UIFullScreenPanel) on the mask, for the
  // pop-up to give its action; maskCloses gives it the pop-up's closing.
  bool maskCatcher = false;
  bool maskCloses = false;

  PopupFrameSpec& At(float x, float y) {
    at = {x, y};
    return *this;
  }
  PopupFrameSpec& Card(std::string_view name) {
    card = name;
    return *this;
  }
  PopupFrameSpec& Sprite(std::string_view name) {
    sprite = name;
    return *this;
  }
  PopupFrameSpec& CardColor(engine::Color c) {
    cardColor = c;
    return *this;
  }
  PopupFrameSpec& NoInset() {
    inset = false;
    return *this;
  }
  PopupFrameSpec& NoPlate() {
    plate = false;
    inset = false;
    return *this;
  }
  PopupFrameSpec& Title(std::string_view key) {
    titleKey = key;
    return *this;
  }
  PopupFrameSpec& TitleName(std::string_view name) {
    titleName = name;
    return *this;
  }
  PopupFrameSpec& NoTitle() {
    titleName = {};
    return *this;
  }
  PopupFrameSpec& CloseName(std::string_view name) {
    closeName = name;
    return *this;
  }
  PopupFrameSpec& NoClose() {
    closeName = {};
    return *this;
  }
  PopupFrameSpec& OwnCloseAction() {
    closes = false;
    return *this;
  }
  PopupFrameSpec& MaskName(std::string_view name) {
    maskName = name;
    return *this;
  }
  PopupFrameSpec& MaskCatcher() {
    maskCatcher = true;
    return *this;
  }
  PopupFrameSpec& MaskCloses() {
    maskCatcher = maskCloses = true;
    return *this;
  }
};

class PopupFrame {
 public:
  // Builds the frame on the pop-up's root (mask first, then the card).
  static PopupFrame Build(UINode& root, UIBase* panel, const PopupFrameSpec& spec);

  // The pop-in: the mask fades from 0 to the mask alpha in 0.26 s while the
  // card scales in (0, 1.1, 0.96, 1), in real time. The tween is recorded
  // under the pop-up's own type, which the pop-up clears on close.
  static engine::Tween PopIn(UIPanel* panel, engine::ui::Graphic* mask, engine::RectTransform* card);

  UINode mask;
  UINode card;
  // The title and the close button; when the frame was built without them,
  // the card stands in (and the miss is logged).
  UINode Title() const;
  UINode Close() const;

 private:
  PopupFrame(UINode m, UINode c) : mask(m), card(c) {}
  UINode Part(engine::GameObject* part, const char* what) const;
  engine::GameObject* title_ = nullptr;
  engine::GameObject* close_ = nullptr;
};

}  // namespace Ostrel
