/*
 * Runs the screen that browses the owned pets and levels them up. OnInit takes the list once and
 * selects its first pet; from then on curPetData is the shared selection that the strip, the
 * arrows and the detail cards follow. After a selection or a level-up, RefreshPet redraws the
 * details and RefreshCurItem the matching strip cell. An upgrade tap may first raise an offer to
 * go up several levels, and while it is shown the upgrade button sits inside the offer's panel.
 * The yard panel is hidden when this screen opens and opened again when it closes.
 */
#include "screens/companions/pets/ui_pet_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_full_screen_panel.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/companions/pets/ui_pet.h"
#include "screens/companions/pets/ui_pet_raising.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using PetScreenHelpers::kArrow;
using PetScreenHelpers::kPlate;
using PetScreenHelpers::SymbolButton;
using ScreenHelpers::SetSprite;
using ScreenHelpers::Show;
using ScreenHelpers::Sound;
using ScreenHelpers::Unwire;
using namespace Palette;
using engine::ui::TextAnchor;

// The slots fill a grid of two columns and two rows: 450 + 12 + 450 = 912 is just the bar's 940
// less its insets of 14 on both sides, and 80 + 8 + 80 = 168 fits the 170 left of its height.
constexpr int kLineSlots = 4;
// Five cells of 180 with four gaps of 14 and a padding of 10 on both sides take 976 units, which
// the strip's width has to hold.
constexpr int kStripColumns = 5;
constexpr engine::Color kCookie{0.85f, 0.62f, 0.3f, 1};

// The balance is cut to a whole number before it is shown or compared, and counts as 0 while there
// is no data manager.
int Cookies() {
  const DataManager* data = GameEntry::Data();
  return data ? static_cast<int>(data->PetCookie()) : 0;
}

void Toast(std::string_view key) {
  if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
}

}  // namespace

// ---- Cultivation lines

void UIPetList::PassiveEffectItem::SetData(const CultivationData& line) {
  if (Text) Text->set_text(petcard::LineText(line, "\n"));
  if (Frame) Frame->set_color(kPlate);
}

void UIPetList::PassiveEffectBar::Start() {
  if (!RaisingText) return;
  // The listener reads petData when tapped, so SetData can change the pet without wiring the
  // button again.
  RaisingText->onClick().AddListener([this] {
    auto record = std::make_shared<UIPetRaisingData>();
    record->PetData = petData;
    OpenPanel(PanelID::UIPetRaising, UILevel::PopUI, std::move(record));
  });
}

void UIPetList::PassiveEffectBar::OnDestroy() { Unwire(RaisingText); }

void UIPetList::PassiveEffectBar::SetData(PetData* pet) {
  petData = pet;
  // Slots are hidden first and then shown one per line, so a pet with one line after a pet with
  // four leaves no old text behind. Lines past the last slot are dropped: of six lines, the first
  // four appear. A null pet leaves the bar empty.
  for (PassiveEffectItem* item : items) Show(item, false);
  if (!pet) return;
  const std::vector<CultivationData> lines = pet->CultivationDatas();
  for (std::size_t i = 0; i < lines.size() && i < items.size(); ++i) {
    if (!items[i]) continue;
    items[i]->SetData(lines[i]);
    Show(items[i], true);
  }
}

// ---- Template

