/*
 * Runs a skill choice in stages: three offers are rolled, the player lights a card and confirms,
 * the hero gains the lit offer, and the next stage is rolled until ChooseCount confirmations close
 * the panel. OnInit builds the stage markers first, and the end of the top bar's growth starts the
 * first roll through Reset. Reset clears the highlights, rolls _skillDataList, then redraws
 * caption and cards, in that order, because the later steps read what the earlier ones leave.
 * Card, highlight and offer share one index, and the highlights' active flags are the sole record
 * of the picks.
 */
#include "run/merchant/ui_mixed_choose_skill.h"

#include <fmt/format.h>

#include <utility>

#include "battle/sim/character_base.h"
#include "core/format/color_helper.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/sort/random_helper.h"
#include "core/ui/popup_frame.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "run/merchant/merchant_common.h"
#include "run/minigames/minigame_common.h"
#include "run/minigames/minigame_layout.h"
#include "run/skills/skill_item.h"
#include "run/skills/skill_pick.h"

namespace Ostrel {

namespace {

using UI::UIChooseSkill::SkillItem;
using UI::UIMixedChooseSkill::UIMixedChooseSkillStageItem;
using EColor = ColorHelper::EColorType;

// Files a tween under the panel's type, the key that OnClose clears. A panel tween started without
// this wrapper would be missed by that clear, though its callbacks may point at the panel or its
// cards.
engine::Tween CachedMixedChoiceTween(engine::Tween t) {
  return TweenCacheHelper::AsTypeCache<UIMixedChooseSkill>(std::move(t));
}

constexpr float kMixedCardX[3] = {-330, 0, 330};

}  // namespace

// ------------------------------------------------------------------ stage markers

engine::GameObject* UIMixedChooseSkillStageItem::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Size(96, 96);
  auto* item = root.Add<UIMixedChooseSkillStageItem>();
  root.Image().Bind(item->image);
  // Dark plates, so that each state's number colour reads on its own.
  item->iconSprites = {engine::Color{0.25f, 0.25f, 0.32f, 1}, engine::Color{0.3f, 0.2f, 0.08f, 1},
                       engine::Color{0.16f, 0.26f, 0.18f, 1}};
  // Same order as iconSprites, since SetStateByType reads both arrays with one index.
  item->_colorTypes = {static_cast<int>(EColor::SkillSelected), static_cast<int>(EColor::SkillCurrent),
                       static_cast<int>(EColor::SkillMiss)};
  root.Child("LevelText", [&](UINode& t) { t.Stretch().Text("", 48).Bold().NoRaycast().Bind(item->LevelText); });
  return root.go();
}

void UIMixedChooseSkillStageItem::SetData(int newLevel, bool isFirst) {
  level = newLevel;
  _type = isFirst ? 1 : 0;
  if (LevelText) LevelText->set_text(fmt::format("{}", level));
  SetStateByType(_type);
}

// The range check guards both array reads; a state outside 0 to 2 leaves the present look alone.
void UIMixedChooseSkillStageItem::SetStateByType(int t) {
  if (t < 0 || t > 2) return;
  if (image) image->set_color(iconSprites[static_cast<std::size_t>(t)]);
  if (LevelText)
    LevelText->set_color(ColorHelper::FromColor(static_cast<EColor>(_colorTypes[static_cast<std::size_t>(t)])));
}

void UIMixedChooseSkillStageItem::DoStartAnimation() {
  TweenCacheHelper::AsTypeCache<UIMixedChooseSkillStageItem>(engine::DOScale(transform(), 1, 0.2f).SetUpdate(true));
}

// Moves a waiting marker from state 0 to 1 and pulses it to 1.2 and back in 0.4 seconds. The
// colours change at once, before the pulse.
void UIMixedChooseSkillStageItem::DoSelectAnimation() {
  _type = std::min(_type + 1, 2);
  SetStateByType(_type);
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOScale(transform(), 1.2f, 0.2f)).Append(engine::DOScale(transform(), 1, 0.2f));
  TweenCacheHelper::AsTypeCache<UIMixedChooseSkillStageItem>(seq);
}

// Same step without the pulse: the marker just completed goes from 1 to 2. The cap at 2 keeps a
// further call inside the colour arrays.
void UIMixedChooseSkillStageItem::DoNoSelectAnimation() {
  _type = std::min(_type + 1, 2);
  SetStateByType(_type);
}

