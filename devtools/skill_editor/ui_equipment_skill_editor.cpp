/*
 * Builds and runs the panel that edits skills of one equipment kind, given by the panel's data.
 * BuildTemplate wires the widgets to the handlers; SetSkillData then puts one skill on the card,
 * fills the inputs and creates a pooled row per lifecycle. The handlers write straight into the
 * shared SkillData object, and OnSaveDataClick adds it to the catalogue if needed and writes the
 * catalogue out. An empty SkillData->ID means that no skill is being worked on, which decides
 * whether the user is asked before the skill is replaced. Rows taken from the pool have to be
 * returned on every refresh and on close.
 */
#include "devtools/skill_editor/ui_equipment_skill_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/popup_frame.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

// Set in OnInit and cleared in OnClose or the destructor, both of which first check that it still
// points to the panel going away, so an older panel cannot clear a newer one's entry.
UIEquipmentSkillEditor* UIEquipmentSkillEditor::Instance = nullptr;

namespace {

using engine::ui::TextAnchor;
using SkillEditorKit::BuildKindPickers;
using SkillEditorKit::BuildWorningBox;
using SkillEditorKit::CaptionButton;
using SkillEditorKit::Catalogue;
using SkillEditorKit::CheckBox;
using SkillEditorKit::CopyOfEffect;
using SkillEditorKit::FillKindLists;
using SkillEditorKit::FilterEffects;
using SkillEditorKit::kAction;
using SkillEditorKit::kAskSkillSaved;
using SkillEditorKit::kCardHeight;
using SkillEditorKit::kCardWidth;
using SkillEditorKit::kDanger;
using SkillEditorKit::KindPickers;
using SkillEditorKit::kInner;
using SkillEditorKit::kPlate;
using SkillEditorKit::Label;
using SkillEditorKit::NumberText;
using SkillEditorKit::Overlay;
using SkillEditorKit::SetActive;
using SkillEditorKit::SetInteractable;
using SkillEditorKit::ShowWorning;
using SkillEditorKit::TextInput;
using SkillEditorKit::Tip;
using SkillEditorKit::WorningBox;
using SkillEditorKit::WriteCatalogue;


// Kinds without a caption here fall back to kSkillTypeNames, indexed by the enum's value.
std::string_view KindCaption(SkillType kind) {
  switch (kind) {
    case SkillType::Weapon: return "武器";
    case SkillType::Pet: return "宠物";
    case SkillType::Artifact: return "神器";
    case SkillType::Traveler: return "旅行者";
    case SkillType::Normal: return "普通";
    default: return kSkillTypeNames[static_cast<std::size_t>(kind)];
  }
}

// The whole text as a finite single-precision number ("+" allowed in front).
std::optional<float> ParseSingle(std::string_view text) {
  if (text.empty()) return std::nullopt;
  float value = 0;
  // std::from_chars does not accept a leading plus sign, so it is stepped over: "+1.5" is read as
  // 1.5.
  const char* start = text.data() + (text.front() == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(start, end, value);
  // "1.5x" fails because parsing stops before the end, and a value too large for float fails
  // through ec. The isfinite test is still needed, since from_chars reads words such as "inf" and
  // "nan" successfully.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// ---- skill list row

engine::GameObject* UISkillItemOnly::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(900, 90).Image().Color(kPlate);
  auto* item = root.Add<UISkillItemOnly>();
  root.Button();
  root.OnClick([item] { item->OnSelect(); });
  root.Child("txtName", [&](UINode& t) { Label(t.Stretch(30, 0, 20, 0), "", 34).Bind(item->txtName); });
  return root.go();
}

// Rows come from the pool, so each use has to replace both the skill and the callback left by the
// one before.
void UISkillItemOnly::Init(std::shared_ptr<SkillData> data, SelectCallback onSelect) {
  Data = std::move(data);
  onSelect_ = std::move(onSelect);
  if (txtName) txtName->set_text(Data ? Data->ID : std::string());
}

// The callback can end in SetSkillData, which sends this very row back to the pool while the click
// is still being handled, so nothing should be done with the row after the call.
void UISkillItemOnly::OnSelect() {
  if (onSelect_ && Data) onSelect_(Data);
}

// ---- the panel

UIEquipmentSkillEditor::UIEquipmentSkillEditor() : SkillData(std::make_shared<Ostrel::SkillData>()) {}

UIEquipmentSkillEditor::~UIEquipmentSkillEditor() {
  if (Instance == this) Instance = nullptr;
}

// Creates the widget tree and stores the parts in the panel's fields, which the other methods test
// for null before use. The rows hang from the card's top edge at fixed offsets: Numbers covers 218
// to 298, Des 304 to 384 and Lv1Info 400 to 1530 of the card's 1560. Changing one height means
// moving the rows below it and checking the mask.
engine::GameObject* UIEquipmentSkillEditor::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEquipmentSkillEditor>();
  PopupFrame frame = PopupFrame::Build(root, panel, PopupFrameSpec(kCardWidth, kCardHeight).At(0, 20).NoTitle());
  UINode& card = frame.card;
  card.Child("Title", [&](UINode& t) {
    Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(700, 60), "装备技能编辑器", 40, TextAnchor::MiddleCenter)
        .Bind(panel->txtTitle);
  });

