/*
 * Runs the capsule machine: weighted prize draws paid in silver coins, milestones for the number
 * of draws, daily event tasks, an exchange for gold coins, and bundles bought with diamonds or
 * ads. The table rows keep their counters and claim flags in the game data store under a prefix
 * made from row class and ID, while the manager holds the draw counters and the two refresh dates.
 * A row's ToGet checks its condition and records the claim but does not hand over the reward;
 * Exchange is the one path here that also grants it. NeedReflush and NeedDayReflush only report
 * that a refresh is due, and the matching Reflush methods carry it out.
 */
#include "data/managers/gacha_manager.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/format/util_extension.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/ads_manager.h"
#include "core/sort/random_helper.h"
#include "core/ui/open_panel.h"
#include "data/data_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/reward_tables.h"
#include "engine/core/clock.h"
#include "engine/core/invariant.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Ostrel {

namespace {

// Normal draws leave this row out by its ID, whereas the grand draw returns fixed ring positions,
// so the order of the prize table matters as well as the IDs.
constexpr std::string_view kGrandPrizeID = "扭蛋奖品15";

// "GachaManager_" + row class + "_" + ID + "_", built once per row.
const std::string& Prefix(std::string& cache, std::string_view rowClass, const std::string& id) {
  // The ID is read only while the cache is empty; it must not change after the first use, or the
  // row would go on using its old keys.
  if (cache.empty()) cache = std::string(GachaManager::PrevName) + std::string(rowClass) + "_" + id + "_";
  return cache;
}

// With limit 3, a value of 4 becomes 3 and -1 becomes 0.
int ClampCount(int value, int limit) { return std::max(0, std::min(value, limit)); }

const RewardData& CachedReward(std::shared_ptr<RewardData>& cache, std::string_view rewardId, int count) {
  // The reward is built on the first call only, so later calls ignore rewardId and count. An ID
  // that does not parse still yields a record with the raw text and the count, and the error is
  // logged once per row. The returned reference lives as long as the row's cached pointer.
  if (!cache) {
    cache = std::make_shared<RewardData>();
    if (auto id = ParseId<RewardID>(rewardId)) {
      *cache = RewardData(*id, count);
    } else {
      engine::log::Errorf("扭蛋奖励{}不存在", rewardId);
      cache->ID = std::string(rewardId);
      cache->Reward = count;
    }
  }
  return *cache;
}

// The owned amount of an item kept by its reward counter.
std::shared_ptr<RewardData> CoinRow(RewardID id) { return GameEntry::Data()->GetRewardData(id); }

}  // namespace

// ---- Prizes

int GachaPrizePoolData::NowCount() const {
  const std::string key = Prefix(prevName_, "GachaPrizePoolData", ID) + "NowCount";
  // The first read writes the full stock. A stored count is kept from then on, so a changed Limit
  // in the table shows only after Reset or a later write.
  if (!Store().HasKey(key)) {
    Store().SetInt(key, Limit);
    return Limit;
  }
  return Store().GetInt(key, Limit);
}
void GachaPrizePoolData::SetNowCount(int value) const {
  Store().SetInt(Prefix(prevName_, "GachaPrizePoolData", ID) + "NowCount", ClampCount(value, Limit));
}
bool GachaPrizePoolData::ToGet() const {
  const int now = NowCount();
  // With Limit 2 the first two calls succeed and leave 1 and 0, and the third is refused. A Limit
  // of 0 is never refused, and the clamp in SetNowCount keeps its count at 0.
  if (Limit > 0 && now <= 0) return false;
  SetNowCount(now - 1);
  return true;
}
void GachaPrizePoolData::Reset() const { SetNowCount(Limit); }
const RewardData& GachaPrizePoolData::GetRewardData() const { return CachedReward(reward_, RewardId, RewardCount); }

// ---- Milestones

bool GachaCountRewardData::HasGet() const {
  return Store().GetBool(Prefix(prevName_, "GachaCountRewardData", ID) + "HasGet", false);
}
void GachaCountRewardData::SetHasGet(bool value) const {
  Store().SetBool(Prefix(prevName_, "GachaCountRewardData", ID) + "HasGet", value);
}
bool GachaCountRewardData::ToGet() const {
  const GachaManager* gacha = GameEntry::Gacha();
  // Claiming does not use up draws, so one draw count can satisfy several milestones, each of them
  // once until Reset.
  if (!gacha || gacha->DrawCount() < NeedCount || HasGet()) return false;
  SetHasGet(true);
  return true;
}
void GachaCountRewardData::Reset() const { SetHasGet(false); }
const RewardData& GachaCountRewardData::GetRewardData() const { return CachedReward(reward_, RewardId, RewardCount); }

