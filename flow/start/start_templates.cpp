// Templates of the start screens.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "flow/start/start_screens.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/app/app.h"
#include "engine/assets/templates.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

namespace Ostrel {

namespace {

using engine::Color;
using L = UtilExtension;

const Color kNight{0.07f, 0.08f, 0.15f, 1};
const Color kGold{0.98f, 0.78f, 0.3f, 1};
const Color kCream{0.96f, 0.92f, 0.82f, 1};
// Kept apart from StandInWidgets::kInk, which has slightly different values; changing one leaves
// the other as it is.
const Color kInk{0.2f, 0.13f, 0.08f, 1};

// A band across the bottom of its parent, of that height.
UINode& BottomBand(UINode& n, float height) {
  n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0);
  // The anchors already span the parent's width, so a width delta of 0 means full width, while the
  // second value is the height itself.
  n.rect()->set_sizeDelta({0, height});
  return n;
}

// The splash covers the screen outside its icon: four black bands follow the
// icon's scaled size, so a small icon leaves the screen covered and a large
// one uncovers it.
class SplashCover : public engine::Component {
 public:
  // BuildSplash fills in all five pointers. They refer to objects of the same panel and are not
  // owned here.
  engine::RectTransform* icon = nullptr;
  engine::RectTransform* top = nullptr;
  engine::RectTransform* bottom = nullptr;
  engine::RectTransform* left = nullptr;
  engine::RectTransform* right = nullptr;

  // Treats the icon's scaled rectangle as a centred hole and sizes the bands to fill what is left
  // of the area around it. Until every pointer is set it does nothing.
  void Fit() {
    if (!icon || !top || !bottom || !left || !right) return;
    const engine::Rect area = transform()->rect();
    const engine::Rect shape = icon->rect();
    const engine::Vec3 s = icon->localScale();
    // The absolute value keeps a mirrored icon's size positive, and the clamp stops the hole from
    // outgrowing the area, which would give the bands negative sizes.
    const float holeW = std::clamp(shape.width * std::abs(s.x), 0.0f, area.width);
    const float holeH = std::clamp(shape.height * std::abs(s.y), 0.0f, area.height);
    // On an area of 1080 by 1920, a 240 icon at scale 2 leaves a hole of 480 by 480: the top and
    // bottom bands are 720 high and the side bands 300 wide. At scale 8 the hole fills the area
    // and all bands shrink to nothing.
    const float band = (area.height - holeH) / 2;
    const float side = (area.width - holeW) / 2;
    // Top and bottom are anchored across the full width, so their width delta is 0.
    top->set_sizeDelta({0, band});
    bottom->set_sizeDelta({0, band});
    // The side bands are only as high as the hole, so they meet the top and bottom bands without
    // overlapping them.
    left->set_sizeDelta({side, holeH});
    right->set_sizeDelta({side, holeH});
  }

 protected:
  // Fits once at the start, so the bands have their sizes before the first LateUpdate.
  void Start() override { Fit(); }
  // Fitted again every frame, since the icon's scale may change at any time.
  void LateUpdate() override { Fit(); }
};

// Shows the comic's pages one after another, on game time.
class ComicPages : public engine::Component {
 public:
  // Seconds between the starts of two neighbouring pages. The fade is shorter, so one page is
  // fully visible before the next begins.
  static constexpr float kPageInterval = 2.6f;
  static constexpr float kFade = 0.6f;
  // In order of appearance. The groups belong to the page objects, and Update uses them unchecked,
  // so none may be null.
  std::vector<engine::ui::CanvasGroup*> pages;

 protected:
  void Update() override {
    elapsed_ += engine::Time::deltaTime();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Page i starts to fade in at 2.6 times i seconds: the fourth, with index 3, starts at 7.8
      // and is opaque at 8.4. Before its turn t is negative and the clamp holds the page at 0;
      // afterwards it stays at 1.
      const float t = (elapsed_ - kPageInterval * static_cast<float>(i)) / kFade;
      pages[i]->set_alpha(std::clamp(t, 0.0f, 1.0f));
    }
  }

 private:
  float elapsed_ = 0;
};

