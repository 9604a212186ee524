/*
 * Turns JSON descriptions of behaviour trees into running ones. TreeAsset checks a description
 * once and Build then reads it without checking again, so a new node kind or field needs both
 * CheckNode and Build. Tree::Create builds the nodes, which keep their progress between ticks, and
 * binds each action to a task made by TaskRegistry; a tick walks down from the root and a Status
 * comes back up. Tasks share data through the tree's blackboard. TreeRunner drives one tree at a
 * time and puts off a replacement requested during a tick until that tick is over.
 */
#include "engine/bt/behaviour_tree.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/assets/data_folder.h"

namespace engine::bt {

using nlohmann::json;

const char* StatusName(Status s) {
  switch (s) {
    case Status::Running: return "Running";
    case Status::Success: return "Success";
    case Status::Failure: return "Failure";
  }
  return "?";
}

// ---- Params

const json* Params::Raw(std::string_view name) const {
  // A key holding JSON null is still found, so Has is true for it while the typed readers give
  // their default.
  if (!values_ || !values_->is_object()) return nullptr;
  auto it = values_->find(name);
  return it == values_->end() ? nullptr : &*it;
}
bool Params::Has(std::string_view name) const { return Raw(name) != nullptr; }
std::string Params::String(std::string_view name, std::string_view def) const {
  const json* v = Raw(name);
  if (v && v->is_string()) return v->get<std::string>();
  // Numbers are accepted where text is asked for: 5 reads as "5".
  if (v && v->is_number()) return v->dump();
  return std::string(def);
}
float Params::Number(std::string_view name, float def) const {
  const json* v = Raw(name);
  return v && v->is_number() ? v->get<float>() : def;
}
int Params::Int(std::string_view name, int def) const {
  const json* v = Raw(name);
  if (v && v->is_number_integer()) return v->get<int>();
  // A fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (v && v->is_number()) return static_cast<int>(v->get<double>());
  return def;
}
bool Params::Bool(std::string_view name, bool def) const {
  const json* v = Raw(name);
  if (v && v->is_boolean()) return v->get<bool>();
  if (v && v->is_number()) return v->get<double>() != 0;
  return def;
}
Vec2 Params::Vector2(std::string_view name, Vec2 def) const {
  const json* v = Raw(name);
  if (v && v->is_array() && v->size() >= 2 && (*v)[0].is_number() && (*v)[1].is_number())
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  return def;
}
Vec3 Params::Vector3(std::string_view name, Vec3 def) const {
  const json* v = Raw(name);
  if (v && v->is_array() && v->size() >= 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
    // Two elements are enough: [1, 2] reads as (1, 2, 0), with z from here and not from def.
    float z = v->size() >= 3 && (*v)[2].is_number() ? (*v)[2].get<float>() : 0;
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), z};
  }
  return def;
}

// ---- Tasks

Blackboard& ActionTask::blackboard() { return tree_->blackboard(); }
// tree_ is set by ActionNode::Bind after the factory has made the task, so inside a task's
// constructor there is no owner, the delta is 0 and blackboard() must not be called.
GameObject* ActionTask::owner() const { return tree_ ? tree_->owner() : nullptr; }
float ActionTask::deltaTime() const { return tree_ ? tree_->deltaTime() : 0; }

namespace {
// A static inside a function is created on first use, so tasks may register from static
// initialisers elsewhere, whatever their order.
std::unordered_map<std::string, TaskRegistry::Factory>& Factories() {
  static std::unordered_map<std::string, TaskRegistry::Factory> f;
  return f;
}
}  // namespace

// Registering a name again replaces its factory; trees already built keep their tasks. Task names
// are case-sensitive, unlike node types.
void TaskRegistry::Register(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }
bool TaskRegistry::Has(std::string_view name) { return Factories().count(std::string(name)) != 0; }
void TaskRegistry::Unregister(std::string_view name) { Factories().erase(std::string(name)); }
std::unique_ptr<ActionTask> TaskRegistry::Create(std::string_view name) {
  auto it = Factories().find(std::string(name));
  return it == Factories().end() || !it->second ? nullptr : it->second();
}

