/*
 * Runs the treasure chest page: a row of kind buttons, the figure and texts of the chosen kind, a
 * button that opens chests or plays an advert, and a bonus earned with points. selectIndex is the
 * state they share; a tap, an arrow or the page's appearance goes through the chosen BoxButton's
 * click, whose listener sets it and calls ChangeLayout. SetBoxCount then picks the open or the
 * advert button, and both lead to OpenDraw, which leaves the spending to UIChestsDraw and
 * refreshes this page when that closes. Init must collect the box buttons and save the bonus
 * figure's material before it refreshes anything.
 */
#include "shop/treasure/ui_treasure_chests.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/hud/fighter_templates.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/localization/loc_key.h"
#include "core/ui/palette.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/behaviour_extend.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "core/widgets/ui_re_build_layout.h"
#include "data/data_manager.h"
#include "data/popups/ui_reward.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "shop/treasure/ui_chests_bonus_preview.h"
#include "shop/treasure/chest_skin.h"
#include "shop/treasure/ui_chests_draw.h"

namespace Ostrel {

namespace UI::UITreasureChests {

// ---- BoxButton

void BoxButton::AddClickEvent(std::function<void()> action) {
  // Adds to the listeners already there: a box carries both its own InitToggleEvent and the page's
  // handler on the same click.
  if (BgButton) BgButton->onClick().AddListener(std::move(action));
}

// Selects from code exactly as a tap would, running each listener on the button. Step and
// DoAnimation rely on this to move the highlight and the page together.
void BoxButton::Invoke() {
  if (BgButton) BgButton->onClick().Invoke();
}

void BoxButton::SetCount(int n) {
  if (CountText) CountText->set_text(fmt::format("x{0}", n));
}

void BoxButton::SelectButton(bool enable) {
  if (Bg) {
    engine::RectTransform* rt = Bg->transform();
    // The box moves only when its state changes, so the boxes that were already down stay put when
    // another is chosen. The colour below is set either way.
    if (isSelected && !enable)
      TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(rt, kRestingY, 0.2f).SetEase(engine::Ease::OutQuint), this);
    else if (!isSelected && enable)
      TweenCacheHelper::AsObjectCache(engine::DOAnchorPosY(rt, kLiftedY, 0.2f).SetEase(engine::Ease::OutQuint), this);
  }
  isSelected = enable;
  if (Bg) Bg->set_color(enableSprites[enable ? 1 : 0]);
}

void BoxButton::InitToggleEvent() {
  // The group includes this box as well, so it is put down with the others and must be selected
  // afterwards; in the other order nothing would stay selected.
  for (BoxButton* other : groupButtons)
    if (other) other->SelectButton(false);
  SelectButton(true);
}

void BoxButton::EnableRedPoint(bool enable) {
  if (RedPoint) RedPoint->SetActive(enable);
}

void BoxButton::Start() {
  AddClickEvent([this] { InitToggleEvent(); });
  // The template marks the first box as selected, and this turns that mark into a real click for
  // the listeners attached by now.
  if (isSelected) Invoke();
}

void BoxButton::OnDestroy() {
  TweenCacheHelper::ClearObjectCache(this);
  if (BgButton) {
    // This also drops the page's handler, which holds a plain pointer to the page.
    BgButton->onClick().RemoveAllListeners();
    engine::Tweens::Kill(BgButton->transform());
  }
}

// ---- AdButton

MyButton* AdButton::Button() {
  // Looked up on first use and held weakly, so a lost component is looked up again instead of
  // leaving a stale pointer. Layout() works the same way.
  if (!button_) button_ = gameObject()->GetComponent<MyButton>();
  return button_.Get();
}

UIReBuildLayout* AdButton::Layout() {
  if (!layout_) layout_ = gameObject()->GetComponent<UIReBuildLayout>();
  return layout_.Get();
}

void AdButton::AddClickEvent(std::function<void()> action) {
  if (MyButton* b = Button()) b->onClick().AddListener(std::move(action));
}

// Shows how many chests one advert gives, then the kind's advert count against its limit, such as
// "x2" and "(1/3)". The count is the one SetBoxCount tests to decide whether to offer this button.
void AdButton::SetData(int kind) {
  const TreasureChestsManager* chests = GameEntry::TreasureChests();
  if (CountText) CountText->set_text(fmt::format("x{0}", TreasureChestsManager::GetAdsDrawCount(kind)));
  if (LimitCountText && chests)
    LimitCountText->set_text(fmt::format("({0}/{1})", chests->GetAdsCount(kind), chests->GetAdsMaxLimit(kind)));
  // Both texts may have changed width, so the row is laid out after them.
  if (UIReBuildLayout* layout = Layout()) layout->ReBuildLayout();
}

void AdButton::OnDestroy() {
  // Takes the stored pointer and not Button(), so that no component is looked up while the object
  // is being torn down.
  if (MyButton* b = button_.Get()) {
    b->onClick().RemoveAllListeners();
    engine::Tweens::Kill(b->transform());
  }
}

}  // namespace UI::UITreasureChests

