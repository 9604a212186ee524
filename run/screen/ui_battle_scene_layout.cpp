// The run screen's template: the scrolling scene with the hero, the day
// strip, the stats, the card list, the action buttons and the adventure
// choice panels (hidden until their day).
#include <string>

#include "battle/hud/fighter_templates.h"
#include "core/localization/localization_text.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "run/events/event_button.h"
#include "run/lucky/lucky_counter.h"
#include "run/scene/bg_move_control.h"
#include "run/scene/change_speed_item.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

using engine::ui::TextAnchor;

// Near-opaque dark backing shared by the stats block, the luck banners and the choice panels, so
// one change here restyles them together.
const engine::Color kPanel{0.12f, 0.1f, 0.08f, 0.86f};
const engine::Color kSceneGold{0.98f, 0.8f, 0.3f, 1};

// As wide as the parent (anchors spread across it), this high.
auto FullWidth(float height) {
  // Zero in sizeDelta.x means "no wider or narrower than the anchors", so this gives full width
  // just where the caller has already spread the anchors from 0 to 1. On point anchors the width
  // would be zero. The height is captured by value because the returned lambda outlives this call.
  return [height](UINode& n) { n.rect()->set_sizeDelta({0, height}); };
}

// A plain button with a localized caption.
void CaptionButton(UINode& n, MyButton*& field, std::string_view key, std::function<void()> onClick,
                   engine::Color color = {0.85f, 0.55f, 0.2f, 1}) {
  // Sets size, look and click but no anchor or position, so the caller places the node itself. The
  // field is a reference to the scene's own pointer, which Bind fills while the template is being
  // built.
  n.Size(380, 120).Image().Color(color).Button().Bind(field).OnClick(std::move(onClick));
  // The caption ignores raycasts so that a tap on the letters still lands on the button behind
  // them.
  n.Child("Text", [&](UINode& t) { t.Stretch(10, 6, 10, 6).LocText(key, 40).BestFit(20, 40).Bold().NoRaycast(); });
}

// A bottom action button that slides in and out (its frame, the face that
// dips and the busy mark).
EventButton* ActionButton(UINode& n, std::string_view key, MyButton** face, MyText** caption,
                          std::function<void()> onClick, bool shown) {
  // The frame starts at its resting height for the requested state, so a hidden button does not
  // appear for a moment at the shown position.
  n.Anchor(0.5f, 0).Size(440, 150).At(0, shown ? EventButton::kShownY : EventButton::kHiddenY);
  auto* button = n.Add<EventButton>();
  button->rect = n.rect();
  // The tappable face is a child of the frame, so it can dip by itself while the frame does the
  // sliding. These nested callbacks capture locals and parameters by reference, so they must run
  // before Child returns and must not be stored.
  n.Child("click", [&](UINode& c) {
    c.Size(440, 150).At(0, EventButton::kFaceUpY).Image().Color({0.2f, 0.62f, 0.3f, 1}).Button();
    // Both out-pointers are optional: pass nullptr when the scene has no need to reach the face or
    // the caption later.
    if (face) c.Bind(*face);
    c.OnClick(std::move(onClick));
    button->click = c.rect();
    c.Child("Text", [&](UINode& t) {
      t.Stretch(16, 10, 16, 10);
      // With a caption pointer the text is left for the scene to fill at run time and key is not
      // used. Without one the caption is localized from key.
      if (caption) t.Text("", 46).BestFit(22, 46).Bold().NoRaycast().Bind(*caption);
      else t.LocText(key, 46).BestFit(22, 46).Bold().NoRaycast();
    });
  });
  // The busy mark sits in the frame's top right corner rather than on the face, so it does not
  // move when the face dips. It starts switched off.
  n.Child("objDoing", [&](UINode& d) {
    d.Anchor(1, 1).Size(40, 40).At(-30, -30).Image().Color(kSceneGold).NoRaycast().Active(false).Bind(button->objDoing);
  });
  // Runs last, once rect, click and objDoing are all wired, so that the button's own hiding code
  // finds its parts in place.
  if (!shown) button->Hide(0);
  return button;
}

