/*
 * Builds and runs a pet screen: three pet slots, an egg level bar, a yard where an actor runs for
 * each owned pet, and a bottom area shared by the egg table and a pet list. BuildTemplate makes
 * the node tree and binds the fields; OnInit then wires the buttons, fills the slots and spawns
 * the actors. Tapping an open slot slides the list in over the egg table's place and stores the
 * slot in selectStep. Tapping a pet in the list changes the player's data and sends
 * RefreshPetUIItems, which DoEvent answers by refreshing the list, slots, level bar and eggs.
 * OnClose clears the slides and recycles the actors.
 */
#include "screens/companions/pets/ui_pet.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/pet_base.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/tips/tips_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/pet_manager.h"
#include "data/managers/player_data_manager.h"
#include "data/shell/guide_manager.h"
#include "data/shell/navigation_bar_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/companions/pets/ui_pet_actor.h"
#include "screens/companions/pets/ui_pet_egg.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using PetScreenHelpers::kDiamondColor;
using PetScreenHelpers::kEggColor;
using ScreenHelpers::Unwire;
using namespace Palette;

// The screens these buttons open come later; until they are listed the buttons stay hidden.
constexpr PanelID kRaising = PanelIdNamed("UIPetRaising");
constexpr PanelID kDetailsPreview = PanelIdNamed("UIPetDetailsPreview");

// Shared by the bottom panel, the egg table and the pet list, and by the button row, which sits 20
// above it. The list is also built this far below its shown place, so its first slide starts out
// of view.
constexpr float kPetBottomHeight = 600;
constexpr float kStepSize = 200;
constexpr engine::Color kYard{0.16f, 0.3f, 0.22f, 1};
constexpr engine::Color kEggPlate{0.22f, 0.24f, 0.4f, 1};

// Pets are compared by rarity, then by ID as ordinal strings, both from high to low.
int ComparePets(const PetData* a, const PetData* b) {
  // A negative result puts a first. The ID compare is swapped (b against a) to get the larger ID
  // first; being a string compare, "9" comes before "10".
  if (a->Rare != b->Rare) return a->Rare > b->Rare ? -1 : 1;
  const int c = b->ID.compare(a->ID);
  return (c > 0) - (c < 0);
}

// The field order matters, as BuildTemplate fills this with bare braces: {"SpecialEgg1", {1}, 35,
// 30, 600, ...} means drawCount 35, costEgg 30 and needStep 600.
struct EggSpec {
  const char* name;
  std::vector<int> multiples;
  int drawCount, costEgg, needStep;
  std::string_view titleKey;
};

