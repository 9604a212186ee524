/*
 * Builds the demotion pop-up and runs it from opening to refund. BuildTemplate creates the
 * controls and stores pointers to them in the panel, and OnInit then fills them from the item and
 * wires the tabs. Both tab handlers set isResetLevel_ first, because SetItems and OnReset read it
 * to choose between level and quality. OnReset changes the item itself, announces the change and
 * refills the panel from the same item. The refund arrives separately as an AddReward event, which
 * DoEvent turns into a reward pop-up whose callback closes this one.
 */
#include "screens/hero/equipment/ui_equip_demote.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/atlas/atlas_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "data/data_manager.h"
#include "data/open_records.h"
#include "data/popups/ui_owned_tip_bubble.h"
#include "data/popups/ui_reward.h"
#include "data/tables/equipment_tables.h"
#include "data/tables/reward_tables.h"
#include "engine/core/log.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "data/widgets/equip_cell_parts.h"
#include "screens/hero/equipment/ui_equipment_detail.h"

namespace Ostrel {

namespace {

using namespace Palette;
using engine::ui::TextAnchor;

constexpr float kDemoteCell = 180;
constexpr engine::Color kTabOnLook = kTabOn;
constexpr engine::Color kTabOffLook = kTabOff;
constexpr engine::Color kResetOn = kButton;
constexpr engine::Color kResetOff{0.35f, 0.36f, 0.42f, 1};

using equipcell::Entry;
using equipcell::SetSprite;

void ShowGo(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

// Gives null when there is no atlas or the name is empty, so a caller that wants to keep an
// earlier sprite has to test the result before setting it.
const engine::gfx::Sprite* Icon(std::string_view name) {
  AtlasManager* atlas = GameEntry::Atlas();
  return atlas && !name.empty() ? atlas->LoadSprite(AtlasType::IconAtlas, name) : nullptr;
}

// A refund cell: a framed plate with its icon, a count along the bottom, a tap.
UINode RefundCell(UINode& row, const char* name, engine::GameObject*& cell, engine::ui::Image*& frame,
                  engine::ui::Image*& icon, MyText** count, std::function<void()> tap) {
  // The cell's own image serves as its frame. The plate is inset by 10 on each side, so a new
  // frame sprite shows as a border around it.
  UINode node = row.Child(name);
  node.Size(kDemoteCell, kDemoteCell).Image("Img_goty_gezi1").Button().OnClick(std::move(tap)).Bind(cell);
  frame = node.Get<engine::ui::Image>();
  node.Child("Plate", [](UINode& n) { n.Stretch(10, 10, 10, 10).Image().Color(kCellPlate).NoRaycast(); });
  node.Child("Icon", [&](UINode& n) { n.Stretch(24, 24, 24, 24).Image().NoRaycast().Bind(icon); });
  // A null count means a cell without a number strip; the equipment cell is built that way, as its
  // refund is a single copy.
  if (count) {
    // On a dark strip, so it reads over any icon.
    node.Child("CountPlate", [&](UINode& plate) {
      // The anchors span the cell's width, so the size's -24 is taken off that width: a 180 cell
      // gets a strip 156 wide and 42 high, 12 above the bottom edge.
      plate.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 12);
      plate.rect()->set_sizeDelta({-24, 42});
      plate.Image().Color({0, 0, 0, 0.7f}).NoRaycast();
      plate.Child("Count", [&](UINode& t) {
        t.Stretch(4, 0, 6, 0).Text("", 32, TextAnchor::MiddleRight).BestFit(16, 32).Bold();
        t.TextColor(engine::Color::White()).NoRaycast().Bind(*count);
      });
    });
  }
  return node;
}

}  // namespace

namespace UI::UIEquipDemote {

// Draws the item's present state and keeps nothing of it, so it has to be called again after the
// item changes, as OnReset does. One colour index picks the matching entry from three tables,
// which keeps frame, type badge and step badge in the same colour.
void UIEquipDemoteIconPanel::Init(const EquipmentData* e) {
  if (!e) {
    engine::log::Warning("装备数据获取失败");
    return;
  }
  const int colour = e->QuiltyColorIndex();
  ShowGo(isTopIcon, e->IsSSR == 1);
  SetSprite(typeContainer, Entry(typeContainerArray, colour));
  SetSprite(composContainer, Entry(composContainerArray, colour));
  SetSprite(backgroundIcon, Entry(backgroundIconArray, colour));
  // Step 0 hides the badge; step 2 shows it with "+2".
  if (composContainer) composContainer->gameObject()->SetActive(e->CombineIndex() != 0);
  // Parts count from 1 and the table from 0: part 1 takes entry 0, part 4 takes entry 3.
  SetSprite(typeIcon, Entry(typeIconArray, e->PartId - 1));
  if (composText) composText->set_text("+" + std::to_string(e->CombineIndex()));
  if (levelText) levelText->set_text("LV." + std::to_string(e->CurLevel()));
  if (icon) icon->set_sprite(Icon(e->IconName));
}

// Keeps the flag beside the button's own state because OnReset tests it through Enabled(). Entry 0
// of the colours is the enabled look and entry 1 the disabled one, so the template must fill them
// in that order.
void UIEquipDemoteResetButton::SetEnable(bool enable) {
  enabled_ = enable;
  if (selfButton) selfButton->set_interactable(enable);
  if (buttonImage) buttonImage->set_color(enableIconArray[enable ? 0 : 1]);
}

// Adds to the button's listeners and replaces none, so an action added twice runs twice per tap.
// An empty action is dropped.
void UIEquipDemoteBottomButton::AddClickEvent(std::function<void()> action) {
  if (selfButton && action) selfButton->onClick().AddListener(std::move(action));
}

// Changes only this tab's look and flag. The tab handlers therefore call it on both tabs, which
// keeps exactly one lit.
void UIEquipDemoteBottomButton::SetOn(bool on) {
  on_ = on;
  if (icon) icon->set_color(backIcons[on ? 0 : 1]);
}

}  // namespace UI::UIEquipDemote

// The builder callbacks capture locals by reference, so they must run before this function
// returns. The tap actions outlive it and therefore capture the panel pointer by value.
engine::GameObject* UIEquipDemote::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIEquipDemote>();
  equipcell::Sprites6 counts;
  // The sprites have to be loaded before the icon panel is built, since it copies these arrays by
  // value. The step badge sprites live on only in that copy, as the panel has no field for them.
  equipcell::LoadColourSprites(panel->frameSprites, counts, panel->equipTypeContainerSprites, panel->typeSprites);
  PopupFrame frame = PopupFrame::Build(
      root, panel,
      PopupFrameSpec(900, 1240).Card("Background").NoTitle().CloseName("CloseButton").OwnCloseAction().MaskCatcher());
  // The mask is bound as two components: the graphic, which PopIn and OnClose use, and the
  // full-screen panel, which gets its tap action in OnInit.
  frame.mask.Bind(panel->Mask).Bind(panel->MaskPanel);
  frame.Close().Bind(panel->CloseButton).OnClick([panel] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI(panel);
    engine::log::Info("关闭窗口");
  });
  UINode card = frame.card;
  card.Bind(panel->Background);
  card.Child("TitleText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -30).Size(620, 90).LocText(LocKey("装备降级"), 54).BestFit(26, 54);
    t.Bold().TextColor(kGold).NoRaycast();
    panel->TitleText = t.Get<LocalizationText>();
  });
  card.Child("IconPanel", [&](UINode& n) {
    n.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(230, 230);
    auto* icon = n.Add<IconPanelT>();
    panel->IconPanel = icon;
    icon->backgroundIconArray = panel->frameSprites;
    icon->composContainerArray = counts;
    icon->typeContainerArray = panel->equipTypeContainerSprites;
    icon->typeIconArray = panel->typeSprites;
    engine::ui::Image* frameImage = nullptr;
    equipcell::Plate(n, {"BackgroundIcon", "Selected"}, icon->backgroundIcon, icon->icon, frameImage);
    engine::ui::Image* ssr = nullptr;
    equipcell::Badges(n, {"IsTopIcon", "TypeIcon", "ComposContainer", "ComposText"}, icon->typeContainer,
                      icon->typeIcon, icon->composContainer, icon->composText, ssr);
    // The object is kept, not the image, because Init only switches the SSR mark on and off.
    icon->isTopIcon = ssr ? ssr->gameObject() : nullptr;
    engine::ui::Image* lock = nullptr;
    equipcell::LevelAndLock(n, "LevelText", icon->levelText, lock);
  });
  card.Child("Des", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -400).Size(800, 110);
    t.LocText(LocKey("装备降级会返还100%装备强化值和装备图纸"), 34).BestFit(18, 34).TextColor(kText).NoRaycast();
    panel->Des = t.Get<LocalizationText>();
  });
  card.Child("ItemPlate", [&](UINode& plate) {
    plate.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -530).Size(800, 250).Image().Color(kCardInner).NoRaycast();
    plate.Child("ItemPanel", [&](UINode& row) {
      row.Stretch().HLayout(30).KeepChildSizes().Bind(panel->ItemPanel);
      UINode equip = RefundCell(row, "Equip", panel->Equip, panel->EquipFrame, panel->EquipIcon, nullptr,
                                [panel] { panel->OnEquipCell(); });
      equip.Child("EquipTypeContainer", [&](UINode& n) {
        n.Anchor(1, 1).Pivot(1, 1).At(-6, -6).Size(48, 48).Image().NoRaycast().Bind(panel->EquipTypeContainer);
        n.Child("EquipTypeIcon",
                [&](UINode& i) { i.Stretch(6, 6, 6, 6).Image().NoRaycast().Bind(panel->EquipTypeIcon); });
      });
      equip.Child("SuperIcon", [&](UINode& n) {
        n.Anchor(0, 1).Pivot(0, 1).At(6, -6).Size(64, 34).Image().Color({0.85f, 0.2f, 0.25f, 1}).NoRaycast();
        n.Child("Label", [](UINode& l) { l.Stretch().Text("SSR", 24).Bold().TextColor({1, 0.92f, 0.5f, 1}); });
        n.Bind(panel->SuperIcon);
      });
      RefundCell(row, "Material", panel->Material, panel->MaterialFrame, panel->MaterialIcon, &panel->MaterialCount,
                 [panel] { panel->OnMaterialCell(); });
      // The stone and drawing cells look the same for every item, so their icons are set once here
      // and the image pointers are not kept. SetItems changes only their counts and visibility.
      engine::ui::Image* stoneFrame = nullptr;
      engine::ui::Image* stoneIcon = nullptr;
      RefundCell(row, "Stone", panel->Stone, stoneFrame, stoneIcon, &panel->StoneCount,
                 [panel] { panel->OnStoneCell(); });
      if (stoneIcon) stoneIcon->set_sprite(Icon("Icon_reward_12"));
      engine::ui::Image* drawFrame = nullptr;
      engine::ui::Image* drawIcon = nullptr;
      RefundCell(row, "Draw", panel->Draw, drawFrame, drawIcon, &panel->DrawCount, [panel] { panel->OnDrawCell(); });
      if (drawIcon) drawIcon->set_sprite(Icon("Icon_reward_13"));
    });
    // Shares the plate with the row of cells, so the "nothing to demote" message appears where the
    // cells would be.
    plate.Child("CanDoText", [&](UINode& t) {
      t.Stretch(20, 20, 20, 20).LocText("", 44).BestFit(22, 44).Bold().TextColor(kMuted).NoRaycast();
      panel->CanDoText = t.Get<LocalizationText>();
    });
  });
  card.Child("ResetButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 230).Size(360, 120).Image().Color(kResetOn).Button();
    b.OnClick([panel] { panel->OnReset(); });
    ButtonCaption(b, LocKey("重置"), 46);
    auto* reset = b.Add<ResetButtonT>();
    reset->selfButton = b.Get<MyButton>();
    reset->buttonImage = b.Get<engine::ui::Image>();
    reset->enableIconArray = {kResetOn, kResetOff};
    panel->ResetButton = reset;
  });
  // Takes the panel's field by reference and fills it, so both tabs come from one recipe and
  // differ only in name, position, caption and field. They start in the unlit colour.
  auto tab = [&](const char* name, float x, std::string_view key, TabButtonT*& field) {
    card.Child(name, [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(x, 50).Size(330, 110).Image().Color(kTabOffLook).Button();
      ButtonCaption(b, key, 40);
      field = b.Add<TabButtonT>();
      field->selfButton = b.Get<MyButton>();
      field->icon = b.Get<engine::ui::Image>();
      field->backIcons = {kTabOnLook, kTabOffLook};
    });
  };
  tab("LevelResetButton", -190, LocKey("装备降级"), panel->LevelResetButton);
  tab("QualityResetButton", 190, LocKey("装备降品"), panel->QualityResetButton);
  // Matches isResetLevel_, which starts as true; OnInit sets that flag but does not touch the
  // tabs' looks.
  if (panel->LevelResetButton) panel->LevelResetButton->SetOn(true);
  return root.go();
}

