/*
 * Builds and runs the panel for editing skills in place. A list row, the new-skill dialog or the
 * icon picker puts a skill into SkillData; SetSkillData draws it, and the edit handlers write
 * straight into that record as the user works. Lifecycle rows don't hold their data: they name a
 * level and a position in its list, so rows and lists have to change together. Saving or deleting
 * writes the whole catalogue out. List rows, icon cells and lifecycle rows come from the pool and
 * go back to it on close, and risky steps pass through one shared confirmation box.
 */
#include "devtools/skill_editor/ui_skill_editor.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/popup_frame.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_catalogue_writer.h"
#include "devtools/skill_editor/skill_editor_kit.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

// Set by OnInit and cleared by OnClose or the destructor, so rows that ask for a host get null
// rather than a closed panel.
UISkillEditor* UISkillEditor::Instance = nullptr;

// Finds the editor a lifecycle row belongs to. The row's own ancestors come first because both
// editors can be open side by side, and the static instances alone couldn't tell which one holds
// the row. Without a host above it, the skill editor wins over the equipment editor; the result is
// null when neither is open.
SkillEditorRowHost* OpenSkillEditorRowHost(const engine::GameObject* row) {
  if (row)
    if (auto* host = row->GetComponentInParent<SkillEditorRowHost>(true)) return host;
  if (UISkillEditor::Instance) return UISkillEditor::Instance;
  return UIEquipmentSkillEditor::Instance;
}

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
using SkillEditorKit::kInput;
using SkillEditorKit::kPlate;
using SkillEditorKit::Label;
using SkillEditorKit::NumberText;
using SkillEditorKit::Overlay;
using SkillEditorKit::ScrollGrid;
using SkillEditorKit::SetActive;
using SkillEditorKit::SetInteractable;
using SkillEditorKit::ShowWorning;
using SkillEditorKit::TextInput;
using SkillEditorKit::Tip;
using SkillEditorKit::WorningBox;
using SkillEditorKit::WriteCatalogue;


// Matched by position with kToggleKinds: caption k labels the toggle for kind k. Reordering one
// array without the other would mislabel the toggles, and kToggleKinds must not grow past these
// twelve entries.
constexpr std::array<std::string_view, 12> kKindCaptions{"普通", "传说", "神话", "天使", "恶魔",   "挑战",
                                                         "蛋",   "幸运", "坐骑", "神器", "旅行者", "觉醒"};

// Null for an empty name or while there is no atlas manager; ShowSprite turns that null into its
// empty colour.
const engine::gfx::Sprite* IconSprite(std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  return atlas && !name.empty() ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
}

// A skill's frame is drawn on the button's own image and its icon on a child image, so this is how
// the frame handlers reach the picture they change.
engine::ui::Image* ImageOf(MyButton* button) {
  return button ? button->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}

// An image showing the sprite, or in the empty colour for none.
void ShowSprite(engine::ui::Image* image, const engine::gfx::Sprite* sprite,
                engine::Color empty = SkillEditorKit::kInput) {
  if (!image) return;
  image->set_sprite(sprite);
  image->set_color(sprite ? engine::Color::White() : empty);
}

// The sprite's name without the "(Clone)" an instantiated sprite carries.
std::string SpriteName(const engine::gfx::Sprite* sprite) {
  if (!sprite) return {};
  std::string name = sprite->name;
  // The catalogue keeps sprite names and IconSprite looks them up again, so a leftover suffix
  // would end up in the saved name. The loop strips repeats too: "Skill_3(Clone)(Clone)" becomes
  // "Skill_3". The 7 is the length of "(Clone)".
  for (std::size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  return name;
}

// The next code point of UTF-8 text at i (advanced past it); U+FFFD for a broken sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // The lead byte gives the number of continuation bytes. A stray continuation byte (0x80 to 0xBF)
  // gives -1, and a sequence running past the end of the text is caught before any further read.
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0 || i + static_cast<std::size_t>(more) > s.size()) return 0xFFFD;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
  // For E4 B8 80 it leaves 4; adding 0x38 gives 0x138, and adding 0 gives 0x4E00.
  char32_t cp = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
  }
  return cp;
}

// ASCII letters, the underscore and the Chinese characters U+4E00 to U+9FA5. U+FFFD lies outside
// these ranges, so text that NextCodePoint can't decode is refused as a name.
bool IsNameStart(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 0x4E00 && c <= 0x9FA5);
}

// Lays out one level's block and hands its parts back through the reference parameters, which the
// caller points at panel fields. The block is 540 high: level 1 starts at -452 and ends at -992,
// which leaves a gap of 10 before level 2 at -1002. Changing the height means moving the second
// block too.
MyText* LevelBlock(UINode& card, const char* name, float y, std::string_view caption, engine::GameObject*& block,
                   MyButton*& add, engine::ui::InputField*& des, engine::RectTransform*& content) {
  MyText* title = nullptr;
  card.Child(name, [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, y).Size(kInner, 540).Image().Color(Palette::kCardInner);
    block = b.go();
    b.Child("Caption", [&](UINode& t) {
      Label(t.Anchor(0, 1).Pivot(0, 1).At(16, -10).Size(200, 70), caption, 34).Bold().Bind(title);
    });
    b.Child("btnAdd", [&](UINode& a) {
      a.Anchor(0, 1).Pivot(0, 1).At(220, -10).Size(150, 70);
      add = CaptionButton(a, "+状态", kAction, 28);
    });
    b.Child("Des", [&](UINode& d) {
      d.Anchor(1, 1).Pivot(1, 1).At(-16, -14).Size(360, 62);
      des = TextInput(d, 26);
    });
    b.Child("Lifecycles", [&](UINode& s) {
      s.Stretch(10, 10, 10, 92).VerticalScroll([&](UINode& c) {
        c.VLayout(8, TextAnchor::UpperCenter).KeepChildSizes();
        content = c.rect();
      });
    });
  });
  return title;
}

}  // namespace

// ---- skill list row

