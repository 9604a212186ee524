#pragma once
// The rows of the localization file by key, and the one reader of that file:
// the manager reads it at start and the data check reports what the reader
// found wrong, so both see the same table.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/localization/localization_data.h"

namespace Ostrel {

// One fault of the file. line and column (from 1) locate a file that does not
// parse; row (from 1, 0 for the whole file) and field locate the others.
struct LocalizationIssue {
  enum class Kind {
    Unreadable,  // the file, or a row that is left out
    Duplicate,   // a second row of a key, left out
    Content,     // a row that is taken but incomplete (an empty text, an unknown column)
  };
  Kind kind = Kind::Unreadable;
  int line = 0;
  int column = 0;
  int row = 0;
  std::string key;
  std::string field;
  std::string message;
};

class LocalizationTable {
 public:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Rows = std::unordered_map<std::string, LocalizationData, Hash, std::equal_to<>>;

  // Replaces the rows with those of the file's text: either an object of
  // key -> row or an array of rows keyed by their Key column. A row that does
  // not read (no Key, a column that is no text) is left out; the first of two
  // rows with one key is kept. Every fault is appended to issues; true when
  // every row was taken as it stands.
  bool Parse(std::string_view text, std::vector<LocalizationIssue>& issues);
  bool Load(const nlohmann::json& table, std::vector<LocalizationIssue>& issues);

  const LocalizationData* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return rows_.find(key) != rows_.end(); }
  const Rows& rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }
  void clear() { rows_.clear(); }

 private:
  bool Take(std::string key, const nlohmann::json& value, int row, std::vector<LocalizationIssue>& issues);

  Rows rows_;
};

}  // namespace Ostrel
