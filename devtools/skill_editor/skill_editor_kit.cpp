/*
 * Builds the widgets and pop-ups of the skill editor and holds the helpers that fill, filter and
 * show them. Small builders style a node and hand back its component; Overlay and ScrollGrid
 * combine them into hidden pop-ups, which BuildKindPickers uses for its two pickers. FillKindLists
 * then adds the pickers' buttons from the data tables, and FilterEffects narrows the effect
 * buttons by text. No state is kept here: widgets and callback slots are handed to the caller.
 */
#include "devtools/skill_editor/skill_editor_kit.h"

#include <utility>

#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_catalogue_writer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace Ostrel::SkillEditorKit {

using engine::ui::TextAnchor;

// Text shrinks from size down to 12 to fit its rectangle. It takes no raycasts, so a tap on a
// caption reaches the button or input field beneath it.
UINode& Label(UINode& node, std::string_view text, float size, TextAnchor align) {
  return node.Text(text, size, align).BestFit(12, size).TextColor(Palette::kText).NoRaycast();
}

// The caption sits on a child that must stay named "Label", since CaptionOf finds it by that name.
MyButton* CaptionButton(UINode& node, std::string_view caption, engine::Color color, float size) {
  MyButton* button = nullptr;
  node.Button().Color(color).Bind(button);
  node.Child("Label", [&](UINode& l) {
    l.Stretch(6, 2, 6, 2).Text(caption, size).BestFit(12, size).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
  return button;
}

// The toggle sits on the box alone, so the caption beside it does not switch it. The box is size +
// 12 wide and the caption starts at size + 20, which leaves a gap of 8: at size 30, the box ends
// at 42 and the text starts at 50.
engine::ui::Toggle* CheckBox(UINode& node, std::string_view caption, float size) {
  engine::ui::Toggle* toggle = nullptr;
  node.Child("Box", [&](UINode& box) {
    box.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(size + 12, size + 12).Image().Color(kInput);
    toggle = box.Add<engine::ui::Toggle>();
    box.Child("Check", [&](UINode& c) {
      c.Stretch(6, 6, 6, 6).Image().Color(Palette::kGold).NoRaycast();
      toggle->set_graphic(c.Get<engine::ui::Image>());
    });
  });
  node.Child("Label", [&](UINode& l) { Label(l.Stretch(size + 20, 0, 0, 0), caption, size); });
  return toggle;
}

engine::ui::InputField* TextInput(UINode& node, float size) {
  node.Image().Color(kInput);
  auto* field = node.Add<engine::ui::InputField>();
  node.Child("Text", [&](UINode& t) {
    Label(t.Stretch(10, 4, 10, 4), "", size);
    field->set_textComponent(t.Get<MyText>());
  });
  return field;
}

// Gives null for a null button, for one without a "Label" child, and for a label without MyText,
// so callers must test the result.
MyText* CaptionOf(engine::GameObject* button) {
  if (!button) return nullptr;
  engine::GameObject* label = button->Find("Label");
  return label ? label->GetComponent<MyText>() : nullptr;
}

void Tip(std::string_view message) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(message);
}

void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetInteractable(MyButton* button, bool on) {
  if (button) button->set_interactable(on);
}

// Points at the skill manager's own list, not a copy, so edits through it change the live skills.
// Null when there is no skill manager.
SkillList* Catalogue() {
  SkillManager* skills = GameEntry::Skill();
  return skills ? &skills->SkillDatas : nullptr;
}

// False means nothing was saved. A failed write shows its reason as a tip, but a missing skill
// manager returns false silently.
bool WriteCatalogue() {
  const SkillList* all = Catalogue();
  if (!all) return false;
  const auto written = WriteSkillCatalogue(*all);
  if (!written) Tip("保存失败: " + written.reason);
  return written.ok;
}

// Returns the plate, for the caller to add content to, while into receives the full-screen mask
// around it, which is the object to show and hide. It starts hidden, and the close button has no
// listener until the caller adds one.
UINode Overlay(UINode& card, std::string name, std::string_view title, float height, MyButton*& close,
               engine::GameObject*& into) {
  UINode overlay = card.Child(std::move(name));
  overlay.Stretch().Image().Color(Palette::kMask);
  into = overlay.go();
  UINode plate = overlay.Child("Plate");
  plate.Size(960, height).Image().Color(Palette::kCard);
  plate.Child("Title", [&](UINode& t) {
    Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -16).Size(900, 70), title, 40, TextAnchor::MiddleCenter);
  });
  plate.Child("Close", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(240, 80);
    close = CaptionButton(b, "关闭", kDanger, 32);
  });
  overlay.Active(false);
  return plate;
}

