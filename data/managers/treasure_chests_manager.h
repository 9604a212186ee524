#pragma once
// The five treasure chests: the items one chest rolls (granted at once), the
// nine-step point cycle whose steps earn bonus chests, the queue of earned
// bonus chests until they are claimed, and the advert chests. The roll table
// below is the one source of both the rolls and the preview.
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/kernel/behaviour_ex.h"
#include "core/singleton.h"
#include "data/tables/reward_tables.h"
#include "ids/collection_ids.h"
#include "ids/core_ids.h"
#include "ids/reward_ids.h"

namespace Ostrel {

struct CollectionAlbumData;

// One item of an opened chest.
struct TreasureChestsData {
  // Album item: the pieces, 0 for the album itself.
  int count = 0;
  RewardID rewardID = RewardID::None;
  CollectionAlbumID collectionAlbumID = CollectionAlbumID::None;
  int collectionRare = 0;

  TreasureChestsData(RewardID id, int amount) : count(amount), rewardID(id) {}
  TreasureChestsData(CollectionAlbumID id, int pieces) : count(pieces), collectionAlbumID(id) {}

  bool IsCollection() const { return collectionAlbumID != CollectionAlbumID::None; }
  bool IsReward() const { return rewardID != RewardID::None; }
  bool IsPieces() const { return IsCollection() && count > 0; }
  bool operator==(const TreasureChestsData&) const = default;

  void PushItemToPlayer() const;
};

// One earned bonus chest: its kind and the points of the step that earned it.
struct Pair {
  int key = 0;
  int value = 0;
  Pair() = default;
  Pair(int k, int v) : key(k), value(v) {}
  bool operator==(const Pair&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Pair, key, value)

class TreasureChestsManager : public Singleton<TreasureChestsManager, BehaviourEx> {
 public:
  static constexpr std::string_view PrevName = "TreasureChestsManager_";
  static constexpr int Bronze = 0;
  static constexpr int Silver = 1;
  static constexpr int Gold = 2;
  static constexpr int Pet = 3;
  static constexpr int Diamond = 4;
  static constexpr int KindCount = 5;
  static constexpr int AdsChestCount = 4;

  // What one roll can give: pieces or an album of a rarity group, or the
  // chest's own material.
  struct Outcome {
    enum Kind { Album, Coins, EquipMaterial, IronStone, PetEgg } kind = Album;
    int rare = 0;        // album rarity (Rare of the album rows)
    bool whole = false;  // the album itself rather than pieces
  };
  static constexpr int AlbumPieces = 5;
  static constexpr int UnlockedAlbumPieces = 60;

  static constexpr std::array<int, 5> RewardPoint = {1, 2, 10, 50, 0};
  static constexpr std::array<int, 9> NeedPointCycle = {20, 30, 40, 80, 60, 100, 80, 120, 180};
  static constexpr std::array<int, 9> BoxReward = {1, 1, 2, 3, 2, 4, 2, 3, 4};
  static constexpr std::array<int, 5> EquipMaterial = {1, 3, 5, 10, 1};
  static constexpr std::array<int, 4> IronStoneReward = {1, 3, 5, 10};
  static constexpr std::array<int, 5> DiamondReward = {50, 100, 200, 300, 500};
  static constexpr std::array<int, 2> PetReward = {20, 40};
  static constexpr std::array<int, 6> PetMaterial = {50, 100, 150, 300, 20, 40};
  static constexpr std::array<int, 4> SelectCount = {30, 20, 10, 2};
  static constexpr std::array<AdsID, 4> AdsIds = {AdsID::藏品青铜宝箱, AdsID::藏品白银宝箱, AdsID::藏品黄金宝箱,
                                                  AdsID::藏品宠物宝箱};
  static constexpr std::array<RewardID, 5> ChestRewardIds = {RewardID::青铜宝箱, RewardID::白银宝箱, RewardID::黄金宝箱,
                                                             RewardID::宠物宝箱, RewardID::钻石宝箱};

  // The roll table of a kind: the weights, the outcome of each weight and
  // the rolls per chest. Empty for a kind outside 0 to 4.
  static std::span<const float> AllProbability(int kind);
  static std::span<const Outcome> Outcomes(int kind);
  static int RollsPerChest(int kind);
  // The four coin amounts a bronze chest can roll, at today's talent stage.
  static std::array<int, 4> CoinReward();

  // Rolls one opened chest, adds its points and grants the items; the
  // caller has spent the chest. Empty (and an error) for an unknown kind.
  std::vector<TreasureChestsData> DrawItem(int kind);
  // What the chest can give, for its preview: every album each roll can
  // give and every amount of its materials, from the roll table itself.
  std::vector<TreasureChestsData> GetPrizePool(int kind);

  // ---- Point cycle
  int CurIndex() const;
  void SetCurIndex(int value);
  int CurPointSum() const;
  void SetCurPointSum(int value);
  int LosePointValue() const;
  void SetLosePointValue(int value);
  int NeedPointValue() const { return NeedAllPointValue() - LosePointValue(); }
  int NeedAllPointValue() const { return NeedPointCycle[static_cast<std::size_t>(CurIndex())]; }

  // ---- Bonus chests
  const std::vector<Pair>& GetTreasuryStack();
  void PushTreasuryStackData();
  void SaveTreasuryStackData();
  bool CanUsePoint() { return !GetTreasuryStack().empty(); }
  // Claims the oldest earned bonus chest into the wallet.
  void UsePoint();

  // Whole chests of each kind in the wallet.
  std::array<int, 5> GetBoxCount() const;

  // ---- Advert chests (0 bronze, 1 silver, 2 gold, 3 pet)
  static int GetAdsDrawCount(int i);
  int GetAdsCount(int i) const;
  int GetAdsMaxLimit(int i) const;
  static RewardData GetAdsBoxReward(int i);
  // Plays the advert; on success the chests go to the wallet and then
  // endAction runs. Nothing happens on failure.
  void ShowAds(int i, std::function<void()> endAction);

  bool SkipAnimation() const;
  void SetSkipAnimation(bool value);

 private:
  std::optional<TreasureChestsData> RollAlbum(const Outcome& outcome);
  TreasureChestsData RollOutcome(const Outcome& outcome);
  void AddPoints(int kind);

  std::optional<std::vector<Pair>> stack_;
};

}  // namespace Ostrel
