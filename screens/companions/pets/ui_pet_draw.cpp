/*
 * Carries a pet draw from payment to results. OnInit charges the price, rolls the pets and grants
 * them, then PlayHatch plays the egg, OnEggOpened reveals the best pet and ShowResults replaces
 * this panel with the lottery panel. drawItems and showPetData, set in OnInit, feed the later
 * steps. A step that lacks its figure, animation or pet passes control onward, so the draw still
 * reaches its results.
 */
#include "screens/companions/pets/ui_pet_draw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/pet_base.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "screens/companions/pets/ui_pet_lottery.h"

namespace Ostrel {

namespace {

constexpr int kEffects = 6;

engine::Color RareColor(int rare) {
  return ColorHelper::FromColor(static_cast<ColorHelper::EColorType>(std::clamp(rare, 0, 7)));
}

}  // namespace

engine::GameObject* UIPetDraw::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetDraw>();
  root.Child("Background", [&](UINode& b) {
    b.Stretch().Image().Color({0.03f, 0.04f, 0.1f, 0.94f}).Bind(panel->Background);
  });
  // The index is both the rarity that colours the effect and its slot in drawEffects; each stays
  // inactive until OnEggOpened picks one.
  for (int i = 0; i < kEffects; ++i)
    root.Child("DrawEffect" + std::to_string(i), [&](UINode& e) {
      e.At(0, 120).Size(720, 720).Image().Color(RareColor(i)).Alpha(0.35f).NoRaycast();
      e.Bind(panel->drawEffects[static_cast<std::size_t>(i)]).Active(false);
    });
  root.Child("Fireworks", [&](UINode& f) {
    f.At(0, 120).Size(900, 900).Image().Color({1, 0.9f, 0.5f, 0.18f}).NoRaycast().Bind(panel->fireworks).Active(false);
  });
  root.Child("EggEffect", [&](UINode& e) {
    e.At(0, 0).Size(0, 0);
    panel->EggEffect = BuildFigure(e, kEggSkeleton, FigureKind::Artifact, LocKey("宠物蛋"), false);
  });
  root.Child("PetContainer", [&](UINode& c) { c.At(0, -60).Size(0, 0).Bind(panel->FigureContainer); });
  root.Child("WhoAmIText", [&](UINode& t) {
    t.At(0, 560).Size(900, 110).LocText(LocKey("我是谁？"), 64).BestFit(30, 64).Bold().TextColor(kGold).NoRaycast();
    t.Bind(panel->WhoAmIText).Active(false);
  });
  root.Child("WhatText", [&](UINode& t) {
    t.At(0, 440).Size(900, 100).Text("？？？", 60).BestFit(28, 60).Bold().TextColor(kText).NoRaycast();
    t.Bind(panel->WhatText).Active(false);
  });
  root.Child("QuiltyBar", [&](UINode& q) {
    q.At(0, -420).Size(360, 90).Image().NoRaycast().Bind(panel->QuiltyBar);
    q.Child("QuiltyText", [&](UINode& t) {
      t.Stretch(8, 4, 8, 4).LocText(_rareTexts[0], 48).BestFit(24, 48).Bold().TextColor(kInk).NoRaycast();
      t.Bind(panel->QuiltyText);
    });
    q.Active(false);
  });
  return root.go();
}

// Pays wholly in eggs or wholly in diamonds, never a mix, and returns whether the payment
// succeeded. The egg balance can be fractional and is rounded down: at a CostCount of 10, a
// balance of 10.2 pays in eggs, while 9.8 counts as 9 and falls to NeedCount diamonds.
bool UIPetDraw::Charge(const UIPetDrawData& draw) {
  // An advert draw was paid by watching.
  if (draw.IsAds) return true;
  DataManager* data = GameEntry::Data();
  if (!data) return false;
  if (static_cast<int>(std::floor(data->PetEgg())) >= draw.CostCount) return data->UsePetEgg(draw.CostCount);
  return data->UseDiamond(draw.NeedCount);
}

// Rarity 0 gives "1jie" and 4 gives "5jie"; from 5 upward the number stays at 6 with a plus, so 5
// and 7 both give "6jie+".
std::string UIPetDraw::EggAnimationName(int rare) {
  const int step = rare + 1;
  return std::to_string(std::min(step, 6)) + "jie" + (step > 5 ? "+" : "");
}

// The first pet wins a tie, because only a strictly higher rarity replaces it. Null entries are
// skipped, and an empty list gives null.
PetData* UIPetDraw::BestOf(const std::vector<PetData*>& pets) {
  PetData* best = nullptr;
  for (PetData* pet : pets)
    if (pet && (!best || pet->Rare > best->Rare)) best = pet;
  return best;
}

void UIPetDraw::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  const UIPetDrawData& draw = *Data();
  // A preview shows the given pets without charging or granting anything.
  if (!draw.Preview.empty()) {
    drawItems = draw.Preview;
    std::erase(drawItems, nullptr);
    showPetData = BestOf(drawItems);
    return showPetData ? PlayHatch() : ShowResults();
  }
  // Paid first: a refused price rolls and grants nothing.
  if (!Charge(draw)) {
    GameEntry::UI()->CloseUI(this);
    return;
  }
  PetManager* pets = GameEntry::Pet();
  drawItems = pets ? pets->GetPetDatas(draw.DrawCount) : std::vector<PetData*>{};
  std::erase(drawItems, nullptr);
  // Every copy is the player's now: the results only show them.
  for (PetData* pet : drawItems) pet->AddSelfCount(1);
  showPetData = BestOf(drawItems);
  // Tested after the grant, so skipping the animation changes only what is shown. An empty roll
  // also goes straight to the results.
  if (!showPetData || (pets && pets->SkipDrawAnimation())) return ShowResults();
  PlayHatch();
}

