/*
 * Makes the draws the opener paid for and reveals the results as cards in rows, with a button to
 * pay for another round. InitItems takes results from the shop one by one and hands them to
 * AddItem, which places pooled cards with their faces hidden; DoDrawAnimation then uncovers them,
 * at once or with a pop. A round must therefore run InitItems before DoDrawAnimation, at opening
 * and on draw-again alike. Rewards are already granted when the reveal starts, so the animation is
 * display only. items_ holds the cards now on screen, and they go back to the pool before the next
 * round and on close.
 */
#include "shop/chests/ui_shop_draw.h"

#include <memory>
#include <string>
#include <utility>

#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/managers/task_manager.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "shop/chests/chest_cards.h"

namespace Ostrel {

namespace {

using UI::UIShop::BuyButton;

constexpr float kCardSide = 210;
constexpr int kRows = 3;
constexpr engine::Color kSwitchOff{0.2f, 0.23f, 0.36f, 1};

// Looping and played on awake, so the card never calls Play: switching the effect's parent object
// on or off is the whole control.
engine::fx::ParticleEffect* LoopingEffect(UINode& n, engine::Color color) {
  auto* fx = n.Add<engine::fx::ParticleEffect>();
  fx->set_color(color);
  fx->set_loop(true);
  fx->set_playOnAwake(true);
  return fx;
}

// Acts on the parent because the card keeps pointers to the effects, not to the root objects
// around them, which are built inactive.
void SetParentActive(engine::fx::ParticleEffect* fx, bool active) {
  if (fx && fx->transform()->parent()) fx->transform()->parent()->gameObject()->SetActive(active);
}

}  // namespace

// ---- The card

engine::GameObject* UIShopDrawRewardItem::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Size(kCardSide, kCardSide);
  auto* card = root.Add<UIShopDrawRewardItem>();
  chestdraw::LoadQualitySprites(card->frameSprites, card->equipTypeContainerSprites);
  chestdraw::LoadPartSprites(card->equipTypeSprites);
  // The effects play under the card, before and while it pops.
  root.Child("SmallRewardRoot", [&](UINode& e) {
    e.Stretch(-30, -30, -30, -30).NoRaycast();
    e.Child("SmallReward", [&](UINode& fx) { card->SmallReward = LoopingEffect(fx.Stretch(), {0.6f, 0.85f, 1, 1}); });
    e.Active(false);
  });
  root.Child("BigRewardRoot", [&](UINode& e) {
    e.Stretch(-60, -60, -60, -60).NoRaycast();
    e.Child("BigReward", [&](UINode& fx) { card->BigReward = LoopingEffect(fx.Stretch(), {1, 0.75f, 0.3f, 1}); });
    e.Active(false);
  });
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch().Image("Img_goty_gezi1").NoRaycast().Bind(card->Bg);
    bg.Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(kCellPlate).NoRaycast(); })
        .Child("ItemIcon", [&](UINode& n) { n.Stretch(26, 26, 26, 26).Image().NoRaycast().Bind(card->ItemIcon); })
        .Child("EquipTypeContainer",
               [&](UINode& n) {
                 n.Anchor(0, 1).At(30, -30).Size(52, 52).Image().NoRaycast().Bind(card->EquipTypeContainer);
                 n.Child("EquipTypeIcon",
                         [&](UINode& i) { i.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(card->EquipTypeIcon); });
               })
        .Child("EquipSuperIcon",
               [&](UINode& s) {
                 s.Anchor(1, 1).At(-32, -24).Size(60, 40).Image().Color({0.85f, 0.2f, 0.3f, 1}).NoRaycast();
                 s.Bind(card->EquipSuperIcon);
                 s.Child("Label", [](UINode& l) { l.Stretch().Text("S", 32).Bold().NoRaycast(); });
               })
        .Child("Count", [&](UINode& t) {
          t.Anchor(0.5f, 0).At(0, 30).Size(180, 44).Text("", 34).Bold().TextColor(kText).NoRaycast();
          t.Bind(card->Count);
        });
  });
  return root.go();
}