// Writes a small skeleton description as JSON and parses it, giving one animation of the wanted
// length. The name goes into the text unescaped, so it must not contain quotes or backslashes.
std::shared_ptr<const engine::anim::SkeletonData> StorySkeleton(const char* name, float seconds) {
  const std::string text = std::string(R"({"name": ")") + name + R"(", "size": [1080, 1920], "animations": {"animation": {"duration": )" +
                           std::to_string(seconds) + R"(, "motion": "idle"}}})";
  std::string error;
  std::shared_ptr<const engine::anim::SkeletonData> data = engine::anim::SkeletonData::Parse(text, name, &error);
  if (!data) {
    engine::log::Errorf("{}: {}", name, error);
    // If parsing fails, the error is logged and a skeleton with nothing but its name is used, so
    // the caller gets an object and not null.
    data = std::make_shared<engine::anim::SkeletonData>(name);
  }
  return data;
}

// The story animation of a screen: it plays by itself; the screen does not drive it.
engine::anim::SkeletonFigure* StoryFigure(UINode& n, const char* name, float seconds) {
  auto* figure = n.Add<engine::anim::SkeletonFigure>();
  // The name must match the key under "animations" in the text StorySkeleton writes.
  figure->SetStartingAnimation("animation", false);
  figure->SetSkeletonData(StorySkeleton(name, seconds));
  return figure;
}

engine::GameObject* BuildLoading(engine::GameObject* parent) {
  auto root = Build(parent, "UILoading").Stretch().Image().Color(kNight);
  auto* panel = root.Add<UILoading>();
  root.Child("Glow", [](UINode& n) { n.At(0, 380).Size(900, 900).Image().Color({0.16f, 0.2f, 0.36f, 1}).NoRaycast(); })
      .Child("Logo", [](UINode& n) {
        n.At(0, 480).Size(1000, 240).Text("OSTREL", 180).Bold().TextColor(kGold).NoRaycast();
      })
      .Child("Subtitle", [](UINode& n) {
        n.At(0, 300).Size(1000, 100).Text(L::AsLocalization("勇者的远征"), 72).TextColor(kCream).NoRaycast();
      })
      .Child("Bar", [&](UINode& bar) {
        bar.Anchor(0.5f, 0).At(0, 420).Size(860, 56).Image().Color({0.02f, 0.02f, 0.05f, 1})
            .Child("Fill", [&](UINode& f) {
              // The fill is inset by 6 on each side, which leaves the dark bar visible as a frame,
              // and it starts out empty.
              f.Stretch(6, 6, 6, 6).Image().Color(kGold).Filled(engine::ui::Image::FillMethod::Horizontal, 0)
                  .Bind(panel->imgProgress);
            });
      })
      .Child("Tips", [&](UINode& n) {
        n.Anchor(0.5f, 0).At(0, 320).Size(1000, 80).Text(L::AsLocalization("正在加载资源，请稍候……"), 44)
            .TextColor(kCream).NoRaycast().Bind(panel->txtTips);
      })
      .Child("Notice", [](UINode& n) {
        n.Anchor(0.5f, 0).At(0, 120).Size(1000, 120)
            .Text(L::AsLocalization("适度游戏益脑，沉迷游戏伤身"), 36)
            .TextColor({0.6f, 0.62f, 0.72f, 1}).NoRaycast();
      });
  return root.go();
}

engine::GameObject* BuildComic(engine::GameObject* parent) {
  auto root = Build(parent, "UIComic").Stretch().Image().Color({0.04f, 0.04f, 0.05f, 1});
  auto* panel = root.Add<UIComic>();
  // The animation's length comes from UIComic::kShowSeconds, while the pages run on ComicPages'
  // own times; a change to one does not move the other.
  panel->comic = StoryFigure(root, "comic", static_cast<float>(UIComic::kShowSeconds));
  auto* pages = root.Add<ComicPages>();
  root.Child("Title", [](UINode& n) {
    n.Anchor(0.5f, 1).At(0, -110).Size(1000, 120).Text(L::AsLocalization("序章"), 80).Bold().TextColor(kGold).NoRaycast();
  });
  struct Page {
    const char* name;
    Color art;
    std::string caption;
  };
  // The captions are looked up when the comic is built, so they are in the language set at that
  // moment.
  const Page story[] = {
      {"Page1", {0.36f, 0.58f, 0.42f, 1}, L::AsLocalization("很久以前，王国一片祥和。")},
      {"Page2", {0.55f, 0.2f, 0.22f, 1}, L::AsLocalization("一天，魔物从裂隙中涌出。")},
      {"Page3", {0.3f, 0.3f, 0.42f, 1}, L::AsLocalization("城镇接连陷落，英雄们下落不明。")},
      {"Page4", {0.78f, 0.56f, 0.24f, 1}, L::AsLocalization("最后的希望，落在了你的身上……")},
  };
  // Two columns, two rows; each page a picture with its caption under it.
  for (int i = 0; i < 4; ++i) {
    const Page& p = story[i];
    // Even indexes go left, odd ones right, and the first two make the upper row: index 2 lands at
    // -265, -380. Pages of 500 by 700 leave 30 between the columns and 80 between the rows.
    const float x = (i % 2 == 0) ? -265.0f : 265.0f;
    const float y = (i < 2) ? 400.0f : -380.0f;
    root.Child(p.name, [&](UINode& page) {
      // Group(0) supplies the CanvasGroup that is collected below and faded by ComicPages.
      page.At(x, y).Size(500, 700).Image().Color(kCream).Group(0)
          .Child("Art", [&](UINode& art) {
            art.At(0, 70).Size(460, 500).Image().Color(p.art).NoRaycast()
                .Child("Ground", [](UINode& g) {
                  BottomBand(g, 130).Image().Color({0, 0, 0, 0.35f}).NoRaycast();
                })
                .Child("Figure", [&](UINode& f) {
                  // The figure moves 40 to the right from page to page, from -60 on the first to
                  // 60 on the last.
                  f.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-60.0f + 40.0f * static_cast<float>(i), 100).Size(70, 160).Image()
                      .Color({0.1f, 0.08f, 0.1f, 0.9f}).NoRaycast();
                });
          })
          .Child("Caption", [&](UINode& c) {
            c.At(0, -260).Size(460, 150).Text(p.caption, 38).TextColor(kInk).NoRaycast();
          });
      // The order of these additions is the order in which the pages appear.
      pages->pages.push_back(page.Get<engine::ui::CanvasGroup>());
    });
  }
  return root.go();
}