engine::GameObject* UIPetList::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetList>();
  root.Child("Background", [&](UINode& bg) {
    bg.Stretch().Image().Color(kScreen);
    panel->Background = bg.Add<UIReBuildLayout>();
  });
  root.Child("Title", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -60).Size(700, 80).LocText(LocKey("宠物列表"), 50).BestFit(24, 50);
    t.Bold().TextColor(kGold).NoRaycast();
  });
  root.Child("EmptyState", [&](UINode& e) {
    e.Anchor(0.5f, 0.5f).At(0, 200).Size(800, 200).LocText(LocKey("暂无宠物"), 48).BestFit(24, 48);
    e.TextColor(kMuted).NoRaycast().Bind(panel->EmptyState).Active(false);
  });
  root.Child("PetPanel", [&](UINode& p) {
    p.Stretch().Bind(panel->PetPanel);
    p.Child("PetName", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(700, 80).Text("", 48).BestFit(24, 48).Bold();
      t.TextColor(kText).NoRaycast().Bind(panel->PetName);
    });
    // The container has no size of its own: it is just the point, 640 below the top, where
    // ShowFigure puts the pet.
    p.Child("PetContainer", [&](UINode& c) { c.Anchor(0.5f, 1).At(0, -640).Size(0, 0).Bind(panel->PetContainer); });
    p.Child("Left", [&](UINode& l) {
      l.Anchor(0, 1).Pivot(0, 1).At(40, -250).Size(230, 320).VLayout(20, TextAnchor::UpperLeft).KeepChildSizes();
      panel->qualityBar = petcard::BuildQualityBar(l, petcard::Mode::List);
      panel->skillShowContainer = petcard::BuildSkillShow(l, petcard::Mode::List);
    });
    p.Child("Right", [&](UINode& r) {
      r.Anchor(1, 1).Pivot(1, 1).At(-40, -250).Size(180, 320).VLayout(20, TextAnchor::UpperRight).KeepChildSizes();
      r.Child("RollbackButton", [&](UINode& b) {
        b.Size(180, 80).Button().Color(kClose).Bind(panel->RollbackButton);
        ButtonCaption(b, LocKey("重置"), 34);
      });
      panel->treasuresShowContainer = petcard::BuildTreasures(r, petcard::Mode::List);
    });
    p.Child("LeftArrow", [&](UINode& b) {
      SymbolButton(b.Anchor(0, 1).Pivot(0, 0.5f).At(30, -640).Size(90, 120), "<", kArrow).Bind(panel->LeftArrow);
    });
    p.Child("RightArrow", [&](UINode& b) {
      SymbolButton(b.Anchor(1, 1).Pivot(1, 0.5f).At(-30, -640).Size(90, 120), ">", kArrow).Bind(panel->RightArrow);
    });
    p.Child("Stats", [&](UINode& s) {
      s.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -760).Size(940, 640).VLayout(16).KeepChildSizes();
      panel->petAttributeBar = petcard::BuildAttributeBar(s, petcard::Mode::List);
      panel->upgradeEffectsBar = petcard::BuildUpgradeEffects(s);
      s.Child("PassiveEffectBar", [&](UINode& pe) {
        pe.Size(940, 260).Image().Color(kCard).NoRaycast();
        auto* bar = pe.Add<PassiveEffectBar>();
        panel->passiveEffectBar = bar;
        pe.Child("RaisingText", [&](UINode& b) {
          b.Anchor(1, 1).Pivot(1, 1).At(-12, -10).Size(230, 70).Button().Color(kButton).Bind(bar->RaisingText);
          ButtonCaption(b, LocKey("宠物培养"), 32);
        });
        pe.Child("Heading", [&](UINode& t) {
          t.Anchor(0, 1).Pivot(0, 1).At(20, -14).Size(500, 60).LocText(LocKey("属性"), 36, TextAnchor::MiddleLeft);
          t.BestFit(18, 36).TextColor(kMuted).NoRaycast();
        });
        pe.Child("Items", [&](UINode& g) {
          // The large top inset of 82 leaves room for the heading, which ends 14 + 60 = 74 below
          // the bar's top edge.
          g.Stretch(14, 8, 14, 82).Grid({450, 80}, {12, 8});
          for (int i = 0; i < kLineSlots; ++i) {
            g.Child("PassiveEffectItem" + std::to_string(i), [&](UINode& it) {
              it.Image().Color(kPlate).NoRaycast();
              auto* item = it.Add<PassiveEffectItem>();
              it.Bind(item->Frame);
              it.Child("Text", [&](UINode& t) {
                t.Stretch(12, 2, 12, 2).Text("", 26, TextAnchor::MiddleLeft).BestFit(14, 26).NoRaycast();
                t.Bind(item->Text);
              });
              it.Active(false);
              bar->items.push_back(item);
            });
          }
        });
      });
    });
    p.Child("FlashHost", [&](UINode& f) {
      f.Anchor(0.5f, 1).At(0, -560).Size(300, 300);
      panel->skeletonGraphics.push_back(petcard::BuildFlash(f, "Flash"));
    });
    p.Child("Strip", [&](UINode& sv) {
      // The strip is as wide as its parent less 60, and 330 high. That shows one full row of 180
      // cells and part of the next; the rest is reached by scrolling.
      sv.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 190).Do([](UINode& n) { n.rect()->set_sizeDelta({-60, 330}); });
      sv.Image().Color(kCardInner);
      sv.VerticalScroll([&](UINode& c) {
        c.Grid({UIPetItem::kSize, UIPetItem::kSize}, {14, 14});
        if (auto* grid = c.go()->GetComponent<engine::ui::GridLayoutGroup>()) {
          grid->set_padding({10, 10, 10, 10});
          grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
          grid->set_constraintCount(kStripColumns);
          grid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
        }
        c.Add<PooledList<UIPetItem>>();
        c.Bind(panel->Strip);
      });
    });
  });
  // The bar is a sibling of PetPanel and not its child, so the back button stays usable when there
  // are no pets and PetPanel is switched off. For the same reason RefreshPet has to hide the
  // upgrade button itself.
  root.Child("BottomBar", [&](UINode& bar) {
    bar.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 30).Do([](UINode& n) { n.rect()->set_sizeDelta({-60, 140}); });
    bar.Bind(panel->BottomBar);
    bar.Child("BackButton", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(220, 120).Button().Color(kClose).Bind(panel->BackButton);
      ButtonCaption(b, LocKey("返回"), 40);
    });
    bar.Child("UpgradeButton", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).Size(520, 130).Button().Color(kButton).Bind(panel->UpgradeButton);
      b.Child("Caption", [](UINode& t) {
        t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(10, 0).Size(160, 110).LocText(LocKey("升级"), 40).BestFit(18, 40).Bold();
        t.TextColor(engine::Color::White()).NoRaycast();
      });
      b.Child("Costs", [&](UINode& c) {
        c.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-10, 0).Size(340, 120).VLayout(4, TextAnchor::MiddleLeft).KeepChildSizes();
        c.Image().Color(kCardInner).NoRaycast();
        panel->UpgradeLayout = c.Add<UIReBuildLayout>();
        c.Child("Pieces", [&](UINode& g) {
          // Two rows of 56 and the gap of 4 need 116 of the 120 units. The pieces row has its own
          // binding because it is hidden for levels that cost no pieces.
          g.Size(340, 56).Bind(panel->PiecesGroup);
          g.Child("Icon", [&](UINode& i) {
            i.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(50, 50).Image().NoRaycast().Bind(panel->PiecesIcon);
          });
          g.Child("Count", [&](UINode& t) {
            t.Stretch(60, 0, 0, 0).Text("", 34, TextAnchor::MiddleLeft).BestFit(16, 34).Bold().TextColor(kText);
            t.NoRaycast();
            t.Bind(panel->PiecesCount);
          });
        });
        c.Child("Cookies", [&](UINode& g) {
          g.Size(340, 56);
          g.Child("Icon",
                  [&](UINode& i) { i.Anchor(0, 0.5f).Pivot(0, 0.5f).Size(50, 50).Image().Color(kCookie).NoRaycast(); });
          g.Child("Count", [&](UINode& t) {
            t.Stretch(60, 0, 0, 0).Text("", 34, TextAnchor::MiddleLeft).BestFit(16, 34).Bold().TextColor(kText);
            t.NoRaycast();
            t.Bind(panel->CookieCount);
          });
        });
      });
    });
  });
  // This panel comes last under the root so that its dim layer lies over the rest of the screen.
  // ShowQuickUpgrade moves the upgrade button in here, which keeps it above that layer and open to
  // taps.
  root.Child("QuickUpgradePanel", [&](UINode& q) {
    q.Stretch().Image().Color({0, 0, 0, 0.6f});
    panel->QuickUpgradePanel = q.Add<UIFullScreenPanel>();
    panel->QuickUpgradePanel->oneClick = false;
    q.Child("Plate", [&](UINode& p) {
      p.Anchor(1, 0).Pivot(1, 0).At(-30, 190).Size(520, 240).Image().Color(kCard);
      p.Child("QuickUpgradeValue", [&](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -10).Size(480, 70).Text("", 40).BestFit(18, 40).Bold();
        t.TextColor(kGold).NoRaycast().Bind(panel->QuickUpgradeValue);
      });
      p.Child("QuickUpgradeButton", [&](UINode& b) {
        b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 20).Size(400, 120).Button().Color(kTabOn).Bind(
            panel->QuickUpgradeButton);
        ButtonCaption(b, LocKey("一键升级"), 40);
      });
    });
    // The panel's active state is also the record of whether the offer is up: QuickUpgradeShown
    // reads it, so the panel has to start switched off.
    q.Active(false);
  });
  return root.go();
}