  card.Child("Top", [&](UINode& top) {
    top.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -100).Size(kInner, 110).HLayout(12, TextAnchor::MiddleLeft);
    top.KeepChildSizes();
    top.Child("btnSelectSkill", [&](UINode& b) {
      b.Size(170, 84);
      panel->btnSelectSkill = CaptionButton(b, "选择技能", kAction, 30);
      b.OnClick([panel] { panel->OnSelectSkillClick(); });
    });
    top.Child("SkillName", [&](UINode& t) { Label(t.Size(340, 84), "", 34).Bold().Bind(panel->SkillName); });
    // The third element is a reference to the panel's own field, so assigning field in the loop
    // below stores the new button in the panel.
    const std::tuple<const char*, const char*, MyButton*&, void (UIEquipmentSkillEditor::*)(), engine::Color>
        actions[] = {
            {"btnNewSkill", "新建", panel->btnNewSkill, &UIEquipmentSkillEditor::OnNewSkillClick, kAction},
            {"btnSaveSkill", "保存", panel->btnSaveSkill, &UIEquipmentSkillEditor::OnSaveDataClick, Palette::kButton},
            {"btnDelectSkill", "删除", panel->btnDelectSkill, &UIEquipmentSkillEditor::OnDeleteDataClick, kDanger}};
    for (const auto& [name, caption, field, handler, color] : actions) {
      top.Child(name, [&](UINode& b) {
        b.Size(130, 84);
        field = CaptionButton(b, caption, color, 30);
        // The handler is copied into the lambda, because the table it comes from is gone once this
        // builder returns, long before a click.
        b.OnClick([panel, h = handler] { (panel->*h)(); });
      });
    }
  });

  // The numbers and the only-once flag.
  card.Child("Numbers", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -218).Size(kInner, 80).HLayout(10, TextAnchor::MiddleLeft);
    row.KeepChildSizes();
    using Handler = void (UIEquipmentSkillEditor::*)(const std::string&);
    const std::tuple<const char*, const char*, engine::ui::InputField*&, Handler> inputs[] = {
        {"SkillOrder", "排序", panel->SkillOrder, &UIEquipmentSkillEditor::OnPriorityEditEnd},
        {"SkillKDB", "KDB", panel->SkillKDB, &UIEquipmentSkillEditor::OnKDBEditEnd},
        {"SkillPower", "威力", panel->SkillPower, &UIEquipmentSkillEditor::OnPowerEditEnd}};
    for (const auto& [name, caption, field, handler] : inputs) {
      row.Child(std::string(name) + "Caption", [&](UINode& t) { Label(t.Size(70, 70), caption, 26); });
      row.Child(name, [&](UINode& i) {
        i.Size(150, 64);
        field = TextInput(i, 28);
        // Values are taken when an edit ends, not at each keystroke, and go directly into the
        // current skill.
        field->onEndEdit().AddListener([panel, h = handler](const std::string& text) { (panel->*h)(text); });
      });
    }
    // The check box has no listener, unlike the inputs beside it: its state is read only when the
    // skill is saved.
    row.Child("IsOnly", [&](UINode& c) {
      c.Size(160, 70);
      panel->IsOnly = CheckBox(c, "唯一", 28);
    });
  });

  card.Child("Des", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -304).Size(kInner, 80);
    row.Child("Caption", [&](UINode& t) { Label(t.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(90, 70), "描述", 28); });
    row.Child("SkillDes", [&](UINode& i) {
      i.Stretch(100, 6, 0, 6);
      panel->SkillDes = TextInput(i, 28);
      panel->SkillDes->onEndEdit().AddListener([panel](const std::string& text) { panel->OnDesEditEnd(text); });
    });
  });

  // The one level of lifecycles.
  card.Child("Lv1Info", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -400).Size(kInner, 1130).Image().Color(Palette::kCardInner);
    panel->Lv1Info = b.go();
    b.Child("Caption",
            [&](UINode& t) { Label(t.Anchor(0, 1).Pivot(0, 1).At(16, -10).Size(200, 70), "状态", 34).Bold(); });
    b.Child("btnAdd", [&](UINode& a) {
      a.Anchor(0, 1).Pivot(0, 1).At(220, -10).Size(150, 70);
      panel->btnAddLv1 = CaptionButton(a, "+状态", kAction, 28);
      // Equipment skills are edited with a single level, so the level passed on is always 1.
      a.OnClick([panel] { panel->OnSkillLifeCycleClick(1); });
    });
    b.Child("Lifecycles", [&](UINode& s) {
      s.Stretch(10, 10, 10, 92).VerticalScroll([&](UINode& c) {
        c.VLayout(8, TextAnchor::UpperCenter).KeepChildSizes();
        panel->Lv1SkillLifeCycleContent = c.rect();
      });
    });
  });

  // Covers the editing area while no skill is shown.
  card.Child("Mask", [&](UINode& m) {
    // The top inset of 212 starts the mask just below the Top row, which ends at 100 + 110 = 210.
    // The select and new buttons stay usable while the inputs and the lifecycles are covered.
    m.Stretch(10, 10, 10, 212).Image().Color({0.05f, 0.06f, 0.1f, 0.92f});
    m.Child("Hint", [&](UINode& t) {
      Label(t.Stretch(), "选择或新建一个技能", 40, TextAnchor::MiddleCenter).TextColor(Palette::kMuted);
    });
    panel->Mask = m.go();
  });

  {
    // Overlay fills in the close button and the hidden sub-panel through its reference parameters,
    // so both fields are set by the time the listener below is added.
    UINode plate = Overlay(card, "NewSkill", "新建技能", 460, panel->btnCloseNewSkill, panel->NewSkill);
    plate.Child("NewSkillName", [&](UINode& i) {
      i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -120).Size(700, 90);
      panel->NewSkillName = TextInput(i, 36);
    });
    plate.Child("btnCteate", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 120).Size(240, 84);
      panel->btnCteate = CaptionButton(b, "创建", Palette::kButton, 32);
      b.OnClick([panel] { panel->OnNewSkillCreateClick(); });
    });
    panel->btnCloseNewSkill->onClick().AddListener([panel] { SetActive(panel->NewSkill, false); });
  }

  {
    UINode plate = Overlay(card, "SkillSelect", "技能列表", 1480, panel->btnCloseSkillSelect, panel->SkillSelect);
    plate.Child("List", [&](UINode& s) {
      s.Stretch(20, 120, 20, 100).VerticalScroll([&](UINode& c) {
        c.VLayout(8, TextAnchor::UpperCenter).KeepChildSizes();
        panel->SkillContent = c.rect();
      });
    });
    // Closing goes through the handler instead of just hiding the list, because the skill rows
    // must also return to the pool.
    panel->btnCloseSkillSelect->onClick().AddListener([panel] { panel->OnSkillSelectCloseClick(); });
  }

  {
    // The pickers' close buttons already hide them, so only the search needs a handler here. The
    // two templates are kept for OnOpen, which clones them.
    const KindPickers pickers = BuildKindPickers(card, [panel](const std::string& text) { panel->OnSearchEdit(text); });
    panel->SkillLifeCycle = pickers.lifeCycle;
    panel->btnCloseSkillLifeCycle = pickers.closeLifeCycle;
    panel->LifeCycle = pickers.lifeCycleTemplate;
    panel->SkillAffixEffect = pickers.affixEffect;
    panel->btnCloseSkillAffixEffect = pickers.closeAffixEffect;
    panel->Search = pickers.search;
    panel->AffixEffect = pickers.affixTemplate;
  }

  const WorningBox box = BuildWorningBox(card);
  panel->Worning = box.box;
  panel->txtWorningTitle = box.title;
  panel->btnSure = box.sure;
  panel->btnCancel = box.cancel;
  return root.go();
}