// Returns the component made inside the Child callback, so it relies on Child running that
// callback before it returns. The numbers of the spec are only copied to the egg here; its texts
// start empty.
UIPetEgg* BuildEgg(UINode& table, const EggSpec& spec, float x) {
  UIPetEgg* egg = nullptr;
  table.Child(spec.name, [&](UINode& e) {
    e.At(x, 0).Size(320, 470);
    egg = e.Add<UIPetEgg>();
    egg->drawMultiple = spec.multiples;
    egg->drawCount = spec.drawCount;
    egg->costEgg = spec.costEgg;
    egg->needStep = spec.needStep;
    egg->needIconColors = {kEggColor, kDiamondColor};
    e.Child("Bg", [&](UINode& b) {
      b.Stretch().Button().Color(kEggPlate).Bind(egg->Bg);
      b.Child("Title", [&](UINode& t) {
        // The anchors stretch across the parent, so sizeDelta.x is a difference from its width:
        // 320 - 20 gives a title 300 wide.
        t.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -12).Do([](UINode& x) { x.rect()->set_sizeDelta({-20, 60}); });
        t.LocText(spec.titleKey, 36).BestFit(18, 36).Bold().TextColor(kGold).NoRaycast();
      });
      b.Child("Egg", [&](UINode& i) {
        // An egg with needStep 0 gets the green tint; of the three built below only SpecialEgg2
        // does.
        i.At(0, 30).Size(150, 190).Image().Color(spec.needStep > 0 ? kEggColor : engine::Color{0.6f, 0.9f, 0.7f, 1});
        i.NoRaycast();
      });
      b.Child("RewardCountText", [&](UINode& t) {
        t.At(0, -100).Size(280, 60).Text("", 40).BestFit(20, 40).Bold().TextColor(kText).NoRaycast();
        t.Bind(egg->RewardCountText);
      });
      b.Child("Need", [&](UINode& n) {
        n.Anchors({0, 0}, {1, 0})
            .Pivot(0.5f, 0)
            .At(0, 14)
            .Do([](UINode& n) {
              n.rect()->set_sizeDelta({-20, 70});
            })
            .Image()
            .Color(kCardInner)
            .NoRaycast();
        n.Child("NeedIcon", [&](UINode& i) {
          i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(14, 0).Size(50, 50).Image().NoRaycast().Bind(egg->NeedIcon);
        });
        n.Child("NeedCountText", [&](UINode& t) {
          // The left inset of 74 clears the icon, which starts at 14 and is 50 wide, and leaves a
          // gap of 10.
          t.Stretch(74, 0, 10, 0).Text("", 38, engine::ui::TextAnchor::MiddleLeft).BestFit(18, 38).Bold().NoRaycast();
          t.Bind(egg->NeedCountText);
        });
      });
      b.Child("RedPoint", [&](UINode& n) {
        n.Anchor(1, 1).At(-16, -16).Size(30, 30).Image().Color({0.9f, 0.15f, 0.15f, 1}).NoRaycast().Bind(egg->RedPoint);
        n.Active(false);
      });
    });
    // A child of the egg and not of Bg, with a button of its own, so the egg has two separate tap
    // targets. It hangs 10 past the egg's right edge.
    e.Child("Bubble", [&](UINode& b) {
      b.Anchor(1, 1).Pivot(1, 0.5f).At(10, -90).Size(110, 70).Button().Color(kButton).Bind(egg->Bubble);
      b.Child("BubbleCount", [&](UINode& t) {
        t.Stretch(4, 2, 4, 2).Text("", 34).BestFit(18, 34).Bold().TextColor(engine::Color::White()).NoRaycast();
        t.Bind(egg->BubbleCount);
      });
    });
  });
  return egg;
}

// Builds one slot with its three looks (figure, plus mark, lock) as siblings; all three stay
// active until SetData picks one. The index is the slot number later passed to
// PlayerDataManager::SetPet.
UIPetStep* BuildStep(UINode& row, int index, float x) {
  UIPetStep* step = nullptr;
  row.Child("UIPetStep" + std::to_string(index), [&](UINode& s) {
    s.At(x, 0).Size(kStepSize, kStepSize).Button().Color({0.2f, 0.24f, 0.42f, 1});
    step = s.Add<UIPetStep>();
    step->index = index;
    s.Bind(step->Button);
    // A point of zero size, 30 above the slot's bottom edge, on which the pooled figure is placed.
    s.Child("PetContainer", [&](UINode& c) { c.Anchor(0.5f, 0).At(0, 30).Size(0, 0).Bind(step->PetContainer); });
    s.Child("Add", [&](UINode& a) {
      a.Stretch(40, 40, 40, 40).Image().Color({0.3f, 0.36f, 0.6f, 1}).NoRaycast().Bind(step->Add);
      a.Child("Plus", [](UINode& t) { t.Stretch().Text("+", 90).Bold().TextColor(kText).NoRaycast(); });
    });
    s.Child("Lock", [&](UINode& l) {
      l.Stretch(30, 30, 30, 30).Image().Color({0.1f, 0.1f, 0.16f, 1}).NoRaycast().Bind(step->Lock);
      l.Child("Text", [&](UINode& t) {
        // Index 0 would get the level 9 text too, but SlotOpen opens that slot at any shown level
        // from 0 up. These numbers must stay in step with SlotOpen and with the tips in
        // OnStepClick.
        t.Stretch(6, 6, 6, 6).LocText(index == 1 ? LocKey("4级解锁") : LocKey("9级解锁"), 32).BestFit(16, 32);
        t.TextColor(kMuted).NoRaycast();
      });
    });
  });
  return step;
}

}  // namespace

// ---- Slot