// ---- Event tasks

int GachaEventData::NowCount() const { return Store().GetInt(Prefix(prevName_, "GachaEventData", ID) + "NowCount", 0); }
// Unlike the prize, exchange and bundle counters, this one is stored without a clamp, so progress
// may run past what the task needs.
void GachaEventData::SetNowCount(int value) const {
  Store().SetInt(Prefix(prevName_, "GachaEventData", ID) + "NowCount", value);
}
bool GachaEventData::HasGet() const {
  return Store().GetBool(Prefix(prevName_, "GachaEventData", ID) + "HasGet", false);
}
void GachaEventData::SetHasGet(bool value) const {
  Store().SetBool(Prefix(prevName_, "GachaEventData", ID) + "HasGet", value);
}
bool GachaEventData::ToGet() const {
  if (!CanGet()) return false;
  SetHasGet(true);
  return true;
}
void GachaEventData::Reset() const {
  SetHasGet(false);
  SetNowCount(0);
}
const RewardData& GachaEventData::GetRewardData() const {
  return CachedReward(reward_, IdName(RewardID::宝藏银币), RewardCount);
}
const GachaEventTaskData* GachaEventData::GachaEventTaskData() const {
  // The flag remembers a failed lookup too, so a missing task row gives null without being
  // searched for again.
  if (!taskLooked_) {
    taskLooked_ = true;
    task_ = GameEntry::Data()->GetGachaEventTaskData(GachaEventTaskId);
  }
  return task_;
}

std::string GachaEventTaskData::KeyString(int value) const {
  std::string text = UtilExtension::AsLocalization(TaskKey);
  const std::string number = std::to_string(value);
  // The search resumes behind the inserted number, so each XX is replaced once: "XX/XX" with 5
  // becomes "5/5".
  for (std::size_t at = text.find("XX"); at != std::string::npos; at = text.find("XX", at + number.size()))
    text.replace(at, 2, number);
  return text;
}

// ---- Exchange

int GachaExchangeData::NowCount() const {
  return Store().GetInt(Prefix(prevName_, "GachaExchangeData", ID) + "NowCount", 0);
}
void GachaExchangeData::SetNowCount(int value) const {
  Store().SetInt(Prefix(prevName_, "GachaExchangeData", ID) + "NowCount", ClampCount(value, Limit));
}
bool GachaExchangeData::CanBuy() const {
  const auto coins = CoinRow(RewardID::宝藏金币);
  // A missing coin row counts as owning nothing.
  const int owned = coins ? static_cast<int>(coins->Count()) : 0;
  return NowCount() < Limit && owned >= NeedCount;
}
bool GachaExchangeData::ToGet() const {
  if (!CanBuy()) return false;
  SetNowCount(NowCount() + 1);
  return true;
}
void GachaExchangeData::Reset() const { SetNowCount(0); }
const RewardData* GachaExchangeData::GetRewardData() const {
  // The flag is set before the attempt, so a reward that cannot be built is reported once and
  // stays null. RewardType 1 reads the ID as an artifact and ignores RewardCount; type 0 reads it
  // as a pet and uses the count.
  if (!rewardBuilt_) {
    rewardBuilt_ = true;
    if (RewardType == 1) {
      if (auto id = ParseId<ArtifactID>(RewardId)) reward_ = std::make_shared<RewardData>(*id);
    } else if (RewardType == 0) {
      if (auto id = ParseId<PetID>(RewardId)) reward_ = std::make_shared<RewardData>(*id, RewardCount);
    }
    if (!reward_) engine::log::Errorf("扭蛋兑换{}的奖励{}不存在", ID, RewardId);
  }
  return reward_.get();
}

// ---- Bundles

