// The skill editor on a private copy of the data folder: creating, saving
// and deleting skills (and the file each writes), the lifecycle and affix
// rows, prerequisites and icons, and a failed write.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_catalogue.h"
#include "devtools/skill_editor/ui_skill_editor.h"
#include "engine/assets/data_folder.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "support/game_fixture.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

using namespace Ostrel;
namespace fs = std::filesystem;

// Runs the skill editor in a game whose data folder is a copy, so what a save or delete writes can
// be checked in the file itself. The tests tap the panel's buttons or call its handlers, then
// compare the widgets, the record being edited, the catalogue in memory and the JSON file. An edit
// changes the record at once but reaches the file with a save, which writes the whole catalogue. A
// warning holds an action back until btnSure is tapped, and btnCancel drops it.
class SkillEditorTest : public devtest::OnDataCopy<testsupport::GameFixture> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StepFrames(2);
    editor_ = GameEntry::UI()->OpenUI<UISkillEditor>(UILevel::PopUI);
    StepFrames(2);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use editor_ without
    // checking it again.
    ASSERT_NE(editor_, nullptr);
  }
  // A reference to the live list: saves and deletes made by the editor show in it without fetching
  // it again.
  static SkillList& Catalogue() { return GameEntry::Skill()->SkillDatas; }
  std::string FileText() const { return DataFileText(SkillCatalogue::kFile); }
  // The IDs in the catalogue file, in order.
  std::vector<std::string> FileIds() const {
    std::vector<std::string> ids;
    // Reads the file afresh on each call. Broken JSON throws here, which gtest reports as a
    // failure of the test.
    for (const auto& s : nlohmann::json::parse(FileText())) ids.push_back(s["ID"]);
    return ids;
  }
  static const engine::gfx::Sprite* Sprite(std::string_view name) {
    return GameEntry::Atlas()->LoadSprite(AtlasType::IconAtlas, name);
  }
  // Makes a new skill through the dialog, with an icon no skill uses yet and a frame.
  void CreateSkill(const std::string& name) {
    // The icon and frame go straight to their handlers without opening the picker. Afterwards the
    // skill exists in the editor alone, with no kind ticked; it enters the catalogue with its
    // first save, which needs a kind. A failed assertion in here leaves the helper but not the
    // calling test.
    Tap(editor_->btnNewSkill);
    ASSERT_TRUE(Shown(editor_->NewSkill));
    editor_->NewSkillName->set_text(name);
    editor_->OnNewSkillIconSelect(Sprite("Skill_怒攻强化"));
    if (Shown(editor_->Worning)) Tap(editor_->btnSure);  // in use: take it anyway
    editor_->OnNewSkillIconFrameSelect(Sprite("SkillFrame_Normal1"));
    Tap(editor_->btnCteate);
  }
  // The lifecycle rows of a level, in order.
  std::vector<UISkillLifeCycleItemBase*> Rows(int lv) const {
    // Any level other than 1 reads the level 2 list. Children without a row component, and rows
    // whose IsActive is off, are left out, so an index here counts live rows and not children.
    std::vector<UISkillLifeCycleItemBase*> rows;
    auto* content = lv == 1 ? editor_->Lv1SkillLifeCycleContent : editor_->Lv2SkillLifeCycleContent;
    for (engine::GameObject* child : content->gameObject()->children())
      if (auto* row = child->GetComponent<UISkillLifeCycleItemBase>(); row && row->IsActive) rows.push_back(row);
    return rows;
  }
  // Adds the lifecycle of that kind to the level through the kind list.
  void AddLifecycle(int lv, std::string_view kind) {
    // The click tells the editor which level the next pick is for, so it must come before the
    // press. The buttons are siblings of the LifeCycle object and are found by object name;
    // LifeCycle itself is passed over.
    editor_->OnSkillLifeCycleClick(lv);
    for (engine::GameObject* child : editor_->LifeCycle->transform()->parent()->gameObject()->children()) {
      if (child == editor_->LifeCycle || child->name() != kind) continue;
      Press(child->GetComponent<MyButton>());
      return;
    }
    FAIL() << "no lifecycle kind " << kind;
  }
  std::shared_ptr<SkillData> Skill(std::string_view id) const {
    for (const auto& s : Catalogue())
      if (s->ID == id) return s;
    return nullptr;
  }

  // Borrowed from the UI manager, which opens and closes the panel; a test that closes the editor
  // must not use it afterwards.
  UISkillEditor* editor_ = nullptr;
};