void UIEquipmentSkillEditor::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Instance = this;
  // Fixed for as long as the panel is open: it filters the skill list and becomes the only type of
  // a saved skill.
  SkillType = Data()->SkillType;
  if (txtTitle) txtTitle->set_text("装备技能编辑器 · " + std::string(KindCaption(SkillType)));
}

// Fills both pickers from the tables, with the effect buttons collected in EffectNames for the
// search. Save and delete stay off until SetSkillData puts a skill on the card.
void UIEquipmentSkillEditor::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  FillKindLists(
      LifeCycle, AffixEffect, [this](const SkillLifecycleData& fresh) { OnSkillLifeCycleSelect(fresh); },
      [this](const SkillAffixEffectData& row) { OnSkillAffixEffectSelect(row); }, EffectNames);
  SetInteractable(btnSaveSkill, false);
  SetInteractable(btnDelectSkill, false);
}

// Skill list rows and lifecycle rows are handed back before the base class closes the panel, so
// that none stays behind under it.
void UIEquipmentSkillEditor::OnClose() {
  if (Instance == this) Instance = nullptr;
  OnSkillSelectCloseClick();
  ClearRows();
  CurLifeCycle.Reset();
  UIBaseOf::OnClose();
}

// The actions are stored in sure_ and cancel_, which live as long as the panel, since they run
// only when a button is pressed later.
void UIEquipmentSkillEditor::ShowWorningPanel(std::string message, std::function<void()> onSure,
                                              std::function<void()> onCancel) {
  ShowWorning({Worning, txtWorningTitle, btnSure, btnCancel}, std::move(message), std::move(onSure),
              std::move(onCancel), sure_, cancel_);
}

