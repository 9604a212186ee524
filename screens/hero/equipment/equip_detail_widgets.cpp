/*
 * Shows an equipment record in the parts of a detail pop-up and builds two of their templates. The
 * SetData methods read the record, format its values and push texts, colours and sprites into
 * widgets, skipping many that are unset; animations are started by separate calls. The icon
 * container and the faceplate keep a pointer to the record, so it must outlive their use of it.
 * The bottom buttons report being shown or hidden through ChangeEvent, which the panel uses to
 * adjust its spacing. The panel's Init has to run first, because it installs that callback.
 */
#include "screens/hero/equipment/equip_detail_widgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/localization_text.h"
#include "core/ui/palette.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/tables/equipment_tables.h"
#include "data/widgets/equip_cell_parts.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using equipcell::Entry;
using equipcell::SetSprite;
using ScreenHelpers::Show;

std::string Loc(std::string_view key) { return UtilExtension::AsLocalization(key); }

// A whole-number text of a float, without a trailing ".0" for whole values.
std::string Plain(float v) {
  // Rounds to two decimals, then trims: 12.50 becomes 12.5, and 3.00 loses its zeros and then the
  // point. The trimming of zeros stops at the point, so 100.00 gives 100 and not 1.
  std::string s = fmt::format("{:.2f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The light shows only while its animation plays.
constexpr engine::Color kLight{1, 0.95f, 0.7f, 0.3f};

// Starts the animation afresh on track 0. The figure is tinted only once an entry has come back,
// and the Complete handler sets its alpha to 0, so the light vanishes when the animation ends.
void Play(engine::anim::SkeletonFigure* figure, std::string_view animation) {
  if (!figure) return;
  figure->state().ClearTracks();
  engine::anim::TrackEntryPtr entry = figure->state().SetAnimation(0, animation, false);
  if (!entry) return;
  figure->set_color(kLight);
  entry->Complete += [figure](engine::anim::TrackEntry&) { figure->set_alpha(0); };
}

}  // namespace

namespace equipdetail {

engine::Color QualityColor(int colour) {
  static constexpr std::array<engine::Color, 6> kColours = {{{0.55f, 0.58f, 0.66f, 1},
                                                             {0.36f, 0.62f, 0.2f, 1},
                                                             {0.2f, 0.5f, 0.85f, 1},
                                                             {0.6f, 0.32f, 0.85f, 1},
                                                             {0.88f, 0.58f, 0.12f, 1},
                                                             {0.85f, 0.2f, 0.24f, 1}}};
  return kColours[static_cast<std::size_t>(ColourIndex(colour))];
}

// The colour tables have six entries, so -1 reads the first and 9 reads the last.
int ColourIndex(int colour) { return std::clamp(colour, 0, 5); }

}  // namespace equipdetail

// ---- Top bar

void UIEquipDetailTopBar::SetData(const EquipmentData& e, int colour) {
  colour = equipdetail::ColourIndex(colour);
  if (qualityText) {
    std::string text = Loc(equipdetail::kQualityKeys[static_cast<std::size_t>(colour)]);
    // Stage 1 is the plain quality and gets no suffix; stage 3 shows "+2".
    if (e.State() != 1) text += "+" + std::to_string(e.State() - 1);
    qualityText->set_text(text);
  }
  // Deep shades of the quality colour, so the white texts on them read.
  const engine::Color c = equipdetail::QualityColor(colour);
  if (topBarContainer) topBarContainer->set_color(engine::Color{c.r * 0.4f, c.g * 0.4f, c.b * 0.4f, 1});
  if (qualityContainer) qualityContainer->set_color(engine::Color{c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1});
  if (topBarText) topBarText->ChangeKey(e.Name);
}

// ---- Icon

void UIEquipDetailIconContainer::SetData(const EquipmentData& e, int colour, bool preview) {
  // Only the address is kept. SetLockIconActive later writes through it, so the record must still
  // exist then.
  equipmentData = &e;
  // Part numbers start at 1 and the icon array at 0.
  SetSprite(typeIcon, Entry(typeIcons, e.PartId - 1));
  if (levelText) {
    levelText->set_text("LV." + std::to_string(e.CurLevel()));
    levelText->gameObject()->SetActive(!preview);
  }
  // An item without an icon name leaves the image's sprite as it was.
  if (AtlasManager* atlas = GameEntry::Atlas(); atlas && !e.IconName.empty())
    SetSprite(icon, atlas->LoadSprite(AtlasType::IconAtlas, e.IconName));
  SetSprite(typeContainer, Entry(typeContainerArray, colour));
  SetSprite(iconContainer, Entry(iconContainerArray, colour));
  if (composCountContainer)
    SetSprite(composCountContainer->GetComponent<engine::ui::Image>(), Entry(composCountContainerArray, colour));
  // A step of 0 hides the whole badge, so the "+0" written below is not seen.
  const int step = e.CombineIndex();
  if (composCountText) composCountText->set_text("+" + std::to_string(step));
  Show(composCountContainer, step != 0);
  Show(lockIcon, e.IsLocked());
  Show(isTopIcon, e.IsSSR == 1);
}

void UIEquipDetailIconContainer::SetLockIconActive(bool locked) {
  Show(lockIcon, locked);
  // The lock goes to the record of the last SetData. Before any SetData only the mark changes.
  if (equipmentData) equipmentData->SetIsLocked(locked);
}

void UIEquipDetailIconContainer::DoScale() {
  if (!selfRectTransform) return;
  // The cache is keyed by the type, so containers of this class share it and a pulse on one
  // replaces a pulse on another. It is cleared before the scale is reset, so that the old sequence
  // does not go on writing the scale.
  TweenCacheHelper::ClearTypeCache<UIEquipDetailIconContainer>();
  selfRectTransform->set_localScale(engine::Vec3::One());
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::DOScale(selfRectTransform, kPulseScale, kPulseSeconds))
      .Append(engine::DOScale(selfRectTransform, 1.0f, kPulseSeconds))
      .SetUpdate(true);
  TweenCacheHelper::AsTypeCache<UIEquipDetailIconContainer>(s);
}

