/*
 * Shows rewards in a scrolling grid, one request at a time. The ToShow forms all end in Open,
 * which either opens the panel with the new record or appends the record to the queue of the panel
 * that already exists. OnInit sorts the list, takes cells from the pool and starts them one after
 * another. OnClose recycles the cells, runs the close callback and opens the next record, handing
 * it the rest of the queue. The granting forms take the same path and then give the items to the
 * player.
 */
#include "data/popups/ui_reward.h"

#include <algorithm>
#include <utility>

#include "core/audio/audio_manager.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/popups/ui_reward_item.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

namespace Ostrel {

namespace {

constexpr float kRewardBodyWidth = 920;
constexpr float kRewardBodyHeight = 660;
constexpr float kScrollHeight = 260;
constexpr float kGrowBody = 400;
constexpr float kGrowScroll = 200;
// Half of kGrowBody. The body grows from its centre from 660 to 1060, so its top edge rises from
// 330 to 530 and the bar has to rise by the same 200. Change the two constants together.
constexpr float kRaiseTopBar = 200;

void GrowHeight(engine::RectTransform* rect, float by) {
  if (rect) rect->set_sizeDelta(rect->sizeDelta() + engine::Vec2{0, by});
}

}  // namespace

engine::GameObject* UIReward::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIReward>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(kRewardBodyWidth, kRewardBodyHeight)
                                     .Card("Background")
                                     .NoPlate()
                                     .NoTitle()
                                     .NoClose()
                                     .MaskCatcher());
  // One node serves as both the dimming graphic and the tap target, so it is bound to two fields.
  frame.mask.Bind(panel->Mask).Bind(panel->ClickMask);
  frame.card.Bind(panel->Background)
      .Child("BackgroundImage",
             [&](UINode& bg) {
               bg.Size(kRewardBodyWidth, kRewardBodyHeight)
                   .Image()
                   .Color(kCard)
                   .NoRaycast()
                   .Bind(panel->BackgroundImage)
                   .Child("Frame", [](UINode& f) { f.Stretch(10, 10, 10, 10).Image().Color(kCardInner).NoRaycast(); })
                   .Child("Hint", [](UINode& h) {
                     h.Anchor(0.5f, 0)
                         .Pivot(0.5f, 0)
                         .At(0, 34)
                         .Size(760, 56)
                         .LocText("点击空白处关闭", 34)
                         .BestFit(22, 34)
                         .TextColor(kMuted);
                   });
             })
      .Child("TopBar",
             [&](UINode& bar) {
               // Half the body height, 330, puts the bar's centre on the body's top edge.
               bar.At(0, kRewardBodyHeight * 0.5f)
                   .Size(700, 130)
                   .Image()
                   .Color(kGold)
                   .NoRaycast()
                   .Bind(panel->TopBar)
                   .Child("Title", [](UINode& t) {
                     t.Stretch(40, 10, 40, 10).LocText("恭喜获得", 64).BestFit(32, 64).Bold().TextColor(kInk);
                   });
             })
      .Child("ScrollView", [&](UINode& sv) {
        sv.At(0, 10).Size(860, kScrollHeight).Bind(panel->ScrollView);
        auto* scroll = sv.Add<engine::ui::ScrollRect>();
        scroll->set_horizontal(false);
        scroll->set_movementType(engine::ui::ScrollRect::MovementType::Clamped);
        sv.Child("Viewport", [&](UINode& vp) {
          // Almost invisible, but still a graphic, so the area between the cells can receive taps.
          vp.Stretch().Image().Color({1, 1, 1, 0.01f});
          vp.Add<engine::ui::RectMask2D>();
          scroll->set_viewport(vp.rect());
          // A tap between the cells closes the popup like one outside it.
          vp.With<engine::ui::EventTrigger>([panel](engine::ui::EventTrigger& t) {
            t.AddListener(engine::ui::EventKind::PointerClick, [panel](engine::ui::PointerEventData&) {
              // Forwards to the mask's own click, so both kinds of tap run the one handler that
              // OnInit adds.
              if (panel->ClickMask) panel->ClickMask->Click();
            });
          });
          vp.Child("Content", [&](UINode& c) {
            // Stretched across the viewport and pinned to its top edge, so further rows extend the
            // content downwards.
            c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0);
            // Only a starting height; the ContentSizeFitter below replaces it with the height the
            // grid asks for.
            c.rect()->set_sizeDelta({0, kScrollHeight});
            c.Grid({UIRewardItem::kSize, UIRewardItem::kSize}, {28, 30}).Bind(panel->Content);
            auto* grid = c.Get<engine::ui::GridLayoutGroup>();
            grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
            // The column count is also the threshold OnInit uses for Grow: four rewards fill one
            // row, and a fifth starts a second row and enlarges the body. Keep both on this
            // constant.
            grid->set_constraintCount(static_cast<int>(kRowLength));
            grid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
            grid->set_padding({0, 0, 40, 40});
            c.With<engine::ui::ContentSizeFitter>([](engine::ui::ContentSizeFitter& f) {
              f.set_verticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
            });
            scroll->set_content(c.rect());
          });
        });
      });
  return root.go();
}

