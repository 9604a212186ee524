#pragma once
// The payload of a bus event: a list of boxed values whose number, order and
// types each event fixes by convention.
//
// Up to kInline values live inside the object, so building a payload and
// sending it allocates nothing as long as each value fits std::any's own
// buffer (numbers, enums, pointers). Longer lists spill to the heap.
#include <any>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ostrel {

class EventArgs {
 public:
  static constexpr std::size_t kInline = 4;

  using value_type = std::any;
  using size_type = std::size_t;
  using iterator = std::any*;
  using const_iterator = const std::any*;

  EventArgs() = default;
  EventArgs(const EventArgs& o) {
    reserve(o.size());
    for (const std::any& v : o) emplace_back(v);
  }
  EventArgs(EventArgs&& o) noexcept { MoveFrom(o); }
  EventArgs& operator=(const EventArgs& o) {
    if (this != &o) {
      EventArgs copy(o);
      clear();
      MoveFrom(copy);
    }
    return *this;
  }
  EventArgs& operator=(EventArgs&& o) noexcept {
    if (this != &o) {
      clear();
      MoveFrom(o);
    }
    return *this;
  }
  ~EventArgs() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::any* data() { return spilled_ ? heap_.data() : inline_.data(); }
  const std::any* data() const { return spilled_ ? heap_.data() : inline_.data(); }
  std::any* begin() { return data(); }
  std::any* end() { return data() + size_; }
  const std::any* begin() const { return data(); }
  const std::any* end() const { return data() + size_; }
  std::any& operator[](std::size_t i) { return data()[i]; }
  const std::any& operator[](std::size_t i) const { return data()[i]; }
  std::any& at(std::size_t i) {
    if (i >= size_) throw std::out_of_range("EventArgs::at");
    return data()[i];
  }
  const std::any& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("EventArgs::at");
    return data()[i];
  }

  void reserve(std::size_t n) {
    if (n <= kInline) return;
    if (!spilled_) Spill();
    heap_.reserve(n);
  }
  template <class T>
  std::any& emplace_back(T&& value) {
    if (!spilled_) {
      if (size_ < kInline) {
        std::any& slot = inline_[size_];
        slot = std::forward<T>(value);
        ++size_;
        return slot;
      }
      Spill();
    }
    std::any& slot = heap_.emplace_back(std::forward<T>(value));
    ++size_;
    return slot;
  }
  void push_back(const std::any& v) { emplace_back(v); }
  void push_back(std::any&& v) { emplace_back(std::move(v)); }
  void clear() {
    for (std::size_t i = 0; i < kInline; ++i) inline_[i].reset();
    heap_.clear();
    spilled_ = false;
    size_ = 0;
  }

 private:
  // Moves the inline values to the heap list, where every later one goes too.
  void Spill() {
    heap_.reserve(kInline * 2);
    for (std::size_t i = 0; i < size_; ++i) heap_.push_back(std::move(inline_[i]));
    for (std::size_t i = 0; i < kInline; ++i) inline_[i].reset();
    spilled_ = true;
  }
  void MoveFrom(EventArgs& o) noexcept {
    if (o.spilled_) {
      heap_ = std::move(o.heap_);
      spilled_ = true;
    } else {
      for (std::size_t i = 0; i < o.size_; ++i) inline_[i] = std::move(o.inline_[i]);
    }
    size_ = o.size_;
    o.clear();
  }

  std::array<std::any, kInline> inline_;
  std::vector<std::any> heap_;
  std::size_t size_ = 0;
  bool spilled_ = false;
};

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
