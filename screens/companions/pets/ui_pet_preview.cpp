/*
 * Three read-only pet pop-ups: the card of one pet, its passive steps and its skill steps, plus
 * the open and close behaviour they share with the other pet pop-ups. BuildTemplate lays out the
 * node tree and binds the nodes into the panel's pointers; OnInit later fills those widgets from
 * the pet carried in the panel's data. An OnInit override calls the shared one first and reads
 * Data() after it, while an OnClose override does its own clean-up first and calls the shared one
 * last.
 */
#include "screens/companions/pets/ui_pet_preview.h"

#include <fmt/format.h>

#include <string>
#include <typeindex>

#include "battle/sim/pet_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/pets/pet_card.h"
#include "screens/companions/pets/ui_pet_item.h"
#include "screens/companions/pets/ui_pet_odds.h"
#include "screens/companions/pets/ui_pet_raising.h"
#include "screens/hero/role/skill_bar.h"

namespace Ostrel {

namespace {

using namespace Palette;
using engine::ui::TextAnchor;
using CT = ColorHelper::EColorType;

// Plate colours of the passive rows: the brighter blue marks a reached step, the darker one a step
// still to come. Rows are built in the first and SetData picks the real one.
constexpr engine::Color kReached{0.22f, 0.3f, 0.5f, 1};
constexpr engine::Color kLocked{0.14f, 0.15f, 0.22f, 1};

// Builds the common frame and binds the three pointers UIPetPopup works with: Mask, Background and
// CloseButton. A panel built without it would have nothing to pop in and no tweens to kill on
// close. Returns the card, which is the parent for the panel's own content. An empty title drops
// the title altogether instead of leaving a blank one.
template <class Panel>
UINode PreviewFrame(UINode& root, Panel* panel, float width, float height, std::string_view title) {
  PopupFrameSpec look(width, height);
  look.Card("Background").CloseName("CloseButton").MaskCloses();
  if (title.empty()) look.NoTitle();
  else look.Title(title);
  PopupFrame frame = PopupFrame::Build(root, panel, look);
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background);
  frame.Close().Bind(panel->CloseButton);
  return frame.card;
}

}  // namespace

// The base takes the data first, then the card pops in. The animation starts before the derived
// panel has filled its widgets, so an override that returns early still leaves an open pop-up.
template <class TData>
void UIPetPopup<TData>::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf<TData>::OnInit(data);
  PopupFrame::PopIn(this, Mask, Background);
}

template <class TData>
void UIPetPopup<TData>::OnClose() {
  // The class is polymorphic, so typeid(*this) yields the concrete panel type and not this
  // template. Tweens cached under one pop-up's type are therefore cleared without touching those
  // of another.
  TweenCacheHelper::ClearTypeCache(std::type_index(typeid(*this)));
  if (Mask) engine::DOKill(Mask);
  if (CloseButton) engine::DOKill(CloseButton->transform());
  UIBaseOf<TData>::OnClose();
}

// The member bodies above live in this source file, so other files that derive from UIPetPopup
// link against these instantiations. A pop-up with a new data type needs its own line here, or its
// OnInit and OnClose stay undefined at link time.
template class UIPetPopup<UIPetPreviewData>;
template class UIPetPopup<UIPetUpgradeEffectsAttributesData>;
template class UIPetPopup<UIPetUpgradeEffectsSkillsData>;
template class UIPetPopup<UIPetRaisingData>;
template class UIPetPopup<UIPetRaisingDetailsPreviewData>;
template class UIPetPopup<UIPetDetailsPreviewData>;
template class UIPetPopup<UIPetRatePreviewData>;
template class UIPetPopup<UIPetRulesData>;

// ---- The card

engine::GameObject* UIPetPreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetPreview>();
  // No frame title: the pet's name, set in OnInit, stands at the top of the card instead.
  UINode card = PreviewFrame(root, panel, 1000, 900, {});
  card.Child("PetNameText", [&](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -30).Size(700, 80).Text("", 50).BestFit(24, 50).Bold();
    t.TextColor(kGold).NoRaycast().Bind(panel->PetNameText);
  });
  card.Child("Top", [&](UINode& top) {
    top.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -120).Size(940, 360);
    // A node of zero size: it only marks the point, 40 above the bottom centre of Top, where
    // ShowFigure places the pet's figure.
    top.Child("PetContainer", [&](UINode& c) { c.Anchor(0.5f, 0).At(0, 40).Size(0, 0).Bind(panel->PetContainer); });
    top.Child("Left", [&](UINode& l) {
      l.Anchor(0, 1).Pivot(0, 1).Size(230, 360).VLayout(20, TextAnchor::UpperLeft).KeepChildSizes();
      panel->QualityBar = petcard::BuildQualityBar(l, petcard::Mode::Card);
      panel->SkillShowContainer = petcard::BuildSkillShow(l, petcard::Mode::Card);
    });
    top.Child("Right", [&](UINode& r) {
      r.Anchor(1, 1).Pivot(1, 1).Size(200, 260);
      panel->TreasuresShowContainer = petcard::BuildTreasures(r, petcard::Mode::Card);
    });
  });
  card.Child("Bottom", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(940, 340).VLayout(24).KeepChildSizes();
    panel->PetAttributeBar = petcard::BuildAttributeBar(b, petcard::Mode::Card);
    panel->UpgradeEffectsBar = petcard::BuildUpgradeEffects(b);
  });
  return root.go();
}