// ---- Lifecycle

void UIPetList::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // The list is read once here and is not sorted again after a level-up, so the pets keep their
  // places while the screen is open. A null curPetData stands for an empty list. Both must be set
  // before RefreshPet and BuildStrip, which read them.
  petDataList = petcard::SortedOwnedPets();
  curPetData = petDataList.empty() ? nullptr : petDataList.front();
  if (LeftArrow) LeftArrow->onClick().AddListener([this] { OnLeftClick(); });
  if (RightArrow) RightArrow->onClick().AddListener([this] { OnRightClick(); });
  if (BackButton) BackButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (RollbackButton) RollbackButton->onClick().AddListener([this] { OnRollbackClick(); });
  if (UpgradeButton) UpgradeButton->onClick().AddListener([this] { OnUpgradeClick(); });
  if (QuickUpgradeButton) QuickUpgradeButton->onClick().AddListener([this] { OnQuickUpgradeClick(); });
  if (QuickUpgradePanel) QuickUpgradePanel->AddOnClickEvent([this] { OnQuickUpgradePanelClick(); });
  RefreshPet();
  BuildStrip();
}

void UIPetList::OnOpen(const UIPanelDataPtr& data) {
  // The counterpart is in OnClose, which opens the yard again.
  if (UIManager* ui = GameEntry::UI()) ui->HideUI<UIPet>();
  UIBaseOf::OnOpen(data);
}

