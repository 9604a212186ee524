/*
 * Builds, fills and clears the pooled rows of the developer test menus. A menu chains TestingRows
 * calls to collect declarations; PushItemTo on a declaration then takes a matching row from the
 * pool and fills it with copies of the declared texts and callbacks. BuildTemplate lays out a
 * row's nodes and binds them to the fields that are filled later. Listener handles are ints where
 * 0 means none, and a row going back to the pool first drops the listeners its menu gave it, so
 * the next user does not inherit them.
 */
#include "devtools/testing/testing_rows.h"

#include <utility>

#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/tween/tween.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;

constexpr float kTestingRowWidth = 440;
constexpr float kTestingRowHeight = 64;
constexpr float kTestingRowFont = 28;
constexpr engine::Color kTestingButton{0.26f, 0.42f, 0.7f, 1};
constexpr engine::Color kTestingField{0.05f, 0.06f, 0.12f, 1};
constexpr engine::Color kHint{0.6f, 0.62f, 0.7f, 1};

// The size is given twice, as the rect's own size and as a LayoutElement's preferred size, so that
// a layout group reading preferred sizes keeps the row at 440 by height.
UINode Row(engine::GameObject* parent, std::string_view name, float height = kTestingRowHeight) {
  auto root = Build(parent, std::string(name)).Size(kTestingRowWidth, height);
  root.With<engine::ui::LayoutElement>([height](engine::ui::LayoutElement& e) {
    e.set_preferredWidth(kTestingRowWidth);
    e.set_preferredHeight(height);
  });
  return root;
}

// Tweens are found by the button's transform. Killing them keeps a click animation from running on
// in a row that is pooled, refilled or destroyed.
void KillTweens(const MyButton* b) {
  if (b) engine::DOKill(b->transform());
}

}  // namespace

// ---- Templates

engine::GameObject* UitTitle::BuildTemplate(engine::GameObject* parent) {
  auto root = Row(parent, Name);
  // The component is added before the children because Bind stores the new nodes in its fields.
  auto* row = root.Add<UitTitle>();
  root.Child("Text",
             [&](UINode& t) { t.Stretch().Text("", 32).Bold().Color(Palette::kGold).NoRaycast().Bind(row->Text); });
  return root.go();
}

engine::GameObject* UitButton::BuildTemplate(engine::GameObject* parent) {
  auto root = Row(parent, Name);
  auto* row = root.Add<UitButton>();
  root.Child("Bg", [&](UINode& b) {
    // The background takes the clicks, and the label over it ignores raycasts so that it does not
    // block them. Insets of 4 leave a button 56 high in a row of 64.
    b.Stretch(0, 4, 0, 4).Image().Color(kTestingButton).Button().Bind(row->Bg).Child("Text", [&](UINode& t) {
      t.Stretch(8, 0, 8, 0)
          .Text("", kTestingRowFont)
          .Color(Palette::kText)
          .BestFit(16, kTestingRowFont)
          .NoRaycast()
          .Bind(row->Text);
    });
  });
  return root.go();
}

engine::GameObject* UItLine::BuildTemplate(engine::GameObject* parent) {
  auto root = Row(parent, Name, 12);
  root.Add<UItLine>();
  root.Child("Line", [](UINode& l) { l.Size(kTestingRowWidth, 2).Image().Color(kHint).NoRaycast(); });
  return root.go();
}

engine::GameObject* UitCount::BuildTemplate(engine::GameObject* parent) {
  auto root = Row(parent, Name);
  auto* row = root.Add<UitCount>();
  root.Child("SubButton",
             [&](UINode& b) {
               b.Anchor(0, 0.5f)
                   .Pivot(0, 0.5f)
                   .Size(kTestingRowHeight, kTestingRowHeight - 8)
                   .Image()
                   .Color(kTestingButton)
                   .Button();
               b.Bind(row->SubButton).Child("Mark", [](UINode& t) { t.Stretch().Text("-", 36).NoRaycast(); });
             })
      .Child("Text",
             [&](UINode& t) {
               // Each side keeps 64 + 4 = 68 free for its button, which leaves 440 - 136 = 304 for
               // the text. BestFit shrinks longer text, down to size 16.
               t.Stretch(kTestingRowHeight + 4, 0, kTestingRowHeight + 4, 0)
                   .Text("", kTestingRowFont)
                   .Color(Palette::kText)
                   .BestFit(16, kTestingRowFont)
                   .NoRaycast()
                   .Bind(row->Text);
             })
      .Child("AddButton", [&](UINode& b) {
        b.Anchor(1, 0.5f)
            .Pivot(1, 0.5f)
            .Size(kTestingRowHeight, kTestingRowHeight - 8)
            .Image()
            .Color(kTestingButton)
            .Button();
        b.Bind(row->AddButton).Child("Mark", [](UINode& t) { t.Stretch().Text("+", 36).NoRaycast(); });
      });
  return root.go();
}

