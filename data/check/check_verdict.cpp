/*
 * Turns the content of a data folder and the program build into a key, and stores the warnings of
 * a passed check under it. FolderKey computes the key, PassedBefore looks for a stored verdict
 * with it, and RecordPass writes one; an empty key matches nothing and stores nothing. The verdict
 * lives in a JSON file in the save folder or, when no save folder is given, in a map guarded by a
 * mutex, used only while engine::KeepsParsedJson holds.
 */
#include "data/check/check_verdict.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "data/table_set.h"
#include "engine/assets/json_cache.h"
#include "engine/core/digest.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace Ostrel::DataCheck {

namespace fs = std::filesystem;

namespace {

// Reads a whole file into text, reusing its buffer.
bool ReadWhole(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (ok) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (ok && got < text.size()) {
      const ssize_t n = read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      // A read of 0 before the size from fstat is reached means the file shrank meanwhile; it
      // counts as a failure, so no half-read text enters a digest. An empty file never enters the
      // loop and succeeds.
      ok = n > 0;
      if (ok) got += static_cast<std::size_t>(n);
    }
  }
  close(fd);
  return ok;
}

// The verdicts of a process without a save folder, by key.
struct KeptVerdicts {
  std::mutex mutex;
  std::unordered_map<std::string, std::vector<std::string>> byKey;
};

KeptVerdicts& TheKeptVerdicts() {
  static KeptVerdicts kept;
  return kept;
}

}  // namespace

std::string FolderKey(const std::string& folder) {
  const std::string& build = engine::device::ProgramBuildId();
  if (build.empty()) return {};
  std::error_code ec;
  std::vector<std::string> files;
  const std::string root = fs::path(folder).generic_string();
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path().generic_string().substr(root.size()));
  if (ec) return {};
  // Directory order is unspecified; unsorted, the same files could give a different digest.
  std::sort(files.begin(), files.end());
  engine::Digest digest;
  digest.Add(build);
  std::string text;
  for (const std::string& file : files) {
    // A key that left this file out would not notice a change in it, so there is no key at all.
    if (!ReadWhole(root + file, text)) return {};
    digest.Add(file);
    digest.Add(text);
  }
  return digest.Hex();
}

// An empty vector means passed without warnings; nullopt means the check has to run.
std::optional<std::vector<std::string>> PassedBefore(const std::string& saveFolder, const std::string& key) {
  if (key.empty()) return std::nullopt;
  if (saveFolder.empty()) {
    if (!engine::KeepsParsedJson()) return std::nullopt;
    KeptVerdicts& kept = TheKeptVerdicts();
    std::lock_guard lock(kept.mutex);
    const auto it = kept.byKey.find(key);
    if (it == kept.byKey.end()) return std::nullopt;
    return it->second;
  }
  std::string text;
  if (!ReadDataFile(saveFolder + "/" + kVerdictFile, text)) return std::nullopt;
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto k = doc.find("key");
  const auto w = doc.find("warnings");
  if (k == doc.end() || !k->is_string() || *k != key || w == doc.end() || !w->is_array()) return std::nullopt;
  std::vector<std::string> warnings;
  for (const auto& line : *w) {
    // One bad line voids the whole verdict, so a warning is not silently lost.
    if (!line.is_string()) return std::nullopt;
    warnings.push_back(line.get<std::string>());
  }
  return warnings;
}

void RecordPass(const std::string& saveFolder, const std::string& key, const std::vector<std::string>& warnings) {
  if (key.empty()) return;
  if (saveFolder.empty()) {
    if (!engine::KeepsParsedJson()) return;
    KeptVerdicts& kept = TheKeptVerdicts();
    std::lock_guard lock(kept.mutex);
    kept.byKey.insert_or_assign(key, warnings);
    return;
  }
  const nlohmann::json doc = {{"key", key}, {"warnings", warnings}};
  const std::string path = saveFolder + "/" + kVerdictFile;
  // The process ID keeps two processes from writing the same partial file.
  const std::string partial = fmt::format("{}.{}.part", path, getpid());
  std::error_code ec;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << doc.dump();
    if (!out) {
      out.close();
      fs::remove(partial, ec);
      return;  // the next start checks again
    }
  }
  // The inner scope closes the stream first; renamed while open, the file could still lack
  // buffered text.
  fs::rename(partial, path, ec);
  if (ec) fs::remove(partial, ec);
}

}  // namespace Ostrel::DataCheck
