/*
 * Shows a gift pack that is bought once and then claimed in three instalments. The IAP manager
 * holds the lasting state: whether the pack is bought, how many instalments are taken, and whether
 * the current one has been. Refresh turns that state into a buy button, a claim button or a
 * finished label, and runs on opening, after a claim and after a successful purchase. DayReward
 * supplies both the cells on show and the rewards a claim grants. Reward cells come from the pool
 * in OnInit and go back in OnClose.
 */
#include "hub/gift_pack/ui_gift_pack.h"

#include <memory>
#include <string>

#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/sdk/iap_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/util/util.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_item.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "hub/hub_widgets.h"

namespace Ostrel {

namespace {

using HubWidgets::kClaimGreen;
using HubWidgets::kRedPointColor;
constexpr float kGiftPackWidth = 1000;
constexpr float kGiftPackHeight = 1620;
constexpr float kGiftPackRowWidth = 920;
constexpr float kGiftPackRowHeight = 340;
constexpr float kCellGap = 24;
// Used for the granted ring and for its preview alike, so the preview shows the quality the player
// will get.
constexpr int kWeaponQuality = 3;

using HubWidgets::Show;

// A border of the given colour around the node's rectangle: four edges
// stretched along its sides (their size set as a delta to the sides).
void Border(UINode& n, engine::Color color, float t) {
  struct Edge {
    const char* name;
    engine::Vec2 min, max, pivot, delta;
  };
  // Each pivot lies on the edge's own side, so the strip grows inward. With t at 8, Top keeps the
  // full width and reaches 8 units down from the upper side.
  const Edge edges[] = {
      {"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, t}},
      {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, t}},
      {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0}},
      {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0}},
  };
  for (const Edge& e : edges)
    n.Child(e.name, [&](UINode& b) {
      b.Anchors(e.min, e.max).Pivot(e.pivot.x, e.pivot.y);
      b.rect()->set_sizeDelta(e.delta);
      b.rect()->set_anchoredPosition({0, 0});
      b.Image().Color(color).NoRaycast();
    });
}

// One day's row: its title, the cells, the next-to-claim and claimed marks.
// A preview button, when asked for, covers the first cell place.
void DayRow(UINode& card, UIGiftPack* panel, int day, MyButton** preview, engine::GameObject*& lock,
            engine::GameObject*& select) {
  // Rows are 364 apart: days 1, 2 and 3 start at -150, -514 and -878. The last ends at -1218,
  // which leaves 402 of the card's 1620 for the buttons below.
  const float y = -150 - static_cast<float>(day - 1) * (kGiftPackRowHeight + 24);
  card.Child("Day" + std::to_string(day), [&](UINode& row) {
    row.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, y)
        .Size(kGiftPackRowWidth, kGiftPackRowHeight)
        .Image()
        .Color(Palette::kCellPlate)
        .NoRaycast();
    row.Child("txtDay", [&](UINode& t) {
      t.Anchor(0, 1).Pivot(0, 1).At(24, -10).Size(400, 60).Text("", 40, engine::ui::TextAnchor::MiddleLeft);
      // Days count from 1 and the panel's arrays from 0, hence the day - 1 here and for the cells.
      t.Bold().TextColor(Palette::kGold).NoRaycast().Bind(panel->txtDays[static_cast<std::size_t>(day - 1)]);
    });
    row.Child("Cells", [&](UINode& c) {
      c.Anchor(0.5f, 0.5f)
          .At(0, -26)
          .Size(kGiftPackRowWidth - 40, UIRewardItem::kSize)
          .HLayout(kCellGap, engine::ui::TextAnchor::MiddleCenter)
          .KeepChildSizes()
          .Bind(panel->DaySlots[static_cast<std::size_t>(day - 1)]);
      // Leaves only this inner function: a row without a preview still gets its select and lock
      // marks below.
      if (!preview) return;
      // The slot of the day's showpiece; its cell is put under the button.
      c.Child("Preview", [&](UINode& p) {
        // Added before any reward cell, so the layout gives it the first place in the row.
        p.Size(UIRewardItem::kSize, UIRewardItem::kSize);
        p.Child("Button", [&](UINode& b) {
          b.Stretch().Button().Color(engine::Color::Clear()).Bind(*preview);
          b.Child("Hint", [](UINode& h) {
            h.Anchor(1, 1).Pivot(1, 1).At(-6, -6).Size(52, 52).Image().Color(Palette::kGold).NoRaycast();
            h.Child("Glyph", [](UINode& g) { g.Stretch().Text("?", 40).Bold().TextColor(Palette::kInk).NoRaycast(); });
          });
        });
      });
    });
    row.Child("Select", [&](UINode& s) {
      s.Stretch().NoRaycast().Bind(select);
      Border(s, Palette::kGold, 8);
      s.Active(false);
    });
    // The shade takes no raycasts, so the preview button of a claimed day can still be tapped.
    row.Child("Lock", [&](UINode& m) {
      m.Stretch().Image().Color({0, 0, 0, 0.45f}).NoRaycast().Bind(lock);
      m.Child("Label", [](UINode& l) {
        l.Anchor(0.5f, 0.5f).Size(400, 100).LocText(LocKey("已领取"), 64).BestFit(24, 64).Bold().NoRaycast();
        l.TextColor(Palette::kGold);
      });
      m.Active(false);
    });
  });
}

}  // namespace

