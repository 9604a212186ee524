/*
 * Keeps the console's commands and runs typed lines against them. Run splits the line with Words,
 * looks up the first word with Find, checks the rest and only then invokes the command. Put keeps
 * the list sorted by name, the order All hands out.
 */
#include "devtools/dev_commands.h"

#include <algorithm>

namespace Ostrel {

DevCommands& DevCommands::Get() {
  static DevCommands commands;
  return commands;
}

// The binary search relies on commands_ being sorted: with "help" and "pet" present, "level" goes
// in between them.
void DevCommands::Put(Command c) {
  auto at = std::lower_bound(commands_.begin(), commands_.end(), c.name,
                             [](const Command& a, const std::string& name) { return a.name < name; });
  if (at != commands_.end() && at->name == c.name) *at = std::move(c);
  else commands_.insert(at, std::move(c));
}

bool DevCommands::Remove(std::string_view name) {
  auto at = std::find_if(commands_.begin(), commands_.end(), [name](const Command& c) { return c.name == name; });
  if (at == commands_.end()) return false;
  commands_.erase(at);
  return true;
}

// The pointer is good only until the next Put or Remove, which may move the entries.
const DevCommands::Command* DevCommands::Find(std::string_view name) const {
  for (const Command& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

// The words are views into line, so its text must outlive them.
std::vector<std::string_view> DevCommands::Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

DevCommandResult DevCommands::Run(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) return {false, "type a command; help lists them"};
  const Command* c = Find(words.front());
  if (!c) return {false, "unknown command: " + std::string(words.front())};
  std::span<const std::string_view> args(words.data() + 1, words.size() - 1);
  // The count must be tested before check, which indexes one word per argument without looking at
  // the size.
  if (args.size() != c->arity) return {false, "usage: " + c->usage};
  if (std::optional<std::string> error = c->check(args)) return {false, *error + "; usage: " + c->usage};
  // The command may replace or remove itself while it runs.
  auto invoke = c->invoke;
  return {true, invoke(args)};
}

}  // namespace Ostrel
