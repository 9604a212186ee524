// The panel gallery: every listed panel of the game, opened the way its list
// says, played until it settles and drawn off-screen at three screen sizes
// in Chinese and in English. A panel fails when it goes away by itself, when
// a text does not fit its box or when something it draws lies off the
// screen (what a mask clips away is not drawn), and on what a player would
// see wrong (gallery_checks.h): a picture of nearly one colour, texts over
// their frame or each other, words broken inside, faint texts, internal
// names; in English, a Chinese glyph on the home, the tabs and the pop-ups
// of the core, data, battle and run panels. The pictures stay in
// <build>/gallery/<language>/<size>/ for a person to look at.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/localization/localization_manager.h"
#include "data/data_manager.h"
#include "data/game_system_data.h"
#include "core/ui/panel_list.h"
#include "core/widgets/my_text.h"
#include "engine/render/platform.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_renderer.h"
#include "flow/flow_panels.h"
#include "gallery_checks.h"
#include "offscreen_fixture.h"
#include "support/png.h"

namespace flowtest {
namespace {

struct GalleryCase {
  const char* language;  // folder name
  SystemLanguage id;
  int width, height;
};

#ifndef OSTREL_SANITIZED
const GalleryCase kCases[] = {
    {"zh", SystemLanguage::Chinese, 540, 960},   {"zh", SystemLanguage::Chinese, 720, 1280},
    {"zh", SystemLanguage::Chinese, 1080, 2340}, {"en", SystemLanguage::English, 540, 960},
    {"en", SystemLanguage::English, 720, 1280},  {"en", SystemLanguage::English, 1080, 2340},
};
#else
// Under the sanitizers the drawing code is what is checked, not the layout
// at every size: one size in both languages.
const GalleryCase kCases[] = {
    {"zh", SystemLanguage::Chinese, 540, 960},
    {"en", SystemLanguage::English, 540, 960},
};
#endif

void PrintTo(const GalleryCase& c, std::ostream* os) { *os << c.language << " " << c.width << "x" << c.height; }

std::string CaseName(const ::testing::TestParamInfo<GalleryCase>& info) {
  return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

// Visible through its colour and every group above it.
bool Visible(const engine::ui::Graphic* g) {
  // A toggle's graphic that is off is faded out, not hidden.
  return g->color().a * g->crossAlpha() > 0.01f && engine::ui::GroupStateOf(g->gameObject()).alpha > 0.01f;
}

std::string Describe(const engine::GameObject* go, const engine::GameObject* panel) {
  std::string path = go->name();
  for (const engine::GameObject* p = go->parent(); p && p != panel; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// A text that shows less than all of its characters in its box.
std::vector<std::string> OverflowingTexts(engine::GameObject* panel) {
  std::vector<std::string> found;
  for (engine::ui::Text* t : panel->GetComponentsInChildren<engine::ui::Text>(false)) {
    if (t->text().empty() || !Visible(t)) continue;
    const engine::Vec2 size = t->transform()->rect().size();
    auto* mine = dynamic_cast<MyText*>(t);
    const engine::text::TextLayout& layout = mine ? mine->UseFitSettings() : t->GetLayout();
    if (!MyText::AllVisible(layout, size))
      found.push_back(Describe(t->gameObject(), panel) + " \"" + t->text() + "\" in " +
                      std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
  }
  return found;
}

struct Box {
  float minX, minY, maxX, maxY;
  bool Empty() const { return minX >= maxX || minY >= maxY; }
};

Box WorldBox(engine::RectTransform* t) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const engine::Vec3& c : t->GetWorldCorners()) {
    b.minX = std::min(b.minX, c.x);
    b.minY = std::min(b.minY, c.y);
    b.maxX = std::max(b.maxX, c.x);
    b.maxY = std::max(b.maxY, c.y);
  }
  return b;
}

// The part of a graphic that the masks around it let through (a list
// scrolled beyond its viewport draws nothing there).
Box DrawnBox(engine::ui::Graphic* g) {
  Box b = WorldBox(g->transform());
  for (engine::GameObject* p = g->gameObject()->parent(); p; p = p->parent()) {
    if (!p->GetComponent<engine::ui::RectMask2D>() && !p->GetComponent<engine::ui::Mask>()) continue;
    const Box m = WorldBox(p->transform());
    b = {std::max(b.minX, m.minX), std::max(b.minY, m.minY), std::min(b.maxX, m.maxX), std::min(b.maxY, m.maxY)};
  }
  return b;
}

// A drawn widget with a corner off the canvas (in root canvas units).
std::vector<std::string> OffScreenWidgets(engine::GameObject* panel, engine::Vec2 canvas) {
  constexpr float kSlack = 1;
  std::vector<std::string> found;
  for (engine::ui::Graphic* g : panel->GetComponentsInChildren<engine::ui::Graphic>(false)) {
    if (!Visible(g)) continue;
    const Box b = DrawnBox(g);
    if (b.Empty()) continue;
    const engine::Vec2 corners[] = {{b.minX, b.minY}, {b.maxX, b.maxY}};
    for (const engine::Vec2& c : corners) {
      if (c.x < -kSlack || c.y < -kSlack || c.x > canvas.x + kSlack || c.y > canvas.y + kSlack) {
        found.push_back(Describe(g->gameObject(), panel) + " reaches (" + std::to_string(static_cast<int>(c.x)) + ", " +
                        std::to_string(static_cast<int>(c.y)) + ")");
        break;
      }
    }
  }
  return found;
}

class PanelGalleryTest : public OffscreenFlowFixture, public ::testing::WithParamInterface<GalleryCase> {
 protected:
  void BeforeBoot() override { SeedReturningPlayer(); }
  engine::render::PlatformOptions Options() const override {
    engine::render::PlatformOptions opt = OffscreenFlowFixture::Options();
    opt.width = GetParam().width;
    opt.height = GetParam().height;
    return opt;
  }
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    if (HasFatalFailure()) return;
    ReachHome();
    // Every system open from the start: a panel that unlocks one (the
    // settlement) would otherwise queue its announcement over later pictures.
    for (int id = 1; id <= IdCount<GameSystemID>(); ++id)
      if (GameSystemData* row = GameEntry::Data()->GetGameSystemData(static_cast<GameSystemID>(id)))
        row->SetIsUnlock(true);
    // The day's offers shown already: a panel that asks for them (a chest
    // draw) would otherwise put them over the home screen's picture.
    for (int id = 1; id <= IdCount<GradientPanelID>(); ++id)
      Store()->SetBool(GameManager::GradientAutoKey(static_cast<GradientPanelID>(id)), true);
    GameEntry::Localization()->ChangeLanguage(GetParam().id);
    UI()->CloseAllUI();
    StepFrames(1);
    folder_ = std::filesystem::current_path() / "gallery" / GetParam().language /
              (std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
    std::filesystem::create_directories(folder_);
  }
  std::filesystem::path folder_;
};

// Faults of the panels as they were when the checks came, each "<check>
// <subsystem>/<panel> <widget path>", one a line: they are to be mended and
// taken off the list, and no panel may add one.
std::set<std::string> KnownFaults() {
  std::set<std::string> known;
  std::ifstream in(std::filesystem::path(OSTREL_SOURCE_ASSETS).parent_path() / "tests/flow/gallery_known_faults.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') known.insert(line);
  return known;
}

// Where the English game must show no Chinese: the panels of these
// subsystems, and the home and tab screens.
bool MustBeEnglish(const PanelEntry& entry) {
  for (std::string_view s : {"core", "data", "battle", "run"})
    if (entry.subsystem == s) return true;
  for (std::string_view n : {"UIHome", "UIShop", "UIEquip", "UITalent", "UITreasureChests"})
    if (entry.name == n) return true;
  return false;
}

// Panels that draw nothing on purpose: the guide's clear mask only keeps
// taps from the screens below.
bool DrawsNothing(const PanelEntry& entry) { return entry.name == "UIGuideMask"; }

TEST_P(PanelGalleryTest, EveryPanelFitsTheScreenAndItsTexts) {
  const gallery::InternalNames internal;
  const bool english = GetParam().id == SystemLanguage::English;
  const std::set<std::string> known = KnownFaults();
  int knownSeen = 0;
  for (PanelList list : GamePanelLists()) {
    for (const PanelEntry& entry : list) {
      SCOPED_TRACE(std::string(entry.subsystem) + "/" + std::string(entry.name));
      UIBase* opened = entry.open();
      ASSERT_NE(opened, nullptr);
      engine::Weak<UIBase> panel(opened);
      StepSeconds(entry.settle);
      ASSERT_TRUE(panel) << "went away by itself before it settled";
      platform_.Present(engine::ui::UIRenderer::Get().Build());
      const auto file = folder_ / (std::string(entry.subsystem) + "_" + std::string(entry.name) + ".png");
      EXPECT_TRUE(platform_.SaveScreenshot(file.string()));

      const engine::Vec2 canvas = engine::ui::Canvas::Primary()->canvasSize();
      for (const std::string& t : OverflowingTexts(panel->gameObject())) ADD_FAILURE() << "text overflows: " << t;
      for (const std::string& w : OffScreenWidgets(panel->gameObject(), canvas)) ADD_FAILURE() << "off screen: " << w;
      const testsupport::Png png(file.string());
      ASSERT_TRUE(png.ok());
      const std::string where = std::string(entry.subsystem) + "/" + std::string(entry.name);
      // A fault of the known list is reported, not failed; any other fails.
      auto report = [&](const char* kind, const std::vector<std::string>& found) {
        for (const std::string& f : found) {
          if (known.count(std::string(kind) + " " + where + " " + f.substr(0, f.find(' ')))) {
            ++knownSeen;
            std::cout << "known " << kind << " " << where << ": " << f << "\n";
          } else {
            ADD_FAILURE() << kind << ": " << f;
          }
        }
      };
      if (!DrawsNothing(entry) && gallery::NearlyOneColour(png, viewport_, panel->gameObject()))
        report("blank", {"picture"});
      report("crosses", gallery::CrossingTexts(panel->gameObject()));
      report("broken", gallery::BrokenWords(panel->gameObject()));
      report("faint", gallery::FaintTexts(panel->gameObject(), png, viewport_));
      report("internal", gallery::ShownInternalNames(panel->gameObject(), internal));
      if (english && MustBeEnglish(entry)) report("chinese", gallery::ChineseGlyphs(panel->gameObject()));

      UI()->CloseAllUI();
      StepFrames(1);
      ASSERT_FALSE(panel) << "still there after closing";
    }
  }
  if (knownSeen > 0) std::cout << knownSeen << " known faults seen (gallery_known_faults.txt)\n";
}

INSTANTIATE_TEST_SUITE_P(Gallery, PanelGalleryTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace flowtest
