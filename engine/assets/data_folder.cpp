#include "engine/assets/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
  std::string root;
  std::uint64_t generation = 1;
  State() {
    const char* env = std::getenv("OSTREL_ASSETS");
    root = env && *env ? env : "assets";
  }
};

State& S() {
  static State s;
  return s;
}

// nlohmann's own message starts with "[json.exception.parse_error.101] parse
// error at line 1, column 2: "; keep only the description after it.
std::string_view Description(std::string_view what) {
  const size_t bracket = what.find("] ");
  if (bracket != std::string_view::npos) what.remove_prefix(bracket + 2);
  if (what.rfind("parse error", 0) == 0) {
    const size_t colon = what.find(": ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  return what;
}

}  // namespace

void DataFolder::SetRoot(std::string path) {
  S().root = std::move(path);
  ++S().generation;
}

const std::string& DataFolder::Root() { return S().root; }
std::uint64_t DataFolder::Generation() { return S().generation; }

std::string DataFolder::PathOf(std::string_view relativePath) {
  return (fs::path(S().root) / fs::path(relativePath)).string();
}

bool DataFolder::Exists(std::string_view relativePath) {
  std::error_code ec;
  return fs::is_regular_file(PathOf(relativePath), ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view relativePath) {
  const std::string path = PathOf(relativePath);
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    log::Errorf("cannot read data file {}: it is a folder", path);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Errorf("cannot read data file {}: {}", path, std::strerror(errno));
    return std::nullopt;
  }
  std::string text;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
  }
  if (in.bad()) {
    log::Errorf("cannot read data file {}: read error", path);
    return std::nullopt;
  }
  return text;
}

std::optional<nlohmann::json> DataFolder::ReadJson(std::string_view relativePath) {
  auto text = ReadText(relativePath);
  if (!text) return std::nullopt;
  return ParseJson(*text, PathOf(relativePath));
}

bool DataFolder::WriteText(std::string_view relativePath, std::string_view text) {
  const std::string path = PathOf(relativePath);
  const std::string temp = path + ".tmp";
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      log::Errorf("cannot write data file {}: {}", path, std::strerror(errno));
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      log::Errorf("cannot write data file {}: write error", path);
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    log::Errorf("cannot write data file {}: {}", path, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

TextPosition PositionOfOffset(std::string_view text, size_t byteOffset) {
  if (byteOffset > text.size()) byteOffset = text.size();
  TextPosition p;
  // A byte-order mark is no column of the first line.
  const size_t first = text.substr(0, 3) == "\xEF\xBB\xBF" && byteOffset >= 3 ? 3 : 0;
  for (size_t i = first; i < byteOffset; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++p.line;
      p.column = 1;
    } else if ((c & 0xC0) != 0x80) {  // not a UTF-8 continuation byte
      ++p.column;
    }
  }
  return p;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts the bytes read up to and including the offending one.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    const TextPosition p = PositionOfOffset(text, offset);
    log::Errorf("{}:{}:{}: malformed JSON: {}", sourceName, p.line, p.column, Description(e.what()));
  } catch (const std::exception& e) {
    log::Errorf("{}: malformed JSON: {}", sourceName, e.what());
  }
  return std::nullopt;
}

}  // namespace engine
