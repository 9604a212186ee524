/*
 * Opens chests of five kinds, hands their contents to the player and turns the points they earn
 * into queued bonus chests. DrawItem runs a whole opening: guaranteed materials for the pet and
 * diamond kinds, the weighted rolls, AddPoints, then the hand-out. AddPoints works through a cycle
 * of point costs and appends each earned chest to a queue, from which UsePoint pays the oldest.
 * That queue is loaded from the store on first use and must be loaded before it is changed or
 * saved; the other figures are read from the store each time. GetPrizePool lists the possible
 * contents from the same tables, and the closing part grants chests for watched adverts.
 */
#include "data/managers/treasure_chests_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/serialization.h"
#include "core/sdk/ads_manager.h"
#include "core/sort/random_helper.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/tables/collection_tables.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// The albums whose Rare is rare, in table order (the collection manager takes
// the rarity plus one).
const std::vector<CollectionAlbumData*>& AlbumsOfRare(int rare) {
  // A static empty list, so that a reference can still be returned when there is no collection
  // manager.
  static const std::vector<CollectionAlbumData*> kNone;
  CollectionManager* collection = GameEntry::Collection();
  return collection ? collection->GetAllAlbumDataByRare(rare + 1) : kNone;
}

std::string ChestKey(std::string_view word) { return std::string(TreasureChestsManager::PrevName) + std::string(word); }

using Outcome = TreasureChestsManager::Outcome;

// The roll table: weights and outcomes by kind, in the same order.
constexpr float kBronzeOdds[] = {0.03f, 0.07f, 0.9f};
// Each entry holds the kind, the album rarity and whether the album comes whole or as pieces. Its
// position ties it to a weight: a bronze roll gives pieces of a rarity 2 album at 0.03, of a
// rarity 1 album at 0.07, and coins at 0.9.
constexpr Outcome kBronzeOutcomes[] = {{Outcome::Album, 2, false}, {Outcome::Album, 1, false}, {Outcome::Coins}};
// The weights of each kind add up to 1, so raising one means lowering another. Adding an outcome
// needs an entry in both arrays at the same position.
constexpr float kSilverOdds[] = {0.01f, 0.04f, 0.03f, 0.12f, 0.08f, 0.1f, 0.62f};
constexpr Outcome kSilverOutcomes[] = {
    {Outcome::Album, 3, true}, {Outcome::Album, 3, false}, {Outcome::Album, 2, true}, {Outcome::Album, 2, false},
    {Outcome::Album, 1, true}, {Outcome::Album, 1, false}, {Outcome::EquipMaterial}};
constexpr float kGoldOdds[] = {0.02f, 0.18f, 0.05f, 0.2f, 0.55f};
constexpr Outcome kGoldOutcomes[] = {{Outcome::Album, 3, true},
                                     {Outcome::Album, 3, false},
                                     {Outcome::Album, 2, true},
                                     {Outcome::Album, 2, false},
                                     {Outcome::IronStone}};
constexpr float kPetOdds[] = {0.07f, 0.26f, 0.11f, 0.14f, 0.42f};
constexpr Outcome kPetOutcomes[] = {{Outcome::Album, 3, true},
                                    {Outcome::Album, 3, false},
                                    {Outcome::Album, 2, true},
                                    {Outcome::Album, 2, false},
                                    {Outcome::PetEgg}};
constexpr float kDiamondOdds[] = {0.05f, 0.25f, 0.23f, 0.47f};
constexpr Outcome kDiamondOutcomes[] = {
    {Outcome::Album, 4, true}, {Outcome::Album, 4, false}, {Outcome::Album, 3, true}, {Outcome::Album, 3, false}};

// Indexed by kind, like the outcomes and roll counts below, so the entries must stay in the
// numeric order of the kinds.
constexpr std::array<std::span<const float>, 5> kOdds = {kBronzeOdds, kSilverOdds, kGoldOdds, kPetOdds, kDiamondOdds};
constexpr std::array<std::span<const Outcome>, 5> kOutcomes = {kBronzeOutcomes, kSilverOutcomes, kGoldOutcomes,
                                                               kPetOutcomes, kDiamondOutcomes};
