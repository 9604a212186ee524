/*
 * Runs the four chests: builds their weighted prize pools from the equipment tables, draws from
 * them, and keeps the daily counters, the rotating limited pool and the free silver chest's time.
 * A draw enters through SingleDraw, which asks CanDraw first and then takes either a forced prize,
 * when a countdown has reached 1, or a weighted pick from the pool; both paths grant equipment
 * before returning. Counters, countdowns and dates live in the key-value store, not in members, so
 * the order of reads and writes there matters. CheckRefresh brings the dates and daily counters up
 * to the current day.
 */
#include "data/managers/shop_manager.h"

#include <algorithm>
#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/day_book.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/kernel/game_manager.h"
#include "core/sort/random_helper.h"
#include "data/data_manager.h"
#include "data/managers/equipment_manager.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// These strings name values in the player's saved data. Changing one makes the stored value
// unreachable, and the reader falls back to its default.
constexpr std::string_view kFirstOpenKey = "ShopManagerPlayerFirstOpenTime";
constexpr std::string_view kLimitedRefreshKey = "NextLimitedChestPrizePoolRefreshTime";
constexpr std::string_view kSilverFreeKey = "NextSilverChestFreeTime";
constexpr std::string_view kDayYearKey = "NowDayDateTimeYear";
constexpr std::string_view kDayKey = "NowDayDateTimeDay";
// The latest day the daily counters were reset on; the stored day above is
// brought back to today when the clock is behind it, this one never is.
constexpr std::string_view kDayLatestKey = "NowDayLatest";
constexpr std::string_view kLinesKey = "LimitedChestValue";
constexpr std::string_view kFirstSilverKey = "IsFirstDrawSilver";
constexpr std::string_view kSkipKey = "UIShopManager_SkipAnimation";

// Quality numbers as the pools use them: the tiers built with 4 - k run from 3 down to 0.
constexpr int kEpicQuality = 3;
constexpr int kFineQuality = 1;

// Empty text counts as no date, which leaves the choice of fallback to each caller.
std::optional<engine::DateTime> StoredDate(std::string_view key) {
  const std::string text = Store().GetString(key);
  if (text.empty()) return std::nullopt;
  return engine::ParseDateTime(text);
}

void StoreDate(std::string_view key, engine::DateTime value) { Store().SetString(key, engine::FormatDateTime(value)); }

// Compares IDs, not addresses, so a copy of a table row still matches.
bool IsFeatured(const EquipmentRows& rows, const EquipmentData& row) {
  return std::any_of(rows.begin(), rows.end(), [&row](const EquipmentData* r) { return r->ID == row.ID; });
}

// Rows of the set at one quality, weighted by part, sorted for the odds page.
std::vector<ShopDrawData> EquipTier(const EquipmentRows& rows, float share, int quality) {
  const std::array<float, 4> weights = ShopManager::GetItemSingleByEquipList(rows, share);
  std::vector<ShopDrawData> tier;
  tier.reserve(rows.size());
  for (const EquipmentData* row : rows) {
    // A part outside 1 to 4 would index past the four weights. GetEquipTypeCount ignores the same
    // rows, so they do not thin the others' share either.
    if (row->PartId < 1 || row->PartId > 4) continue;
    tier.emplace_back(*row, weights[static_cast<std::size_t>(row->PartId - 1)], quality);
  }
  // A stable sort keeps rows of the same part in table order.
  std::stable_sort(tier.begin(), tier.end(), [](const ShopDrawData& a, const ShopDrawData& b) {
    return ShopManager::SortRule(a) < ShopManager::SortRule(b);
  });
  return tier;
}

// Positions 0 to 3 are upgrade stones, the rest drawings.
template <std::size_t N>
std::vector<ShopDrawData> PropTier(const std::array<float, N>& odds, const std::array<int, N>& counts, float share) {
  std::vector<ShopDrawData> tier;
  tier.reserve(N);
  for (std::size_t i = 0; i < N; ++i) {
    const bool stone = i < 4;
    // An entry's odds within the tier are scaled by the tier's share of the chest: 0.2 inside a
    // tier of 0.5 becomes 0.1. Both arrays have the length N, so odds and counts of different
    // lengths do not compile.
    tier.emplace_back(RewardData(stone ? RewardID::装备强化石 : RewardID::装备图纸, counts[i]), odds[i] * share,
                      stone ? 1 : 2);
  }
  return tier;
}