void UIEquipmentSkillEditor::HideWorning() { SetActive(Worning, false); }

void UIEquipmentSkillEditor::OnSkillAffixEffect() { SetActive(SkillAffixEffect, true); }

// Only this panel's rows go back: the skill editor, open beside it, keeps its own.
void UIEquipmentSkillEditor::ClearRows() {
  if (!Lv1SkillLifeCycleContent) return;
  // The rows are collected first and recycled afterwards, because recycling may take a child out
  // of the list that the loop is walking.
  std::vector<UISkillLifeCycleItemBase*> rows;
  for (engine::GameObject* child : Lv1SkillLifeCycleContent->gameObject()->children())
    if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>(); row && row->IsActive) rows.push_back(row);
  for (auto* row : rows) row->RecycleWithItems();
}

// Takes its own shared pointer, so the skill stays alive even though the row it was picked from is
// recycled at once. The skill is not copied: for one from the catalogue, every later edit changes
// the catalogue's own object, and saving writes that out. Null is ignored and leaves the card as
// it was.
void UIEquipmentSkillEditor::SetSkillData(std::shared_ptr<Ostrel::SkillData> data) {
  if (!data) return;
  OnSkillSelectCloseClick();
  SetActive(Mask, false);
  SkillData = std::move(data);
  if (SkillName) SkillName->set_text(SkillData->ID);
  // The inputs are filled without notification, so that showing a skill does not run the edit
  // handlers as if the user had typed.
  if (SkillDes) SkillDes->SetTextWithoutNotify(SkillData->DesBySelf);
  if (SkillOrder) SkillOrder->SetTextWithoutNotify(NumberText(SkillData->Priority));
  if (SkillKDB) SkillKDB->SetTextWithoutNotify(NumberText(SkillData->KDB));
  if (SkillPower) SkillPower->SetTextWithoutNotify(NumberText(SkillData->Power));
  if (IsOnly) IsOnly->SetIsOnWithoutNotify(SkillData->IsOnly);
  SetInteractable(btnSaveSkill, true);
  SetInteractable(btnDelectSkill, true);
  ClearRows();
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Lv1SkillLifeCycleContent) return;
  // A row is given the skill and a position, not a lifecycle of its own, so positions have to be
  // kept in step when a lifecycle is deleted.
  for (std::size_t i = 0; i < SkillData->Lv1Stats.SkillLifecycleDatas.size(); ++i)
    if (auto* row = pool->CreateObj<UISkillLifeCycleItemBase>(Lv1SkillLifeCycleContent))
      row->Init(1, SkillData, i, [this](int l, std::size_t at) { OnSkillLifeCycleDelete(l, at); });
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Lv1SkillLifeCycleContent);
}

