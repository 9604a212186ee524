#pragma once
// The key-value preference store: int, float and string values under string
// keys. Reads come from an in-memory mirror; the writes of one frame are one
// transaction, committed at the end of the frame (and at once on Flush).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StoreBackend;  // SQLite file or memory (tests)

class Store {
 public:
  enum class Kind { None, Int, Float, String };

  // The process-wide store. Starts in memory; OpenFile moves it onto a file.
  static Store& Get();

  // Opens (or creates) the SQLite store at path. A file that is not a valid
  // store is moved aside, reported with the new name, and a fresh store
  // starts; returns false only when no store at all could be opened (the
  // store then stays in memory).
  bool OpenFile(const std::string& path);
  // Drops the file and starts an empty in-memory store (tests). Pending
  // writes are committed to the old backend first.
  void UseMemory();
  bool IsFile() const;
  // The open file; empty in memory.
  const std::string& Path() const;

  bool HasKey(std::string_view key) const;
  Kind KindOf(std::string_view key) const;
  // A value stored under another kind reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The stored string without a copy, or null (absent or not a string). Valid
  // until the next write to the store.
  const std::string* FindString(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits the pending writes as one transaction (the frame loop calls it
  // at the end of every frame; quit calls it too).
  void Flush();
  size_t PendingWrites() const;
  size_t Size() const;
  // Every key, sorted (developer tools).
  std::vector<std::string> Keys() const;

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

 private:
  Store();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
