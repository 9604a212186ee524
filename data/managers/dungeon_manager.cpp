/*
 * Binds the stage rows of the four dungeons to one DungeonInfo each and keeps their progress and
 * tickets in the game data store. DungeonManager creates the infos at start-up; each collects the
 * rows that carry its name and gives them a pointer back to itself, through which a stage reads
 * and changes the shared values. Spending a ticket also reports to the carnival and gacha
 * managers.
 */
#include "data/managers/dungeon_manager.h"

#include <algorithm>
#include <string>

#include "core/kernel/day_text.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/gacha_manager.h"

namespace Ostrel {

namespace {

struct DungeonKind {
  std::string_view name;
  RewardID ticket;
  AdsID ads;
  GachaEventTaskID gachaTask;
};

// The position in this table is the dungeon index minus 1, and that index is part of the stored
// keys, so reordering the entries would hand one dungeon's progress to another.
constexpr DungeonKind kDungeons[] = {
    {"太阳神庙", RewardID::太阳神庙挑战券, AdsID::副本1挑战券, GachaEventTaskID::通过太阳神庙},
    {"时空裂痕", RewardID::时空裂痕挑战券, AdsID::副本2挑战券, GachaEventTaskID::通过时空裂痕},
    {"火焰岛", RewardID::火焰岛挑战券, AdsID::副本3挑战券, GachaEventTaskID::通过火焰岛},
    {"英雄圣殿", RewardID::英雄圣殿挑战券, AdsID::副本4挑战券, GachaEventTaskID::通过英雄圣殿},
};

const DungeonKind* KindOf(int index) {
  return index >= 1 && index <= static_cast<int>(std::size(kDungeons)) ? &kDungeons[index - 1] : nullptr;
}

}  // namespace

// ---- DungeonInfo

DungeonInfo::DungeonInfo(int index) : Index(index) {
  const DungeonKind* kind = KindOf(index);
  DataManager* data = GameEntry::Data();
  if (!kind || !data) return;
  for (DungeonData& row : data->GetAllDungeonData()) {
    if (row.Name != kind->name) continue;
    DungeonDatas.push_back(&row);
    // Called after the push, so the size is the stage's 1-based number: the first matching row
    // gets Lv 1 and sits at position 0.
    row.Init(static_cast<int>(DungeonDatas.size()), this);
  }
}

std::string_view DungeonInfo::Name() const {
  const DungeonKind* kind = KindOf(Index);
  return kind ? kind->name : std::string_view();
}

int DungeonInfo::DungeonLv() const { return GameEntry::GameData()->GetInt("DungeonLv_" + std::to_string(Index), 0); }

void DungeonInfo::SetDungeonLv(int value) {
  GameEntry::GameData()->SetInt("DungeonLv_" + std::to_string(Index), value);
  EventManager::Send(EventID::RefreshDataUI);
}

DungeonData* DungeonInfo::CurDungeonData() const {
  if (DungeonDatas.empty()) return nullptr;
  const int count = static_cast<int>(DungeonDatas.size());
  const int lv = DungeonLv();
  // The number of cleared stages is also the 0-based position of the next one. With 10 stages,
  // level 3 gives position 3 (Lv 4), and level 10 stays at position 9, the last stage.
  return GetDungeonData(lv >= count ? count - 1 : std::max(lv, 0));
}

DungeonData* DungeonInfo::GetDungeonData(int lv) const {
  return lv >= 0 && lv < static_cast<int>(DungeonDatas.size()) ? DungeonDatas[static_cast<std::size_t>(lv)] : nullptr;
}

RewardData DungeonInfo::TicketData() const {
  const DungeonKind* kind = KindOf(Index);
  if (!kind) return {};
  auto row = GameEntry::Data()->GetRewardData(kind->ticket);
  // A copy is taken, so setting Reward to 1 leaves the looked-up row unchanged.
  RewardData ticket = row ? *row : RewardData(kind->ticket, 1);
  ticket.Reward = 1;
  return ticket;
}

AdsID DungeonInfo::AdsID() const {
  const DungeonKind* kind = KindOf(Index);
  // Inside this class AdsID names the method, hence the qualifier on the enumeration.
  return kind ? kind->ads : Ostrel::AdsID::None;
}

GachaEventTaskID DungeonInfo::GachaTask() const {
  const DungeonKind* kind = KindOf(Index);
  return kind ? kind->gachaTask : GachaEventTaskID::None;
}

int DungeonInfo::Tickets() const {
  // The day is part of the key, so a new day reads an absent key and starts at kDailyTickets;
  // unused tickets do not carry over.
  return GameEntry::GameData()->GetInt("DungeonTickets_" + std::to_string(Index) + "_" + TodayText(), kDailyTickets);
}

void DungeonInfo::SetTickets(int value) {
  // Must run before the store, while Tickets still gives the old value. One call counts once
  // however far the number falls: 2 to 0 reports a single task, and 2 to 3 reports none.
  if (value < Tickets()) {
    if (CarnivalManager* carnival = GameEntry::Carnival()) carnival->CompleteTask(CarnivalTaskID::挑战副本, 1);
    if (GachaManager* gacha = GameEntry::Gacha()) gacha->CompleteTask(GachaTask(), 1);
  }
  GameEntry::GameData()->SetInt("DungeonTickets_" + std::to_string(Index) + "_" + TodayText(), value);
  EventManager::Send(EventID::RefreshDataUI);
  EventManager::Send(EventID::CheckRedPoint);
}

// ---- DungeonData

int DungeonData::Index() const { return info_ ? info_->Index : 0; }
// A stage not bound to a dungeon reads 0 here and ignores the setters.
int DungeonData::Ticket() const { return info_ ? info_->Tickets() : 0; }
void DungeonData::SetTicket(int value) const {
  if (info_) info_->SetTickets(value);
}
int DungeonData::DungeonLv() const { return info_ ? info_->DungeonLv() : 0; }
void DungeonData::SetDungeonLv(int value) const {
  if (info_) info_->SetDungeonLv(value);
}
void DungeonData::Init(int lv, DungeonInfo* info) {
  Lv = lv;
  info_ = info;
}

// ---- DungeonManager

void DungeonManager::OnSingletonInit() {
  // Held by pointer because the stages and the four public fields keep the address of each info;
  // the fields do not own it.
  for (int i = 0; i < 4; ++i) infos_[static_cast<std::size_t>(i)] = std::make_unique<DungeonInfo>(i + 1);
  Dungeon1Info = infos_[0].get();
  Dungeon2Info = infos_[1].get();
  Dungeon3Info = infos_[2].get();
  Dungeon4Info = infos_[3].get();
}

DungeonInfo* DungeonManager::GetDungeonInfo(int index) const {
  return index >= 1 && index <= 4 ? infos_[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

}  // namespace Ostrel
