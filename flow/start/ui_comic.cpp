/*
 * Builds and runs a timed four-page story. BuildTemplate lays out the pages at zero opacity and
 * hands their canvas groups to ComicPages, which fades them in on its own clock. Separately,
 * OnInit starts the Play routine, which waits out kShowSeconds and then swaps this panel for
 * UIOpening under a splash. The two clocks share no state, so the page timings must fit within the
 * show time.
 */
#include "flow/start/ui_comic.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "engine/app/app.h"
#include "engine/ui/canvas.h"
#include "engine/anim/skeleton_figure.h"
#include "flow/start/start_widgets.h"
#include "flow/start/ui_opening.h"
#include "core/ui/ui_splash.h"

namespace Ostrel {

namespace {

// Shows the comic's pages one after another, on game time.
class ComicPages : public engine::Component {
 public:
  // Counted from the start of one fade to the start of the next: four pages begin at 0, 2.6, 5.2
  // and 7.8 seconds. The last is fully visible at 8.4, which leaves 3.6 of the twelve seconds to
  // read it.
  static constexpr float kPageInterval = 2.6f;
  static constexpr float kFade = 0.6f;
  std::vector<engine::ui::CanvasGroup*> pages;

 protected:
  void Update() override {
    elapsed_ += engine::Time::deltaTime();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Negative before a page's turn and above 1 after its fade, hence the clamp. At 2.9 seconds
      // the second page gives (2.9 - 2.6) / 0.6 = 0.5.
      const float t = (elapsed_ - kPageInterval * static_cast<float>(i)) / kFade;
      pages[i]->set_alpha(std::clamp(t, 0.0f, 1.0f));
    }
  }

 private:
  float elapsed_ = 0;
};

}  // namespace

engine::GameObject* UIComic::BuildTemplate(engine::GameObject* parent) {
  using namespace StartWidgets;
  using engine::Color;
  auto root = Build(parent, "UIComic").Stretch().Image().Color({0.04f, 0.04f, 0.05f, 1});
  auto* panel = root.Add<UIComic>();
  StoryFigure(root, "comic", static_cast<float>(UIComic::kShowSeconds));
  root.Bind(panel->comic);
  auto* pages = root.Add<ComicPages>();
  root.Child("Title", [](UINode& n) {
    n.Anchor(0.5f, 1).At(0, -110).Size(1000, 120).LocText("序章", 80).Bold().TextColor(kGold).NoRaycast();
  });
  struct Page {
    const char* name;
    Color art;
    std::string_view captionKey;
  };
  const Page story[] = {
      {"Page1", {0.36f, 0.58f, 0.42f, 1}, LocKey("很久以前，王国一片祥和。")},
      {"Page2", {0.55f, 0.2f, 0.22f, 1}, LocKey("一天，魔物从裂隙中涌出。")},
      {"Page3", {0.3f, 0.3f, 0.42f, 1}, LocKey("城镇接连陷落，英雄们下落不明。")},
      {"Page4", {0.78f, 0.56f, 0.24f, 1}, LocKey("最后的希望，落在了你的身上……")},
  };
  // Two columns, two rows; each page a picture with its caption under it.
  for (int i = 0; i < 4; ++i) {
    const Page& p = story[i];
    // Even indices go left and odd ones right; the first two form the upper row. Positions 530
    // apart leave 30 between pages 500 wide.
    const float x = (i % 2 == 0) ? -265.0f : 265.0f;
    const float y = (i < 2) ? 400.0f : -380.0f;
    root.Child(p.name, [&](UINode& page) {
      page.At(x, y)
          .Size(500, 700)
          .Image()
          .Color(kCream)
          .Group(0)
          .Child("Art",
                 [&](UINode& art) {
                   art.At(0, 70)
                       .Size(460, 500)
                       .Image()
                       .Color(p.art)
                       .NoRaycast()
                       .Child("Ground",
                              [](UINode& g) {
                                BottomBand(g, 130).Image().Color({0, 0, 0, 0.35f}).NoRaycast();
                              })
                       .Child("Figure", [&](UINode& f) {
                         // The figure moves along with the story: x is -60, -20, 20, then 60.
                         f.Anchor(0.5f, 0)
                             .Pivot(0.5f, 0)
                             .At(-60.0f + 40.0f * static_cast<float>(i), 100)
                             .Size(70, 160)
                             .Image()
                             .Color({0.1f, 0.08f, 0.1f, 0.9f})
                             .NoRaycast();
                       });
                 })
          .Child("Caption", [&](UINode& c) {
            c.At(0, -260).Size(460, 150).LocText(p.captionKey, 38).TextColor(kInk).NoRaycast();
          });
      // Push order is fade order, since ComicPages delays a page by its index.
      pages->pages.push_back(page.Get<engine::ui::CanvasGroup>());
    });
  }
  return root.go();
}

void UIComic::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The story covers the whole screen, the bars included.
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->EnterNewFullUI();
  GameEntry::Audio()->PlayMusic(kMusic, true);
  engine::StartRoutine(this, Play());
}

engine::Routine UIComic::Play() {
  co_await engine::WaitSeconds(kShowSeconds);
  // The lambda captures nothing, so it does not depend on this panel, which it closes itself.
  ShowSplash([] {
    UIManager* ui = GameEntry::UI();
    ui->CloseUI<UIComic>();
    ui->OpenUI<UIOpening>(UILevel::PopUI);
  });
}

void UIComic::OnClose() {
  UIBaseOf::OnClose();
  // Pairs with EnterNewFullUI in OnInit; the two calls must stay balanced.
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
}

}  // namespace Ostrel
