// The equipment-skill editor on a private copy of the data folder: the list
// of its kind, a save keeping that kind alone, the power as stored and
// written, the untouched second level, its rows beside the skill editor's,
// and its cleared instance.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "core/kernel/game_entry.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_catalogue.h"
#include "data/skills/skill_catalogue_writer.h"
#include "devtools/skill_editor/ui_equipment_skill_editor.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "support/game_fixture.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

// Works the equipment-skill editor on the game's live skill catalogue and compares three places:
// the SkillData in memory, the rows on screen and the JSON file. The editor changes the same
// shared SkillData objects the catalogue holds, so an edit shows in memory at once and reaches the
// file only on a save. Open and Close step frames so that the panel has settled before a test goes
// on. The static helpers look things up afresh on each call, since saves, deletes and edits change
// what they read.
class EquipmentSkillEditorTest : public devtest::OnDataCopy<testsupport::GameFixture> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StepFrames(2);
  }

  // The editor for kind (none: opened without open data).
  UIEquipmentSkillEditor* Open(std::optional<SkillType> kind) {
    // Stays an empty pointer when there is no kind; the editor then works on Normal skills.
    std::shared_ptr<UIEquipmentSkillEditorData> data;
    if (kind) {
      data = std::make_shared<UIEquipmentSkillEditorData>();
      data->SkillType = *kind;
    }
    auto* editor = GameEntry::UI()->OpenUI<UIEquipmentSkillEditor>(UILevel::PopUI, data);
    StepFrames(2);
    return editor;
  }
  void Close() {
    GameEntry::UI()->CloseUI<UIEquipmentSkillEditor>();
    StepFrames(2);
  }

  // A reference to the list the game itself uses, not a copy, so tests see the editor's additions
  // and removals directly.
  static SkillList& Catalogue() { return GameEntry::Skill()->SkillDatas; }
  // Answers nullptr for an unknown ID, which the delete test uses as proof that the skill is gone.
  static std::shared_ptr<SkillData> Skill(std::string_view id) {
    for (const auto& s : Catalogue())
      if (s->ID == id) return s;
    return nullptr;
  }
  // A skill with several kinds counts for each of them. The result is the catalogue's own object,
  // so changing it changes the catalogue.
  static std::shared_ptr<SkillData> FirstOf(SkillType kind) {
    for (const auto& s : Catalogue())
      if (s->HasType(kind)) return s;
    return nullptr;
  }
  // The IDs of the catalogue skills of that kind, in catalogue order.
  static std::vector<std::string> IdsOf(SkillType kind) {
    std::vector<std::string> ids;
    for (const auto& s : Catalogue())
      if (s->HasType(kind)) ids.push_back(s->ID);
    return ids;
  }
  // The rows show the skill's ID as their name, so this list can be compared with IdsOf, order
  // included.
  static std::vector<std::string> ListIds(const UIEquipmentSkillEditor* editor) {
    std::vector<std::string> ids;
    for (const UISkillItemOnly* row : editor->SkillItems) ids.push_back(row->txtName->text());
    return ids;
  }
  // Parses the file on every call, so it shows the last save. An ID that is not there gives a JSON
  // null, which is_null() and is_object() tell apart from a skill.
  nlohmann::json FileSkill(std::string_view id) const {
    for (const auto& s : nlohmann::json::parse(FileText()))
      if (s["ID"] == id) return s;
    return nullptr;
  }
  std::string FileText() const { return DataFileText(SkillCatalogue::kFile); }
  // The content object may hold children that are not rows or not in use; only rows with IsActive
  // set count.
  static std::vector<UISkillLifeCycleItemBase*> Rows(const UIEquipmentSkillEditor* editor) {
    std::vector<UISkillLifeCycleItemBase*> rows;
    for (engine::GameObject* child : editor->Lv1SkillLifeCycleContent->gameObject()->children())
      if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>(); row && row->IsActive) rows.push_back(row);
    return rows;
  }
  // A lifecycle kind the skill's first level does not have yet.
  static std::string NewKindFor(const SkillData& skill) {
    // Tries three kinds in turn and takes the first one missing from level one; if all are held
    // the result is empty.
    for (const char* kind : {"受击时", "反击时", "普攻时"}) {
      bool held = false;
      for (const auto& l : skill.Lv1Stats.SkillLifecycleDatas) held = held || l.ID == kind;
      if (!held) return kind;
    }
    return {};
  }
  static void AddLifecycle(UIEquipmentSkillEditor* editor, std::string_view kind) {
    // The argument is the level whose list gets the new entry; this editor is only asked for level
    // 1 here.
    editor->OnSkillLifeCycleClick(1);
    for (engine::GameObject* child : editor->LifeCycle->transform()->parent()->gameObject()->children())
      if (child != editor->LifeCycle && child->name() == kind)
        return child->GetComponent<MyButton>()->onClick().Invoke();
    FAIL() << "no lifecycle kind " << kind;
  }
};

