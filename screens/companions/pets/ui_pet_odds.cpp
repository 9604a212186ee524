/*
 * Builds and runs the popups that explain the egg odds, plus a plain rules popup.
 * UIPetDetailsPreview pages through the egg levels and shows seven rarity odds for each; its
 * button opens UIPetRatePreview at the level on view. There the Create routine spreads its work
 * over frames, first laying out a UIPetRateItemBar per rarity that can drop, then filling it with
 * a UIPetRateItem per pet, and a tap on a cell opens that pet's preview. Both screens read the
 * same table, whose odds are in hundredths of a percent, so 2500 means 25%.
 */
#include "screens/companions/pets/ui_pet_odds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/localization/localization_text.h"
#include "core/pool/pool_manager.h"
#include "core/ui/open_panel.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/pet_manager.h"
#include "data/tables/pet_tables.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/companions/pets/pet_card.h"
#include "screens/companions/pets/pet_screen_helpers.h"
#include "screens/screen_helpers.h"

namespace Ostrel {

namespace {

using PetScreenHelpers::kArrow;
using PetScreenHelpers::kPlate;
using PetScreenHelpers::SymbolButton;
using ScreenHelpers::Frame;
using ScreenHelpers::SetSprite;
using ScreenHelpers::Unwire;
using namespace Palette;
using engine::ui::TextAnchor;

// The height sums in SetHeight and Create use these as well as the templates, so a spacing or
// inset changed in a template alone can leave the computed heights wrong.
constexpr float kCellSpacing = 14;
constexpr float kGridInset = 12;
constexpr float kListSpacing = 16;
constexpr float kListInset = 10;

// An index out of range is pulled to the nearest end: with 10 rows, 12 gives the last row and -1
// the first. An empty table gives null.
const PetEggProbabilityData* RowAt(const std::vector<PetEggProbabilityData*>& rows, int index) {
  if (rows.empty()) return nullptr;
  return rows[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(rows.size()) - 1))];
}

std::vector<PetEggProbabilityData*> EggRows() {
  const PetManager* pets = GameEntry::Pet();
  return pets ? pets->EggProbabilityDatas : std::vector<PetEggProbabilityData*>{};
}

}  // namespace

// ---- Egg level odds

engine::GameObject* UIPetDetailsPreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetDetailsPreview>();
  UINode card = Frame(root, panel, 900, 1200, LocKey("宠物详情"));
  card.Child("MainPannel", [&](UINode& m) {
    m.Stretch(40, 160, 40, 130);
    m.Child("LeftArrow", [&](UINode& b) {
      SymbolButton(b.Anchor(0, 1).Pivot(0, 1).Size(90, 90), "<", kArrow).Bind(panel->LeftArrow);
    });
    m.Child("Level", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(400, 90).Text("", 44).BestFit(20, 44).Bold().TextColor(kGold);
      t.NoRaycast().Bind(panel->Level);
    });
    m.Child("RightArrow", [&](UINode& b) {
      SymbolButton(b.Anchor(1, 1).Pivot(1, 1).Size(90, 90), ">", kArrow).Bind(panel->RightArrow);
    });
    m.Child("Rows", [&](UINode& list) {
      list.Stretch(0, 0, 0, 110).VLayout(12).KeepChildSizes();
      // r is the rarity index throughout: it picks the name, the colour and the slot in oddTexts
      // that Redraw fills from the same position of the row. Seven rows of 96 with gaps of 12 take
      // 744 of the 800 units available.
      for (int r = 0; r < 7; ++r) {
        list.Child("Odd" + std::to_string(r), [&](UINode& row) {
          row.Size(820, 96).Image().Color(kPlate).NoRaycast();
          row.Child("Name", [&](UINode& t) {
            t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(24, 0).Size(300, 80).LocText(petcard::kRareKeys[r], 38);
            t.BestFit(16, 38).Bold().TextColor(petcard::RareColor(r)).NoRaycast();
          });
          row.Child("Value", [&](UINode& t) {
            t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-24, 0).Size(300, 80).Text("", 38, TextAnchor::MiddleRight);
            t.BestFit(16, 38).TextColor(kText).NoRaycast().Bind(panel->oddTexts[static_cast<std::size_t>(r)]);
          });
        });
      }
    });
  });
  card.Child("TipButton", [&](UINode& b) {
    b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 40).Size(360, 100).Button().Color(kButton).Bind(panel->TipButton);
    ButtonCaption(b, LocKey("概率"), 38);
  });
  return root.go();
}