// A choice panel of an adventure day: a title and two choices.
void ChoicePanel(UINode& root, const char* name, engine::GameObject*& field, const char* leftKey, MyButton*& left,
                 std::function<void()> onLeft, const char* rightKey, MyButton*& right, std::function<void()> onRight,
                 MyText** leftText = nullptr, MyText** rightText = nullptr) {
  root.Child(name, [&](UINode& p) {
    // Every panel made here gets the same rectangle, so two active at once would cover each other;
    // whoever opens one must close the one before. From 20 up to 280, it fits inside the 320-high
    // bottom area.
    p.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(1000, 260).Image().Color(kPanel).Active(false).Bind(field);
    p.Child("Left", [&](UINode& b) {
      // The anchors at a quarter and three quarters of the 1000-wide panel put the button centres
      // at 250 and 750. At 380 wide they span 60 to 440 and 560 to 940, leaving 120 between them.
      b.Anchor(0.25f, 0.5f);
      CaptionButton(b, left, leftKey, std::move(onLeft));
      if (leftText)
        b.Child("Value", [&](UINode& t) {
          // The value line is centred 30 below the button's bottom edge. The 120-high button ends
          // 70 above the panel's bottom, so the 50-high line takes 15 to 65 and stays inside the
          // panel. A taller button or line would spill out.
          t.Anchor(0.5f, 0).At(0, -30).Size(380, 50).Text("", 30).NoRaycast().Bind(*leftText);
        });
    });
    p.Child("Right", [&](UINode& b) {
      b.Anchor(0.75f, 0.5f);
      CaptionButton(b, right, rightKey, std::move(onRight), {0.35f, 0.45f, 0.75f, 1});
      if (rightText)
        b.Child("Value", [&](UINode& t) {
          t.Anchor(0.5f, 0).At(0, -30).Size(380, 50).Text("", 30).NoRaycast().Bind(*rightText);
        });
    });
  });
}

}  // namespace

