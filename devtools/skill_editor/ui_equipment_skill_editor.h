#pragma once
// The equipment-skill editor: the skill editor's sibling for the skills of
// one kind (weapon, pet, artifact or traveler, given by its open data;
// the ordinary kind without). One level of lifecycles, a free description,
// a power and the only-once flag. It edits the catalogue's own records and
// writes the whole catalogue file at every save and delete; a saved skill
// keeps the editor's kind alone.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "data/skills/skill_data.h"
#include "devtools/skill_editor/ui_skill_life_cycle_item.h"
#include "engine/scene/object.h"

namespace engine {
class RectTransform;
namespace ui {
class InputField;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

// A row of the skill list: its skill's ID; a tap picks the skill.
class UISkillItemOnly : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkillItemOnly";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  using SelectCallback = std::function<void(const std::shared_ptr<SkillData>&)>;

  MyText* txtName = nullptr;
  std::shared_ptr<SkillData> Data;

  void Init(std::shared_ptr<SkillData> data, SelectCallback onSelect);
  void OnSelect();

 private:
  SelectCallback onSelect_;
};

class UIEquipmentSkillEditorData : public UIPanelData {
 public:
  // The kind edited.
  Ostrel::SkillType SkillType = Ostrel::SkillType::Normal;
};

class UIEquipmentSkillEditor : public UIBaseOf<UIEquipmentSkillEditorData>, public SkillEditorRowHost {
 public:
  static constexpr std::string_view Name = "UIEquipmentSkillEditor";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The skill on screen.
  std::shared_ptr<Ostrel::SkillData> SkillData;
  std::vector<UISkillItemOnly*> SkillItems;
  engine::GameObject* LifeCycle = nullptr;
  engine::GameObject* AffixEffect = nullptr;
  std::vector<engine::GameObject*> EffectNames;
  // The kind edited: fixed for the life of the panel once it initialises.
  Ostrel::SkillType SkillType = Ostrel::SkillType::Weapon;
  engine::Weak<UISkillLifeCycleItemBase> CurLifeCycle;
  int CurLv = 1;
  // The open equipment-skill editor; cleared when it closes, so that no row
  // reaches a panel that is gone.
  static UIEquipmentSkillEditor* Instance;

  MyText* txtTitle = nullptr;
  MyButton* btnSelectSkill = nullptr;
  MyText* SkillName = nullptr;
  MyButton* btnSaveSkill = nullptr;
  MyButton* btnNewSkill = nullptr;
  MyButton* btnDelectSkill = nullptr;
  engine::ui::InputField* SkillDes = nullptr;
  engine::ui::InputField* SkillOrder = nullptr;
  engine::ui::InputField* SkillKDB = nullptr;
  engine::GameObject* Lv1Info = nullptr;
  MyButton* btnAddLv1 = nullptr;
  engine::RectTransform* Lv1SkillLifeCycleContent = nullptr;
  engine::ui::InputField* SkillPower = nullptr;
  engine::ui::Toggle* IsOnly = nullptr;
  engine::GameObject* Mask = nullptr;
  engine::GameObject* NewSkill = nullptr;
  engine::ui::InputField* NewSkillName = nullptr;
  MyButton* btnCteate = nullptr;
  MyButton* btnCloseNewSkill = nullptr;
  engine::GameObject* SkillSelect = nullptr;
  engine::RectTransform* SkillContent = nullptr;
  MyButton* btnCloseSkillSelect = nullptr;
  engine::GameObject* Worning = nullptr;
  MyText* txtWorningTitle = nullptr;
  MyButton* btnSure = nullptr;
  MyButton* btnCancel = nullptr;
  engine::GameObject* SkillLifeCycle = nullptr;
  MyButton* btnCloseSkillLifeCycle = nullptr;
  engine::GameObject* SkillAffixEffect = nullptr;
  MyButton* btnCloseSkillAffixEffect = nullptr;
  engine::ui::InputField* Search = nullptr;

  UIEquipmentSkillEditor();
  ~UIEquipmentSkillEditor() override;

  void OnInit(const UIPanelDataPtr& data) override;
  void OnOpen(const UIPanelDataPtr& data) override;
  void OnClose() override;

  // SkillEditorRowHost
  void ShowWorningPanel(std::string message, std::function<void()> onSure, std::function<void()> onCancel) override;
  void HideWorning() override;
  void SetCurLifeCycle(UISkillLifeCycleItemBase* row) override { CurLifeCycle = row; }
  void OnSkillAffixEffect() override;

  void SetSkillData(std::shared_ptr<Ostrel::SkillData> data);
  void OnNewSkillClick();
  void OnNewSkillCreateClick();
  void OnDesEditEnd(const std::string& text);
  void OnPriorityEditEnd(const std::string& text);
  void OnKDBEditEnd(const std::string& text);
  // Read at single precision and kept widened: "1.2" is kept as 1.2000000476837158.
  void OnPowerEditEnd(const std::string& text);
  void OnSkillLifeCycleClick(int lv);
  void OnSkillLifeCycleSelect(const SkillLifecycleData& data);
  void OnSkillLifeCycleDelete(int lv, std::size_t index);
  void OnSkillAffixEffectSelect(const SkillAffixEffectData& data);
  void OnSearchEdit(const std::string& text);
  void OnSelectSkillClick();
  void OnSkillSelectCloseClick();
  void OnSaveDataClick();
  void OnDeleteDataClick();

  // The skill editor's lookups and name rule.
  static bool CheckHasSkill(std::string_view id);
  static std::shared_ptr<Ostrel::SkillData> CheckHasIcon(std::string_view iconName);
  static bool IsValidString(std::string_view text);

 private:
  void ClearRows();
  std::function<void()> sure_;
  std::function<void()> cancel_;
};

}  // namespace Ostrel
