#pragma once
// The rows the skill editors show a skill level with: one lifecycle row per
// lifecycle of the level, with the inputs its kind uses, and under it one
// row per affix effect it runs. Rows edit the skill's own records in place.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/pool_obj.h"
#include "data/skills/skill_data.h"

namespace engine {
class GameObject;
namespace ui {
class InputField;
}
}  // namespace engine

namespace Ostrel {

class MyButton;
class MyText;
class UISkillLifeCycleItemBase;

// What the rows ask of the editor they sit in: its confirmation box and the
// slot for the lifecycle that gets the next affix effect picked.
class SkillEditorRowHost {
 public:
  virtual ~SkillEditorRowHost() = default;
  virtual void ShowWorningPanel(std::string message, std::function<void()> onSure, std::function<void()> onCancel) = 0;
  virtual void HideWorning() = 0;
  virtual void SetCurLifeCycle(UISkillLifeCycleItemBase* row) = 0;
  // Shows the affix-effect list.
  virtual void OnSkillAffixEffect() = 0;
};

// The skill editor the row sits in (either editor may be open, or both);
// for a row outside any, the open skill editor, else the open equipment-skill
// editor. Null when none is open, and the rows' buttons then do nothing.
SkillEditorRowHost* OpenSkillEditorRowHost(const engine::GameObject* row);

class UISkillAffixEffectItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkillAffixEffectItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  using DeleteCallback = std::function<void(const std::shared_ptr<SkillAffixEffectData>&)>;

  // The effect shown: the lifecycle's own entry.
  std::shared_ptr<SkillAffixEffectData> Data;
  MyText* txtName = nullptr;
  MyButton* btnDelete = nullptr;

  void Init(std::shared_ptr<SkillAffixEffectData> data, DeleteCallback onDelete);
  void OnDeleteClick();

 private:
  DeleteCallback onDelete_;
};

class UISkillLifeCycleItemBase : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkillLifeCycle";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);
  // Given the level and the position of the lifecycle in it.
  using DeleteCallback = std::function<void(int lv, std::size_t index)>;

  // The level of the lifecycle, 1 or 2.
  int Lv = 0;
  MyText* txtName = nullptr;
  std::vector<UISkillAffixEffectItem*> Items;
  engine::GameObject* objTrun = nullptr;
  engine::ui::InputField* txtStartTurn = nullptr;
  engine::ui::InputField* txtContinuesTrun = nullptr;
  engine::ui::InputField* txtIntervalTrun = nullptr;
  engine::GameObject* objTP = nullptr;
  engine::ui::InputField* txtTP = nullptr;
  engine::GameObject* objCombo = nullptr;
  engine::ui::InputField* txtCombo = nullptr;
  engine::GameObject* objHP = nullptr;
  engine::ui::InputField* txtHP = nullptr;
  engine::GameObject* objLightCombo = nullptr;
  engine::ui::InputField* txtLightCombo = nullptr;
  MyButton* btnAddEffect = nullptr;
  MyButton* btnDelete = nullptr;

  // The row edits the lifecycle at index of the skill's level lv: the
  // skill's own record (the row keeps the skill, so the record is there as
  // long as the row shows it).
  virtual void Init(int lv, std::shared_ptr<SkillData> skill, std::size_t index, DeleteCallback onDelete);
  // The lifecycle edited; null when the level no longer has that position.
  SkillLifecycleData* Data() const;
  std::size_t Index() const { return index_; }
  // After a lifecycle before it was removed from the level.
  void SetIndex(std::size_t index) { index_ = index; }

  virtual void OnDeleteClick();
  void OnAddEffectClick();
  // Back to the pool with every affix row (the record stays as it is).
  void RecycleWithItems();
  // The effect picked in the editor's list; refused when the lifecycle has
  // one of that ID already.
  void AddAffixEffect(std::shared_ptr<SkillAffixEffectData> data);
  void OnSkillAffixEffectDelete(const std::shared_ptr<SkillAffixEffectData>& data);

  void OnStartTurnEdit(const std::string& text);
  void OnContinuesTurnEdit(const std::string& text);
  void OnIntervalTurnEdit(const std::string& text);
  void OnTPEdit(const std::string& text);
  void OnHPEdit(const std::string& text);
  void OnComboEdit(const std::string& text);
  void OnLightComboEdit(const std::string& text);

  std::span<const EventID> HandledEvents() const override;

 protected:
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  void RebuildLayout();
  void Edit(const std::string& text, int SkillLifecycleData::*field, std::string_view emptyTip);
  std::shared_ptr<SkillData> skill_;
  std::size_t index_ = 0;
  DeleteCallback onDelete_;
};

// The whole text as an integer; none for an empty text, a sign alone, any
// other character or a number out of range.
std::optional<int> ParseEditorInt(std::string_view text);
// The whole text as a finite decimal number.
std::optional<double> ParseEditorDecimal(std::string_view text);

}  // namespace Ostrel