// The cached sequence scales a transform of this object, so it must not outlast it.
void UIEquipDetailIconContainer::OnDestroy() { TweenCacheHelper::ClearTypeCache<UIEquipDetailIconContainer>(); }

// ---- Lock

void UIEquipDetailLockIcon::OnEnable() {
  engine::RectTransform* rt = transform();
  // Earlier tweens on the transform are killed and the scale reset, so that a quick hide and show
  // starts one pulse from normal size.
  engine::Tweens::Kill(rt);
  rt->set_localScale(engine::Vec3::One());
  engine::Sequence s = engine::Tweens::Sequence();
  s.Append(engine::DOScale(rt, kScale, kSeconds)).Append(engine::DOScale(rt, 1.0f, kSeconds)).SetUpdate(true);
}

void UIEquipDetailLockIcon::OnDisable() {
  // Hiding in mid-pulse would otherwise leave the mark enlarged.
  engine::Tweens::Kill(transform());
  transform()->set_localScale(engine::Vec3::One());
}

// Sets state and look without calling onChange, so filling the button from a record is not
// reported as a tap. Toggle is the path that reports.
void UIEquipDetailLockButton::SetLock(bool locked) {
  isLock = locked;
  Show(lockIcons[0], locked);
  Show(lockIcons[1], !locked);
}

void UIEquipDetailLockButton::Toggle() {
  SetLock(!isLock);
  if (onChange) onChange(isLock);
}

// ---- Faceplate

void UIEquipDetailFaceplate::SetData(const EquipmentData& e, bool preview) {
  equipmentData = &e;
  if (powerText) powerText->set_text(UtilExtension::double2String(e.Power()));
  SetLevelText(e);
  // A part number outside 1 to 4 has no key here, and the text keeps what it showed.
  if (typeText && e.PartId >= 1 && e.PartId <= 4)
    typeText->ChangeKey(equipdetail::kPartKeys[static_cast<std::size_t>(e.PartId - 1)]);
  if (lockButton) {
    lockButton->SetLock(e.IsLocked());
    lockButton->gameObject()->SetActive(!preview);
  }
  // Demoting is offered outside the preview when the quality can be lowered or the level is above
  // 1, since either gives something to take back.
  if (demoteButton) demoteButton->gameObject()->SetActive(!preview && (e.IsCanDowngradeQuality() || e.CurLevel() > 1));
}

void UIEquipDetailFaceplate::SetLevelText(const EquipmentData& e) {
  if (levelText) levelText->set_text(std::to_string(e.CurLevel()) + "/" + std::to_string(e.CurMaxLevel()));
}

void UIEquipDetailFaceplate::PlayShine() { Play(shine, kShine); }

// ---- Attribute bar

