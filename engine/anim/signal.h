#pragma once
// A list of handlers that callers add to and remove from by id; removing one
// (or adding one) from inside a handler is safe. `s += fn` returns the id for `s -= id`.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    if (!h) return 0;
    int id = nextId_++;
    handlers_.push_back({id, std::move(h)});
    return id;
  }
  void Remove(int id) {
    for (auto& e : handlers_)
      if (e.id == id) e.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  int operator+=(Handler h) { return Add(std::move(h)); }
  void operator-=(int id) { Remove(id); }
  void Clear() {
    for (auto& e : handlers_) e.fn = nullptr;
    if (depth_ == 0) handlers_.clear();
  }
  bool Empty() const {
    for (const auto& e : handlers_)
      if (e.fn) return false;
    return true;
  }

  // Handlers added during the call wait for the next one.
  void operator()(Args... args) {
    ++depth_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i)
      if (handlers_[i].fn) {
        Handler h = handlers_[i].fn;  // the handler may remove itself
        h(args...);
      }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> handlers_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
