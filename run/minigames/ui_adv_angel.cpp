/*
 * Shows a pop-up with two blessings and applies the one that is tapped. Open packs the hero and a
 * callback into a record; OnInit then leads to Init, which picks the offer, fills both cards and
 * starts the opening tweens. Each card takes taps only after its own tween has completed, the heal
 * card following the skill card. TakeSkill and TakeHeal change the hero first and then close the
 * panel, and OnClose passes _selectIndex and _rewardMsg to the callback. Those two fields are the
 * only result, so they must be settled before CloseUI is called.
 */
#include "run/minigames/ui_adv_angel.h"

#include <fmt/format.h>

#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/assets/sprite_library.h"
#include "engine/core/log.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "run/minigames/minigame_common.h"
#include "run/minigames/minigame_layout.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

using UI::UIAdvAngel::AttributeBar;
using UI::UIAdvAngel::SkillBar;
using UI::UIAdvAngel::TopPanel;

// The title drops from 1380 to its resting height, about 832 units. BuildTemplate places it at the
// resting height, and ResetAnimationState lifts it before the tween runs.
constexpr float kTitleStartY = 1380;
constexpr float kTitleY = 548.3877f;

// Files a tween under the panel's type so that OnClose can stop it with one ClearTypeCache call. A
// tween started without this would not be covered by that call.
engine::Tween CachedAngelTween(engine::Tween t) { return TweenCacheHelper::AsTypeCache<UIAdvAngel>(std::move(t)); }

}  // namespace

// ------------------------------------------------------------------ cards

void SkillBar::SetData(const SkillData& skill) {
  // The index goes into three-element arrays unchecked here, so SkillCardQuality has to return 0,
  // 1 or 2.
  const auto q = static_cast<std::size_t>(MiniGames::SkillCardQuality(skill));
  if (QualityBar) QualityBar->set_sprite(qualityBarSprites[q]);
  if (SkillContainer) SkillContainer->set_sprite(skillContainerSprites[q]);
  if (image) image->set_sprite(skillBarSprites[q]);
  // Without an atlas the icon keeps the sprite it had, while the rest of the card is still filled.
  if (AtlasManager* atlas = GameEntry::Atlas(); atlas && SkillIcon)
    SkillIcon->set_sprite(atlas->LoadSprite(AtlasType::IconAtlas, skill.IconName));
  if (DesText) DesText->set_text(UtilExtension::AsLocalization(skill.Des()));
  if (TitleText) TitleText->set_text(skill.Name());
  if (QualityText) QualityText->set_text(MiniGames::QualityText(static_cast<int>(q)));
  // PlayEffect chooses its effect from this value, so SetData has to come first; before that the
  // default 0 selects the normal effect.
  _quilty = static_cast<int>(q);
}

void SkillBar::AddClickEvent(std::function<void()> action) {
  if (button) button->onClick().AddListener(std::move(action));
}

void SkillBar::PlayEffect() {
  engine::fx::ParticleEffect* effect = _quilty == 0   ? SkillEffectNormal
                                       : _quilty == 1 ? SkillEffectLegendary
                                       : _quilty == 2 ? SkillEffectMythic
                                                      : nullptr;
  // Covers both a quality outside 0 to 2 and an effect that was not bound.
  if (!effect) return;
  // The template leaves the effect hidden, so its object is activated before Play.
  effect->gameObject()->SetActive(true);
  effect->Play();
}

void SkillBar::OnDestroy() {
  // The listeners capture the panel's pointer, so they are dropped along with the card.
  if (button) button->onClick().RemoveAllListeners();
}

void AttributeBar::SetData(int hp) {
  if (TitleText) TitleText->set_text(UtilExtension::AsLocalization("恢复生命"));
  // The number sits between two separately localized fragments: 300 gives 恢复300生命 when both stay
  // untranslated.
  if (DesText)
    DesText->set_text(
        fmt::format("{}{}{}", UtilExtension::AsLocalization("恢复"), hp, UtilExtension::AsLocalization("生命")));
}

void AttributeBar::AddClickEvent(std::function<void()> action) {
  if (button) button->onClick().AddListener(std::move(action));
}

void AttributeBar::PlayEffect() {
  if (!AttributeEffect) return;
  AttributeEffect->gameObject()->SetActive(true);
  AttributeEffect->Play();
}

