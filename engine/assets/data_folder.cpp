/*
 * Reads, writes and parses the files under one root folder that the whole process shares. Reads go
 * from path to text to JSON, and each step that fails logs its reason and returns nullopt, so
 * callers need only test the result. Writes check the path first, then fill a temporary file that
 * takes the old one's place only once it is complete.
 */
#include "engine/assets/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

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

struct DataFolderState {
  std::string root;
  // Starts at 1, so a cache that remembers 0 counts as out of date from the beginning.
  std::uint64_t generation = 1;
  DataFolderState() {
    const char* env = std::getenv("OSTREL_ASSETS");
    // An empty variable counts as unset. It is read once, on first use of the state; later changes
    // of root go through SetRoot.
    root = env && *env ? env : "assets";
  }
};

DataFolderState& TheDataFolderState() {
  static DataFolderState s;
  return s;
}

// nlohmann's own message starts with "[json.exception.parse_error.101] parse
// error at line 1, column 2: "; keep only the description after it.
std::string_view Description(std::string_view what) {
  const size_t bracket = what.find("] ");
  if (bracket != std::string_view::npos) what.remove_prefix(bracket + 2);
  // A prefix test: rfind from position 0 can match only at the start.
  if (what.rfind("parse error", 0) == 0) {
    const size_t colon = what.find(": ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  return what;
}

}  // namespace

void DataFolder::SetRoot(std::string path) {
  TheDataFolderState().root = std::move(path);
  ++TheDataFolderState().generation;
}

const std::string& DataFolder::Root() { return TheDataFolderState().root; }
std::uint64_t DataFolder::Generation() { return TheDataFolderState().generation; }

std::string DataFolder::PathOf(std::string_view relativePath) {
  return (fs::path(TheDataFolderState().root) / fs::path(relativePath)).string();
}

bool DataFolder::Exists(std::string_view relativePath) {
  std::error_code ec;
  // The error code overload makes a failed lookup answer false instead of throwing.
  return fs::is_regular_file(PathOf(relativePath), ec);
}

std::optional<std::string> DataFolder::ReadText(std::string_view relativePath) {
  const std::string path = PathOf(relativePath);
  std::error_code ec;
  // Checked first because on POSIX systems a folder may open as a stream and fail only when read.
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
  // An empty file skips the read and gives an empty string, not nullopt.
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
  // The full path goes along so that a parse error names the file as a read error does.
  return ParseJson(*text, PathOf(relativePath));
}

namespace {

// A path that stays under the root: relative, with no ".." and a file name.
bool StaysUnderRoot(const fs::path& rel) {
  // Joining a path that has a root of its own would replace the data folder instead of extending
  // it.
  if (rel.empty() || rel.has_root_name() || rel.has_root_directory()) return false;
  for (const fs::path& part : rel)
    if (part == "..") return false;
  // Refuses paths that name no file, such as "tables/" or "tables/.".
  return rel.has_filename() && rel.filename() != ".";
}

// Writes all of text to fd; errno on failure, 0 when done.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      // A signal came before any byte was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // No progress without an error would loop forever, so it is reported as an I/O error.
    if (n == 0) return EIO;
    // A write may take only part: if 4 of 10 bytes went out, the next pass sends the other 6.
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

DataFolder::WriteResult DataFolder::WriteText(std::string_view relativePath, std::string_view text) {
  const fs::path rel(relativePath);
  const std::string path = PathOf(relativePath);
  auto fail = [&](std::string reason) {
    log::Errorf("cannot write data file {}: {}", path, reason);
    return WriteResult{false, std::move(reason)};
  };
  if (!StaysUnderRoot(rel)) return fail("the path is not one under the data folder");
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, ec)) return fail("its folder does not exist");
  if (fs::is_directory(path, ec)) return fail("it is a folder");

  // In the same folder, so that the rename stays within one file system and can replace the file
  // in one step.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  int err = WriteAll(fd, text);
  // On disk before the rename, so that a crash leaves the old or the new text.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // Closes even after a failed write, and keeps the first error as the one reported.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return fail(std::strerror(err));
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new text is already in place here, so failing to open the folder does not fail the write.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return WriteResult{true, {}};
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
    // For "[1,]" the parser stops at the fourth byte, the bracket, so the offset is 3 and the
    // column 4.
    const TextPosition p = PositionOfOffset(text, offset);
    log::Errorf("{}:{}:{}: malformed JSON: {}", sourceName, p.line, p.column, Description(e.what()));
  } catch (const std::exception& e) {
    // Other exceptions carry no byte position, so only the source is named.
    log::Errorf("{}: malformed JSON: {}", sourceName, e.what());
  }
  return std::nullopt;
}

}  // namespace engine
