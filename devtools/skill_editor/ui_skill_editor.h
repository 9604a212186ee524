#pragma once
// The skill editor: a developer pop-up that edits the skill catalogue in
// place (the skills picked are the catalogue's own records), creates and
// deletes skills, and writes the whole catalogue file at every save and
// delete. It serves the skills of the ordinary kinds; weapon, pet, artifact,
// mount and traveler skills are not offered by its list.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "core/ui/ui_base.h"
#include "engine/scene/object.h"
#include "data/skills/skill_data.h"
#include "devtools/skill_editor/ui_skill_life_cycle_item.h"

namespace engine {
class RectTransform;
namespace gfx {
struct Sprite;
}
namespace ui {
class Image;
class InputField;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;

// A row of the skill list: picks a skill to edit, or (as a prerequisite)
// ticks a skill for the skill being edited.
class UISkillItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkillItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  using SelectCallback = std::function<void(const std::shared_ptr<SkillData>&)>;
  using CheckCallback = std::function<void(bool isOn, const std::string& id)>;

  MyText* txtName = nullptr;
  engine::ui::Image* imgIconFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  engine::ui::Toggle* toggle = nullptr;
  MyButton* button = nullptr;
  std::shared_ptr<SkillData> Data;

  // Select mode: the check box hidden.
  void Init(std::shared_ptr<SkillData> data, SelectCallback onSelect);
  // Prerequisite mode: ticked when baseData already needs data.
  void Init(std::shared_ptr<SkillData> baseData, std::shared_ptr<SkillData> data, CheckCallback onCheck);
  void OnSelect();
  void OnCheck(bool isOn);

 private:
  void Show();
  SelectCallback onSelect_;
  std::shared_ptr<SkillData> baseData_;
  CheckCallback onCheck_;
};

// A cell of the icon picker.
class UISkillIconItemByEditor : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkillIconItemByEditor";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  using SelectCallback = std::function<void(const engine::gfx::Sprite*)>;

  engine::ui::Image* imgIcon = nullptr;

  void Init(std::string iconName);
  // Greyed while a catalogue skill uses the icon.
  void SetSelectEvent(SelectCallback onSelect);
  void OnSelect();
  const std::string& IconName() const { return name_; }

 private:
  std::string name_;
  SelectCallback onSelect_;
};

class UISkillEditorData : public UIPanelData {};

class UISkillEditor : public UIBaseOf<UISkillEditorData>, public SkillEditorRowHost {
 public:
  static constexpr std::string_view Name = "UISkillEditor";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  // The kinds this panel's toggles set, in toggle order.
  static constexpr std::array<SkillType, 12> kToggleKinds{
      SkillType::Normal, SkillType::Legend,    SkillType::Myth,     SkillType::Angel,
      SkillType::Devil,  SkillType::Challenge, SkillType::Egg,      SkillType::Lucky,
      SkillType::Mount,  SkillType::Artifact,  SkillType::Traveler, SkillType::Awakening};

  // The skill on screen.
  std::shared_ptr<Ostrel::SkillData> SkillData;
  std::vector<std::string> IconNames;
  std::vector<std::string> IconFrameNames;
  std::vector<UISkillIconItemByEditor*> SkillIconItems;
  std::vector<UISkillIconItemByEditor*> SkillIconFrameItems;
  std::vector<UISkillItem*> SkillItems;
  engine::GameObject* LifeCycle = nullptr;
  engine::GameObject* AffixEffect = nullptr;
  std::vector<engine::GameObject*> EffectNames;
  engine::Weak<UISkillLifeCycleItemBase> CurLifeCycle;
  int CurLv = 1;
  // The open skill editor; cleared when it closes, so that no row reaches a
  // panel that is gone.
  static UISkillEditor* Instance;