// For days 1 and 2 the first entry must be the showpiece, because OnInit takes element 0 for the
// place under the preview button. Other day numbers give an empty list.
std::vector<RewardData> UIGiftPack::DayReward(int day) {
  switch (day) {
    case 1:
      return {RewardData(EquipmentID::术法之戒, 1, kWeaponQuality), RewardData(RewardID::普通宝箱钥匙, 10),
              RewardData(RewardID::金币, 5000), RewardData(RewardID::钻石, 120)};
    case 2: return {RewardData(PetID::泡泡蝾螈, 1), RewardData(RewardID::稀有宝箱钥匙, 10)};
    case 3: return {RewardData(RewardID::高级宝箱钥匙, 10), RewardData(RewardID::金币, 20000)};
    default: return {};
  }
}

// Without an IAP manager the pack counts as unfinished.
bool UIGiftPack::IsFinished() {
  const IAPManager* iap = GameEntry::IAP();
  return iap && iap->GiftPackTimes() >= kDays;
}

engine::GameObject* UIGiftPack::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIGiftPack>();
  // The frame is told not to supply the close action; OnInit wires btnBack itself.
  PopupFrame frame = PopupFrame::Build(root, panel,
                                       PopupFrameSpec(kGiftPackWidth, kGiftPackHeight)
                                           .Card("Bg")
                                           .CloseName("btnBack")
                                           .OwnCloseAction()
                                           .Title(LocKey("新手礼包")));
  frame.mask.Bind(panel->Mask);
  UINode card = frame.card;
  card.Bind(panel->Bg);
  frame.Close().Bind(panel->btnBack);
  DayRow(card, panel, 1, &panel->btnWeapon, panel->Day1Lock, panel->Day1Select);
  DayRow(card, panel, 2, &panel->btnPet, panel->Day2Lock, panel->Day2Select);
  DayRow(card, panel, 3, nullptr, panel->Day3Lock, panel->Day3Select);
  // Copies the pointers, so it has to come after the DayRow calls that set them.
  panel->objLock = {panel->Day1Lock, panel->Day2Lock, panel->Day3Lock};

  // The buy button, the claim button and the finished label share one place at the bottom of the
  // card. Only the buy button starts active, and Refresh shows exactly one of the three.
  card.Child("btnBuy", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(440, 150).Button().Color(Palette::kButton).Bind(panel->btnBuy);
    b.Child("txtPrice", [&](UINode& t) {
      t.Stretch(16, 10, 16, 10).Text("", 60).BestFit(24, 60).Bold().TextColor(engine::Color::White()).NoRaycast();
      t.Bind(panel->txtPrice);
    });
  });
  card.Child("btnClaim", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(440, 150).Button().Color(kClaimGreen).Bind(panel->btnClaim);
    b.Child("txtClaimKey", [&](UINode& t) {
      t.Stretch(16, 10, 16, 10).LocText(LocKey("领取"), 60).BestFit(24, 60).Bold().TextColor(engine::Color::White());
      t.NoRaycast().Bind(panel->txtClaimKey);
    });
    b.Child("RedPoint", [&](UINode& n) {
      n.Anchor(1, 1)
          .At(-16, -16)
          .Size(40, 40)
          .Image()
          .Color(kRedPointColor)
          .NoRaycast()
          .Active(false)
          .Bind(panel->RedPoint);
    });
    b.Active(false);
  });
  card.Child("objFinished", [&](UINode& f) {
    f.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(700, 150).Bind(panel->objFinished);
    f.Child("Label", [](UINode& l) {
      l.Stretch().LocText(LocKey("礼包已领完"), 56).BestFit(24, 56).Bold().TextColor(Palette::kMuted).NoRaycast();
    });
    f.Active(false);
  });
  return root.go();
}