int GachaBundleData::NowCount() const {
  return Store().GetInt(Prefix(prevName_, "GachaBundleData", ID) + "NowCount", 0);
}
void GachaBundleData::SetNowCount(int value) const {
  Store().SetInt(Prefix(prevName_, "GachaBundleData", ID) + "NowCount", ClampCount(value, Limit));
}
AdsID GachaBundleData::AdsId() const { return ParseIdOr<AdsID>(AdId); }
void GachaBundleData::Reset() const { SetNowCount(0); }
const RewardData& GachaBundleData::GetRewardData() const {
  return CachedReward(reward_, IdName(RewardID::宝藏银币), RewardCount);
}

// Answers through the callback whether the bundle was obtained; the count rises only after the
// payment or the ad has succeeded. The reward is not granted here.
void GachaBundleData::ToGet(std::function<void(bool)> callback) const {
  auto answer = [callback](bool ok) {
    if (callback) callback(ok);
  };
  if (NowCount() >= Limit) return answer(false);
  switch (Type) {
    case 1: {
      // Paid before it is granted, so a refused payment gives nothing.
      DataManager& data = *GameEntry::Data();
      if (data.Diamond() < NeedCount) return answer(false);
      // A price of 0 skips the payment and goes straight to the count.
      if (NeedCount > 0 && !data.UseDiamond(NeedCount)) return answer(false);
      SetNowCount(NowCount() + 1);
      return answer(true);
    }
    case 0:
      // The lambda keeps this and its own copy of the callback, because the ad may finish after
      // ToGet has returned; the row must still exist by then.
      GameEntry::Ads()->ShowAds(AdsId(), [this, answer](bool ok) {
        if (ok) SetNowCount(NowCount() + 1);
        answer(ok);
      });
      return;
    default: return;
  }
}

// ---- The manager

GameDataManager& GachaManager::GameData() const { return Store(); }

void GachaManager::OnSingletonInit() {
  // Cleared first, so that running this again does not list a row twice and double its progress.
  // The map points into the table, whose rows must not move.
  _map.clear();
  DataManager* data = GameEntry::Data();
  if (!data) return;
  for (GachaEventData& row : data->GetAllGachaEventData()) {
    auto id = ParseId<GachaEventTaskID>(row.GachaEventTaskId);
    if (!id) {
      // The data check reports it before the game starts; here the row is only left out.
      engine::log::Errorf("不存在{}", row.GachaEventTaskId);
      continue;
    }
    _map[*id].push_back(&row);
  }
}

int GachaManager::DrawCount() const { return GameData().GetInt("GachaManager_DrawCount", 0); }
void GachaManager::SetDrawCount(int value) { GameData().SetInt("GachaManager_DrawCount", value); }
int GachaManager::NextDrawCount() const { return GameData().GetInt("GachaManager_NextDrawCount", 0); }
void GachaManager::SetNextDrawCount(int value) { GameData().SetInt("GachaManager_NextDrawCount", value); }
int GachaManager::BigDrawCount() const {
  constexpr std::string_view key = "GachaManager_BigDrawCount";
  // The starting value is written at the first read, so the countdown has a stored number to go
  // down from.
  if (!GameData().HasKey(key)) GameData().SetInt(key, kBigDrawStart);
  return GameData().GetInt(key, kBigDrawStart);
}
void GachaManager::SetBigDrawCount(int value) { GameData().SetInt("GachaManager_BigDrawCount", value); }

engine::DateTime GachaManager::DateOrDefault(std::string_view key, engine::DateTime fallback) const {
  // When the saved text is absent or cannot be parsed, the fallback is stored as well as returned.
  // This pins the date: a deadline of today plus kReflushDays worked out anew at every read would
  // move on each day and never arrive.
  if (auto stored = engine::ParseDateTime(GameData().GetString(key))) return *stored;
  GameData().SetString(key, engine::FormatDateTime(fallback));
  return fallback;
}

engine::DateTime GachaManager::NextReflushTime() const {
  return DateOrDefault("GachaManager_NextReflushTime", engine::Clock::Today().AddDays(kReflushDays));
}
void GachaManager::SetNextReflushTime(engine::DateTime value) {
  GameData().SetString("GachaManager_NextReflushTime", engine::FormatDateTime(value));
}
engine::DateTime GachaManager::PrevOpenTime() const {
  return DateOrDefault("GachaManager_PrevOpenTime", engine::Clock::Today());
}
void GachaManager::SetPrevOpenTime(engine::DateTime value) {
  GameData().SetString("GachaManager_PrevOpenTime", engine::FormatDateTime(value));
}
bool GachaManager::SkipAnimation() const { return GameData().GetBool("GachaManager_SkipAnimation", false); }
void GachaManager::SetSkipAnimation(bool value) { GameData().SetBool("GachaManager_SkipAnimation", value); }

