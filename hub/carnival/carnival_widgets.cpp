/*
 * Widgets of the carnival screen: day tabs, task cards with their reward icons, the activity bar
 * with its milestone chests, and the tip bubble. Each is given data through SetData, then draws
 * itself from that data and from the CarnivalManager's current progress. Taps go back to the
 * manager as claims; a chest that cannot be claimed sends an event with its position and reward so
 * that a tip can be shown. Day tabs, cards and icons are pooled, so whatever one use adds must be
 * stopped, returned or overwritten before the next.
 */
#include "hub/carnival/carnival_widgets.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_args.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_naughty_ghost.h"
#include "data/data_manager.h"
#include "data/managers/carnival_manager.h"
#include "data/managers/equipment_manager.h"
#include "data/managers/task_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/live_tables.h"
#include "data/widgets/ui_equip_item.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"

namespace Ostrel::UI::UICarnival {

namespace {

constexpr engine::Color kTab{0.36f, 0.3f, 0.55f, 1};
constexpr engine::Color kTabSelected{0.62f, 0.38f, 0.08f, 1};
// Partly transparent, like kDoneMask, so what lies under the mask still shows.
constexpr engine::Color kLock{0.08f, 0.08f, 0.12f, 0.72f};
constexpr engine::Color kRed{0.9f, 0.2f, 0.2f, 1};
constexpr engine::Color kDoneMask{0.05f, 0.06f, 0.1f, 0.6f};
// Dark on the light yellow and green buttons.
constexpr engine::Color kButtonText{0.16f, 0.1f, 0.02f, 1};

// Fetched at each use instead of being stored; the callers below test it for null first.
CarnivalManager* Carnival() { return GameEntry::Carnival(); }

void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(MyText* text, std::string_view value) {
  if (text) text->set_text(value);
}

// A sprite of the atlas; an image keeps its look when the atlas has none of that name.
bool SetSprite(engine::ui::Image* image, AtlasType atlas, std::string_view name) {
  AtlasManager* atlases = GameEntry::Atlas();
  if (!image || !atlases || name.empty()) return false;
  const engine::gfx::Sprite* sprite = atlases->LoadSprite(atlas, name);
  if (!sprite) return false;
  image->set_sprite(sprite);
  return true;
}

// Puts the number in place of the first "XX" only: "Win XX games" with 5 gives "Win 5 games". A
// text without the mark comes back unchanged.
std::string Fill(std::string text, int value) {
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(value));
  return text;
}

// Hangs the dot on the parent's top right corner. Negative offsets move it inwards: -10, -10 puts
// its centre 10 units in from both edges. It ignores touches, so the parent still gets the tap.
void RedDot(UINode& parent, engine::GameObject*& field, float x, float y) {
  parent.Child("RedPoint", [&](UINode& r) {
    r.Anchor(1, 1).Pivot(0.5f, 0.5f).At(x, y).Size(34, 34).Image().Color(kRed).NoRaycast().Bind(field);
  });
}

}  // namespace

// ------------------------------------------------------------------ day tab