engine::GameObject* BuildOpening(engine::GameObject* parent) {
  auto root = Build(parent, "UIOpening").Stretch().Image().Color({0.1f, 0.14f, 0.3f, 1});
  auto* panel = root.Add<UIOpening>();
  panel->opening = StoryFigure(root, "opening", static_cast<float>(UIOpening::kShowSeconds));
  root.Child("Ground", [](UINode& n) {
        // The band is 620 high, and the hero below is placed at that same height with its pivot at
        // its feet, so it stands on the band's upper edge. Change both together.
        BottomBand(n, 620).Image().Color({0.2f, 0.32f, 0.2f, 1}).NoRaycast();
      })
      .Child("Hero", [](UINode& n) {
        n.Anchor(0.5f, 0).Pivot(0.5f, 0).At(-200, 620).Size(120, 260).Image().Color({0.08f, 0.07f, 0.1f, 1}).NoRaycast()
            .Child("Blade", [](UINode& b) { b.At(90, 40).Size(24, 200).Image().Color({0.8f, 0.82f, 0.9f, 1}).NoRaycast(); });
      })
      .Child("Moon", [](UINode& n) { n.At(260, 560).Size(220, 220).Image().Color({0.95f, 0.93f, 0.8f, 1}).NoRaycast(); })
      .Child("Caption", [](UINode& n) {
        n.At(0, 120).Size(1000, 200).Text(L::AsLocalization("勇者踏上了征途。"), 64).TextColor(kCream).NoRaycast();
      });
  return root.go();
}

