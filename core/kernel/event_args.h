#pragma once
// The payload of a bus event: a list of boxed values whose number, order and
// types each event fixes by convention.
#include <any>
#include <cstddef>
#include <utility>
#include <vector>

namespace Ostrel {

using EventArgs = std::vector<std::any>;

template <class... A>
EventArgs MakeEventArgs(A&&... values) {
  EventArgs args;
  args.reserve(sizeof...(A));
  (args.emplace_back(std::forward<A>(values)), ...);
  return args;
}

// The element at i if it holds a T, else null; handlers read payloads this
// way so that a payload of another shape is ignored instead of throwing.
template <class T>
const T* EventArg(const EventArgs& args, std::size_t i) {
  return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

}  // namespace Ostrel