engine::GameObject* UICarnivalDayItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(128, 104);
  auto* item = root.Add<UICarnivalDayItem>();
  // Later children draw over earlier ones. SelectBg hides NoSelectBg but lets touches through, so
  // the button underneath still answers on a selected tab.
  root.Child("NoSelectBg", [&](UINode& b) { b.Stretch().Button().Color(kTab).Bind(item->NoSelectBg); })
      .Child("SelectBg", [&](UINode& s) { s.Stretch().Image().Color(kTabSelected).NoRaycast().Bind(item->SelectBg); })
      // Covers the tab and takes its taps; the screen refuses a locked day too.
      .Child("LockMask",
             [&](UINode& m) {
               m.Stretch().Image().Color(kLock).Bind(item->LockMask);
               m.Child("Lock", [](UINode& l) {
                 l.Anchor(1, 0).Pivot(1, 0).At(-6, 6).Size(26, 30).Image().Color(Palette::kMuted).NoRaycast();
               });
             })
      .Child("DayText",
             [&](UINode& t) {
               t.Stretch(4, 4, 4, 4)
                   .Text("", 34)
                   .BestFit(16, 34)
                   .Bold()
                   .TextColor(engine::Color::White())
                   .NoRaycast()
                   .Bind(item->DayText);
             })
      .Do([&](UINode& n) { RedDot(n, item->RedPoint, -10, -10); });
  // The button keeps this one listener, which runs whatever clicks_ holds at the time of the tap,
  // so reuse never has to touch the button. An action must not add to or clear clicks_ while the
  // loop runs, as that would invalidate the iteration.
  if (item->NoSelectBg)
    item->NoSelectBg->onClick().AddListener([item] {
      for (const auto& click : item->clicks_)
        if (click) click();
    });
  return root.go();
}

// Two scales meet here: nType 2 means the day is locked, while a card's State() 2 means its reward
// is ready. One ready card is enough for the red dot, and a locked day never shows it.
void UICarnivalDayItem::SetData(const CarnivalDayData* data, int nDay, int nType) {
  carnivalDayData = data;
  type = nType;
  day = nDay;
  SetText(DayText, fmt::format("{0} {1}", nDay, UtilExtension::AsLocalization(LocKey("天"))));
  bool ready = false;
  if (data && nType != 2)
    for (const CarnivalCardData* card : data->CardDataList())
      if (card && card->State() == 2) ready = true;
  Show(RedPoint, ready);
  ChangeState(nType);
}

// 0 is selected, 1 is open but not selected, 2 is locked; other values leave the look alone. Only
// the look changes: `type` keeps the value SetData gave it.
void UICarnivalDayItem::ChangeState(int t) {
  switch (t) {
    case 0:
      Show(SelectBg, true);
      Show(LockMask, false);
      break;
    case 1:
      Show(SelectBg, false);
      Show(LockMask, false);
      break;
    case 2:
      Show(SelectBg, false);
      Show(LockMask, true);
      break;
    default: break;
  }
}

// Touches the highlight alone, so a locked tab keeps its mask.
void UICarnivalDayItem::ToSelect(bool b) { Show(SelectBg, b); }

void UICarnivalDayItem::AddClickEvent(std::function<void()> action) { clicks_.push_back(std::move(action)); }

// Fires the button's own click event, so it takes the same path as a tap. LockMask only stops
// touches, so a locked tab runs its actions too when called this way.
void UICarnivalDayItem::Invoke() {
  if (NoSelectBg) NoSelectBg->onClick().Invoke();
}

void UICarnivalDayItem::OnRecycle() {
  PoolObj::OnRecycle();
  // The next user adds its own.
  clicks_.clear();
  carnivalDayData = nullptr;
}

// ------------------------------------------------------------------ reward icon

engine::GameObject* UICarnivalRewardItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize);
  auto* item = root.Add<UICarnivalRewardItem>();
  // One object serves as background, button and frame image, hence the several Binds.
  root.Child("Bg", [&](UINode& bg) {
    bg.Stretch()
        .Image()
        .Color(engine::Color::White())
        .Button()
        .Bind(item->Bg)
        .Bind(item->_selfBt)
        .Bind(item->_selfImage);
    bg.Child("Icon", [&](UINode& i) {
        i.Anchor(0.5f, 0.5f).Size(kSize * 0.7f, kSize * 0.7f).Image().NoRaycast().Bind(item->Icon).Bind(item->_iconRt);
      }).Child("ValueCountText", [&](UINode& t) {
      t.Anchor(0.5f, 0)
          .Pivot(0.5f, 0)
          .At(0, 2)
          .Size(kSize - 8, 40)
          .Text("", 30, engine::ui::TextAnchor::LowerRight)
          .BestFit(14, 30)
          .Bold()
          .TextColor(engine::Color::White())
          .NoRaycast()
          .Bind(item->ValueCountText);
    });
  });
  return root.go();
}