TEST(SkillNameRuleTest, LettersUnderscoresAndIdeographsThenDigits) {
  struct Case {
    const char* name;
    bool valid;
  };
  // A digit is refused in first place only: "_9" passes and "9a" does not. 龥 is U+9FA5, among the
  // CJK ideographs, while 〇 is U+3007, outside that block, and é shows that accented letters do
  // not count. The last case ends in the first two bytes of a three-byte UTF-8 character, so a
  // cut-off sequence must be refused too.
  for (const Case& c : {Case{"_9", true}, Case{"火焰2", true}, Case{"Fire_2b", true}, Case{"龥", true},
                        Case{"9a", false}, Case{"a-b", false}, Case{"", false}, Case{"火焰 2", false},
                        Case{"〇", false}, Case{"é", false}, Case{"a\xE4\xB8", false}})
    EXPECT_EQ(UISkillEditor::IsValidString(c.name), c.valid) << c.name;
}

TEST_F(SkillEditorTest, OpensWithNothingToSaveOrDelete) {
  EXPECT_EQ(UISkillEditor::Instance, editor_);
  EXPECT_TRUE(Shown(editor_->Mask));
  EXPECT_FALSE(editor_->btnSaveSkill->interactable());
  EXPECT_FALSE(editor_->btnDelectSkill->interactable());
  // The affix and icon lists are filled on opening, before any skill is chosen.
  EXPECT_FALSE(editor_->EffectNames.empty());
  EXPECT_FALSE(editor_->SkillIconItems.empty());
  EXPECT_FALSE(editor_->SkillIconFrameItems.empty());
}

TEST_F(SkillEditorTest, CreateChecksNameThenDuplicateThenIconThenFrame) {
  Tap(editor_->btnNewSkill);
  ASSERT_TRUE(Shown(editor_->NewSkill));
  struct Step {
    const char* name;
    const char* tip;
  };
  // Each name passes the checks before the one it is meant to fail: "9a" breaks the name rule,
  // "怒攻强化" is well formed but taken, and "新技能" is well formed and free, so the missing icon is
  // what stops it. The dialog stays open after each refusal.
  for (const Step& s :
       {Step{"9a", "技能名不符合条件!"}, Step{"怒攻强化", "已存在相同名字的技能"}, Step{"新技能", "Icon不能为空"}}) {
    editor_->NewSkillName->set_text(s.name);
    Tap(editor_->btnCteate);
    EXPECT_EQ(Toast(), s.tip) << s.name;
    EXPECT_TRUE(Shown(editor_->NewSkill));
  }
  editor_->OnNewSkillIconSelect(Sprite("Skill_连击"));
  ASSERT_TRUE(Shown(editor_->Worning)) << "the icon is 连击's";
  Tap(editor_->btnSure);
  Tap(editor_->btnCteate);
  EXPECT_EQ(Toast(), "Icon边框不能为空");
  editor_->OnNewSkillIconFrameSelect(Sprite("SkillFrame_Normal1"));
  EXPECT_FALSE(Shown(editor_->Worning)) << "frames are never asked about";
  Tap(editor_->btnCteate);
  EXPECT_FALSE(Shown(editor_->NewSkill));
  EXPECT_FALSE(Shown(editor_->Mask));
  EXPECT_EQ(editor_->SkillName->text(), "新技能");
  EXPECT_EQ(editor_->SkillData->IconName, "Skill_连击");
  EXPECT_EQ(editor_->SkillData->IconFrameName, "SkillFrame_Normal1");
  EXPECT_TRUE(editor_->btnSaveSkill->interactable());
  // Saving is possible as soon as the skill is on screen, but deleting has to wait until the
  // catalogue holds it.
  EXPECT_FALSE(editor_->btnDelectSkill->interactable());
  EXPECT_FALSE(UISkillEditor::CheckHasSkill("新技能")) << "not in the catalogue before it is saved";
}