namespace {

using UI::UITreasureChests::AdButton;
using UI::UITreasureChests::BoxButton;

constexpr std::string_view kChestSkeleton = "TreasureChest";
constexpr float kSlide = 0.2f;

using TreasureChestLook::ChestSkin;

// The figure's material reaches its own graphic only; the placeholder's parts
// (body, head, label) take it here too, so that the grey shows.
void SetFigureMaterial(engine::anim::SkeletonFigure* figure, engine::gfx::Material material) {
  figure->set_material(material);
  if (engine::GameObject* visual = figure->visual())
    for (engine::ui::Graphic* g : visual->GetComponentsInChildren<engine::ui::Graphic>(true)) g->set_material(material);
}

TreasureChestsManager* Chests() { return GameEntry::TreasureChests(); }

// With a field the label starts empty and key is not used: the page writes the text at run time,
// as EnableOpenButton does. Without one the localized key stays as the caption. The text may
// shrink to half of size to fit.
void Label(UINode& b, std::string_view key, float size, MyText** field = nullptr) {
  b.Child("Label", [&](UINode& l) {
    l.Stretch(8, 8, 8, 8);
    if (field) l.Text("", size).Bind(*field);
    else l.LocText(key, size);
    l.BestFit(size / 2, size).Bold().TextColor(engine::Color::White()).NoRaycast();
  });
}

// Returns the node so that the caller can bind the button in the same chain.
UINode& Arrow(UINode& b, std::string_view symbol) {
  b.Size(110, 140).Button().Color({0.15f, 0.36f, 0.72f, 1});
  b.Child("Label",
          [&](UINode& l) { l.Stretch().Text(symbol, 72).Bold().TextColor(engine::Color::White()).NoRaycast(); });
  return b;
}

}  // namespace

