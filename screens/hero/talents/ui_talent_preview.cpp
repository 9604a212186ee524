/*
 * Shows the player's place on a long list of talent milestones with a small pool of row widgets.
 * InitStaticData turns the talent table into one shared list, which List hands out. Init sizes the
 * scroll content, places the pool around the current row and starts two routines: one pins the
 * scroll position until the pop-in ends, the other calls ResetItemBarPosition each frame. That
 * method carries a widget from one end of the pool to the other and refills it through BuildItem,
 * relying on itemBars staying sorted by level. Levels grow upwards, so row 0 lies at the bottom of
 * the content.
 */
#include "screens/hero/talents/ui_talent_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/managers/talent_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using ScreenHelpers::IconSprite;

constexpr float kTalentPreviewCardWidth = 980;
constexpr float kTalentPreviewCardHeight = 1400;
// 4 rows of 240 give a view 960 high; TargetY counts on the view holding exactly kRowsInView rows.
constexpr float kViewHeight = UITalentPreview::kRowHeight * UITalentPreview::kRowsInView;
constexpr float kLineX = 230;
// Where a row's milestone point stands, from the row's top.
constexpr float kPointY = -158;
constexpr std::string_view kCoinIcon = "Img_goty_gold";
constexpr engine::Color kSourceStage{0.3f, 0.45f, 0.75f, 1};
constexpr engine::Color kNewStage{0.85f, 0.55f, 0.2f, 1};
constexpr engine::Color kBubble{0.16f, 0.18f, 0.28f, 1};

// The road is made for the language it was made in.
struct Road {
  std::vector<UITalentPreview::PreviewData> rows;
  // The language and stage count the rows were made from; List compares both with the present ones
  // to decide on a rebuild.
  SystemLanguage language = SystemLanguage::Chinese;
  std::size_t stages = 0;
};
Road& TheRoad() {
  static Road road;
  return road;
}

SystemLanguage Language() {
  LocalizationManager* loc = GameEntry::Localization();
  return loc ? loc->curLanguage() : SystemLanguage::Chinese;
}