TEST_F(SkillEditorTest, SaveNeedsAKindAppendsANewSkillOnceAndWritesTheFile) {
  CreateSkill("火焰2");
  // Taken before the refused save, to show that neither the file nor the catalogue moved.
  const std::string before = FileText();
  const std::size_t count = Catalogue().size();
  Tap(editor_->btnSaveSkill);
  EXPECT_EQ(Toast(), "<color=red>至少需要勾选一种技能类型</color>");
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(Catalogue().size(), count);

  Tap(editor_->KindToggles[0]);
  EXPECT_EQ(editor_->SkillData->Types, std::vector<SkillType>{SkillType::Normal});
  // The second round saves a skill the catalogue already holds: the size must stay at count + 1
  // and not become count + 2. The toast is cleared each time so that the message of the first save
  // cannot pass for that of the second.
  for (int save = 0; save < 2; ++save) {
    ClearToast();
    Tap(editor_->btnSaveSkill);
    EXPECT_EQ(Toast(), "数据保存成功");
    ASSERT_EQ(Catalogue().size(), count + 1) << "save " << save;
    // Compares pointers: the catalogue holds the very record being edited, not a copy of it.
    EXPECT_EQ(Catalogue().back(), editor_->SkillData);
    const auto ids = FileIds();
    ASSERT_EQ(ids.size(), count + 1);
    EXPECT_EQ(ids.back(), "火焰2");
  }
  EXPECT_TRUE(editor_->btnDelectSkill->interactable());

  // An edit of a catalogued skill reaches the file with the next save of any skill.
  auto other = Skill("连击");
  // Changes the catalogue's own record behind the editor's back. The button then saves 火焰2, yet
  // the 7 must reach the file, because a save writes every skill.
  other->LevelCondition = 7;
  Tap(editor_->btnSaveSkill);
  const auto file = nlohmann::json::parse(FileText());
  for (const auto& s : file) {
    if (s["ID"] == "连击") {
      EXPECT_EQ(s["LevelCondition"], 7);
    }
  }
}

TEST_F(SkillEditorTest, DeleteAsksThenRemovesTheSkillAndWrites) {
  // Holding the shared pointer keeps the record alive after the catalogue drops it, for the
  // comparison at the end.
  auto target = Skill("闪避");
  ASSERT_TRUE(target);
  editor_->SetSkillData(target);
  Tap(editor_->btnDelectSkill);
  ASSERT_TRUE(Shown(editor_->Worning));
  EXPECT_EQ(editor_->txtWorningTitle->text(), "此操作无法撤销！\n确定删除此技能数据吗？");
  Tap(editor_->btnCancel);
  EXPECT_FALSE(Shown(editor_->Worning));
  EXPECT_TRUE(Skill("闪避"));

  // Counted after the cancelled attempt, so the difference of one belongs to the confirmed delete.
  const std::size_t count = Catalogue().size();
  Tap(editor_->btnDelectSkill);
  Tap(editor_->btnSure);
  EXPECT_EQ(Toast(), "数据删除成功");
  EXPECT_FALSE(Skill("闪避"));
  EXPECT_EQ(Catalogue().size(), count - 1);
  const auto ids = FileIds();
  EXPECT_EQ(ids.size(), count - 1);
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "闪避"), ids.end());
  EXPECT_TRUE(Shown(editor_->Mask));
  EXPECT_FALSE(editor_->btnSaveSkill->interactable());
  EXPECT_FALSE(editor_->btnDelectSkill->interactable());
  EXPECT_EQ(editor_->SkillData, target) << "the deleted skill stays behind the mask";
}