// Starts on the player's current egg level. nowLevel counts from 0 and serves directly as the row
// index, while the title shows it plus one. The list is loaded before Redraw, which needs its size
// for the arrows.
void UIPetDetailsPreview::OnInit(const UIPanelDataPtr& data) {
  const PetManager* pets = GameEntry::Pet();
  nowLevel = pets ? pets->EggLv() : 0;
  probabilityList = EggRows();
  Redraw();
  UIPetPopup::OnInit(data);
  if (LeftArrow) LeftArrow->onClick().AddListener([this] { SetIndex(nowLevel - 1); });
  if (RightArrow) RightArrow->onClick().AddListener([this] { SetIndex(nowLevel + 1); });
  if (TipButton)
    TipButton->onClick().AddListener([this] {
      auto record = std::make_shared<UIPetRatePreviewData>();
      // The level on view is passed, not the player's own, and it is read when the button is
      // tapped.
      record->Index = nowLevel;
      OpenPanel(PanelID::UIPetRatePreview, UILevel::PopUI, std::move(record));
    });
}

void UIPetDetailsPreview::OnClose() {
  for (MyButton* b : {CloseButton, LeftArrow, RightArrow, TipButton}) Unwire(b);
  UIPetPopup::OnClose();
}

// Does no range check of its own: the arrows call it, and Redraw hides each arrow at its end of
// the list.
void UIPetDetailsPreview::SetIndex(int index) {
  nowLevel = index;
  Redraw();
}

// With no table, rows - 1 is -1, so the right arrow stays hidden, and the odds are filled from
// seven zeros.
void UIPetDetailsPreview::Redraw() {
  const int rows = static_cast<int>(probabilityList.size());
  if (LeftArrow) LeftArrow->gameObject()->SetActive(nowLevel > 0);
  if (RightArrow) RightArrow->gameObject()->SetActive(nowLevel < rows - 1);
  if (Level) Level->set_text(fmt::format("{} {}", UtilExtension::AsLocalization("等级"), nowLevel + 1));
  const PetEggProbabilityData* row = RowAt(probabilityList, nowLevel);
  const std::vector<float> weights = row ? row->ToArray() : std::vector<float>(7, 0.0f);
  for (std::size_t i = 0; i < oddTexts.size() && i < weights.size(); ++i)
    if (oddTexts[i]) oddTexts[i]->set_text(petcard::Percent(weights[i] / 100.0));
}

// ---- A rarity's bar