// Appends a cell for each reward and records it so that OnClose can return it. If the pool yields
// none, the remaining rewards are left without cells.
void UIGiftPack::Fill(std::vector<UIRewardItem*>& cells, engine::RectTransform* slot,
                      std::span<const RewardData> rewards) {
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !slot) return;
  for (const RewardData& reward : rewards) {
    UIRewardItem* cell = pool->CreateObj<UIRewardItem>(slot);
    if (!cell) break;
    cell->Init(reward, 1);
    cells.push_back(cell);
  }
}

void UIGiftPack::WriteDayTitles() {
  for (std::size_t k = 0; k < txtDays.size(); ++k) {
    if (!txtDays[k]) continue;
    std::string text = UtilExtension::AsLocalization(LocKey("第XX天"));
    // The mark XX in the localized text is replaced by the day, so 第XX天 becomes 第1天 in the first
    // row. A translation without the mark is shown unchanged.
    if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, std::to_string(k + 1));
    txtDays[k]->set_text(text);
  }
}

void UIGiftPack::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Filed under Mask, the key OnClose clears.
  TweenCacheHelper::AsObjectCache(Util::DoScaleWithMask(Mask, Bg, Palette::kMaskAlpha), Mask);
  WriteDayTitles();
  // Kept as members because the claim grants from these same lists, so what is shown is what is
  // given.
  Day1Reward = DayReward(1);
  Day2Reward = DayReward(2);
  Day3Reward = DayReward(3);
  // The showpieces of days 1 and 2 sit under their preview buttons; the
  // other rewards fill the cells after them.
  auto showpiece = [this](MyButton* button, const RewardData& reward) {
    PoolManager* pool = GameEntry::Pool();
    if (!button || !pool) return;
    // The button's parent is the place reserved in the row, so the cell and the button cover the
    // same square.
    auto* slot = button->transform()->parent();
    UIRewardItem* cell = pool->CreateObj<UIRewardItem>(slot);
    if (!cell) return;
    cell->Init(reward, 1);
    // The cell is created after the button and would lie over it; as first sibling it goes
    // beneath, and the button gets the taps.
    cell->transform()->SetAsFirstSibling();
    showpieces_.push_back(cell);
  };
  showpiece(btnWeapon, Day1Reward[0]);
  // Skips the showpiece placed just before: of day 1's four rewards three are added here, and of
  // day 2's two, one.
  Fill(Day1Items, DaySlots[0], std::span(Day1Reward).subspan(1));
  showpiece(btnPet, Day2Reward[0]);
  Fill(Day2Items, DaySlots[1], std::span(Day2Reward).subspan(1));
  Fill(Day3Items, DaySlots[2], Day3Reward);
  if (txtPrice)
    if (IAPManager* iap = GameEntry::IAP()) txtPrice->set_text(iap->GetPrice(MyIAPID::新人好礼));
  Refresh();

  // Clears earlier wiring first. If OnInit ran twice without this, one tap would run each action
  // twice.
  Unwire();
  Wire(btnBack, [this] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
  });
  // Only starts the purchase; the screen changes when DoEvent receives the result.
  Wire(btnBuy, [] {
    if (IAPManager* iap = GameEntry::IAP()) iap->Purchase(MyIAPID::新人好礼);
  });
  Wire(btnClaim, [this] { OnClaimClick(); });
  Wire(btnWeapon, [this] { ShowWeaponPreview(); });
  Wire(btnPet, [this] { ShowPetPreview(); });
}

void UIGiftPack::Refresh() {
  const IAPManager* iap = GameEntry::IAP();
  const bool bought = iap && iap->IsPurchased(MyIAPID::新人好礼);
  const int times = iap ? iap->GiftPackTimes() : 0;
  // With two instalments taken, k 0 and 1 are below times, so days 1 and 2 carry the claimed mark
  // and day 3 does not.
  for (std::size_t k = 0; k < objLock.size(); ++k) Show(objLock[k], bought && static_cast<int>(k) < times);
  if (!bought) {
    Show(btnBuy ? btnBuy->gameObject() : nullptr, true);
    Show(btnClaim ? btnClaim->gameObject() : nullptr, false);
    Show(objFinished, false);
    return;
  }
  Show(btnBuy ? btnBuy->gameObject() : nullptr, false);
  // Every instalment taken: no claim is left to offer.
  const bool finished = IsFinished();
  Show(objFinished, finished);
  Show(btnClaim ? btnClaim->gameObject() : nullptr, !finished);
  if (finished) return;
  // iap needs no check here, since bought can only be true with a manager present.
  if (iap->HasGetGiftPackReward()) {
    Show(RedPoint, false);
    if (btnClaim) UtilExtension::SetGray(btnClaim, true);
    if (txtClaimKey) txtClaimKey->ChangeKey(LocKey("已领取"));
    return;
  }
  const std::array<engine::GameObject*, kDays> select = {Day1Select, Day2Select, Day3Select};
  // times is the index of the next day to claim. It is below 3 at this point, because a finished
  // pack has already returned.
  Show(select[static_cast<std::size_t>(times)], true);
  if (btnClaim) UtilExtension::Reset(btnClaim, true);
  if (txtClaimKey) txtClaimKey->ChangeKey(LocKey("领取"));
  Show(RedPoint, true);
}

