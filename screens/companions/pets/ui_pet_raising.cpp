/*
 * The cultivation screen of one pet, and the pop-up comparing the odds of the current cultivation
 * level with the next. A roll is stored on the pet as pending lines, which the player can compare
 * with the current ones and then accept. The screen's state is petData, isTmp (whether the pending
 * lines are on view) and curPetList, the order the arrows walk through. Click handlers change that
 * state or the pet and then call Refresh, which redraws from it; PlayReveal has to follow Refresh,
 * because it reads what the slots were just given.
 */
#include "screens/companions/pets/ui_pet_raising.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/collection_manager.h"
#include "data/managers/pet_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/pets/pet_card.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using PetScreenHelpers::kArrow;
using PetScreenHelpers::kPlate;
using PetScreenHelpers::SymbolButton;
using ScreenHelpers::Frame;
using ScreenHelpers::Show;
using ScreenHelpers::Unwire;
using namespace Palette;
using engine::ui::TextAnchor;
using CT = ColorHelper::EColorType;

// An empty slot gets the dark plate and a locked line the brownish one; other lines use the shared
// kPlate.
constexpr engine::Color kEmptyPlate{0.12f, 0.13f, 0.2f, 1};
constexpr engine::Color kDimText{0.72f, 0.75f, 0.86f, 1};
constexpr engine::Color kLockedPlate{0.3f, 0.24f, 0.14f, 1};

// Stones owned, as an int for comparing with the price. Without the data manager the count is 0,
// so the screen shows an empty balance instead of failing.
int Stones() {
  const DataManager* data = GameEntry::Data();
  return data ? static_cast<int>(data->PetStone()) : 0;
}

}  // namespace

// ---- Level bar

void UIPetRaising::LevelBar::Start() {
  if (TipButton)
    TipButton->onClick().AddListener([] { OpenPanel(PanelID::UIPetRaisingDetailsPreview, UILevel::PopUI); });
}

void UIPetRaising::LevelBar::OnDestroy() { Unwire(TipButton); }

void UIPetRaising::LevelBar::Refresh() {
  const PetManager* pets = GameEntry::Pet();
  if (!pets) return;
  const int exp = pets->CultivationExp(), need = pets->CurNeedCultivationExp();
  if (LevelText)
    LevelText->set_text(fmt::format("{}:{}", UtilExtension::AsLocalization("培育等级"), pets->CultivationLv() + 1));
  if (ValueText) ValueText->set_text(fmt::format("{}/{}", exp, need));
  // The fill is a fraction: 30 of 120 gives 0.25. A need of 0 would divide by zero, so that case
  // shows a full bar.
  if (ValueBar) ValueBar->set_fillAmount(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 1.0f);
}

// ---- Lines

void UIPetRaising::PassiveEffectItem::SetData(const CultivationData* line, bool isTmp) {
  // These two flags are what remains of the line after the call. The pointer leads into a vector
  // local to ContentPanel::SetData, so it must not be stored.
  hasLine_ = line != nullptr;
  locked_ = line && line->IsLock;
  // The lock belongs to the current lines only; pending ones show the NEW mark in its place.
  Show(LockIcon, hasLine_ && !isTmp);
  // No line means the slot isn't filled: the label of PrevLockIcon covers it and the rest is
  // hidden. Slots are reused from pet to pet, so both branches set the same parts, and a part
  // added to one needs its opposite in the other.
  if (!line) {
    Show(PrevLockIcon, true);
    Show(Des, false);
    Show(QualityIcon, false);
    Show(NextText, false);
    if (Frame) Frame->set_color(kEmptyPlate);
    return;
  }
  Show(PrevLockIcon, false);
  Show(Des, true);
  Show(NextText, isTmp);
  Show(QualityIcon, true);
  if (QualityIcon) QualityIcon->set_color(petcard::RareColor(line->QualityLv));
  if (Des) Des->set_text(petcard::LineText(*line, " "));
  if (LockImage) LockImage->set_color(line->IsLock ? kGold : kMuted);
  if (Frame) Frame->set_color(line->IsLock ? kLockedPlate : kPlate);
}

