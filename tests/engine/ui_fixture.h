#pragma once
// A fresh scene with one root canvas at the reference resolution, and helpers
// to build widgets and tap them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Install();
    App::Get().Reset();
    Canvas::SetScreenSize({1080, 1920});
    root = GameObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
  }
  void TearDown() override { App::Get().Reset(); }

 public:
  // A rectangle centred at a canvas point (world units, y up) of the given size.
  static GameObject* Box(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->Place({0, 0}, centre, size);
    return go;
  }
  // Same, as a child placed relative to its parent's centre.
  static GameObject* Child(const std::string& name, GameObject* parent, Vec2 offset, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->Place({0.5f, 0.5f}, offset, size);
    return go;
  }
  static Image* AddImage(GameObject* go) { return go->AddComponent<Image>(); }

  static void Frame(int n = 1) { App::Get().StepFrames(n); }
  // Input position of a world point of the root canvas.
  static Vec2 At(Vec2 world) { return {world.x, 1920 - world.y}; }
  static void Tap(Vec2 world) {
    EventSystem::Get().Click(At(world));
    Frame();
  }
  static void TapObject(GameObject* go) {
    EventSystem::Get().Click(EventSystem::CanvasPositionOf(go->transform()));
    Frame();
  }


 protected:
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace uitest