void UICarnivalRewardItem::Start() {
  PoolObj::Start();
  // Hooked up here and not in SetData, which runs on each reuse, so binding a new reward adds no
  // second listener. The handler reads rewardData at the tap and so shows the current reward.
  if (_selfBt)
    _selfBt->onClick().AddListener([this] {
      const engine::Vec3 at = transform()->position();
      UIOwnedTipBubble::ToShowByWorldPoint(at.x, at.y, rewardData, transform());
    });
}

void UICarnivalRewardItem::SetData(const RewardData& reward) {
  rewardData = reward;
  // The native size must be restored before scaling, or each reuse would shrink the icon again. At
  // 0.48 a 200-unit sprite becomes 96; without the reset a second call would make it about 46.
  // When no sprite is found, the old picture and size both stay.
  if (SetSprite(Icon, AtlasType::IconAtlas, reward.IconName) && Icon && _iconRt) {
    Icon->SetNativeSize();
    const float scale = reward.IconName == "Img_gojnh_huoyue" ? 0.7f : 0.48f;
    _iconRt->set_sizeDelta(_iconRt->sizeDelta() * scale);
  }
  SetSprite(_selfImage, AtlasType::IconAtlas, reward.IconFrame);
  SetText(ValueCountText, fmt::format("{0}", reward.Reward));
}

// ------------------------------------------------------------------ task card

engine::GameObject* UICarnivalCard::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kWidth, kHeight);
  auto* card = root.Add<UICarnivalCard>();
  // Everything visible sits in Container, so the slide-in can move it while the card's root stays
  // where its parent placed it.
  root.Child("Container", [&](UINode& c) {
    c.Stretch().Image().Color(Palette::kCardInner).Bind(card->Container);
    c.Child("TaskName",
            [&](UINode& t) {
              t.Anchor(0, 1)
                  .Pivot(0, 1)
                  .At(26, -14)
                  .Size(520, 60)
                  .Text("", 38, engine::ui::TextAnchor::MiddleLeft)
                  .BestFit(18, 38)
                  .TextColor(Palette::kText)
                  .NoRaycast()
                  .Bind(card->TaskName);
            })
        .Child("CountText",
               [&](UINode& t) {
                 t.Anchor(0, 1)
                     .Pivot(0, 1)
                     .At(550, -14)
                     .Size(130, 60)
                     .Text("", 32, engine::ui::TextAnchor::MiddleLeft)
                     .BestFit(16, 32)
                     .TextColor(Palette::kGold)
                     .NoRaycast()
                     .Bind(card->CountText);
               })
        .Child("ScrollView",
               [&](UINode& s) {
                 s.Anchor(0, 0)
                     .Pivot(0, 0)
                     .At(26, 14)
                     .Size(620, UICarnivalRewardItem::kSize)
                     .HLayout(14, engine::ui::TextAnchor::MiddleLeft)
                     .KeepChildSizes()
                     .Bind(card->ScrollView);
               })
        .Child("InteractionButton",
               [&](UINode& b) {
                 b.Anchor(1, 0.5f)
                     .Pivot(1, 0.5f)
                     .At(-26, -10)
                     .Size(220, 96)
                     .Button("Bt_goty_yellow4")
                     .Bind(card->InteractionButton);
                 // The same object as InteractionButton: that field is used to change the sprite,
                 // this one to receive clicks.
                 b.Bind(card->_bt);
                 b.Child("InteractionText", [&](UINode& t) {
                   t.Stretch(8, 6, 8, 6)
                       .Text("", 40)
                       .BestFit(18, 40)
                       .Bold()
                       .TextColor(kButtonText)
                       .NoRaycast()
                       .Bind(card->InteractionText);
                 });
                 RedDot(b, card->RedPoint, -8, -8);
               })
        .Child("DoneMask", [&](UINode& m) {
          // Added last, so it draws over the rest of the card.
          m.Stretch().Image().Color(kDoneMask).Bind(card->DoneMask);
          m.Child("Done", [](UINode& d) {
            d.Anchor(1, 0.5f)
                .Pivot(1, 0.5f)
                .At(-30, 0)
                .Size(240, 100)
                .LocText(LocKey("已领取"), 44)
                .BestFit(20, 44)
                .Bold()
                .TextColor(Palette::kGold)
                .NoRaycast();
          });
        });
  });
  return root.go();
}

