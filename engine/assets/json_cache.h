#pragma once
// Parsed JSON documents, shared by every reader of the same text. The game
// reads its data once; a test program boots it hundreds of times over the
// same files, and parsing is most of each boot (the more so under the
// sanitizers). Off unless a program turns it on: the game would only keep
// the documents in memory for nothing.
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

using JsonDocument = std::shared_ptr<const nlohmann::json>;

// Parses `text`, throwing nlohmann::json::parse_error as parse does. While
// documents are kept, the same text under the same name gives the document
// parsed before; a changed text is parsed again and replaces it.
JsonDocument ParseJsonDocument(std::string_view name, std::string_view text);

// Keeping on or off; off forgets every kept document.
void KeepParsedJson(bool keep);
// Whether documents are kept: a program that boots the game many times over
// the same files, which may keep other results of reading them too.
bool KeepsParsedJson();

}  // namespace engine