void UIPetList::OnClose() {
  UIManager* ui = GameEntry::UI();
  // When the UI manager is closing everything, opening the yard here would bring up a panel in the
  // middle of that sweep.
  if (ui && !ui->IsClosingAll()) ui->OpenUI<UIPet>(UILevel::PopUI);
  // Passing a null pet takes the figure out of the container; the strip's cells are cleared next,
  // and then the button listeners, which hold this panel, are removed.
  petcard::ShowFigure(PetContainer, nullptr);
  if (Strip) Strip->Clear();
  for (MyButton* b : {LeftArrow, RightArrow, RollbackButton, QuickUpgradeButton, BackButton, UpgradeButton}) Unwire(b);
  EventManager::Send(EventID::RefreshPetUIItems);
  UIBaseOf::OnClose();
}

void UIPetList::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  // The redraw covers the details and the selected cell, so changed cultivation lines show up
  // while the strip and the selection stay as they are.
  if (eventID == static_cast<int>(EventID::RefreshPetRaising)) RefreshData();
}

// ---- Selection

int UIPetList::CurIndex() const {
  // Gives -1 when the selection is null or not in the list, and the arrow code has to allow for
  // that value.
  const auto it = std::find(petDataList.begin(), petDataList.end(), curPetData);
  return it == petDataList.end() ? -1 : static_cast<int>(it - petDataList.begin());
}

UIPetItem* UIPetList::CurItem() const {
  // A recycled cell has a null petData, so a search with a null selection could match a cell that
  // shows no pet.
  if (!Strip || !curPetData) return nullptr;
  for (UIPetItem* cell : Strip->Cells())
    if (cell && cell->petData == curPetData) return cell;
  return nullptr;
}

void UIPetList::BuildStrip() {
  if (!Strip) return;
  Strip->Build(static_cast<int>(petDataList.size()), [this](UIPetItem& cell, int i) {
    if (i < 0 || i >= static_cast<int>(petDataList.size())) return;
    PetData* pet = petDataList[static_cast<std::size_t>(i)];
    cell.SetData(pet);
    cell.EnableSelectFrame(pet == curPetData);
    // The tap takes the pet from the cell it receives, so it follows whatever the cell shows at
    // that time. Filling a cell again is harmless, since AddClickEvent replaces the earlier
    // action.
    cell.AddClickEvent([this](UIPetItem& item) { SelectPet(item.petData); });
  });
}

