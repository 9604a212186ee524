/*
 * Runs the level editor panel on top of the level list held by LevelManager. BuildTemplate lays
 * out the card and its overlays, SetData puts a level on screen with one pooled row per day, and
 * OnSaveDataClick gathers rows and fields back into the level and writes the whole list. LevelData
 * points either at own_, a level not in the list, or at a record inside the list, while a day row
 * points at a day of that level or at a record of its own. Steps that resize the list or the days
 * must set these pointers again.
 */
#include "devtools/level_editor/ui_level_editor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/levels/level_list.h"
#include "data/levels/level_list_writer.h"
#include "data/managers/level_manager.h"
#include "devtools/level_editor/adventure_event_select.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "devtools/skill_editor/ui_skill_life_cycle_item.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

// Set in OnInit and cleared on close or destruction. The pooled day rows reach the panel through
// it, as they hold no pointer to the panel.
UILevelEditor* UILevelEditor::Instance = nullptr;

namespace {

using engine::ui::TextAnchor;
using SkillEditorKit::CaptionButton;
using SkillEditorKit::CaptionOf;
using SkillEditorKit::CheckBox;
using SkillEditorKit::kAction;
using SkillEditorKit::kCardHeight;
using SkillEditorKit::kCardWidth;
using SkillEditorKit::kDanger;
using SkillEditorKit::kInner;
using SkillEditorKit::kPlate;
using SkillEditorKit::Label;
using SkillEditorKit::Overlay;
using SkillEditorKit::SetActive;
using SkillEditorKit::SetInteractable;
using SkillEditorKit::TextInput;
using SkillEditorKit::Tip;

constexpr std::string_view kAskLevelSaved = "是否已经保存当前关卡数据？";
constexpr std::string_view kPickTemplate = "选择模板";

// Null when there is no level manager. The list holds its records by value, so a pointer to one of
// them is good until the list grows or loses a record.
std::vector<Ostrel::LevelData>* Levels() {
  LevelManager* levels = GameEntry::Level();
  return levels ? &levels->LevelDatas : nullptr;
}

}  // namespace

// ---- level list row

engine::GameObject* UILevelItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(900, 96).Image().Color(kPlate);
  auto* item = root.Add<UILevelItem>();
  root.Button();
  root.OnClick([item] { item->OnSelect(); });
  root.Child("txtName", [&](UINode& t) { Label(t.Stretch(24, 0, 460, 0), "", 34).Bind(item->txtName); });
  root.Child("txtLevelName", [&](UINode& t) {
    Label(t.Stretch(460, 0, 24, 0), "", 30, TextAnchor::MiddleRight).Color(Palette::kMuted).Bind(item->txtLevelName);
  });
  return root.go();
}

// The row keeps a pointer to the list's record and hands that same pointer to the callback, so a
// pick edits the record itself and not a copy.
void UILevelItem::Init(Ostrel::LevelData* data, SelectCallback onSelect) {
  Data = data;
  onSelect_ = std::move(onSelect);
  if (txtName) txtName->set_text(Data ? Data->TrulyLevelName() : std::string());
  if (txtLevelName) txtLevelName->set_text(Data ? Data->LevelName : std::string());
}

void UILevelItem::OnSelect() {
  if (onSelect_ && Data) onSelect_(Data);
}

void UILevelItem::OnRecycle() {
  // A row waiting in the pool must not keep a record, because the list may have moved by the time
  // the row is used again.
  Data = nullptr;
  onSelect_ = nullptr;
  PoolObj::OnRecycle();
}

// ---- day row