engine::GameObject* UISkillItem::BuildTemplate(engine::GameObject* parent) {
  // One template serves two uses of the list: picking a skill to edit and ticking prerequisites.
  // Both the tap and the checkbox are wired here, and the Init overload called later decides which
  // of them has a callback to run.
  auto root = Build(parent, std::string(Name)).Size(900, 100).Image().Color(kPlate);
  auto* item = root.Add<UISkillItem>();
  root.Button().Bind(item->button);
  root.OnClick([item] { item->OnSelect(); });
  root.Child("Check", [&](UINode& c) {
    c.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(120, 70);
    item->toggle = CheckBox(c, "", 34);
    item->toggle->onValueChanged().AddListener([item](bool on) { item->OnCheck(on); });
  });
  root.Child("imgIconFrame", [&](UINode& f) {
    f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(90, 0).Size(84, 84).Image().NoRaycast().Bind(item->imgIconFrame);
    f.Child("imgIcon", [&](UINode& i) { i.Stretch(8, 8, 8, 8).Image().NoRaycast().Bind(item->imgIcon); });
  });
  root.Child("txtName", [&](UINode& t) { Label(t.Stretch(200, 0, 20, 0), "", 34).Bind(item->txtName); });
  return root.go();
}

void UISkillItem::Show() {
  if (txtName) txtName->set_text(Data ? Data->ID : std::string());
  if (!Data) return;
  if (imgIconFrame) imgIconFrame->set_sprite(IconSprite(Data->IconFrameName));
  if (imgIcon) imgIcon->set_sprite(IconSprite(Data->IconName));
}

// Picking mode. Rows are pooled and may last have served as prerequisite rows, so the other mode's
// base skill and callback are cleared and the checkbox is hidden; otherwise a tick could still
// reach the old callback.
void UISkillItem::Init(std::shared_ptr<SkillData> data, SelectCallback onSelect) {
  Data = std::move(data);
  onSelect_ = std::move(onSelect);
  baseData_.reset();
  onCheck_ = nullptr;
  if (toggle) {
    toggle->SetIsOnWithoutNotify(false);
    toggle->transform()->parent()->gameObject()->SetActive(false);
  }
  Show();
}

// Ticking mode: baseData is the skill being edited and data the candidate prerequisite shown in
// this row. The select callback is cleared so that a tap on the row no longer loads the skill.
void UISkillItem::Init(std::shared_ptr<SkillData> baseData, std::shared_ptr<SkillData> data, CheckCallback onCheck) {
  baseData_ = std::move(baseData);
  Data = std::move(data);
  onCheck_ = std::move(onCheck);
  onSelect_ = nullptr;
  if (toggle) {
    toggle->transform()->parent()->gameObject()->SetActive(true);
    const bool ticked = baseData_ && Data &&
                        std::find(baseData_->BelongIDs.begin(), baseData_->BelongIDs.end(), Data->ID) !=
                            baseData_->BelongIDs.end();
    // Set without notifying, since onCheck_ is already in place and a plain change would run
    // OnCheck as if the user had ticked the box.
    toggle->SetIsOnWithoutNotify(ticked);
  }
  Show();
}

void UISkillItem::OnSelect() {
  if (onSelect_ && Data) onSelect_(Data);
}

// Refuses a tick that would make a skill its own prerequisite, or two skills each other's. If A
// already lists B, then while B is edited the tick on A's row is undone. The box is reset without
// notifying so the refusal doesn't call this method again. Unticking skips both checks and goes on
// to the callback.
void UISkillItem::OnCheck(bool isOn) {
  if (!Data || !onCheck_) return;
  if (isOn && baseData_ && Data == baseData_) {
    Tip("前置技能不能是自己");
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    return;
  }
  if (isOn && baseData_ &&
      std::find(Data->BelongIDs.begin(), Data->BelongIDs.end(), baseData_->ID) != Data->BelongIDs.end()) {
    Tip("不能互为前置技能");
    if (toggle) toggle->SetIsOnWithoutNotify(false);
    return;
  }
  onCheck_(isOn, Data->ID);
}

// ---- icon cell

engine::GameObject* UISkillIconItemByEditor::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(110, 110);
  auto* cell = root.Add<UISkillIconItemByEditor>();
  root.Image().Bind(cell->imgIcon).Button();
  root.OnClick([cell] { cell->OnSelect(); });
  return root.go();
}

void UISkillIconItemByEditor::Init(std::string iconName) {
  name_ = std::move(iconName);
  if (imgIcon) imgIcon->set_sprite(IconSprite(name_));
}

// Needs Init first, because the look of the cell depends on name_. It is worked out again whenever
// the picker opens, as icons may have been assigned to skills since the last time.
void UISkillIconItemByEditor::SetSelectEvent(SelectCallback onSelect) {
  onSelect_ = std::move(onSelect);
  if (!imgIcon) return;
  if (UISkillEditor::CheckHasIcon(name_)) UtilExtension::SetGray(imgIcon, false);
  else UtilExtension::Reset(imgIcon);
}

void UISkillIconItemByEditor::OnSelect() {
  if (onSelect_ && imgIcon) onSelect_(imgIcon->sprite());
}

// ---- the panel

UISkillEditor::UISkillEditor() : SkillData(FreshSkill()) {}

// The comparison matters when a newer panel has already taken Instance: destroying the older one
// must not clear the newer one's pointer.
UISkillEditor::~UISkillEditor() {
  if (Instance == this) Instance = nullptr;
}

// An empty draft. The constructor starts with one and SetSkillData turns null away, which is why
// the handlers use SkillData without checking it. An empty ID marks a draft that has not been
// named yet.
std::shared_ptr<Ostrel::SkillData> UISkillEditor::FreshSkill() { return std::make_shared<Ostrel::SkillData>(); }