void UIPetList::SelectPet(PetData* pet) {
  if (!pet) return;
  // CurItem searches by curPetData, so the old frame has to go off before the selection changes;
  // afterwards the same call finds the new cell. Picking the pet already selected switches its
  // frame off and on again.
  if (UIPetItem* old = CurItem()) old->EnableSelectFrame(false);
  curPetData = pet;
  if (UIPetItem* now = CurItem()) now->EnableSelectFrame(true);
  RefreshPet();
  RefreshCurItem();
}

void UIPetList::OnLeftClick() {
  const int i = CurIndex();
  // Index 0 has no neighbour on the left, and -1 means no selection; both end here without a
  // change.
  if (i > 0) SelectPet(petDataList[static_cast<std::size_t>(i - 1)]);
}

void UIPetList::OnRightClick() {
  const int i = CurIndex();
  // The test for i >= 0 is needed because -1 + 1 = 0 would pass the upper limit and select the
  // first pet.
  if (i >= 0 && i + 1 < static_cast<int>(petDataList.size())) SelectPet(petDataList[static_cast<std::size_t>(i + 1)]);
}

// ---- Refresh

void UIPetList::RefreshData() {
  RefreshPet();
  RefreshCurItem();
}

void UIPetList::RefreshCurItem() {
  // SetData leaves the selection frame as it is, so the cell stays marked after its level and icon
  // are redrawn.
  if (UIPetItem* cell = CurItem()) cell->SetData(curPetData);
}

void UIPetList::RefreshPet() {
  const bool any = curPetData != nullptr;
  if (EmptyState) EmptyState->SetActive(!any);
  if (PetPanel) PetPanel->SetActive(any);
  Show(UpgradeButton, any);
  const int i = CurIndex();
  Show(LeftArrow, any && i > 0);
  // With three pets the arrow shows at index 0 and 1; at index 2 the test 3 < 3 fails and it is
  // hidden.
  Show(RightArrow, any && i + 1 < static_cast<int>(petDataList.size()));
  if (!any) {
    // With no pet there is nothing to upgrade, so the offer is closed, which also returns the
    // upgrade button to the bottom bar. The return keeps the code below from reading a null pet.
    ShowQuickUpgrade(false);
    return;
  }
  if (PetName) PetName->set_text(UtilExtension::AsLocalization(curPetData->Name));
  if (qualityBar) qualityBar->SetData(curPetData);
  if (skillShowContainer) skillShowContainer->SetData(curPetData);
  if (petAttributeBar) petAttributeBar->SetData(curPetData);
  if (upgradeEffectsBar) upgradeEffectsBar->SetData(curPetData);
  RefreshUpgradeButton();
  if (passiveEffectBar) passiveEffectBar->SetData(curPetData);
  // A pet at level 1 has nothing to give back; OnRollbackClick tests the same limit before it
  // resets.
  Show(RollbackButton, curPetData->CurLevel() > 1);
  // The treasures appear from Rare 5 upwards: a pet with Rare 4 hides them, and their data is then
  // not set.
  const bool statue = curPetData->Rare > 4;
  Show(treasuresShowContainer, statue);
  if (statue && treasuresShowContainer) treasuresShowContainer->SetData(curPetData);
  petcard::ShowFigure(PetContainer, curPetData);
  // The layout is rebuilt last, once the parts above have been filled, shown or hidden and have
  // their final sizes.
  if (Background) Background->ReBuildLayout();
}

bool UIPetList::CanAfford(const PetData& pet) {
  // Both costs must be met together. With 50 cookies against a need of 40, but 2 pieces against 3,
  // the answer is false; a need of 0 pieces leaves the decision to the cookies.
  return Cookies() >= pet.CurNeedPetCookieCount() && pet.SelfCount() >= pet.CurNeedSelfCount();
}

