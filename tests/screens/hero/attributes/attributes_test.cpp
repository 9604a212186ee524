// The attribute sheet opens from the equipment screen, and its bubble
// explains a tapped attribute with a width between its limits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/util_extension.h"
#include "data/shell/navigation_bar_manager.h"
#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "core/pool/pool_manager.h"
#include "data/attributes/attribute.h"
#include "data/data_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/tables/attribute_tables.h"
#include "engine/ui/event_system.h"
#include "screens/hero/attributes/ui_attributes.h"
#include "screens/hero/attributes/ui_tips_bubble.h"
#include "screens/hero/equipment/ui_equip.h"
#include "support/panel_fixture.h"

namespace {

using namespace Ostrel;

// Drives the attribute sheet through the running UI and compares what it shows with the attribute
// tables. The usual path opens the equipment screen, presses its button and waits until the sheet
// has finished building; after that, tests look rows up in the sheet's map or walk the children of
// Content. One test closes the sheet halfway through its build instead. The width cases share the
// fixture but lay out a bubble by hand, so they need no sheet.
class AttributesTest : public testsupport::PanelFixture {
 protected:
  // Opens the sheet as the equipment screen's button does and lets it build.
  UIAttributes* OpenSheet() {
    EXPECT_NE(Open<UIEquip>(UILevel::Common), nullptr);
    EXPECT_TRUE(Click("UIRoot/Common/UIEquip/AttributeDetailed"));
    UIAttributes* sheet = Panel<UIAttributes>();
    EXPECT_NE(sheet, nullptr);
    if (sheet) {
      // The sheet fills over several frames, so map and Content are partial until this returns.
      // EXPECT does not stop a helper, hence the null guard here and the ASSERT each caller makes
      // on the result.
      EXPECT_TRUE(RunUntil([sheet] { return !sheet->IsBuilding(); }, 1000));
    }
    StepSeconds(0.5);
    return sheet;
  }
  // Keeps table order, which the stripe check needs to match a row's index with its background.
  static std::vector<const AttributeData*> RowsOfType(std::string_view type) {
    std::vector<const AttributeData*> rows;
    for (const AttributeData& r : GameEntry::Data()->GetAllAttributeData())
      if (r.Type == type) rows.push_back(&r);
    return rows;
  }
  void Tap(engine::GameObject* go) {
    // The click goes to a canvas position, not to the object itself, so the target must already be
    // laid out where it is shown.
    engine::ui::EventSystem::Get().Click(engine::ui::EventSystem::CanvasPositionOf(go->transform()));
    StepFrames(1);
  }
};

TEST_F(AttributesTest, TheAttributeBubbleExplainsATappedRowAndATouchClosesIt) {
  UIAttributes* sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  // Checked first because at() throws when the key is absent.
  ASSERT_TRUE(sheet->map.count(AttributeID::攻击力));
  Tap(sheet->map.at(AttributeID::攻击力)->txtName->gameObject());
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

TEST_F(AttributesTest, TheSheetGroupsByTypeSkipsTheHiddenOnesAndRestartsItsStripes) {
  UIAttributes* sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  int expectedChildren = 0;
  for (const AttributeTypeData& type : GameEntry::Data()->GetAllAttributeTypeData()) {
    const auto rows = RowsOfType(type.ID);
    // The hidden type must own at least one row, or the loop below would pass without checking
    // anything. It adds nothing to the expected child count.
    if (type.ID == UIAttributes::kHiddenType) {
      ASSERT_FALSE(rows.empty());
      for (const AttributeData* r : rows) EXPECT_EQ(sheet->map.count(r->GetAttributeID()), 0u) << r->ID;
      continue;
    }
    // A type with three rows adds four children: its heading and three bars.
    expectedChildren += 1 + static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto it = sheet->map.find(rows[i]->GetAttributeID());
      ASSERT_NE(it, sheet->map.end()) << rows[i]->ID;
      EXPECT_EQ(it->second->objBg->activeSelf(), i % 2 == 1) << type.ID << " line " << i;
    }
  }
  EXPECT_EQ(sheet->Content->childCount(), expectedChildren) << "a heading per shown type, a bar per attribute";
  auto* first = sheet->Content->GetChild(0)->gameObject()->GetComponent<UIAttributesTypeBar>();
  ASSERT_NE(first, nullptr) << "a heading leads its group";
  // Comparing with entry 0 relies on the first type in the table being a shown one.
  EXPECT_EQ(first->txtType->text(),
            UtilExtension::AsLocalization(GameEntry::Data()->GetAllAttributeTypeData()[0].Name));
}

TEST_F(AttributesTest, ALineFollowsItsStoredValueWithThePercentSign) {
  UIAttributes* sheet = OpenSheet();
  ASSERT_NE(sheet, nullptr);
  const AttributeData* percent = nullptr;
  for (const AttributeData& r : GameEntry::Data()->GetAllAttributeData())
    if (r.Percent == 1 && r.Type != UIAttributes::kHiddenType) {
      percent = &r;
      break;
    }
  ASSERT_NE(percent, nullptr);
  const AttributeID id = percent->GetAttributeID();
  GameEntry::PlayerData()->SetAttributeDataRealData(id, 12.5f);
  // No frame is stepped after the value is set, so the line has to update during that call. The
  // number is not scaled: 12.5 is formatted as it stands and gets the sign.
  EXPECT_EQ(sheet->map.at(id)->txtValue->text(), UtilExtension::float2String(12.5f) + "%");

  // A hidden attribute has no line: its change touches none.
  const std::string before = sheet->map.at(id)->txtValue->text();
  GameEntry::PlayerData()->SetAttributeDataRealData(AttributeID::力量, 7);
  EXPECT_EQ(sheet->map.at(id)->txtValue->text(), before);
}

TEST_F(AttributesTest, ClosingMidBuildStopsItAndReopeningStartsOver) {
  ASSERT_NE(Open<UIEquip>(UILevel::Common), nullptr);
  // Opened directly, since OpenSheet would wait for the build to end.
  UI()->OpenUI<UIAttributes>(UILevel::PopUI);
  StepFrames(4);
  UIAttributes* sheet = Panel<UIAttributes>();
  ASSERT_NE(sheet, nullptr);
  // Guards the premise: if four frames were enough to finish the build, the rest would prove
  // nothing about stopping it.
  ASSERT_TRUE(sheet->IsBuilding());
  // Both figures are read before closing, while the sheet still holds its bars; the map has one
  // entry per bar built so far.
  const std::size_t idle = GameEntry::Pool()->IdleCount(UIAttributesValueBar::Name);
  const int built = static_cast<int>(sheet->map.size());
  UI()->CloseUI<UIAttributes>();
  // Gives a build that was not stopped several frames in which to show itself.
  StepFrames(10);
  EXPECT_EQ(Panel<UIAttributes>(), nullptr);
  EXPECT_GE(GameEntry::Pool()->IdleCount(UIAttributesValueBar::Name), idle + static_cast<std::size_t>(built))
      << "its bars back in their pool";

  UI()->OpenUI<UIAttributes>(UILevel::PopUI);
  StepFrames(2);
  // Fetched again because the earlier pointer belongs to the closed panel.
  sheet = Panel<UIAttributes>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_GT(sheet->Content->childCount(), 0);
  EXPECT_NE(sheet->Content->GetChild(0)->gameObject()->GetComponent<UIAttributesTypeBar>(), nullptr);
  // After two frames a fresh build has few entries; a larger map would mean the old one was
  // carried over.
  EXPECT_LE(sheet->map.size(), 2u) << "from the first group again";
}

struct AdaptiveCase {
  const char* name;
  std::string top, des;
  float width;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a parameter is
// reported.
void PrintTo(const AdaptiveCase& c, std::ostream* os) { *os << c.name; }

class AdaptiveWidthTest : public AttributesTest, public ::testing::WithParamInterface<AdaptiveCase> {};

TEST_P(AdaptiveWidthTest, AttributeBubbleWidthStaysBetweenItsLimits) {
  auto root = Build(UI()->GetUIRoot()->Container(UILevel::PopUI), "Bubble").Stretch();
  auto* bubble = root.Add<UITipsBubble>();
  root.Child("Content", [&](UINode& c) {
    c.Size(0, 0).Bind(bubble->contentRectTransform).Child("Background", [&](UINode& bg) {
      // The bar starts 60 narrower than the background (260 against 320), the same gap the test
      // expects after resizing.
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
  // Called by hand because the texts were set directly on the labels.
  bubble->AdaptiveWidth();
  EXPECT_FLOAT_EQ(bubble->backgroundRectTransform->rect().width, GetParam().width);
  EXPECT_FLOAT_EQ(bubble->topBarRectRectTransform->rect().width, GetParam().width - 60);
}

// The long title has 11 characters at font size 40, so 11 * 40 + 80 gives 520 and a top bar of
// 460. The short texts stay at 320, and 300 letters of description stop at 645.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdaptiveWidthTest,
    ::testing::Values(AdaptiveCase{"short_texts_get_the_minimum", "攻击", "提高伤害", 320},
                      AdaptiveCase{"a_long_title_sets_it", "很长很长很长的属性名字", "提高伤害", 11 * 40 + 80},
                      AdaptiveCase{"a_long_description_is_capped", "攻击", std::string(300, 'a'), 645}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
