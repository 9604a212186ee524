/*
 * Builds the chest panel and runs it from the drop-in to the pick. OnInit clears the state, then
 * Init settles the grade, draws the offers, wires the buttons and starts the entry tweens.
 * OnOpenClick slides the chest down, and the end of that slide starts the opening animation and
 * the timed rise of the cards. TakeSkill records and sends the pick, then closes the panel.
 * opened_ and taken_ let the chest open and a skill be taken once per opening. The tweens share
 * one cache keyed by the class, which OnClose clears before it reports the pick.
 */
#include "run/adventures/ui_adv_treasure.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/hud/fighter_templates.h"
#include "battle/sim/character_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/atlas/atlas_manager.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/event_manager.h"
#include "core/kernel/game_entry.h"
#include "core/ui/ui_builder.h"
#include "core/ui/ui_manager.h"
#include "core/util/tween_cache_helper.h"
#include "core/widgets/my_button.h"
#include "core/widgets/my_text.h"
#include "data/managers/skill_manager.h"
#include "core/ui/palette.h"
#include "data/skills/skill_data.h"
#include "engine/anim/skeleton_figure.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/fx/particle_effect.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "run/menu/ui_skills_learned.h"
#include "run/skills/skill_item.h"
#include "run/screen/ui_battle_scene.h"
#include "run/skills/skill_pick.h"

namespace Ostrel {

namespace {

using UI::UIChooseSkill::SkillItem;

// One x per slot, indexed by the same i as skillItems and chooseSkills. Raising kCards needs more
// entries here, or BuildTemplate reads past the end.
constexpr float kCardX[] = {-340, 0, 340};
// The slots stay at this height and the cards move inside them: a card starting at -500 in its
// slot is at -660 in slot terms and ends at -160.
constexpr float kCardY = -160;

}  // namespace

// ------------------------------------------------------------------ template

engine::GameObject* UIAdvTreasure::BuildTemplate(engine::GameObject* parent) {
  // Bind stores the built parts in the panel's fields, which the other methods test for null
  // before use. The order of the children matters, as later ones draw over earlier ones.
  auto root = Build(parent, std::string(Name)).Stretch();
  auto* panel = root.Add<UIAdvTreasure>();
  root.Child("Mask", [](UINode& n) { n.Stretch().Image().Color({0, 0, 0, 0.85f}); });
  root.Child("TopBar", [&](UINode& t) {
    t.Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -260)
        .Size(900, 110)
        .Image()
        .Color(Palette::kCard)
        .NoRaycast()
        .Group(0)
        .Active(false);
    t.Bind(panel->TopBar);
    t.Child("TopBarText", [&](UINode& l) {
      l.Stretch(20, 8, 20, 8)
          .LocText("选择一个技能", 48)
          .BestFit(24, 48)
          .Bold()
          .TextColor(Palette::kGold)
          .NoRaycast()
          .Group(0);
      l.Bind(panel->TopBarText);
    });
  });
  root.Child("TreasureFindText", [&](UINode& t) {
    t.Anchor(0.5f, 0.5f)
        .At(0, 560)
        .Size(900, 90)
        .LocText("你发现了一个宝箱", 52)
        .BestFit(26, 52)
        .Bold()
        .TextColor(Palette::kGold);
    t.NoRaycast().Group(0);
    t.Bind(panel->TreasureFindText);
  });
  root.Child("HighLight", [&](UINode& n) {
    n.At(0, 120).Size(760, 760).Image().Color({1, 0.85f, 0.4f, 0.35f}).NoRaycast().Bind(panel->HighLight);
  });
  root.Child("TreasureContainer", [&](UINode& c) {
    c.At(0, 120).Size(420, 360).Bind(panel->TreasureContainer);
    // The glows behind the box, so that they do not wash out its name.
    c.Child("BoxBeginEffect", [&](UINode& e) {
      e.Size(380, 380).Image().Color({1, 0.9f, 0.5f, 0.25f}).NoRaycast().Bind(panel->BoxBeginEffect);
    });
    c.Child("BoxOpenEffect", [&](UINode& e) {
      e.Size(520, 520).Image().Color({1, 0.95f, 0.7f, 0.35f}).NoRaycast().Active(false).Bind(panel->BoxOpenEffect);
    });
    c.Child("TreasureSkeleton", [&](UINode& f) {
      f.Size(0, 0).Scale(1.6f);
      panel->TreasureSkeleton = BuildFigure(f, "SkillBox", FigureKind::Artifact, "宝箱", false);
      // Init sets no skin for grade 1, so a silver chest relies on this one.
      if (panel->TreasureSkeleton) panel->TreasureSkeleton->set_initialSkin("bx2");
    });
    c.Child("ParticleEffect", [&](UINode& p) {
      p.Size(300, 300);
      p.Add<engine::fx::ParticleEffect>();
      p.Bind(panel->ParticleEffect);
    });
  });
  for (int i = 0; i < kCards; ++i)
    root.Child("Card" + std::to_string(i), [&, i](UINode& slot) {
      // The slot holds the resting place and the card sits inside it, so the animation can bring
      // each card home to y 0 without knowing the layout.
      slot.At(kCardX[i], kCardY).Size(SkillItem::kWidth, SkillItem::kHeight);
      engine::GameObject* card = SkillItem::BuildTemplate(slot.go());
      // Stays null when the card could not be built, hence the null checks in the loops over
      // skillItems.
      panel->skillItems[static_cast<std::size_t>(i)] = card ? card->GetComponent<SkillItem>() : nullptr;
      if (card) card->SetActive(false);
    });
  root.Child("OpenButton", [&](UINode& b) {
    b.Anchor(0.5f, 0)
        .Pivot(0.5f, 0)
        .At(0, 300)
        .Size(420, 140)
        .Image()
        .Color(Palette::kButton)
        .Button()
        .Bind(panel->OpenButton);
    b.Child("Text",
            [](UINode& t) { t.Stretch(10, 6, 10, 6).LocText("打开宝箱", 46).BestFit(22, 46).Bold().NoRaycast(); });
  });
  root.Child("SkillButton", [&](UINode& b) {
    b.Anchor(0, 1)
        .Pivot(0, 1)
        .At(40, -160)
        .Size(200, 110)
        .Image()
        .Color(Palette::kToggleOff)
        .Button()
        .Active(false)
        .Bind(panel->SkillButton);
    b.Child("Text",
            [](UINode& t) { t.Stretch(6, 6, 6, 6).LocText("已学技能", 34).BestFit(16, 34).Bold().NoRaycast(); });
  });
  return root.go();
}