void UICarnivalCard::Start() {
  PoolObj::Start();
  if (_bt) _bt->onClick().AddListener([this] { OnInteraction(); });
}

// Full rebind, icons included. The old routine is stopped first; otherwise two of them could fill
// `items` at once and mix the icons of two rows. A null row still starts the routine, which then
// only returns the old icons.
void UICarnivalCard::SetData(const CarnivalCardData* row) {
  SetUI(row);
  _initItems.Stop();
  _initItems = engine::StartRoutine(this, InitItems());
}

// Redraws texts, button and masks but leaves the icons, so it also serves after a claim. A null
// row is stored and the old look stays.
void UICarnivalCard::SetUI(const CarnivalCardData* row) {
  carnivalCardData = row;
  if (!row) return;
  // State 0 is claimed: button hidden, done mask shown. State 2 is ready: green claim button with
  // a red dot. Otherwise the yellow button leads to the task.
  const int need = row->TaskNeedCount, now = row->NowTaskCount(), s = row->State();
  SetText(TaskName, Fill(row->TaskName(), need));
  SetText(CountText, fmt::format("({0}/{1})", now, need));
  SetSprite(InteractionButton, AtlasType::UIPanelAtlas, s == 2 ? "Bt_goty_green4" : "Bt_goty_yellow4");
  if (InteractionButton) InteractionButton->gameObject()->SetActive(s != 0);
  SetText(InteractionText, UtilExtension::AsLocalization(s == 2 ? LocKey("领取") : LocKey("前往")));
  Show(DoneMask, s == 0);
  Show(RedPoint, s == 2);
}

engine::Routine UICarnivalCard::InitItems() {
  // Returns the previous row's icons even when there is no new row to draw.
  RecycleItems();
  const CarnivalCardData* row = carnivalCardData;
  PoolManager* pool = GameEntry::Pool();
  if (!row || !pool) co_return;
  // The row's list lives as long as the tables; one icon a frame.
  for (const RewardData& reward : row->RewardDataList()) {
    auto* item = pool->CreateObj<UICarnivalRewardItem>(ScrollView);
    if (!item) co_return;
    item->transform()->set_localScale(engine::Vec3::One());
    item->SetData(reward);
    // Recorded before the wait, so if the routine is stopped between frames RecycleItems still
    // finds every icon made so far.
    items.push_back(item);
    co_await engine::NextFrame();
  }
}

void UICarnivalCard::RecycleItems() {
  // An icon that is already back in the pool is skipped, so none is returned twice.
  for (UICarnivalRewardItem* item : items)
    if (item && !item->IsInPool()) item->RecycleSelf();
  items.clear();
}

void UICarnivalCard::DoAnimationStart() {
  // Parks the content two widths to the right: a 900-wide card starts at x = 1800. Call it before
  // DoAnimation, which slides from wherever Container stands to 0.
  if (Container) Container->set_anchoredPosition({2 * Container->rect().width, 0});
}

void UICarnivalCard::DoAnimation() {
  if (!Container) return;
  // Registered under this card so that OnRecycle can end it.
  TweenCacheHelper::AsObjectCache(engine::DOAnchorPos(Container, {0, 0}, animationTime), this);
}

