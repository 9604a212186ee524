/*
 * Shows what each gacha prize weighs, grouped by rarity. InitPanel takes the prize rows, groups
 * them by RarityOf, makes a card for each listed rarity that has prizes and then, in a second
 * pass, fills the cards' grids. Cards and prizes come from pools, start at zero scale and grow in
 * through tweens filed under the panel's type. The cards and items lists record what was taken;
 * InitPanel only appends to them, so OnClose must have emptied them before the panel is opened
 * again.
 */
#include "shop/gacha/ui_gacha_rate.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/tables/live_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "shop/gacha/gacha_cells.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

using GachaCells::CountBand;
using GachaCells::SetSprite;

// The card is 80 narrower than the popup, 40 on each side when centred.
constexpr float kRatePopupWidth = 960;
constexpr float kRateCardWidth = 880;
constexpr float kCellWidth = 156;
constexpr float kCardSpacing = 20;
constexpr float kContentInset = 10;

// The header's colour by rarity, from plain to the rarest.
constexpr std::array<engine::Color, 8> kRareColors = {{
    {0.35f, 0.37f, 0.42f, 1},
    {0.2f, 0.45f, 0.25f, 1},
    {0.6f, 0.33f, 0.05f, 1},
    {0.6f, 0.12f, 0.16f, 1},
    {0.15f, 0.3f, 0.6f, 1},
    {0.35f, 0.2f, 0.6f, 1},
    {0.5f, 0.15f, 0.55f, 1},
    {0.55f, 0.4f, 0.05f, 1},
}};

}  // namespace

namespace UI::UIGacha {

std::string RatePercent(double weight) { return fmt::format("{:.15g}%", weight); }

// A frame name ending in 7 gives 7; an empty name or one ending in a letter gives -1. Since -1, 0,
// 8 and 9 are not in kRareOrder, InitPanel groups such prizes but makes no card for them.
int RarityOf(const GachaPrizePoolData& row) {
  const std::string& frame = row.GetRewardData().IconFrame;
  if (frame.empty()) return -1;
  const int digit = frame.back() - '0';
  return digit >= 0 && digit <= 9 ? digit : -1;
}

// ---- A rarity's card

engine::GameObject* UIGachaRateCard::BuildTemplate(engine::GameObject* parent) {
  // Sized for a single row of prizes; SetData sets the height for the real number.
  auto root = Build(parent, std::string(Name)).Size(kRateCardWidth, kTopBarHeight + kRowHeight);
  auto* card = root.Add<UIGachaRateCard>();
  root.Image().Color(Palette::kCardInner).NoRaycast();
  root.Child("TopBar", [&](UINode& bar) {
    bar.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, 0).Do([](UINode& x) {
      // The bar is anchored to both top corners, so a width delta of 0 keeps it as wide as the
      // card.
      x.rect()->set_sizeDelta({0, kTopBarHeight});
    });
    bar.Bind(card->TopBar);
    bar.Child("QualityContainer", [&](UINode& q) {
      q.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(300, 80).Image().NoRaycast().Bind(card->QualityContainer);
      q.Child("QualityText", [&](UINode& t) {
        t.Stretch(8, 4, 8, 4).Text("", 40).BestFit(16, 40).Bold().NoRaycast().TextColor(Palette::kText);
        t.Bind(card->QualityText);
      });
    });
    bar.Child("CardRateDes", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(300, 70).Text("", 40, engine::ui::TextAnchor::MiddleRight);
      t.BestFit(16, 40).Bold().NoRaycast().TextColor(Palette::kGold).Bind(card->CardRateDes);
    });
  });
  root.Child("ItemList", [&](UINode& list) {
    list.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -kTopBarHeight).Do([](UINode& x) {
      x.rect()->set_sizeDelta({0, kRowHeight});
    });
    list.Grid({kCellWidth, kRowHeight}, {kGridSpacing, kGridSpacing});
    list.With<engine::ui::GridLayoutGroup>([](engine::ui::GridLayoutGroup& g) {
      const int inset = static_cast<int>(kGridInset);
      g.set_padding({inset, inset, inset, inset});
      g.set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
      // Five columns need 5 * 156 + 4 * 12 + 2 * 12 = 852, which fits the card's 880; a sixth
      // would not.
      g.set_constraintCount(kPerRow);
      g.set_childAlignment(engine::ui::TextAnchor::UpperCenter);
    });
    list.Bind(card->ItemList);
  });
  return root.go();
}