engine::GameObject* UitInputField::BuildTemplate(engine::GameObject* parent) {
  constexpr float kConfirm = 110;
  auto root = Row(parent, Name);
  auto* row = root.Add<UitInputField>();
  root.Child("InputField",
             [&](UINode& f) {
               // The right inset is the confirm button's 110 plus a gap of 8, so the field is 440
               // - 118 = 322 wide.
               f.Stretch(0, 4, kConfirm + 8, 4).Image().Color(kTestingField);
               row->InputField = f.Add<engine::ui::InputField>();
               f.Child("Text",
                       [&](UINode& t) {
                         t.Stretch(12, 0, 12, 0)
                             .Text("", kTestingRowFont, TextAnchor::MiddleLeft)
                             .Color(Palette::kText)
                             .NoRaycast();
                         // Creating the child does not connect it: the field has to be told which
                         // text shows the typed characters.
                         row->InputField->set_textComponent(t.Get<MyText>());
                       })
                   .Child("PlaceHolderText",
                          [&](UINode& t) {
                            t.Stretch(12, 0, 12, 0)
                                .Text("", kTestingRowFont, TextAnchor::MiddleLeft)
                                .Color(kHint)
                                .BestFit(16, kTestingRowFont)
                                .NoRaycast()
                                .Bind(row->PlaceHolderText);
                            row->InputField->set_placeholder(row->PlaceHolderText);
                          })
                   // A clear button over the field that hands it the focus.
                   .Child("EditorButton", [&](UINode& b) {
                     // Added last so that it lies above both texts, and with zero alpha so that
                     // they stay visible. Its click is wired in OnCreate, not here.
                     b.Stretch().Image().Color({0, 0, 0, 0}).Button({}, 0).Bind(row->EditorButton);
                   });
             })
      .Child("Button", [&](UINode& b) {
        b.Anchor(1, 0.5f).Pivot(1, 0.5f).Size(kConfirm, kTestingRowHeight - 8).Image().Color(kTestingButton).Button();
        b.Bind(row->Button).Child("Text", [](UINode& t) { t.Stretch().Text("确定", kTestingRowFont).NoRaycast(); });
      });
  return root.go();
}

// ---- Rows

void UitButton::SetData(std::string_view text, std::function<void()> action) {
  // Clearing first means a second SetData on the same row replaces the old action instead of
  // adding to it.
  Clear();
  if (Text) Text->set_text(text);
  // An empty action adds no listener; the row then just shows its text and click_ stays 0.
  if (Bg && action) click_ = Bg->onClick().AddListener(std::move(action));
}

void UitButton::Clear() {
  if (Bg && click_) Bg->onClick().RemoveListener(click_);
  // With the handle back at 0, a second Clear removes nothing, so recycling and later destruction
  // can both call it.
  click_ = 0;
  KillTweens(Bg);
}

void UitButton::OnRecycle() {
  Clear();
  PoolObj::OnRecycle();
}

void UitButton::OnDestroyed() { Clear(); }

void UitCount::SetData(std::function<std::string()> get, std::function<void()> sub, std::function<void()> add) {
  // Clear also empties get_, so it has to run before the new getter is stored.
  Clear();
  get_ = std::move(get);
  // The listener is added even if sub is empty; a click then only reads the value again. It
  // captures this, so it must be removed before the row is reused or destroyed, which Clear does.
  if (SubButton)
    sub_ = SubButton->onClick().AddListener([this, sub = std::move(sub)] {
      if (sub) sub();
      Show();
    });
  if (AddButton)
    add_ = AddButton->onClick().AddListener([this, add = std::move(add)] {
      // The callback runs before Show so that the text has the changed value: if get gives "3" and
      // add raises the count by one, the click leaves "4" on show.
      if (add) add();
      Show();
    });
  Show();
}

void UitCount::Show() {
  if (Text) Text->set_text(get_ ? get_() : std::string());
}

void UitCount::Clear() {
  if (SubButton && sub_) SubButton->onClick().RemoveListener(sub_);
  if (AddButton && add_) AddButton->onClick().RemoveListener(add_);
  sub_ = add_ = 0;
  // Dropping the getter releases what the menu's lambda captured. The text itself is left as it
  // was until the next SetData.
  get_ = nullptr;
  KillTweens(SubButton);
  KillTweens(AddButton);
}