engine::GameObject* UIDayInfoItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kInner - 40, 170).Image().Color(kPlate);
  auto* item = root.Add<UIDayInfoItem>();
  root.Child("txtDay", [&](UINode& t) {
    Label(t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(130, 120), "", 32, TextAnchor::MiddleCenter)
        .Bold()
        .Bind(item->txtDay);
  });
  root.Child("txtEventName", [&](UINode& t) {
    Label(t.Anchor(0, 1).Pivot(0, 1).At(160, -8).Size(520, 50), "", 28).Color(Palette::kGold).Bind(item->txtEventName);
  });
  root.Child("Info", [&](UINode& strip) {
    strip.Anchor(0, 1).Pivot(0, 1).At(160, -58).Size(520, 104).Image().Color(kLightStrip).NoRaycast();
    strip.Child("txtInfo", [&](UINode& t) {
      // The text shrinks from size 22 down to 12 to fit the strip, since a day with several events
      // has several lines.
      t.Stretch(8, 4, 8, 4).Text("", 22, TextAnchor::UpperLeft).BestFit(12, 22).TextColor(kStripText).NoRaycast();
      t.Bind(item->txtInfo);
    });
  });
  root.Child("btnSelect", [&](UINode& b) {
    b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-150, 0).Size(120, 80);
    item->btnSelect = CaptionButton(b, "事件", kAction, 28);
    b.OnClick([item] { item->OnSelectClick(); });
  });
  root.Child("btnReset", [&](UINode& b) {
    b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(120, 80);
    item->btnReset = CaptionButton(b, "重置", kDanger, 28);
    b.OnClick([item] { item->OnResetClick(); });
  });
  return root.go();
}

void UIDayInfoItem::Init(int day, DailyData* data) {
  // InitFresh passes the row's own record, which must survive this line. Any other record means
  // the own one is no longer needed.
  if (data != own_.get()) own_.reset();
  Data = data;
  if (txtDay) txtDay->set_text(fmt::format("第{}天", day));
  Refresh();
}

void UIDayInfoItem::InitFresh(int day) {
  // A day added in the editor lives in the row until the level is saved; then its content is
  // copied into the level and Rebind points the row there.
  own_ = std::make_unique<DailyData>();
  Init(day, own_.get());
}

void UIDayInfoItem::Refresh() {
  if (!Data) return;
  std::string info;
  // A type that was switched off leaves an empty string in the map, and without the test it would
  // print as a blank line.
  for (const auto& [type, line] : Data->DicInfoMsg)
    if (!line.empty()) info += line + "\n";
  if (txtInfo) {
    txtInfo->set_text(info);
    // The text's parent is the light strip, which is hidden as a whole when there is nothing to
    // print.
    txtInfo->transform()->parent()->gameObject()->SetActive(!info.empty());
  }
  std::string names;
  // The names follow the order in which the types were switched on, each in brackets. The info
  // lines above come in the order of the map, so the two can differ.
  for (LevelEventType t : Data->Types) names += fmt::format("({})", LevelEventTypeName(t));
  if (txtEventName) txtEventName->set_text(names.empty() ? std::string("选择事件") : names);
}

void UIDayInfoItem::OnSelectClick() {
  if (UILevelEditor::Instance) UILevelEditor::Instance->ShowAdvantureEventPanel(this);
}

void UIDayInfoItem::OnResetClick() {
  // The row turns to an empty record of its own, and the level's stored day is left alone until a
  // save copies the row over it.
  own_ = std::make_unique<DailyData>();
  Data = own_.get();
  Refresh();
}

void UIDayInfoItem::Rebind(DailyData* data) {
  // The caller must already have copied the day's content to data, since the row's own record is
  // freed here. The texts are not redrawn, as the content is the same.
  Data = data;
  own_.reset();
}

void UIDayInfoItem::OnRecycle() {
  Data = nullptr;
  own_.reset();
  PoolObj::OnRecycle();
}

// ---- the panel

UILevelEditor::UILevelEditor() { Fresh(); }

UILevelEditor::~UILevelEditor() {
  // The test keeps an old panel from clearing the pointer after another panel has taken its place.
  if (Instance == this) Instance = nullptr;
}