// Takes a record and the requests that should follow it. The queue lives in the panel, so it has
// to be handed on each time one popup gives way to the next.
UIReward* UIReward::Open(std::shared_ptr<UIRewardData> record, std::deque<std::shared_ptr<UIRewardData>> pending) {
  UIManager* ui = GameEntry::UI();
  if (!ui) return nullptr;
  if (UIReward* open = ui->GetUI<UIReward>()) {
    // The one on show keeps its cells and callbacks; this one waits its turn.
    open->pending_.push_back(std::move(record));
    // The new record went in first, so requests that came along with it keep their place behind
    // it.
    for (auto& p : pending) open->pending_.push_back(std::move(p));
    // The panel exists but is hidden. It is brought back without a record, because the new one is
    // already in the queue.
    if (!open->IsShow()) ui->OpenUI<UIReward>(UILevel::PopUI);
    // The returned panel may be showing an earlier request, so callers must not assume that its
    // cells are theirs.
    return open;
  }
  UIReward* panel = ui->OpenUI<UIReward>(UILevel::PopUI, record);
  if (panel && !panel->IsClosed()) panel->pending_ = std::move(pending);
  return panel;
}

UIReward* UIReward::ToShow(RewardListPtr list, std::function<void()> startEvent, std::function<void()> closeEvent) {
  auto record = std::make_shared<UIRewardData>();
  record->RewardList = std::move(list);
  record->StartEvent = std::move(startEvent);
  record->CloseEvent = std::move(closeEvent);
  return Open(std::move(record), {});
}

// The vector arrives by value and gets a shared list of its own, so the popup's in-place sort does
// not reorder the caller's vector.
UIReward* UIReward::ToShow(std::vector<RewardData> list, std::function<void()> startEvent,
                           std::function<void()> closeEvent) {
  return ToShow(std::make_shared<std::vector<RewardData>>(std::move(list)), std::move(startEvent),
                std::move(closeEvent));
}

UIReward* UIReward::ToShow(const RewardData& reward, std::function<void()> startEvent,
                           std::function<void()> closeEvent) {
  return ToShow(std::vector<RewardData>{reward}, std::move(startEvent), std::move(closeEvent));
}

// Items are granted immediately, even if the popup was queued behind another or could not be
// opened. What the player receives therefore does not depend on the returned pointer.
UIReward* UIReward::ToShowWithGetAllReward(RewardListPtr list, std::function<void()> startEvent,
                                           std::function<void()> closeEvent) {
  // A null list becomes an empty one, which keeps the dereference below valid; the popup is still
  // requested.
  RewardListPtr granted = list ? list : std::make_shared<std::vector<RewardData>>();
  UIReward* panel = ToShow(granted, std::move(startEvent), std::move(closeEvent));
  // A copy: granting may show more rewards (a bag of diamonds) meanwhile.
  const std::vector<RewardData> toGrant = *granted;
  for (const RewardData& r : toGrant) r.PushItemToPlayer();
  return panel;
}

UIReward* UIReward::ToShowWithGetAllReward(std::vector<RewardData> list, std::function<void()> startEvent,
                                           std::function<void()> closeEvent) {
  return ToShowWithGetAllReward(std::make_shared<std::vector<RewardData>>(std::move(list)), std::move(startEvent),
                                std::move(closeEvent));
}

UIReward* UIReward::ToShowWithGetAllReward(const RewardData& reward, std::function<void()> startEvent,
                                           std::function<void()> closeEvent) {
  return ToShowWithGetAllReward(std::vector<RewardData>{reward}, std::move(startEvent), std::move(closeEvent));
}