// A save into a data folder that cannot be written: the failure tip with
// the reason, no success, the buttons as they were and the file untouched.
TEST_F(SkillEditorTest, ASaveIntoAReadOnlyDataFolderFailsVisibly) {
  CreateSkill("只读");
  // Without a kind the save would stop at the kind check and the write would not be tried.
  Tap(editor_->KindToggles[1]);
  const std::string before = FileText();
  testsupport::ReadOnlyFolder readOnly(fs::path(copy_->root()) / "JsonData");
  // File permissions do not bind every process, root for one; the test means something only if the
  // folder really refuses writes.
  if (!readOnly.Holds()) GTEST_SKIP() << "this process can write to a read-only folder here";
  {
    testsupport::ExpectErrors allow;
    Tap(editor_->btnSaveSkill);
  }
  // rfind with position 0 can match at the start only, so this is a "starts with" check. The next
  // line asks for more text after that prefix.
  EXPECT_EQ(Toast().rfind("保存失败", 0), 0u) << Toast();
  EXPECT_GT(Toast().size(), std::string("保存失败").size()) << "with the reason";
  EXPECT_FALSE(editor_->btnDelectSkill->interactable());
  EXPECT_EQ(FileText(), before);
  // The skill joins the catalogue before the write is tried and is not taken out again when the
  // write fails, so memory and file differ from here on.
  EXPECT_TRUE(UISkillEditor::CheckHasSkill("只读")) << "what the save changed in memory stays";

  // A delete that cannot write: the skill is gone from memory, the rest stops.
  editor_->SetSkillData(Skill("闪避"));
  Tap(editor_->btnDelectSkill);
  {
    testsupport::ExpectErrors allow;
    Tap(editor_->btnSure);
  }
  EXPECT_EQ(Toast().rfind("保存失败", 0), 0u) << Toast();
  EXPECT_FALSE(Skill("闪避"));
  // The mask and the buttons change after a successful write, so here they still look as they did
  // before the delete.
  EXPECT_FALSE(Shown(editor_->Mask));
  EXPECT_TRUE(editor_->btnDelectSkill->interactable());
  EXPECT_EQ(FileText(), before);
}

TEST_F(SkillEditorTest, ASaveFailingHalfWayLeavesTheOldFile) {
  editor_->SetSkillData(Skill("连击"));
  // With a changed value a write that got through would alter the file, so equal text below shows
  // that the old content survived.
  Skill("连击")->LevelCondition = 9;
  const std::string before = FileText();
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit half = old;
  // Half the present size lets the write begin and then fail part way: for a file of 1000 bytes
  // the limit is 500. Only the soft limit is lowered, so the old value can be set again without
  // privileges.
  half.rlim_cur = before.size() / 2;
  // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored
  // the write returns an error that the editor can report.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  {
    testsupport::ExpectErrors allow;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &half), 0);
    editor_->OnSaveDataClick();
    // The limit holds for the whole process, so it is lifted right after the save, before anything
    // else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
  }
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(Toast().rfind("保存失败", 0), 0u) << Toast();
  EXPECT_EQ(FileText(), before);
  std::vector<std::string> names;
  // A .tmp file still lying here would be the half-written output of the failed save.
  for (const auto& e : fs::directory_iterator(fs::path(copy_->root()) / "JsonData"))
    if (e.path().extension() == ".tmp") names.push_back(e.path().filename().string());
  // gtest evaluates the streamed part only when the check fails, so names[0] is not read from an
  // empty list.
  EXPECT_TRUE(names.empty()) << names[0];
}