void UIPetList::RefreshUpgradeButton() {
  if (!UpgradeButton || !curPetData) return;
  const int needPieces = curPetData->CurNeedSelfCount();
  if (PiecesGroup) PiecesGroup->SetActive(needPieces > 0);
  SetSprite(PiecesIcon, curPetData->IconName);
  if (PiecesCount) PiecesCount->set_text(petcard::CountText(curPetData->SelfCount(), needPieces));
  if (CookieCount) CookieCount->set_text(petcard::CountText(Cookies(), curPetData->CurNeedPetCookieCount()));
  // The grey is just a look: the button still receives taps, and OnUpgradeClick tests the costs
  // again for itself.
  if (CanAfford(*curPetData)) UtilExtension::Reset(UpgradeButton->targetGraphic());
  else UtilExtension::SetGray(UpgradeButton->targetGraphic());
  // Showing or hiding the pieces row changes the height of the cost column, so this follows that
  // switch.
  if (UpgradeLayout) UpgradeLayout->ReBuildLayout();
}

// ---- Level-up

bool UIPetList::QuickUpgradeShown() const { return QuickUpgradePanel && QuickUpgradePanel->gameObject()->activeSelf(); }

void UIPetList::ShowQuickUpgrade(bool on) {
  if (QuickUpgradePanel) QuickUpgradePanel->gameObject()->SetActive(on);
  if (!UpgradeButton) return;
  // The button keeps its place on screen under either parent.
  engine::RectTransform* host = on && QuickUpgradePanel ? QuickUpgradePanel->transform() : BottomBar;
  // Passing true keeps the world position, and the anchors work against the new parent from then
  // on. The parent test skips the move when the button is already in place, as on a repeated call
  // with the same state.
  if (host && UpgradeButton->transform()->parent() != host) UpgradeButton->transform()->SetParent(host, true);
}

void UIPetList::OnUpgradeClick() {
  if (!curPetData || !CanAfford(*curPetData)) return;
  const int reach = curPetData->LvPreview();
  // The offer comes up when more than one level is in reach. At level 3 with a reach of 7, 4 < 7
  // shows it and this tap levels nothing; a second tap, with the offer open, goes up one level.
  // With a reach of 4, 4 < 4 fails and the first tap levels at once.
  if (!QuickUpgradeShown() && curPetData->CurLevel() + 1 < reach) {
    if (QuickUpgradeValue)
      QuickUpgradeValue->set_text(fmt::format("{} {}", UtilExtension::AsLocalization("等级"), reach));
    ShowQuickUpgrade(true);
    return;
  }
  if (curPetData->DoLevelUp()) {
    if (UpgradeLayout) UpgradeLayout->ReBuildLayout();
    PlayLevelUpFlash();
    Sound("YX_GetLevel");
    Toast(LocKey("宠物升级成功"));
    if (CanAfford(*curPetData)) ShowQuickUpgrade(false);
  }
  // The redraw also runs when DoLevelUp returns false, so the counts and the button's colour match
  // the pet either way.
  RefreshPet();
  RefreshCurItem();
}

void UIPetList::OnQuickUpgradeClick() {
  if (!curPetData) return;
  curPetData->OnClickLevelUp();
  Toast(LocKey("宠物升级成功"));
  // Closing the offer puts the upgrade button back in the bottom bar before RefreshPet updates its
  // costs and colour.
  ShowQuickUpgrade(false);
  Sound("YX_GetPet");
  RefreshPet();
  RefreshCurItem();
  PlayLevelUpFlash();
}

void UIPetList::OnQuickUpgradePanelClick() {
  ShowQuickUpgrade(false);
  // The button has just changed parents, so its cost column is laid out again.
  if (UpgradeLayout) UpgradeLayout->ReBuildLayout();
}

void UIPetList::PlayLevelUpFlash() {
  for (engine::anim::SkeletonFigure* figure : skeletonGraphics) petcard::PlayFlash(figure, "lg4");
}

void UIPetList::OnRollbackClick() {
  if (!curPetData || curPetData->CurLevel() <= 1) return;
  std::vector<RewardData> refund = curPetData->ResetPet();
  // The pet is already reset at this point, but the redraw is left to the callback given to the
  // reward popup, so the card and the strip cell keep the old level until it is called.
  UIReward::ToShow(std::move(refund), [this] { RefreshData(); });
}

}  // namespace Ostrel
