// The attribute sheet opens from the equipment screen, and its bubble
// explains a tapped attribute with a width between its limits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/format/util_extension.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/attributes/ui_tips_bubble.h"
#include "screens/hero/equipment/ui_equip.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

class AttributesTest : public testsupport::PanelFixture {};

TEST_F(AttributesTest, TheAttributeBubbleExplainsATappedRowAndATouchClosesIt) {
  ASSERT_NE(Open<UIEquip>(UILevel::Common), nullptr);
  ASSERT_TRUE(Click("UIRoot/Common/UIEquip/btnAttributes"));
  UIAttributes* sheet = Panel<UIAttributes>();
  ASSERT_NE(sheet, nullptr);
  StepSeconds(0.5);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAttributes/Background/攻击力"));
  UITipsBubble* bubble = sheet->TipsBubble;
  ASSERT_TRUE(bubble->gameObject()->activeInHierarchy());
  EXPECT_EQ(bubble->txtTop->text(), UtilExtension::AsLocalization("攻击力"));
  EXPECT_EQ(bubble->txtDes->text(), UtilExtension::AsLocalization("攻击力_描述"));
  // Beside the sheet: its left edge at the sheet's, at the row's height.
  StepSeconds(0.3);
  EXPECT_NEAR(bubble->contentRectTransform->position().x, sheet->Background->GetWorldCorners()[0].x, 0.5f);
  ASSERT_TRUE(Click("UIRoot/PopUI/UIAttributes/TipsBubble"));
  EXPECT_FALSE(bubble->gameObject()->activeInHierarchy());
  EXPECT_NE(Panel<UIAttributes>(), nullptr) << "the touch only closes the bubble";
}

struct AdaptiveCase {
  const char* name;
  std::string top, des;
  float width;
};

void PrintTo(const AdaptiveCase& c, std::ostream* os) { *os << c.name; }

class AdaptiveWidthTest : public AttributesTest, public ::testing::WithParamInterface<AdaptiveCase> {};

TEST_P(AdaptiveWidthTest, AttributeBubbleWidthStaysBetweenItsLimits) {
  auto root = Build(UI()->GetUIRoot()->Container(UILevel::PopUI), "Bubble").Stretch();
  auto* bubble = root.Add<UITipsBubble>();
  root.Child("Content", [&](UINode& c) {
    c.Size(0, 0).Bind(bubble->contentRectTransform).Child("Background", [&](UINode& bg) {
      bg.Size(320, 200)
          .Bind(bubble->backgroundRectTransform)
          .Child("TopBar",
                 [&](UINode& t) {
                   t.Size(260, 60).Bind(bubble->topBarRectRectTransform).Child("Top", [&](UINode& x) {
                     x.Stretch().Text("", 40).Bind(bubble->txtTop);
                   });
                 })
          .Child("Des", [&](UINode& x) { x.Size(260, 40).Text("", 32).Bind(bubble->txtDes); });
    });
  });
  // The texts as Init leaves them, localized.
  bubble->txtTop->set_text(GetParam().top);
  bubble->txtDes->set_text(GetParam().des);
  bubble->AdaptiveWidth();
  EXPECT_FLOAT_EQ(bubble->backgroundRectTransform->rect().width, GetParam().width);
  EXPECT_FLOAT_EQ(bubble->topBarRectRectTransform->rect().width, GetParam().width - 60);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AdaptiveWidthTest,
    ::testing::Values(AdaptiveCase{"short_texts_get_the_minimum", "攻击", "提高伤害", 320},
                      AdaptiveCase{"a_long_title_sets_it", "很长很长很长的属性名字", "提高伤害", 11 * 40 + 80},
                      AdaptiveCase{"a_long_description_is_capped", "攻击", std::string(300, 'a'), 645}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
