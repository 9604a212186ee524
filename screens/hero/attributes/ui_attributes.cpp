#include "screens/hero/attributes/ui_attributes.h"

#include <string>

#include "core/ui/popup_frame.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/util/util.h"
#include "core/widgets/my_text.h"
#include "data/managers/player_data_manager.h"
#include "screens/hero/attributes/ui_tips_bubble.h"

namespace Ostrel {

namespace {

struct Row {
  AttributeID id;
  std::string_view name;
  std::string_view des;
};
constexpr Row kRows[] = {
    {AttributeID::生命, LocKey("生命"), LocKey("生命_描述")},
    {AttributeID::防御, LocKey("防御"), LocKey("防御_描述")},
    {AttributeID::攻击力, LocKey("攻击力"), LocKey("攻击力_描述")},
};
constexpr float kCardWidth = 900;

void BuildTipsBubble(UINode& root, UIAttributes* panel) {
  using namespace Palette;
  root.Child("TipsBubble", [&](UINode& b) {
    b.Stretch().Image().Color(engine::Color::Clear());
    auto* bubble = b.Add<UITipsBubble>();
    b.Bind(panel->TipsBubble);
    b.Child("Content", [&](UINode& c) {
      c.Anchor(0.5f, 0.5f)
          .Pivot(0, 0)
          .Size(0, 0)
          .Bind(bubble->contentRectTransform)
          .Child("Background", [&](UINode& bg) {
            bg.Anchor(0, 0)
                .Pivot(0, 0)
                .At(0, 0)
                .Size(320, 180)
                .Image()
                .Color({0.1f, 0.12f, 0.22f, 0.97f})
                .NoRaycast()
                .Bind(bubble->backgroundRectTransform)
                .Child("TopBar",
                       [&](UINode& bar) {
                         bar.Anchor(0.5f, 1)
                             .Pivot(0.5f, 1)
                             .At(0, -24)
                             .Size(260, 64)
                             .Image()
                             .Color({0.2f, 0.24f, 0.4f, 1})
                             .NoRaycast()
                             .Bind(bubble->topBarRectRectTransform)
                             .Child("Top", [&](UINode& t) {
                               t.Stretch(12, 0, 12, 0)
                                   .Text("", 40)
                                   .BestFit(24, 40)
                                   .Bold()
                                   .TextColor(kGold)
                                   .Bind(bubble->txtTop);
                             });
                       })
                .Child("Des", [&](UINode& t) {
                  t.Anchor(0.5f, 1)
                      .Pivot(0.5f, 1)
                      .At(0, -104)
                      .Size(272, 40)
                      .Text("", 32, engine::ui::TextAnchor::UpperLeft)
                      .TextColor(kText)
                      .Bind(bubble->txtDes);
                });
          });
    });
    b.Active(false);
  });
}

}  // namespace

engine::GameObject* UIAttributes::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAttributes>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(kCardWidth, 820).Card("Background").Title(LocKey("属性")))
                    .card;
  card.Bind(panel->Background);
  for (int i = 0; i < 3; ++i) {
    const Row row = kRows[i];
    card.Child(std::string(row.name), [&](UINode& r) {
      r.At(0, 170 - 140.0f * static_cast<float>(i))
          .Size(760, 116)
          .Button()
          .Color({0.18f, 0.22f, 0.38f, 1})
          .Child("Name",
                 [&](UINode& t) {
                   t.Anchor(0, 0.5f)
                       .Pivot(0, 0.5f)
                       .At(36, 0)
                       .Size(380, 90)
                       .LocText(row.name, 44, engine::ui::TextAnchor::MiddleLeft)
                       .BestFit(24, 44)
                       .TextColor(kText);
                 })
          .Child("Value", [&](UINode& t) {
            t.Anchor(1, 0.5f)
                .Pivot(1, 0.5f)
                .At(-36, 0)
                .Size(300, 90)
                .Text("", 44, engine::ui::TextAnchor::MiddleRight)
                .BestFit(24, 44)
                .Bold()
                .TextColor(kGold)
                .Bind(panel->values_[i]);
          });
      engine::RectTransform* rect = r.rect();
      r.OnClick([panel, row, rect] {
        if (panel->TipsBubble) panel->TipsBubble->Init(Util::UIPointToScreenPoint(rect->position()), row.name, row.des);
      });
    });
  }
  card.Child("Power", [&](UINode& p) {
    p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(760, 90).Text("", 46).BestFit(24, 46).Bold().TextColor(kGold).Bind(
        panel->power_);
  });
  BuildTipsBubble(root, panel);
  return root.go();
}

void UIAttributes::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!player) return;
  for (int i = 0; i < 3; ++i)
    if (values_[i]) values_[i]->set_text(UtilExtension::float2String(player->GetAttributeDataRealData(kRows[i].id)));
  if (power_)
    power_->set_text(UtilExtension::AsLocalization("战力") + " " + UtilExtension::float2String(player->Power()));
}

}  // namespace Ostrel