struct KindListCase {
  const char* name;
  // What the editor is opened with; kind is what it must then work on. They differ only in the
  // case without open data.
  std::optional<SkillType> opened;
  SkillType kind;
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class EquipmentSkillListTest : public EquipmentSkillEditorTest, public ::testing::WithParamInterface<KindListCase> {};

TEST_P(EquipmentSkillListTest, TheListHoldsExactlyTheSkillsOfTheKind) {
  const KindListCase& c = GetParam();
  UIEquipmentSkillEditor* editor = Open(c.opened);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->SkillType, c.kind);
  EXPECT_EQ(UIEquipmentSkillEditor::Instance, editor);
  // Until a skill is chosen the mask covers the editor, and neither save nor delete can be
  // pressed.
  EXPECT_TRUE(editor->Mask->activeInHierarchy());
  EXPECT_FALSE(editor->btnSaveSkill->interactable());
  EXPECT_FALSE(editor->btnDelectSkill->interactable());
  editor->OnSelectSkillClick();
  const std::vector<std::string> expected = IdsOf(c.kind);
  // Two empty lists would match as well, so the catalogue must hold at least one skill of the
  // kind.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ListIds(editor), expected);
  editor->OnSkillSelectCloseClick();
  EXPECT_TRUE(editor->SkillItems.empty());
  EXPECT_FALSE(editor->SkillSelect->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Kinds, EquipmentSkillListTest,
                         ::testing::Values(KindListCase{"pet", SkillType::Pet, SkillType::Pet},
                                           KindListCase{"weapon", SkillType::Weapon, SkillType::Weapon},
                                           KindListCase{"artifact", SkillType::Artifact, SkillType::Artifact},
                                           KindListCase{"traveler", SkillType::Traveler, SkillType::Traveler},
                                           KindListCase{"without open data", std::nullopt, SkillType::Normal}),
                         testsupport::NameField{});

TEST_F(EquipmentSkillEditorTest, APetAndWeaponSkillSavedInTheWeaponEditorKeepsWeaponOnly) {
  std::shared_ptr<SkillData> both = FirstOf(SkillType::Weapon);
  ASSERT_NE(both, nullptr);
  // Gives a weapon skill a second kind in memory only; the file learns of it no earlier than the
  // next save.
  both->Types = {SkillType::Pet, SkillType::Weapon};
  const std::string id = both->ID;
  for (SkillType kind : {SkillType::Pet, SkillType::Weapon}) {
    UIEquipmentSkillEditor* editor = Open(kind);
    editor->OnSelectSkillClick();
    const auto ids = ListIds(editor);
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "listed for kind " << static_cast<int>(kind);
    // Only the pet editor is closed, so the weapon editor of the second round is still open and
    // GetUI finds it below.
    if (kind == SkillType::Pet) Close();
  }
  UIEquipmentSkillEditor* weapons = GameEntry::UI()->GetUI<UIEquipmentSkillEditor>();
  weapons->OnSkillSelectCloseClick();
  const std::size_t count = Catalogue().size();
  weapons->SetSkillData(both);
  weapons->btnSaveSkill->onClick().Invoke();
  EXPECT_EQ(Toast(), "数据保存成功");
  // Saving replaces the whole list of kinds with the one the editor was opened for, which drops
  // Pet.
  EXPECT_EQ(both->Types, std::vector<SkillType>{SkillType::Weapon});
  EXPECT_EQ(Catalogue().size(), count) << "a catalogued skill is not added again";
  // The file stores kinds as numbers, and 10 is the one written for Weapon.
  EXPECT_EQ(FileSkill(id)["Types"], nlohmann::json::array({10}));
  EXPECT_TRUE(weapons->btnDelectSkill->interactable());
  Close();

  UIEquipmentSkillEditor* pets = Open(SkillType::Pet);
  pets->OnSelectSkillClick();
  const auto ids = ListIds(pets);
  EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << "gone from the pet list";
}

TEST_F(EquipmentSkillEditorTest, WithoutOpenDataANewSkillIsSavedAsNormal) {
  UIEquipmentSkillEditor* editor = Open(std::nullopt);
  editor->OnNewSkillClick();
  ASSERT_TRUE(editor->NewSkill->activeInHierarchy());
  struct Step {
    const char* name;
    const char* tip;
  };
  // A name that breaks the naming rule and a name already taken are both refused, and the dialog
  // stays open for another try.
  for (const Step& s : {Step{"9a", "技能名不符合条件!"}, Step{"怒攻强化", "已存在相同名字的技能"}}) {
    editor->NewSkillName->set_text(s.name);
    editor->btnCteate->onClick().Invoke();
    EXPECT_EQ(Toast(), s.tip) << s.name;
    EXPECT_TRUE(editor->NewSkill->activeInHierarchy());
  }
  editor->NewSkillName->set_text("普通新技能");
  editor->btnCteate->onClick().Invoke();
  EXPECT_FALSE(editor->NewSkill->activeInHierarchy());
  EXPECT_FALSE(editor->Mask->activeInHierarchy());
  EXPECT_TRUE(editor->btnSaveSkill->interactable());
  EXPECT_FALSE(editor->btnDelectSkill->interactable()) << "nothing to delete before the save";
  editor->OnDesEditEnd("");
  editor->IsOnly->set_isOn(true);
  editor->btnSaveSkill->onClick().Invoke();
  // A new skill joins the end of the catalogue on its first save, as the same object the editor
  // holds.
  ASSERT_EQ(Catalogue().back(), editor->SkillData);
  EXPECT_EQ(editor->SkillData->Types, std::vector<SkillType>{SkillType::Normal});
  const nlohmann::json saved = FileSkill("普通新技能");
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["Types"], nlohmann::json::array({0}));
  EXPECT_EQ(saved["IsOnly"], true) << "the toggle is read at the save";
  EXPECT_EQ(editor->SkillData->DesBySelf, "") << "an empty description is an empty text";
}

