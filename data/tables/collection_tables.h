#pragma once
// Row classes of the configuration tables: the collection album. Album,
// achievement and suit rows are shared (one object per row) and keep the
// player's state in the store under keys built from their ID; their
// operations are defined in data/records/collection_record.cpp.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ids/collection_ids.h"
#include "data/tables/row.h"

namespace Ostrel {

struct CollectionAlbumData;
struct EquipmentData;

// The deeds the album achievements count; an achievement's Type names one.
// clang-format off
#define OSTREL_COLLECTION_ACHIEVEMENT_KINDS(X) \
  X(游历) \
  X(消耗金币) \
  X(消耗灵石) \
  X(消耗镐头) \
  X(获得金币) \
  X(小吉事件) \
  X(大吉事件) \
  X(击败精英首领) \
  X(获得恶魔技能) \
  X(获得天使技能) \
  X(挑战塔) \
  X(奇遇) \
  X(宠物升级) \
  X(获得紫色装备) \
  X(获得宝藏最高奖励) \
  X(挖矿层数) \
  X(宠物培育出至宝属性) \
  X(黑市购买)
// clang-format on
#define OSTREL_COLLECTION_ACHIEVEMENT_ENTRY(name) name,
enum class CollectionAchievement : int { OSTREL_COLLECTION_ACHIEVEMENT_KINDS(OSTREL_COLLECTION_ACHIEVEMENT_ENTRY) };
#undef OSTREL_COLLECTION_ACHIEVEMENT_ENTRY
#define OSTREL_COLLECTION_ACHIEVEMENT_NAME(name) std::string_view(#name),
inline constexpr std::string_view kCollectionAchievementNames[] = {
    OSTREL_COLLECTION_ACHIEVEMENT_KINDS(OSTREL_COLLECTION_ACHIEVEMENT_NAME)};
#undef OSTREL_COLLECTION_ACHIEVEMENT_NAME
// The kind named text; none for any other text.
inline std::optional<CollectionAchievement> ParseCollectionAchievement(std::string_view text) {
  for (std::size_t i = 0; i < std::size(kCollectionAchievementNames); ++i)
    if (kCollectionAchievementNames[i] == text) return static_cast<CollectionAchievement>(i);
  return std::nullopt;
}

struct CollectionAchievementData : BaseData {
  std::string Des;
  std::string AttributeId;
  int TargetCount = 0;
  std::vector<float> AttributeUp;
  std::vector<int> UpperLimit;
  int IsPCT = 0;
  std::string Type;

  // The album whose AchievementId names this row (linked at start-up).
  CollectionAlbumData* Album = nullptr;

  // Levels reached ("CollectionAchievementLimit" + ID) and deeds counted
  // toward the next one ("CollectionAchievementCompleteCount" + ID).
  int CurLimit() const;
  int CurCompleteCount() const;
  // By the album's stars: the level cap, the bonus per level, and the bonus
  // per level one star on (the last entry at ten stars).
  int CurUpperLimit() const;
  float CurAttributeUp() const;
  float NextAttributeUp() const;
  // Type as a kind; none for a Type that names no kind.
  std::optional<CollectionAchievement> AchievementID() const;
  // Counts value deeds of kind. Whole levels are taken while the count
  // covers TargetCount, up to the cap; the rest carries over to the next
  // level (at the cap nothing is kept). An unlocked album's levels reach the
  // sheet at once, with ChangePower; a locked one's follow at its unlock.
  void DoAchieved(int kind, int value);
  // Adds (or takes off) CurAttributeUp x CurLimit on AttributeId.
  void AddOrReduceAttribute(bool isAdd);
};
OSTREL_ROW(CollectionAchievementData, ID, Des, AttributeId, TargetCount, AttributeUp, UpperLimit, IsPCT, Type)

struct CollectionAlbumData : BaseData {
  std::string IconName;
  std::string Name;
  std::string Des;
  int Rare = 0;
  std::string BasicAttributeId;
  std::vector<float> BasicAttributeUp;
  std::string AttributeId;
  std::vector<float> AttributeUp;
  int IsPercentage = 0;
  std::string AchievementId;
  std::string WeaponId;
  std::string PetId;