void UIPetStep::SetData(PetData* data, bool isLock) {
  // Switches every look off first and then exactly one on, because GetPetStepState reads the
  // slot's state back from which object is active.
  petData = data;
  for (engine::GameObject* go : {PetContainer ? PetContainer->gameObject() : nullptr, Add, Lock})
    if (go) go->SetActive(false);
  // The lock wins over the data: a locked slot shows its lock even when a pet is passed in.
  if (isLock) {
    if (Lock) Lock->SetActive(true);
    return;
  }
  // A pet with an empty ID counts as no pet, so the slot shows the plus mark.
  if (!data || data->ID.empty()) {
    if (Add) Add->SetActive(true);
    return;
  }
  if (!PetContainer) return;
  PetContainer->gameObject()->SetActive(true);
  // SetSteps calls SetData on every refresh, so the previous figure must go back before a new one
  // is made, or figures would pile up on the slot.
  ReleaseFigure();
  // Only pet figures go back to their pools; any other child stays.
  for (int i = PetContainer->gameObject()->childCount() - 1; i >= 0; --i)
    if (auto* pet = PetContainer->gameObject()->GetChild(i)->GetComponent<PetBase>(); pet && !pet->IsInPool())
      pet->RecycleSelf();
  PoolManager* pool = GameEntry::Pool();
  if (!pool) return;
  // Must come before CreateObj, so that the figure templates are registered by the time one is
  // asked for by its asset name.
  RegisterFighterTemplates();
  // Super level 1 and up uses the super figure; 0 keeps the plain one.
  const std::string& asset = data->SuperLv() >= 1 ? data->SuperAssetName : data->AssetName;
  figure_ = pool->CreateObj<PetBase>(asset, PetContainer);
  if (figure_) {
    figure_->Init(nullptr);
    figure_->PlayAnim("idle", true);
  }
}

// The slot keeps no state field: the answer comes from activeSelf of the three objects, which does
// not depend on whether their parents are active. Code that toggles these objects elsewhere
// changes what a tap on the slot does.
int UIPetStep::GetPetStepState() const {
  if (PetContainer && PetContainer->gameObject()->activeSelf()) return Pet;
  if (Add && Add->activeSelf()) return AddMark;
  if (Lock && Lock->activeSelf()) return Locked;
  return None;
}

// Replaces the listeners instead of adding to them. SetSteps calls this on every refresh, and
// without the removal one tap would run OnStepClick several times.
void UIPetStep::AddClickEvent(std::function<void()> action) {
  if (!Button) return;
  Button->onClick().RemoveAllListeners();
  Button->onClick().AddListener(std::move(action));
}

// Runs the same listeners as a real tap.
void UIPetStep::OnClick() {
  if (Button) Button->onClick().Invoke();
}

// The IsInPool check keeps a figure that was already recycled by other code from being returned
// twice; the pointer is dropped either way.
void UIPetStep::ReleaseFigure() {
  if (figure_ && !figure_->IsInPool()) figure_->RecycleSelf();
  figure_ = nullptr;
}

void UIPetStep::OnDestroy() {
  if (Button) Button->onClick().RemoveAllListeners();
}

// ---- Level bar

void UiPetLevelBar::Start() {
  if (TipButon) {
    // With the panel not listed, the if constexpr in the listener compiles to nothing, so the
    // button is hidden rather than left dead.
    TipButon->gameObject()->SetActive(kDetailsPreview != PanelID::None);
    TipButon->onClick().AddListener([] {
      if constexpr (kDetailsPreview != PanelID::None) OpenPanel(kDetailsPreview, UILevel::PopUI);
    });
  }
  ReflushUI();
}

// The level is shown one higher than the stored one: EggLv 0 reads as 1. With exp 30 of 120 the
// text is "30/120" and the bar 0.25 full; a need of 0 or less fills the bar and avoids dividing by
// zero.
void UiPetLevelBar::ReflushUI() {
  const PetManager* pets = GameEntry::Pet();
  if (!pets) return;
  const int exp = pets->EggExp(), need = pets->CurNeedEggExp();
  if (LevelText)
    LevelText->set_text(fmt::format("{} {}", UtilExtension::AsLocalization(LocKey("等级")), pets->EggLv() + 1));
  if (ValueText) ValueText->set_text(fmt::format("{}/{}", exp, need));
  if (ValueBar) ValueBar->set_fillAmount(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 1.0f);
}