void UIPetRaising::PassiveEffectItem::PlayEffect() { petcard::PlayFlash(Effect, "lg3"); }

void UIPetRaising::ContentPanel::SetData(const PetData& pet, bool isTmp) {
  // Read even when the current lines are on view, because the toggle button and the hint depend on
  // whether a pending result exists.
  const std::vector<CultivationData> pending = pet.TempCultivationDatas();
  const std::vector<CultivationData> lines = isTmp ? pending : pet.CultivationDatas();
  // Slots beyond the last line get a null and draw themselves as empty. With three lines, slots 0
  // to 2 are filled and the rest cleared.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->SetData(i < lines.size() ? &lines[i] : nullptr, isTmp);
  const bool hasPending = !pending.empty();
  // CurrentText is the button that switches between the two lists, so it shows only when there are
  // two to compare. Its label names the list on view, and NewText points out a waiting result
  // while the current lines are shown.
  Show(CurrentText, hasPending);
  if (CurrentLabel) CurrentLabel->ChangeKey(isTmp ? LocKey("新词条") : LocKey("原词条"));
  Show(NewText, hasPending && !isTmp);
}

// Flashes the unlocked lines one after another and returns how many will flash. With four lines,
// the second of them locked, slots 0, 2 and 3 flash at 0.07, 0.14 and 0.21 seconds and the result
// is 3.
int UIPetRaising::ContentPanel::PlayReveal() {
  // Drops the reveal still running from an earlier roll, so two quick rolls don't flash over each
  // other.
  TweenCacheHelper::ClearObjectCache(this);
  engine::Tween sequence = engine::Tweens::Sequence();
  int flashes = 0;
  for (PassiveEffectItem* item : items) {
    // Lines fill the slots from the front, so the first empty slot ends the list. A locked line is
    // passed over before the interval is added and leaves no pause.
    if (!item || !item->HasLine()) break;
    if (item->Locked()) continue;
    sequence.AppendInterval(0.07f).AppendCallback([item] { item->PlayEffect(); });
    ++flashes;
  }
  // Cached under this object, which lets the next reveal or OnDestroy cancel it.
  TweenCacheHelper::AsObjectCache(std::move(sequence), this);
  return flashes;
}

void UIPetRaising::ContentPanel::OnDestroy() {
  // The sequence holds plain pointers to the slots, so it has to be stopped before they go away.
  TweenCacheHelper::ClearObjectCache(this);
  Unwire(CurrentText);
}

// ---- Template