// Creates the whole widget tree, fills the panel's fields and connects the handlers. Order counts:
// the two level blocks come before the mask that covers them, the dialogs follow the mask, and the
// confirmation box is last so that it lies over the dialogs.
engine::GameObject* UISkillEditor::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UISkillEditor>();
  PopupFrame frame = PopupFrame::Build(root, panel, PopupFrameSpec(kCardWidth, kCardHeight).At(0, 20).NoTitle());
  UINode& card = frame.card;
  card.Child("Title", [&](UINode& t) {
    Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(600, 60), "技能编辑器", 40, TextAnchor::MiddleCenter);
  });

  // The skill on screen and the panel's actions.
  card.Child("Top", [&](UINode& top) {
    top.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -100).Size(kInner, 110).HLayout(12, TextAnchor::MiddleLeft);
    top.KeepChildSizes();
    top.Child("btnSelectSkill", [&](UINode& b) {
      b.Size(170, 84);
      panel->btnSelectSkill = CaptionButton(b, "选择技能", kAction, 30);
      b.OnClick([panel] { panel->OnSelectSkillClick(); });
    });
    top.Child("SkillName", [&](UINode& t) { Label(t.Size(230, 84), "", 34).Bold().Bind(panel->SkillName); });
    top.Child("btnSkillIcon", [&](UINode& b) {
      b.Size(100, 100).Image().Color(kInput).Button().Bind(panel->btnSkillIcon);
      b.OnClick([panel] { panel->OnIconSelectClick(); });
      b.Child("SkillIcon", [&](UINode& i) {
        i.Stretch(10, 10, 10, 10).Image().Color(engine::Color::Clear()).NoRaycast().Bind(panel->SkillIcon);
      });
    });
    // Each entry carries a reference to a panel field, so assigning to field in the loop stores
    // the button in the panel. The handler is copied into the click lambda because this table is
    // gone once the template is built.
    const std::tuple<const char*, const char*, MyButton*&, void (UISkillEditor::*)(), engine::Color> actions[] = {
        {"btnNewSkill", "新建", panel->btnNewSkill, &UISkillEditor::OnNewSkillClick, kAction},
        {"btnSaveSkill", "保存", panel->btnSaveSkill, &UISkillEditor::OnSaveDataClick, Palette::kButton},
        {"btnDelectSkill", "删除", panel->btnDelectSkill, &UISkillEditor::OnDeleteDataClick, kDanger}};
    for (const auto& [name, caption, field, handler, color] : actions) {
      top.Child(name, [&](UINode& b) {
        b.Size(130, 84);
        field = CaptionButton(b, caption, color, 30);
        b.OnClick([panel, h = handler] { (panel->*h)(); });
      });
    }
  });

  // Level-up, prerequisites and the numbers.
  card.Child("Numbers", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -218).Size(kInner, 80).HLayout(10, TextAnchor::MiddleLeft);
    row.KeepChildSizes();
    row.Child("TlgCanLvUp", [&](UINode& c) {
      c.Size(150, 70);
      panel->TlgCanLvUp = CheckBox(c, "可升级", 28);
      panel->TlgCanLvUp->onValueChanged().AddListener([panel](bool on) { panel->OnCanLevelUpClick(on); });
    });
    row.Child("btnBelongSkill", [&](UINode& b) {
      b.Size(130, 70);
      panel->btnBelongSkill = CaptionButton(b, "前置", kAction, 28);
      b.OnClick([panel] { panel->OnBelongSkillSelect(); });
    });
    row.Child("BelongSkillName", [&](UINode& t) { Label(t.Size(50, 70), "无", 30).Bind(panel->BelongSkillName); });
    const std::tuple<const char*, const char*, engine::ui::InputField*&, void (UISkillEditor::*)(const std::string&)>
        inputs[] = {{"SkillOrder", "排序", panel->SkillOrder, &UISkillEditor::OnPriorityEditEnd},
                    {"SkillKDB", "KDB", panel->SkillKDB, &UISkillEditor::OnKDBEditEnd},
                    {"NeedLevel", "等级", panel->NeedLevel, &UISkillEditor::OnLevelConditionEditEnd}};
    for (const auto& [name, caption, field, handler] : inputs) {
      row.Child(std::string(name) + "Caption", [&](UINode& t) { Label(t.Size(70, 70), caption, 26); });
      row.Child(name, [&](UINode& i) {
        i.Size(110, 64);
        field = TextInput(i, 28);
        field->onEndEdit().AddListener([panel, h = handler](const std::string& text) { (panel->*h)(text); });
      });
    }
  });

  // The kinds.
  card.Child("Kinds", [&](UINode& grid) {
    grid.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -304).Size(kInner, 140).Grid({160, 64}, {6, 8});
    // The grid's 140 height holds two rows of cells: 2 x 64 plus a gap of 8 is 136. KindToggles[k]
    // has to stay in step with kToggleKinds[k], as SetSkillData sets the ticks by the same index.
    for (std::size_t k = 0; k < kToggleKinds.size(); ++k) {
      grid.Child(fmt::format("Tlg{}", kSkillTypeNames[static_cast<std::size_t>(kToggleKinds[k])]), [&](UINode& c) {
        auto* toggle = CheckBox(c, kKindCaptions[k], 26);
        panel->KindToggles[k] = toggle;
        toggle->onValueChanged().AddListener(
            [panel, kind = kToggleKinds[k]](bool on) { panel->OnKindClick(kind, on); });
      });
    }
  });

  LevelBlock(card, "Lv1Info", -452, "1级", panel->Lv1Info, panel->btnAddLv1, panel->DesLv1,
             panel->Lv1SkillLifeCycleContent);
  panel->btnAddLv1->onClick().AddListener([panel] { panel->OnSkillLifeCycleClick(1); });
  LevelBlock(card, "Lv2Info", -1002, "2级", panel->Lv2Info, panel->btnAddLv2, panel->DesLv2,
             panel->Lv2SkillLifeCycleContent);
  panel->btnAddLv2->onClick().AddListener([panel] { panel->OnSkillLifeCycleClick(2); });
  // Adds to the block LevelBlock has just made, so it must come after that call. The add button
  // covers 220 to 370, and this one starts 10 further on, at 380. Only level 2 gets it, as it
  // copies from level 1.
  UINode(panel->Lv2Info).Child("btnSync", [&](UINode& b) {
    b.Anchor(0, 1).Pivot(0, 1).At(380, -10).Size(190, 70);
    panel->btnSync = CaptionButton(b, "复制1级", kAction, 28);
    b.OnClick([panel] { panel->OnSyncClick(); });
  });

  // Covers the editing area while no skill is shown.
  card.Child("Mask", [&](UINode& m) {
    // The action row above ends 210 below the card's top and the mask starts at 212, so selecting
    // or creating a skill stays possible while the rest is covered.
    m.Stretch(10, 10, 10, 212).Image().Color({0.05f, 0.06f, 0.1f, 0.92f});
    m.Child("Hint", [&](UINode& t) {
      Label(t.Stretch(), "选择或新建一个技能", 40, TextAnchor::MiddleCenter).TextColor(Palette::kMuted);
    });
    panel->Mask = m.go();
  });

  // The new-skill dialog.
  {
    UINode plate = Overlay(card, "NewSkill", "新建技能", 560, panel->btnCloseNewSkill, panel->NewSkill);
    plate.Child("NewSkillName", [&](UINode& i) {
      i.Anchor(0.5f, 1).Pivot(0.5f, 1).At(-80, -120).Size(600, 90);
      panel->NewSkillName = TextInput(i, 36);
    });
    plate.Child("btnNewSkillIcon", [&](UINode& b) {
      b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(320, -110).Size(120, 120).Image().Color(kInput).Button().Bind(
          panel->btnNewSkillIcon);
      b.OnClick([panel] { panel->OnNewIconSelectClick(); });
      b.Child("NewSkillIcon", [&](UINode& i) {
        i.Stretch(12, 12, 12, 12).Image().Color(engine::Color::Clear()).NoRaycast().Bind(panel->NewSkillIcon);
      });
    });
    plate.Child("btnCteate", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 130).Size(240, 84);
      panel->btnCteate = CaptionButton(b, "创建", Palette::kButton, 32);
      b.OnClick([panel] { panel->OnNewSkillCreateClick(); });
    });
    panel->btnCloseNewSkill->onClick().AddListener([panel] { SetActive(panel->NewSkill, false); });
  }

  // The skill list (to edit, or to tick prerequisites).
  {
    UINode plate = Overlay(card, "SkillSelect", "技能列表", 1480, panel->btnCloseSkillSelect, panel->SkillSelect);
    plate.Child("List", [&](UINode& s) {
      s.Stretch(20, 120, 20, 100).VerticalScroll([&](UINode& c) {
        c.VLayout(8, TextAnchor::UpperCenter).KeepChildSizes();
        panel->SkillContent = c.rect();
      });
    });
    panel->btnCloseSkillSelect->onClick().AddListener([panel] { panel->OnSkillSelectCloseClick(); });
  }

  // The icon picker.
  {
    UINode plate = Overlay(card, "IconSelect", "选择图标", 1480, panel->btnCloseIconSelect, panel->IconSelect);
    plate.Child("Tabs", [&](UINode& tabs) {
      tabs.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -96).Size(600, 70).HLayout(30).KeepChildSizes();
      auto* group = tabs.Add<engine::ui::ToggleGroup>();
      const std::tuple<const char*, const char*, engine::ui::Toggle*&, void (UISkillEditor::*)(bool)> tabList[] = {
          {"tlgSkillIcon", "图标", panel->tlgSkillIcon, &UISkillEditor::OnIconClick},
          {"tlgSkillFrame", "边框", panel->tlgSkillFrame, &UISkillEditor::OnIconFrameClick}};
      for (const auto& [name, caption, field, handler] : tabList) {
        tabs.Child(name, [&](UINode& c) {
          c.Size(200, 64);
          field = CheckBox(c, caption, 30);
          field->set_group(group);
          field->onValueChanged().AddListener([panel, h = handler](bool on) { (panel->*h)(on); });
        });
      }
      // Ticks the icon tab without running OnIconClick, so the frame grid is hidden by hand below
      // to match. Both grids are switched through the object two levels above their content, the
      // same one the tab handlers use.
      panel->tlgSkillIcon->SetIsOnWithoutNotify(true);
    });
    panel->IconContent = ScrollGrid(plate, "Icons", {110, 110}, 180);
    panel->FrameContent = ScrollGrid(plate, "Frames", {110, 110}, 180);
    panel->FrameContent->parent()->parent()->gameObject()->SetActive(false);
    panel->btnCloseIconSelect->onClick().AddListener([panel] { SetActive(panel->IconSelect, false); });
  }

  // The lifecycle kinds, and the affix effects with their search.
  {
    // The kit builds these pickers and returns their parts. The two templates kept here, LifeCycle
    // and AffixEffect, are what OnOpen passes to FillKindLists to make the entries.
    const KindPickers pickers = BuildKindPickers(card, [panel](const std::string& text) { panel->OnSearchEdit(text); });
    panel->SkillLifeCycle = pickers.lifeCycle;
    panel->btnCloseSkillLifeCycle = pickers.closeLifeCycle;
    panel->LifeCycle = pickers.lifeCycleTemplate;
    panel->SkillAffixEffect = pickers.affixEffect;
    panel->btnCloseSkillAffixEffect = pickers.closeAffixEffect;
    panel->Search = pickers.search;
    panel->AffixEffect = pickers.affixTemplate;
  }

  // The confirmation box, over everything.
  const WorningBox box = BuildWorningBox(card);
  panel->Worning = box.box;
  panel->txtWorningTitle = box.title;
  panel->btnSure = box.sure;
  panel->btnCancel = box.cancel;

  // The names the picker offers: the icon atlas's skill icons and frames.
  if (auto atlas = engine::DataFolder::ReadJson("Atlases/IconAtlas.json"); atlas && (*atlas)["sprites"].is_array()) {
    for (const auto& s : (*atlas)["sprites"]) {
      if (!s.is_string()) continue;
      const auto& name = s.get_ref<const std::string&>();
      if (name.starts_with("SkillFrame_")) panel->IconFrameNames.push_back(name);
      else if (name.starts_with("Skill_")) panel->IconNames.push_back(name);
    }
  }
  return root.go();
}