std::string UIEquipDetailBasicAttributesBar::LineText(const EquipmentData& e, int attribute) {
  // A negative index stands for no attribute and gives an empty line, which SetData then hides.
  if (attribute < 0 || attribute >= static_cast<int>(equipdetail::kAttributeKeys.size())) return {};
  std::string value;
  // The cases must keep the order of kAttributeKeys. Indices 0 to 2 are flat amounts and 3 to 6
  // percentages; after the range check above, default can only be index 6. A combo of 12.5 is
  // shown as "+12.5%".
  switch (attribute) {
    case 0: value = UtilExtension::float2String(e.CurAtk()); break;
    case 1: value = UtilExtension::float2String(e.CurDef()); break;
    case 2: value = UtilExtension::float2String(e.CurHp()); break;
    case 3: value = Plain(e.CurCombo()) + "%"; break;
    case 4: value = Plain(e.CurCounter()) + "%"; break;
    case 5: value = Plain(e.CurWeaponCrit()) + "%"; break;
    default: value = Plain(e.CurSkillDMG()) + "%"; break;
  }
  return Loc(equipdetail::kAttributeKeys[static_cast<std::size_t>(attribute)]) + " " +
         ColorHelper::ToColorText("+" + value, ColorHelper::EColorType::GainsText);
}

void UIEquipDetailBasicAttributesBar::SetData(const std::shared_ptr<EquipmentData>& item, std::array<int, 2> select,
                                              bool showRight) {
  if (!item) return;
  const EquipmentData& e = *item;
  selectAttributes = select;
  if (line1) {
    line1->set_text(LineText(e, select[0]));
    line1->gameObject()->SetActive(select[0] >= 0);
  }
  if (line2) {
    line2->set_text(LineText(e, select[1]));
    // The second line is dropped when it would repeat the first: {2, 2} shows one line, {0, 3}
    // shows two and {-1, -1} none. OneLine tests the same equality to choose the light's
    // animation.
    line2->gameObject()->SetActive(select[1] >= 0 && select[0] != select[1]);
  }
  const float fullWidth = selfRectTransform ? selfRectTransform->rect().width : 0;
  engine::RectTransform* light = flowLight ? flowLight->transform() : nullptr;
  // Both branches set the panel and the light completely, so the bar can switch between the two
  // layouts on reuse. Only x and width change; y and height are read back and kept. Both members
  // of flowLightPos are x positions, the first for use beside the cell and the second for the
  // light alone.
  if (showRight) {
    if (leftPanel) {
      leftPanel->set_anchoredPosition({posXAndWidth.x, leftPanel->anchoredPosition().y});
      leftPanel->set_sizeDelta({posXAndWidth.y, leftPanel->sizeDelta().y});
    }
    if (light) {
      light->set_localScale({0.75f, 1, 1});
      light->set_anchoredPosition({flowLightPos.x, light->anchoredPosition().y});
    }
    if (rightIconButton) rightIconButton->SetData(item);
  } else {
    if (light) {
      light->set_localScale(engine::Vec3::One());
      light->set_anchoredPosition({flowLightPos.y, light->anchoredPosition().y});
    }
    if (leftPanel) {
      leftPanel->set_anchoredPosition({0, leftPanel->anchoredPosition().y});
      leftPanel->set_sizeDelta({fullWidth, leftPanel->sizeDelta().y});
    }
  }
  Show(rightPanel, showRight);
}

// Depends on the selection stored by SetData, so call it after that.
void UIEquipDetailBasicAttributesBar::PlayFlowLight() { Play(flowLight, OneLine() ? kOneLine : kTwoLines); }

// ---- Rage skill

std::string UIEquipDetailItemEffectPanel::HighlightNumbers(std::string_view text) {
  // Tests single bytes. The bytes of a multi-byte UTF-8 character match none of these, so such
  // text is copied through unchanged.
  auto isNumber = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '%' || c == '.'; };
  std::string out;
  out.reserve(text.size() + 32);
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isNumber(text[i])) {
      out += text[i++];
      continue;
    }
    // Takes the longest run, so "+12.5%" gets one pair of tags and not six. A lone sign or full
    // stop is a run too.
    std::size_t j = i;
    while (j < text.size() && isNumber(text[j])) ++j;
    out += "<color=#1ca306>";
    out.append(text.substr(i, j - i));
    out += "</color>";
    i = j;
  }
  return out;
}

std::string UIEquipDetailItemEffectPanel::RageText(const EquipmentData& e) {
  const EquipmentRageSkillData* rage = e.RageData();
  if (!rage) return {};
  std::string text = Loc(rage->Des);
  const int q = e.QualityLv();
  // The search resumes behind the inserted text, so a replacement is never scanned again and the
  // loop ends.
  auto replace = [&](std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
  };
  // The damage is a fraction and is multiplied by 100, so 1.5 reads "150%"; the special value is
  // used as a percentage already. Both go in before the highlighting, so that they are coloured
  // with the other numbers.
  replace("XX", Plain(rage->GetDMG(q) * 100) + "%");
  replace("YY", Plain(rage->GetSpecialValue(q)) + "%");
  return HighlightNumbers(text);
}

