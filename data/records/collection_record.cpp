// The album rows as the player's collection: an item's unlock, pieces and
// stars with its share of the sheet, an achievement's levels, a suit's level.
#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_data_store.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/sdk/sdk_manager.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/pet_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }

// A float as the album texts show it: at most seven significant digits.
std::string Num(float value) { return fmt::format("{:.7g}", value); }

template <class T>
T At(const std::vector<T>& list, int index) {
  // An index outside the list gives a zero value, so a table row shorter than the star range adds
  // nothing instead of reading past its end.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : T{};
}

void AddShare(AttributeShares& shares, const std::string& attribute, float value) {
  // An empty attribute is a normal row without that share and is skipped quietly; a name that is
  // no AttributeID, or is None, is logged as a table error.
  if (attribute.empty()) return;
  const auto id = ParseId<AttributeID>(attribute);
  if (!id || *id == AttributeID::None) {
    engine::log::Errorf("藏品属性“{}”不是AttributeID", attribute);
    return;
  }
  shares.push_back({*id, value});
}

// What an unlocked album's achievement puts on the sheet: its levels.
void AchievementShares(const CollectionAchievementData& achievement, AttributeShares& shares) {
  // Levels are counted while the album is still locked but add nothing until it is unlocked. From
  // then on AlbumShares brings in the levels gathered so far.
  if (!achievement.Album || !achievement.Album->IsUnlock()) return;
  const int levels = achievement.CurLimit();
  if (levels > 0) AddShare(shares, achievement.AttributeId, achievement.CurAttributeUp() * static_cast<float>(levels));
}

// What an unlocked album puts on the sheet at its current stars: the basic
// value, then its passive or its achievement's levels.
void AlbumShares(const CollectionAlbumData& album, AttributeShares& shares) {
  if (!album.IsUnlock()) return;
  AddShare(shares, album.BasicAttributeId, album.CurValue());
  // A passive of its own takes precedence: an album with both counts the passive and leaves its
  // achievement out.
  if (!album.AttributeId.empty()) AddShare(shares, album.AttributeId, album.CurPassiveValue());
  else if (album.AchievementData) AchievementShares(*album.AchievementData, shares);
}

void SuitShares(const CollectionSuitData& suit, AttributeShares& shares) {
  // Level 0 already gives a share, the first entry of AttributeUp; -1 means the suit has not been
  // completed.
  const int level = suit.CurLevel();
  if (level >= 0) AddShare(shares, suit.AttributeId, At(suit.AttributeUp, level));
}

const CollectionUpgradeData* UpgradeRow(int star) {
  // The star here is the one to be reached, so valid rows run from 1 to the maximum. At full stars
  // the callers ask for one more and get null, which they turn into a cost of 0.
  if (star < 1 || star > CollectionAlbumData::kMaxStarCount) return nullptr;
  return GameEntry::Data()->GetCollectionUpgradeData(static_cast<CollectionUpgradeID>(star));
}

std::string Percent(bool isPercent) { return isPercent ? "%" : ""; }

}  // namespace

// ---- Achievements

int CollectionAchievementData::CurLimit() const { return Store().GetInt("CollectionAchievementLimit" + ID, 0); }
int CollectionAchievementData::CurCompleteCount() const {
  return Store().GetInt("CollectionAchievementCompleteCount" + ID, 0);
}
// The cap follows the album's stars, so a star-up can open new levels for an achievement that had
// stopped counting. Without a linked album the entry for 0 stars is used.
int CollectionAchievementData::CurUpperLimit() const { return At(UpperLimit, Album ? Album->StarCount() : 0); }
float CollectionAchievementData::CurAttributeUp() const { return At(AttributeUp, Album ? Album->StarCount() : 0); }

float CollectionAchievementData::NextAttributeUp() const {
  const int stars = Album ? Album->StarCount() : 0;
  if (stars < CollectionAlbumData::kMaxStarCount) return At(AttributeUp, stars + 1);
  // At full stars there is no next value, so the last entry is returned. PassiveDes compares it
  // with the current one and leaves out the preview when they are equal.
  return AttributeUp.empty() ? 0 : AttributeUp.back();
}