void UISkillEditor::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Instance = this;
}

// Fills the icon picker from the pool and the lifecycle and effect pickers through the kit.
// OnClose returns the icon cells, so they are made afresh at each opening while the name lists
// stay. Save and delete start disabled because no skill has been chosen yet.
void UISkillEditor::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  PoolManager* pool = GameEntry::Pool();
  if (pool) {
    for (const std::string& name : IconNames)
      if (auto* cell = pool->CreateObj<UISkillIconItemByEditor>(IconContent)) {
        cell->Init(name);
        SkillIconItems.push_back(cell);
      }
    for (const std::string& name : IconFrameNames)
      if (auto* cell = pool->CreateObj<UISkillIconItemByEditor>(FrameContent)) {
        cell->Init(name);
        SkillIconFrameItems.push_back(cell);
      }
  }
  FillKindLists(
      LifeCycle, AffixEffect, [this](const SkillLifecycleData& fresh) { OnSkillLifeCycleSelect(fresh); },
      [this](const SkillAffixEffectData& row) { OnSkillAffixEffectSelect(row); }, EffectNames);
  SetInteractable(btnSaveSkill, false);
  SetInteractable(btnDelectSkill, false);
}

// Undoes OnOpen and returns what the user's work took from the pool. Instance goes first, so a row
// looking for its host during the clean-up no longer finds this panel through it. The pooled
// objects are handed back before the base class closes the panel.
void UISkillEditor::OnClose() {
  if (Instance == this) Instance = nullptr;
  OnSkillSelectCloseClick();
  for (engine::RectTransform* content : {Lv1SkillLifeCycleContent, Lv2SkillLifeCycleContent}) {
    if (!content) continue;
    // The rows are collected before any is recycled, so the child list isn't being walked while
    // recycling may change it.
    std::vector<UISkillLifeCycleItemBase*> rows;
    for (engine::GameObject* child : content->gameObject()->children())
      if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>(); row && row->IsActive) rows.push_back(row);
    for (auto* row : rows) row->RecycleWithItems();
  }
  for (auto* list : {&SkillIconItems, &SkillIconFrameItems}) {
    for (auto* cell : *list)
      if (cell && cell->IsActive) cell->RecycleSelf();
    list->clear();
  }
  CurLifeCycle.Reset();
  UIBaseOf::OnClose();
}