// ------------------------------------------------------------------ opening

void UIAdvTreasure::OnInit(const UIPanelDataPtr& data) {
  UIBaseOf::OnInit(data);
  // Nothing of an earlier opening may remain: a leftover _skillData would be reported to CallBack
  // even when this opening ends without a pick.
  opened_ = false;
  taken_ = false;
  _skillData = nullptr;
  chooseSkills.clear();
  if (!Data()->CharacterBase)
    if (UIManager* ui = GameEntry::UI())
      if (UIBattleScene* run = ui->GetUI<UIBattleScene>()) Data()->CharacterBase = run->Player;
  // Comes after the hero is filled in, because the draw of the offers reads the hero's current
  // skills.
  Init();
}

void UIAdvTreasure::Init() {
  UIAdvTreasureData& data = *Data();
  if (data.TreasureType == -1) {
    // A roll of 0.7 gives 2 and 0.3 gives 1; exactly 0.5 still gives 1. The result is written back
    // to the data, so the switch below sees only a settled grade.
    const float r = engine::Random::Value01();
    engine::log::Infof("随机值为{}，大于0.5时出现黄金宝箱，此次出现的宝箱为{}", r, r > 0.5f ? "黄金宝箱" : "银宝箱");
    data.TreasureType = r > 0.5f ? 2 : 1;
  } else if (data.TreasureType < 0 || data.TreasureType > 2) {
    // A grade the chest has no offers for would leave its cards empty.
    engine::log::Warningf("宝箱等级{}无效，按{}处理", data.TreasureType, std::clamp(data.TreasureType, 0, 2));
    // 5 becomes 2 and -3 becomes 0; -1 was handled above as the request for a draw.
    data.TreasureType = std::clamp(data.TreasureType, 0, 2);
  }
  SkillType type = SkillType::Normal;
  switch (data.TreasureType) {
    // Grade 0 keeps the type Normal set above and changes only the skin.
    case 0:
      if (TreasureSkeleton) TreasureSkeleton->SetSkin("bx1");
      break;
    // A second roll, separate from the one for the grade, decides between Legend and Normal
    // offers.
    case 1: type = engine::Random::Value01() > 0.5f ? SkillType::Legend : SkillType::Normal; break;
    // After the clamp only grade 2 gets here.
    default:
      type = SkillType::Myth;
      if (TreasureSkeleton) TreasureSkeleton->SetSkin("bx3");
      break;
  }
  // Follows the switch so that the pose is reset with the chosen skin in place.
  if (TreasureSkeleton) TreasureSkeleton->SetToSetupPose();
  // Gives the reference something to bind to when there is no hero; the draw then counts no skill
  // as owned.
  static const SkillList kNone;
  const SkillList& owned = data.CharacterBase ? data.CharacterBase->CurSkills() : kNone;
  if (SkillManager* skills = GameEntry::Skill()) chooseSkills = skills->GetSkillDatasByType(kCards, type, owned);
  // Highest quality first; equal ones keep their drawn order, so qualities 1, 3, 1 become 3, 1, 1.
  // This must precede filling the cards, since a card and TakeSkill share the index into this
  // list.
  std::stable_sort(chooseSkills.begin(), chooseSkills.end(), [](const auto& a, const auto& b) {
    return a && b && SkillItem::QualityOf(*a) > SkillItem::QualityOf(*b);
  });
  for (int i = 0; i < kCards; ++i) {
    SkillItem* card = skillItems[static_cast<std::size_t>(i)];
    if (!card) continue;
    // Old listeners go first, or one tap would call TakeSkill more than once.
    card->ClearButtonClickEvent();
    card->gameObject()->SetActive(false);
    if (static_cast<std::size_t>(i) < chooseSkills.size() && chooseSkills[static_cast<std::size_t>(i)])
      card->SetData(*chooseSkills[static_cast<std::size_t>(i)]);
    // Captures the index rather than the skill; TakeSkill looks the offer up and ignores an index
    // that has none.
    card->AddClickEvent([this, i] { TakeSkill(i); });
  }
  if (SkillButton)
    SkillButton->onClick().AddListener([this] {
      auto record = std::make_shared<UISkillsLearnedData>();
      record->CharacterBase = Data()->CharacterBase;
      if (UIManager* ui = GameEntry::UI()) ui->OpenUI<UISkillsLearned>(UILevel::PopUI, std::move(record));
    });
  if (OpenButton) OpenButton->onClick().AddListener([this] { OnOpenClick(); });

  // Starts at zero width and height so that the tween below can grow it to full size. The z scale
  // stays 1.
  if (TreasureContainer) TreasureContainer->set_localScale(engine::Vec3(0, 0, 1));
  if (HighLight) {
    HighLight->gameObject()->SetActive(true);
    HighLight->set_alpha(0.8f);
  }
  if (TreasureFindText) {
    TreasureFindText->gameObject()->SetActive(true);
    TreasureFindText->set_alpha(0);
  }
  if (OpenButton) {
    OpenButton->gameObject()->SetActive(true);
    OpenButton->transform()->set_localScale(engine::Vec3(0, 0, 1));
  }
  if (TopBar) TopBar->gameObject()->SetActive(false);
  if (BoxOpenEffect) BoxOpenEffect->SetActive(false);
  if (BoxBeginEffect) BoxBeginEffect->SetActive(true);
  if (ParticleEffect) ParticleEffect->gameObject()->SetActive(true);

  // Each tween goes into the class's cache so that OnClose can drop them with one call, even in
  // the middle of the animation.
  if (TreasureFindText) TweenCacheHelper::AsTypeCache<UIAdvTreasure>(engine::DOFade(TreasureFindText, 1.0f, 0.2f));
  if (HighLight) TweenCacheHelper::AsTypeCache<UIAdvTreasure>(engine::DOFade(HighLight, 1.0f, 0.2f));
  if (TreasureContainer) {
    TweenCacheHelper::AsTypeCache<UIAdvTreasure>(engine::DOScale(TreasureContainer, 1.0f, 0.5f));
    engine::RectTransform* chest = TreasureSkeleton ? TreasureSkeleton->transform() : nullptr;
    if (chest) {
      // Insert uses absolute times: the figure rises to 450 in 0 to 0.5 s, tilts from 0.3 to 0.5,
      // falls from 0.5 to 0.8 and straightens from 0.6 to 0.8. The ease on the whole sequence then
      // bends these times. Only the figure hops; its container just grows.
      auto hop = engine::Tweens::Sequence();
      hop.Append(engine::DOLocalMoveY(chest, 450, 0.5f).SetEase(engine::Ease::InQuad))
          .Insert(0.3f, engine::DOLocalRotate(chest, {0, 0, -30}, 0.2f).SetEase(engine::Ease::InQuad))
          .Append(engine::DOLocalMoveY(chest, 0, 0.3f))
          .Insert(0.6f, engine::DOLocalRotate(chest, {0, 0, 0}, 0.2f).SetEase(engine::Ease::OutQuad))
          .SetEase(engine::Ease::OutQuad);
      TweenCacheHelper::AsTypeCache<UIAdvTreasure>(hop);
    }
  }
  if (OpenButton) {
    // Waits 0.2 s, overshoots from 0 to 1.3 in 0.1 s and settles at 1 in another 0.1 s.
    auto pulse = engine::Tweens::Sequence();
    pulse.AppendInterval(0.2f)
        .Append(engine::DOScale(OpenButton->transform(), 1.3f, 0.1f))
        .Append(engine::DOScale(OpenButton->transform(), 1.0f, 0.1f));
    TweenCacheHelper::AsTypeCache<UIAdvTreasure>(pulse);
  }
}