void UIEquipDetailItemEffectPanel::SetData(const EquipmentData& e) {
  // The panel is for weapons alone. For another part it is hidden and its texts are left
  // untouched.
  gameObject()->SetActive(e.PartId == EquipmentData::kWeapon);
  if (e.PartId != EquipmentData::kWeapon) return;
  const int colour = e.QuiltyColorIndex();
  if (line1) {
    // The level shown is the colour index plus one, so index 3 reads "Lv.4".
    line1->set_text(Loc(e.Name) + " Lv." + std::to_string(colour + 1));
    line1->set_color(equipdetail::QualityColor(colour));
  }
  // A weapon whose rage row is missing keeps the text it had.
  if (line2 && e.RageData()) line2->set_text(RageText(e));
}

// ---- Quality skills

void UIEquipDetailEffectBar::SetData(std::string_view skillId, bool unlocked) {
  unlocked_ = unlocked;
  if (textBar) {
    textBar->set_text(Loc(skillId));
    textBar->set_color(unlocked ? enableColor : unEnableColor);
  }
  Show(lockIcon, !unlocked);
  Show(unLockIcon, unlocked);
}

void UIEquipDetailBonusPanel::SetData(const EquipmentData& e, int colour) {
  // The order must match effectBars, as one index picks both the skill and its bar.
  const std::array<const std::string*, 5> ids = {&e.GreenSkillID, &e.BlueSkillID, &e.PurpleSkillID, &e.GoldSkillID,
                                                 &e.RedSkillID};
  const bool noGreen = e.GreenSkillID.empty();
  if (UIEquipDetailEffectBar* first = effectBars[0]) {
    first->gameObject()->SetActive(!noGreen);
    engine::RectTransform* rt = first->transform();
    rt->set_anchoredPosition({rt->anchoredPosition().x, noGreen ? posY : 0});
  }
  // Bar i is unlocked when the colour index is greater than i. At colour 3 the green, blue and
  // purple bars are unlocked, gold and red locked. Without a green skill the loop starts at 1, so
  // the hidden first bar is not filled.
  for (std::size_t i = noGreen ? 1 : 0; i < effectBars.size(); ++i)
    if (effectBars[i]) effectBars[i]->SetData(*ids[i], static_cast<int>(i) < colour);
}

// ---- Cost bar

void UIEquipDetailValueBar::SetData(int held, int need, bool tierUp) {
  // Holding exactly the needed amount counts as enough. Only the held number is tagged; the slash
  // and the need keep the text's own colour.
  if (value)
    value->set_text("<color=#" + (held < need ? unCanColor : canColor) + ">" + UtilFormat::Num2String(held) +
                    "</color>/" + UtilFormat::Num2String(need));
  SetSprite(icon, tierUp ? tierUpIcon : upgradeIcon);
}

// ---- Bottom buttons

void UIEquipDetailBottomButton::SetEnable(bool enable) {
  // The state is stored apart from the widgets, so Enabled answers even when no image or button is
  // set.
  enabled_ = enable;
  if (selfImage) selfImage->set_color(enable ? enableSprite : unEnableSprite);
  if (selfButton) {
    selfButton->AnimType = enable ? 1 : 0;
    selfButton->set_interactable(enable);
  }
}

void UIEquipDetailBottomButton::SetShown(bool shown) {
  // The active flag must change before the event runs, because the panel's handler counts the
  // active buttons.
  gameObject()->SetActive(shown);
  if (ChangeEvent) ChangeEvent();
}

void UIEquipDetailBottomButton::SetKey(std::string_view key) {
  if (localizationText) localizationText->ChangeKey(key);
}

void UIEquipDetailBottomButton::ReSetOnClickEvent(std::function<void()> action) {
  if (!action || !selfButton) return;
  // Old listeners go first, so a button switched between upgrading and tier-up runs only the
  // current action.
  selfButton->onClick().RemoveAllListeners();
  selfButton->onClick().AddListener(std::move(action));
}

void UIEquipDetailBottomPanel::Init() {
  for (UIEquipDetailBottomButton* b : buttons) {
    if (!b) continue;
    b->SetEnable(true);
    // The callback captures the panel, which must therefore outlive any later SetShown on its
    // buttons. The buttons array has to be filled before Init, or a button added later would not
    // trigger a new spacing.
    b->ChangeEvent = [this] { Respace(); };
  }
  // Installing the callbacks does not run them, so the first spacing is set here.
  Respace();
}

