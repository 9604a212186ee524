#pragma once
// Wrappers for saving lists and maps as JSON records.
//   Serialization<T>:        {"Data":[...]}
//   Serialization<K, V>:     {"keys":[...],"values":[...]} (the map itself is
//                            not written; a key seen twice fails the load)
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel {

template <class... Ts>
struct Serialization;

template <class T>
struct Serialization<T> {
  std::vector<T> Data;

  Serialization() = default;
  explicit Serialization(std::vector<T> list) : Data(std::move(list)) {}
  const std::vector<T>& ToList() const { return Data; }
  std::vector<T>& ToList() { return Data; }
};

template <class T>
void to_json(nlohmann::json& j, const Serialization<T>& s) {
  j = nlohmann::json::object();
  j["Data"] = s.Data;
}

template <class T>
void from_json(const nlohmann::json& j, Serialization<T>& s) {
  if (!j.is_object()) throw std::invalid_argument("a list record must be an object");
  auto it = j.find("Data");
  if (it == j.end() || it->is_null()) {
    s.Data.clear();
    return;
  }
  s.Data = it->template get<std::vector<T>>();
}

template <class K, class V>
struct Serialization<K, V> {
  std::vector<K> keys;
  std::vector<V> values;
  std::map<K, V> Data;

  Serialization() = default;
  explicit Serialization(std::map<K, V> map) : Data(std::move(map)) {}
  const std::map<K, V>& ToDictionary() const { return Data; }

  // Fills the parallel lists from the map, in the map's order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(Data.size());
    values.reserve(Data.size());
    for (const auto& [k, v] : Data) {
      keys.push_back(k);
      values.push_back(v);
    }
  }
  // Rebuilds the map from the lists; pairs past the shorter list are dropped.
  // Returns false (and leaves the map empty) when a key occurs twice.
  bool OnAfterDeserialize() {
    Data.clear();
    const std::size_t n = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < n; ++i)
      if (!Data.emplace(keys[i], values[i]).second) {
        Data.clear();
        return false;
      }
    return true;
  }
};

template <class K, class V>
void to_json(nlohmann::json& j, const Serialization<K, V>& s) {
  Serialization<K, V> copy = s;
  copy.OnBeforeSerialize();
  j = nlohmann::json::object();
  j["keys"] = copy.keys;
  j["values"] = copy.values;
}

template <class K, class V>
void from_json(const nlohmann::json& j, Serialization<K, V>& s) {
  if (!j.is_object()) throw std::invalid_argument("a map record must be an object");
  auto list = [&j]<class E>(const char* name, std::vector<E>& out) {
    auto it = j.find(name);
    out = (it == j.end() || it->is_null()) ? std::vector<E>{} : it->template get<std::vector<E>>();
  };
  list("keys", s.keys);
  list("values", s.values);
  if (!s.OnAfterDeserialize()) throw std::invalid_argument("a map record holds a key twice");
}

}  // namespace Ostrel