TEST_F(SkillEditorTest, FreshLifecyclesShowTheInputsOfTheirKind) {
  CreateSkill("状态测试");
  struct Case {
    const char* kind;
    // Pointers to members let one loop check every kind: group names the block of inputs that must
    // be showing, and null means none of them.
    engine::GameObject* UISkillLifeCycleItemBase::*group;
    std::vector<std::pair<engine::ui::InputField * UISkillLifeCycleItemBase::*, const char*>> inputs;
  };
  using R = UISkillLifeCycleItemBase;
  const Case cases[] = {
      {"回合开始时", &R::objTrun, {{&R::txtStartTurn, "1"}, {&R::txtContinuesTrun, "30"}, {&R::txtIntervalTrun, "0"}}},
      {"反击时", &R::objTP, {{&R::txtTP, "100"}}},
      {"血量首次小于指定百分百时", &R::objHP, {{&R::txtHP, "50"}}},
      {"伤害达到指定次数时", &R::objCombo, {{&R::txtCombo, "0"}}},
      {"闪电达到指定次数时", &R::objLightCombo, {{&R::txtLightCombo, "0"}}},
      {"获得技能时", nullptr, {}},
      {"连击时", nullptr, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    AddLifecycle(1, c.kind);
    UISkillLifeCycleItemBase* row = Rows(1).back();
    EXPECT_EQ(row->txtName->text(), c.kind);
    // The comparison covers the hidden blocks as well: for 反击时 objTP must be on and the other four
    // off, and for a null group all five must be off.
    for (auto group : {&R::objTrun, &R::objTP, &R::objCombo, &R::objHP, &R::objLightCombo})
      EXPECT_EQ((row->*group)->activeSelf(), group == c.group);
    for (const auto& [input, text] : c.inputs) EXPECT_EQ((row->*input)->text(), text);
  }
  // Seven kinds were added, so seven records exist; the repeated 反击时 below must leave it at seven.
  EXPECT_EQ(editor_->SkillData->Lv1Stats.SkillLifecycleDatas.size(), std::size(cases));
  AddLifecycle(1, "反击时");
  EXPECT_EQ(Toast(), "已存在相同的状态");
  EXPECT_EQ(editor_->SkillData->Lv1Stats.SkillLifecycleDatas.size(), std::size(cases));
}

TEST_F(SkillEditorTest, NumberInputsStoreIntegersAndRefuseEmptyTexts) {
  CreateSkill("数字");
  AddLifecycle(1, "反击时");
  UISkillLifeCycleItemBase* row = Rows(1).back();
  // Refers into the skill's own list. The test adds and deletes no lifecycle after this, so it
  // stays on the same record.
  SkillLifecycleData& record = editor_->SkillData->Lv1Stats.SkillLifecycleDatas.back();
  row->OnTPEdit("-35");
  EXPECT_EQ(record.TP, -35);
  row->OnTPEdit("");
  EXPECT_EQ(Toast(), "触发概率不能为空");
  // Text with a trailing letter is refused whole and not read as 12, so the -35 from the first
  // edit stands. That value also shows that negative numbers are taken as they are.
  row->OnTPEdit("12x");
  EXPECT_EQ(record.TP, -35);
  // Priority keeps its fraction, while the empty text and the letters leave the other two fields
  // at 0.
  editor_->OnPriorityEditEnd("1.5");
  editor_->OnKDBEditEnd("");
  editor_->OnLevelConditionEditEnd("abc");
  EXPECT_EQ(editor_->SkillData->Priority, 1.5f);
  EXPECT_EQ(editor_->SkillData->KDB, 0.0f);
  EXPECT_EQ(editor_->SkillData->LevelCondition, 0);
}

TEST_F(SkillEditorTest, AffixRowsShowTheirValueAndDeleteWithTheirLifecycle) {
  CreateSkill("词条测试");
  AddLifecycle(1, "普攻时");
  UISkillLifeCycleItemBase* row = Rows(1).back();
  auto affix = [](const char* id, float value) {
    auto a = std::make_shared<SkillAffixEffectData>();
    a->ID = id;
    a->ValueUp = value;
    return a;
  };
  row->AddAffixEffect(affix("回复生命10", 0.5f));
  row->AddAffixEffect(affix("获得护盾10", 0));
  // Same ID as the first affix but another value: duplicates are judged by ID alone, so three of
  // the four additions remain.
  row->AddAffixEffect(affix("回复生命10", 3));
  EXPECT_EQ(Toast(), "已存在相同的词条效果");
  row->AddAffixEffect(affix("怒气技伤害10", 10));
  ASSERT_EQ(row->Items.size(), 3u);
  // A value other than 0 is shown in green behind the ID, here (0.5); the affix with value 0 shows
  // its bare ID.
  EXPECT_EQ(row->Items[0]->txtName->text(), "回复生命10<color=green>(0.5)</color>");
  EXPECT_EQ(row->Items[1]->txtName->text(), "获得护盾10");
  EXPECT_EQ(row->Data()->SkillAffixEffectDatas.size(), 3u);

  // One affix row deleted, with its confirmation.
  Tap(row->Items[1]->btnDelete);
  EXPECT_EQ(editor_->txtWorningTitle->text(), "确定删除改词条吗？\n<color=red>操作不可逆!</color>");
  Tap(editor_->btnSure);
  ASSERT_EQ(row->Items.size(), 2u);
  // With the middle one of three removed, 怒气技伤害10 moves from index 2 to index 1, in the rows and
  // in the record alike.
  EXPECT_EQ(row->Data()->SkillAffixEffectDatas[1]->ID, "怒气技伤害10");

  // The lifecycle with three affixes: all four rows go back to their pools.
  row->AddAffixEffect(affix("获得护盾10", 0));
  PoolManager* pool = GameEntry::Pool();
  // The pools may hold idle rows already, so the counts are compared as differences: one more
  // lifecycle row and three more affix rows.
  const std::size_t rowsIdle = pool->IdleCount(UISkillLifeCycleItemBase::Name);
  const std::size_t affixesIdle = pool->IdleCount(UISkillAffixEffectItem::Name);
  Tap(row->btnDelete);
  EXPECT_EQ(editor_->txtWorningTitle->text(), "确定删除改状态吗？\n<color=red>操作不可逆!</color>");
  Tap(editor_->btnSure);
  EXPECT_EQ(pool->IdleCount(UISkillLifeCycleItemBase::Name), rowsIdle + 1);
  EXPECT_EQ(pool->IdleCount(UISkillAffixEffectItem::Name), affixesIdle + 3);
  EXPECT_TRUE(editor_->SkillData->Lv1Stats.SkillLifecycleDatas.empty());
}

TEST_F(SkillEditorTest, TheAffixListAddsToTheRowThatAskedAndFilters) {
  CreateSkill("列表");
  AddLifecycle(1, "受击时");
  AddLifecycle(1, "普攻时");
  // The row before it is there to catch a pick that lands on the wrong lifecycle.
  UISkillLifeCycleItemBase* second = Rows(1)[1];
  Tap(second->btnAddEffect);
  ASSERT_TRUE(Shown(editor_->SkillAffixEffect));
  editor_->Search->set_text("回复生命");
  engine::GameObject* pick = nullptr;
  for (engine::GameObject* b : editor_->EffectNames) {
    const std::string name = b->name();
    // The search only switches buttons on and off by whether their object name contains the text;
    // EffectNames keeps them all, so clearing the search brings each one back.
    EXPECT_EQ(b->activeSelf(), name.find("回复生命") != std::string::npos) << name;
    if (name == "回复生命10") pick = b;
  }
  ASSERT_NE(pick, nullptr);
  Press(pick->GetComponent<MyButton>());
  EXPECT_FALSE(Shown(editor_->SkillAffixEffect));
  ASSERT_EQ(second->Data()->SkillAffixEffectDatas.size(), 1u);
  EXPECT_EQ(second->Data()->SkillAffixEffectDatas[0]->ID, "回复生命10");
  EXPECT_TRUE(Rows(1)[0]->Data()->SkillAffixEffectDatas.empty());
  editor_->Search->set_text("");
  for (engine::GameObject* b : editor_->EffectNames) EXPECT_TRUE(b->activeSelf());

  // A lifecycle before it deleted: the row keeps editing its own record.
  Tap(Rows(1)[0]->btnDelete);
  Tap(editor_->btnSure);
  ASSERT_EQ(Rows(1).size(), 1u);
  // This row's record was at index 1 and is at index 0 since the delete. An index remembered from
  // before would miss it; the 42 must arrive in 普攻时.
  Rows(1)[0]->OnTPEdit("42");
  ASSERT_EQ(editor_->SkillData->Lv1Stats.SkillLifecycleDatas.size(), 1u);
  EXPECT_EQ(editor_->SkillData->Lv1Stats.SkillLifecycleDatas[0].ID, "普攻时");
  EXPECT_EQ(editor_->SkillData->Lv1Stats.SkillLifecycleDatas[0].TP, 42);
}

TEST_F(SkillEditorTest, LevelTwoIsDiscardedWhenSwitchedOffAndCopiedByValue) {
  editor_->SetSkillData(Skill("重击"));
  ASSERT_TRUE(Shown(editor_->Lv2Info));
  ASSERT_EQ(Rows(2).size(), editor_->SkillData->Lv2Stats.SkillLifecycleDatas.size());
  // Taps the toggle off. This drops the level 2 records as well as hiding their rows, so switching
  // it on again has nothing to bring back.
  Tap(editor_->TlgCanLvUp);
  EXPECT_FALSE(Shown(editor_->Lv2Info));
  EXPECT_TRUE(editor_->SkillData->Lv2Stats.SkillLifecycleDatas.empty());
  EXPECT_TRUE(Rows(2).empty());
  EXPECT_FALSE(Rows(1).empty()) << "level 1 is left alone";

  editor_->OnSyncClick();  // even while level 2 is hidden
  const auto& lv1 = editor_->SkillData->Lv1Stats.SkillLifecycleDatas;
  const auto& lv2 = editor_->SkillData->Lv2Stats.SkillLifecycleDatas;
  // Asserted before the loop, which uses the same index on both lists.
  ASSERT_EQ(lv2.size(), lv1.size());
  ASSERT_EQ(Rows(2).size(), lv1.size());
  for (std::size_t i = 0; i < lv1.size(); ++i) {
    EXPECT_EQ(lv2[i].ID, lv1[i].ID);
    ASSERT_EQ(lv2[i].SkillAffixEffectDatas.size(), lv1[i].SkillAffixEffectDatas.size());
    for (std::size_t k = 0; k < lv1[i].SkillAffixEffectDatas.size(); ++k) {
      // The effects are held by pointer, so copying the list alone would share them and an edit in
      // one level would show in the other. The pointers must differ while the IDs agree.
      EXPECT_NE(lv2[i].SkillAffixEffectDatas[k], lv1[i].SkillAffixEffectDatas[k]) << "a copy, not the same effect";
      EXPECT_EQ(lv2[i].SkillAffixEffectDatas[k]->ID, lv1[i].SkillAffixEffectDatas[k]->ID);
    }
  }
  Rows(2)[0]->OnStartTurnEdit("5");
  EXPECT_EQ(lv2[0].StartRound, 5);
  // Works as a check because level 1 of 重击 does not itself start at round 5.
  EXPECT_NE(lv1[0].StartRound, 5);
}

TEST_F(SkillEditorTest, PrerequisitesRefuseSelfAndMutualAndTickTheRest) {
  auto thunder = Skill("天雷");
  auto storm = Skill("风暴闪电");
  ASSERT_TRUE(thunder && storm);
  // The mutual case below depends on this data: 风暴闪电 already names 天雷 as its prerequisite, so 天雷
  // may not name it back.
  ASSERT_NE(std::find(storm->BelongIDs.begin(), storm->BelongIDs.end(), "天雷"), storm->BelongIDs.end());
  editor_->SetSkillData(thunder);
  // A copy, so it can still be compared after the refused ticks and looped over once the real list
  // has grown.
  const auto belongBefore = thunder->BelongIDs;
  Tap(editor_->btnBelongSkill);
  ASSERT_TRUE(Shown(editor_->SkillSelect));
  EXPECT_EQ(editor_->SkillItems.size(), Catalogue().size()) << "every skill, of every kind";
  auto rowOf = [&](std::string_view id) -> UISkillItem* {
    for (UISkillItem* item : editor_->SkillItems)
      if (item->Data->ID == id) return item;
    return nullptr;
  };
  struct Case {
    const char* id;
    const char* tip;
  };
  for (const Case& c : {Case{"天雷", "前置技能不能是自己"}, Case{"风暴闪电", "不能互为前置技能"}}) {
    UISkillItem* row = rowOf(c.id);
    ASSERT_NE(row, nullptr) << c.id;
    // Setting the toggle runs the same handler as a tap. The refusal shows its tip and turns the
    // toggle off again, leaving BelongIDs as it was.
    row->toggle->set_isOn(true);
    EXPECT_EQ(Toast(), c.tip);
    EXPECT_FALSE(row->toggle->isOn()) << c.id;
    EXPECT_EQ(thunder->BelongIDs, belongBefore) << c.id;
  }
  for (const std::string& id : belongBefore) EXPECT_TRUE(rowOf(id)->toggle->isOn()) << id;
  rowOf("连击")->toggle->set_isOn(true);
  EXPECT_EQ(thunder->BelongIDs.back(), "连击");
  EXPECT_EQ(editor_->BelongSkillName->text(), "有");
  Tap(editor_->btnCloseSkillSelect);
  // Closing the list empties SkillItems, so rows found through rowOf are not to be used past this
  // point.
  EXPECT_TRUE(editor_->SkillItems.empty());
}

TEST_F(SkillEditorTest, TheSkillListLeavesOutGearPetArtifactMountAndTravelerSkills) {
  Tap(editor_->btnSelectSkill);
  ASSERT_FALSE(editor_->SkillItems.empty());
  // This list is for choosing the skill to edit and drops five kinds, unlike the prerequisite
  // list, which holds every skill.
  for (UISkillItem* item : editor_->SkillItems)
    for (SkillType t : {SkillType::Weapon, SkillType::Pet, SkillType::Artifact, SkillType::Mount, SkillType::Traveler})
      EXPECT_FALSE(item->Data->HasType(t)) << item->Data->ID;
  Tap(editor_->SkillItems[0]->button);
  // Row and catalogue indexes agree here because the first two skills of the catalogue are of
  // kinds the list keeps.
  EXPECT_EQ(editor_->SkillData, Catalogue()[0]) << "the catalogue's own record";
  EXPECT_FALSE(Shown(editor_->SkillSelect));

  // With a skill on screen, another pick asks first.
  Tap(editor_->btnSelectSkill);
  Tap(editor_->SkillItems[1]->button);
  ASSERT_TRUE(Shown(editor_->Worning));
  EXPECT_EQ(editor_->txtWorningTitle->text(), "是否已经保存当前技能数据？");
  Tap(editor_->btnSure);
  EXPECT_EQ(editor_->SkillData->ID, Catalogue()[1]->ID);
}

TEST_F(SkillEditorTest, AnIconInUseAsksWithItsSkillsId) {
  editor_->SetSkillData(Skill("连击"));
  Tap(editor_->btnSkillIcon);
  ASSERT_TRUE(Shown(editor_->IconSelect));
  struct Case {
    const char* icon;
    const char* user;
  };
  // The second case is the icon the edited skill already has: its own use counts too, so the
  // question names 连击 itself.
  for (const Case& c : {Case{"Skill_怒攻强化", "怒攻强化"}, Case{"Skill_连击", "连击"}}) {
    editor_->OnSkillIconSelect(Sprite(c.icon));
    ASSERT_TRUE(Shown(editor_->Worning)) << c.icon;
    EXPECT_EQ(editor_->txtWorningTitle->text(),
              std::string("Icon已经被<color=green>") + c.user + "</color>使用，是否继续使用");
    Tap(editor_->btnCancel);
    EXPECT_EQ(editor_->SkillData->IconName, "Skill_连击") << "cancel keeps the icon";
  }
  editor_->OnSkillIconSelect(Sprite("Skill_怒攻强化"));
  Tap(editor_->btnSure);
  EXPECT_EQ(editor_->SkillData->IconName, "Skill_怒攻强化");
  EXPECT_FALSE(Shown(editor_->IconSelect));
}

// A row kept past its editor's close: its buttons find no editor and do nothing.
TEST_F(SkillEditorTest, ARowOfAClosedEditorDoesNothing) {
  CreateSkill("关闭");
  AddLifecycle(1, "普攻时");
  UISkillLifeCycleItemBase* row = Rows(1).back();
  // The weak handle does not keep the row alive, so finding it set after the close shows that the
  // row still exists, and it is checked before the handlers are called.
  engine::Weak<UISkillLifeCycleItemBase> kept(row);
  GameEntry::UI()->CloseUI<UISkillEditor>();
  StepFrames(2);
  EXPECT_EQ(UISkillEditor::Instance, nullptr);
  ASSERT_TRUE(kept.Get()) << "the row waits in its pool";
  // With Instance null both handlers have to return early; the last check makes sure that neither
  // opened the editor again.
  kept->OnDeleteClick();
  kept->OnAddEffectClick();
  EXPECT_EQ(GameEntry::UI()->GetUI<UISkillEditor>(), nullptr);
}

}  // namespace