// ---- Deploy list

std::vector<PetData*> UIPetShowPetPanel::SortedPets() {
  PetManager* pets = GameEntry::Pet();
  std::vector<PetData*> out = pets ? pets->CurPlayerPets() : std::vector<PetData*>{};
  // ComparePets dereferences both pets, so nulls have to go before the sort; SetCell relies on
  // this too. The vector is a local copy, so the manager's own list is not changed.
  std::erase(out, nullptr);
  std::stable_sort(out.begin(), out.end(), [](const PetData* a, const PetData* b) { return ComparePets(a, b) < 0; });
  return out;
}

// The pets must be stored before Build, because SetCell looks each one up in pets_ by its index.
void UIPetShowPetPanel::ResetPanel() {
  pets_ = SortedPets();
  const int n = static_cast<int>(pets_.size());
  if (Content && Grid) {
    // Rounds up: one pet more than a full row gives (kPerRow + 1 + kPerRow - 1) / kPerRow = 2
    // rows, and no pets give 0 rows, leaving only the padding as height.
    const int rows = (n + kPerRow - 1) / kPerRow;
    const float height = (Grid->spacing().y + kCellPitch) * static_cast<float>(rows) +
                         static_cast<float>(Grid->padding().vertical());
    Content->set_sizeDelta({Content->sizeDelta().x, height});
  }
  if (List) List->Build(n, [this](UIPetItem& cell, int i) { SetCell(cell, i); });
  needResetData = false;
}

// Fills one cell for the index Build hands it; an index outside pets_ leaves the cell as it is.
// The frame marks the pets that are equipped.
void UIPetShowPetPanel::SetCell(UIPetItem& cell, int i) {
  if (i < 0 || i >= static_cast<int>(pets_.size())) return;
  PetData* pet = pets_[static_cast<std::size_t>(i)];
  cell.AddClickEvent([this](UIPetItem& item) { NotShowItemClickEvent(item); });
  cell.SetData(pet);
  cell.EnableSelectFrame(pet->IsEquipped());
}

void UIPetShowPetPanel::OnEnable() {
  // Every showing lists the pets afresh (a refresh asked for while hidden included).
  ResetPanel();
}

// Slides between y 0 (shown) and one panel height below it (hidden). Activation comes before the
// slide in, which makes OnEnable rebuild the list before it moves into view; deactivation waits
// for the end of the slide out, or the panel would vanish at once.
void UIPetShowPetPanel::DoShowAnimation(bool isEnter) {
  engine::RectTransform* rt = transform();
  if (isEnter) gameObject()->SetActive(true);
  engine::Tween slide = engine::DOAnchorPosY(rt, isEnter ? 0 : -rt->rect().height, UIPet::kSlideSeconds);
  slide.SetEase(engine::Ease::OutQuad);
  if (!isEnter) slide.OnComplete([this] { gameObject()->SetActive(false); });
  // The completion callback holds this, so the tween is filed under the panel's type, and both
  // UIPet::OnClose and OnDestroy clear that type's cache.
  TweenCacheHelper::AsTypeCache<UIPetShowPetPanel>(std::move(slide));
}

// Chooses between the show layout, with its own title and the confirm button, and the deploy
// layout, which has no confirm button.
void UIPetShowPetPanel::ChangeLayout(bool isShow) {
  isShowPanel = isShow;
  if (ConfirmButton) ConfirmButton->gameObject()->SetActive(isShow);
  if (TopPetText) TopPetText->ChangeKey(isShow ? LocKey("展示宠物") : LocKey("出战宠物"));
}

// An equipped pet is taken off whichever slot is selected; any other pet goes into the selected
// slot, and without a selected slot the tap does nothing.
void UIPetShowPetPanel::NotShowItemClickEvent(UIPetItem& item) {
  PetData* pet = item.petData;
  PlayerDataManager* player = GameEntry::PlayerData();
  if (!pet || !player) return;
  if (pet->IsEquipped()) {
    player->UnloadPet(pet, true);
  } else if (selectStep) {
    player->SetPet(pet, selectStep->index);
    // Shows the pet on the slot at once; the refresh event below then fills all slots again from
    // the player's data.
    selectStep->SetData(pet, false);
  } else {
    return;
  }
  EventManager::Send(EventID::RefreshPetUIItems);
  // The pet was read into a local before the event, as the refresh refills the cells. The sort
  // ignores equipment, so equipping does not move the pet in the list.
  item.SetData(pet);
  item.EnableSelectFrame(pet->IsEquipped());
}