void UIReward::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  UIRewardData* record = Data();
  PopupFrame::PopIn(this, Mask, Background);
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(kSound);
  // Runs before any cell is created, so the callback cannot rely on finding cells.
  if (record->StartEvent) record->StartEvent();
  if (ClickMask) ClickMask->AddOnClickEvent([this] { CloseByClick(); });

  // With nothing to show, the popup stays open without cells. The click handler is already
  // attached, so a tap still closes it and the close callback still runs.
  if (!record->RewardList || record->RewardList->empty()) return;
  // A reference to the shared list, so the sort below reorders it for all its holders: qualities
  // 2, 5, 2 become 5, 2, 2.
  std::vector<RewardData>& list = *record->RewardList;
  if (list.size() > kRowLength) Grow();
  // Equal qualities keep the caller's order.
  std::stable_sort(list.begin(), list.end(),
                   [](const RewardData& a, const RewardData& b) { return a.QualityLv > b.QualityLv; });

  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Content) return;
  engine::Tween sequence = engine::Tweens::Sequence();
  for (const RewardData& reward : list) {
    // A reward with amount zero gets neither a cell nor a pause in the sequence.
    if (reward.Reward == 0) continue;
    UIRewardItem* cell = pool->CreateObj<UIRewardItem>(Content);
    if (!cell) continue;
    // Made inactive and scaled to zero before Init, so the cell does not flash at full size before
    // its turn.
    cell->gameObject()->SetActive(false);
    cell->transform()->set_localScale(engine::Vec3::Zero());
    cell->Init(reward, 1);
    // The callback runs later, when the cell may be gone; the weak handle then yields null and
    // that step does nothing.
    engine::Weak<UIRewardItem> weak(cell);
    // The pause precedes each callback, so the cells start at about 0.016, 0.032 and 0.048
    // seconds, and so on.
    sequence.AppendInterval(kCellPause).AppendCallback([weak] {
      if (UIRewardItem* c = weak.Get()) c->DoStartAnimation();
    });
  }
  sequence.SetUpdate(true);
  // Cached under the panel's type so that OnClose can drop the sequence before the cells return to
  // the pool.
  TweenCacheHelper::AsTypeCache<UIReward>(sequence);
}

// Changes are relative to the current sizes, so a second call on the same panel would enlarge it
// again, from 1060 to 1460.
void UIReward::Grow() {
  GrowHeight(BackgroundImage, kGrowBody);
  GrowHeight(ScrollView, kGrowScroll);
  if (TopBar) TopBar->set_anchoredPosition(TopBar->anchoredPosition() + engine::Vec2{0, kRaiseTopBar});
}

// PopIn was given these two targets. Their tweens are killed first, so a tap during the opening
// does not leave them running on a closing panel.
void UIReward::CloseByClick() {
  if (Background) engine::DOKill(Background);
  if (Mask) engine::DOKill(Mask);
  GameEntry::UI()->CloseUI(this);
}

// Reads the cells from Content's children and leaves out those already back in the pool. The
// result is a separate vector, so OnClose can recycle cells without disturbing the child list it
// would otherwise be walking.
std::vector<UIRewardItem*> UIReward::Cells() const {
  std::vector<UIRewardItem*> out;
  if (!Content) return out;
  for (int i = 0; i < Content->childCount(); ++i)
    if (auto* cell = Content->GetChild(i)->gameObject()->GetComponent<UIRewardItem>())
      if (!cell->IsInPool()) out.push_back(cell);
  return out;
}

void UIReward::OnClose() {
  // Must precede the recycling: a step still waiting in the sequence could otherwise animate a
  // cell the pool has taken back.
  TweenCacheHelper::ClearTypeCache<UIReward>();
  if (PoolManager* pool = GameEntry::Pool())
    for (UIRewardItem* cell : Cells()) pool->Recycle(cell->PoolName, cell);
  UIBaseOf::OnClose();
  UIRewardData* record = Data();
  // The callback is moved out and both fields are emptied before it is called, so the record
  // cannot run it a second time and lets go of whatever the callbacks captured.
  std::function<void()> closeEvent = std::move(record->CloseEvent);
  record->CloseEvent = nullptr;
  record->StartEvent = nullptr;
  if (closeEvent) closeEvent();
  // The next request waiting for this popup opens now.
  if (!pending_.empty()) {
    // The queue moves into a local before anything opens. With A, B and C waiting, A opens now and
    // receives B and C as its own queue.
    std::deque<std::shared_ptr<UIRewardData>> rest = std::move(pending_);
    pending_.clear();
    std::shared_ptr<UIRewardData> next = std::move(rest.front());
    rest.pop_front();
    Open(std::move(next), std::move(rest));
  }
}

}  // namespace Ostrel