// ---- Asset checking

namespace {

// Thrown by the checks below and caught in FromJson, which joins path and reason into one message.
struct Fault {
  std::string where, what;
};

std::string Lower(std::string s) {
  // tolower is undefined for most negative values, which a plain char can hold, hence the unsigned
  // char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The type in lower case, so "Sequence" and "sequence" are the same. Empty means that the type is
// missing with no task to imply an action, or is not a string.
std::string KindOf(const json& node) {
  if (node.contains("type") && node["type"].is_string()) return Lower(node["type"].get<std::string>());
  if (!node.contains("type") && node.contains("task")) return "action";
  return {};
}

// Refuses unknown fields so that a misspelt one, such as "polcy", is reported instead of quietly
// leaving the default in force.
void CheckKeys(const json& node, const std::string& where, std::initializer_list<const char*> allowed) {
  for (const auto& item : node.items()) {
    const std::string& key = item.key();
    if (key == "type" || key == "name" || key == "comment") continue;
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
      throw Fault{where, "unknown field \"" + key + "\""};
  }
}

// Shared by CheckNode and Build so that both pick the same node. ChildPath must keep the same
// preference for "child", or messages would point to the wrong place.
const json& SingleChild(const json& node, const std::string& where) {
  if (node.contains("child")) {
    if (!node["child"].is_object()) throw Fault{where + ".child", "must be a node object"};
    return node["child"];
  }
  if (node.contains("children") && node["children"].is_array() && node["children"].size() == 1)
    return node["children"][0];
  throw Fault{where, "needs exactly one child (\"child\": {...})"};
}

std::string ChildPath(const json& node, const std::string& where) {
  return node.contains("child") ? where + ".child" : where + ".children[0]";
}

// Checks a node and what lies below it, throwing Fault at the first problem. The path in where
// grows on the way down, e.g. root.children[1].child.
void CheckNode(const json& node, const std::string& where, int depth) {
  // The root is depth 0, so 201 levels pass. The limit also bounds the recursion in Build,
  // CollectTasks and the nodes' Tick.
  if (depth > 200) throw Fault{where, "nests too deep"};
  if (!node.is_object()) throw Fault{where, "must be a node object"};
  // Must come before KindOf, whose empty result for a non-string type would be reported as a
  // missing one.
  if (node.contains("type") && !node["type"].is_string()) throw Fault{where + ".type", "must be a string"};
  const std::string kind = KindOf(node);
  if (kind.empty()) throw Fault{where, "has no \"type\""};
  if (kind == "sequence" || kind == "selector" || kind == "parallel") {
    CheckKeys(node, where, {"children", "policy"});
    if (!node.contains("children") || !node["children"].is_array() || node["children"].empty())
      throw Fault{where, "needs a non-empty \"children\" array"};
    if (node.contains("policy")) {
      if (kind != "parallel") throw Fault{where, "only a parallel takes a policy"};
      if (!node["policy"].is_string() || (node["policy"] != "all" && node["policy"] != "one"))
        throw Fault{where + ".policy", "must be \"all\" or \"one\""};
    }
    const json& ch = node["children"];
    for (size_t i = 0; i < ch.size(); ++i) CheckNode(ch[i], fmt::format("{}.children[{}]", where, i), depth + 1);
  } else if (kind == "inverter" || kind == "repeater") {
    CheckKeys(node, where, {"child", "children", "count", "untilFailure"});
    if (kind == "inverter" && (node.contains("count") || node.contains("untilFailure")))
      throw Fault{where, "an inverter takes only a child"};
    if (node.contains("count") && (!node["count"].is_number_integer() || node["count"].get<long long>() < 0))
      throw Fault{where + ".count", "must be a whole number >= 0"};
    if (node.contains("untilFailure") && !node["untilFailure"].is_boolean())
      throw Fault{where + ".untilFailure", "must be true or false"};
    CheckNode(SingleChild(node, where), ChildPath(node, where), depth + 1);
  } else if (kind == "wait") {
    CheckKeys(node, where, {"seconds", "unscaled"});
    if (!node.contains("seconds") || !node["seconds"].is_number() || node["seconds"].get<double>() < 0)
      throw Fault{where + ".seconds", "must be a number of seconds >= 0"};
    if (node.contains("unscaled") && !node["unscaled"].is_boolean())
      throw Fault{where + ".unscaled", "must be true or false"};
  } else if (kind == "action") {
    CheckKeys(node, where, {"task", "params"});
    if (!node.contains("task") || !node["task"].is_string() || node["task"].get<std::string>().empty())
      throw Fault{where, "an action needs a \"task\" name"};
    if (node.contains("params")) {
      const json& p = node["params"];
      if (!p.is_object()) throw Fault{where + ".params", "must be an object"};
      for (const auto& [key, v] : p.items()) {
        bool ok = v.is_string() || v.is_number() || v.is_boolean() || v.is_null();
        // An empty array passes, since all_of is true when there is nothing to test.
        if (v.is_array()) ok = std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
        if (!ok) throw Fault{where + ".params." + key, "must be a string, number, true/false or [numbers]"};
      }
    }
  } else {
    throw Fault{where, "unknown node type \"" + node["type"].get<std::string>() + "\""};
  }
}

// Needs a checked node, as it reads "task" without testing for it. The set drops repeats and sorts
// the names.
void CollectTasks(const json& node, std::set<std::string>& out) {
  if (KindOf(node) == "action") out.insert(node["task"].get<std::string>());
  if (node.contains("children"))
    for (const auto& c : node["children"]) CollectTasks(c, out);
  if (node.contains("child")) CollectTasks(node["child"], out);
}

}  // namespace

// The asset is made only after the checks pass, so code holding one can rely on its structure. The
// first Fault becomes the error text and a null result.
std::shared_ptr<const TreeAsset> TreeAsset::FromJson(const json& j, std::string name, std::string* error) {
  try {
    if (!j.is_object()) throw Fault{"(top)", "must be an object with a \"root\" node"};
    for (const auto& [key, v] : j.items())
      if (key != "name" && key != "root" && key != "variables" && key != "comment")
        throw Fault{"(top)", "unknown field \"" + key + "\""};
    if (!j.contains("root")) throw Fault{"(top)", "has no \"root\" node"};
    CheckNode(j["root"], "root", 0);
    if (j.contains("variables") && !j["variables"].is_object())
      throw Fault{"variables", "must be an object of name to initial value"};
  } catch (const Fault& f) {
    if (error) *error = fmt::format("behaviour tree {}: {}: {}", name, f.where, f.what);
    return nullptr;
  }
  auto asset = std::make_shared<TreeAsset>();
  asset->name_ = std::move(name);
  asset->root_ = j["root"];
  asset->variables_ = j.contains("variables") ? j["variables"] : json::object();
  return asset;
}

std::shared_ptr<const TreeAsset> TreeAsset::Parse(std::string_view text, std::string name, std::string* error) {
  try {
    // name is copied, not moved, because the handler below still needs it.
    return FromJson(json::parse(text), name, error);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1, so byte 5 becomes offset 4; the test keeps 0 from wrapping
    // round in unsigned arithmetic.
    TextPosition at = PositionOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    if (error) *error = fmt::format("behaviour tree {}:{}:{}: not valid JSON", name, at.line, at.column);
    return nullptr;
  }
}

std::shared_ptr<const TreeAsset> TreeAsset::Load(std::string_view name) {
  const std::string relative = "BehaviourTrees/" + std::string(name) + ".json";
  if (!DataFolder::Exists(relative)) {
    log::Errorf("Behaviour tree {} not found ({})", name, DataFolder::PathOf(relative));
    return nullptr;
  }
  auto text = DataFolder::ReadText(relative);
  if (!text) return nullptr;
  std::string error;
  auto asset = Parse(*text, std::string(name), &error);
  if (!asset) log::Errorf("{} ({})", error, DataFolder::PathOf(relative));
  return asset;
}

std::vector<std::string> TreeAsset::TaskNames() const {
  std::set<std::string> names;
  CollectTasks(root_, names);
  return {names.begin(), names.end()};
}

std::vector<std::string> TreeAsset::MissingTasks() const {
  std::vector<std::string> out;
  for (auto& n : TaskNames())
    if (!TaskRegistry::Has(n)) out.push_back(n);
  return out;
}

// ---- Runtime nodes

struct Node {
  virtual ~Node() = default;
  virtual Status Tick(Tree& tree) = 0;
  // Cuts a running node short; it starts afresh when reached again.
  virtual void Abort() {}
};

namespace {

struct Composite : Node {
  std::vector<std::unique_ptr<Node>> children;
  // The child to tick next in a sequence or selector. It survives a Running result, so the next
  // tick resumes there.
  size_t index = 0;
  void Abort() override {
    for (auto& c : children) c->Abort();
    index = 0;
  }
};

// Children that succeed at once are passed within one tick. With children A, B, C and B running,
// the next tick starts at B and A is not run again. Either final result puts index back to 0 for a
// fresh run.
struct Sequence final : Composite {
  Status Tick(Tree& tree) override {
    while (index < children.size()) {
      Status s = children[index]->Tick(tree);
      if (s == Status::Running) return s;
      if (s == Status::Failure) {
        index = 0;
        return s;
      }
      ++index;
    }
    index = 0;
    return Status::Success;
  }
};

// The mirror of Sequence: a failure moves on to the next child and the first success ends it.
// Children that failed before the running one are not tried again in the same run.
struct Selector final : Composite {
  Status Tick(Tree& tree) override {
    while (index < children.size()) {
      Status s = children[index]->Tick(tree);
      if (s == Status::Running) return s;
      if (s == Status::Success) {
        index = 0;
        return s;
      }
      ++index;
    }
    index = 0;
    return Status::Failure;
  }
};

// Keeps a result per child, so a finished one is not ticked again while others run. With Success,
// Running, Failure, the "all" policy gives Failure and "one" gives Success; either way the running
// child is aborted.
struct Parallel final : Composite {
  bool requireOne = false;
  std::vector<Status> results;
  Status Tick(Tree& tree) override {
    // Fills in Running on the first tick only; later the size already matches and the stored
    // results stay.
    results.resize(children.size(), Status::Running);
    int successes = 0, failures = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      if (results[i] == Status::Running) results[i] = children[i]->Tick(tree);
      // Counted anew each tick from the stored results. The loop does not stop early, so later
      // children get their tick even when an earlier one has decided the outcome.
      successes += results[i] == Status::Success;
      failures += results[i] == Status::Failure;
    }
    const int n = static_cast<int>(children.size());
    Status out = Status::Running;
    if (requireOne) {
      if (successes > 0) out = Status::Success;
      else if (failures == n) out = Status::Failure;
    } else {
      if (failures > 0) out = Status::Failure;
      else if (successes == n) out = Status::Success;
    }
    if (out != Status::Running) Finish();
    return out;
  }
  void Finish() {
    for (size_t i = 0; i < children.size(); ++i)
      if (results[i] == Status::Running) children[i]->Abort();
    results.assign(children.size(), Status::Running);
  }
  void Abort() override {
    Finish();
    Composite::Abort();
  }
};

struct Inverter final : Node {
  std::unique_ptr<Node> child;
  Status Tick(Tree& tree) override {
    Status s = child->Tick(tree);
    if (s == Status::Success) return Status::Failure;
    if (s == Status::Failure) return Status::Success;
    return s;
  }
  void Abort() override { child->Abort(); }
};

// Counts the child's successes: with count 3 and a child that succeeds at once, two ticks give
// Running and the third Success. A child's failure ends it even with count 0, as Success under
// untilFailure and as Failure otherwise.
struct Repeater final : Node {
  std::unique_ptr<Node> child;
  long long count = 0;  // 0: forever
  bool untilFailure = false;
  long long done = 0;
  // At most one pass of the child per tick, so instant children never spin.
  Status Tick(Tree& tree) override {
    Status s = child->Tick(tree);
    if (s == Status::Running) return s;
    if (s == Status::Failure) {
      done = 0;
      return untilFailure ? Status::Success : Status::Failure;
    }
    ++done;
    if (count > 0 && done >= count) {
      done = 0;
      return Status::Success;
    }
    return Status::Running;
  }
  void Abort() override {
    child->Abort();
    done = 0;
  }
};

// The tick that reaches the node already adds its delta. Waiting 0.5 in ticks of 0.2 adds up 0.2,
// 0.4, 0.6 and succeeds on the third; the extra 0.1 is not carried over.
struct Wait final : Node {
  float seconds = 0;
  bool unscaled = false;
  float elapsed = 0;
  Status Tick(Tree& tree) override {
    elapsed += unscaled ? tree.unscaledDeltaTime() : tree.deltaTime();
    // The margin absorbs float rounding in the sum, which could otherwise cost one more tick.
    if (elapsed + 1e-6f >= seconds) {
      elapsed = 0;
      return Status::Success;
    }
    return Status::Running;
  }
  void Abort() override { elapsed = 0; }
};

}  // namespace

