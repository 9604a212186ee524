/*
 * Builds the dialog that edits the events of one day and binds its rows to that day's record.
 * Build makes the controls once and leaves them hidden; Init hands the day to the rows, whose
 * listeners write into it at each tap. A row's toggle adds or removes its type through
 * SwitchDayType and fills or blanks that type's info line. A day is shown through the
 * WithoutNotify setters, so opening it does not count as an edit. The rows hold a bare pointer to
 * the day, so Unbind has to run before the record moves or is freed.
 */
#include "devtools/level_editor/adventure_event_select.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "devtools/level_editor/ui_level_editor.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "devtools/skill_editor/ui_skill_life_cycle_item.h"
#include "engine/scene/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;
using SkillEditorKit::CaptionButton;
using SkillEditorKit::CheckBox;
using SkillEditorKit::kInput;
using SkillEditorKit::Label;
using SkillEditorKit::TextInput;

constexpr float kEventRowWidth = 900;
constexpr float kEventRowHeight = 76;

// The names go into the drop-downs in kNames order, and the handlers cast an option index straight
// back to the id. Leaving out or sorting names here would make a pick store the wrong id.
template <class E>
std::vector<std::string> IdNames() {
  std::vector<std::string> names;
  for (std::string_view n : IdTraits<E>::kNames) names.emplace_back(n);
  return names;
}

// Options replaced by names, option index on screen without running a handler.
void ShowOptions(engine::ui::Dropdown* d, const std::vector<std::string>& names, int index) {
  if (!d) return;
  d->ClearOptions();
  d->AddOptions(names);
  // Rows small enough for the whole list to stay on the screen.
  const float rows = static_cast<float>(std::max<std::size_t>(names.size(), 1));
  // 10 names give 150, cut to 64; 40 names give 37.5; from 50 names on the lower bound of 30
  // holds. Counting an empty list as one row keeps the division away from zero.
  d->set_itemHeight(std::clamp(1500.0f / rows, 30.0f, 64.0f));
  d->SetValueWithoutNotify(index);
  d->RefreshShownValue();
}

void SetOn(engine::ui::Toggle* t, bool on) {
  if (t) t->SetIsOnWithoutNotify(on);
}

// Init runs again for each day opened, so the old listeners go first. Otherwise one tap would run
// the handler once for each day shown so far.
template <class F>
void Listen(engine::ui::Toggle* t, F&& handler) {
  if (!t) return;
  t->onValueChanged().RemoveAllListeners();
  t->onValueChanged().AddListener(std::forward<F>(handler));
}

template <class F>
void Listen(engine::ui::Dropdown* d, F&& handler) {
  if (!d) return;
  d->onValueChanged().RemoveAllListeners();
  d->onValueChanged().AddListener(std::forward<F>(handler));
}

// y counts down from the top edge of the plate, so rows further down take larger negative values.
UINode Row(UINode& plate, const char* name, float y) {
  UINode row = plate.Child(name);
  row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(kEventRowWidth, kEventRowHeight).HLayout(14, TextAnchor::MiddleLeft);
  row.KeepChildSizes();
  return row;
}

engine::ui::Toggle* Check(UINode& row, const char* name, std::string_view caption, float width) {
  engine::ui::Toggle* toggle = nullptr;
  row.Child(name, [&](UINode& c) {
    c.Size(width, kEventRowHeight - 8);
    toggle = CheckBox(c, caption, 28);
  });
  return toggle;
}

// The caption label is created empty and handed to the drop-down, which writes the chosen option
// into it; the options themselves come later through ShowOptions.
engine::ui::Dropdown* Picker(UINode& row, const char* name, float width) {
  engine::ui::Dropdown* d = nullptr;
  row.Child(name, [&](UINode& n) {
    n.Size(width, kEventRowHeight - 12).Image().Color(kInput);
    d = n.Add<engine::ui::Dropdown>();
    n.Child("Label", [&](UINode& t) {
      Label(t.Stretch(12, 2, 12, 2), "", 28, TextAnchor::MiddleCenter);
      d->set_captionText(t.Get<MyText>());
    });
  });
  return d;
}

