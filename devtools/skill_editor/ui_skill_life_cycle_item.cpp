/*
 * Builds and runs the pooled rows in which a skill's lifecycle records and their affix effects are
 * edited, and supplies the strict number parsers behind the inputs. A lifecycle row finds its
 * record through the skill, a level and an index, shows the one input group that fits the record's
 * kind, and holds one affix row for each effect. Finished edits go straight into the record.
 * Deletions first pass through the host panel's confirmation prompt, and adding an affix goes
 * through the host too. A row must be given its data by Init before its inputs and buttons have
 * anything to act on.
 */
#include "devtools/skill_editor/ui_skill_life_cycle_item.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;
using SkillEditorKit::CaptionButton;
using SkillEditorKit::kAction;
using SkillEditorKit::kDanger;
using SkillEditorKit::kPlate;
using SkillEditorKit::Label;
using SkillEditorKit::TextInput;
using SkillEditorKit::Tip;

// Affix rows take this width less 40, so they are 900 wide and sit centred under the head with 20
// free on either side.
constexpr float kLifeCycleRowWidth = 940;
constexpr float kHeadHeight = 96;
constexpr float kAffixHeight = 56;

// The group of a lifecycle kind, by the kind's number.
enum class Group { None, Turn, TP, Combo, HP, LightCombo };
// Maps a kind number to the inputs it needs: 29 gives the three turn inputs, 14 the single TP
// input. A number not listed gives None, and the row then shows its name and buttons without any
// input.
Group GroupOf(SkillLifecycleID id) {
  switch (static_cast<int>(id)) {
    case 2:
    case 29: return Group::Turn;
    case 4: return Group::Combo;
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22: return Group::TP;
    case 7: return Group::HP;
    case 15: return Group::LightCombo;
    default: return Group::None;
  }
}

// A caption and an input side by side, in a group laid out by its parent.
engine::ui::InputField* LabelledInput(UINode& group, std::string name, std::string_view caption, float width) {
  // Filled in by the nested callback below and returned once the cell is built. The caption gets
  // what the input leaves over: at width 156 it has 56, beside an input of 96.
  engine::ui::InputField* field = nullptr;
  group.Child(std::move(name), [&](UINode& cell) {
    cell.Size(width, 64);
    cell.Child("Caption",
               [&](UINode& c) { Label(c.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(width - 100, 60), caption, 24); });
    cell.Child("Input", [&](UINode& i) {
      i.Anchor(1, 0.5f).Pivot(1, 0.5f).Size(96, 56);
      field = TextInput(i, 28);
      field->set_contentType(engine::ui::InputField::ContentType::IntegerNumber);
    });
  });
  return field;
}

}  // namespace

// The whole text must be a number that fits an int. "12" and "+12" both give 12, while "", "12a"
// and a value too large for int give nullopt.
std::optional<int> ParseEditorInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const char* start = text.data();
  // from_chars does not accept a leading plus, so it is stepped over here.
  if (!text.empty() && text.front() == '+') ++start;
  const auto r = std::from_chars(start, end, value);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return value;
}

// Same rules as ParseEditorInt, for decimals. The extra finite check is needed because from_chars
// also reads "inf" and "nan" as valid doubles.
std::optional<double> ParseEditorDecimal(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const char* start = text.data();
  if (!text.empty() && text.front() == '+') ++start;
  const auto r = std::from_chars(start, end, value);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// ---- affix row

engine::GameObject* UISkillAffixEffectItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kLifeCycleRowWidth - 40, kAffixHeight).Image().Color(kPlate);
  auto* item = root.Add<UISkillAffixEffectItem>();
  root.Child("txtName", [&](UINode& t) { Label(t.Stretch(20, 0, 90, 0), "", 26).Bind(item->txtName); });
  root.Child("btnDelete", [&](UINode& b) {
    b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-8, 0).Size(70, 44);
    item->btnDelete = CaptionButton(b, "×", kDanger, 28);
    b.OnClick([item] { item->OnDeleteClick(); });
  });
  return root.go();
}

// The record is shared with the lifecycle record's list, not copied, and its pointer later
// identifies which entry to delete. A non-zero ValueUp follows the ID in green brackets, so 5
// shows as "(5)"; zero adds nothing.
void UISkillAffixEffectItem::Init(std::shared_ptr<SkillAffixEffectData> data, DeleteCallback onDelete) {
  Data = std::move(data);
  onDelete_ = std::move(onDelete);
  if (!txtName) return;
  std::string name = Data ? Data->ID : std::string();
  if (Data && Data->ValueUp != 0) name += fmt::format("<color=green>({})</color>", Data->ValueUp);
  txtName->set_text(name);
}