engine::GameObject* UIPetRateItemBar::BuildTemplate(engine::GameObject* parent) {
  // The 200 here and in the panel below stands only until SetHeight sizes both for the number of
  // pets.
  auto root = Build(parent, std::string(Name)).Size(kWidth, kTopHeight + 200);
  auto* bar = root.Add<UIPetRateItemBar>();
  root.Image().Color(kCard).NoRaycast();
  root.Child("TopBar", [&](UINode& top) {
    top.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).Do([](UINode& n) { n.rect()->set_sizeDelta({0, kTopHeight}); });
    top.Image().Color(kPlate).NoRaycast().Bind(bar->TopBar);
    top.Child("QualityIcon", [&](UINode& i) {
      i.Anchor(0, 0.5f).Pivot(0, 0.5f).At(16, 0).Size(56, 56).Image().NoRaycast().Bind(bar->QualityIcon);
    });
    top.Child("QualityText", [&](UINode& t) {
      t.Anchor(0, 0.5f).Pivot(0, 0.5f).At(90, 0).Size(300, 70).LocText(petcard::kRareKeys[0], 36,
                                                                       TextAnchor::MiddleLeft);
      t.BestFit(16, 36).Bold().TextColor(kText).NoRaycast().Bind(bar->QualityText);
    });
    top.Child("RateValue", [&](UINode& t) {
      t.Anchor(1, 0.5f).Pivot(1, 0.5f).At(-20, 0).Size(420, 70).Text("", 34, TextAnchor::MiddleRight);
      t.BestFit(16, 34).TextColor(kGold).NoRaycast().Bind(bar->RateValue);
    });
  });
  root.Child("CententPanel", [&](UINode& c) {
    c.Anchors({0, 1}, {1, 1}).Pivot(0.5f, 1).At(0, -kTopHeight).Do([](UINode& n) {
      n.rect()->set_sizeDelta({0, 200});
    });
    // The extra 40 is the strip for RateText under the square icon and has to match the size
    // UIPetRateItem gives itself.
    c.Grid({UIPetRateItem::kSize, UIPetRateItem::kSize + 40}, {kCellSpacing, kCellSpacing});
    if (auto* grid = c.go()->GetComponent<engine::ui::GridLayoutGroup>()) {
      grid->set_padding({static_cast<int>(kGridInset), static_cast<int>(kGridInset), static_cast<int>(kGridInset),
                         static_cast<int>(kGridInset)});
      grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
      grid->set_constraintCount(kPerRow);
      grid->set_childAlignment(TextAnchor::UpperCenter);
    }
    c.Bind(bar->CententPanel);
  });
  return root.go();
}

// rate is already in percent, so 25 prints as 25.00%. The colour uses quality held to 0..6, while
// the name key gets the raw value.
void UIPetRateItemBar::SetData(int quality, float rate) {
  const int q = std::clamp(quality, 0, 6);
  if (QualityIcon) QualityIcon->set_color(petcard::RareColor(q));
  if (QualityText) QualityText->ChangeKey(petcard::RareKey(quality));
  if (RateValue) RateValue->set_text(fmt::format("{} {:.2f}%", UtilExtension::AsLocalization("概率"), rate));
}

// Sizes the bar for count pets and returns the full height for Create to add up. Rows are rounded
// up: if kPerRow were 5, 11 pets would give (11 + 4) / 5 = 3. Each row is charged a full spacing,
// one more than there are gaps, which leaves a spare spacing at the bottom. A count of zero or
// less leaves just the insets under the top bar.
float UIPetRateItemBar::SetHeight(int count) {
  float cell = UIPetRateItem::kSize + 40, spacing = kCellSpacing, insets = 2 * kGridInset;
  if (CententPanel)
    if (auto* grid = CententPanel->gameObject()->GetComponent<engine::ui::GridLayoutGroup>()) {
      cell = grid->cellSize().y;
      spacing = grid->spacing().y;
      insets = static_cast<float>(grid->padding().vertical());
    }
  const int rows = (std::max(count, 0) + kPerRow - 1) / kPerRow;
  const float content = (cell + spacing) * static_cast<float>(rows) + insets;
  if (CententPanel) CententPanel->set_sizeDelta({CententPanel->sizeDelta().x, content});
  const float top = TopBar ? TopBar->sizeDelta().y : kTopHeight;
  const float height = top + content;
  transform()->set_sizeDelta({transform()->sizeDelta().x, height});
  return height;
}

// ---- A pet's cell

