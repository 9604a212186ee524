/*
 * Checks the fluent builder that makes interface trees: nodes are created under a canvas root,
 * shaped and given components by chained calls, and Bind writes the results into the caller's
 * fields. Child hands the new node to a callback and returns the parent, so chained Child calls
 * add siblings. The 1080 x 1920 canvas gives stretched nodes a known size.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ui/ui_builder.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"

using namespace Ostrel;

namespace {

class BuilderTest : public testsupport::RegistryFixture {
 protected:
  bool BootOnSetUp() const override { return false; }
  void SetUp() override {
    RegistryFixture::SetUp();
    engine::ui::Canvas::SetScreenSize({1080, 1920});
    root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::ui::Canvas>();
  }
  engine::GameObject* root = nullptr;
};

// One target for each kind Bind accepts here: an object, its rectangle, plain component pointers
// and a weak reference.
struct Fields {
  engine::GameObject* body = nullptr;
  engine::RectTransform* bodyRect = nullptr;
  engine::ui::Image* bg = nullptr;
  MyText* title = nullptr;
  MyButton* ok = nullptr;
  engine::Weak<MyText> label;
};

TEST_F(BuilderTest, BuildsTheTreeInOrderAndBindsEveryKindOfField) {
  Fields f;
  // Captured by reference in the click handler, so it has to outlive the press below.
  int clicks = 0;
  auto top = Build(root, "Panel").Stretch();
  top.Child("Body",
            [&](UINode& n) {
              n.Size(600, 400)
                  .At(0, 100)
                  .Image()
                  .Color({1, 0, 0, 1})
                  .Bind(f.body)
                  .Bind(f.bodyRect)
                  .Bind(f.bg)
                  .Child("Title", [&](UINode& t) { t.Size(500, 80).Text("标题", 48).Bind(f.title); })
                  .Child("Ok", [&](UINode& b) {
                    b.Size(200, 90)
                        .Button("btn_ok")
                        .OnClick([&clicks] { ++clicks; })
                        .Bind(f.ok)
                        .Child("Label", [&](UINode& l) { l.Stretch().Text("确定").Bind(f.label); });
                  });
            })
      .Child("Footer", [](UINode&) {});
  // Just Body and Footer count: Title and Ok were chained on the inner node and hang under Body.
  ASSERT_EQ(top.go()->childCount(), 2);
  EXPECT_EQ(top.go()->GetChild(0)->name(), "Body");
  EXPECT_EQ(top.go()->GetChild(1)->name(), "Footer");
  EXPECT_EQ(f.body, top.go()->Find("Body"));
  EXPECT_EQ(f.bodyRect, f.body->transform());
  EXPECT_EQ(f.bg->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(f.bodyRect->rect().size(), engine::Vec2(600, 400));
  EXPECT_EQ(f.bodyRect->anchoredPosition(), engine::Vec2(0, 100));
  ASSERT_NE(f.title, nullptr);
  EXPECT_EQ(f.title->text(), "标题");
  // Text built this way takes no hits, so a label can't swallow taps meant for the button under
  // it.
  EXPECT_FALSE(f.title->raycastTarget());
  ASSERT_NE(f.ok, nullptr);
  ASSERT_NE(f.ok->gameObject()->GetComponent<engine::ui::Image>(), nullptr);
  EXPECT_EQ(f.ok->gameObject()->GetComponent<engine::ui::Image>()->sprite()->name, "btn_ok");
  ASSERT_TRUE(f.label.Alive());
  // The stretched label takes the size of its button.
  EXPECT_EQ(f.label->transform()->rect().size(), engine::Vec2(200, 90));
  f.ok->Press();
  EXPECT_EQ(clicks, 1);
}

// Anchors from 0 to 1 span the parent's 1080 width, yet Size must still give 300, so the offset
// has to make up the 780 difference. Moving to a point anchor afterwards must keep the same size.
TEST_F(BuilderTest, SizeAndAnchorsKeepTheRequestedSizeUnderAnyAnchors) {
  auto n = Build(root, "Bar").Anchors({0, 0}, {1, 0}).Size(300, 50);
  EXPECT_EQ(n.rect()->rect().size(), engine::Vec2(300, 50));
  n.Anchor(0.5f, 1);
  EXPECT_EQ(n.rect()->rect().size(), engine::Vec2(300, 50));
  EXPECT_EQ(n.rect()->anchorMin(), engine::Vec2(0.5f, 1));
}

// The pointer first holds a real button, so the null at the end proves that a failed Bind
// overwrites the old value and doesn't leave it stale. The report names the node, which is what
// the capture counts.
TEST_F(BuilderTest, BindingAMissingComponentIsReportedAndLeavesNull) {
  testsupport::ExpectErrors expected;
  engine::log::Capture cap;
  MyButton* b = nullptr;
  Build(root, "Other").Button().Bind(b);
  ASSERT_NE(b, nullptr);
  Build(root, "Plain").Bind(b);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(cap.Count(engine::log::Level::Error, "Plain"), 1);
}

}  // namespace
