/*
 * Builds the node tree of an equipment pop-up in code, then keeps its widgets in step with one
 * equipment record. BuildTemplate runs the Build helpers from top to bottom inside a vertical
 * layout, and the helpers store the widgets they make in the panel's public pointers. OnInit
 * checks the open record and hands over to Init, which binds the button actions and ends in
 * RefreshData, where the record is pushed into the widgets. The button handlers change the item or
 * call a manager and leave the full redraw to the RefreshEquipmentData event, which leads back to
 * RefreshData.
 */
#include "screens/hero/equipment/ui_equipment_detail.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/managers/task_manager.h"
#include "data/tables/collection_tables.h"
#include "data/tables/equipment_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/companions/album/ui_collectible_item.h"
#include "data/widgets/equip_cell_parts.h"
#include "screens/hero/equipment/equip_detail_widgets.h"
#include "screens/hero/equipment/ui_equip_demote.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::Sound;
using namespace Palette;
using engine::ui::TextAnchor;

constexpr float kDetailWidth = 960;
constexpr float kInner = 900;
constexpr std::string_view kFlowLight = "UIEquipDetailFlowLight";
constexpr std::string_view kShine = "UIEquipDetailShine";

// A translucent band that the figure's pose moves: the light passing over.
engine::anim::SkeletonFigure* Light(UINode& n, std::string_view skeleton, engine::Vec2 size) {
  auto* figure = n.Add<engine::anim::SkeletonFigure>();
  figure->SetSkeletonData(skeleton);
  // Unscaled time lets the light keep moving while the game's time scale is zero.
  figure->set_unscaledTime(true);
  // The band starts fully transparent, so nothing shows until its alpha is raised.
  figure->set_alpha(0);
  n.Child("Visual", [&](UINode& v) {
    v.Size(size.x, size.y).Image().NoRaycast();
    // The figure draws through this child: it is handed over as the visual that the pose moves,
    // and it lets taps through to what lies under it.
    figure->set_visual(v.go());
  });
  return figure;
}

// Adds a one-line text centred in its parent, y units above the middle, and returns it for later
// filling. The box is one and a half times the font size high and the text may shrink to half:
// size 40 gives a box 60 high and a font between 20 and 40.
MyText* Line(UINode& parent, const char* name, float y, float width, float size, engine::Color colour,
             TextAnchor align = TextAnchor::MiddleLeft) {
  MyText* text = nullptr;
  parent.Child(name, [&](UINode& t) {
    t.Anchor(0.5f, 0.5f).At(0, y).Size(width, size * 1.5f).Text("", size, align).BestFit(size / 2, size);
    // Bind writes the component into the local pointer while Child is still running, which is why
    // it can be returned below.
    t.TextColor(colour).NoRaycast().Bind(text);
  });
  return text;
}

void BuildTopBar(UINode& body, UIEquipmentDetail* panel) {
  body.Child("TopBar", [&](UINode& bar) {
    bar.Size(kDetailWidth, 150).Image().Color(kGold).NoRaycast();
    auto* top = bar.Add<UIEquipDetailTopBar>();
    panel->TopBar = top;
    // The widget keeps the bar's image, not just its node, so that it can restyle the bar for the
    // item's colour.
    top->topBarContainer = bar.Get<engine::ui::Image>();
    bar.Child("QualityContainer", [&](UINode& q) {
      q.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, 0).Size(220, 80).Image().NoRaycast();
      top->qualityContainer = q.Get<engine::ui::Image>();
      q.Child("QualityText", [&](UINode& t) {
        t.Stretch(6, 4, 6, 4).Text("", 38).BestFit(18, 38).Bold().TextColor(engine::Color::White()).NoRaycast();
        t.Bind(top->qualityText);
      });
    });
    bar.Child("TopBarText", [&](UINode& t) {
      t.Anchor(0.5f, 0.5f).At(20, 0).Size(440, 90).LocText("", 50).BestFit(24, 50).Bold();
      t.TextColor(engine::Color::White()).NoRaycast();
      top->topBarText = t.Get<LocalizationText>();
    });
    bar.Child("CloseButton", [&](UINode& c) {
      c.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(96, 96).Image().Color(kClose).Button();
      // This button leaves through the hide motion, while a tap on the mask, bound in Init, closes
      // at once.
      c.OnClick([panel] { panel->CloseWithMotion(); });
      c.Child("Label",
              [](UINode& l) { l.Stretch().Text("✕", 52).Bold().TextColor(engine::Color::White()).NoRaycast(); });
      top->closeButton = c.Get<MyButton>();
    });
  });
}