void AttributeBar::OnDestroy() {
  if (button) button->onClick().RemoveAllListeners();
}

// Puts the title block into its pre-animation state. PlayAnimation sets only end values, so
// without this call the move, fade and scale would start where they finish and show no motion.
void TopPanel::ResetAnimationState() {
  engine::Vec3 p = transform()->localPosition();
  p.y = kTitleStartY;
  transform()->set_localPosition(p);
  if (LightRing) {
    // Only alpha is cleared; the ring keeps the tint given in the template.
    engine::Color c = LightRing->color();
    c.a = 0;
    LightRing->set_color(c);
  }
  if (DesText) DesText->set_localScale(engine::Vec3::Zero());
}

// Runs move, fade and scale one after another, 0.6 s with all parts bound; a missing part drops
// its 0.2 s step. The tween is returned unregistered, so the caller has to cache it.
engine::Tween TopPanel::PlayAnimation() {
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOLocalMoveY(transform(), kTitleY, 0.2f));
  if (LightRing) seq.Append(engine::DOFade(LightRing, 1, 0.2f));
  if (DesText) seq.Append(engine::DOScale(DesText, 1, 0.2f));
  return seq;
}

// ------------------------------------------------------------------ template

UIAdvAngelData::UIAdvAngelData() {
  // Supplies a hero for records created without one. Open overwrites it with its own argument,
  // even when that is null.
  if (UIManager* ui = GameEntry::UI())
    if (UIBattleScene* scene = ui->GetUI<UIBattleScene>()) CharacterBase = scene->Player;
}

