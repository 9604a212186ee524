// The skill icon of the run screen and the skill-gained popup: both show a
// skill's frame and icon from the icon atlas.
#include <any>
#include <string>

#include "battle/hud/ui_get_skill_item.h"
#include "battle/hud/ui_skill_icon_item.h"
#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "data/skills/skill_data.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/ui_tweens.h"

namespace Ostrel {

namespace {

// Without an atlas manager both images keep the sprites they had; a null image is skipped and the
// other is still set.
void ShowSkillSprites(const SkillData& data, engine::ui::Image* frame, engine::ui::Image* icon) {
  AtlasManager* atlas = GameEntry::Atlas();
  if (!atlas) return;
  if (frame) frame->set_sprite(atlas->LoadSprite(AtlasType::IconAtlas, data.IconFrameName));
  if (icon) icon->set_sprite(atlas->LoadSprite(AtlasType::IconAtlas, data.IconName));
}

void BuildSkillFace(UINode& root, engine::ui::Image*& frame, engine::ui::Image*& icon) {
  root.Child("Frame", [&](UINode& n) { n.Stretch().Image().NoRaycast().Bind(frame); }).Child("Icon", [&](UINode& n) {
    n.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(icon);
  });
}

// Reads only the first argument. std::any matches the exact stored type, so SkillData* and const
// SkillData* need a test each; the pointer form of any_cast gives null on a mismatch instead of
// throwing. The result is borrowed, not owned.
const SkillData* SkillOf(const EventArgs& args) {
  if (args.empty()) return nullptr;
  if (const auto* p = std::any_cast<SkillData*>(&args[0])) return *p;
  if (const auto* p = std::any_cast<const SkillData*>(&args[0])) return *p;
  if (const auto* p = std::any_cast<std::shared_ptr<SkillData>>(&args[0])) return p->get();
  return nullptr;
}

}  // namespace

// ---- UISkillIconItem

engine::GameObject* UISkillIconItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(110, 110);
  // The component is added before the children because their Bind calls write into its fields.
  auto* item = root.Add<UISkillIconItem>();
  BuildSkillFace(root, item->imgFrame, item->imgIcon);
  root.Child("Upgrade", [&](UINode& n) {
    n.Anchor(1, 1).Pivot(1, 1).Size(40, 40).Image().Color({0.3f, 0.9f, 0.3f, 1}).NoRaycast().Active(false);
    n.Child("Plus", [](UINode& p) { p.Stretch().Text("+", 28).Bold().NoRaycast(); });
    n.Bind(item->objUpgrade);
  });
  return root.go();
}

// The mark is hidden whatever the skill's level, so a reused icon does not keep the last skill's
// mark. Null data leaves the old sprites and makes DoEvent ignore events.
void UISkillIconItem::Init(std::shared_ptr<SkillData> data) {
  _data = std::move(data);
  if (_data) ShowSkillSprites(*_data, imgFrame, imgIcon);
  if (objUpgrade) objUpgrade->SetActive(false);
}

void UISkillIconItem::DoEvent(int eventID, const EventArgs& args) {
  if (eventID != static_cast<int>(EventID::SkillLevelUp) || !_data) return;
  const SkillData* skill = SkillOf(args);
  // Skills are matched by ID, so an event carrying another object for the same skill still counts.
  if (skill && skill->ID == _data->ID && objUpgrade) objUpgrade->SetActive(true);
}

// ---- UIGetSkillItem

engine::GameObject* UIGetSkillItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(140, 140).Group(0);
  auto* item = root.Add<UIGetSkillItem>();
  item->Canvas = root.Get<engine::ui::CanvasGroup>();
  BuildSkillFace(root, item->imgFrame, item->imgIcon);
  return root.go();
}

// Fades in and grows during the first 0.15 s, rises from 0.15 to 0.45 s and fades out from 0.3 to
// 0.45 s, so the rise and the fade-out end together.
void UIGetSkillItem::Init(const SkillData& data) {
  // Old tweens go first, or a fade-out left from an earlier use could recycle the popup during
  // this one.
  for (engine::Tween& t : tweens_) t.Kill();
  tweens_.clear();
  ShowSkillSprites(data, imgFrame, imgIcon);
  engine::RectTransform* t = transform();
  if (Canvas) {
    Canvas->set_alpha(0);
    tweens_.push_back(engine::ui::DOFade(Canvas, 1, 0.15f).SetEase(engine::Ease::Linear));
  }
  t->set_localScale({0, 0, 0});
  tweens_.push_back(engine::DOScale(t, 1, 0.15f).SetEase(engine::Ease::OutBack));
  tweens_.push_back(engine::DOLocalMoveY(t, 100, 0.3f).SetRelative().SetDelay(0.15f).SetEase(engine::Ease::Linear));
  // The weak handle covers a popup destroyed before the fade ends; the state tests keep one
  // already recycled from going back twice.
  if (Canvas)
    tweens_.push_back(engine::ui::DOFade(Canvas, 0, 0.15f)
                          .SetDelay(0.3f)
                          .SetEase(engine::Ease::Linear)
                          .OnComplete([self = engine::Weak<UIGetSkillItem>(this)] {
                            UIGetSkillItem* item = self.Get();
                            if (item && item->IsActive && !item->IsInPool()) item->RecycleSelf();
                          }));
}

// Tweens stop before the base class recycles, so none goes on moving a pooled popup.
void UIGetSkillItem::OnRecycle() {
  for (engine::Tween& t : tweens_) t.Kill();
  tweens_.clear();
  GetSkillItemBase::OnRecycle();
}

}  // namespace Ostrel