// Cards come from a pool, so this must undo whatever the reward overload may have left: the hidden
// type badge, the shrunken icon and the count text.
void UIShopDrawRewardItem::Init(const EquipmentData& row, int quilty) {
  _quilty = quilty;
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(true);
  chestdraw::SetIcon(ItemIcon, row.IconName);
  if (ItemIcon) ItemIcon->transform()->set_localScale(engine::Vec3::One());
  if (Count) Count->set_text("");
  chestdraw::SetSprite(Bg, chestdraw::Entry(frameSprites, quilty));
  chestdraw::SetSprite(EquipTypeContainer, chestdraw::Entry(equipTypeContainerSprites, quilty));
  // PartId counts from 1 and the sprite list from 0, so part 1 takes entry 0.
  chestdraw::SetSprite(EquipTypeIcon, chestdraw::Entry(equipTypeSprites, row.PartId - 1));
  if (EquipSuperIcon) EquipSuperIcon->SetActive(row.IsSSR == 1);
}

// For results that are not equipment. The type icon keeps its old sprite, which does no harm as it
// is a child of the container hidden here.
void UIShopDrawRewardItem::Init(const RewardData& reward, int quilty) {
  _quilty = quilty;
  if (EquipTypeContainer) EquipTypeContainer->gameObject()->SetActive(false);
  if (EquipSuperIcon) EquipSuperIcon->SetActive(false);
  chestdraw::SetIcon(ItemIcon, reward.IconName);
  if (ItemIcon) ItemIcon->transform()->set_localScale(engine::Vec3{0.8f, 0.8f, 1});
  if (Count) Count->set_text("x" + std::to_string(reward.Reward));
  chestdraw::SetSprite(Bg, chestdraw::Entry(frameSprites, quilty));
}

// Quality 3 alone gets the big effect; any other value, higher ones included, gets the small one.
// The effect starts at once and the face follows after kPopDelay. Stopping pop_ first keeps a
// repeated call from starting two pops.
void UIShopDrawRewardItem::DoAnimation() {
  SetParentActive(_quilty == 3 ? BigReward : SmallReward, true);
  pop_.Stop();
  pop_ = BehaviourExtend::WaitToPlayByRoutine(
      this,
      [this] {
        if (!Bg) return;
        engine::RectTransform* rt = Bg->transform();
        engine::Tween seq = engine::Tweens::Sequence();
        // Bg is shown inside the sequence and grows from whatever scale it has, so the caller sets
        // it to zero first. The steps take 0.01 + 0.25 + 0.3 + 0.2 = 0.76 seconds, overshooting to
        // 1.1 and dipping to 0.96 before settling at 1.
        seq.AppendCallback([this] { Bg->gameObject()->SetActive(true); })
            .AppendInterval(0.01f)
            .Append(engine::DOScale(rt, 1.1f, 0.25f).SetEase(engine::Ease::OutQuad))
            .Append(engine::DOScale(rt, 0.96f, 0.3f).SetEase(engine::Ease::InOutQuad))
            .Append(engine::DOScale(rt, 1, 0.2f).SetEase(engine::Ease::OutQuad));
        seq.SetUpdate(true);
        // Cached under this card so that recycling it can end the sequence, whose callback uses
        // the card.
        TweenCacheHelper::AsObjectCache(std::move(seq), this);
      },
      kPopDelay);
}

// May come in the middle of a pop, so tweens end before the scales are reset; otherwise a running
// tween could change them again. Both effects are switched off, as either may have been on.
void UIShopDrawRewardItem::OnRecycle() {
  TweenCacheHelper::ClearObjectCache(this);
  if (ItemIcon) ItemIcon->transform()->set_localScale(engine::Vec3::One());
  if (Bg) Bg->transform()->set_localScale(engine::Vec3::One());
  SetParentActive(BigReward, false);
  SetParentActive(SmallReward, false);
  pop_.Stop();
  PoolObj::OnRecycle();
}

// The waiting routine and the tweens capture this card, so they must end before it goes.
void UIShopDrawRewardItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  pop_.Stop();
  PoolObj::OnDestroyed();
}

// ---- The results screen

