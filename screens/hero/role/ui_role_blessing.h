#pragma once
// Blessings: another owned hero's evolved skill placed into one of a hero's
// three blessing slots. The hero screen carries the slot items and the
// blessing tab (one row per hero, leading to that hero's skill evolution or,
// for a hero not owned, to its card); a tap on an open slot opens the setup
// pop-up (ui_role_blessing_setup.h). The slot state lives in the hero's
// records (TravelerData::SlotSkillDatas, SetSlotSkill, UnloadSlotSkill).
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "core/ui/pooled_list.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
namespace ui {
class Image;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UINode;
struct TravelerData;

// One blessing slot of a hero: slot 0 is always open, slot 1 opens at hero
// level 50, slot 2 at level 100.
class UIRoleBlessingItem : public engine::Component {
 public:
  static constexpr int kSlot1Level = 50;
  static constexpr int kSlot2Level = 100;

  TravelerData* Data = nullptr;
  int Index = 0;
  int TargetLv = 0;
  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  engine::GameObject* objAdd = nullptr;
  engine::GameObject* objLock = nullptr;
  MyText* LevelText = nullptr;

  void Init(TravelerData* data, int index);
  // A locked slot tells its level; an open one opens the setup pop-up.
  void OnClick();

  // Makes a slot item under parent and binds its parts.
  static UIRoleBlessingItem* Make(UINode& parent, std::string name);
};

// The row of one hero on the blessing tab.
class BlessingBar : public PoolObj {
 public:
  static constexpr std::string_view Name = "BlessingBar";
  static constexpr float kWidth = 980;
  static constexpr float kHeight = 230;
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  TravelerData* Data = nullptr;
  // For a hero not owned: the hero screen leaves the tab and focuses its card.
  std::function<void(TravelerData*)> OnGet;
  engine::ui::Image* SkillFrame = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  engine::ui::Image* RoleFrame = nullptr;
  engine::ui::Image* RoleIcon = nullptr;
  MyText* SkillNameText = nullptr;
  MyText* SkillDesText = nullptr;
  MyButton* InteractionButton = nullptr;
  MyText* InteractionButtonText = nullptr;
  engine::GameObject* objRedPoint = nullptr;

  void SetData(TravelerData* data, std::function<void(TravelerData*)> onGet);
  void RefreshUI();
  void OnClick();

  std::span<const EventID> HandledEvents() const override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void RefreshRedPoint();
};

// The blessing tab: a sheet that slides up over the hero screen with one
// row per hero of the table.
class BlessingPanel : public engine::Component {
 public:
  PooledList<BlessingBar>* Bars = nullptr;

  engine::RectTransform* Rect();
  // Fills the rows, in table order; onGet goes to every row.
  void Fill(std::function<void(TravelerData*)> onGet);
  void DoEnterAnimation();
  void DoExitAnimation();

  // Makes the tab under parent (hidden, below the screen) and binds its parts.
  static BlessingPanel* Make(UINode& parent, std::string name);

 private:
  engine::RectTransform* rect_ = nullptr;
};

}  // namespace Ostrel
