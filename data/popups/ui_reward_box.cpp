/*
 * Works out what a reward box can contain and runs two popups with a common body: one previews the
 * contents, the other lets the player take one of them. RewardBoxCandidates turns the box's type
 * into a list, and Open makes a pooled cell for each entry, leaving the cell's setup to the
 * FillCell override. In the choosing popup the cells report to OnSelect, and OnGetClick uses up a
 * box and passes the choice to UIReward. OnClose returns the cells in BoxItems to the pool.
 */
#include "data/popups/ui_reward_box.h"

#include <memory>
#include <string>
#include <typeindex>

#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/palette.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "data/popups/ui_reward_box_item.h"
#include "engine/core/log.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace Ostrel {

namespace {

constexpr int kArtifactCoreBox = 4;
constexpr int kRare5StatueBox = 5;
// These three constants are reward types, not rarities, although 5 and 6 happen to equal the
// arguments passed to Statues.
constexpr int kRare6StatueBox = 6;
constexpr int kCoresPerPick = 30;

// Finds each pet's statue by name: the pet's ID followed by a fixed suffix must parse as a
// CollectionAlbumID. A pet without such an entry is logged and skipped, and the others are still
// listed. The data manager must exist, which RewardBoxCandidates checks first.
std::vector<RewardData> Statues(int rare) {
  std::vector<RewardData> out;
  for (const PetData& pet : GameEntry::Data()->GetAllPetData()) {
    if (pet.Rare != rare) continue;
    const std::string name = pet.ID + "雕像";
    if (auto id = ParseId<CollectionAlbumID>(name)) out.emplace_back(*id);
    else engine::log::Errorf("宠物{}没有雕像藏品:{}", pet.ID, name);
  }
  return out;
}

}  // namespace

std::vector<RewardData> RewardBoxCandidates(const RewardData& box) {
  DataManager* data = GameEntry::Data();
  if (!data) return {};
  switch (box.RewardType) {
    case kArtifactCoreBox: {
      std::vector<RewardData> out;
      for (const ArtifactData& artifact : data->GetAllArtifactData()) {
        auto core = data->GetRewardData(artifact.CoreID);
        if (!core) continue;
        // A copy, so the amount of 30 is set on this candidate alone and not on the reward that
        // was looked up.
        RewardData pick = *core;
        pick.Reward = kCoresPerPick;
        out.push_back(std::move(pick));
      }
      return out;
    }
    case kRare5StatueBox: return Statues(5);
    case kRare6StatueBox: return Statues(6);
    // An unknown type has no candidates, so its popup opens without cells.
    default: return {};
  }
}

// ---- Shared

void UIRewardBoxBase::BuildBody(UINode& root, UIRewardBoxBase* panel, bool preview, MyButton** get,
                                engine::ui::Image** frame, engine::ui::Image** icon) {
  using namespace Palette;
  const float height = 780;
  auto popup = PopupFrame::Build(root, panel, PopupFrameSpec(920, height).TitleName("txtTitle"));
  popup.mask.Bind(panel->Mask);
  popup.Title().Bind(panel->txtTitle);
  popup.Close().Bind(panel->btnClose);
  UINode bg = popup.card;
  bg.Bind(panel->Bg);
  // The preview's box image reaches from -150 to -320 below the top, so the grid starts at -350
  // instead of -170. frame and icon are dereferenced only in this branch, which is why the
  // choosing popup may pass null for them.
  if (preview) {
    bg.Child("Box", [&](UINode& box) {
      box.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -150).Size(170, 170).Image().NoRaycast().Bind(*frame).Child(
          "Icon", [&](UINode& i) { i.Size(128, 128).Image().NoRaycast().Bind(*icon); });
    });
  }
  bg.Child("Content", [&](UINode& c) {
    c.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, preview ? -350 : -170)
        .Size(840, 540)
        .Grid({UIRewardBoxItem::kWidth, UIRewardBoxItem::kHeight}, {24, 30})
        .Bind(panel->Content);
    auto* grid = c.Get<engine::ui::GridLayoutGroup>();
    grid->set_childAlignment(engine::ui::TextAnchor::UpperCenter);
    grid->set_constraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->set_constraintCount(4);
    c.Add<engine::ui::ToggleGroup>();
    // Bound after the ToggleGroup is added: Rewards is what the choosing popup hands to its cells.
    c.Bind(panel->Rewards);
  });
  if (get) {
    bg.Child("btnGet", [&](UINode& b) {
      b.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 50).Size(380, 120).Button().Color(kButton).Bind(*get).Child(
          "Label", [](UINode& l) {
            l.Stretch(16, 8, 16, 8).LocText("领取", 52).BestFit(28, 52).Bold().TextColor(engine::Color::White());
          });
    });
  }
}