// One positive entry is enough. An empty pool, or one whose odds are all zero, has nothing to
// pick.
bool HasWeight(const ShopPool& pool) {
  for (const auto& tier : pool)
    for (const ShopDrawData& entry : tier)
      if (entry.Odds > 0) return true;
  return false;
}

}  // namespace

// ---- Constants by pool

std::span<const float> ShopManager::PoolOdds(int poolType) {
  // An unknown type gets an empty span, so a loop over the result simply does nothing.
  switch (poolType) {
    case Limited: return LimitedPoolOdds;
    case Rare: return RarePoolOdds;
    case Gold: return GoldPoolOdds;
    case Silver: return SilverPoolOdds;
    default: return {};
  }
}

std::span<const std::string_view> ShopManager::PoolItemNames(int poolType) {
  switch (poolType) {
    case Limited: return LimitedPoolItemNames;
    case Rare: return RarePoolItemNames;
    case Gold: return GoldPoolItemNames;
    case Silver: return SilverPoolItemNames;
    default: return {};
  }
}

int ShopManager::ChestCoin(int poolType) {
  switch (poolType) {
    case Limited: return LimitedChestCoin;
    case Rare: return RareChestCoin;
    case Gold: return GoldChestCoin;
    case Silver: return SilverChestCoin;
    default: return 0;
  }
}

// ---- Counters