// Lays out both uses of a row, the stage badge with its title and the tip bubble. Title and bubble
// may share one x because InitStaticData gives no row both. The offsets leave room for the larger
// badge set in Init: 172 wide around x = 230 it spans 144 to 316, between the value text ending at
// 130 and the title starting at 320.
void BuildRow(UINode& row, TalentPreviewItemBar* bar) {
  using namespace Palette;
  row.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(kTalentPreviewCardWidth - 80, UITalentPreview::kRowHeight);
  // The line runs from this row's point up to the next row's, over its dim track.
  row.Child("LineTrack", [](UINode& l) {
    // The bottom pivot sits on the row's point, so the track covers -158 to +82 from the row's
    // top. The next row's point is at 240 - 158 = 82, exactly where the track ends.
    l.Anchor(0, 1)
        .Pivot(0.5f, 0)
        .At(kLineX, kPointY)
        .Size(18, UITalentPreview::kRowHeight)
        .Image()
        .Color({0.47f, 0.46f, 0.45f, 0.35f})
        .NoRaycast();
  });
  // Must keep the same place and size as the track, since it is the filled part of it; Init sets
  // how much is filled.
  row.Child("BackgroundLine", [&](UINode& l) {
    l.Anchor(0, 1)
        .Pivot(0.5f, 0)
        .At(kLineX, kPointY)
        .Size(18, UITalentPreview::kRowHeight)
        .Image()
        .Color(UITalentPreview::kPassedColor)
        .Filled(engine::ui::Image::FillMethod::Vertical, 0)
        .NoRaycast()
        .Bind(bar->BackgroundLine);
  });
  row.Child("Point",
            [](UINode& p) { p.Anchor(0, 1).At(kLineX, kPointY).Size(44, 44).Image().Color(kMuted).NoRaycast(); });
  row.Child("StageValueText", [&](UINode& t) {
    t.Anchor(0, 1)
        .Pivot(1, 0.5f)
        .At(kLineX - 100, kPointY)
        .Size(170, 60)
        .Text("", 44, engine::ui::TextAnchor::MiddleRight)
        .BestFit(22, 44)
        .Bold()
        .NoRaycast()
        .Bind(bar->StageValueText);
  });
  row.Child("StageIcon", [&](UINode& i) {
    i.Anchor(0, 1)
        .At(kLineX, kPointY)
        .Size(103.2f, 103.2f)
        .Image()
        .Color(kSourceStage)
        .NoRaycast()
        .Bind(bar->StageIcon);
  });
  row.Child("StageText", [&](UINode& t) {
    t.Anchor(0, 1)
        .Pivot(0, 1)
        .At(kLineX + 90, -3)
        .Size(520, 70)
        .Text("", 46, engine::ui::TextAnchor::MiddleLeft)
        .BestFit(24, 46)
        .Bold()
        .TextColor(kGold)
        .NoRaycast()
        .Bind(bar->StageText);
  });
  row.Child("TipBubble", [&](UINode& b) {
    b.Anchor(0, 1)
        .Pivot(0, 0.5f)
        .At(kLineX + 90, kPointY)
        .Size(520, 110)
        .Image()
        .Color(kBubble)
        .NoRaycast()
        .Bind(bar->TipBubble);
    b.Child("Icon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(14, 0).Size(84, 84).Image().NoRaycast().Bind(bar->Icon);
    });
    b.Child("ValueText", [&](UINode& t) {
      // The insets keep the text clear of the icon, which ends at 14 + 84 = 98, and of the mark,
      // which takes 16 + 60 = 76 from the right edge.
      t.Stretch(112, 8, 90, 8)
          .Text("", 40, engine::ui::TextAnchor::MiddleLeft)
          .BestFit(20, 40)
          .Bold()
          .TextColor(kText)
          .NoRaycast()
          .Bind(bar->ValueText);
    });
    b.Child("IsSelected", [&](UINode& s) {
      s.Anchor(1, 0.5f)
          .Pivot(1, 0.5f)
          .At(-16, 0)
          .Size(60, 60)
          .Image()
          .Color(UITalentPreview::kPassedColor)
          .NoRaycast()
          .Bind(bar->IsSelected);
      s.Child("Check", [](UINode& c) { c.Stretch().Text("OK", 26).Bold().TextColor(kInk).NoRaycast(); });
    });
  });
}

// An anchorY of 1 puts the button 16 inside the top edge, 0 the same distance inside the bottom
// edge. It starts hidden, and CheckToShowNav switches it on.
void NavButton(UINode& n, float anchorY, std::string_view key, MyButton*& field) {
  n.Anchor(0.5f, anchorY)
      .Pivot(0.5f, anchorY)
      .At(0, anchorY > 0.5f ? -16 : 16)
      .Size(360, 90)
      .Button()
      .Color(Palette::kTabOn)
      .Bind(field)
      .Active(false)
      .Child("Label", [key](UINode& l) {
        l.Stretch(10, 4, 10, 4).LocText(key, 36).BestFit(18, 36).Bold().TextColor(engine::Color::White()).NoRaycast();
      });
}

}  // namespace

// ---------------------------------------------------------------- a row