engine::ui::InputField* Input(UINode& row, const char* name, std::string_view caption, float width) {
  row.Child(std::string(name) + "Caption", [&](UINode& t) { Label(t.Size(130, kEventRowHeight - 8), caption, 26); });
  engine::ui::InputField* field = nullptr;
  row.Child(name, [&](UINode& i) {
    i.Size(width, kEventRowHeight - 12);
    field = TextInput(i, 28);
  });
  return field;
}

}  // namespace

// Switching on a type that is already there changes nothing, so the list holds no doubles through
// this path. With Story, Battle in the list, switching Story off and on again gives Battle, Story.
void SwitchDayType(DailyData& day, LevelEventType type, bool on) {
  auto& types = day.Types;
  const auto at = std::find(types.begin(), types.end(), type);
  if (on && at == types.end()) types.push_back(type);
  else if (!on && at != types.end()) types.erase(at);
}

// ---- story

void StoryEventEditorItem::Init(DailyData* day) {
  // The old listeners come off before the fields are changed and the new ones go on last. With a
  // null day the row ends up blank, and its handlers return at once because _data is null.
  _data = day;
  if (tlg) tlg->onValueChanged().RemoveAllListeners();
  if (txtKey) {
    txtKey->onValueChanged().RemoveAllListeners();
    txtKey->onEndEdit().RemoveAllListeners();
  }
  SetOn(tlg, false);
  if (txtKey) txtKey->SetTextWithoutNotify("");
  if (day && day->HasType(LevelEventType::Story)) {
    SetOn(tlg, true);
    if (txtKey) txtKey->SetTextWithoutNotify(day->StoryKey);
  }
  Listen(tlg, [this](bool on) { OnTlgClick(on); });
  if (txtKey) {
    txtKey->onValueChanged().AddListener([this](const std::string& t) { OnKeyChanged(t); });
    txtKey->onEndEdit().AddListener([this](const std::string& t) { OnKeyChanged(t); });
  }
}

void StoryEventEditorItem::OnTlgClick(bool isOn) {
  if (!_data) return;
  // The line is written first and blanked again when the type goes off. The entry stays in the map
  // as an empty string, which UIDayInfoItem::Refresh skips.
  _data->DicInfoMsg[LevelEventType::Story] = "剧情事件:<color=red>" + _data->StoryKey + "</color>";
  SwitchDayType(*_data, LevelEventType::Story, isOn);
  if (!isOn) _data->DicInfoMsg[LevelEventType::Story].clear();
}

void StoryEventEditorItem::OnKeyChanged(const std::string& text) {
  if (_data) _data->StoryKey = text;
}

// ---- lucky

void LuckyEventEditorItem::Init(DailyData* day) {
  _data = day;
  if (tlg) tlg->onValueChanged().RemoveAllListeners();
  // A null day counts as off. The toggle is set silently, so the day's types and info line stay as
  // they were read.
  SetOn(tlg, day && day->HasType(LevelEventType::Lucky));
  Listen(tlg, [this](bool on) { OnTlgClick(on); });
}

void LuckyEventEditorItem::OnTlgClick(bool isOn) {
  if (!_data) return;
  _data->DicInfoMsg[LevelEventType::Lucky] = "<color=red>幸运事件</color>";
  SwitchDayType(*_data, LevelEventType::Lucky, isOn);
  if (!isOn) _data->DicInfoMsg[LevelEventType::Lucky].clear();
}

// ---- adventure

