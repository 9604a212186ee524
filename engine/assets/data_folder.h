#pragma once
// The read-only data folder (tables, configs, localization, sprites) under a
// configurable root, and the JSON reader every data file goes through. A
// missing file or malformed JSON is reported once, naming the file and, for
// JSON, the line and column of the fault.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class DataFolder {
 public:
  // Defaults to $OSTREL_ASSETS, else "assets" (relative to the working folder).
  static void SetRoot(std::string path);
  static const std::string& Root();
  // Bumped by every SetRoot, so that caches of the folder know to rebuild.
  static std::uint64_t Generation();

  // Root joined with the relative path.
  static std::string PathOf(std::string_view relativePath);
  static bool Exists(std::string_view relativePath);
  // The whole file; nullopt (with an error naming the file) when it cannot be read.
  static std::optional<std::string> ReadText(std::string_view relativePath);
  // ReadText then ParseJson.
  static std::optional<nlohmann::json> ReadJson(std::string_view relativePath);
  // What became of a write: ok, or the reason it failed (as logged).
  struct WriteResult {
    bool ok = false;
    std::string reason;
    explicit operator bool() const { return ok; }
  };
  // Replaces one file under the root whole, for the data editors: the text
  // goes to a temporary file beside it, is flushed to disk and renamed over
  // the old one, so the file holds either its old or its new text. A path
  // that is absolute or leaves the root is refused; the folder it names must
  // exist. A failure is logged, leaves the old file as it was and removes
  // the temporary one.
  static WriteResult WriteText(std::string_view relativePath, std::string_view text);
};

// Parses JSON text; on failure logs one error "<sourceName>:<line>:<column>: ..."
// and returns nullopt. Columns count characters (UTF-8 code points), from 1.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName);

struct TextPosition {
  int line = 1;
  int column = 1;
};
// Line and column (both from 1) of a byte offset into UTF-8 text; offsets past
// the end give the position just after the last character.
TextPosition PositionOfOffset(std::string_view text, size_t byteOffset);

}  // namespace engine
