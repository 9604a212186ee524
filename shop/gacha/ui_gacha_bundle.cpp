/*
 * Fills a pop-up with a fixed set of bundle rows and a countdown that is redrawn once a second.
 * The template creates the rows and binds their widgets; opening refreshes the day's data first,
 * then hands each row a pointer to its table entry. A tap asks that entry to pay, and the reward
 * pop-up's callback has the row read its entry again and announces the change. Rows keep no counts
 * of their own, so calling SetData again is the way to redraw one. Closing stops the countdown and
 * the tweens.
 */
#include "shop/gacha/ui_gacha_bundle.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/gacha_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/core/clock.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "shop/gacha/gacha_cells.h"

namespace Ostrel {

namespace {

using GachaCells::CountBand;
using GachaCells::SetSprite;

constexpr float kBundlePopupWidth = 940;
// The card's width less the 40 inset on each side of ItemContainer: 940 - 80 = 860. Change the
// three together.
constexpr float kBundleRowWidth = 860;
constexpr float kBundleRowHeight = 200;
// The one Type with a numeric price and the diamond icon. Any other value is drawn with the advert
// icon and a fixed label in place of the price.
constexpr int kDiamondBundle = 1;

void Toast(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

}  // namespace

namespace UI::UIGachaBundle {

// Looked up on first use and kept. While Button is unbound the result is null and nothing is
// cached, so a later call tries again.
engine::ui::Image* UIGachaBundleItem::btImg() {
  if (!_btImg && Button) _btImg = Button->gameObject()->GetComponent<engine::ui::Image>();
  return _btImg;
}

void UIGachaBundleItem::Start() {
  if (Button) Button->onClick().AddListener([this] { OnButtonClick(); });
}

// Runs at opening and again after a claim. The row and its reward are kept as pointers, so the
// table entry has to stay where it is for as long as the item can be tapped.
void UIGachaBundleItem::SetData(const GachaBundleData& row) {
  gachaBundleData = &row;
  rewardData = &row.GetRewardData();
  // std::clamp needs its upper bound to be no lower than its lower one, so a negative Limit is
  // raised to 0. The label shows uses left: Limit 3 with 1 used gives 2/3, and 5 used would give
  // 0/3 rather than -2/3.
  const int limit = std::max(row.Limit, 0);
  if (LimitText)
    LimitText->set_text(fmt::format("{} {}/{}", UtilExtension::AsLocalization(LocKey("限制")),
                                    std::clamp(row.Limit - row.NowCount(), 0, limit), row.Limit));
  const bool diamonds = row.Type == kDiamondBundle;
  if (NeedText)
    NeedText->set_text(diamonds ? std::to_string(row.NeedCount) : UtilExtension::AsLocalization(LocKey("获取")));
  if (engine::ui::Image* image = btImg()) {
    // The look follows the same test as the uses left: with Limit 3, the image is normal at 2 used
    // and grey at 3. Reset matters as much as SetGray, because the same image is redrawn by later
    // calls.
    if (row.NowCount() < row.Limit) UtilExtension::Reset(image);
    else UtilExtension::SetGray(image);
  }
  SetSprite(RewadIcon, rewardData->IconName);
  SetSprite(RewardFrame, rewardData->IconFrame);
  if (NameText) NameText->set_text(UtilExtension::AsLocalization(row.Name));
  if (RewardCountText) RewardCountText->set_text(fmt::format("x{}", rewardData->Reward));
  SetSprite(NeedIcon, diamonds ? "Img_goty_dia" : "Img_goty_ad");
}

void UIGachaBundleItem::OnButtonClick() {
  if (!gachaBundleData) return;
  const GachaBundleData& row = *gachaBundleData;
  // The answer may arrive after the pop-up and its items are gone, so the callbacks hold a weak
  // handle and not a bare this. The row is captured by reference, which relies on the table entry
  // outliving the answer.
  engine::Weak<UIGachaBundleItem> self = this;
  // The bundle pays (and counts the use) before it answers.
  row.ToGet([self, &row](bool taken) {
    if (taken) {
      // The redraw waits for the reward pop-up's callback. RefreshDataUI is sent even if the item
      // has been destroyed meanwhile, since other listeners still need the new totals.
      UIReward::ToShowWithGetAllReward(row.GetRewardData(), {}, [self, &row] {
        if (UIGachaBundleItem* item = self.Get()) item->SetData(row);
        EventManager::Send(EventID::RefreshDataUI);
      });
      return;
    }
    // A diamond bundle refused with uses left is taken as a lack of diamonds, so the player is
    // sent to a place to get some. With Limit 3, 1 used opens that panel, while 3 used falls
    // through to the toast.
    if (row.Type == kDiamondBundle && row.NowCount() < row.Limit) {
      OpenPanel(PanelID::UIGetDiamondByAds, UILevel::PopUI);
      return;
    }
    Toast(LocKey("次数不足"));
  });
}

// The click listener captures this, so it must go before the item does. Tweens on the button's
// transform are ended for the same reason: their target is about to disappear.
void UIGachaBundleItem::OnDestroy() {
  if (Button) {
    Button->onClick().RemoveAllListeners();
    engine::DOKill(Button->transform());
  }
}

}  // namespace UI::UIGachaBundle

// ---- The panel

namespace {

// The new item is written to bind, a reference to the panel's slot, which is how InitPanel finds
// the row later. Names count from one, so index 0 becomes Item1.
void BundleRow(UINode& parent, int index, UI::UIGachaBundle::UIGachaBundleItem*& bind) {
  parent.Child("Item" + std::to_string(index + 1), [&](UINode& row) {
    row.Size(kBundleRowWidth, kBundleRowHeight).Image().Color(Palette::kCardInner).NoRaycast();
    auto* item = row.Add<UI::UIGachaBundle::UIGachaBundleItem>();
    bind = item;
    row.Child("RewardFrame", [&](UINode& f) {
      f.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(150, 150).Image().Color(Palette::kCellPlate).NoRaycast();
      f.Bind(item->RewardFrame);
      f.Child("RewadIcon", [&](UINode& i) { i.Stretch(16, 16, 16, 16).Image().NoRaycast().Bind(item->RewadIcon); });
      CountBand(f);
      f.Child("RewardCountText", [&](UINode& t) {
        t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 2).Do([](UINode& x) { x.rect()->set_sizeDelta({-10, 44}); });
        t.Text("", 32, engine::ui::TextAnchor::MiddleRight)
            .BestFit(14, 32)
            .Bold()
            .NoRaycast()
            .TextColor(Palette::kText);
        t.Bind(item->RewardCountText);
      });
    });
    row.Child("NameText", [&](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(200, -30).Size(360, 64).Text("", 40, engine::ui::TextAnchor::MiddleLeft);
      t.BestFit(18, 40).Bold().NoRaycast().TextColor(Palette::kGold).Bind(item->NameText);
    });
    row.Child("LimitText", [&](UINode& t) {
      t.Anchor(0, 0).Pivot(0, 0).At(200, 34).Size(360, 50).Text("", 32, engine::ui::TextAnchor::MiddleLeft);
      t.BestFit(14, 32).NoRaycast().TextColor(Palette::kMuted).Bind(item->LimitText);
    });
    row.Child("Button", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(240, 100).Button().Color(Palette::kButton).Bind(item->Button);
      b.Child("NeedContainer", [&](UINode& n) {
        // The button's 240 less 10 at each side leaves 220, and the contents take 60 + 8 + 140 =
        // 208. A wider icon or text has only 12 to spare.
        n.Stretch(10, 8, 10, 8).HLayout(8).KeepChildSizes();
        n.Child("NeedIcon", [&](UINode& i) { i.Size(60, 60).Image().NoRaycast().Bind(item->NeedIcon); });
        n.Child("NeedText", [&](UINode& t) {
          t.Size(140, 70)
              .Text("", 38)
              .BestFit(16, 38)
              .Bold()
              .NoRaycast()
              .TextColor(Palette::kText)
              .Bind(item->NeedText);
        });
      });
    });
  });
}

}  // namespace