void TalentPreviewItemBar::Init(int stateValue, engine::Color fontColor, float barLen, const std::string* stateText,
                                bool isNewState, const std::string* tipDesText, const engine::gfx::Sprite* tipIcon,
                                bool isFinish) {
  // Widgets are reused for other rows, so badge, title and bubble are switched on or off in each
  // call; a part left alone would still show the row this widget held before.
  if (StageValueText) {
    StageValueText->set_text(stateValue < 0 ? std::string() : std::to_string(stateValue));
    StageValueText->set_color(fontColor);
  }
  if (BackgroundLine) BackgroundLine->set_fillAmount(barLen);
  if (StageIcon) {
    StageIcon->gameObject()->SetActive(stateText != nullptr);
    if (stateText) {
      engine::RectTransform* icon = StageIcon->transform();
      engine::RectTransform* text = StageText ? StageText->transform() : nullptr;
      // The first row of a new state gets a larger badge, set 38 lower, and a lower title. The
      // ordinary values are written as well, because the widget may have held a large badge
      // before.
      const float size = isNewState ? 172 : 103.2f;
      if (text) text->set_anchoredPosition({text->anchoredPosition().x, isNewState ? -21.5f : -3});
      icon->set_anchoredPosition({icon->anchoredPosition().x, isNewState ? -196.0f : -158.0f});
      icon->set_sizeDelta({size, size});
      if (const engine::gfx::Sprite* s = isNewState ? newStateIcon : sourceStateIcon) StageIcon->set_sprite(s);
      StageIcon->set_color(isNewState ? kNewStage : kSourceStage);
    }
  }
  if (StageText) {
    StageText->gameObject()->SetActive(stateText != nullptr);
    if (stateText) StageText->set_text(*stateText);
  }
  if (TipBubble) {
    TipBubble->SetActive(tipDesText != nullptr);
    if (tipDesText) {
      // Mark, text and icon are children of the bubble, so they need no update while it is hidden.
      if (IsSelected) IsSelected->SetActive(isFinish);
      if (ValueText) ValueText->set_text(*tipDesText);
      if (Icon && tipIcon) Icon->set_sprite(tipIcon);
    }
  }
}

// ------------------------------------------------------------------- road

int UITalentPreview::GetLevel(int value) { return value <= 990 ? (value + 9) / 10 : (value - 976) / 15 + 99; }

// Cuts each stage into three steps of UpgradeCount / 3, with v running on across the stages. If
// the first stage has 30 upgrades, its rows stand at 0, 10 and 20, and the second stage starts at
// 30.
void UITalentPreview::InitStaticData() {
  Road& road = TheRoad();
  road.rows.clear();
  TalentManager* talents = GameEntry::Talent();
  // The rows are already cleared here, so List finds them empty and tries again on its next call.
  if (!talents) return;
  const std::vector<TalentData*>& stages = talents->TalentDatas();
  road.rows.reserve(stages.size() * 3);
  int v = 0;
  int prevState = -1;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const TalentData& row = *stages[i];
    const int s = row.UpgradeCount / 3;
    PreviewData start;
    start.Level = static_cast<int>(road.rows.size());
    start.Value = v;
    start.HasState = true;
    start.StateText = row.StageName();
    // The test on i makes the first row a new state whatever its State is, even if it equals the
    // starting value of prevState.
    start.IsNewState = i == 0 || row.State != prevState;
    road.rows.push_back(std::move(start));
    prevState = row.State;
    v += s;

    PreviewData coin;
    coin.Level = static_cast<int>(road.rows.size());
    coin.Value = v;
    coin.HasTip = true;
    coin.TipDesText = UtilFormat::Num2String(row.CoinReward);
    coin.TipIcon = std::string(kCoinIcon);
    road.rows.push_back(std::move(coin));
    v += s;

    PreviewData effect;
    effect.Level = static_cast<int>(road.rows.size());
    effect.Value = v;
    effect.HasTip = true;
    if (const TalentEffectData* e = row.EffectData()) {
      effect.TipDesText = UtilExtension::AsLocalization(e->Name);
      effect.TipIcon = e->IconName;
    }
    road.rows.push_back(std::move(effect));
    v += s;
  }
  road.language = Language();
  road.stages = stages.size();
}

// A rebuild clears and refills the same vector, so references to its rows, and the text pointers
// BuildItem takes from them, hold only until then.
const std::vector<UITalentPreview::PreviewData>& UITalentPreview::List() {
  const Road& road = TheRoad();
  TalentManager* talents = GameEntry::Talent();
  const std::size_t stages = talents ? talents->TalentDatas().size() : 0;
  // Made once; again only for another language (its texts are localized) or another table.
  if (road.rows.empty() || road.language != Language() || road.stages != stages) InitStaticData();
  return road.rows;
}

// --------------------------------------------------------------- template

