/*
 * Provides the action tasks that guide trees refer to by name and registers them with the
 * behaviour-tree runtime. The tasks open and close the guide panels, report completion to
 * GuideManager, and set or wait for flags in the game data store. The largest one finds a screen
 * object by name, points a finger at it and, on a click, runs one of a fixed set of actions on a
 * component found from that object. Finger steps in one tree share the blackboard slot
 * "targetObj", which holds the last target found. A failed target lookup aborts the whole guide,
 * whereas an invalid guide name is only logged.
 */
#include "data/shell/guide_tasks.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/open_panel.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "data/open_records.h"
#include "data/shell/guide_manager.h"
#include "data/shell/navigation_bar_item.h"
#include "data/shell/ui_guide_panels.h"
#include "engine/app/app.h"
#include "engine/bt/behaviour_tree.h"
#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"

namespace Ostrel {

namespace {

using engine::bt::Status;

template <class T>
engine::Component* FindIn(engine::GameObject* target) {
  // Searches upwards from the target, so a tree may name an object nested inside the button it
  // means. The type is erased here; the matching invoke function casts it back.
  return target ? target->GetComponentInParent<T>() : nullptr;
}

// The find and invoke functions of a row must use the same component type, because the static_cast
// is not checked. A tree can only trigger the class and method pairs listed here.
constexpr GuideAction kActions[] = {
    {"NavigationBarItem", "Invoke", &FindIn<NavigationBarItem>,
     [](engine::Component* c) { static_cast<NavigationBarItem*>(c)->Invoke(); }},
    {"MyButton", "Press", &FindIn<MyButton>, [](engine::Component* c) { static_cast<MyButton*>(c)->Press(); }},
};

// The guide a task names ("GuideID": "ShopSystem"); false for a name that is no guide.
bool ReadGuide(const engine::bt::Params& params, GuideID& id) {
  // On failure id is left untouched, so callers must test the result before using it.
  const std::string name = params.String("GuideID");
  for (int i = 0; i < kGuideCount; ++i)
    if (GuideName(static_cast<GuideID>(i)) == name) {
      id = static_cast<GuideID>(i);
      return true;
    }
  engine::log::Errorf("引导任务的GuideID无效: {}", name);
  return false;
}

GameDataManager* GameDataOrNull() { return GameEntry::GameData(); }

class GuideStartTask : public engine::bt::ActionTask {
 public:
  void OnStart() override {
    GuideID id{};
    // An invalid name only skips the mask; OnUpdate still returns Success and the tree moves on.
    if (!ReadGuide(params(), id)) return;
    if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIGuideMask>(UILevel::CanvasPanel);
    engine::log::Info(std::string("引导开始:").append(GuideName(id)));
  }
  Status OnUpdate() override { return Status::Success; }
};

class CompleteGuideTask : public engine::bt::ActionTask {
 public:
  void OnStart() override {
    GuideID id{};
    if (!ReadGuide(params(), id)) return;
    // The mask goes first: completing may start the next guide, which opens its own.
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIGuideMask>();
    // This may give the same runner the next guide's tree while the current tree is still being
    // ticked. The id is a local copy, so the log line below still names the finished guide.
    if (GuideManager* guides = GameEntry::Guide()) guides->CompleteGuide(id);
    engine::log::Info(std::string("引导完成:").append(GuideName(id)));
  }
  Status OnUpdate() override { return Status::Success; }
};

// Unlike CompleteGuide, this leaves the mask open and the queue alone. The tree can carry on with
// further steps while IsInGuide is already false, and its end then no longer counts as an abort.
class JustCompleteGuideTask : public engine::bt::ActionTask {
 public:
  void OnStart() override {
    GuideID id{};
    if (!ReadGuide(params(), id)) return;
    if (GuideManager* guides = GameEntry::Guide()) guides->JustCompleteGuide(id);
  }
  Status OnUpdate() override { return Status::Success; }
};

class SetTimescaleTask : public engine::bt::ActionTask {
 public:
  Status OnUpdate() override {
    // A missing "scale" means normal speed. The task does not undo the change, so a tree that
    // slows or stops time needs a second step to restore it.
    engine::Time::set_timeScale(params().Number("scale", 1));
    return Status::Success;
  }
};

class SetTrueTask : public engine::bt::ActionTask {
 public:
  Status OnUpdate() override {
    if (GameDataManager* store = GameDataOrNull()) store->SetBool(params().String("Key"), true);
    return Status::Success;
  }
};

class WaitTrueTask : public engine::bt::ActionTask {
 public:
  void OnStart() override { key_ = params().String("Key"); }
  // Checks the store on each update with no time limit. A flag that is already set succeeds on the
  // first check, and a missing store counts as not set yet.
  Status OnUpdate() override {
    const GameDataManager* store = GameDataOrNull();
    return store && store->GetBool(key_, false) ? Status::Success : Status::Running;
  }

