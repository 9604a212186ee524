/*
 * Checks where layout groups, grids and size fitters place and size their children, using small
 * scenes whose results can be worked out by hand. The tests build a parent and children on the
 * fixture's canvas, let a frame or a forced rebuild run the layout, and then read the rectangles
 * back. The group and grid tests compare a list of children with places measured from the parent's
 * top-left corner, while the later tests check single heights, widths and offsets. Rectangles must
 * be read after the layout has run, since many children start at a placeholder size of 10 by 10.
 */
#include <functional>
#include <vector>

#include "tests/engine/ui_fixture.h"

namespace uitest {
namespace {

// A child's place in its parent: from the parent's top-left corner, y down.
struct Place {
  float left, top, width, height;
};

// Subtracts the top-left world corners (index 1). World y grows upwards, so the vertical distance
// is parent minus child: a parent top at 1060 and a child top at 1055 give 5. Width and height
// come from the local rectangle, so the four numbers fit together as long as nothing is scaled or
// rotated.
Place PlaceIn(const RectTransform* child, const RectTransform* parent) {
  Vec3 c = child->GetWorldCorners()[1], p = parent->GetWorldCorners()[1];
  Rect r = child->rect();
  return {c.x - p.x, p.y - c.y, r.width, r.height};
}

void ExpectPlaces(const std::vector<GameObject*>& kids, const RectTransform* parent, const std::vector<Place>& want,
                  const char* name) {
  // The sizes must agree before the loop indexes both lists. A failed ASSERT returns from this
  // helper alone, so the calling test carries on with its remaining checks.
  ASSERT_EQ(kids.size(), want.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    Place got = PlaceIn(kids[i]->transform(), parent);
    EXPECT_NEAR(got.left, want[i].left, 0.01f) << name << " child " << i;
    EXPECT_NEAR(got.top, want[i].top, 0.01f) << name << " child " << i;
    EXPECT_NEAR(got.width, want[i].width, 0.01f) << name << " child " << i;
    EXPECT_NEAR(got.height, want[i].height, 0.01f) << name << " child " << i;
  }
}

// One group setup and the places its three children should end up in. The expected numbers follow
// from the sizes the test gives them: 100x40, 150x60 and 50x80.
struct GroupCase {
  const char* name;
  bool vertical;
  Vec2 parentSize;
  // Filled in the order left, right, top, bottom: {10, 10, 5, 5} puts the first child of
  // h_preferred at left 10, top 5.
  RectOffset padding;
  // May be negative, which makes the children overlap.
  float spacing;
  TextAnchor alignment;
  // control drives both the width and the height switch, so no case controls one axis alone. The
  // expand flags are set separately.
  bool control, expandWidth, expandHeight;
  // In the order the children are created, without the ignored one.
  std::vector<Place> expected;
};

class UiLayoutGroups : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UiLayoutGroups, PlaceChildrenAsConfigured) {
  const GroupCase& c = GetParam();
  GameObject* parent = Box("group", root, {540, 960}, c.parentSize);
  // The shared base class lets one block of setters serve both directions.
  HorizontalOrVerticalLayoutGroup* g = nullptr;
  if (c.vertical) g = parent->AddComponent<VerticalLayoutGroup>();
  else g = parent->AddComponent<HorizontalLayoutGroup>();
  g->set_padding(c.padding);
  g->set_spacing(c.spacing);
  g->set_childAlignment(c.alignment);
  g->set_childControlWidth(c.control);
  g->set_childControlHeight(c.control);
  g->set_childForceExpandWidth(c.expandWidth);
  g->set_childForceExpandHeight(c.expandHeight);
  // Used both as the rectangle and as the preferred size, so cases with control off, which keep
  // the children's own rectangles, work from the same numbers as cases with control on.
  const Vec2 sizes[3] = {{100, 40}, {150, 60}, {50, 80}};
  std::vector<GameObject*> kids;
  for (int i = 0; i < 3; ++i) {
    GameObject* k = Child("k" + std::to_string(i), parent, {0, 0}, sizes[i]);
    auto* le = k->AddComponent<LayoutElement>();
    le->set_preferredWidth(sizes[i].x);
    le->set_preferredHeight(sizes[i].y);
    kids.push_back(k);
  }
  // A fourth child that is left out of kids. It must not affect the others: if it took part,
  // h_expand_width would have a fourth child to place and to share the spare width with.
  GameObject* ignored = Child("ignored", parent, {0, 0}, {10, 10});
  ignored->AddComponent<LayoutElement>()->set_ignoreLayout(true);
  Frame();
  ExpectPlaces(kids, parent->transform(), c.expected, c.name);
  Place ig = PlaceIn(ignored->transform(), parent->transform());
  // A centre anchor, no offset and a width of 10 put the left edge 5 short of the parent's middle,
  // at 295 for a parent 600 wide.
  EXPECT_NEAR(ig.left, c.parentSize.x / 2 - 5, 0.01f) << "an ignoring child stays where it was";
}

// h_expand_width: 600 less 20 padding leaves 580; the children want 300 plus 40 spacing, and the
// spare 240 goes out as 80 each, giving 180, 230 and 130. h_own_sizes_centred: the same 340 starts
// at 10 + (580 - 340) / 2 = 130, and the 40 high child sits at 5 + (190 - 40) / 2 = 80.
// v_lower_center: heights of 180 plus 20 spacing end at 600, so they start at 400.
// v_negative_spacing: 30 + 40 - 45 = 25, so the second child starts above the first.
INSTANTIATE_TEST_SUITE_P(Cases, UiLayoutGroups,
                         ::testing::Values(GroupCase{"h_preferred",
                                                     false,
                                                     {600, 200},
                                                     {10, 10, 5, 5},
                                                     20,
                                                     TextAnchor::UpperLeft,
                                                     true,
                                                     false,
                                                     false,
                                                     {{10, 5, 100, 40}, {130, 5, 150, 60}, {300, 5, 50, 80}}},
                                           GroupCase{"h_expand_width",
                                                     false,
                                                     {600, 200},
                                                     {10, 10, 5, 5},
                                                     20,
                                                     TextAnchor::UpperLeft,
                                                     true,
                                                     true,
                                                     false,
                                                     {{10, 5, 180, 40}, {210, 5, 230, 60}, {460, 5, 130, 80}}},
                                           GroupCase{"h_expand_both",
                                                     false,
                                                     {600, 200},
                                                     {10, 10, 5, 5},
                                                     20,
                                                     TextAnchor::UpperLeft,
                                                     true,
                                                     true,
                                                     true,
                                                     {{10, 5, 180, 190}, {210, 5, 230, 190}, {460, 5, 130, 190}}},
                                           GroupCase{"h_own_sizes_centred",
                                                     false,
                                                     {600, 200},
                                                     {10, 10, 5, 5},
                                                     20,
                                                     TextAnchor::MiddleCenter,
                                                     false,
                                                     false,
                                                     false,
                                                     {{130, 80, 100, 40}, {250, 70, 150, 60}, {420, 60, 50, 80}}},
                                           GroupCase{"v_lower_center",
                                                     true,
                                                     {200, 600},
                                                     {0, 0, 0, 0},
                                                     10,
                                                     TextAnchor::LowerCenter,
                                                     true,
                                                     false,
                                                     false,
                                                     {{50, 400, 100, 40}, {25, 450, 150, 60}, {75, 520, 50, 80}}},
                                           GroupCase{"v_negative_spacing",
                                                     true,
                                                     {200, 600},
                                                     {0, 0, 30, 0},
                                                     -45,
                                                     TextAnchor::UpperLeft,
                                                     true,
                                                     true,
                                                     false,
                                                     {{0, 30, 200, 40}, {0, 25, 200, 60}, {0, 40, 200, 80}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A start corner and fill axis, with the expected place given as a function of the child's index
// so that the fill order reads as a formula.
struct GridCase {
  const char* name;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  std::function<Place(int)> expected;
};

class UiGrid : public UiFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(UiGrid, PlacesCellsInOrder) {
  const GridCase& c = GetParam();
  GameObject* parent = Box("grid", root, {540, 960}, {400, 400});
  auto* g = parent->AddComponent<GridLayoutGroup>();
  g->set_cellSize({100, 50});
  g->set_spacing({10, 20});
  g->set_padding({5, 0, 7, 0});
  // With three columns fixed, five children need two rows whichever axis is filled first.
  g->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
  g->set_constraintCount(3);
  g->set_startCorner(c.corner);
  g->set_startAxis(c.axis);
  std::vector<GameObject*> kids;
  std::vector<Place> want;
  for (int i = 0; i < 5; ++i) {
    kids.push_back(Child("c" + std::to_string(i), parent, {0, 0}, {10, 10}));
    want.push_back(c.expected(i));
  }
  Frame();
  ExpectPlaces(kids, parent->transform(), want, c.name);
  // Top padding 7, two rows of 50 and one gap of 20 make 127. The formula counts a gap for each
  // row and takes the last one back.
  EXPECT_NEAR(LayoutUtility::GetPreferredHeight(parent->transform()), 7 + 2 * 70 - 20, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiGrid,
    ::testing::Values(GridCase{"upper_left_rows", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
                               [](int i) {
                                 // Steps are cell plus spacing, 110 across and 70 down. Child 4 is
                                 // in column 1, row 1, at 115, 77.
                                 return Place{5.0f + 110 * (i % 3), 7.0f + 70 * (i / 3), 100, 50};
                               }},
                      GridCase{"upper_right_rows", GridLayoutGroup::Corner::UpperRight,
                               GridLayoutGroup::Axis::Horizontal,
                               [](int i) {
                                 // Mirrors the order within a row, not the block: the 320 wide
                                 // block still starts at the left padding although the parent is
                                 // 400 wide. Child 0 lands at 225 and child 2 at 5.
                                 return Place{5.0f + 110 * (2 - i % 3), 7.0f + 70 * (i / 3), 100, 50};
                               }},
                      GridCase{"upper_left_columns", GridLayoutGroup::Corner::UpperLeft,
                               GridLayoutGroup::Axis::Vertical,
                               [](int i) {
                                 // Each column takes two children before the next one starts:
                                 // child 3 is at 115, 77 and child 4 opens the third column at
                                 // 225, 7.
                                 return Place{5.0f + 110 * (i / 2), 7.0f + 70 * (i % 2), 100, 50};
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

class UiLayout : public UiFixture {};

TEST_F(UiLayout, ForcedRebuildUpdatesPreferredSizesAtOnce) {
  GameObject* parent = Box("list", root, {540, 960}, {300, 800});
  auto* g = parent->AddComponent<VerticalLayoutGroup>();
  g->set_spacing(10);
  // With expansion on, the spare height of the 800 high list would go to the rows and the second
  // row would not start at 130.
  g->set_childForceExpandHeight(false);
  std::vector<LayoutElement*> els;
  for (int i = 0; i < 2; ++i) {
    auto* le = Child("row", parent, {0, 0}, {10, 10})->AddComponent<LayoutElement>();
    le->set_preferredHeight(50);
    els.push_back(le);
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(parent->transform());
  EXPECT_NEAR(LayoutUtility::GetPreferredHeight(parent->transform()), 110, 0.01f);
  els[0]->set_preferredHeight(120);
  LayoutRebuilder::ForceRebuildLayoutImmediate(parent->transform());  // no frame in between
  // 120 + 10 + 50, up from 50 + 10 + 50. The second row moves as well, to 120 + 10 = 130, so the
  // rebuild has placed the children and not just added up their sizes.
  EXPECT_NEAR(LayoutUtility::GetPreferredHeight(parent->transform()), 180, 0.01f);
  EXPECT_NEAR(PlaceIn(els[1]->transform(), parent->transform()).top, 130, 0.01f);
}

// The group totals its active rows and the fitter writes that total to the content's height. No
// rebuild is requested here, so adding or hiding a row must by itself lead to a new layout by the
// next frame.
TEST_F(UiLayout, ContentSizeFitterFollowsChildrenAddedShownAndHidden) {
  GameObject* content = Box("content", root, {540, 960}, {300, 10});
  auto* g = content->AddComponent<VerticalLayoutGroup>();
  g->set_childForceExpandHeight(false);
  content->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  auto row = [&](float h) {
    GameObject* r = Child("row", content, {0, 0}, {10, 10});
    r->AddComponent<LayoutElement>()->set_preferredHeight(h);
    return r;
  };
  row(100);
  GameObject* second = row(100);
  row(100);
  Frame();
  EXPECT_NEAR(content->transform()->rect().height, 300, 0.01f);
  row(50);
  Frame();
  EXPECT_NEAR(content->transform()->rect().height, 350, 0.01f);
  second->SetActive(false);
  Frame();
  EXPECT_NEAR(content->transform()->rect().height, 250, 0.01f);
  // This row was already hidden, so destroying it changes no total; the drop from 250 to 150 comes
  // from hiding the first row. Index 0 is that first row whether or not the destroyed one has left
  // the child list yet.
  Scene::Destroy(second);
  content->GetChild(0)->SetActive(false);
  Frame(2);
  EXPECT_NEAR(content->transform()->rect().height, 150, 0.01f);
}

TEST_F(UiLayout, TextSizesItsRectangleThroughAFitter) {
  GameObject* go = Box("label", root, {540, 960}, {10, 10});
  auto* text = go->AddComponent<Text>();
  text->set_fontSize(40);
  // Keeps the text from wrapping at the starting width of 10, so the fitter has a one-line width
  // to adopt.
  text->set_horizontalOverflow(Text::HorizontalWrap::Overflow);
  auto* fit = go->AddComponent<ContentSizeFitter>();
  fit->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fit->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  text->set_text("Gold");
  Frame();
  float shortWidth = go->transform()->rect().width;
  EXPECT_GT(shortWidth, 40);
  EXPECT_NEAR(shortWidth, text->preferredWidth(), 0.01f);
  text->set_text("Gold and silver");
  Frame();
  EXPECT_GT(go->transform()->rect().width, shortWidth * 2);
  EXPECT_GT(go->transform()->rect().height, 0);
  EXPECT_EQ(text->lineCount(), 1);
}

TEST_F(UiLayout, NestedGroupsReportTheirTotalsUpwards) {
  GameObject* outer = Box("outer", root, {540, 960}, {500, 500});
  auto* og = outer->AddComponent<VerticalLayoutGroup>();
  og->set_childForceExpandHeight(false);
  outer->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  GameObject* inner = Child("inner", outer, {0, 0}, {10, 10});
  auto* ig = inner->AddComponent<HorizontalLayoutGroup>();
  // A horizontal group is as high as its tallest cell plus padding: 70 + 10 + 20 = 100.
  ig->set_padding({0, 0, 10, 20});
  for (float h : {30.0f, 70.0f})
    Child("cell", inner, {0, 0}, {10, 10})->AddComponent<LayoutElement>()->set_preferredHeight(h);
  Frame();
  EXPECT_NEAR(inner->transform()->rect().height, 100, 0.01f);
  // The inner group is the only child and no padding or spacing is set, so the fitter shrinks the
  // outer one from 500 to 100. That needs the inner total before the outer one, within a single
  // frame.
  EXPECT_NEAR(outer->transform()->rect().height, 100, 0.01f);
}

}  // namespace
}  // namespace uitest
