#pragma once
// The data check's verdict, kept in the save folder so that a start whose
// data files hold exactly what they held when the check last passed does
// not check them again. The key is a digest of every file of the data folder
// (its path and its bytes) and of the program's build, so an edited file, an
// added or removed one, or a new build of the game is checked again; a file
// touched but unchanged is not.
#include <optional>
#include <string>
#include <vector>

namespace Ostrel::DataCheck {

inline constexpr const char* kVerdictFile = "data-check.json";

// The key of folder's contents for this build; empty when the build cannot
// be told apart (the check then always runs).
std::string FolderKey(const std::string& folder);

// The warnings of the check that passed with this key, when the verdict in
// saveFolder is for it; nothing when it is for another key, missing or unreadable.
// Without a save folder, the verdicts this process recorded while it keeps
// parsed documents (engine::KeepsParsedJson: a test program, booting the game
// over the same files again and again); otherwise nothing.
std::optional<std::vector<std::string>> PassedBefore(const std::string& saveFolder, const std::string& key);
// Records that the check passed with this key and these warnings (replaced
// whole, so a start killed meanwhile leaves the old verdict or the new one);
// without a save folder, in this process's memory while it keeps documents.
void RecordPass(const std::string& saveFolder, const std::string& key, const std::vector<std::string>& warnings);

}  // namespace Ostrel::DataCheck
