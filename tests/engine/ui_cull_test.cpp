// Graphics wholly outside the masks around them are neither drawn nor hit;
// everything that shows, even in part or by overflowing its rectangle, is.
#include <set>
#include <string>
#include <vector>

#include "tests/engine/ui_fixture.h"

namespace uitest {
namespace {

// A 400 x 400 view at the canvas centre over a list of 20 rows of 100, each
// row an image with a label; the view shows four rows at a time.
struct List {
  GameObject* view;
  RectTransform* content;
  std::vector<GameObject*> rows;
  std::vector<Text*> labels;
};

List MakeList(GameObject* root, bool graphicMask) {
  List l;
  l.view = UiFixture::Box("view", root, {540, 960}, {400, 400});
  if (graphicMask) {
    UiFixture::AddImage(l.view);
    l.view->AddComponent<Mask>()->set_showMaskGraphic(false);
  } else {
    l.view->AddComponent<RectMask2D>();
  }
  GameObject* content = GameObject::Create("content", l.view);
  content->transform()->Place({0.5f, 1}, {0, 0}, {400, 2000}, {0.5f, 1});
  l.content = content->transform();
  for (int i = 0; i < 20; ++i) {
    GameObject* row = GameObject::Create("row" + std::to_string(i), content);
    row->transform()->Place({0.5f, 1}, {0, -100.0f * i}, {400, 100}, {0.5f, 1});
    UiFixture::AddImage(row);
    GameObject* label = GameObject::Create("label", row);
    label->transform()->Stretch();
    Text* t = label->AddComponent<Text>();
    t->set_text("row " + std::to_string(i));
    l.rows.push_back(row);
    l.labels.push_back(t);
  }
  return l;
}

// The graphics of the draw list and the rows they belong to.
std::set<std::string> DrawnRows() {
  std::set<std::string> rows;
  const gfx::DrawList& list = UIRenderer::Get().Build();
  for (const gfx::DrawCmd& c : list.cmds)
    if (c.kind == gfx::DrawCmd::Kind::Text) rows.insert(list.runs[c.run].text);
  return rows;
}

std::set<std::string> Rows(int from, int to) {
  std::set<std::string> s;
  for (int i = from; i <= to; ++i) s.insert("row " + std::to_string(i));
  return s;
}

class UiCulling : public UiFixture, public ::testing::WithParamInterface<bool> {};
class UiCull : public UiFixture {};

TEST_P(UiCulling, OnlyRowsInsideTheViewAreDrawnAndTheyFollowTheScroll) {
  List l = MakeList(root, GetParam());
  Frame();
  EXPECT_EQ(DrawnRows(), Rows(0, 4)) << "row 4 touches the bottom edge";
  // Half a row down: rows 0..4 show, 0 and 4 in part.
  l.content->set_anchoredPosition({0, 50});
  EXPECT_EQ(DrawnRows(), Rows(0, 4));
  l.content->set_anchoredPosition({0, 1230});
  EXPECT_EQ(DrawnRows(), Rows(12, 16));
  // Scrolled out entirely, and the view moved onto a new place.
  l.content->set_anchoredPosition({0, 5000});
  EXPECT_TRUE(DrawnRows().empty());
  l.content->set_anchoredPosition({0, 0});
  l.view->transform()->set_anchoredPosition({540, 1400});
  l.view->transform()->set_localScale({0.5f, 0.5f, 1});
  EXPECT_EQ(DrawnRows(), Rows(0, 4));
}

TEST_P(UiCulling, ClicksReachVisibleRowsAndNeverOnesScrolledOut) {
  List l = MakeList(root, GetParam());
  std::vector<int> clicks;
  for (int i = 0; i < 20; ++i)
    l.rows[static_cast<size_t>(i)]->AddComponent<Button>()->onClick().AddListener(
        [&clicks, i] { clicks.push_back(i); });
  Frame();
  Tap({540, 1110});  // 50 below the view's top: row 0
  Tap({540, 720});   // below the view, on the hidden part of row 4
  l.content->set_anchoredPosition({0, 300});
  Frame();
  Tap({540, 1110});  // now row 3
  Tap({540, 1210});  // above the view, on the hidden part of row 2
  EXPECT_EQ(clicks, (std::vector<int>{0, 3}));
}

INSTANTIATE_TEST_SUITE_P(Masks, UiCulling, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Mask" : "RectMask2D"; });

TEST_F(UiCull, OverflowingTextShowsWhereItReachesIntoTheView) {
  List l = MakeList(root, false);
  // A label just below the view whose text overflows upwards into it.
  GameObject* below = Box("below", l.view, {0, 0}, {400, 40});
  below->transform()->Place({0.5f, 0}, {0, -45}, {400, 40}, {0.5f, 1});
  Text* tall = below->AddComponent<Text>();
  tall->set_verticalOverflow(Text::VerticalWrap::Overflow);
  tall->set_alignment(TextAnchor::LowerCenter);
  tall->set_fontSize(30);
  tall->set_text("a\nb\nc\nreaches");
  Frame();
  const std::set<std::string> drawn = DrawnRows();
  EXPECT_TRUE(drawn.count("a") || drawn.count("b")) << "its upper lines lie inside the view";
}

TEST_F(UiCull, NestedMasksCullAgainstWhatBothLetThroughAndNoMaskCullsNothing) {
  GameObject* outer = Box("outer", root, {540, 960}, {400, 400});
  outer->AddComponent<RectMask2D>();
  // An inner mask half outside the outer one, with one row in each half.
  GameObject* inner = Child("inner", outer, {200, 0}, {400, 100});
  inner->AddComponent<RectMask2D>();
  for (const auto& [name, x] : {std::pair{"in both", -100.0f}, std::pair{"inner only", 100.0f}}) {
    GameObject* go = Child(name, inner, {x, 0}, {150, 50});
    go->AddComponent<Text>()->set_text(name);
  }
  // Off the screen but under no mask: kept (nothing says it cannot show).
  GameObject* off = Box("off", root, {-500, -500}, {100, 100});
  off->AddComponent<Text>()->set_text("off");
  Frame();
  EXPECT_EQ(DrawnRows(), (std::set<std::string>{"in both", "off"}));
}

}  // namespace
}  // namespace uitest