engine::GameObject* UILevelEditor::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UILevelEditor>();
  PopupFrame frame = PopupFrame::Build(root, panel, PopupFrameSpec(kCardWidth, kCardHeight).At(0, 20).NoTitle());
  UINode& card = frame.card;
  card.Child("Title", [&](UINode& t) {
    Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(600, 60), "关卡编辑器", 40, TextAnchor::MiddleCenter);
  });

  // The level on screen and the panel's actions.
  card.Child("Top", [&](UINode& top) {
    top.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -100).Size(kInner, 100).HLayout(12, TextAnchor::MiddleLeft);
    top.KeepChildSizes();
    top.Child("btnSelect", [&](UINode& b) {
      b.Size(170, 84);
      panel->btnSelect = CaptionButton(b, "选择关卡", kAction, 30);
      b.OnClick([panel] { panel->OnSelectClick(); });
    });
    top.Child("LevelName", [&](UINode& t) { Label(t.Size(330, 84), "", 34).Bold().Bind(panel->LevelName); });
    // The table holds references to the button fields, so the loop can fill them. The handler is
    // copied into the closure because the table does not outlive this block.
    const std::tuple<const char*, const char*, MyButton*&, void (UILevelEditor::*)(), engine::Color> actions[] = {
        {"btnNew", "新建", panel->btnNew, &UILevelEditor::OnNewClick, kAction},
        {"btnSave", "保存", panel->btnSave, &UILevelEditor::OnSaveDataClick, Palette::kButton},
        {"btnDelect", "删除", panel->btnDelect, &UILevelEditor::OnDeleteDataClick, kDanger}};
    for (const auto& [name, caption, field, handler, color] : actions) {
      top.Child(name, [&](UINode& b) {
        b.Size(140, 84);
        field = CaptionButton(b, caption, color, 30);
        b.OnClick([panel, h = handler] { (panel->*h)(); });
      });
    }
  });

  // The level's switch, day count and factors.
  card.Child("Numbers", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -212).Size(kInner, 80).HLayout(10, TextAnchor::MiddleLeft);
    row.KeepChildSizes();
    row.Child("TlgEnableLucky", [&](UINode& c) {
      c.Size(200, 70);
      panel->TlgEnableLucky = CheckBox(c, "幸运转盘", 28);
    });
    row.Child("DayCaption", [&](UINode& t) { Label(t.Size(60, 70), "天数", 26); });
    row.Child("Day", [&](UINode& i) {
      i.Size(100, 64);
      panel->Day = TextInput(i, 28);
    });
    row.Child("btnDay", [&](UINode& b) {
      b.Size(100, 64);
      panel->btnDay = CaptionButton(b, "设置", kAction, 26);
      b.OnClick([panel] { panel->OnChangeDayClick(); });
    });
    const std::pair<const char*, const char*> factors[] = {{"HpHardness", "生命系数"}, {"AtkHardness", "攻击系数"}};
    for (const auto& [name, caption] : factors) {
      row.Child(std::string(name) + "Caption", [&](UINode& t) { Label(t.Size(110, 70), caption, 26); });
      row.Child(name, [&](UINode& i) {
        i.Size(110, 64);
        (std::string_view(name) == "HpHardness" ? panel->HpHardness : panel->AtkHardness) = TextInput(i, 28);
      });
    }
  });

  // The theme toggles are made when the panel opens.
  card.Child("ThemeGroup", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -298).Size(kInner, 76).HLayout(10, TextAnchor::MiddleLeft);
    row.KeepChildSizes();
    panel->ThemeGroup = row.Add<engine::ui::ToggleGroup>();
    // Having no theme on is allowed, and saving then keeps the level's present theme.
    panel->ThemeGroup->set_allowSwitchOff(true);
  });

  card.Child("Days", [&](UINode& s) {
    // The theme row ends at 298 + 76 = 374 below the card's top, so the inset of 390 leaves a gap
    // of 16 above the day list.
    s.Stretch(20, 20, 20, 390).VerticalScroll([&](UINode& c) {
      c.VLayout(10, TextAnchor::UpperCenter).KeepChildSizes();
      panel->DayContent = c.rect();
    });
  });

  // Covers the editing area while no level is loaded.
  card.Child("Mask", [&](UINode& m) {
    // The top inset of 204 starts the mask just under the action row, which ends at 100 + 100 =
    // 200. Selecting and creating a level therefore stay within reach while the fields below are
    // covered.
    m.Stretch(10, 10, 10, 204).Image().Color({0.05f, 0.06f, 0.1f, 0.92f});
    m.Child("Hint", [&](UINode& t) {
      Label(t.Stretch(), "选择或新建一个关卡", 40, TextAnchor::MiddleCenter).TextColor(Palette::kMuted);
    });
    panel->Mask = m.go();
  });

  // The new-level dialog; while it is shown the level list picks a template.
  {
    UINode plate = Overlay(card, "NewLevel", "新建关卡", 600, panel->btnClose, panel->NewLevel);
    plate.Child("NewLevelName", [&](UINode& i) {
      i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -110).Size(700, 90);
      panel->NewLevelName = TextInput(i, 36);
    });
    plate.Child("btnModel", [&](UINode& b) {
      b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -220).Size(700, 84);
      panel->btnModel = CaptionButton(b, kPickTemplate, kPlate, 30);
      panel->txtModelName = CaptionOf(b.go());
      // This opens the same list as the top button. OnLevelPicked tells the two uses apart by
      // whether the new-level dialog is showing.
      b.OnClick([panel] { panel->OnSelectClick(); });
    });
    plate.Child("btnCteate", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 130).Size(240, 84);
      panel->btnCteate = CaptionButton(b, "创建", Palette::kButton, 32);
      b.OnClick([panel] { panel->OnCreateClick(); });
    });
    panel->btnClose->onClick().AddListener([panel] { SetActive(panel->NewLevel, false); });
  }

  // The level list.
  {
    // Made after the new-level dialog so that it lies over it while a template is being picked.
    UINode plate = Overlay(card, "LevelSelect", "关卡列表", 1480, panel->btnCloseLevelSelect, panel->LevelSelect);
    plate.Child("List", [&](UINode& s) {
      s.Stretch(20, 120, 20, 100).VerticalScroll([&](UINode& c) {
        c.VLayout(8, TextAnchor::UpperCenter).KeepChildSizes();
        panel->LevelContent = c.rect();
      });
    });
    panel->btnCloseLevelSelect->onClick().AddListener([panel] { panel->OnSelectCloseClick(); });
  }

  panel->AdventureEventSelect = AdventureEventSelect::Build(card);
  // The button goes through the panel and not straight to hiding, because closing can be refused
  // and the day's row has to be redrawn.
  panel->AdventureEventSelect->btnClose->onClick().AddListener([panel] { panel->CloseAdvantureEventPanel(); });

  // The confirmation box, over everything.
  card.Child("Worning", [&](UINode& w) {
    w.Stretch().Image().Color(Palette::kMask);
    panel->Worning = w.go();
    w.Child("Box", [&](UINode& box) {
      box.Size(820, 480).Image().Color(Palette::kCard);
      box.Child("txtWorningTitle", [&](UINode& t) {
        Label(t.Stretch(30, 140, 30, 30), "", 36, TextAnchor::MiddleCenter).Bind(panel->txtWorningTitle);
      });
      box.Child("btnSure", [&](UINode& b) {
        b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-180, 30).Size(260, 90);
        // The two buttons get no action here; ShowWorningPanel attaches one each time the box is
        // shown.
        panel->btnSure = CaptionButton(b, "确定", Palette::kButton, 34);
      });
      box.Child("btnCancel", [&](UINode& b) {
        b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(180, 30).Size(260, 90);
        panel->btnCancel = CaptionButton(b, "取消", kDanger, 34);
      });
    });
    w.Active(false);
  });
  return root.go();
}