engine::GameObject* UITreasureChests::BuildTemplate(engine::GameObject* parent) {
  using namespace Palette;
  auto root = Build(parent, std::string(Name)).Stretch().Image().Color(kScreen);
  auto* panel = root.Add<UITreasureChests>();
  // One colour per chest kind, in the order of the box buttons; ChangeLayout indexes it with the
  // selected kind. It is filled before the children because the banner takes its first entry.
  panel->bannerSprites = {engine::Color{0.45f, 0.3f, 0.2f, 1}, engine::Color{0.36f, 0.4f, 0.48f, 1},
                          engine::Color{0.55f, 0.42f, 0.12f, 1}, engine::Color{0.24f, 0.42f, 0.3f, 1},
                          engine::Color{0.2f, 0.36f, 0.6f, 1}};
  // In this pair and the next, entry 0 is the idle look and entry 1 the active one, which is why
  // callers index them with a condition ? 1 : 0.
  panel->rewardButtonSprites = {engine::Color{0.3f, 0.32f, 0.4f, 1}, engine::Color{0.25f, 0.6f, 0.3f, 1}};
  panel->openButtonSprites = {kToggleOff, kButton};

  root.Child("Title", [](UINode& t) {
    t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -240).Size(900, 120).LocText(LocKey("宝箱"), 80).BestFit(40, 80).Bold();
    t.TextColor(kGold).NoRaycast();
  });
  root.Child("TopContainer", [&](UINode& top) {
    top.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -370).Size(1000, 800).Bind(panel->TopContainer);
    top.Child("Banner", [&](UINode& b) {
      b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, 0).Size(1000, 560).Image().Color(panel->bannerSprites[0]).NoRaycast();
      b.Bind(panel->Banner);
    });
    top.Child("ChestNameContainer", [&](UINode& c) {
      c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -20).Size(560, 100).HLayout(0).Image().Color(kCardInner).NoRaycast();
      c.Add<UIReBuildLayout>();
      c.Bind(panel->ChestNameContainer);
      c.Child("ChestName", [&](UINode& t) {
        t.Size(540, 100).Text("", 60).BestFit(28, 60).Bold().TextColor(kGold).NoRaycast().Bind(panel->ChestName);
      });
    });
    top.Child("RuleButton", [&](UINode& b) {
      b.Anchor(1, 1).Pivot(1, 1).At(-20, -20).Size(200, 90).Button().Color({0.3f, 0.35f, 0.55f, 1});
      b.Bind(panel->RuleButton);
      Label(b, LocKey("奖池预览"), 34);
    });
    top.Child("ChestsFigure", [&](UINode& f) {
      // The figure stands on its pivot.
      f.Anchor(0.5f, 1).At(0, -470).Size(0, 0).Scale(0.7f);
      panel->ChestsFigure = BuildFigure(f, kChestSkeleton, FigureKind::Artifact, LocKey("宝箱"), false);
    });
    top.Child("LeftArrow", [&](UINode& b) { Arrow(b.Anchor(0.5f, 1).At(-400, -300), "<").Bind(panel->LeftArrow); });
    top.Child("RightArrow", [&](UINode& b) { Arrow(b.Anchor(0.5f, 1).At(400, -300), ">").Bind(panel->RightArrow); });
    top.Child("RateText", [&](UINode& t) {
      t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -480).Size(940, 70).Text("", 30).BestFit(16, 30).TextColor(kText);
      t.NoRaycast().Bind(panel->RateText);
    });
    top.Child("Treasury", [&](UINode& t) {
      t.Anchor(0.5f, 0).Pivot(0.5f, 0).At(0, 0).Size(1000, 220).Image().Color(kCard).NoRaycast();
      t.Child("RewardContainer", [&](UINode& c) {
        c.Anchor(0, 0.5f).Pivot(0, 0.5f).At(20, 0).Size(200, 200).Image().Color(panel->rewardButtonSprites[0]);
        c.NoRaycast().Bind(panel->RewardContainer);
        c.Child("RewardButton", [&](UINode& b) {
          b.Stretch().Button().Bind(panel->RewardButton);
          // RewardFigure() finds this node by its name, so the two must change together; no field
          // is bound to it here.
          b.Child("RewardFigure", [&](UINode& f) {
            f.At(0, -50).Size(0, 0).Scale(0.36f);
            BuildFigure(f, kChestSkeleton, FigureKind::Artifact, LocKey("宝箱"), false);
          });
          b.Child("IsLockedText", [&](UINode& l) {
            l.Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).At(0, 6);
            l.rect()->set_sizeDelta({-12, 50});
            l.Text("", 32).BestFit(16, 32).Bold().TextColor(engine::Color::White()).NoRaycast();
            l.Bind(panel->IsLockedText);
          });
        });
      });
      t.Child("ProgressNeedCount", [&](UINode& l) {
        l.Anchor(0, 0.5f).Pivot(0, 0.5f).At(250, 50).Size(720, 80);
        l.Text("", 32, engine::ui::TextAnchor::MiddleLeft).BestFit(16, 32).TextColor(kText).NoRaycast();
        l.Bind(panel->ProgressNeedCount);
      });
      t.Child("ProgressBar", [&](UINode& bar) {
        bar.Anchor(0, 0.5f).Pivot(0, 0.5f).At(250, -40).Size(720, 56).Image().Color(kCardInner).NoRaycast();
        bar.Child("ProgressValueBar", [&](UINode& v) {
          v.Stretch(4, 4, 4, 4).Image().Filled(engine::ui::Image::FillMethod::Horizontal, 0).Color(kGold).NoRaycast();
          v.Bind(panel->ProgressValueBar);
        });
        bar.Child("ProgressCountText", [&](UINode& l) {
          l.Stretch(8, 0, 8, 0).Text("", 32).BestFit(16, 32).Bold().TextColor(engine::Color::White()).NoRaycast();
          l.Bind(panel->ProgressCountText);
        });
      });
    });
  });
  root.Child("BoxButtonList", [&](UINode& list) {
    list.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1200).Size(1000, 210).HLayout(10).KeepChildSizes();
    list.Bind(panel->BoxButtonList);
    std::vector<BoxButton*> group;
    // The order of these children is the chest kind: InitButtonClick numbers the boxes as it meets
    // them.
    for (std::size_t k = 0; k < BoxNames.size(); ++k) {
      list.Child("BoxButton" + std::to_string(k), [&](UINode& cell) {
        cell.Size(190, 210);
        auto* box = cell.Add<BoxButton>();
        box->enableSprites = {kTabOff, engine::Color{0.72f, 0.43f, 0.11f, 1}};
        box->isSelected = k == 0;
        group.push_back(box);
        cell.Child("Bg", [&](UINode& b) {
          b.Anchor(0.5f, 0.5f).At(0, BoxButton::kRestingY).Size(190, 190).Image().Color(box->enableSprites[0]).Button();
          // Image and button are one object, so the area that takes the tap rises with the box
          // when it is selected.
          b.Bind(box->Bg).Bind(box->BgButton);
          b.Child("Name", [&](UINode& t) {
             t.At(0, 35).Size(180, 90).LocText(BoxNames[k], 32).BestFit(16, 32).TextColor(kText).NoRaycast();
           }).Child("CountText", [&](UINode& t) {
            t.At(0, -50).Size(180, 60).Text("", 36).TextColor(kText).NoRaycast().Bind(box->CountText);
          });
          b.Child("RedPoint", [&](UINode& r) {
            r.Anchor(1, 1).At(-18, -18).Size(32, 32).Image().Color({0.9f, 0.2f, 0.2f, 1}).NoRaycast();
            r.Bind(box->RedPoint).Active(false);
          });
        });
      });
    }
    // Done after the loop because every box needs the full list; assigned inside it, the first box
    // would know only itself.
    for (BoxButton* box : group) box->groupButtons = group;
  });
  root.Child("OpenButton", [&](UINode& b) {
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1450).Size(520, 140).Image().Color(kButton).Button();
    b.Bind(panel->OpenButton);
    Label(b, LocKey("藏品打开"), 50, &panel->OpenButtonText);
  });
  root.Child("AdButton", [&](UINode& b) {
    // Lies in the same place as OpenButton, so the two must not be shown together. It starts
    // hidden and SetBoxCount swaps them.
    b.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -1450).Size(620, 140).Image().Color({0.75f, 0.5f, 0.15f, 1}).Button();
    b.HLayout(12).KeepChildSizes();
    b.Add<UIReBuildLayout>();
    auto* ad = b.Add<UI::UITreasureChests::AdButton>();
    panel->AdButton = ad;
    b.Child("Label", [](UINode& l) {
      l.Size(260, 120).LocText(LocKey("看广告"), 44).BestFit(22, 44).Bold().TextColor(engine::Color::White());
      l.NoRaycast();
    });
    b.Child("CountText", [&](UINode& l) {
      l.Size(130, 120).Text("", 44).Bold().TextColor(engine::Color::White()).NoRaycast().Bind(ad->CountText);
    });
    b.Child("LimitCountText", [&](UINode& l) {
      l.Size(170, 120).Text("", 38).TextColor(engine::Color::White()).NoRaycast().Bind(ad->LimitCountText);
    });
    b.Active(false);
  });
  return root.go();
}

