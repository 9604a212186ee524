// The owned side of album items that granting needs: unlock and pieces.
#include <optional>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

GameDataManager& Store() { return *GameEntry::GameData(); }

void AddShare(AttributeShares& shares, const std::string& attribute, const std::vector<float>& byStars, int stars,
              float times = 1) {
  if (attribute.empty() || stars < 0 || stars >= static_cast<int>(byStars.size())) return;
  const auto id = ParseId<AttributeID>(attribute);
  if (!id) {
    engine::log::Errorf("藏品属性“{}”不是AttributeID", attribute);
    return;
  }
  shares.push_back({*id, byStars[static_cast<std::size_t>(stars)] * times});
}

// What an unlocked album puts on the sheet at its current stars: the basic
// value, then its passive or its achievement's levels.
void AlbumShares(const CollectionAlbumData& album, AttributeShares& shares) {
  if (!album.IsUnlock()) return;
  const int stars = album.StarCount();
  AddShare(shares, album.BasicAttributeId, album.BasicAttributeUp, stars);
  if (!album.AttributeId.empty()) {
    AddShare(shares, album.AttributeId, album.AttributeUp, stars);
  } else if (!album.AchievementId.empty()) {
    auto* achievement = GameEntry::Data()->GetCollectionAchievementData(album.AchievementId);
    if (!achievement) return;
    const int levels = Store().GetInt("CollectionAchievementLimit" + achievement->ID, 0);
    AddShare(shares, achievement->AttributeId, achievement->AttributeUp, stars, static_cast<float>(levels));
  }
}

}  // namespace

bool CollectionAlbumData::IsUnlock() const { return Store().GetBool("CollectionIsUnlock" + ID, false); }
int CollectionAlbumData::PieceCount() const { return Store().GetInt("CollectionPieceCount" + ID, 0); }
int CollectionAlbumData::StarCount() const { return Store().GetInt("CollectionStarCount" + ID, 0); }

void CollectionAlbumData::AddPiece(int count, bool /*needSendEvent*/) {
  Store().SetInt("CollectionPieceCount" + ID, PieceCount() + count);
  // Announced in every case: the album screens and the suit check listen.
  EventManager::Send(EventID::RefreshCollection, MakeEventArgs(this));
}

void CollectionAlbumData::DoUnlock() {
  if (IsUnlock()) return;
  GameEntry::PlayerData()->ChangeSource([this](AttributeShares& shares) { AlbumShares(*this, shares); },
                                        [this] { Store().SetBool("CollectionIsUnlock" + ID, true); });
  EventManager::Send(EventID::CollectionUnLock, MakeEventArgs(this));
}

}  // namespace Ostrel
