/*
 * Gathers the sprite names held by table rows and skill records into one flat list of uses, looks
 * each use up in the atlas it belongs to, and reports the missing ones. TableSprites builds the
 * list through Each, which hands a RowSprites collector and a row to a lambda; CheckSpriteUses
 * does the lookups. CheckSprites joins the two and then tests the names in kCodeSprites, which
 * have no table row to point at.
 */
#include "data/check/check_sprites.h"

#include <fmt/format.h>

#include <string>

#include "data/check/code_sprites.h"


namespace Ostrel::DataCheck {

namespace {

constexpr std::string_view kIcon = "IconAtlas";
constexpr std::string_view kPanel = "UIPanelAtlas";

// Holds references to the list, the file name and the row's ID, so a collector must not outlive
// the callback it is passed to.
class RowSprites {
 public:
  RowSprites(std::vector<SpriteUse>& out, const std::string& file, int row, const std::string& id,
             std::string_view atlas)
      : out_(out), file_(file), row_(row), id_(id), atlas_(atlas) {}

  // An empty name is no sprite (the widget keeps its own).
  void operator()(std::string_view field, const std::string& sprite) const {
    if (!sprite.empty()) out_.push_back({sprite, atlas_, file_, row_, id_, std::string(field)});
  }
  void operator()(std::string_view field, const std::vector<std::string>& sprites) const {
    // Goes through the single-name overload, so an empty entry is skipped but still counts: {"a",
    // "", "b"} gives uses at field[0] and field[2].
    for (std::size_t i = 0; i < sprites.size(); ++i) (*this)(fmt::format("{}[{}]", field, i), sprites[i]);
  }

 private:
  std::vector<SpriteUse>& out_;
  const std::string& file_;
  int row_;
  const std::string& id_;
  std::string_view atlas_;
};

// Rows need an ID member. Row numbers start at 1, so rows[0] is reported as row 1.
template <class Row, class F>
void Each(std::vector<SpriteUse>& out, std::string_view table, const std::vector<Row>& rows, F&& spritesOf,
          std::string_view atlas = kIcon) {
  const std::string file = fmt::format("JsonData/{}.json", table);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    spritesOf(RowSprites(out, file, i + 1, rows[i].ID, atlas), rows[i]);
}

}  // namespace

// Columns are not discovered: a sprite column without a line here goes unchecked. The quoted name
// only feeds the report, so it has to be kept equal to the member by hand.
std::vector<SpriteUse> TableSprites(const TableSet& t, const SkillCatalogue& skills) {
  std::vector<SpriteUse> out;
  out.reserve(2048);
  Each(out, "Artifact", t._ArtifactDatas, [](const RowSprites& s, const auto& r) {
    s("IconName", r.IconName);
    s("IconFrame", r.IconFrame);
    s("CoreIconFrame", r.CoreIconFrame);
  });
  Each(out, "BattleBuff", t._BattleBuffDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "CollectionAlbum", t._CollectionAlbumDatas,
       [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "Equipment", t._EquipmentDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(
      out, "GameSystem", t._GameSystemDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); },
      kPanel);
  Each(out, "LevelTheme", t._LevelThemeDatas, [](const RowSprites& s, const auto& r) {
    s("BackName", r.BackName);
    s("MiddleName", r.MiddleName);
    s("ForwordName", r.ForwordName);
  });
  Each(out, "MiningWall", t._MiningWallDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "Pet", t._PetDatas, [](const RowSprites& s, const auto& r) {
    s("IconName", r.IconName);
    s("IconFrame", r.IconFrame);
    s("IconSuper", r.IconSuper);
  });
  Each(out, "Reward", t._RewardDatas, [](const RowSprites& s, const auto& r) {
    s("IconName", r.IconName);
    s("IconFrame", r.IconFrame);
  });
  Each(out, "TalentEffect", t._TalentEffectDatas,
       [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "Traveler", t._TravelerDatas, [](const RowSprites& s, const auto& r) {
    s("IconName", r.IconName);
    s("IconFrame", r.IconFrame);
    s("RectangleIcon", r.RectangleIcon);
    s("SkillIcon", r.SkillIcon);
  });
  const std::string catalogue(SkillCatalogue::kFile);
  for (std::size_t i = 0; i < skills.entries.size(); ++i) {
    const SkillData& r = *skills.entries[i];
    // Records that did not read are absent from entries, so the index can fall behind the file: if
    // the second record failed, entries[1] comes from row 3, not 2. The index plus one is the
    // fallback when rows has no number for the entry.
    const RowSprites s(out, catalogue, i < skills.rows.size() ? skills.rows[i] : static_cast<int>(i) + 1, r.ID, kIcon);
    s("IconName", r.IconName);
    s("IconFrameName", r.IconFrameName);
  }
  return out;
}

void CheckSpriteUses(const std::vector<SpriteUse>& uses, const DataSet& data, ProblemSink& sink) {
  for (const SpriteUse& u : uses) {
    const auto* atlas = data.Atlas(u.atlas);
    if (atlas == nullptr) continue;
    if (!atlas->contains(u.sprite))
      sink.Error(u.file, u.row, u.id, u.field, fmt::format("图集{}中没有精灵\"{}\"", u.atlas, u.sprite));
  }
}

void CheckSprites(const DataSet& data, ProblemSink& sink) {
  CheckSpriteUses(TableSprites(data.tables, data.skills), data, sink);
  // The names the code asks for: only the atlas file can be blamed.
  for (const CodeSprite& c : kCodeSprites) {
    // An atlas that did not read is skipped, as in CheckSpriteUses, instead of having every name
    // called missing.
    const auto* atlas = data.Atlas(c.atlas);
    if (atlas && !atlas->contains(std::string(c.sprite)))
      sink.Error(fmt::format("Atlases/{}.json", c.atlas), 0, {}, "sprites",
                 fmt::format("缺少代码按名字使用的精灵\"{}\"", c.sprite));
  }
}

}  // namespace Ostrel::DataCheck