engine::GameObject* UIShopDraw::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIShopDraw>();
  root.Child("CloseMask", [&](UINode& m) {
    m.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.92f}).Button().Bind(panel->CloseMask);
  });
  root.Child("Title", [](UINode& t) {
    t.At(0, 760).Size(900, 110).LocText(LocKey("恭喜获得"), 64).BestFit(30, 64).Bold().TextColor(kGold).NoRaycast();
  });
  root.Child("Effect", [&](UINode& e) {
    e.At(0, 160).Size(900, 900).NoRaycast();
    auto* fx = e.Add<engine::fx::ParticleEffect>();
    fx->set_color({1, 0.9f, 0.55f, 1});
    fx->set_duration(0.8f);
    fx->set_loop(false);
    fx->set_playOnAwake(false);
    // Held still until DoDrawAnimation plays it, once per round.
    fx->Stop(true, true);
    panel->Effect = fx;
  });
  root.Child("RewardList", [&](UINode& list) {
    list.At(0, 200)
        .Size(1000, kRows * kCardSide + (kRows - 1) * 36)
        .VLayout(36)
        .KeepChildSizes()
        .Bind(panel->RewardList);
    for (int r = 0; r < kRows; ++r)
      list.Child("Row" + std::to_string(r), [](UINode& row) {
        row.Size(1000, kCardSide).HLayout(30, engine::ui::TextAnchor::MiddleCenter).KeepChildSizes();
      });
  });
  root.Child("SkipAnimationBar", [&](UINode& bar) {
    bar.At(0, -400).Size(420, 80);
    panel->SkipAnimationBar = bar.Add<UIReBuildLayout>();
    bar.Child("Toggle", [&](UINode& t) {
      t.At(-150, 0).Size(64, 64).Image().Color(kSwitchOff);
      auto* toggle = t.Add<engine::ui::Toggle>();
      t.Child("Checkmark", [&](UINode& c) {
        c.Stretch(12, 12, 12, 12).Image().Color(kGold).NoRaycast();
        toggle->set_graphic(c.Get<engine::ui::Image>());
      });
      panel->Toggle = toggle;
    });
    bar.Child("Label", [](UINode& l) {
      l.At(40, 0).Size(300, 64).LocText(LocKey("跳过动画"), 40).BestFit(22, 40).TextColor(kText).NoRaycast();
    });
  });
  root.Child("DrawAgainButton", [&](UINode& b) {
    auto* buy = b.Add<BuyButton>();
    // Starting values for a screen opened without a model button; InitBuyButton copies the pressed
    // button's settings over them when there is one.
    buy->iconType = BuyButton::EIconType::Senior;
    buy->denominator = 10;
    buy->price = 2700;
    b.At(0, -560).Size(360, 150).Image().Color(kButton).Button().Bind(buy->Button);
    b.Child(
         "BuyText",
         [&](UINode& l) {
           l.At(0, 30).Size(340, 70).LocText(LocKey("再抽一次"), 44).BestFit(22, 44).Bold().TextColor(kInk).NoRaycast();
           l.Bind(buy->BuyText);
         })
        .Child("Icon", [&](UINode& i) { i.At(-70, -35).Size(52, 52).Image().NoRaycast().Bind(buy->Icon); })
        .Child("NeedCountText", [&](UINode& l) {
          l.At(40, -35).Size(200, 56).Text("", 34).BestFit(18, 34).TextColor(kInk).NoRaycast().Bind(buy->NeedCountText);
        });
    panel->DrawAgainButton = buy;
  });
  root.Child("CloseText", [&](UINode& t) {
    t.At(0, -760).Size(900, 80).LocText(LocKey("点击任意处关闭"), 40).TextColor(kMuted).NoRaycast();
    t.Bind(panel->CloseText);
  });
  // Over everything while the cards pop: taps wait.
  root.Child("NoClickMask", [&](UINode& m) {
    m.Stretch().Image().Color({0, 0, 0, 0}).Bind(panel->NoClickMask).Active(false);
  });
  return root.go();
}

// Answers null for an index out of range. AddItem relies on this: with no list it counts zero rows
// and asks for row -1.
engine::RectTransform* UIShopDraw::RowAt(int index) const {
  if (!RewardList || index < 0 || index >= RewardList->childCount()) return nullptr;
  return RewardList->GetChild(index);
}

// The order matters: InitToggle loads the skip setting that DoDrawAnimation reads, and InitItems
// fills the cards that the reveal will walk.
void UIShopDraw::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  _isRun = true;
  InitToggle();
  InitBuyButton();
  InitClickEvent();
  engine::StartRoutine(this, InitSkipBar());
  // Only what the opener paid for is drawn: opened bare, the screen waits
  // for a paid draw-again.
  InitItems(Data()->DrawCount);
  DoDrawAnimation();
  BehaviourExtend::WaitToPlayByAsyncTask(
      this, [this] { RebuildSkipBar(); }, kRevealDelay);
}