void UIRewardBoxBase::Open(const RewardData& box) {
  if (txtTitle) txtTitle->set_text(UtilExtension::AsLocalization(box.ID));
  PopupFrame::PopIn(this, Mask, Bg);
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !Content) return;
  for (const RewardData& reward : RewardBoxCandidates(box)) {
    UIRewardBoxItem* cell = pool->CreateObj<UIRewardBoxItem>(Content);
    if (!cell) continue;
    // Recorded before the cell is filled, because OnClose recycles exactly what this list holds.
    BoxItems.push_back(cell);
    FillCell(cell, reward);
  }
}

void UIRewardBoxBase::OnClose() {
  // typeid of the object gives the derived panel's type, so each popup clears its own tweens and
  // not those of the other.
  TweenCacheHelper::ClearTypeCache(std::type_index(typeid(*this)));
  UIBase::OnClose();
  PoolManager* pool = GameEntry::Pool();
  // Cells that are already in the pool are skipped, so none is recycled twice. The list is then
  // emptied, as the pointers no longer belong to this panel.
  for (UIRewardBoxItem* cell : BoxItems)
    if (pool && cell && !cell->IsInPool()) pool->Recycle(cell->PoolName, cell);
  BoxItems.clear();
}

// ---- Preview

engine::GameObject* UIRewardBox::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRewardBox>();
  BuildBody(root, panel, true, nullptr, &panel->imgFrame, &panel->imgIcon);
  return root.go();
}

void UIRewardBox::OnInit(const UIPanelDataPtr& data) {
  UIRewardBoxBase::OnInit(data);
  RewardData box;
  if (auto* record = dynamic_cast<UIRewardBoxData*>(data.get())) box = record->RewardData;
  if (AtlasManager* atlas = GameEntry::Atlas()) {
    // An empty name or a sprite that is not found leaves the image as the template built it.
    if (imgFrame && !box.IconFrame.empty())
      if (const auto* s = atlas->LoadSprite(AtlasType::IconAtlas, box.IconFrame)) imgFrame->set_sprite(s);
    if (imgIcon && !box.IconName.empty())
      if (const auto* s = atlas->LoadSprite(AtlasType::IconAtlas, box.IconName)) imgIcon->set_sprite(s);
  }
  Open(box);
}

void UIRewardBox::FillCell(UIRewardBoxItem* cell, const RewardData& reward) { cell->Init(reward); }

// ---- Choose one

engine::GameObject* UIRewardSelectBox::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIRewardSelectBox>();
  BuildBody(root, panel, false, &panel->btnGet, nullptr, nullptr);
  return root.go();
}

void UIRewardSelectBox::OnInit(const UIPanelDataPtr& data) {
  UIRewardBoxBase::OnInit(data);
  if (auto* record = dynamic_cast<UIRewardSelectBoxData*>(data.get())) box_ = record->RewardData;
  if (btnGet) btnGet->onClick().AddListener([this] { OnGetClick(); });
  // box_ is set before this because Open reads it, and the cells must exist before the first one
  // can be switched on.
  Open(box_);
  // The first candidate is the choice until the player picks another.
  if (!BoxItems.empty() && BoxItems.front()->tlgIsSelect) BoxItems.front()->tlgIsSelect->set_isOn(true);
}

void UIRewardSelectBox::FillCell(UIRewardBoxItem* cell, const RewardData& reward) {
  cell->Init(reward, Rewards, [this](const RewardData& r) { OnSelect(r); });
}

// Keeps a copy, so the choice does not depend on the cell that reported it.
void UIRewardSelectBox::OnSelect(const RewardData& reward) {
  _selectReward = reward;
  hasSelection_ = true;
}

void UIRewardSelectBox::OnGetClick() {
  // Without candidates nothing is ever selected, so the button does nothing and no box is used up.
  if (!hasSelection_) return;
  // The box is used up before anything is granted. If that fails, the popup closes and the player
  // receives nothing.
  if (!box_.UseCount(1, true)) {
    engine::log::Warningf("没有可以打开的{}", box_.ID);
    GameEntry::UI()->CloseUI(this);
    return;
  }
  // A local copy keeps the granted reward fixed even if _selectReward changes during the calls
  // below.
  const RewardData choice = _selectReward;
  UIReward::ToShowWithGetAllReward(choice);
  GameEntry::UI()->CloseUI(this);
}

}  // namespace Ostrel