void UIEquipmentSkillEditor::OnNewSkillClick() {
  auto startNew = [this] {
    SetActive(NewSkill, true);
    if (NewSkillName) NewSkillName->SetTextWithoutNotify("");
  };
  // With no ID there is nothing to lose, so a blank skill is started without asking. Otherwise the
  // user has to confirm first.
  if (SkillData->ID.empty()) {
    SkillData = std::make_shared<Ostrel::SkillData>();
    startNew();
    return;
  }
  ShowWorningPanel(
      std::string(kAskSkillSaved),
      [this, startNew] {
        HideWorning();
        // Showing a blank skill empties the inputs and the rows, but SetSkillData also lifts the
        // mask and enables both buttons. The three calls after it undo that, so they must stay
        // behind it.
        SetSkillData(std::make_shared<Ostrel::SkillData>());
        SetActive(Mask, true);
        SetInteractable(btnSaveSkill, false);
        SetInteractable(btnDelectSkill, false);
        startNew();
      },
      [this] { HideWorning(); });
}

// Names the blank skill that is already in SkillData; an invalid or taken name shows a tip and
// leaves the box open for another try. The skill is not in the catalogue until it is saved.
void UIEquipmentSkillEditor::OnNewSkillCreateClick() {
  const std::string name = NewSkillName ? NewSkillName->text() : std::string();
  if (!IsValidString(name)) return Tip("技能名不符合条件!");
  if (CheckHasSkill(name)) return Tip("已存在相同名字的技能");
  SetActive(NewSkill, false);
  SkillData->ID = name;
  // Passes the same object back in to refresh the view, which also lifts the mask and enables
  // saving.
  SetSkillData(SkillData);
  // SetSkillData has just enabled this button, but there is nothing to delete before the first
  // save.
  SetInteractable(btnDelectSkill, false);
}

