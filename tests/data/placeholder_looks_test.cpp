// The placeholders of the shipped sprites: a rim in the item's quality colour
// and a symbol or the initials of the item's name in the current language.
#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "core/format/color_helper.h"
#include "core/localization/localization_manager.h"
#include "data/managers/skill_manager.h"
#include "data/placeholder_looks.h"
#include "support/managers.h"
#include "tables_fixture.h"

namespace {

using namespace Ostrel;
using Quality = ColorHelper::EColorType;

// Goes through the hex text and back, so the expected colour has the precision of a hex colour and
// can be compared for equality.
engine::Color Of(Quality q) { return ColorHelper::FromHex(ColorHelper::Hex(q)); }

class PlaceholderLooksTest : public testsupport::TablesFixture {
 protected:
  void SetUp() override {
    TablesFixture::SetUp();
    Shipped();
    // The expected initials, such as 熊猫, are Chinese, so the language is fixed here instead of
    // being left to a default. It comes after the base set-up and the shipped tables.
    testsupport::Manager<LocalizationManager>()->ChangeLanguage(SystemLanguage::Chinese);
    testsupport::Manager<SkillManager>();
  }
  // A missing look fails the test with the sprite's name and then yields a default look, so the
  // caller's checks can go on without reading an empty optional.
  static engine::PlaceholderLook Look(std::string_view sprite) {
    auto look = PlaceholderLooks::LookOf(sprite);
    EXPECT_TRUE(look.has_value()) << sprite;
    return look.value_or(engine::PlaceholderLook{});
  }
};

// An empty glyph together with `hollow` describes a frame, which is a rim and nothing else; the
// other kinds have a glyph and are not hollow.
struct LookCase {
  const char* name;
  const char* sprite;
  const char* glyph;
  Quality quality;
  bool hollow;
};

class ShippedSpriteLook : public PlaceholderLooksTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ShippedSpriteLook, ShowsItsKindAndQuality) {
  const auto& c = GetParam();
  const auto look = Look(c.sprite);
  EXPECT_EQ(look.glyph, c.glyph);
  EXPECT_EQ(look.frame, Of(c.quality));
  EXPECT_EQ(look.hollow, c.hollow);
}

// The cases cover the different ways a look is found. For example, Img_goty_gezi4 yields the Epic
// colour with no glyph, while Icon_pet_3 yields two characters of the pet's name. The case name
// becomes part of the test name, so it has to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, ShippedSpriteLook,
                         ::testing::ValuesIn(std::vector<LookCase>{
                             // Rewards: a symbol by kind, the colour of their frame.
                             LookCase{"Coins", "Icon_reward_1", "\u272A", Quality::ItemCommon, false},
                             LookCase{"Diamonds", "Icon_reward_34", "\u2666", Quality::ItemLegendary, false},
                             LookCase{"Chest", "Icon_reward_2", "\u25A3", Quality::ItemFine, false},
                             LookCase{"RedMaterial", "Icon_reward_22", "\u2756", Quality::ItemMythic, false},
                             // Items with a name of their own: its first characters.
                             LookCase{"Pet", "Icon_pet_3", "熊猫", Quality::ItemCommon, false},
                             LookCase{"Skill", "Skill_五雷轰顶", "五雷", Quality::ItemMythic, false},
                             // Frames: the rim alone, by their quality digit.
                             LookCase{"ItemFrame", "Img_goty_gezi4", "", Quality::ItemEpic, true},
                             LookCase{"SkillFrameLegend", "SkillFrame_Legend2", "", Quality::ItemLegendary, true},
                             // Fixed names by their words.
                             LookCase{"HeartIcon", "Img_goty_hpmax", "\u2764", Quality::ItemMythic, false},
                             LookCase{"RingBadge", "Img_goty_jz3", "\u25CE", Quality::ItemRare, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaceholderLooksTest, InitialsFollowTheLanguageOfTheName) {
  // Switches away from the Chinese of SetUp, so Icon_pet_3 must go from 熊猫 to PD. Two words give
  // one initial each, a single word its first two letters.
  GameEntry::Localization()->ChangeLanguage(SystemLanguage::English);
  EXPECT_EQ(Look("Icon_reward_12").glyph, "\u25C6") << "a stone keeps its symbol";
  EXPECT_EQ(Look("Icon_pet_3").glyph, "PD") << "Panda Dada";
  EXPECT_EQ(Look("Icon_traveler_1").glyph, "St") << "Steve";
}

TEST_F(PlaceholderLooksTest, PanelFacesArePlainAndTakeTheWidgetsTint) {
  for (const char* face : {"Img_popup_bg", "Img_goload_bg", "Bt_goty_yellow4"}) {
    const auto look = Look(face);
    EXPECT_TRUE(look.plain) << face;
    EXPECT_TRUE(look.glyph.empty()) << face;
  }
  // The loop checks no colour, so the near-white, opaque face is checked here for one of the
  // three.
  EXPECT_EQ(Look("Img_popup_bg").frame, engine::Color(0.97f, 0.97f, 0.97f, 1));
}

// Calls LookOf directly, because the Look() helper would fail the test on the empty result that is
// wanted here. An unknown name and an empty name both give no look, rather than a default one.
TEST_F(PlaceholderLooksTest, NamesNoTableOrWordKnowsAreLeftToTheLibrary) {
  EXPECT_FALSE(PlaceholderLooks::LookOf("Img_gomap_bingwu").has_value());
  EXPECT_FALSE(PlaceholderLooks::LookOf("").has_value());
}

}  // namespace