engine::ui::Image* UITreasureChests::OpenImg() const {
  return OpenButton ? OpenButton->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}

engine::anim::SkeletonFigure* UITreasureChests::RewardFigure() {
  // Searches only until the figure is found. The result may be null, and callers check for that.
  if (!rewardFigure_ && RewardButton)
    if (engine::GameObject* go = RewardButton->gameObject()->Find("RewardFigure"))
      rewardFigure_ = go->GetComponentInChildren<engine::anim::SkeletonFigure>();
  return rewardFigure_.Get();
}

void UITreasureChests::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
}

void UITreasureChests::Init() {
  // The resting heights must be read before the first slide-in moves the parts, as DoAnimation and
  // OnHide bring them back to these values.
  if (TopContainer) topHomeY_ = TopContainer->anchoredPosition().y;
  if (BoxButtonList) listHomeY_ = BoxButtonList->anchoredPosition().y;
  InitButtonClick();
  // Must come before ResetRewardFigureAnimation, which may turn the figure grey; saved after that,
  // the grey would be taken for the figure's own material.
  IntSourceMaterial();
  RefreshUI();
  ResetRewardFigureAnimation();
}

void UITreasureChests::InitButtonClick() {
  boxButtons.clear();
  if (BoxButtonList)
    for (int i = 0; i < BoxButtonList->childCount(); ++i) {
      auto* box = BoxButtonList->GetChild(i)->gameObject()->GetComponent<BoxButton>();
      if (!box) continue;
      // Counts the boxes found so far, not the children, so a child without a BoxButton does not
      // shift the kinds after it.
      const int kind = static_cast<int>(boxButtons.size());
      boxButtons.push_back(box);
      box->AddClickEvent([this, kind] {
        selectIndex = kind;
        ChangeLayout();
      });
    }
  if (LeftArrow) LeftArrow->onClick().AddListener([this] { Step(-1); });
  if (RightArrow) RightArrow->onClick().AddListener([this] { Step(1); });
  if (RuleButton)
    RuleButton->onClick().AddListener([this] {
      auto record = std::make_shared<UIChestsBonusPreviewData>();
      record->SelectIndex = selectIndex;
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIChestsBonusPreview>(UILevel::PopUI, std::move(record));
    });
  if (OpenButton)
    OpenButton->onClick().AddListener([this] {
      // The button keeps taking taps when no chest is owned; this flag, set by EnableOpenButton,
      // is what stops them.
      if (!canClick) return;
      OpenDraw(selectIndex, GetOpenCount());
    });
  if (RewardButton) RewardButton->onClick().AddListener([this] { Claim(); });
  if (AdButton)
    AdButton->AddClickEvent([this] {
      TreasureChestsManager* chests = Chests();
      if (!chests) return;
      // The advert's chests are opened at once, the whole batch together, of
      // the kind the advert gave (the tab may have been left meanwhile).
      const int kind = selectIndex;
      // The page may be gone by the time the advert ends, so the callback checks a weak pointer.
      chests->ShowAds(kind, [weak = engine::Weak<UITreasureChests>(this), kind] {
        if (UITreasureChests* self = weak.Get()) self->OpenDraw(kind, TreasureChestsManager::GetAdsDrawCount(kind));
      });
    });
}

