#include <map>

#include "engine/store/store_backend.h"

namespace engine {
namespace {

// Keeps a committed copy, so that it behaves like the file (all or nothing)
// without touching the disk.
class MemoryBackend final : public StoreBackend {
 public:
  bool Commit(bool clearAll, const std::vector<Change>& changes, std::string&) override {
    if (clearAll) rows_.clear();
    for (const Change& c : changes) {
      if (c.value) rows_.insert_or_assign(std::string(c.key), *c.value);
      else rows_.erase(std::string(c.key));
    }
    return true;
  }
  bool IsFile() const override { return false; }
  bool Checkpoint(std::string&) override { return true; }
  void StartCheckpoint() override {}
  int LogPages() const override { return 0; }
  std::string Pragma(std::string_view) const override { return {}; }

 private:
  std::map<std::string, StoreValue, std::less<>> rows_;
};

}  // namespace

std::unique_ptr<StoreBackend> MakeMemoryStoreBackend() { return std::make_unique<MemoryBackend>(); }

}  // namespace engine