int UIEquipDemote::ReturnedColour(const EquipmentData& e) {
  switch (e.UsedCombineEquipments().QualityLv) {
    case 6: return 4;
    case 10: return 5;
    // Quality 3 lands here, and so does any value not listed above.
    default: return 3;
  }
}

// Without an item it stops right after the base call: no tab or mask action is added, no cell is
// filled and the pop-in does not play.
void UIEquipDemote::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (!Data()->EquipmentData) {
    engine::log::Error("获取装备数据失败");
    return;
  }
  isResetLevel_ = true;
  if (MaskPanel) {
    MaskPanel->oneClick = true;
    MaskPanel->AddOnClickEvent([this] {
      if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
    });
  }
  SetItems();
  if (LevelResetButton) LevelResetButton->AddClickEvent([this] { OnLevelTab(); });
  if (QualityResetButton) QualityResetButton->AddClickEvent([this] { OnQualityTab(); });
  // An item at level 1 has no level to give back, so the button starts disabled; at level 2 or
  // above it is enabled.
  if (ResetButton) ResetButton->SetEnable(Data()->EquipmentData->CurLevel() != 1);
  if (IconPanel) IconPanel->Init(Data()->EquipmentData.get());
  PopupFrame::PopIn(this, Mask, Background);
}

// Sets the mode before SetItems, which branches on it. Tapping the tab that is already lit is not
// filtered out: it refills the cells and plays their pop-in again.
void UIEquipDemote::OnLevelTab() {
  const auto& e = Data()->EquipmentData;
  if (!e) return;
  isResetLevel_ = true;
  SetItems();
  if (TitleText) TitleText->ChangeKey("装备降级");
  if (Des) Des->ChangeKey("装备降级会返还100%装备强化值和装备图纸");
  if (LevelResetButton) LevelResetButton->SetOn(true);
  if (QualityResetButton) QualityResetButton->SetOn(false);
  if (ResetButton) ResetButton->SetEnable(e->CurLevel() != 1);
}