#define OSTREL_SHOP_COUNTER_DEF(Name, Default)                             \
  int ShopManager::Name() const { return Store().GetInt(#Name, Default); } \
  void ShopManager::Set##Name(int value) { Store().SetInt(#Name, value); }
// Each counter in the list becomes a getter and a setter whose store key is the counter's own
// name. Renaming a counter therefore also abandons its saved value.
OSTREL_SHOP_COUNTERS(OSTREL_SHOP_COUNTER_DEF)
#undef OSTREL_SHOP_COUNTER_DEF

int ShopManager::TodayDraws(int poolType) const {
  switch (poolType) {
    case Limited: return TodayLimitedChestDrawsNumber();
    case Rare: return TodayRareChestDrawsNumber();
    case Gold: return TodayGoldChestDrawsNumber();
    case Silver: return TodaySilverChestDrawsNumber();
    default: return 0;
  }
}

int ShopManager::TodayDrawsLeft(int poolType) const {
  // Every chest has the same (never reached) daily maximum.
  return LimitedChestTodayMaxDrawsNumber - TodayDraws(poolType);
}

// Defaults to true, so a player with nothing stored still has the special first silver draw ahead.
bool ShopManager::IsFirstDrawSilver() const { return Store().GetBool(kFirstSilverKey, true); }
void ShopManager::SetIsFirstDrawSilver(bool value) { Store().SetBool(kFirstSilverKey, value); }
bool ShopManager::SkipAnimation() const { return Store().GetBool(kSkipKey, false); }
void ShopManager::SetSkipAnimation(bool value) { Store().SetBool(kSkipKey, value); }

int ShopManager::LimitedChestLinesValue() const { return Store().GetInt(kLinesKey, 0); }

void ShopManager::SetLimitedChestLinesValue(int value) {
  Store().SetInt(kLinesKey, value);
  // Sent after the write, so a listener that reads the value again gets the new one.
  EventManager::Send(EventID::CheckRedPoint);
}

// ---- Row sets

EquipmentRows ShopManager::GetNoSupperEquipments() {
  EquipmentRows rows;
  // The result holds pointers into the shared table, not copies; they are good only while that
  // table stays in place.
  for (const EquipmentData& row : GameEntry::Data()->GetAllEquipmentData())
    if (row.IsSSR != 1) rows.push_back(&row);
  return rows;
}

// The exact complement of GetNoSupperEquipments: a table row belongs to one of the two sets and
// never to both.
EquipmentRows ShopManager::GetSupperEquipments() {
  EquipmentRows rows;
  for (const EquipmentData& row : GameEntry::Data()->GetAllEquipmentData())
    if (row.IsSSR == 1) rows.push_back(&row);
  return rows;
}

EquipmentRows ShopManager::GetCurrentPeriodEquipments() {
  EquipmentRows rows;
  DataManager& data = *GameEntry::Data();
  const auto& extracts = data.GetAllEquipmentExtractData();
  const int period = CurrentLimitedPeriod();
  // Period -1 stands for an empty extract table and yields an empty set, which CanDraw and
  // ExchangeLimited then refuse.
  if (period < 0 || period >= static_cast<int>(extracts.size())) return rows;
  // IDs are looked up in the equipment table and those not found are left out, so the set can be
  // shorter than the period's list.
  for (const std::string& id : extracts[static_cast<std::size_t>(period)].Equipments)
    if (const EquipmentData* row = DataManager::GetData(id, data.GetAllEquipmentData(), "EquipmentData"))
      rows.push_back(row);
  return rows;
}

std::array<int, 4> ShopManager::GetEquipTypeCount(const EquipmentRows& rows) {
  std::array<int, 4> counts{};
  for (const EquipmentData* row : rows)
    if (row->PartId >= 1 && row->PartId <= 4) ++counts[static_cast<std::size_t>(row->PartId - 1)];
  return counts;
}

// Splits a tier's share first by part and then evenly among the rows of that part. With part odds
// of 0.25, a share of 0.1 and 5 rows of the part, each row weighs 0.25 * 0.1 / 5 = 0.005. A part
// without rows keeps weight 0, which also avoids dividing by zero.
std::array<float, 4> ShopManager::GetItemSingleByEquipList(const EquipmentRows& rows, float share) {
  const std::array<int, 4> counts = GetEquipTypeCount(rows);
  std::array<float, 4> weights{};
  for (std::size_t p = 0; p < 4; ++p)
    if (counts[p] > 0) weights[p] = EquipPartsOdds[p] * share / static_cast<float>(counts[p]);
  return weights;
}

// Entries that are not equipment get 0 and so sort ahead of every part.
int ShopManager::SortRule(const ShopDrawData& entry) {
  return entry.IsEquip && entry.EquipmentData ? entry.EquipmentData->PartId : 0;
}

// ---- Pools

ShopPool ShopManager::GetLimitedPool() {
  ShopPool pool;
  // Only this period's featured rows make up the top tier; the Rare and Gold chests use the whole
  // IsSSR set there.
  pool.push_back(EquipTier(GetCurrentPeriodEquipments(), LimitedPoolOdds[0], kEpicQuality));
  const EquipmentRows common = GetNoSupperEquipments();
  // The same common rows appear in four tiers, with quality falling as k rises: k = 1 gives
  // quality 3, k = 4 gives quality 0.
  for (int k = 1; k <= 4; ++k) pool.push_back(EquipTier(common, LimitedPoolOdds[static_cast<std::size_t>(k)], 4 - k));
  return pool;
}

ShopPool ShopManager::GetRarePool() {
  ShopPool pool;
  pool.push_back(EquipTier(GetSupperEquipments(), RarePoolOdds[0], kEpicQuality));
  const EquipmentRows common = GetNoSupperEquipments();
  for (int k = 1; k <= 4; ++k) pool.push_back(EquipTier(common, RarePoolOdds[static_cast<std::size_t>(k)], 4 - k));
  return pool;
}

ShopPool ShopManager::GetGoldPool() {
  ShopPool pool;
  pool.push_back(EquipTier(GetSupperEquipments(), GoldPoolOdds[0], kEpicQuality));
  const EquipmentRows common = GetNoSupperEquipments();
  for (int k = 1; k <= 4; ++k) pool.push_back(EquipTier(common, GoldPoolOdds[static_cast<std::size_t>(k)], 4 - k));
  // The last entry of GoldPoolOdds is the share of the whole prop tier, which PropTier spreads
  // over its items.
  pool.push_back(PropTier(GoldPropPoolOdds, GoldPropPoolCount, GoldPoolOdds.back()));
  return pool;
}

ShopPool ShopManager::GetSilverPool() {
  ShopPool pool;
  const EquipmentRows common = GetNoSupperEquipments();
  // Silver has no IsSSR tier: common rows at quality 1, the same rows at quality 0, then props.
  pool.push_back(EquipTier(common, SilverPoolOdds[0], kFineQuality));
  pool.push_back(EquipTier(common, SilverPoolOdds[1], 0));
  pool.push_back(PropTier(SilverPropPoolOdds, SilverPropPoolCount, SilverPoolOdds.back()));
  return pool;
}

ShopPool ShopManager::GetPool(int poolType) {
  switch (poolType) {
    case Limited: return GetLimitedPool();
    case Rare: return GetRarePool();
    case Gold: return GetGoldPool();
    case Silver: return GetSilverPool();
    default: return {};
  }
}

std::optional<ShopManager::PoolPick> ShopManager::PickFromPool(const ShopPool& pool) {
  // Keeps a pool without any positive weight away from the picker.
  if (!HasWeight(pool)) return std::nullopt;
  // The tiers are laid end to end into one list, so a single pick decides both the tier and the
  // entry.
  std::vector<float> weights;
  for (const auto& tier : pool)
    for (const ShopDrawData& entry : tier) weights.push_back(entry.Odds);
  int flat = RandomHelper::ProbabilisticPicking(weights);
  // Turns the flat index back into a position. With tiers of 3 and 4 entries, a flat index of 5
  // passes the first tier, becomes 2 and gives tier 1, index 2.
  for (std::size_t t = 0; t < pool.size(); ++t) {
    const int n = static_cast<int>(pool[t].size());
    if (flat < n) return PoolPick{static_cast<int>(t), flat};
    flat -= n;
  }
  return std::nullopt;
}

// ---- Draws

bool ShopManager::CanDraw(int poolType) {
  // Mirrors the branches of SingleDraw in the same order and checks only the source that the
  // coming draw will use. The two must change together, because PityDraw and PoolDraw rely on this
  // answer and do not check again.
  switch (poolType) {
    case Limited:
      if (LimitedChestRequiredNeedDrawForSupperEpic() == 1) return !GetCurrentPeriodEquipments().empty();
      if (LimitedChestRequiredNeedDrawForEpic() == 1) return !GetNoSupperEquipments().empty();
      return HasWeight(GetLimitedPool());
    case Rare:
      if (RareChestRequiredNeedDrawForSupperEpic() == 1) return !GetSupperEquipments().empty();
      if (RareChestRequiredNeedDrawForEpic() == 1) return !GetNoSupperEquipments().empty();
      return HasWeight(GetRarePool());
    case Gold:
      if (GoldChestRequiredNeedDrawForEpic() == 1) return !GetNoSupperEquipments().empty();
      return HasWeight(GetGoldPool());
    case Silver: {
      if (IsFirstDrawSilver()) {
        const EquipmentRows rows = GetNoSupperEquipments();
        // The first silver draw takes only rows of part 1, so other common rows do not help here.
        return std::any_of(rows.begin(), rows.end(), [](const EquipmentData* r) { return r->PartId == 1; });
      }
      if (SilverChestRequiredNeedDrawForFine() == 1) return !GetNoSupperEquipments().empty();
      return HasWeight(GetSilverPool());
    }
    default: return false;
  }
}

// Picks from the rows directly, without part or tier weights, so the result carries odds of 0. The
// rows must not be empty; CanDraw makes sure of that for each caller.
ShopDrawData ShopManager::PityDraw(const EquipmentRows& rows, int quality) {
  const EquipmentData& row = *rows[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
  ShopDrawData result(row, 0, quality);
  result.Owned = GameEntry::Equipment()->GetNewEquipment(row, quality);
  return result;
}

// The day's count and the total move together. SingleDraw decides which draws are counted.
void ShopManager::CountDraw(int poolType) {
  switch (poolType) {
    case Limited:
      SetTodayLimitedChestDrawsNumber(TodayLimitedChestDrawsNumber() + 1);
      SetLimitedChestDrawsNumber(LimitedChestDrawsNumber() + 1);
      break;
    case Rare:
      SetTodayRareChestDrawsNumber(TodayRareChestDrawsNumber() + 1);
      SetRareChestDrawsNumber(RareChestDrawsNumber() + 1);
      break;
    case Gold:
      SetTodayGoldChestDrawsNumber(TodayGoldChestDrawsNumber() + 1);
      SetGoldChestDrawsNumber(GoldChestDrawsNumber() + 1);
      break;
    case Silver:
      SetTodaySilverChestDrawsNumber(TodaySilverChestDrawsNumber() + 1);
      SetSilverChestDrawsNumber(SilverChestDrawsNumber() + 1);
      break;
    default: break;
  }
}

std::optional<ShopDrawData> ShopManager::SingleDraw(int poolType) {
  // Asked first, so that a refused draw changes nothing at all.
  if (!CanDraw(poolType)) {
    engine::log::Errorf("宝箱{}没有可抽取的奖品,本次抽取已取消", poolType);
    return std::nullopt;
  }
  // Comes after the refusal check, so a cancelled draw does not trigger the panel.
  if (GameManager* gm = GameEntry::GM()) gm->ShowGradientUI(GradientPanelID::钥匙特惠);

  switch (poolType) {
    case Limited: {
      CountDraw(Limited);
      // Every limited draw adds one, forced or not; ExchangeLimited spends this value.
      SetLimitedChestLinesValue(LimitedChestLinesValue() + 1);
      // A countdown of 1 means that this very draw is forced. From 3, two pool draws lower it to 2
      // and then 1, and the third draw is forced, unless a lucky pool draw resets it earlier.
      if (LimitedChestRequiredNeedDrawForSupperEpic() == 1) {
        ShopDrawData result = PityDraw(GetCurrentPeriodEquipments(), kEpicQuality);
        ResetLimitedChestRequiredNeedDrawForSupperEpic();
        // When both countdowns are due, the better prize settles both; otherwise the next draw
        // would be forced as well. An epic countdown above 1 is left as it stands.
        if (LimitedChestRequiredNeedDrawForEpic() == 1) ResetLimitedChestRequiredNeedDrawForEpic();
        return result;
      }
      // Lowered before the epic check, so a draw that the epic countdown forces still counts
      // towards the featured one.
      SetLimitedChestRequiredNeedDrawForSupperEpic(LimitedChestRequiredNeedDrawForSupperEpic() - 1);
      if (LimitedChestRequiredNeedDrawForEpic() == 1) {
        ShopDrawData result = PityDraw(GetNoSupperEquipments(), kEpicQuality);
        ResetLimitedChestRequiredNeedDrawForEpic();
        return result;
      }
      // Must precede PoolDraw, which may reset the countdown to its full length; lowering it
      // afterwards would take one off the fresh value.
      SetLimitedChestRequiredNeedDrawForEpic(LimitedChestRequiredNeedDrawForEpic() - 1);
      return PoolDraw(Limited);
    }
    // The same sequence as Limited, but the top prize comes from all IsSSR rows and no exchange
    // value is earned.
    case Rare: {
      CountDraw(Rare);
      if (RareChestRequiredNeedDrawForSupperEpic() == 1) {
        ShopDrawData result = PityDraw(GetSupperEquipments(), kEpicQuality);
        ResetRareChestRequiredNeedDrawForSupperEpic();
        if (RareChestRequiredNeedDrawForEpic() == 1) ResetRareChestRequiredDrawForEpic();
        return result;
      }
      SetRareChestRequiredNeedDrawForSupperEpic(RareChestRequiredNeedDrawForSupperEpic() - 1);
      if (RareChestRequiredNeedDrawForEpic() == 1) {
        ShopDrawData result = PityDraw(GetNoSupperEquipments(), kEpicQuality);
        ResetRareChestRequiredDrawForEpic();
        return result;
      }
      SetRareChestRequiredNeedDrawForEpic(RareChestRequiredNeedDrawForEpic() - 1);
      return PoolDraw(Rare);
    }
    case Gold: {
      // The pity draw is not counted among the day's and the total draws.
      if (GoldChestRequiredNeedDrawForEpic() == 1) {
        ShopDrawData result = PityDraw(GetNoSupperEquipments(), kEpicQuality);
        ResetGoldChestRequiredDrawForEpic();
        return result;
      }
      // Gold has a single countdown, lowered before the pool draw for the same reason as in
      // Limited.
      SetGoldChestRequiredNeedDrawForEpic(GoldChestRequiredNeedDrawForEpic() - 1);
      CountDraw(Gold);
      return PoolDraw(Gold);
    }
    default: {  // Silver: CanDraw has ruled out every other type.
      if (IsFirstDrawSilver()) {
        EquipmentRows weapons = GetNoSupperEquipments();
        // Leaves only part 1, so the player's first silver chest gives a row of that part at
        // quality 1.
        std::erase_if(weapons, [](const EquipmentData* r) { return r->PartId != 1; });
        ShopDrawData result = PityDraw(weapons, kFineQuality);
        SetIsFirstDrawSilver(false);
        // The first draw takes one off the countdown and does not reset it, unlike a quality 1
        // prize that comes from the pool.
        SetSilverChestRequiredNeedDrawForFine(SilverChestRequiredNeedDrawForFine() - 1);
        CountDraw(Silver);
        return result;
      }
      // As with gold, the forced draw stays out of the day's and the total counts.
      if (SilverChestRequiredNeedDrawForFine() == 1) {
        ShopDrawData result = PityDraw(GetNoSupperEquipments(), kFineQuality);
        ResetSilverChestRequiredNeedDrawForFine();
        return result;
      }
      SetSilverChestRequiredNeedDrawForFine(SilverChestRequiredNeedDrawForFine() - 1);
      CountDraw(Silver);
      return PoolDraw(Silver);
    }
  }
}

// Makes a weighted pick, grants it and resets the countdowns that the prize satisfies. It is
// reached only when no countdown was due, which is the case where CanDraw tested the pool's
// weight.
ShopDrawData ShopManager::PoolDraw(int poolType) {
  ShopPool pool = GetPool(poolType);
  const std::optional<PoolPick> pick = PickFromPool(pool);
  // CanDraw has checked the pool's weight: a pick always exists here.
  ShopDrawData result = std::move(pool[static_cast<std::size_t>(pick->tier)][static_cast<std::size_t>(pick->index)]);

  // Props are granted by amount and return here, before any countdown is reset, so the step
  // SingleDraw has just taken off stands.
  if (!result.IsEquip) {
    DataManager& data = *GameEntry::Data();
    const RewardData& reward = *result.RewardData;
    const RewardID id = reward.GetRewardID();
    if (id == RewardID::装备图纸) data.AddEquipmentDrawing(reward.Reward, false);
    else if (id == RewardID::装备强化石) data.AddEquipmentStone(reward.Reward, false);
    else engine::log::Errorf("不存在{}分支", reward.ID);
    return result;
  }

  const EquipmentData& row = *result.EquipmentData;
  // An IsSSR prize satisfies every equipment countdown its chest has: two for Limited and Rare,
  // one for Gold.
  if (row.IsSSR == 1) {
    if (poolType == Limited) {
      ResetLimitedChestRequiredNeedDrawForSupperEpic();
      ResetLimitedChestRequiredNeedDrawForEpic();
    } else if (poolType == Rare) {
      ResetRareChestRequiredNeedDrawForSupperEpic();
      ResetRareChestRequiredDrawForEpic();
    } else if (poolType == Gold) {
      ResetGoldChestRequiredDrawForEpic();
    }
  } else if (result.Quilty == kEpicQuality) {
    // A common row at quality 3 restarts only the epic countdown; the one for IsSSR prizes keeps
    // running.
    if (poolType == Limited) ResetLimitedChestRequiredNeedDrawForEpic();
    if (poolType == Rare) ResetRareChestRequiredDrawForEpic();
    if (poolType == Gold) ResetGoldChestRequiredDrawForEpic();
  } else if (poolType == Silver && result.Quilty == kFineQuality) {
    // For silver it is quality 1 that ends the wait, since its pool holds nothing higher among
    // equipment.
    ResetSilverChestRequiredNeedDrawForFine();
  }
  // The quality comes from the tier the entry was picked in, not from the table row.
  result.Owned = GameEntry::Equipment()->GetNewEquipment(row, result.Quilty);
  return result;
}

std::shared_ptr<EquipmentData> ShopManager::ExchangeLimited(const EquipmentData& row) {
  // Both refusals return null before anything is spent. The row must belong to the current period,
  // so a choice made before the period changed is turned down.
  if (!CanExchangeLimited() || !IsFeatured(GetCurrentPeriodEquipments(), row)) return nullptr;
  SetLimitedChestLinesValue(LimitedChestLinesValue() - LimitedExchangeCost);
  // Given at quality 3, the same as the featured tier of the limited pool.
  return GameEntry::Equipment()->GetNewEquipment(row, kEpicQuality);
}

// ---- Days and periods

engine::DateTime ShopManager::PlayerFirstOpenTime() {
  // The first call stores today and later calls return that date. It anchors the limited periods,
  // so changing it would shift which set is on offer.
  if (auto date = StoredDate(kFirstOpenKey)) return *date;
  const engine::DateTime today = engine::Clock::Today();
  StoreDate(kFirstOpenKey, today);
  return today;
}

// Counts whole calendar days since the first-open day and cycles through the extract rows. With
// periods of 7 days and 3 rows, day 23 gives 23 / 7 = 3 and 3 % 3 = 0, the first row again. The
// stored refresh time plays no part in this.
int ShopManager::CurrentLimitedPeriod() {
  const int rows = static_cast<int>(GameEntry::Data()->GetAllEquipmentExtractData().size());
  // Also keeps the remainder below from dividing by zero.
  if (rows == 0) return -1;
  // A clock set before the first-open day stays in the first period.
  const auto days = std::max<std::int64_t>(0, engine::Clock::Today().DayNumber() - PlayerFirstOpenTime().DayNumber());
  return static_cast<int>(days / LimitedChestPrizePoolRefreshDays % rows);
}

// The refresh is at most a period away: a later date was written under a
// clock set ahead, and waiting for it would freeze the pool.
engine::DateTime ShopManager::NextLimitedChestPrizePoolRefreshTime() {
  const engine::DateTime latest = engine::Clock::Today().AddDays(LimitedChestPrizePoolRefreshDays);
  if (auto date = StoredDate(kLimitedRefreshKey)) {
    if (*date <= latest) return *date;
    engine::log::Warningf("限定奖池刷新时间{}晚于一个周期之后, 时钟被调回过; 改为{}", engine::FormatDateTime(*date),
                          engine::FormatDateTime(latest));
  }
  // Reached with no stored date or with one too far ahead. Storing the new date keeps later calls
  // from moving it on each day.
  StoreDate(kLimitedRefreshKey, latest);
  return latest;
}

bool ShopManager::LimitedPrizePoolNeedRefresh() {
  return engine::Clock::Now() >= NextLimitedChestPrizePoolRefreshTime();
}

void ShopManager::UpdateNextLimitedChestRefreshTime() {
  // Counts a full period from today, not from the date that has passed, so a long absence leads to
  // one refresh and not several.
  StoreDate(kLimitedRefreshKey, engine::Clock::Today().AddDays(LimitedChestPrizePoolRefreshDays));
}

namespace {
// The day the daily counters belong to, as yyyymmdd (0: never reset).
int StoredCounterDay() {
  const int year = Store().GetInt(kDayYearKey, 0);
  const int day = Store().GetInt(kDayKey, 0);
  // Checked before a date is built from the two numbers; anything out of range reads as never
  // reset.
  if (year < 1 || year > 9999 || day < 1 || day > 366) return 0;
  // Day of year counts from 1, hence the minus one: year 2024 and day 60 are 1 January plus 59
  // days, 29 February, stored as 20240229.
  return DayBook::DayNumber(engine::DateTime(year, 1, 1).AddDays(day - 1));
}
}  // namespace

// Each day's counters once: a day already seen never resets them again,
// and a day ahead of the clock is brought back rather than waited for.
bool ShopManager::NeedToNewDay() const {
  // Taking the larger of the two days also covers a store that has no latest-day value yet, where
  // it reads as 0.
  const int day = StoredCounterDay();
  return DayBook::IsNewDay(day, std::max(day, Store().GetInt(kDayLatestKey, 0)));
}

// Clears only the day's counts; totals and the countdowns to forced prizes carry over from day to
// day.
void ShopManager::ToNewDay() {
  SetTodayLimitedChestDrawsNumber(0);
  SetTodayRareChestDrawsNumber(0);
  SetTodayGoldChestDrawsNumber(0);
  SetTodaySilverChestDrawsNumber(0);
  SetLastDayTimeToNow();
}

void ShopManager::SetLastDayTimeToNow() {
  const engine::DateTime today = engine::Clock::Today();
  // Written before the year and day below, because StoredCounterDay reads those two keys and must
  // still see the old day here.
  Store().SetInt(kDayLatestKey,
                 std::max({StoredCounterDay(), Store().GetInt(kDayLatestKey, 0), DayBook::DayNumber(today)}));
  Store().SetInt(kDayYearKey, today.Year());
  Store().SetInt(kDayKey, today.DayOfYear());
}

void ShopManager::CheckRefresh() {
  if (LimitedPrizePoolNeedRefresh()) UpdateNextLimitedChestRefreshTime();
  // Three outcomes: a new day clears the counters, a stored day that merely differs from today is
  // moved to today with the counters kept, and an equal day changes nothing.
  if (NeedToNewDay()) {
    ToNewDay();
  } else if (const int day = StoredCounterDay(); day != DayBook::Today()) {
    // The counters stay those of the day already spent.
    Store().SetInt(kDayLatestKey, std::max(day, Store().GetInt(kDayLatestKey, 0)));
    // The old day has just gone into the latest-day key, so overwriting year and day does not let
    // the same day count as new again.
    const engine::DateTime today = DayBook::DateOf(DayBook::BringToToday("商店每日抽取次数", day));
    Store().SetInt(kDayYearKey, today.Year());
    Store().SetInt(kDayKey, today.DayOfYear());
  }
}

// The chest is free again at the start of the next day that counts as new:
// a later time was written under a clock set ahead (see DayBook).
engine::DateTime ShopManager::NextSilverChestFreeTime() const {
  // Missing or unreadable: the chest is free now.
  const auto stored = StoredDate(kSilverFreeKey);
  if (!stored) return engine::Clock::Now();
  // The cap is the start of the first day that would count as new after the latest one seen, not
  // simply tomorrow by the current clock.
  const engine::DateTime latest = DayBook::DateOf(DayBook::NextNewDay(DayBook::LatestSeen()));
  if (*stored <= latest) return *stored;
  engine::log::Warningf("免费白银宝箱时间{}晚于{}, 时钟被调回过", engine::FormatDateTime(*stored),
                        engine::FormatDateTime(latest));
  // Saving the capped time lets the next read return early, without the warning. The method is
  // const yet writes to the store.
  StoreDate(kSilverFreeKey, latest);
  return latest;
}

bool ShopManager::SilverChestIsFree() const { return engine::Clock::Now() >= NextSilverChestFreeTime(); }

// Writes the silver chest's key, whatever the name suggests. The time is the start of a day, so
// the hour at which the free chest was taken does not matter.
void ShopManager::UpdateNextRareChestFreeTime() {
  StoreDate(kSilverFreeKey, engine::Clock::Today().AddDays(SilverChestFreeRefreshDays));
}

// Runs the day check once at initialisation, so the store must be usable by then.
void ShopManager::OnSingletonInit() { CheckRefresh(); }

}  // namespace Ostrel