void UIEquipDetailBottomPanel::Respace() {
  if (!layoutGroup) return;
  int shown = 0;
  for (UIEquipDetailBottomButton* b : buttons)
    if (b && b->gameObject()->activeSelf()) ++shown;
  // Three shown buttons sit 35 apart; with two or fewer the gap widens to 93. The count uses each
  // button's own flag, so a hidden parent does not alter it.
  layoutGroup->set_spacing(shown <= 2 ? kWideSpacing : kNarrowSpacing);
}

void UIEquipDetailBottomPanel::SetUpgradeLayout(std::function<void()> upgrade, std::function<void()> quick) {
  // A null argument keeps the action of an earlier call. The buttons below receive copies, so the
  // stored action remains for the next switch of layout.
  if (upgrade) upgradeAction = std::move(upgrade);
  if (quick) quickUpgradeAction = std::move(quick);
  if (buttons[1]) {
    buttons[1]->SetKey("强化");
    buttons[1]->ReSetOnClickEvent(upgradeAction);
  }
  if (buttons[2]) {
    buttons[2]->ReSetOnClickEvent(quickUpgradeAction);
    buttons[2]->SetShown(true);
  }
}

void UIEquipDetailBottomPanel::SetTierUpLayout(std::function<void()> tierUp) {
  if (tierUp) tierUpAction = std::move(tierUp);
  // Hiding leaves quickUpgradeAction in place, so SetUpgradeLayout can bring the button back
  // without a new one. SetShown also triggers the new spacing.
  if (buttons[2]) buttons[2]->SetShown(false);
  if (buttons[1]) {
    buttons[1]->SetKey("升阶");
    buttons[1]->ReSetOnClickEvent(tierUpAction);
  }
}

// ---- Templates

namespace equipdetail {

// The nested builders fill bar by reference, and the return relies on their having run by the time
// Child is back. Both icons are built at the same spot; SetData decides which one shows.
UIEquipDetailEffectBar* BuildEffectBar(UINode& parent, const std::string& name, float width) {
  UIEquipDetailEffectBar* bar = nullptr;
  parent.Child(name, [&](UINode& n) {
    n.Size(width, 76).Image().Color(Palette::kCardInner).NoRaycast();
    bar = n.Add<UIEquipDetailEffectBar>();
    bar->enableColor = Palette::kText;
    bar->unEnableColor = {0.45f, 0.47f, 0.55f, 1};
    n.Child("LockIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(40, 40).Image().Color({0.45f, 0.47f, 0.55f, 1}).NoRaycast();
      i.Child("Mark", [](UINode& t) { t.Stretch().Text("✕", 26).Bold().TextColor(Palette::kCardInner).NoRaycast(); });
      i.Bind(bar->lockIcon);
    });
    n.Child("UnLockIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(40, 40).Image().Color({0.3f, 0.8f, 0.35f, 1}).NoRaycast();
      i.Child("Mark", [](UINode& t) { t.Stretch().Text("✓", 28).Bold().TextColor(Palette::kCardInner).NoRaycast(); });
      i.Bind(bar->unLockIcon);
    });
    n.Child("TextBar", [&](UINode& t) {
      // The left inset of 72 clears the icons, which start at 16 and are 40 wide, leaving a gap of
      // 16.
      t.Stretch(72, 4, 16, 4)
          .Text("", 30, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(16, 30)
          .NoRaycast()
          .Bind(bar->textBar);
    });
  });
  return bar;
}

UIEquipDetailBottomButton* BuildBottomButton(UINode& parent, const std::string& name, std::string_view key) {
  UIEquipDetailBottomButton* button = nullptr;
  parent.Child(name, [&](UINode& b) {
    b.Size(270, 110).Image().Color(Palette::kButton).Button();
    button = b.Add<UIEquipDetailBottomButton>();
    // The button and image are fetched after the chain above has added them.
    button->selfButton = b.Get<MyButton>();
    button->selfImage = b.Get<engine::ui::Image>();
    // The same colour as the image was built with, so enabling the button again restores its first
    // look.
    button->enableSprite = Palette::kButton;
    b.Child("Label", [&](UINode& l) {
      l.Stretch(10, 6, 10, 6).LocText(key, 42).BestFit(20, 42).Bold().TextColor(engine::Color::White()).NoRaycast();
      button->localizationText = l.Get<LocalizationText>();
    });
  });
  return button;
}

}  // namespace equipdetail

}  // namespace Ostrel