void UILevelEditor::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Instance = this;
}

void UILevelEditor::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // The toggles stay for the life of the panel, so the test on Toggles keeps a second opening from
  // adding the themes again. Value 0 gets no toggle.
  if (ThemeGroup && Toggles.empty()) {
    for (int v = 1; v <= IdCount<LevelThemeID>(); ++v) {
      const auto theme = static_cast<LevelThemeID>(v);
      UINode c = Build(ThemeGroup->gameObject(), fmt::format("Theme{}", v));
      c.Size(184, 70);
      engine::ui::Toggle* toggle = CheckBox(c, IdName(theme), 28);
      toggle->set_group(ThemeGroup);
      Toggles.emplace(toggle, theme);
    }
    // The toggles were added after the row was built, so its layout is recomputed at once to place
    // them.
    if (auto* rect = ThemeGroup->gameObject()->transform())
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  }
  // Both stay off until SetData puts a level on screen.
  SetInteractable(btnSave, false);
  SetInteractable(btnDelect, false);
}

void UILevelEditor::OnClose() {
  // From here on a tap on a day row finds no panel. Rows of both lists go back to the pool and the
  // dialog drops its day before the base class closes the panel.
  if (Instance == this) Instance = nullptr;
  OnSelectCloseClick();
  ClearDayRows();
  if (AdventureEventSelect) AdventureEventSelect->Unbind();
  _curDayInfoItem = nullptr;
  UIBaseOf::OnClose();
}

