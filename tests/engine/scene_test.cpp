#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/scene/scene.h"

TEST(SceneSmoke, CreatesAndDestroys) {
  auto& app = engine::App::Get();
  app.Reset();
  auto* go = engine::GameObject::Create("a");
  engine::Weak<engine::GameObject> w(go);
  engine::Scene::Destroy(go);
  EXPECT_TRUE(w.Alive());
  app.Tick(0.016f);
  EXPECT_FALSE(w.Alive());
}