engine::GameObject* UIGachaBundle::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGachaBundle>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kBundlePopupWidth, 1060)
                                           .Card("Background")
                                           .CloseName("BackButton")
                                           .Title(LocKey("扭蛋礼包"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->BackButton);
  frame.card.Child("TopPanel", [&](UINode& top) {
    top.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -116).Size(kBundleRowWidth, 60).Bind(panel->TopPanel);
    top.Child("TimeContainer", [&](UINode& c) {
      c.Stretch().Child("TimeText", [&](UINode& t) {
        t.Stretch().Text("", 32).BestFit(14, 32).NoRaycast().TextColor(Palette::kMuted).Bind(panel->TimeText);
      });
    });
  });
  frame.card.Child("ItemContainer", [&](UINode& c) {
    // The last inset, 200, keeps the rows below TopPanel, which starts 116 under the card's top
    // and is 60 tall, ending at 176.
    c.Stretch(40, 40, 40, 200).VLayout(24, engine::ui::TextAnchor::UpperCenter).KeepChildSizes();
    c.Bind(panel->ItemContainer);
    for (int i = 0; i < kItems; ++i) BundleRow(c, i, panel->_items[static_cast<std::size_t>(i)]);
  });
  return root.go();
}

// Static so that the event tasks' pop-up can run the same check without this panel existing. It
// does nothing when there is no manager or no refresh is due.
void UIGachaBundle::InitGachaDayData() {
  GachaManager* gacha = GameEntry::Gacha();
  if (gacha && gacha->NeedDayReflush()) gacha->ReflushDayData();
}

