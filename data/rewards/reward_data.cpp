// RewardData: the constructors from table rewards and from item identifiers,
// and the generic per-item counter.
#include <array>
#include <stdexcept>
#include <string>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "data/data_access.h"
#include "data/data_manager.h"
#include "data/rewards/reward_numbers.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Frame sprite number of an album item by rarity.
constexpr std::array<int, 6> kAlbumFrameIndex = {4, 5, 6, 2, 3, 7};
}  // namespace

// An id without a table row still yields a record: ID and Reward are set and the other fields keep
// their defaults.
RewardData::RewardData(RewardID id, int reward) {
  ID = IdText(id);
  if (auto row = Data().GetRewardData(id)) {
    RewardType = row->RewardType;
    ShowInBga = row->ShowInBga;
    ShowEffects = row->ShowEffects;
    IconName = row->IconName;
    LocalizationKey = row->LocalizationKey;
    IconFrame = row->IconFrame;
  }
  Reward = reward;
}

RewardData::RewardData(EquipmentID eID, int count, int quality) {
  ID = IdText(eID);
  if (auto row = Data().GetEquipmentData(eID)) {
    // Equipment rows have no frame column: the icon serves as both.
    IconName = row->IconName;
    IconFrame = row->IconName;
  }
  QualityLv = quality;
  IsEquipment = true;
  Reward = count;
  // Set outside the row check, so a record for an unknown equipment id still counts as equipment.
  RewardType = 2;
}

RewardData::RewardData(PetID pID, int count) {
  ID = IdText(pID);
  if (const PetData* pet = Data().GetPetData(pID)) {
    // The icon is chosen once, from the super level at construction; a later level change does not
    // reach this record.
    IconName = pet->SuperLv() > 0 ? pet->IconSuper : pet->IconName;
    IconFrame = pet->IconFrame;
  }
  IsPet = true;
  Reward = count;
  RewardType = 3;
}

// Stands for the whole artifact, with its own frame. The overload that takes a count stands for
// pieces and uses the core frame, so passing a count of 1 is not the same as leaving it out.
RewardData::RewardData(ArtifactID artifactID) {
  ID = IdText(artifactID);
  if (const ArtifactData* a = Data().GetArtifactData(artifactID)) {
    IconName = a->IconName;
    IconFrame = a->IconFrame;
  }
  Reward = 1;
  IsArtifactSelf = true;
}

RewardData::RewardData(ArtifactID artifactID, int count) {
  ID = IdText(artifactID);
  if (const ArtifactData* a = Data().GetArtifactData(artifactID)) {
    IconName = a->IconName;
    IconFrame = a->CoreIconFrame;
  }
  Reward = count;
  IsArtifactPiece = true;
}

RewardData::RewardData(CollectionAlbumID collectionAlbumID) {
  ID = IdText(collectionAlbumID);
  RewardType = 5;
  if (const CollectionAlbumData* album = Data().GetCollectionAlbumData(collectionAlbumID)) {
    IconName = album->IconName;
    // The check keeps the table lookup in bounds. Rarity 3 gives "Img_goty_gezi2"; a rarity
    // outside 0 to 5 leaves IconFrame as it was.
    if (album->Rare >= 0 && album->Rare < static_cast<int>(kAlbumFrameIndex.size()))
      IconFrame = "Img_goty_gezi" + std::to_string(kAlbumFrameIndex[static_cast<std::size_t>(album->Rare)]);
  }
  Reward = 1;
  isCollection = true;
}

// Throws when the ID text does not parse as a RewardID, and RewardOwnedCount passes that exception
// on for records that are not collections.
RewardID RewardData::GetRewardID() const {
  if (auto id = ParseId<RewardID>(ID)) return *id;
  throw std::invalid_argument("奖励ID“" + ID + "”不是RewardID");
}

double RewardData::Count() const {
  return GameEntry::GameData()->GetDouble(CountKey(), 0, -GameDataManager::kLargestAmount,
                                          GameDataManager::kLargestAmount);
}
void RewardData::SetCount(double value) const { GameEntry::GameData()->SetDouble(CountKey(), value); }

void RewardData::AddCount(double count, bool needSendRefreshEvent) const {
  // NaN or infinity must not reach the stored total, because later additions could not bring it
  // back to a finite number. Negative finite values pass and lower the count.
  if (!std::isfinite(count)) {
    engine::log::Errorf("{}增加数量无效:{}", ID, count);
    return;
  }
  SetCount(Count() + count);
  if (needSendRefreshEvent) EventManager::Send(EventID::RefreshDataUI, MakeEventArgs(ID));
}

bool RewardData::UseCount(double count, bool needSendRefreshEvent) const {
  const double owned = Count();
  // Written as !(count > 0) so that NaN is refused too, since every comparison with NaN is false;
  // the second test refuses infinity.
  if (!(count > 0) || !std::isfinite(count)) {
    engine::log::Warningf("{}消耗数量无效:{}", ID, count);
    return false;
  }
  // Spending exactly what is owned is allowed: with 5 owned, 5 leaves 0, while 6 returns false and
  // writes nothing.
  if (count > owned) return false;
  SetCount(owned - count);
  if (needSendRefreshEvent) EventManager::Send(EventID::RefreshDataUI, MakeEventArgs(ID));
  return true;
}

int RewardData::RewardOwnedCount() const {
  if (isCollection) {
    const CollectionAlbumData* album = Data().GetCollectionAlbumData(ID);
    return album ? album->PieceCount() : 0;
  }
  return Data().GetRewardCount(GetRewardID());
}

void RewardData::PushItemToPlayer() const { Data().AddReward(*this); }

}  // namespace Ostrel
