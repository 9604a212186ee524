#pragma once
// Owner of every GameObject. Runs the component hooks each frame and carries
// out deferred destruction at the end of the frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

class Scene {
 public:
  static Scene& Get();

  // Root objects in sibling order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The first active object of that name, searched depth-first from the roots.
  GameObject* FindActive(std::string_view name) const;
  size_t ObjectCount() const { return objects_.size(); }

  // Destroyed at the end of the frame: hooks still see the object until then.
  static void Destroy(GameObject* obj);
  static void Destroy(Component* c);
  // Immediate destruction; for teardown and tests only.
  static void DestroyImmediate(GameObject* obj);

  // Called by the frame loop.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();
  // Tears everything down (tests and quit).
  void Clear();
  // Components the Update or the LateUpdate phase visits: started, active
  // and enabled, of a kind that has the hook.
  size_t ListedCount(FramePhase phase) const;

 private:
  friend class GameObject;
  friend class Component;
  Scene() = default;
  void Register(GameObject* go, std::unique_ptr<GameObject> owned);
  void RegisterComponent(Component* c);
  // Puts c on the phase lists its state calls for and takes it off the others.
  void Relist(Component* c);
  void Unlist(Component* c);
  void ActuallyDestroy(GameObject* go);
  void RunDestroyHooks(GameObject* go);
  void FreeTree(GameObject* go);
  void ActuallyDestroy(Component* c);
  void ForgetPendingStart(Component* c);
  std::vector<GameObject*>& SiblingsOf(GameObject* parent) { return parent ? parent->childList_ : roots_; }

  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // The components one phase visits, in creation order. An entry taken off
  // keeps its serial (and the order) until the end of the frame compacts it.
  struct PhaseList {
    struct Entry {
      std::uint64_t serial;
      Component* component;  // null once taken off
    };
    std::vector<Entry> entries;
    size_t cursor = SIZE_MAX;  // the entry being visited while the phase runs
    size_t holes = 0;
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
  };
  void Run(PhaseList& list, void (Component::*hook)());
  PhaseList updates_, lateUpdates_;
  std::vector<Component*> pendingStart_;  // null where one was destroyed before its start
  std::vector<Weak<GameObject>> destroyQueue_;
  std::vector<Weak<Component>> componentDestroyQueue_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