void UIEquipDemote::OnQualityTab() {
  const auto& e = Data()->EquipmentData;
  if (!e) return;
  isResetLevel_ = false;
  SetItems();
  if (TitleText) TitleText->ChangeKey("装备降品");
  if (Des) Des->ChangeKey("装备降品会放还100%装备材料及通用合成材料");
  if (LevelResetButton) LevelResetButton->SetOn(false);
  if (QualityResetButton) QualityResetButton->SetOn(true);
  // The same test decides in SetItems whether the refund cells appear, so the button is enabled
  // only when there is a refund on show.
  if (ResetButton) ResetButton->SetEnable(e->IsCanDowngradeQuality());
}

// Shows the refund for the current mode and hides the other mode's two cells. The amounts are read
// from the item on each call, so calling it after a reset shows what is left to return.
void UIEquipDemote::SetItems() {
  const auto& item = Data()->EquipmentData;
  if (!item) return;
  const EquipmentData& e = *item;
  // Cleared first, so that a message left by the other tab stays only if the branch below sets one
  // again.
  if (CanDoText) CanDoText->ChangeKey("");
  if (isResetLevel_) {
    ShowGo(Equip, false);
    ShowGo(Material, false);
    const int stones = e.UsedUpgradeRes();
    const int drawings = e.UsedEvolutionRes();
    if (StoneCount) StoneCount->set_text("x" + std::to_string(stones));
    if (DrawCount) DrawCount->set_text("x" + std::to_string(drawings));
    // A refund of zero hides its cell: with 40 stones and no drawings only the stone cell shows,
    // reading "x40". The message appears only if both are zero.
    ShowGo(Stone, stones != 0);
    ShowGo(Draw, drawings != 0);
    if (stones == 0 && drawings == 0 && CanDoText) CanDoText->ChangeKey("无需降级");
  } else {
    ShowGo(Stone, false);
    ShowGo(Draw, false);
    if (!e.IsCanDowngradeQuality()) {
      ShowGo(Equip, false);
      ShowGo(Material, false);
      if (CanDoText) CanDoText->ChangeKey("无需降品");
      // All four cells are hidden at this point, so there is nothing to pop in.
      return;
    }
    ShowGo(Equip, true);
    ShowGo(Material, true);
    const std::optional<RewardData> material = e.UsedGeneralCombineRes();
    if (material) {
      if (const auto* sprite = Icon(material->IconName)) MaterialIcon->set_sprite(sprite);
      if (MaterialCount) MaterialCount->set_text("x" + std::to_string(material->Reward));
    }
    const int colour = e.QuiltyColorIndex();
    SetSprite(MaterialFrame, Entry(frameSprites, colour));
    SetSprite(EquipFrame, Entry(frameSprites, colour));
    SetSprite(EquipTypeContainer, Entry(equipTypeContainerSprites, colour));
    SetSprite(EquipTypeIcon, Entry(typeSprites, e.PartId - 1));
    ShowGo(SuperIcon, e.IsSSR == 1);
    if (const auto* sprite = Icon(e.IconName)) EquipIcon->set_sprite(sprite);
  }
  PopInCells();
}

