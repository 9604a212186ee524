#pragma once
// The player's loadout and the front of the account's attribute sheet. The
// sheet's rows are the persistent running totals of the hero's stats; every
// permanent source changes them through ChangeSource (see AttributeSheet).
//
// The loadout is what the hero has put on: six gear slots, three pet slots,
// three assist-artifact slots, the main artifact and the traveler in use. It
// lives in the store and is read again on every call; putting something on
// or taking it off goes through the item's own operations, which move its
// share on the sheet, so the sheet always holds exactly what is worn.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/attributes/attribute_sheet.h"

namespace Ostrel {

struct ArtifactData;
struct EquipmentData;
struct PetData;
struct SkillData;
struct TravelerData;

// The six gear slots, in the order the loadout lists them.
enum class GearSlot { Weapon, Cloth, Ring1, Ring2, Jewelry1, Jewelry2 };
inline constexpr int kGearSlotCount = 6;
// Pet and assist-artifact slots each.
inline constexpr int kCompanionSlotCount = 3;

class PlayerDataManager : public Singleton<PlayerDataManager> {
 public:
  using EquipmentPtr = std::shared_ptr<EquipmentData>;
  using SkillList = std::vector<std::shared_ptr<SkillData>>;

  // Builds the sheet from the table store's attribute rows (table order)
  // and fills the shortcuts. Runs from the init hook.
  void LoadingDataOnInit();

  // The row of id; AttributeKeyNotFound when the sheet has none (nothing is
  // written then).
  AttributeData& GetAttributeData(AttributeID id) { return TryGetOrThrowException(id); }
  float GetAttributeDataRealData(AttributeID id) { return TryGetOrThrowException(id).RealData(); }
  void SetAttributeDataRealData(AttributeID id, float value) { TryGetOrThrowException(id).SetRealData(value); }
  AttributeData& TryGetOrThrowException(AttributeID id) { return sheet_.Get(id); }

  // The account rows in table order (what a fight copies).
  std::vector<AttributeData>& AttributeDatas() { return sheet_.Rows(); }
  AttributeSheet& Sheet() { return sheet_; }
  DMGCalculator& Calculator() { return sheet_.Calculator(); }

  // The source-change rule on the account sheet (AttributeSheet::ChangeSource).
  float ChangeSource(const std::function<void(AttributeShares&)>& shares, const std::function<void()>& change,
                     PowerNotice notice = PowerNotice::Always) {
    return sheet_.ChangeSource(shares, change, notice);
  }

  // Combat power, recomputed from the current totals on every read.
  float Power() const { return sheet_.Power(); }
  double FinalHpData() const { return sheet_.Calculator().FinalHp(); }
  double FinalAtkData() const { return sheet_.Calculator().FinalAtk(); }
  double FinalDefData() const { return sheet_.Calculator().FinalDef(); }

  // Shortcuts to rows of the sheet (null when the table lacks the row).
  AttributeData* BasicHpData = nullptr;          // 1
  AttributeData* BasicDefData = nullptr;         // 2
  AttributeData* BasicAtkData = nullptr;         // 3
  AttributeData* PCTHpData = nullptr;            // 7
  AttributeData* PCTAtkData = nullptr;           // 8
  AttributeData* PCTDefData = nullptr;           // 9
  AttributeData* GlobalHpData = nullptr;         // 10
  AttributeData* GlobalAtkData = nullptr;        // 11
  AttributeData* GlobalDefData = nullptr;        // 12
  AttributeData* BasicWeaponCritData = nullptr;  // 14
  AttributeData* BasicComboData = nullptr;       // 24
  AttributeData* BasicCounterData = nullptr;     // 28
  AttributeData* BasicSkillDMGData = nullptr;    // 40