// Rows go first because they may point at days inside the own_ level that is replaced next. The
// new level has an empty name, which other methods read as nothing loaded.
void UILevelEditor::Fresh() {
  ClearDayRows();
  own_ = std::make_unique<Ostrel::LevelData>();
  LevelData = own_.get();
}

void UILevelEditor::ClearDayRows() {
  // A row that is no longer active is already back in the pool and must not be returned a second
  // time.
  for (UIDayInfoItem* row : DayItems)
    if (row && row->IsActive) row->RecycleSelf();
  DayItems.clear();
}

// Null data means a new day whose record the row owns. Without a pool or a content parent no row
// is added, so callers cannot count on DayItems growing.
void UILevelEditor::AddDayRow(int day, DailyData* data) {
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !DayContent) return;
  UIDayInfoItem* row = pool->CreateObj<UIDayInfoItem>(DayContent);
  if (!row) return;
  if (data) row->Init(day, data);
  else row->InitFresh(day);
  DayItems.push_back(row);
}

void UILevelEditor::ShowWorningPanel(std::string message, std::function<void()> onSure,
                                     std::function<void()> onCancel) {
  SetActive(Worning, true);
  if (txtWorningTitle) txtWorningTitle->set_text(message);
  // Kept on the panel: an action may replace the box's actions while it runs.
  sure_ = std::move(onSure);
  cancel_ = std::move(onCancel);
  // The closures hold the address of the member, not the function, and old listeners are removed
  // so that answers from an earlier question do not run too.
  for (auto [button, action] : {std::pair{btnSure, &sure_}, std::pair{btnCancel, &cancel_}}) {
    if (!button) continue;
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([this, action] {
      // The box is hidden before the action runs, so an action that asks another question leaves
      // it showing. An empty action, as the callers here pass for cancel, just hides the box.
      HideWorning();
      auto run = *action;
      if (run) run();
    });
  }
}

void UILevelEditor::HideWorning() { SetActive(Worning, false); }

void UILevelEditor::OnNewClick() {
  if (txtModelName) txtModelName->set_text(kPickTemplate);
  auto startNew = [this] {
    SetActive(NewLevel, true);
    if (NewLevelName) NewLevelName->SetTextWithoutNotify("");
  };
  // An empty name means no level is loaded, so there is nothing to lose and the question is
  // skipped.
  if (LevelData->LevelName.empty()) {
    Fresh();
    startNew();
    return;
  }
  ShowWorningPanel(
      std::string(kAskLevelSaved),
      [this, startNew] {
        // Agreeing drops the level on screen without saving it and puts the mask back until
        // OnCreateClick loads the new one.
        Fresh();
        SetActive(Mask, true);
        SetInteractable(btnSave, false);
        SetInteractable(btnDelect, false);
        startNew();
      },
      nullptr);
}