void UICarnivalCard::OnInteraction() {
  const CarnivalCardData* row = carnivalCardData;
  CarnivalManager* carnival = Carnival();
  if (!row || !carnival) return;
  switch (row->State()) {
    case 2: {
      // Only the first reward's amount goes to the effect: a list of 50 and 2 sends 50, an empty
      // one 0. The callback captures the number by value, so it needs neither the card nor the row
      // when it runs.
      const int amount = row->RewardCountList.empty() ? 0 : row->RewardCountList[0];
      // The manager refuses a card that is not ready; it grants and sends ReflushCarnival.
      const bool claimed = carnival->ClaimCard(
          *row, [amount] { EventManager::Send(EventID::ShowCarnivalEffect, MakeEventArgs(amount)); });
      // The rewards are the same after a claim, so SetUI is enough and the icons are not rebuilt.
      if (claimed) SetUI(row);
      return;
    }
    case 1: TaskAdapter::CarnivalToTaskMove(ParseIdOr<CarnivalTaskID>(row->CarnivalTaskId)); return;
    default: return;
  }
}

void UICarnivalCard::OnRecycle() {
  // The routine stops before the icons go back, or it could add more to a pooled card. The tween
  // likewise ends before the position is reset, or it would move Container again.
  _initItems.Stop();
  TweenCacheHelper::ClearObjectCache(this);
  RecycleItems();
  if (Container) Container->set_anchoredPosition({0, 0});
  carnivalCardData = nullptr;
  PoolObj::OnRecycle();
}

// ------------------------------------------------------------------ milestone chest

void ValueBarRewardItem::Start() {
  BehaviourEx::Start();
  _selfRt = transform();
  // References that are already set are kept; the rest are looked up on this object.
  if (!_selfImg) _selfImg = gameObject()->GetComponent<engine::ui::Image>();
  if (!_selfBt) _selfBt = gameObject()->GetComponent<MyButton>();
  if (!_ghost) _ghost = gameObject()->GetComponent<UINaughtyGhost>();
  if (_selfBt) _selfBt->onClick().AddListener([this] { OnClick(); });
}

void ValueBarRewardItem::OnDestroyed() {
  if (_selfBt) {
    // Ends tweens on the button's transform before that transform goes away.
    engine::DOKill(_selfBt->transform());
    _selfBt->onClick().RemoveAllListeners();
  }
}

void ValueBarRewardItem::SetData(const RewardData& reward) {
  rewardData = reward;
  SetState();
}

// Picks the look from the manager: 3 is claimed, 2 is claimable, 1 is not reached yet. With
// ActivityIndex() at 3, an unclaimed chest of index 2 gets look 2 and one of index 4 gets look 1.
// `index` must therefore be set before this runs. Claimed is tested first, because a claimed chest
// has normally been reached as well.
void ValueBarRewardItem::SetState() {
  CarnivalManager* carnival = Carnival();
  if (!carnival) return;
  int look = 1;
  canGet = false;
  if (carnival->ActiveHasGet(index)) {
    look = 3;
  } else if (carnival->ActivityIndex() >= index) {
    canGet = true;
    look = 2;
  }
  // The look number is the last part of the sprite name, so each chest needs three sprites that
  // differ only in that digit.
  SetSprite(_selfImg, AtlasType::IconAtlas, std::string(_iconName) + std::to_string(look));
  if (_ghost) _ghost->set_enabled(canGet);
}

void ValueBarRewardItem::OnClick() {
  CarnivalManager* carnival = Carnival();
  if (!carnival) return;
  // The manager marks, grants, shows and sends ReflushCarnivalProgress.
  if (canGet && carnival->ClaimMilestone(index)) {
    SetState();
    return;
  }
  engine::RectTransform* rt = transform();
  // Half the height above the pivot, turned into world space: for a chest 100 high with a centred
  // pivot this is local y = 50, the middle of its top edge.
  const engine::Vec3 top = rt->TransformPoint({0, 0.5f * rt->rect().height, 0});
  EventManager::Send(EventID::ShowCarnivalTipBubble, MakeEventArgs(top.x, top.y, top.z, rewardData));
}