void UISkillAffixEffectItem::OnDeleteClick() {
  SkillEditorRowHost* host = OpenSkillEditorRowHost(gameObject());
  if (!host) return;
  // The prompt may outlast this row, so the row is held weakly and looked up again when the user
  // confirms.
  engine::Weak<UISkillAffixEffectItem> self(this);
  host->ShowWorningPanel(
      "确定删除改词条吗？\n<color=red>操作不可逆!</color>",
      [self, host] {
        host->HideWorning();
        UISkillAffixEffectItem* item = self.Get();
        // A pooled row can still exist after it has been recycled, so being alive is not enough:
        // an inactive row must not delete anything.
        if (!item || !item->IsActive) return;
        // Both are copied before recycling, so the callback does not depend on what the row holds
        // once it is back in the pool. Recycling comes first because the callback rebuilds the
        // parent's layout.
        auto data = item->Data;
        auto onDelete = item->onDelete_;
        item->RecycleSelf();
        if (onDelete) onDelete(data);
      },
      [host] { host->HideWorning(); });
}

// ---- lifecycle row

engine::GameObject* UISkillLifeCycleItemBase::BuildTemplate(engine::GameObject* parent) {
  // The root stacks the head and, below it, the affix rows that Init and AddAffixEffect create as
  // its children. The fitter lets the height follow the content, so each affix row adds its 56
  // plus the gap.
  auto root = Build(parent, std::string(Name)).Size(kLifeCycleRowWidth, kHeadHeight);
  root.VLayout(4, TextAnchor::UpperCenter).KeepChildSizes();
  root.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
    f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  });
  auto* row = root.Add<UISkillLifeCycleItemBase>();
  root.Child("Head", [&](UINode& head) {
    head.Size(kLifeCycleRowWidth, kHeadHeight).Image().Color(kPlate);
    head.Child("txtName", [&](UINode& t) {
      Label(t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(14, 0).Size(230, 84), "", 28).Bold().Bind(row->txtName);
    });
    // The inputs of the kinds, one group at most shown, between the name and the buttons.
    auto group = [&](const char* name, engine::GameObject*& into, auto&& fill) {
      head.Child(name, [&](UINode& g) {
        // All groups share this one spot, so no two may be visible together. The span runs from
        // 250 to 730, between the name, which ends at 244, and the add button, which starts at
        // 740.
        g.Anchor(0, 0.5f).Pivot(0, 0.5f).At(250, 0).Size(480, 70).HLayout(8, TextAnchor::MiddleLeft).KeepChildSizes();
        fill(g);
        into = g.go();
      });
    };
    group("objTrun", row->objTrun, [&](UINode& g) {
      row->txtStartTurn = LabelledInput(g, "StartTurn", "开始", 156);
      row->txtContinuesTrun = LabelledInput(g, "ContinuesTrun", "持续", 156);
      row->txtIntervalTrun = LabelledInput(g, "IntervalTrun", "间隔", 156);
    });
    group("objTP", row->objTP, [&](UINode& g) { row->txtTP = LabelledInput(g, "TP", "触发概率%", 260); });
    group("objCombo", row->objCombo, [&](UINode& g) { row->txtCombo = LabelledInput(g, "Combo", "伤害次数", 260); });
    group("objHP", row->objHP, [&](UINode& g) { row->txtHP = LabelledInput(g, "HP", "生命值%", 260); });
    group("objLightCombo", row->objLightCombo,
          [&](UINode& g) { row->txtLightCombo = LabelledInput(g, "LightCombo", "闪电次数", 260); });
    head.Child("btnAddEffect", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-104, 0).Size(96, 64);
      row->btnAddEffect = CaptionButton(b, "+词条", kAction, 26);
      b.OnClick([row] { row->OnAddEffectClick(); });
    });
    head.Child("btnDelete", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-8, 0).Size(88, 64);
      row->btnDelete = CaptionButton(b, "删除", kDanger, 26);
      b.OnClick([row] { row->OnDeleteClick(); });
    });
  });
  // Pairs each input with the handler for its field. The listeners are attached once, here, and
  // reach the record through the row's current state, so Init can point the row at another record
  // without attaching them again.
  const std::pair<engine::ui::InputField*, void (UISkillLifeCycleItemBase::*)(const std::string&)> inputs[] = {
      {row->txtStartTurn, &UISkillLifeCycleItemBase::OnStartTurnEdit},
      {row->txtContinuesTrun, &UISkillLifeCycleItemBase::OnContinuesTurnEdit},
      {row->txtIntervalTrun, &UISkillLifeCycleItemBase::OnIntervalTurnEdit},
      {row->txtTP, &UISkillLifeCycleItemBase::OnTPEdit},
      {row->txtHP, &UISkillLifeCycleItemBase::OnHPEdit},
      {row->txtCombo, &UISkillLifeCycleItemBase::OnComboEdit},
      {row->txtLightCombo, &UISkillLifeCycleItemBase::OnLightComboEdit}};
  for (const auto& [field, handler] : inputs)
    field->onEndEdit().AddListener([row, handler](const std::string& text) { (row->*handler)(text); });
  return root.go();
}

