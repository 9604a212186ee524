/*
 * Offers one skill in exchange for part of the hero's maximum HP and reports the answer when the
 * panel closes. OnInit picks the offer before Init fills the card, then the title's tween reveals
 * the background and, on completion, starts the card's own sequence. Both the card and the accept
 * button run Accept followed by CloseUI, while the refuse button only closes. Accept charges the
 * hero and sends an event that hands over or levels up the skill. _selectIndex is both the guard
 * against paying twice and the answer OnClose gives to the callback.
 */
#include "run/minigames/ui_adv_demon.h"

#include <utility>

#include "battle/sim/character_base.h"
#include "battle/sim/hp_bar_base.h"
#include "core/atlas/atlas_manager.h"
#include "core/format/util_extension.h"
#include "core/format/util_format.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "data/managers/skill_manager.h"
#include "data/skills/skill_data.h"
#include "engine/fx/particle_effect.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/ui/graphic.h"
#include "run/minigames/minigame_common.h"
#include "run/minigames/minigame_layout.h"

namespace Ostrel {

namespace {

using UI::UIAdvDemon::SkillPanel;
using DemonTopPanel = UI::UIAdvDemon::TopPanel;

// The title block falls 784 units, from 1744 to 960. The template pivots it at its top edge, so
// both values give the height of that edge.
constexpr float kDemonTitleStartY = 1744;
constexpr float kDemonTitleY = 960;

// Registers a tween under this panel's type, which is how OnClose reaches the title and card
// sequences without keeping handles to them.
engine::Tween CachedDemonTween(engine::Tween t) { return TweenCacheHelper::AsTypeCache<UIAdvDemon>(std::move(t)); }

}  // namespace

// ------------------------------------------------------------------ widgets

void SkillPanel::SetData(const engine::gfx::Sprite* icon, int quality, const std::string& skillName,
                         const std::string& skillDes, int loseHp, bool isUp) {
  // An unknown frame shows as a normal card.
  const auto q = static_cast<std::size_t>(quality >= 0 && quality < 3 ? quality : 0);
  // Frame, card, bar and label all use the corrected index, so a quality of 5 or -1 becomes 0 in
  // each of them and the arrays are never read out of range.
  if (SkillIconContainer) SkillIconContainer->set_sprite(skillIconContainerSprites[q]);
  if (_skillBarImage) _skillBarImage->set_sprite(skillBarSprites[q]);
  if (TopBar) TopBar->set_sprite(topBarSprites[q]);
  if (QualityText) QualityText->set_text(MiniGames::QualityText(static_cast<int>(q)));
  // The icon may be null, since Init passes null when there is no atlas.
  if (SkillIcon) SkillIcon->set_sprite(icon);
  if (SkillName) SkillName->set_text(skillName);
  if (DesText) DesText->set_text(skillDes);
  // Only the number is wrapped in the red colour tag; the words on either side are localized
  // separately.
  if (HpValueText)
    HpValueText->set_text(UtilExtension::AsLocalization("失去") + " <color=#FF352E>" + UtilFormat::Num2String(loseHp) +
                          "</color> " + UtilExtension::AsLocalization("最大生命"));
  if (IsUpIcon) IsUpIcon->SetActive(isUp);
}

// Shrinks the same four parts that DoAnimation enlarges. A part added to one list belongs in the
// other too, or it would either stay invisible or appear without growing.
void SkillPanel::ResetAnimationState() {
  for (engine::RectTransform* part : {SkillBar, LoseMaxHpBar, RefuseButton, AcceptButton})
    if (part) part->set_localScale(engine::Vec3::Zero());
}

// The parts grow one after another in list order, the refuse button before the accept button. With
// all four bound this takes 0.8 s, and an unbound part shortens it by 0.2 s.
engine::Tween SkillPanel::DoAnimation() {
  engine::Tween seq = engine::Tweens::Sequence();
  for (engine::RectTransform* part : {SkillBar, LoseMaxHpBar, RefuseButton, AcceptButton})
    if (part) seq.Append(engine::DOScale(part, 1, 0.2f));
  return seq;
}

// Has to run before DoAnimation, which states only where the title and its text end up.
void DemonTopPanel::ResetAnimationState() {
  if (DesText) DesText->set_localScale(engine::Vec3::Zero());
  engine::Vec3 p = transform()->localPosition();
  p.y = kDemonTitleStartY;
  transform()->set_localPosition(p);
}

// The description starts to grow only after the block has landed, giving 0.4 s in total. Init
// hangs its callbacks on the returned sequence, so they cover both steps.
engine::Tween DemonTopPanel::DoAnimation() {
  engine::Tween seq = engine::Tweens::Sequence();
  seq.Append(engine::DOLocalMoveY(transform(), kDemonTitleY, 0.2f));
  if (DesText) seq.Append(engine::DOScale(DesText, 1, 0.2f));
  return seq;
}

// ------------------------------------------------------------------ template

engine::GameObject* UIAdvDemon::BuildTemplate(engine::GameObject* parent) {
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvDemon>();
  // Built inactive, because the title tween's start callback is what turns it on.
  root.Child("Background", [&](UINode& b) {
    b.Stretch().Image().Color({0.1f, 0.02f, 0.04f, 0.88f}).Active(false).Bind(panel->Background);
  });
  root.Child("TopPanel", [&](UINode& t) {
    t.Pivot(0.5f, 1).At(0, kDemonTitleY).Size(900, 300);
    auto* top = t.Add<UI::UIAdvDemon::TopPanel>();
    top->ParticleEffect = MiniGameLayout::Effect(t, "ParticleEffect", {0.9f, 0.2f, 0.25f, 1});
    // Effect returns its particles hidden. They are activated in the template because no method of
    // this panel does it later.
    top->ParticleEffect->gameObject()->SetActive(true);
    t.Child("Title", [](UINode& l) {
      l.At(0, 20)
          .Size(860, 120)
          .LocText("恶魔的契约", 72)
          .BestFit(32, 72)
          .Bold()
          .TextColor({1, 0.45f, 0.4f, 1})
          .NoRaycast();
    });
    t.Child("DesText", [&](UINode& d) {
      d.At(0, -90)
          .Size(860, 80)
          .LocText("以生命换取力量", 40)
          .TextColor(engine::Color::White())
          .BestFit(20, 40)
          .NoRaycast()
          .Bind(top->DesText);
    });
    panel->TopPanel = top;
  });
  root.Child("SkillPanel", [&](UINode& p) {
    p.At(0, -180).Size(860, 1160);
    auto* card = p.Add<UI::UIAdvDemon::SkillPanel>();
    // Each array gets one sprite per quality index from 0 to 2, the range SetData limits itself
    // to.
    for (std::size_t q = 0; q < 3; ++q) {
      card->topBarSprites[q] = MiniGameLayout::QualitySprite("Img_demonbar", q);
      card->skillBarSprites[q] = MiniGameLayout::QualitySprite("Img_demoncard", q);
      card->skillIconContainerSprites[q] = MiniGameLayout::QualitySprite("Img_demonbox", q);
    }
    p.Child("SkillBar", [&](UINode& bar) {
      // One node fills three fields of different types: the transform for the scale tween, the
      // image for the quality sprite and, below, the button for accepting.
      bar.Anchor(0.5f, 1)
          .Pivot(0.5f, 1)
          .At(0, 0)
          .Size(760, 700)
          .Image("Img_demoncard_grey")
          .Color({0.5f, 0.42f, 0.45f, 1})
          .Button()
          .Bind(card->SkillBar)
          .Bind(card->_skillBarImage);
      bar.Bind(panel->_skillBarMyButton);
      // From the top of the 700-high card, the bar covers 16 to 96, the icon box 120 to 340, the
      // name 356 to 436 and the description 450 to 670. The gaps are small, so a taller part means
      // moving those beneath it.
      bar.Child("TopBar", [&](UINode& t) {
        t.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -16).Size(700, 80).Image().NoRaycast().Bind(card->TopBar);
        t.Child("QualityText", [&](UINode& q) {
          q.Stretch(10, 4, 10, 4)
              .Text("", 40)
              .TextColor(engine::Color::White())
              .BestFit(18, 40)
              .Bold()
              .NoRaycast()
              .Bind(card->QualityText);
        });
      });
      bar.Child("SkillIconContainer", [&](UINode& c) {
        c.Anchor(0.5f, 1).Pivot(0.5f, 1).At(0, -120).Size(220, 220).Image().NoRaycast().Bind(card->SkillIconContainer);
        c.Child("SkillIcon", [&](UINode& i) {
          // The icon has a button of its own inside the larger card button: it opens the list of
          // learned skills, whereas the card around it accepts the contract.
          i.Stretch(16, 16, 16, 16).Image().Button().Bind(card->SkillIcon);
          i.Bind(panel->_skillIconMyButton);
        });
        // Sits in the upper right corner of the icon box and stays off until SetData is told that
        // the skill is an upgrade.
        c.Child("IsUpIcon", [&](UINode& u) {
          u.Anchor(1, 1)
              .Pivot(1, 1)
              .Size(60, 60)
              .Image()
              .Color({0.3f, 0.9f, 0.3f, 1})
              .NoRaycast()
              .Active(false)
              .Bind(card->IsUpIcon);
          u.Child("Plus",
                  [](UINode& l) { l.Stretch().Text("+", 44).TextColor(engine::Color::White()).Bold().NoRaycast(); });
        });
      });
      bar.Child("SkillName", [&](UINode& t) {
        t.Anchor(0.5f, 1)
            .Pivot(0.5f, 1)
            .At(0, -356)
            .Size(700, 80)
            .Text("", 48)
            .TextColor(engine::Color::White())
            .BestFit(22, 48)
            .Bold()
            .NoRaycast()
            .Bind(card->SkillName);
      });
      bar.Child("DesText", [&](UINode& t) {
        t.Anchor(0.5f, 0)
            .Pivot(0.5f, 0)
            .At(0, 30)
            .Size(680, 220)
            .Text("", 34)
            .TextColor(engine::Color::White())
            .BestFit(16, 34)
            .NoRaycast()
            .Bind(card->DesText);
      });
    });
    // A sibling of the card, not a child, so the price can grow in as a separate step after it.
    p.Child("LoseMaxHpBar", [&](UINode& l) {
      l.At(0, -170).Size(760, 100).Image().Color({0.25f, 0.05f, 0.06f, 1}).NoRaycast().Bind(card->LoseMaxHpBar);
      l.Child("HpValueText", [&](UINode& t) {
        t.Stretch(16, 8, 16, 8)
            .Text("", 40)
            .TextColor(engine::Color::White())
            .BestFit(18, 40)
            .NoRaycast()
            .Bind(card->HpValueText);
      });
    });
    p.Child("RefuseButton", [&](UINode& b) {
      // The two buttons are 440 units apart and 380 wide, which leaves 60 between them.
      MiniGameLayout::CaptionButton(b, -220, -420, "拒绝", {0.35f, 0.35f, 0.42f, 1});
      // The transform goes to the card for its animation, the button to the panel for its click
      // handling.
      b.Bind(card->RefuseButton);
      b.Bind(panel->_refuseMyButton);
    });
    p.Child("AcceptButton", [&](UINode& b) {
      MiniGameLayout::CaptionButton(b, 220, -420, "接受", {0.75f, 0.16f, 0.18f, 1});
      b.Bind(card->AcceptButton);
      b.Bind(panel->_acceptMyButton);
    });
    panel->SkillPanel = card;
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

::Ostrel::CharacterBase* UIAdvDemon::Hero() { return Data()->CharacterBase; }

// The record's hero is exactly what the caller passes, as UIAdvDemonData has no default of its
// own; a null hero makes the displayed price 0.
void UIAdvDemon::Open(::Ostrel::CharacterBase* hero, std::function<void(int, std::string)> callback) {
  auto record = std::make_shared<UIAdvDemonData>();
  record->CharacterBase = hero;
  record->CallBack = std::move(callback);
  GameEntry::UI()->OpenUI<UIAdvDemon>(UILevel::PopUI, record);
}

void UIAdvDemon::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  ::Ostrel::CharacterBase* hero = Hero();
  // Serves as the list of owned skills when there is no hero.
  static const SkillList kNone;
  if (SkillManager* skills = GameEntry::Skill()) {
    SkillList offer = skills->GetSkillDatasByType(1, SkillType::Devil, hero ? hero->CurSkills() : kNone);
    if (!offer.empty()) _skillData = offer.front();
  }
  // Comes after the offer is chosen because Init reads _skillData to fill the card.
  Init();
}

void UIAdvDemon::Init() {
  if (Background) Background->SetActive(false);
  _selectIndex = 0;
  if (TopPanel) TopPanel->ResetAnimationState();
  if (SkillPanel) SkillPanel->ResetAnimationState();
  ::Ostrel::CharacterBase* hero = Hero();
  // Without an offer the card keeps its empty template texts, yet the animations and buttons are
  // still set up.
  if (SkillPanel && _skillData) {
    const SkillData& skill = *_skillData;
    AtlasManager* atlas = GameEntry::Atlas();
    // A missing hero or HP component counts as 0, so the card still gets a valid number.
    const float maxHp = hero && hero->HpComponent ? hero->HpComponent->MaxHp : 0;
    // The price is cut to a whole number: 1010 maximum HP times 0.25 is 252.5 and shows 252.
    // HasGet drives both the plus after the name and the upgrade icon, so the two agree.
    SkillPanel->SetData(atlas ? atlas->LoadSprite(AtlasType::IconAtlas, skill.IconName) : nullptr,
                        MiniGames::SkillQuality(skill), skill.Name() + (skill.HasGet ? "+" : ""),
                        UtilExtension::AsLocalization(skill.Des()), static_cast<int>(maxHp * kPrice), skill.HasGet);
  }
  if (TopPanel) {
    engine::Tween title = TopPanel->DoAnimation();
    // The background appears when the title actually starts to move, not when the panel is set up.
    title.OnStart([this] {
      if (Background) Background->SetActive(true);
    });
    // The card's sequence is created only once the title has finished, and is cached as well, so
    // closing during either phase stops the one that is running.
    title.OnComplete([this] {
      if (SkillPanel) CachedDemonTween(SkillPanel->DoAnimation());
    });
    CachedDemonTween(std::move(title));
  }
  // Accept has to come before CloseUI, since OnClose reads _selectIndex to report the choice.
  auto acceptAndClose = [this] {
    Accept();
    GameEntry::UI()->CloseUI(this);
  };
  // The listeners are attached at once instead of after the tweens, so a tap may close the panel
  // midway; OnClose then clears whatever is still moving.
  if (_skillBarMyButton) _skillBarMyButton->onClick().AddListener(acceptAndClose);
  if (_acceptMyButton) _acceptMyButton->onClick().AddListener(acceptAndClose);
  // Refusing leaves _selectIndex at 0, which is how the opener tells it from accepting.
  if (_refuseMyButton) _refuseMyButton->onClick().AddListener([this] { GameEntry::UI()->CloseUI(this); });
  if (_skillIconMyButton) _skillIconMyButton->onClick().AddListener([this] { MiniGames::OpenSkillsLearned(Hero()); });
}

// ------------------------------------------------------------------ choice

void UIAdvDemon::Accept() {
  // The contract is paid once, whichever button was tapped first.
  if (_selectIndex == 1) return;
  // Set before anything is charged or sent, so a handler that leads back into Accept stops at the
  // check above.
  _selectIndex = 1;
  ::Ostrel::CharacterBase* hero = Hero();
  // Uses the same kPrice as the figure on the card, so the displayed and the charged price change
  // together.
  if (hero) hero->ChangeAttributeData(AttributeID::生命, -kPrice);
  if (!_skillData) return;
  // Ownership is looked up in the hero's list at the moment of accepting, and by ID, so a
  // different SkillData object for the same skill also counts as held.
  bool held = false;
  if (hero)
    for (const auto& owned : hero->CurSkills())
      if (owned && owned->ID == _skillData->ID) held = true;
  // A skill the hero holds already is levelled up: granting it again would be refused and the price lost.
  if (held) EventManager::Send(EventID::SkillLevelUp, MakeEventArgs(_skillData));
  else EventManager::Send(EventID::GetNewSkill, MakeEventArgs(_skillData, false));
}

// ------------------------------------------------------------------ closing

void UIAdvDemon::OnClose() {
  // Done first so that a title still in motion cannot complete and start the card's sequence on a
  // closing panel.
  TweenCacheHelper::ClearTypeCache<UIAdvDemon>();
  for (MyButton* button : {_skillBarMyButton, _refuseMyButton, _acceptMyButton, _skillIconMyButton})
    if (button) {
      // The handlers capture this panel, so they are taken off all four buttons here.
      button->onClick().RemoveAllListeners();
      engine::DOKill(button->transform());
    }
  // Moving the callback out and clearing the field ensures one report even if the callback closes
  // the panel again.
  std::function<void(int, std::string)> callback = std::move(Data()->CallBack);
  Data()->CallBack = nullptr;
  // The skill's name is passed after a refusal too, so the opener must look at the index: 0 with a
  // name means the offer was declined. The name is empty only when there was no offer or the
  // skill's own name is empty.
  if (callback) callback(_selectIndex, _skillData ? _skillData->Name() : std::string());
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