// ------------------------------------------------------------------ activity bar

const std::vector<ValueBarRewardItem*>& ProgressBar::Items() {
  // The search runs once, on first use, and the result is kept, so chests added to the list later
  // are not picked up. While ValueBarList is null nothing is marked as found and the next call
  // tries again.
  if (!itemsFound_ && ValueBarList) {
    itemsFound_ = true;
    engine::GameObject* list = ValueBarList->gameObject();
    for (int i = 0; i < list->childCount(); ++i)
      if (auto* item = list->GetChild(i)->GetComponent<ValueBarRewardItem>()) _items.push_back(item);
  }
  return _items;
}

void ProgressBar::SetData() {
  CarnivalManager* carnival = Carnival();
  DataManager* data = GameEntry::Data();
  if (!carnival || !data) return;
  if (ValueBar) ValueBar->set_fillAmount(carnival->Progress());
  SetText(ValueText, std::to_string(carnival->Activity()));
  const auto& rows = data->GetAllCarnivalProgressBarData();
  const auto& chests = Items();
  // Rows and chests are paired by position, so the children must stand in table order. The shorter
  // list sets the limit, and a row without a reward leaves its chest as it was.
  for (std::size_t i = 0; i < rows.size() && i < chests.size(); ++i)
    if (const RewardData* reward = rows[i].GetRewardData()) chests[i]->SetData(*reward);

  const auto row = data->GetEquipmentData(equipmentID);
  if (!row) return;
  // Works on a copy, so the GUID and quality set below do not reach the table's row.
  equipment = std::make_shared<EquipmentData>(*row);
  if (EquipmentManager* manager = GameEntry::Equipment()) equipment->GUID = manager->GlobalPreviewGUID();
  equipment->SetQualityLv(equipmentRare);
  // The item is taken from the pool once and reused by later calls, until ReleaseEquipItem gives
  // it back.
  if (!EquipItem && EquipHolder)
    if (PoolManager* pool = GameEntry::Pool()) {
      EquipItem = pool->CreateObj<::Ostrel::UIEquipItem>(EquipHolder);
      if (EquipItem) {
        engine::RectTransform* rt = EquipItem->transform();
        rt->set_anchorMin({0.5f, 0.5f});
        rt->set_anchorMax({0.5f, 0.5f});
        rt->set_anchoredPosition({0, 0});
        rt->set_localScale(engine::Vec3::One());
      }
    }
  if (!EquipItem) return;
  EquipItem->Init(equipment);
  const bool claimed = carnival->ActiveHasGet(CarnivalManager::kMilestones);
  // Passing true includes inactive children. Both branches are needed because the item is reused:
  // one that was greyed earlier has to get its colours back.
  for (engine::ui::Image* image : EquipItem->gameObject()->GetComponentsInChildren<engine::ui::Image>(true)) {
    if (claimed) UtilExtension::SetGray(image);
    else UtilExtension::Reset(image);
  }
  if (MyButton* b = EquipItem->SelfMyButton()) b->set_interactable(true);
  // Replaces the item's own tap handling, so a tap claims or previews the final reward.
  EquipItem->ResetEvent([this] { OnFinalRewardClick(); });
}

// Claims the last milestone or, when it is not reached or already claimed, opens the equipment's
// details as a preview. Nothing happens until SetData has filled `equipment`. Unlike the other
// chests, the claim is handled here: it grants the piece at the quality set in SetData, then marks
// the milestone.
void ProgressBar::OnFinalRewardClick() {
  CarnivalManager* carnival = Carnival();
  EquipmentManager* manager = GameEntry::Equipment();
  if (!carnival || !manager || !equipment) return;
  constexpr int kFinal = CarnivalManager::kMilestones;
  if (!carnival->ActiveHasGet(kFinal) && carnival->ActivityIndex() >= kFinal) {
    manager->GetNewEquipment(*equipment, equipment->QualityLv());
    carnival->SetActiveHasGet(kFinal, true);
    if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(LocKey("领取成功")));
    return;
  }
  auto record = std::make_shared<UIEquipmentDetailData>();
  // The panel shares this bar's equipment object; it does not get a copy.
  record->EquipmentData = equipment;
  record->IsPreview = true;
  record->PreviewQuilty = equipment->QuiltyColorIndex();
  OpenPanel(PanelID::UIEquipmentDetail, UILevel::PopUI, std::move(record));
}