// The two halves share the 900 wide row: the icon ends at 10 + 280 = 290 and the plate starts at
// 900 - 10 - 580 = 310, which leaves a gap of 20. Widening either one means taking the width from
// the other.
void BuildIconAndFaceplate(UINode& body, UIEquipmentDetail* panel) {
  body.Child("CentrePanel", [&](UINode& row) {
    row.Size(kInner, 330);
    row.Child("LeftContainer", [&](UINode& icon) {
      icon.Anchor(0, 0.5f).Pivot(0, 0.5f).At(10, 0).Size(280, 280);
      auto* c = icon.Add<UIEquipDetailIconContainer>();
      panel->LeftContainer = c;
      c->selfRectTransform = icon.rect();
      equipcell::LoadColourSprites(c->iconContainerArray, c->composCountContainerArray, c->typeContainerArray,
                                   c->typeIcons);
      // An output the helper asks for; this panel has no use for the selection frame and drops it.
      engine::ui::Image* frame = nullptr;
      equipcell::Plate(icon, {"IconContainer", "Selected"}, c->iconContainer, c->icon, frame);
      // The badge helper gives back images, but the container keeps game objects for these two
      // because they are switched on and off whole. The null checks below cover a badge that was
      // not made.
      engine::ui::Image* countContainer = nullptr;
      engine::ui::Image* ssr = nullptr;
      equipcell::Badges(icon, {"IsTopIcon", "TypeIcon", "ComposCountContainer", "ComposCountText"}, c->typeContainer,
                        c->typeIcon, countContainer, c->composCountText, ssr);
      c->composCountContainer = countContainer ? countContainer->gameObject() : nullptr;
      c->isTopIcon = ssr ? ssr->gameObject() : nullptr;
      engine::ui::Image* lock = nullptr;
      equipcell::LevelAndLock(icon, "LevelText", c->levelText, lock);
      // The lock marker goes on the icon's node only when the helper made one; otherwise lockIcon
      // keeps its initial value.
      if (lock) {
        lock->gameObject()->AddComponent<UIEquipDetailLockIcon>();
        c->lockIcon = lock->gameObject();
      }
    });
    row.Child("RightContainer", [&](UINode& plate) {
      plate.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-10, 0).Size(580, 300).Image().Color(kCardInner).NoRaycast();
      auto* f = plate.Add<UIEquipDetailFaceplate>();
      panel->RightContainer = f;
      plate.Child("Shine", [&](UINode& s) {
        s.Anchor(0.5f, 0.5f).Size(580, 300);
        f->shine = Light(s, kShine, {120, 300});
      });
      plate.Child("PowerLabel", [](UINode& t) {
        t.Anchor(0, 1).Pivot(0, 1).At(24, -20).Size(200, 56).LocText(LocKey("战力"), 34, TextAnchor::MiddleLeft);
        t.BestFit(16, 34).TextColor(kMuted).NoRaycast();
      });
      plate.Child("PowerText", [&](UINode& t) {
        t.Anchor(0, 1).Pivot(0, 1).At(24, -76).Size(330, 80).Text("", 60, TextAnchor::MiddleLeft).BestFit(28, 60);
        t.Bold().TextColor(kGold).NoRaycast().Bind(f->powerText);
      });
      plate.Child("TypeText", [&](UINode& t) {
        t.Anchor(0, 0).Pivot(0, 0).At(24, 90).Size(200, 56).LocText("", 36, TextAnchor::MiddleLeft).BestFit(18, 36);
        t.TextColor(kText).NoRaycast();
        f->typeText = t.Get<LocalizationText>();
      });
      plate.Child("LevelText", [&](UINode& t) {
        t.Anchor(0, 0).Pivot(0, 0).At(24, 24).Size(240, 56).Text("", 40, TextAnchor::MiddleLeft).BestFit(20, 40);
        t.Bold().TextColor(kText).NoRaycast().Bind(f->levelText);
      });
      plate.Child("LockButton", [&](UINode& b) {
        b.Anchor(1, 1).Pivot(1, 1).At(-24, -24).Size(96, 96).Image().Color(kToggleOff).Button();
        auto* lock = b.Add<UIEquipDetailLockButton>();
        f->lockButton = lock;
        lock->selfButton = b.Get<MyButton>();
        b.OnClick([lock] { lock->Toggle(); });
        // A padlock: its body, and the shackle closed on it or lifted open.
        for (int i = 0; i < 2; ++i) {
          const engine::Color colour = i == 0 ? kGold : kMuted;
          b.Child(i == 0 ? "Locked" : "Unlocked", [&](UINode& l) {
            // Index 0 is the closed padlock and index 1 the open one; the lock button finds them
            // by these positions.
            l.Stretch().Bind(lock->lockIcons[static_cast<std::size_t>(i)]);
            l.Child("Shackle", [&](UINode& s) {
              // The open shackle sits 12 to the right and 8 higher than the closed one, which
              // makes it look lifted off the body.
              s.Anchor(0.5f, 0.5f).At(i == 0 ? 0 : 12, i == 0 ? 14 : 22).Size(30, 36).Image().Color(colour).NoRaycast();
              // Painted in the colour given to the button above, so the solid block reads as a
              // ring. The bottom margin is 0, which leaves the shackle open towards the body.
              s.Child("Hole", [](UINode& h) { h.Stretch(7, 0, 7, 7).Image().Color(kToggleOff).NoRaycast(); });
            });
            l.Child("Body", [&](UINode& body) {
              body.Anchor(0.5f, 0.5f).At(0, -12).Size(50, 38).Image().Color(colour).NoRaycast();
            });
          });
        }
        // Set here and not inside the widget, so the button needs no knowledge of the panel;
        // OnLockChange then updates the icon on the left and tells the other screens.
        lock->onChange = [panel](bool locked) { panel->OnLockChange(locked); };
      });
      plate.Child("DemoteButton", [&](UINode& b) {
        b.Anchor(1, 0).Pivot(1, 0).At(-24, 24).Size(220, 84).Image().Color(kTabOn).Button();
        b.OnClick([panel] { panel->OnDemote(); });
        ButtonCaption(b, LocKey("降级"), 36);
        f->demoteButton = b.Get<MyButton>();
      });
    });
  });
}