void UitCount::OnRecycle() {
  Clear();
  PoolObj::OnRecycle();
}

void UitCount::OnDestroyed() { Clear(); }

void UitInputField::OnCreate(const std::string& poolName) {
  PoolObj::OnCreate(poolName);
  // This listener belongs to the row's whole life, not to one use: OnRecycle leaves it and
  // OnDestroyed removes it. Testing focus_ keeps a repeated OnCreate from adding a second one.
  if (EditorButton && !focus_)
    focus_ = EditorButton->onClick().AddListener([this] {
      if (InputField) InputField->ActivateInputField();
    });
}

void UitInputField::SetData(std::string_view placeholder, std::function<void(const std::string&)> action) {
  // Only the confirm listener changes with the menu, so the focus listener is not touched here.
  if (Button && confirm_) Button->onClick().RemoveListener(confirm_);
  confirm_ = 0;
  if (PlaceHolderText) PlaceHolderText->set_text(placeholder);
  // Wipes what was typed during the row's previous use, without notifying the field's listeners.
  if (InputField) InputField->SetTextWithoutNotify("");
  // The text is read at the click, not now, so action gets what the field holds then, or an empty
  // string if there is no field.
  if (Button && action)
    confirm_ = Button->onClick().AddListener(
        [this, action = std::move(action)] { action(InputField ? InputField->text() : std::string()); });
}

void UitInputField::OnRecycle() {
  // focus_ must stay set here, since SetData would not add that listener again for the next user.
  if (Button && confirm_) Button->onClick().RemoveListener(confirm_);
  confirm_ = 0;
  KillTweens(Button);
  KillTweens(EditorButton);
  PoolObj::OnRecycle();
}

void UitInputField::OnDestroyed() {
  if (Button && confirm_) Button->onClick().RemoveListener(confirm_);
  if (EditorButton && focus_) EditorButton->onClick().RemoveListener(focus_);
  confirm_ = focus_ = 0;
  KillTweens(Button);
  KillTweens(EditorButton);
}

// ---- Declarations

PoolObj* UitTitleType::PushItemTo(engine::RectTransform* parent) {
  auto* row = GameEntry::Pool()->CreateObj<UitTitle>(parent);
  // A title has no callbacks to release, so its text is simply overwritten on each use.
  if (row && row->Text) row->Text->set_text(_titleName);
  return row;
}

PoolObj* UitButtonType::PushItemTo(engine::RectTransform* parent) {
  auto* row = GameEntry::Pool()->CreateObj<UitButton>(parent);
  // _action is copied, not moved, so the declaration stays complete and could fill another row.
  if (row) row->SetData(_buttonText, _action);
  return row;
}

PoolObj* UitLineType::PushItemTo(engine::RectTransform* parent) {
  return GameEntry::Pool()->CreateObj<UItLine>(parent);
}

PoolObj* UitCountType::PushItemTo(engine::RectTransform* parent) {
  auto* row = GameEntry::Pool()->CreateObj<UitCount>(parent);
  if (row) row->SetData(_getAction, _subAction, _addAction);
  return row;
}

PoolObj* UitInputFieldType::PushItemTo(engine::RectTransform* parent) {
  auto* row = GameEntry::Pool()->CreateObj<UitInputField>(parent);
  if (row) row->SetData(_placeholderText, _action);
  return row;
}

TestingRows& TestingRows::Title(std::string text) {
  // The order of calls is the order of the list: Title("A").Line() puts the title at index 0 and
  // the line at index 1.
  list.push_back(std::make_unique<UitTitleType>(std::move(text)));
  return *this;
}
TestingRows& TestingRows::Button(std::string text, std::function<void()> action) {
  list.push_back(std::make_unique<UitButtonType>(std::move(text), std::move(action)));
  return *this;
}
TestingRows& TestingRows::Line() {
  list.push_back(std::make_unique<UitLineType>());
  return *this;
}
TestingRows& TestingRows::Count(std::function<std::string()> get, std::function<void()> sub,
                                std::function<void()> add) {
  // Each of the three functions may be empty, because UitCount tests them before calling.
  list.push_back(std::make_unique<UitCountType>(std::move(get), std::move(sub), std::move(add)));
  return *this;
}
TestingRows& TestingRows::Input(std::string placeholder, std::function<void(const std::string&)> action) {
  list.push_back(std::make_unique<UitInputFieldType>(std::move(placeholder), std::move(action)));
  return *this;
}

}  // namespace Ostrel
