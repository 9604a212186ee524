/*
 * Answers queries about the collection album and reacts to changes in it, working on table rows
 * that DataManager hands out. Start-up initialises the albums and gathers pointers to the
 * achievement and suit rows; after that a RefreshCollection event re-checks the suits, and
 * reported deeds are passed on to the achievements. List queries scan the album table in table
 * order. The by-rarity and pet lists are kept as pointers after their first use, so the rows must
 * stay where they are.
 */
#include "data/managers/collection_manager.h"

#include <algorithm>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/sort/filter_sort_builder.h"
#include "data/data_manager.h"
#include "data/tables/equipment_tables.h"
#include "engine/core/log.h"

namespace Ostrel {

namespace {

// Before: the albums that hold the flag come first.
int FirstWhen(bool a, bool b) { return a == b ? 0 : a ? -1 : 1; }

// Built at the first call and shared afterwards. A later comparator only settles ties left by the
// earlier ones, so the order of the Append calls is the order of the grid. IDs compare as text:
// "a10" comes before "a2".
const FilterSortBuilder<const CollectionAlbumData*>& GridOrder() {
  static const auto order = [] {
    FilterSortBuilder<const CollectionAlbumData*> b;
    b.Append([](const auto* x, const auto* y) { return FirstWhen(x->IsPet(), y->IsPet()); })
        .Append([](const auto* x, const auto* y) { return FirstWhen(x->IsWeapon(), y->IsWeapon()); })
        .Append([](const auto* x, const auto* y) { return x->ID.compare(y->ID); });
    return b;
  }();
  return order;
}

}  // namespace

void CollectionManager::OnSingletonInit() {
  DataManager& data = *GameEntry::Data();
  for (CollectionAlbumData& album : data.GetAllCollectionAlbumData()) album.Init();
  for (CollectionAchievementData& a : data.GetAllCollectionAchievementData()) {
    // An achievement without an album is still registered below; here it only causes the warning.
    if (!a.Album) engine::log::Warningf("藏品成就{}没有藏品引用,不会计数", a.ID);
    achievements_.push_back(&a);
  }
  for (CollectionSuitData& s : data.GetAllCollectionSuitData()) suits_.push_back(&s);
}

void CollectionManager::DoEvent(int eventID, const EventArgs& args) {
  BehaviourEx::DoEvent(eventID, args);
  if (eventID == static_cast<int>(EventID::RefreshCollection)) CheckSuit();
}

void CollectionManager::CheckSuit() {
  for (CollectionSuitData* suit : suits_) suit->Check();
}

void CollectionManager::CompleteAchievement(int kind, int value) {
  for (CollectionAchievementData* a : achievements_) a->DoAchieved(kind, value);
}

std::array<CollectionManager::AlbumList, 5> CollectionManager::GetAllCollectionAlbumDataWithSplitByRare() const {
  std::array<AlbumList, 5> lists;
  for (CollectionAlbumData& album : GameEntry::Data()->GetAllCollectionAlbumData())
    if (album.Rare >= 1 && album.Rare <= 5) lists[static_cast<std::size_t>(album.Rare - 1)].push_back(&album);
  const auto& order = GridOrder();
  for (AlbumList& list : lists)
    std::stable_sort(list.begin(), list.end(), [&order](const CollectionAlbumData* a, const CollectionAlbumData* b) {
      // A negative result places a before b, as in FirstWhen: a pet album against a weapon album
      // gives -1, so the pet leads.
      return order.Build(a, b) < 0;
    });
  return lists;
}

int CollectionManager::GetUnLockCount(const AlbumList& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto* a) { return a && a->IsUnlock(); }));
}

CollectionManager::AlbumList CollectionManager::GetAllCanUpCollectionAlbumData() const {
  AlbumList list;
  for (CollectionAlbumData& album : GameEntry::Data()->GetAllCollectionAlbumData())
    if (album.CanUpStar()) list.push_back(&album);
  return list;
}

// The other two overloads end here, so albums are matched by ID text alone.
CollectionSuitData* CollectionManager::GetSuitDataByAlbum(std::string_view albumId) const {
  for (CollectionSuitData* suit : suits_)
    if (std::find(suit->CollectionID.begin(), suit->CollectionID.end(), albumId) != suit->CollectionID.end())
      return suit;
  return nullptr;
}

CollectionSuitData* CollectionManager::GetSuitDataByAlbum(const CollectionAlbumData& album) const {
  return GetSuitDataByAlbum(album.ID);
}

CollectionSuitData* CollectionManager::GetSuitDataByAlbum(CollectionAlbumID id) const {
  return GetSuitDataByAlbum(IdText(id));
}

const CollectionManager::AlbumList& CollectionManager::GetAllAlbumDataByRare(int r) {
  static const AlbumList kNone;
  // Callers get a reference, so the empty answer has to be a static list rather than a local one.
  if (r < 1 || r > static_cast<int>(rareCache_.size())) {
    engine::log::Warningf("藏品稀有度参数{}超出1到{}", r, rareCache_.size());
    return kNone;
  }
  std::optional<AlbumList>& slot = rareCache_[static_cast<std::size_t>(r - 1)];
  // An empty optional means "not built yet", which differs from a built list without albums; a
  // rarity that has none is therefore scanned only once. For example r = 2 fills slot 1 with the
  // albums of Rare 1.
  if (!slot) {
    slot.emplace();
    for (CollectionAlbumData& album : GameEntry::Data()->GetAllCollectionAlbumData())
      if (album.Rare == r - 1) slot->push_back(&album);
  }
  return *slot;
}

const CollectionManager::AlbumList& CollectionManager::GetAllPetAlbumData() {
  if (!petCache_) {
    petCache_.emplace();
    for (CollectionAlbumData& album : GameEntry::Data()->GetAllCollectionAlbumData())
      if (album.IsPet() && album.Rare == 4) petCache_->push_back(&album);
  }
  return *petCache_;
}

// Albums without a WeaponId are skipped first, otherwise an equipment with an empty Name would
// match the first of them.
CollectionAlbumData* CollectionManager::GetAlbumByEquip(const EquipmentData& equipment) const {
  for (CollectionAlbumData& album : GameEntry::Data()->GetAllCollectionAlbumData())
    if (!album.WeaponId.empty() && album.WeaponId == equipment.Name) return &album;
  return nullptr;
}

std::string CollectionManager::ToColorTextByRare(std::string_view key, int rare) {
  std::string text = UtilExtension::AsLocalization(key);
  if (rare < 1 || rare > static_cast<int>(RareColors.size())) return text;
  return ColorHelper::ToColorText(text, RareColors[static_cast<std::size_t>(rare - 1)]);
}

std::string_view CollectionManager::RareKeyTextByRare(int rare) {
  if (rare < 1 || rare > static_cast<int>(RareText.size())) return {};
  return RareText[static_cast<std::size_t>(rare - 1)];
}

std::string CollectionManager::RareKeyColorTextByRare(int rare) {
  // Outside 1..5 the key is empty, and the result is an empty string without a localization
  // lookup.
  const std::string_view key = RareKeyTextByRare(rare);
  return key.empty() ? std::string() : ToColorTextByRare(key, rare);
}

}  // namespace Ostrel