// Rows round up: 7 prizes take (7 + 4) / 5 = 2 rows, so the list is (12 + 175) * 2 + 24 = 398 high
// and the whole card 110 more, 508. A negative count is taken as no prizes.
void UIGachaRateCard::SetData(int rare, int childCount, double rareSum) {
  const int rows = (std::max(childCount, 0) + kPerRow - 1) / kPerRow;
  if (ItemList)
    ItemList->set_sizeDelta(
        {ItemList->sizeDelta().x, (kGridSpacing + kRowHeight) * static_cast<float>(rows) + 2 * kGridInset});
  // A rarity outside 0 to 7 falls back to entry 0, which keeps both lookups in range; kRareColors
  // and _rareText must stay the same length.
  const std::size_t key = rare >= 0 && rare < static_cast<int>(_rareText.size()) ? static_cast<std::size_t>(rare) : 0;
  if (QualityContainer) QualityContainer->set_color(kRareColors[key]);
  if (QualityText) QualityText->set_text(UtilExtension::AsLocalization(_rareText[key]));
  if (CardRateDes) CardRateDes->set_text(RatePercent(rareSum));
  // This comes last because Height reads the list size set above.
  engine::RectTransform* rt = transform();
  rt->set_sizeDelta({rt->sizeDelta().x, Height()});
}

float UIGachaRateCard::Height() const {
  return (TopBar ? TopBar->sizeDelta().y : 0) + (ItemList ? ItemList->sizeDelta().y : 0);
}

// ---- A prize

engine::GameObject* UIGachaRateItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kCellWidth, UIGachaRateCard::kRowHeight);
  auto* item = root.Add<UIGachaRateItem>();
  root.Child("QualityFrame", [&](UINode& f) {
    // The 130 high frame hangs from the top of the 175 high cell, which leaves 45 below it for the
    // 40 high rate text.
    f.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, 0)
        .Size(130, 130)
        .Button()
        .Color(Palette::kCellPlate)
        .Bind(item->QualityFrame);
    f.Child("Icon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(item->Icon); });
    CountBand(f);
    f.Child("Count", [&](UINode& t) {
      t.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 2).Do([](UINode& x) { x.rect()->set_sizeDelta({-8, 36}); });
      t.Text("", 28, engine::ui::TextAnchor::MiddleRight).BestFit(12, 28).Bold().NoRaycast().TextColor(Palette::kText);
      t.Bind(item->Count);
    });
  });
  root.Child("RateText", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(kCellWidth, 40).Text("", 30).BestFit(12, 30).NoRaycast();
    t.TextColor(Palette::kGold).Bind(item->RateText);
  });
  return root.go();
}

// Looks the image up on first use and keeps it; while QualityFrame is unset the result is null and
// the next call tries again.
engine::ui::Image* UIGachaRateItem::frameImage() {
  if (!_frameImg && QualityFrame) _frameImg = QualityFrame->gameObject()->GetComponent<engine::ui::Image>();
  return _frameImg;
}

void UIGachaRateItem::Start() {
  PoolObj::Start();
  // Added here and not in SetData, so a pooled item given another row does not gather a second
  // listener. The click reads whatever rewardData holds at that moment.
  if (QualityFrame) QualityFrame->onClick().AddListener([this] { OnFrameClick(); });
}

void UIGachaRateItem::SetData(const GachaPrizePoolData& row) {
  // Only addresses are kept, so the row and its reward must stay in place while the item is shown;
  // a tap may read them long after this call.
  gachaPrizePoolData = &row;
  rewardData = &row.GetRewardData();
  SetSprite(Icon, rewardData->IconName);
  SetSprite(frameImage(), rewardData->IconFrame);
  if (Count) Count->set_text(fmt::format("x{}", rewardData->Reward));
  if (RateText) RateText->set_text(RatePercent(row.Rare));
}

void UIGachaRateItem::OnFrameClick() {
  if (!rewardData || !QualityFrame) return;
  engine::RectTransform* rt = QualityFrame->transform();
  // The bubble's point lies half the frame's height, 65 of 130, above the frame's local origin,
  // turned into world space.
  const engine::Vec3 at = rt->TransformPoint({0, 0.5f * rt->rect().height, 0});
  UIOwnedTipBubble::ToShowByWorldPoint(at.x, at.y, *rewardData, rt);
}

void UIGachaRateItem::OnDestroyed() {
  if (QualityFrame) {
    // The listener captures this, so it has to go before the item does.
    QualityFrame->onClick().RemoveAllListeners();
    engine::DOKill(QualityFrame->transform());
  }
  PoolObj::OnDestroyed();
}

}  // namespace UI::UIGacha