std::optional<CollectionAchievement> CollectionAchievementData::AchievementID() const {
  return ParseCollectionAchievement(Type);
}

void CollectionAchievementData::DoAchieved(int kind, int value) {
  const auto own = AchievementID();
  // The kind is compared with this row's own type, so a caller can offer one deed to many
  // achievements and those of another type ignore it. Deeds of zero or less, and rows not linked
  // to an album, are ignored as well.
  if (!own || static_cast<int>(*own) != kind || value <= 0 || !Album) return;
  const int limit = CurLimit(), cap = CurUpperLimit();
  if (limit >= cap) return;
  if (TargetCount <= 0) {
    engine::log::Errorf("藏品成就{}的TargetCount为{},无法升级", ID, TargetCount);
    return;
  }
  // Counted in 64 bits: a large grant on top of a stored count must not wrap.
  std::int64_t count = static_cast<std::int64_t>(CurCompleteCount()) + value;
  // One grant can raise several levels but not pass the cap. With a target of 10, a stored count
  // of 7 and a deed of 25, the 32 give 3 levels and leave 2. At level 2 of 4 only 2 levels fit,
  // and the remaining 12 are dropped.
  const std::int64_t levels = std::min<std::int64_t>(count / TargetCount, cap - limit);
  count -= levels * TargetCount;
  const int newLimit = limit + static_cast<int>(levels);
  // Deeds beyond the cap count for nothing, as any deed at the cap.
  const int rest = newLimit >= cap ? 0 : static_cast<int>(count);
  // Without a new level the shares stay the same, so the progress is stored directly and the sheet
  // is left alone.
  if (levels == 0) {
    Store().SetInt("CollectionAchievementCompleteCount" + ID, rest);
    return;
  }
  // The first lambda reads its shares from the store whenever it is called. The new values are
  // therefore written inside the second one; written beforehand, the old shares could no longer be
  // worked out.
  GameEntry::PlayerData()->ChangeSource([this](AttributeShares& out) { AchievementShares(*this, out); },
                                        [this, newLimit, rest] {
                                          Store().SetInt("CollectionAchievementCompleteCount" + ID, rest);
                                          Store().SetInt("CollectionAchievementLimit" + ID, newLimit);
                                        },
                                        Album->IsUnlock() ? PowerNotice::Always : PowerNotice::Never);
}

void CollectionAchievementData::AddOrReduceAttribute(bool isAdd) {
  AttributeShares shares;
  // Applies the levels at the current star value whether or not the album is unlocked; that check
  // lies in AchievementShares. A removal matches an earlier addition only while stars and levels
  // are unchanged.
  AddShare(shares, AttributeId, CurAttributeUp() * static_cast<float>(CurLimit()));
  GameEntry::PlayerData()->Sheet().ApplyShares(shares, isAdd ? +1 : -1);
}

// ---- Album items

void CollectionAlbumData::Init() {
  if (AchievementId.empty()) return;
  AchievementData = GameEntry::Data()->GetCollectionAchievementData(AchievementId);
  // The link goes both ways: the album reads the achievement's levels, and the achievement takes
  // its cap and value from the album's stars. Until this has run, DoAchieved counts nothing for
  // the row.
  if (AchievementData) AchievementData->Album = this;
}

bool CollectionAlbumData::IsUnlock() const { return Store().GetBool("CollectionIsUnlock" + ID, false); }
int CollectionAlbumData::PieceCount() const { return Store().GetInt("CollectionPieceCount" + ID, 0); }
int CollectionAlbumData::StarCount() const {
  // Clamped, so that a stored count outside the range still gives a usable index for the star
  // lists.
  return std::clamp(Store().GetInt("CollectionStarCount" + ID, 0), 0, kMaxStarCount);
}