void UISkillEditor::ShowWorningPanel(std::string message, std::function<void()> onSure,
                                     std::function<void()> onCancel) {
  // The box doesn't rely on being closed for its callers: the callbacks passed to it in this panel
  // call HideWorning themselves, before doing their work. A new caller should do the same for both
  // answers.
  ShowWorning({Worning, txtWorningTitle, btnSure, btnCancel}, std::move(message), std::move(onSure),
              std::move(onCancel), sure_, cancel_);
}

void UISkillEditor::HideWorning() { SetActive(Worning, false); }

void UISkillEditor::OnSkillAffixEffect() { SetActive(SkillAffixEffect, true); }

void UISkillEditor::ShowBelongState() {
  if (BelongSkillName) BelongSkillName->set_text(SkillData->BelongIDs.empty() ? "无" : "有");
}

// Shows the lifecycle at index in the given level; anything but 1 means level 2. The entry must
// already be in the list, because the row is given the skill and a position, not the data. Does
// nothing without a pool or content.
void UISkillEditor::AddLifeCycleRow(int lv, std::size_t index) {
  PoolManager* pool = GameEntry::Pool();
  engine::RectTransform* content = lv == 1 ? Lv1SkillLifeCycleContent : Lv2SkillLifeCycleContent;
  if (!pool || !content) return;
  if (auto* row = pool->CreateObj<UISkillLifeCycleItemBase>(content))
    row->Init(lv, SkillData, index, [this](int l, std::size_t i) { OnSkillLifeCycleDelete(l, i); });
}

// Takes away the rows only and leaves the skill's data alone. Callers that also empty the list
// clear the rows first, so that no row is left pointing at a position that no longer exists.
// Inactive children are skipped, being back in the pool already.
void UISkillEditor::ClearLevel(int lv) {
  // Only this editor's rows go back (not by the rows' recycle event, which
  // would empty the equipment-skill editor open beside it too).
  engine::RectTransform* content = lv == 1 ? Lv1SkillLifeCycleContent : Lv2SkillLifeCycleContent;
  if (!content) return;
  std::vector<UISkillLifeCycleItemBase*> rows;
  for (engine::GameObject* child : content->gameObject()->children())
    if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>(); row && row->IsActive) rows.push_back(row);
  for (auto* row : rows) row->RecycleWithItems();
}