void BuildAttributeBar(UINode& body, UIEquipmentDetail* panel) {
  body.Child("TopContainer", [&](UINode& bar) {
    bar.Size(kInner, 150).Image().Color(kCardInner).NoRaycast();
    auto* a = bar.Add<UIEquipDetailBasicAttributesBar>();
    panel->TopContainer = a;
    a->selfRectTransform = bar.rect();
    // 900 - 170 = 730 is the width left beside the album cell, which takes 136 plus a margin of 16
    // = 152. The -85 below is half of 170, the distance by which the middle of that narrower area
    // lies left of the bar's middle. Change the three numbers together.
    a->posXAndWidth = {0, kInner - 170};
    a->flowLightPos = {-85, 0};
    bar.Child("FlowLight", [&](UINode& s) {
      s.Anchor(0.5f, 0.5f).Size(kInner, 150);
      a->flowLight = Light(s, kFlowLight, {140, 150});
    });
    bar.Child("LeftPanel", [&](UINode& left) {
      left.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(kInner, 150).Bind(a->leftPanel);
      left.VLayout(4, TextAnchor::MiddleLeft).KeepChildSizes();
      if (auto* v = left.Get<engine::ui::VerticalLayoutGroup>()) v->set_padding({30, 0, 0, 0});
      for (int i = 0; i < 2; ++i) {
        left.Child(i == 0 ? "Line1" : "Line2", [&](UINode& t) {
          t.Size(kInner - 200, 58).Text("", 38, TextAnchor::MiddleLeft).BestFit(18, 38).TextColor(kText).NoRaycast();
          // The first pass fills line1 and the second line2, the same order as the two places of
          // the selected attribute pair.
          t.Bind(i == 0 ? a->line1 : a->line2);
        });
      }
    });
    bar.Child("RightPanel", [&](UINode& right) {
      right.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(136, 136).Bind(a->rightPanel);
      using UI::UICollectible::UICollectibleItem;
      engine::GameObject* cell = UICollectibleItem::BuildTemplate(right.go());
      // The album cell is built at its own size and scaled evenly, so that its height becomes 136,
      // the side of the panel that holds it.
      cell->transform()->set_localScale(engine::Vec3::One() * (136.0f / UICollectibleItem::kHeight));
      a->rightIconButton = cell->GetComponent<UICollectibleItem>();
    });
  });
}