// Grows the visible cells one after another. Each waits 0.05 s and then scales up for 0.15 s, so
// with two cells the second starts growing at 0.25 s and the row is complete at 0.40 s. It has to
// run after SetItems has settled which cells are active, because that is how it finds them.
void UIEquipDemote::PopInCells() {
  TweenCacheHelper::ClearTypeCache<UIEquipDemote>();
  if (!ItemPanel) return;
  std::vector<engine::RectTransform*> shown;
  for (engine::GameObject* child : ItemPanel->gameObject()->children())
    if (child->activeSelf()) shown.push_back(child->transform());
  // The visible cells were collected beforehand because this loop clears the very flag that marks
  // them; the next loop turns the same cells back on at zero scale.
  for (engine::RectTransform* c : shown) c->gameObject()->SetActive(false);
  engine::Sequence s = engine::Tweens::Sequence();
  for (engine::RectTransform* c : shown) {
    c->gameObject()->SetActive(true);
    c->set_localScale({0, 0, 1});
    s.AppendInterval(0.05f).Append(engine::DOScale(c, 1.0f, 0.15f).SetEase(engine::Ease::OutQuad));
  }
  s.SetUpdate(true);
  TweenCacheHelper::AsTypeCache<UIEquipDemote>(s);
}

void UIEquipDemote::OnReset() {
  // Takes its own share of the item, unlike the tab handlers, because the reset and the event run
  // other code before the last lines use the item again.
  const auto item = Data()->EquipmentData;
  if (!item || !ResetButton || !ResetButton->Enabled()) return;
  // Disabled before anything changes, so a second tap or a nested call stops at the test above. It
  // stays off until a tab is tapped and works out the state anew.
  ResetButton->SetEnable(false);
  if (isResetLevel_) {
    item->ResetLevel();
  } else if (item->IsCanDowngradeQuality()) {
    item->DoQualityDown();
  }
  // Sent after the item has changed, so that listeners such as the equipment screen rebuild from
  // the new values.
  EventManager::Send(EventID::ResetEquipmentLayout);
  if (IconPanel) IconPanel->Init(item.get());
  SetItems();
}

