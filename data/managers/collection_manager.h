#pragma once
// The registry of the collection album: links albums to their achievements
// at start-up, raises the suits whenever the collection changes, counts the
// player's deeds for the achievements, and answers the album lists the album
// screens, the treasure chests and the red points need, with the rarity
// words and colours. All persisted state belongs to the album rows.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/color_helper.h"
#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/collection_tables.h"

namespace Ostrel {

struct EquipmentData;

class CollectionManager : public Singleton<CollectionManager, BehaviourEx> {
 public:
  using AlbumList = std::vector<CollectionAlbumData*>;

  static constexpr std::array<ColorHelper::EColorType, 5> RareColors{
      ColorHelper::EColorType::ItemRare, ColorHelper::EColorType::ItemEpic, ColorHelper::EColorType::ItemLegendary,
      ColorHelper::EColorType::ItemMythic, ColorHelper::EColorType::ItemDivine};
  static constexpr std::array<std::string_view, 5> RareText{"稀有", "史诗", "传奇", "神话", "至宝"};

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::RefreshCollection>; }

  // Check on every suit, in table order.
  void CheckSuit();
  // DoAchieved(kind, value) on every achievement row, in table order.
  void CompleteAchievement(int kind, int value);
  void CompleteAchievement(CollectionAchievement kind, int value) {
    CompleteAchievement(static_cast<int>(kind), value);
  }

  // Five lists, list i the albums of Rare i + 1 in grid order: pet albums,
  // then treasure weapons, then the rest, each group by ID. Built anew.
  std::array<AlbumList, 5> GetAllCollectionAlbumDataWithSplitByRare() const;
  static int GetUnLockCount(const AlbumList& list);
  // The albums that can take a star now, in table order.
  AlbumList GetAllCanUpCollectionAlbumData() const;
  // The first suit, in table order, that lists the album; null when none.
  CollectionSuitData* GetSuitDataByAlbum(const CollectionAlbumData& album) const;
  CollectionSuitData* GetSuitDataByAlbum(CollectionAlbumID id) const;
  CollectionSuitData* GetSuitDataByAlbum(std::string_view albumId) const;
  // The albums whose Rare is r - 1 (the treasure chests pass 2 to 5 for
  // rarities 1 to 4), kept once built; empty for an r outside 1..7.
  const AlbumList& GetAllAlbumDataByRare(int r);
  // The pet albums of Rare 4, kept once built.
  const AlbumList& GetAllPetAlbumData();
  // The first album, in table order, whose WeaponId is the equipment's Name; null when none.
  CollectionAlbumData* GetAlbumByEquip(const EquipmentData& equipment) const;

  // The key localized, in the colour of rarity rare (uncoloured outside 1..5).
  static std::string ToColorTextByRare(std::string_view key, int rare);
  // The rarity word's key (empty outside 1..5), and that word localized and coloured.
  static std::string_view RareKeyTextByRare(int rare);
  static std::string RareKeyColorTextByRare(int rare);

 protected:
  void OnSingletonInit() override;
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  std::vector<CollectionAchievementData*> achievements_;
  std::vector<CollectionSuitData*> suits_;
  // Slot r - 1 of GetAllAlbumDataByRare; the pet albums have a slot of their own.
  std::array<std::optional<AlbumList>, 7> rareCache_;
  std::optional<AlbumList> petCache_;
};

}  // namespace Ostrel
