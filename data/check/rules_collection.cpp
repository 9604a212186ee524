// Rules of the collection album tables.
#include <set>

#include "data/check/table_rules.h"
#include "data/tables/collection_tables.h"

namespace Ostrel::DataCheck {

namespace {

// The base stat of an album item is one of the three the album screen shows.
constexpr std::string_view kBasicAttributes[] = {"攻击力", "防御", "生命"};

// Linear search for an exact match; std::begin and std::end let it take plain arrays such as
// kBasicAttributes as well as containers.
template <class R>
bool Holds(const R& range, std::string_view v) {
  return std::find(std::begin(range), std::end(range), v) != std::end(range);
}

}  // namespace

// Checks the four collection tables in turn. Achievements and album items are checked from both
// sides: the album pass proves that an AchievementId exists, the achievement pass that exactly one
// item uses it. The album also needs the equipment, pet and suit tables, so those must be loaded
// before this runs.
void CheckCollectionRules(const DataSet& data, ProblemSink& sink) {
  const TableSet& t = data.tables;
  Each(data, sink, "CollectionAchievement", t._CollectionAchievementDatas,
       [&](const At& at, const CollectionAchievementData& r) {
         at.Attribute("AttributeId", r.AttributeId);
         if (!ParseCollectionAchievement(r.Type)) at.Problem("Type", fmt::format("{}不是藏品成就类型", r.Type));
         at.Size("AttributeUp", r.AttributeUp, 11);
         at.Size("UpperLimit", r.UpperLimit, 11);
         at.Positive("TargetCount", r.TargetCount);
         at.Range("IsPCT", r.IsPCT, 0, 1);
         // Counts the album items that name this achievement. Both 0 and 2 are reported: with 0 no
         // item leads to it, with 2 they share it. A reference check from the album side would
         // notice neither.
         const auto n = std::count_if(t._CollectionAlbumDatas.begin(), t._CollectionAlbumDatas.end(),
                                      [&](const auto& a) { return a.AchievementId == r.ID; });
         if (n != 1) at.Problem("ID", fmt::format("应恰好被一个藏品的AchievementId引用, 实为{}个", n));
       });
  // Filled by the album pass below and read after it to find rarities without an item.
  std::set<int> albumRares;
  Each(data, sink, "CollectionAlbum", t._CollectionAlbumDatas, [&](const At& at, const CollectionAlbumData& r) {
    // Stored before the range check, so a bad rarity such as 6 gets in too. That does no harm,
    // because the later loop asks only for 1 to 5.
    albumRares.insert(r.Rare);
    at.NotEmpty("Name", r.Name);
    at.Range("Rare", r.Rare, 1, 5);
    at.Attribute("BasicAttributeId", r.BasicAttributeId);
    // Narrower than the attribute check above: an existing attribute outside the three is still
    // reported. An empty id is skipped here, so the message never quotes a blank name.
    if (!r.BasicAttributeId.empty() && !Holds(kBasicAttributes, r.BasicAttributeId))
      at.Problem("BasicAttributeId", fmt::format("{}不是攻击力、防御或生命", r.BasicAttributeId));
    at.Size("BasicAttributeUp", r.BasicAttributeUp, 11);
    at.NotFalling("BasicAttributeUp", r.BasicAttributeUp);
    at.Attribute("AttributeId", r.AttributeId, true);
    // The second attribute is optional, and its AttributeUp values are looked at only when an id
    // is given.
    if (!r.AttributeId.empty()) {
      at.Size("AttributeUp", r.AttributeUp, 11);
      at.NotFalling("AttributeUp", r.AttributeUp);
    }
    at.Range("IsPercentage", r.IsPercentage, 0, 1);
    at.Ref("AchievementId", r.AchievementId, t._CollectionAchievementIndex, "CollectionAchievement", true);
    at.Ref("PetId", r.PetId, t._PetIndex, "Pet", true);
    // The album finds its weapon by the equipment's Name, not its ID.
    if (!r.WeaponId.empty() && std::none_of(t._EquipmentDatas.begin(), t._EquipmentDatas.end(),
                                            [&](const auto& e) { return e.Name == r.WeaponId; }))
      at.Problem("WeaponId", fmt::format("没有Name为{}的装备", r.WeaponId));
    // An item with no weapon, pet or achievement is an ordinary one and has to be listed in the
    // CollectionID of at least one suit. Filling any one of the three columns exempts it.
    if (r.WeaponId.empty() && r.PetId.empty() && r.AchievementId.empty()) {
      const bool inSuit = std::any_of(t._CollectionSuitDatas.begin(), t._CollectionSuitDatas.end(), [&](const auto& s) {
        return std::find(s.CollectionID.begin(), s.CollectionID.end(), r.ID) != s.CollectionID.end();
      });
      if (!inSuit) at.Problem("ID", "普通藏品应属于某个套装");
    }
  });
  // The emptiness test sits in the loop condition, so an empty table gives no messages instead of
  // five. Rarities 1, 2, 4 and 5 alone would report just 3.
  for (int rare = 1; rare <= 5 && !t._CollectionAlbumDatas.empty(); ++rare)
    if (!albumRares.contains(rare)) Whole(sink, "CollectionAlbum", fmt::format("没有稀有度为{}的藏品", rare));
  // Pets of the two highest rarities have a statue in the album.
  if (!t._CollectionAlbumDatas.empty())
    for (const auto& pet : t._PetDatas)
      if (pet.Rare >= 5 && !t._CollectionAlbumIndex.byText.contains(pet.ID + "雕像"))
        Whole(sink, "CollectionAlbum", fmt::format("稀有度{}的宠物{}没有雕像藏品{}雕像", pet.Rare, pet.ID, pet.ID));
  Each(data, sink, "CollectionSuit", t._CollectionSuitDatas, [&](const At& at, const CollectionSuitData& r) {
    at.NotEmpty("Name", r.Name);
    at.NotEmpty("CollectionID", r.CollectionID);
    at.Refs("CollectionID", r.CollectionID, t._CollectionAlbumIndex, "CollectionAlbum");
    at.Attribute("AttributeId", r.AttributeId);
    at.Size("AttributeUp", r.AttributeUp, 4);
    at.NotFalling("AttributeUp", r.AttributeUp);
  });
  Each(data, sink, "CollectionUpgrade", t._CollectionUpgradeDatas, [&](const At& at, const CollectionUpgradeData& r) {
    at.Positive("RPiece", r.RPiece);
    at.Positive("SPiece", r.SPiece);
    at.Positive("SRPiece", r.SRPiece);
    at.Positive("SSRPiece", r.SSRPiece);
    // Unlike the four piece costs above, a stone cost of 0 is accepted, so a star may be free of
    // stones.
    at.NotNegative("RIronStone", r.RIronStone);
    at.NotNegative("SIronStone", r.SIronStone);
    at.NotNegative("SRIronStone", r.SRIronStone);
    at.NotNegative("SSRIronStone", r.SSRIronStone);
    at.NotNegative("URIronStone", r.URIronStone);
    at.NotNegative("URPiece", r.URPiece);
  });
  // A star costs no less than the one before.
  const auto& up = t._CollectionUpgradeDatas;
  // These calls compare a column from row to row, where the pass above saw one row at a time. Row
  // order therefore matters: costs of 5, 5, 8 pass, while 5, 8, 7 are reported. Each column needs
  // its own call, with the name for the message and a getter that reads the same field.
  NotFallingAlong(sink, "CollectionUpgrade", up, "RPiece", [](const auto& r) { return r.RPiece; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "SPiece", [](const auto& r) { return r.SPiece; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "SRPiece", [](const auto& r) { return r.SRPiece; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "SSRPiece", [](const auto& r) { return r.SSRPiece; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "RIronStone", [](const auto& r) { return r.RIronStone; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "SIronStone", [](const auto& r) { return r.SIronStone; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "SRIronStone", [](const auto& r) { return r.SRIronStone; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "SSRIronStone", [](const auto& r) { return r.SSRIronStone; });
  NotFallingAlong(sink, "CollectionUpgrade", up, "URIronStone", [](const auto& r) { return r.URIronStone; });
}

}  // namespace Ostrel::DataCheck