void AdventureEventEditorItem::Init(DailyData* day) {
  _data = day;
  if (tlg) tlg->onValueChanged().RemoveAllListeners();
  if (Events) Events->onValueChanged().RemoveAllListeners();
  SetOn(tlg, false);
  const bool has = day && day->HasType(LevelEventType::Adventure);
  // The id is used directly as the option index. A day without an adventure event shows option 0,
  // and its stored id is not touched by that.
  ShowOptions(Events, IdNames<AdventureEventID>(), has ? static_cast<int>(day->AdventureEventID) : 0);
  SetOn(tlg, has);
  Listen(tlg, [this](bool on) { OnTlgClick(on); });
  Listen(Events, [this](int index) { OnAdventureIdChanged(index); });
}

void AdventureEventEditorItem::RefreshLine() {
  std::string line = fmt::format("奇遇事件:<color=red>{}</color>", IdName(_data->AdventureEventID));
  // An id named None is shown as 随机. The loop ends because the replacement does not contain the
  // word it searches for.
  for (std::size_t at; (at = line.find("None")) != std::string::npos;) line.replace(at, 4, "随机");
  _data->DicInfoMsg[LevelEventType::Adventure] = std::move(line);
}

void AdventureEventEditorItem::OnAdventureIdChanged(int index) {
  if (!_data) return;
  _data->AdventureEventID = static_cast<AdventureEventID>(index);
  RefreshLine();
}

void AdventureEventEditorItem::OnTlgClick(bool isOn) {
  if (!_data) return;
  RefreshLine();
  SwitchDayType(*_data, LevelEventType::Adventure, isOn);
  if (!isOn) _data->DicInfoMsg[LevelEventType::Adventure].clear();
}

// ---- battle

void BattleEventEditorItem::BindTemplateHandlers() {
  // These controls get their listeners once, from Build, and Init does not strip them, so a second
  // call would make each handler run twice. They also stay attached while no day is bound, which
  // is why the handlers have to cope with a null _data.
  const std::pair<engine::ui::Toggle*, void (BattleEventEditorItem::*)(bool)> toggles[] = {
      {Normal, &BattleEventEditorItem::OnNormalSelect},     {Elite, &BattleEventEditorItem::OnEliteSelect},
      {Boss, &BattleEventEditorItem::OnBossSelect},         {NoBox, &BattleEventEditorItem::OnNoBoxSelect},
      {EliteBox, &BattleEventEditorItem::OnEliteBoxSelect}, {BossBox, &BattleEventEditorItem::OnBossBoxSelect}};
  // The member pointer is copied into the closure, since the table is a local that is gone when
  // the toggle fires.
  for (const auto& [toggle, handler] : toggles)
    if (toggle) toggle->onValueChanged().AddListener([this, h = handler](bool on) { (this->*h)(on); });
  if (txtHpHardness) txtHpHardness->onEndEdit().AddListener([this](const std::string& t) { OnHpHardnessChange(t); });
  if (txtAtkHardness) txtAtkHardness->onEndEdit().AddListener([this](const std::string& t) { OnAtkHardnessChange(t); });
  if (RewardBox) RewardBox->onValueChanged().AddListener([this](int index) { OnRewardBoxSelect(index); });
}