struct NumberCase {
  const char* name;
  const char* typed;
  // Compared exactly: 1.2 read as a float and widened to double is 1.2000000476837158, not 1.2.
  double stored;
  const char* written;  // the member as it stands in the file
};

class EquipmentSkillPowerTest : public EquipmentSkillEditorTest, public ::testing::WithParamInterface<NumberCase> {};

// The power is read at single precision and kept widened, as the editor has
// always stored it.
TEST_P(EquipmentSkillPowerTest, ThePowerIsStoredAndWrittenAsReadAtSinglePrecision) {
  const NumberCase& c = GetParam();
  UIEquipmentSkillEditor* editor = Open(SkillType::Pet);
  std::shared_ptr<SkillData> pet = FirstOf(SkillType::Pet);
  ASSERT_NE(pet, nullptr);
  // A starting value other than zero separates input that is ignored, which leaves 7, from input
  // read as 0.
  pet->Power = 7;
  editor->SetSkillData(pet);
  EXPECT_EQ(editor->SkillPower->text(), "7");
  editor->OnPowerEditEnd(c.typed);
  EXPECT_EQ(pet->Power, c.stored);
  editor->btnSaveSkill->onClick().Invoke();
  // The raw text is searched instead of parsed JSON, because the written digits matter, such as
  // 0.0 rather than 0.
  const std::string text = FileText();
  const std::string member = std::string("\"ID\":\"") + pet->ID + "\"";
  const std::size_t at = text.find(member);
  ASSERT_NE(at, std::string::npos);
  // The search starts at the skill's ID, so the first Power found after it is taken as this
  // skill's.
  const std::size_t power = text.find("\"Power\":", at);
  ASSERT_NE(power, std::string::npos);
  EXPECT_EQ(text.substr(power, std::string_view(c.written).size()), c.written);
}

