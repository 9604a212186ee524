/*
 * Builds the pop-up that lists a chest's odds. OnInit starts two routines: one holds the list at
 * its top until the pop-in tween ends, the other reads the pool, its group names and its group
 * odds from the shop manager, lays out the group cards at their final sizes, then fills them with
 * cells frame by frame. Cards and cells come from the pool manager, and a cell gains a click
 * listener when filled, so it has to drop it before reuse. OnClose stops both routines before it
 * returns the cells.
 */
#include "shop/chests/ui_shop_rate.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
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
#include "data/data_manager.h"
#include "data/managers/shop_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "shop/chests/shop_equip_cell.h"
#include "shop/shop_icons.h"

namespace Ostrel {

namespace {

// The group frames by name index, and the cell frames by quality.
constexpr std::array<engine::Color, 6> kGroupFrames = {{{0.78f, 0.2f, 0.25f, 1},
                                                        {0.62f, 0.3f, 0.78f, 1},
                                                        {0.22f, 0.45f, 0.85f, 1},
                                                        {0.25f, 0.62f, 0.32f, 1},
                                                        {0.45f, 0.48f, 0.55f, 1},
                                                        {0.6f, 0.45f, 0.25f, 1}}};
constexpr std::array<engine::Color, 6> kQualityFrames = {{{0.45f, 0.48f, 0.55f, 1},
                                                          {0.25f, 0.62f, 0.32f, 1},
                                                          {0.22f, 0.45f, 0.85f, 1},
                                                          {0.62f, 0.3f, 0.78f, 1},
                                                          {0.9f, 0.62f, 0.15f, 1},
                                                          {0.78f, 0.2f, 0.25f, 1}}};
// The part badges by part.
constexpr std::array<engine::Color, 4> kParts = {
    {{0.85f, 0.35f, 0.3f, 1}, {0.3f, 0.6f, 0.85f, 1}, {0.85f, 0.75f, 0.3f, 1}, {0.45f, 0.8f, 0.5f, 1}}};
constexpr float kCardWidth = 860;
constexpr float kRuleHeight = 260;

// An index out of range takes the nearest end instead of reading past the table: with six colours
// -1 gives entry 0 and 9 gives entry 5.
template <std::size_t N>
engine::Color At(const std::array<engine::Color, N>& colors, int i) {
  return colors[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(N) - 1))];
}

using ShopIcons::SetSprite;

void SetHeight(engine::RectTransform* rect, float height) {
  if (rect) rect->set_sizeDelta({rect->sizeDelta().x, height});
}

void ShowTip(RewardID id, engine::RectTransform* at, engine::RectTransform* frame) {
  DataManager* data = GameEntry::Data();
  const auto reward = data ? data->GetRewardData(id) : nullptr;
  if (reward && at) UIOwnedTipBubble::ToShow(at, *reward, frame);
}

}  // namespace

// ---- Group card

engine::GameObject* UIShopOddsEquipCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kCardWidth, kHeaderHeight).Image().Color(Palette::kCardInner);
  auto* card = root.Add<UIShopOddsEquipCard>();
  root.Child("QualityContainer", [&](UINode& q) {
    q.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0);
    q.rect()->set_sizeDelta({0, kHeaderHeight - 10});
    q.Image().Color(kGroupFrames[0]).NoRaycast().Bind(card->QualityContainer);
    q.Child("QualityText", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(30, 0).Size(380, 80).Text("", 44, engine::ui::TextAnchor::MiddleLeft);
      t.BestFit(22, 44).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(card->QualityText);
    });
    q.Child("SuperIcon", [&](UINode& s) {
      s.Anchor(0, 0.5f).At(330, 0).Size(80, 56).Image().Color(kGroupFrames[0]).NoRaycast().Bind(card->SuperIcon);
      s.Child("S", [](UINode& t) { t.Stretch().Text("S", 40).Bold().TextColor(Palette::kGold).NoRaycast(); });
    });
    q.Child("CardRateDes", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-30, 0).Size(400, 80).Text("", 38, engine::ui::TextAnchor::MiddleRight);
      t.BestFit(20, 38).TextColor(engine::Color::White()).NoRaycast().Bind(card->CardRateDes);
    });
  });
  root.Child("EquipList", [&](UINode& list) {
    // Five cells of 160 with four gaps of 10 fill the 840 width exactly, which is what kColumns
    // counts on; change one alone and ResetSize would reckon the wrong number of rows. The height
    // starts at 0 and is set by ResetSize.
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -kHeaderHeight).Size(840, 0).Grid({160, kCellHeight}, {10, 12});
    list.go()->GetComponent<engine::ui::GridLayoutGroup>()->set_padding({0, 0, 6, 6});
    list.Bind(card->EquipList);
  });
  return root.go();
}