engine::GameObject* UIPetRateItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(kSize, kSize + 40);
  auto* cell = root.Add<UIPetRateItem>();
  root.Child("Frame", [&](UINode& f) {
    f.Anchor(0.5f, 1).Pivot(0.5f, 1).Size(kSize, kSize).Button().Color(kCellPlate).Bind(cell->Frame);
    f.Child("PetIcon", [&](UINode& i) { i.Stretch(12, 12, 12, 12).Image().NoRaycast().Bind(cell->PetIcon); });
  });
  root.Child("RateText", [&](UINode& t) {
    t.Anchor(0.5f, 0).Pivot(0.5f, 0).Size(kSize, 40).Text("", 28).BestFit(14, 28).Bold().TextColor(kText);
    t.NoRaycast().Bind(cell->RateText);
  });
  return root.go();
}

// The listener stays through recycling, and OnDestroyed removes it. OnClick looks up petData at
// the moment of the tap, so a reused cell opens the pet it holds now and an empty one does
// nothing.
void UIPetRateItem::Start() {
  PoolObj::Start();
  if (Frame) Frame->onClick().AddListener([this] { OnClick(); });
}

void UIPetRateItem::OnClick() {
  if (!petData) return;
  auto record = std::make_shared<UIPetPreviewData>();
  record->PetData = petData;
  OpenPanel(PanelID::UIPetPreview, UILevel::PopUI, std::move(record));
}

void UIPetRateItem::SetData(PetData* pet, float rate) {
  petData = pet;
  if (RateText) RateText->set_text(petcard::Percent(rate));
  if (!pet) return;
  SetSprite(PetIcon, pet->IconName);
  if (Frame) SetSprite(dynamic_cast<engine::ui::Image*>(Frame->targetGraphic()), pet->IconFrame);
}

// The list can be recycled before the 0.2 seconds are over. Filing the tween under the cell lets
// OnRecycle drop it and restore full scale, or the cell would enter the pool half grown.
void UIPetRateItem::DoAnimation() {
  engine::RectTransform* rt = transform();
  rt->set_localScale(engine::Vec3::Zero());
  TweenCacheHelper::AsObjectCache(engine::DOScale(rt, 1.0f, 0.2f), this);
}

void UIPetRateItem::OnRecycle() {
  TweenCacheHelper::ClearObjectCache(this);
  transform()->set_localScale(engine::Vec3::One());
  petData = nullptr;
  PoolObj::OnRecycle();
}

void UIPetRateItem::OnDestroyed() {
  TweenCacheHelper::ClearObjectCache(this);
  if (Frame) Frame->onClick().RemoveAllListeners();
  PoolObj::OnDestroyed();
}

// ---- One egg level's list

engine::GameObject* UIPetRatePreview::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetRatePreview>();
  UINode card = Frame(root, panel, 960, 1500, LocKey("概率"));
  card.Child("ScrollView", [&](UINode& sv) {
    sv.Stretch(30, 40, 30, 130);
    sv.VerticalScroll([&](UINode& c) {
      c.VLayout(kListSpacing).KeepChildSizes().Bind(panel->Content);
      if (auto* layout = c.go()->GetComponent<engine::ui::VerticalLayoutGroup>())
        layout->set_padding({static_cast<int>(kListInset), static_cast<int>(kListInset), static_cast<int>(kListInset),
                             static_cast<int>(kListInset)});
    });
    // Create sets the height of Content itself, and a fitter left on would overwrite it with the
    // layout's own figure.
    if (auto* fit = sv.go()->GetComponentInChildren<engine::ui::ContentSizeFitter>())
      fit->set_verticalFit(engine::ui::ContentSizeFitter::FitMode::Unconstrained);
  });
  return root.go();
}

void UIPetRatePreview::OnInit(const UIPanelDataPtr& data) {
  UIPetPopup::OnInit(data);
  selectIndex = Data()->Index;
  InitUI();
}

// The order matters: a running Create is stopped before its bars and cells go back, and both lists
// are empty before the new run starts, because that run pairs rares with _rateBars by position.
void UIPetRatePreview::InitUI() {
  build_.Stop();
  Recycle();
  build_ = engine::StartRoutine(this, Create());
}