void UIMixedChooseSkillStageItem::OnRecycle() {
  PoolObj::OnRecycle();
  // A tween left running would go on scaling the marker after the pool hands it out again, so it
  // is killed first; the scale it stopped at is then put right.
  engine::DOKill(transform());
  transform()->set_localScale(engine::Vec3::One());
}

void UIMixedChooseSkillStageItem::OnDestroyed() { engine::DOKill(transform()); }

// ------------------------------------------------------------------ template

UIMixedChooseSkillData::UIMixedChooseSkillData() : CharacterBase(Merchant::SceneHero()) {}

engine::GameObject* UIMixedChooseSkill::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIMixedChooseSkill>();
  auto frame = PopupFrame::Build(root, panel,
                                 PopupFrameSpec(1040, 1500).At(0, 40).Card("Background").NoPlate().NoTitle().NoClose());
  frame.mask.Bind(panel->Mask);
  frame.card.Bind(panel->Background).Do([&](UINode& bg) {
    bg.Child("TopBar", [&](UINode& t) {
      t.At(0, 560).Size(900, 140).Image("Img_angel_bg").Color({0.3f, 0.22f, 0.45f, 1}).NoRaycast();
      t.Child("Title", [](UINode& l) {
        l.Stretch().LocText("选择技能", 64).Bold().BestFit(28, 64).TextColor({1, 0.9f, 0.5f, 1}).NoRaycast();
      });
      t.Bind(panel->TopBar);
    });
    bg.Child("ScrollView", [&](UINode& s) {
      s.At(0, 410).Size(900, 110);
      s.Bind(panel->ScrollView);
      s.Child("Content", [&](UINode& c) {
        c.Stretch().HLayout(24);
        c.Bind(panel->ScrollContent);
      });
    });
    for (int i = 0; i < 3; ++i) {
      // Added before the card so that it lies behind it. Being 36 larger both ways, it shows as a
      // rim 18 wide.
      bg.Child(fmt::format("HighLight{}", i), [&](UINode& h) {
        h.At(kMixedCardX[i], -20)
            .Size(SkillItem::kWidth + 36, SkillItem::kHeight + 36)
            .Image()
            .Color({1, 0.9f, 0.35f, 0.9f})
            .NoRaycast()
            .Active(false);
        h.Bind(panel->highLights[static_cast<std::size_t>(i)]);
      });
      engine::GameObject* card = SkillItem::BuildTemplate(bg.go());
      card->transform()->set_anchoredPosition({kMixedCardX[i], -20});
      panel->skillItems[static_cast<std::size_t>(i)] = card->GetComponent<SkillItem>();
    }
    bg.Child("SkillButton", [&](UINode& b) {
      MiniGameLayout::CaptionButton(b, -230, -520, "已学技能", {0.3f, 0.35f, 0.6f, 1});
      b.Bind(panel->SkillButton);
    });
    bg.Child("ChooseButton", [&](UINode& b) {
      b.At(230, -520).Size(380, 130).Image().Color({0.76f, 0.48f, 0.09f, 1}).Button().Bind(panel->ChooseButton);
      // A plain text: the caption carries the count of the stage's picks.
      b.Child("ChooseText", [&](UINode& t) {
        t.Stretch(12, 8, 12, 8)
            .Text("", 44)
            .TextColor(engine::Color::White())
            .BestFit(20, 44)
            .Bold()
            .NoRaycast()
            .Bind(panel->ChooseText);
      });
    });
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIMixedChooseSkill::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  nowSelectIndex = 0;
  closing_ = false;
  PopupFrame::PopIn(this, Mask, Background);
  // Must come before the top bar's tween, whose completion walks _stageList to bring the markers
  // in.
  InitStateItems();
  // Keeps ChooseButton out of reach until the first roll has run.
  for (engine::RectTransform* part : {TopBar, SkillButton ? SkillButton->transform() : nullptr,
                                      ChooseButton ? ChooseButton->transform() : nullptr, ScrollView})
    if (part) part->gameObject()->SetActive(false);
  if (TopBar) {
    TopBar->gameObject()->SetActive(true);
    TopBar->set_localScale(engine::Vec3::Zero());
    CachedMixedChoiceTween(
        engine::DOScale(TopBar, 1, 0.2f).SetEase(engine::Ease::InQuad).SetUpdate(true).OnComplete([this] {
          // Rolls before ChooseButton is shown, so the caption already reads 0/1 when the button
          // grows in.
          Reset();
          engine::Tween markers = engine::Tweens::Sequence();
          // The markers start 0.1 seconds apart: with five stages at 0.1, 0.2 and so on up to 0.5.
          for (StageItem* marker : _stageList) {
            markers.AppendInterval(0.1f);
            markers.AppendCallback([marker] { marker->DoStartAnimation(); });
          }
          CachedMixedChoiceTween(markers.SetUpdate(true));
          for (MyButton* b : {SkillButton, ChooseButton}) {
            if (!b) continue;
            b->gameObject()->SetActive(true);
            b->transform()->set_localScale(engine::Vec3::Zero());
            CachedMixedChoiceTween(engine::DOScale(b->transform(), 1, 0.2f).SetEase(engine::Ease::InQuad));
          }
          if (ScrollView) ScrollView->gameObject()->SetActive(true);
        }));
  }
  for (int i = 0; i < 3; ++i)
    if (SkillItem* card = skillItems[static_cast<std::size_t>(i)])
      card->AddClickEvent([this, i] { SkillItemClickEvent(i); });
  if (SkillButton) SkillButton->onClick().AddListener([] { MiniGames::OpenSkillsLearned(Merchant::SceneHero()); });
  if (ChooseButton) ChooseButton->onClick().AddListener([this] { ChooseButtonClickEvent(); });
}

void UIMixedChooseSkill::InitStateItems() {
  _stageList.clear();
  PoolManager* pool = GameEntry::Pool();
  if (!pool || !ScrollContent) return;
  // A marker the pool fails to give is passed over, so _stageList can be shorter than ChooseCount
  // and its users check their bounds.
  for (int i = 0; i < Data()->ChooseCount; ++i) {
    StageItem* marker = pool->CreateObj<StageItem>(ScrollContent);
    if (!marker) continue;
    marker->SetData(i + 1, i == 0);
    marker->transform()->set_localScale(engine::Vec3::Zero());
    _stageList.push_back(marker);
  }
}

void UIMixedChooseSkill::Reset() {
  for (engine::GameObject* h : highLights)
    if (h) h->SetActive(false);
  ChooseSkill();
  SetChooseButtonText();
  DoChoseSkillAnimation();
}

void UIMixedChooseSkill::ChooseSkill() {
  const UIMixedChooseSkillData& d = *Data();
  if (d.ChooseType == -1) {
    const float a = MiniGames::AccountAttribute(AttributeID::额外传说技能出现概率) / 100;
    const float b = MiniGames::AccountAttribute(AttributeID::额外神话技能出现概率) / 100;
    // The bonuses are percentages taken out of the first weight, so the sum stays 1. With bonuses
    // of 5 and 2 the weights are 0.73, 0.20 and 0.07. The picked index is cast to SkillType below,
    // so the order of the weights matters.
    const float weights[3] = {0.8f - a - b, 0.15f + a, 0.05f + b};
    _picking = RandomHelper::ProbabilisticPicking(std::span<const float>(weights));
  } else {
    _picking = d.ChooseType;
  }
  static const SkillList kNone;
  const SkillList& held = d.CharacterBase ? d.CharacterBase->CurSkills() : kNone;
  SkillList upgrades;
  // The result counts only when IsAllUpdate is set; if nothing can be levelled up, that mode falls
  // back to the rarity roll.
  const bool canUpgrade = SkillManager::TryGetCanLevelUpSkill(3, held, upgrades);
  if (d.IsAllUpdate && canUpgrade) {
    _skillDataList = std::move(upgrades);
  } else if (SkillManager* skills = GameEntry::Skill()) {
    _skillDataList = skills->GetSkillDatasByType(3, static_cast<SkillType>(_picking), held);
  }
  _nowMaxSelectCount = 1;
}

void UIMixedChooseSkill::SetChooseButtonText() {
  if (ChooseText)
    ChooseText->set_text(
        fmt::format("{}/{} {}", ShownHighLights(), _nowMaxSelectCount, UtilExtension::AsLocalization("选择")));
}

void UIMixedChooseSkill::DoChoseSkillAnimation() {
  engine::Tween seq = engine::Tweens::Sequence();
  // With three cards present, they are filled at 0.3, 0.4 and 0.5 seconds; a card without an offer
  // still uses up its 0.1.
  seq.AppendInterval(0.3f);
  for (std::size_t i = 0; i < skillItems.size(); ++i) {
    SkillItem* card = skillItems[i];
    if (!card) continue;
    if (i < _skillDataList.size() && _skillDataList[i]) {
      // The callback shares ownership, so the offer outlives a change of _skillDataList.
      // HoldsSkill is asked inside the callback and so reflects what the hero holds at that
      // moment.
      const std::shared_ptr<SkillData> offer = _skillDataList[i];
      const ::Ostrel::CharacterBase* hero = Data()->CharacterBase;
      seq.AppendCallback([card, offer, hero] { card->SetData(*offer, HoldsSkill(hero, *offer)); });
      seq.AppendCallback([card] { card->PlayDoScaleAnimationWithForm(); });
    }
    seq.AppendInterval(0.1f);
  }
  CachedMixedChoiceTween(seq);
}

// ------------------------------------------------------------------ picks

int UIMixedChooseSkill::ShownHighLights() const {
  int n = 0;
  for (engine::GameObject* h : highLights)
    if (h && h->activeSelf()) ++n;
  return n;
}

void UIMixedChooseSkill::SkillItemClickEvent(int i) {
  engine::GameObject* h = highLights[static_cast<std::size_t>(i)];
  if (!h) return;
  // At the limit an unlit card cannot be lit, but a lit one can be turned off. With a limit of 1
  // the player taps the lit card off before choosing another.
  if (!h->activeSelf() && ShownHighLights() >= _nowMaxSelectCount) return;
  h->SetActive(!h->activeSelf());
  SetChooseButtonText();
}

void UIMixedChooseSkill::ChooseButtonClickEvent() {
  // closing_ stops a further tap after the last stage from granting the offer again while the
  // panel closes.
  if (closing_ || ShownHighLights() < _nowMaxSelectCount) return;
  ::Ostrel::CharacterBase* hero = Data()->CharacterBase;
  for (std::size_t i = 0; i < highLights.size(); ++i) {
    // A lit card whose offer is absent grants nothing, yet the stage still advances below.
    if (!highLights[i] || !highLights[i]->activeSelf() || i >= _skillDataList.size() || !_skillDataList[i]) continue;
    const std::shared_ptr<SkillData>& offer = _skillDataList[i];
    if (!hero) continue;
    // A held skill is levelled up even when the offer is a copy that does not know it is held.
    if (HoldsSkill(hero, *offer)) hero->OnSkillLevelUp(offer->ID);
    else hero->OnGet(offer, false);
  }
  nowSelectIndex += 1;
  // With five stages the fifth confirmation brings the index to 5 and closes; the return keeps
  // another set from being rolled.
  if (nowSelectIndex >= Data()->ChooseCount) {
    closing_ = true;
    GameEntry::UI()->CloseUI(this);
    return;
  }
  const auto done = static_cast<std::size_t>(nowSelectIndex - 1);
  if (done < _stageList.size()) _stageList[done]->DoNoSelectAnimation();
  if (static_cast<std::size_t>(nowSelectIndex) < _stageList.size())
    _stageList[static_cast<std::size_t>(nowSelectIndex)]->DoSelectAnimation();
  Reset();
}

// ------------------------------------------------------------------ closing

void UIMixedChooseSkill::OnClose() {
  UIBaseOf::OnClose();
  TweenCacheHelper::ClearTypeCache<UIMixedChooseSkill>();
  for (MyButton* b : {SkillButton, ChooseButton}) {
    if (!b) continue;
    b->onClick().RemoveAllListeners();
    engine::DOKill(b->transform());
  }
  // Taken out and nulled before the call, so a second close finds nothing to run. A moved-from
  // std::function is not guaranteed to be empty, hence the explicit null.
  std::function<void()> action = std::move(Data()->Action);
  Data()->Action = nullptr;
  if (action) action();
  if (Mask) engine::DOKill(Mask);
}

void UIMixedChooseSkill::ClearUIComponents() {
  UIBaseOf::ClearUIComponents();
  // The markers came from the pool and go back to it here; IsActive skips one that has already
  // been returned.
  for (StageItem* marker : _stageList)
    if (marker && marker->IsActive) marker->RecycleSelf();
  _stageList.clear();
}

}  // namespace Ostrel