void UIEquipmentSkillEditor::OnDesEditEnd(const std::string& text) { SkillData->DesBySelf = text; }

// An empty text means 0, while text that is not a number leaves the old value: after "2.5", typing
// "abc" keeps 2.5 in the skill. The other two number handlers work the same way.
void UIEquipmentSkillEditor::OnPriorityEditEnd(const std::string& text) {
  if (text.empty()) SkillData->Priority = 0;
  else if (auto v = ParseSingle(text)) SkillData->Priority = *v;
}

void UIEquipmentSkillEditor::OnKDBEditEnd(const std::string& text) {
  if (text.empty()) SkillData->KDB = 0;
  else if (auto v = ParseSingle(text)) SkillData->KDB = *v;
}

// The text is read in single precision before it is widened, so "0.1" is stored as the nearest
// float, not the nearest double.
void UIEquipmentSkillEditor::OnPowerEditEnd(const std::string& text) {
  if (text.empty()) SkillData->Power = 0;
  else if (auto v = ParseSingle(text)) SkillData->Power = static_cast<double>(*v);
}

// Remembers the level until a kind is picked, as the picker reports only the kind.
void UIEquipmentSkillEditor::OnSkillLifeCycleClick(int lv) {
  CurLv = lv;
  SetActive(SkillLifeCycle, true);
}

// Adds the picked kind to the level stored in CurLv. A skill level holds each lifecycle ID at most
// once through this path; a second pick of the same ID only closes the picker and shows a tip.
void UIEquipmentSkillEditor::OnSkillLifeCycleSelect(const SkillLifecycleData& data) {
  SetActive(SkillLifeCycle, false);
  auto& list = SkillData->GetSkillStats(CurLv).SkillLifecycleDatas;
  if (std::any_of(list.begin(), list.end(), [&](const SkillLifecycleData& l) { return l.ID == data.ID; }))
    return Tip("已存在相同的状态");
  // Appended before the row is made, because the row's position is the last index, list.size() -
  // 1.
  list.push_back(data);
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Lv1SkillLifeCycleContent) return;
  if (auto* row = pool->CreateObj<UISkillLifeCycleItemBase>(Lv1SkillLifeCycleContent))
    row->Init(CurLv, SkillData, list.size() - 1, [this](int l, std::size_t at) { OnSkillLifeCycleDelete(l, at); });
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Lv1SkillLifeCycleContent);
}

void UIEquipmentSkillEditor::OnSkillLifeCycleDelete(int lv, std::size_t index) {
  auto& list = SkillData->GetSkillStats(lv).SkillLifecycleDatas;
  if (index >= list.size()) return;
  // Deleting index 1 of four lifecycles leaves row 0 alone and turns rows 2 and 3 into 1 and 2.
  // Without this, their edits would land on the wrong lifecycle. The row at the deleted index is
  // not touched here.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  // The rows after it now edit the position before theirs.
  if (Lv1SkillLifeCycleContent)
    for (engine::GameObject* child : Lv1SkillLifeCycleContent->gameObject()->children())
      if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>();
          row && row->IsActive && row->Lv == lv && row->Index() > index)
        row->SetIndex(row->Index() - 1);
}

void UIEquipmentSkillEditor::OnSkillAffixEffectSelect(const SkillAffixEffectData& data) {
  SetActive(SkillAffixEffect, false);
  UISkillLifeCycleItemBase* row = CurLifeCycle.Get();
  // The row that asked for an effect may have been recycled while the picker was open. A pooled
  // row can still exist, so IsActive is tested as well as null.
  if (!row || !row->IsActive) return;
  // The picked data is the tables' shared row, so the lifecycle gets a copy that can be edited
  // without changing the tables.
  row->AddAffixEffect(CopyOfEffect(data));
  if (Lv1SkillLifeCycleContent) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(Lv1SkillLifeCycleContent);
}

void UIEquipmentSkillEditor::OnSearchEdit(const std::string& text) { FilterEffects(EffectNames, text); }

