/*
 * Draws one card of an offer chain and its claim button, and sends a tap on that button to the
 * gradient manager. SetData on the card hands the row and the tab position to the button; both
 * then compare the row's place in the chain with the chain's current index to choose colour, icon
 * and text. A tap goes out as an advert, a free claim or a purchase, but no state is redrawn here
 * afterwards: that takes another SetData. Reward cells and cards are pooled, so SetData must
 * overwrite what the last use left and OnRecycle gives the cells back.
 */
#include "hub/gradient/ui_gradient_rewards_card.h"

#include <algorithm>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/managers/gradient_manager.h"
#include "data/popups/ui_reward_item.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/layout.h"

namespace Ostrel {

namespace {

constexpr engine::Color kCardInk{0.22f, 0.14f, 0.08f, 1};
constexpr engine::Color kCardLight{1, 0.98f, 0.92f, 1};
constexpr float kButtonWidth = 320;
constexpr float kButtonHeight = 110;

// A part of the drawn lock, filling the given share of the icon.
void LockPart(UINode& n, engine::Vec2 min, engine::Vec2 max, engine::Color color) {
  n.rect()->set_anchorMin(min);
  n.rect()->set_anchorMax(max);
  // With no size of its own the part is exactly its anchor rectangle, so it grows with the icon.
  // On a locked button the icon is 89.6 wide, and the body, from 0.1 to 0.9, comes to about 71.7.
  n.rect()->set_sizeDelta({0, 0});
  n.rect()->set_anchoredPosition({0, 0});
  n.Image().Color(color).NoRaycast();
}

// The index the chain has reached, or 0 without a manager. The position is used as a subscript
// with no range check, so it must be that of an existing tab.
int ChainIndex(int position) {
  GradientManager* gradient = GameEntry::Gradient();
  return gradient ? static_cast<int>(gradient->GradientPanelIndex[position]) : 0;
}

// The position of the card in the chain of the tab at position p.
int PositionInChain(const GradientCardData* card, int p) {
  GradientManager* gradient = GameEntry::Gradient();
  if (!gradient || !card) return -1;
  // The list is asked for again on each call, so the answer follows the chains on offer now. A
  // missing manager, a null card or a tab outside the list gives -1.
  const std::vector<GradientPanelData*> chains = gradient->CurrentPeriodicalPanelList();
  if (p < 0 || p >= static_cast<int>(chains.size())) return -1;
  return chains[static_cast<std::size_t>(p)]->IndexOf(card);
}

}  // namespace

// ------------------------------------------------------------------ button

namespace UI::UIGradientRewards {

void InteractionButton::BindButton(MyButton* button) {
  SelfBt = button;
  // The listener's number is kept so that OnDestroy can take off this one listener. The callback
  // holds this component's pointer and must not outlive it.
  if (SelfBt) clickListener_ = SelfBt->onClick().AddListener([this] { ClickEvent(); });
}

void InteractionButton::OnDestroy() {
  if (SelfBt) {
    engine::DOKill(SelfBt->transform());
    SelfBt->onClick().RemoveListener(clickListener_);
  }
}

void InteractionButton::SetData(GradientCardData* row, int p) {
  gradientCardData = row;
  panelIndex = p;
  iapData = row ? row->IAPData() : nullptr;
  // Forces ChangeState to look the position up again. The button is reused with its pooled card,
  // and the place of the row it showed before would otherwise stay.
  ItemIndex = -1;
  ChangeState();
}

void InteractionButton::ChangeState() {
  if (!gradientCardData) return;
  const int index = ChainIndex(panelIndex);
  // With the chain at index 2, position 1 shows as claimed, 2 as claimable and 3 as locked. A
  // position left at -1 lies below index 0 and so draws as claimed.
  if (ItemIndex < 0) ItemIndex = PositionInChain(gradientCardData, panelIndex);
  if (ItemIndex == index) ToSelect();
  else if (ItemIndex < index) ToFailure();
  else ToLock();
  if (InteractionText)
    InteractionText->set_text(ItemIndex < index ? UtilExtension::AsLocalization("已领取")
                                                : gradientCardData->TextKey());
  // Comes last, once the text is set and the icon is shown or hidden, so that the layout is
  // rebuilt from the final contents.
  if (ReBuildLayout) ReBuildLayout->ReBuildLayout();
}

// Sprite 1 is the lock, any other value the advert. Scale is a share of kIconSize: 0.44 gives an
// advert icon of about 56 units and 0.7 a lock of about 90. The glyph and the lock shape exclude
// each other.
void InteractionButton::ShowIcon(int sprite, float scale) {
  if (!Icon) return;
  const bool lock = sprite == 1;
  Icon->gameObject()->SetActive(true);
  // The lock is drawn by its own parts on a clear icon.
  Icon->set_color(lock ? engine::Color::Clear() : iconSprites[0]);
  Icon->transform()->set_sizeDelta({kIconSize * scale, kIconSize * scale});
  if (IconGlyph) IconGlyph->gameObject()->SetActive(!lock);
  if (LockShape) LockShape->SetActive(lock);
}

// Reads the row without a check, as do ToFailure and ToLock; ChangeState has already turned a null
// row away. A card without an advert hides the icon, because the button may still show the lock
// from its previous state.
void InteractionButton::ToSelect() {
  buttonState = Claimable;
  canClick = true;
  if (Hlg) Hlg->set_spacing(0);
  if (SelfImg) SelfImg->set_color(frameSprits[gradientCardData->IsFree() ? 2 : 1]);
  if (gradientCardData->IsAds()) ShowIcon(0, 0.44f);
  else if (Icon) Icon->gameObject()->SetActive(false);
}

void InteractionButton::ToFailure() {
  buttonState = Claimed;
  if (SelfImg) SelfImg->set_color(frameSprits[0]);
  canClick = false;
  if (Hlg) Hlg->set_spacing(0);
  if (gradientCardData->IsAds()) ShowIcon(0, 0.44f);
  else if (Icon) Icon->gameObject()->SetActive(false);
}

void InteractionButton::ToLock() {
  buttonState = Locked;
  canClick = false;
  if (SelfImg) SelfImg->set_color(frameSprits[gradientCardData->IsFree() ? 2 : 1]);
  // A locked card shows the lock whatever its kind, even an advert card; the spacing below then
  // parts the lock from the text.
  ShowIcon(1, 0.7f);
  if (Hlg) Hlg->set_spacing(10);
}

void InteractionButton::ClickEvent() {
  if (!gradientCardData) return;
  // A tap on a claimed or locked button still gets an answer: a tip that names which of the two it
  // is.
  if (!canClick) {
    if (TipsManager* tips = GameEntry::Tips())
      tips->ShowTips(UtilExtension::AsLocalization(buttonState != Claimed ? "未解锁" : "已领取"));
    return;
  }
  GradientManager* gradient = GameEntry::Gradient();
  if (!gradient) return;
  // The advert test comes first, so a row that is both free and with an advert goes to the advert.
  // A row of none of the three kinds does nothing.
  if (gradientCardData->IsAds()) gradient->WatchAds(panelIndex, gradientCardData);
  else if (gradientCardData->IsFree()) ToNext();
  else if (gradientCardData->IsIap()) gradient->Purchase(panelIndex, gradientCardData);
}

void InteractionButton::ToNext() {
  // Uses the manager unchecked, as ClickEvent has just tested it. A successful claim shuts the
  // button until the next SetData; a refused one leaves it open for another try.
  if (GameEntry::Gradient()->Claim(panelIndex, gradientCardData)) canClick = false;
}

}  // namespace UI::UIGradientRewards

// -------------------------------------------------------------------- card

engine::GameObject* UIGradientRewardsCard::BuildTemplate(engine::GameObject* parent) {
  using UI::UIGradientRewards::InteractionButton;
  // The root keeps its place and the body hangs below it as Bg. The slide moves Bg alone, so the
  // root and the connector stay still.
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* card = root.Add<UIGradientRewardsCard>();
  card->bgImgArray = {engine::Color{1, 0.86f, 0.45f, 1}, engine::Color{0.93f, 0.86f, 0.74f, 1},
                      engine::Color{0.86f, 0.9f, 0.8f, 1}, engine::Color{0.84f, 0.86f, 0.95f, 1}};
  // Built before the body, which is therefore drawn over it. Its foot is 12 below the card's top
  // edge and it is 40 high, so 28 units stand out above the card.
  root.Child("TallIcon",
             [&](UINode& n) {
               // The link to the card above, in the gap between the two.
               n.Anchor(0.5f, 1)
                   .Pivot(0.5f, 0)
                   .At(0, -12)
                   .Size(36, 40)
                   .Image()
                   .Color({0.55f, 0.4f, 0.25f, 1})
                   .NoRaycast()
                   .Bind(card->TallIcon);
             })
      .Child("Bg", [&](UINode& bg) {
        bg.Size(kWidth, kHeight)
            .Image()
            .Color(card->bgImgArray[1])
            .Bind(card->Bg)
            .Child("Frame",
                   [](UINode& f) {
                     f.Stretch(6, 6, 6, 6).Image().Color({1, 1, 1, 0.35f}).NoRaycast();
                   })
            .Child("Content",
                   [&](UINode& c) {
                     // The cells take 24 to 544 of the card's 920 units and the button 576 to 896,
                     // which leaves 32 between them. The spacing of -30 makes neighbouring cell
                     // boxes overlap.
                     c.Anchor(0, 0.5f)
                         .Pivot(0, 0.5f)
                         .At(24, 0)
                         .Size(520, UIRewardItem::kSize)
                         .HLayout(-30, engine::ui::TextAnchor::MiddleLeft)
                         .KeepChildSizes()
                         .Bind(card->Content);
                   })
            .Child("InteractionButton", [&](UINode& b) {
              b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(kButtonWidth, kButtonHeight).Button().Color(kCardLight);
              b.HLayout(0).KeepChildSizes();
              auto* button = b.Add<InteractionButton>();
              card->InteractionButton = button;
              button->frameSprits = {engine::Color{0.45f, 0.45f, 0.45f, 1}, engine::Color{0.8f, 0.42f, 0.08f, 1},
                                     engine::Color{0.25f, 0.58f, 0.29f, 1}};
              // Must be set before the icon is built below: the lock's parts take their colour
              // from the second entry while they are made.
              button->iconSprites = {engine::Color{0.2f, 0.45f, 0.85f, 1}, engine::Color{0.35f, 0.3f, 0.28f, 1}};
              button->BindButton(b.Get<MyButton>());
              button->SelfImg = b.Get<engine::ui::Image>();
              button->Hlg = b.Get<engine::ui::HorizontalLayoutGroup>();
              button->ReBuildLayout = b.Add<UIReBuildLayout>();
              b.Child("Icon", [&](UINode& i) {
                 i.Size(56, 56)
                     .Image()
                     .NoRaycast()
                     .Bind(button->Icon)
                     .Child("Glyph",
                            [&](UINode& g) {
                              g.Stretch()
                                  .Text("AD", 26)
                                  .BestFit(12, 26)
                                  .Bold()
                                  .TextColor(engine::Color::White())
                                  .Bind(button->IconGlyph);
                            })
                     .Child("Lock", [&](UINode& lock) {
                       const engine::Color dark = button->iconSprites[1];
                       lock.Stretch()
                           .Bind(button->LockShape)
                           .Child("ShackleLeft",
                                  [&](UINode& n) {
                                    LockPart(n, {0.22f, 0.45f}, {0.34f, 0.92f}, dark);
                                  })
                           .Child("ShackleRight",
                                  [&](UINode& n) {
                                    LockPart(n, {0.66f, 0.45f}, {0.78f, 0.92f}, dark);
                                  })
                           .Child("ShackleTop",
                                  [&](UINode& n) {
                                    LockPart(n, {0.22f, 0.82f}, {0.78f, 0.94f}, dark);
                                  })
                           .Child("Body", [&](UINode& n) {
                             LockPart(n, {0.1f, 0.06f}, {0.9f, 0.52f}, dark);
                           });
                       // Hidden until ShowIcon asks for the lock.
                       lock.Active(false);
                     });
               }).Child("InteractionText", [&](UINode& t) {
                t.Size(214, 90)
                    .Text("", 44)
                    .BestFit(22, 44)
                    .Bold()
                    .TextColor(engine::Color::White())
                    .Bind(button->InteractionText);
              });
            });
      });
  return root.go();
}

// Can be called again on a card in use, since existing cells are refilled rather than made anew.
void UIGradientRewardsCard::SetData(GradientCardData* row, int p) {
  gradientCardData = row;
  panelIndex = p;
  if (InteractionButton) InteractionButton->SetData(row, p);
  ItemIndex = PositionInChain(row, p);
  const int index = ChainIndex(p);
  if (Bg) {
    // Entry 0 is kept for the claimable card, so the tab's colour starts at 1: tab 0 takes entry 1
    // and tab 2 takes entry 3. The clamp holds any other position inside the four entries.
    const std::size_t other = static_cast<std::size_t>(std::clamp(p + 1, 1, static_cast<int>(bgImgArray.size()) - 1));
    Bg->set_color(ItemIndex == index ? bgImgArray[0] : bgImgArray[other]);
  }
  // A null row stops here and leaves the cells as they are.
  if (!row || !Content) return;
  const std::vector<RewardData>& rewards = row->RewardList();
  PoolManager* pool = GameEntry::Pool();
  std::size_t k = 0;
  for (const RewardData& reward : rewards) {
    // A new cell is taken from the pool when the existing ones run out. A card with two cells and
    // three rewards refills both and adds one; if no cell can be had, the remaining rewards are
    // left out.
    if (k == items.size()) {
      UIRewardItem* cell = pool ? pool->CreateObj<UIRewardItem>(Content) : nullptr;
      if (!cell) break;
      cell->transform()->set_localScale(engine::Vec3::One() * kCellScale);
      items.push_back(cell);
    }
    items[k]->Init(reward, 1);
    ++k;
  }
  // Cells beyond the last filled one go back to the pool: three cells and one reward give two
  // back.
  while (items.size() > k) {
    UIRewardItem* cell = items.back();
    items.pop_back();
    if (pool && cell) pool->Recycle(cell->PoolName, cell);
  }
}

void UIGradientRewardsCard::SetAnimationStart() {
  if (!Bg) return;
  engine::RectTransform* body = Bg->transform();
  // A tween of no duration puts the body one full width, 920 units, to the right. It is cached
  // under this card so that OnRecycle can clear it.
  TweenCacheHelper::AsObjectCache(engine::DOAnchorPosX(body, body->rect().width, 0), this);
}

void UIGradientRewardsCard::DoAnimation() {
  if (!Bg) return;
  // Slides from wherever the body is to 0, so without SetAnimationStart before it there is nothing
  // to see.
  TweenCacheHelper::AsObjectCache(engine::DOAnchorPosX(Bg->transform(), 0, 0.2f), this);
}

void UIGradientRewardsCard::OnRecycle() {
  // The tweens go first; a slide still running could move the body again after its position is
  // reset.
  TweenCacheHelper::ClearObjectCache(this);
  if (Bg) Bg->transform()->set_anchoredPosition({0, 0});
  PoolManager* pool = GameEntry::Pool();
  for (UIRewardItem* cell : items) {
    if (!cell) continue;
    // The cell was shrunk for this card, and its next user expects full size.
    cell->transform()->set_localScale(engine::Vec3::One());
    if (pool) pool->Recycle(cell->PoolName, cell);
  }
  // The cells now belong to the pool. Pointers kept here would let the next SetData fill cells
  // that are in use elsewhere.
  items.clear();
  PoolObj::OnRecycle();
}

}  // namespace Ostrel