void UIPetShowPetPanel::OnDestroy() {
  TweenCacheHelper::ClearTypeCache<UIPetShowPetPanel>();
  if (ConfirmButton) ConfirmButton->onClick().RemoveAllListeners();
  if (List) List->Clear();
}

// ---- The yard

engine::GameObject* UIPet::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPet>();
  root.Child("Background", [&](UINode& b) { b.Stretch().Image().Color(kScreen).Bind(panel->Background); });
  root.Child("LevelBar", [&](UINode& bar) {
    bar.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -200).Size(860, 90).Image().Color(kCardInner).NoRaycast();
    auto* level = bar.Add<UiPetLevelBar>();
    panel->LevelBar = level;
    bar.Child("LevelText", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(200, 70).Text("", 40, engine::ui::TextAnchor::MiddleLeft);
      t.BestFit(20, 40).Bold().TextColor(kGold).Bind(level->LevelText);
    });
    bar.Child("ValueBarBack", [&](UINode& back) {
      back.Anchor(0, 0.5f).Pivot(0, 0.5f).At(230, 0).Size(500, 50).Image().Color({0.05f, 0.06f, 0.12f, 1}).NoRaycast();
      back.Child("ValueBar", [&](UINode& f) {
        f.Stretch().Image().Color({0.35f, 0.8f, 0.4f, 1}).Filled(engine::ui::Image::FillMethod::Horizontal, 0);
        f.NoRaycast().Bind(level->ValueBar);
      });
      back.Child("ValueText", [&](UINode& t) {
        t.Stretch()
            .Text("", 34)
            .BestFit(16, 34)
            .Bold()
            .TextColor(engine::Color::White())
            .NoRaycast()
            .Bind(level->ValueText);
      });
    });
    bar.Child("TipButon", [&](UINode& b) {
      b.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-16, 0).Size(80, 70).Button().Color(kButton).Bind(level->TipButon);
      b.Child("Label",
              [](UINode& l) { l.Stretch().Text("?", 44).Bold().TextColor(engine::Color::White()).NoRaycast(); });
    });
  });
  root.Child("Steps", [&](UINode& row) {
    row.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -310).Size(900, kStepSize);
    // The slots are centred at x -270, 0 and 270; being 200 wide, they stand 70 apart.
    for (int i = 0; i < 3; ++i)
      panel->_petSteps[static_cast<std::size_t>(i)] = BuildStep(row, i, -270.0f + 270.0f * static_cast<float>(i));
  });
  root.Child("PetContainer", [&](UINode& yard) {
    yard.Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 0.5f)
        .At(0, -870)
        .Do([](UINode& n) {
          n.rect()->set_sizeDelta({-80, 560});
        })
        .Image()
        .Color(kYard)
        .NoRaycast();
    yard.Bind(panel->PetContainer);
  });
  root.Child("Buttons", [&](UINode& row) {
    row.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, kPetBottomHeight + 20).Do([](UINode& n) {
      n.rect()->set_sizeDelta({-60, 110});
    });
    row.Child("BackButton", [&](UINode& b) {
      b.Anchor(0, 0.5f).Pivot(0, 0.5f).At(0, 0).Size(200, 100).Button().Color(kClose).Bind(panel->BackButton);
      ButtonCaption(b, LocKey("返回"), 40);
    });
    row.Child("Right", [&](UINode& r) {
      r.Anchor(1, 0.5f).Pivot(1, 0.5f).At(0, 0).Size(720, 100).HLayout(16, engine::ui::TextAnchor::MiddleRight);
      r.KeepChildSizes();
      r.Child("ShowPets", [&](UINode& b) {
        b.Size(230, 100).Button().Color(kButton).Bind(panel->ShowPets);
        ButtonCaption(b, LocKey("出战宠物"), 36);
      });
      r.Child("PetListButton", [&](UINode& b) {
        b.Size(230, 100).Button().Color(kButton).Bind(panel->PetListButton);
        ButtonCaption(b, LocKey("宠物列表"), 36);
      });
      r.Child("Raising", [&](UINode& b) {
        b.Size(230, 100).Button().Color(kButton).Bind(panel->Raising);
        ButtonCaption(b, LocKey("宠物培养"), 36);
      });
    });
  });
  root.Child("BottomPanel", [&](UINode& bottom) {
    bottom.Anchors({0, 0}, {1, 0})
        .Pivot(0.5f, 0)
        .At(0, 0)
        .Do([](UINode& n) {
          n.rect()->set_sizeDelta({0, kPetBottomHeight});
        })
        .Bind(panel->BottomPanel);
    bottom.Child("PetEggTable", [&](UINode& table) {
      table.Anchors({0, 0}, {1, 0})
          .Pivot(0.5f, 0)
          .At(0, 0)
          .Do([](UINode& n) {
            n.rect()->set_sizeDelta({0, kPetBottomHeight});
          })
          .Image()
          .Color(kCard);
      table.Bind(panel->PetEggTable);
      // Three eggs 320 wide at a pitch of 345 leave gaps of 25.
      panel->NormalEgg = BuildEgg(table, {"NormalEgg", {1, 10}, 1, 1, 60, LocKey("宠物蛋")}, -345);
      panel->SpecialEgg1 = BuildEgg(table, {"SpecialEgg1", {1}, 35, 30, 600, LocKey("宠物蛋")}, 0);
      panel->SpecialEgg2 = BuildEgg(table, {"SpecialEgg2", {1}, 1, 1, 0, LocKey("免费")}, 345);
    });
    bottom.Child("UIPetShowPetPanel", [&](UINode& list) {
      list.Anchors({0, 0}, {1, 0})
          .Pivot(0.5f, 0)
          .At(0, -kPetBottomHeight)
          .Do([](UINode& n) {
            n.rect()->set_sizeDelta({0, kPetBottomHeight});
          })
          .Image()
          .Color(kCard);
      auto* show = list.Add<UIPetShowPetPanel>();
      panel->ShowPetPanel = show;
      list.Child("TopPetText", [&](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -14).Size(600, 70).LocText(LocKey("出战宠物"), 44).BestFit(22, 44);
        t.Bold().TextColor(kGold).Bind(show->TopPetText);
      });
      list.Child("ConfirmButton", [&](UINode& b) {
        b.Anchor(1, 1).Pivot(1, 1).At(-20, -10).Size(200, 80).Button().Color(kButton).Bind(show->ConfirmButton);
        ButtonCaption(b, LocKey("确定"), 36);
        b.Active(false);
      });
      list.Child("ShowPetScrollView", [&](UINode& sv) {
        sv.Stretch(20, 20, 20, 100).Image().Color(kCardInner);
        sv.VerticalScroll([&](UINode& c) {
          // ResetPanel adds this grid's vertical spacing and padding to its height sum, so changes
          // here carry over to the content's height by themselves.
          c.Grid({UIPetItem::kSize, UIPetItem::kSize}, {14, 19.28f}).Bind(show->Content).Bind(show->Grid);
          show->Grid->set_padding({10, 10, 10, 10});
          show->Grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
          show->Grid->set_constraintCount(UIPetShowPetPanel::kPerRow);
          show->Grid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
          c.Add<PooledList<UIPetItem>>();
          c.Bind(show->List);
        });
        // The content keeps the height the list gives it.
        if (auto* fit = sv.go()->GetComponentInChildren<engine::ui::ContentSizeFitter>())
          fit->set_verticalFit(engine::ui::ContentSizeFitter::FitMode::Unconstrained);
        sv.Bind(show->ShowPetScrollView);
      });
      // Starts inactive, so OnEnable lists the pets only when the panel is first shown, and
      // OnBackClick takes the screen to be in its egg view.
      list.Active(false);
    });
  });
  // The root's last child, nearly transparent but still catching taps, which
  // DoPetEggTableAnimation switches on while the panels slide.
  root.Child("NoClickMask", [&](UINode& m) {
    m.Stretch().Image().Color({0, 0, 0, 0.01f}).Bind(panel->NoClickMask).Active(false);
  });
  return root.go();
}