// ---- The panel

engine::GameObject* UIGachaRate::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGachaRate>();
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kRatePopupWidth, 1560)
                                           .Card("Background")
                                           .CloseName("CloseButton")
                                           .Title(LocKey("扭蛋概率"))
                                           .MaskCloses());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  frame.card.Child("ScrollView", [&](UINode& view) {
    view.Stretch(30, 30, 30, 130).VerticalScroll([&](UINode& content) {
      // The layout must leave the cards' sizes alone, as each card sets its own height in SetData.
      content.VLayout(kCardSpacing, engine::ui::TextAnchor::UpperCenter).KeepChildSizes().Bind(panel->Content);
      content.With<engine::ui::VerticalLayoutGroup>([](engine::ui::VerticalLayoutGroup& v) {
        const int inset = static_cast<int>(kContentInset);
        v.set_padding({0, 0, inset, inset});
      });
    });
  });
  return root.go();
}

void UIGachaRate::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
  // A build still running is stopped first, so that two never append to the same lists.
  build_.Stop();
  build_ = engine::StartRoutine(this, InitPanel());
}

engine::Routine UIGachaRate::InitPanel() {
  // Row addresses are held across frames, so the prize table must not move its rows until the
  // build ends. Within a rarity the prizes keep the table's order.
  std::map<int, std::vector<const GachaPrizePoolData*>> byRare;
  for (const GachaPrizePoolData& row : GameEntry::Data()->GetAllGachaPrizePoolData())
    byRare[UI::UIGacha::RarityOf(row)].push_back(&row);
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Content) co_return;
  for (int rare : kRareOrder) {
    auto it = byRare.find(rare);
    if (it == byRare.end()) continue;
    double rareSum = 0;
    for (const GachaPrizePoolData* row : it->second) rareSum += row->Rare;
    auto* card = pool->CreateObj<UI::UIGacha::UIGachaRateCard>(Content);
    if (!card) continue;
    cards.push_back(card);
    card->SetData(rare, static_cast<int>(it->second.size()), rareSum);
    // Hidden until the cascade below reaches it; the cascade starts only when the last card is
    // made.
    card->transform()->set_localScale(engine::Vec3{0, 0, 0});
    co_await engine::NextFrame();
  }
  // Built in one go: a sequence may not grow once it runs.
  engine::Tween cascade = engine::Tweens::Sequence();
  // Each card waits 0.08 s and then grows for 0.2 s, after the one before has finished, so seven
  // cards take 7 * 0.28 = 1.96 s.
  for (auto* card : cards) cascade.AppendInterval(0.08f).Append(engine::DOScale(card->transform(), 1, 0.2f));
  TweenCacheHelper::AsTypeCache<UIGachaRate>(std::move(cascade));
  std::size_t next = 0;
  for (int rare : kRareOrder) {
    auto it = byRare.find(rare);
    if (it == byRare.end()) continue;
    if (next >= cards.size()) break;
    UI::UIGacha::UIGachaRateCard* card = cards[next++];
    for (const GachaPrizePoolData* row : it->second) {
      if (!card || !card->ItemList) break;
      auto* item = pool->CreateObj<UI::UIGacha::UIGachaRateItem>(card->ItemList);
      if (!item) continue;
      items.push_back(item);
      item->SetData(*row);
      item->transform()->set_localScale(engine::Vec3{0, 0, 0});
      // Prizes grow on their own, not in the cascade, and may overlap. One whose card is still at
      // zero scale stays unseen until that card grows.
      TweenCacheHelper::AsTypeCache<UIGachaRate>(engine::DOScale(item->transform(), 1, 0.2f));
      co_await engine::NextFrame();
    }
  }
}

void UIGachaRate::OnClose() {
  // The build stops before anything is returned, or it could go on taking objects and adding them
  // to the lists being emptied.
  build_.Stop();
  TweenCacheHelper::ClearTypeCache<UIGachaRate>();
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) {
    CloseButton->onClick().RemoveAllListeners();
    engine::DOKill(CloseButton->transform());
  }
  // Prizes sit inside the cards' grids, so they go back before their parents. The IsInPool test
  // keeps an object from being returned twice.
  for (auto* item : items)
    if (item && !item->IsInPool()) item->RecycleSelf();
  items.clear();
  for (auto* card : cards)
    if (card && !card->IsInPool()) card->RecycleSelf();
  cards.clear();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
