// The run screen's adventure days: the start of an encounter, the hero's
// arrival at it and what each of its choices does.
#include <algorithm>
#include <utility>

#include "battle/sim/monster_base.h"
#include "battle/sim/player_in_battle.h"
#include "core/audio/audio_manager.h"
#include "core/format/util_extension.h"
#include "core/kernel/game_entry.h"
#include "core/pool/pool_manager.h"
#include "core/ui/ui_manager.h"
#include "core/sdk/ads_manager.h"
#include "core/sdk/sdk_manager.h"
#include "core/localization/localization_text.h"
#include "core/widgets/my_text.h"
#include "data/data_manager.h"
#include "data/managers/level_manager.h"
#include "data/managers/talent_manager.h"
#include "data/skills/skill_data.h"
#include "data/tables/level_tables.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/tween/tween_transform.h"
#include "engine/tween/tween_widgets.h"
#include "run/events/adventure_actors.h"
#include "run/events/battle_actors.h"
#include "run/events/event_button.h"
#include "run/events/ui_level_event_info.h"
#include "run/merchant/merchant_openers.h"
#include "run/merchant/ui_adv_wheel.h"
#include "run/minigames/ui_adv_angel.h"
#include "run/minigames/ui_adv_demon.h"
#include "run/run_ui_helpers.h"
#include "run/screen/ui_battle_scene.h"