 private:
  std::string key_;
};

class Shop2BottomTask : public engine::bt::ActionTask {
 public:
  void OnStart() override {
    // Cleared first, so that a start which finds no scroll view does not wait on the tween of an
    // earlier one.
    tween_ = {};
    // The scroll view of the page shown; the shop's own show puts it back on top.
    engine::ui::ScrollRect* view = nullptr;
    if (UIBase* shop = FindPanel(PanelID::UIShop))
      for (engine::ui::ScrollRect* s : shop->gameObject()->GetComponentsInChildren<engine::ui::ScrollRect>(false))
        if (!view && s->content() && s->viewport()) view = s;
    // A closed shop does not stop the guide: with no tween running, OnUpdate reports Success at
    // once.
    if (!view) {
      engine::log::Warning("引导: 商店界面没有打开, 不滚动");
      return;
    }
    // The distance is the part of the content that does not fit the viewport. Content 1500 high in
    // a viewport of 900 moves to 600; content of 700 would give -200 and is held at 0, so a short
    // page stays put.
    const float bottom = std::max(0.0f, view->content()->rect().height - view->viewport()->rect().height);
    tween_ = engine::DOAnchorPosY(view->content(), bottom, 0.25f).SetEase(engine::Ease::Linear);
  }
  // A tween that was stopped early also counts as done, so the guide cannot hang on it.
  Status OnUpdate() override { return tween_.IsActive() && !tween_.IsComplete() ? Status::Running : Status::Success; }

 private:
  engine::Tween tween_;
};

class WaitShowHomeTask : public engine::bt::ActionTask {
 public:
  Status OnUpdate() override {
    // The offer opens in the same update that first sees the home panel, and the Success that
    // follows keeps it from opening again.
    if (!IsPanelShown(PanelID::UIHome)) return Status::Running;
    auto record = std::make_shared<UIGradientRewardsData>();
    record->GradientPanelID = GradientPanelID::钥匙特惠;
    OpenPanel(PanelID::UIGradientRewards, UILevel::PopUI, std::move(record));
    return Status::Success;
  }
};

// Depth-first search that includes inactive objects. The root's own name is not compared, so
// callers have to test it themselves; among several matches the first in child order wins.
engine::GameObject* FindDescendant(engine::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  for (engine::GameObject* c : root->children()) {
    if (c->name() == name) return c;
    if (engine::GameObject* g = FindDescendant(c, name)) return g;
  }
  return nullptr;
}

// True when an object of that name exists, shown or not.
bool ExistsHidden(std::string_view name) {
  for (engine::GameObject* root : engine::Scene::Get().roots())
    if (!root->IsDestroying() && (root->name() == name || FindDescendant(root, name))) return true;
  return false;
}

// Moves through three states: waiting_ while the target exists but is hidden, ready_ once the
// finger has been requested, and neither after a failed lookup. Whatever raises the target above
// the mask must be undone by Lower() on both the normal and the aborted way out.
class ShowUIFingerTask : public engine::bt::ActionTask {
 public:
  void OnStart() override {
    ready_ = false;
    waiting_ = false;
    finger_ = nullptr;
    // A visible target gets the finger at once, a hidden one is waited for, and a name found
    // nowhere in the scene ends the guide.
    if (FindTarget()) Show();
    else if (ExistsHidden(params().String("targetName"))) Wait();
    else Fail("找不到名为:" + params().String("targetName") + "的对象");
  }

