#pragma once
// The small widgets the skill editors' panels and rows are made of: plain
// texts (a developer tool shows its texts as written), buttons with a
// caption, check boxes and text inputs; the sub-panels both editors share
// (the lists, the confirmation box) and their helpers.
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"

namespace engine::ui {
class InputField;
class Toggle;
}  // namespace engine::ui

namespace Ostrel {

class MyButton;
class MyText;

namespace SkillEditorKit {

inline constexpr engine::Color kPlate{0.2f, 0.23f, 0.38f, 1};
inline constexpr engine::Color kInput{0.07f, 0.08f, 0.14f, 1};
inline constexpr engine::Color kAction{0.2f, 0.5f, 0.85f, 1};
inline constexpr engine::Color kDanger{0.75f, 0.3f, 0.25f, 1};

// An editor's card, between the resource bar and the navigation bar, and the
// width of the rows on it.
inline constexpr float kCardWidth = 1040;
inline constexpr float kCardHeight = 1560;
inline constexpr float kInner = 1000;
// The skill editors ask it before another skill replaces the one on the card.
inline constexpr std::string_view kAskSkillSaved = "是否已经保存当前技能数据？";

// A text of its own rectangle (set by the caller), left-aligned unless told.
UINode& Label(UINode& node, std::string_view text, float size,
              engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleLeft);
// A button of that size with its caption.
MyButton* CaptionButton(UINode& node, std::string_view caption, engine::Color color, float size = 30);
// A check box with its caption to the right; the node's rectangle holds both.
engine::ui::Toggle* CheckBox(UINode& node, std::string_view caption, float size = 28);
// A text input filling the node.
engine::ui::InputField* TextInput(UINode& node, float size = 30);
// The caption of a button or cell (its "Label" child), when it has one.
MyText* CaptionOf(engine::GameObject* button);

void Tip(std::string_view message);
void SetActive(engine::GameObject* go, bool on);
void SetInteractable(MyButton* button, bool on);
// A number as the inputs show it: the shortest text of the value ("1", "0.5").
template <class N>
std::string NumberText(N v) {
  return fmt::format("{}", v);
}
// The skill catalogue's own list; null before the skills are loaded.
SkillList* Catalogue();
// Writes the catalogue; false (the tip "保存失败" with the reason shown) when it fails.
bool WriteCatalogue();

// A sub-panel over the whole card: a dim backdrop, a plate with its title
// and a close button at its foot. into is the sub-panel, hidden.
UINode Overlay(UINode& card, std::string name, std::string_view title, float height, MyButton*& close,
               engine::GameObject*& into);
// A scrolling grid filling the plate between its title and its close button.
engine::RectTransform* ScrollGrid(UINode& plate, const char* name, engine::Vec2 cell, float top,
                                  engine::GameObject** scrollRoot = nullptr);
// A button of the kind and affix lists.
engine::GameObject* ListButton(engine::RectTransform* parent, std::string_view caption);

// The two pickers over the card, hidden: the lifecycle kinds, and the affix
// effects with their search (its text goes to onSearch). Each close button
// hides its picker; the templates are the hidden buttons FillKindLists clones.
struct KindPickers {
  engine::GameObject* lifeCycle = nullptr;
  MyButton* closeLifeCycle = nullptr;
  engine::GameObject* lifeCycleTemplate = nullptr;
  engine::GameObject* affixEffect = nullptr;
  MyButton* closeAffixEffect = nullptr;
  engine::ui::InputField* search = nullptr;
  engine::GameObject* affixTemplate = nullptr;
};
KindPickers BuildKindPickers(UINode& card, std::function<void(const std::string&)> onSearch);

// The confirmation box over the whole card, hidden.
struct WorningBox {
  engine::GameObject* box = nullptr;
  MyText* title = nullptr;
  MyButton* sure = nullptr;
  MyButton* cancel = nullptr;
};
WorningBox BuildWorningBox(UINode& card);
// Shows the box with message; the actions are kept in the slots given (on
// the panel: an action may replace the box's actions while it runs).
void ShowWorning(const WorningBox& box, std::string message, std::function<void()> onSure,
                 std::function<void()> onCancel, std::function<void()>& sureSlot, std::function<void()>& cancelSlot);

// One cloned button per lifecycle kind of the tables (a fresh lifecycle of
// that ID goes to onLifecycle) beside lifeCycleTemplate, and one per affix
// effect beside affixTemplate (the shared row goes to onAffix), collected in
// effectNames for the search.
void FillKindLists(engine::GameObject* lifeCycleTemplate, engine::GameObject* affixTemplate,
                   std::function<void(const SkillLifecycleData&)> onLifecycle,
                   std::function<void(const SkillAffixEffectData&)> onAffix,
                   std::vector<engine::GameObject*>& effectNames);
// Shows every effect button for an empty text, else those whose caption holds it.
void FilterEffects(const std::vector<engine::GameObject*>& effectNames, const std::string& text);
// The lifecycle's own copy of an effect picked from the tables.
std::shared_ptr<SkillAffixEffectData> CopyOfEffect(const SkillAffixEffectData& data);

}  // namespace SkillEditorKit
}  // namespace Ostrel
