/*
 * Builds the template of a buff icon and fills it from one BuffData record. Init takes the whole
 * record, picture and count, while RefreshCount rereads the count through the stored Data pointer,
 * so the record has to outlive its use by the icon.
 */
#include "battle/hud/ui_buff_info.h"

#include <string>

#include "battle/sim/buff_data.h"
#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"

namespace Ostrel {

engine::GameObject* UIBuffInfo::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(48, 48);
  auto* info = root.Add<UIBuffInfo>();
  root.Child("Icon", [&](UINode& n) { n.Stretch().Image().NoRaycast().Bind(info->imgIcon); })
      .Child("CountPlate", [&](UINode& p) {
        // White on a dark corner of its own, so the count reads on any icon.
        p.Anchor(1, 0).Pivot(1, 0).At(2, -2).Size(32, 26).Image().Color({0.05f, 0.06f, 0.1f, 0.85f}).NoRaycast();
        p.Child("Count", [&](UINode& n) {
          n.Stretch().Text("", 22, engine::ui::TextAnchor::MiddleCenter).Bold();
          n.TextColor({1, 1, 1, 1}).NoRaycast().Bind(info->txtCount);
        });
      });
  return root.go();
}

// A null record only clears Data: the picture and text stay as they were, and RefreshCount then
// does nothing.
void UIBuffInfo::Init(BuffData* data) {
  Data = data;
  if (!data) return;
  if (AtlasManager* atlas = GameEntry::Atlas())
    if (imgIcon) imgIcon->set_sprite(atlas->LoadSprite(AtlasType::IconAtlas, data->Data.IconName));
  if (txtCount) {
    // The count goes with its plate.
    txtCount->gameObject()->SetActive(data->Count > 0);
    txtCount->gameObject()->parent()->SetActive(data->Count > 0);
    txtCount->set_text(std::to_string(data->Count));
  }
}

// The plate keeps the visibility Init gave it; only the digits follow the record.
void UIBuffInfo::RefreshCount() {
  if (Data && txtCount) txtCount->set_text(std::to_string(Data->Count));
}

}  // namespace Ostrel
