/*
 * Draws one skill row in an unlocked or a locked look. Both SetData forms go through ShowLock for
 * the lock parts and SetLooks for colours and description, and differ in who makes the level and
 * lock texts. Make builds the row and fills in the fields that the setters write to; the setters
 * skip a part that is missing. The first SetLooks call keeps the two text colours, so it has to
 * come before anything else recolours them.
 */
#include "screens/hero/role/skill_bar.h"

#include <fmt/format.h>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace Ostrel {

namespace {

// Puts the value in place of the first "XX" and leaves a text without one unchanged: "Level XX"
// with "12" becomes "Level 12".
std::string ReplaceXX(std::string text, std::string_view by) {
  if (const std::size_t at = text.find("XX"); at != std::string::npos) text.replace(at, 2, by);
  return text;
}

}  // namespace

// Looks the row's image up once. The separate flag also remembers a failed lookup, so a row
// without an image is not searched again.
engine::ui::Image* SkillBar::Self() {
  if (!selfFetched_) {
    self_ = gameObject()->GetComponent<engine::ui::Image>();
    selfFetched_ = true;
  }
  return self_;
}

// The flag means unlocked, so the lock parts show when it is false.
void SkillBar::ShowLock(bool enable) {
  if (LockIcon) LockIcon->gameObject()->SetActive(!enable);
  if (LockText) LockText->gameObject()->SetActive(!enable);
}

void SkillBar::SetLooks(std::string_view des, bool enable) {
  // Keeps the built colours before the first recolouring. Without this, a row first drawn locked
  // would take the grey as its normal colour.
  if (!coloursKept_) {
    if (LevelValue) levelColor_ = LevelValue->color();
    if (DesText) desColor_ = DesText->color();
    coloursKept_ = true;
  }
  if (LevelValue)
    LevelValue->set_color(enable ? levelColor_
                                 : ColorHelper::FromColor(ColorHelper::EColorType::PetSkillTopNoShowText));
  if (DesText) {
    DesText->set_color(enable ? desColor_ : ColorHelper::FromColor(ColorHelper::EColorType::PetAtbNoShowText));
    DesText->set_text(std::string(des));
  }
  const std::size_t look = enable ? 0 : 1;
  if (engine::ui::Image* self = Self()) self->set_color(bgSprites[look]);
  if (LevelTop) LevelTop->set_color(topBarSprites[look]);
}

// The one level serves both the row's heading and the lock text; the lock text is written for an
// unlocked row too, where ShowLock has hidden it.
void SkillBar::SetData(int level, std::string_view des, bool enable) {
  ShowLock(enable);
  if (LevelValue) LevelValue->set_text(fmt::format("{0} {1}", UtilExtension::AsLocalization("等级"), level));
  SetLooks(des, enable);
  if (LockText) LockText->set_text(ReplaceXX(UtilExtension::AsLocalization("宠物技能解锁"), std::to_string(level)));
}

void SkillBar::SetData(std::string_view levelText, std::string_view des, bool enable, std::string_view lockText) {
  ShowLock(enable);
  // An unlocked row ignores lockText and keeps its old, hidden one.
  if (!enable && LockText) LockText->set_text(std::string(lockText));
  SetLooks(des, enable);
  if (LevelValue) LevelValue->set_text(std::string(levelText));
}

SkillBar* SkillBar::Make(UINode& parent, std::string name) {
  using namespace Palette;
  SkillBar* bar = nullptr;
  parent.Child(std::move(name), [&](UINode& row) {
    row.Size(kWidth, kHeight).Image().Color(kCellPlate);
    bar = row.Add<SkillBar>();
    // Set before the top bar is built, which takes its first colour from topBarSprites.
    bar->bgSprites = {kCellPlate, engine::Color{0.12f, 0.13f, 0.19f, 1}};
    bar->topBarSprites = {engine::Color{0.24f, 0.36f, 0.62f, 1}, engine::Color{0.2f, 0.21f, 0.27f, 1}};
    row.Child("LevelTop", [&](UINode& top) {
      top.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Image().Color(bar->topBarSprites[0]).NoRaycast();
      // The bar is anchored across the row's width, so a width delta of 0 means full width and 64
      // is its height.
      top.rect()->set_sizeDelta({0, 64});
      top.Bind(bar->LevelTop);
      top.Child("LevelValue", [&](UINode& t) {
        // The right inset of 260 clears the lock parts: the lock text reaches 16 + 190 = 206 in
        // from the edge, the icon 210 + 40 = 250.
        t.Stretch(24, 0, 260, 0)
            .Text("", 36, engine::ui::TextAnchor::MiddleLeft)
            .BestFit(20, 36)
            .Bold()
            .NoRaycast()
            .TextColor(kGold)
            .Bind(bar->LevelValue);
      });
      top.Child("LockIcon", [&](UINode& lock) {
        lock.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-210, 0).Size(40, 44).Image().Color(kMuted).NoRaycast();
        lock.Bind(bar->LockIcon);
        lock.Child("Shackle", [](UINode& s) {
          s.Anchor(0.5f, 1).Pivot(0.5f, 0).At(0, -4).Size(24, 16).Image().Color(kMuted).NoRaycast();
        });
      });
      top.Child("LockText", [&](UINode& t) {
        t.Anchor(1, 0.5f)
            .Pivot(1, 0.5f)
            .At(-16, 0)
            .Size(190, 56)
            .Text("", 28, engine::ui::TextAnchor::MiddleRight)
            .BestFit(16, 28)
            .NoRaycast()
            .TextColor(kMuted)
            .Bind(bar->LockText);
      });
    });
    row.Child("DesText", [&](UINode& t) {
      // The top inset of 76 is the bar's height of 64 plus a margin of 12.
      t.Stretch(24, 12, 24, 76)
          .Text("", 32, engine::ui::TextAnchor::UpperLeft)
          .BestFit(18, 32)
          .NoRaycast()
          .TextColor(kText)
          .Bind(bar->DesText);
    });
  });
  return bar;
}

}  // namespace Ostrel