// Despite the Lv2 in its name, the event carries a level, and DoEvent compares that with the row's
// own, so rows of either level listen to it.
std::span<const EventID> UISkillLifeCycleItemBase::HandledEvents() const {
  return EventList<EventID::RecycleLv2SkillLifeCycle>;
}

// Binds the row to a record and redraws it. The old Items list is dropped without recycling its
// rows, so a reused row must have been returned through RecycleWithItems first.
void UISkillLifeCycleItemBase::Init(int lv, std::shared_ptr<SkillData> skill, std::size_t index,
                                    DeleteCallback onDelete) {
  Lv = lv;
  skill_ = std::move(skill);
  index_ = index;
  onDelete_ = std::move(onDelete);
  Items.clear();
  SkillLifecycleData* data = Data();
  if (txtName) txtName->set_text(data ? data->ID : std::string());
  if (data) {
    for (const auto& effect : data->SkillAffixEffectDatas) {
      if (!effect) continue;
      auto* item = GameEntry::Pool()->CreateObj<UISkillAffixEffectItem>(transform());
      if (!item) continue;
      // The callback holds a bare pointer to this row, which is why affix rows have to be recycled
      // together with it.
      item->Init(effect, [this](const auto& d) { OnSkillAffixEffectDelete(d); });
      Items.push_back(item);
    }
  }
  // A pooled row may still show the group of its previous record, so everything is hidden before
  // the matching group is chosen.
  for (engine::GameObject* g : {objTrun, objTP, objCombo, objHP, objLightCombo})
    if (g) g->SetActive(false);
  auto show = [](engine::GameObject* g, std::initializer_list<std::pair<engine::ui::InputField*, int>> inputs) {
    if (g) g->SetActive(true);
    // The text is set without raising the field's change notification, so that displaying a value
    // does not count as editing it.
    for (const auto& [field, value] : inputs)
      if (field) field->SetTextWithoutNotify(std::to_string(value));
  };
  // A missing record or an ID that does not parse leaves every group hidden.
  const auto id = data ? ParseId<SkillLifecycleID>(data->ID) : std::nullopt;
  if (id) {
    switch (GroupOf(*id)) {
      case Group::Turn:
        show(objTrun, {{txtStartTurn, data->StartRound},
                       {txtContinuesTrun, data->ContinuesRound},
                       {txtIntervalTrun, data->IntervalRound}});
        break;
      case Group::TP: show(objTP, {{txtTP, data->TP}}); break;
      case Group::Combo: show(objCombo, {{txtCombo, data->HitCount}}); break;
      case Group::HP: show(objHP, {{txtHP, data->HP}}); break;
      case Group::LightCombo: show(objLightCombo, {{txtLightCombo, data->LightHitCount}}); break;
      case Group::None: break;
    }
  }
  RebuildLayout();
}

// Looks the record up afresh on each call, since a stored pointer would dangle once the list grows
// or shrinks. Null means no skill or an index past the end. The index follows position: if record
// 0 is removed, index 1 names what used to be record 2, so later rows need a new Init.
SkillLifecycleData* UISkillLifeCycleItemBase::Data() const {
  if (!skill_) return nullptr;
  auto& list = skill_->GetSkillStats(Lv).SkillLifecycleDatas;
  return index_ < list.size() ? &list[index_] : nullptr;
}