engine::GameObject* UITalentPreview::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UITalentPreview>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kTalentPreviewCardWidth, kTalentPreviewCardHeight)
                                           .Card("Background")
                                           .Title(LocKey("天赋之路"))
                                           .CloseName("CloseButton")
                                           .OwnCloseAction()
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.Close().Bind(panel->CloseButton);
  UINode card = frame.card;
  card.Bind(panel->Background);
  card.Child("LevelPanel", [&](UINode& legend) {
    // Four cells of 215 with gaps of 10 take 890 of the 900 width, and two lines of them 170 of
    // the 190 height.
    legend.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -150)
        .Size(kTalentPreviewCardWidth - 80, 190)
        .Grid({215, 80}, {10, 10})
        .Bind(panel->LevelPanel);
    // This caption takes child index 0, so the stage with index k is child k + 1. InitLevelPanel
    // depends on that shift.
    legend.Child("Legend",
                 [](UINode& l) { l.LocText(LocKey("阶段"), 36).BestFit(18, 36).Bold().TextColor(kMuted).NoRaycast(); });
    for (std::string_view stage : TalentManager::StageNames)
      legend.Child(std::string(stage), [&](UINode& b) {
        b.Button().Color(kCardInner).Child("Label", [&](UINode& l) {
          l.Stretch(6, 2, 6, 2).LocText(stage, 34).BestFit(16, 34).Bold().TextColor(kText).NoRaycast();
        });
      });
  });
  card.Child("ScrollView", [&](UINode& sv) {
    sv.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 60).Size(kTalentPreviewCardWidth - 80, kViewHeight);
    auto* scroll = sv.Add<engine::ui::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->set_movementType(engine::ui::ScrollRect::MovementType::Clamped);
    panel->ScrollView = scroll;
    sv.Bind(panel->ScrollView);
    sv.Child("Viewport", [&](UINode& vp) {
      // The images and texts of the rows are set to NoRaycast, so this almost clear image gives
      // drags something to land on.
      vp.Stretch().Image().Color({1, 1, 1, 0.01f});
      vp.Add<engine::ui::RectMask2D>();
      scroll->set_viewport(vp.rect());
      vp.Child("Content", [&](UINode& c) {
        // Hung from its top edge: y = 0 shows the upper end of the road, and a larger y lifts the
        // content to bring lower rows into view. The height of one row is provisional until
        // SetContentSize knows the row count.
        c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(kTalentPreviewCardWidth - 80, kRowHeight).Bind(panel->Content);
        scroll->set_content(c.rect());
        // A view of four rows can touch five at once while scrolling, so eight widgets leave at
        // least three spare.
        for (int j = 0; j < kPoolSize; ++j)
          c.Child("TalentPreviewItemBar" + std::to_string(j), [&](UINode& row) {
            auto* bar = row.Add<TalentPreviewItemBar>();
            BuildRow(row, bar);
            // Pushed in the order in which SetContentSize hands out rising levels, which makes the
            // pool sorted from the start.
            panel->itemBars.push_back(bar);
          });
      });
    });
    sv.Child("TopNav", [&](UINode& b) { NavButton(b, 1, LocKey("回到当前"), panel->TopNav); });
    sv.Child("BottomNav", [&](UINode& b) { NavButton(b, 0, LocKey("回到当前"), panel->BottomNav); });
  });
  return root.go();
}

// ---------------------------------------------------------------- opening

void UITalentPreview::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
  engine::Tween open = PopupFrame::PopIn(this, Mask, Background);
  // Ends the wait in InitToSetPosition, so it is set only once the pop-in has finished.
  open.OnComplete([this] { _hasInit = true; });
}