// Needs showPetData to be set, as its rarity picks the animation. Without an egg figure or a track
// entry no completion would ever arrive, so the egg counts as opened at once.
void UIPetDraw::PlayHatch() {
  if (!EggEffect) return OnEggOpened();
  EggEffect->SetSkin(Data()->IsAds ? "Egg1" : "Egg2");
  // Puts the slots back to their setup attachments, so that they come from the skin just set.
  EggEffect->SetToSetupPose();
  auto entry = EggEffect->state().SetAnimation(0, EggAnimationName(showPetData->Rare), false);
  if (!entry) return OnEggOpened();
  // Lets the egg open only once even if Complete fires again; it is shared because the handler
  // outlives this call.
  auto fired = std::make_shared<bool>(false);
  entry->Complete += [this, fired](engine::anim::TrackEntry&) {
    if (*fired) return;
    *fired = true;
    OnEggOpened();
  };
}

void UIPetDraw::OnEggOpened() {
  if (!showPetData) return ShowResults();
  const int rare = showPetData->Rare;
  if (EggEffect) EggEffect->gameObject()->SetActive(false);
  // There are six effects for rarities up to 7, so 6 and 7 share the last one with 5.
  if (engine::GameObject* fx = drawEffects[static_cast<std::size_t>(std::clamp(rare, 0, kEffects - 1))])
    fx->SetActive(true);
  if (WhatText) WhatText->gameObject()->SetActive(true);
  if (WhoAmIText) WhoAmIText->gameObject()->SetActive(true);
  // Returns any earlier figure before the pointer is overwritten below.
  ReleaseFigure();
  if (PoolManager* pool = GameEntry::Pool(); pool && FigureContainer) {
    RegisterFighterTemplates();
    const std::string& asset = showPetData->SuperLv() >= 1 ? showPetData->SuperAssetName : showPetData->AssetName;
    figure = pool->CreateObj<PetBase>(asset, FigureContainer);
    if (figure) {
      // The name is told by the reveal itself.
      if (engine::GameObject* name = figure->gameObject()->Find("Figure/Visual/Name")) name->SetActive(false);
      figure->Init(nullptr);
      figure->PlayAnim("idle", true);
      // Tinted black, the pet is only a silhouette until the reveal restores its colours.
      if (figure->SpAnim) figure->SpAnim->set_color({0, 0, 0, 1});
    }
  }
  // The silhouette stands for 1 s, then the callback reveals name, rarity and colours, and the
  // results open 1.5 s later, 2.5 s after the egg opened. The pop takes 0.4 s and so ends well
  // within that second wait.
  engine::Tween seq = engine::Tweens::Sequence();
  seq.AppendInterval(1).AppendCallback([this, rare] {
    if (fireworks) fireworks->SetActive(true);
    const std::size_t r = static_cast<std::size_t>(std::clamp(rare, 0, 7));
    if (QuiltyText) QuiltyText->ChangeKey(_rareTexts[r]);
    if (QuiltyBar) {
      QuiltyBar->set_color(RareColor(rare));
      QuiltyBar->gameObject()->SetActive(true);
    }
    if (WhoAmIText) WhoAmIText->gameObject()->SetActive(false);
    if (WhatText && showPetData) WhatText->set_text(UtilExtension::AsLocalization(showPetData->Name));
    if (figure && figure->SpAnim) figure->SpAnim->set_color({1, 1, 1, 1});
    if (FigureContainer) {
      engine::Tween pop = engine::Tweens::Sequence();
      // Overshoots to scale 4, then settles at 3.
      pop.Append(engine::DOScale(FigureContainer, 4, 0.2f)).Append(engine::DOScale(FigureContainer, 3, 0.2f));
      TweenCacheHelper::AsTypeCache<UIPetDraw>(std::move(pop));
    }
  });
  seq.AppendInterval(1.5f).AppendCallback([this] { ShowResults(); });
  // Filed under the panel's type, like the pop above, so that OnClose can clear both.
  TweenCacheHelper::AsTypeCache<UIPetDraw>(std::move(seq));
}

// Everything the next panel needs is copied into the record before CloseUI; after that call only
// locals are used, because closing tears this panel's state down.
void UIPetDraw::ShowResults() {
  auto record = std::make_shared<UIPetLotteryData>();
  const UIPetDrawData& draw = *Data();
  record->DrawItems = drawItems;
  record->IsAds = draw.IsAds;
  record->CostCount = draw.CostCount;
  record->NeedCount = draw.NeedCount;
  UIManager* ui = GameEntry::UI();
  ui->CloseUI(this);
  ui->OpenUI<UIPetLottery>(UILevel::PopUI, std::move(record));
}

// Undoes the black tint and the hidden name from OnEggOpened before the figure goes back to the
// pool, or its next user would get it in that state.
void UIPetDraw::ReleaseFigure() {
  if (figure) {
    if (figure->SpAnim) figure->SpAnim->set_color({1, 1, 1, 1});
    if (engine::GameObject* name = figure->gameObject()->Find("Figure/Visual/Name")) name->SetActive(true);
    if (!figure->IsInPool()) figure->RecycleSelf();
  }
  figure = nullptr;
}

void UIPetDraw::OnClose() {
  // Cleared before the figure is released, so that a pending reveal or ShowResults callback does
  // not run for a closed panel.
  TweenCacheHelper::ClearTypeCache<UIPetDraw>();
  ReleaseFigure();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