bool GachaManager::NeedReflush() const { return engine::Clock::Today() >= NextReflushTime(); }
// Counts whole days since the last daily refresh. On the very first read PrevOpenTime becomes
// today, which gives 0, and a clock that was put back gives a negative number; neither asks for a
// refresh.
bool GachaManager::NeedDayReflush() const { return (engine::Clock::Today() - PrevOpenTime()).Days() > 0; }

std::vector<GachaPrizePoolData>& GachaManager::Prizes() const { return GameEntry::Data()->GetAllGachaPrizePoolData(); }

namespace {

// A prize a normal draw can give: in stock, of some weight, not the grand prize.
bool IsCandidate(const GachaPrizePoolData& prize) {
  return prize.ID != kGrandPrizeID && prize.Rare > 0 && prize.CanGet();
}

}  // namespace

bool GachaManager::CanDraw(int times) const {
  if (times <= 0) return false;
  // Every draw takes at most one from a limited stock, so enough stock among
  // the candidates (or one unlimited candidate) covers every draw in a row.
  long long stock = 0;
  for (const GachaPrizePoolData& prize : Prizes()) {
    if (!IsCandidate(prize)) continue;
    if (prize.IsInfinite()) return true;
    stock += prize.NowCount();
  }
  // Candidates with 2 and 3 left cover 5 draws in a row but not 6.
  return stock >= times;
}

// Returns a ring position, or -1 when a normal draw finds no candidate. It moves the counters but
// takes nothing from the stock; PayAndDraw does that through the prize's ToGet. Each draw raises
// NextDrawCount, and the one that brings it to kGrandEvery is the grand draw, which skips the
// weights and starts the count again at 0.
int GachaManager::Draw() {
  std::vector<GachaPrizePoolData>& ring = Prizes();
  const int next = NextDrawCount() + 1;
  const bool hundredth = next >= kGrandEvery;
  // Normal draws pick among the prizes in stock; without one the draw is refused.
  std::array<float, kRingSize> weights{};
  std::array<int, kRingSize> positions{};
  std::size_t candidates = 0;
  if (!hundredth) {
    for (std::size_t i = 0; i < ring.size() && candidates < weights.size(); ++i) {
      if (!IsCandidate(ring[i])) continue;
      // Candidates are packed at the front of both arrays, since the pick is an index among
      // candidates and not a ring position. If positions 0, 3 and 5 qualify, a pick of 1 stands
      // for position 3.
      weights[candidates] = static_cast<float>(ring[i].Rare);
      positions[candidates++] = static_cast<int>(i);
    }
    if (candidates == 0) {
      engine::log::Error("扭蛋机没有可抽取的奖品");
      return -1;
    }
  }

  // Counters move only from here on, so a refused draw leaves them untouched.
  SetDrawCount(DrawCount() + 1);
  SetBigDrawCount(BigDrawCount() - 1);
  if (!hundredth) {
    SetNextDrawCount(next);
    const int pick = RandomHelper::ProbabilisticPicking(std::span<const float>(weights.data(), candidates));
    return positions[static_cast<std::size_t>(pick)];
  }
  SetNextDrawCount(0);
  const auto inStock = [&ring](int position) {
    return position < static_cast<int>(ring.size()) && ring[static_cast<std::size_t>(position)].CanGet();
  };
  // The grand prize comes up only when neither of these two positions is in stock. While both are,
  // chance decides between them; while one is, that one is returned.
  const bool a = inStock(kBeforeGrand), b = inStock(kAfterGrand);
  if (a && b) return engine::Random::Value01() > 0.5f ? kBeforeGrand : kAfterGrand;
  if (a) return kBeforeGrand;
  if (b) return kAfterGrand;
  return kGrandPrize;
}