// The copy is made by writing the level as list text and parsing it again, so it carries what that
// text form keeps. If parsing yields no level, the result is a default one and the problems are
// dropped.
Ostrel::LevelData UILevelEditor::DeepCopy(const Ostrel::LevelData& level) {
  LevelList list;
  std::vector<DataProblem> problems;
  list.Parse(LevelListText({level}), problems);
  return list.levels.empty() ? Ostrel::LevelData{} : std::move(list.levels.front());
}

void UILevelEditor::OnLevelPicked(Ostrel::LevelData* level) {
  // With the new-level dialog showing, the pick is a template: its content is copied into own_ and
  // the dialog stays open for the name.
  if (NewLevel && NewLevel->activeSelf()) {
    Fresh();
    *own_ = DeepCopy(*level);
    if (txtModelName) txtModelName->set_text(level->LevelName);
    // The template's name must not stick: an empty name marks the level as not loaded until
    // OnCreateClick gives it its own.
    LevelData->LevelName.clear();
    OnSelectCloseClick();
    return;
  }
  if (LevelData->LevelName.empty()) return SetData(level);
  // The closure keeps a pointer into the list, so the list must not grow or shrink while the
  // question is up. Cancelling leaves both the level on screen and the open list as they are.
  ShowWorningPanel(
      std::string(kAskLevelSaved), [this, level] { SetData(level); }, nullptr);
}

void UILevelEditor::OnCreateClick() {
  const std::string name = NewLevelName ? NewLevelName->text() : std::string();
  if (!IsValidString(name)) return Tip("关卡名不符合条件!");
  // Names have to be unique because saving looks the level up by name to decide whether to append
  // it.
  if (CheckHasLevel(name)) return Tip("已存在相同名字的关卡");
  SetActive(NewLevel, false);
  LevelData->LevelName = name;
  // The level is still own_ here, so SetData keeps it. It enters the list at the first save.
  SetData(LevelData);
}

void UILevelEditor::OnSelectClick() {
  SetActive(LevelSelect, true);
  PoolManager* pool = GameEntry::Pool();
  std::vector<Ostrel::LevelData>* levels = Levels();
  if (!pool || !levels || !LevelContent) return;
  for (Ostrel::LevelData& level : *levels) {
    auto* item = pool->CreateObj<UILevelItem>(LevelContent);
    if (!item) continue;
    // The address of the list's record is handed out, hence the loop by reference; a copy would be
    // gone after the loop step.
    item->Init(&level, [this](Ostrel::LevelData* picked) { OnLevelPicked(picked); });
    LevelItems.push_back(item);
  }
}

// Also called by SetData and OnClose whether or not the list is open; with no rows it just hides
// the overlay.
void UILevelEditor::OnSelectCloseClick() {
  for (UILevelItem* item : LevelItems)
    if (item && item->IsActive) item->RecycleSelf();
  LevelItems.clear();
  SetActive(LevelSelect, false);
}