// Takes the level as shown, EggLv + 1. Slot 1 opens at shown level 4 (EggLv 3) and slot 2 at 9
// (EggLv 8), matching the lock texts; an unknown slot stays closed.
bool UIPet::SlotOpen(int slot, int shownLevel) {
  switch (slot) {
    case 0: return shownLevel >= 0;
    case 1: return shownLevel > 3;
    case 2: return shownLevel > 8;
    default: return false;
  }
}

void UIPet::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  if (BackButton) BackButton->onClick().AddListener([this] { OnBackClick(); });
  if (ShowPets) ShowPets->onClick().AddListener([this] { OnShowPetsClick(); });
  if (PetListButton) PetListButton->onClick().AddListener([] { OpenPanel(PanelID::UIPetList, UILevel::PopUI); });
  if (Raising) {
    Raising->gameObject()->SetActive(kRaising != PanelID::None);
    Raising->onClick().AddListener([] {
      if constexpr (kRaising != PanelID::None) OpenPanel(kRaising, UILevel::PopUI);
    });
  }
  SetSteps();
  CreateActors();
  if (GuideManager* guide = GameEntry::Guide()) guide->CompleteGuide(GuideID::ShopSystem);
}

void UIPet::OnOpen(const UIPanelDataPtr& data) {
  // Paired with ExitUI in OnClose. UIEquip is likewise closed here and opened again there.
  if (NavigationBarManager* nav = GameEntry::NavigationBar())
    nav->EnterNewUIWithHideNavigationBar(EResourceBarLayout::ShowPet);
  UIBaseOf::OnOpen(data);
  ClosePanel(PanelID::UIEquip);
}

