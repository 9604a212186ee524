/*
 * Shows the prizes a kind of treasure chest can give, as a scrolling grid below the kind's rule
 * text. Opening settles the kind in selectIndex, which then picks both the text and the prize
 * pool. A routine adds pooled cells one a frame; each cell keeps its own prize and hands its
 * fields to the shared chest reward functions for drawing and taps. The panel keeps no list of its
 * cells but finds them among Content's children, so refilling and closing both go through Cells to
 * return them.
 */
#include "shop/treasure/ui_chests_bonus_preview.h"

#include <memory>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/open_records.h"
#include "data/tables/collection_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "shop/treasure/chest_reward_face.h"

namespace Ostrel {

namespace {

// ContentHeight reads the spacing and padding back from the grid, so a change here reaches the
// scroll height too.
constexpr float kSpacing = 14;
constexpr int kPadTop = 16, kPadBottom = 16;

}  // namespace

// ---- Cell

engine::GameObject* UIChestsBonusPreviewRewardItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* cell = root.Add<UIChestsBonusPreviewRewardItem>();
  // The button covers the whole cell. Bg and the parts of the face take no raycasts, so a tap
  // anywhere lands here.
  root.Button().Bind(cell->button_);
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image("Img_goty_gezi1").NoRaycast().Bind(cell->Bg);
    BuildChestRewardFace(bg, kSize / 170, "Icon", "CountText", {cell->Icon, cell->PieceIcon, cell->CountText});
  });
  return root.go();
}

void UIChestsBonusPreviewRewardItem::SetData(const TreasureChestsData& data) {
  // Copied, because the list the prize comes from ends with the fill routine while a tap can come
  // much later.
  treasureChestsData = data;
  ShowChestReward(data, albumData, rewardData, Bg, Icon, PieceIcon);
  // Bare amounts: an album item's pieces, a reward's count above one.
  const bool bare = data.IsCollection() ? data.count != 0 : data.count != 1;
  // One album piece reads "1" and a count of 0 is blank; a reward of 1 is blank and one of 3 reads
  // "3". Setting an empty string also wipes what a reused cell showed before.
  if (CountText) CountText->set_text(bare ? std::to_string(data.count) : std::string());
}

void UIChestsBonusPreviewRewardItem::ClickEvent() { OpenChestReward(treasureChestsData, albumData, rewardData, Bg); }

void UIChestsBonusPreviewRewardItem::Start() {
  // The listener's handle is kept so that OnDestroyed can remove just this one. It stays in place
  // while the cell is in the pool.
  if (MyButton* button = button_.Get()) clickListener_ = button->onClick().AddListener([this] { ClickEvent(); });
}

void UIChestsBonusPreviewRewardItem::OnRecycle() {
  // A press tween left running would go on changing the button after the cell is back in the pool.
  if (MyButton* button = button_.Get()) engine::Tweens::Kill(button->transform());
  PoolObj::OnRecycle();
}

void UIChestsBonusPreviewRewardItem::OnDestroyed() {
  if (MyButton* button = button_.Get()) {
    button->onClick().RemoveListener(clickListener_);
    engine::Tweens::Kill(button->transform());
  }
}

// ---- Panel

engine::GameObject* UIChestsBonusPreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIChestsBonusPreview>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(960, 1360)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .Title(LocKey("奖池预览"))
                                           .OwnCloseAction()
                                           .MaskCatcher());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Child("RewardRulesDes", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(860, 220);
    t.Text("", 34, engine::ui::TextAnchor::UpperLeft).BestFit(18, 34).TextColor(Palette::kText).NoRaycast();
    t.Bind(panel->RewardRulesDes);
  });
  frame.card.Child("ScrollView", [&](UINode& sv) {
    sv.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(880, 900);
    sv.VerticalScroll([&](UINode& c) {
      const float cell = UIChestsBonusPreviewRewardItem::kSize;
      c.Grid({cell, cell}, {kSpacing, kSpacing});
      c.With<engine::ui::GridLayoutGroup>([](engine::ui::GridLayoutGroup& g) {
        g.set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        g.set_constraintCount(kColumns);
        g.set_childAlignment(engine::ui::TextAnchor::UpperCenter);
        g.set_padding({12, 12, kPadTop, kPadBottom});
      });
      c.Bind(panel->Content);
    });
    sv.Bind(panel->ScrollView);
    // The content takes its full height at once, before the cells come.
    if (auto* fitter = panel->Content->gameObject()->GetComponent<engine::ui::ContentSizeFitter>())
      fitter->set_enabled(false);
  });
  return root.go();
}

UIFullScreenPanel* UIChestsBonusPreview::Panel() const {
  return Mask ? Mask->gameObject()->GetComponent<UIFullScreenPanel>() : nullptr;
}

engine::ui::GridLayoutGroup* UIChestsBonusPreview::SvGlg() const {
  return Content ? Content->gameObject()->GetComponent<engine::ui::GridLayoutGroup>() : nullptr;
}