void UIPetPreview::OnInit(const UIPanelDataPtr& data) {
  UIPetPopup::OnInit(data);
  petData = Data()->PetData;
  // Without a pet the pop-up stays open with the empty texts of its template; nothing below may
  // run, as it all reads the pet.
  if (!petData) return;
  if (PetNameText) PetNameText->set_text(UtilExtension::AsLocalization(petData->Name));
  petcard::ShowFigure(PetContainer, petData);
  if (QualityBar) QualityBar->SetData(petData);
  if (SkillShowContainer) SkillShowContainer->SetData(petData);
  if (PetAttributeBar) PetAttributeBar->SetData(petData);
  if (UpgradeEffectsBar) UpgradeEffectsBar->SetData(petData);
  if (TreasuresShowContainer) {
    // The treasure block belongs to rarities above 4: a pet of rarity 5 shows it, one of rarity 4
    // hides it and skips SetData. Visibility is set both ways, so the block doesn't depend on its
    // earlier state.
    TreasuresShowContainer->gameObject()->SetActive(petData->Rare > 4);
    if (petData->Rare > 4) TreasuresShowContainer->SetData(petData);
  }
}

// Undoes what OnInit put on the card before the base closes the panel: the call with no pet is the
// counterpart of the ShowFigure there. The base comes last because it still uses CloseButton to
// kill its tween.
void UIPetPreview::OnClose() {
  petcard::ShowFigure(PetContainer, nullptr);
  if (CloseButton) CloseButton->onClick().RemoveAllListeners();
  UIPetPopup::OnClose();
}

// ---- The passive steps

void UIPetUpgradeEffectsAttributes::UpgradeEffectsBar::SetData(int level, std::string_view text, bool isReached) {
  // Each visual below is set for both states, so a row can be filled again after the pet's level
  // has changed without keeping traces of the old state.
  reached = isReached;
  if (LockIcon) LockIcon->SetActive(!isReached);
  if (isReached) UtilExtension::Reset(LevelIcon);
  else UtilExtension::SetGray(LevelIcon);
  if (Bg) Bg->set_color(isReached ? kReached : kLocked);
  if (LevelValue) LevelValue->set_text(std::to_string(level));
  if (EffectDes)
    EffectDes->set_text(ColorHelper::ToColorText(text, isReached ? CT::PetAtbShowText : CT::PetAtbNoShowText));
}

engine::GameObject* UIPetUpgradeEffectsAttributes::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetUpgradeEffectsAttributes>();
  UINode card = PreviewFrame(root, panel, 960, 1500, LocKey("升级效果"));
  card.Child("ScrollView", [&](UINode& sv) {
    sv.Stretch(30, 40, 30, 130);
    sv.VerticalScroll([&](UINode& c) {
      c.VLayout(12).KeepChildSizes().Bind(panel->Content);
      // The rows are made once and pushed in step order; OnInit relies on _bars[i] being step i.
      // Twenty rows of 110 with 19 gaps of 12 take 2,428 units, more than the 1,500 of the card,
      // hence the scroll view.
      for (int i = 0; i < kSteps; ++i) {
        c.Child("UpgradeEffectsBar" + std::to_string(i + 1), [&](UINode& row) {
          row.Size(880, 110).Image().Color(kReached).NoRaycast();
          auto* bar = row.Add<UpgradeEffectsBar>();
          row.Bind(bar->Bg);
          row.Child("LevelIcon", [&](UINode& n) {
            n.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(84, 84).Image().Color(kGold).NoRaycast();
            n.Bind(bar->LevelIcon);
            n.Child("LevelValue", [&](UINode& t) {
              t.Stretch().Text("", 34).BestFit(16, 34).Bold().TextColor(kInk).NoRaycast().Bind(bar->LevelValue);
            });
          });
          row.Child("EffectDes", [&](UINode& t) {
            t.Stretch(120, 6, 90, 6).Text("", 32, TextAnchor::MiddleLeft).BestFit(16, 32).NoRaycast();
            t.Bind(bar->EffectDes);
          });
          row.Child("LockIcon", [&](UINode& n) {
            n.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(50, 60).Image().Color(kMuted).NoRaycast();
            n.Bind(bar->LockIcon);
          });
          panel->_bars.push_back(bar);
        });
      }
    });
  });
  return root.go();
}

