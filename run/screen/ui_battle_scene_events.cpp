// The run screen's side of the fight's reports and of the skill panels: the
// HUD count-ups, the combo and round labels, experience and level-ups, the
// skills the hero gains or raises, and the buttons that open a skill pick.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "battle/hud/ui_skill_icon_item.h"
#include "battle/sim/hp_bar_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_manager.h"
#include "core/widgets/my_text.h"
#include "data/managers/talent_manager.h"
#include "data/skills/skill_data.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/screen/ui_battle_scene.h"
#include "run/skills/ui_choose_skill.h"
#include "run/merchant/merchant_openers.h"

namespace Ostrel {

namespace {

// Marks a value that is down: attack below the hero's BasicAtk in CountUpStat, or the health
// figure once the fraction falls under kLowHp in ShowHp.
constexpr engine::Color kWarning{1, 0.3372549f, 0.16862746f, 1};
constexpr engine::Color kGain{0, 1, 0.078431375f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr float kPulseSeconds = 0.15f;
constexpr float kBlinkSeconds = 0.5f;
constexpr float kBlinkAlpha = 0.25f;
// The _skillRare value that stands for an upgrade. OnGetSkillClick then sends the panel -1 as
// ChooseType with IsAllUpdate set; other values go through as ChooseType unchanged.
constexpr int kUpgradePick = 3;

std::string Num(float v) { return UtilExtension::float2String(v); }

// The skill of a payload: a shared record (what the skill panels send) or null.
std::shared_ptr<SkillData> SkillArg(const EventArgs& args) {
  if (args.empty()) return nullptr;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. It matches the
  // exact type, so a raw SkillData pointer in the payload counts as no skill.
  if (const auto* p = std::any_cast<std::shared_ptr<SkillData>>(&args[0])) return *p;
  return nullptr;
}

// Reads a whole number whichever numeric type the sender packed. Fractions are cut toward zero
// (2.9 gives 2), and a missing entry or one of another type, such as bool, yields the fallback.
int IntArg(const EventArgs& args, std::size_t i, int fallback) {
  if (i >= args.size()) return fallback;
  if (const auto* n = std::any_cast<int>(&args[i])) return *n;
  if (const auto* f = std::any_cast<float>(&args[i])) return static_cast<int>(*f);
  if (const auto* d = std::any_cast<double>(&args[i])) return static_cast<int>(*d);
  return fallback;
}

// The hero announces its stats by AttributeID; an int names one too.
int AttributeArg(const EventArgs& args) {
  // This test has to stand apart, because any_cast does not convert an enum to int and IntArg
  // would answer 0 for an AttributeID.
  if (!args.empty())
    if (const auto* id = std::any_cast<AttributeID>(&args[0])) return static_cast<int>(*id);
  return IntArg(args, 0, 0);
}

// The float counterpart of IntArg, with a fixed fallback of 0. An int entry is accepted too, so a
// sender may pass whole stat values without a cast.
float FloatArg(const EventArgs& args, std::size_t i) {
  if (i >= args.size()) return 0;
  if (const auto* f = std::any_cast<float>(&args[i])) return *f;
  if (const auto* d = std::any_cast<double>(&args[i])) return static_cast<float>(*d);
  if (const auto* n = std::any_cast<int>(&args[i])) return static_cast<float>(*n);
  return 0;
}

// An AddBattleExp of experience handed back (a second entry false) has had its bonus.
bool HandedBack(const EventArgs& args) {
  // An amount sent alone is fresh experience. Only an explicit bool false withholds the bonus; a
  // second entry of another type leaves flag null and the bonus is still added.
  if (args.size() < 2) return false;
  const auto* flag = std::any_cast<bool>(&args[1]);
  return flag && !*flag;
}

// The stat label's holder pulses once (up and back) on each change.
void Pulse(MyText* text, float to) {
  if (!text) return;
  engine::RectTransform* holder = text->transform()->parent();
  if (!holder) holder = text->transform();
  // The running pulse is dropped and the scale put back to one before a new one starts. Otherwise
  // quick changes would start from a half-swollen scale, and the yoyo would return to that size
  // instead of the normal one.
  engine::DOKill(holder);
  holder->set_localScale(engine::Vec3::One());
  engine::DOScale(holder, to, kPulseSeconds).SetEase(engine::Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace

// Without a hero the need of level 1 is used, so callers get a number in either case.
int UIBattleScene::NeedExp() const { return NeedExp(Player ? Player->Level : 1); }

// The two bonuses add up and do not compound. With amount 30, expUpPercent 25 and rate 0.5 the
// bonus is 7.5 + 15 = 22.5, cut to 22, and the result is 52.
int UIBattleScene::ExpWithBonus(int amount, int expUpPercent, float rate) {
  // The percent product is whole; the sum is taken in single precision, truncated toward zero.
  const float bonus = static_cast<float>(amount * expUpPercent) / 100.0f + rate * static_cast<float>(amount);
  return amount + static_cast<int>(bonus);
}

// Both AddBattleExp and the win card take their figure from here, so the card shows the amount
// credited. A missing hero or talent manager simply contributes no bonus.
int UIBattleScene::BattleExpGain(int amount) const {
  const TalentManager* talents = GameEntry::Talent();
  const float rate = Player ? Player->GetCurAttributeValue(AttributeID::局内经验获取效率) : 0.0f;
  return ExpWithBonus(amount, talents ? talents->ExpUp() : 0, rate);
}

// True means the event belongs to this method, even if its payload was unusable and nothing
// happened. False leaves the event to the caller.
bool UIBattleScene::DoFightEvent(int eventID, const EventArgs& args) {
  switch (static_cast<EventID>(eventID)) {
    case EventID::ChangeAttribute: CountUpStat(AttributeArg(args), FloatArg(args, 1), FloatArg(args, 2)); return true;
    case EventID::HitCountUp: ShowCombo(args); return true;
    // A report without a round number redraws the label with the round already held.
    case EventID::NextDay: ShowRound(IntArg(args, 0, _round)); return true;
    case EventID::AddBattleExp:
      // A second entry false: experience handed back, which has had its bonus.
      AddBattleExp(IntArg(args, 0, 0), !HandedBack(args));
      return true;
    case EventID::GetNewSkill: {
      std::shared_ptr<SkillData> skill = SkillArg(args);
      // An empty skill is never handed to the hero.
      if (!skill || !Player) return true;
      // The payload's length picks the presentation: a skill sent alone is granted with a card,
      // while one with further entries is granted silently. Both ways end in the same OnGet call,
      // so the skill is granted once.
      if (args.size() == 1) ShowGetSkillInfo(skill);
      else Player->OnGet(skill, false);
      return true;
    }
    case EventID::SkillLevelUp:
      if (std::shared_ptr<SkillData> skill = SkillArg(args)) ShowSkillLevelUpInfo(skill);
      return true;
    case EventID::AddSkillIcon2UI:
      if (std::shared_ptr<SkillData> skill = SkillArg(args)) AddSkillIcon(skill);
      return true;
    default: return false;
  }
}

// ------------------------------------------------------------------ HUD count-ups

void UIBattleScene::CountUpStat(int attribute, float from, float to) {
  // Each labelled stat follows the same steps: stop its old count, pulse the label, run a number
  // from the old value to the new one, then write the hero's live value. Health, attack and
  // defence have separate tweens, so one can restart without cutting off the others.
  if (!Player) return;
  switch (static_cast<AttributeID>(attribute)) {
    case AttributeID::生命: {
      _hpTweeener.Kill();
      Pulse(txtCurHp, 1.2f);
      // The counter lives on the heap because the getter and setter both outlive this call and
      // must see the same number. The setter stores each step so that the getter can report it.
      auto shown = std::make_shared<float>(from);
      _hpTweeener = engine::Tweens::To(
                        this, [shown] { return *shown; },
                        [this, shown](float v) {
                          *shown = v;
                          ShowHp(v, false);
                        },
                        to, kCountUpSeconds)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([this] { ShowHp(0, true); });
      break;
    }
    case AttributeID::攻击力: {
      _atkTweener.Kill();
      Pulse(txtAtk, 1.2f);
      // The colour compares the live attack with BasicAtk, not from with to. With a BasicAtk of
      // 100, a rise from 80 to 90 still shows the warning colour, and exactly 100 shows the gain
      // colour.
      if (txtAtk) txtAtk->set_color(Player->CurAtk() >= Player->BasicAtk ? kGain : kWarning);
      auto shown = std::make_shared<float>(from);
      _atkTweener = engine::Tweens::To(
                        this, [shown] { return *shown; },
                        [this, shown](float v) {
                          *shown = v;
                          if (txtAtk) txtAtk->set_text(Num(v));
                        },
                        to, kCountUpSeconds)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([this] {
                          if (!txtAtk || !Player) return;
                          // The last text comes from the hero and not from the tween's end value,
                          // so the label settles on the attack that holds at that moment.
                          txtAtk->set_text(Num(Player->CurAtk()));
                          // Stays marked while a fight runs with an attack other than its starting one.
                          if (!(Player->IsInBattle && Player->CurAtk() != Player->BattleAtk)) txtAtk->set_color(kWhite);
                        });
      break;
    }
    case AttributeID::防御: {
      _defTweener.Kill();
      Pulse(txtDef, 1.2f);
      auto shown = std::make_shared<float>(from);
      _defTweener = engine::Tweens::To(
                        this, [shown] { return *shown; },
                        [this, shown](float v) {
                          *shown = v;
                          if (txtDef) txtDef->set_text(Num(v));
                        },
                        to, kCountUpSeconds)
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([this] {
                          if (txtDef && Player) txtDef->set_text(Num(Player->CurDef()));
                        });
      break;
    }
    default: break;  // the other attributes have no label
  }
}

void UIBattleScene::ShowHp(float shown, bool final) {
  HpBarBase* hp = Player ? Player->HpComponent : nullptr;
  // Fractions below divide by MaxHp, so a bar that has no maximum yet is left undrawn.
  if (!hp || hp->MaxHp <= 0) return;
  const std::string max = "/" + Num(hp->MaxHp);
  // Frames of a running count only move the text, percentage and fill. Colour and blinking wait
  // for the final call, which ignores shown and reads the hero instead. The percentage here rounds
  // to nearest: 151 of 500 shows 30% while counting and 31% when settled.
  if (!final) {
    if (txtCurHp) txtCurHp->set_text(Num(shown) + max);
    if (txtCurHp_PCT) txtCurHp_PCT->set_text(fmt::format("{:.0f}%", shown / hp->MaxHp * 100));
    if (imgHp) imgHp->set_fillAmount(shown / hp->MaxHp);
    return;
  }
  const float fraction = Player->HP_PCT();
  if (txtCurHp) txtCurHp->set_text(Num(hp->CurHp) + max);
  if (txtCurHp_PCT) {
    // Rounded up, but not for the float noise of a whole percent (150 of 500 is 30 %, not 31 %).
    txtCurHp_PCT->set_text(fmt::format("{:.0f}%", std::ceil(fraction * 100 - 1e-3f)));
    // The low-health blink loops without end, so it has to be killed here. It may stop at any
    // alpha down to kBlinkAlpha, hence the reset to full opacity before deciding whether to blink
    // again.
    _hpPctBlink.Kill();
    engine::DOKill(txtCurHp_PCT);
    engine::Color c = txtCurHp_PCT->color();
    c.a = 1;
    txtCurHp_PCT->set_color(c);
  }
  if (imgHp) imgHp->set_fillAmount(fraction);
  // The comparison is strict: a fraction equal to kLowHp keeps the white text and does not blink.
  const bool low = fraction < kLowHp;
  if (txtCurHp) txtCurHp->set_color(low ? kWarning : kWhite);
  if (low && txtCurHp_PCT)
    _hpPctBlink = engine::DOFade(txtCurHp_PCT, kBlinkAlpha, kBlinkSeconds)
                      .SetEase(engine::Ease::InOutQuad)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void UIBattleScene::ShowCombo(const EventArgs& args) {
  if (!txtCombo) return;
  engine::DOKill(txtCombo->transform());
  txtCombo->transform()->set_localScale(engine::Vec3::One());
  _comboTween = engine::DOScale(txtCombo->transform(), 1.5f, kPulseSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(2, engine::LoopType::Yoyo);
  std::string text;
  if (!args.empty()) {
    // A string is shown as it stands and a number goes through IntArg. An empty payload leaves
    // text empty, which clears the label.
    if (const auto* s = std::any_cast<std::string>(&args[0])) text = *s;
    else text = std::to_string(IntArg(args, 0, 0));
  }
  txtCombo->set_text(text);
}

void UIBattleScene::ShowRound(int round) {
  // Kept even when there is no label, since RecordChapterWin later judges the round star by this
  // value.
  _round = round;
  if (txtRound)
    txtRound->set_text(UtilExtension::AsLocalization("回合") + " " + std::to_string(round) + "/" +
                       std::to_string(kMaxRound));
}

// ------------------------------------------------------------------ experience

void UIBattleScene::AddBattleExp(int amount, bool bonus) {
  if (!Player) return;
  // A fill that was running goes, and the level-up waiting for its end with it.
  _expTweeener.Kill();
  // Exp keeps the full total until LevelUp clears it. A level-up whose fill was killed above is
  // therefore not lost: the sum still reaches the need, and this call schedules it again.
  Player->Exp += bonus ? BattleExpGain(amount) : amount;
  SaveBattleData(false);
  const int need = NeedExp();
  if (!imgExp) {
    // With no bar to fill there is no tween end to wait for, so the level-up happens at once.
    if (Player->Exp >= need) LevelUp();
    return;
  }
  const bool levelUp = Player->Exp >= need;
  // The bar stops at full and the surplus is dealt with in LevelUp. With a need of 40, Exp 30 aims
  // at 0.75 and Exp 50 aims at 1. The duration follows the distance, so the bar moves at one speed
  // whatever the gain.
  const float target = levelUp ? 1.0f : static_cast<float>(Player->Exp) / static_cast<float>(need);
  const float seconds = std::abs(target - imgExp->fillAmount()) / kExpFillSpeed;
  _expTweeener = engine::DOFillAmount(imgExp, target, seconds).SetEase(engine::Ease::Linear);
  if (levelUp) _expTweeener.OnComplete([this] { LevelUp(); });
}

void UIBattleScene::LevelUp() {
  if (!Player || _ended) return;
  if (const TalentManager* talents = GameEntry::Talent())
    Player->RecoveryHpByMaxHp(static_cast<float>(talents->RecoveryHpWhenLevelUp()));
  // The finished level is noted before the increment because the surplus is measured against its
  // need. With Exp 50 and a need of 40, carry is 10; the new level's need would give a wrong
  // figure.
  const int completed = Player->Level;
  Player->Level += 1;
  if (txtLv) txtLv->set_text("Lv." + std::to_string(Player->Level));
  if (imgExp) imgExp->set_fillAmount(0);
  const int carry = Player->Exp - NeedExp(completed);
  // The surplus leaves the hero and travels in the choice panel's record as Exp, so it is not
  // counted in both places.
  Player->Exp = 0;
  // The callback is handed to a card and may run after this screen is gone, so it holds a weak
  // handle and checks it before use.
  engine::Weak<UIBattleScene> self(this);
  auto openChoice = [self, carry] {
    UIBattleScene* scene = self.Get();
    if (!scene || scene->_ended || !scene->Player) return;
    auto record = std::make_shared<UIChooseSkillData>();
    record->CharacterBase = scene->Player;
    record->Exp = carry;
    GameEntry::UI()->OpenUI<UIChooseSkill>(UILevel::PopUI, record);
  };
  // The card gets the choice as its callback. If no card can be made the choice opens directly, so
  // the player does not miss the pick.
  if (UILevelEventInfo* card = CreateEventInfo(openChoice)) card->ShowLevelUpInfo(Player->Level);
  else openChoice();
  SaveBattleData(false);
}

// ------------------------------------------------------------------ skills

void UIBattleScene::ShowGetSkillInfo(const std::shared_ptr<SkillData>& skill) {
  if (!Player || !skill) return;
  Player->OnGet(skill, false);
  ShowSkillCard(*skill);
}

void UIBattleScene::ShowSkillLevelUpInfo(const std::shared_ptr<SkillData>& skill) {
  if (!Player || !skill) return;
  // The raise precedes the save, so the save is made with the new skill level in place.
  Player->OnSkillLevelUp(skill->ID);
  SaveBattleData(false);
  ShowSkillCard(*skill);
}

void UIBattleScene::ShowSkillCard(const SkillData& skill) {
  // Button handlers refuse clicks while this is false. The card's callback lifts the lock, and so
  // does the branch without a card; dropping that branch would leave the screen unresponsive.
  m_HandleAble = false;
  engine::Weak<UIBattleScene> self(this);
  auto unlock = [self] {
    if (UIBattleScene* s = self.Get()) s->m_HandleAble = true;
  };
  if (UILevelEventInfo* card = CreateEventInfo(unlock)) card->ShowGetSkillInfo(skill);
  else unlock();
}

void UIBattleScene::AddSkillIcon(const std::shared_ptr<SkillData>& skill) {
  PoolManager* pool = GameEntry::Pool();
  auto* icon = pool && SkillContect ? pool->CreateObj<UISkillIconItem>(SkillContect->transform()) : nullptr;
  if (icon) {
    icon->Init(skill);
    _skillItems.push_back(icon);
  }
  // The hero's skills changed, whether or not an icon could be shown.
  SaveBattleData(false);
}

void UIBattleScene::OnGetSkillClick() {
  if (!m_HandleAble || _ended || !GetSkill) return;
  const bool upgrade = _skillRare == kUpgradePick;
  if (upgrade) _skillRare = -1;
  engine::Weak<UIBattleScene> self(this);
  // Copied for the click callback, which then does not depend on what _skillRare holds when it
  // runs.
  const int rare = _skillRare;
  if (!GetSkill->Click([self, rare, upgrade] {
        UIBattleScene* scene = self.Get();
        if (!scene || scene->_ended) return;
        auto record = std::make_shared<UIChooseSkillData>();
        record->CharacterBase = scene->Player;
        record->ChooseType = rare;
        record->IsAllUpdate = upgrade;
        // Closing the panel hides this button and brings back the next-day button. The handle is
        // looked up again here because the panel may outlive the screen.
        record->onClose = [self] {
          if (UIBattleScene* s = self.Get()) s->ReturnFromSkillPick(s->GetSkill);
        };
        GameEntry::UI()->OpenUI<UIChooseSkill>(UILevel::PopUI, record);
      }))
    return;
  // Reached only when the button accepted the click. A refused click returns above with input
  // still open; an accepted one stays locked until ReturnFromSkillPick.
  m_HandleAble = false;
}

void UIBattleScene::OnGetMultipleSkillClick() {
  if (!m_HandleAble || _ended || !GetMultipleSkill) return;
  engine::Weak<UIBattleScene> self(this);
  if (!GetMultipleSkill->Click([self] {
        UIBattleScene* scene = self.Get();
        if (!scene || scene->_ended) return;
        // Shared by both outcomes, the panel closing or failing to open, so the lock taken below
        // is released through ReturnFromSkillPick either way.
        auto back = [self] {
          if (UIBattleScene* s = self.Get()) s->ReturnFromSkillPick(s->GetMultipleSkill);
        };
        // Should the five-pick panel not open, the button leads straight on.
        if (!Merchant::OpenTreeHouseChoice(scene->Player, back)) back();
      }))
    return;
  m_HandleAble = false;
}

void UIBattleScene::ReturnFromSkillPick(EventButton* button) {
  // Common way back from both skill buttons. After the end of a run nothing is shown or unlocked,
  // which keeps the settlement undisturbed.
  if (_ended) return;
  if (button) button->Hide(0);
  if (NextDay) {
    engine::Weak<UIBattleScene> self(this);
    NextDay->Show(0.3f, [self] {
      UIBattleScene* s = self.Get();
      if (!s) return;
      // Tips, walking and input resume only once the next-day button has appeared. Without that
      // button the branch below walks on and unlocks immediately.
      s->RestartTips();
      s->DoMove(250);
      s->m_HandleAble = true;
    });
  } else {
    DoMove(250);
    m_HandleAble = true;
  }
}

}  // namespace Ostrel