void UIChestsBonusPreview::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (Mask && Background) PopupFrame::PopIn(this, Mask, Background);
  Init();
}

void UIChestsBonusPreview::Init() {
  // This must come first: the text and the fill routine both use selectIndex.
  InitData();
  InitButtonClickEvent();
  InitText();
  fill_.Stop();
  fill_ = engine::StartRoutine(this, InitItemByRoutine());
}

void UIChestsBonusPreview::InitData() {
  const int kind = Data()->SelectIndex;
  // An index outside 0 to KindCount - 1 becomes 0, as InitText indexes _ruleDesList with it
  // without a further check.
  selectIndex = kind >= 0 && kind < TreasureChestsManager::KindCount ? kind : 0;
}

// Mask and button both lead to Close, so either way out takes the same path.
void UIChestsBonusPreview::InitButtonClickEvent() {
  if (UIFullScreenPanel* catcher = Panel()) catcher->AddOnClickEvent([this] { Close(); });
  if (CloseButton) CloseButton->onClick().AddListener([this] { Close(); });
}

void UIChestsBonusPreview::InitText() {
  if (RewardRulesDes)
    RewardRulesDes->set_text(UtilExtension::AsLocalization(_ruleDesList[static_cast<std::size_t>(selectIndex)]));
}

// Rows round up, so one prize past a full row adds another whole row of kSize + 14. The spacing is
// counted for the last row too, which leaves 14 spare at the bottom. With no prizes only the
// paddings remain, 16 + 16 = 32.
float UIChestsBonusPreview::ContentHeight(int n) const {
  const engine::ui::GridLayoutGroup* grid = SvGlg();
  const float spacing = grid ? grid->spacing().y : 0;
  const float pads = grid ? static_cast<float>(grid->padding().top + grid->padding().bottom) : 0;
  const int rows = (n + kColumns - 1) / kColumns;
  return (UIChestsBonusPreviewRewardItem::kSize + spacing) * static_cast<float>(rows) + pads;
}

engine::Routine UIChestsBonusPreview::InitItemByRoutine() {
  TreasureChestsManager* chests = GameEntry::TreasureChests();
  // The routine holds its own list, so the prizes stay valid across the waits between frames.
  const std::vector<TreasureChestsData> list = chests ? chests->GetPrizePool(selectIndex)
                                                      : std::vector<TreasureChestsData>{};
  if (Content) Content->set_sizeDelta({Content->sizeDelta().x, ContentHeight(static_cast<int>(list.size()))});
  for (const TreasureChestsData& prize : list) {
    // Pool and Content are checked again for each prize, since either may have gone during the
    // wait; the fill then simply ends.
    PoolManager* pool = GameEntry::Pool();
    if (!pool || !Content) co_return;
    if (UIChestsBonusPreviewRewardItem* cell = pool->CreateObj<UIChestsBonusPreviewRewardItem>(Content))
      cell->SetData(prize);
    // Spreads the cost of making cells: 40 prizes take 40 frames.
    co_await engine::NextFrame();
  }
}

// Fills the grid again for the same selectIndex. The old cells go back first, and a fill still
// under way is stopped so that two do not add prizes side by side.
void UIChestsBonusPreview::InitItems() {
  for (UIChestsBonusPreviewRewardItem* cell : Cells()) cell->RecycleSelf();
  fill_.Stop();
  fill_ = engine::StartRoutine(this, InitItemByRoutine());
}

// Gathers the cells into a separate list, so callers can recycle them without depending on child
// positions that may shift meanwhile. Children already in the pool are left out and so are not
// returned twice.
std::vector<UIChestsBonusPreviewRewardItem*> UIChestsBonusPreview::Cells() const {
  std::vector<UIChestsBonusPreviewRewardItem*> cells;
  if (!Content) return cells;
  for (int i = 0; i < Content->childCount(); ++i)
    if (auto* cell = Content->GetChild(i)->gameObject()->GetComponent<UIChestsBonusPreviewRewardItem>();
        cell && !cell->IsInPool())
      cells.push_back(cell);
  return cells;
}

// Closing goes through the UI manager; the panel's own cleanup stays in OnClose.
void UIChestsBonusPreview::Close() {
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIChestsBonusPreview::OnClose() {
  // The fill has to stop before the cells are gathered, or one made afterwards would be left
  // behind in Content.
  fill_.Stop();
  engine::StopAllRoutines(this);
  for (UIChestsBonusPreviewRewardItem* cell : Cells()) cell->RecycleSelf();
  UIBaseOf::OnClose();
  // The pop-in may still be running on the mask if the panel is closed early.
  if (Mask) engine::Tweens::Kill(Mask);
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::Tweens::Kill(CloseButton->transform());
  }
  TweenCacheHelper::ClearTypeCache<UIChestsBonusPreview>();
}

}  // namespace Ostrel