void UISkillEditor::RebuildLevel(int lv) {
  // Lays the rows out at once instead of waiting for the next layout pass, so a batch of added
  // rows takes its place straight away.
  if (engine::RectTransform* content = lv == 1 ? Lv1SkillLifeCycleContent : Lv2SkillLifeCycleContent)
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

// Puts a skill on screen and makes it the one the handlers edit. No copy of the record is made, so
// edits show in the catalogue's own object before any save; saving only writes them to the file.
// The pointer is taken by value on purpose: it may come from a list row, and the next call
// recycles that row.
void UISkillEditor::SetSkillData(std::shared_ptr<Ostrel::SkillData> data) {
  if (!data) return;
  OnSkillSelectCloseClick();
  SetActive(Mask, false);
  SkillData = std::move(data);
  if (SkillName) SkillName->set_text(SkillData->ID);
  if (!SkillData->IconFrameName.empty()) {
    ShowSprite(ImageOf(btnSkillIcon), IconSprite(SkillData->IconFrameName));
    ShowSprite(SkillIcon, IconSprite(SkillData->IconName), engine::Color::Clear());
  }
  // The widgets are filled without notifying, because their handlers edit the skill. A plain
  // change of this toggle to off, for example, would run OnCanLevelUpClick and wipe the level-2
  // data of the skill just loaded.
  if (TlgCanLvUp) TlgCanLvUp->SetIsOnWithoutNotify(SkillData->CanLevelUp);
  for (std::size_t k = 0; k < kToggleKinds.size(); ++k)
    if (KindToggles[k]) KindToggles[k]->SetIsOnWithoutNotify(SkillData->HasType(kToggleKinds[k]));
  ShowBelongState();
  if (SkillOrder) SkillOrder->SetTextWithoutNotify(NumberText(SkillData->Priority));
  if (SkillKDB) SkillKDB->SetTextWithoutNotify(NumberText(SkillData->KDB));
  if (NeedLevel) NeedLevel->SetTextWithoutNotify(NumberText(SkillData->LevelCondition));
  SetActive(Lv2Info, true);
  SetInteractable(btnSaveSkill, true);
  SetInteractable(btnDelectSkill, true);
  ClearLevel(1);
  ClearLevel(2);
  for (std::size_t i = 0; i < SkillData->Lv1Stats.SkillLifecycleDatas.size(); ++i) AddLifeCycleRow(1, i);
  RebuildLevel(1);
  // A skill that can't level up gets no level-2 rows and its second block is hidden; the block was
  // shown above in case the previous skill had hidden it.
  if (!SkillData->CanLevelUp) {
    SetActive(Lv2Info, false);
    return;
  }
  for (std::size_t i = 0; i < SkillData->Lv2Stats.SkillLifecycleDatas.size(); ++i) AddLifeCycleRow(2, i);
  RebuildLevel(2);
}

void UISkillEditor::OnNewSkillClick() {
  // Opens the dialog with an empty name and blank pictures. The confirmation callback below keeps
  // its own copy of this lambda, since it runs after this method has returned.
  auto startNew = [this] {
    SetActive(NewSkill, true);
    if (NewSkillName) NewSkillName->SetTextWithoutNotify("");
    ShowSprite(NewSkillIcon, nullptr, engine::Color::Clear());
    ShowSprite(ImageOf(btnNewSkillIcon), nullptr);
  };
  // With no ID there is no named skill to lose, so a fresh draft replaces the old one without a
  // question.
  if (SkillData->ID.empty()) {
    SkillData = FreshSkill();
    startNew();
    return;
  }
  ShowWorningPanel(
      std::string(kAskSkillSaved),
      [this, startNew] {
        HideWorning();
        // Loading the draft resets the fields, but SetSkillData also lifts the mask and enables
        // both buttons. The three calls after it put those back, so they can't be moved ahead of
        // it.
        SetSkillData(FreshSkill());
        SetActive(Mask, true);
        SetInteractable(btnSaveSkill, false);
        SetInteractable(btnDelectSkill, false);
        startNew();
      },
      [this] { HideWorning(); });
}

// Turns the draft into a named skill. The icon and frame were already written to SkillData by the
// picker, so only the name comes from the dialog. The ID is set once every check has passed; a
// failed check shows a tip and leaves the dialog open for another try.
void UISkillEditor::OnNewSkillCreateClick() {
  const std::string name = NewSkillName ? NewSkillName->text() : std::string();
  if (!IsValidString(name)) return Tip("技能名不符合条件!");
  if (CheckHasSkill(name)) return Tip("已存在相同名字的技能");
  if (SkillData->IconName.empty()) return Tip("Icon不能为空");
  if (SkillData->IconFrameName.empty()) return Tip("Icon边框不能为空");
  SetActive(NewSkill, false);
  SkillData->ID = name;
  // Passes the draft back in to redraw the panel and lift the mask. That enables delete as well,
  // so it is switched off again: the skill isn't in the catalogue until the first save.
  SetSkillData(SkillData);
  SetInteractable(btnDelectSkill, false);
}

// The same cells serve the new-skill dialog and the skill on screen, so their callbacks are
// replaced at each opening. forNew decides which pictures change; in both cases the names go into
// SkillData.
void UISkillEditor::OpenIconPicker(bool forNew) {
  SetActive(IconSelect, true);
  for (auto* cell : SkillIconItems)
    cell->SetSelectEvent([this, forNew](const engine::gfx::Sprite* s) { PickIcon(s, forNew); });
  for (auto* cell : SkillIconFrameItems)
    cell->SetSelectEvent([this, forNew](const engine::gfx::Sprite* s) {
      forNew ? OnNewSkillIconFrameSelect(s) : OnSkillIconFrameSelect(s);
    });
}

void UISkillEditor::OnNewIconSelectClick() { OpenIconPicker(true); }
void UISkillEditor::OnIconSelectClick() { OpenIconPicker(false); }

void UISkillEditor::OnIconClick(bool isOn) {
  // Switching tabs also reports the tab that goes off. Only the one going on acts, and it sets
  // both grids.
  if (!isOn) return;
  if (IconContent) IconContent->parent()->parent()->gameObject()->SetActive(true);
  if (FrameContent) FrameContent->parent()->parent()->gameObject()->SetActive(false);
}

void UISkillEditor::OnIconFrameClick(bool isOn) {
  if (!isOn) return;
  if (IconContent) IconContent->parent()->parent()->gameObject()->SetActive(false);
  if (FrameContent) FrameContent->parent()->parent()->gameObject()->SetActive(true);
}

void UISkillEditor::PickIcon(const engine::gfx::Sprite* sprite, bool forNew) {
  const std::string name = SpriteName(sprite);
  // Captures by value because it may run later, from the confirmation box. Until then nothing has
  // changed: cancelling keeps the old icon and leaves the picker open.
  auto apply = [this, sprite, forNew, name] {
    SetActive(IconSelect, false);
    ShowSprite(forNew ? NewSkillIcon : SkillIcon, sprite, engine::Color::Clear());
    SkillData->IconName = name;
  };
  if (auto user = CheckHasIcon(name)) {
    ShowWorningPanel(
        "Icon已经被<color=green>" + user->ID + "</color>使用，是否继续使用",
        [this, apply] {
          HideWorning();
          apply();
        },
        [this] { HideWorning(); });
    return;
  }
  apply();
}

void UISkillEditor::OnNewSkillIconSelect(const engine::gfx::Sprite* sprite) { PickIcon(sprite, true); }
void UISkillEditor::OnSkillIconSelect(const engine::gfx::Sprite* sprite) { PickIcon(sprite, false); }

void UISkillEditor::OnNewSkillIconFrameSelect(const engine::gfx::Sprite* sprite) {
  // Frames are applied at once, without the question PickIcon asks, so several skills can share
  // one.
  SetActive(IconSelect, false);
  ShowSprite(ImageOf(btnNewSkillIcon), sprite);
  SkillData->IconFrameName = SpriteName(sprite);
}

void UISkillEditor::OnSkillIconFrameSelect(const engine::gfx::Sprite* sprite) {
  SetActive(IconSelect, false);
  ShowSprite(ImageOf(btnSkillIcon), sprite);
  SkillData->IconFrameName = SpriteName(sprite);
}

// Keeps Types free of duplicates: a kind is added only if absent and removed only if present. New
// kinds go to the end, so the order is the order of ticking.
void UISkillEditor::OnKindClick(SkillType kind, bool isOn) {
  auto& types = SkillData->Types;
  const auto at = std::find(types.begin(), types.end(), kind);
  if (isOn && at == types.end()) types.push_back(kind);
  else if (!isOn && at != types.end()) types.erase(at);
}

void UISkillEditor::OnPriorityEditEnd(const std::string& text) {
  // An emptied field means 0, while text that doesn't parse leaves the old value in the skill. The
  // KDB and level fields follow the same rule, the level being read as a whole number.
  if (text.empty()) {
    SkillData->Priority = 0;
  } else if (auto v = ParseEditorDecimal(text)) {
    SkillData->Priority = static_cast<float>(*v);
  }
}

void UISkillEditor::OnKDBEditEnd(const std::string& text) {
  if (text.empty()) {
    SkillData->KDB = 0;
  } else if (auto v = ParseEditorDecimal(text)) {
    SkillData->KDB = static_cast<float>(*v);
  }
}

void UISkillEditor::OnLevelConditionEditEnd(const std::string& text) {
  if (text.empty()) {
    SkillData->LevelCondition = 0;
  } else if (auto v = ParseEditorInt(text)) {
    SkillData->LevelCondition = *v;
  }
}

// Switching off discards the level-2 data, not just its display, so switching on again shows an
// empty block. The rows are cleared before the list they point into is reset.
void UISkillEditor::OnCanLevelUpClick(bool isOn) {
  SkillData->CanLevelUp = isOn;
  if (!isOn) {
    ClearLevel(2);
    SkillData->Lv2Stats = SkillStats{};
  }
  SetActive(Lv2Info, isOn);
}

// Replaces whatever level 2 holds with a copy of level 1. Each affix effect is made anew with its
// ID, ValueUp and SkillType, because the lists hold shared pointers and a plain copy would let an
// edit on level 2 change level 1. The copy's BelongSkillID and SkillLv are reset, and null effects
// are dropped.
void UISkillEditor::OnSyncClick() {
  ClearLevel(2);
  SkillData->Lv2Stats = SkillStats{};
  auto& lv2 = SkillData->Lv2Stats.SkillLifecycleDatas;
  for (const SkillLifecycleData& from : SkillData->Lv1Stats.SkillLifecycleDatas) {
    SkillLifecycleData copy = from.WithoutEffects();
    copy.BelongSkillID.clear();
    copy.SkillLv = 0;
    for (const auto& a : from.SkillAffixEffectDatas) {
      if (!a) continue;
      auto effect = std::make_shared<SkillAffixEffectData>();
      effect->ID = a->ID;
      effect->ValueUp = a->ValueUp;
      effect->SkillType = a->SkillType;
      copy.SkillAffixEffectDatas.push_back(std::move(effect));
    }
    lv2.push_back(std::move(copy));
    // The entry is pushed first, so size() - 1 is its position: three lifecycles give rows 0, 1
    // and 2.
    AddLifeCycleRow(2, lv2.size() - 1);
  }
  RebuildLevel(2);
}

void UISkillEditor::OnSkillLifeCycleClick(int lv) {
  // The picker doesn't know which level opened it; OnSkillLifeCycleSelect reads the level from
  // here.
  CurLv = lv;
  SetActive(SkillLifeCycle, true);
}

// Adds the picked lifecycle to the level remembered in CurLv. An ID can appear once within a
// level, though the other level may have it too. The picker closes even if the choice is refused
// as a duplicate.
void UISkillEditor::OnSkillLifeCycleSelect(const SkillLifecycleData& data) {
  SetActive(SkillLifeCycle, false);
  auto& list = SkillData->GetSkillStats(CurLv).SkillLifecycleDatas;
  if (std::any_of(list.begin(), list.end(), [&](const SkillLifecycleData& l) { return l.ID == data.ID; }))
    return Tip("已存在相同的状态");
  list.push_back(data);
  const int lv = CurLv == 1 ? 1 : 2;
  AddLifeCycleRow(lv, list.size() - 1);
  RebuildLevel(lv);
}

// Removes the entry and moves the later rows down by one. Deleting 1 of 0 to 3 leaves data at 0 to
// 2, so the rows with 2 and 3 become 1 and 2. Without that shift they would edit their neighbour's
// data, and the last would point past the end. An index out of range is ignored.
void UISkillEditor::OnSkillLifeCycleDelete(int lv, std::size_t index) {
  auto& list = SkillData->GetSkillStats(lv).SkillLifecycleDatas;
  if (index >= list.size()) return;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  // The rows after it now edit the position before theirs.
  if (engine::RectTransform* content = lv == 1 ? Lv1SkillLifeCycleContent : Lv2SkillLifeCycleContent)
    for (engine::GameObject* child : content->gameObject()->children())
      if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>(); row && row->IsActive && row->Index() > index)
        row->SetIndex(row->Index() - 1);
}