// A silver chest rolls twice and a gold one three times; pet and diamond chests roll once on top
// of their guaranteed materials.
constexpr std::array<int, 5> kRolls = {1, 2, 3, 1, 1};
constexpr std::array<CoinID, 4> kCoinIds = {CoinID::青铜宝箱1档, CoinID::青铜宝箱2档, CoinID::青铜宝箱3档,
                                            CoinID::青铜宝箱4档};

bool ValidKind(int kind) { return kind >= 0 && kind < TreasureChestsManager::KindCount; }

template <class T, std::size_t N>
T PickUniform(const std::array<T, N>& values) {
  // Relies on Range leaving out its upper bound, as index N lies past the end. An amount listed
  // twice in the array is twice as likely.
  return values[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}

// The position decides the reward: the first four amounts are 装备强化石, the rest 装备图纸. Rolls and the
// prize pool share this split, so reordering EquipMaterial changes both.
TreasureChestsData EquipMaterialItem(std::size_t position) {
  const int amount = TreasureChestsManager::EquipMaterial[position];
  return position < 4 ? TreasureChestsData(RewardID::装备强化石, amount)
                      : TreasureChestsData(RewardID::装备图纸, amount);
}

}  // namespace

// ---- Items

void TreasureChestsData::PushItemToPlayer() const {
  if (IsCollection()) {
    CollectionAlbumData* album = GameEntry::Data()->GetCollectionAlbumData(collectionAlbumID);
    if (!album) return;
    // For an album, a positive count means pieces and zero means the whole album. Ownership is
    // checked again here because an earlier item of the same opening may have unlocked it: if two
    // gold rolls both give the same unowned album, both carry 0, the first unlocks it and the
    // second turns into UnlockedAlbumPieces.
    if (count > 0) album->AddPiece(count, true);
    else if (album->IsUnlock()) album->AddPiece(TreasureChestsManager::UnlockedAlbumPieces, true);
    else album->DoUnlock();
    return;
  }
  if (IsReward() && count > 0) GameEntry::Data()->AddReward(RewardData(rewardID, count));
}

// ---- Roll table

std::span<const float> TreasureChestsManager::AllProbability(int kind) {
  // An unknown kind gets an empty span here and in Outcomes, and zero rolls, so loops over them do
  // nothing.
  return ValidKind(kind) ? kOdds[static_cast<std::size_t>(kind)] : std::span<const float>{};
}

std::span<const Outcome> TreasureChestsManager::Outcomes(int kind) {
  return ValidKind(kind) ? kOutcomes[static_cast<std::size_t>(kind)] : std::span<const Outcome>{};
}

int TreasureChestsManager::RollsPerChest(int kind) {
  return ValidKind(kind) ? kRolls[static_cast<std::size_t>(kind)] : 0;
}

std::array<int, 4> TreasureChestsManager::CoinReward() {
  std::array<int, 4> amounts{};
  // Amounts are looked up in the coin data at every call, and any fraction is cut off.
  for (std::size_t i = 0; i < kCoinIds.size(); ++i)
    amounts[i] = static_cast<int>(GameEntry::Data()->GetCoinValue(kCoinIds[i]));
  return amounts;
}

std::optional<TreasureChestsData> TreasureChestsManager::RollAlbum(const Outcome& outcome) {
  const auto& group = AlbumsOfRare(outcome.rare);
  // Leaves before the draw below, which needs at least one album to pick from; RollOutcome then
  // falls back to coins.
  if (group.empty()) return std::nullopt;
  const CollectionAlbumData&
      album = *group[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(group.size())))];
  const auto id = ParseIdOr<CollectionAlbumID>(album.ID);
  if (!outcome.whole) return TreasureChestsData(id, AlbumPieces);
  // An album already owned when it is rolled comes as pieces instead.
  return TreasureChestsData(id, album.IsUnlock() ? UnlockedAlbumPieces : 0);
}