// ------------------------------------------------------------------ opening the chest

void UIAdvTreasure::OnOpenClick() {
  // Further taps are ignored. The flag also unlocks TakeSkill.
  if (opened_) return;
  opened_ = true;
  if (OpenButton) OpenButton->gameObject()->SetActive(false);
  if (TreasureFindText) TreasureFindText->gameObject()->SetActive(false);
  if (TopBar) {
    TopBar->gameObject()->SetActive(true);
    TopBar->set_alpha(0);
  }
  if (TopBarText) TopBarText->set_alpha(0);
  if (SkillButton) SkillButton->gameObject()->SetActive(true);
  // The cards become active here but at zero scale, so they stay unseen until their pop below.
  for (SkillItem* card : skillItems) {
    if (!card) continue;
    card->gameObject()->SetActive(true);
    card->transform()->set_localScale(engine::Vec3(0, 0, 1));
    // The cards rise out of the chest.
    card->transform()->set_anchoredPosition({card->transform()->anchoredPosition().x, -500});
  }
  if (!TreasureContainer) return;
  // The callbacks below run later, when the panel may be gone. Each goes through this weak handle
  // and stops if it yields null.
  engine::Weak<UIAdvTreasure> self(this);
  TweenCacheHelper::AsTypeCache<UIAdvTreasure>(engine::DOLocalMoveY(TreasureContainer, -700, 0.2f).OnComplete([self] {
    UIAdvTreasure* p = self.Get();
    if (!p) return;
    // Runs when the 0.2 s slide ends, not at the tap itself.
    if (const auto& onClick = p->Data()->OnClick) onClick();
    if (p->ParticleEffect) p->ParticleEffect->gameObject()->SetActive(false);
    if (p->BoxOpenEffect) p->BoxOpenEffect->SetActive(true);
    if (p->BoxBeginEffect) p->BoxBeginEffect->SetActive(false);
    if (p->TreasureSkeleton)
      if (auto entry = p->TreasureSkeleton->state().SetAnimation(0, "idle2", false)) {
        // idle2 plays once, and its completion starts the looping idle3 and hides the highlight.
        // The number returned by += is what -= needs to detach the handler, so both are kept in
        // _removeAction for OnClose.
        const int handler = entry->Complete += [self](engine::anim::TrackEntry&) {
          UIAdvTreasure* q = self.Get();
          if (!q) return;
          if (q->TreasureSkeleton) q->TreasureSkeleton->state().SetAnimation(0, "idle3", true);
          if (q->HighLight) q->HighLight->gameObject()->SetActive(false);
        };
        p->_removeAction = [entry, handler] { entry->Complete -= handler; };
      }
    // Timed from the end of the slide: the sound at 1.0 s, the top bar and the cards from 1.2 s.
    auto rise = engine::Tweens::Sequence();
    rise.AppendInterval(1.0f).AppendCallback([] {
      if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound("YX_baoxiang");
    });
    rise.AppendInterval(0.2f).AppendCallback([self] {
      UIAdvTreasure* q = self.Get();
      if (!q) return;
      if (q->TopBar) TweenCacheHelper::AsTypeCache<UIAdvTreasure>(engine::DOFade(q->TopBar, 1.0f, 0.4f));
      if (q->TopBarText) TweenCacheHelper::AsTypeCache<UIAdvTreasure>(engine::DOFade(q->TopBarText, 1.0f, 0.4f));
      for (int i = 0; i < kCards; ++i) {
        SkillItem* card = q->skillItems[static_cast<std::size_t>(i)];
        if (!card) continue;
        engine::RectTransform* rect = card->transform();
        // Waits of 0.2, 0.4 and 0.6 s bring the cards up from left to right. Growing (0.3 s) and
        // settling (0.1 s) together last as long as the 0.4 s rise, so the last card rests 1.0 s
        // after this callback, about 2.4 s after the tap.
        const float wait = static_cast<float>(i + 1) * 0.2f;
        auto pop = engine::Tweens::Sequence();
        pop.AppendInterval(wait)
            .Append(engine::DOScale(rect, 1.2f, 0.3f))
            .Append(engine::DOScale(rect, 1.0f, 0.1f))
            .Insert(wait, engine::DOAnchorPosY(rect, 0, 0.4f));
        TweenCacheHelper::AsTypeCache<UIAdvTreasure>(pop);
      }
    });
    TweenCacheHelper::AsTypeCache<UIAdvTreasure>(rise);
  }));
}

