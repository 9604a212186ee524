/*
 * Builds the purchase question and carries the player's answer back to whoever opened it.
 * BuildTemplate lays out the widgets and stores their pointers in the panel, which OnInit later
 * uses to hook up the two buttons. Both buttons go through Answer, which hands a yes or no to the
 * opener's ConfirmAction and then closes the panel. The toggle is loaded from the
 * BlackMarketManager in OnInit and saved to it in OnClose.
 */
#include "hub/black_market/ui_black_market_tip.h"

#include <memory>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/managers/black_market_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {

void TipButton(UINode& card, const char* name, float x, engine::Color color, const char* key, MyButton*& field) {
  // `x` is the offset from the middle of the card's bottom edge. `field` is a reference to the
  // panel's own pointer, so OnInit can find the button.
  card.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 60).Size(300, 120).Button().Color(color).Bind(field).Child(
        "Label",
        [&](UINode& l) { l.Stretch(8, 8, 8, 8).LocText(key, 48).BestFit(24, 48).Bold().TextColor(Palette::kText); });
  });
}

}  // namespace

engine::GameObject* UIBlackMarketTip::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIBlackMarketTip>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(860, 620).Card("Background").Title("确认购买").MaskCloses());
  frame.mask.Bind(panel->Mask).Bind(panel->Panel);
  frame.card.Bind(panel->Background);
  // The card's close button answers nothing.
  frame.Close().Bind(panel->CloseButton);
  UINode card = frame.card;
  card.Child("Question", [](UINode& t) {
    t.At(0, 90).Size(760, 120).LocText("确定要购买该商品吗？", 46).BestFit(24, 46).TextColor(Palette::kText);
  });
  card.Child("Toggle", [&](UINode& n) {
    // Invisible, but it gives the whole row a surface to tap, as the box and label let touches
    // through.
    n.At(0, -40).Size(560, 90).Image().Color({0, 0, 0, 0});
    n.Add<engine::ui::Toggle>();
    n.Bind(panel->Toggle);
    n.Child("Box", [&](UINode& box) {
       box.Anchor(0, 0.5f)
           .Pivot(0, 0.5f)
           .At(0, 0)
           .Size(80, 80)
           .Image()
           .Color(Palette::kMuted)
           .NoRaycast()
           .Child("Checkmark", [&](UINode& c) {
             c.Stretch(12, 12, 12, 12).Image().Color(Palette::kGold).NoRaycast();
             // Needs panel->Toggle, so the Bind above must come before this child is built.
             panel->Toggle->set_graphic(c.Get<engine::ui::Image>());
           });
     }).Child("Label", [](UINode& l) {
      l.Stretch(100, 0, 0, 0).LocText("本次游戏不再提示", 42).BestFit(22, 42).TextColor(Palette::kText).NoRaycast();
    });
  });
  TipButton(card, "CancelButton", -180, Palette::kClose, "取消", panel->CancelButton);
  TipButton(card, "ConfirmButton", 180, {0.16f, 0.5f, 0.25f, 1}, "确认", panel->ConfirmButton);
  return root.go();
}

void UIBlackMarketTip::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  if (ConfirmButton) ConfirmButton->onClick().AddListener([this] { Answer(true); });
  if (CancelButton) CancelButton->onClick().AddListener([this] { Answer(false); });
  // Set without notifying, since loading the saved choice is not a tap by the player.
  if (Toggle)
    if (BlackMarketManager* market = GameEntry::BlackMarket()) Toggle->SetIsOnWithoutNotify(market->SkipTip());
}

void UIBlackMarketTip::Answer(bool yes) {
  // The action is taken out before it runs, so a second tap finds null and only closes.
  if (auto action = std::exchange(Data()->ConfirmAction, nullptr)) action(yes);
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIBlackMarketTip::OnClose() {
  // Read before the base class closes the panel.
  if (Toggle)
    if (BlackMarketManager* market = GameEntry::BlackMarket()) market->SetSkipTip(Toggle->isOn());
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
