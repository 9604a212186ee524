#pragma once
// The day-event dialog of the level editor: four rows, one per day type,
// each writing straight into the day it is bound to (the level's own
// record) and keeping the one-line summary of its type in the day's info
// lines. A type switched on goes last in the day's types.
#include <string>
#include <string_view>

#include "data/levels/level_data.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {
class Dropdown;
class InputField;
class Toggle;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;
class UINode;

// Behind the info lines, whose colours include black.
inline constexpr engine::Color kLightStrip{0.86f, 0.88f, 0.93f, 1};
inline constexpr engine::Color kStripText{0.1f, 0.1f, 0.16f, 1};

// Puts type last in the day's types when on (once), takes it out when off.
void SwitchDayType(DailyData& day, LevelEventType type, bool on);

class StoryEventEditorItem : public engine::Component {
 public:
  engine::ui::Toggle* tlg = nullptr;
  engine::ui::InputField* txtKey = nullptr;

  void Init(DailyData* day);
  void OnTlgClick(bool isOn);
  // The line keeps the key it was built with until the toggle switches again.
  void OnKeyChanged(const std::string& text);

 private:
  DailyData* _data = nullptr;
};

class LuckyEventEditorItem : public engine::Component {
 public:
  engine::ui::Toggle* tlg = nullptr;

  void Init(DailyData* day);
  void OnTlgClick(bool isOn);

 private:
  DailyData* _data = nullptr;
};

class AdventureEventEditorItem : public engine::Component {
 public:
  engine::ui::Toggle* tlg = nullptr;
  engine::ui::Dropdown* Events = nullptr;

  void Init(DailyData* day);
  void OnTlgClick(bool isOn);
  void OnAdventureIdChanged(int index);

 private:
  void RefreshLine();
  DailyData* _data = nullptr;
};

class BattleEventEditorItem : public engine::Component {
 public:
  // The first-kill chests the drop-down offers, in option order.
  static constexpr RewardID kRewardBoxes[] = {RewardID::None,     RewardID::青铜宝箱, RewardID::白银宝箱,
                                              RewardID::黄金宝箱, RewardID::宠物宝箱, RewardID::钻石宝箱};

  engine::ui::Toggle* tlg = nullptr;
  engine::ui::Toggle* Normal = nullptr;
  engine::ui::Toggle* Elite = nullptr;
  engine::ui::Toggle* Boss = nullptr;
  engine::ui::Dropdown* Monster1 = nullptr;
  engine::ui::Toggle* Monster1CanUseRage = nullptr;
  engine::ui::Dropdown* Monster2 = nullptr;
  engine::ui::Toggle* Monster2CanUseRage = nullptr;
  engine::ui::Toggle* NoBox = nullptr;
  engine::ui::Toggle* EliteBox = nullptr;
  engine::ui::Toggle* BossBox = nullptr;
  engine::ui::InputField* txtHpHardness = nullptr;
  engine::ui::InputField* txtAtkHardness = nullptr;
  engine::ui::Dropdown* RewardBox = nullptr;
  // The last summary built, and where it shows.
  std::string msg;
  MyText* txtMsg = nullptr;

  void Init(DailyData* day);
  // The summary of the day's fight.
  static std::string BuildMsg(const DailyData& day);
  // Builds and keeps the summary; the day's Battle line follows the toggle.
  void RefreshMsg();
  void OnTlgClick(bool isOn);
  void OnMonster1Changed(int index);
  void OnMonster2Changed(int index);
  void OnMonster1CanUseRageChanged(bool isOn);
  void OnMonster2CanUseRageChanged(bool isOn);
  void OnNormalSelect(bool isOn);
  void OnEliteSelect(bool isOn);
  void OnBossSelect(bool isOn);
  void OnNoBoxSelect(bool isOn);
  void OnEliteBoxSelect(bool isOn);
  void OnBossBoxSelect(bool isOn);
  // A text that is no number leaves the factor as it was.
  void OnHpHardnessChange(const std::string& text);
  void OnAtkHardnessChange(const std::string& text);
  void OnRewardBoxSelect(int index);

 private:
  void BindTemplateHandlers();
  friend class AdventureEventSelect;
  DailyData* _data = nullptr;
};

class AdventureEventSelect : public engine::Component {
 public:
  // The day being edited.
  DailyData* Data = nullptr;
  StoryEventEditorItem* StoryItem = nullptr;
  LuckyEventEditorItem* LuckyItem = nullptr;
  AdventureEventEditorItem* AdventureItem = nullptr;
  BattleEventEditorItem* BattleItem = nullptr;
  // The dialog's close button (the level editor gives it its action).
  MyButton* btnClose = nullptr;

  // The dialog, hidden, over the whole of parent.
  static AdventureEventSelect* Build(UINode& parent);
  // Shows the dialog with its four rows bound to day.
  void Init(DailyData* day);
  // Every row lets go of the day (its record is about to move or go).
  void Unbind();
};

}  // namespace Ostrel