// The row is measured before its parent, because the parent places the rows by their heights.
void UISkillLifeCycleItemBase::RebuildLayout() {
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(transform());
  if (engine::RectTransform* parent = transform()->parent())
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

// Items is read after RecycleSelf, so recycling must leave that list intact. Affix rows already
// returned are inactive and are skipped, which keeps them from being returned twice.
void UISkillLifeCycleItemBase::RecycleWithItems() {
  RecycleSelf();
  for (UISkillAffixEffectItem* item : Items)
    if (item && item->IsActive) item->RecycleSelf();
  Items.clear();
}

void UISkillLifeCycleItemBase::DoEvent(int eventID, const EventArgs& args) {
  PoolObj::DoEvent(eventID, args);
  if (eventID != static_cast<int>(EventID::RecycleLv2SkillLifeCycle) || args.empty()) return;
  // The pointer form of any_cast yields null instead of throwing when the argument is not an int.
  // Rows already in the pool keep their old level, hence the IsActive test.
  const int* lv = std::any_cast<int>(&args[0]);
  if (lv && *lv == Lv && IsActive) RecycleWithItems();
}

// Works like the affix row's delete, with the same weak lookup and active check. The record itself
// is removed through the callback, which receives the level and index; this row only returns
// itself and its affix rows.
void UISkillLifeCycleItemBase::OnDeleteClick() {
  SkillEditorRowHost* host = OpenSkillEditorRowHost(gameObject());
  if (!host) return;
  engine::Weak<UISkillLifeCycleItemBase> self(this);
  host->ShowWorningPanel(
      "确定删除改状态吗？\n<color=red>操作不可逆!</color>",
      [self, host] {
        host->HideWorning();
        UISkillLifeCycleItemBase* row = self.Get();
        if (!row || !row->IsActive) return;
        if (row->onDelete_) row->onDelete_(row->Lv, row->index_);
        row->RecycleWithItems();
      },
      [host] { host->HideWorning(); });
}

void UISkillLifeCycleItemBase::OnAddEffectClick() {
  SkillEditorRowHost* host = OpenSkillEditorRowHost(gameObject());
  if (!host) return;
  // The row registers as the current one before the affix panel opens, so that a choice made there
  // has a row to go to.
  host->SetCurLifeCycle(this);
  host->OnSkillAffixEffect();
}

// Adds an affix to both the record and the screen. An ID may occur once per record, so a repeat is
// refused with a tip. Without a record or data nothing happens.
void UISkillLifeCycleItemBase::AddAffixEffect(std::shared_ptr<SkillAffixEffectData> data) {
  SkillLifecycleData* record = Data();
  if (!record || !data) return;
  for (const auto& a : record->SkillAffixEffectDatas)
    if (a && a->ID == data->ID) {
      Tip("已存在相同的词条效果");
      return;
    }
  auto* item = GameEntry::Pool()->CreateObj<UISkillAffixEffectItem>(transform());
  // The record is still untouched here, so when the pool gives no row, data and screen stay in
  // step.
  if (!item) return;
  // Init takes a copy of the shared pointer and the record gets the original below. Moving it into
  // the record first would leave Init with null.
  item->Init(data, [this](const auto& d) { OnSkillAffixEffectDelete(d); });
  Items.push_back(item);
  record->SkillAffixEffectDatas.push_back(std::move(data));
  RebuildLayout();
}

// Matches by pointer, not by ID, in both lists, and tolerates an entry that is already gone. The
// affix row has recycled itself before this runs; taking it out of Items keeps this row from
// handling it again.
void UISkillLifeCycleItemBase::OnSkillAffixEffectDelete(const std::shared_ptr<SkillAffixEffectData>& data) {
  auto it = std::find_if(Items.begin(), Items.end(), [&](UISkillAffixEffectItem* i) { return i && i->Data == data; });
  if (it != Items.end()) Items.erase(it);
  if (SkillLifecycleData* record = Data()) {
    auto& list = record->SkillAffixEffectDatas;
    if (auto at = std::find(list.begin(), list.end(), data); at != list.end()) list.erase(at);
  }
  RebuildLayout();
}

// Shared by all the number inputs: the member pointer selects the field to write. Empty text gives
// the tip, and text that does not parse is dropped silently; in both cases the record keeps its
// old value. Typing 30 in the TP input stores 30 in TP.
void UISkillLifeCycleItemBase::Edit(const std::string& text, int SkillLifecycleData::*field,
                                    std::string_view emptyTip) {
  if (text.empty()) {
    Tip(emptyTip);
    return;
  }
  SkillLifecycleData* record = Data();
  const auto value = ParseEditorInt(text);
  if (!record || !value) return;
  record->*field = *value;
}

// This handler and those after it differ only in field and tip. They share one signature so that
// the table in BuildTemplate can hold them as member pointers.
void UISkillLifeCycleItemBase::OnStartTurnEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::StartRound, "开始回合不能为空");
}
void UISkillLifeCycleItemBase::OnContinuesTurnEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::ContinuesRound, "持续回合不能为空");
}
void UISkillLifeCycleItemBase::OnIntervalTurnEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::IntervalRound, "间隔回合不能为空");
}
void UISkillLifeCycleItemBase::OnTPEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::TP, "触发概率不能为空");
}
void UISkillLifeCycleItemBase::OnHPEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::HP, "生命值百分比不能为空");
}
void UISkillLifeCycleItemBase::OnComboEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::HitCount, "伤害次数不能为空");
}
void UISkillLifeCycleItemBase::OnLightComboEdit(const std::string& text) {
  Edit(text, &SkillLifecycleData::LightHitCount, "闪电次数不能为空");
}

}  // namespace Ostrel