engine::GameObject* UIPetRaising::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetRaising>();
  UINode card = Frame(root, panel, 1000, 1560, LocKey("宠物培养"));
  card.Child("PetName", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -120).Size(700, 70).Text("", 44).BestFit(22, 44).Bold();
    t.TextColor(kText).NoRaycast().Bind(panel->PetName);
  });
  // Zero-sized: just the point where the pet's figure is placed.
  card.Child("PetContainer", [&](UINode& c) { c.Anchor(0.5f, 1).At(0, -470).Size(0, 0).Bind(panel->PetContainer); });
  card.Child("LeftArrow", [&](UINode& b) {
    SymbolButton(b.Anchor(0, 1).Pivot(0, 0.5f).At(40, -380).Size(90, 120), "<", kArrow).Bind(panel->LeftArrow);
  });
  card.Child("RightArrow", [&](UINode& b) {
    SymbolButton(b.Anchor(1, 1).Pivot(1, 0.5f).At(-40, -380).Size(90, 120), ">", kArrow).Bind(panel->RightArrow);
  });
  card.Child("LevelBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -510).Size(920, 90).Image().Color(kCardInner).NoRaycast();
    auto* level = bar.Add<LevelBar>();
    panel->levelBar = level;
    bar.Child("LevelText", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(280, 70).Text("", 36, TextAnchor::MiddleLeft).BestFit(16, 36);
      t.Bold().TextColor(kGold).NoRaycast().Bind(level->LevelText);
    });
    bar.Child("ValueBarBack", [&](UINode& back) {
      back.Anchor(0, 0.5f).Pivot(0, 0.5f).At(310, 0).Size(480, 50).Image().Color({0.05f, 0.06f, 0.12f, 1});
      back.NoRaycast();
      back.Child("ValueBar", [&](UINode& f) {
        // Filled from the left edge of its range starting at 0; LevelBar::Refresh sets the amount,
        // so the node's size never changes.
        f.Stretch().Image().Color({0.35f, 0.8f, 0.4f, 1}).Filled(engine::ui::Image::FillMethod::Horizontal, 0);
        f.NoRaycast().Bind(level->ValueBar);
      });
      back.Child("ValueText", [&](UINode& t) {
        t.Stretch().Text("", 32).BestFit(16, 32).Bold().TextColor(engine::Color::White()).NoRaycast();
        t.Bind(level->ValueText);
      });
    });
    bar.Child("TipButton", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-14, 0).Size(80, 70).Button().Color(kButton).Bind(level->TipButton);
      b.Child("Label",
              [](UINode& l) { l.Stretch().Text("?", 44).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
  });
  card.Child("ContentPanel", [&](UINode& cp) {
    cp.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -620).Size(920, 620).Image().Color(kCard).NoRaycast();
    auto* content = cp.Add<ContentPanel>();
    panel->contentPanel = content;
    cp.Child("CurrentText", [&](UINode& b) {
      b.Anchor(0, 1).Pivot(0, 1).At(16, -12).Size(220, 66).Button().Color(kTabOn).Bind(content->CurrentText);
      b.Child("Label", [&](UINode& t) {
        t.Stretch().LocText(LocKey("新词条"), 32).BestFit(14, 32).Bold().TextColor(engine::Color::White()).NoRaycast();
        t.Bind(content->CurrentLabel);
      });
    });
    cp.Child("NewText", [&](UINode& t) {
      t.Anchor(1, 1).Pivot(1, 1).At(-16, -12).Size(420, 66).LocText(LocKey("新词条"), 32, TextAnchor::MiddleRight);
      t.BestFit(14, 32).TextColor(kGold).NoRaycast().Bind(content->NewText);
    });
    cp.Child("Lines", [&](UINode& list) {
      list.Stretch(16, 16, 16, 96).VLayout(14).KeepChildSizes();
      // The index is the link between slot and line: SetData gives lines[i] to items[i], so the
      // slots must be stored in the order they are laid out.
      for (int i = 0; i < kSlots; ++i) {
        list.Child("PassiveEffectItem" + std::to_string(i), [&](UINode& it) {
          it.Size(888, 112).Image().Color(kPlate).NoRaycast();
          auto* item = it.Add<PassiveEffectItem>();
          it.Bind(item->Frame);
          it.Child("QualityIcon", [&](UINode& q) {
            q.Anchor(0, 0.5f).Pivot(0, 0.5f).At(14, 0).Size(60, 60).Image().NoRaycast().Bind(item->QualityIcon);
          });
          it.Child("Des", [&](UINode& t) {
            t.Stretch(90, 4, 200, 4).Text("", 32, TextAnchor::MiddleLeft).BestFit(14, 32).NoRaycast().Bind(item->Des);
          });
          it.Child("NextText", [&](UINode& t) {
            t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-90, 0).Size(110, 50).Text("NEW", 30).Bold().TextColor(kGold);
            t.NoRaycast().Bind(item->NextText);
          });
          it.Child("LockIcon", [&](UINode& l) {
            l.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(50, 60).Image().Color(kMuted).NoRaycast();
            // Bound twice on purpose: once as the object that is shown or hidden, once as the
            // image that is tinted for locked or unlocked.
            l.Bind(item->LockIcon).Bind(item->LockImage);
          });
          it.Child("PrevLockIcon", [&](UINode& l) {
            // Despite its name this is a text laid over the whole slot, shown while the slot has
            // no line.
            l.Stretch().LocText(LocKey("未解锁"), 32).BestFit(14, 32).TextColor(kDimText).NoRaycast();
            l.Bind(item->PrevLockIcon);
          });
          item->Effect = petcard::BuildFlash(it, "Effect");
          content->items[static_cast<std::size_t>(i)] = item;
        });
      }
    });
  });
  card.Child("Buttons", [&](UINode& row) {
    row.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(920, 140).HLayout(40).KeepChildSizes();
    row.Child("ReBreedButton", [&](UINode& b) {
      b.Size(400, 130).Button().Color(kButton).Bind(panel->ReBreedButton);
      b.Child("Caption", [](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -6).Size(380, 64).LocText(LocKey("培育"), 38).BestFit(16, 38).Bold();
        t.TextColor(engine::Color::White()).NoRaycast();
      });
      b.Child("Count", [&](UINode& t) {
        t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 6).Size(300, 54).Image().Color(kCardInner).NoRaycast();
        t.Child("Text", [&](UINode& x) {
          x.Stretch().Text("", 32).BestFit(14, 32).Bold().TextColor(engine::Color::White()).NoRaycast();
          x.Bind(panel->ReBreedCount);
        });
      });
    });
    row.Child("ConfirmButton", [&](UINode& b) {
      b.Size(400, 130).Button().Color(kTabOn).Bind(panel->ConfirmButton);
      ButtonCaption(b, LocKey("接受"), 40);
    });
  });
  return root.go();
}