void BuildRageAndSkills(UINode& body, UIEquipmentDetail* panel) {
  body.Child("ItemEffectPanel", [&](UINode& p) {
    p.Size(kInner, 210).Image().Color(kCardInner).NoRaycast();
    auto* rage = p.Add<UIEquipDetailItemEffectPanel>();
    panel->ItemEffectPanel = rage;
    rage->line1 = Line(p, "Line1", 62, kInner - 60, 40, kGold);
    p.Child("Line2", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 14).Size(kInner - 60, 120);
      t.Text("", 32, TextAnchor::UpperLeft).BestFit(16, 32).TextColor(kText).NoRaycast().Bind(rage->line2);
    });
  });
  body.Child("CentreContainer", [&](UINode& p) {
    // Room for five rows of 76 with four gaps of 8, which is 412. The loop below runs over
    // effectBars, so another number of bars needs a new sum here, because the node's height does
    // not follow its children.
    p.Size(kInner, 5 * 76 + 4 * 8).VLayout(8).KeepChildSizes();
    auto* bonus = p.Add<UIEquipDetailBonusPanel>();
    panel->CentreContainer = bonus;
    for (std::size_t i = 0; i < bonus->effectBars.size(); ++i)
      bonus->effectBars[i] = equipdetail::BuildEffectBar(p, "EffectBar" + std::to_string(i), kInner);
  });
}

void BuildCostAndButtons(UINode& body, UIEquipmentDetail* panel) {
  body.Child("BottomContainer", [&](UINode& c) {
    c.Size(kInner, 80);
    auto* cost = c.Add<UIEquipDetailValueBar>();
    panel->BottomContainer = cost;
    // Without an atlas the two cost icons stay unset and the rest of the bar is still built.
    if (AtlasManager* atlas = GameEntry::Atlas()) {
      cost->upgradeIcon = atlas->LoadSprite(AtlasType::IconAtlas, "Icon_reward_12");
      cost->tierUpIcon = atlas->LoadSprite(AtlasType::IconAtlas, "Icon_reward_13");
    }
    cost->canColor = "ffffff";
    cost->unCanColor = "ff352e";
    c.Child("Icon",
            [&](UINode& i) { i.Anchor(0.5f, 0.5f).At(-110, 0).Size(64, 64).Image().NoRaycast().Bind(cost->icon); });
    c.Child("Value", [&](UINode& t) {
      // The pivot is on the left edge, so the number grows to the right from -60. The icon ends at
      // -110 + 32 = -78, which leaves 18 between them.
      t.Anchor(0.5f, 0.5f).Pivot(0, 0.5f).At(-60, 0).Size(360, 64).Text("", 40, TextAnchor::MiddleLeft);
      t.BestFit(20, 40).Bold().TextColor(kText).NoRaycast().Bind(cost->value);
    });
  });
  body.Child("Bottom", [&](UINode& row) {
    row.Size(kInner, 130).HLayout(UIEquipDetailBottomPanel::kNarrowSpacing).KeepChildSizes();
    auto* bottom = row.Add<UIEquipDetailBottomPanel>();
    panel->Bottom = bottom;
    bottom->layoutGroup = row.Get<engine::ui::HorizontalLayoutGroup>();
    // The positions are fixed: 0 wears or takes off, 1 upgrades, 2 upgrades quickly. Init and
    // RefreshButtons address the buttons by these indexes.
    bottom->buttons[0] = equipdetail::BuildBottomButton(row, "EquipButton", LocKey("装备"));
    bottom->buttons[1] = equipdetail::BuildBottomButton(row, "UpgradeButton", LocKey("强化"));
    bottom->buttons[2] = equipdetail::BuildBottomButton(row, "QuickUpgradeButton", LocKey("一键强化"));
  });
}

}  // namespace