engine::GameObject* BuildSplash(engine::GameObject* parent) {
  // The clear root takes the pointer: nothing below is tapped mid-transition.
  auto root = Build(parent, "UISplash").Stretch().Image().Color({0, 0, 0, 0});
  auto* panel = root.Add<UISplash>();
  auto* cover = root.Add<SplashCover>();
  const Color black{0, 0, 0, 1};
  // The icon gets no image here; its size and scale define the hole that SplashCover leaves open.
  root.Child("Icon", [&](UINode& n) { n.Size(240, 240).Scale(UISplash::kOpenScale).Bind(panel->Icon); })
      .Child("Top", [&](UINode& n) {
        // Each band is pinned by anchor and pivot to its own edge of the screen, so changing its
        // size in Fit makes it grow or shrink towards the middle.
        n.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->top);
      })
      .Child("Bottom", [&](UINode& n) {
        n.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->bottom);
      })
      .Child("Left", [&](UINode& n) {
        n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->left);
      })
      .Child("Right", [&](UINode& n) {
        n.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0).Image().Color(black).NoRaycast().Bind(cover->right);
      });
  // Copied only after the Icon child has been built, because Bind fills in panel->Icon during that
  // call.
  cover->icon = panel->Icon;
  return root.go();
}

engine::GameObject* BuildFiveStar(engine::GameObject* parent) {
  auto root = Build(parent, "UIFiveStar").Stretch();
  auto* panel = root.Add<UIFiveStar>();
  // The mask starts fully transparent and is bound to the panel, so its colour can be changed
  // later.
  root.Child("Mask", [&](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0}).Bind(panel->Mask); })
      .Child("Bg", [&](UINode& bg) {
        bg.Size(920, 1000).Image().Color(kCream).Bind(panel->Bg)
            .Child("Title", [](UINode& n) {
              n.At(0, 380).Size(800, 110).Text(L::AsLocalization("喜欢这个游戏吗？"), 68).Bold().TextColor(kInk);
            })
            .Child("Stars", [](UINode& row) {
              row.At(0, 170).Size(800, 150).HLayout(36).KeepChildSizes();
              for (int i = 0; i < 5; ++i)
                row.Child("Star" + std::to_string(i + 1), [](UINode& s) {
                  s.Size(110, 110).Image().Color(kGold).NoRaycast();
                  // Turned by 45 degrees, the plain square shows as a diamond.
                  s.rect()->set_localEulerAngles({0, 0, 45});
                });
            })
            .Child("Des", [](UINode& n) {
              n.At(0, -40).Size(780, 200).Text(L::AsLocalization("给我们五星好评，支持我们做得更好！"), 48).TextColor(kInk);
            })
            .Child("btnNo", [&](UINode& b) {
              // This button and btnYes are only bound to the panel; unlike btnClose, they get no
              // click action in the template.
              b.At(-210, -330).Size(360, 130).Button().Color({0.55f, 0.55f, 0.58f, 1}).Bind(panel->btnNo)
                  .Child("Label", [](UINode& l) {
                    l.Stretch().Text(L::AsLocalization("残忍拒绝"), 50).NoRaycast().TextColor(Color::White());
                  });
            })
            .Child("btnYes", [&](UINode& b) {
              b.At(210, -330).Size(360, 130).Button().Color({0.9f, 0.55f, 0.15f, 1}).Bind(panel->btnYes)
                  .Child("Label", [](UINode& l) {
                    l.Stretch().Text(L::AsLocalization("五星好评"), 50).NoRaycast().TextColor(Color::White());
                  });
            })
            // Its action lives in the template: it only closes the prompt.
            .Child("btnClose", [&](UINode& b) {
              b.Anchor(1, 1).At(-60, -60).Size(96, 96).Button().Color({0.75f, 0.3f, 0.25f, 1}).Bind(panel->btnClose)
                  .OnClick([panel] { GameEntry::UI()->CloseUI(panel); })
                  .Child("Label", [](UINode& l) { l.Stretch().Text("X", 56).Bold().NoRaycast().TextColor(Color::White()); });
            });
      });
  return root.go();
}

}  // namespace

// Stores each builder under its panel's Name and builds nothing yet. The key must be the panel's
// own Name, so it is taken from the class and not typed again.
void RegisterStartScreens() {
  engine::Templates::Register(std::string(UILoading::Name), &BuildLoading);
  engine::Templates::Register(std::string(UIComic::Name), &BuildComic);
  engine::Templates::Register(std::string(UIOpening::Name), &BuildOpening);
  engine::Templates::Register(std::string(UISplash::Name), &BuildSplash);
  engine::Templates::Register(std::string(UIFiveStar::Name), &BuildFiveStar);
}

}  // namespace Ostrel
