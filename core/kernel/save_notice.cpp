#include "core/kernel/save_notice.h"

#include <fmt/format.h>

#include <filesystem>

#include "core/format/util_extension.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Ostrel {

namespace {

using namespace engine::ui;
using engine::Color;

engine::Weak<engine::GameObject>& Shown() {
  static engine::Weak<engine::GameObject> shown;
  return shown;
}

Text* AddText(engine::GameObject* parent, const char* name, const std::string& text, engine::Vec2 pos,
              engine::Vec2 size, float fontSize) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->Place({0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<Text>();
  t->set_supportRichText(false);  // a folder name is shown as it is
  t->set_text(text);
  t->set_fontSize(fontSize);
  t->set_resizeTextForBestFit(true);
  t->set_resizeTextMinSize(20);
  t->set_resizeTextMaxSize(fontSize);
  t->set_alignment(TextAnchor::MiddleCenter);
  t->set_color(Color::White());
  t->set_raycastTarget(false);
  return t;
}

}  // namespace

std::string SaveNotice::Folder(const engine::Store::SaveProblem& problem) {
  return std::filesystem::path(problem.path).parent_path().string();
}

std::string SaveNotice::Title() { return UtilExtension::AsLocalization("进度无法保存"); }

std::string SaveNotice::Body(const engine::Store::SaveProblem& problem) {
  return fmt::format("{}\n\n{}{}\n\n{}{}", UtilExtension::AsLocalization("本次游戏的进度不会被保留。"),
                     UtilExtension::AsLocalization("原因："), problem.reason,
                     UtilExtension::AsLocalization("存档文件夹："), Folder(problem));
}

std::string SaveNotice::ConsoleLine(const engine::Store::SaveProblem& problem) {
  return fmt::format("ostrel: progress will not be saved: {} (save folder {})", problem.reason, Folder(problem));
}

void SaveNotice::Install() {
  engine::Store::Get().SetProblemListener([] {
    if (const auto& p = engine::Store::Get().Problem()) Show(*p);
  });
  if (const auto& p = engine::Store::Get().Problem()) Show(*p);
}

void SaveNotice::Uninstall() {
  engine::Store::Get().SetProblemListener(nullptr);
  if (engine::GameObject* go = Current()) engine::Scene::Destroy(go);
  Shown().Reset();
}

engine::GameObject* SaveNotice::Current() {
  engine::GameObject* go = Shown().Get();
  return go && !go->IsDestroying() ? go : nullptr;
}

void SaveNotice::Show(const engine::Store::SaveProblem& problem) {
  engine::log::Warningf("{}", ConsoleLine(problem));
  if (engine::GameObject* old = Current()) engine::Scene::Destroy(old);
  engine::GameObject* root = engine::GameObject::Create("SaveNotice");
  root->AddComponent<Canvas>()->set_sortingOrder(kSortingOrder);
  // Modal: the player reads it before going on.
  engine::GameObject* shade = engine::GameObject::Create("Shade", root);
  shade->transform()->Stretch();
  shade->AddComponent<Image>()->set_color({0, 0, 0, 0.6f});
  engine::GameObject* panel = engine::GameObject::Create("Panel", root);
  panel->transform()->Place({0.5f, 0.5f}, {0, 0}, {900, 760});
  panel->AddComponent<Image>()->set_color({0.42f, 0.16f, 0.14f, 1});
  AddText(panel, "Title", Title(), {0, 290}, {840, 90}, 56)->set_bold(true);
  AddText(panel, "Body", Body(problem), {0, 30}, {840, 400}, 36);
  engine::GameObject* close = engine::GameObject::Create("Close", panel);
  close->transform()->Place({0.5f, 0.5f}, {0, -280}, {340, 110});
  close->AddComponent<Image>()->set_color({0.3f, 0.3f, 0.34f, 1});
  engine::Weak<engine::GameObject> weak = root;
  close->AddComponent<Button>()->onClick().AddListener([weak] {
    if (engine::GameObject* r = weak.Get()) engine::Scene::Destroy(r);
  });
  AddText(close, "Label", UtilExtension::AsLocalization("知道了"), {0, 0}, {340, 110}, 44);
  Shown() = root;
}

}  // namespace Ostrel
