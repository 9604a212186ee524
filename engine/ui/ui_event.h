#pragma once
// A list of listeners fired in the order they were added. Listeners may add
// or remove listeners (themselves included) while the event runs: removed
// ones are skipped, added ones wait for the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    if (!fn) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& e : listeners_)
      if (e.id == id) e.fn = nullptr;
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : listeners_) e.fn = nullptr;
    Compact();
  }
  int GetListenerCount() const {
    int n = 0;
    for (const auto& e : listeners_)
      if (e.fn) ++n;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      if (!listeners_[i].fn) continue;
      Listener fn = listeners_[i].fn;  // survives the listener removing itself
      fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine::ui