void UILevelEditor::SetData(Ostrel::LevelData* level) {
  if (!level) return;
  // The old rows go before anything else, since they may point into the level that is let go
  // further down.
  ClearDayRows();
  OnSelectCloseClick();
  SetActive(Mask, false);
  SetInteractable(btnSave, true);
  SetInteractable(btnDelect, true);
  if (LevelName) LevelName->set_text(level->LevelName);
  if (TlgEnableLucky) TlgEnableLucky->SetIsOnWithoutNotify(level->IsEnableLuckyWheel);
  if (Day) Day->SetTextWithoutNotify(std::to_string(level->Days.size()));
  if (HpHardness) HpHardness->SetTextWithoutNotify(FormatNumber(level->HpHardness));
  if (AtkHardness) AtkHardness->SetTextWithoutNotify(FormatNumber(level->AtkHardness));
  for (const auto& [toggle, theme] : Toggles)
    if (theme == level->ThemeID) toggle->SetIsOnWithoutNotify(true);
  // Three days give rows 1 to 3 bound to Days[0] to Days[2]. The rows hold addresses into the
  // vector, so Days must not be resized without rebinding them.
  for (std::size_t i = 0; i < level->Days.size(); ++i) AddDayRow(static_cast<int>(i) + 1, &level->Days[i]);
  // A record of the list, or the editor's own one on screen.
  if (level != own_.get()) own_.reset();
  LevelData = level;
}

// Changes the rows alone; the level's own Days follow at the next save. With 5 rows, entering 7
// adds empty days 6 and 7, and entering 3 returns days 5 and 4 to the pool. Text that is not a
// whole number is ignored.
void UILevelEditor::OnChangeDayClick() {
  const auto n = ParseEditorInt(Day ? Day->text() : std::string());
  if (!n) return;
  if (*n < 0 || *n > 999) return Tip("天数须在0到999之间");
  const auto count = static_cast<std::size_t>(*n);
  while (DayItems.size() < count) AddDayRow(static_cast<int>(DayItems.size()) + 1, nullptr);
  while (DayItems.size() > count) {
    UIDayInfoItem* last = DayItems.back();
    DayItems.pop_back();
    // The row is about to be pooled, so closing the dialog must not redraw it as the edited day.
    if (last == _curDayInfoItem) _curDayInfoItem = nullptr;
    if (last && last->IsActive) last->RecycleSelf();
  }
}

void UILevelEditor::ShowAdvantureEventPanel(UIDayInfoItem* item) {
  if (!item || !item->Data || !AdventureEventSelect) return;
  // Remembered so that closing the dialog can redraw this row, as the dialog knows the day but not
  // its row.
  _curDayInfoItem = item;
  AdventureEventSelect->Init(item->Data);
}

void UILevelEditor::CloseAdvantureEventPanel() {
  const DailyData* day = AdventureEventSelect ? AdventureEventSelect->Data : nullptr;
  // A battle needs a first monster. Returning here leaves the dialog open and bound, so the user
  // can pick one or switch the battle off.
  if (day && day->HasType(LevelEventType::Battle) && day->Monster1 == MonsterID::None)
    return Tip("战斗事件1号位必须设置怪物ID");
  // The dialog has already written into the day, so nothing is copied back and the row just reads
  // it again.
  if (_curDayInfoItem && _curDayInfoItem->IsActive) _curDayInfoItem->Refresh();
  if (AdventureEventSelect) {
    AdventureEventSelect->Unbind();
    AdventureEventSelect->gameObject()->SetActive(false);
  }
}

// Writes the whole list, not one level. A failure shows its reason here, while the message for
// success is left to the caller.
bool UILevelEditor::WriteLevels() {
  const std::vector<Ostrel::LevelData>* levels = Levels();
  if (!levels) return false;
  const auto written = WriteLevelList(*levels);
  if (!written) Tip("保存失败: " + written.reason);
  return written.ok;
}