// Previews the copy that the quality tab would return. An open detail is closed first and the new
// one waits for the next frame, so the same panel is not closed and opened in one frame. The
// delayed action holds only the record and the colour, not this pop-up.
void UIEquipDemote::OnEquipCell() {
  const auto& item = Data()->EquipmentData;
  if (!item) return;
  UIManager* ui = GameEntry::UI();
  if (ui) ui->CloseUI<UIEquipmentDetail>();
  auto copy = GameEntry::Data()->GetEquipmentData(item->ID);
  if (!copy) return;
  const int colour = ReturnedColour(*item);
  BehaviourExtend::WaitToPlayByAsyncTaskNextFrame(this, [copy, colour] {
    auto record = std::make_shared<UIEquipmentDetailData>();
    record->EquipmentData = copy;
    record->IsPreview = true;
    record->PreviewQuilty = colour;
    if (UIManager* manager = GameEntry::UI()) manager->OpenUI<UIEquipmentDetail>(UILevel::PopUI, std::move(record));
  });
}

void UIEquipDemote::Tip(engine::GameObject* cell, const RewardData& reward) {
  if (!cell) return;
  engine::RectTransform* rt = cell->transform();
  // Half the height above the pivot: for a 180 cell with a centred pivot this is local y 90, the
  // middle of its top edge, which is then turned into world space for the bubble.
  const engine::Vec3 world = rt->TransformPoint({0, rt->rect().height / 2, 0});
  UIOwnedTipBubble::ToShowByWorldPoint(world.x, world.y, reward);
}