void UIPet::OnClose() {
  // Both slide caches are cleared first, since their completion callbacks hold this screen and its
  // list panel.
  TweenCacheHelper::ClearTypeCache<UIPet>();
  TweenCacheHelper::ClearTypeCache<UIPetShowPetPanel>();
  RecycleActors();
  if (NavigationBarManager* nav = GameEntry::NavigationBar()) nav->ExitUI();
  // Skipped while every panel is being closed, or UIEquip would open in the middle of that.
  if (!GameEntry::UI()->IsClosingAll()) OpenPanel(PanelID::UIEquip, UILevel::Common);
  for (MyButton* b : {BackButton, ShowPets, PetListButton, Raising}) Unwire(b);
  UIBaseOf::OnClose();
}

void UIPet::SetSteps() {
  PlayerDataManager* player = GameEntry::PlayerData();
  const PetManager* pets = GameEntry::Pet();
  const std::vector<PetData*> slots = player ? player->PetDatas() : std::vector<PetData*>{};
  // Without a pet manager the shown level falls back to 1, which leaves only slot 0 open. A slot
  // beyond the end of the player's list gets a null pet and so shows the plus mark.
  const int shown = pets ? pets->EggLv() + 1 : 1;
  for (std::size_t i = 0; i < _petSteps.size(); ++i) {
    UIPetStep* step = _petSteps[i];
    if (!step) continue;
    step->SetData(i < slots.size() ? slots[i] : nullptr, !SlotOpen(static_cast<int>(i), shown));
    step->AddClickEvent([this, step] { OnStepClick(step); });
  }
}

// A locked slot only shows the level it needs. An empty and a filled slot act alike: both open the
// list in its deploy layout, and a filled slot keeps its pet until one is tapped in the list.
void UIPet::OnStepClick(UIPetStep* step) {
  if (!step) return;
  if (step->GetPetStepState() == UIPetStep::Locked) {
    std::string_view key;
    if (step->index == 1) key = LocKey("4级解锁");
    else if (step->index == 2) key = LocKey("9级解锁");
    if (!key.empty())
      if (TipsManager* tips = GameEntry::Tips()) tips->ShowTips(UtilExtension::AsLocalization(key));
    return;
  }
  DoShowPetPanelAnimation(true, false);
  DoPetEggTableAnimation(false);
  if (ShowPetPanel) ShowPetPanel->selectStep = step;
}

void UIPet::OnShowPetsClick() {
  DoShowPetPanelAnimation(true, true);
  DoPetEggTableAnimation(false);
}

