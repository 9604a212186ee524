// The gallery's checks each catch their fault: a small panel drawn clean
// passes every check, and the same panel with one deliberate break fails
// the check for that break (and says which widget).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/ui/ui_root.h"
#include "core/widgets/my_text.h"
#include "engine/scene/scene.h"
#include "gallery_checks.h"
#include "offscreen_fixture.h"

namespace flowtest {
namespace {

using gallery::InternalNames;

// The clean panel is built from these three colours. The BlankScreen row reuses kBackdrop for its
// cover, and the Faint rows are judged against kCard.
constexpr engine::Color kBackdrop{0.1f, 0.13f, 0.24f, 1};
constexpr engine::Color kCard{0.22f, 0.26f, 0.42f, 1};
constexpr engine::Color kLight{0.95f, 0.95f, 0.97f, 1};

// One deliberate fault paired with the single check that has to report it. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct Break {
  const char* name;
  // Adds the break to the card.
  std::function<void(UINode& card)> add;
  // The check that must catch it, on the panel and its picture.
  enum Check { Blank, Crossing, BrokenWord, Faint, Internal, Chinese } check;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failing parameter would show as raw bytes.
void PrintTo(const Break& b, std::ostream* os) { *os << b.name; }

class GalleryChecksTest : public OffscreenFlowFixture {
 protected:
  void SetUp() override {
    OffscreenFlowFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so this stops the code below
    // from using a game that did not come up.
    if (HasFatalFailure()) return;
    UI()->CloseAllUI();
    StepFrames(1);
  }
  void TearDown() override {
    // The panel goes while the scene still stands, before the base fixture tears down. It is null
    // if the test never got as far as Panel().
    if (panel_) engine::Scene::DestroyImmediate(panel_);
    OffscreenFlowFixture::TearDown();
  }

  // A screen with a backdrop, a coloured strip and a card with its title.
  UINode Panel() {
    auto root = Build(UI()->GetUIRoot()->Container(UILevel::CanvasPanel)->gameObject(), "ChecksPanel").Stretch();
    root.Image().Color(kBackdrop);
    // The strip hangs from the top edge and gives the clean picture a strong colour beside the
    // navy ones.
    root.Child("Strip", [](UINode& s) {
      s.Anchor(0.5f, 1).At(0, -200).Size(1000, 160).Image().Color({0.9f, 0.6f, 0.2f, 1});
    });
    // Run and TearDown reach the panel only through this pointer, so Panel() has to come before
    // Run().
    panel_ = root.go();
    return root;
  }
  UINode Card(UINode& root) {
    // An empty node to be filled inside the callback. The capture by reference works because Child
    // runs the callback before this function reads the node.
    UINode card(nullptr);
    root.Child("Card", [&](UINode& c) {
      c.At(0, 0).Size(800, 600).Image().Color(kCard);
      c.Child("Title", [](UINode& t) { t.At(0, 200).Size(700, 100).Text("Traveler", 60).TextColor(kLight); });
      card = c;
    });
    return card;
  }

  // Draws the panel, saves its picture and returns what the one chosen check found; an empty list
  // means the panel passed.
  std::vector<std::string> Run(Break::Check check) {
    StepFrames(2);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test is named like "IsCaught/BlankScreen", and the slash would read as a
    // folder in the picture's path; it becomes "IsCaught_BlankScreen".
    std::replace(name.begin(), name.end(), '/', '_');
    const testsupport::Png png = Picture("gallery_checks_" + name);
    EXPECT_TRUE(png.ok());
    std::vector<std::string> found;
    switch (check) {
      case Break::Blank:
        // This check answers yes or no, so its yes is turned into a one-entry list to match the
        // others.
        if (gallery::NearlyOneColour(png)) found.push_back("blank");
        break;
      case Break::Crossing: found = gallery::CrossingTexts(panel_); break;
      case Break::BrokenWord: found = gallery::BrokenWords(panel_); break;
      case Break::Faint: found = gallery::FaintTexts(panel_, png, viewport_); break;
      case Break::Internal: found = gallery::ShownInternalNames(panel_, InternalNames()); break;
      case Break::Chinese: found = gallery::ChineseGlyphs(panel_); break;
    }
    return found;
  }