// Stands outside the unnamed namespace because ActionTask's friend declaration names
// engine::bt::ActionNode. Build is no friend, so it sets the task's private fields through Bind.
struct ActionNode final : Node {
  static void Bind(ActionTask& t, Tree* tree, std::string name, Params params) {
    t.tree_ = tree;
    t.name_ = std::move(name);
    t.params_ = params;
  }
  std::unique_ptr<ActionTask> task;
  bool started = false;
  Status Tick(Tree& tree) override {
    // Running also keeps a surrounding sequence from moving on: if its first task asks for a new
    // tree and succeeds, the second stops here unstarted and later gets no OnAbort.
    if (tree.stopping()) return Status::Running;  // being replaced: start nothing new
    if (!started) {
      started = true;
      task->OnStart();
    }
    Status s = task->OnUpdate();
    if (s != Status::Running) {
      // Cleared before OnEnd, so an abort arriving from there does not call OnAbort for the same
      // run.
      started = false;
      task->OnEnd(s);
    }
    return s;
  }
  void Abort() override {
    // Composites abort their children without knowing which are active, so an idle task must
    // ignore it.
    if (!started) return;
    started = false;
    task->OnAbort();
  }
};

namespace {

// Relies on CheckNode having passed j. It fails only when the registry cannot make a task: error
// then names that node's path, and null travels up while the parts already built are freed.
std::unique_ptr<Node> Build(const json& j, Tree* tree, const std::string& where, std::string& error) {
  const std::string kind = KindOf(j);
  auto buildChildren = [&](Composite& c) -> bool {
    const json& ch = j["children"];
    for (size_t i = 0; i < ch.size(); ++i) {
      auto n = Build(ch[i], tree, fmt::format("{}.children[{}]", where, i), error);
      if (!n) return false;
      c.children.push_back(std::move(n));
    }
    return true;
  };
  if (kind == "sequence" || kind == "selector" || kind == "parallel") {
    std::unique_ptr<Composite> c;
    if (kind == "sequence") c = std::make_unique<Sequence>();
    else if (kind == "selector") c = std::make_unique<Selector>();
    else {
      auto p = std::make_unique<Parallel>();
      p->requireOne = j.value("policy", std::string("all")) == "one";
      c = std::move(p);
    }
    if (!buildChildren(*c)) return nullptr;
    return c;
  }
  if (kind == "inverter" || kind == "repeater") {
    auto child = Build(SingleChild(j, where), tree, ChildPath(j, where), error);
    if (!child) return nullptr;
    if (kind == "inverter") {
      auto n = std::make_unique<Inverter>();
      n->child = std::move(child);
      return n;
    }
    auto n = std::make_unique<Repeater>();
    n->child = std::move(child);
    n->count = j.value("count", 0LL);
    n->untilFailure = j.value("untilFailure", false);
    return n;
  }
  if (kind == "wait") {
    auto n = std::make_unique<Wait>();
    n->seconds = j["seconds"].get<float>();
    n->unscaled = j.value("unscaled", false);
    return n;
  }
  // Only an action can get here, as CheckNode lets no other kind through.
  const std::string name = j["task"].get<std::string>();
  auto task = TaskRegistry::Create(name);
  if (!task) {
    error = fmt::format("{}: task \"{}\" is not registered", where, name);
    return nullptr;
  }
  // Params points into the asset's JSON and the task points to the tree. Both stay valid because
  // the tree holds the asset and owns the nodes.
  ActionNode::Bind(*task, tree, name, Params(j.contains("params") ? &j["params"] : nullptr));
  auto n = std::make_unique<ActionNode>();
  n->task = std::move(task);
  return n;
}

}  // namespace

