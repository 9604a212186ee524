#pragma once
// The level editor: a developer pop-up that edits the levels of the level
// list in place (a level picked is the list's own record, and its day rows
// edit its own days), makes new levels (fresh, or a deep copy of a
// template), and writes the whole list to the level file at every save and
// delete. A new level joins the list only when it is saved.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/levels/level_data.h"

namespace engine {
class RectTransform;
namespace ui {
class InputField;
class Toggle;
class ToggleGroup;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class AdventureEventSelect;
class MyButton;
class MyText;

// A row of the level list: picks the level (to edit, or as template).
class UILevelItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UILevelItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  using SelectCallback = std::function<void(Ostrel::LevelData*)>;

  MyText* txtName = nullptr;
  MyText* txtLevelName = nullptr;
  Ostrel::LevelData* Data = nullptr;

  void Init(Ostrel::LevelData* data, SelectCallback onSelect);
  void OnSelect();
  void OnRecycle() override;

 private:
  SelectCallback onSelect_;
};

// A day of the level on screen: its number, its types and the info lines
// of its events.
class UIDayInfoItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UIDayInfoItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  MyText* txtDay = nullptr;
  MyButton* btnReset = nullptr;
  MyButton* btnSelect = nullptr;
  MyText* txtEventName = nullptr;
  MyText* txtInfo = nullptr;
  // The day: one of the level's own, or one of this row's until a save puts
  // it in the level.
  DailyData* Data = nullptr;

  // Shows day number day (from 1) on data.
  void Init(int day, DailyData* data);
  // Shows day number day on a fresh empty day of the row's own.
  void InitFresh(int day);
  void Refresh();
  void OnSelectClick();
  // A fresh empty day in place of the row's day; the level keeps the old
  // one until the next save.
  void OnResetClick();
  // Points the row at data (the same day, moved into a level).
  void Rebind(DailyData* data);
  void OnRecycle() override;

 private:
  std::unique_ptr<DailyData> own_;
};

class UILevelEditorData : public UIPanelData {};

class UILevelEditor : public UIBaseOf<UILevelEditorData> {
 public:
  static constexpr std::string_view Name = "UILevelEditor";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The open level editor, for its day rows; cleared when it closes.
  static UILevelEditor* Instance;

  std::map<engine::ui::Toggle*, LevelThemeID> Toggles;
  // The level on screen: a record of the level list, or one of the
  // editor's own (fresh, a template copy, or a level just deleted).
  Ostrel::LevelData* LevelData = nullptr;
  std::vector<UIDayInfoItem*> DayItems;
  std::vector<UILevelItem*> LevelItems;
  UIDayInfoItem* _curDayInfoItem = nullptr;

  MyButton* btnSelect = nullptr;
  MyText* LevelName = nullptr;
  MyButton* btnSave = nullptr;
  MyButton* btnNew = nullptr;
  MyButton* btnDelect = nullptr;
  engine::ui::Toggle* TlgEnableLucky = nullptr;
  engine::ui::InputField* Day = nullptr;
  MyButton* btnDay = nullptr;
  engine::ui::InputField* HpHardness = nullptr;
  engine::ui::InputField* AtkHardness = nullptr;
  engine::ui::ToggleGroup* ThemeGroup = nullptr;
  engine::RectTransform* DayContent = nullptr;
  engine::GameObject* Mask = nullptr;
  engine::GameObject* NewLevel = nullptr;
  engine::ui::InputField* NewLevelName = nullptr;
  MyButton* btnCteate = nullptr;
  MyButton* btnClose = nullptr;
  MyButton* btnModel = nullptr;
  MyText* txtModelName = nullptr;
  engine::GameObject* LevelSelect = nullptr;
  engine::RectTransform* LevelContent = nullptr;
  MyButton* btnCloseLevelSelect = nullptr;
  engine::GameObject* Worning = nullptr;
  MyText* txtWorningTitle = nullptr;
  MyButton* btnSure = nullptr;
  MyButton* btnCancel = nullptr;
  Ostrel::AdventureEventSelect* AdventureEventSelect = nullptr;

  UILevelEditor();
  ~UILevelEditor() override;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  void OnNewClick();
  void OnCreateClick();
  void OnSelectClick();
  void OnSelectCloseClick();
  void OnSaveDataClick();
  void OnDeleteDataClick();
  void OnChangeDayClick();
  void CloseAdvantureEventPanel();

  void ShowAdvantureEventPanel(UIDayInfoItem* item);
  void ShowWorningPanel(std::string message, std::function<void()> onSure, std::function<void()> onCancel);
  void SetData(Ostrel::LevelData* level);

  // A level of the list has that name.
  static bool CheckHasLevel(std::string_view name);
  // A first character that is a Latin letter, an underscore or a CJK
  // ideograph, then any of those or the digits; not all digits.
  static bool IsValidString(std::string_view text);
  // The value rounded to six places (a tie to the even neighbour), without
  // decimals when whole: "1", "1.5", "0.123457".
  static std::string FormatNumber(double value);
  // A copy sharing nothing with level: written out and read back.
  static Ostrel::LevelData DeepCopy(const Ostrel::LevelData& level);

 private:
  void Fresh();
  void HideWorning();
  void ClearDayRows();
  void AddDayRow(int day, DailyData* data);
  // Writes the level file; false (the tip "保存失败" with the reason shown) when it fails.
  bool WriteLevels();
  void OnLevelPicked(Ostrel::LevelData* level);
  std::unique_ptr<Ostrel::LevelData> own_;
  std::function<void()> sure_;
  std::function<void()> cancel_;
};

}  // namespace Ostrel
