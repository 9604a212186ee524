#include "screens/companions/album/ui_collectible.h"

#include <fmt/format.h>
#include <string>

#include "core/ui/popup_frame.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/widgets/my_text.h"
#include "data/managers/collection_manager.h"

namespace Ostrel {

engine::GameObject* UICollectible::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UICollectible>();
  UINode card = PopupFrame::Build(root, panel, PopupFrameSpec(900, 900).Card("Background").Title(LocKey("藏品"))).card;
  for (int i = 0; i < 5; ++i) {
    card.Child("Rare" + std::to_string(i + 1), [&](UINode& r) {
      r.At(0, 200 - 120.0f * static_cast<float>(i))
          .Size(760, 100)
          .Image()
          .Color({0.18f, 0.22f, 0.38f, 1})
          .NoRaycast()
          .Child("Text", [&](UINode& t) {
            t.Stretch(36, 0, 36, 0)
                .Text("", 44, engine::ui::TextAnchor::MiddleLeft)
                .BestFit(24, 44)
                .TextColor(kText)
                .Bind(panel->txtRares[static_cast<std::size_t>(i)]);
          });
    });
  }
  return root.go();
}

void UICollectible::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  Refresh();
}

void UICollectible::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  Refresh();
}

void UICollectible::Refresh() {
  CollectionManager* collection = GameEntry::Collection();
  if (!collection) return;
  const auto lists = collection->GetAllCollectionAlbumDataWithSplitByRare();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (!txtRares[i]) continue;
    const int rare = static_cast<int>(i) + 1;
    txtRares[i]->set_text(fmt::format("{}  {}/{}", CollectionManager::RareKeyColorTextByRare(rare),
                                      CollectionManager::GetUnLockCount(lists[i]), lists[i].size()));
  }
}

}  // namespace Ostrel
