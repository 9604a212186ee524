/*
 * Builds and fills one cell of a reward box popup, as a plain preview or as a choice with a
 * toggle. BuildTemplate lays out the parts and stores pointers to them on the cell, while the
 * listeners wait for the first Init. Init copies the reward into the cell, and the tap handlers
 * read that copy later, so a tap explains or selects what was last shown. The longer Init runs the
 * short one first and then adds the callback and the toggle group. OnRecycle drops both again, so
 * a pooled cell does not call back into its previous popup.
 */
#include "data/popups/ui_reward_box_item.h"

#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "data/managers/reward_manager.h"
#include "core/ui/palette.h"
#include "data/popups/reward_icon.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {}  // namespace

engine::GameObject* UIRewardBoxItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  // The square frame takes 190 of the 250 height from the top and the toggle 48 from the bottom,
  // which leaves a gap of 12 between them.
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* cell = root.Add<UIRewardBoxItem>();
  root.Child("Frame",
             [&](UINode& f) {
               f.Anchor(0.5f, 1)
                   .Pivot(0.5f, 1)
                   .At(0, 0)
                   .Size(kWidth, kWidth)
                   .Image("Img_goty_gezi2")
                   .Button()
                   .Bind(cell->imgFrame)
                   .Bind(cell->info_)
                   .Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(kCellPlate).NoRaycast(); })
                   .Child("Icon", [&](UINode& i) { i.Size(140, 140).Image().NoRaycast().Bind(cell->imgIcon); })
                   .Child("Collection",
                          [&](UINode& c) {
                            c.Stretch(14, 14, 14, 14)
                                .Bind(cell->objCollection)
                                .Child("Plinth",
                                       [](UINode& p) {
                                         p.Anchor(0.5f, 0)
                                             .Pivot(0.5f, 0)
                                             .At(0, 4)
                                             .Size(130, 26)
                                             .Image()
                                             .Color({0.55f, 0.5f, 0.45f, 1})
                                             .NoRaycast();
                                       })
                                .Child("Pet", [&](UINode& p) {
                                  p.At(0, 10).Size(120, 120).Image().NoRaycast().Bind(cell->imgPet);
                                });
                            c.Active(false);
                          })
                   .Child("Value", [&](UINode& v) {
                     v.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 6);
                     // The anchors stretch across the frame, so -16 is relative to its width: 190
                     // - 16 = 174 wide, with a fixed height of 48.
                     v.rect()->set_sizeDelta({-16, 48});
                     v.Text("", 36, engine::ui::TextAnchor::LowerRight)
                         .BestFit(20, 36)
                         .Bold()
                         .TextColor(engine::Color::White())
                         .Bind(cell->txtValue);
                   });
             })
      .Child("Select", [&](UINode& s) {
        s.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(kWidth - 40, 48).Image().Color(kToggleOff);
        auto* toggle = s.Add<engine::ui::Toggle>();
        s.Child("Check", [&](UINode& c) {
          c.Stretch(6, 6, 6, 6).Image().Color(kGold).NoRaycast();
          // As the toggle's graphic, the gold check is shown and hidden by the toggle itself; no
          // code here switches it.
          toggle->set_graphic(c.Get<engine::ui::Image>());
        });
        cell->tlgIsSelect = toggle;
        s.Active(false);
      });
  return root.go();
}

void UIRewardBoxItem::Bind() {
  // Init runs again on each reuse, and a second pair of listeners would make one tap count twice.
  if (bound_) return;
  bound_ = true;
  if (MyButton* info = info_.Get()) infoListener_ = info->onClick().AddListener([this] { OnInfoClick(); });
  if (tlgIsSelect) toggleListener_ = tlgIsSelect->onValueChanged().AddListener([this](bool on) { OnSelectClick(on); });
}

void UIRewardBoxItem::Init(const ::Ostrel::RewardData& reward) {
  Bind();
  RewardData = reward;
  // A reused cell may come from a choose-one popup, so the callback, group and toggle are reset
  // before anything is shown. The toggle leaves its group before it is switched off, and without
  // notice, so that the reset neither involves the old group nor reaches OnSelectClick.
  OnSelect = nullptr;
  if (tlgIsSelect) {
    tlgIsSelect->set_group(nullptr);
    tlgIsSelect->SetIsOnWithoutNotify(false);
    tlgIsSelect->gameObject()->SetActive(false);
  }
  if (imgFrame)
    if (const engine::gfx::Sprite* s = IconSprite(reward.IconFrame)) imgFrame->set_sprite(s);
  const engine::gfx::Sprite* icon = IconSprite(reward.IconName);
  // Both branches set the visibility of icon and statue, because the cell may have shown the other
  // kind before.
  if (reward.isCollection) {
    if (imgIcon) imgIcon->gameObject()->SetActive(false);
    if (objCollection) objCollection->SetActive(true);
    if (imgPet && icon) imgPet->set_sprite(icon);
  } else {
    if (imgIcon) {
      imgIcon->gameObject()->SetActive(true);
      if (icon) imgIcon->set_sprite(icon);
    }
    if (objCollection) objCollection->SetActive(false);
  }
  if (txtValue) {
    txtValue->set_text("x" + UtilExtension::int2String(reward.Reward));
    // An amount of 1 or less is hidden: 30 shows as x30, a single item shows no number.
    txtValue->gameObject()->SetActive(reward.Reward > 1);
  }
}

void UIRewardBoxItem::Init(const ::Ostrel::RewardData& reward, engine::ui::ToggleGroup* group,
                           std::function<void(const ::Ostrel::RewardData&)> onSelect) {
  // Must come first: the short Init clears the callback, the group and the toggle that the lines
  // below set.
  Init(reward);
  OnSelect = std::move(onSelect);
  if (tlgIsSelect) {
    tlgIsSelect->gameObject()->SetActive(true);
    tlgIsSelect->set_group(group);
  }
}

void UIRewardBoxItem::OnSelectClick(bool on) {
  // In a group, choosing another cell switches one toggle off and one on; ignoring the off call
  // leaves a single report per choice.
  if (on && OnSelect) OnSelect(RewardData);
}

void UIRewardBoxItem::OnInfoClick() {
  if (RewardManager* rewards = GameEntry::Reward())
    rewards->ShowRewardInfo(RewardData, imgFrame ? imgFrame->transform() : nullptr);
}

void UIRewardBoxItem::OnRecycle() {
  OnSelect = nullptr;
  if (tlgIsSelect) {
    tlgIsSelect->set_group(nullptr);
    tlgIsSelect->SetIsOnWithoutNotify(false);
  }
  PoolObj::OnRecycle();
}

void UIRewardBoxItem::OnDestroyed() {
  // The button is held weakly, because it may be destroyed before this cell.
  if (MyButton* info = info_.Get()) info->onClick().RemoveListener(infoListener_);
  OnSelect = nullptr;
}

}  // namespace Ostrel