engine::ui::GridLayoutGroup* UIShopOddsEquipCard::grid() {
  if (!_grid && EquipList) _grid = EquipList->gameObject()->GetComponent<engine::ui::GridLayoutGroup>();
  return _grid;
}

// The position of the name in kNames picks the frame colour, so the two arrays must keep the same
// order. An unknown name is rejected before any field is touched. odds is a fraction: 0.05 is
// shown as 5.00%.
bool UIShopOddsEquipCard::SetData(std::string_view name, float odds) {
  const auto found = std::find(kNames.begin(), kNames.end(), name);
  if (found == kNames.end()) {
    engine::log::Errorf("概率卡没有品质组{}", name);
    return false;
  }
  const int index = static_cast<int>(found - kNames.begin());
  if (CardRateDes)
    CardRateDes->set_text(fmt::format("{0}:{1:.2f}%", UtilExtension::AsLocalization("概率"), odds * 100));
  // Index 0 is the S group: it shows the same plain name as index 1, and its frame colour and the
  // S badge tell the two apart.
  if (QualityText) QualityText->set_text(UtilExtension::AsLocalization(index == 0 ? "史诗" : name));
  if (QualityContainer) QualityContainer->set_color(At(kGroupFrames, index));
  if (SuperIcon) SuperIcon->SetActive(index == 0);
  return true;
}

void UIShopOddsEquipCard::ResetSize(int count) {
  engine::ui::GridLayoutGroup* g = grid();
  const float spacing = g ? g->spacing().y : 0;
  const float margins = g ? static_cast<float>(g->padding().vertical()) : 0;
  // Rounds up to whole rows: 7 cells give (7 + 4) / 5 = 2 rows, 0 cells give 0, and a negative
  // count is taken as 0.
  const int rows = (std::max(count, 0) + kColumns - 1) / kColumns;
  // Each row is charged one spacing, the last one too. With spacing 12 and margins of 12 in total,
  // two rows need (175 + 12) * 2 + 12 = 386, and the card becomes 110 + 386 = 496 high.
  const float listHeight = (kCellHeight + spacing) * static_cast<float>(rows) + margins;
  SetHeight(EquipList, listHeight);
  SetHeight(transform(), kHeaderHeight + listHeight);
}

// ---- Result cell

engine::GameObject* UIShopRateItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(160, UIShopOddsEquipCard::kCellHeight);
  auto* item = root.Add<UIShopRateItem>();
  root.Child("QualityFrame", [&](UINode& f) {
    f.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(140, 140).Image().Color(kQualityFrames[0]).Button();
    // One node serves as the coloured frame, the button and the rect the tip is placed at. Its
    // children let taps through, so the whole frame can be tapped.
    f.Bind(item->QualityFrame).Bind(item->SelfBt).Bind(item->TipPos);
    f.Child("EquipIcon", [&](UINode& n) { n.Stretch(14, 14, 14, 14).Image().NoRaycast().Bind(item->EquipIcon); });
    f.Child("EquipSuperIcon", [&](UINode& s) {
      s.Anchor(0, 1).Pivot(0, 1).At(4, -4).Size(44, 36).Image().Color(kGroupFrames[0]).NoRaycast();
      s.Bind(item->EquipSuperIcon).Child("S", [](UINode& t) {
        t.Stretch().Text("S", 28).Bold().TextColor(Palette::kGold).NoRaycast();
      });
    });
    f.Child("EquipTypeContainer", [&](UINode& c) {
      c.Anchor(1, 1).Pivot(1, 1).At(-4, -4).Size(40, 40).Image().Color(kQualityFrames[0]).NoRaycast();
      c.Bind(item->EquipTypeContainer).Child("EquipType", [&](UINode& t) {
        t.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(item->EquipType);
      });
    });
    f.Child("Count", [&](UINode& t) {
      t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(-6, 4).Do([](UINode& x) { x.rect()->set_sizeDelta({-12, 36}); });
      t.Text("", 28, engine::ui::TextAnchor::MiddleRight).Bold().TextColor(Palette::kText).NoRaycast();
      t.Bind(item->Count);
    });
  });
  root.Child("RateText", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(160, 34).Text("", 28).BestFit(16, 28).TextColor(Palette::kText);
    t.NoRaycast().Bind(item->RateText);
  });
  return root.go();
}

