#pragma once
// The attachments a weapon puts on a traveler figure. The hero and the hero
// widget share it: a bow (type 2) hangs its arrow in its first arrow slot, a
// spear (type 3) fills the fixed slots of the table below, and every weapon
// shows its pieces in the slots it names. What one weapon put on is taken
// off again before the next is dressed.
#include <map>
#include <string>
#include <vector>

namespace engine::anim {
class SkeletonFigure;
}

namespace Ostrel {

struct EquipmentData;

class WeaponDressing {
 public:
  static constexpr int kBowType = 2;
  static constexpr int kSpearType = 3;

  // The slots the shown weapon filled, emptied on the next change.
  std::vector<std::string> _curSlots;
  // The spear's slot-to-attachment table, filled on the first change.
  std::map<std::string, std::string> _dicSlots;

  // Empties the spear slots, the slots of the last weapon and, when the new
  // weapon has an arrow slot, that one.
  void Clear(engine::anim::SkeletonFigure* figure, const EquipmentData* weapon);
  // Puts the weapon's attachments on (after Clear). A bow whose row names no
  // arrow attachment keeps its arrow slot empty; a piece without a slot
  // name or attachment name is skipped.
  void Dress(engine::anim::SkeletonFigure* figure, const EquipmentData& weapon);
};

}  // namespace Ostrel
