#pragma once
// Short names for the booted game's managers and small helpers that several
// data tests use alike.
#include <string>
#include <vector>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"

namespace testsupport {

inline Ostrel::DataManager& DM() { return *Ostrel::GameEntry::Data(); }
inline Ostrel::PlayerDataManager& PD() { return *Ostrel::GameEntry::PlayerData(); }
inline Ostrel::GameDataManager& GD() { return *Ostrel::GameEntry::GameData(); }
inline Ostrel::EquipmentManager& EM() { return *Ostrel::GameEntry::Equipment(); }

// The real value of a stat of the player's sheet.
inline float Stat(Ostrel::AttributeID id) { return PD().GetAttributeDataRealData(id); }

inline Ostrel::CollectionAlbumData& Album(Ostrel::CollectionAlbumID id) { return *DM().GetCollectionAlbumData(id); }

// The lines one to a line, for a failure message.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// How often one event was sent while it lives.
class EventCount {
 public:
  explicit EventCount(Ostrel::EventID id) {
    sub_ = Ostrel::EventManager::Register(id, [this](int, const Ostrel::EventArgs&) { ++count; });
  }
  ~EventCount() { Ostrel::EventManager::UnRegister(sub_); }
  int count = 0;

 private:
  Ostrel::EventSubscription sub_;
};

}  // namespace testsupport