// Returns the finished but unfilled pop-up. No item data is read here; that waits for OnInit.
engine::GameObject* UIEquipmentDetail::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEquipmentDetail>();
  PopupFrame frame = PopupFrame::Build(
      root, panel, PopupFrameSpec(kDetailWidth, 1500).Card("Background").NoInset().NoTitle().NoClose().MaskCatcher());
  // One full-screen node serves twice: as the graphic that the hide motion fades and as the panel
  // that catches taps outside the card.
  frame.mask.Bind(panel->Mask).Bind(panel->MaskPanel);
  UINode body = frame.card;
  body.Bind(panel->Background);
  body.VLayout(18, TextAnchor::UpperCenter).KeepChildSizes();
  if (auto* v = body.Get<engine::ui::VerticalLayoutGroup>()) v->set_padding({0, 0, 0, 30});
  // The 1500 passed to the frame is just a starting height; the fitter then makes the card as tall
  // as its content.
  body.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
    f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  });
  body.With<UIReBuildLayout>([](UIReBuildLayout& r) { r.byDfs = true; });
  // The vertical layout stacks children in the order they are created, so the order of these calls
  // is the order on screen.
  BuildTopBar(body, panel);
  BuildIconAndFaceplate(body, panel);
  BuildAttributeBar(body, panel);
  BuildRageAndSkills(body, panel);
  BuildCostAndButtons(body, panel);
  // Runs after the buttons and the layout group have been stored in the bar, since it works on
  // them.
  if (panel->Bottom) panel->Bottom->Init();
  return root.go();
}

// Attack and critical rate give {0, 5}. Attack, health and critical rate first give {0, 2}, and
// then the rate takes the second place: {0, 5}. Skill damage is written last and so wins over the
// rate. With no value at all the result stays {-1, -1}.
std::array<int, 2> UIEquipmentDetail::GetSelectAttribute(const EquipmentData& e) {
  std::array<int, 2> pair{-1, -1};
  std::size_t count = 0;
  // The order of this array defines the indexes 0 to 4 that the attribute bar receives, so it must
  // not be rearranged alone.
  const float base[] = {e.BasicATK, e.BasicDef, e.BasicHp, e.BasicCombo, e.BasicCounter};
  // A value smaller than 0.05 in size counts as zero, which keeps float noise from taking a place.
  for (int i = 0; i < 5; ++i) {
    // Two places only: a row with more base values shows its first two.
    if (std::fabs(base[i]) >= 0.05f && count < pair.size()) pair[count++] = i;
  }
  // With nothing found this is place 0, otherwise place 1, so the two special attributes never
  // push out the first base value.
  const std::size_t last = std::min<std::size_t>(count, 1);
  if (std::fabs(e.BasicWeaponCrit) >= 0.05f) pair[last] = 5;
  if (std::fabs(e.CurSkillDMG()) >= 0.05f) pair[last] = 6;
  // A single attribute fills both places; critical rate alone, for example, gives {5, 5}.
  if (pair[1] == -1) pair[1] = pair[0];
  return pair;
}

int UIEquipmentDetail::ColourIndex() {
  const EquipmentData* e = Data()->EquipmentData.get();
  // A preview takes the colour its opener passed in. The same value stands in when there is no
  // record, which keeps the pointer from being read.
  const int colour = Data()->IsPreview || !e ? Data()->PreviewQuilty : e->QuiltyColorIndex();
  return equipdetail::ColourIndex(colour);
}

void UIEquipmentDetail::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Cleared on every opening, or a panel object used again would ignore its close button.
  closing_ = false;
  PopupFrame::PopIn(this, Mask, Background);
  // Without a record Init is skipped and the pop-up stays open and unfilled. Its close button
  // still works, because it was bound in BuildTemplate and CloseWithMotion reads no item.
  if (!Data()->EquipmentData) {
    engine::log::Error("装备详情缺少装备数据");
    return;
  }
  Init();
}