TreasureChestsData TreasureChestsManager::RollOutcome(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Album:
      if (auto item = RollAlbum(outcome)) return *item;
      // No album of that rarity in the data: the roll still gives something.
      engine::log::Errorf("没有稀有度{}的藏品,宝箱改为发放金币", outcome.rare);
      // Recurses once at most, since the coin case never rolls an album.
      return RollOutcome({Outcome::Coins});
    case Outcome::Coins: return TreasureChestsData(RewardID::金币, PickUniform(CoinReward()));
    case Outcome::EquipMaterial:
      return EquipMaterialItem(
          static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(EquipMaterial.size()))));
    case Outcome::IronStone: return TreasureChestsData(RewardID::天外陨铁, PickUniform(IronStoneReward));
    case Outcome::PetEgg: return TreasureChestsData(RewardID::宠物蛋, PickUniform(PetReward));
  }
  // A kind outside the cases above gives zero coins, which PushItemToPlayer skips.
  return TreasureChestsData(RewardID::金币, 0);
}

// ---- Opening

std::vector<TreasureChestsData> TreasureChestsManager::DrawItem(int kind) {
  std::vector<TreasureChestsData> items;
  if (!ValidKind(kind)) {
    engine::log::Errorf("不存在宝箱类型{}", kind);
    return items;
  }
  if (kind == Pet) {
    // Three draws are merged into at most two entries: positions 1, 2 and 5 give one cookie entry
    // with the sum of the first two amounts and one egg entry with the third. A total of zero adds
    // no entry.
    int cookies = 0, eggs = 0;
    for (int i = 0; i < 3; ++i) {
      const int position = engine::Random::Range(0, static_cast<int>(PetMaterial.size()));
      (position < 4 ? cookies : eggs) += PetMaterial[static_cast<std::size_t>(position)];
    }
    if (cookies != 0) items.emplace_back(RewardID::宠物饼干, cookies);
    if (eggs != 0) items.emplace_back(RewardID::宠物蛋, eggs);
  } else if (kind == Diamond) {
    // The four draws are summed into a single diamond entry.
    int diamonds = 0;
    for (int i = 0; i < 4; ++i) diamonds += PickUniform(DiamondReward);
    items.emplace_back(RewardID::钻石, diamonds);
  }
  const std::span<const float> odds = AllProbability(kind);
  const std::span<const Outcome> outcomes = Outcomes(kind);
  // The picked index into the odds is used directly as an index into the outcomes, which is why
  // both arrays must have the same length.
  for (int r = 0; r < RollsPerChest(kind); ++r)
    items.push_back(RollOutcome(outcomes[static_cast<std::size_t>(RandomHelper::ProbabilisticPicking(odds))]));

  AddPoints(kind);
  // Handed out only after every roll, so RollAlbum judges ownership as it stood before the chest
  // was opened.
  for (const TreasureChestsData& item : items) item.PushItemToPlayer();
  return items;
}

void TreasureChestsManager::AddPoints(int kind) {
  // Indexes without a check; DrawItem has already refused kinds out of range.
  const int points = RewardPoint[static_cast<std::size_t>(kind)];
  SetCurPointSum(CurPointSum() + points);
  // Points left from earlier chests count towards the next cost. If that cost is 100, 90 left over
  // plus 20 new make 110: one bonus chest is queued, 10 remain and the index moves on.
  int lose = LosePointValue() + points;
  int index = CurIndex();
  bool earned = false;
  // A loop and not a single test, as one gain may cover several costs in a row.
  while (lose >= NeedPointCycle[static_cast<std::size_t>(index)]) {
    const int need = NeedPointCycle[static_cast<std::size_t>(index)];
    lose -= need;
    // Called for its loading: the queue must exist in memory before the append, or the saved
    // chests would be missing from it.
    GetTreasuryStack();
    // The cost is kept beside the kind because UsePoint later takes it off CurPointSum. That sum
    // therefore covers the leftover points plus the costs of the queued chests: 110 in the
    // example, then 10 after the chest is taken.
    stack_->emplace_back(BoxReward[static_cast<std::size_t>(index)], need);
    index = (index + 1) % static_cast<int>(NeedPointCycle.size());
    earned = true;
  }
  // Saved even when no chest was earned, whereas the index and the queue are written only when
  // they changed.
  SetLosePointValue(lose);
  if (earned) {
    SetCurIndex(index);
    SaveTreasuryStackData();
  }
}