// ---- Behaviour

int UIPetRaising::Index() const {
  // Looks the pet up by pointer. A pet outside the owned list, or none at all, gives -1, which
  // Refresh and the arrow handlers take as no neighbours on either side.
  const auto it = std::find(curPetList.begin(), curPetList.end(), petData);
  return it == curPetList.end() ? -1 : static_cast<int>(it - curPetList.begin());
}

void UIPetRaising::OnInit(const UIPanelDataPtr& data) {
  UIPetPopup::OnInit(data);
  // The order is taken once on opening, so the arrows keep a stable sequence while the screen is
  // up.
  curPetList = petcard::SortedOwnedPets();
  // The pet asked for comes first, then the first owned pet; with no pets it stays null and
  // Refresh hides the parts that need one.
  petData = Data()->PetData ? Data()->PetData : (curPetList.empty() ? nullptr : curPetList.front());
  // A result left undecided earlier is still on the pet, so the screen opens on it.
  isTmp = petData && !petData->TempCultivationDatas().empty();
  if (LeftArrow) LeftArrow->onClick().AddListener([this] { OnLeftClick(); });
  if (RightArrow) RightArrow->onClick().AddListener([this] { OnRightClick(); });
  if (ReBreedButton) ReBreedButton->onClick().AddListener([this] { OnReBreedClick(); });
  if (ConfirmButton) ConfirmButton->onClick().AddListener([this] { OnConfirmClick(); });
  if (contentPanel && contentPanel->CurrentText)
    contentPanel->CurrentText->onClick().AddListener([this] { OnToggleClick(); });
  Refresh();
}

void UIPetRaising::OnClose() {
  petcard::ShowFigure(PetContainer, nullptr);
  // Must be reset together with the figure: Refresh skips ShowFigure when figurePet_ equals the
  // pet, so reopening on the same pet would otherwise show no figure.
  figurePet_ = nullptr;
  EventManager::Send(EventID::RefreshPetRaising);
  for (MyButton* b : {CloseButton, LeftArrow, RightArrow, ReBreedButton, ConfirmButton}) Unwire(b);
  UIPetPopup::OnClose();
}

