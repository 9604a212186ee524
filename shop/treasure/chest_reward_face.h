#pragma once
// What the chest results and the prize preview show alike of one item: its
// frame, icon, piece mark and count, and what a tap on it opens.
#include <string_view>

#include "data/managers/treasure_chests_manager.h"
#include "data/tables/reward_tables.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyText;
class UINode;
struct CollectionAlbumData;

// Where the face's parts are kept, in the cell's own fields.
struct ChestRewardParts {
  engine::ui::Image*& icon;
  engine::GameObject*& piece;
  MyText*& count;
};

// Builds the face inside the frame node: the plate, the icon (named
// iconName), the piece mark and the count text (named countName). unit
// scales it; 1 fits a cell 170 wide.
void BuildChestRewardFace(UINode& frame, float unit, std::string_view iconName, std::string_view countName,
                          ChestRewardParts parts);

// Shows an album item or a reward row in the frame and icon, keeps the row
// behind it, and shows the piece mark for album pieces. The count text is
// the caller's.
void ShowChestReward(const TreasureChestsData& data, CollectionAlbumData*& album, RewardData& reward,
                     engine::ui::Image* frame, engine::ui::Image* icon, engine::GameObject* piece);

// A tap: an album item opens its detail, a reward its owned-amount bubble
// over the frame.
void OpenChestReward(const TreasureChestsData& data, CollectionAlbumData* album, const RewardData& reward,
                     engine::ui::Image* frame);

}  // namespace Ostrel