// Empty input counts as zero, while "1,5" is not a number and leaves the 7 in place. 0.5 is exact
// in a float, so widening adds no digits.
INSTANTIATE_TEST_SUITE_P(Numbers, EquipmentSkillPowerTest,
                         ::testing::Values(NumberCase{"one_point_two", "1.2", 1.2000000476837158,
                                                      "\"Power\":1.2000000476837158,"},
                                           NumberCase{"one_half", "0.5", 0.5, "\"Power\":0.5,"},
                                           NumberCase{"empty_is_zero", "", 0, "\"Power\":0.0,"},
                                           NumberCase{"not_a_number_keeps_the_value", "1,5", 7, "\"Power\":7.0,"}),
                         testsupport::NameField{});

TEST_F(EquipmentSkillEditorTest, PriorityAndKdbTakeNumbersAndKeepTheirValueOnText) {
  UIEquipmentSkillEditor* editor = Open(SkillType::Weapon);
  std::shared_ptr<SkillData> weapon = FirstOf(SkillType::Weapon);
  editor->SetSkillData(weapon);
  editor->OnPriorityEditEnd("3.5");
  editor->OnKDBEditEnd("-2");
  EXPECT_FLOAT_EQ(weapon->Priority, 3.5f);
  EXPECT_FLOAT_EQ(weapon->KDB, -2);
  editor->OnPriorityEditEnd("abc");
  // Empty text sets zero here as well, whereas "abc" above leaves the priority at 3.5.
  editor->OnKDBEditEnd("");
  EXPECT_FLOAT_EQ(weapon->Priority, 3.5f);
  EXPECT_FLOAT_EQ(weapon->KDB, 0);
}