void ProgressBar::ReleaseEquipItem() {
  if (EquipItem && !EquipItem->IsInPool()) EquipItem->RecycleSelf();
  // Cleared so that the next SetData takes a fresh item and does not draw on one that now belongs
  // to the pool.
  EquipItem = nullptr;
}

// ------------------------------------------------------------------ tip bubble

void ItemTipBubble::ToShow(engine::Vec3 worldPosition, const RewardData* reward) {
  // With a null reward the bubble moves but keeps the content it had.
  if (reward) SetData(*reward);
  if (!_selfRt) _selfRt = transform();
  if (!_fatherRt) _fatherRt = transform()->parent();
  // World to screen, then screen to the parent's local space, because the position set below is
  // relative to the parent.
  const engine::Vec2 screen = Util::WorldPointToScreenPoint(worldPosition);
  const engine::Vec2 local = Util::ScreenPointToUILocalPoint(_fatherRt, screen);
  _selfRt->set_localPosition({local.x, local.y, 0});
  DoAnimation();
}

// Pops the bubble from nothing to 1.1, back to 0.96, then to 1, in 0.76 seconds including the
// short delay. It uses _selfRt unchecked, so ToShow must have set it.
void ItemTipBubble::DoAnimation() {
  // One tween is kept for the whole type, so showing the bubble again ends the earlier pop and the
  // two do not fight over the scale.
  TweenCacheHelper::ClearTypeCache<ItemTipBubble>();
  _selfRt->set_localScale(engine::Vec3::Zero());
  engine::Tween s = engine::Tweens::Sequence();
  s.AppendInterval(0.01f)
      .Append(engine::DOScale(_selfRt, 1.1f, 0.25f).SetEase(engine::Ease::OutQuad))
      .Append(engine::DOScale(_selfRt, 0.96f, 0.3f).SetEase(engine::Ease::InOutQuad))
      .Append(engine::DOScale(_selfRt, 1.0f, 0.2f).SetEase(engine::Ease::OutQuad))
      .SetUpdate(true);
  TweenCacheHelper::AsTypeCache<ItemTipBubble>(std::move(s));
}

void ItemTipBubble::SetData(const RewardData& reward) {
  if (RewardItem) RewardItem->SetData(reward);
}

// The tween drives this object's transform, so it must not outlive it.
void ItemTipBubble::OnDestroyed() { TweenCacheHelper::ClearTypeCache<ItemTipBubble>(); }

void TipMask::Start() {
  BehaviourEx::Start();
  if (!_fullScreenPanel) _fullScreenPanel = gameObject()->GetComponent<UIFullScreenPanel>();
  if (_fullScreenPanel) {
    // Shown and hidden again and again.
    _fullScreenPanel->oneClick = false;
    _fullScreenPanel->AddOnClickEvent([this] { Hide(); });
  }
}

void TipMask::ToShow(engine::Vec3 position, const RewardData& reward) {
  gameObject()->SetActive(true);
  // The reward is copied and the bubble gets a pointer to the copy, so the caller's object need
  // not outlast the call.
  rewardData = reward;
  if (TipBubble) TipBubble->ToShow(position, &rewardData);
}

// Only hides the mask; a pop still under way is ended by the next DoAnimation or when the bubble
// is destroyed.
void TipMask::Hide() { gameObject()->SetActive(false); }

}  // namespace Ostrel::UI::UICarnival
