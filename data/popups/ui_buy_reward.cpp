#include "data/popups/ui_buy_reward.h"

#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "data/data_manager.h"
#include "data/popups/popup_style.h"

namespace Ostrel {

engine::GameObject* UIBuyReward::BuildTemplate(engine::GameObject* parent) {
  using namespace PopupStyle;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIBuyReward>();
  root.Child("Mask", [&](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.8f}).Bind(panel->Mask); })
      .Child("Bg", [&](UINode& bg) {
        bg.Size(760, 640).Image().Color(kPanel).Bind(panel->Bg)
            .Child("Inner", [](UINode& f) { f.Stretch(10, 10, 10, 10).Image().Color(kPanelInner).NoRaycast(); })
            .Child("txtName", [&](UINode& t) {
              t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -40).Size(520, 90).Text("", 54).BestFit(28, 54).Bold()
                  .TextColor(kGold).Bind(panel->txtName);
            })
            .Child("Icon", [&](UINode& n) { n.At(0, 40).Size(200, 200).Image().NoRaycast().Bind(panel->Icon); })
            .Child("txtCount", [&](UINode& t) {
              t.At(0, -120).Size(400, 70).Text("", 48).Bold().TextColor(kText).Bind(panel->txtCount);
            })
            .Child("Price", [&](UINode& p) {
              p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 48).Size(300, 90).Image().Color(kCellPlate)
                  .Child("DiamondIcon", [](UINode& n) {
                    n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(64, 64).Image("Img_goty_dia").NoRaycast();
                  })
                  .Child("txtDiamond", [&](UINode& t) {
                    t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(96, 0).Size(180, 70).Text("", 48).BestFit(24, 48).Bold()
                        .TextColor(kGold).Bind(panel->txtDiamond);
                  });
            })
            .Child("btnClose", [&](UINode& b) {
              b.Anchor(1, 1).At(-56, -56).Size(80, 80).Button().Color(kClose).Bind(panel->btnClose)
                  .Child("Label", [](UINode& l) { l.Stretch().Text("X", 48).Bold().TextColor(engine::Color::White()); });
            });
      });
  return root.go();
}

void UIBuyReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  const UIBuyRewardData* record = Data();
  TweenCacheHelper::AsTypeCache<UIBuyReward>(Util::DoScaleWithMask(Mask, Bg, 0.8f));
  const auto row = GameEntry::Data() && record->RewardID != RewardID::None
                       ? GameEntry::Data()->GetRewardData(record->RewardID)
                       : nullptr;
  if (row) {
    if (txtName) txtName->set_text(UtilExtension::AsLocalization(row->ID));
    if (Icon && GameEntry::Atlas())
      if (const auto* sprite = GameEntry::Atlas()->LoadSprite(AtlasType::IconAtlas, row->IconName))
        Icon->set_sprite(sprite);
  }
  if (txtCount) txtCount->set_text("x" + UtilExtension::int2String(Count));
  if (txtDiamond) txtDiamond->set_text(UtilExtension::int2String(Diamond()));
  if (btnClose) btnClose->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
}

void UIBuyReward::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIBuyReward>();
  UIBaseOf::OnClose();
}

void UIBuyReward::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  Mask = nullptr;
  Bg = nullptr;
  Icon = nullptr;
  txtName = txtCount = txtDiamond = nullptr;
  btnClose = nullptr;
}

}  // namespace Ostrel