engine::GameObject* UIAdvAngel::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  // The component is added before the children because their lambdas store the parts they create
  // in it.
  auto* panel = root.Add<UIAdvAngel>();
  // Unlike the decorative parts, the mask is not marked NoRaycast, so it remains a target for taps
  // beside the cards.
  root.Child("Mask", [](UINode& m) { m.Stretch().Image().Color({0.02f, 0.03f, 0.08f, 0.85f}); });
  root.Child("TopPanel", [&](UINode& t) {
    t.At(0, kTitleY).Size(900, 300);
    auto* top = t.Add<UI::UIAdvAngel::TopPanel>();
    t.Child("LightRing", [&](UINode& r) {
      r.Size(860, 280).Image("Img_angel_bg").Color({0.3f, 0.27f, 0.2f, 1}).NoRaycast().Bind(top->LightRing);
    });
    t.Child("Title", [](UINode& l) {
      l.At(0, 40)
          .Size(860, 120)
          .LocText("天使的祝福", 72)
          .BestFit(32, 72)
          .Bold()
          .TextColor({1, 0.92f, 0.6f, 1})
          .NoRaycast();
    });
    t.Child("DesText", [&](UINode& d) {
      d.At(0, -80)
          .Size(860, 80)
          .LocText("选择一项祝福", 40)
          .TextColor(engine::Color::White())
          .BestFit(20, 40)
          .NoRaycast()
          .Bind(top->DesText);
    });
    panel->TopPanel = top;
  });
  root.Child("SkillBar", [&](UINode& c) {
    auto* bar = c.Add<UI::UIAdvAngel::SkillBar>();
    MiniGameLayout::SkillCard(
        c, -250, -120, "Img_angelcard_grey",
        MiniGameLayout::SkillCardParts{&bar->image, &bar->button, &bar->QualityBar, &bar->QualityText,
                                       &bar->SkillContainer, &bar->SkillIcon, &bar->TitleText, &bar->DesText});
    // The loop bound equals the array size, and index q has the same meaning in all three arrays,
    // so one quality value dresses the whole card.
    for (std::size_t q = 0; q < 3; ++q) {
      bar->qualityBarSprites[q] = MiniGameLayout::QualitySprite("Img_angelbar", q);
      bar->skillContainerSprites[q] = MiniGameLayout::QualitySprite("Img_angelbox", q);
      bar->skillBarSprites[q] = MiniGameLayout::QualitySprite("Img_angelcard", q);
    }
    bar->SkillEffectNormal = MiniGameLayout::Effect(c, "SkillEffectNormal", {0.8f, 0.85f, 0.9f, 1});
    bar->SkillEffectLegendary = MiniGameLayout::Effect(c, "SkillEffectLegendary", {1, 0.6f, 0.2f, 1});
    bar->SkillEffectMythic = MiniGameLayout::Effect(c, "SkillEffectMythic", {1, 0.3f, 0.3f, 1});
    panel->SkillBar = bar;
  });
  root.Child("AttributeBar", [&](UINode& c) {
    auto* bar = c.Add<UI::UIAdvAngel::AttributeBar>();
    // Same size and height as the skill card, mirrored around the centre: 500 units between
    // positions less a width of 440 leaves a gap of 60.
    c.At(250, -120)
        .Size(440, 660)
        .Image("Img_angel_bg")
        .Color({0.22f, 0.42f, 0.32f, 1})
        .Button()
        .Bind(bar->image)
        .Bind(bar->button);
    c.Child("AttributeContainer", [&](UINode& n) {
      n.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -110)
          .Size(220, 220)
          .Image()
          .Color({0.1f, 0.3f, 0.18f, 1})
          .NoRaycast()
          .Bind(bar->AttributeContainer);
      n.Child("AttributeIcon", [&](UINode& i) {
        i.Stretch(20, 20, 20, 20).Image("Icon_angel_hp").NoRaycast().Bind(bar->AttributeIcon);
      });
    });
    // Measured from the top of the 660-high card, the title covers 20 to 100, the icon box 110 to
    // 330 and the description 360 to 620. Enlarging one of them soon runs into the next.
    c.Child("TitleText", [&](UINode& t) {
      t.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, -20)
          .Size(400, 80)
          .Text("", 44)
          .TextColor(engine::Color::White())
          .BestFit(20, 44)
          .Bold()
          .NoRaycast()
          .Bind(bar->TitleText);
    });
    c.Child("DesText", [&](UINode& t) {
      t.Anchor(0.5f, 0)
          .Pivot(0.5f, 0)
          .At(0, 40)
          .Size(400, 260)
          .Text("", 36)
          .TextColor(engine::Color::White())
          .BestFit(18, 36)
          .NoRaycast()
          .Bind(bar->DesText);
    });
    bar->AttributeEffect = MiniGameLayout::Effect(c, "AttributeEffect", {0.4f, 1, 0.5f, 1});
    panel->AttributeBar = bar;
  });
  root.Child("SkillButton", [&](UINode& b) {
    MiniGameLayout::CaptionButton(b, 0, -620, "已学技能", {0.3f, 0.35f, 0.6f, 1});
    b.Bind(panel->SkillButton);
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

std::string UIAdvAngel::StatKey(std::string_view skillID) {
  // Works on a copy, erasing each marker wherever it occurs and searching again from the front.
  // 超级攻击 becomes 攻击 and then 攻击力, while 大生命 becomes 生命.
  std::string rest(skillID);
  for (std::string_view cut : {std::string_view("超级"), std::string_view("大")})
    for (std::size_t at = rest.find(cut); at != std::string::npos; at = rest.find(cut)) rest.erase(at, cut.size());
  if (rest == "攻击") rest = "攻击力";
  // "None" is excluded by hand so that it can never count as a stat. A non-empty result has
  // therefore been parsed successfully, which lets TakeSkill dereference ParseId without another
  // test.
  return ParseId<AttributeID>(rest) && rest != "None" ? rest : std::string();
}

::Ostrel::CharacterBase* UIAdvAngel::Hero() { return Data()->CharacterBase; }

void UIAdvAngel::Open(::Ostrel::CharacterBase* hero, std::function<void(int, std::string)> callback) {
  auto record = std::make_shared<UIAdvAngelData>();
  record->CharacterBase = hero;
  record->CallBack = std::move(callback);
  GameEntry::UI()->OpenUI<UIAdvAngel>(UILevel::PopUI, record);
}

void UIAdvAngel::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  Init();
}

void UIAdvAngel::Init() {
  _selectIndex = 0;
  _rewardMsg.clear();
  ::Ostrel::CharacterBase* hero = Hero();
  // Stands in for the hero's skills when the panel has no hero.
  static const SkillList kNone;
  if (SkillManager* skills = GameEntry::Skill()) {
    SkillList offer = skills->GetSkillDatasByType(1, SkillType::Angel, hero ? hero->CurSkills() : kNone);
    // With an empty offer skillData is not set here; if it is null, the skill card keeps its
    // template look and tapping it closes the panel without a gain.
    if (!offer.empty()) skillData = offer.front();
  }
  const float maxHp = hero && hero->HpComponent ? hero->HpComponent->MaxHp : 0;
  // The cast cuts off the fraction: 1005 maximum HP gives 301.5 and shows 301. This is only the
  // displayed figure; TakeHeal passes kHealPercent, so the 0.3 here and the 30 there must be
  // changed together.
  if (AttributeBar) AttributeBar->SetData(static_cast<int>(maxHp * 0.3f));
  if (SkillBar && skillData) SkillBar->SetData(*skillData);

  if (TopPanel) TopPanel->ResetAnimationState();
  // Both cards start at zero scale so that the tweens to 1 make them grow into view.
  if (SkillBar) SkillBar->transform()->set_localScale(engine::Vec3::Zero());
  if (AttributeBar) AttributeBar->transform()->set_localScale(engine::Vec3::Zero());
  // The title runs alongside the cards, not before them: its three steps take 0.6 s, while both
  // cards are in place after about 0.4 s.
  if (TopPanel) CachedAngelTween(TopPanel->PlayAnimation());

  if (SkillButton) SkillButton->onClick().AddListener([this] { MiniGames::OpenSkillsLearned(Hero()); });
  if (!SkillBar) return;
  // The click listener is added in the completion callback, so tapping a card that is still
  // growing chooses nothing. The heal card's tween starts from the same callback, which makes it
  // depend on the skill card having finished.
  CachedAngelTween(engine::DOScale(SkillBar->transform(), 1, 0.2f).OnComplete([this] {
    SkillBar->PlayEffect();
    SkillBar->AddClickEvent([this] { TakeSkill(); });
    if (!AttributeBar) return;
    CachedAngelTween(engine::DOScale(AttributeBar->transform(), 1, 0.2f).OnComplete([this] {
      // From the moment the heal card can be tapped, the pending answer is 1. TakeHeal relies on
      // this and does not set the index itself.
      _selectIndex = 1;
      AttributeBar->PlayEffect();
      AttributeBar->AddClickEvent([this] { TakeHeal(); });
    }));
  }));
}

// ------------------------------------------------------------------ choices

void UIAdvAngel::TakeSkill() {
  // Takes back the 1 stored when the heal card appeared, so the opener is told that the skill was
  // chosen.
  _selectIndex = 0;
  if (skillData) {
    const std::string key = StatKey(skillData->ID);
    const int q = MiniGames::SkillCardQuality(*skillData);
    // An ID that names no attribute is logged and changes nothing; the reward text stays empty and
    // the panel still closes.
    if (key.empty()) {
      engine::log::Warningf("天使技能{}不对应任何属性", skillData->ID);
    } else if (::Ostrel::CharacterBase* hero = Hero()) {
      // The card's quality selects the gain: quality 2 on 超级攻击 passes 0.5 for 攻击力.
      hero->ChangeAttributeData(*ParseId<AttributeID>(key), kGains[static_cast<std::size_t>(q)]);
    }
    if (!key.empty()) _rewardMsg = UtilExtension::AsLocalization(key);
  }
  if (SkillBar) engine::DOKill(SkillBar->transform());
  GameEntry::UI()->CloseUI(this);
}

void UIAdvAngel::TakeHeal() {
  // The reward text is left empty on this path, so a heal is reported as 1 with an empty string.
  if (::Ostrel::CharacterBase* hero = Hero()) hero->RecoveryHpByMaxHp(kHealPercent);
  if (AttributeBar) engine::DOKill(AttributeBar->transform());
  GameEntry::UI()->CloseUI(this);
}

// ------------------------------------------------------------------ closing

void UIAdvAngel::OnClose() {
  // Also stops a card still appearing, so its completion never runs.
  TweenCacheHelper::ClearTypeCache<UIAdvAngel>();
  if (SkillButton) SkillButton->onClick().RemoveAllListeners();
  // The callback is taken out of the record before it is called, so closing again from inside it
  // cannot report twice. The explicit null is needed because a moved-from std::function is left in
  // an unspecified state.
  std::function<void(int, std::string)> callback = std::move(Data()->CallBack);
  Data()->CallBack = nullptr;
  // Runs before the base class closes, while the panel's own result fields are still in use.
  if (callback) callback(_selectIndex, _rewardMsg);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
