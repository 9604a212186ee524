/*
 * Builds and fills the artifact screen's pop-ups: two rule texts, the star-up preview and the
 * awakening preview. BuildTemplate lays out the widgets and binds them to the panel's fields; on
 * opening, OnInit fills the previews from the artifact in Data(), while the rule texts are already
 * set in the template. The shared UIArtifactPopup base plays the pop-in on opening and stops
 * tweens on closing. The previews store their own grow-in tweens in the type cache, which is how
 * the base can clear them without knowing the concrete pop-up.
 */
#include "screens/companions/artifacts/artifact_popups.h"

#include <string>
#include <typeindex>

#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/artifact_ui_data_helper.h"
#include "data/tables/artifact_tables.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/artifacts/artifact_parts.h"
#include "screens/hero/role/skill_bar.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;
using ScreenHelpers::Frame;

// A rule pop-up: its title and its text, both from their keys.
template <class Panel>
engine::GameObject* RuleTemplate(engine::GameObject* parent, std::string_view title, std::string_view text) {
  // Panel supplies the root's name and the component to add; the rest of the layout is the same
  // for both rules.
  auto root = Build(parent, std::string(Panel::Name)).Stretch();
  auto* panel = root.template Add<Panel>();
  UINode card = Frame(root, panel, 900, 900, title);
  card.Child("RuleText", [&](UINode& t) {
    // No scroll view is built here, so a long translation relies on best fit, which may shrink the
    // text from 40 to 22.
    t.Stretch(70, 80, 70, 170).LocText(text, 40, TextAnchor::UpperLeft).BestFit(22, 40).TextColor(Palette::kText);
  });
  return root.go();
}

const ArtifactSkillData* SkillOf(const ArtifactData* a) { return a ? ArtifactUIDataHelper::GetSkillData(*a) : nullptr; }

// The skill's first text, or its five-star wording.
std::string SkillText(const ArtifactData* a, bool fiveStars) {
  // The five-star wording has its own key, the first key with "1" appended: a key "abc" gives
  // "abc1". A missing artifact, missing skill data or an empty list gives an empty text, and the
  // list is tested before front() is called on it.
  const ArtifactSkillData* skill = SkillOf(a);
  if (!skill || skill->SkillDes.empty()) return {};
  return artifactparts::Loc(fiveStars ? skill->SkillDes.front() + "1" : skill->SkillDes.front());
}

// Puts the content back at its anchor, so an offset left from an earlier showing does not carry
// over.
void ResetContent(engine::RectTransform* content) {
  if (content) content->set_anchoredPosition({0, 0});
}

}  // namespace

template <class TData>
void UIArtifactPopup<TData>::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf<TData>::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

template <class TData>
void UIArtifactPopup<TData>::OnClose() {
  // typeid(*this) yields the concrete pop-up's type, the same one the previews pass to
  // AsTypeCache, so this shared code clears the right entry. The kills come before the base
  // OnClose, so that no tween still runs on the mask or the close button when the base closes the
  // panel.
  TweenCacheHelper::ClearTypeCache(std::type_index(typeid(*this)));
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) engine::DOKill(CloseButton->transform());
  UIBaseOf<TData>::OnClose();
}

// The member bodies live in this source file, so each data type is instantiated here. Another
// source file using the template with a type not listed would fail to link.
template class UIArtifactPopup<UIArtifactTransmogRuleData>;
template class UIArtifactPopup<UIArtifactAssignRuleData>;
template class UIArtifactPopup<UIArtifactStarUpPreviewData>;
template class UIArtifactPopup<UIArtifactUpPreviewData>;

// ------------------------------------------------------------------ rules

engine::GameObject* UIArtifactTransmogRule::BuildTemplate(engine::GameObject* parent) {
  return RuleTemplate<UIArtifactTransmogRule>(parent, LocKey("幻化规则"), "幻化规则_描述");
}

engine::GameObject* UIArtifactAssignRule::BuildTemplate(engine::GameObject* parent) {
  return RuleTemplate<UIArtifactAssignRule>(parent, LocKey("部署规则"), "部署规则_描述");
}

// ------------------------------------------------------- star-up preview

engine::GameObject* UIArtifactStarUpPreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIArtifactStarUpPreview>();
  UINode card = Frame(root, panel, 940, 1100, LocKey("升星预览"));
  card.Child("Container", [&](UINode& c) {
    c.Stretch(40, 40, 40, 150).VLayout(30).KeepChildSizes().Bind(panel->Container);
    // Lays out one plate. The reference parameters are the panel's own fields, so each Bind writes
    // straight into the pop-up, and both plates keep the same layout.
    const auto part = [&](std::string name, std::string_view heading, MyText*& itemName,
                          engine::RectTransform*& content, MyText*& des) -> UINode {
      UINode p = c.Child(std::move(name));
      p.Size(860, 420).Image().Color(artifactparts::kPlate).NoRaycast();
      p.Child("Heading", [&](UINode& h) {
        h.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .At(0, -12)
            .Size(800, 60)
            .LocText(heading, 38)
            .BestFit(20, 38)
            .TextColor(Palette::kMuted);
      });
      p.Child("ItemName", [&](UINode& t) {
        artifactparts::Label(t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -74).Size(800, 64), 44, Palette::kGold)
            .Bind(itemName);
      });
      p.Child("Viewport", [&](UINode& v) {
        v.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(800, 250).Image().Color(artifactparts::kPlateDark).NoRaycast();
        v.Child("Content", [&](UINode& ct) {
          ct.Stretch(16, 10, 16, 10).Bind(content);
          ct.Child("DesText", [&](UINode& t) {
            artifactparts::Label(t.Stretch(), 34, Palette::kText, TextAnchor::UpperLeft).Bind(des);
          });
        });
      });
      return p;
    };
    part("Current", "当前效果", panel->CurrentItemName, panel->CurrentContent, panel->CurrentDesText);
    UINode five = part("Card", "五星效果", panel->UnlockItemName, panel->UnlockContent, panel->UnlockDesText);
    // The second plate is bound as a whole because OnInit hides it for an artifact that cannot
    // star up.
    five.Bind(panel->Card);
  });
  return root.go();
}

