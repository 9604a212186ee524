#include "run/events/ui_level_event_info.h"

#include "core/format/util_extension.h"
#include "core/ui/ui_builder.h"
#include "engine/tween/tween_transform.h"

namespace Ostrel {

engine::GameObject* UILevelEventInfo::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(960, 150).Image().Color({0.1f, 0.08f, 0.06f, 0.72f}).NoRaycast();
  auto* card = root.Add<UILevelEventInfo>();
  root.Child("txtDay",
             [&](UINode& t) {
               t.Anchor(0, 1)
                   .Pivot(0, 1)
                   .At(24, -10)
                   .Size(300, 44)
                   .Text("", 32, engine::ui::TextAnchor::MiddleLeft)
                   .TextColor({0.98f, 0.8f, 0.3f, 1})
                   .NoRaycast()
                   .Bind(card->txtDay);
             })
      .Child("txtMsg", [&](UINode& t) {
        t.Stretch(24, 8, 24, 54)
            .Text("", 32, engine::ui::TextAnchor::UpperLeft)
            .BestFit(18, 32)
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(card->txtMsg);
      });
  return root.go();
}

void UILevelEventInfo::ShowMsgInfo(int day, const std::string& msg, float scale) {
  message_ = msg;
  if (txtDay) {
    std::string header;
    if (day > 0) {
      header = UtilExtension::AsLocalization("第XX天");
      if (auto at = header.find("XX"); at != std::string::npos) header.replace(at, 2, std::to_string(day));
    }
    txtDay->set_text(header);
  }
  if (txtMsg) txtMsg->set_text(msg);
  engine::DOScale(transform(), scale, 0.15f);
}

}  // namespace Ostrel