  // ---- Gear. A slot's GUID names an owned item ("WeaponInEquipped" ...);
  // an absent or empty GUID is an empty slot.
  static constexpr std::array<std::string_view, kGearSlotCount> kGearKeys{"WeaponInEquipped",   "ClothInEquipped",
                                                                          "Ring1InEquipped",    "Ring2InEquipped",
                                                                          "Jewelry1InEquipped", "Jewelry2InEquipped"};
  std::string GearGUID(GearSlot slot) const;
  void SetGearGUID(GearSlot slot, std::string_view guid);
  // The owned item in the slot; null for an empty slot or a GUID the
  // equipment manager does not hold.
  EquipmentPtr GearData(GearSlot slot) const;
  std::string WeaponGUID() const { return GearGUID(GearSlot::Weapon); }
  std::string ClothGUID() const { return GearGUID(GearSlot::Cloth); }
  std::string Ring1GUID() const { return GearGUID(GearSlot::Ring1); }
  std::string Ring2GUID() const { return GearGUID(GearSlot::Ring2); }
  std::string Jewelry1GUID() const { return GearGUID(GearSlot::Jewelry1); }
  std::string Jewelry2GUID() const { return GearGUID(GearSlot::Jewelry2); }
  EquipmentPtr WeaponData() const { return GearData(GearSlot::Weapon); }
  EquipmentPtr ClothData() const { return GearData(GearSlot::Cloth); }
  EquipmentPtr Ring1Data() const { return GearData(GearSlot::Ring1); }
  EquipmentPtr Ring2Data() const { return GearData(GearSlot::Ring2); }
  EquipmentPtr Jewelry1Data() const { return GearData(GearSlot::Jewelry1); }
  EquipmentPtr Jewelry2Data() const { return GearData(GearSlot::Jewelry2); }
  // The worn items in slot order. A slot whose GUID names no owned item is
  // logged and left out, so the list never holds an empty entry.
  std::vector<EquipmentPtr> EquipmentDatas() const;

  // Puts the owned item on in its part's slot (a ring or jewel by the pair
  // rule), taking off what the slot held and handing the higher level to the
  // item put on. Refused, with nothing changed, for an item that is not
  // owned, is worn already or has no gear part.
  bool SetEquipment(const EquipmentPtr& equipmentData, bool needShowPowerUI);
  // Takes the item off. needSendEvent: also empties its slot and announces
  // the power change; a worn item must be in a slot (otherwise nothing
  // happens). Without it only the item comes off (the caller rewrites the slot).
  void UnloadEquipment(const EquipmentPtr& equipmentData, bool needSendEvent);

  // ---- Pets and assist artifacts: three slots each ("PetsInEquipped",
  // "ArtifactsInEquipped"), every slot the table row of its pet or artifact,
  // or null. A fresh read on every call; assigning writes the key.
  std::vector<PetData*> PetDatas() const;
  void SetPetDatas(const std::vector<PetData*>& slots);
  std::vector<ArtifactData*> ArtifactDatas() const;
  void SetArtifactDatas(const std::vector<ArtifactData*>& slots);

  // Deploys an owned pet into slot index (0..2), withdrawing the pet there
  // and moving this one out of any other slot. Refused for a pet not owned
  // and for an index outside the slots.
  bool SetPet(PetData* data, int index);
  void UnloadPet(PetData* data, bool needShowPower);
  void UnloadPet(int index);
  // The same for an owned artifact in an assist slot.
  bool SetArtifact(ArtifactData* data, int index);
  void UnloadArtifact(ArtifactData* data, bool needShowPower);
  void UnloadArtifact(int index);

  // ---- The main artifact ("MainArtifact") and the traveler ("CurTravelerId").
  std::string MainArtifactId() const;
  void SetMainArtifactId(std::string_view id);
  ArtifactData* MainArtifact() const;
  std::string TravelerId() const;
  void SetTravelerId(std::string_view id);
  TravelerData* CurTraveler() const;
  // Refused for an artifact or a traveler that is not owned.
  bool SetMainArtifact(ArtifactData* data);
  void UnloadMainArtifact();
  bool SetTraveler(TravelerData* data);
  void UnloadTraveler();
  // Runs action, which changes what the traveler in use adds (its level,
  // stars, a global traveler bonus), with that traveler taken out of use
  // around it and one ChangePower; with none in use, only runs it.
  void RefreshTravelerPower(const std::function<void()>& action);

  // The skills a fight starts with: the worn items' skills in slot order,
  // the deployed pets' skills, each assist artifact's skill and its five
  // awakening skills, then (after the traveler's blessings re-kind the
  // catalogue) the traveler's active skills. Every entry is a skill: names
  // the catalogue lacks are left out.
  SkillList DefaultSkills();

 protected:
  void OnSingletonInit() override;

 private:
  AttributeSheet sheet_;
};

}  // namespace Ostrel