float CollectionAlbumData::CurValue() const { return At(BasicAttributeUp, StarCount()); }
float CollectionAlbumData::NextValue() const {
  const int stars = StarCount();
  // 0 means that there is no further star, not that the next one is worth nothing.
  return stars >= kMaxStarCount ? 0 : At(BasicAttributeUp, stars + 1);
}
float CollectionAlbumData::CurPassiveValue() const { return At(AttributeUp, StarCount()); }

int CollectionAlbumData::CurNeedPiece() const {
  // The cost of the next star, also used as the cost of the unlock: a locked item with 0 stars
  // reads the row for star 1.
  const CollectionUpgradeData* row = UpgradeRow(StarCount() + 1);
  if (!row) return 0;
  switch (Rare) {
    case 1: return row->RPiece;
    case 2: return row->SPiece;
    case 3: return row->SRPiece;
    case 4: return row->SSRPiece;
    // The treasure rarity costs the same at every star.
    case 5: return 60;
    default: return 0;
  }
}

int CollectionAlbumData::CurNeedIronStone() const {
  const CollectionUpgradeData* row = UpgradeRow(StarCount() + 1);
  if (!row) return 0;
  switch (Rare) {
    case 1: return row->RIronStone;
    case 2: return row->SIronStone;
    case 3: return row->SRIronStone;
    case 4: return row->SSRIronStone;
    case 5: return row->URIronStone;
    default: return 0;
  }
}

bool CollectionAlbumData::CanUnlock() const {
  const int need = CurNeedPiece();
  // A cost of 0 stands for an unknown rarity or a missing row. Such an item must not count as
  // unlockable, although any piece count would cover it.
  return !IsUnlock() && need > 0 && PieceCount() >= need;
}

bool CollectionAlbumData::CanUpStar() const {
  return IsUnlock() && StarCount() < kMaxStarCount && GameEntry::Data()->IronStone() >= CurNeedIronStone() &&
         PieceCount() >= CurNeedPiece();
}

void CollectionAlbumData::AddPiece(int count, bool /*needSendEvent*/) {
  // The count may be negative, as when DoStarUp pays. There is no check against going below zero
  // here; DoStarUp asks CanUpStar first.
  Store().SetInt("CollectionPieceCount" + ID, PieceCount() + count);
  // Announced in every case: the album screens and the suit check listen.
  EventManager::Send(EventID::RefreshCollection, MakeEventArgs(this));
}

void CollectionAlbumData::AddPower(const std::function<void()>& change) {
  PlayerDataManager& player = *GameEntry::PlayerData();
  // Taken before the change, so that the one event at the end covers both the album's shares and
  // what the pet's level-up adds. For that reason ChangeSource is told to give no notice of its
  // own.
  const float before = player.Power();
  player.ChangeSource([this](AttributeShares& out) { AlbumShares(*this, out); }, change, PowerNotice::Never);
  if (IsPet()) {
    if (PetData* pet = GameEntry::Data()->GetPetData(PetId)) pet->DoSuperLevelUp();
  }
  EventManager::Send(EventID::ChangePower, MakeEventArgs(before, player.Power()));
}

void CollectionAlbumData::DoUnlock() {
  // A second call would change nothing but would announce the unlock again. Pieces are neither
  // checked nor spent here.
  if (IsUnlock()) return;
  AddPower([this] { Store().SetBool("CollectionIsUnlock" + ID, true); });
  EventManager::Send(EventID::CollectionUnLock, MakeEventArgs(this));
}