// Works in two steps: with the list open it brings the egg table back, and only from the egg view
// does it close the screen.
void UIPet::OnBackClick() {
  if (ShowPetPanel && ShowPetPanel->gameObject()->activeSelf()) {
    DoShowPetPanelAnimation(false, false);
    DoPetEggTableAnimation(true);
    return;
  }
  GameEntry::UI()->CloseUI(this);
}

void UIPet::DoPetEggTableAnimation(bool isEnter) {
  // Must return before the mask goes up, since only the completion of this slide takes it down
  // again.
  if (!PetEggTable) return;
  if (isEnter) PetEggTable->gameObject()->SetActive(true);
  if (NoClickMask) NoClickMask->SetActive(true);
  // The list slides for the same kSlideSeconds, and callers start both together, so this one mask
  // covers both movements.
  engine::Tween slide = engine::DOAnchorPosY(PetEggTable, isEnter ? 0 : -PetEggTable->rect().height, kSlideSeconds);
  slide.SetEase(engine::Ease::OutQuad).OnComplete([this, isEnter] {
    if (NoClickMask) NoClickMask->SetActive(false);
    if (!isEnter && PetEggTable) PetEggTable->gameObject()->SetActive(false);
  });
  TweenCacheHelper::AsTypeCache<UIPet>(std::move(slide));
}

void UIPet::DoShowPetPanelAnimation(bool isEnter, bool isShow) {
  if (!ShowPetPanel) return;
  ShowPetPanel->DoShowAnimation(isEnter);
  // The layout is set only on the way in; while sliding out the list keeps its title and button,
  // so isShow has no effect then.
  if (isEnter) ShowPetPanel->ChangeLayout(isShow);
}

// Appends one actor for each owned pet to _actors, at a random point of the yard. It does not
// clear the list, so a second call needs RecycleActors first or pets would appear twice.
void UIPet::CreateActors() {
  PoolManager* pool = GameEntry::Pool();
  PetManager* pets = GameEntry::Pet();
  if (!pool || !pets || !PetContainer) return;
  const auto corners = PetContainer->GetWorldCorners();
  for (PetData* pet : pets->CurPlayerPets()) {
    if (!pet) continue;
    auto* actor = pool->CreateObj<UIPetActor>(PetContainer);
    if (!actor) continue;
    actor->SetData(pet);
    const engine::Vec2 at = UIPetActor::GetRandomPointInRectangle(corners);
    actor->transform()->set_position(engine::Vec3(at));
    actor->Run();
    _actors.push_back(actor);
  }
}

void UIPet::RecycleActors() {
  for (UIPetActor* actor : _actors)
    if (actor && !actor->IsInPool()) actor->RecycleSelf();
  // Once recycled the actors belong to the pool, so the pointers are dropped and a later
  // SortActors has nothing left to move.
  _actors.clear();
}

// Sorted from low to high, each actor is then moved to the front of the sibling order, which
// reverses it: heights 10, 50, 90 end up as siblings 90, 50, 10. The lowest actor comes last and
// is drawn over those behind it.
void UIPet::SortActors() {
  std::stable_sort(_actors.begin(), _actors.end(), [](UIPetActor* a, UIPetActor* b) {
    return a->transform()->position().y < b->transform()->position().y;
  });
  for (UIPetActor* actor : _actors) actor->transform()->SetAsFirstSibling();
}

// The order depends on the actors' current heights, so it is worked out again on each late update.
void UIPet::LateUpdate() {
  UIBaseOf::LateUpdate();
  SortActors();
}

void UIPet::DoEvent(int eventID, const EventArgs& args) {
  UIBaseOf::DoEvent(eventID, args);
  if (eventID != static_cast<int>(EventID::RefreshPetUIItems)) return;
  // Rebuilds the list only while it is active; a hidden one is just marked, as showing it lists
  // the pets afresh anyway.
  if (ShowPetPanel) {
    if (ShowPetPanel->gameObject()->activeSelf()) ShowPetPanel->ResetPanel();
    else ShowPetPanel->needResetData = true;
  }
  SetSteps();
  if (LevelBar) LevelBar->ReflushUI();
  for (UIPetEgg* egg : {NormalEgg, SpecialEgg1, SpecialEgg2})
    if (egg) egg->ReflushPanel();
}

}  // namespace Ostrel