  // The achievement row named by AchievementId (linked by Init).
  CollectionAchievementData* AchievementData = nullptr;
  // Frame sprite number by Rare.
  static constexpr std::array<int, 6> FrameNameIndex{4, 5, 6, 2, 3, 7};
  static constexpr int kMaxStarCount = 10;

  // Links the achievement both ways; run once per album at start-up.
  void Init();

  bool IsWeapon() const { return !WeaponId.empty(); }
  bool IsPet() const { return !PetId.empty(); }
  bool IsSuitItem() const { return WeaponId.empty() && PetId.empty(); }
  bool IsGeneral() const { return IsSuitItem(); }

  // The player's state of this album item.
  bool IsUnlock() const;
  int PieceCount() const;
  int StarCount() const;

  // The basic value now and one star on (0 at ten stars), the passive now.
  float CurValue() const;
  float NextValue() const;
  float CurPassiveValue() const;
  bool IsMaxStarCount() const { return StarCount() > 9; }
  // The cost of the next star (0 at ten stars).
  int CurNeedPiece() const;
  int CurNeedIronStone() const;
  bool CanUnlock() const;
  bool CanUpStar() const;

  // PieceCount += count (negative spends), then RefreshCollection with the album.
  void AddPiece(int count, bool needSendEvent = true);
  // Unlocks the item (once: unlocking is permanent), putting its bonuses on
  // the attribute sheet, then sends CollectionUnLock with the album. Pieces
  // are not spent.
  void DoUnlock();
  // One star for its pieces and meteor iron; false (nothing changed) when
  // CanUpStar does not hold.
  bool DoStarUp();
  // Runs a change of the album's state around the sheet: its bonuses off,
  // the change, its bonuses on again, a pet album's pet one super level up,
  // then ChangePower with the power before and after.
  void AddPower(const std::function<void()>& change);

  std::string GetIconName() const;
  // The equipment row named by WeaponId (its Name); null without one.
  const EquipmentData* GetEquipmentData() const;
  CollectionAlbumID GetCollectionAlbumID() const { return ParseIdOr<CollectionAlbumID>(ID); }
  std::string NameByKeyColor() const;
  std::string RareTextByKeyColor() const;
  std::string FrameName() const;
  // The passive text lines, localized (see the album screen).
  std::vector<std::string> PassiveDes() const;
};
OSTREL_ROW(CollectionAlbumData, ID, IconName, Name, Des, Rare, BasicAttributeId, BasicAttributeUp, AttributeId,
           AttributeUp, IsPercentage, AchievementId, WeaponId, PetId)

struct CollectionSuitData : BaseData {
  std::string Name;
  std::vector<std::string> CollectionID;
  std::string AttributeId;
  std::vector<float> AttributeUp;

  // "CollectionSuitLevel" + ID: -1 while never complete, else 0 to 3.
  int CurLevel() const;
  // Raises the suit level to what the lowest member's stars give once every
  // member is unlocked, swapping its bonus on the sheet; never lowers it.
  void Check();
  // The member rows in CollectionID order (an unknown ID is left out).
  const std::vector<CollectionAlbumData*>& GetAllCollectionAlbumData();
  // The member rows and the four bonus lines of levels 0 to 3.
  std::pair<std::vector<CollectionAlbumData*>, std::vector<std::string>> Unpacking();

 private:
  std::vector<CollectionAlbumData*> members_;
  bool membersFilled_ = false;
};
OSTREL_ROW(CollectionSuitData, ID, Name, CollectionID, AttributeId, AttributeUp)

struct CollectionUpgradeData : BaseData {
  int RPiece = 0;
  int RIronStone = 0;
  int SPiece = 0;
  int SIronStone = 0;
  int SRPiece = 0;
  int SRIronStone = 0;
  int SSRPiece = 0;
  int SSRIronStone = 0;
  int URIronStone = 0;
  int URPiece = 0;
};
OSTREL_ROW(CollectionUpgradeData, ID, RPiece, RIronStone, SPiece, SIronStone, SRPiece, SRIronStone, SSRPiece,
           SSRIronStone, URIronStone, URPiece)

}  // namespace Ostrel
