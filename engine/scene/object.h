#pragma once
// Base of everything the scene owns, and the weak handle that tells when an
// object is gone.
#include <memory>

namespace engine {

class Object {
 public:
  Object() : token_(std::make_shared<Object*>(this)) {}
  virtual ~Object() { *token_ = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Shared cell that holds this object's address until it is destroyed.
  const std::shared_ptr<Object*>& AliveToken() const { return token_; }

 private:
  std::shared_ptr<Object*> token_;
};

// Weak handle: Get() is null once the object is destroyed. Cheap to copy.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* obj) {  // NOLINT: implicit from a raw pointer is the common use
    if (obj) {
      token_ = static_cast<const Object*>(obj)->AliveToken();
      raw_ = obj;
    }
  }
  T* Get() const { return token_ && *token_ ? raw_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Alive() const { return Get() != nullptr; }
  void Reset() {
    token_.reset();
    raw_ = nullptr;
  }
  bool operator==(const Weak& o) const { return Get() == o.Get(); }

 private:
  std::shared_ptr<Object*> token_;
  T* raw_ = nullptr;
};

}  // namespace engine