void UISkillEditor::OnSkillAffixEffectSelect(const SkillAffixEffectData& data) {
  SetActive(SkillAffixEffect, false);
  // CurLifeCycle is a weak reference to the row that asked for an effect. The row may be gone or
  // back in the pool by the time one is picked, and then the choice is dropped. The row gets a
  // copy of the effect, so its edits don't touch the picker's entry.
  UISkillLifeCycleItemBase* row = CurLifeCycle.Get();
  if (!row || !row->IsActive) return;
  row->AddAffixEffect(CopyOfEffect(data));
  RebuildLevel(row->Lv);
}

void UISkillEditor::OnSearchEdit(const std::string& text) { FilterEffects(EffectNames, text); }

// Fills the shared list in ticking mode with the whole catalogue, whatever the kind. Each tick
// changes BelongIDs at once, with no confirm step; closing the list just returns the rows.
void UISkillEditor::OnBelongSkillSelect() {
  SetActive(SkillSelect, true);
  PoolManager* pool = GameEntry::Pool();
  const SkillList* all = Catalogue();
  if (!pool || !all) return;
  for (const auto& s : *all) {
    auto* item = pool->CreateObj<UISkillItem>(SkillContent);
    if (!item) continue;
    item->Init(SkillData, s, [this](bool isOn, const std::string& id) {
      auto& ids = SkillData->BelongIDs;
      const auto at = std::find(ids.begin(), ids.end(), id);
      if (isOn && at == ids.end()) ids.push_back(id);
      else if (!isOn && at != ids.end()) ids.erase(at);
      ShowBelongState();
    });
    SkillItems.push_back(item);
  }
}