void BattleEventEditorItem::Init(DailyData* day) {
  _data = day;
  // Just the controls that Init listens to again at its end are stripped here. The rarity, chest,
  // factor and reward controls keep the listeners from BindTemplateHandlers.
  for (engine::ui::Toggle* t : {tlg, Monster1CanUseRage, Monster2CanUseRage})
    if (t) t->onValueChanged().RemoveAllListeners();
  for (engine::ui::Dropdown* d : {Monster1, Monster2})
    if (d) d->onValueChanged().RemoveAllListeners();
  SetOn(tlg, false);
  SetOn(Monster1CanUseRage, false);
  SetOn(Monster2CanUseRage, false);
  if (txtMsg) txtMsg->set_text("");
  // For a null day the row stops here, switched off, with an empty summary and no listeners on the
  // controls stripped above.
  if (!day) return;
  if (RewardBox) {
    // The option index is the position in kRewardBoxes, not the id's own value: 黄金宝箱 stands at
    // position 3 and so selects the fourth option.
    const auto* at = std::find(std::begin(kRewardBoxes), std::end(kRewardBoxes), day->RewardBoxID);
    if (at != std::end(kRewardBoxes)) {
      RewardBox->SetValueWithoutNotify(static_cast<int>(at - std::begin(kRewardBoxes)));
      RewardBox->RefreshShownValue();
    }
  }
  const auto monsters = IdNames<MonsterID>();
  const bool has = day->HasType(LevelEventType::Battle);
  // Without a battle both pickers show option 0, whatever monsters the day still stores.
  ShowOptions(Monster1, monsters, has ? static_cast<int>(day->Monster1) : 0);
  ShowOptions(Monster2, monsters, has ? static_cast<int>(day->Monster2) : 0);
  if (has) {
    // Shown, not written: opening a day leaves its lines as they are.
    msg = BuildMsg(*day);
    if (txtMsg) txtMsg->set_text(msg);
    SetOn(tlg, true);
    SetOn(Monster1CanUseRage, day->Monster1RageCanUse);
    SetOn(Monster2CanUseRage, day->Monster2RageCanUse);
  }
  // The rarity and chest groups switch their other toggles off themselves.
  const std::array<engine::ui::Toggle*, 3> rarity{Normal, Elite, Boss}, boxes{NoBox, EliteBox, BossBox};
  // The stored number picks the toggle by position: 0 Normal, 1 Elite, 2 Boss. The range test
  // keeps any other number from indexing past the array.
  if (day->MonsterRare >= 0 && day->MonsterRare <= 2) SetOn(rarity[static_cast<std::size_t>(day->MonsterRare)], true);
  if (day->BoxRare >= 0 && day->BoxRare <= 2) SetOn(boxes[static_cast<std::size_t>(day->BoxRare)], true);
  if (txtHpHardness) txtHpHardness->SetTextWithoutNotify(UILevelEditor::FormatNumber(day->HpHardness));
  if (txtAtkHardness) txtAtkHardness->SetTextWithoutNotify(UILevelEditor::FormatNumber(day->AtkHardness));
  Listen(tlg, [this](bool on) { OnTlgClick(on); });
  Listen(Monster1, [this](int index) { OnMonster1Changed(index); });
  Listen(Monster2, [this](int index) { OnMonster2Changed(index); });
  Listen(Monster1CanUseRage, [this](bool on) { OnMonster1CanUseRageChanged(on); });
  Listen(Monster2CanUseRage, [this](bool on) { OnMonster2CanUseRageChanged(on); });
}

// Puts the summary together from left to right, with the rarity inserted in front at the end.
// Monster1 X, no second monster, factors 1 and 1.5, rarity 1, chest 1 and no reward read, without
// the colour tags: 精英战斗事件:X,额外生命系数1,额外攻击系数1.5,胜利后获得精英技能宝箱,首次击杀无宝箱掉落.
std::string BattleEventEditorItem::BuildMsg(const DailyData& d) {
  std::string line = fmt::format("战斗事件:<color=red>{}</color>", IdName(d.Monster1));
  if (d.Monster2 != MonsterID::None) line += fmt::format("<color=red>,{}</color>", IdName(d.Monster2));
  line += fmt::format(",额外生命系数<color=green>{}</color>", UILevelEditor::FormatNumber(d.HpHardness));
  line += fmt::format(",额外攻击系数<color=green>{}</color>", UILevelEditor::FormatNumber(d.AtkHardness));
  static constexpr std::string_view kRarity[] = {"<color=black>普通</color>", "<color=blue>精英</color>",
                                                 "<color=red>首领</color>"};
  if (d.MonsterRare >= 0 && d.MonsterRare <= 2) line.insert(0, kRarity[d.MonsterRare]);
  // A chest value of 0 adds no text, so the summary mentions a skill chest just for 1 and 2.
  if (d.BoxRare == 1) line += ",胜利后获得<color=blue>精英技能宝箱</color>";
  else if (d.BoxRare == 2) line += ",胜利后获得<color=red>首领技能宝箱</color>";
  // None has its own wording and must be tested first, because kRewardBoxes contains it too. An id
  // outside the table adds nothing.
  if (d.RewardBoxID == RewardID::None) line += ",首次击杀<color=red>无宝箱</color>掉落";
  else if (std::find(std::begin(kRewardBoxes), std::end(kRewardBoxes), d.RewardBoxID) != std::end(kRewardBoxes))
    line += fmt::format(",首次击杀掉落<color=red>{}</color>", IdName(d.RewardBoxID));
  return line;
}