// The odds are a fraction shown with three decimals, so 0.0125 reads 1.250%. An entry marked as
// equipment but without a row falls through to the reward; with no reward either, only the odds
// text changes.
void UIShopRateItem::SetData(const ShopDrawData& entry) {
  if (RateText) RateText->set_text(fmt::format("{0:.3f}%", entry.Odds * 100));
  if (entry.IsEquip && entry.EquipmentData) {
    SetData(*entry.EquipmentData, entry.Quilty);
    return;
  }
  if (!entry.RewardData) return;
  SetData(entry.RewardData->GetRewardID() == RewardID::装备强化石 ? 0 : 1, entry.RewardData->Reward);
}

void UIShopRateItem::SetData(const EquipmentData& row, int quality) {
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(true);
  if (EquipSuperIcon) EquipSuperIcon->SetActive(row.IsSSR == 1);
  if (Count) Count->set_text("");
  // Part ids start at 1, the badge table at 0: part 3 takes kParts[2].
  if (EquipType) EquipType->set_color(At(kParts, row.PartId - 1));
  SetSprite(EquipIcon, row.IconName);
  if (QualityFrame) QualityFrame->set_color(At(kQualityFrames, quality));
  if (EquipTypeContainer) EquipTypeContainer->set_color(At(kQualityFrames, quality));
  if (!SelfBt) return;
  // The listener holds the address of the row, not a copy, so the row has to stay alive until
  // Forget removes the listener.
  const EquipmentData* source = &row;
  SelfBt->onClick().AddListener([source, quality] { OpenEquipmentPreview(*source, quality); });
}

void UIShopRateItem::SetData(int rewardType, int count) {
  if (EquipSuperIcon) EquipSuperIcon->SetActive(false);
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(false);
  // A single piece shows no number, 5 shows x5. The text is written in both cases, since a reused
  // cell may still hold an earlier count.
  if (Count) Count->set_text(count == 1 ? std::string() : fmt::format("x{0}", count));
  const bool stones = rewardType == 0;
  SetSprite(EquipIcon, stones ? "Img_goty_qhs" : "Img_goty_tuzhi");
  if (QualityFrame) QualityFrame->set_color(kQualityFrames[stones ? 1 : 2]);
  if (!SelfBt) return;
  const RewardID id = stones ? RewardID::装备强化石 : RewardID::装备图纸;
  SelfBt->onClick().AddListener(
      [this, id] { ShowTip(id, TipPos, QualityFrame ? QualityFrame->transform() : nullptr); });
}

// SetData adds a listener and removes none, so without this a reused cell would also answer a tap
// for its earlier entries. A tween left on the button would go on moving a cell that is back in
// the pool.
void UIShopRateItem::Forget() {
  if (!SelfBt) return;
  engine::DOKill(SelfBt->transform());
  SelfBt->onClick().RemoveAllListeners();
}

void UIShopRateItem::OnRecycle() {
  Forget();
  PoolObj::OnRecycle();
}

void UIShopRateItem::OnDestroyed() { Forget(); }

// ---- The pop-up

engine::GameObject* UIShopRate::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopRate>();
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(940, 1560).Card("Background").CloseName("CloseButton").Title(LocKey("概率")).MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Child("ScrollView", [&](UINode& view) {
    view.Stretch(30, 40, 30, 150).VerticalScroll([&](UINode& content) {
      content.VLayout(16).KeepChildSizes().Bind(panel->CardContent);
      content.go()->GetComponent<engine::ui::VerticalLayoutGroup>()->set_padding({0, 0, 10, 20});
      content.Child("RuleText", [&](UINode& t) {
        t.Size(kCardWidth, kRuleHeight).LocText(LocKey("商店概率说明"), 30, engine::ui::TextAnchor::UpperLeft);
        t.BestFit(16, 30).TextColor(Palette::kMuted).NoRaycast().Bind(panel->RuleText);
      });
    });
    view.Bind(panel->ScrollView);
  });
  return root.go();
}