  MyButton* btnSelectSkill = nullptr;
  MyText* SkillName = nullptr;
  MyButton* btnSkillIcon = nullptr;
  engine::ui::Image* SkillIcon = nullptr;
  MyButton* btnSaveSkill = nullptr;
  MyButton* btnNewSkill = nullptr;
  MyButton* btnDelectSkill = nullptr;
  engine::ui::Toggle* TlgCanLvUp = nullptr;
  MyText* BelongSkillName = nullptr;
  MyButton* btnBelongSkill = nullptr;
  engine::ui::InputField* SkillOrder = nullptr;
  engine::ui::InputField* SkillKDB = nullptr;
  engine::ui::InputField* NeedLevel = nullptr;
  std::array<engine::ui::Toggle*, 12> KindToggles{};
  engine::GameObject* Lv1Info = nullptr;
  engine::GameObject* Lv2Info = nullptr;
  MyButton* btnAddLv1 = nullptr;
  MyButton* btnAddLv2 = nullptr;
  MyButton* btnSync = nullptr;
  engine::ui::InputField* DesLv1 = nullptr;
  engine::ui::InputField* DesLv2 = nullptr;
  engine::RectTransform* Lv1SkillLifeCycleContent = nullptr;
  engine::RectTransform* Lv2SkillLifeCycleContent = nullptr;
  engine::GameObject* Mask = nullptr;
  engine::GameObject* NewSkill = nullptr;
  engine::ui::InputField* NewSkillName = nullptr;
  MyButton* btnNewSkillIcon = nullptr;
  engine::ui::Image* NewSkillIcon = nullptr;
  MyButton* btnCteate = nullptr;
  MyButton* btnCloseNewSkill = nullptr;
  engine::GameObject* SkillSelect = nullptr;
  engine::RectTransform* SkillContent = nullptr;
  MyButton* btnCloseSkillSelect = nullptr;
  engine::GameObject* IconSelect = nullptr;
  engine::RectTransform* IconContent = nullptr;
  engine::RectTransform* FrameContent = nullptr;
  MyButton* btnCloseIconSelect = nullptr;
  engine::ui::Toggle* tlgSkillIcon = nullptr;
  engine::ui::Toggle* tlgSkillFrame = nullptr;
  engine::GameObject* Worning = nullptr;
  MyText* txtWorningTitle = nullptr;
  MyButton* btnSure = nullptr;
  MyButton* btnCancel = nullptr;
  engine::GameObject* SkillLifeCycle = nullptr;
  MyButton* btnCloseSkillLifeCycle = nullptr;
  engine::GameObject* SkillAffixEffect = nullptr;
  MyButton* btnCloseSkillAffixEffect = nullptr;
  engine::ui::InputField* Search = nullptr;

  UISkillEditor();
  ~UISkillEditor() override;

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
  void OnNewIconSelectClick();
  void OnIconSelectClick();
  void OnIconClick(bool isOn);
  void OnIconFrameClick(bool isOn);
  void OnNewSkillIconSelect(const engine::gfx::Sprite* sprite);
  void OnSkillIconSelect(const engine::gfx::Sprite* sprite);
  void OnNewSkillIconFrameSelect(const engine::gfx::Sprite* sprite);
  void OnSkillIconFrameSelect(const engine::gfx::Sprite* sprite);
  // The toggle of kind switched.
  void OnKindClick(SkillType kind, bool isOn);
  void OnPriorityEditEnd(const std::string& text);
  void OnKDBEditEnd(const std::string& text);
  void OnLevelConditionEditEnd(const std::string& text);
  void OnCanLevelUpClick(bool isOn);
  void OnSyncClick();
  void OnSkillLifeCycleClick(int lv);
  void OnSkillLifeCycleSelect(const SkillLifecycleData& data);
  void OnSkillLifeCycleDelete(int lv, std::size_t index);
  void OnSkillAffixEffectSelect(const SkillAffixEffectData& data);
  void OnSearchEdit(const std::string& text);
  void OnBelongSkillSelect();
  void OnSelectSkillClick();
  void OnSkillSelectCloseClick();
  void OnSaveDataClick();
  void OnDeleteDataClick();

  // A catalogue skill of that ID exists.
  static bool CheckHasSkill(std::string_view id);
  // The first catalogue skill whose icon is that name; null when none.
  static std::shared_ptr<Ostrel::SkillData> CheckHasIcon(std::string_view iconName);
  // A first character that is a Latin letter, an underscore or a CJK
  // ideograph (U+4E00 to U+9FA5), then any of those or the digits.
  static bool IsValidString(std::string_view text);

 private:
  static std::shared_ptr<Ostrel::SkillData> FreshSkill();
  void AddLifeCycleRow(int lv, std::size_t index);
  void RebuildLevel(int lv);
  // Every lifecycle row of the level of this editor back to its pool.
  void ClearLevel(int lv);
  void ShowBelongState();
  void PickIcon(const engine::gfx::Sprite* sprite, bool forNew);
  void OpenIconPicker(bool forNew);
  std::function<void()> sure_;
  std::function<void()> cancel_;
};

}  // namespace Ostrel