void UITreasureChests::Step(int delta) {
  // An arrow at either end has nothing to move to.
  const int next = selectIndex + delta;
  if (next < 0 || next >= static_cast<int>(boxButtons.size())) return;
  selectIndex = next;
  // Goes through the box's click so that the highlight moves as well; its listener then calls
  // ChangeLayout.
  boxButtons[static_cast<std::size_t>(next)]->Invoke();
}

// Only passes on the kind and the number: the chests are spent by the panel it opens. A count of 0
// or less opens nothing.
void UITreasureChests::OpenDraw(int kind, int count) {
  if (count <= 0) return;
  auto record = std::make_shared<UIChestsDrawData>();
  record->SelectIndex = kind;
  record->DrawCount = count;
  // Opening chests changes the counts and may change the bonus, so both are redrawn when the panel
  // closes. The selected kind is kept.
  record->CloseEvent = [weak = engine::Weak<UITreasureChests>(this)] {
    if (UITreasureChests* self = weak.Get()) {
      self->RefreshUI();
      self->ResetRewardFigureAnimation();
    }
  };
  if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UIChestsDraw>(UILevel::PopUI, std::move(record));
}

void UITreasureChests::Claim() {
  TreasureChestsManager* chests = Chests();
  // Also guards the front() below, which needs a waiting bonus in the queue.
  if (!chests || !chests->CanUsePoint()) return;
  PlayFigureAnimation(RewardFigure());
  // Copied out before UsePoint, so that the popup shows the bonus claimed whatever that call does
  // to the queue.
  const Pair first = chests->GetTreasuryStack().front();
  auto rewards = std::make_shared<std::vector<RewardData>>();
  // The key indexes ChestRewardIds, so one out of range is left out of the popup.
  if (first.key >= 0 && first.key < TreasureChestsManager::KindCount)
    if (std::shared_ptr<RewardData> row = GameEntry::Data()->GetRewardData(
            TreasureChestsManager::ChestRewardIds[static_cast<std::size_t>(first.key)])) {
      // Works on a copy, because setting the amount to the single chest shown would otherwise
      // change the data manager's row.
      RewardData shown = *row;
      shown.Reward = 1;
      rewards->push_back(std::move(shown));
    }
  // The bonus is taken whether or not there is a row to show; an empty list only leaves out the
  // popup.
  chests->UsePoint();
  auto record = std::make_shared<UIRewardData>();
  record->RewardList = rewards;
  // The figure's looping clip is restored when the popup closes, which leaves the claim clip time
  // to play.
  record->CloseEvent = [weak = engine::Weak<UITreasureChests>(this)] {
    if (UITreasureChests* self = weak.Get()) self->ResetRewardFigureAnimation();
  };
  if (UIManager* ui = GameEntry::UI(); ui && !rewards->empty()) ui->OpenUI<UIReward>(UILevel::PopUI, std::move(record));
  // Also gives the bonus figure the skin of the next bonus again, as PlayFigureAnimation has just
  // dressed it as the selected kind.
  RefreshUI();
}

