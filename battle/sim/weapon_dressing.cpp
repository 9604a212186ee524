/*
 * Swaps the weapon attachments on a traveler figure: Clear empties the slots and forgets the
 * recorded ones, then Dress sets the new ones and records the named pieces for the next Clear.
 */
#include "battle/sim/weapon_dressing.h"

#include "data/tables/equipment_tables.h"
#include "engine/anim/skeleton_figure.h"

namespace Ostrel {

namespace {

// Does its work once per table. Several slots share an attachment: sjg4, sjg6 and sjg8 all show
// sjg2.
void Fill(std::map<std::string, std::string>& slots) {
  if (!slots.empty()) return;
  slots = {{"sjg2", "sjg2"}, {"sjg3", "sjg3"}, {"sjg4", "sjg2"}, {"sjg5", "sjg3"},
           {"sjg6", "sjg2"}, {"sjg7", "sjg3"}, {"sjg8", "sjg2"}};
}

}  // namespace

void WeaponDressing::Clear(engine::anim::SkeletonFigure* figure, const EquipmentData* weapon) {
  // Dress reads this table but does not fill it, so a spear needs a Clear first.
  Fill(_dicSlots);
  if (figure) {
    for (const auto& [slot, attachment] : _dicSlots) figure->ClearAttachment(slot);
    for (const std::string& slot : _curSlots) figure->ClearAttachment(slot);
    if (weapon && !weapon->ArrowSlot.empty()) figure->ClearAttachment(weapon->ArrowSlot[0]);
  }
  _curSlots.clear();
}

void WeaponDressing::Dress(engine::anim::SkeletonFigure* figure, const EquipmentData& weapon) {
  if (!figure) return;
  if (weapon.WeaponType == kSpearType) {
    for (const auto& [slot, attachment] : _dicSlots) figure->SetAttachment(slot, attachment);
  } else if (weapon.WeaponType == kBowType && weapon.ArrowSlot.size() >= 2) {
    figure->SetAttachment(weapon.ArrowSlot[0], weapon.ArrowSlot[1]);
  }
  // The shorter list sets the count: three slot names with two attachment names dress two pieces.
  const std::size_t pieces = std::min(weapon.SlotName.size(), weapon.SlotWeaponName.size());
  for (std::size_t i = 0; i < pieces; ++i) {
    if (weapon.SlotName[i].empty()) continue;
    figure->SetAttachment(weapon.SlotName[i], weapon.SlotWeaponName[i]);
    _curSlots.push_back(weapon.SlotName[i]);
  }
}

}  // namespace Ostrel