TEST_F(EquipmentSkillEditorTest, TheSecondLevelIsNeitherShownNorChangedAndIsWrittenBackAsItWas) {
  std::shared_ptr<SkillData> weapon = FirstOf(SkillType::Weapon);
  ASSERT_NE(weapon, nullptr);
  // A second level made by the skill editor, which this editor leaves alone.
  SkillLifecycleData lv2;
  lv2.ID = "受击时";
  lv2.StartRound = 3;
  weapon->Lv2Stats.SkillLifecycleDatas = {lv2};
  // Written straight away so that the file holds the second level before the editor opens; the
  // snapshot below is then taken from the file and not from memory.
  ASSERT_TRUE(WriteSkillCatalogue(Catalogue()).ok);
  const nlohmann::json before = FileSkill(weapon->ID)["Lv2Stats"];
  // Guards the later comparison: an empty second level could not show whether the editor had
  // dropped it.
  ASSERT_EQ(before["SkillLifecycleDatas"].size(), 1u);

  const std::size_t lv1 = weapon->Lv1Stats.SkillLifecycleDatas.size();
  UIEquipmentSkillEditor* editor = Open(SkillType::Weapon);
  editor->SetSkillData(weapon);
  ASSERT_EQ(Rows(editor).size(), lv1) << "the first level's rows only";
  const std::string kind = NewKindFor(*weapon);
  AddLifecycle(editor, kind);
  ASSERT_EQ(weapon->Lv1Stats.SkillLifecycleDatas.size(), lv1 + 1);
  EXPECT_EQ(weapon->Lv1Stats.SkillLifecycleDatas.back().ID, kind);
  EXPECT_EQ(Rows(editor).size(), lv1 + 1);
  // Adding the same kind again only shows a message; a level keeps at most one entry of a kind
  // through this path.
  AddLifecycle(editor, kind);
  EXPECT_EQ(Toast(), "已存在相同的状态");
  EXPECT_EQ(weapon->Lv1Stats.SkillLifecycleDatas.size(), lv1 + 1);
  editor->btnSaveSkill->onClick().Invoke();
  const nlohmann::json saved = FileSkill(weapon->ID);
  // The whole JSON value is compared, so a change to any member of the second level would show,
  // not only to the lifecycle entry.
  EXPECT_EQ(saved["Lv2Stats"], before);
  EXPECT_EQ(saved["Lv2Stats"]["SkillLifecycleDatas"][0]["StartRound"], 3);
  EXPECT_EQ(saved["Lv1Stats"]["SkillLifecycleDatas"].size(), lv1 + 1);
}

TEST_F(EquipmentSkillEditorTest, DeleteAsksThenRemovesTheSkillFromTheCatalogueAndTheFile) {
  UIEquipmentSkillEditor* editor = Open(SkillType::Traveler);
  std::shared_ptr<SkillData> traveler = FirstOf(SkillType::Traveler);
  // Copied up front, because the ID is needed to look for the skill after it has left the
  // catalogue.
  const std::string id = traveler->ID;
  editor->SetSkillData(traveler);
  editor->btnDelectSkill->onClick().Invoke();
  ASSERT_TRUE(editor->Worning->activeInHierarchy());
  EXPECT_EQ(editor->txtWorningTitle->text(), "此操作无法撤销！\n确定删除此技能数据吗？");
  // Cancel only hides the box, so the delete button has to be pressed again before confirming.
  editor->btnCancel->onClick().Invoke();
  EXPECT_FALSE(editor->Worning->activeInHierarchy());
  EXPECT_NE(Skill(id), nullptr);
  editor->btnDelectSkill->onClick().Invoke();
  editor->btnSure->onClick().Invoke();
  EXPECT_EQ(Skill(id), nullptr);
  EXPECT_TRUE(FileSkill(id).is_null());
  EXPECT_EQ(Toast(), "数据删除成功");
  // With its skill deleted the editor returns to the state it opens in: covered, with nothing to
  // save.
  EXPECT_TRUE(editor->Mask->activeInHierarchy());
  EXPECT_FALSE(editor->btnSaveSkill->interactable());
}

TEST_F(EquipmentSkillEditorTest, AFailedWriteKeepsTheChangeInMemoryWithoutSuccess) {
  UIEquipmentSkillEditor* editor = Open(SkillType::Pet);
  editor->OnNewSkillClick();
  editor->NewSkillName->set_text("写不进去");
  editor->btnCteate->onClick().Invoke();
  // Taken after the skill was created but before the save, so an equal text afterwards means the
  // failed write left the file whole.
  const std::string before = FileText();
  {
    // Both guards live only inside these braces, and the save is the single step that runs under
    // them.
    testsupport::ReadOnlyFolder readOnly(fs::path(copy_->root()) / "JsonData");
    testsupport::ExpectErrors failed;
    editor->btnSaveSkill->onClick().Invoke();
  }
  EXPECT_TRUE(Toast().starts_with("保存失败")) << Toast();
  // The skill enters the catalogue before the write is tried, so a failure does not take it out
  // again.
  EXPECT_NE(Skill("写不进去"), nullptr) << "the change stays in memory";
  EXPECT_EQ(FileText(), before);
  EXPECT_FALSE(editor->btnDelectSkill->interactable()) << "no change of button states";
}