void UIPetRaising::Refresh() {
  const int i = Index();
  Show(LeftArrow, i > 0);
  // With three pets, index 2 hides the right arrow and index 0 the left one. The i >= 0 test
  // matters for -1, where i + 1 would pass as a valid position.
  Show(RightArrow, i >= 0 && i + 1 < static_cast<int>(curPetList.size()));
  if (levelBar) levelBar->Refresh();
  const int stones = Stones();
  if (ReBreedCount) ReBreedCount->set_text(petcard::CountText(stones, PetManager::PetRaisingNeed));
  // Only the look changes: the button stays clickable when stones are short, and
  // TryGetCultivationDatas decides whether a roll happens.
  if (ReBreedButton) {
    if (stones < PetManager::PetRaisingNeed) UtilExtension::SetGray(ReBreedButton->targetGraphic());
    else UtilExtension::Reset(ReBreedButton->targetGraphic());
  }
  // The level bar and stone count above don't need a pet and are already drawn; what follows reads
  // petData.
  if (!petData) {
    Show(contentPanel, false);
    Show(ConfirmButton, false);
    return;
  }
  if (PetName) PetName->set_text(UtilExtension::AsLocalization(petData->Name));
  if (contentPanel) contentPanel->SetData(*petData, isTmp);
  // The figure stays while it is the same pet's.
  if (figurePet_ != petData) {
    petcard::ShowFigure(PetContainer, petData);
    figurePet_ = petData;
  }
  // Depends on the pet and not on isTmp, so a pending result can be accepted from either view.
  Show(ConfirmButton, !petData->TempCultivationDatas().empty());
}

void UIPetRaising::ShowPet(PetData* pet) {
  if (!pet) return;
  petData = pet;
  // The view is chosen anew for each pet: pending lines if it has them, otherwise the current
  // ones. Keeping the old value could show an empty pending list.
  isTmp = !pet->TempCultivationDatas().empty();
  Refresh();
}

void UIPetRaising::OnLeftClick() {
  const int i = Index();
  if (i > 0) ShowPet(curPetList[static_cast<std::size_t>(i - 1)]);
}

void UIPetRaising::OnRightClick() {
  const int i = Index();
  // The range is checked here as well as in Refresh, so the handler doesn't rely on the arrow
  // being hidden.
  if (i >= 0 && i + 1 < static_cast<int>(curPetList.size())) ShowPet(curPetList[static_cast<std::size_t>(i + 1)]);
}

void UIPetRaising::OnReBreedClick() {
  PetManager* pets = GameEntry::Pet();
  if (!pets || !petData) return;
  std::vector<CultivationData> rolled;
  // A refused roll leaves the pet and the view as they were.
  if (!pets->TryGetCultivationDatas(rolled)) return;
  // Quality runs from 0 to 7, so this counts lines of the top quality: qualities 7, 3 and 7 give
  // 2. The count has to come before the move below, which empties the vector.
  const auto top = std::count_if(rolled.begin(), rolled.end(),
                                 [](const CultivationData& l) { return l.QualityLv == 7; });
  if (CollectionManager* album = GameEntry::Collection())
    album->CompleteAchievement(CollectionAchievement::宠物培育出至宝属性, static_cast<int>(top));
  // Set before Refresh so that the new lines are what gets drawn, with their NEW marks.
  isTmp = true;
  petData->ChangeTempCultivationData(std::move(rolled));
  Refresh();
  // After Refresh, since the reveal asks the slots whether they hold a line and whether it is
  // locked.
  if (contentPanel) contentPanel->PlayReveal();
}

void UIPetRaising::OnToggleClick() {
  // Changes the view only; the pet keeps both lists until the result is accepted.
  isTmp = !isTmp;
  Refresh();
}

void UIPetRaising::OnConfirmClick() {
  // With nothing pending there is nothing to accept, so the current lines are left alone.
  if (!petData || petData->TempCultivationDatas().empty()) return;
  petData->ChangeCultivationData();
  // Back to the current lines, which are now the ones to look at; Refresh then asks the pet again
  // whether the accept button is still needed.
  isTmp = false;
  Refresh();
}

// ---- Odds of the cultivation levels