void UITreasureChests::IntSourceMaterial() {
  if (engine::anim::SkeletonFigure* figure = RewardFigure()) sourceMaterial = figure->material();
}

// The bonus waiting at the front of the queue comes first; with none waiting, it is the kind that
// the current step of BoxReward will give. The clamp lets RefreshUI index BoxNames with the
// result.
int UITreasureChests::NextBonusKind() {
  TreasureChestsManager* chests = Chests();
  if (!chests) return 0;
  const std::vector<Pair>& queue = chests->GetTreasuryStack();
  const int kind = queue.empty() ? TreasureChestsManager::BoxReward[static_cast<std::size_t>(chests->CurIndex())]
                                 : queue.front().key;
  return std::clamp(kind, 0, TreasureChestsManager::KindCount - 1);
}

void UITreasureChests::RefreshUI() {
  SetBoxCount();
  TreasureChestsManager* chests = Chests();
  if (!chests) return;
  const std::vector<Pair>& queue = chests->GetTreasuryStack();
  // A waiting bonus switches the whole bonus area: the button takes taps, the points still needed
  // read 0 and the bar is full.
  const bool ready = !queue.empty();
  const int k = NextBonusKind();
  if (engine::anim::SkeletonFigure* figure = RewardFigure()) {
    figure->SetSkin(ChestSkin(k));
    figure->SetToSetupPose();
  }
  if (RewardButton) RewardButton->set_interactable(ready);
  if (RewardContainer) RewardContainer->set_color(rewardButtonSprites[ready ? 1 : 0]);
  if (IsLockedText) IsLockedText->set_text(UtilExtension::AsLocalization(ready ? "领取奖励" : "暂未激活"));
  if (ProgressNeedCount) {
    std::string text = UtilExtension::AsLocalization("宝箱积分规则");
    const std::string need = ready ? "0" : std::to_string(chests->NeedPointValue());
    // The localized rule holds XX for the points still needed and YY for the kind's name. A
    // translation without one of them is left as it is; only the first of each is replaced.
    if (const auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, need);
    if (const auto at = text.find("YY"); at != std::string::npos)
      text.replace(at, 2, UtilExtension::AsLocalization(BoxNames[static_cast<std::size_t>(k)]));
    ProgressNeedCount->set_text(text);
  }
  // With 30 points and a step of 120 the text reads 30/120 and the bar fills to 0.25. While a
  // bonus waits, the second number is that bonus's own value. The points change colour only above
  // the step, not when equal to it.
  const int held = chests->CurPointSum();
  const int step = chests->NeedAllPointValue();
  if (ProgressCountText)
    ProgressCountText->set_text(
        UtilExtension::AsLocalization("拥有数量") +
        fmt::format("{0}/{1}",
                    ColorHelper::ToColorText(
                        held, held > step ? ColorHelper::EColorType::GainsText : ColorHelper::EColorType::White),
                    ready ? queue.front().value : step));
  // A step of 0 gives an empty bar and no division; points beyond the step stop at a full one.
  if (ProgressValueBar)
    ProgressValueBar->set_fillAmount(
        ready ? 1.0f : std::clamp(step > 0 ? static_cast<float>(held) / static_cast<float>(step) : 0.0f, 0.0f, 1.0f));
}