void UIEquipDemote::OnMaterialCell() {
  const auto& item = Data()->EquipmentData;
  if (!item) return;
  // Asks the item again instead of remembering what SetItems showed; if there is no material, no
  // bubble opens.
  if (const std::optional<RewardData> material = item->UsedGeneralCombineRes()) Tip(Material, *material);
}

void UIEquipDemote::OnStoneCell() {
  // Passes the reward table's row as it is, not the amount written on the cell.
  if (auto row = GameEntry::Data()->GetRewardData(RewardID::装备强化石)) Tip(Stone, *row);
}

void UIEquipDemote::OnDrawCell() {
  if (auto row = GameEntry::Data()->GetRewardData(RewardID::装备图纸)) Tip(Draw, *row);
}

// Accepts a refund of exactly two rewards, sent either as one list or as two arguments. The
// pointer form of any_cast yields null for another type, so events with other contents leave the
// list empty and are ignored.
void UIEquipDemote::DoEvent(int eventID, const EventArgs& args) {
  if (static_cast<EventID>(eventID) != EventID::AddReward) return;
  // The records announce their refunds as one list; two rewards each as
  // well, the form an opener may send.
  std::vector<RewardData> list;
  if (args.size() == 1) {
    if (const auto* sent = std::any_cast<std::vector<RewardData>>(&args[0])) list = *sent;
  } else if (args.size() == 2) {
    const auto* first = std::any_cast<RewardData>(&args[0]);
    const auto* second = std::any_cast<RewardData>(&args[1]);
    if (first && second) list = {*first, *second};
  }
  if (list.size() != 2) return;
  // Both entries carry the first one's quality from here on: qualities 6 and 3 become 6 and 6.
  list[1].QualityLv = list[0].QualityLv;
  // The callback captures nothing and looks the pop-up up by type, so it holds no pointer to a
  // panel that may have gone by then.
  UIReward::ToShow(std::move(list), {}, [] {
    if (UIManager* ui = GameEntry::UI()) ui->CloseUI<UIEquipDemote>();
  });
}

// Stops the cached sequence and the tweens on the cells and the mask before the base closes the
// panel, so none goes on moving objects that are being taken down.
void UIEquipDemote::OnClose() {
  TweenCacheHelper::ClearTypeCache<UIEquipDemote>();
  if (ItemPanel)
    for (engine::GameObject* child : ItemPanel->gameObject()->children()) engine::Tweens::Kill(child->transform());
  if (Mask) engine::Tweens::Kill(Mask);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
