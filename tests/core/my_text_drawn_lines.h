#pragma once
// Texts and boxes for "a MyText reports the lines that are drawn", shared by
// the headless test (approximate metrics) and the one with the real fonts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ui/ui_builder.h"
#include "core/widgets/my_text.h"
#include "engine/ui/ui_renderer.h"

namespace mytexttest {

struct DrawnCase {
  const char* name;
  const char* text;
  float width, height;
  bool bestFit;
  bool wrap;
  bool truncate;
};

inline const DrawnCase kDrawnCases[] = {
    {"LatinFitsAtMaximum", "Gold", 600, 200, true, true, false},
    {"LatinWrapsWhenShrunk", "Deals heavy damage to every enemy and stuns them for two rounds.", 420, 260, true, true,
     false},
    {"CjkWrapsWhenShrunk", "攻击力提升了百分之二十五，持续三回合，最多可以叠加五层。", 360, 240, true, true, false},
    // Sized rich text shrinks with the fit, in Latin and in Chinese.
    {"LatinSizedTag", "Gain <size=40>Legend</size> skill: crit damage up by fifty percent", 337, 176, true, true,
     false},
    {"CjkSizedTag", "获得<size=40>传说</size>技能：暴击伤害提升百分之五十", 202, 85, true, true, false},
    {"CjkSizedTagTruncated", "获得<size=40>传说</size>技能：暴击伤害提升百分之五十", 193, 46, true, true, true},
    {"MixedLineBreaks", "第一行\nSecond line\n第三行", 500, 300, true, true, false},
    {"NoFitWrapsAndOverflows", "这一段文字不缩小，换行以后超出了框的高度也照样全部画出来。", 300, 60, false, true,
     false},
    {"NoFitTruncates", "这一段文字不缩小，换行以后超出框的行被截掉，只画放得下的行。", 300, 150, false, true, true},
    {"NoWrapOneLongLine", "One line that is far too long for its box", 200, 100, true, false, false},
};

inline std::string DrawnCaseName(const ::testing::TestParamInfo<DrawnCase>& info) { return info.param.name; }

// The case's text, alone under canvasRoot, before its first frame.
inline Ostrel::MyText* MakeDrawnCase(engine::GameObject* canvasRoot, const DrawnCase& c) {
  Ostrel::MyText* t = nullptr;
  auto n = Ostrel::Build(canvasRoot, "Text")
               .Size(c.width, c.height)
               .Text(c.text, 60, engine::ui::TextAnchor::MiddleCenter);
  if (c.bestFit) n.BestFit(10, 60);
  n.Bind(t);
  using T = engine::ui::Text;
  t->set_horizontalOverflow(c.wrap ? T::HorizontalWrap::Wrap : T::HorizontalWrap::Overflow);
  t->set_verticalOverflow(c.truncate ? T::VerticalWrap::Truncate : T::VerticalWrap::Overflow);
  return t;
}

// After a frame: the lines drawn are the lines the text reports.
inline void ExpectReportedLinesDrawn(Ostrel::MyText* t, const DrawnCase& c) {
  // The only canvas holds the only text: every run drawn is one of its, and
  // the runs of one line share their baseline.
  const engine::gfx::DrawList& drawn = engine::ui::UIRenderer::Get().Build();
  std::set<float> baselines;
  for (const auto& run : drawn.runs) baselines.insert(run.origin.y);
  ASSERT_FALSE(drawn.runs.empty());
  EXPECT_EQ(t->VisibleLines, static_cast<int>(baselines.size()));
  // Measuring lays out what is drawn again; the layout groups see its height.
  EXPECT_EQ(t->UseFitSettings().lineCount, t->VisibleLines);
  EXPECT_FLOAT_EQ(t->preferredHeight(), t->GetLayout().preferredHeight);
  if (c.bestFit && t->FittedFontSize() > 10) {
    EXPECT_TRUE(Ostrel::MyText::AllVisible(t->GetLayout(), {c.width, c.height}));
  }
}

}  // namespace mytexttest