void UIEquipmentDetail::Init() {
  if (MaskPanel) {
    MaskPanel->oneClick = true;
    MaskPanel->AddOnClickEvent([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  }
  // Chosen once per opening, so the two lines keep their attributes while level and tier change.
  // It must be set before RefreshData, which passes it on.
  selectAttribute_ = GetSelectAttribute(*Data()->EquipmentData);
  // Kept as members because RefreshButtons hands the same actions to the bar again on each
  // refresh.
  equipEvent_ = [this] { OnEquip(); };
  upgradeEvent_ = [this] { OnUpgrade(); };
  quickUpgradeEvent_ = [this] { OnQuickUpgrade(); };
  tierUpEvent_ = [this] { OnTierUp(); };
  if (Bottom) {
    Bottom->buttons[0]->ReSetOnClickEvent(equipEvent_);
    Bottom->upgradeAction = upgradeEvent_;
    Bottom->quickUpgradeAction = quickUpgradeEvent_;
    Bottom->tierUpAction = tierUpEvent_;
  }
  RefreshData();
}

// Runs at the end of Init and again for each RefreshEquipmentData event, so it has to be
// repeatable and must not rely on what the widgets showed before.
void UIEquipmentDetail::RefreshData() {
  const auto& item = Data()->EquipmentData;
  if (!item) return;
  const EquipmentData& e = *item;
  const bool preview = Data()->IsPreview;
  const int colour = ColourIndex();
  if (TopBar) TopBar->SetData(e, colour);
  if (LeftContainer) LeftContainer->SetData(e, colour, preview);
  if (RightContainer) RightContainer->SetData(e, preview);
  if (TopContainer) {
    // An SSR item shows its album cell; one that no album holds shows none.
    CollectionManager* collection = GameEntry::Collection();
    const bool right = e.IsSSR == 1 && collection && collection->GetAlbumByEquip(e);
    TopContainer->SetData(item, selectAttribute_, right);
  }
  if (ItemEffectPanel) ItemEffectPanel->SetData(e);
  if (CentreContainer) CentreContainer->SetData(e, colour);

  // At the end of a stage the next step is a tier-up, paid in drawings; below it, a level-up paid
  // in stones. At level 10 of 10 drawings are compared with the evolution cost, at 9 of 10 stones
  // with the upgrade cost.
  const bool full = e.CurLevel() == e.CurMaxLevel();
  DataManager& data = *GameEntry::Data();
  // Rounded down before comparing: 12.9 held counts as 12 and does not cover a cost of 13.
  const int held = static_cast<int>(std::floor(full ? data.EquipmentDrawing() : data.EquipmentStone()));
  const int need = full ? e.CurEvolutionRes() : e.CurUpgradeRes();
  if (BottomContainer) {
    BottomContainer->gameObject()->SetActive(!preview);
    if (!preview) BottomContainer->SetData(held, need, full);
  }
  // The buttons get the same numbers as the cost bar, so the two cannot disagree about what is
  // affordable.
  RefreshButtons(held, need, full);
  // Last, because new texts and switched nodes above can change the height of the card.
  if (Background)
    if (auto* rebuild = Background->gameObject()->GetComponent<UIReBuildLayout>()) rebuild->ReBuildLayout();
}

// Expects a record to be present; RefreshData has checked that before calling.
void UIEquipmentDetail::RefreshButtons(int held, int need, bool full) {
  if (!Bottom) return;
  const EquipmentData& e = *Data()->EquipmentData;
  auto& b = Bottom->buttons;
  // Both are switched on first, since an earlier refresh may have switched them off and the code
  // below only takes away.
  b[1]->SetEnable(true);
  b[2]->SetEnable(true);
  Bottom->gameObject()->SetActive(!Data()->IsPreview);
  b[0]->SetKey(e.IsEquipped() ? "卸下" : "装备");
  b[0]->ReSetOnClickEvent(equipEvent_);
  // Holding 50 of a needed 80, or having reached the last level, disables both. The equip button
  // is left alone.
  if (held < need || e.IsMaxLevel()) {
    b[1]->SetEnable(false);
    b[2]->SetEnable(false);
  }
  if (full) {
    Bottom->SetTierUpLayout(tierUpEvent_);
  } else {
    Bottom->SetUpgradeLayout(upgradeEvent_, quickUpgradeEvent_);
    // Quick upgrade has a condition of its own, so it can be off while the single upgrade is on.
    if (!e.IsCanOnClickLevelUp()) b[2]->SetEnable(false);
  }
}

// The sound and motion shared by the three upgrade handlers. They run it before changing the item
// and whatever the change brings.
void UIEquipmentDetail::UpgradeButtonClick() {
  Sound(kUpgradeSound);
  if (TopContainer) TopContainer->PlayFlowLight();
  if (LeftContainer) LeftContainer->DoScale();
  if (RightContainer) RightContainer->PlayShine();
}

void UIEquipmentDetail::OnEquip() {
  // A copy of the shared pointer, which keeps the item alive while the manager works and the panel
  // closes.
  const auto item = Data()->EquipmentData;
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!item || Data()->IsPreview || !player) return;
  if (item->IsEquipped()) {
    player->UnloadEquipment(item, true);
  } else {
    player->SetEquipment(item, true);
    Sound(kEquipSound);
  }
  // Logged after the change, so it shows the new state.
  engine::log::Infof("装备按钮触发--装备按钮状态:{}", item->IsEquipped());
  // Closes directly, without the hide motion, whether the item was put on or taken off.
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIEquipmentDetail::OnUpgrade() {
  const auto item = Data()->EquipmentData;
  if (!item || Data()->IsPreview) return;
  UpgradeButtonClick();
  // Counts as one enhancement per tap. The level-up's result is not consulted; RefreshButtons
  // keeps the button disabled when the cost is not covered.
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::装备强化, 1);
  item->DoLevelUp();
}

void UIEquipmentDetail::OnQuickUpgrade() {
  const auto item = Data()->EquipmentData;
  if (!item || Data()->IsPreview) return;
  UpgradeButtonClick();
  item->DoOnClickLevelUp();
  // Once, however many levels it gained.
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::装备强化, 1);
}