void UITreasureChests::ResetRewardFigureAnimation() {
  engine::anim::SkeletonFigure* figure = RewardFigure();
  TreasureChestsManager* chests = Chests();
  if (!figure || !chests) return;
  // Without a claimable bonus the figure loops "animation" in grey; with one it gets its saved
  // material back and loops "idle".
  if (!chests->CanUsePoint()) {
    figure->state().ClearTrack(0);
    figure->state().SetAnimation(0, "animation", true);
    figure->SetToSetupPose();
    SetFigureMaterial(figure, grayMaterial);
    return;
  }
  SetFigureMaterial(figure, sourceMaterial);
  figure->state().ClearTrack(0);
  // Clears what the claim clip left in the pose before the loop starts.
  figure->SetToSetupPose();
  figure->state().SetAnimation(0, "idle", true);
}

void UITreasureChests::SetBoxCount() {
  TreasureChestsManager* chests = Chests();
  if (!chests) return;
  const std::array<int, 5> counts = chests->GetBoxCount();
  // Bounded by both lists, as the number of boxes comes from the scene and the counts from the
  // manager.
  for (std::size_t i = 0; i < boxButtons.size() && i < counts.size(); ++i) boxButtons[i]->SetCount(counts[i]);
  const int s = std::clamp(selectIndex, 0, TreasureChestsManager::KindCount - 1);
  const int owned = counts[static_cast<std::size_t>(s)];
  // Owned chests go before adverts. With 3 owned and 2 adverts the open button shows; with 0 and 2
  // the advert button does; with 0 and 0 the open button shows again, but disabled.
  if (chests->GetAdsCount(s) < 1 || owned > 0) {
    if (OpenButton) OpenButton->gameObject()->SetActive(true);
    if (AdButton) AdButton->gameObject()->SetActive(false);
    EnableOpenButton(owned > 0);
    return;
  }
  if (AdButton) {
    AdButton->gameObject()->SetActive(true);
    AdButton->SetData(s);
  }
  if (OpenButton) OpenButton->gameObject()->SetActive(false);
}

void UITreasureChests::EnableOpenButton(bool enable) {
  // Set together with the colour and the text, so the button looks as it behaves.
  canClick = enable;
  if (engine::ui::Image* img = OpenImg()) img->set_color(openButtonSprites[enable ? 1 : 0]);
  if (OpenButtonText)
    OpenButtonText->set_text(enable ? fmt::format("{0}x{1}", UtilExtension::AsLocalization("藏品打开"), GetOpenCount())
                                    : UtilExtension::AsLocalization("暂无宝箱"));
}

// Fewer than 10 chests are opened all at once, 10 to 50 in tens, more than 50 in fifties: 7 gives
// 7, 50 gives 10, 51 gives 50. The button's text and its click both ask here, so the number shown
// is the number opened.
int UITreasureChests::GetOpenCount() const {
  TreasureChestsManager* chests = Chests();
  if (!chests || selectIndex < 0 || selectIndex >= TreasureChestsManager::KindCount) return 0;
  const int owned = chests->GetBoxCount()[static_cast<std::size_t>(selectIndex)];
  if (owned < 10) return std::max(owned, 0);
  return owned <= 50 ? 10 : 50;
}