engine::RectTransform* ScrollGrid(UINode& plate, const char* name, engine::Vec2 cell, float top,
                                  engine::GameObject** scrollRoot) {
  engine::RectTransform* content = nullptr;
  plate.Child(name, [&](UINode& s) {
    // The 120 at the bottom keeps the list clear of Overlay's close button, which reaches up to 20
    // + 80 = 100.
    s.Stretch(20, 120, 20, top).VerticalScroll([&](UINode& c) {
      c.Grid(cell, {10, 10});
      if (auto* g = c.Get<engine::ui::GridLayoutGroup>()) {
        g->set_padding({6, 6, 6, 6});
        g->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        // The plate is 960 wide, less 20 on either side, which gives 920; padding takes 12 more.
        // The added 10 makes up for the last column having no gap after it. Cells 300 wide give
        // 918 / 310, cut to 2 columns; three would need 920 where 908 is free.
        g->set_constraintCount(static_cast<int>((920 - 12 + 10) / (cell.x + 10)));
        g->set_childAlignment(TextAnchor::UpperCenter);
      }
      content = c.rect();
    });
    if (scrollRoot) *scrollRoot = s.go();
  });
  return content;
}

engine::GameObject* ListButton(engine::RectTransform* parent, std::string_view caption) {
  UINode b = Build(parent, std::string(caption));
  b.Size(300, 64);
  CaptionButton(b, caption, kAction, 26);
  return b.go();
}

// The two template buttons stay hidden; FillKindLists uses them to find the list that its new
// buttons go into.
KindPickers BuildKindPickers(UINode& card, std::function<void(const std::string&)> onSearch) {
  KindPickers p;
  {
    UINode plate = Overlay(card, "SkillLifeCycle", "添加状态", 1480, p.closeLifeCycle, p.lifeCycle);
    engine::RectTransform* content = ScrollGrid(plate, "Kinds", {300, 64}, 100);
    p.lifeCycleTemplate = ListButton(content, "LifeCycle");
    p.lifeCycleTemplate->SetActive(false);
  }
  {
    UINode plate = Overlay(card, "SkillAffixEffect", "添加词条", 1480, p.closeAffixEffect, p.affixEffect);
    plate.Child("Search", [&](UINode& i) {
      i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -96).Size(700, 70);
      p.search = TextInput(i, 30);
      p.search->onValueChanged().AddListener(std::move(onSearch));
    });
    // Starts lower than the other list because the search field ends at 96 + 70 = 166 from the
    // top.
    engine::RectTransform* content = ScrollGrid(plate, "Effects", {300, 64}, 180);
    p.affixTemplate = ListButton(content, "AffixEffect");
    p.affixTemplate->SetActive(false);
  }
  // The picker pointer is captured by value, as p is a local that is gone once this function
  // returns.
  p.closeLifeCycle->onClick().AddListener([picker = p.lifeCycle] { SetActive(picker, false); });
  p.closeAffixEffect->onClick().AddListener([picker = p.affixEffect] { SetActive(picker, false); });
  return p;
}

