#include "data/placeholder_looks.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/format/color_helper.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "engine/text/text_layout.h"

namespace Ostrel::PlaceholderLooks {

namespace {

using engine::PlaceholderLook;
using Quality = ColorHelper::EColorType;

engine::Color QualityColor(int index) {
  index = std::clamp(index, 0, static_cast<int>(Quality::ItemDivine));
  return ColorHelper::FromHex(ColorHelper::Hex(static_cast<Quality>(index)));
}

// The trailing number of a name ("Img_goty_gezi5" -> 5), or -1.
int TrailingDigit(std::string_view name) {
  if (name.empty() || name.back() < '0' || name.back() > '9') return -1;
  return name.back() - '0';
}

bool IsLatin(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Two characters that stand for a name: the first two of a Chinese name; the
// initials of the first two words of an English one ("Enhancement Stone" ->
// "ES"), or the first two letters of a single word ("Coins" -> "Co").
std::string Initials(std::string_view text) {
  std::vector<std::u32string> words(1);
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = engine::text::DecodeUtf8(text, pos);
    if (IsLatin(c)) words.back() += c;
    else if (!words.back().empty()) words.emplace_back();
  }
  if (words.size() > 1 && words.back().empty()) words.pop_back();
  std::string out;
  std::size_t first = 0;
  const bool latin = !text.empty() && IsLatin(engine::text::DecodeUtf8(text, first));
  if (!latin) {
    std::size_t pos = 0;
    for (int i = 0; i < 2 && pos < text.size(); ++i) engine::text::AppendUtf8(out, engine::text::DecodeUtf8(text, pos));
    return out;
  }
  auto upper = [](char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
  if (words.size() >= 2) {
    engine::text::AppendUtf8(out, upper(words[0][0]));
    engine::text::AppendUtf8(out, upper(words[1][0]));
  } else {
    engine::text::AppendUtf8(out, upper(words[0][0]));
    if (words[0].size() > 1) engine::text::AppendUtf8(out, words[0][1]);
  }
  return out;
}

// The key's text in the current language, or the key itself when the table
// has no row for it (a placeholder is no reason to log a missing text).
std::string NameInitials(std::string_view key) {
  const LocalizationManager* loc = GameEntry::Localization();
  const LocalizationData* row = loc ? loc->FindRow(key) : nullptr;
  if (row == nullptr) return Initials(key);
  const std::string& text = row->Column(loc->curLanguage());
  return Initials(text.empty() ? std::string_view(key) : std::string_view(text));
}

// Symbols by the words of a Chinese item name, most specific first. Every
// symbol is in the Latin font of the text chain.
constexpr std::pair<std::string_view, std::string_view> kNameWords[] = {
    {"合成材料", "\u2756"}, {"钥匙", "\u2727"},   {"宝箱", "\u25A3"},   {"碎片", ""},         {"核心", "\u265B"},
    {"钻石", "\u2666"},     {"金币", "\u272A"},   {"银币", "\u272A"},   {"体力", "\u26A1"},   {"经验", "\u2726"},
    {"攻击", "\u2694"},     {"防御", "\u265C"},   {"生命", "\u2764"},   {"强化石", "\u25C6"}, {"灵石", "\u25C6"},
    {"陨铁", "\u25C6"},     {"不变石", "\u25C6"}, {"图纸", "\u270E"},   {"蛋", "\u25C9"},     {"饼干", "\u273F"},
    {"券", "\u2709"},       {"稿子", "\u2692"},   {"活跃度", "\u2726"}, {"倍速", "\u27B9"},   {"流沙", "\u2618"},
    {"锤子", "\u2692"},     {"马蹄", "\u265E"},   {"钱袋", "\u2666"},
};

std::string GlyphOfName(std::string_view name) {
  for (const auto& [word, glyph] : kNameWords)
    if (name.find(word) != std::string_view::npos) return glyph.empty() ? NameInitials(name) : std::string(glyph);
  return NameInitials(name);
}

// Sprites with fixed names: a word of the name and its look.
struct Word {
  std::string_view word;
  std::string_view glyph;
  int quality;  // palette index; -1: the name's trailing digit chooses; -2: a white face
  bool hollow = false;
  bool plain = false;
};
constexpr Word kSpriteWords[] = {
    {"Off", "\u2715", 0},
    {"Sound", "\u266B", 1},
    {"light", "\u2739", 4},
    {"bwdi", "", -1, true},
    {"bw", "\u25C8", 2},
    {"gezi", "", -1, true},
    {"SkillFrame", "", -1, true},
    {"card", "", -1, true},
    {"hpmax", "\u2764", 5},
    {"hp", "\u2764", 5},
    {"atk", "\u2694", 4},
    {"def", "\u265C", 2},
    {"gold", "\u272A", 4},
    {"dia", "\u2666", 2},
    {"zs", "\u2666", 2},
    {"exp", "\u2726", 1},
    {"skill", "\u2605", 3},
    {"star", "\u2605", 4},
    {"kay", "\u2727", -1},
    {"ad", "\u25B6", 1},
    {"box", "\u25A3", -1},
    {"huoyue", "\u2726", 4},
    {"tuzhi", "\u270E", 2},
    {"qhs", "\u25C6", 3},
    {"cwd", "\u273F", 1},
    {"binwei", "\u2618", 1},
    {"wq", "\u2694", -1},
    {"yf", "\u265C", -1},
    {"jz", "\u25CE", -1},
    {"xl", "\u2756", -1},
    {"qidian", "\u2690", 1},
    {"shijian", "\u2709", 2},
    {"zhandou", "\u2694", 0},
    {"jingying", "\u2620", 3},
    {"boss", "\u265B", 5},
    {"home", "\u2302", 4},
    {"lock", "\u2715", 0},
    {"grey", "", 0, false, true},
    {"yellow", "", 4, false, true},
    {"red", "", 5, false, true},
    {"green", "", 1, false, true},
    {"blue", "", 2, false, true},
    {"sj", "\u25B2", 4},
    // Panel faces: a plain light shape that the widget's colour tints.
    {"bg", "", -2, false, true},
    {"popup", "", -2, false, true},
    {"muban", "", -2, false, true},
};

// Quality digit of a frame name: the rim of "…1" is the lowest tier. Skill
// frames count 1-3 (normal, legend, myth); the item frames 1-7.
int FrameQuality(std::string_view name, int digit) {
  if (digit < 0) return 0;
  if (name.starts_with("SkillFrame_")) return digit == 1 ? 2 : digit == 2 ? 4 : 5;
  return digit - 1;
}

// The words of a sprite name: its parts between underscores, without
// trailing digits ("Img_goty_kay1" -> Img, goty, kay).
bool HasWord(std::string_view name, std::string_view word) {
  while (!name.empty()) {
    const auto end = name.find('_');
    std::string_view part = name.substr(0, end);
    while (!part.empty() && part.back() >= '0' && part.back() <= '9') part.remove_suffix(1);
    if (part == word) return true;
    if (end == std::string_view::npos) break;
    name.remove_prefix(end + 1);
  }
  return false;
}

std::optional<PlaceholderLook> ByWords(std::string_view name) {
  for (const Word& w : kSpriteWords) {
    if (!HasWord(name, w.word)) continue;
    if (w.quality == -2) return PlaceholderLook{engine::Color(0.97f, 0.97f, 0.97f, 1), "", false, true};
    const int quality = w.quality >= 0 ? w.quality : FrameQuality(name, TrailingDigit(name));
    return PlaceholderLook{QualityColor(quality), std::string(w.glyph), w.hollow, w.plain};
  }
  return std::nullopt;
}

struct Catalogue {
  const DataManager* data = nullptr;
  const SkillManager* skills = nullptr;
  std::size_t skillCount = 0;
  std::unordered_map<std::string, PlaceholderLook> looks;
};

Catalogue& Current() {
  static Catalogue c;
  return c;
}

void Put(Catalogue& c, const std::string& sprite, PlaceholderLook look) {
  if (!sprite.empty()) c.looks.try_emplace(sprite, std::move(look));
}

// The looks of every sprite the tables name, made when first asked for and
// again after the data or the catalogue changed.
const Catalogue& Build() {
  Catalogue& c = Current();
  DataManager* data = GameEntry::Data();
  SkillManager* skills = GameEntry::Skill();
  const std::size_t skillCount = skills ? skills->SkillDatas.size() : 0;
  if (c.data == data && c.skills == skills && c.skillCount == skillCount) return c;
  c = Catalogue{data, skills, skillCount, {}};
  if (data) {
    for (const auto& r : data->GetAllRewardData()) {
      const int digit = TrailingDigit(r.IconFrame);
      Put(c, r.IconName, {QualityColor(digit > 0 ? digit - 1 : r.QualityLv), GlyphOfName(r.ID)});
    }
    for (const auto& r : data->GetAllPetData()) {
      Put(c, r.IconName, {QualityColor(r.Rare), NameInitials(r.Name)});
      Put(c, r.IconSuper, {QualityColor(r.Rare + 1), NameInitials(r.Name)});
    }
    for (const auto& r : data->GetAllEquipmentData())
      Put(c, r.IconName, {QualityColor(r.IsSSR == 1 ? 4 : 3), NameInitials(r.Name)});
    for (const auto& r : data->GetAllArtifactData()) Put(c, r.IconName, {QualityColor(r.Rare), NameInitials(r.Name)});
    for (const auto& r : data->GetAllTravelerData()) {
      Put(c, r.IconName, {QualityColor(r.Rare + 1), NameInitials(r.Name)});
      Put(c, r.RectangleIcon, {QualityColor(r.Rare + 1), NameInitials(r.Name)});
      // The hero's figure where a panel shows it as one picture.
      Put(c, "Skeleton_" + r.AssetName, {QualityColor(r.Rare + 1), NameInitials(r.Name)});
      for (const std::string& icon : r.SkillIcon) Put(c, icon, {QualityColor(r.Rare + 1), "\u2605"});
    }
    // Album rarities 1-5 read rare, epic, legendary, myth, treasure.
    static constexpr std::array<int, 6> kAlbumQuality{2, 2, 3, 4, 5, 7};
    for (const auto& r : data->GetAllCollectionAlbumData())
      Put(c, r.IconName,
          {QualityColor(kAlbumQuality[static_cast<std::size_t>(std::clamp(r.Rare, 0, 5))]), NameInitials(r.Name)});
    for (const auto& r : data->GetAllTalentEffectData()) Put(c, r.IconName, {QualityColor(4), NameInitials(r.Name)});
    for (const auto& r : data->GetAllGameSystemData()) Put(c, r.IconName, {QualityColor(4), NameInitials(r.ID)});
    // A buff's symbol by the words of its name; its name is no text a player reads.
    for (const auto& r : data->GetAllBattleBuffData()) {
      std::string glyph = "\u2726";
      for (const auto& [word, symbol] : kNameWords)
        if (!symbol.empty() && r.ID.find(word) != std::string::npos) {
          glyph = symbol;
          break;
        }
      Put(c, r.IconName, {QualityColor(2), glyph});
    }
    for (const auto& r : data->GetAllMiningWallData()) Put(c, r.IconName, {QualityColor(0), "\u25A6"});
  }
  if (skills) {
    for (const auto& s : skills->SkillDatas) {
      if (!s) continue;
      const int digit = TrailingDigit(s->IconFrameName);
      Put(c, s->IconName, {QualityColor(FrameQuality("SkillFrame_", digit)), NameInitials(s->ID)});
    }
  }
  return c;
}

}  // namespace

std::optional<engine::PlaceholderLook> LookOf(std::string_view sprite) {
  const Catalogue& c = Build();
  if (auto it = c.looks.find(std::string(sprite)); it != c.looks.end()) return it->second;
  return ByWords(sprite);
}

void Install() { engine::SpriteLibrary::SetPlaceholderLook(&LookOf); }

}  // namespace Ostrel::PlaceholderLooks