std::array<float, 8> UIPetRaisingDetailsPreview::Weights(const PetCultivationProbabilityData* row) {
  // The order is the quality index, 0 to 7, matching petcard::kRareKeys and RareColor in the rows;
  // swapping two entries would put odds beside the wrong name. A missing row gives eight zeros.
  if (!row) return {};
  return {row->NP, row->RP, row->SP, row->SRP, row->SSRP, row->URP, row->MRP, row->ZBP};
}

engine::GameObject* UIPetRaisingDetailsPreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetRaisingDetailsPreview>();
  UINode card = Frame(root, panel, 900, 1160, LocKey("培育等级"));
  card.Child("Head", [&](UINode& h) {
    h.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -120).Size(800, 70);
    h.Child("CurLevelText", [&](UINode& t) {
      t.Anchor(0.5f, 0.5f).At(-100, 0).Size(300, 70).Text("", 34).BestFit(14, 34).Bold().TextColor(kText);
      t.NoRaycast().Bind(panel->CurLevelText);
    });
    h.Child("NextLevelText", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(240, 70).Text("", 34).BestFit(14, 34).Bold().TextColor(kGold);
      t.NoRaycast().Bind(panel->NextLevelText);
    });
  });
  card.Child("Rows", [&](UINode& list) {
    list.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(800, 880).VLayout(10).KeepChildSizes();
    // Eight rows of 100 with seven gaps of 10 take 870 of the 880 units available.
    for (int q = 0; q < 8; ++q) {
      list.Child("RareItem" + std::to_string(q), [&](UINode& row) {
        row.Size(800, 100).Image().Color(kPlate).NoRaycast();
        auto* item = row.Add<RareItem>();
        row.Child("Name", [&](UINode& t) {
          t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(240, 80).LocText(petcard::kRareKeys[q], 34);
          t.BestFit(14, 34).Bold().TextColor(petcard::RareColor(q)).NoRaycast();
        });
        row.Child("CurText", [&](UINode& t) {
          t.Anchor(0.5f, 0.5f).At(-40, 0).Size(240, 80).Text("", 34).BestFit(14, 34).TextColor(kText).NoRaycast();
          t.Bind(item->CurText);
        });
        row.Child("NextText", [&](UINode& t) {
          t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(240, 80).Text("", 34).BestFit(14, 34).TextColor(kGold);
          t.NoRaycast().Bind(item->NextText);
        });
        panel->rows[static_cast<std::size_t>(q)] = item;
      });
    }
  });
  return root.go();
}

void UIPetRaisingDetailsPreview::OnInit(const UIPanelDataPtr& data) {
  UIPetPopup::OnInit(data);
  const PetManager* pets = GameEntry::Pet();
  if (!pets) return;
  const int lv = pets->CultivationLv();
  const auto& table = pets->CultivationProbabilityDatas;
  const int n = static_cast<int>(table.size());
  // The level is clamped to the table: with ten rows, level 12 uses row 9. The n > 0 test comes
  // first because an empty table has no row to clamp to.
  const PetCultivationProbabilityData* cur = n > 0 ? table[static_cast<std::size_t>(std::clamp(lv, 0, n - 1))]
                                                   : nullptr;
  // No clamping here: at the last level there is no next row, and the next column is filled from
  // zeros instead of repeating the current odds.
  const PetCultivationProbabilityData* next = lv >= 0 && lv + 1 < n ? table[static_cast<std::size_t>(lv + 1)] : nullptr;
  if (CurLevelText) CurLevelText->set_text(fmt::format("{}:{}", UtilExtension::AsLocalization("当前等级"), lv));
  if (NextLevelText) NextLevelText->set_text(fmt::format("{}:{}", UtilExtension::AsLocalization("下一级"), lv + 1));
  const std::array<float, 8> now = Weights(cur), later = Weights(next);
  for (std::size_t q = 0; q < rows.size(); ++q) {
    if (!rows[q]) continue;
    if (rows[q]->CurText) rows[q]->CurText->set_text(petcard::Percent(now[q]));
    if (rows[q]->NextText) rows[q]->NextText->set_text(petcard::Percent(later[q]));
  }
}

}  // namespace Ostrel