WorningBox BuildWorningBox(UINode& card) {
  WorningBox out;
  card.Child("Worning", [&](UINode& w) {
    w.Stretch().Image().Color(Palette::kMask);
    out.box = w.go();
    w.Child("Box", [&](UINode& box) {
      box.Size(820, 480).Image().Color(Palette::kCard);
      box.Child("txtWorningTitle", [&](UINode& t) {
        Label(t.Stretch(30, 140, 30, 30), "", 36, TextAnchor::MiddleCenter).Bind(out.title);
      });
      box.Child("btnSure", [&](UINode& b) {
        b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-180, 30).Size(260, 90);
        out.sure = CaptionButton(b, "确定", Palette::kButton, 34);
      });
      box.Child("btnCancel", [&](UINode& b) {
        b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(180, 30).Size(260, 90);
        out.cancel = CaptionButton(b, "取消", kDanger, 34);
      });
    });
    w.Active(false);
  });
  return out;
}

// The listeners keep pointers to the two slots, so the slots must outlive the buttons' use. A
// click only runs the callback; hiding the box is left to that callback.
void ShowWorning(const WorningBox& box, std::string message, std::function<void()> onSure,
                 std::function<void()> onCancel, std::function<void()>& sureSlot, std::function<void()>& cancelSlot) {
  SetActive(box.box, true);
  if (box.title) box.title->set_text(message);
  sureSlot = std::move(onSure);
  cancelSlot = std::move(onCancel);
  for (auto [button, action] : {std::pair{box.sure, &sureSlot}, std::pair{box.cancel, &cancelSlot}}) {
    if (!button) continue;
    // Without this, every showing would add another listener and one click would run the callback
    // several times.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([action] {
      // Runs a copy, because the callback may show the box again or clear the slot, which would
      // destroy the function while it is running.
      auto run = *action;
      if (run) run();
    });
  }
}

// Builds new buttons next to the templates instead of cloning them, so they start visible. Nothing
// is cleared first: a second call would add every button again.
void FillKindLists(engine::GameObject* lifeCycleTemplate, engine::GameObject* affixTemplate,
                   std::function<void(const SkillLifecycleData&)> onLifecycle,
                   std::function<void(const SkillAffixEffectData&)> onAffix,
                   std::vector<engine::GameObject*>& effectNames) {
  DataManager* tables = GameEntry::Data();
  if (!tables) return;
  if (lifeCycleTemplate)
    for (const SkillLifecycleData& row : tables->GetAllSkillLifecycleData()) {
      engine::GameObject* b = ListButton(lifeCycleTemplate->transform()->parent(), row.ID);
      // A lifecycle pick hands over a new record with only its ID filled in, not the table row.
      b->GetComponent<MyButton>()->onClick().AddListener([onLifecycle, id = row.ID] {
        SkillLifecycleData fresh;
        fresh.ID = id;
        onLifecycle(fresh);
      });
    }
  if (affixTemplate)
    for (const SkillAffixEffectData& row : tables->GetAllSkillAffixEffectData()) {
      engine::GameObject* b = ListButton(affixTemplate->transform()->parent(), row.ID);
      // Holds a reference to the table row itself, so the row must stay in place as long as the
      // button can be clicked.
      b->GetComponent<MyButton>()->onClick().AddListener([onAffix, &row] { onAffix(row); });
      effectNames.push_back(b);
    }
}

// Matches any part of the caption, with case: "up" keeps "GroupA" but hides "UpA". Empty text
// shows every button, even one without a caption.
void FilterEffects(const std::vector<engine::GameObject*>& effectNames, const std::string& text) {
  for (engine::GameObject* b : effectNames) {
    const MyText* caption = CaptionOf(b);
    b->SetActive(text.empty() || (caption && caption->text().find(text) != std::string::npos));
  }
}

// A separate object lets the caller edit the effect without writing to the record it came from.
// Only these three fields are carried over, so a field that must survive the copy has to be added
// here.
std::shared_ptr<SkillAffixEffectData> CopyOfEffect(const SkillAffixEffectData& data) {
  auto effect = std::make_shared<SkillAffixEffectData>();
  effect->ID = data.ID;
  effect->ValueUp = data.ValueUp;
  effect->SkillType = data.SkillType;
  return effect;
}

}  // namespace Ostrel::SkillEditorKit