void UIEquipmentDetail::OnTierUp() {
  const auto item = Data()->EquipmentData;
  if (!item || Data()->IsPreview) return;
  UpgradeButtonClick();
  // The record's change refreshes this pop-up into the upgrade layout with
  // the stones bar.
  item->DoStateUp();
  // Called after the tier-up so that the text is read from the changed record.
  if (RightContainer) RightContainer->SetLevelText(*item);
}

void UIEquipmentDetail::OnLockChange(bool locked) {
  const auto item = Data()->EquipmentData;
  if (!item || Data()->IsPreview) return;
  if (LeftContainer) LeftContainer->SetLockIconActive(locked);
  // The panel handles this event too, so its own widgets are refreshed along with those of other
  // listeners.
  EventManager::Send(EventID::RefreshEquipmentData, MakeEventArgs(item));
}

void UIEquipmentDetail::OnDemote() {
  const auto item = Data()->EquipmentData;
  if (!item || Data()->IsPreview) return;
  engine::log::Info("回退等级按钮被点击");
  auto record = std::make_shared<UIEquipDemoteData>();
  // The same record is shared, not copied, so a demotion made in the other pop-up changes the item
  // shown here. This pop-up stays open meanwhile.
  record->EquipmentData = item;
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIEquipDemote>(UILevel::PopUI, std::move(record));
}

void UIEquipmentDetail::CloseWithMotion() {
  engine::log::Info("关闭按钮被点击--关闭装备属性面板");
  // A second tap during the motion is logged and then ignored, so only one hide tween is started.
  if (closing_) return;
  closing_ = true;
  // Drops the tweens registered for this panel before the hide motion is added as the new one.
  TweenCacheHelper::ClearTypeCache<UIEquipmentDetail>();
  engine::Tween hide = Util::DoHideWithMask(Mask, Background);
  // With no tween there is no completion to wait for, so the panel closes right away.
  if (!hide) {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    return;
  }
  hide.OnComplete([this] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  });
  // Registered so that OnClose can clear it if the panel is closed another way first; its callback
  // uses this panel.
  TweenCacheHelper::AsTypeCache<UIEquipmentDetail>(hide);
}

void UIEquipmentDetail::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIEquipmentDetail>();
  // Tweens that target the mask directly are stopped separately from the registered ones.
  if (Mask) engine::Tweens::Kill(Mask);
  UIBaseOf::OnClose();
}

void UIEquipmentDetail::DoEvent(int eventID, const EventArgs&) {
  if (static_cast<EventID>(eventID) == EventID::RefreshEquipmentData) RefreshData();
}

}  // namespace Ostrel