void BattleEventEditorItem::RefreshMsg() {
  if (!_data) return;
  msg = BuildMsg(*_data);
  if (txtMsg) txtMsg->set_text(msg);
  // While the toggle is off the dialog still previews the fight in txtMsg, but the day gets an
  // empty line, so its row in the level editor shows no battle.
  _data->DicInfoMsg[LevelEventType::Battle] = tlg && tlg->isOn() ? msg : std::string();
}

void BattleEventEditorItem::OnTlgClick(bool isOn) {
  if (!_data) return;
  // RefreshMsg asks the toggle itself and not isOn, so the line is filled when the toggle already
  // reports its new state to its listeners.
  RefreshMsg();
  SwitchDayType(*_data, LevelEventType::Battle, isOn);
  if (!isOn) _data->DicInfoMsg[LevelEventType::Battle].clear();
}

void BattleEventEditorItem::OnMonster1Changed(int index) {
  if (!_data) return;
  // The option list is filled from all MonsterID names in order, so the index is the id's value.
  _data->Monster1 = static_cast<MonsterID>(index);
  RefreshMsg();
}

void BattleEventEditorItem::OnMonster2Changed(int index) {
  if (!_data) return;
  _data->Monster2 = static_cast<MonsterID>(index);
  RefreshMsg();
}

void BattleEventEditorItem::OnMonster1CanUseRageChanged(bool isOn) {
  if (!_data) return;
  _data->Monster1RageCanUse = isOn;
  RefreshMsg();
}

void BattleEventEditorItem::OnMonster2CanUseRageChanged(bool isOn) {
  if (!_data) return;
  _data->Monster2RageCanUse = isOn;
  RefreshMsg();
}

// Picking another toggle of the group can also fire this handler with false for the one that goes
// off. Writing on true alone keeps that call from overwriting the new choice.
void BattleEventEditorItem::OnNormalSelect(bool isOn) {
  if (_data && isOn) _data->MonsterRare = 0;
  RefreshMsg();
}

void BattleEventEditorItem::OnEliteSelect(bool isOn) {
  if (_data && isOn) _data->MonsterRare = 1;
  RefreshMsg();
}

void BattleEventEditorItem::OnBossSelect(bool isOn) {
  if (_data && isOn) _data->MonsterRare = 2;
  RefreshMsg();
}

// The chest group follows the rarity group's pattern; 0, 1 and 2 are the values BuildMsg and Init
// expect in BoxRare.
void BattleEventEditorItem::OnNoBoxSelect(bool isOn) {
  if (_data && isOn) _data->BoxRare = 0;
  RefreshMsg();
}

void BattleEventEditorItem::OnEliteBoxSelect(bool isOn) {
  if (_data && isOn) _data->BoxRare = 1;
  RefreshMsg();
}

void BattleEventEditorItem::OnBossBoxSelect(bool isOn) {
  if (_data && isOn) _data->BoxRare = 2;
  RefreshMsg();
}

