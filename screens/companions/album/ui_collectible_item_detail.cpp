#include "screens/companions/album/ui_collectible_item_detail.h"

#include <fmt/format.h>
#include <string>

#include "core/ui/popup_frame.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/reward_tables.h"

namespace Ostrel {

engine::GameObject* UICollectibleItemDetail::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  using engine::ui::TextAnchor;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectibleItemDetail>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(900, 1000).Card("Background").Title(LocKey("藏品"))).card;
  card.Child("Name", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(660, 90).Text("", 54).BestFit(30, 54).Bold().Bind(panel->txtName);
  });
  card.Child("Rare", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -250).Size(760, 70).Text("", 44).BestFit(24, 44).Bind(panel->txtRare);
  });
  card.Child("Star", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -330).Size(760, 70).Text("", 40).BestFit(24, 40).TextColor(kGold).Bind(
        panel->txtStar);
  });
  card.Child("Passive", [&](UINode& t) {
    t.Stretch(70, 70, 70, 430)
        .Text("", 38, TextAnchor::UpperLeft)
        .BestFit(20, 38)
        .TextColor(kText)
        .Bind(panel->txtPassive);
  });
  return root.go();
}

void UICollectibleItemDetail::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  const CollectionAlbumData* album = Data()->CollectionAlbumData;
  auto show = [](MyText* text, const std::string& value) {
    if (text) text->set_text(value);
  };
  if (!album) {
    for (MyText* text : {txtName, txtRare, txtStar, txtPassive}) show(text, "");
    return;
  }
  show(txtName, album->NameByKeyColor());
  show(txtRare, album->RareTextByKeyColor());
  show(txtStar, fmt::format("{} {}/{}    {} {}", UtilExtension::AsLocalization(LocKey("星")), album->StarCount(),
                            CollectionAlbumData::kMaxStarCount, UtilExtension::AsLocalization(LocKey("碎片")),
                            album->PieceCount()));
  std::string passive;
  for (const std::string& line : album->PassiveDes()) {
    if (!passive.empty()) passive += '\n';
    passive += line;
  }
  show(txtPassive, passive);
}

}  // namespace Ostrel
