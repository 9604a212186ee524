#include "data/skills/skill_catalogue_writer.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/kernel/game_entry.h"
#include "core/localization/localization_manager.h"
#include "data/skills/skill_catalogue.h"

namespace Ostrel {
namespace {

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Key(std::string_view key) {
    Separate();
    Quoted(key);
    out_ += ':';
    fresh_ = true;  // the value follows without a comma
  }
  void Open(char c) {
    Separate();
    out_ += c;
    fresh_ = true;
  }
  void Close(char c) {
    out_ += c;
    fresh_ = false;
  }

  void Text(std::string_view s) {
    Separate();
    Quoted(s);
  }
  // A text that may be missing: null when empty.
  void TextOrNull(std::string_view s) {
    if (s.empty()) Null();
    else Text(s);
  }
  void Null() {
    Separate();
    out_ += "null";
  }
  void Bool(bool b) {
    Separate();
    out_ += b ? "true" : "false";
  }
  void Int(long long v) {
    Separate();
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
  }
  // The shortest digits that read back to the same value of its own
  // precision (a float as a float), always with a decimal point; plain
  // notation from 1e-7 up to 1e21, an exponent outside.
  template <class F>
  void Decimal(F v) {
    if (!std::isfinite(v)) {  // JSON has no such numbers
      Null();
      return;
    }
    Separate();
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));  // "-d.ddde+XX"
    if (sci.front() == '-') {
      out_ += '-';
      sci.remove_prefix(1);
    }
    const size_t e = sci.find('e');
    std::string_view mantissa = sci.substr(0, e);
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    if (exponent < -7 || exponent >= 21) {
      out_ += mantissa;
      if (mantissa.size() == 1) out_ += ".0";
      out_ += sci.substr(e);
      return;
    }
    std::string digits(mantissa.substr(0, 1));
    if (mantissa.size() > 2) digits += mantissa.substr(2);
    if (exponent < 0) {
      out_ += "0.";
      out_.append(static_cast<size_t>(-exponent - 1), '0');
      out_ += digits;
      return;
    }
    const auto whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out_ += digits;
      out_.append(whole - digits.size(), '0');
      out_ += ".0";
    } else {
      out_.append(digits, 0, whole);
      out_ += '.';
      out_.append(digits, whole);
    }
  }

 private:
  void Quoted(std::string_view s) {
    out_ += '"';
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[c >> 4];
            out_ += kHex[c & 0xF];
          } else {
            out_ += ch;  // UTF-8 as it stands, Chinese unescaped
          }
      }
    }
    out_ += '"';
  }
  // A comma before every value but the first of its object or array.
  void Separate() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }
  std::string& out_;
  bool fresh_ = true;
};

void WriteAffix(Writer& w, const SkillAffixEffectData& a) {
  w.Open('{');
  w.Key("ValueUp");
  w.Decimal(a.ValueUp);
  w.Key("SkillType");
  w.Int(a.SkillType);
  w.Key("ID");
  w.Text(a.ID);
  w.Close('}');
}

void WriteLifecycle(Writer& w, const SkillLifecycleData& l) {
  w.Open('{');
  w.Key("SkillAffixEffectDatas");
  w.Open('[');
  for (const auto& a : l.SkillAffixEffectDatas)
    if (a) WriteAffix(w, *a);
  w.Close(']');
  const std::pair<const char*, int> numbers[] = {
      {"StartRound", l.StartRound},       {"ContinuesRound", l.ContinuesRound},
      {"IntervalRound", l.IntervalRound}, {"TP", l.TP},
      {"HitCount", l.HitCount},           {"HP", l.HP},
      {"LightHitCount", l.LightHitCount}};
  for (const auto& [key, value] : numbers) {
    w.Key(key);
    w.Int(value);
  }
  w.Key("ID");
  w.Text(l.ID);
  w.Close('}');
}

void WriteStats(Writer& w, const SkillStats& s) {
  w.Open('{');
  w.Key("SkillLifecycleDatas");
  w.Open('[');
  for (const auto& l : s.SkillLifecycleDatas) WriteLifecycle(w, l);
  w.Close(']');
  w.Close('}');
}

// SkillData::Name, without the error a missing text logs: a skill just made
// in an editor has no text yet (the data check reports it), and its save
// should not log one each time.
std::string WrittenName(const SkillData& s) {
  const LocalizationManager* loc = GameEntry::Localization();
  if (!loc || loc->FindRow(s.ID)) return s.Name();
  std::string name = LocalizationManager::ExpandColorShorthands(s.ID);
  if (s.Level != 1) name += "+";
  return name;
}

void WriteSkill(Writer& w, const SkillData& s) {
  w.Open('{');
  w.Key("ID");
  w.Text(s.ID);
  w.Key("IconName");
  w.TextOrNull(s.IconName);
  w.Key("IconFrameName");
  w.TextOrNull(s.IconFrameName);
  w.Key("CanLevelUp");
  w.Bool(s.CanLevelUp);
  w.Key("Level");
  w.Int(s.Level);
  w.Key("Types");
  w.Open('[');
  for (const SkillType t : s.Types) w.Int(static_cast<int>(t));
  w.Close(']');
  w.Key("BelongIDs");
  w.Open('[');
  for (const auto& id : s.BelongIDs) w.Text(id);
  w.Close(']');
  w.Key("Priority");
  w.Decimal(s.Priority);
  w.Key("KDB");
  w.Decimal(s.KDB);
  w.Key("LevelCondition");
  w.Int(s.LevelCondition);
  w.Key("Power");
  w.Decimal(s.Power);
  w.Key("IsOnly");
  w.Bool(s.IsOnly);
  w.Key("Lv1Stats");
  WriteStats(w, s.Lv1Stats);
  w.Key("Lv2Stats");
  WriteStats(w, s.Lv2Stats);
  w.Key("HasGet");
  w.Bool(s.HasGet);
  w.Key("DesBySelf");
  w.TextOrNull(s.DesBySelf);
  w.Key("Name");
  w.Text(WrittenName(s));
  w.Key("Des");
  w.Text(s.Des());
  w.Key("CurDes");
  w.Text(s.CurDes());
  w.Close('}');
}

}  // namespace

std::string SkillCatalogueText(const std::vector<std::shared_ptr<SkillData>>& skills) {
  std::string out;
  out.reserve(skills.size() * 1024);
  Writer w(out);
  w.Open('[');
  for (const auto& s : skills)
    if (s) WriteSkill(w, *s);
  w.Close(']');
  return out;
}

engine::DataFolder::WriteResult WriteSkillCatalogue(const std::vector<std::shared_ptr<SkillData>>& skills) {
  return engine::DataFolder::WriteText(SkillCatalogue::kFile, SkillCatalogueText(skills));
}

}  // namespace Ostrel
