#pragma once
// The top of the tower: once the last floor's box is opened there is no
// floor left to fight or box to open. The floor itself stays on the last
// row (the data keeps it within the table), so this flag tells the two
// apart; an older save that stored a floor past the last reads as climbed.
namespace Ostrel::TowerTop {

bool IsReached();
void SetReached(bool value);

}  // namespace Ostrel::TowerTop