TEST_F(EquipmentSkillEditorTest, ItsRowsTalkToItWhileTheSkillEditorIsOpenToo) {
  // Both editors use the same row type, so each row has to find the editor it sits in rather than
  // just any that is open.
  auto* skills = GameEntry::UI()->OpenUI<UISkillEditor>(UILevel::PopUI);
  StepFrames(2);
  UIEquipmentSkillEditor* editor = Open(SkillType::Weapon);
  ASSERT_NE(skills, nullptr);
  ASSERT_NE(editor, nullptr);
  std::shared_ptr<SkillData> weapon = FirstOf(SkillType::Weapon);
  editor->SetSkillData(weapon);
  AddLifecycle(editor, NewKindFor(*weapon));
  // The row just added is the last one, so its deletion removes the entry made by this test.
  UISkillLifeCycleItemBase* row = Rows(editor).back();
  const std::size_t count = weapon->Lv1Stats.SkillLifecycleDatas.size();
  row->OnDeleteClick();
  EXPECT_FALSE(skills->Worning->activeInHierarchy());
  ASSERT_TRUE(editor->Worning->activeInHierarchy()) << "the box of the editor the row is in";
  editor->btnSure->onClick().Invoke();
  EXPECT_EQ(weapon->Lv1Stats.SkillLifecycleDatas.size(), count - 1);
  // Showing a skill in one editor leaves the other's rows where they are.
  std::shared_ptr<SkillData> normal;
  // There is no break, so the last matching skill is used; any Normal skill with first-level rows
  // would serve.
  for (const auto& s : Catalogue())
    if (s->HasType(SkillType::Normal) && !s->Lv1Stats.SkillLifecycleDatas.empty()) normal = s;
  ASSERT_NE(normal, nullptr);
  skills->SetSkillData(normal);
  // Counts the skill editor's active rows anew on each call, as Rows does for the other editor.
  auto skillRows = [&] {
    std::size_t n = 0;
    for (engine::GameObject* child : skills->Lv1SkillLifeCycleContent->gameObject()->children())
      if (auto* r = child->GetComponent<UISkillLifeCycleItemBase>(); r && r->IsActive) ++n;
    return n;
  };
  const std::size_t shown = skillRows();
  // With no rows to begin with, an unchanged count would prove nothing.
  ASSERT_GT(shown, 0u);
  editor->SetSkillData(weapon);
  EXPECT_EQ(skillRows(), shown);
  // And the other way round.
  const std::size_t own = Rows(editor).size();
  ASSERT_EQ(own, weapon->Lv1Stats.SkillLifecycleDatas.size());
  ASSERT_GT(own, 0u);
  // Shows the skill a second time, which rebuilds that editor's rows and must leave this editor's
  // count alone.
  skills->SetSkillData(normal);
  EXPECT_EQ(Rows(editor).size(), own);
}

TEST_F(EquipmentSkillEditorTest, ClosingClearsTheInstanceAndLeavesRowsWithoutAnEditor) {
  UIEquipmentSkillEditor* editor = Open(SkillType::Weapon);
  editor->SetSkillData(FirstOf(SkillType::Weapon));
  // Makes sure the editor holds at least one row when it closes.
  AddLifecycle(editor, NewKindFor(*FirstOf(SkillType::Weapon)));
  ASSERT_EQ(UIEquipmentSkillEditor::Instance, editor);
  Close();
  EXPECT_EQ(UIEquipmentSkillEditor::Instance, nullptr);
  // With neither editor open there is no host to find, so the lookup answers null instead of a
  // closed editor.
  EXPECT_EQ(OpenSkillEditorRowHost(nullptr), nullptr);
}

}  // namespace
