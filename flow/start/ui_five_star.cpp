/*
 * Asks the player for a rating and reports the answer. BuildTemplate lays the content on a
 * PopupFrame card and binds the widgets to the panel's fields, which OnOpen uses to pop the card
 * in and attach the two answer handlers. Either handler ends in CloseUI, and OnClose detaches what
 * OnOpen attached, so a later opening does not stack a second listener.
 */
#include "flow/start/ui_five_star.h"

#include <string>

#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "flow/start/start_widgets.h"

namespace Ostrel {

engine::GameObject* UIFiveStar::BuildTemplate(engine::GameObject* parent) {
  using namespace StartWidgets;
  using engine::Color;
  auto root = Build(parent, "UIFiveStar").Stretch();
  auto* panel = root.Add<UIFiveStar>();
  // Its close button's action lives in the frame: it only closes the prompt.
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(920, 1000).CardColor(kCream).NoInset().NoTitle());
  frame.mask.Bind(panel->Mask);
  frame.Close().Bind(panel->btnClose);
  frame.card.Bind(panel->Bg)
      .Child("Title",
             [](UINode& n) { n.At(0, 380).Size(800, 110).LocText("喜欢这个游戏吗？", 68).Bold().TextColor(kInk); })
      .Child("Stars",
             [](UINode& row) {
               // Five stars 110 wide take 550 of the row's 800, leaving 250 for the gaps.
               row.At(0, 170).Size(800, 150).HLayout(36).KeepChildSizes();
               for (int i = 0; i < 5; ++i)
                 row.Child("Star" + std::to_string(i + 1), [](UINode& s) {
                   s.Size(110, 110).Image().Color(kGold).NoRaycast();
                   // No star sprite is set here; a square turned by 45 degrees shows as a diamond.
                   s.rect()->set_localEulerAngles({0, 0, 45});
                 });
             })
      .Child("Des",
             [](UINode& n) {
               n.At(0, -40).Size(780, 200).LocText("给我们五星好评，支持我们做得更好！", 48).TextColor(kInk);
             })
      .Child("btnNo",
             [&](UINode& b) {
               // The two buttons sit 420 apart and are 360 wide, so 60 stays free between them.
               b.At(-210, -330)
                   .Size(360, 130)
                   .Button()
                   .Color({0.55f, 0.55f, 0.58f, 1})
                   .Bind(panel->btnNo)
                   .Child("Label",
                          [](UINode& l) { l.Stretch().LocText("残忍拒绝", 50).NoRaycast().TextColor(Color::White()); });
             })
      .Child("btnYes", [&](UINode& b) {
        b.At(210, -330)
            .Size(360, 130)
            .Button()
            .Color(Palette::kButton)
            .Bind(panel->btnYes)
            .Child("Label",
                   [](UINode& l) { l.Stretch().LocText("五星好评", 50).NoRaycast().TextColor(Color::White()); });
      });
  return root.go();
}

void UIFiveStar::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  PopupFrame::PopIn(this, Mask, Bg);
  // The handle is kept for RemoveListener in OnClose; it stays 0 if the template has no such
  // button.
  if (btnYes) yesListener_ = btnYes->onClick().AddListener([this] { OnYes(); });
  if (btnNo) noListener_ = btnNo->onClick().AddListener([this] { OnNo(); });
}

void UIFiveStar::OnYes() {
  GameEntry::SDK()->Go2Store();
  GameEntry::SDK()->SendEvent(DataPointID::好评点击好评);
  // Closing leads to OnClose, which removes the listener that is running now, so it comes last.
  GameEntry::UI()->CloseUI(this);
}

// The frame's close button does not pass through here, so closing that way sends no event from
// this class.
void UIFiveStar::OnNo() {
  GameEntry::SDK()->SendEvent(DataPointID::好评点击差评);
  GameEntry::UI()->CloseUI(this);
}

void UIFiveStar::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIFiveStar>();
  UIBaseOf::OnClose();
  if (btnYes) btnYes->onClick().RemoveListener(yesListener_);
  if (btnNo) btnNo->onClick().RemoveListener(noListener_);
  yesListener_ = noListener_ = 0;
}

}  // namespace Ostrel
