#pragma once
// The developer console's commands. A command has a name, a line of help and
// typed arguments; a typed line is split into words at spaces, the first
// word names the command and each further word is parsed as its argument:
// whole and decimal numbers, true/false, enumeration values by their exact
// name, or any word as text. The command runs only when the word count is
// right and every word parsed: a line with an error runs nothing.
//
//   DevCommands::Get().Add<int, PetID>("pet", "sets a pet's spare copies",
//       [](int count, PetID pet) { ...; return "done"; });
//   DevCommands::Get().Run("pet 3 CatPet");
#include <charconv>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ids/id_enum.h"

namespace Ostrel {

// How one argument type is read from its word. Specialise it for a type of
// your own (an enumeration without IdTraits, say): Kind names the type in the
// usage line, Parse gives no value for a word that is not one.
template <class T>
struct DevArg;

template <std::integral T>
requires(!std::same_as<T, bool>) struct DevArg<T> {
  static constexpr std::string_view Kind = "number";
  static std::optional<T> Parse(std::string_view word) {
    T v{};
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
  }
};

template <std::floating_point T>
struct DevArg<T> {
  static constexpr std::string_view Kind = "decimal";
  static std::optional<T> Parse(std::string_view word) {
    T v{};
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, v);
    // Infinities and not-a-numbers are no amount.
    if (ec != std::errc() || p != end || !(v == v) || v > std::numeric_limits<T>::max() ||
        v < std::numeric_limits<T>::lowest())
      return std::nullopt;
    return v;
  }
};

template <>
struct DevArg<bool> {
  static constexpr std::string_view Kind = "true|false";
  static std::optional<bool> Parse(std::string_view word) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    return std::nullopt;
  }
};

template <>
struct DevArg<std::string> {
  static constexpr std::string_view Kind = "text";
  static std::optional<std::string> Parse(std::string_view word) { return std::string(word); }
};

// The game's identifier enumerations: a value by its exact name (None is no value).
template <class E>
requires requires { IdTraits<E>::kTypeName; }
struct DevArg<E> {
  static constexpr std::string_view Kind = IdTraits<E>::kTypeName;
  static std::optional<E> Parse(std::string_view word) {
    std::optional<E> v = ParseId<E>(word);
    if (v && *v == E::None) return std::nullopt;
    return v;
  }
};

struct DevCommandResult {
  bool ran = false;  // false: the line had an error and nothing ran
  std::string text;  // what the command answered, or the error
};

class DevCommands {
 public:
  // The game's commands, which the console runs.
  static DevCommands& Get();

  struct Command {
    std::string name;
    std::string help;
    std::string usage;  // "name <kind> <kind>"
    std::size_t arity = 0;
    std::function<std::string(std::span<const std::string_view>)> invoke;  // words already checked
    std::function<std::optional<std::string>(std::span<const std::string_view>)> check;
  };

  // Adds the command name taking arguments of types A...; run gets them
  // parsed and returns the line the console shows. A name added again
  // replaces the command.
  template <class... A, class F>
  requires std::invocable<F&, A...>
  void Add(std::string name, std::string help, F run) {
    Command c;
    c.name = std::move(name);
    c.help = std::move(help);
    c.usage = c.name;
    ((c.usage += " <", c.usage += DevArg<A>::Kind, c.usage += ">"), ...);
    c.arity = sizeof...(A);
    c.check = [](std::span<const std::string_view> words) { return FirstError<A...>(words); };
    c.invoke = [run = std::move(run)](std::span<const std::string_view> words) mutable {
      return Invoke<A...>(run, words, std::index_sequence_for<A...>{});
    };
    Put(std::move(c));
  }

  bool Remove(std::string_view name);
  const Command* Find(std::string_view name) const;
  // Every command, by name.
  const std::vector<Command>& All() const { return commands_; }

  // Runs one typed line.
  DevCommandResult Run(std::string_view line);

  // The words of a line: split at spaces and tabs, empty ones dropped.
  static std::vector<std::string_view> Words(std::string_view line);

 private:
  void Put(Command c);

  template <class... A>
  static std::optional<std::string> FirstError([[maybe_unused]] std::span<const std::string_view> words) {
    std::optional<std::string> error;
    [[maybe_unused]] std::size_t i = 0;
    (
        [&] {
          if (!error && !DevArg<A>::Parse(words[i]))
            error = "argument " + std::to_string(i + 1) + ": \"" + std::string(words[i]) + "\" is not a " +
                    std::string(DevArg<A>::Kind);
          ++i;
        }(),
        ...);
    return error;
  }
  template <class... A, class F, std::size_t... I>
  static std::string Invoke(F& run, [[maybe_unused]] std::span<const std::string_view> words,
                            std::index_sequence<I...>) {
    return std::string(std::invoke(run, *DevArg<A>::Parse(words[I])...));
  }

  std::vector<Command> commands_;
};

}  // namespace Ostrel
