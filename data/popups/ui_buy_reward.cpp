/*
 * Builds the popup and runs its purchase loop around one number, Count. BuildTemplate lays out the
 * widgets and binds them into the panel's pointer fields, and OnInit then fills them from the
 * reward row and hooks up the buttons. The plus and minus handlers change Count and redraw the
 * quantity and the cost, which Diamond() works out afresh from Count on each call. Buying spends
 * that cost, grants Count units and leaves Count as it was. OnInit must run before any handler,
 * since it sets the reward they grant, and OnClose undoes its listeners.
 */
#include "data/popups/ui_buy_reward.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"

namespace Ostrel {

namespace {

// Takes the field by reference so that Bind can store the new button in the panel. The caller
// places the node first; only the size and look are set here.
void StepButton(UINode& b, const char* label, MyButton*& bind) {
  b.Size(110, 110).Button().Color(Palette::kButton).Bind(bind).Child("Label", [label](UINode& l) {
    l.Stretch().Text(label, 64).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

}  // namespace

engine::GameObject* UIBuyReward::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIBuyReward>();
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(760, 820).TitleName("txtName").OwnCloseAction());
  frame.mask.Bind(panel->Mask);
  frame.Title().Bind(panel->txtName);
  frame.Close().Bind(panel->btnClose);
  frame.card.Bind(panel->Bg)
      .Child("Icon",
             [&](UINode& n) {
               n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(200, 200).Image().NoRaycast().Bind(panel->Icon);
             })
      .Child("txtCount",
             [&](UINode& t) {
               t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -360).Size(400, 64).Text("", 44).Bold().TextColor(kText).Bind(
                   panel->txtCount);
             })
      .Child("Counter",
             [&](UINode& c) {
               // The row is 520 wide with a 110 button at each end, which leaves 300 for the 260
               // wide count.
               c.Anchor(0.5f, 0)
                   .Pivot(0.5f, 0)
                   .At(0, 190)
                   .Size(520, 120)
                   .Child("btnReduce",
                          [&](UINode& b) {
                            b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0);
                            StepButton(b, "-", panel->btnReduce);
                          })
                   .Child(
                       "txtBuyCount",
                       [&](UINode& t) {
                         t.Size(260, 100).Text("", 60).BestFit(28, 60).Bold().TextColor(kText).Bind(panel->txtBuyCount);
                       })
                   .Child("btnAdd", [&](UINode& b) {
                     b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0);
                     StepButton(b, "+", panel->btnAdd);
                   });
             })
      .Child("btnDiamond", [&](UINode& p) {
        p.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 48)
            .Size(360, 110)
            .Button()
            .Color(kButton)
            .Bind(panel->btnDiamond)
            .Child("DiamondIcon",
                   [](UINode& n) {
                     n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(70, 70).Image("Img_goty_dia").NoRaycast();
                   })
            .Child("txtDiamond", [&](UINode& t) {
              // The icon covers 20 to 90 from the left edge, so the text starts at 104 and ends at
              // 340, 20 short of the button's right edge.
              t.Anchor(0, 0.5f)
                  .Pivot(0, 0.5f)
                  .At(104, 0)
                  .Size(236, 80)
                  .Text("", 52)
                  .BestFit(24, 52)
                  .Bold()
                  .TextColor(engine::Color::White())
                  .NoRaycast()
                  .Bind(panel->txtDiamond);
            });
      });
  return root.go();
}

// The opener must pass a record, as it is read without a null check. With RewardID None, or no row
// for the id, the popup still opens, but without a name or icon.
void UIBuyReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  const UIBuyRewardData* record = Data();
  const auto row = GameEntry::Data() && record->RewardID != RewardID::None
                       ? GameEntry::Data()->GetRewardData(record->RewardID)
                       : nullptr;
  // A copy, because OnBuyClick writes the bought quantity into it and the table row must keep its
  // own amount.
  reward = row ? *row : RewardData();
  rewards = {reward};
  PopupFrame::PopIn(this, Mask, Bg);
  // Count starts at 1, the minimum, so minus starts grey until OnAddClick restores it.
  if (btnReduce) UtilExtension::SetGray(btnReduce, true);
  if (row) {
    if (txtName) txtName->set_text(UtilExtension::AsLocalization(row->ID));
    if (Icon && GameEntry::Atlas())
      if (const auto* sprite = GameEntry::Atlas()->LoadSprite(AtlasType::IconAtlas, row->IconName))
        Icon->set_sprite(sprite);
  }
  ShowCount();
  ShowCost();
  // Each listener's id is kept beside its button, because OnClose needs both to remove it. A
  // button that was not bound is skipped.
  const std::pair<MyButton*, void (UIBuyReward::*)()> buttons[] = {{btnAdd, &UIBuyReward::OnAddClick},
                                                                   {btnReduce, &UIBuyReward::OnReduceClick},
                                                                   {btnDiamond, &UIBuyReward::OnBuyClick},
                                                                   {btnClose, &UIBuyReward::OnCloseClick}};
  for (auto [button, action] : buttons)
    if (button) listeners_.emplace_back(button, button->onClick().AddListener([this, action] { (this->*action)(); }));
}

void UIBuyReward::ShowCount() {
  if (txtBuyCount) txtBuyCount->set_text(UtilExtension::int2String(Count));
  if (txtCount) txtCount->set_text("x" + UtilExtension::int2String(Count));
}

void UIBuyReward::ShowCost() {
  if (!txtDiamond) return;
  const int cost = Diamond();
  const double owned = GameEntry::Data() ? GameEntry::Data()->Diamond() : 0;
  // Owning exactly the cost is enough: at a price of 50 and a Count of 3, 150 diamonds show plain
  // text and 149 the danger colour.
  txtDiamond->set_text(owned < cost ? ColorHelper::ToColorText(cost, ColorHelper::EColorType::DangerousText)
                                    : UtilExtension::int2String(cost));
}

void UIBuyReward::OnAddClick() {
  ++Count;
  if (btnReduce) UtilExtension::Reset(btnReduce, true);
  ShowCost();
  ShowCount();
}

void UIBuyReward::OnReduceClick() {
  if (Count <= 1) {
    if (btnReduce) UtilExtension::SetGray(btnReduce, true);
    return;
  }
  --Count;
  ShowCount();
  if (txtDiamond) txtDiamond->set_text(UtilExtension::int2String(Diamond()));
}

void UIBuyReward::OnBuyClick() {
  DataManager* data = GameEntry::Data();
  // The spend comes last in the test, so no diamonds are taken when there is no reward to grant. A
  // refused spend grants nothing.
  if (!data || reward.ID.empty() || !data->UseDiamond(Diamond())) return;
  reward.Reward = Count;
  data->AddReward(reward);
  rewards = {reward};
  UIReward::ToShow(rewards);
  // The balance has just dropped while Count stayed, so the same cost may no longer be covered.
  ShowCost();
}

void UIBuyReward::OnCloseClick() { GameEntry::UI()->CloseUI(this); }

void UIBuyReward::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // The diamonds can change while the popup is open, which can change the cost's colour.
  if (eventID == static_cast<int>(EventID::RefreshDataUI)) ShowCost();
}

void UIBuyReward::OnClose() {
  // The listeners capture this panel, so they must be gone before it is.
  for (auto [button, id] : listeners_) button->onClick().RemoveListener(id);
  listeners_.clear();
  TweenCacheHelper::ClearTypeCache<UIBuyReward>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