bool CollectionAlbumData::DoStarUp() {
  if (!CanUpStar()) return false;
  // Both costs depend on the current star count, so they are read before it rises; afterwards they
  // would be those of the following star.
  const int iron = CurNeedIronStone(), pieces = CurNeedPiece();
  // The iron stone goes first because its payment can still fail; at that point no pieces are gone
  // and no star is stored. A cost of 0 skips the payment.
  if (iron > 0 && !GameEntry::Data()->UseIronStoneBox(iron)) return false;
  AddPiece(-pieces, false);
  const int stars = StarCount() + 1;
  AddPower([this, stars] { Store().SetInt("CollectionStarCount" + ID, stars); });
  // AddPiece has already sent this event, but before the new star was stored; listeners need it
  // again to see the new count.
  EventManager::Send(EventID::RefreshCollection, MakeEventArgs(this));
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::藏品升星, {ID, stars});
  // Counted here rather than on a screen, so that every star-up counts once whoever asks for it.
  if (CarnivalManager* carnival = GameEntry::Carnival()) carnival->CompleteTask(CarnivalTaskID::藏品升星, 1);
  return true;
}

const EquipmentData* CollectionAlbumData::GetEquipmentData() const {
  if (WeaponId.empty()) return nullptr;
  for (const auto& row : GameEntry::Data()->GetAllEquipmentData())
    if (row.Name == WeaponId) return &row;
  return nullptr;
}

std::string CollectionAlbumData::GetIconName() const {
  // A weapon album shows the icon of its weapon; its own IconName is the fallback when there is no
  // weapon or no matching row.
  if (const EquipmentData* weapon = GetEquipmentData()) return weapon->IconName;
  return IconName;
}

std::string CollectionAlbumData::NameByKeyColor() const { return CollectionManager::ToColorTextByRare(Name, Rare); }
std::string CollectionAlbumData::RareTextByKeyColor() const { return CollectionManager::RareKeyColorTextByRare(Rare); }

std::string CollectionAlbumData::FrameName() const {
  // Rarity is a position in FrameNameIndex, and the number found there completes the sprite name.
  // A rarity outside the table uses 0.
  const int index = Rare >= 0 && Rare < static_cast<int>(FrameNameIndex.size()) ? FrameNameIndex[Rare] : 0;
  return "Img_goty_gezi" + std::to_string(index);
}

std::vector<std::string> CollectionAlbumData::PassiveDes() const {
  std::vector<std::string> lines;
  // The first filled field decides the text, in the order attribute, achievement, weapon, pet. An
  // album with none of them, or whose achievement or pet row is not found, returns no lines.
  if (!AttributeId.empty()) {
    lines.push_back(Loc(AttributeId) + "+" + Num(CurPassiveValue()) + Percent(IsPercentage == 1));
  } else if (!AchievementId.empty()) {
    const CollectionAchievementData* a = AchievementData;
    if (!a) return lines;
    const bool pct = a->IsPCT == 1;
    const int limit = a->CurLimit(), cap = a->CurUpperLimit();
    std::string deed = Loc(a->Des);
    // At the cap DoAchieved stops counting, so the progress towards the next level is left out.
    if (limit < cap) deed += fmt::format("({}/{})", a->CurCompleteCount(), a->TargetCount);
    lines.push_back(std::move(deed));
    const float cur = a->CurAttributeUp(), next = a->NextAttributeUp();
    std::string per = fmt::format("{} +{}", Loc(a->AttributeId), Num(cur)) + Percent(pct);
    // The gain from the next star is shown in green: with 1.5 now and 2 next, the line ends in
    // (+0.5), with percent signs where the row asks for them.
    if (next != cur) per += "<color=#1ca306>(+" + Num(next - cur) + Percent(pct) + ")</color>";
    lines.push_back(std::move(per));
    lines.push_back(fmt::format("{}: {}/{}", Loc(LocKey("上限")), limit, cap));
    // The same product of value and levels that AchievementShares puts on the sheet, so text and
    // effect agree once the album is unlocked.
    lines.push_back(
        fmt::format("{}: {} +{}", Loc(LocKey("累计获得")), Loc(a->AttributeId), Num(cur * static_cast<float>(limit))) +
        Percent(pct));
  } else if (!WeaponId.empty()) {
    std::string weapon = Loc(WeaponId);
    const std::string eternal = Loc(LocKey("永恒")) + Loc(WeaponId);
    // The search goes on behind the inserted text. That text contains the weapon's name, so a YY
    // in it would otherwise be found and replaced without end.
    for (std::size_t at = weapon.find("YY"); at != std::string::npos; at = weapon.find("YY", at + eternal.size()))
      weapon.replace(at, 2, eternal);
    std::string first = Loc(LocKey("至宝武器被动效果1"));
    for (std::size_t at = first.find("XX"); at != std::string::npos; at = first.find("XX", at + weapon.size()))
      first.replace(at, 2, weapon);
    lines.push_back(std::move(first));
    lines.push_back(Loc(LocKey("至宝武器被动效果2")));
  } else if (!PetId.empty()) {
    const PetData* pet = GameEntry::Data()->GetPetData(PetId);
    if (!pet) return lines;
    lines.push_back(Loc(pet->DescribeKey));
    const std::string mark = pet->Rare == 5 ? "<color=#a1172a>" + Loc(LocKey("神话")) + "+</color>"
                                            : "<color=#a1124f>" + Loc(LocKey("不朽")) + "+</color>";
    std::string evolve = Loc(LocKey("品质进化"));
    for (std::size_t at = evolve.find("XX"); at != std::string::npos; at = evolve.find("XX", at + mark.size()))
      evolve.replace(at, 2, mark);
    lines.push_back(std::move(evolve));
  }
  return lines;
}