void UILevelEditor::OnSaveDataClick() {
  // All checks come before the first change, so a refused save leaves the level as it was. The
  // message names the first row without an event by its own caption.
  for (UIDayInfoItem* row : DayItems)
    if (row->Data && row->Data->Types.empty())
      return Tip((row->txtDay ? row->txtDay->text() : std::string()) + "的事件还未选择");
  const auto hp = ParseEditorDecimal(HpHardness ? HpHardness->text() : std::string());
  const auto atk = ParseEditorDecimal(AtkHardness ? AtkHardness->text() : std::string());
  if (!hp || !atk) return Tip("系数不是数字");
  std::vector<Ostrel::LevelData>* levels = Levels();
  if (!levels) return;
  // The days follow the rows, and the rows then edit the level's own days.
  if (AdventureEventSelect) AdventureEventSelect->Unbind();
  LevelData->IsEnableLuckyWheel = TlgEnableLucky && TlgEnableLucky->isOn();
  LevelData->HpHardness = static_cast<float>(*hp);
  LevelData->AtkHardness = static_cast<float>(*atk);
  // The new days are collected in a separate vector because rows may still point into
  // LevelData->Days; overwriting that in place would destroy days yet to be read.
  std::vector<DailyData> days;
  days.reserve(DayItems.size());
  for (UIDayInfoItem* row : DayItems) days.push_back(row->Data ? *row->Data : DailyData{});
  LevelData->Days = std::move(days);
  for (const auto& [toggle, theme] : Toggles)
    if (toggle->isOn()) LevelData->ThemeID = theme;
  if (!CheckHasLevel(LevelData->LevelName)) {
    // The list holds its records by value: the level on screen becomes the
    // appended one (the move may also move every other record).
    levels->push_back(std::move(*LevelData));
    own_.reset();
    LevelData = &levels->back();
  }
  // The old days are gone and the level may have moved, so the rows must be pointed at the new
  // ones before anyone taps them. There is one day per row, as the vector was built from DayItems.
  for (std::size_t i = 0; i < DayItems.size(); ++i) DayItems[i]->Rebind(&LevelData->Days[i]);
  // WriteLevels has already told the user why it failed, so the success message is skipped.
  if (!WriteLevels()) return;
  SetInteractable(btnDelect, true);
  Tip("数据保存成功");
}

void UILevelEditor::OnDeleteDataClick() {
  if (!CheckHasLevel(LevelData->LevelName)) return;
  ShowWorningPanel(
      "此操作无法撤销！\n确定删除此关卡数据吗？",
      [this] {
        // Rows and dialog let go first, because the erase below shifts the records behind the
        // deleted one.
        ClearDayRows();
        if (AdventureEventSelect) AdventureEventSelect->Unbind();
        std::vector<Ostrel::LevelData>* levels = Levels();
        if (!levels) return;
        const auto at = std::find_if(levels->begin(), levels->end(),
                                     [this](const Ostrel::LevelData& l) { return &l == LevelData; });
        if (at == levels->end()) return;
        // The record stays on screen behind the mask, as the editor's own.
        own_ = std::make_unique<Ostrel::LevelData>(std::move(*at));
        LevelData = own_.get();
        levels->erase(at);
        if (!WriteLevels()) return;
        SetInteractable(btnSave, false);
        SetInteractable(btnDelect, false);
        SetActive(Mask, true);
        Tip("数据删除成功");
      },
      nullptr);
}

// Compares whole names exactly, and answers false when there is no list.
bool UILevelEditor::CheckHasLevel(std::string_view name) {
  const std::vector<Ostrel::LevelData>* levels = Levels();
  return levels &&
         std::any_of(levels->begin(), levels->end(), [&](const Ostrel::LevelData& l) { return l.LevelName == name; });
}

bool UILevelEditor::IsValidString(std::string_view text) {
  if (!UISkillEditor::IsValidString(text)) return false;
  // A name of digits alone is refused: 12 fails, while a12 passes this test. Empty text fails as
  // well, since all_of is true for an empty range.
  return !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Rounds to six decimals so that a float widened to double prints as it was typed: 1.1f arrives as
// about 1.1000000238, becomes 1100000 after scaling and rounding, and prints as 1.1. Whole values
// print without a decimal point, so 2.0 gives 2.
std::string UILevelEditor::FormatNumber(double value) {
  // nearbyint rounds a tie to the even neighbour in the default rounding mode.
  const double r = std::nearbyint(value * 1e6) / 1e6;
  if (r == std::trunc(r)) return fmt::format("{:.0f}", r);
  return fmt::format("{}", r);
}

}  // namespace Ostrel