  engine::GameObject* panel_ = nullptr;
};

// The control for the break tests: a check that reported a fault on everything would pass all of
// those and fail here.
TEST_F(GalleryChecksTest, ACleanCardPassesEveryCheck) {
  UINode root = Panel();
  UINode card = Card(root);
  card.Child("Body", [](UINode& t) {
    t.At(0, -60).Size(700, 300).Text("Attributes of the Sky-Splitter Axe", 44).BestFit(20, 44).TextColor(kLight);
  });
  for (Break::Check c :
       {Break::Blank, Break::Crossing, Break::BrokenWord, Break::Faint, Break::Internal, Break::Chinese})
    EXPECT_EQ(Run(c), std::vector<std::string>{}) << "check " << c;
}

class GalleryBreakTest : public GalleryChecksTest, public ::testing::WithParamInterface<Break> {};

TEST_P(GalleryBreakTest, IsCaught) {
  UINode root = Panel();
  UINode card = Card(root);
  GetParam().add(card);
  // Only the row's own check runs, so a break that would also trip another check does no harm.
  const std::vector<std::string> found = Run(GetParam().check);
  EXPECT_FALSE(found.empty()) << "the break passes its check";
  for (const std::string& f : found) std::cout << "  caught: " << f << "\n";
}

const Break kBreaks[] = {
    {"BlankScreen",
     [](UINode& card) {
       // A screen-filling plate over everything: one colour.
       engine::GameObject* root = card.go()->parent();
       // Built on the card's parent, after the strip and the card, so it stretches over the whole
       // panel and is drawn last. As a child of the card it would cover the card alone.
       Build(root, "Cover").Stretch().Image().Color(kBackdrop);
     },
     Break::Blank},
    {"TextOverTheCardEdge",
     [](UINode& card) {
       // The card is 800 wide, so its right edge lies 400 from its centre. The badge is 300 wide
       // around 380 and runs from 230 to 530, across that edge.
       card.Child("Badge", [](UINode& t) { t.At(380, 0).Size(300, 80).Text("Lucky +5", 44).TextColor(kLight); });
     },
     Break::Crossing},
    {"TextOverText",
     [](UINode& card) {
       // Shares the title's centre at (0, 200), and its 300 by 80 box lies inside the title's 700
       // by 100.
       card.Child("Luck", [](UINode& t) { t.At(0, 200).Size(300, 80).Text("Luck", 44).TextColor(kLight); });
     },
     Break::Crossing},
    {"WordBrokenWithoutBestFit",
     [](UINode& card) {
       // Ten letters in a 200-wide box leave 20 units each, too few at size 48, and no BestFit is
       // set to shrink them.
       card.Child("Tab", [](UINode& t) { t.At(0, -100).Size(200, 200).Text("Attributes", 48).TextColor(kLight); });
     },
     Break::BrokenWord},
    {"DarkGreyOnNavy",
     [](UINode& card) {
       card.Child("Hp", [](UINode& t) {
         // Against kCard the channels differ by only 0.03, 0.01 and 0.12.
         t.At(0, -100).Size(400, 80).Text("85%", 44).TextColor({0.25f, 0.25f, 0.3f, 1});
       });
     },
     Break::Faint},
    {"PurpleOnNavy",
     [](UINode& card) {
       card.Child("Max", [](UINode& t) {
         // The hue differs from the card's, but the brightness hardly does: weighted for
         // luminance, both come to about 0.26. A check on colour difference alone could let this
         // through.
         t.At(0, -100).Size(400, 80).Text("Fury", 44).TextColor({0.35f, 0.2f, 0.55f, 1});
       });
     },
     Break::Faint},
    {"ClassNameAsText",
     [](UINode& card) {
       card.Child("Fx", [](UINode& t) { t.At(0, -100).Size(600, 80).Text("UISkeletonVFX", 44).TextColor(kLight); });
     },
     Break::Internal},
    {"PlaceholderOfASpriteName",
     [](UINode& card) {
       // No text is set here; the fault is the image's name itself showing up on the panel.
       card.Child("Icon", [](UINode& i) { i.At(0, -120).Size(200, 200).Image("Skeleton_UIMonsterVFX"); });
     },
     Break::Internal},
    {"ChineseText",
     [](UINode& card) {
       card.Child("Tag", [](UINode& t) { t.At(0, -100).Size(300, 80).Text("活动", 44).TextColor(kLight); });
     },
     Break::Chinese},
};

std::string BreakName(const ::testing::TestParamInfo<Break>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Breaks, GalleryBreakTest, ::testing::ValuesIn(kBreaks), BreakName);

}  // namespace
}  // namespace flowtest