std::vector<int> GachaManager::PayAndDraw(int times) {
  std::vector<int> won;
  // Stock is checked before the coins are spent, so a series that cannot be completed costs
  // nothing. One draw costs one silver coin.
  if (!CanDraw(times)) return won;
  const auto coins = CoinRow(RewardID::宝藏银币);
  if (!coins || !coins->UseCount(times)) return won;
  std::vector<GachaPrizePoolData>& ring = Prizes();
  won.reserve(static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) {
    const int position = Draw();
    if (position < 0 || position >= static_cast<int>(ring.size())) break;
    // Taken from the stock at once, so the next draw in the series sees what is left; otherwise a
    // prize with a single piece could be won twice.
    ring[static_cast<std::size_t>(position)].ToGet();
    won.push_back(position);
  }
  return won;
}

// Starts a new period: the exchange limits and the prize stock are full again, and the next date
// is counted from today, not from the date that was missed. DrawCount and NextDrawCount go on
// unchanged.
void GachaManager::ReflushData() {
  SetBigDrawCount(kBigDrawStart);
  SetNextReflushTime(engine::Clock::Today().AddDays(kReflushDays));
  DataManager& data = *GameEntry::Data();
  for (const GachaExchangeData& row : data.GetAllGachaExchangeData()) row.Reset();
  for (const GachaPrizePoolData& row : data.GetAllGachaPrizePoolData()) row.Reset();
}

void GachaManager::ReflushLimit() {
  // Draws beyond kMilestoneSpan stay counted for the next round of milestones, and a smaller count
  // ends at 0. The claims are reopened in the same step.
  SetDrawCount(std::max(0, DrawCount() - kMilestoneSpan));
  for (const GachaCountRewardData& row : GameEntry::Data()->GetAllGachaCountRewardData()) row.Reset();
}

void GachaManager::ReflushDayData() {
  // Storing today makes NeedDayReflush false until the date changes, so tasks and bundles are
  // reset once a day.
  SetPrevOpenTime(engine::Clock::Today());
  DataManager& data = *GameEntry::Data();
  for (const GachaEventData& row : data.GetAllGachaEventData()) row.Reset();
  for (const GachaBundleData& row : data.GetAllGachaBundleData()) row.Reset();
}

void GachaManager::CompleteTask(GachaEventTaskID taskID, int count) {
  auto it = _map.find(taskID);
  if (it == _map.end()) return;
  // The count is added to all rows that share the task, including rows whose reward is already
  // claimed.
  for (const GachaEventData* row : it->second) row->SetNowCount(row->NowCount() + count);
}

const std::vector<GachaEventData*>& GachaManager::EventRows(GachaEventTaskID taskID) const {
  static const std::vector<GachaEventData*> none;
  auto it = _map.find(taskID);
  return it == _map.end() ? none : it->second;
}

bool GachaManager::Exchange(const GachaExchangeData& row) {
  const RewardData* reward = row.GetRewardData();
  // The reward is resolved before ToGet, so a row whose reward cannot be built uses up neither a
  // purchase nor coins.
  if (!reward || !row.ToGet()) return false;
  if (row.NeedCount > 0) {
    const auto coins = CoinRow(RewardID::宝藏金币);
    if (!coins || !coins->UseCount(row.NeedCount)) {
      // ToGet has already counted the purchase, so a refused payment takes it back. With 1 bought
      // before, the count goes to 2 and returns to 1.
      row.SetNowCount(row.NowCount() - 1);
      return false;
    }
  }
  GameEntry::Data()->AddReward(*reward);
  return true;
}

void GachaManager::OnMoveClick(GachaEventTaskID taskID) {
  const int value = static_cast<int>(taskID);
  // The range check and the early return below rely on the order of the enumeration, with the
  // dungeon tasks at its end. A value outside it throws before a panel is closed.
  if (value < 0 || value > static_cast<int>(GachaEventTaskID::通过英雄圣殿)) throw std::out_of_range("taskID");
  ClosePanel(PanelID::UIGachaEvent);
  ClosePanel(PanelID::UIGacha);
  // The dungeon tasks end on the events hub's dungeon page.
  if (value < static_cast<int>(GachaEventTaskID::通过太阳神庙)) return;
  if (NavigationBarManager* bar = GameEntry::NavigationBar()) bar->ChangeLayout(2);
  // The hub is opened only if it is not there yet, and before its page is chosen, so that the
  // switch finds a panel to act on.
  if (!FindPanel(PanelID::UIEvents)) OpenPanel(PanelID::UIEvents, UILevel::PopUI);
  ShowPanelPage(PanelID::UIEvents, 1);
}

}  // namespace Ostrel