void UIShopDraw::InitToggle() {
  ShopManager* shop = GameEntry::Shop();
  if (!Toggle || !shop) return;
  // Set without notifying, so that loading the saved choice is not treated as the player changing
  // it.
  Toggle->SetIsOnWithoutNotify(shop->SkipAnimation());
  // With skipping on, DoDrawAnimation never calls ShowBar, so the bar is brought to full size
  // here.
  if (Toggle->isOn() && SkipAnimationBar)
    TweenCacheHelper::AsTypeCache<UIShopDraw>(engine::DOScale(SkipAnimationBar->transform(), 1, 0.2f));
  // Saved at once; the reveal under way keeps the way it started.
  Toggle->onValueChanged().AddListener([](bool on) {
    if (ShopManager* s = GameEntry::Shop()) s->SetSkipAnimation(on);
  });
}

void UIShopDraw::InitBuyButton() {
  if (!DrawAgainButton) return;
  if (BuyButton* model = Data()->ClickBuyButton) DrawAgainButton->CopySettings(*model);
  DrawAgainButton->DoRefreshDataUI();
}

void UIShopDraw::InitClickEvent() {
  if (CloseMask) CloseMask->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (!DrawAgainButton) return;
  const int type = Data()->DrawType;
  // Captures only the chest type and asks for the shop at each press, so the answer follows the
  // prizes left at that moment.
  DrawAgainButton->SetPressGuard([type] {
    ShopManager* shop = GameEntry::Shop();
    if (shop && shop->CanDraw(type)) return true;
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization("没有可抽取的奖品"));
    return false;
  });
  // Runs once the press has paid for n draws.
  DrawAgainButton->AddBuyEvent([this](int n) {
    InitItems(n);
    DoDrawAnimation();
  });
}

// Waits a frame before rebuilding the bar's layout. OnInit also schedules a second rebuild after
// kRevealDelay.
engine::Routine UIShopDraw::InitSkipBar() {
  co_await engine::NextFrame();
  RebuildSkipBar();
  co_await engine::NextFrame();
}

void UIShopDraw::RebuildSkipBar() {
  if (SkipAnimationBar) SkipAnimationBar->ReBuildLayout();
}

// Old cards are cleared even when n is zero or a manager is absent, so the screen never mixes two
// rounds. Nothing is drawn without the data manager, because the coins could not be added
// afterwards.
void UIShopDraw::InitItems(int n) {
  RecycleAllItems();
  ShopManager* shop = GameEntry::Shop();
  DataManager* data = GameEntry::Data();
  if (!shop || !data || n <= 0) return;
  const int type = Data()->DrawType;
  int drawn = 0;
  // Ends early when the chest runs out or a draw yields nothing. If 10 were asked for and 4 came
  // out, drawn is 4, and the coins, the event and the task all count 4.
  for (; drawn < n && shop->CanDraw(type); ++drawn) {
    std::optional<ShopDrawData> result = shop->SingleDraw(type);
    if (!result) break;
    AddItem(*result);
  }
  if (drawn == 0) return;
  // The cast makes the product a double before multiplying, so a large round cannot overflow an
  // int.
  data->AddCoin(static_cast<double>(drawn) * ShopManager::ChestCoin(type), true);
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::装备抽取, {drawn});
  if (TaskManager* tasks = GameEntry::Task()) tasks->CompleteTask(TaskID::抽取装备, drawn);
}