// ---- Suits

int CollectionSuitData::CurLevel() const { return Store().GetInt("CollectionSuitLevel" + ID, -1); }

const std::vector<CollectionAlbumData*>& CollectionSuitData::GetAllCollectionAlbumData() {
  // Filled on the first call and then kept, even if it stays empty, so the album table has to be
  // loaded before that. Ids without an album row are left out, and Check does not wait for them.
  if (!membersFilled_) {
    membersFilled_ = true;
    for (const std::string& id : CollectionID)
      if (CollectionAlbumData* album = GameEntry::Data()->GetCollectionAlbumData(id)) members_.push_back(album);
  }
  return members_;
}

void CollectionSuitData::Check() {
  const auto& members = GetAllCollectionAlbumData();
  // Without this, a suit with no members would keep the starting value of lowest and be given a
  // level.
  if (members.empty()) return;
  int lowest = CollectionAlbumData::kMaxStarCount;
  for (const CollectionAlbumData* album : members) {
    if (!album->IsUnlock()) return;
    lowest = std::min(lowest, album->StarCount());
  }
  // The weakest member sets the level, and one locked member means none at all. Stars of 7, 4 and
  // 12 give a lowest of 4 and so level 1; all unlocked without stars gives level 0.
  const int level = lowest >= 10 ? 3 : lowest >= 6 ? 2 : lowest >= 3 ? 1 : 0;
  // The suit level only rises, so calling this again after unrelated changes does nothing.
  if (level <= CurLevel()) return;
  GameEntry::PlayerData()->ChangeSource([this](AttributeShares& out) { SuitShares(*this, out); },
                                        [this, level] { Store().SetInt("CollectionSuitLevel" + ID, level); });
}

std::pair<std::vector<CollectionAlbumData*>, std::vector<std::string>> CollectionSuitData::Unpacking() {
  // The texts of the star thresholds in Check for levels 1 to 3; the two have to be changed
  // together.
  static constexpr std::string_view kStars[] = {"3 ", "6 ", "10 "};
  std::vector<std::string> lines;
  const std::string suit = Loc(LocKey("套装")), star = Loc(LocKey("星")), attribute = Loc(AttributeId);
  for (int level = 0; level < 4; ++level) {
    // Level 0 needs no stars, so it carries the suit label and the star texts start one place
    // later: level 2 takes entry 1, the 6.
    const std::string tier = level == 0 ? suit : std::string(kStars[level - 1]) + star;
    lines.push_back(fmt::format("[{0}]{1}: {2}%", tier, attribute, Num(At(AttributeUp, level))));
  }
  return {GetAllCollectionAlbumData(), std::move(lines)};
}

}  // namespace Ostrel
