#pragma once
// The action tasks the guide trees are built from, and the only actions a
// guide's finger may invoke: an explicit list of (class, method) pairs, each
// finding its component on the target or one of its ancestors.
#include <span>
#include <string_view>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Ostrel {

struct GuideAction {
  std::string_view className;
  std::string_view apiName;
  engine::Component* (*find)(engine::GameObject* target);
  void (*invoke)(engine::Component* component);
};

// Null when the pair is not on the list.
const GuideAction* FindGuideAction(std::string_view className, std::string_view apiName);
bool IsGuideClass(std::string_view className);
std::span<const GuideAction> GuideActions();

// The task names, as the trees use them.
std::span<const std::string_view> GuideTaskNames();
// Registers every guide task with the behaviour-tree runtime (once).
void RegisterGuideTasks();

// Draw order that lifts a guide's target above the finger's mask.
inline constexpr int kLiftedSortingOrder = 550;

}  // namespace Ostrel