// Works in two passes. The first makes a bar per frame, from rarity 6 down to 0, and totals the
// heights; the second fills the bars once Content has its final size. When the pool yields nothing
// the routine ends, and what it has made is already in the lists for Recycle to return.
engine::Routine UIPetRatePreview::Create() {
  PetManager* pets = GameEntry::Pet();
  PoolManager* pool = GameEntry::Pool();
  // The vector from EggRows is gone after this line, but RowAt returns the row pointer stored in
  // it, not a place inside it, so row stays usable.
  const PetEggProbabilityData* row = RowAt(EggRows(), selectIndex);
  if (!pets || !pool || !row || !Content) co_return;
  const std::vector<float> odds = row->ToArray();
  float height = 2 * kListInset;
  if (auto* layout = Content->gameObject()->GetComponent<engine::ui::VerticalLayoutGroup>())
    height = static_cast<float>(layout->padding().vertical());
  std::vector<int> rares;
  for (int r = 6; r >= 0; --r) {
    if (odds[static_cast<std::size_t>(r)] < 0.000001f) continue;
    auto* bar = pool->CreateObj<UIPetRateItemBar>(Content);
    if (!bar) co_return;
    _rateBars.push_back(bar);
    rares.push_back(r);
    bar->SetData(r, odds[static_cast<std::size_t>(r)] / 100.0f);
    // The spacing is added once per bar, one time more than there are gaps: bars of 300 and 200
    // with 20 of padding make 20 + 316 + 216 = 552.
    height += bar->SetHeight(static_cast<int>(pets->GetPetListByRare(r).size())) + kListSpacing;
    co_await engine::NextFrame();
  }
  Content->set_sizeDelta({Content->sizeDelta().x, height});
  for (std::size_t b = 0; b < rares.size() && b < _rateBars.size(); ++b) {
    const int r = rares[b];
    const std::vector<PetData*>& list = pets->GetPetListByRare(r);
    // The rarity's chance is shared equally among its pets: odds of 2500 over 10 pets give 25 / 10
    // = 2.5% each. The empty case avoids a division by zero.
    const float each = list.empty() ? 0.0f
                                    : odds[static_cast<std::size_t>(r)] / 100.0f / static_cast<float>(list.size());
    for (PetData* pet : list) {
      auto* cell = pool->CreateObj<UIPetRateItem>(_rateBars[b]->CententPanel);
      if (!cell) co_return;
      cell->SetData(pet, each);
      cell->DoAnimation();
      _items.push_back(cell);
    }
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
}

// Cells go back before bars because they sit inside the bars' panels; a bar returned first would
// take its cells along.
void UIPetRatePreview::Recycle() {
  for (UIPetRateItem* cell : _items)
    if (cell && !cell->IsInPool()) cell->RecycleSelf();
  for (UIPetRateItemBar* bar : _rateBars)
    if (bar && !bar->IsInPool()) bar->RecycleSelf();
  _items.clear();
  _rateBars.clear();
}

void UIPetRatePreview::OnClose() {
  build_.Stop();
  Recycle();
  if (CloseButton) CloseButton->onClick().RemoveAllListeners();
  UIPetPopup::OnClose();
}

// ---- Rules

engine::GameObject* UIPetRules::BuildTemplate(engine::GameObject* parent) {
  // Needs no data from the opener: the title and the rules text both come from localization keys.
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIPetRules>();
  UINode card = Frame(root, panel, 900, 1100, LocKey("宠物规则"));
  card.Child("RuleText", [&](UINode& t) {
    t.Stretch(60, 60, 60, 150).LocText("宠物规则_描述", 38, TextAnchor::UpperLeft).BestFit(20, 38).TextColor(kText);
  });
  return root.go();
}

}  // namespace Ostrel