void BattleEventEditorItem::OnHpHardnessChange(const std::string& text) {
  if (!_data) return;
  // The field keeps the typed text even when it does not parse, while the summary goes on showing
  // the factor that is stored.
  if (auto v = ParseEditorDecimal(text)) _data->HpHardness = static_cast<float>(*v);
  RefreshMsg();
}

void BattleEventEditorItem::OnAtkHardnessChange(const std::string& text) {
  if (!_data) return;
  if (auto v = ParseEditorDecimal(text)) _data->AtkHardness = static_cast<float>(*v);
  RefreshMsg();
}

void BattleEventEditorItem::OnRewardBoxSelect(int index) {
  // The range test guards the table lookup; an index outside it leaves the reward alone and merely
  // rebuilds the summary.
  if (_data && index >= 0 && index < static_cast<int>(std::size(kRewardBoxes)))
    _data->RewardBoxID = kRewardBoxes[index];
  RefreshMsg();
}

// ---- the dialog

AdventureEventSelect* AdventureEventSelect::Build(UINode& parent) {
  // The mask covers the whole parent and carries the dialog component, so switching this one
  // object on or off shows or hides everything below it.
  UINode overlay = parent.Child("AdventureEventSelect");
  overlay.Stretch().Image().Color(Palette::kMask);
  auto* select = overlay.Add<AdventureEventSelect>();
  UINode plate = overlay.Child("Plate");
  plate.Size(960, 1320).Image().Color(Palette::kCard);
  plate.Child("Title", [&](UINode& t) {
    Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -16).Size(900, 70), "当天事件", 40, TextAnchor::MiddleCenter);
  });

  {
    // The first three rows are 76 tall and start 86 apart, which leaves gaps of 10.
    UINode row = Row(plate, "StoryEventEditorItem", -100);
    auto* story = select->StoryItem = row.Add<StoryEventEditorItem>();
    story->tlg = Check(row, "tlg", "剧情事件", 220);
    row.Child("txtKey", [&](UINode& i) {
      i.Size(640, kEventRowHeight - 12);
      story->txtKey = TextInput(i, 28);
    });
  }
  {
    UINode row = Row(plate, "LuckyEventEditorItem", -186);
    auto* lucky = select->LuckyItem = row.Add<LuckyEventEditorItem>();
    lucky->tlg = Check(row, "tlg", "幸运事件", 220);
  }
  {
    UINode row = Row(plate, "AdventureEventEditorItem", -272);
    auto* adventure = select->AdventureItem = row.Add<AdventureEventEditorItem>();
    adventure->tlg = Check(row, "tlg", "奇遇事件", 220);
    adventure->Events = Picker(row, "Events", 640);
  }

  // The battle row spans the block below its toggle.
  UINode block = plate.Child("BattleEventEditorItem");
  // The block runs from 362 to 1182 below the plate's top. The close button begins at 1320 - 24 -
  // 84 = 1212, so 30 stay free between them; a taller block needs a taller plate.
  block.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -362).Size(kEventRowWidth + 30, 820).Image().Color(Palette::kCardInner);
  auto* battle = select->BattleItem = block.Add<BattleEventEditorItem>();
  {
    UINode row = Row(block, "Head", -8);
    battle->tlg = Check(row, "tlg", "战斗事件", 220);
  }
  {
    UINode row = Row(block, "Rarity", -92);
    auto* group = row.Add<engine::ui::ToggleGroup>();
    battle->Normal = Check(row, "Normal", "普通", 180);
    battle->Elite = Check(row, "Elite", "精英", 180);
    battle->Boss = Check(row, "Boss", "首领", 180);
    // Joining one group makes the three exclude each other. Normal is preselected silently, before
    // any handler exists.
    for (auto* t : {battle->Normal, battle->Elite, battle->Boss}) t->set_group(group);
    battle->Normal->SetIsOnWithoutNotify(true);
  }
  {
    UINode row = Row(block, "Monster1Row", -176);
    row.Child("Caption", [&](UINode& t) { Label(t.Size(130, kEventRowHeight - 8), "怪物1", 28); });
    battle->Monster1 = Picker(row, "Monster1", 480);
    battle->Monster1CanUseRage = Check(row, "Monster1CanUseRage", "怒气", 200);
  }
  {
    UINode row = Row(block, "Monster2Row", -260);
    row.Child("Caption", [&](UINode& t) { Label(t.Size(130, kEventRowHeight - 8), "怪物2", 28); });
    battle->Monster2 = Picker(row, "Monster2", 480);
    battle->Monster2CanUseRage = Check(row, "Monster2CanUseRage", "怒气", 200);
  }
  {
    UINode row = Row(block, "objBox", -344);
    auto* group = row.Add<engine::ui::ToggleGroup>();
    battle->NoBox = Check(row, "NoBox", "无技能宝箱", 270);
    battle->EliteBox = Check(row, "EliteBox", "精英技能宝箱", 290);
    battle->BossBox = Check(row, "BossBox", "首领技能宝箱", 290);
    for (auto* t : {battle->NoBox, battle->EliteBox, battle->BossBox}) t->set_group(group);
    battle->NoBox->SetIsOnWithoutNotify(true);
  }
  {
    UINode row = Row(block, "Hardness", -428);
    battle->txtHpHardness = Input(row, "txtHpHardness", "额外生命", 260);
    battle->txtAtkHardness = Input(row, "txtAtkHardness", "额外攻击", 260);
  }
  {
    UINode row = Row(block, "RewardBoxRow", -512);
    row.Child("Caption", [&](UINode& t) { Label(t.Size(130, kEventRowHeight - 8), "首杀", 28); });
    battle->RewardBox = Picker(row, "RewardBox", 480);
    // These captions are matched to kRewardBoxes by position alone, so a change in one list has to
    // be made in the other at the same place.
    ShowOptions(battle->RewardBox, {"无", "青铜宝箱", "白银宝箱", "黄金宝箱", "宠物宝箱", "钻石宝箱"}, 0);
  }
  // The summary's colours (black among them) read on a light strip.
  block.Child("msg", [&](UINode& strip) {
    // The strip starts 12 below the reward row, which ends at 512 + 76 = 588, and ends at 800
    // inside the 820 tall block.
    strip.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -600).Size(kEventRowWidth, 200).Image().Color(kLightStrip);
    strip.Child("Text", [&](UINode& t) {
      Label(t.Stretch(14, 10, 14, 10), "", 28, TextAnchor::UpperLeft).Color(kStripText).Bind(battle->txtMsg);
    });
  });
  // This has to come after the controls are made: it reads their pointers and passes over those
  // that are null, so an earlier call would leave them without handlers.
  battle->BindTemplateHandlers();

  plate.Child("btnClose", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 24).Size(260, 84);
    select->btnClose = CaptionButton(b, "完成", Palette::kButton, 32);
  });
  overlay.Active(false);
  return select;
}

// The day must stay at its address until Unbind or the next Init. Calling Init with another day
// needs no Unbind in between, since the rows drop their old binding themselves.
void AdventureEventSelect::Init(DailyData* day) {
  gameObject()->SetActive(true);
  Data = day;
  if (StoryItem) StoryItem->Init(day);
  if (LuckyItem) LuckyItem->Init(day);
  if (AdventureItem) AdventureItem->Init(day);
  if (BattleItem) BattleItem->Init(day);
}

// The dialog stays visible if it was; hiding it is up to the caller. Binding null reuses the rows'
// own clearing code, which does not read the old day, so the call also works when that record is
// already gone.
void AdventureEventSelect::Unbind() {
  Data = nullptr;
  if (StoryItem) StoryItem->Init(nullptr);
  if (LuckyItem) LuckyItem->Init(nullptr);
  if (AdventureItem) AdventureItem->Init(nullptr);
  if (BattleItem) BattleItem->Init(nullptr);
}

}  // namespace Ostrel