void UIArtifactStarUpPreview::OnInit(const UIPanelDataPtr& data) {
  // The base runs first; Data() is read after it.
  UIArtifactPopup::OnInit(data);
  const ArtifactData* a = Data()->ArtifactData;
  const std::string name = a ? artifactparts::Loc(a->Name) : std::string();
  artifactparts::SetText(CurrentItemName, name);
  artifactparts::SetText(UnlockItemName, name);
  artifactparts::SetText(CurrentDesText, SkillText(a, false));
  ResetContent(CurrentContent);
  // Without a next stage there is just the current effect to show. Returning here also skips the
  // grow-in below.
  if (!a || a->CanStarUp == 0) {
    artifactparts::Show(Card, false);
    return;
  }
  // An earlier opening may have hidden the plate, so it is switched on explicitly.
  artifactparts::Show(Card, true);
  artifactparts::SetText(UnlockDesText, SkillText(a, true));
  ResetContent(UnlockContent);
  // The current plate grows from 0 to 0.2 seconds and the five-star plate from 0.08 to 0.28.
  TweenCacheHelper::AsTypeCache<UIArtifactStarUpPreview>(artifactparts::GrowChildrenInTurn(Container, 0.2f, 0.08f));
}

// ------------------------------------------------------ awakening preview

engine::GameObject* UIArtifactUpPreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIArtifactUpPreview>();
  // The 16 is the spacing of the VLayout below, and the two must change together. Of the 420 added
  // to the card, the icon ends 290 below the top and the scroll view takes 50 beyond rows at the
  // bottom, which leaves 80 between them.
  const float rows = kRows * (SkillBar::kHeight + 16);
  UINode card = Frame(root, panel, 960, rows + 420, LocKey("觉醒预览"));
  card.Child("ArtifactContainer", [&](UINode& f) {
    f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -140).Size(150, 150).Image().NoRaycast().Bind(panel->ArtifactContainer);
    f.Child("ArtifactIcon",
            [&](UINode& i) { i.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(panel->ArtifactIcon); });
  });
  card.Child("ScrollView", [&](UINode& sv) {
    sv.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(SkillBar::kWidth + 20, rows + 10);
    sv.VerticalScroll([&](UINode& c) {
      c.VLayout(16).KeepChildSizes().Bind(panel->Content);
      // The bars are stored by row index, the same index OnInit uses for the texts and levels.
      for (int i = 0; i < kRows; ++i)
        panel->skillBars[static_cast<std::size_t>(i)] = SkillBar::Make(c, "SkillBar" + std::to_string(i + 1));
    });
  });
  return root.go();
}

void UIArtifactUpPreview::OnInit(const UIPanelDataPtr& data) {
  UIArtifactPopup::OnInit(data);
  artifactData = Data()->ArtifactData;
  if (artifactData) {
    artifactparts::SetSprite(ArtifactContainer, artifactData->IconFrame);
    artifactparts::SetSprite(ArtifactIcon, artifactData->IconName);
  }
  const ArtifactSkillData* skill = SkillOf(artifactData);
  const bool owned = artifactData && artifactData->IsGet();
  const int skillLv = artifactData ? artifactData->SkillLv() : 0;
  const std::string name = artifactData ? artifactparts::Loc(artifactData->Name) : std::string();
  const std::string level = artifactparts::Loc("等级");
  for (int i = 0; i < kRows; ++i) {
    SkillBar* bar = skillBars[static_cast<std::size_t>(i)];
    if (!bar) continue;
    const auto at = static_cast<std::size_t>(i);
    // A row beyond the skill's texts gets an empty description instead of an index past the end.
    const std::string des = skill && at < skill->UltimateDes.size() ? artifactparts::Loc(skill->UltimateDes[at])
                                                                    : std::string();
    // Just the first row of an artifact not owned says that it has not been obtained; other rows
    // name the awakening level that opens them. SkillLevels is indexed by row, so it needs an
    // entry for each of the kRows rows.
    const std::string lock = i == 0 && !owned ? artifactparts::Loc("暂未获取神器")
                                              : artifactparts::LocXX("觉醒XX级", ArtifactUIDataHelper::SkillLevels[at]);
    // Row i stands for level i + 1 and is open once the skill has reached it: at skillLv 3 rows 0
    // to 2 are open and row 3 is locked, at 0 none is open. An artifact not owned keeps each row
    // locked whatever its level.
    bar->SetData(name + " " + level + std::to_string(i + 1), des, owned && i <= skillLv - 1, lock);
  }
  ResetContent(Content);
  // Bar i starts growing at i * 0.08 seconds, after its text and state have been set above.
  TweenCacheHelper::AsTypeCache<UIArtifactUpPreview>(artifactparts::GrowChildrenInTurn(Content, 0.2f, 0.08f));
}

}  // namespace Ostrel