// Grants the next instalment and moves the stored progress on. With one taken, k is 1: day 2's
// rewards are given, its row is marked claimed and the count becomes 2.
void UIGiftPack::OnClaimClick() {
  IAPManager* iap = GameEntry::IAP();
  // Not bought, today's taken, or nothing left: no claim and no count.
  if (!iap || iap->HasGetGiftPackReward() || IsFinished()) return;
  const int times = iap->GiftPackTimes();
  const std::array<std::vector<RewardData>*, kDays> rewards = {&Day1Reward, &Day2Reward, &Day3Reward};
  const std::array<engine::GameObject*, kDays> locks = {Day1Lock, Day2Lock, Day3Lock};
  const std::array<engine::GameObject*, kDays> select = {Day1Select, Day2Select, Day3Select};
  const auto k = static_cast<std::size_t>(times);
  UIReward::ToShowWithGetAllReward(*rewards[k]);
  Show(locks[k], true);
  Show(select[k], false);
  // Both values are stored before Refresh, which reads them back to grey the claim button. The
  // flag also makes a second tap stop at the check above.
  iap->SetGiftPackTimes(times + 1);
  iap->SetHasGetGiftPackReward(true);
  Refresh();
  EventManager::Send(EventID::CheckRedPoint);
}

void UIGiftPack::ShowWeaponPreview() {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  auto record = std::make_shared<UIEquipmentDetailData>();
  record->EquipmentData = data->GetEquipmentData(EquipmentID::术法之戒);
  // Without the table row there is nothing to show, so no panel is opened.
  if (!record->EquipmentData) return;
  record->IsPreview = true;
  record->PreviewQuilty = kWeaponQuality;
  OpenPanel(PanelID::UIEquipmentDetail, UILevel::PopUI, record);
}

// Works like the weapon preview, with the pet that is day 2's first reward.
void UIGiftPack::ShowPetPreview() {
  DataManager* data = GameEntry::Data();
  if (!data) return;
  auto record = std::make_shared<UIPetPreviewData>();
  record->PetData = data->GetPetData(PetID::泡泡蝾螈);
  if (!record->PetData) return;
  OpenPanel(PanelID::UIPetPreview, UILevel::PopUI, record);
}

void UIGiftPack::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // The titles are set as finished text with the number filled in, so they have to be composed
  // again when the language changes.
  if (eventID == static_cast<int>(EventID::LanguageChanged)) WriteDayTitles();
  if (eventID != static_cast<int>(EventID::IAPResultAfter)) return;
  // A missing result argument is treated as a failed purchase. The product is not looked at: any
  // success leads to a refresh, which reads the pack's own state again.
  const bool* success = EventArg<bool>(args, 0);
  if (!success || !*success) return;
  Refresh();
  EventManager::Send(EventID::CheckRedPoint);
}

// Keeps the listener's id beside its button so that Unwire can remove exactly what was added here
// and leave other listeners in place.
void UIGiftPack::Wire(MyButton* button, std::function<void()> action) {
  if (button) listeners_.emplace_back(button, button->onClick().AddListener(std::move(action)));
}

void UIGiftPack::Unwire() {
  for (auto& [button, id] : listeners_)
    if (button) button->onClick().RemoveListener(id);
  listeners_.clear();
}

void UIGiftPack::OnClose() {
  TweenCacheHelper::ClearObjectCache(Mask);
  if (Mask) engine::DOKill(Mask);
  UIBaseOf::OnClose();
  Unwire();
  PoolManager* pool = GameEntry::Pool();
  // The showpieces are kept in a list of their own, so they have to be named here too or they
  // would not go back to the pool.
  for (auto* cells : {&Day1Items, &Day2Items, &Day3Items, &showpieces_}) {
    for (UIRewardItem* cell : *cells)
      if (cell && pool) pool->Recycle(cell->PoolName, cell);
    // Emptied even when there is no pool, so a later opening does not start with pointers to cells
    // it no longer owns.
    cells->clear();
  }
}

}  // namespace Ostrel