// Redraws the upper part for selectIndex, which the caller must have set. The figure plays its
// clip once and goes over to the looping "idle" after kIdleDelay.
void UITreasureChests::ChangeLayout() {
  PlayFigureAnimation(ChestsFigure);
  // The timer of the previous choice is stopped first; left running, it would cut the new kind's
  // clip short.
  idleRoutine.Stop();
  engine::Weak<engine::anim::SkeletonFigure> figure(ChestsFigure);
  idleRoutine = BehaviourExtend::WaitToPlayByRoutineNoScale(
      this,
      [figure] {
        if (engine::anim::SkeletonFigure* f = figure.Get()) {
          f->state().ClearTrack(0);
          f->state().SetAnimation(0, "idle", true);
        }
      },
      kIdleDelay);
  const auto s = static_cast<std::size_t>(std::clamp(selectIndex, 0, TreasureChestsManager::KindCount - 1));
  if (Banner) Banner->set_color(bannerSprites[s]);
  // The arrows vanish at the first and the last kind, where Step would refuse to move anyway.
  if (LeftArrow) LeftArrow->gameObject()->SetActive(selectIndex != 0);
  if (RightArrow) RightArrow->gameObject()->SetActive(selectIndex != TreasureChestsManager::KindCount - 1);
  if (ChestName) ChestName->set_text(UtilExtension::AsLocalization(BoxNames[s]));
  // The name has just changed its length, so its container is laid out again.
  if (ChestNameContainer) ChestNameContainer->ReBuildLayout();
  // Which button is offered, and how many chests it opens, depends on the kind.
  SetBoxCount();
  // The text's key is the kind's name with a suffix, so each entry of BoxNames needs a matching
  // one in the localization table.
  if (RateText) RateText->set_text(UtilExtension::AsLocalization(std::string(BoxNames[s]) + "概率"));
}

// ChangeLayout passes the large figure and Claim the bonus figure. The bonus figure's bones are
// reset in both cases, even when the figure passed is null.
void UITreasureChests::PlayFigureAnimation(engine::anim::SkeletonFigure* figure) {
  if (figure) {
    figure->SetSkin(ChestSkin(selectIndex));
    figure->SetToSetupPose();
    figure->state().ClearTrack(0);
    figure->state().SetAnimation(0, "idle4", false);
  }
  if (engine::anim::SkeletonFigure* reward = RewardFigure()) reward->SetBonesToSetupPose();
}

void UITreasureChests::DoAnimation() {
  auto slide = [](engine::RectTransform* rt, float home, float from) {
    if (!rt) return;
    // Jumps to the starting height and then moves home. With the template's numbers the top part
    // goes from 430 to -370, its own height of 800 above, and the button row comes up from -1410
    // to -1200.
    rt->set_anchoredPosition({rt->anchoredPosition().x, from});
    TweenCacheHelper::AsTypeCache<UITreasureChests>(engine::DOAnchorPosY(rt, home, kSlide));
  };
  if (TopContainer) slide(TopContainer, topHomeY_, topHomeY_ + TopContainer->rect().height);
  if (BoxButtonList) slide(BoxButtonList, listHomeY_, listHomeY_ - BoxButtonList->rect().height);
  const auto s = static_cast<std::size_t>(selectIndex);
  // Clicks the current box again so that the page is filled for it each time it appears. The bound
  // also covers a page without boxes.
  if (s < boxButtons.size()) boxButtons[s]->Invoke();
}

void UITreasureChests::OnShow() {
  UIBaseOf::OnShow();
  DoAnimation();
}

void UITreasureChests::OnHide() {
  // The next DoAnimation will click the first box, so the page comes back on the first kind.
  selectIndex = 0;
  // A slide-in cut short ends in place.
  TweenCacheHelper::ClearTypeCache<UITreasureChests>();
  for (auto [rt, home] : {std::pair{TopContainer, topHomeY_}, std::pair{BoxButtonList, listHomeY_}})
    if (rt) rt->set_anchoredPosition({rt->anchoredPosition().x, home});
  UIBaseOf::OnHide();
}

void UITreasureChests::OnClose() {
  // The box buttons and the advert button drop their own listeners in their OnDestroy.
  for (MyButton* b : {OpenButton, RuleButton})
    if (b) {
      b->onClick().RemoveAllListeners();
      engine::Tweens::Kill(b->transform());
    }
  // Keeps a pending change to "idle" from running after the page has closed.
  idleRoutine.Stop();
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
