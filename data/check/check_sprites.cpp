#include "data/check/check_sprites.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace Ostrel::DataCheck {

namespace {

constexpr std::string_view kIcon = "IconAtlas";
constexpr std::string_view kPanel = "UIPanelAtlas";
constexpr std::string_view kAtlases[] = {"IconAtlas", "BattleAtlas", "UIPanelAtlas", "UIPanelAtlas2"};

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
    for (std::size_t i = 0; i < sprites.size(); ++i) (*this)(fmt::format("{}[{}]", field, i), sprites[i]);
  }

 private:
  std::vector<SpriteUse>& out_;
  const std::string& file_;
  int row_;
  const std::string& id_;
  std::string_view atlas_;
};

template <class Row, class F>
void Each(std::vector<SpriteUse>& out, std::string_view table, const std::vector<Row>& rows, F&& spritesOf,
          std::string_view atlas = kIcon) {
  const std::string file = fmt::format("JsonData/{}.json", table);
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    spritesOf(RowSprites(out, file, i + 1, rows[i].ID, atlas), rows[i]);
}

}  // namespace

std::vector<SpriteUse> TableSprites(const TableSet& t, const std::vector<SkillData>& skills) {
  std::vector<SpriteUse> out;
  out.reserve(2048);
  Each(out, "Artifact", t._ArtifactDatas, [](const RowSprites& s, const auto& r) {
    s("IconName", r.IconName);
    s("IconFrame", r.IconFrame);
    s("CoreIconFrame", r.CoreIconFrame);
  });
  Each(out, "BattleBuff", t._BattleBuffDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "CollectionAlbum", t._CollectionAlbumDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "Equipment", t._EquipmentDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "GameSystem", t._GameSystemDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); },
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
  Each(out, "TalentEffect", t._TalentEffectDatas, [](const RowSprites& s, const auto& r) { s("IconName", r.IconName); });
  Each(out, "Traveler", t._TravelerDatas, [](const RowSprites& s, const auto& r) {
    s("IconName", r.IconName);
    s("IconFrame", r.IconFrame);
    s("RectangleIcon", r.RectangleIcon);
    s("SkillIcon", r.SkillIcon);
  });
  Each(out, "SkillData", skills, [](const RowSprites& s, const SkillData& r) {
    s("IconName", r.IconName);
    s("IconFrameName", r.IconFrameName);
  });
  return out;
}

void CheckSprites(const std::vector<SpriteUse>& uses, const AtlasSprites& atlases, std::vector<DataProblem>& problems) {
  for (const SpriteUse& u : uses) {
    auto atlas = atlases.find(std::string(u.atlas));
    if (atlas == atlases.end()) continue;  // an unreadable atlas is reported once, by its reader
    if (!atlas->second.contains(u.sprite))
      problems.push_back({u.file, u.row, u.id, u.field, fmt::format("图集{}中没有精灵\"{}\"", u.atlas, u.sprite)});
  }
}

void ReadAtlases(const std::string& folder, AtlasSprites& atlases, std::vector<DataProblem>& problems) {
  for (std::string_view name : kAtlases) {
    const std::string file = fmt::format("Atlases/{}.json", name);
    std::string text;
    if (!ReadDataFile(folder + "/" + file, text)) {
      problems.push_back({file, 0, {}, {}, "文件不存在或无法读取"});
      continue;
    }
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    const auto list = doc.is_object() ? doc.find("sprites") : doc.end();
    if (list == doc.end() || !list->is_array()) {
      problems.push_back({file, 0, {}, "sprites", "不是精灵名的列表"});
      continue;
    }
    auto& set = atlases[std::string(name)];
    for (const auto& s : *list)
      if (s.is_string()) set.insert(s.get<std::string>());
  }
}

}  // namespace Ostrel::DataCheck