// Defined here because deleting the unique_ptr<Node> needs the full Node type, which the header
// only declares.
Tree::~Tree() = default;

std::unique_ptr<Tree> Tree::Create(std::shared_ptr<const TreeAsset> asset, GameObject* owner, std::string* error) {
  if (!asset) {
    if (error) *error = "no behaviour tree";
    return nullptr;
  }
  // make_unique cannot reach the private constructor. The tree must exist before Build, since each
  // task keeps its address.
  std::unique_ptr<Tree> tree(new Tree());
  tree->asset_ = asset;
  tree->owner_ = owner;
  std::string why;
  tree->root_ = Build(asset->root(), tree.get(), "root", why);
  if (!tree->root_) {
    std::string msg = fmt::format("behaviour tree {}: {}", asset->name(), why);
    log::Error(msg);
    if (error) *error = msg;
    return nullptr;
  }
  // Values are stored as nlohmann::json, so a task reads an initial one with Get<nlohmann::json>;
  // Get<float> would give null.
  for (const auto& [key, value] : asset->variables().items()) tree->blackboard_.Set(key, value);
  return tree;
}

Status Tree::Tick(float dt, float unscaledDt) {
  if (status_ != Status::Running) return status_;
  dt_ = dt;
  unscaledDt_ = unscaledDt;
  status_ = root_->Tick(*this);
  return status_;
}