engine::ui::VerticalLayoutGroup* UIShopRate::ContentVlg() {
  return CardContent ? CardContent->gameObject()->GetComponent<engine::ui::VerticalLayoutGroup>() : nullptr;
}

void UIShopRate::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The lock routine raises _needLockPosY itself, so it is started before the pop-in whose
  // completion clears the flag. If it first ran after that completion, the list would be held
  // until OnClose.
  lock_ = engine::StartRoutine(this, LockAnchorPosY());
  PopupFrame::PopIn(this, Mask, Background).OnComplete([this] { _needLockPosY = false; });
  build_ = engine::StartRoutine(this, InitToParseType());
}

engine::Routine UIShopRate::LockAnchorPosY() {
  _needLockPosY = true;
  while (_needLockPosY) {
    if (CardContent) CardContent->set_anchoredPosition({CardContent->anchoredPosition().x, 0});
    if (ScrollView) ScrollView->StopMovement();
    co_await engine::NextFrame();
  }
}

// Makes all the cards in one go and only then the cells, one a frame, so the scroll height is
// final before the first cell appears. A missing manager, card or cell, or an unknown group name,
// ends the build with what is there so far.
engine::Routine UIShopRate::InitToParseType() {
  ShopManager* shop = GameEntry::Shop();
  PoolManager* pools = GameEntry::Pool();
  if (!shop || !pools || !CardContent) co_return;
  const int type = Data()->PrizePoolType;
  const int poolType = type == ShopManager::Rare || type == ShopManager::Gold || type == ShopManager::Silver
                           ? type
                           : ShopManager::Limited;
  const ShopPool pool = shop->GetPool(poolType);
  const auto names = ShopManager::PoolItemNames(poolType);
  const auto odds = ShopManager::PoolOdds(poolType);
  // Stops at the shortest of the three, so that i is a valid index into each: 4 pools with 5 names
  // and 5 odds give 4 cards.
  const std::size_t groups = std::min({pool.size(), names.size(), odds.size()});

  engine::ui::VerticalLayoutGroup* vlg = ContentVlg();
  const float spacing = vlg ? vlg->spacing() : 0;
  float height = vlg ? static_cast<float>(vlg->padding().vertical()) : 0;
  std::vector<UIShopOddsEquipCard*> cards;
  for (std::size_t i = 0; i < groups; ++i) {
    auto* card = pools->CreateObj<UIShopOddsEquipCard>(CardContent);
    if (!card) co_return;
    if (!card->SetData(names[i], odds[i])) co_return;
    card->ResetSize(static_cast<int>(pool[i].size()));
    height += card->transform()->sizeDelta().y + spacing;
    // The layout stacks children in sibling order, so the rule text is moved behind each new card
    // to remain at the bottom.
    if (RuleText) RuleText->SetAsLastSibling();
    cards.push_back(card);
  }
  const float rule = RuleText ? RuleText->sizeDelta().y : 0;
  // The height is summed by hand from the layout's own numbers. One card of 496 with padding 30,
  // spacing 16 and a rule of 260 gives 30 + 496 + 16 + 260 + 16 = 818.
  SetHeight(CardContent, height + rule + spacing);

  for (std::size_t i = 0; i < cards.size(); ++i) {
    for (const ShopDrawData& entry : pool[i]) {
      auto* item = pools->CreateObj<UIShopRateItem>(cards[i]->EquipList);
      if (!item) co_return;
      item->SetData(entry);
      // Listed before the routine waits, so a close during the wait finds this cell too.
      items.push_back(item);
      co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
}

void UIShopRate::OnClose() {
  // The build has to stop before the cells go back: resumed later, it would add cells to a closed
  // panel.
  build_.Stop();
  lock_.Stop();
  TweenCacheHelper::ClearTypeCache<UIShopRate>();
  // Only cells still marked active go back, so one returned earlier is not recycled twice. The
  // pointers are dropped afterwards, because the pool may hand those cells out again.
  for (UIShopRateItem* item : items)
    if (item && item->IsActive) item->RecycleSelf();
  items.clear();
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  if (Mask) engine::DOKill(Mask);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
