/*
 * Runs queued guides one at a time by giving a TreeRunner on the manager's own object the
 * behaviour tree named after the head of the queue. IsInGuide is the lock: it is set before the
 * tree loads and cleared when the guide completes or aborts, usually by a call from one of the
 * tree's own tasks. CompleteGuide and AbortGuide then try the next guide, while JustCompleteGuide
 * does not. Update aborts a guide whose tree has stopped with the lock still set.
 */
#include "data/shell/guide_manager.h"

#include <algorithm>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/sdk/sdk_manager.h"
#include "core/ui/ui_manager.h"
#include "data/shell/guide_tasks.h"
#include "data/shell/ui_guide_panels.h"
#include "engine/bt/behaviour_tree.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace Ostrel {

namespace {
// A function-local static is built on first use, so a source can be set before a manager exists.
GuideManager::TreeSource& Source() {
  static GuideManager::TreeSource source;
  return source;
}
}  // namespace

void GuideManager::SetTreeSource(TreeSource source) { Source() = std::move(source); }

void GuideManager::OnSingletonInit() {
  _listGuides.clear();
  IsInGuide = false;
  RegisterGuideTasks();
}

void GuideManager::OnDestroyed() { _listGuides.clear(); }

void GuideManager::Update() {
  const engine::bt::TreeRunner* runner = _behavior.Get();
  if (IsInGuide && runner && runner->status() != engine::bt::Status::Running)
    AbortGuide("引导的行为树已结束, 但引导没有完成");
}

void GuideManager::DoGuide(GuideID id) {
  _listGuides.push_back(id);
  DoGuide();
}

void GuideManager::DoGuide() {
  if (_listGuides.empty() || IsInGuide) return;
  // Set before Ready2Guide, because AbortGuide ignores calls made while no guide is running and a
  // failed load has to get through.
  IsInGuide = true;
  Ready2Guide();
}

void GuideManager::Ready2Guide() {
  engine::bt::TreeRunner* runner = _behavior.Get();
  if (!runner) {
    runner = gameObject()->AddComponent<engine::bt::TreeRunner>();
    _behavior = runner;
  }
  const std::string name(GuideName(_listGuides.front()));
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::引导开始, {DataPointValue(name)});
  // Load logs what is missing or malformed.
  auto tree = Source() ? Source()(name) : engine::bt::TreeAsset::Load(name);
  // Aborting drops this guide and starts the next from inside this call, so a run of guides
  // without trees empties the queue.
  if (!runner->SetTree(std::move(tree))) AbortGuide("引导没有可运行的行为树: " + name);
}

bool GuideManager::RunningGuide(GuideID& id) const {
  if (!IsInGuide || _listGuides.empty()) return false;
  id = _listGuides.front();
  return true;
}

bool GuideManager::IsGuideClear(GuideID id) const {
  const GameDataManager* store = GameEntry::GameData();
  return store && store->GetBool(ClearKey(id));
}

void GuideManager::CompleteGuide(GuideID id) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(ClearKey(id), true);
  IsInGuide = false;
  auto it = std::find(_listGuides.begin(), _listGuides.end(), id);
  // For a guide that was never queued, the flag is stored and the lock cleared, but no other guide
  // is started.
  if (it == _listGuides.end()) return;
  _listGuides.erase(it);
  DoGuide();
}

// The guide stays queued, so if it is the head, the next DoGuide() runs it again unless
// CompleteGuide removes it first.
void GuideManager::JustCompleteGuide(GuideID id) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(ClearKey(id), true);
  IsInGuide = false;
}

void GuideManager::AbortGuide(std::string_view why) {
  // A second abort for the same failure stops here instead of dropping the next guide in the
  // queue.
  if (!IsInGuide) return;
  engine::log::Warningf("引导中止: {}", why);
  // From inside the tree's own tick the runner swaps to nothing once the tick is over.
  if (engine::bt::TreeRunner* runner = _behavior.Get()) runner->SetTree(std::shared_ptr<const engine::bt::TreeAsset>());
  if (UIManager* ui = GameEntry::UI()) {
    ui->CloseUI<UIFinger>();
    ui->CloseUI<UIGuideMask>();
  }
  IsInGuide = false;
  if (!_listGuides.empty()) _listGuides.pop_front();
  // Has to come after the runner was emptied and the panels closed, or that cleanup would hit the
  // next guide's tree and mask.
  DoGuide();
}

}  // namespace Ostrel
