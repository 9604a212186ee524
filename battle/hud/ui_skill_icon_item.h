#pragma once
// One skill icon of the run screen, with its upgrade mark once the skill
// reaches level 2.
#include <memory>
#include <span>
#include <string_view>

#include "core/pool/pool_obj.h"
#include "data/skills/skill_data.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

class UISkillIconItem : public PoolObj {
 public:
  static constexpr std::string_view Name = "UISkillIconItem";
  static engine::GameObject* BuildTemplate(engine::GameObject* parent);

  engine::ui::Image* imgFrame = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  engine::GameObject* objUpgrade = nullptr;

  void Init(std::shared_ptr<SkillData> data);
  const std::shared_ptr<SkillData>& Data() const { return _data; }

  std::span<const EventID> HandledEvents() const override { return EventList<EventID::SkillLevelUp>; }

 protected:
  // SkillLevelUp carries the skill (a SkillData* or its shared pointer).
  void DoEvent(int eventID, const EventArgs& args) override;

 private:
  std::shared_ptr<SkillData> _data;
};

}  // namespace Ostrel