// Lists what a chest of this kind can hold, without drawing; a kind out of range gives an empty
// list.
std::vector<TreasureChestsData> TreasureChestsManager::GetPrizePool(int kind) {
  std::vector<TreasureChestsData> list;
  const std::span<const Outcome> outcomes = Outcomes(kind);
  // The albums themselves first, then their pieces, each in roll-table order.
  for (bool whole : {true, false})
    for (const Outcome& o : outcomes) {
      if (o.kind != Outcome::Album || o.whole != whole) continue;
      // Zero marks a whole album, the same convention PushItemToPlayer reads.
      for (const CollectionAlbumData* album : AlbumsOfRare(o.rare))
        list.emplace_back(ParseIdOr<CollectionAlbumID>(album->ID), whole ? 0 : AlbumPieces);
    }
  // Lists an equal item once, since one reward can come from two sources: a pet chest's eggs
  // appear in both PetMaterial and PetReward.
  auto add = [&list](RewardID id, int amount) {
    TreasureChestsData item(id, amount);
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  };
  if (kind == Pet) {
    for (std::size_t i = 0; i < PetMaterial.size(); ++i)
      add(i < 4 ? RewardID::宠物饼干 : RewardID::宠物蛋, PetMaterial[i]);
  }
  if (kind == Diamond)
    for (int amount : DiamondReward) add(RewardID::钻石, amount);
  for (const Outcome& o : outcomes) {
    switch (o.kind) {
      case Outcome::Album: break;
      case Outcome::Coins:
        for (int amount : CoinReward()) add(RewardID::金币, amount);
        break;
      case Outcome::EquipMaterial:
        for (std::size_t i = 0; i < EquipMaterial.size(); ++i) {
          const TreasureChestsData item = EquipMaterialItem(i);
          add(item.rewardID, item.count);
        }
        break;
      case Outcome::IronStone:
        for (int amount : IronStoneReward) add(RewardID::天外陨铁, amount);
        break;
      case Outcome::PetEgg:
        for (int amount : PetReward) add(RewardID::宠物蛋, amount);
        break;
    }
  }
  return list;
}

// ---- Point cycle

int TreasureChestsManager::CurIndex() const {
  const int n = static_cast<int>(NeedPointCycle.size());
  // The second remainder keeps negative stored values in range, as % keeps the sign in C++: with 8
  // entries, -1 becomes 7 and 9 becomes 1.
  return ((Store().GetInt(ChestKey("CurIndex"), 0) % n) + n) % n;
}

void TreasureChestsManager::SetCurIndex(int value) {
  const int n = static_cast<int>(NeedPointCycle.size());
  Store().SetInt(ChestKey("CurIndex"), ((value % n) + n) % n);
}

int TreasureChestsManager::CurPointSum() const { return Store().GetInt(ChestKey("CurPointSum"), 0); }
void TreasureChestsManager::SetCurPointSum(int value) { Store().SetInt(ChestKey("CurPointSum"), value); }
int TreasureChestsManager::LosePointValue() const { return Store().GetInt(ChestKey("LosePointValue"), 0); }
void TreasureChestsManager::SetLosePointValue(int value) { Store().SetInt(ChestKey("LosePointValue"), value); }
bool TreasureChestsManager::SkipAnimation() const { return Store().GetBool(ChestKey("SkipAnimation"), false); }
void TreasureChestsManager::SetSkipAnimation(bool value) { Store().SetBool(ChestKey("SkipAnimation"), value); }

// ---- Bonus chests

const std::vector<Pair>& TreasureChestsManager::GetTreasuryStack() {
  // The returned reference is to the live queue, so iterators into it do not survive a later
  // AddPoints or UsePoint.
  if (!stack_) PushTreasuryStackData();
  return *stack_;
}