// Fills the same list in picking mode, leaving out weapon, pet, artifact, mount and traveler
// skills. A skill with one of these kinds is skipped even if it has others as well.
void UISkillEditor::OnSelectSkillClick() {
  SetActive(SkillSelect, true);
  PoolManager* pool = GameEntry::Pool();
  const SkillList* all = Catalogue();
  if (!pool || !all) return;
  for (const auto& s : *all) {
    if (s->HasType(SkillType::Weapon) || s->HasType(SkillType::Pet) || s->HasType(SkillType::Artifact) ||
        s->HasType(SkillType::Mount) || s->HasType(SkillType::Traveler))
      continue;
    auto* item = pool->CreateObj<UISkillItem>(SkillContent);
    if (!item) continue;
    item->Init(s, [this](const std::shared_ptr<Ostrel::SkillData>& picked) {
      // An unnamed draft is replaced straight away; otherwise the user is asked first. The
      // question keeps its own copy of the pointer, since picked is a reference to the row's.
      if (SkillData->ID.empty()) return SetSkillData(picked);
      ShowWorningPanel(
          std::string(kAskSkillSaved),
          [this, picked] {
            HideWorning();
            SetSkillData(picked);
          },
          [this] { HideWorning(); });
    });
    SkillItems.push_back(item);
  }
}

// Used by the close button, SetSkillData and OnClose, so it must cope with an already empty list.
// The IsActive test keeps a row from being returned to the pool twice.
void UISkillEditor::OnSkillSelectCloseClick() {
  for (auto* item : SkillItems)
    if (item && item->IsActive) item->RecycleSelf();
  SkillItems.clear();
  SetActive(SkillSelect, false);
}

// Requires at least one kind. A skill whose ID isn't in the catalogue is appended; one already
// there was edited in place, so only the file needs writing. If the write fails, delete stays as
// it was and no success tip appears.
void UISkillEditor::OnSaveDataClick() {
  if (SkillData->Types.empty()) return Tip("<color=red>至少需要勾选一种技能类型</color>");
  SkillList* all = Catalogue();
  if (!all) return;
  if (!CheckHasSkill(SkillData->ID)) all->push_back(SkillData);
  if (!WriteCatalogue()) return;
  SetInteractable(btnDelectSkill, true);
  Tip("数据保存成功");
}

// Does nothing for a skill that was never saved. The lookup here goes by ID, but the removal after
// confirmation goes by pointer, so it takes out the very record on screen. SkillData still holds
// that record afterwards, which is why the mask returns and both buttons are disabled.
void UISkillEditor::OnDeleteDataClick() {
  if (!CheckHasSkill(SkillData->ID)) return;
  ShowWorningPanel(
      "此操作无法撤销！\n确定删除此技能数据吗？",
      [this] {
        HideWorning();
        SkillList* all = Catalogue();
        if (!all) return;
        if (auto at = std::find(all->begin(), all->end(), SkillData); at != all->end()) all->erase(at);
        if (!WriteCatalogue()) return;
        SetInteractable(btnSaveSkill, false);
        SetInteractable(btnDelectSkill, false);
        SetActive(Mask, true);
        Tip("数据删除成功");
      },
      [this] { HideWorning(); });
}

// An exact match on the ID. False when there is no catalogue, and null entries are skipped.
bool UISkillEditor::CheckHasSkill(std::string_view id) {
  const SkillList* all = Catalogue();
  return all && std::any_of(all->begin(), all->end(), [&](const auto& s) { return s && s->ID == id; });
}

// Returns the first skill using the icon, so that PickIcon can name it in its question, or null if
// none does.
std::shared_ptr<Ostrel::SkillData> UISkillEditor::CheckHasIcon(std::string_view iconName) {
  const SkillList* all = Catalogue();
  if (!all) return nullptr;
  for (const auto& s : *all)
    if (s && s->IconName == iconName) return s;
  return nullptr;
}

// A name starts with a letter, an underscore or a Chinese character, and digits may follow: "火球2"
// passes, "2火球" doesn't. Empty text, spaces, punctuation and broken UTF-8 are refused.
bool UISkillEditor::IsValidString(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    const char32_t c = NextCodePoint(text, i);
    if (!IsNameStart(c) && (first || c < '0' || c > '9')) return false;
    first = false;
  }
  return true;
}

}  // namespace Ostrel
