/*
 * Tells the player, in a modal panel and one log line, that progress cannot be saved or that an
 * unreadable save was set aside. Install listens for later problems and then shows what the store
 * already holds. Both paths turn the store's record into a title, a body and a console line and
 * hand them to Show, which replaces a notice still on screen. A weak reference remembers that
 * notice, so Uninstall can remove it.
 */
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

engine::Weak<engine::GameObject>& Shown() {
  // Weak, because the Close button destroys the notice without clearing this slot.
  static engine::Weak<engine::GameObject> shown;
  return shown;
}

engine::ui::Text* AddText(engine::GameObject* parent, const char* name, const std::string& text, engine::Vec2 pos,
                          engine::Vec2 size, float fontSize) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->Place({0.5f, 0.5f}, pos, size);
  auto* t = go->AddComponent<engine::ui::Text>();
  t->set_supportRichText(false);  // a folder name is shown as it is
  t->set_text(text);
  t->set_fontSize(fontSize);
  t->set_resizeTextForBestFit(true);
  t->set_resizeTextMinSize(20);
  // The requested size is the upper limit: best fit may shrink a long text, such as a deep path,
  // down to 20.
  t->set_resizeTextMaxSize(fontSize);
  t->set_alignment(engine::ui::TextAnchor::MiddleCenter);
  t->set_color(engine::Color::White());
  t->set_raycastTarget(false);
  return t;
}

}  // namespace

std::string SaveNotice::Folder(const engine::Store::SaveProblem& problem) {
  // "/saves/a.dat" gives "/saves"; a bare file name gives an empty text.
  return std::filesystem::path(problem.path).parent_path().string();
}

std::string SaveNotice::Title(const engine::Store::SaveProblem& problem) {
  return UtilExtension::AsLocalization(problem.newerVersion ? "存档来自更新的版本" : "进度无法保存");
}

std::string SaveNotice::Body(const engine::Store::SaveProblem& problem) {
  // A newer save is named by its full path, and its reason appears only in the console line. Other
  // problems show the reason and the folder.
  if (problem.newerVersion)
    return fmt::format("{}\n\n{}{}",
                       UtilExtension::AsLocalization(
                           "这个存档是由更新版本的游戏写入的。它保持原样，不会被改动；本次游戏的进度不会被保留。"),
                       UtilExtension::AsLocalization("存档文件："), problem.path);
  return fmt::format("{}\n\n{}{}\n\n{}{}", UtilExtension::AsLocalization("本次游戏的进度不会被保留。"),
                     UtilExtension::AsLocalization("原因："), problem.reason,
                     UtilExtension::AsLocalization("存档文件夹："), Folder(problem));
}

std::string SaveNotice::Title(const engine::Store::SetAsideSave&) {
  return UtilExtension::AsLocalization("存档无法读取");
}

std::string SaveNotice::Body(const engine::Store::SetAsideSave& save) {
  return fmt::format(
      "{}\n\n{}{}\n\n{}{}", UtilExtension::AsLocalization("存档无法读取，已被移到一旁，新的游戏已经开始。"),
      UtilExtension::AsLocalization("原因："), save.reason, UtilExtension::AsLocalization("原来的存档："), save.aside);
}

// The console lines do not pass through AsLocalization, so they read the same in every language.
std::string SaveNotice::ConsoleLine(const engine::Store::SaveProblem& problem) {
  if (problem.newerVersion)
    return fmt::format("ostrel: the save {} was written by a newer version of the game ({}); it is left as it is and "
                       "progress will not be saved",
                       problem.path, problem.reason);
  return fmt::format("ostrel: progress will not be saved: {} (save folder {})", problem.reason, Folder(problem));
}

std::string SaveNotice::ConsoleLine(const engine::Store::SetAsideSave& save) {
  return fmt::format("ostrel: the save could not be read ({}); it was moved to {} and a new game started", save.reason,
                     save.aside);
}

// A save that cannot be kept matters more than one that was set aside (both
// happen when the fresh save cannot be created either).
void SaveNotice::ShowCurrent() {
  const engine::Store& store = engine::Store::Get();
  if (const auto& p = store.Problem()) Show(Title(*p), Body(*p), ConsoleLine(*p));
  else if (const auto& a = store.SetAside()) Show(Title(*a), Body(*a), ConsoleLine(*a));
}

void SaveNotice::Install() {
  engine::Store::Get().SetProblemListener([] {
    // Reads the problem afresh at each call; when the store holds none, nothing is shown.
    if (const auto& p = engine::Store::Get().Problem()) Show(Title(*p), Body(*p), ConsoleLine(*p));
  });
  // Catches what was recorded before the listener was set, including a save set aside, which the
  // listener does not look at.
  ShowCurrent();
}

void SaveNotice::Uninstall() {
  // The listener goes first, so no new notice can come up after the current one is destroyed.
  engine::Store::Get().SetProblemListener(nullptr);
  if (engine::GameObject* go = Current()) engine::Scene::Destroy(go);
  Shown().Reset();
}

engine::GameObject* SaveNotice::Current() {
  engine::GameObject* go = Shown().Get();
  // A notice already on its way out counts as gone, so Show and Uninstall do not destroy it a
  // second time.
  return go && !go->IsDestroying() ? go : nullptr;
}

void SaveNotice::Show(const std::string& title, const std::string& body, const std::string& consoleLine) {
  // Passed as an argument, not as the format: a brace in a path or reason would otherwise be taken
  // for a placeholder.
  engine::log::Warningf("{}", consoleLine);
  if (engine::GameObject* old = Current()) engine::Scene::Destroy(old);
  engine::GameObject* root = engine::GameObject::Create("SaveNotice");
  root->AddComponent<engine::ui::Canvas>()->set_sortingOrder(kSortingOrder);
  // Modal: the player reads it before going on.
  engine::GameObject* shade = engine::GameObject::Create("Shade", root);
  shade->transform()->Stretch();
  shade->AddComponent<engine::ui::Image>()->set_color({0, 0, 0, 0.6f});
  engine::GameObject* panel = engine::GameObject::Create("Panel", root);
  // The parts are placed from the panel's centre, so its height runs from -380 to 380: the title
  // takes 245 to 335, the body -170 to 230 and the button -335 to -225. A change to one size must
  // keep these apart.
  panel->transform()->Place({0.5f, 0.5f}, {0, 0}, {900, 760});
  panel->AddComponent<engine::ui::Image>()->set_color({0.42f, 0.16f, 0.14f, 1});
  AddText(panel, "Title", title, {0, 290}, {840, 90}, 56)->set_bold(true);
  AddText(panel, "Body", body, {0, 30}, {840, 400}, 36);
  engine::GameObject* close = engine::GameObject::Create("Close", panel);
  close->transform()->Place({0.5f, 0.5f}, {0, -280}, {340, 110});
  close->AddComponent<engine::ui::Image>()->set_color({0.3f, 0.3f, 0.34f, 1});
  // The click handler belongs to a child of root, so it holds root weakly and does nothing once
  // the notice is gone.
  engine::Weak<engine::GameObject> weak = root;
  close->AddComponent<engine::ui::Button>()->onClick().AddListener([weak] {
    if (engine::GameObject* r = weak.Get()) engine::Scene::Destroy(r);
  });
  AddText(close, "Label", UtilExtension::AsLocalization("知道了"), {0, 0}, {340, 110}, 44);
  // From here on Current() finds this notice, and the next Show or Uninstall can remove it.
  Shown() = root;
}

}  // namespace Ostrel