void TreasureChestsManager::PushTreasuryStackData() {
  stack_ = Store().GetObject<Serialization<Pair>>(ChestKey("TreasuryStack")).Data;
  // A bonus chest of a kind that does not exist cannot be claimed.
  std::erase_if(*stack_, [](const Pair& p) { return !ValidKind(p.key); });
}

void TreasureChestsManager::SaveTreasuryStackData() {
  // Load the queue before saving: with nothing loaded, this writes an empty list over the stored
  // one.
  Store().SetObject(ChestKey("TreasuryStack"), Serialization<Pair>(stack_.value_or(std::vector<Pair>{})));
}

void TreasureChestsManager::UsePoint() {
  GetTreasuryStack();
  if (stack_->empty()) return;
  // Copied, because the erase below destroys the front entry while its kind and cost are still
  // needed.
  const Pair pair = stack_->front();
  stack_->erase(stack_->begin());
  // The shortened queue is stored before the box is added, so the same entry cannot be paid again.
  SaveTreasuryStackData();
  SetCurPointSum(CurPointSum() - pair.value);
  DataManager& data = *GameEntry::Data();
  switch (pair.key) {
    case Bronze: data.AddBronzeBox(1, false); break;
    case Silver: data.AddSilverBox(1, false); break;
    case Gold: data.AddGoldBox(1, false); break;
    case Pet: data.AddPetBox(1, false); break;
    // Loading keeps only valid kinds, which leaves the diamond kind to the default.
    default: data.AddDiamondBox(1, false); break;
  }
}

std::array<int, 5> TreasureChestsManager::GetBoxCount() const {
  const DataManager& data = *GameEntry::Data();
  // The order follows the kinds, so a kind can serve as the index.
  return {static_cast<int>(data.BronzeBox()), static_cast<int>(data.SilverBox()), static_cast<int>(data.GoldBox()),
          static_cast<int>(data.PetBox()), static_cast<int>(data.DiamondBox())};
}

// ---- Advert chests

int TreasureChestsManager::GetAdsDrawCount(int i) {
  return i >= 0 && i < AdsChestCount ? SelectCount[static_cast<std::size_t>(i)] : 0;
}

int TreasureChestsManager::GetAdsCount(int i) const {
  // An index out of range gives -1, which callers can tell from the 0 returned without an advert
  // manager.
  if (i < 0 || i >= AdsChestCount) return -1;
  AdsManager* ads = GameEntry::Ads();
  return ads ? ads->GetAdsLimit(AdsIds[static_cast<std::size_t>(i)]) : 0;
}

int TreasureChestsManager::GetAdsMaxLimit(int i) const {
  if (i < 0 || i >= AdsChestCount) return 0;
  const AdsData* row = GameEntry::Data()->GetAdsData(AdsIds[static_cast<std::size_t>(i)]);
  return row ? row->Limit : 0;
}

RewardData TreasureChestsManager::GetAdsBoxReward(int i) {
  if (i < 0 || i >= AdsChestCount) return RewardData();
  // ChestRewardIds, SelectCount and AdsIds are parallel arrays: entry i of each describes the same
  // advert chest.
  return RewardData(ChestRewardIds[static_cast<std::size_t>(i)], SelectCount[static_cast<std::size_t>(i)]);
}

void TreasureChestsManager::ShowAds(int i, std::function<void()> endAction) {
  AdsManager* ads = GameEntry::Ads();
  if (!ads || i < 0 || i >= AdsChestCount) return;
  // The callback owns its index and endAction, as it may run after this method has returned. The
  // reward comes before endAction, so endAction sees the chests already added; it is not called
  // when the advert fails.
  ads->ShowAds(AdsIds[static_cast<std::size_t>(i)], [i, endAction = std::move(endAction)](bool success) {
    if (!success) return;
    GetAdsBoxReward(i).PushItemToPlayer();
    if (endAction) endAction();
  });
}

}  // namespace Ostrel