  Status OnUpdate() override {
    if (waiting_) {
      // The target's screen is hidden (the tab bar during a run): the guide
      // waits for it without blocking the screens in front.
      if (engine::GameObject* target = FindTarget()) {
        // Back on screen, it may still be sliding in: the finger points at where it comes to rest.
        const engine::Vec3 at = target->transform()->position();
        // The finger appears only when two updates in a row see the same position. A tab at x 300,
        // then 120, then 120 again is accepted on the third update. seen_ keeps the first sighting
        // from being compared with a position left from an earlier wait.
        if (seen_ && at == lastAt_) {
          waiting_ = false;
          // Wait() closed the mask, so it has to be opened again before the finger is shown.
          if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIGuideMask>(UILevel::CanvasPanel);
          Show();
        }
        seen_ = true;
        lastAt_ = at;
      } else if (!ExistsHidden(params().String("targetName"))) {
        Fail("找不到名为:" + params().String("targetName") + "的对象");
      }
      return Status::Running;
    }
    // Reached after a failed lookup. Returning Success here would let the tree's later steps run
    // although the guide is being aborted.
    if (!ready_) return Status::Running;
    // The step lasts until the finger panel is closed or destroyed. If no panel could be opened,
    // it ends right away.
    if (finger_.Get() && !finger_->IsClosed()) return Status::Running;
    Lower();
    return Status::Success;
  }
  // An abort can come while the finger is still up, so the target's sorting is put back and the
  // finger closed here; OnUpdate will not get to it.
  void OnAbort() override {
    Lower();
    if (UIFinger* f = finger_.Get(); f && !f->IsClosed())
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(f);
  }

 private:
  engine::GameObject* FindTarget() {
    engine::Weak<engine::GameObject>* slot = blackboard().Get<engine::Weak<engine::GameObject>>("targetObj");
    engine::GameObject* target = slot ? slot->Get() : nullptr;
    // The slot is the tree's: a finger earlier in it left its own target there.
    const std::string name = params().String("targetName");
    // The remembered object is reused only if it is still active and carries this step's name;
    // otherwise the scene is searched and the slot overwritten.
    if (target && target->activeInHierarchy() && target->name() == name) return target;
    target = engine::Scene::Get().FindActive(name);
    if (target) blackboard().Set("targetObj", engine::Weak<engine::GameObject>(target));
    return target;
  }

  void Wait() {
    waiting_ = true;
    seen_ = false;
    engine::log::Infof("引导等待目标出现: {}", params().String("targetName"));
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIGuideMask>();
  }

  void Show() {
    // Callers run Show() only after FindTarget() succeeded, and target is used below without a
    // null check.
    engine::GameObject* target = FindTarget();
    const std::string className = params().String("className");
    const std::string apiName = params().String("apiName");
    // Class, method and component are tested one after another so that the log tells which
    // parameter of the tree is wrong. ready_ is set only after all three pass.
    if (!IsGuideClass(className)) return Fail("不存在名为:" + className + "的类");
    const GuideAction* action = FindGuideAction(className, apiName);
    if (!action) return Fail(className + "中不存在名为:" + apiName + "的接口");
    engine::Component* component = action->find(target);
    if (!component) return Fail("不存在包含" + className + "的对象");
    ready_ = true;

    auto record = std::make_shared<UIFingerData>();
    // The middle of the target, whatever its pivot.
    const auto corners = target->transform()->GetWorldCorners();
    // Averages two opposite corners: (100, 200) and (300, 260) give (200, 230).
    record->Pos = (corners[0] + corners[2]) * 0.5f;
    const engine::Vec2 offset = params().Vector2("offset");
    record->Offset = {offset.x, offset.y, 0};
    record->ClickTimes = params().Int("clickTimes", 1);
    record->IsWorldPoint = params().Bool("isWorldPoint");
    record->MaskType = static_cast<UIFingerType>(params().Int("maskType", static_cast<int>(UIFingerType::Mask)));
    // The target may be destroyed while the finger is up, so the click handler holds a weak
    // reference and does nothing once the component is gone.
    engine::Weak<engine::Component> weak(component);
    void (*invoke)(engine::Component*) = action->invoke;
    record->OnClick = [weak, invoke] {
      if (engine::Component* c = weak.Get()) invoke(c);
    };
    if (UIManager* ui = GameEntry::UI()) finger_ = ui->OpenUI<UIFinger>(UILevel::CanvasPanel, record);
    // Only this mask type raises the target itself; for the others lifted_ stays empty and Lower()
    // has nothing to undo.
    if (record->MaskType == UIFingerType::UIItem) Lift(target);
  }

