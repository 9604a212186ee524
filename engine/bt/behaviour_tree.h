#pragma once
// Behaviour trees: a tree asset (JSON) of sequence, selector, parallel,
// inverter, repeater and wait nodes over action tasks that the game
// registers by name. A runner component ticks its tree every frame.
//
// Asset form:
//   {"name": "ShopSystem",
//    "variables": {"targetObj": null},
//    "root": {"type": "sequence", "children": [
//       {"type": "action", "task": "GuideStart", "params": {"GuideID": "ShopSystem"}},
//       {"type": "wait", "seconds": 0.5},
//       {"type": "repeater", "count": 3, "child": {"task": "SetTrue", "params": {"Key": "a"}}}]}}
// A node with "task" and no "type" is an action. Parallel takes "policy":
// "all" (default: succeeds when all succeed, fails at the first failure) or
// "one" (succeeds at the first success, fails when all fail). Repeater takes
// "count" (0 or absent: forever) and "untilFailure". Wait takes "seconds"
// and "unscaled".
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace engine::bt {

enum class Status { Running, Success, Failure };
const char* StatusName(Status s);

// Typed reading of a task's parameters; a missing or mistyped one gives the default.
class Params {
 public:
  Params() = default;
  explicit Params(const nlohmann::json* values) : values_(values) {}
  bool Has(std::string_view name) const;
  std::string String(std::string_view name, std::string_view def = {}) const;
  float Number(std::string_view name, float def = 0) const;
  int Int(std::string_view name, int def = 0) const;
  bool Bool(std::string_view name, bool def = false) const;
  Vec2 Vector2(std::string_view name, Vec2 def = {}) const;
  Vec3 Vector3(std::string_view name, Vec3 def = {}) const;
  const nlohmann::json* Raw(std::string_view name) const;

 private:
  const nlohmann::json* values_ = nullptr;
};

// Variables shared by the tasks of one tree (e.g. "targetObj").
class Blackboard {
 public:
  void Set(const std::string& name, std::any value) { values_[name] = std::move(value); }
  bool Has(std::string_view name) const { return values_.find(std::string(name)) != values_.end(); }
  // Null when absent or of another type.
  template <class T>
  T* Get(std::string_view name) {
    auto it = values_.find(std::string(name));
    return it == values_.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  template <class T>
  T GetOr(std::string_view name, T def) {
    T* v = Get<T>(name);
    return v ? *v : def;
  }
  void Erase(std::string_view name) { values_.erase(std::string(name)); }
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, std::any> values_;
};

class Tree;

// The game's own work: OnStart once when the tree reaches the task, then
// OnUpdate on that tick and every later one until it stops running. OnEnd
// follows Success or Failure; OnAbort runs instead when a parallel or a
// new tree cuts it short.
class ActionTask {
 public:
  virtual ~ActionTask() = default;
  virtual void OnStart() {}
  virtual Status OnUpdate() = 0;
  virtual void OnEnd(Status) {}
  virtual void OnAbort() {}

  const Params& params() const { return params_; }
  Blackboard& blackboard();
  // The object of the runner (null for a tree ticked on its own).
  GameObject* owner() const;
  float deltaTime() const;
  const std::string& taskName() const { return name_; }

 private:
  friend class Tree;
  friend struct ActionNode;
  Params params_;
  Tree* tree_ = nullptr;
  std::string name_;
};

// Task factories by name; the game registers its tasks once at start.
class TaskRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ActionTask>()>;
  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  static bool Has(std::string_view name);
  static std::unique_ptr<ActionTask> Create(std::string_view name);
  static void Unregister(std::string_view name);
};

// A checked tree description, shared by every run of it.
class TreeAsset {
 public:
  // Checks the structure; on a fault returns null and names the node path
  // and the reason in *error (e.g. `root.children[1]: unknown node type "loop"`).
  static std::shared_ptr<const TreeAsset> Parse(std::string_view text, std::string name, std::string* error);
  static std::shared_ptr<const TreeAsset> FromJson(const nlohmann::json& json, std::string name, std::string* error);
  // <data folder>/BehaviourTrees/<name>.json; null (with the error logged) when missing or malformed.
  static std::shared_ptr<const TreeAsset> Load(std::string_view name);

  const std::string& name() const { return name_; }
  const nlohmann::json& root() const { return root_; }
  const nlohmann::json& variables() const { return variables_; }
  // Names of every task the tree uses, and those not registered now.
  std::vector<std::string> TaskNames() const;
  std::vector<std::string> MissingTasks() const;

 private:
  std::string name_;
  nlohmann::json root_;
  nlohmann::json variables_;
};

struct Node;

// One run of a tree asset.
class Tree {
 public:
  // Fails (returns null, error logged and in *error) when a task is not registered.
  static std::unique_ptr<Tree> Create(std::shared_ptr<const TreeAsset> asset, GameObject* owner = nullptr,
                                      std::string* error = nullptr);
  ~Tree();

  // One tick of dt seconds (scaled) and unscaledDt (real). A finished tree
  // keeps its result until Restart.
  Status Tick(float dt, float unscaledDt);
  Status Tick(float dt) { return Tick(dt, dt); }
  Status status() const { return status_; }
  bool finished() const { return status_ != Status::Running; }
  void Restart();
  // Aborts what runs (OnAbort) and stops.
  void Abort();

  Blackboard& blackboard() { return blackboard_; }
  GameObject* owner() const { return owner_.Get(); }
  const TreeAsset& asset() const { return *asset_; }
  float deltaTime() const { return dt_; }
  float unscaledDeltaTime() const { return unscaledDt_; }
  // Set while the tree is being replaced from inside its own tick.
  bool stopping() const { return stopping_; }
  void set_stopping(bool s) { stopping_ = s; }

 private:
  Tree() = default;
  std::shared_ptr<const TreeAsset> asset_;
  std::unique_ptr<Node> root_;
  Blackboard blackboard_;
  Weak<GameObject> owner_;
  Status status_ = Status::Running;
  float dt_ = 0, unscaledDt_ = 0;
  bool stopping_ = false;
};

// Runs a tree on its object, one tick each frame in Update.
class TreeRunner : public Component {
 public:
  // Replaces the tree (the old one is aborted) and starts the new one.
  // Returns false when the tree cannot run (null asset or missing tasks).
  bool SetTree(std::shared_ptr<const TreeAsset> asset);
  bool SetTree(std::string_view name) { return SetTree(TreeAsset::Load(name)); }
  Tree* tree() { return tree_.get(); }
  // Running while a tree runs; the result once it finished; Failure with no tree.
  Status status() const { return tree_ ? tree_->status() : Status::Failure; }
  // Starts again when the tree finishes.
  bool restartWhenComplete = false;
  // Tick by hand instead of in Update.
  bool manualTick = false;
  Status Tick();
  void Stop();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Tree> tree_;
  bool ticking_ = false;
  bool hasPending_ = false;
  std::shared_ptr<const TreeAsset> pending_;
};

}  // namespace engine::bt