void UITalentPreview::Init() {
  List();
  if (CloseButton)
    CloseButton->onClick().AddListener([this] {
      if (CloseButton) engine::DOKill(CloseButton->transform());
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  // Has to come first: it works out selectIndex and fills the pool, which the scroll listener and
  // both routines then use.
  SetContentSize();
  InitCreateItems();
  InitLevelPanel();
  positioning_ = engine::StartRoutine(this, InitToSetPosition());
  recycling_ = engine::StartRoutine(this, KeepRecycling());
}

void UITalentPreview::SetContentSize() {
  const float h = kRowHeight;
  const int n = static_cast<int>(List().size());
  if (Content) Content->set_sizeDelta({Content->sizeDelta().x, h * static_cast<float>(n)});
  TalentManager* talents = GameEntry::Talent();
  nowValue = talents ? talents->TotalTalentLv() : 0;
  // GetLevel rounds up to the next milestone. Up to 990 they are 10 apart, so 41 to 50 give row 5;
  // beyond that they are 15 apart, so 991 to 1005 give row 100 and 1006 gives 101. These steps are
  // fixed in the formula, while InitStaticData takes its own from the table, so the two have to
  // agree.
  selectIndex = GetLevel(nowValue);
  // Only a first placing; InitToSetPosition moves the content on to TargetY.
  SetContentY(h * static_cast<float>(n) - h * static_cast<float>(selectIndex));
  for (std::size_t j = 0; j < itemBars.size(); ++j) {
    TalentPreviewItemBar* bar = itemBars[j];
    // The pool starts three rows below the current one and ends four above it.
    bar->level = selectIndex - 3 + static_cast<int>(j);
    engine::RectTransform* r = bar->transform();
    // Comes down to -(n - 1 - level) * h from the content's top. With n = 30 and selectIndex = 10,
    // j = 3 holds level 10 and lands at 240 * 1 - 240 * 20 = -4560, which is 19 rows down.
    r->set_anchoredPosition(
        {0, h * (static_cast<float>(j) - 2) - (h * static_cast<float>(n) - h * static_cast<float>(selectIndex))});
    BuildItem(bar);
  }
}

void UITalentPreview::InitCreateItems() {
  // Both buttons make the same jump. The kill stops the scale effect that CheckToShowNav may have
  // started on the button.
  for (MyButton* nav : {BottomNav, TopNav})
    if (nav)
      nav->onClick().AddListener([this, nav] {
        ResetPosition();
        engine::DOKill(nav->transform());
      });
  // The stage buttons do not jump to their own stage: each one leads back to the current row.
  if (LevelPanel)
    for (int k = 0; k < LevelPanel->childCount(); ++k)
      if (auto* b = LevelPanel->GetChild(k)->gameObject()->GetComponent<MyButton>())
        b->onClick().AddListener([this] { ResetPosition(); });
  // The returned id is kept so that OnClose can take off just this listener.
  if (ScrollView)
    scrollListener_ = ScrollView->onValueChanged().AddListener([this](engine::Vec2) { ResetItemBarPosition(); });
}

void UITalentPreview::InitLevelPanel() {
  if (!LevelPanel) return;
  TalentManager* talents = GameEntry::Talent();
  const TalentData* cur = talents ? talents->CurTalentData() : nullptr;
  const int c = cur ? cur->State : 0;
  using C = ColorHelper::EColorType;
  const int last = static_cast<int>(TalentManager::StageNames.size()) - 1;
  for (int k = 1; k < LevelPanel->childCount(); ++k) {
    auto* label = LevelPanel->GetChild(k)->gameObject()->GetComponentInChildren<MyText>(true);
    if (!label) continue;
    // Child k names stage k - 1. With c = 2, children 1 and 2 are passed, 3 is current and those
    // from 4 on lie ahead. The last stage has a colour of its own when it is the current one.
    const C type = k == c + 1  ? (c == last ? C::LegacyOfMartialGod : C::CoinText)
                   : k > c + 1 ? C::NoSelect
                               : C::GainsText;
    label->set_color(ColorHelper::FromColor(type));
  }
}

// Puts the current row at the bottom of the view with three rows ahead of it above. With 30 rows
// and selectIndex = 10, y is (30 - 14) * 240 = 3840, which shows rows 13 down to 10. Near the
// upper end the result is held at 0, so with selectIndex = 28 the view shows rows 29 to 26.
float UITalentPreview::TargetY() const {
  const float h = kRowHeight;
  const float total = h * static_cast<float>(List().size());
  // The floor of 0 keeps the clamp's bounds in order when the road is shorter than the view.
  const float top = std::max(0.0f, total - h * static_cast<float>(kRowsInView));
  return std::clamp(total - h * static_cast<float>(selectIndex + 4), 0.0f, top);
}

void UITalentPreview::SetContentY(float y) {
  if (Content) Content->set_anchoredPosition({Content->anchoredPosition().x, y});
}

engine::Routine UITalentPreview::InitToSetPosition() {
  // Held in place until the pop-in ends, whatever the scroll view does meanwhile.
  while (!_hasInit) {
    if (ScrollView) ScrollView->StopMovement();
    SetContentY(TargetY());
    co_await engine::NextFrame();
  }
  // Placed once more, as the content may have moved during the last frame of waiting.
  if (ScrollView) ScrollView->StopMovement();
  SetContentY(TargetY());
}

// Scroll events alone are not enough: one call moves at most one widget each way, so after a long
// jump the pool needs several frames to catch up, even with the scrolling already over.
engine::Routine UITalentPreview::KeepRecycling() {
  for (;;) {
    co_await engine::NextFrame();
    ResetItemBarPosition();
  }
}

// ------------------------------------------------------------------- rows

void UITalentPreview::BuildItem(TalentPreviewItemBar* bar) const {
  const std::vector<PreviewData>& road = List();
  const int L = bar->level;
  const int n = static_cast<int>(road.size());
  // Filler below the road. Its line is full because the upper 82 of level -1's line reach into row
  // 0, where the path counts as passed. The filler past the upper end has an empty line instead.
  if (L < 0) {
    bar->Init(-1, kAheadColor, 1, nullptr, false, nullptr, nullptr, false);
    return;
  }
  if (L >= n) {
    bar->Init(-1, kPassedColor, 0, nullptr, false, nullptr, nullptr, false);
    return;
  }
  const PreviewData& row = road[static_cast<std::size_t>(L)];
  const engine::Color color = L == selectIndex  ? _itemBarColors[1]
                              : L > selectIndex ? _itemBarColors[2]
                                                : _itemBarColors[0];
  // Lines below the current row are full and those from it upwards empty; only the one leading up
  // to the current row shows partial progress.
  float line = L >= selectIndex ? 0.0f : 1.0f;
  if (L == selectIndex - 1) {
    // At 47 trainings selectIndex is 5, and row 4's line is filled to 7 / 10. At 1000 it is 100,
    // and row 99's line is filled to 10 / 15.
    line = nowValue >= 990 ? static_cast<float>((nowValue - 990) % 15) / 15 : static_cast<float>(nowValue % 10) / 10;
    // A remainder of 0 means the current milestone has just been reached: at 50 selectIndex is
    // still 5, so the line up to it has to be full, not empty. The same holds at exactly 990.
    if (line == 0) line = 1;
  }
  // Null pointers tell Init to hide the badge or the bubble. A row counts as finished as soon as
  // its value is met, so the current row can be finished too.
  bar->Init(row.Value, color, line, row.HasState ? &row.StateText : nullptr, row.IsNewState,
            row.HasTip ? &row.TipDesText : nullptr, row.HasTip ? IconSprite(row.TipIcon) : nullptr,
            nowValue >= row.Value);
}

// Tests the corners in the viewport's own space. This is enough because a row (240) is shorter
// than the view (960); a taller one could cover the view with no corner inside. Without a viewport
// the answer is Inside, which keeps the pool still.
UITalentPreview::Place UITalentPreview::PlaceOf(const TalentPreviewItemBar* bar) const {
  engine::RectTransform* viewport = ScrollView ? ScrollView->viewport() : nullptr;
  if (!viewport) return Place::Inside;
  const engine::Rect view = viewport->rect();
  float top = -1e30f;
  for (const engine::Vec3& corner : bar->transform()->GetWorldCorners()) {
    const engine::Vec3 p = viewport->InverseTransformPoint(corner);
    if (view.Contains({p.x, p.y})) return Place::Inside;
    top = std::max(top, p.y);
  }
  // view.y is the lower edge, so a row is below only when even its highest corner lies under it.
  return top < view.y ? Place::Below : Place::Above;
}

void UITalentPreview::ResetItemBarPosition() {
  if (itemBars.empty()) return;
  const float h = kRowHeight;
  TalentPreviewItemBar* lowest = itemBars.front();
  // The spare row at the bottom goes on top. If it then lies above the view, the second half of
  // this method takes it straight back, so a list at rest keeps its order.
  if (PlaceOf(lowest) == Place::Below) {
    TalentPreviewItemBar* highest = itemBars.back();
    engine::RectTransform* r = lowest->transform();
    r->set_anchoredPosition({r->anchoredPosition().x, highest->transform()->anchoredPosition().y + h});
    // Level, position and place in itemBars have to change together, since the next move starts
    // from the end rows' values. BuildItem reads the level, so it comes after.
    lowest->level = highest->level + 1;
    std::rotate(itemBars.begin(), itemBars.begin() + 1, itemBars.end());
    BuildItem(lowest);
    // Keeps the sibling order equal to the level order in which BuildTemplate created the rows.
    r->SetAsLastSibling();
  }
  TalentPreviewItemBar* highest = itemBars.back();
  if (PlaceOf(highest) == Place::Above) {
    // Read again, because the first half may have given the pool a new lowest row.
    lowest = itemBars.front();
    engine::RectTransform* r = highest->transform();
    r->set_anchoredPosition({r->anchoredPosition().x, lowest->transform()->anchoredPosition().y - h});
    highest->level = lowest->level - 1;
    // Over reverse iterators the same rotation brings the last element to the front.
    std::rotate(itemBars.rbegin(), itemBars.rbegin() + 1, itemBars.rend());
    BuildItem(highest);
    r->SetAsFirstSibling();
  }
  CheckToShowNav();
}

void UITalentPreview::CheckToShowNav() {
  if (itemBars.empty()) return;
  const int m = static_cast<int>(itemBars.size());
  // Acts only on a change of state, so the scale effect starts once and not on each frame's call.
  // Hiding resets the scale, as the killed effect may have stopped halfway.
  auto toggle = [](MyButton* nav, bool far) {
    if (!nav) return;
    engine::GameObject* go = nav->gameObject();
    if (far && !go->activeSelf()) {
      go->SetActive(true);
      Util::DoScale(nav->transform());
    } else if (!far && go->activeSelf()) {
      engine::DOKill(nav->transform());
      nav->transform()->set_localScale(engine::Vec3::One());
      go->SetActive(false);
    }
  };
  // With 8 widgets and selectIndex = 50, the bottom button shows once the highest widget holds
  // level 60 or more, the top button once the lowest holds 40 or less. Each stands on the side
  // where the current row lies.
  toggle(BottomNav, itemBars.back()->level > selectIndex + m + 1);
  toggle(TopNav, itemBars.front()->level < selectIndex - m - 1);
}

void UITalentPreview::ResetPosition() {
  // Leftover scroll speed would pull against the tween.
  if (ScrollView) ScrollView->StopMovement();
  if (!Content || itemBars.size() < 3) return;
  // Time grows with distance: 40 rows take 1.2 seconds. A fixed time could make long jumps outrun
  // the pool, which shifts one widget a call. The third lowest widget serves as the measure, hence
  // the size check above.
  const float seconds = static_cast<float>(std::abs(itemBars[2]->level - selectIndex)) * kJumpSecondsPerRow;
  const engine::Vec2 to{Content->anchoredPosition().x, TargetY()};
  TweenCacheHelper::AsTypeCache<UITalentPreview>(engine::DOAnchorPos(Content, to, seconds));
}

// ---------------------------------------------------------------- closing

void UITalentPreview::OnClose() {
  // Stops a jump that ResetPosition has put into this cache, before the panel closes.
  TweenCacheHelper::ClearTypeCache<UITalentPreview>();
  if (Mask) engine::DOKill(Mask);
  if (Background) engine::DOKill(Background);
  if (LevelPanel)
    for (int k = 0; k < LevelPanel->childCount(); ++k)
      if (auto* b = LevelPanel->GetChild(k)->gameObject()->GetComponent<MyButton>()) b->onClick().RemoveAllListeners();
  // Taken off by id, which leaves other listeners on the scroll view in place, unlike the buttons,
  // which are cleared completely.
  if (ScrollView) ScrollView->onValueChanged().RemoveListener(scrollListener_);
  for (MyButton* b : {CloseButton, TopNav, BottomNav})
    if (b) b->onClick().RemoveAllListeners();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
