/*
 * Gives a chest prize its look in a cell and its answer to a tap. BuildChestRewardFace creates the
 * nodes and stores them in the cell's fields through the references in parts. ShowChestReward
 * later fills those nodes and sets either album or reward, which OpenChestReward reads on a tap.
 * Nothing is remembered here, so the cell must hold both between the calls and pass the same data
 * to each.
 */
#include "shop/treasure/chest_reward_face.h"

#include <memory>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/tables/collection_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "shop/shop_icons.h"

namespace Ostrel {

namespace {

using ShopIcons::SetSprite;

}  // namespace

void BuildChestRewardFace(UINode& frame, float unit, std::string_view iconName, std::string_view countName,
                          ChestRewardParts parts) {
  // In a 170 cell at unit 1 the icon is inset 20 on each side and is 130 wide; in an 85 cell at
  // unit 0.5 the inset is 10 and the icon 65.
  const float plate = 10 * unit, inset = 20 * unit, mark = 46 * unit, edge = 8 * unit;
  frame
      .Child("Plate",
             [&](UINode& n) { n.Stretch(plate, plate, plate, plate).Image().Color(Palette::kCellPlate).NoRaycast(); })
      .Child(std::string(iconName),
             [&](UINode& n) { n.Stretch(inset, inset, inset, inset).Image().NoRaycast().Bind(parts.icon); })
      .Child("PieceIcon",
             [&](UINode& n) {
               n.Anchor(0, 1).Pivot(0, 1).At(edge, -edge).Size(mark, mark).Image().Color(Palette::kGold).NoRaycast();
               // Hidden until ShowChestReward finds that the prize is album pieces.
               n.Bind(parts.piece).Active(false);
               n.Child("Label", [&](UINode& l) {
                 l.Stretch().LocText(LocKey("碎片"), 22 * unit).BestFit(12 * unit, 22 * unit).Bold();
                 l.TextColor(Palette::kInk).NoRaycast();
               });
             })
      .Child(std::string(countName), [&](UINode& n) {
        n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 6);
        n.rect()->set_sizeDelta({-16 * unit, mark});
        n.Text("", 34 * unit, engine::ui::TextAnchor::LowerRight).BestFit(18 * unit, 34 * unit).Bold();
        n.TextColor(engine::Color::White()).NoRaycast().Bind(parts.count);
      });
}

void ShowChestReward(const TreasureChestsData& data, CollectionAlbumData*& album, RewardData& reward,
                     engine::ui::Image* frame, engine::ui::Image* icon, engine::GameObject* piece) {
  // Cleared first because a reused cell still holds its last prize, and a failed lookup must leave
  // nothing for a tap to open.
  album = nullptr;
  reward = RewardData();
  DataManager* dm = GameEntry::Data();
  if (piece) piece->SetActive(data.IsPieces());
  if (data.IsCollection()) {
    album = dm ? dm->GetCollectionAlbumData(data.collectionAlbumID) : nullptr;
    if (album) {
      SetSprite(icon, album->GetIconName());
      SetSprite(frame, album->FrameName());
    }
    return;
  }
  // The row is copied into the cell's own reward. When none is found reward stays blank, and the
  // empty ID makes OpenChestReward ignore the tap.
  if (std::shared_ptr<RewardData> row = dm ? dm->GetRewardData(data.rewardID) : nullptr) reward = *row;
  SetSprite(icon, reward.IconName);
  SetSprite(frame, reward.IconFrame);
}

void OpenChestReward(const TreasureChestsData& data, CollectionAlbumData* album, const RewardData& reward,
                     engine::ui::Image* frame) {
  if (data.IsCollection()) {
    if (!album) return;
    auto record = std::make_shared<UICollectibleItemDetailData>();
    record->CollectionAlbumData = album;
    OpenPanel(PanelID::UICollectibleItemDetail, UILevel::PopUI, std::move(record));
    return;
  }
  if (!frame || reward.ID.empty()) return;
  engine::RectTransform* rect = frame->transform();
  // For a frame pivoted at its centre this is the middle of its top edge.
  const engine::Vec3 world = rect->TransformPoint({0, 0.5f * rect->rect().height, 0});
  UIOwnedTipBubble::ToShowByWorldPoint(world.x, world.y, reward, rect);
}

}  // namespace Ostrel
