/*
 * Lists the skills of one star line of a hero, each with its unlock condition. BuildTemplate
 * prepares a fixed set of rows; OnOpen starts the animation and at once calls Init, which hides
 * the rows and then fills as many as the chosen line needs. Scrolling is held back until the
 * animation completes. The line number in Data() selects the name, the icon and the skill map
 * alike, so these have to agree in order.
 */
#include "screens/hero/role/ui_role_skill_preview.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/skills/skill_data.h"
#include "data/tables/traveler_tables.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "screens/hero/role/hero_sprites.h"
#include "screens/hero/role/skill_bar.h"

namespace Ostrel {

namespace {

constexpr float kSkillPreviewCardWidth = 960;
constexpr float kSkillPreviewCardHeight = 1120;

// Gives the chosen line as a map from required star count to skill. Any other number gives an
// empty map, so a caller's loop simply doesn't run.
std::map<int, std::shared_ptr<SkillData>> LineOf(const TravelerData& hero, int line) {
  switch (line) {
    case 0: return hero.TravelerSkillDatas_Group1();
    case 1: return hero.TravelerSkillDatas_Group2();
    case 2: return hero.TravelerSkillDatas_Group3();
    default: return {};
  }
}

}  // namespace

engine::GameObject* UIRoleSkillPreview::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRoleSkillPreview>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kSkillPreviewCardWidth, kSkillPreviewCardHeight)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .TitleName("TitleText")
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  frame.Title().Bind(panel->TitleText);
  card.Child("FrameBg", [&](UINode& f) {
    f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -140).Size(160, 160).Image().Color({0.22f, 0.25f, 0.4f, 1}).NoRaycast();
    f.Bind(panel->FrameBg);
    f.Child("SkillIcon", [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(panel->SkillIcon); });
  });
  card.Child("ScrollView", [&](UINode& sv) {
    // Each row is counted with a gap of 16, the same as the layout's spacing below. Three rows
    // need only two gaps, which leaves 16 + 20 = 36 to spare.
    sv.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(SkillBar::kWidth + 20, kRows * (SkillBar::kHeight + 16) + 20);
    sv.VerticalScroll([&](UINode& c) {
        c.VLayout(16).KeepChildSizes();
        for (int i = 0; i < kRows; ++i)
          panel->skillBars[static_cast<std::size_t>(i)] = SkillBar::Make(c, "SkillBar" + std::to_string(i + 1));
      }).Bind(panel->ScrollView);
    // Scrolling waits for the opening animation.
    panel->ScrollView->set_enabled(false);
  });
  return root.go();
}

void UIRoleSkillPreview::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // Repeated here because the end of an earlier opening animation leaves scrolling switched on.
  if (ScrollView) ScrollView->set_enabled(false);
  // The completion callback may run after the panel is gone, so it holds a weak reference and
  // checks it before touching ScrollView.
  engine::Weak<UIRoleSkillPreview> self(this);
  PopupFrame::PopIn(this, Mask, Background).OnComplete([self] {
    if (UIRoleSkillPreview* panel = self.Get(); panel && panel->ScrollView) panel->ScrollView->set_enabled(true);
  });
  Init();
}

void UIRoleSkillPreview::Init() {
  if (CloseButton && !closeListener_)
    closeListener_ = CloseButton->onClick().AddListener([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  // Hidden first, so that a shorter line, or the early return below, leaves no rows from an
  // earlier opening on screen.
  for (SkillBar* bar : skillBars)
    if (bar) bar->gameObject()->SetActive(false);
  const TravelerData* hero = Data()->TravelerData;
  const int line = Data()->SkillIndex;
  if (!hero || line < 0 || line > 2) return;
  const auto index = static_cast<std::size_t>(line);
  // The name and the icon are checked against their own lists: a missing name gives an empty
  // title, a missing icon leaves the image alone.
  const std::string title = index < hero->SkillName.size() ? UtilExtension::AsLocalization(hero->SkillName[index])
                                                           : std::string();
  if (TitleText) TitleText->set_text(title);
  if (index < hero->SkillIcon.size()) HeroSprites::Set(SkillIcon, hero->SkillIcon[index]);
  const std::string level = UtilExtension::AsLocalization("等级");
  const std::string lockKey = UtilExtension::AsLocalization("冒险者达到XX星");
  const int stars = hero->StarCount();
  int i = 0;
  // std::map iterates by rising key, so the rows run from the lowest star count to the highest.
  for (const auto& [star, skill] : LineOf(*hero, line)) {
    if (i >= kRows) break;
    SkillBar* bar = skillBars[static_cast<std::size_t>(i)];
    // An entry without a skill leaves its row hidden but still uses up its number: if the second
    // is empty, the third is still labelled 3.
    if (bar && skill) {
      bar->gameObject()->SetActive(true);
      std::string lock = lockKey;
      // Works on this row's own copy, as the replacement uses up the placeholder. For star 3 the
      // XX becomes 3; a text without XX is kept as it is.
      if (const std::size_t at = lock.find("XX"); at != std::string::npos) lock.replace(at, 2, std::to_string(star));
      // Line 0's first skill (star 0) is the hero's from the start, owned or not.
      const bool enable = stars >= star;
      // The row number in the label is the place in the line, not the star count. A hero with 2
      // stars has the row for star 2 enabled and the one for star 3 not.
      bar->SetData(title + " " + level + std::to_string(i + 1), UtilExtension::AsLocalization(skill->Des()), enable,
                   lock);
    }
    ++i;
  }
}

void UIRoleSkillPreview::OnClose() {
  if (CloseButton) {
    if (closeListener_) CloseButton->onClick().RemoveListener(closeListener_);
    engine::DOKill(CloseButton->transform());
  }
  // Cleared so that the next Init attaches the close listener again.
  closeListener_ = 0;
  if (Mask) engine::DOKill(Mask);
  TweenCacheHelper::ClearTypeCache<UIRoleSkillPreview>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
