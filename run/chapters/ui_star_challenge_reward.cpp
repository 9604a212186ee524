/*
 * Offers a diamond reward for every three stars, up to one per chapter, and records which ones
 * were taken. The pop-up's OnOpen has the pooled list build the rows, and Init sets a row's star
 * target and shows it as claimed, claimable or greyed. OnClaimClick checks the target against the
 * current stars, stores the claimed flag, pays the diamonds and sends the events that announce it.
 * The flag is kept in the game data store under a key made from the target, so TargetCount has to
 * be set before the flag is read or written.
 */
#include "run/chapters/ui_star_challenge_reward.h"

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_data_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/popup_frame.h"
#include "core/ui/pooled_list.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "core/ui/palette.h"
#include "data/popups/ui_reward.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "run/chapters/chapter_levels.h"

namespace Ostrel {

namespace {

constexpr float kRewardBodyWidth = 900;
constexpr float kRewardBodyHeight = 1400;
constexpr float kRewardRowWidth = 800;
constexpr engine::Color kRow{0.93f, 0.86f, 0.7f, 1};
constexpr engine::Color kRewardClaim{0.25f, 0.6f, 0.3f, 1};
constexpr engine::Color kDiamond{0.24f, 0.52f, 0.68f, 1};

// Read afresh at every call, so a claim is checked against the stars held at that moment. Without
// a LevelManager it is 0, which is below even the first target of 3.
int StarCount() {
  const LevelManager* levels = GameEntry::Level();
  return levels ? levels->CurStarCount() : 0;
}

}  // namespace

// ------------------------------------------------------------------ a milestone row

engine::GameObject* UIStarChallengeRewardItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kRewardRowWidth, kHeight).Image().Color(kRow).NoRaycast();
  auto* item = root.Add<UIStarChallengeRewardItem>();
  root.Child("Star",
             [](UINode& s) {
               // A deep amber: the game's gold does not read on the light row.
               s.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, 0).Size(100, 100).Text("★", 72).NoRaycast().TextColor(
                   {0.6f, 0.36f, 0.02f, 1});
             })
      .Child("txtCount",
             [&](UINode& t) {
               t.Anchor(0, 0.5f)
                   .Pivot(0, 0.5f)
                   .At(140, 0)
                   .Size(160, 100)
                   .Text("", 60, engine::ui::TextAnchor::MiddleLeft)
                   .BestFit(28, 60)
                   .Bold()
                   .NoRaycast()
                   .TextColor(kInk)
                   .Bind(item->txtCount);
             })
      .Child("Reward",
             [](UINode& r) {
               r.Anchor(0.5f, 0.5f).At(-20, 0).Size(200, 120).Image().Color(kDiamond).NoRaycast();
               r.Child("Label", [](UINode& l) {
                 // The label takes its number from kDiamonds, the same constant that OnClaimClick
                 // pays out.
                 l.Stretch(6, 6, 6, 6)
                     .Text("x" + std::to_string(kDiamonds), 48)
                     .BestFit(22, 48)
                     .Bold()
                     .NoRaycast()
                     .TextColor(engine::Color::White());
               });
             })
      .Child("objClaim",
             [&](UINode& b) {
               // The claim button and the "已领取" label share one place and size; Init and
               // OnClaimClick switch between them so that one shows at a time.
               b.Anchor(1, 0.5f)
                   .Pivot(1, 0.5f)
                   .At(-24, 0)
                   .Size(240, 120)
                   .Button()
                   .Color(kRewardClaim)
                   .Bind(item->objClaim)
                   .OnClick([item] { item->OnClaimClick(); });
               b.Child("Label", [](UINode& l) {
                 l.Stretch(8, 6, 8, 6)
                     .LocText("领取", 48)
                     .BestFit(22, 48)
                     .Bold()
                     .NoRaycast()
                     .TextColor(engine::Color::White());
               });
             })
      .Child("objGet", [&](UINode& g) {
        g.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(240, 120).Bind(item->objGet);
        g.Child("Label", [](UINode& l) {
          l.Stretch().LocText("已领取", 48).BestFit(22, 48).Bold().NoRaycast().TextColor(kMuted);
        });
      });
  return root.go();
}