void UIGachaBundle::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Has to come before InitPanel, or the rows would be drawn with the previous day's counts.
  InitGachaDayData();
  PopupFrame::PopIn(this, Mask, Background);
  InitPanel();
  // Stopping the old handle first means a second OnInit cannot leave two countdown loops running
  // on one panel.
  loop_.Stop();
  loop_ = engine::StartRoutine(this, LoopDo());
}

void UIGachaBundle::InitPanel() {
  std::vector<GachaBundleData>& rows = GameEntry::Data()->GetAllGachaBundleData();
  engine::Tween cascade = engine::Tweens::Sequence();
  cascade.AppendInterval(0.2f);
  // Slots and table rows are matched by index. With two rows the third slot is hidden; rows past
  // the last slot are not shown.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    UI::UIGachaBundle::UIGachaBundleItem* item = _items[i];
    if (!item) continue;
    const bool shown = i < rows.size();
    item->gameObject()->SetActive(shown);
    if (!shown) continue;
    item->SetData(rows[i]);
    // Rows start at zero size and grow one after another. After the 0.2 s lead each takes 0.08 s
    // of pause and 0.2 s of growth, so three rows start at 0.28, 0.56 and 0.84 s and the last ends
    // at 1.04 s.
    item->transform()->set_localScale(engine::Vec3{0, 0, 0});
    cascade.AppendInterval(0.08f).Append(engine::DOScale(item->transform(), 1, 0.2f));
  }
  // Filed under the panel's type, which is the key OnClose uses to clear it.
  TweenCacheHelper::AsTypeCache<UIGachaBundle>(std::move(cascade));
}

void UIGachaBundle::DrawCountdown() {
  if (!TimeText) return;
  const engine::TimeSpan left = engine::Clock::NextMidnight() - engine::Clock::Now();
  std::string text = UtilExtension::AsLocalization(LocKey("结束于XX"));
  // The localized text carries XX where the time belongs; a translation without it is shown
  // unchanged. Fractions of a second are cut off, so 59.9 shows as 59, and a negative remainder is
  // held at 0.
  if (auto at = text.find("XX"); at != std::string::npos)
    text.replace(at, 2, UtilFormat::Second2HMS(std::max(0, static_cast<int>(left.TotalSeconds()))));
  TimeText->set_text(text);
}

// Draws before the first wait, so the label is not blank for a second. The loop ends by itself
// once the panel is inactive, though only when its current wait is over, hence the explicit Stop
// in OnClose.
engine::Routine UIGachaBundle::LoopDo() {
  while (gameObject() && gameObject()->activeInHierarchy()) {
    DrawCountdown();
    co_await engine::WaitSeconds(1);
  }
}

void UIGachaBundle::OnClose() {
  loop_.Stop();
  if (BackButton) {
    BackButton->onClick().RemoveAllListeners();
    engine::DOKill(BackButton->transform());
  }
  if (Mask) engine::DOKill(Mask);
  TweenCacheHelper::ClearTypeCache<UIGachaBundle>();
  EventManager::Send(EventID::CheckRedPoint);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