void UIShopDraw::AddItem(const ShopDrawData& result) {
  // The first row with room, the last taking whatever is left.
  engine::RectTransform* row = nullptr;
  const int rows = RewardList ? RewardList->childCount() : 0;
  // The last row is left out of the search. With three rows, rows 0 and 1 take kPerRow cards each,
  // and every later card goes to row 2 however many it holds.
  for (int r = 0; r + 1 < rows && !row; ++r) {
    engine::RectTransform* candidate = RowAt(r);
    int held = 0;
    // Counts this round's cards by parent rather than the row's raw children, so only cards listed
    // in items_ take up room.
    for (UIShopDrawRewardItem* item : items_)
      if (item->transform()->parent() == candidate) ++held;
    if (held < kPerRow) row = candidate;
  }
  if (!row) row = RowAt(rows - 1);
  PoolManager* pool = GameEntry::Pool();
  UIShopDrawRewardItem* card = pool && row ? pool->CreateObj<UIShopDrawRewardItem>(row) : nullptr;
  // The draw has been made by now, so a missing card loses only its picture; InitItems still
  // counts it.
  if (!card) return;
  if (result.IsEquip && result.EquipmentData) card->Init(*result.EquipmentData, result.Quilty);
  else if (result.RewardData) card->Init(*result.RewardData, result.Quilty);
  // Hides the face until the reveal. A pooled card may come back with it showing from its last
  // use.
  if (card->Bg) card->Bg->gameObject()->SetActive(false);
  items_.push_back(card);
}

void UIShopDraw::RecycleAllItems() {
  // The pool check keeps a card that has already gone back from being returned twice. Clearing the
  // list afterwards leaves no pointer to a card the pool may hand out again.
  for (UIShopDrawRewardItem* item : items_)
    if (item && !item->IsInPool()) item->RecycleSelf();
  items_.clear();
}

// The bar hides by scale and the closing hint by fading, both over 0.2 seconds. The tweens are
// cached under the screen's type so that OnClose can end them.
void UIShopDraw::ShowBar(bool shown) {
  if (SkipAnimationBar)
    TweenCacheHelper::AsTypeCache<UIShopDraw>(engine::DOScale(SkipAnimationBar->transform(), shown ? 1.f : 0.f, 0.2f));
  if (CloseText) TweenCacheHelper::AsTypeCache<UIShopDraw>(engine::DOFade(CloseText, shown ? 1.f : 0.f, 0.2f));
}

// Restarts the reveal from any state. The skip choice is read once and captured by value, so a
// toggle changed during the delay applies from the next round.
void UIShopDraw::DoDrawAnimation() {
  const bool skip = Toggle && Toggle->isOn();
  reveal_.Stop();
  hold_.Stop();
  // Stopping hold_ may have cancelled the callback that lifts the mask, so it is lifted here;
  // otherwise a skipped round could leave taps blocked.
  if (NoClickMask) NoClickMask->SetActive(false);
  if (!skip) {
    // Hidden along with the mask going up, so no new round can start while the cards are popping.
    // The hold callback brings it back.
    if (DrawAgainButton) DrawAgainButton->gameObject()->SetActive(false);
    ShowBar(false);
    if (NoClickMask) NoClickMask->SetActive(true);
  }
  if (Effect) Effect->Play();
  reveal_ = BehaviourExtend::WaitToPlayByRoutine(
      this,
      [this, skip] {
        AudioManager* audio = GameEntry::Audio();
        if (skip) {
          for (UIShopDrawRewardItem* item : items_)
            if (item->Bg) item->Bg->gameObject()->SetActive(true);
          if (audio) audio->PlaySound("YX_GetPet");
          return;
        }
        for (UIShopDrawRewardItem* item : items_) {
          // Zero is the scale the pop grows from; without it the face would appear at full size
          // and then swell.
          if (item->Bg) item->Bg->transform()->set_localScale(engine::Vec3{0, 0, 0});
          item->DoAnimation();
        }
        // Timed from the start of the pops, which all begin together, not from their end. For the
        // mask to cover them, kAnimatedHold has to be longer than kPopDelay plus the 0.76 seconds
        // of the sequence.
        hold_ = BehaviourExtend::WaitToPlayByRoutine(
            this,
            [this] {
              if (NoClickMask) NoClickMask->SetActive(false);
              if (DrawAgainButton) DrawAgainButton->gameObject()->SetActive(true);
              ShowBar(true);
              if (AudioManager* a = GameEntry::Audio()) a->PlaySound("YX_GetPet");
            },
            kAnimatedHold);
      },
      kRevealDelay);
}

void UIShopDraw::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIShopDraw>();
  _isRun = false;
  // Both routines walk items_ or touch the widgets, so they stop before the cards are recycled
  // below.
  reveal_.Stop();
  hold_.Stop();
  UIBaseOf::OnClose();
  if (Toggle) Toggle->onValueChanged().RemoveAllListeners();
  RecycleAllItems();
}

}  // namespace Ostrel