bool UIStarChallengeRewardItem::HasGet() const {
  const GameDataManager* store = GameEntry::GameData();
  return store && store->GetBool(HasGetKey(TargetCount), false);
}

void UIStarChallengeRewardItem::SetHasGet(bool value) {
  if (GameDataManager* store = GameEntry::GameData()) store->SetBool(HasGetKey(TargetCount), value);
}

// A row is shown in one of three ways. For a target of 6, 5 stars give a grey button and 6 stars a
// normal one, and once claimed the label replaces the button.
void UIStarChallengeRewardItem::Init(int count) {
  TargetCount = count;
  if (txtCount) txtCount->set_text(std::to_string(count));
  const bool got = HasGet();
  if (objClaim) objClaim->gameObject()->SetActive(!got);
  if (objGet) objGet->SetActive(got);
  if (got || !objClaim) return;
  // The normal look is restored explicitly, because a pooled row may have been greyed for an
  // earlier target.
  if (StarCount() < count) UtilExtension::SetGray(objClaim, true);
  else UtilExtension::Reset(objClaim, true);
}

void UIStarChallengeRewardItem::OnClaimClick() {
  // A row shown before the claim can still be tapped twice in one frame.
  if (StarCount() < TargetCount || HasGet()) return;
  // Stored before the payout, so that a second tap runs into the HasGet check above.
  SetHasGet(true);
  if (objClaim) objClaim->gameObject()->SetActive(false);
  if (objGet) objGet->SetActive(true);
  DataManager* data = GameEntry::Data();
  if (data) data->AddDiamond(kDiamonds, true);
  // The row serves only the reward pop-up, as the diamonds are already credited. It is copied
  // before the amount is set, which keeps the shared table row intact.
  std::shared_ptr<RewardData> row = data ? data->GetRewardData(RewardID::钻石) : nullptr;
  RewardData shown = row ? *row : RewardData(RewardID::钻石, kDiamonds);
  shown.Reward = kDiamonds;
  UIReward::ToShow(shown);
  EventManager::Send(EventID::RefreshTotalLevelStarCount);
  // UIStarChallenge handles this event and updates the dot on its reward button.
  EventManager::Send(EventID::CheckRedPoint);
}

// ------------------------------------------------------------------ the pop-up

engine::GameObject* UIStarChallengeReward::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIStarChallengeReward>();
  auto frame = PopupFrame::Build(root, panel, PopupFrameSpec(kRewardBodyWidth, kRewardBodyHeight).Title("星级奖励"));
  frame.mask.Bind(panel->Mask);
  frame.Close().Bind(panel->btnClose);
  frame.card.Bind(panel->Bg).Do([&](UINode& body) {
    body.Child("RewardView", [&](UINode& sv) {
      // The side insets of 40 leave 900 - 80 = 820 for rows that are 800 wide.
      sv.Stretch(40, 40, 40, 180);
      sv.VerticalScroll([&](UINode& c) {
          c.VLayout(16, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
          c.Get<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 10, 10});
          // The milestones come without a pop-in of their own.
          c.Add<PooledList<UIStarChallengeRewardItem>>()->popInSeconds = 0;
          c.Bind(panel->_items);
        }).Bind(panel->RewardView);
    });
  });
  return root.go();
}

void UIStarChallengeReward::OnOpen(const UIPanelDataPtr& data) {
  UIBaseOf::OnOpen(data);
  // Scrolling stays off until the pop-in has finished. The tween may outlive the panel, so its
  // callback holds a weak handle and does nothing when the panel is gone.
  if (RewardView) RewardView->set_enabled(false);
  engine::Weak<UIStarChallengeReward> self(this);
  PopupFrame::PopIn(this, Mask, Bg).OnComplete([self] {
    if (UIStarChallengeReward* panel = self.Get())
      if (panel->RewardView) panel->RewardView->set_enabled(true);
  });
  // One milestone a chapter: 3, 6, 9, ... stars, one row a frame.
  if (_items)
    _items->Build(ChapterLevels::Count(), [](UIStarChallengeRewardItem& item, int i) { item.Init(3 * i + 3); });
}

void UIStarChallengeReward::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIStarChallengeReward>();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