// The blackboard stays as the last run left it; the asset's initial variables are not set again.
void Tree::Restart() {
  root_->Abort();
  status_ = Status::Running;
}

// Failure counts as finished, so later ticks return it without touching the nodes until Restart.
void Tree::Abort() {
  root_->Abort();
  status_ = Status::Failure;
}

// ---- Runner

bool TreeRunner::SetTree(std::shared_ptr<const TreeAsset> asset) {
  if (ticking_) {
    // Asked from inside a task of the running tree: the rest of this tick
    // starts nothing, and the swap happens once it is over.
    if (tree_) tree_->set_stopping(true);
    // A later request in the same tick replaces this one. hasPending_ is separate because a null
    // asset is a request too, leaving the runner without a tree. True here means only that an
    // asset was given; unregistered tasks show up at the swap.
    pending_ = std::move(asset);
    hasPending_ = true;
    return pending_ != nullptr;
  }
  // The old tree goes before the new one is built, so a failed build leaves the runner with no
  // tree.
  Stop();
  if (!asset) return false;
  tree_ = Tree::Create(std::move(asset), gameObject());
  return tree_ != nullptr;
}

Status TreeRunner::Tick() {
  if (!tree_) return Status::Failure;
  // The tick that finishes a tree returns its result; with restartWhenComplete the next call
  // restarts it and ticks it straight away.
  if (tree_->finished()) {
    if (!restartWhenComplete) return tree_->status();
    tree_->Restart();
  }
  ticking_ = true;
  Status s = tree_->Tick(Time::deltaTime(), Time::unscaledDeltaTime());
  ticking_ = false;
  // ticking_ must be false by now, or SetTree would only queue the request again. The new tree
  // gets its first tick on the next call, so this one returns Running, or Failure when no tree
  // could be set.
  if (hasPending_) {
    hasPending_ = false;
    SetTree(std::move(pending_));
    pending_.reset();
    return status();
  }
  return s;
}

void TreeRunner::Stop() {
  // Tasks still running get their OnAbort here, before the tree and its nodes are destroyed.
  if (tree_ && !tree_->finished()) tree_->Abort();
  tree_.reset();
}

void TreeRunner::Update() {
  if (!manualTick) Tick();
}

void TreeRunner::OnDestroy() { Stop(); }

}  // namespace engine::bt