void UIAdvTreasure::TakeSkill(int index) {
  // Also turns away a second tap while the panel is closing, and cards beyond the number of
  // offers.
  if (!opened_ || taken_ || index < 0 || static_cast<std::size_t>(index) >= chooseSkills.size()) return;
  std::shared_ptr<SkillData> skill = chooseSkills[static_cast<std::size_t>(index)];
  if (!skill) return;
  // Both are set before the pick is sent, so a call coming back in cannot take another, and
  // OnClose finds the skill to report.
  taken_ = true;
  _skillData = skill;
  // A held skill offered again is its upgrade.
  SendSkillPick(Data()->CharacterBase, skill, false);
  // The card can be tapped while it is still popping up, so its tweens are stopped first.
  if (SkillItem* card = skillItems[static_cast<std::size_t>(index)]) engine::DOKill(card->transform());
  if (UIManager* ui = GameEntry::UI()) ui->CloseUI(this);
}

void UIAdvTreasure::OnClose() {
  // Goes first so that no pending step of the animation acts on a panel that is being closed.
  TweenCacheHelper::ClearTypeCache<UIAdvTreasure>();
  // Init adds listeners at every opening; without this they would pile up.
  if (OpenButton) OpenButton->onClick().RemoveAllListeners();
  if (SkillButton) SkillButton->onClick().RemoveAllListeners();
  for (SkillItem* card : skillItems)
    if (card) card->ClearButtonClickEvent();
  // Empty unless the chest was opened and its animation started.
  if (_removeAction) _removeAction();
  _removeAction = nullptr;
  // Receives null when the panel closes without a pick, so the caller must allow for that.
  if (const auto& callback = Data()->CallBack) callback(_skillData);
  UIBaseOf::OnClose();
}

}  // namespace Ostrel