  // A lookup failure ends the guide: waiting here would leave the mask up for good.
  void Fail(const std::string& why) {
    engine::log::Error(why);
    if (GuideManager* guides = GameEntry::Guide()) guides->AbortGuide(why);
  }

  void Lift(engine::GameObject* target) {
    auto* canvas = target->GetComponent<engine::ui::Canvas>();
    // Remembers whether the canvas was added here, since Lower() must destroy an added one but
    // give an existing one its old sorting values back.
    addedCanvas_ = !canvas;
    if (!canvas) canvas = target->AddComponent<engine::ui::Canvas>();
    else {
      oldOverride_ = canvas->overrideSorting();
      oldOrder_ = canvas->sortingOrder();
    }
    canvas->set_overrideSorting(true);
    canvas->set_sortingOrder(kLiftedSortingOrder);
    lifted_ = canvas;
  }
  void Lower() {
    engine::ui::Canvas* canvas = lifted_.Get();
    // Cleared before the work is done, so a second Lower(), for example from OnAbort, changes
    // nothing.
    lifted_ = nullptr;
    if (!canvas) return;
    if (addedCanvas_) engine::Scene::Destroy(canvas);
    else {
      canvas->set_overrideSorting(oldOverride_);
      canvas->set_sortingOrder(oldOrder_);
    }
  }

  bool ready_ = false;
  bool waiting_ = false, seen_ = false;
  engine::Vec3 lastAt_;
  engine::Weak<UIFinger> finger_;
  engine::Weak<engine::ui::Canvas> lifted_;
  bool addedCanvas_ = false, oldOverride_ = false;
  int oldOrder_ = 0;
};

// Gives each task type a factory with the same signature, so that plain function pointers can sit
// in the constexpr table.
template <class T>
std::unique_ptr<engine::bt::ActionTask> Make() {
  return std::make_unique<T>();
}

struct GuideTask {
  std::string_view name;
  std::unique_ptr<engine::bt::ActionTask> (*make)();
};

// Every guide task once: the trees name them, the runtime makes them.
constexpr GuideTask kTasks[] = {
    {"GuideStart", &Make<GuideStartTask>},
    {"CompleteGuide", &Make<CompleteGuideTask>},
    {"JustCompleteGuide", &Make<JustCompleteGuideTask>},
    {"SetTimescale", &Make<SetTimescaleTask>},
    {"SetTrue", &Make<SetTrueTask>},
    {"WaitTrue", &Make<WaitTrueTask>},
    {"Shop2Bottom", &Make<Shop2BottomTask>},
    {"WaitShowHome", &Make<WaitShowHomeTask>},
    {"ShowUIFinger", &Make<ShowUIFingerTask>},
};

// Built from kTasks at compile time, so the published names cannot drift from the registered
// tasks.
constexpr auto kTaskNames = [] {
  std::array<std::string_view, std::size(kTasks)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kTasks[i].name;
  return names;
}();

}  // namespace

// The result points into a static table, so callers may keep it; null means that the pair is not
// listed.
const GuideAction* FindGuideAction(std::string_view className, std::string_view apiName) {
  for (const GuideAction& a : kActions)
    if (a.className == className && a.apiName == apiName) return &a;
  return nullptr;
}

// Lets the finger task report an unknown class separately from an unknown method of a known class.
bool IsGuideClass(std::string_view className) {
  for (const GuideAction& a : kActions)
    if (a.className == className) return true;
  return false;
}

std::span<const GuideAction> GuideActions() { return kActions; }
std::span<const std::string_view> GuideTaskNames() { return kTaskNames; }

void RegisterGuideTasks() {
  using engine::bt::TaskRegistry;
  // Runs each time a GuideManager is initialised; names that are already registered keep their
  // existing factory.
  for (const GuideTask& task : kTasks)
    if (!TaskRegistry::Has(task.name)) TaskRegistry::Register(std::string(task.name), task.make);
}

}  // namespace Ostrel