namespace Ostrel {

namespace {

using run_ui::Localized;

// The text with its "XX" replaced by value.
std::string WithValueText(std::string text, std::string_view value) {
  // Replaces the first "XX" and leaves the rest alone; a text without the placeholder comes back
  // unchanged, so a translation that lacks it simply shows no figure.
  if (auto at = text.find("XX"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Looks the key up first and fills the placeholder afterwards, so the "XX" has to be in the
// localized text and not in the key.
std::string WithValue(std::string_view key, std::string_view value) { return WithValueText(Localized(key), value); }

void PlayEventSound() {
  if (AudioManager* audio = GameEntry::Audio()) audio->PlaySound(UIAdventureEventBase::kEventSound);
}

// Change lines as the message card shows them (the reward rows' icons and names).
std::vector<std::shared_ptr<RewardData>> Lines(std::initializer_list<std::pair<RewardID, int>> lines) {
  // Amounts carry their sign: a cost is passed as a negative number, as in the elf's -7. The four
  // hero attributes named below go through the card's own row builders, while other ids become a
  // plain RewardData.
  std::vector<std::shared_ptr<RewardData>> out;
  out.reserve(lines.size());
  for (const auto& [id, amount] : lines) {
    switch (id) {
      case RewardID::生命值: out.push_back(UILevelEventInfo::HpReward(amount)); break;
      case RewardID::生命值恢复: out.push_back(UILevelEventInfo::RecoveryHpReward(amount)); break;
      case RewardID::攻击力: out.push_back(UILevelEventInfo::AtkReward(amount)); break;
      case RewardID::防御力: out.push_back(UILevelEventInfo::DefReward(amount)); break;
      default: out.push_back(std::make_shared<RewardData>(id, amount)); break;
    }
  }
  return out;
}

// These amounts are what the choices apply. The captions in DoAdventureEvent spell the same
// figures as literals ("30%", "15%", "5%", "7%"), so a change here needs the matching caption
// changed too, or the button promises something else.
constexpr int kWizardHeal = 30;
constexpr int kWizardAtk = 15;
constexpr int kDuelHelpCost = 5;
constexpr int kDuelLeftWinAtk = 15;
constexpr int kElfCost = 7;
constexpr int kTarotCost = 3;
constexpr int kDoorGain = 7;
constexpr int kDoorHeal = 10;
constexpr int kSwordCost = 20;
constexpr int kSwordAtk = 15;
constexpr int kOldManHeal = 30;
// After the wheel's skill the next-day button waits for the prize panel to go.
constexpr float kWheelSkillReturnSeconds = 0.55f;
constexpr int kFullHeal = 100;
// Used for the free rest when there is no talent manager to ask for the percentage.
constexpr int kDefaultCampHeal = 20;
constexpr float kAmbushHardness = 0.25f;
constexpr float kEncounterStep = 400;

}  // namespace

template <class T>
T* UIBattleScene::CurEventAs() const {
  // Gives null both when there is no current actor and when it is of another type, so callers test
  // the result and normally let the day go on without the actor's texts.
  return dynamic_cast<T*>(_curAdventureEvent);
}

// ------------------------------------------------------------------ helpers

DailyData* UIBattleScene::AdventureDayRecord() {
  if (!CurLevelData) return nullptr;
  // The day has been counted by the time a choice leads to a fight, so the record that
  // DoAdventureEvent read at CurDay - 1 now lies one further back. With CurDay 5 at the start the
  // record is Days[4]; once CurDay is 6, 6 - 2 gives Days[4] again.
  const int index = CurDay - 2;
  if (index < 0 || index >= static_cast<int>(CurLevelData->Days.size())) return nullptr;
  return &CurLevelData->Days[static_cast<std::size_t>(index)];
}

// A missing panel counts as not shown, so a choice that belongs to it is ignored.
bool UIBattleScene::ChoiceShown(const engine::GameObject* panel) { return panel && panel->activeSelf(); }

// Puts the panel at its hidden height, slides it up in 0.3 seconds and frees input when the slide
// is over. The choice handlers refuse to act before that, so a press during the slide does
// nothing.
void UIBattleScene::SlideInChoice(engine::GameObject* panel) {
  if (!panel) {
    // With no panel there is no slide to wait for, so input is freed here; otherwise it would stay
    // locked.
    m_HandleAble = true;
    return;
  }
  auto* rect = panel->transform();
  panel->SetActive(true);
  // An earlier slide has to be dropped before the position is set, or the two would pull the panel
  // to different heights.
  engine::DOKill(rect);
  rect->set_anchoredPosition({rect->anchoredPosition().x, kChoiceHiddenY});
  engine::DOAnchorPosY(rect, kChoiceShownY, 0.3f).SetEase(engine::Ease::OutQuad).OnComplete([this] {
    m_HandleAble = true;
  });
}

// Parks the panel at the hidden height as well as switching it off. The running slide is killed
// first, since it would go on moving a panel that is meant to be down.
void UIBattleScene::HideChoice(engine::GameObject* panel) {
  if (!panel) return;
  auto* rect = panel->transform();
  engine::DOKill(rect);
  rect->set_anchoredPosition({rect->anchoredPosition().x, kChoiceHiddenY});
  panel->SetActive(false);
}

// The usual end of an encounter: the next-day button appears after the delay, then DoMove(250)
// runs and input is freed. Choice handlers lock m_HandleAble and rely on this step, or on one of
// the other button steps, to release it.
void UIBattleScene::AdventureReturnStep(float delay) {
  if (!NextDay) return;
  NextDay->Show(delay, [this] {
    DoMove(250);
    m_HandleAble = true;
  });
}

// The variant for the duel: no delay, and the tips restart in place of the DoMove(250) that
// AdventureReturnStep makes.
void UIBattleScene::ShowNextDayAtOnce() {
  if (!NextDay) return;
  NextDay->Show(0, [this] {
    RestartTips();
    m_HandleAble = true;
  });
}

// Ends an encounter that pays with a skill, in place of the next-day button. The choices that lead
// here set _skillRare beforehand, so a new caller has to do the same or the value of an earlier
// encounter stays in force.
void UIBattleScene::ShowGetSkillButton(float delay) {
  if (!GetSkill) return;
  GetSkill->Show(delay, [this] { m_HandleAble = true; });
}

// Shows text alone and changes nothing on the hero. The callback is handed to the card, so a step
// placed there waits for the card, while a step written after this call starts at once.
void UIBattleScene::ShowAdventureCard(const std::string& msg, std::function<void()> callback) {
  if (UILevelEventInfo* card = CreateEventInfo(std::move(callback))) card->JustShowMsgInfo(msg);
}

void UIBattleScene::ShowChangeCard(const std::string& msg, std::vector<std::shared_ptr<RewardData>> lines,
                                   std::function<void()> callback) {
  // The card shows each line and applies it to the hero.
  if (UILevelEventInfo* card = CreateEventInfo(std::move(callback)))
    card->ShowChangeAttributeInfo(msg, std::move(lines));
}

std::pair<float, float> UIBattleScene::RoamingHardness() const {
  if (!CurLevelData || CurLevelData->Days.empty()) return {1, 1};
  const float n = static_cast<float>(CurLevelData->Days.size());
  const float d = static_cast<float>(CurDay);
  const float H = CurLevelData->HpHardness, A = CurLevelData->AtkHardness;
  return {H + H * (d / n * 0.5f), A + A * (d / (2 * n) * 0.5f)};
}

void UIBattleScene::StopFighters() {
  auto stop = [](CharacterBase* fighter) {
    if (!fighter) return;
    fighter->ResetData();
    fighter->StopAction();
  };
  stop(Player);
  // Walks the whole actor list and not just the current one, so monsters of a host that is no
  // longer the current event are stopped as well.
  for (UIAdventureEventBase* actor : _adventureEvens)
    if (auto* host = dynamic_cast<UIMonsterHostBase*>(actor))
      for (MonsterBase* monster : host->Monsters) stop(monster);
}

// ------------------------------------------------------------------ start

void UIBattleScene::DoAdventureEvent(int /*day*/) {
  // The day is counted further down; until then it is the one at CurDay - 1.
  DailyData* record = CurLevelData && CurDay >= 1 && CurDay <= static_cast<int>(CurLevelData->Days.size())
                          ? &CurLevelData->Days[static_cast<std::size_t>(CurDay - 1)]
                          : nullptr;
  // A missing record, a record without event data and an id that does not parse all end up as
  // None, which creates no actor below.
  const AdventureEventID id = record && record->AdventureEventData
                                  ? ParseId<AdventureEventID>(record->AdventureEventData->ID)
                                        .value_or(AdventureEventID::None)
                                  : AdventureEventID::None;
  // These captions have to be filled before the panels slide in. The elf's two are also read back
  // later: ElfChoice puts the text of the chosen button into the blessing.
  switch (id) {
    case AdventureEventID::女巫:
      if (txtRecoveryHp_Wizard) txtRecoveryHp_Wizard->set_text(WithValue("恢复x生命", "30%"));
      if (txtAtk_Wizard) txtAtk_Wizard->set_text(WithValue("攻击+x", "15%"));
      break;
    case AdventureEventID::决战擂台:
      if (txtReduceMaxHp_Duel) txtReduceMaxHp_Duel->set_text(WithValue("生命-x", "5%"));
      break;
    case AdventureEventID::小仙灵:
      if (txtReduceMaxHp_Elf) txtReduceMaxHp_Elf->set_text(WithValue("生命-x", "7%"));
      if (txtReduceAtk_Elf) txtReduceAtk_Elf->set_text(WithValue("攻击-x", "7%"));
      break;
    case AdventureEventID::智慧老者:
      if (txtReduceMaxHpByOldMan) txtReduceMaxHpByOldMan->set_text(WithValue("恢复x生命", "30%"));
      break;
    default: break;
  }

  PoolManager* pool = GameEntry::Pool();
  UIAdventureEventBase* actor = nullptr;
  // Several ids share an actor class: the four resting places all use UICampEvent and the two
  // travelers use UISaveTravelerEvent. Such an actor is told further down which id it stands for.
  switch (id) {
    case AdventureEventID::天使: actor = pool->CreateObj<UIAngelEvent>(UIAngelEvent::Name, BgForwordMove); break;
    case AdventureEventID::契约签订: actor = pool->CreateObj<UIDevilEvent>(UIDevilEvent::Name, BgForwordMove); break;
    case AdventureEventID::女巫: actor = pool->CreateObj<UIWizardEvent>(UIWizardEvent::Name, BgForwordMove); break;
    case AdventureEventID::决战擂台: actor = pool->CreateObj<UIDuelEvent>(UIDuelEvent::Name, BgForwordMove); break;
    case AdventureEventID::幸运转盘:
      actor = pool->CreateObj<UIMerchantEvent>(UIMerchantEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::小仙灵: actor = pool->CreateObj<UIElfEvent>(UIElfEvent::Name, BgForwordMove); break;
    case AdventureEventID::怪物游荡:
      actor = pool->CreateObj<UIMonsterEvent>(UIMonsterEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::营地:
    case AdventureEventID::河蚌:
    case AdventureEventID::绿洲:
    case AdventureEventID::冰屋: actor = pool->CreateObj<UICampEvent>(UICampEvent::Name, BgForwordMove); break;
    case AdventureEventID::占卜塔罗牌:
      actor = pool->CreateObj<UITarotCardsEvent>(UITarotCardsEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::冒险之门:
      actor = pool->CreateObj<UIAdventureEvent>(UIAdventureEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::石中剑:
      actor = pool->CreateObj<UIExcaliburEvent>(UIExcaliburEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::智慧老者: actor = pool->CreateObj<UIOldManEvent>(UIOldManEvent::Name, BgForwordMove); break;
    case AdventureEventID::云游商人:
      actor = pool->CreateObj<UIRedBirdEvent>(UIRedBirdEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::恶魔竞技场:
      actor = pool->CreateObj<UIGreenDevilEvent>(UIGreenDevilEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::树屋:
      actor = pool->CreateObj<UIMultipleSkillEvent>(UIMultipleSkillEvent::Name, BgForwordMove);
      break;
    case AdventureEventID::史蒂夫:
    case AdventureEventID::阿瑞斯:
      actor = pool->CreateObj<UISaveTravelerEvent>(UISaveTravelerEvent::Name, BgForwordMove);
      break;
    default:
      // The event rows hold only 1..20; anything else meets nobody and the day goes on.
      engine::log::Errorf("未知的奇遇事件:{}",
                          record && record->AdventureEventData ? record->AdventureEventData->ID : "");
      break;
  }

  // The opening text is picked by the actor's type because the actors share no common key field:
  // some hold a list that GetMsg turns into a text, others a single key for Localized. With no
  // actor the text stays empty.
  std::string start;
  if (auto* a = dynamic_cast<UIAngelEvent*>(actor)) start = GetMsg(a->StartKeys);
  else if (auto* d = dynamic_cast<UIDevilEvent*>(actor)) start = GetMsg(d->StartKeys);
  else if (auto* w = dynamic_cast<UIWizardEvent*>(actor)) start = GetMsg(w->StartKeys);
  else if (auto* duel = dynamic_cast<UIDuelEvent*>(actor)) start = GetMsg(duel->StartKeys);
  else if (auto* m = dynamic_cast<UIMerchantEvent*>(actor)) start = GetMsg(m->StartKeys);
  else if (auto* e = dynamic_cast<UIElfEvent*>(actor)) start = GetMsg(e->StartKeys);
  else if (auto* roam = dynamic_cast<UIMonsterEvent*>(actor)) start = GetMsg(roam->StartKeys);
  else if (auto* camp = dynamic_cast<UICampEvent*>(actor)) {
    // One actor serves four ids, so it has to learn which one it is before it is asked for its
    // start text.
    camp->Init(id);
    start = camp->GetStartKey();
  } else if (auto* chance = dynamic_cast<UIChanceEventBase*>(actor)) start = Localized(chance->StartKey);
  else if (auto* sword = dynamic_cast<UIExcaliburEvent*>(actor)) start = Localized(sword->StartKey);
  else if (auto* old = dynamic_cast<UIOldManEvent*>(actor)) start = Localized(old->StartKey);
  else if (auto* bird = dynamic_cast<UIRedBirdEvent*>(actor)) start = Localized(bird->StartKey);
  else if (auto* green = dynamic_cast<UIGreenDevilEvent*>(actor)) start = Localized(green->StartKey);
  else if (auto* tree = dynamic_cast<UIMultipleSkillEvent*>(actor)) start = Localized(tree->StartKey);
  else if (auto* captive = dynamic_cast<UISaveTravelerEvent*>(actor)) {
    // The two travelers share one list of start keys, the first entry for 史蒂夫 and the second for
    // 阿瑞斯. A shorter list leaves the text empty and is not read past its end.
    const std::size_t at = id == AdventureEventID::史蒂夫 ? 0 : 1;
    if (at < captive->StartKeys.size()) start = Localized(captive->StartKeys[at]);
  }

  // The actor must be registered before the hero arrives, because OnAdventureArrived and the
  // choice handlers find it through CurEventAs and not through a parameter.
  if (actor) SetCurEvent(actor);
  ShowMsgCard(start);
  if (NextDay) NextDay->Hide(0.3f);
  if (auto* captive = dynamic_cast<UISaveTravelerEvent*>(actor)) {
    const bool steve = id == AdventureEventID::史蒂夫;
    DataManager* tables = GameEntry::Data();
    // The traveler's skeleton name and data row are set before Init runs on the actor further
    // down. The row is null when there is no data manager.
    captive->SetData(steve ? "SP_steve" : "SP_ares",
                     tables ? tables->GetTravelerData(steve ? TravelerID::史蒂夫 : TravelerID::阿瑞斯) : nullptr);
  }
  StopTips();
  if (actor) actor->Init(this);
  // The save is made before the hero arrives, so no choice of this encounter and no result of one
  // is part of it.
  SaveBattleData(true);
  if (actor) {
    // The figures of an encounter stand a step ahead of the hero, where a
    // fight's monsters stand (those are placed by the actor itself).
    engine::Vec3 at = EncounterPosition();
    if (!dynamic_cast<UIMonsterHostBase*>(actor)) at.x += kEncounterStep;
    actor->transform()->set_localPosition(at);
  }

  // Roaming monsters are met without the run: the panel comes up after 0.3 seconds, and the hero
  // runs only if DoFightByMonster is chosen. This id therefore does not pass through
  // OnAdventureArrived.
  if (id == AdventureEventID::怪物游荡) {
    UtilExtension::Delay2Do(this, 0.3f, [this] { SlideInChoice(Monster); });
    return;
  }
  engine::Tween dash = DoRun("idle");
  // A tween that is not active would not report its completion, so in that case the arrival is
  // called directly; otherwise the encounter would stop here with input locked.
  if (dash.IsActive()) dash.OnComplete([this, id] { OnAdventureArrived(id); });
  else OnAdventureArrived(id);
}

void UIBattleScene::OnAdventureArrived(AdventureEventID id) {
  // The run can end while the hero is still on the way, for instance through GiveUp, and then no
  // panel may open over the settlement.
  if (_ended) return;
  // The panel is brought in by the card's callback, so the text comes first and input stays locked
  // until SlideInChoice has finished.
  auto cardThenPanel = [this](const std::string& msg, engine::GameObject* panel) {
    ShowAdventureCard(msg, [this, panel] { SlideInChoice(panel); });
  };
  switch (id) {
    case AdventureEventID::天使:
      if (NextDay) NextDay->Reset();
      // The actor's animation comes first and opens the pop-up when it reports back. Without an
      // actor the pop-up opens at once, so the encounter is not lost.
      if (auto* angel = CurEventAs<UIAngelEvent>()) angel->End([this] { OpenAngelPanel(); });
      else OpenAngelPanel();
      break;
    case AdventureEventID::契约签订:
      if (NextDay) NextDay->Reset();
      if (auto* devil = CurEventAs<UIDevilEvent>()) devil->OnReach([this] { OpenDemonPanel(); });
      else OpenDemonPanel();
      break;
    case AdventureEventID::女巫:
      if (auto* wizard = CurEventAs<UIWizardEvent>()) {
        cardThenPanel(GetMsg(wizard->OnReachKeys), Wizard);
        wizard->OnReach();
      }
      break;
    case AdventureEventID::决战擂台:
      if (auto* duel = CurEventAs<UIDuelEvent>()) cardThenPanel(GetMsg(duel->OnReachKeys), Duel_Step1);
      break;
    // No card and no choice panel here: the machine opens directly and DoMerchantEvent closes the
    // encounter.
    case AdventureEventID::幸运转盘: OpenSlotMachinePanel(); break;
    case AdventureEventID::小仙灵:
      if (auto* elf = CurEventAs<UIElfEvent>()) cardThenPanel(GetMsg(elf->OnReachKeys), Elf);
      break;
    case AdventureEventID::营地:
    case AdventureEventID::河蚌:
    case AdventureEventID::绿洲:
    case AdventureEventID::冰屋:
      if (auto* camp = CurEventAs<UICampEvent>()) cardThenPanel(camp->GetReachKey(), Camp);
      break;
    case AdventureEventID::占卜塔罗牌:
      PlayEventSound();
      // Both labels are rewritten by DoSelectByTarotCard after a miss, so they are put back to the
      // first try on arrival. The 25% is a literal, while later tries read their odds from the
      // actor's Probability list, whose first entry should agree with it.
      if (txtTarotCardKey) txtTarotCardKey->ChangeKey("占卜塔罗牌6");
      if (txtTarotCardPro) txtTarotCardPro->set_text("25%:" + Localized("占卜塔罗牌8"));
      if (auto* tarot = CurEventAs<UITarotCardsEvent>()) cardThenPanel(Localized(tarot->OnReachKey), TarotCard);
      break;
    case AdventureEventID::冒险之门:
      // Same reset as for the tarot cards: DoSelectByAdventure overwrites this label with the odds
      // of the next try.
      if (txtAdventurePro) txtAdventurePro->set_text("25%:" + Localized("冒险之门8"));
      if (auto* door = CurEventAs<UIAdventureEvent>()) cardThenPanel(Localized(door->OnReachKey), Adventure);
      break;
    case AdventureEventID::石中剑:
      if (auto* sword = CurEventAs<UIExcaliburEvent>()) cardThenPanel(Localized(sword->OnReachKey), Excalibur);
      break;
    case AdventureEventID::智慧老者:
      if (auto* old = CurEventAs<UIOldManEvent>()) cardThenPanel(Localized(old->OnReachKey), OldMan);
      break;
    case AdventureEventID::云游商人:
      PlayEventSound();
      if (auto* bird = CurEventAs<UIRedBirdEvent>()) cardThenPanel(Localized(bird->OnReachKey), RedBird);
      break;
    case AdventureEventID::恶魔竞技场:
      if (auto* green = CurEventAs<UIGreenDevilEvent>()) cardThenPanel(Localized(green->OnReachKey), GreenDevil_Step1);
      break;
    case AdventureEventID::树屋:
      PlayEventSound();
      // The tree offers no choice, so the card has no callback and the skill button appears
      // independently of it, freeing input once shown.
      if (auto* tree = CurEventAs<UIMultipleSkillEvent>()) ShowAdventureCard(Localized(tree->OnReachKey));
      if (GetMultipleSkill) GetMultipleSkill->Show(0.3f, [this] { m_HandleAble = true; });
      break;
    case AdventureEventID::史蒂夫:
    case AdventureEventID::阿瑞斯:
      PlayEventSound();
      // The button itself is the choice here; DoSaveTravelerEvent handles the press and no panel
      // is involved.
      if (Save) Save->Show(0.3f, [this] { m_HandleAble = true; });
      break;
    // Reached by None, among others, so a day whose event is unknown still offers the next-day
    // button.
    default: AdventureReturnStep(); break;
  }
}

// ------------------------------------------------------------------ the pop-ups of the encounters

void UIBattleScene::OpenAngelPanel() {
  auto record = std::make_shared<UIAdvAngelData>();
  record->CharacterBase = Player;
  // The pop-up keeps the callback and may outlive this screen, so the callback holds a weak
  // reference and also checks that the run has not ended.
  engine::Weak<UIBattleScene> self(this);
  record->CallBack = [self](int index, std::string text) {
    if (UIBattleScene* s = self.Get(); s && !s->_ended) s->DoAngelEvent(index, text);
  };
  UIManager* ui = GameEntry::UI();
  // If the pop-up cannot be opened its callback will not come. Index -1 matches no option in
  // DoAngelEvent, so the day goes on without a blessing.
  if (!ui || !ui->OpenUI<UIAdvAngel>(UILevel::PopUI, std::move(record))) DoAngelEvent(-1, {});
}

void UIBattleScene::OpenDemonPanel() {
  auto record = std::make_shared<UIAdvDemonData>();
  record->CharacterBase = Player;
  engine::Weak<UIBattleScene> self(this);
  record->CallBack = [self](int index, std::string skillName) {
    if (UIBattleScene* s = self.Get(); s && !s->_ended) s->DoDevilEvent(index, skillName);
  };
  UIManager* ui = GameEntry::UI();
  // As with the angel, -1 stands for no deal, and DoDevilEvent then goes straight to the next-day
  // button.
  if (!ui || !ui->OpenUI<UIAdvDemon>(UILevel::PopUI, std::move(record))) DoDevilEvent(-1, {});
}

void UIBattleScene::OpenSlotMachinePanel() {
  // When the machine does not open, its closing step is run directly. The normal path goes through
  // WhileRunning, since the machine closes at some later time.
  if (!Merchant::OpenSlotMachine(Player, WhileRunning([this] { DoMerchantEvent(); }))) DoMerchantEvent();
}

void UIBattleScene::OpenWheelPanel() {
  // The wheel has applied its result by the time it reports: the card only tells it.
  auto done = [this](const WheelReward& result) {
    // A result counts as a skill only if it has a skill row with an id that is not empty;
    // otherwise it is told as an attribute change.
    const bool skill = result.SkillData && !result.SkillData->ID.empty();
    if (skill) {
      // The roulette's prize panel has granted and shown the skill.
      AdventureReturnStep(kWheelSkillReturnSeconds);
      return;
    }
    if (auto* bird = CurEventAs<UIRedBirdEvent>()) {
      std::vector<std::shared_ptr<RewardData>> lines;
      // There can be a result without a reward row; the card then shows its message with no lines.
      if (result.RewardData) lines = Lines({{ParseIdOr<RewardID>(result.RewardData->ID), result.RewardData->Reward}});
      const std::string msg = Localized(result.IsUp ? bird->LuckKey : bird->UnlockKey);
      // The last argument differs from ShowChangeCard, which lets the card apply its lines. Here
      // the change is already on the hero, and applying it again would count it twice.
      if (UILevelEventInfo* card = CreateEventInfo({})) card->ShowChangeAttributeInfo(msg, std::move(lines), false);
    }
    AdventureReturnStep();
  };
  engine::Weak<UIBattleScene> self(this);
  // The checks sit in a wrapper because the report comes from another panel later on, while done
  // uses this directly and may also be called at once below.
  auto report = [self, done](const WheelReward& result) {
    if (UIBattleScene* s = self.Get(); s && !s->_ended) done(result);
  };
  // An empty result has neither skill nor reward, so it shows UnlockKey without lines and then
  // offers the next day.
  if (!Merchant::OpenMerchantWheel(Player, report)) done(WheelReward{nullptr, nullptr, false});
}

// Only index 0 brings a blessing, with attributeText put in place of the "XX". In that case the
// next-day button waits for the card's callback; otherwise it is offered immediately.
void UIBattleScene::DoAngelEvent(int index, const std::string& attributeText) {
  auto* angel = CurEventAs<UIAngelEvent>();
  if (index == 0 && angel) {
    ShowAdventureCard(WithValueText(GetMsg(angel->BlessingKeys), attributeText), [this] { AdventureReturnStep(); });
    return;
  }
  AdventureReturnStep();
}

// Only index 1 closes a deal, unlike the angel's 0. The card has no callback here, so the next-day
// step starts alongside it and not after it.
void UIBattleScene::DoDevilEvent(int index, const std::string& skillName) {
  auto* devil = CurEventAs<UIDevilEvent>();
  if (index == 1 && devil) {
    devil->End();
    ShowAdventureCard(WithValueText(GetMsg(devil->BlessingKeys), skillName));
  }
  AdventureReturnStep();
}

void UIBattleScene::DoMerchantEvent() {
  PlayEventSound();
  if (auto* merchant = CurEventAs<UIMerchantEvent>()) ShowAdventureCard(GetMsg(merchant->EndKeys));
  AdventureReturnStep();
}


// Wraps a step that runs after an animation, a delay or a pop-up. The step is dropped if the
// screen is gone, disabled or its run has ended, which is why the wrapped functions may use this
// without checks of their own. A dropped step does not release input either.
std::function<void()> UIBattleScene::WhileRunning(std::function<void()> f) {
  engine::Weak<UIBattleScene> self(this);
  return [self, f = std::move(f)] {
    UIBattleScene* s = self.Get();
    if (s && !s->_ended && s->isActiveAndEnabled() && f) f();
  };
}

// ------------------------------------------------------------------ choices

// A choice is taken only while its panel is up and input is free; it locks
// input until the encounter offers the next step.
#define OSTREL_TAKE_CHOICE(panel)                               \
  do {                                                          \
    if (!m_HandleAble || _ended || !ChoiceShown(panel)) return; \
    m_HandleAble = false;                                       \
  } while (false)

void UIBattleScene::OnRecoveryHpByWizardClick() {
  OSTREL_TAKE_CHOICE(Wizard);
  HideChoice(Wizard);
  auto* wizard = CurEventAs<UIWizardEvent>();
  // Without the actor there is no animation to wait for and no effect is applied; the day just
  // goes on.
  if (!wizard) return AdventureReturnStep();
  // The keys are copied into the step before the animation starts, so the step does not depend on
  // the actor still being there when it ends.
  wizard->End(WhileRunning([this, keys = wizard->RecoveryKeys] {
    ShowChangeCard(GetMsg(keys), Lines({{RewardID::生命值恢复, kWizardHeal}}));
    AdventureReturnStep();
  }));
}

void UIBattleScene::OnAddAtkByWizardClick() {
  OSTREL_TAKE_CHOICE(Wizard);
  HideChoice(Wizard);
  auto* wizard = CurEventAs<UIWizardEvent>();
  if (!wizard) return AdventureReturnStep();
  wizard->End(WhileRunning([this, keys = wizard->BlessingKeys] {
    // The attack gain has a price: +15 on the attack line and -15 on the recovery line, both
    // applied by the same card.
    ShowChangeCard(GetMsg(keys), Lines({{RewardID::攻击力, kWizardAtk}, {RewardID::生命值恢复, -kWizardAtk}}));
    AdventureReturnStep();
  }));
}

void UIBattleScene::OnReduceMaxHpByElfClick() {
  OSTREL_TAKE_CHOICE(Elf);
  ElfChoice(RewardID::生命值);
}

void UIBattleScene::OnReduceAtkByElfClick() {
  OSTREL_TAKE_CHOICE(Elf);
  ElfChoice(RewardID::攻击力);
}

// Shared by both trades of the elf: line is the attribute that pays, and the reward is a skill
// either way. The callers have already checked the panel and locked input, so this must not be
// called without that.
void UIBattleScene::ElfChoice(RewardID line) {
  _skillRare = -1;
  HideChoice(Elf);
  // The effect and the actor's animation start a tenth of a second after the panel is gone. The
  // nested WhileRunning checks the screen again, because the animation takes further time.
  UtilExtension::Delay2Do(this, 0.1f, WhileRunning([this, line] {
                            if (Player) Player->PlayVFX(3, "SP_HolyLight", false, false, 1);
                            auto* elf = CurEventAs<UIElfEvent>();
                            // The blessing names the trade chosen, as its button read.
                            MyText* label = line == RewardID::生命值 ? txtReduceMaxHp_Elf : txtReduceAtk_Elf;
                            // Keys and button text are captured now, before the actor's End is
                            // called. An actor that is missing gives an empty key list, and the
                            // cost and the skill still follow.
                            auto then = WhileRunning([this, line, keys = elf ? elf->BlessingKeys : KeyList{},
                                                      chosen = label ? label->text() : std::string()] {
                              ShowChangeCard(WithValueText(GetMsg(keys), chosen), Lines({{line, -kElfCost}}));
                              ShowGetSkillButton(0);
                            });
                            if (elf) elf->End(then);
                            else then();
                          }));
}

void UIBattleScene::DoLeaveByDuel() {
  OSTREL_TAKE_CHOICE(Duel_Step1);
  HideChoice(Duel_Step1);
  if (auto* duel = CurEventAs<UIDuelEvent>()) ShowAdventureCard(GetMsg(duel->OnLeaveKeys));
  AdventureReturnStep();
}

void UIBattleScene::DoHelpByDuel() {
  OSTREL_TAKE_CHOICE(Duel_Step1);
  HideChoice(Duel_Step1);
  std::string msg;
  // Both lines are needed for the message, so a list with fewer than two keys gives an empty text
  // and the cost of 5 is still applied.
  if (auto* duel = CurEventAs<UIDuelEvent>(); duel && duel->OnHelpKeys.size() >= 2)
    msg = Localized(duel->OnHelpKeys[0]) + "\n" + Localized(duel->OnHelpKeys[1]);
  // The second choice, which side to help, slides in from the card's callback; input stays locked
  // from the first press until then.
  ShowChangeCard(msg, Lines({{RewardID::生命值, -kDuelHelpCost}}), [this] { SlideInChoice(Duel_Step2); });
}

// Common end for both sides of the duel. With skill set the skill button comes up at once beside
// the card; without it the next-day button waits for the card's callback.
void UIBattleScene::DuelOutcomeCard(const std::string& msg, std::vector<std::shared_ptr<RewardData>> lines,
                                    bool skill) {
  if (skill) {
    ShowChangeCard(msg, std::move(lines));
    ShowGetSkillButton(0);
    return;
  }
  // The duel ends where it stands: the next-day button, without the walk.
  ShowChangeCard(msg, std::move(lines), [this] { ShowNextDayAtOnce(); });
}

void UIBattleScene::DoHelpLeftByDuel() {
  OSTREL_TAKE_CHOICE(Duel_Step2);
  HideChoice(Duel_Step2);
  auto* duel = CurEventAs<UIDuelEvent>();
  if (!duel) return ShowNextDayAtOnce();
  engine::Weak<UIBattleScene> self(this);
  // The result arrives as an argument, which WhileRunning cannot pass on, so the weak reference
  // and the ended check are written out here.
  duel->ChooseLeft([self, win = duel->LeftSuccessKey, lose = duel->LeftFailKey](bool isWin) {
    UIBattleScene* s = self.Get();
    if (!s || s->_ended) return;
    // Helping the left side pays 15 attack on a win and nothing on a loss; the price for helping
    // was already taken by DoHelpByDuel.
    if (isWin) s->DuelOutcomeCard(Localized(win), Lines({{RewardID::攻击力, kDuelLeftWinAtk}}), false);
    else s->DuelOutcomeCard(Localized(lose), {}, false);
  });
}

void UIBattleScene::DoHelpRightByDuel() {
  OSTREL_TAKE_CHOICE(Duel_Step2);
  // Set before the outcome is known, since a win on this side leads to the skill button. A loss
  // shows the next-day button and the value goes unused in this encounter.
  _skillRare = -1;
  HideChoice(Duel_Step2);
  auto* duel = CurEventAs<UIDuelEvent>();
  if (!duel) return ShowNextDayAtOnce();
  engine::Weak<UIBattleScene> self(this);
  duel->ChooseRight([self, win = duel->RightSuccessKey, lose = duel->RightFailKey](bool isWin) {
    UIBattleScene* s = self.Get();
    if (!s || s->_ended) return;
    s->DuelOutcomeCard(Localized(isWin ? win : lose), {}, isWin);
  });
}

void UIBattleScene::DoLeaveByMonster() {
  OSTREL_TAKE_CHOICE(Monster);
  HideChoice(Monster);
  if (auto* roam = CurEventAs<UIMonsterEvent>()) ShowAdventureCard(GetMsg(roam->OnLeaveKeys));
  AdventureReturnStep();
}

void UIBattleScene::DoFightByMonster() {
  OSTREL_TAKE_CHOICE(Monster);
  auto* roam = CurEventAs<UIMonsterEvent>();
  HideChoice(Monster);
  if (!roam || !CurLevelData) return AdventureReturnStep();
  // Brings the host to the place where a fight stands before DoBattle fills its monster list.
  roam->transform()->set_localPosition(EncounterPosition());
  const auto [hp, atk] = RoamingHardness();
  roam->DoBattle(this, Player, CurLevelData->ThemeID, hp, atk);
  if (roam->Monsters.empty()) {
    // A theme without an ordinary monster: nothing to fight.
    return AdventureReturnStep();
  }
  // The card's text comes from the data row of the first monster, so the list must be known not to
  // be empty at this point.
  const MonsterData* row = roam->Monsters.front()->Data;
  ShowMsgCard(row ? GetMsg(row->EventKeys) : std::string());
  // The fighters are held weakly during the run: a monster that disappears on the way is left out
  // of the list given to FightStart.
  std::vector<engine::Weak<MonsterBase>> fighters(roam->Monsters.begin(), roam->Monsters.end());
  engine::Tween dash = DoRun(Player ? Player->idleAnimName : std::string("idle"));
  auto arrive = WhileRunning([this, fighters] {
    std::vector<MonsterBase*> monsters;
    for (const auto& weak : fighters)
      if (MonsterBase* m = weak.Get()) {
        // The monsters become siblings of the hero. The true keeps their world position, so they
        // do not jump when the parent changes.
        if (Player) m->transform()->SetParent(Player->transform()->parent(), true);
        monsters.push_back(m);
      }
    if (Day) engine::DOAnchorPosY(Day, 400, 0.25f).SetEase(engine::Ease::InBack);
    if (txtBattle) txtBattle->set_text(Localized("战斗中"));
    // Roaming monsters are passed with rarity 0, where an ambush passes the rarity of its day
    // record.
    FightStart(0, std::move(monsters));
  });
  // Same rule as for the arrival: an inactive tween would not call back, so the fight is started
  // directly.
  if (dash.IsActive()) dash.OnComplete(arrive);
  else arrive();
}

// Shared by the free rest and the advert's full one. The percentage is used twice, as text and as
// the amount: 20 first becomes "20%" inside the heal text, and that text then fills the "XX" of
// the camp's blessing.
void UIBattleScene::CampHeal(int percent) {
  PlayEventSound();
  HideChoice(Camp);
  auto* camp = CurEventAs<UICampEvent>();
  // The blessing names the rest's heal.
  const std::string heal = WithValue("恢复x生命", std::to_string(percent) + "%");
  ShowChangeCard(camp ? WithValueText(camp->GetBlessingKey(), heal) : std::string(),
                 Lines({{RewardID::生命值恢复, percent}}));
  AdventureReturnStep();
}

void UIBattleScene::DoCampEvent() {
  OSTREL_TAKE_CHOICE(Camp);
  TalentManager* talents = GameEntry::Talent();
  // The talents decide the size of the free rest, so the figure can differ from the default of 20.
  CampHeal(talents ? talents->RecoveryHpByCamp() : kDefaultCampHeal);
}

void UIBattleScene::DoCampEventByAds() {
  OSTREL_TAKE_CHOICE(Camp);
  AdsManager* ads = GameEntry::Ads();
  if (!ads) {
    // The choice was locked a moment ago; with no advert to show it has to be released, so that
    // the free rest can still be taken.
    m_HandleAble = true;
    return;
  }
  engine::Weak<UIBattleScene> self(this);
  // Input stays locked while the advert runs. The panel is left up until the result is known,
  // because CampHeal hides it only on success.
  ads->ShowAds(AdsID::休息点双倍恢复, [self](bool success) {
    UIBattleScene* s = self.Get();
    if (!s || s->_ended) return;
    // A failed advert changes nothing: the camp stays, its free rest too.
    if (success) s->CampHeal(kFullHeal);
    else s->m_HandleAble = true;
  });
}

void UIBattleScene::DoLeaveByTarotCard() {
  OSTREL_TAKE_CHOICE(TarotCard);
  HideChoice(TarotCard);
  if (auto* tarot = CurEventAs<UITarotCardsEvent>()) ShowAdventureCard(Localized(tarot->OnLeaveKey));
  AdventureReturnStep();
}

void UIBattleScene::DoSelectByTarotCard() {
  auto* tarot = CurEventAs<UITarotCardsEvent>();
  // Written out in place of the shared check because the actor is required too, and input must not
  // be locked when it is missing. The panel stays up after a miss, so this may run several times
  // in one encounter.
  if (!m_HandleAble || _ended || !ChoiceShown(TarotCard) || !tarot) return;
  m_HandleAble = false;
  _skillRare = 2;
  int misses = 0;
  // Select returns whether the draw succeeded and reports the number of misses through its
  // argument. That number is also the index of the next try's odds: after one miss the label shows
  // Probability[1].
  const bool hit = tarot->Select(misses);
  // The price of 3 is taken on each draw, whether it hits, misses or was the last one.
  auto cost = Lines({{RewardID::生命值恢复, -kTarotCost}});
  if (hit) {
    HideChoice(TarotCard);
    ShowChangeCard(Localized(tarot->SuccessKey), std::move(cost));
    ShowGetSkillButton(0.3f);
  } else if (misses < 3 && misses < static_cast<int>(tarot->Probability.size())) {
    if (txtTarotCardKey) txtTarotCardKey->ChangeKey("占卜塔罗牌7");
    if (txtTarotCardPro)
      txtTarotCardPro->set_text(std::to_string(tarot->Probability[static_cast<std::size_t>(misses)]) +
                                "%:" + Localized("占卜塔罗牌8"));
    // Another try is possible, so the panel is kept and input is freed by the card's callback, not
    // by a button.
    ShowChangeCard(Localized(tarot->FailKey), std::move(cost), [this] { m_HandleAble = true; });
  } else {
    // Reached after the third miss or when the list has no odds for another try: the encounter
    // ends without a skill.
    HideChoice(TarotCard);
    ShowChangeCard(Localized(tarot->OverKey), std::move(cost));
    AdventureReturnStep();
  }
}

void UIBattleScene::DoLeaveByAdventure() {
  OSTREL_TAKE_CHOICE(Adventure);
  HideChoice(Adventure);
  if (auto* door = CurEventAs<UIAdventureEvent>()) ShowAdventureCard(Localized(door->OnLeaveKey));
  AdventureReturnStep();
}

void UIBattleScene::DoSelectByAdventure() {
  auto* door = CurEventAs<UIAdventureEvent>();
  // As with the tarot cards, a missing actor must stop the press before input is locked.
  if (!m_HandleAble || _ended || !ChoiceShown(Adventure) || !door) return;
  m_HandleAble = false;
  _skillRare = -1;
  int misses = 0;
  // A hit is the bad outcome here, the reverse of the tarot cards: it means the ambush, while a
  // miss pays a reward.
  const bool hit = door->Select(misses);
  if (hit) {
    // A monster behind the door: the battle button now starts the ambush.
    HideChoice(Adventure);
    // The handler is set before the battle button appears. AmbushFight clears it again, and so
    // does GiveUp.
    _battleClickByAdventure = [this] { OnBattleClickByAdventure(); };
    ShowAdventureCard(Localized(door->FailKey), [this] {
      if (Battle) Battle->Show(0.3f, [this] { m_HandleAble = true; });
    });
    if (txtBattle) txtBattle->set_text(Localized("战斗"));
    if (txtPoint) txtPoint->gameObject()->SetActive(false);
    return;
  }
  // The first two misses pay and leave the door open for another try: the first gives 7 on the
  // attack line, the second 7 on the health line, both with a recovery of 10. Any other count
  // falls through to the skill at the end.
  if (misses == 1 || misses == 2) {
    const std::size_t at = static_cast<std::size_t>(misses);
    // The count of misses is the index of the next try, so the label announces the odds of the
    // coming press. With no entry left in the list the old text stays.
    if (txtAdventurePro && at < door->Probability.size())
      txtAdventurePro->set_text(std::to_string(door->Probability[at]) + "%:" + Localized("冒险之门8"));
    auto lines = misses == 1 ? Lines({{RewardID::攻击力, kDoorGain}, {RewardID::生命值恢复, kDoorHeal}})
                             : Lines({{RewardID::生命值, kDoorGain}, {RewardID::生命值恢复, kDoorHeal}});
    ShowChangeCard(Localized(door->SuccessKey), std::move(lines), [this] { m_HandleAble = true; });
    return;
  }
  HideChoice(Adventure);
  ShowAdventureCard(Localized(door->OverKey));
  // Getting past the door without an ambush ends the encounter with the skill button, using the
  // _skillRare of -1 set above.
  ShowGetSkillButton(0.3f);
}

void UIBattleScene::OnBattleClickByAdventure() {
  // The fight needs the battle button on screen and input free, so a press before the button has
  // finished appearing has no effect.
  if (!m_HandleAble || _ended || !Battle || !Battle->IsShow() || !CurLevelData) return;
  DailyData* record = AdventureDayRecord();
  if (!record) return;
  // The adventure's own day record is turned into a battle record, and IsTempBattle marks it as
  // such. The hardness is the level's plus 0.25, to which AmbushFight adds the progress of the
  // run.
  record->Monster1 = MonsterID::机械独眼怪;
  record->HpHardness = CurLevelData->HpHardness + kAmbushHardness;
  record->AtkHardness = CurLevelData->AtkHardness + kAmbushHardness;
  record->IsTempBattle = true;
  AmbushFight(*record);
}

// Starts the fight for both the door and the arena. The caller must have filled the record's
// monster and hardness first, because the figures below are built on them.
void UIBattleScene::AmbushFight(DailyData& day) {
  m_HandleAble = false;
  // Cleared so that a later press of the battle button does not start this ambush again.
  _battleClickByAdventure = nullptr;
  PoolManager* pool = GameEntry::Pool();
  auto* host = pool ? pool->CreateObj<UIBattleEvent>(UIBattleEvent::Name, BgForwordMove) : nullptr;
  if (!host || !CurLevelData) return AdventureReturnStep();
  // The host takes the place of the current actor. This has to happen before SetCurEvent below,
  // which makes the host itself the current event.
  if (_curAdventureEvent) host->transform()->set_position(_curAdventureEvent->transform()->position());
  else host->transform()->set_localPosition(EncounterPosition());
  // The day's own addition counts twice in an ambush.
  const float n = static_cast<float>(std::max<std::size_t>(1, CurLevelData->Days.size()));
  const float d = static_cast<float>(CurDay);
  // With a level hardness of 1, day 10 of 20 and the door's 1.25 in the record: health is 1.25 +
  // (1.25 + 1 * 0.5 * 0.5) = 2.75 and attack is 1.25 + (1.25 + 1 * 0.25 * 0.5) = 2.625. The
  // arena's record holds 1, which gives 2.25 for health.
  const float hp = day.HpHardness + (day.HpHardness + CurLevelData->HpHardness * (d / n) * 0.5f);
  const float atk = day.AtkHardness + (day.AtkHardness + CurLevelData->AtkHardness * (d / (2 * n)) * 0.5f);
  host->Init(this, &day, Player, hp, atk);
  SetCurEvent(host);
  if (Battle) Battle->Click();
  ShowMovingLabel();
  // A host without monsters has no fight to start, so the day goes on; the lines below need a
  // first monster.
  if (host->Monsters.empty()) return AdventureReturnStep();
  MonsterBase* first = host->Monsters.front();
  if (first->SpAnim) first->SpAnim->state().SetAnimation(0, "walk", true);
  engine::Vec3 at = first->transform()->localPosition();
  // Starts the first monster 250 to the side, so that the half-second move to local x 0 is seen as
  // a walk up to the hero.
  first->transform()->set_localPosition({at.x + 250, at.y, at.z});
  engine::Weak<MonsterBase> weakFirst(first);
  engine::Weak<UIBattleEvent> weakHost(host);
  // Copied out of the record so that the step after the walk does not have to reach back into it.
  const int rare = day.MonsterRare;
  engine::DOLocalMoveX(first->transform(), 0, 0.5f)
      .SetEase(engine::Ease::Linear)
      .OnComplete(WhileRunning([this, weakFirst, weakHost, rare] {
        if (MonsterBase* m = weakFirst.Get()) m->PlayAnim(m->idleAnimName, true);
        UIBattleEvent* h = weakHost.Get();
        // The host can be gone when the walk ends, and its monster list with it; no fight is
        // started then.
        if (!h) return;
        if (Day) engine::DOAnchorPosY(Day, 400, 0.25f).SetEase(engine::Ease::InBack);
        if (txtBattle) txtBattle->set_text(Localized("战斗中"));
        FightStart(rare, h->Monsters);
      }));
}

void UIBattleScene::OnLeftClickByExcailbur() {
  OSTREL_TAKE_CHOICE(Excalibur);
  _skillRare = -1;
  HideChoice(Excalibur);
  auto* sword = CurEventAs<UIExcaliburEvent>();
  // Without the actor the skill is still offered, but the price of 20 is not taken, as that is
  // applied only in the step after the animation.
  if (!sword) return ShowGetSkillButton(0.3f);
  sword->OnLeftClick(WhileRunning([this, key = sword->LeftKey] {
    ShowChangeCard(Localized(key), Lines({{RewardID::生命值恢复, -kSwordCost}}));
    ShowGetSkillButton(0.3f);
  }));
}

void UIBattleScene::OnRightClickByExcailbur() {
  OSTREL_TAKE_CHOICE(Excalibur);
  auto* sword = CurEventAs<UIExcaliburEvent>();
  // The right side has no animation to wait for here: the card with 15 attack and the next-day
  // step follow immediately, and no skill is given.
  if (sword) sword->OnRightClick();
  HideChoice(Excalibur);
  ShowChangeCard(sword ? Localized(sword->RightKey) : std::string(), Lines({{RewardID::攻击力, kSwordAtk}}));
  AdventureReturnStep();
}

void UIBattleScene::OnLeftClickByOldMan() {
  OSTREL_TAKE_CHOICE(OldMan);
  OldManChoice(false);
}

void UIBattleScene::OnRightClickByOldMan() {
  OSTREL_TAKE_CHOICE(OldMan);
  // An upgrade pick of an owned skill.
  _skillRare = 3;
  OldManChoice(true);
}

// Shared by both answers: skill picks between the skill button and a recovery of 30. The
// right-hand caller sets _skillRare before coming here.
void UIBattleScene::OldManChoice(bool skill) {
  HideChoice(OldMan);
  auto* old = CurEventAs<UIOldManEvent>();
  // Both keys are copied before DoEvent starts, so the step can run without the actor. With no
  // actor it runs at once with empty keys.
  auto then = WhileRunning(
      [this, skill, left = old ? old->LeftKey : std::string(), right = old ? old->RightKey : std::string()] {
        if (skill) {
          ShowAdventureCard(Localized(right));
          ShowGetSkillButton(0.3f);
          return;
        }
        ShowChangeCard(Localized(left), Lines({{RewardID::生命值恢复, kOldManHeal}}));
        AdventureReturnStep();
      });
  if (old) old->DoEvent(then);
  else then();
}

void UIBattleScene::DoLeaveByRedBird() {
  OSTREL_TAKE_CHOICE(RedBird);
  HideChoice(RedBird);
  if (auto* bird = CurEventAs<UIRedBirdEvent>()) ShowAdventureCard(Localized(bird->OnLeaveKey));
  AdventureReturnStep();
}

void UIBattleScene::DoEventByRedBird() {
  OSTREL_TAKE_CHOICE(RedBird);
  HideChoice(RedBird);
  // Input stays locked while the wheel is open; the steps after its report free it again.
  OpenWheelPanel();
}

void UIBattleScene::DoLeaveByGreenDevil() {
  OSTREL_TAKE_CHOICE(GreenDevil_Step1);
  HideChoice(GreenDevil_Step1);
  if (auto* green = CurEventAs<UIGreenDevilEvent>()) ShowAdventureCard(Localized(green->OnLeaveKey));
  AdventureReturnStep();
}

void UIBattleScene::DoBattleByGreenDevil() {
  OSTREL_TAKE_CHOICE(GreenDevil_Step1);
  HideChoice(GreenDevil_Step1);
  auto* green = CurEventAs<UIGreenDevilEvent>();
  // The second panel, with the two opponents, waits for the card's callback, and input stays
  // locked from this press until it has slid in.
  ShowAdventureCard(green ? Localized(green->BattleKey) : std::string(), [this] { SlideInChoice(GreenDevil_Step2); });
}

void UIBattleScene::OnLeftClickByGreenDevil() {
  OSTREL_TAKE_CHOICE(GreenDevil_Step2);
  auto* green = CurEventAs<UIGreenDevilEvent>();
  ArenaChoice(MonsterID::维京人, green ? green->SelectLeftKey : std::string());
}

void UIBattleScene::OnRightClickByGreenDevil() {
  OSTREL_TAKE_CHOICE(GreenDevil_Step2);
  auto* green = CurEventAs<UIGreenDevilEvent>();
  ArenaChoice(MonsterID::老虎, green ? green->SelectRightKey : std::string());
}

// Both opponents come through here and differ only in the monster and the text. The day record is
// rewritten when the actor's animation is over, not at the press.
void UIBattleScene::ArenaChoice(MonsterID monster, const std::string& key) {
  ShowAdventureCard(Localized(key));
  HideChoice(GreenDevil_Step2);
  auto fight = WhileRunning([this, monster] {
    // The player does not press the battle button in the arena. It is brought up here because
    // AmbushFight clicks it itself.
    if (Battle) Battle->Show(0.3f);
    DailyData* record = AdventureDayRecord();
    if (!record || !CurLevelData) return AdventureReturnStep();
    // An elite of the arena, with a silver box for the win.
    record->Monster1 = monster;
    record->Monster1RageCanUse = true;
    record->MonsterRare = 1;
    record->BoxRare = 1;
    // The level's plain hardness, without the 0.25 that the ambush at the door adds; the
    // difference lies in the rarity and rage set above.
    record->HpHardness = CurLevelData->HpHardness;
    record->AtkHardness = CurLevelData->AtkHardness;
    record->IsTempBattle = true;
    AmbushFight(*record);
  });
  if (auto* green = CurEventAs<UIGreenDevilEvent>()) green->DoEvent(fight);
  else fight();
}

void UIBattleScene::DoSaveTravelerEvent() {
  if (!m_HandleAble || _ended || !Save) return;
  // Three steps follow one another: the button's click, the actor's rescue animation and then the
  // card with the next-day step. Without an actor the rescue counts as done at once.
  const bool pressed = Save->Click(WhileRunning([this] {
    auto rescued = WhileRunning([this] {
      if (Save) Save->Hide(0);
      ShowAdventureCard(Localized("解救成功"));
      AdventureReturnStep();
    });
    if (auto* actor = CurEventAs<UISaveTravelerEvent>()) actor->OnSave(rescued);
    else rescued();
  }));
  // Input is locked only if the button accepted the press, so a refused click leaves the player
  // free to try again.
  if (pressed) m_HandleAble = false;
}

#undef OSTREL_TAKE_CHOICE

// ------------------------------------------------------------------ giving up

void UIBattleScene::GiveUp() {
  // A second call, or one made after the run has already ended, must not open another settlement.
  if (_ended) return;
  // Nothing of a fight under way may go on to a win or a second defeat
  // while the settlement is up: the fighters stop and the run is over.
  StopFighters();
  _battleClickByAdventure = nullptr;
  LevelManager* levels = GameEntry::Level();
  const int level = levels ? levels->CurLevel : 0;
  // The day in progress does not count: with CurDay at 6 the settlement and the event both report
  // 5.
  const int bestDay = CurDay - 1;
  OpenSettlement(false, bestDay, [] {
    // The time scale is global and outlives this screen, so it is set back to 1 before the run is
    // reported as ended. The step captures nothing, so it does not need the screen to exist.
    engine::Time::set_timeScale(1);
    UIBattleScene::RunEnded();
  });
  if (SDKManager* sdk = GameEntry::SDK()) sdk->SendEvent(DataPointID::章节失败, {level, bestDay});
}

}  // namespace Ostrel
