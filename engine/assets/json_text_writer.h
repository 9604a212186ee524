#pragma once
// Compact JSON text written by hand, for the data files the editors save:
// members in the order they are written, no spaces or line breaks, UTF-8 as
// it stands (Chinese unescaped), decimals in the shortest form that reads back
// to the same value of their own precision.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace engine {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string& out) : out_(out) {}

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

}  // namespace engine
