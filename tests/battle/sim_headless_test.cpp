// The fight itself (battle/sim) runs without any screen: none of its files
// reaches a UI or rendering header, not even through another header.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The trailing slashes matter: the match is by prefix, so a sibling folder whose name merely
// begins the same way is not caught.
constexpr std::array<std::string_view, 5> kScreenFolders = {"engine/ui/", "engine/render/", "core/ui/", "core/widgets/",
                                                            "battle/hud/"};

// A path compiled in wins over the environment. With neither, the empty path makes the test look
// for battle/sim under the working directory and stop at its first assertion if it is not there.
fs::path SourceRoot() {
#ifdef OSTREL_SOURCE_ASSETS
  return fs::path(OSTREL_SOURCE_ASSETS).parent_path();
#else
  const char* assets = std::getenv("OSTREL_ASSETS");
  return assets ? fs::path(assets).parent_path() : fs::path();
#endif
}

// Matches quoted includes only; angle-bracket and commented-out ones are passed over. A file that
// cannot be opened yields an empty list.
std::vector<std::string> QuotedIncludes(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  std::ifstream in(file);
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, include)) found.push_back(m[1]);
  return found;
}

bool InScreenFolder(std::string_view header) {
  for (std::string_view folder : kScreenFolders)
    if (header.starts_with(folder)) return true;
  return false;
}

TEST(BattleSimTest, ReachesNoUiHeader) {
  const fs::path root = SourceRoot();
  ASSERT_TRUE(fs::is_directory(root / "battle" / "sim")) << "no source tree at " << root;

  // Every project file reached from battle/sim, with the file that first
  // included it (so a failure shows the whole chain).
  std::map<std::string, std::string> includedBy;
  std::vector<std::string> todo;
  for (const auto& e : fs::recursive_directory_iterator(root / "battle" / "sim")) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), root).generic_string();
    includedBy.emplace(rel, "");
    todo.push_back(rel);
  }
  ASSERT_FALSE(todo.empty());
  while (!todo.empty()) {
    const std::string file = todo.back();
    todo.pop_back();
    for (const std::string& inc : QuotedIncludes(root / file)) {
      // Names are resolved from the source root. The contains check keeps the first includer and
      // ends include cycles.
      if (!fs::exists(root / inc) || includedBy.contains(inc)) continue;
      includedBy.emplace(inc, file);
      todo.push_back(inc);
    }
  }

  for (const auto& [file, by] : includedBy) {
    if (!InScreenFolder(file)) continue;
    std::string chain = file;
    for (std::string at = by; !at.empty(); at = includedBy[at]) chain = at + " -> " + chain;
    ADD_FAILURE() << chain;
  }
}

}  // namespace