void UIEquipmentSkillEditor::OnSelectSkillClick() {
  SetActive(SkillSelect, true);
  PoolManager* pool = GameEntry::Pool();
  const SkillList* all = Catalogue();
  if (!pool || !all) return;
  for (const auto& s : *all) {
    // A skill of several types is listed as long as this editor's kind is among them.
    if (!s || !s->HasType(SkillType)) continue;
    auto* item = pool->CreateObj<UISkillItemOnly>(SkillContent);
    if (!item) continue;
    item->Init(s, [this](const std::shared_ptr<Ostrel::SkillData>& picked) {
      // A picked skill replaces the current one directly only if nothing is being edited.
      // Otherwise the lambda below keeps its own pointer to the skill, since the answer comes
      // later and cannot rely on the row.
      if (SkillData->ID.empty()) return SetSkillData(picked);
      ShowWorningPanel(
          std::string(kAskSkillSaved),
          [this, picked] {
            HideWorning();
            SetSkillData(picked);
          },
          [this] { HideWorning(); });
    });
    // Remembered so that OnSkillSelectCloseClick can return the rows to the pool.
    SkillItems.push_back(item);
  }
}

// Also called by SetSkillData and OnClose, whether or not the list is open; with no rows it only
// hides the sub-panel. Rows no longer active are skipped so that they are not recycled twice.
void UIEquipmentSkillEditor::OnSkillSelectCloseClick() {
  for (auto* item : SkillItems)
    if (item && item->IsActive) item->RecycleSelf();
  SkillItems.clear();
  SetActive(SkillSelect, false);
}

void UIEquipmentSkillEditor::OnSaveDataClick() {
  if (IsOnly) SkillData->IsOnly = IsOnly->isOn();
  // The skill becomes one of this editor's kind alone.
  SkillData->Types = {SkillType};
  SkillList* all = Catalogue();
  if (!all) return;
  // A skill picked from the catalogue is the catalogue's own object and already carries the edits,
  // so only a new one is added.
  if (!CheckHasSkill(SkillData->ID)) all->push_back(SkillData);
  // WriteCatalogue shows the reason for a failure itself, so no further tip is needed here.
  if (!WriteCatalogue()) return;
  SetInteractable(btnDelectSkill, true);
  Tip("数据保存成功");
}

void UIEquipmentSkillEditor::OnDeleteDataClick() {
  // A skill that was never saved is not in the catalogue, so there is nothing to confirm or
  // remove.
  if (!CheckHasSkill(SkillData->ID)) return;
  ShowWorningPanel(
      "此操作无法撤销！\n确定删除此技能数据吗？",
      [this] {
        HideWorning();
        SkillList* all = Catalogue();
        if (!all) return;
        // The search compares pointers, not IDs, so only the very object on the card is removed.
        if (auto at = std::find(all->begin(), all->end(), SkillData); at != all->end()) all->erase(at);
        if (!WriteCatalogue()) return;
        // Reached only after a successful write. The mask and the disabled buttons keep the
        // removed skill from being edited or saved again from the card.
        SetInteractable(btnSaveSkill, false);
        SetInteractable(btnDelectSkill, false);
        SetActive(Mask, true);
        Tip("数据删除成功");
      },
      [this] { HideWorning(); });
}

// This check and the two below pass on to the skill editor's versions, so both editors judge names
// and icons by the same rules.
bool UIEquipmentSkillEditor::CheckHasSkill(std::string_view id) { return UISkillEditor::CheckHasSkill(id); }

std::shared_ptr<Ostrel::SkillData> UIEquipmentSkillEditor::CheckHasIcon(std::string_view iconName) {
  return UISkillEditor::CheckHasIcon(iconName);
}

bool UIEquipmentSkillEditor::IsValidString(std::string_view text) { return UISkillEditor::IsValidString(text); }

}  // namespace Ostrel