void UIPetUpgradeEffectsAttributes::OnInit(const UIPanelDataPtr& data) {
  UIPetPopup::OnInit(data);
  petData = Data()->PetData;
  if (!petData) return;
  const std::vector<std::string> texts = petData->GetAllPassive();
  const int level = petData->CurLevel();
  // Stops at the shorter of the two lists, so a pet with fewer passive texts than rows reads
  // nothing past the end.
  for (std::size_t i = 0; i < _bars.size() && i < texts.size(); ++i) {
    // Step i is reached at level 5 * (i + 1): 5 for the first row, 100 for the twentieth. A pet at
    // level 12 has the rows for 5 and 10 reached and the row for 15 locked.
    const int at = 5 * static_cast<int>(i + 1);
    if (_bars[i]) _bars[i]->SetData(at, texts[i], level >= at);
  }
  if (Content) Content->set_anchoredPosition({0, 0});
}

// ---- The skill steps

engine::GameObject* UIPetUpgradeEffectsSkills::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetUpgradeEffectsSkills>();
  // Height of five skill bars, each counted with a gap of 16. Only four gaps are really used and
  // the view below adds 10, so the list fits with 26 units to spare. The extra 420 of the card
  // holds the title, the pet item and the margins.
  const float rows = kSteps * (SkillBar::kHeight + 16);
  UINode card = PreviewFrame(root, panel, 960, rows + 420, LocKey("宠物技能等级"));
  card.Child("UIPetItem", [&](UINode& h) {
    // Only a place for the pet item; the item itself comes from the pool in OnInit.
    h.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -140).Size(UIPetItem::kSize, UIPetItem::kSize).Bind(panel->ItemHost);
  });
  card.Child("ScrollView", [&](UINode& sv) {
    sv.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(SkillBar::kWidth + 20, rows + 10);
    sv.VerticalScroll([&](UINode& c) {
      c.VLayout(16).KeepChildSizes().Bind(panel->Content);
      for (int i = 0; i < kSteps; ++i) panel->_bars.push_back(SkillBar::Make(c, "SkillBar" + std::to_string(i + 1)));
    });
  });
  return root.go();
}

void UIPetUpgradeEffectsSkills::OnInit(const UIPanelDataPtr& data) {
  UIPetPopup::OnInit(data);
  petData = Data()->PetData;
  // Cleared before the early return, so that texts of the pet shown earlier don't remain when
  // there is nothing to show.
  texts.clear();
  DataManager* tables = GameEntry::Data();
  if (!petData || !tables) return;
  // The item is taken from the pool only while none is held. A repeated OnInit reuses it and just
  // sets the new pet; OnClose gives it back.
  if (PoolManager* pool = GameEntry::Pool(); pool && ItemHost && !PetItem) {
    PetItem = pool->CreateObj<UIPetItem>(ItemHost);
    if (PetItem) {
      // Centred on its host, whatever the layout it last stood in gave it.
      engine::RectTransform* rt = PetItem->transform();
      rt->set_anchorMin({0.5f, 0.5f});
      rt->set_anchorMax({0.5f, 0.5f});
      rt->set_pivot({0.5f, 0.5f});
      rt->set_anchoredPosition({0, 0});
    }
  }
  if (PetItem) PetItem->SetData(petData);
  const PetSkillData* skill = tables->GetPetSkillData(petData->PetSkill);
  const bool super = petData->SuperLv() > 0;
  const int level = petData->CurLevel();
  for (int i = 0; i < kSteps; ++i) {
    // A pet whose skill isn't in the table still gets one entry per step, an empty string, so
    // texts keeps the same indices as the rows.
    texts.push_back(skill ? petcard::SkillStepText(*skill, super, i) : std::string());
    // The first step is labelled level 1 but tested against 0; the others stand at 20, 40, 60 and
    // 80. At level 45 the rows 1, 20 and 40 are reached, while 60 and 80 are locked.
    const int at = i == 0 ? 1 : 20 * i;
    if (static_cast<std::size_t>(i) < _bars.size() && _bars[static_cast<std::size_t>(i)])
      _bars[static_cast<std::size_t>(i)]->SetData(at, texts.back(), level >= 20 * i);
  }
  if (Content) Content->set_anchoredPosition({0, 0});
}

void UIPetUpgradeEffectsSkills::OnClose() {
  // The check keeps an item that is already back in the pool from being returned twice. The
  // pointer is then dropped, as the pool may hand the item to another screen, and the next OnInit
  // asks for a new one.
  if (PetItem && !PetItem->IsInPool()) PetItem->RecycleSelf();
  PetItem = nullptr;
  UIPetPopup::OnClose();
}

}  // namespace Ostrel