// Builds the whole tree under parent and returns its root, filling the scene component's pointers
// on the way. Vertical places are fixed distances from the top or bottom edge that depend on each
// other: day strip 80 to 220, scene 220 to 1000, stats 1010 to 1210, card list from 1230. Changing
// one height means moving everything below it.
engine::GameObject* UIBattleScene::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color({0.1f, 0.12f, 0.1f, 1});
  // The component is added before any child because the layout callbacks write into its fields.
  // Click handlers copy this pointer, since they run long after the local variable is gone, while
  // layout callbacks may use references because they finish during the build.
  auto* s = root.Add<UIBattleScene>();

  // The scene: three layers of background, the forward layer that carries
  // the encounters, and the hero.
  root.Child("Scene", [&](UINode& scene) {
    scene.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -220).Do(FullWidth(780));
    scene.Child("BgMoveControl", [&](UINode& bg) {
      // Clips the background layers, and whatever rides on them, to the scene's rectangle.
      bg.Stretch().Add<engine::ui::RectMask2D>();
      static constexpr BgLayerLook kLayers[] = {{"Back", 180, 500, 40, {0.55f, 0.7f, 0.85f, 1}},
                                                {"Middle", 0, 420, 20, {0.45f, 0.62f, 0.45f, 1}},
                                                {"Forword", -250, 360, 10, {0.55f, 0.45f, 0.3f, 1}}};
      engine::RectTransform* front = nullptr;
      // Build also hands back the forward layer through front, which the next step needs as a
      // parent, so the order of the two cannot be swapped.
      s->BgMoveControl = ::Ostrel::BgMoveControl::Build(bg, kLayers, &front);
      // The forward layer also carries the encounters, from the hero's place on.
      s->BgForwordMove = Build(front, "BgForwordMove").Anchor(0, 0.5f).At(kHeroX, 0).Size(0, 0).rect();
      // The hero's place hangs on the masked holder, not on the forward layer, so it stays put
      // while the things under BgForwordMove travel with their layer. Both are zero-size points
      // set kHeroX from the left edge of their parent.
      bg.Child("PlayerPos", [&](UINode& p) { p.Anchor(0, 0.5f).At(kHeroX, kGroundY).Size(0, 0).Bind(s->PlayerPos); });
    });
    // The box starts above the scene: the middle of the 780-high scene is 390 below its top, so
    // 500 up from there is 110 over the edge. It is therefore a child of Scene and not of
    // BgMoveControl, whose mask would cut it off at that height.
    scene.Child("SkillBox", [&](UINode& b) {
      // It falls a step ahead of the hero, not onto it.
      b.Anchor(0, 0.5f).At(kHeroX + 260, 500).Size(0, 0).Active(false);
      s->SkillBox = BuildFigure(b, "SkillBox", FigureKind::Artifact, "宝箱", false);
    });
    scene.Child("BattleTips", [&](UINode& b) {
      b.Anchor(0.5f, 0.5f).At(0, 120).Size(0, 0);
      // The holder is kept as well as the figure, because it is the holder that is switched off
      // below. Activating the figure alone would show nothing.
      s->BattleTipsRoot = b.go();
      s->BattleTips = BuildFigure(b, "BattleTips", FigureKind::Boss, "战斗", false);
      b.Active(false);
    });
    scene.Child("Round", [&](UINode& r) {
      r.Anchor(0.5f, 1)
          .At(0, -40)
          .Size(400, 60)
          .Text("", 40)
          .TextColor(kSceneGold)
          .NoRaycast()
          .Active(false)
          .Bind(s->txtRound);
    });
    scene.Child("Combo", [&](UINode& c) {
      // The holder is what is inactive here, while the bound field is the text inside it. Showing
      // the combo means activating the text's parent, not the text.
      c.Anchor(0.5f, 1).At(0, -100).Size(400, 60).Active(false);
      c.Child("txtCombo", [&](UINode& t) { t.Stretch().Text("", 36).NoRaycast().Bind(s->txtCombo); });
    });
    // Each pair ties a node name to the address of the scene field to fill, so the three effects
    // share one recipe. The list needs a single element type, so a new entry must be a field of
    // the same pointer type. Capturing the unpacked names in the lambda needs C++20.
    for (auto [name, field] : {std::pair{"VFXNormal", &s->VFXNormal}, std::pair{"VFXMinorWin", &s->VFXMinorWin},
                               std::pair{"VFXBigWin", &s->VFXBigWin}})
      scene.Child(name, [&](UINode& v) {
        v.Anchor(0, 0.5f).At(kHeroX, 0).Size(10, 10);
        *field = v.Add<engine::fx::ParticleEffect>();
      });
    for (auto [name, field, key] :
         {std::tuple{"imgBigWin", &s->imgBigWin, "大吉"}, std::tuple{"imgMinorWin", &s->imgMinorWin, "小吉"},
          std::tuple{"imgBadLuck", &s->imgBadLuck, "不走运"}})
      scene.Child(name, [&](UINode& v) {
        // The three banners lie on the same spot and start inactive, so one at a time should be
        // shown. They ignore raycasts and do not block taps while up.
        v.Anchor(0.5f, 0.5f).At(0, 200).Size(500, 140).Image().Color(kPanel).NoRaycast().Active(false).Bind(*field);
        v.Child("Text", [&](UINode& t) { t.Stretch().LocText(key, 60).TextColor(kSceneGold).NoRaycast(); });
      });
  });

  // The top bar: the day strip with its marker, the next elite or boss, pause.
  root.Child("Day", [&](UINode& day) {
    // Across the 1080 width the strip takes 20 to 840, the state icon 860 to 960 and the pause
    // button 975 to 1065. Widening one of them soon runs into its neighbour.
    day.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -80).Size(1080, 140).Bind(s->Day);
    day.Child("Strip", [&](UINode& strip) {
      strip.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(820, 140).Image().Color({0, 0, 0, 0.35f}).NoRaycast();
      // Day items can run past the strip's 820 width; the mask cuts them off before they reach the
      // state icon.
      strip.Add<engine::ui::RectMask2D>();
      strip.Child("DailyInfos", [&](UINode& c) { c.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(0, 0).Bind(s->DailyInfos); });
    });
    // The marker is a child of Day rather than of Strip, so the strip's mask does not clip it. No
    // position is given here, so it has to be placed from outside the template.
    day.Child("CurDayTips",
              [&](UINode& t) { t.Size(36, 36).Image().Color(kSceneGold).NoRaycast().Bind(s->CurDayTips); });
    day.Child("State", [&](UINode& st) {
      st.Anchor(1, 0.5f).At(-170, 0).Size(100, 100);
      st.Child("StateIcon", [&](UINode& i) { i.Stretch().Image("Img_gobattle_boss").NoRaycast().Bind(s->StateIcon); });
      st.Child("txtStateDay", [&](UINode& t) {
        t.Anchor(0.5f, 0)
            .At(0, -16)
            .Size(100, 40)
            .Text("", 30)
            .Bold()
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(s->txtStateDay);
      });
    });
    day.Child("btnPause", [&](UINode& b) {
      b.Anchor(1, 0.5f)
          .At(-60, 0)
          .Size(90, 90)
          .Image()
          .Color({0.3f, 0.3f, 0.35f, 1})
          .Button()
          .Bind(s->btnPause)
          .OnClick([s] { s->OnPauseClick(); });
      b.Child("Text",
              [](UINode& t) { t.Stretch().Text("II", 44).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
  });

  // The hero's stats and the skill row.
  root.Child("Stats", [&](UINode& st) {
    // The top edge at 1010 leaves a gap of 10 under the scene, which ends at 220 + 780 = 1000.
    st.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1010).Size(1040, 200).Image().Color(kPanel).NoRaycast();
    st.Child("txtLv", [&](UINode& t) {
      t.Anchor(0, 1)
          .Pivot(0, 1)
          .At(20, -10)
          .Size(160, 50)
          .Text("", 36, TextAnchor::MiddleLeft)
          .Bold()
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Bind(s->txtLv);
    });
    st.Child("Exp", [&](UINode& e) {
      e.Anchor(0, 1).Pivot(0, 1).At(190, -24).Size(820, 22).Image().Color({0, 0, 0, 0.5f}).NoRaycast();
      e.Child("imgExp", [&](UINode& f) {
        // The fill starts at 0, an empty bar, whereas the health bar below starts at 1, a full
        // one. Both hold until the scene sets real values.
        f.Stretch()
            .Image()
            .Color({0.4f, 0.75f, 1, 1})
            .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
            .NoRaycast()
            .Bind(s->imgExp);
      });
      // Pinned to the right end of the whole bar, not to the tip of the fill, so it does not move
      // as experience grows.
      e.Child("ExpPos", [&](UINode& p) { p.Anchor(1, 0.5f).Size(10, 10).Bind(s->ExpPos); });
    });
    st.Child("Hp", [&](UINode& h) {
      h.Anchor(0, 1).Pivot(0, 1).At(20, -70).Size(640, 44).Image().Color({0, 0, 0, 0.5f}).NoRaycast();
      h.Child("imgHp", [&](UINode& f) {
        f.Stretch()
            .Image()
            .Color({0.85f, 0.25f, 0.25f, 1})
            .Filled(engine::ui::Image::FillMethod::Horizontal, 1)
            .NoRaycast()
            .Bind(s->imgHp);
      });
      h.Child("txtCurHp", [&](UINode& t) {
        // The inset of 120 on the right keeps the number clear of the percentage, which is 110
        // wide and set 10 in from that end.
        t.Stretch(10, 0, 120, 0).Text("", 30).TextColor(engine::Color::White()).NoRaycast().Bind(s->txtCurHp);
      });
      h.Child("txtCurHp_PCT", [&](UINode& t) {
        t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-10, 0).Size(110, 40).Text("", 28).TextColor(engine::Color::White());
        t.NoRaycast().Bind(s->txtCurHp_PCT);
      });
    });
    // On the health bar's row the bar covers 20 to 660, attack 680 to 840 and defence 860 to 1020
    // of the 1040 width, with gaps of 20.
    st.Child("txtAtk", [&](UINode& t) {
      t.Anchor(1, 1)
          .Pivot(1, 1)
          .At(-200, -70)
          .Size(160, 44)
          .Text("", 30)
          .TextColor(kSceneGold)
          .NoRaycast()
          .Bind(s->txtAtk);
    });
    st.Child("txtDef", [&](UINode& t) {
      t.Anchor(1, 1)
          .Pivot(1, 1)
          .At(-20, -70)
          .Size(160, 44)
          .Text("", 30)
          .TextColor({0.6f, 0.8f, 1, 1})
          .NoRaycast()
          .Bind(s->txtDef);
    });
    st.Child("SkillContect", [&](UINode& k) {
      k.Anchor(0.5f, 0)
          .Pivot(0.5f, 0)
          .At(0, 8)
          .Size(1000, 66)
          .Group(0)
          .HLayout(8, TextAnchor::MiddleLeft)
          .KeepChildSizes();
      // Fetches the CanvasGroup that Group attached above, so this must come after that chain.
      s->SkillContect = k.Get<engine::ui::CanvasGroup>();
    });
  });

  // The card list.
  root.Child("Infos", [&](UINode& v) {
    // The insets follow the neighbours: 1230 from the top is 20 below the stats, and 330 from the
    // bottom is 10 above the 320-high button area.
    v.Stretch(40, 330, 40, 1230).Image().Color({0, 0, 0, 0.25f}).NoRaycast().Bind(s->Infos);
    v.Add<engine::ui::RectMask2D>();
    // The content hangs from the top edge by its pivot and starts with no height. The fitter then
    // takes the height the vertical layout asks for, so added cards make it grow downwards;
    // without the fitter it would stay at zero.
    v.Child("InfoContent", [&](UINode& c) {
      c.Anchors({0, 1}, {1, 1})
          .Pivot(0.5f, 1)
          .Do(FullWidth(0))
          .VLayout(10, TextAnchor::UpperCenter)
          .KeepChildSizes()
          .Bind(s->InfoContent);
      c.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
        f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
      });
    });
  });

  // The bottom: the speed button, the day's action buttons and the choice panels.
  root.Child("Bottom", [&](UINode& b) {
    b.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).Do(FullWidth(320));
    // The action buttons slide out of view below its edge.
    b.Add<engine::ui::RectMask2D>();
    b.Child("ChangeSpeed", [&](UINode& c) {
      c.Anchor(0, 0).Pivot(0, 0).At(30, 100).Size(150, 110);
      // Must precede the children, which bind their label and button straight into this
      // component's fields.
      s->ChangeSpeed = c.Add<ChangeSpeedItem>();
      c.Child("Speed", [&](UINode& t) {
        // The component pointer is looked up through the scene and tested at tap time rather than
        // captured.
        t.Stretch().Image().Color({0.25f, 0.3f, 0.4f, 1}).Button().OnClick([s] {
          if (s->ChangeSpeed) s->ChangeSpeed->OnChangeSpeedClick();
        });
        t.Child("txtBattleSpeed", [&](UINode& l) {
          l.Stretch()
              .Text("x1", 48)
              .Bold()
              .TextColor(engine::Color::White())
              .NoRaycast()
              .Bind(s->ChangeSpeed->txtBattleSpeed);
        });
      });
      c.Child("btnAds", [&](UINode& a) {
        a.Anchor(0.5f, 1)
            .Pivot(0.5f, 0)
            .At(0, 4)
            .Size(150, 56)
            .Image()
            .Color({0.9f, 0.6f, 0.1f, 1})
            .Button()
            .Bind(s->ChangeSpeed->btnAds)
            .OnClick([s] {
              if (s->ChangeSpeed) s->ChangeSpeed->OnAdsClick();
            });
        a.Child("Text", [](UINode& t) { t.Stretch().Text("x4", 30).Bold().NoRaycast(); });
        // The same button is reachable from two places, the speed item's btnAds and this field, so
        // a change made through one shows in the other.
        s->btnBattleSpeedByAds = a.Get<MyButton>();
      });
    });
    b.Child("NextDay", [&](UINode& n) {
      // This is the one action button built in the shown state; the others start hidden. They
      // share a single position, so one must slide out before another slides in.
      s->NextDay = ActionButton(
          n, "下一天", nullptr, nullptr, [s] { s->OnNextDayClick(); }, true);
      // Attached to the frame after ActionButton has built the face, so the bar slides with the
      // button, lies over the face and does not dip with it.
      n.Child("imgNextDayProgress", [&](UINode& p) {
        p.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 6)
            .Size(420, 10)
            .Image()
            .Color(kSceneGold)
            .Filled(engine::ui::Image::FillMethod::Horizontal, 0)
            .NoRaycast()
            .Bind(s->imgNextDayProgress);
      });
      // The hint starts hidden and ignores raycasts, so the part that overlaps the button does not
      // swallow taps.
      n.Child("NextDayTips", [&](UINode& h) {
        h.Anchor(1, 1)
            .At(-40, -10)
            .Size(90, 90)
            .Image()
            .Color({1, 1, 1, 0.9f})
            .NoRaycast()
            .Active(false)
            .Bind(s->NextDayTips);
        h.Child("Text", [](UINode& t) { t.Stretch().Text("☝", 56).TextColor({0.2f, 0.2f, 0.2f, 1}).NoRaycast(); });
      });
    });
    b.Child("Battle", [&](UINode& n) {
      // The caption pointer is passed because this button's wording is set at run time. The
      // override is tested on each tap, so setting or clearing it takes effect without rebuilding
      // the button.
      s->Battle = ActionButton(
          n, "", &s->btnBattle, &s->txtBattle,
          [s] {
            // The door and the arena take the button over for their fight.
            if (s->_battleClickByAdventure) s->_battleClickByAdventure();
            else s->OnBattleClick();
          },
          false);
      n.Child("txtPoint", [&](UINode& t) {
        t.Anchor(0.5f, 0).At(0, 30).Size(200, 40).Text("", 36).NoRaycast().Active(false).Bind(s->txtPoint);
      });
    });
    b.Child("GetSkill", [&](UINode& n) {
      s->GetSkill = ActionButton(
          n, "获得技能", nullptr, nullptr, [s] { s->OnGetSkillClick(); }, false);
    });
    // Carries the same caption as GetSkill but calls a different handler, so the two look alike on
    // screen and must be told apart by field, not by text.
    b.Child("GetMultipleSkill", [&](UINode& n) {
      s->GetMultipleSkill = ActionButton(
          n, "获得技能", nullptr, nullptr, [s] { s->OnGetMultipleSkillClick(); }, false);
    });
    b.Child("GetBox", [&](UINode& n) {
      s->GetBox = ActionButton(
          n, "打开宝箱", &s->btnGetBox, nullptr, [s] { s->DoOpenSkillBox(); }, false);
    });
    b.Child("Save", [&](UINode& n) {
      s->Save = ActionButton(
          n, "营救", nullptr, nullptr, [s] { s->DoSaveTravelerEvent(); }, false);
    });

    // Both value lines are requested here. Panels that omit these trailing pointers get no value
    // line at all, so there is nothing to fill for them.
    ChoicePanel(
        b, "Wizard", s->Wizard, "恢复生命", s->btnRecoveryHpByWizard, [s] { s->OnRecoveryHpByWizardClick(); },
        "提升攻击", s->btnAddAtkByWizard, [s] { s->OnAddAtkByWizardClick(); }, &s->txtRecoveryHp_Wizard,
        &s->txtAtk_Wizard);
    ChoicePanel(
        b, "Elf", s->Elf, "降低生命上限", s->btnReduceMaxHpByElf, [s] { s->OnReduceMaxHpByElfClick(); }, "降低攻击",
        s->btnReduceAtkByElf, [s] { s->OnReduceAtkByElfClick(); }, &s->txtReduceMaxHp_Elf, &s->txtReduceAtk_Elf);
    ChoicePanel(
        b, "OldMan", s->OldMan, "帮助老者", s->btnHelpByOldMan, [s] { s->OnLeftClickByOldMan(); }, "技能升级",
        s->btnSkillLevelUpByOldMan, [s] { s->OnRightClickByOldMan(); }, &s->txtReduceMaxHpByOldMan);
    ChoicePanel(
        b, "Monster", s->Monster, "离开", s->btnLeaveByMonster, [s] { s->DoLeaveByMonster(); }, "战斗",
        s->btnFightByMonster, [s] { s->DoFightByMonster(); });
    ChoicePanel(
        b, "RedBird", s->RedBird, "离开", s->btnLeaveByRedBird, [s] { s->DoLeaveByRedBird(); }, "试试手气",
        s->btnDoByRedBird, [s] { s->DoEventByRedBird(); });
    ChoicePanel(
        b, "GreenDevil_Step1", s->GreenDevil_Step1, "离开", s->btnLeaveByGreenDevil, [s] { s->DoLeaveByGreenDevil(); },
        "战斗", s->btnBattleByGreenDevil, [s] { s->DoBattleByGreenDevil(); });
    // The second step is a separate panel in the same place as the first, so moving between steps
    // means hiding one and showing the other.
    ChoicePanel(
        b, "GreenDevil_Step2", s->GreenDevil_Step2, "左边", s->btnLeftByGreenDevil,
        [s] { s->OnLeftClickByGreenDevil(); }, "右边", s->btnRightByGreenDevil, [s] { s->OnRightClickByGreenDevil(); });
    ChoicePanel(
        b, "Excalibur", s->Excalibur, "拔剑", s->btnLeftByExcalibur, [s] { s->OnLeftClickByExcailbur(); }, "离开",
        s->btnRightByExcalibur, [s] { s->OnRightClickByExcailbur(); });
    // The left value is skipped with nullptr so that the last argument lands on the right button,
    // whose choice has a figure to show.
    ChoicePanel(
        b, "Adventure", s->Adventure, "离开", s->btnLeaveByAdventure, [s] { s->DoLeaveByAdventure(); }, "推开门",
        s->btnSelectByAdventure, [s] { s->DoSelectByAdventure(); }, nullptr, &s->txtAdventurePro);
    ChoicePanel(
        b, "TarotCard", s->TarotCard, "离开", s->btnLeaveByTarotCard, [s] { s->DoLeaveByTarotCard(); }, "抽牌",
        s->btnSelectByTarotCard, [s] { s->DoSelectByTarotCard(); }, nullptr, &s->txtTarotCardPro);
    // ChoicePanel returns nothing, so the extra line is added by wrapping the object it bound,
    // which must therefore be built first. The line takes 5 to 55 below the panel's top and clears
    // the buttons, which start at 70.
    if (s->TarotCard)
      Node(s->TarotCard).Child("txtTarotCardKey", [&](UINode& t) {
        t.Anchor(0.5f, 1).At(0, -30).Size(900, 50).LocText("占卜塔罗牌", 32).NoRaycast();
        // Keeps the localization component instead of the plain text, so the scene can work with
        // the key. LocText has to run first to attach it.
        s->txtTarotCardKey = t.Get<LocalizationText>();
      });
    ChoicePanel(
        b, "Duel_Step1", s->Duel_Step1, "离开", s->btnLeaveByDuel, [s] { s->DoLeaveByDuel(); }, "帮忙",
        s->btnHelpByDeul, [s] { s->DoHelpByDuel(); }, nullptr, &s->txtReduceMaxHp_Duel);
    ChoicePanel(
        b, "Duel_Step2", s->Duel_Step2, "帮左边", s->btnHpleLeftByDuel, [s] { s->DoHelpLeftByDuel(); }, "帮右边",
        s->btnHelpRightByDeul, [s] { s->DoHelpRightByDuel(); });
    ChoicePanel(
        b, "Camp", s->Camp, "休息", s->btnHeal, [s] { s->DoCampEvent(); }, "双倍休息", s->btnHealByAds,
        [s] { s->DoCampEventByAds(); }, &s->txtReduceMaxHp_Camp);
  });

  // ---- lucky counter: in the sky of the scene under the day strip, out of view until entered.
  constexpr float kLuckyCounterTop = -250;
  // If no counter is built the block is skipped and LuckyCounterEnter is not assigned here.
  if (engine::GameObject* counter = UI::UILuckyCounter::LuckyCounterEnter::BuildTemplate(root.go())) {
    engine::RectTransform* rect = counter->transform();
    // Overrides the template's own placement: full width, hung by its top edge 250 below the
    // root's top, which is 30 inside the scene.
    rect->set_anchorMin({0, 1});
    rect->set_anchorMax({1, 1});
    rect->set_pivot({0.5f, 1});
    rect->set_anchoredPosition({0, kLuckyCounterTop});
    auto* enter = counter->GetComponent<UI::UILuckyCounter::LuckyCounterEnter>();
    // Puts the counter into its exited state before the scene gets hold of it, so it does not show
    // until it is entered.
    enter->Exit();
    s->LuckyCounterEnter = enter;
  }
  return root.go();
}

}  // namespace Ostrel
